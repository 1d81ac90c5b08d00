#include "CPageAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "AnalysisCancel.h"
#include "AnalysisRules.h"
#include "AnalysisErrors.h"
#include "BarcodeDigits.h"
#include "BarcodeReader.h"
#include "CPageAnalysisParams.h"
#include "CTextRecognizer.h"
#include "ReadingFloor.h"
#include "CombFields.h"
#include "NoiseBesideWords.h"
#include "InvertedText.h"
#include "LayoutObjects.h"
#include "Median.h"
#include "PixHandle.h"
#include "PixelLoops.h"
#include "QuantitySpaces.h"
#include "SplitSteps.h"
#include "StrayPhrases.h"
#include "SmallNumbersReadAgain.h"
#include "WordsReadAgain.h"
#include "WordsReadAlone.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

namespace FormLayout {

TOBJ_REGISTER_OBJECT(ON_PageAnalyzer, CPageAnalyzer);
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_PageAnalysisParams, CPageAnalysisParams);

namespace {

// Freed page images stay with the process for the next page. Left to itself the C library hands a
// freed block of a page's size back to the system, and the next page takes it again a memory page
// at a time, each one faulted in and zeroed: a grey A4 page at 300 dpi made 5,600 such faults an
// analysis, which took longer than binarising and turning the page. Blocks up to 32 MB (a grey A4
// page up to about 550 dpi) now come from the heap, which keeps up to 64 MB free before it shrinks.
void keepPageSizedBlocks()
{
#ifdef __GLIBC__
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) && mallopt(M_TRIM_THRESHOLD, 64 << 20);
    (void)kept;
#endif
}

// Below this the skew is left alone: turning an image costs sharpness for nothing.
const double MinSkewToCorrect = 0.05;
// Below this skew (a shear step every 300 pixels and more) a coarse black-and-white page's lines
// carry a step or two: turned in grey instead, every letter of the page comes out a shade softer,
// which cost its reading more words than the steps did.
const double MinSkewToTurnInGrey = 0.2;
// The recogniser reads best at letters (the median text shape) of 20 to 30 pixels: smaller ones
// are read larger, as if in the middle of that.
constexpr int SmallLetterHeight = 20;
constexpr int GoodLetterHeight = 25;
// Our own black and white is read at a smaller size: enlarged further it only rounds our cut
// more, and coarse office scans lost more words at 25 pixels than they gained.
constexpr int GoodBinaryLetterHeight = 22;
// Letters under this many pixels are a coarse scan's, whose faint strokes our binarisation loses:
// read larger whether in grey or not.
constexpr int CoarseLetterHeight = 14;
// A black-and-white page's letters under this many pixels (10-point print at 150 dpi and less) have
// strokes a pixel or two wide, which the recogniser misreads at their own size where we took
// anything out or turned the page: such a page is read larger. At 14 pixels a 150-dpi invoice,
// read sheared at its own size, lost its amounts and codes on one page in two.
constexpr int CoarseBinaryLetterHeight = 16;
// A page fewer letter heights wide than this is a strip of one column (a till receipt of 40
// characters is about 35; an A4 page about 90).
constexpr int NarrowInLetters = 55;
// A grey page with this many light letter shapes or more prints labels lighter than mid-grey (a
// styled invoice's titles, a form's shaded captions: a hundred and more); the grain of a plain
// page's paper makes a score or so.
constexpr int LightPrintShapes = 50;
// A page with this many frame sides or more is a form of framed fields (an invoice's table makes
// a handful): its labels are read apart from their values across the frames off our black and
// white, whose first reading's word boxes tell which phrases a frame parts.
constexpr size_t FramedFormSides = 12;
// A black-and-white page scanned below this resolution is read once more whole as given, as a grey
// one is: at 200 dpi its strokes are a pixel or two wide, and the shear of turning it straight, a
// speck left beside a word or a picture blanked out changed the recogniser's reading of words where
// no doubt of ours reached them ("Ail" for All, "to." for to:).
constexpr int WholeReadingBelowDpi = 250;

TObj::CUnicodeString number(int64_t value)
{
    return TObj::CUnicodeString(std::to_string(value));
}

void checkPage(const Image::CBitmap& page, int xResolution, int yResolution)
{
    const int bpp = page.BitsPerPixel();
    if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32)
        TObj::GenerateCheck(ERR_PA_BAD_BITMAP, number(bpp));
    if (page.IsEmpty())
        TObj::GenerateCheck(ERR_PA_EMPTY_PAGE);
    if (xResolution <= 0 || yResolution <= 0)
        TObj::GenerateCheck(ERR_PA_NO_RESOLUTION, number(xResolution), number(yResolution));
    // Square pixels at the larger resolution must fit as well.
    const double stretch = static_cast<double>(std::max(xResolution, yResolution)) / std::min(xResolution, yResolution);
    if (static_cast<double>(page.Width()) * page.Height() * stretch > static_cast<double>(MaxAnalysedPixels) || stretch > 16)
        TObj::GenerateCheck(ERR_PA_PAGE_TOO_LARGE, number(page.Width()), number(page.Height()), number(MaxAnalysedPixels / 1000000));
}

// Progress of one analysis; a stop asked for raises the silent user exception.
class CSteps {
public:
    explicit CSteps(IPageAnalysisProgress* progress) : m_progress(progress) {}
    void At(int percent) const
    {
        m_percent = percent;
        if (m_progress && !m_progress->Continue(percent))
            TObj::ThrowUserException();
    }
    // The progress never goes back: a check from inside a step after a later percent was asked
    // asks that percent again.
    bool Ask(int percent) const
    {
        m_percent = std::max(m_percent, percent);
        return !m_progress || m_progress->Continue(m_percent);
    }
    // Asked from inside a step: the step's own percent is the last one reached.
    bool AskInside() const { return Ask(m_percent); }

private:
    IPageAnalysisProgress* m_progress;
    mutable int m_percent = 0;
};

// The grey of the paper: the commonest grey of the light half of the page.
int paperGrey(PIX* grey)
{
    NUMA* histogram = pixGetGrayHistogram(grey, 4);
    if (!histogram)
        return 255;
    int paper = 255;
    l_float32 most = -1;
    for (int v = 128; v < 256; v++) {
        l_float32 count = 0;
        numaGetFValue(histogram, v, &count);
        if (count > most)
            most = count, paper = v;
    }
    numaDestroy(&histogram);
    return paper;
}

// The shapes of `binary` that reach `length` pixels across or down somewhere; specks go. Found
// through runs rather than shape by shape, which costs a fraction on a page of thousands.
CPix withoutSpecks(PIX* binary, int length)
{
    CPix across(Checked(pixOpenBrick(nullptr, binary, length, 1)));
    CPix down(Checked(pixOpenBrick(nullptr, binary, 1, length)));
    pixOr(across.get(), across.get(), down.get());
    return CPix(Checked(ShapesHolding(across.get(), binary, 8)));
}

// The points of light colons, i's and full stops are no larger than specks at half a 200-dpi
// page's resolution: the shapes of `shapes` that `kept` left out come back into it where they lie
// within a letter gap beside a kept letter.
void keepPointsBesideLetters(PIX* shapes, PIX* kept, int resolution)
{
    const int gap = std::max(2, DotsToPixels(12, resolution));
    CPix beside(Checked(pixDilateBrickDwa(nullptr, kept, 2 * gap + 1, gap + 1)));
    CPix points(Checked(pixSubtract(nullptr, shapes, kept)));
    pixAnd(beside.get(), beside.get(), points.get());
    CPix near(Checked(ShapesHolding(beside.get(), points.get(), 8)));
    pixOr(kept, kept, near.get());
}

// The shapes of `shapes` that are light ink. On a ground darker than `tint` (the middle grey of
// `grey`, its paper brought to white, in a ring about each shape's box where `ink` holds no ink), a
// shape is light ink only when darker than that ground by `contrast`, and with no pixel darker than `dark`.
// A tint behind a table's rows, near the cut on the page's paper, breaks up into letter-sized
// grains; but a grain is no darker than the tint around it by much, where a light letter is as
// dark against its ground as on paper. A shape with a dark pixel there is a point or a speck of
// dark ink, which the first binarisation holds already, with its halo and the tint's grain around
// it: taken for light ink, a point read as a comma. On paper every shape is kept: the small points
// of light print (a colon's) stand less far off it.
// `boxes` and `pieces` are the shapes' boxes and their pixels apart.
CPix lightLetters(PIX* shapes, BOXA* boxes, PIXA* pieces, PIX* grey, PIX* ink, int contrast, int dark, int tint, int ring)
{
    CPix kept(Checked(pixCreateTemplate(shapes)));
    if (!boxes || !pieces)
        return kept;
    const int width = pixGetWidth(grey), height = pixGetHeight(grey), wpl = pixGetWpl(grey), inkWpl = pixGetWpl(ink);
    const l_uint32* greys = pixGetData(grey);
    const l_uint32* inks = pixGetData(ink);
    for (int i = 0; i < boxaGetCount(boxes); i++) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        CPix piece(Checked(pixaGetPix(pieces, i, L_CLONE)));
        const l_uint32* bits = pixGetData(piece.get());
        const int pieceWpl = pixGetWpl(piece.get());
        double inside = 0;
        int in = 0, darkest = 255, out = 0;
        // The greys around, counted by value: a page of tint grains has thousands of shapes.
        int around[256] = {};
        for (int row = std::max(0, y - ring); row < std::min(height, y + h + ring); row++) {
            const l_uint32* line = greys + static_cast<size_t>(row) * wpl;
            const l_uint32* inkLine = inks + static_cast<size_t>(row) * inkWpl;
            for (int col = std::max(0, x - ring); col < std::min(width, x + w + ring); col++) {
                const bool inBox = row >= y && row < y + h && col >= x && col < x + w;
                if (inBox && GET_DATA_BIT(bits + static_cast<size_t>(row - y) * pieceWpl, col - x)) {
                    const int value = GET_DATA_BYTE(line, col);
                    inside += value, in++;
                    darkest = std::min(darkest, value);
                } else if (!inBox && !GET_DATA_BIT(inkLine, col)) {
                    around[GET_DATA_BYTE(line, col)]++, out++;
                }
            }
        }
        // The middle grey around (of an even count the upper one): the halo of letters beside it
        // is no ground.
        int ground = 255;
        for (int value = 0, below = 0; value < 256 && out > 0; value++)
            if ((below += around[value]) > out / 2) {
                ground = value;
                break;
            }
        if (in > 0 && (ground >= tint || (darkest >= dark && ground - inside / in >= contrast)))
            pixRasterop(kept.get(), x, y, w, h, PIX_SRC | PIX_DST, piece.get(), 0, 0);
    }
    return kept;
}

