#pragma once
// The layout objects of a binarised page: separators, connected components with their classes
// and white gaps. Everything here works in the pixels of the image it is given, at `resolution`
// dots per inch; sizes are thought in dots of 1/300 inch and scaled.
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"
#include "PixHandle.h"

namespace FormLayout {

class CShapes;

// How separators are searched: narrowed to the bands a halved page shows them in (the same
// result, much faster), or over the whole page in full (the reference the narrowed search must
// agree with).
enum class TSeparatorSearch { Narrowed, WholePage };

// Long thin runs of ink in both directions; broken and dashed rules are bridged. `lineMask`
// receives the ink that belongs to them; `frameStrokes`, when given, the strokes FrameStrokes
// finds between them.
std::vector<CAnalysisSeparator> FindSeparators(PIX* binary, int resolution, CPix& lineMask,
    TSeparatorSearch search = TSeparatorSearch::Narrowed, std::vector<TObj::CRect>* frameStrokes = nullptr);

// The sides of printed frames and the walls between the boxes of comb fields: thin upright
// strokes that run the whole way from a horizontal rule to the next one below it. They are too
// short for separators, and to the recogniser they are letters ("|", "I", "1"); FindSeparators
// puts them in its line mask.
std::vector<TObj::CRect> FrameStrokes(PIX* binary, const std::vector<CAnalysisSeparator>& separators, int resolution);

// Connected components of `binary` (separators already removed), classed. Specks smaller than
// a printed dot are left out. `pictureMask` marks halftone areas (may be null); `found`, when
// given, are the 8-connected shapes of `binary` found already.
std::vector<CAnalysisComponent> FindComponents(PIX* binary, PIX* pictureMask, int resolution, const CShapes* found = nullptr);

// Joins pictures close together into one, with what lies inside them.
void MergePictureParts(std::vector<CAnalysisComponent>& components, int resolution);

// The pixels of `area` (whole tiles of `grey`, or up to its edges) darker than `threshold` once the
// page is brought to white paper: the background is estimated in tiles of `tile` from the pixels
// lighter than `background`, over the whole page, and applied only to the area, which gives there
// what normalising the whole page gives, at the cost of the area. Null when the page cannot be
// normalised.
CPix LightOnNormalisedPaper(PIX* grey, int tile, int background, int threshold, const TObj::CRect& area);

// `binary` closed by a square brick of `size` (the ink outside the page taken as none): through
// composite bricks where their parts make the size exactly, many times faster and the same
// result, else through the brick itself.
CPix CloseSquare(PIX* binary, int size);

// The dark bed a page was scanned on, where it shows at the image's edges: ink that reaches the
// edge and is solid far beyond any printed stroke, with no light shapes in it, and the ink at its
// fringe. Print touching it is not part of it. Null when there is none. `found`, when given, are
// the 8-connected shapes of `binary` found already.
CPix FindDarkMargins(PIX* binary, int resolution, const CShapes* found = nullptr);

// `grey` (8 bits) with the shadow along its left or right edge lifted to the paper's grey, the
// print in it darkened no less than its paper was: a strip curled off the scanner's glass is
// shaded along its side, and where the recogniser's own threshold turns the shade into a dark
// band down the page, it takes the print beside it (an amount's decimals) into that band and
// loses it. Only paper at most half as dark again is lifted: a dark bed stays as it is. Null
// when no side is shaded.
CPix WithoutSideShadows(PIX* grey);

// Halftone (photo) areas of a binarised page, as a mask; null when there are none.
CPix FindPictureMask(PIX* binary, int resolution);

// Bands free of ink between printed parts: horizontal bands across the printed width, and
// vertical bands inside each run of lines between horizontal ones. `ink` are the boxes of
// everything printed.
std::vector<CAnalysisWhiteGap> FindWhiteGaps(const std::vector<TObj::CRect>& ink, const TObj::CSize& page, int resolution);

} // namespace FormLayout
