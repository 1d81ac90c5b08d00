#pragma once
// The images of a page that the analysis reads: its black and white with the light ink it would
// lose, the page turned upright and straight as given, in grey or enlarged, and the images the
// recogniser is given with the rules and specks taken out; and the size its letters are read at.
#include <utility>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"
#include "PixHandle.h"

namespace FormLayout {

// Letters under this many pixels are a coarse scan's, whose faint strokes our binarisation loses:
// read larger whether in grey or not.
constexpr int CoarseLetterHeight = 14;

// The grey of the paper: the commonest grey of the light half of the page.
int PaperGrey(PIX* grey);

// Text printed lighter than mid-grey (labels and titles in grey or colour, as modern documents
// print them) falls above the page's Otsu threshold, which black text sets. It is found apart:
// the paper brought to white, and every letter-sized shape clearly darker than the paper, away
// from the dark ink of `binary`, is added to it. Shapes are told on the page halved, where
// averaging halves the noise and every step costs a quarter, so a page without light text (most
// pages) costs a quarter of the whole pass; the letters found keep the full resolution's outline.
// Tints behind rows are as light as paper to this pass or, when darker, too large for a letter;
// specks are too small. Gives the number of light shapes of letter size found.
int AddLightInk(PIX* grey, PIX* binary, int resolution);

// The height of the page's letters in pixels, whatever resolution its file states: the median
// height of its text shapes, 0 when it has too few.
int TypicalLetterHeight(const std::vector<CAnalysisComponent>& components);

// How much larger the recogniser reads a grey page of small letters `letterHeight` pixels tall.
double GreyPrintScale(int letterHeight);

// How much larger the recogniser reads a page whose letters are `letterHeight` pixels tall: it
// misreads coarse print ("9.00" read "guo" at 12 pixels), and in grey at 14 to 19 pixels still
// reads a receipt's amounts wrong ("26.50" read "26.55") that it reads right larger. Grey
// enlarged keeps the shades of a stroke's edge for the recogniser's own threshold; our black and
// white enlarged only rounds our own cut, and there a letter that lost its foot to a rule turned
// into another ("Leeds" read "Teeds").
double SmallPrintScale(int letterHeight, bool inGrey);

// The page the recogniser reads where the page is grey or colour: its own grey, in which faint
// and uneven print (thermal receipts) keeps the strokes that our binarisation loses, with the
// analysis' removals made paper. The recogniser thresholds it itself, as it does the page given it alone.
CPix GreyForRecognizer(PIX* grey, PIX* binary, PIX* text, PIX* specks);

// `findLight`: also the text lighter than mid-grey (what is read); orientation and skew need
// only the dark; `lightShapes`, when given, gets the number of light letter shapes found.
CPix Binarise(PIX* grey, bool wasBinary, int resolution, bool findLight, int* lightShapes = nullptr);

// Quarter turns clockwise that bring the page upright, and a confidence 0..100.
std::pair<int, int> FindOrientation(PIX* binary, int resolution);

// Skew in degrees, positive when lines rise to the right; 0 when the page gives no clue.
double FindSkew(PIX* binary);

bool TurnAllowed(int turns, bool detectRotation, bool detectUpsideDown);

// Turns a 1, 8 or 32-bit image clockwise by `degrees` about its centre, keeping its size. Grey
// and colour are turned in bands (a large colour page takes most of a second), black and white
// by shearing, which is quick.
CPix Rotated(PIX* pix, double degrees);

// The page as given, as the recogniser alone reads it, turned by `turns` quarter turns: in colour
// where it is colour (and its pixels square), otherwise `asGiven` (its grey, or black and white,
// in square pixels).
CPix TurnedAsGiven(const Image::CBitmap& page, bool squarePixels, PIX* asGiven, int turns);

// A black-and-white page turned straight by shearing has its rows and columns shifted a pixel
// at a time: in a coarse scan's letters of one-pixel strokes a step runs through a letter and
// turns it into another ("long" read "tong", "per" "pet"). Enlarged in grey first (with
// `enlarge` above 1) and then turned, `asGiven` (the page as given, in square pixels; 1-bit, or
// 8-bit where its pixels were made square) comes out as the working page `enlarge` times larger
// in grey, its strokes whole and their edges smooth.
CPix TurnedInGrey(PIX* asGiven, int turns, double skew, double enlarge);

// The page as given turned and enlarged as by TurnedInGrey, the analysis' removals (`binary`
// against `text`) made paper on it.
CPix TurnedLarger(PIX* asGiven, int turns, double skew, double enlarge, PIX* binary, PIX* text, PIX* specks);

// The page in square pixels as an 8-bit grey image, and its resolution.
std::pair<CPix, int> SquareGrey(const Image::CBitmap& page, int xResolution, int yResolution);

} // namespace FormLayout