// Text printed lighter than mid-grey (labels and titles in grey or colour, as modern documents
// print them) falls above the page's Otsu threshold, which black text sets. It is found apart:
// the paper brought to white, and every letter-sized shape clearly darker than the paper, away
// from the dark ink of `binary`, is added to it. Shapes are told on the page halved, where
// averaging halves the noise and every step costs a quarter, so a page without light text (most
// pages) costs a quarter of the whole pass; the letters found keep the full resolution's outline.
// Tints behind rows are as light as paper to this pass or, when darker, too large for a letter;
// specks are too small. Gives the number of light shapes of letter size found.
int addLightInk(PIX* grey, PIX* binary, int resolution)
{
    const int paper = paperGrey(grey);
    // Pixels this much darker than the paper are ink, not paper, to the background estimate.
    const int contrast = 40;
    if (paper - contrast < 100 || pixGetWidth(grey) < 64 || pixGetHeight(grey) < 64)
        return 0;
    const int tile = DotsToPixels(50, resolution);
    const int halfTile = std::max(4, tile / 2);
    CPix halfGrey(Checked(HalveGrey(grey)));
    PIX* normalisedHalf =
        NormaliseBackground(halfGrey.get(), halfTile, halfTile, paper - contrast, halfTile * halfTile / 4, 255, 2, 2);
    if (!normalisedHalf)
        return 0;
    CPix half(normalisedHalf);
    CPix lightHalf(Checked(ThresholdGreyToBinary(half.get(), 255 - contrast)));
    const CPix inkHalf(Checked(pixCopy(nullptr, lightHalf.get())));
    // Shapes with no pixel darker than mid-grey are light ink through and through, even where
    // the grain of the scan made a few of their pixels dark enough for the first binarisation
    // (which then holds them broken and full of holes): they are taken whole.
    // A speck of dust on a light letter is no dark ink.
    const int darkInk = 110;
    CPix darkPixels(Checked(ThresholdGreyToBinary(half.get(), darkInk)));
    CPix darkCore = withoutSpecks(darkPixels.get(), 3);
    pixAnd(darkCore.get(), darkCore.get(), lightHalf.get());
    CPix touched(Checked(ShapesHolding(darkCore.get(), lightHalf.get(), 8)));
    CPix untouched(Checked(pixSubtract(nullptr, lightHalf.get(), touched.get())));
    // The grey halo of a speck of dust is no letter.
    CPix pale = withoutSpecks(untouched.get(), 4);
    // Around dark ink, the grey fringe lies within a few pixels of it; what lies further off is
    // light ink of its own.
    CPix darkHalf(Checked(pixReduceRankBinary2(binary, 1, nullptr)));
    CPix fringe(Checked(pixDilateBrickDwa(nullptr, darkHalf.get(), 5, 5)));
    pixSubtract(lightHalf.get(), lightHalf.get(), fringe.get());
    pixOr(lightHalf.get(), lightHalf.get(), pale.get());
    const int halfResolution = std::max(1, resolution / 2);
    CPix letters(Checked(ShapesBySize(lightHalf.get(), DotsToPixels(400, halfResolution), DotsToPixels(150, halfResolution), 8,
        L_SELECT_IF_BOTH, L_SELECT_IF_LTE)));
    const int speck = std::max(1, DotsToPixels(3, halfResolution));
    const CPix large(Checked(ShapesBySize(letters.get(), speck, speck, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GT)));
    // Against the ground around it, a light letter's thinnest strokes (a 200-dpi page's, a pixel
    // wide halved) keep three quarters of the ink's contrast; a tint's grain keeps half of it or less.
    // The count, which tells a page printing light labels, is of the shapes before that.
    PIXA* parts = nullptr;
    CBoxa shapes(pixConnCompPixa(large.get(), &parts, 8));
    CPixa pieces(parts);
    const int found = shapes ? boxaGetCount(shapes.get()) : 0;
    CPix kept = lightLetters(large.get(), shapes.get(), pieces.get(), half.get(), inkHalf.get(), contrast * 3 / 4, darkInk, 255 - contrast / 4, 2);
    l_int32 none = 1;
    if (pixZero(kept.get(), &none) != 0 || none)
        return found;
    keepPointsBesideLetters(letters.get(), kept.get(), halfResolution);
    CPix grown(Checked(pixExpandReplicate(kept.get(), 2)));
    CPix around(Checked(pixDilateBrickDwa(nullptr, grown.get(), 3, 3)));
    // Back at full size, clipped to the page (the halved page may have lost an odd line).
    BOX* page = boxCreate(0, 0, pixGetWidth(binary), pixGetHeight(binary));
    CPix mask(Checked(pixClipRectangle(around.get(), page, nullptr)));
    boxDestroy(&page);
    CPix sized(Checked(pixCreate(pixGetWidth(binary), pixGetHeight(binary), 1)));
    pixRasterop(sized.get(), 0, 0, pixGetWidth(mask.get()), pixGetHeight(mask.get()), PIX_SRC, mask.get(), 0, 0);
    // The light letters at full resolution, in the whole tiles around them.
    BOX* letterBox = nullptr;
    if (pixClipToForeground(sized.get(), nullptr, &letterBox) != 0 || !letterBox)
        return found;
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxGetGeometry(letterBox, &x, &y, &w, &h);
    boxDestroy(&letterBox);
    const TObj::CRect area(x / tile * tile, y / tile * tile, std::min(pixGetWidth(grey), (x + w + tile - 1) / tile * tile),
        std::min(pixGetHeight(grey), (y + h + tile - 1) / tile * tile));
    CPix light = LightOnNormalisedPaper(grey, tile, paper - contrast, 255 - contrast, area);
    if (!light)
        return found;
    pixRasterop(light.get(), 0, 0, area.Width(), area.Height(), PIX_SRC & PIX_DST, sized.get(), area.left, area.top);
    pixRasterop(binary, area.left, area.top, area.Width(), area.Height(), PIX_SRC | PIX_DST, light.get(), 0, 0);
    return found;
}

// The height of the page's letters in pixels, whatever resolution its file states: the median
// height of its text shapes, 0 when it has too few.
int TypicalLetterHeight(const std::vector<CAnalysisComponent>& components)
{
    std::vector<int> heights;
    for (const CAnalysisComponent& c : components)
        if (c.Class == IOC_Text && c.Box.Height() >= 3 && c.Box.Width() >= 2)
            heights.push_back(c.Box.Height());
    return heights.size() < 20 ? 0 : MedianOf(std::move(heights));
}

// How much larger the recogniser reads a grey page of small letters `letterHeight` pixels tall.
double GreyPrintScale(int letterHeight)
{
    return std::min(3.0, static_cast<double>(GoodLetterHeight) / letterHeight);
}

// How much larger the recogniser reads a page whose letters are `letterHeight` pixels tall: it
// misreads coarse print ("9.00" read "guo" at 12 pixels), and in grey at 14 to 19 pixels still
// reads a receipt's amounts wrong ("26.50" read "26.55") that it reads right larger. Grey
// enlarged keeps the shades of a stroke's edge for the recogniser's own threshold; our black and
// white enlarged only rounds our own cut, and there a letter that lost its foot to a rule turned
// into another ("Leeds" read "Teeds").
double SmallPrintScale(int letterHeight, bool inGrey)
{
    const bool small = letterHeight > 0 && letterHeight < (inGrey ? SmallLetterHeight : CoarseLetterHeight);
    return small ? (inGrey ? GreyPrintScale(letterHeight) : std::min(3.0, static_cast<double>(GoodBinaryLetterHeight) / letterHeight)) : 1.0;
}

// What the analysis took out of `binary` for the recogniser other than `specks` (rules, barcodes,
// pictures), with their grey fringes: to be made paper on a grey page it reads.
CPix removedForRecognizer(PIX* binary, PIX* text, PIX* specks)
{
    CPix removed(Checked(pixSubtract(nullptr, binary, text)));
    pixSubtract(removed.get(), removed.get(), specks);
    CheckAnalysisCancel();
    removed = CPix(Checked(pixDilateBrick(nullptr, removed.get(), 5, 5)));
    CheckAnalysisCancel();
    // The fringe of what stays is the recogniser's to see: a point beside a rule is no less a
    // point.
    CPix kept(Checked(pixDilateBrick(nullptr, text, 3, 3)));
    pixSubtract(removed.get(), removed.get(), kept.get());
    CheckAnalysisCancel();
    return removed;
}

// The page the recogniser reads where the page is grey or colour: its own grey, in which faint
// and uneven print (thermal receipts) keeps the strokes that our binarisation loses, with the
// analysis' removals made paper. The recogniser thresholds it itself, as it does the page given it alone.
CPix greyForRecognizer(PIX* grey, PIX* binary, PIX* text, PIX* specks)
{
    CPix page(Checked(pixCopy(nullptr, grey)));
    pixSetMasked(page.get(), removedForRecognizer(binary, text, specks).get(), 255);
    return page;
}

// `findLight`: also the text lighter than mid-grey (what is read); orientation and skew need
// only the dark; `lightShapes`, when given, gets the number of light letter shapes found.
CPix binarise(PIX* grey, bool wasBinary, int resolution, bool findLight, int* lightShapes = nullptr)
{
    if (!wasBinary && pixGetWidth(grey) >= 64 && pixGetHeight(grey) >= 64) {
        l_int32 threshold = 0;
        // Background normalisation first: scans are rarely evenly lit.
        if (PIX* binary = BinariseOnNormalisedBackground(grey, 10, 15, 100, 50, 255, 2, 2, 0.1f, &threshold)) {
            CPix result(binary);
            if (findLight) {
                const int found = addLightInk(grey, result.get(), resolution);
                if (lightShapes)
                    *lightShapes = found;
            }
            return result;
        }
    }
    return CPix(Checked(pixThresholdToBinary(grey, 128)));
}

// Quarter turns clockwise that bring the page upright, and a confidence 0..100.
std::pair<int, int> findOrientation(PIX* binary, int resolution)
{
    if (pixGetWidth(binary) < 200 || pixGetHeight(binary) < 200)
        return {0, 0};
    // The text-shape counts need no more than 150 dpi: a finer page is halved first, which
    // quarters the work.
    CPix reduced;
    if (resolution >= 300)
        reduced = CPix(Checked(pixReduceRankBinary2(binary, 1, nullptr)));
    CheckAnalysisCancel();
    l_float32 up = 0, left = 0;
    if (!CountOrientation(reduced ? reduced.get() : binary, &up, &left))
        return {0, 0};
    l_int32 orientation = L_TEXT_ORIENT_UNKNOWN;
    makeOrientDecision(up, left, 0.0f, 0.0f, &orientation, 0);
    const int confidence = std::clamp(static_cast<int>(std::lround(std::max(std::fabs(up), std::fabs(left)) * 4)), 0, 100);
    switch (orientation) {
    case L_TEXT_ORIENT_LEFT: return {1, confidence};
    case L_TEXT_ORIENT_DOWN: return {2, confidence};
    case L_TEXT_ORIENT_RIGHT: return {3, confidence};
    case L_TEXT_ORIENT_UP: return {0, confidence};
    default: return {0, 0};
    }
}

// Skew in degrees, positive when lines rise to the right; 0 when the page gives no clue.
double findSkew(PIX* binary)
{
    if (pixGetWidth(binary) < 100 || pixGetHeight(binary) < 100)
        return 0.0;
    l_float32 angle = 0, confidence = 0;
    if (pixFindSkew(binary, &angle, &confidence) != 0 || confidence < 2.0f)
        return 0.0;
    return angle;
}

bool turnAllowed(int turns, bool detectRotation, bool detectUpsideDown)
{
    return turns == 0 || (turns == 2 ? detectUpsideDown : detectRotation);
}

// Turns a 1, 8 or 32-bit image clockwise by `degrees` about its centre, keeping its size. Grey
// and colour are turned in bands (a large colour page takes most of a second), black and white
// by shearing, which is quick.
CPix rotate(PIX* pix, double degrees)
{
    const float radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
    if (pixGetDepth(pix) != 1)
        if (PIX* turned = RotateAreaMapInBands(pix, radians))
            return CPix(turned);
    const int type = pixGetDepth(pix) == 1 ? L_ROTATE_SHEAR : L_ROTATE_AREA_MAP;
    return CPix(Checked(pixRotate(pix, radians, type, L_BRING_IN_WHITE, 0, 0)));
}

// The page as given, as the recogniser alone reads it, turned by `turns` quarter turns: in colour
// where it is colour (and its pixels square), otherwise `asGiven` (its grey, or black and white,
// in square pixels).
CPix turnedAsGiven(const Image::CBitmap& page, bool squarePixels, PIX* asGiven, int turns)
{
    CPix given = page.BitsPerPixel() >= 24 && squarePixels ? ColourPixOf(page) : CPix(Checked(pixClone(asGiven)));
    if (turns)
        given = CPix(Checked(pixRotateOrth(given.get(), turns)));
    return given;
}

// A black-and-white page turned straight by shearing has its rows and columns shifted a pixel
// at a time: in a coarse scan's letters of one-pixel strokes a step runs through a letter and
// turns it into another ("long" read "tong", "per" "pet"). Enlarged in grey first (with
// `enlarge` above 1) and then turned, `asGiven` (the page as given, in square pixels; 1-bit, or
// 8-bit where its pixels were made square) comes out as the working page `enlarge` times larger
// in grey, its strokes whole and their edges smooth.
CPix turnedInGrey(PIX* asGiven, int turns, double skew, double enlarge)
{
    CPix page(pixGetDepth(asGiven) == 1 ? Checked(pixConvert1To8(nullptr, asGiven, 255, 0)) : Checked(pixClone(asGiven)));
    if (turns)
        page = CPix(Checked(pixRotateOrth(page.get(), turns)));
    CheckAnalysisCancel();
    if (enlarge > 1.0) {
        const float f = static_cast<float>(enlarge);
        page = CPix(Checked(pixScaleGrayLI(page.get(), f, f)));
        CheckAnalysisCancel();
    }
    if (skew != 0.0) {
        page = rotate(page.get(), skew);
        CheckAnalysisCancel();
    }
    return page;
}

// The page as given turned and enlarged as by turnedInGrey, the analysis' removals (`binary`
// against `text`) made paper on it.
CPix turnedLarger(PIX* asGiven, int turns, double skew, double enlarge, PIX* binary, PIX* text, PIX* specks)
{
    CPix page = turnedInGrey(asGiven, turns, skew, enlarge);
    const float f = static_cast<float>(enlarge);
    const CPix removed(Checked(pixScaleBinary(removedForRecognizer(binary, text, specks).get(), f, f)));
    // The two scalings may round a pixel apart.
    CPix sized(Checked(pixCreate(pixGetWidth(page.get()), pixGetHeight(page.get()), 1)));
    pixRasterop(sized.get(), 0, 0, pixGetWidth(sized.get()), pixGetHeight(sized.get()), PIX_SRC, removed.get(), 0, 0);
    pixSetMasked(page.get(), sized.get(), 255);
    return page;
}

// Points between the frames of one analysis: the page as given (square pixels), turned by
// quarter turns, then turned by the skew about the centre.
struct CFrames {
    int SourceWidth = 0, SourceHeight = 0;
    int Turns = 0;
    double Skew = 0.0;   // degrees the turned page was rotated clockwise
    int Width() const { return Turns % 2 ? SourceHeight : SourceWidth; }
    int Height() const { return Turns % 2 ? SourceWidth : SourceHeight; }

    void turn(double& x, double& y) const
    {
        const double w = SourceWidth, h = SourceHeight;
        const double ox = x, oy = y;
        switch (Turns) {
        case 1: x = h - oy; y = ox; break;
        case 2: x = w - ox; y = h - oy; break;
        case 3: x = oy; y = w - ox; break;
        default: break;
        }
    }
    void spin(double& x, double& y, double degrees) const
    {
        const double cx = Width() / 2.0, cy = Height() / 2.0;
        const double a = degrees * std::numbers::pi / 180.0;
        const double dx = x - cx, dy = y - cy;
        x = cx + dx * std::cos(a) - dy * std::sin(a);
        y = cy + dx * std::sin(a) + dy * std::cos(a);
    }
    template <typename F>
    static TObj::CRect mapRect(const TObj::CRect& r, F map)
    {
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (double x : {double(r.left), double(r.right)})
            for (double y : {double(r.top), double(r.bottom)}) {
                double px = x, py = y;
                map(px, py);
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
        return TObj::CRect(static_cast<int>(std::floor(minX + 1e-9)), static_cast<int>(std::floor(minY + 1e-9)),
            static_cast<int>(std::ceil(maxX - 1e-9)), static_cast<int>(std::ceil(maxY - 1e-9)));
    }
    TObj::CRect sourceToWorking(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { turn(x, y); spin(x, y, Skew); });
    }
    TObj::CRect workingToTurned(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { spin(x, y, -Skew); });
    }
    TObj::CRect turnedToWorking(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { spin(x, y, Skew); });
    }
    void unturn(double& x, double& y) const
    {
        const double w = SourceWidth, h = SourceHeight;
        const double tx = x, ty = y;
        switch (Turns) {
        case 1: x = ty; y = h - tx; break;
        case 2: x = w - tx; y = h - ty; break;
        case 3: x = w - ty; y = tx; break;
        default: break;
        }
    }
    TObj::CRect workingToSource(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { spin(x, y, -Skew); unturn(x, y); });
    }
};

template <typename T>
void mapBoxes(std::vector<T>& items, const std::function<TObj::CRect(const TObj::CRect&)>& map)
{
    for (T& item : items)
        item.Box = map(item.Box);
}

void mapBoxes(std::vector<CAnalysisWord>& words, const std::function<TObj::CRect(const TObj::CRect&)>& map)
{
    for (CAnalysisWord& word : words) {
        word.Box = map(word.Box);
        mapBoxes(word.Letters, map);
    }
}

// Of `page` (the page turned, not yet turned straight), only the bands that `crops` (rectangles
// of the straightened page) cover, the rest paper: a crop's box on the slanted page holds pieces
// of the lines above and below its own, which the recogniser reads at a cost. Each band is copied
// in strips narrow enough that the slant moves it no more than two pixels across one.
CPix bandsOf(PIX* page, const std::vector<TObj::CRect>& crops, const CFrames& frames)
{
    CPix bands(Checked(pixCreateTemplate(page)));
    if (pixGetDepth(page) > 1) {
        l_uint32 paper = 255;
        pixGetRankValue(page, 4, 0.5f, &paper);
        pixSetAllArbitrary(bands.get(), paper);
    }
    const double slope = std::fabs(std::tan(frames.Skew * std::numbers::pi / 180.0));
    const int strip = slope > 0.0 ? std::max(8, static_cast<int>(2.0 / slope)) : INT_MAX;
    for (const TObj::CRect& crop : crops)
        for (int x = crop.left; x < crop.right; x += std::min(strip, crop.right - x)) {
            const TObj::CRect part = frames.workingToTurned(TObj::CRect(x, crop.top, std::min(crop.right, x + strip), crop.bottom));
            pixRasterop(bands.get(), part.left, part.top, part.Width(), part.Height(), PIX_SRC, page, part.left, part.top);
        }
    return bands;
}

// The recogniser's box of a word of widely spaced characters (a value printed in boxes, one
// character to a box) at times cuts through its first or last letter, or leaves it out though
// the text holds it; on a noisy scan it may hold only half of a round first letter. A word's box
// takes in the whole of each letter shape whose middle it holds; a letter no word covers goes to
// the nearest word beside or across it on its line that holds fewer letter shapes than it reads
// letters.
void coverLeftOutLetters(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisComponent>& components, const TObj::CRect& area)
{
    // Words stay inside the area recognised, though a letter there runs over its edge.
    auto grow = [&](CAnalysisWord& word, TObj::CRect box) {
        box &= area;
        if (box.IsRectEmpty())
            return;
        word.Box |= box;
        if (word.Line >= 0 && word.Line < static_cast<int>(lines.size()))
            lines[word.Line].Box |= box;
    };
    std::vector<int> missing(words.size());
    for (size_t i = 0; i < words.size(); i++) {
        missing[i] = LetterCount(words[i].Text);
        TObj::CRect letters;
        for (const CAnalysisComponent& c : components)
            if (c.Class == IOC_Text && words[i].Box.PtInRect(c.Box.CenterPoint())) {
                missing[i]--;
                letters = letters.IsRectEmpty() ? c.Box : (letters | c.Box);
            }
        if (!letters.IsRectEmpty())
            grow(words[i], letters);
    }
    for (const CAnalysisComponent& c : components) {
        if (c.Class != IOC_Text)
            continue;
        bool covered = false;
        for (const CAnalysisWord& w : words)
            covered = covered || w.Box.PtInRect(c.Box.CenterPoint());
        if (covered)
            continue;
        int nearest = -1, nearestGap = 0;
        for (size_t i = 0; i < words.size(); i++) {
            const TObj::CRect& w = words[i].Box;
            const int overlap = std::min(w.bottom, c.Box.bottom) - std::max(w.top, c.Box.top);
            // A shape the box cuts through (its middle outside) lies at no gap.
            const int gap = std::max({w.left - c.Box.right, c.Box.left - w.right, 0});
            if (missing[i] <= 0 || overlap * 2 < c.Box.Height() || gap > w.Height() || (nearest >= 0 && gap >= nearestGap)
                || IsSpeckBeside(c.Box, w.Height()))
                continue;
            nearest = static_cast<int>(i), nearestGap = gap;
        }
        if (nearest < 0)
            continue;
        grow(words[nearest], c.Box);
        missing[nearest]--;
    }
}

// A matrix symbol's place, found from its ink, may cut off modules that noise parted from the
// rest (the finder patterns along a QR symbol's top). Places scanned both ways in which nothing
// was read are read again widened by a quarter of their size on every side, for matrix symbols
// only, on every second line (their finder patterns span many).
std::vector<CAnalysisBarcode> readWidenedPlaces(PIX* page, const std::vector<CBarcodePlace>& places,
    const std::vector<CAnalysisBarcode>& read, const TObj::CRect& pageRect)
{
    std::vector<TObj::CRect> widened;
    for (const CBarcodePlace& place : places) {
        TObj::CRect overlap;
        if (!place.Rows || !place.Columns
            || std::any_of(read.begin(), read.end(), [&](const CAnalysisBarcode& b) { return overlap.IntersectRect(b.Box, place.Box); }))
            continue;
        TObj::CRect wide = place.Box;
        wide.InflateRect(wide.Width() / 4, wide.Height() / 4);
        widened.push_back(wide & pageRect);
    }
    return widened.empty() ? std::vector<CAnalysisBarcode>() : ReadMatrixSymbols(page, widened, 2);
}

// The page in square pixels as an 8-bit grey image, and its resolution.
std::pair<CPix, int> squareGrey(const Image::CBitmap& page, int xResolution, int yResolution)
{
    CPix grey = GreyPixOf(page);
    const int resolution = std::max(xResolution, yResolution);
    if (xResolution != yResolution)
        grey = CPix(Checked(pixScale(grey.get(), static_cast<float>(resolution) / xResolution,
            static_cast<float>(resolution) / yResolution)));
    return {std::move(grey), resolution};
}

} // namespace

CPageAnalysis CPageAnalyzer::Analyze(const Image::CBitmap& page, int xResolution, int yResolution,
    const CPageAnalysisRequest& request, IPageAnalysisProgress* progress) const
{
    checkPage(page, xResolution, yResolution);
    keepPageSizedBlocks();
    const CSteps steps(progress);
    // The steps between two percents can each take a good part of a second on a large page:
    // they ask inside as well.
    const CAnalysisCancel cancelInside([&steps] { return steps.AskInside(); });
    steps.At(0);
    CPageAnalysis result;
    result.Request = request;
    result.ImageSize = TObj::CSize(page.Width(), page.Height());
    result.XResolution = xResolution;
    result.YResolution = yResolution;

    // A black-and-white page is used as it is; the grey form serves the barcode reader.
    const bool binaryPage = page.BitsPerPixel() == 1;
    CPix grey, binary;
    int resolution = xResolution;
    if (binaryPage && xResolution == yResolution) {
        binary = BinaryPixOf(page);
    } else {
        std::tie(grey, resolution) = squareGrey(page, xResolution, yResolution);
        binary = binarise(grey.get(), binaryPage, resolution, false);
    }
    // Barcodes missed on the straightened page are looked for on the page as given too.
    const CPix source(pixClone(grey ? grey.get() : binary.get()));
    auto toDots = [resolution](const TObj::CRect& r) {
        return TObj::CRect(PixelsToDots(r.left, resolution), PixelsToDots(r.top, resolution), PixelsToDots(r.right, resolution),
            PixelsToDots(r.bottom, resolution));
    };
    CFrames frames;
    frames.SourceWidth = pixGetWidth(binary.get());
    frames.SourceHeight = pixGetHeight(binary.get());
    steps.At(5);

    // Orientation and skew: estimated always, applied to the working image so that lines run
    // straight for every later step; the result's frame undoes what the request did not ask for.
    std::tie(result.Orientation, result.OrientationConfidence) = findOrientation(binary.get(), resolution);
    if (turnAllowed(result.Orientation, request.DetectRotation, request.DetectUpsideDown) && result.Orientation != 0) {
        frames.Turns = result.Orientation;
        if (grey)
            grey = CPix(Checked(pixRotateOrth(grey.get(), frames.Turns)));
        binary = CPix(Checked(pixRotateOrth(binary.get(), frames.Turns)));
    }
    steps.At(10);
    result.Skew = findSkew(binary.get());
    int lightShapes = 0;
    if (std::fabs(result.Skew) >= MinSkewToCorrect) {
        frames.Skew = result.Skew;
        if (grey) {
            // Turned in grey and binarised again: sharper than turning black and white.
            grey = rotate(grey.get(), frames.Skew);
            binary = binarise(grey.get(), binaryPage, resolution, true, &lightShapes);
        } else {
            binary = rotate(binary.get(), frames.Skew);
        }
    } else if (grey && !binaryPage) {
        lightShapes = addLightInk(grey.get(), binary.get(), resolution);
    }
    result.AppliedQuarterTurns = frames.Turns;
    result.AppliedDeskew = request.Deskew ? frames.Skew : 0.0;
    steps.At(15);

    const TObj::CRect pageRect(0, 0, frames.Width(), frames.Height());
    CPix lineMask;
    std::vector<TObj::CRect> walls;
    std::vector<CAnalysisSeparator> separators = FindSeparators(binary.get(), resolution, lineMask, TSeparatorSearch::Narrowed, &walls);
    // The sides of frames alone: a table's column rules part its rows too, and reading every
    // row again phrase by phrase would cost a good part of a reading.
    const std::vector<TObj::CRect> frameSides = walls;
    for (const CAnalysisSeparator& s : separators)
        if (s.Vertical)
            walls.push_back(s.Box);
    steps.At(25);
    CPix clean(Checked(pixSubtract(nullptr, binary.get(), lineMask.get())));
    // The shapes of the page without rules serve the bed's search, the components and the specks
    // the recogniser is spared: found once, and again only where the bed went.
    // The dark bed around a scanned sheet is no picture: taken for one, its box swallowed the
    // column of print beside it.
    auto cleanShapes = std::make_unique<CShapes>(clean.get(), 8);
    if (const CPix bed = FindDarkMargins(clean.get(), resolution, cleanShapes.get())) {
        pixSubtract(clean.get(), clean.get(), bed.get());
        cleanShapes = std::make_unique<CShapes>(clean.get(), 8);
    }
    steps.At(30);
    CPix pictureMask = FindPictureMask(clean.get(), resolution);
    steps.At(31);
    std::vector<CAnalysisComponent> components = FindComponents(clean.get(), pictureMask.get(), resolution, cleanShapes.get());
    steps.At(33);
    // The barcode reader scans only the places whose ink looks like a symbol: the whole page
    // costs it far more than everything else here.
    // The straightened page reads most symbols; the page as given and whole lines through each
    // place only add the linear symbols that pass missed, so no reading ever loses one.
    // Tall bars pass for rules and are not among the components: the rules count as bars.
    std::vector<TObj::CRect> rules = walls;
    for (const CAnalysisSeparator& s : separators)
        if (!s.Vertical)
            rules.push_back(s.Box);
    const std::vector<CBarcodePlace> places =
        BarcodePlaces(components, pageRect.Size(), resolution, request.Extract2DBarcodes, rules);
    std::vector<CAnalysisBarcode> barcodes = ReadBarcodes(grey ? grey.get() : binary.get(), places, request.Extract2DBarcodes);
    const std::vector<TObj::CRect> combs = BarCombs(components, resolution, rules);
    // A quarter turn makes the working page's rows the columns of the page as given.
    std::vector<TObj::CRect> unexplained;
    std::vector<CBarcodePlace> barred;
    for (const CBarcodePlace& place : PlacesWithBarsUnread(places, combs, barcodes)) {
        unexplained.push_back(frames.workingToSource(place.Box));
        barred.push_back({unexplained.back(), frames.Turns % 2 ? place.Columns : place.Rows, frames.Turns % 2 ? place.Rows : place.Columns});
    }
    // Unturned and unskewed, the page as given is the page just read. Read again off the page as
    // given, every place is scanned both ways: the skew there is the page's own.
    const bool straightened = frames.Turns != 0 || frames.Skew != 0.0;
    std::vector<CAnalysisBarcode> unturned =
        straightened ? ReadBarcodes(source.get(), unexplained, request.Extract2DBarcodes) : std::vector<CAnalysisBarcode>();
    AddNewBarcodes(unturned, ReadBarcodesAcross(source.get(), barred));
    for (CAnalysisBarcode& barcode : unturned) {
        barcode.Box = frames.sourceToWorking(barcode.Box) & pageRect;
        barcode.Orientation = (barcode.Orientation + 90 * frames.Turns) % 360;
    }
    AddNewBarcodes(barcodes, unturned);
    if (request.Extract2DBarcodes)
        AddNewBarcodes(barcodes, readWidenedPlaces(grey ? grey.get() : binary.get(), places, barcodes, pageRect));
    // Scan grain on a grey page can break the reader's edges on every line of a linear symbol
    // that reads at once in black and white (as a whole-page pass over the grey page misses it
    // too): combs of bars still unread are read again off the binarised page.
    if (grey) {
        const std::vector<CBarcodePlace> unread = PlacesWithBarsUnread(places, combs, barcodes);
        if (!unread.empty())
            AddNewBarcodes(barcodes, ReadBarcodes(binary.get(), unread, false));
    }
    // The bars and modules of a barcode belong to it: its box grows over them, and no rule or
    // other object is made of them.
    for (CAnalysisBarcode& barcode : barcodes) {
        // The reader's box may miss bars (it marks the lines it scanned): the box grows over the
        // bars and modules it touches, and over bars as tall next to them.
        const int reach = DotsToPixels(40, resolution);
        TObj::CRect grown = barcode.Box;
        for (bool growing = true; growing;) {
            CheckAnalysisCancel();
            growing = false;
            TObj::CRect near = grown;
            near.InflateRect(reach, barcode.TwoDimensional ? 0 : reach);
            for (const CAnalysisComponent& c : components) {
                TObj::CRect overlap;
                if ((overlap.IntersectRect(c.Box, grown) && overlap == c.Box) || !overlap.IntersectRect(c.Box, near)
                    || (c.Class == IOC_Picture && c.Box.Width() > c.Box.Height()))
                    continue;
                const bool touches = overlap.IntersectRect(c.Box, grown);
                const bool bar = !barcode.TwoDimensional && c.Box.Height() > 3 * c.Box.Width()
                    && c.Box.Height() * 2 > grown.Height();
                if ((touches && (barcode.TwoDimensional || c.Box.Height() > 2 * c.Box.Width())) || bar) {
                    grown |= c.Box;
                    growing = true;
                }
            }
        }
        barcode.Box = grown;
        auto inside = [&grown](const TObj::CRect& r) {
            TObj::CRect overlap;
            return overlap.IntersectRect(r, grown) && overlap == r;
        };
        std::erase_if(components, [&](const CAnalysisComponent& c) { return inside(c.Box); });
        std::erase_if(separators, [&](const CAnalysisSeparator& s) { return inside(s.Box); });
    }
    MergePictureParts(components, resolution);
    steps.At(35);

    TObj::CRect area = pageRect;
    if (!request.Area.IsRectEmpty()) {
        const TObj::CRect sourcePixels(DotsToPixels(request.Area.left, resolution), DotsToPixels(request.Area.top, resolution),
            DotsToPixels(request.Area.right, resolution), DotsToPixels(request.Area.bottom, resolution));
        area = frames.sourceToWorking(sourcePixels);
        area &= pageRect;
    }
    if (request.Recognize && !area.IsRectEmpty()) {
        std::vector<std::string> languages = RecognizerLanguages(
            request.Languages.empty() ? std::vector<TObj::CUnicodeString>{TObj::CUnicodeString(u"English")} : request.Languages,
            result.Warnings);
        // The recogniser reads the page without rules (they cut through table text) and specks.
        const int speck = std::max(1, DotsToPixels(2, resolution)), dust = DotsToPixels(4, resolution);
        CheckAnalysisCancel();
        CPix text(Checked(cleanShapes->BySize(speck, speck, L_SELECT_IF_EITHER, L_SELECT_IF_GT)));
        CheckAnalysisCancel();
        // Specks stay on the grey page the recogniser reads: it reads past dust, and at a coarse
        // resolution points and commas are no larger.
        const CPix specks(Checked(pixSubtract(nullptr, clean.get(), text.get())));
        // Pictures and barcodes hold no words, and their thousands of dots and bars cost the
        // recogniser's layout analysis dearly.
        for (const CAnalysisBarcode& b : barcodes)
            pixRasterop(text.get(), b.Box.left, b.Box.top, b.Box.Width(), b.Box.Height(), PIX_CLR, nullptr, 0, 0);
        for (const CAnalysisComponent& c : components)
            if (c.Class == IOC_Picture)
                pixRasterop(text.get(), c.Box.left, c.Box.top, c.Box.Width(), c.Box.Height(), PIX_CLR, nullptr, 0, 0);
        // Words the recogniser made of barcodes and pictures are no words.
        std::vector<TObj::CRect> notText;
        for (const CAnalysisBarcode& b : barcodes)
            notText.push_back(b.Box);
        for (const CAnalysisComponent& c : components)
            if (c.Class == IOC_Picture)
                notText.push_back(c.Box);
        const bool greyPage = grey && !binaryPage;
        const std::vector<CInvertedText> grounds = FindInvertedText(greyPage ? grey.get() : nullptr, binary.get(),
            greyPage ? paperGrey(grey.get()) : 255, resolution, area, notText);
        if ((request.TextTypes & MorvathStudio::TT_Matrix) && !(request.TextTypes & MorvathStudio::TT_Normal))
            text = CPix(Checked(pixCloseBrick(nullptr, text.get(), 3, 3)));   // join the dots of matrix print
        const int letterHeight = TypicalLetterHeight(components);
        // A strip as narrow as a till receipt is one column: looking for columns there, the
        // recogniser takes the points of a column of amounts, one under another on the
        // straightened page, for a gap between columns and reads the decimals apart.
        const bool oneColumn = RuleOn(TAnalysisRule::NarrowPage) && letterHeight > 0 && area.Width() < NarrowInLetters * letterHeight
            && area.Height() > area.Width();
        // Coarse scans and strips (receipts, faint thermal print) are read in their own grey, and
        // so are pages printed dark only: our binarisation thins their strokes and moves the
        // codes' look-alikes over ("1ND" read "IND", a quantity's "4" read "A" with its diagonal
        // broken). Where light labels are printed, our binarisation keeps what the recogniser's
        // own threshold would lose; on a form of framed fields, read in grey, a label lost its
        // word space beside its frame ("Firstname Luca", its value no longer parted from it).
        const bool matrix = (request.TextTypes & MorvathStudio::TT_Matrix) && !(request.TextTypes & MorvathStudio::TT_Normal);
        const bool coarse = letterHeight > 0 && letterHeight < CoarseLetterHeight;
        const bool greyRule = greyPage && !matrix && RuleOn(TAnalysisRule::GreyPage);
        const bool printedDark = lightShapes < LightPrintShapes && frameSides.size() < FramedFormSides;
        const bool inGrey = greyRule && (coarse || oneColumn || printedDark);
        // Only coarse scans and strips read in grey are read larger: a page printed dark reads
        // its codes as well at its own size, where a 200-dpi page enlarged to 25-pixel letters
        // would cost the recogniser twice the pixels.
        const bool smallInGrey = greyRule && (coarse || oneColumn);
        // Small or coarse print is read larger, at the letter size the recogniser reads best. Read
        // at its own size, a receipt turned straight in grey, its pixels blended from their
        // neighbours, also lost the narrow blanks between words ("1x 40.47" for "1 x 40.47").
        // A black-and-white page of coarse letters is read off the page as given, enlarged in grey
        // before it is turned (turned first, its letters carry the shear's steps), and so as large
        // as a grey page is read.
        const double binaryScale = RuleOn(TAnalysisRule::SmallPrint) ? SmallPrintScale(letterHeight, smallInGrey) : 1.0;
        const bool coarseBinary = binaryPage && RuleOn(TAnalysisRule::SmallPrint) && letterHeight > 0
            && letterHeight < CoarseBinaryLetterHeight;
        const double enlarge = coarseBinary ? GreyPrintScale(letterHeight) : binaryScale;
        CPix read = inGrey ? greyForRecognizer(grey.get(), binary.get(), text.get(), specks.get())
            : coarseBinary       ? turnedLarger(source.get(), frames.Turns, frames.Skew, enlarge, binary.get(), text.get(), specks.get())
                                 : CPix(pixClone(text.get()));
        // A page the floor reads whole again (see below) spends about as long on that reading as on
        // its first: the first reading and the steps after it take the progress to `readEnd`, the
        // whole reading from there on, so that the bar does not stand still for half the page.
        const bool readTwice = RuleOn(TAnalysisRule::RecognizersFloor)
            && (enlarge > 1.0 || greyPage || (binaryPage && resolution < WholeReadingBelowDpi));
        const int readEnd = readTwice ? 62 : 90;
        CRecognizedText recognized = RecognizeText(read.get(), resolution, area, languages, request.RecognitionMode,
            [&steps, readEnd](int percent) { return steps.Ask(35 + std::clamp(percent, 0, 100) * (readEnd - 35) / 100); }, enlarge,
            oneColumn ? TLineLayout::OneColumn : TLineLayout::Columns, coarseBinary);
        // A strip shaded along its side, where the recogniser's threshold made the shade a band
        // down the page that swallowed the print beside it, is read again with the shade lifted.
        // Only then: a shade it read past, lifted, changes the reading of every line as a coin
        // flip. The floor still reads the page as given.
        if (inGrey && oneColumn && RuleOn(TAnalysisRule::SideShadows) && ALineRunsDownThePage(recognized.Lines, area.Height()))
            if (CPix lifted = WithoutSideShadows(read.get())) {
                read = std::move(lifted);
                recognized = RecognizeText(read.get(), resolution, area, languages, request.RecognitionMode,
                    [&steps, readEnd](int) { return steps.Ask(readEnd); }, enlarge, TLineLayout::OneColumn);
            }
        // Even in one column the recogniser may still part a receipt's amounts from their
        // items at the points one under another, and read them as lines of their own or lose
        // them; read as rows across the strip, each amount stays on its item's line. Only then:
        // where nothing was read apart, rows cost as much as they mend.
        if (oneColumn && LinesReadSideBySide(recognized.Lines))
            recognized = RecognizeText(read.get(), resolution, area, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, enlarge, TLineLayout::Rows, coarseBinary);
        // Light letters on dark grounds are read as dark ones, in every mode; their words have ink
        // of their own where a grey ground left the page paper.
        if (!grounds.empty() && RuleOn(TAnalysisRule::InvertedWords)) {
            ReplaceInvertedWords(recognized, grounds, ReadInvertedText(grounds, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }));
            for (const CInvertedText& g : grounds)
                pixRasterop(text.get(), g.Box.left, g.Box.top, g.Box.Width(), g.Box.Height(), PIX_SRC | PIX_DST, g.Letters.get(), 0, 0);
        }
        // Phrases the recogniser joined over a frame's side taken out are read apart (the blank of
        // a comb's wall is too narrow to part them: its characters are read box by box), and so
        // is what stands before a comb, and a value on an underline beside its label; off a grey
        // page's grey too, for the word spaces our black and white narrows. Not where the floor
        // reads the page once more whole as given at its own size: that reading sees those word
        // spaces in the grey itself and is weighed against every line, and the phrases read off
        // the grey as well changed no word left on such pages, for a call of the recogniser each.
        const std::vector<CCombField> combs = FindCombFields(walls, resolution);
        if (RuleOn(TAnalysisRule::PhrasesParted)) {
            std::vector<TObj::CRect> combBoxes;
            for (const CCombField& c : combs)
                combBoxes.push_back(c.Box);
            std::vector<TObj::CRect> underlines;
            for (const CAnalysisSeparator& s : separators)
                if (!s.Vertical)
                    underlines.push_back(s.Box);
            ReadPhrasesPartedAgain(text.get(), frameSides, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized, combBoxes, greyPage && !(readTwice && enlarge <= 1.0) ? grey.get() : nullptr, underlines);
        }
        // Values printed one character to a box are read box by box.
        if (RuleOn(TAnalysisRule::CombFields))
            ReadCombFields(text.get(), combs, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized);
        // Words garbled where the recogniser's lines went wrong are read again apart, and rows it
        // left unread off our black and white where it read that (light labels stay dark there);
        // of a page it read in grey, the floor reads them off that grey.
        if (RuleOn(TAnalysisRule::GarbledWords))
            ReadGarbledWordsAgain(text.get(), components, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized, inGrey ? TObj::CRect() : area);
        // Words on an underline, ragged where the rule went, and words with specks glued to them
        // are read again on their own.
        if (RuleOn(TAnalysisRule::WordsAlone))
            ReadWordsAloneAgain(text.get(), separators, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized);
        // Numbers in print too small for the page's resolution are read again larger, off the page
        // as the recogniser read it: off our black and white, a faint receipt's digits that its
        // grey holds lose strokes, and a surer reading of them is a worse one ("0.01" read "6.61").
        if (RuleOn(TAnalysisRule::SmallNumbers))
            ReadSmallNumbersLarger(inGrey ? read.get() : text.get(), resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized);
        // An amount's decimals read as a column of their own go back to it, before phrases move:
        // the decimals beside their whole on the line above look like a phrase of that line.
        if (RuleOn(TAnalysisRule::SplitNumbers))
            RejoinSplitNumbers(recognized, components);
        // A phrase the recogniser put on a line across columns goes back to the line it continues.
        if (RuleOn(TAnalysisRule::StrayPhrases))
            RejoinStrayPhrases(recognized);
        // Words keep their lines; the lines' word ranges are not read from here on.
        if (RuleOn(TAnalysisRule::SpeckMarks))
            recognized.Words = SplitAtSpeckMarks(recognized.Words, components);
        std::vector<int> lineOf(recognized.Lines.size(), -1);
        // Whether a letter has ink of its own is judged on the page the recogniser read: where it
        // read a coarse scan's or a strip's grey, on the ink it saw there (faint print our
        // binarisation loses); a page printed dark holds all its ink in our black and white.
        const CPix seen = smallInGrey ? InkSeenInGrey(read.get(), text.get(), speck, DotsToPixels(16, resolution)) : CPix(pixClone(text.get()));
        for (const CAnalysisWord& read : recognized.Words)
        for (const CAnalysisWord& word : RuleOn(TAnalysisRule::StrayLetters) ? WithoutStrayLetters(read, seen.get(), speck, components, specks.get(), binaryPage)
                                                                              : std::vector<CAnalysisWord>{read}) {
            const TObj::CPoint centre((word.Box.left + word.Box.right) / 2, (word.Box.top + word.Box.bottom) / 2);
            bool inside = false;
            for (const TObj::CRect& r : notText)
                inside = inside || r.PtInRect(centre);
            // The recogniser at times reads a mark into the blank between a label and its value
            // (where a frame's side was taken out): a word needs ink of its own.
            // A mark alone needs more ink than a speck of dust: the recogniser reads one as "-" or
            // "." with a confidence as high as a word's. Beside the letters of its line, a larger
            // speck is still a speck. Its ink is judged on our binarisation: dust too light for it
            // is still plain in the grey.
            const bool mark = !HasLetterOrDigit(word.Text);
            const int lineHeight = recognized.Lines[static_cast<size_t>(read.Line)].Box.Height();
            const bool specks = mark && !word.Letters.empty() && std::all_of(word.Letters.begin(), word.Letters.end(),
                [&](const CAnalysisLetter& l) { return IsMarkOfSpecks(l, lineHeight, components); });
            if (inside || (RuleOn(TAnalysisRule::LoneMarks) && ((mark && word.Confidence < 50) || specks))
                || !HasInk(mark ? text.get() : seen.get(), word.Box, mark ? dust : speck))
                continue;
            int& line = lineOf[word.Line];
            if (line < 0) {
                line = static_cast<int>(result.Lines.size());
                CAnalysisLine kept;
                kept.Box = recognized.Lines[word.Line].Box;
                kept.FirstWord = static_cast<int>(result.Words.size());
                result.Lines.push_back(kept);
            }
            CAnalysisLine& kept = result.Lines[line];
            kept.Text = kept.WordCount == 0 ? word.Text : kept.Text + u" " + word.Text;
            kept.WordCount++;
            CAnalysisWord copy = word;
            copy.Line = line;
            result.Words.push_back(std::move(copy));
        }
        if (RuleOn(TAnalysisRule::SpecksBeside))
            TrimSpecksBesideWords(result.Words, components);
        if (RuleOn(TAnalysisRule::LeftOutLetters))
            coverLeftOutLetters(result.Words, result.Lines, components, area);
        // The floor counts a place's letter shapes: on a ground read inverted, its letters'.
        std::vector<CAnalysisComponent> shapes = components;
        if (!grounds.empty() && RuleOn(TAnalysisRule::InvertedWords)) {
            std::erase_if(shapes, [&grounds](const CAnalysisComponent& c) {
                return std::any_of(grounds.begin(), grounds.end(), [&c](const CInvertedText& g) { return (g.Box & c.Box) == c.Box; });
            });
            const std::vector<CAnalysisComponent> letters = LetterShapesOnGrounds(grounds);
            shapes.insert(shapes.end(), letters.begin(), letters.end());
        }
        // Wherever the rules above left a doubtful line, the recogniser's own reading of the page
        // (its grey, rules and specks left in) is the floor: the more plausible reading is kept.
        // A page read enlarged, every grey or colour page and a black-and-white one scanned coarser
        // than 250 dpi (see WholeReadingBelowDpi) are read once more whole as given, which weighs
        // every line; a finer black-and-white page at its own size reads only its doubtful lines
        // again. On grey and colour pages the doubts missed too many places where our
        // binarisation, not the recogniser, lost a word (a quantity and an amount read "y: 77 88"
        // on a row no doubt reached), and their crops, thresholded apart from the page, read
        // otherwise than the recogniser alone at one place in five: whole, at one in a hundred.
        // A third reading, where one votes on a tie, reads the page in our frame: of a coarse
        // black-and-white page turned straight, the page as given turned in grey, since our
        // sheared page carries the shear's steps through the letters. Only where the steps are
        // many (see MinSkewToTurnInGrey).
        if (RuleOn(TAnalysisRule::RecognizersFloor)) {
            const CPix asGiven = coarseBinary && !grey && std::fabs(frames.Skew) >= MinSkewToTurnInGrey
                ? turnedInGrey(source.get(), frames.Turns, frames.Skew, 1.0)
                : CPix(pixClone(grey ? grey.get() : binary.get()));
            // The floor's second reading is the recogniser's own reading of the page as given, in
            // colour where it is, slant and all, its words brought into our frame. Read off our
            // grey turned straight, the whole reading read otherwise than the recogniser alone at
            // one place in nine, and where ours misread a word it misread it too as often as
            // not; its crops, too, read "139.00." where the recogniser alone reads 139.00.
            int floorAt = readTwice ? readEnd : 92;
            const std::function<bool(int)> progress = [&steps, &floorAt](int) { return steps.Ask(floorAt); };
            CPix given;
            const auto turnedPage = [&]() {
                if (!given)
                    given = turnedAsGiven(page, xResolution == yResolution, source.get(), frames.Turns);
                return TObj::CRect(0, 0, static_cast<int>(pixGetWidth(given.get())), static_cast<int>(pixGetHeight(given.get())));
            };
            const auto toWorking = [&frames](const TObj::CRect& r) { return frames.turnedToWorking(r); };
            // Crops read as one column: read as a page of columns, the recogniser let a crop of one
            // short word among the others go unread ("77.88" alone in its stretch of an item row),
            // and joined "Customer ID:" that it reads apart on the page.
            // A page read whole as given too keeps its crops of our page: they are the other view
            // there, out of the page's context, where a receipt's amounts that the page as given
            // reads apart at their points ("-60" for 123.60) read whole.
            const auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool asBlocks) {
                if (readTwice)
                    return ReadCrops(asGiven.get(), crops, resolution, languages, request.RecognitionMode, progress, 1.0,
                        asBlocks ? TLineLayout::Rows : TLineLayout::Columns);
                const TObj::CRect turned = turnedPage();
                std::vector<TObj::CRect> there;
                for (const TObj::CRect& crop : crops)
                    there.push_back(frames.workingToTurned(crop) & turned);
                const CPix bands = frames.Skew != 0.0 ? bandsOf(given.get(), crops, frames) : CPix(pixClone(given.get()));
                std::vector<std::vector<CAnalysisWord>> read = ReadCrops(bands.get(), there, resolution, languages,
                    request.RecognitionMode, progress, 1.0, asBlocks ? TLineLayout::Rows : TLineLayout::OneColumn);
                for (std::vector<CAnalysisWord>& words : read)
                    mapBoxes(words, toWorking);
                return read;
            };
            std::function<std::vector<CAnalysisWord>()> readWhole;
            if (readTwice)
                readWhole = [&]() {
                    const TObj::CRect turned = turnedPage();
                    std::vector<CAnalysisWord> words = RecognizeText(given.get(), resolution, frames.workingToTurned(area) & turned,
                        languages, request.RecognitionMode, [&steps, readEnd](int percent) {
                            return steps.Ask(readEnd + std::clamp(percent, 0, 100) * (92 - readEnd) / 100);
                        }).Words;
                    floorAt = 92;
                    mapBoxes(words, toWorking);
                    return words;
                };
            KeepTheRecognizersReading(asGiven.get(), shapes, notText, area, resolution, languages, request.RecognitionMode,
                readCrops, readWhole, enlarge, progress, result.Words, result.Lines);
        }
        // Lines of one baseline read in blocks side by side become one, once the floor has
        // weighed them: its crops of a row joined across two columns of addresses read the other
        // column's words into theirs, and lost words the block's own crop holds.
        if (RuleOn(TAnalysisRule::OneBaseline)) {
            CRecognizedText kept{std::move(result.Words), std::move(result.Lines)};
            JoinLinesOfOneBaseline(kept, frameSides);
            result.Words = std::move(kept.Words);
            result.Lines = std::move(kept.Lines);
        }
        // A quantity read joined to its times sign ("2x 33.14") is parted where the ink shows the
        // word space printed between them: whichever reading the floor kept, neither tells.
        if (RuleOn(TAnalysisRule::QuantitySpaces))
            PartQuantitiesFromTheirTimes(result.Words, result.Lines, components);
        if (RuleOn(TAnalysisRule::AmountQuotes))
            DropQuotesOpeningAmounts(result.Words, result.Lines);
        // The digits printed by a decoded bar code are its data, whatever either reading made of them.
        if (RuleOn(TAnalysisRule::BarcodeDigits))
            GiveBarcodeDigitsTheirData(result.Words, result.Lines, barcodes);
        result.RecognizedArea = area;
    }
    steps.At(95);

    std::vector<TObj::CRect> ink;
    for (const CAnalysisComponent& c : components)
        ink.push_back(c.Box);
    for (const CAnalysisBarcode& b : barcodes)
        ink.push_back(b.Box);
    for (const CAnalysisSeparator& s : separators)
        ink.push_back(s.Box);
    std::vector<CAnalysisWhiteGap> gaps = FindWhiteGaps(ink, TObj::CSize(frames.Width(), frames.Height()), resolution);

    // Into the result's frame, in dots.
    std::function<TObj::CRect(const TObj::CRect&)> toResult = [&](const TObj::CRect& r) {
        return toDots(request.Deskew || frames.Skew == 0.0 ? r : frames.workingToTurned(r) & pageRect);
    };
    mapBoxes(result.Words, toResult);
    mapBoxes(result.Lines, toResult);
    if (CFloorTrace* trace = CFloorTrace::Current())
        MapFloorTrace(*trace, toResult);
    mapBoxes(separators, toResult);
    for (CAnalysisSeparator& s : separators)
        s.Thickness = PixelsToDots(s.Thickness, resolution);
    mapBoxes(components, toResult);
    mapBoxes(gaps, toResult);
    mapBoxes(barcodes, toResult);
    if (!result.RecognizedArea.IsRectEmpty())
        result.RecognizedArea = toResult(result.RecognizedArea);
    result.Separators = std::move(separators);
    result.Components = std::move(components);
    result.WhiteGaps = std::move(gaps);
    result.Barcodes = std::move(barcodes);
    result.PageSize = TObj::CSize(PixelsToDots(frames.Width(), resolution), PixelsToDots(frames.Height(), resolution));
    steps.At(100);
    return result;
}

TObj::CPtr<Image::CBitmap> CPageAnalyzer::Straighten(const Image::CBitmap& page, int xResolution, int yResolution,
    bool detectRotation, bool detectUpsideDown, bool deskew, int* quarterTurns, double* skew, IPageAnalysisProgress* progress) const
{
    checkPage(page, xResolution, yResolution);
    keepPageSizedBlocks();
    const CSteps steps(progress);
    const CAnalysisCancel cancelInside([&steps] { return steps.AskInside(); });
    auto [grey, resolution] = squareGrey(page, xResolution, yResolution);
    CheckAnalysisCancel();
    const bool wasBinary = page.BitsPerPixel() == 1;
    CPix binary = binarise(grey.get(), wasBinary, resolution, false);
    CheckAnalysisCancel();
    int turns = 0;
    if (detectRotation || detectUpsideDown) {
        turns = findOrientation(binary.get(), resolution).first;
        if (!turnAllowed(turns, detectRotation, detectUpsideDown))
            turns = 0;
    }
    if (turns != 0)
        binary = CPix(Checked(pixRotateOrth(binary.get(), turns)));
    CheckAnalysisCancel();
    const double angle = deskew ? findSkew(binary.get()) : 0.0;
    CheckAnalysisCancel();
    const bool turnsSkew = std::fabs(angle) >= MinSkewToCorrect;
    if (quarterTurns)
        *quarterTurns = turns;
    if (skew)
        *skew = turnsSkew ? angle : 0.0;
    if (turns == 0 && !turnsSkew)
        return TObj::CPtr<Image::CBitmap>(const_cast<Image::CBitmap*>(&page));

    // Colour pages are turned in colour, the others in grey and brought back to their depth.
    CPix pix;
    if (page.BitsPerPixel() >= 24) {
        pix = ColourPixOf(page);
        if (xResolution != yResolution)
            pix = CPix(Checked(pixScale(pix.get(), static_cast<float>(resolution) / xResolution,
                static_cast<float>(resolution) / yResolution)));
    } else {
        pix = std::move(grey);
    }
    CheckAnalysisCancel();
    if (turns != 0)
        pix = CPix(Checked(pixRotateOrth(pix.get(), turns)));
    CheckAnalysisCancel();
    if (turnsSkew)
        pix = rotate(pix.get(), angle);
    CheckAnalysisCancel();
    return BitmapOf(wasBinary ? CPix(Checked(pixThresholdToBinary(pix.get(), 128))).get() : pix.get());
}

//////////////////////////////////////////////////////////////////////////////////////////////
// The result as page data

namespace {

// 2: words keep their letters.
const int ArchiveVersion = 2;

void serialize(TObj::CArchive& ar, TObj::CRect& r)
{
    ar.Serialize(r.left);
    ar.Serialize(r.top);
    ar.Serialize(r.right);
    ar.Serialize(r.bottom);
}

void serialize(TObj::CArchive& ar, TObj::CUnicodeString& text)
{
    if (ar.IsLoading())
        text = ar.ReadString();
    else
        ar.WriteString(text);
}

// Boxes read back must lie on (or near) the page they came from: consumers add and subtract
// corners in plain ints, which forged corners far out would overflow.
void checkStoredBoxes(TObj::CArchive& ar, const CPageAnalysis& a)
{
    constexpr int largestPage = 1 << 20;
    auto sizeFits = [&](const TObj::CSize& s) { return s.cx >= 0 && s.cy >= 0 && s.cx <= largestPage && s.cy <= largestPage; };
    if (!sizeFits(a.PageSize) || !sizeFits(a.ImageSize))
        ar.ThrowBadArchive();
    // Deskewing and turning may carry a box a little past the page: allow a page's width around it.
    const int reach = 2 * std::max({a.PageSize.cx, a.PageSize.cy, a.ImageSize.cx, a.ImageSize.cy}) + 64;
    auto check = [&](const TObj::CRect& r) {
        if (r.left > r.right || r.top > r.bottom || r.left < -reach || r.top < -reach || r.right > reach || r.bottom > reach)
            ar.ThrowBadArchive();
    };
    check(a.Request.Area);
    check(a.RecognizedArea);
    for (const CAnalysisWord& w : a.Words) {
        check(w.Box);
        for (const CAnalysisLetter& l : w.Letters) check(l.Box);
    }
    for (const CAnalysisLine& l : a.Lines) check(l.Box);
    for (const CAnalysisSeparator& s : a.Separators) check(s.Box);
    for (const CAnalysisComponent& c : a.Components) check(c.Box);
    for (const CAnalysisWhiteGap& g : a.WhiteGaps) check(g.Box);
    for (const CAnalysisBarcode& b : a.Barcodes) check(b.Box);
}

// Items of a list: a count, then each item by `item`; every item takes at least `minBytes`.
template <typename T, typename F>
void serializeList(TObj::CArchive& ar, std::vector<T>& items, int minBytes, F item)
{
    int count = static_cast<int>(items.size());
    ar.Serialize(count);
    if (ar.IsLoading()) {
        ar.CheckCount(count, minBytes);
        items.assign(static_cast<size_t>(count), T());
    }
    for (T& it : items)
        item(it);
}

void serialize(TObj::CArchive& ar, CPageAnalysis& a)
{
    const int version = ar.SerializeVersion(ArchiveVersion);
    if (version < 1)
        ar.ThrowBadArchive();
    CPageAnalysisRequest& q = a.Request;
    serializeList(ar, q.Languages, 1, [&](TObj::CUnicodeString& s) { serialize(ar, s); });
    ar.Serialize(q.TextTypes);
    ar.Serialize(q.RecognitionMode);
    serialize(ar, q.Area);
    ar.Serialize(q.Extract2DBarcodes);
    ar.Serialize(q.Recognize);
    ar.Serialize(q.DetectRotation);
    ar.Serialize(q.DetectUpsideDown);
    ar.Serialize(q.Deskew);
    ar.Serialize(a.ImageSize.cx);
    ar.Serialize(a.ImageSize.cy);
    ar.Serialize(a.XResolution);
    ar.Serialize(a.YResolution);
    ar.Serialize(a.PageSize.cx);
    ar.Serialize(a.PageSize.cy);
    ar.Serialize(a.Orientation);
    ar.Serialize(a.OrientationConfidence);
    ar.Serialize(a.Skew);
    ar.Serialize(a.AppliedQuarterTurns);
    ar.Serialize(a.AppliedDeskew);
    serialize(ar, a.RecognizedArea);
    serializeList(ar, a.Words, 20, [&](CAnalysisWord& w) {
        serialize(ar, w.Box);
        serialize(ar, w.Text);
        ar.Serialize(w.Confidence);
        ar.Serialize(w.Line);
        if (version >= 2)
            serializeList(ar, w.Letters, 20, [&](CAnalysisLetter& l) {
                serialize(ar, l.Box);
                serialize(ar, l.Text);
                ar.Serialize(l.Confidence);
            });
    });
    serializeList(ar, a.Lines, 20, [&](CAnalysisLine& l) {
        serialize(ar, l.Box);
        serialize(ar, l.Text);
        ar.Serialize(l.FirstWord);
        ar.Serialize(l.WordCount);
    });
    serializeList(ar, a.Separators, 20, [&](CAnalysisSeparator& s) {
        serialize(ar, s.Box);
        ar.Serialize(s.Vertical);
        ar.Serialize(s.Thickness);
    });
    serializeList(ar, a.Components, 20, [&](CAnalysisComponent& c) {
        serialize(ar, c.Box);
        ar.Serialize(c.Class);
        ar.Serialize(c.Ink);
    });
    serializeList(ar, a.WhiteGaps, 17, [&](CAnalysisWhiteGap& g) {
        serialize(ar, g.Box);
        ar.Serialize(g.Vertical);
    });
    serializeList(ar, a.Barcodes, 20, [&](CAnalysisBarcode& b) {
        serialize(ar, b.Box);
        serialize(ar, b.Type);
        serialize(ar, b.Text);
        ar.Serialize(b.Orientation);
        ar.Serialize(b.TwoDimensional);
    });
    serializeList(ar, a.Warnings, 1, [&](TObj::CUnicodeString& s) { serialize(ar, s); });
    if (ar.IsLoading()) {
        // Indices between lists must hold, or a consumer would read past an end.
        const int words = static_cast<int>(a.Words.size()), lines = static_cast<int>(a.Lines.size());
        for (const CAnalysisWord& w : a.Words)
            if (w.Line < -1 || w.Line >= lines)
                ar.ThrowBadArchive();
        for (const CAnalysisLine& l : a.Lines)
            if (l.FirstWord < 0 || l.WordCount < 0 || l.FirstWord > words - l.WordCount)
                ar.ThrowBadArchive();
        checkStoredBoxes(ar, a);
    }
}

} // namespace

std::vector<uint8_t> CPageAnalyzer::Save(const CPageAnalysis& analysis) const
{
    TObj::CMemoryFile file(TObj::CUnicodeString("page analysis"));
    {
        TObj::CArchive ar(file, TObj::CArchive::Store);
        serialize(ar, const_cast<CPageAnalysis&>(analysis));
        ar.Close();
    }
    return file.Data();
}

CPageAnalysis CPageAnalyzer::Load(const std::vector<uint8_t>& bytes) const
{
    TObj::CMemoryFile file(bytes.data(), static_cast<int64_t>(bytes.size()), TObj::CUnicodeString("page analysis"));
    TObj::CArchive ar(file, TObj::CArchive::Load);
    CPageAnalysis analysis;
    serialize(ar, analysis);
    return analysis;
}

} // namespace FormLayout
