#pragma once
// Barcodes of a page through ZBar: symbology, data, box and orientation.
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// A place to read and the scan lines it needs: rows cross upright bars, columns lying ones.
struct CBarcodePlace {
    TObj::CRect Box;
    bool Rows = true;
    bool Columns = true;
};

// Places of a page that may hold a barcode, found from its classed connected components (in the
// page's pixels at `resolution`): combs of parallel bars, large dense blocks and pictures, each
// padded with a quiet zone; overlapping places are joined. Square blocks count only when
// `twoDimensional` is set. A page without such ink gives none.
std::vector<TObj::CRect> BarcodeRegions(const std::vector<CAnalysisComponent>& components, const TObj::CSize& page,
    int resolution, bool twoDimensional);
// The same places with their scan lines: a place made of combs of upright bars alone is read
// along rows, one of lying bars along columns, any other both ways. `rules` are the boxes of the
// rules and strokes taken out of the page before its components were found: a tall bar passes
// for a rule, so they count as bars of combs (and only there).
std::vector<CBarcodePlace> BarcodePlaces(const std::vector<CAnalysisComponent>& components, const TObj::CSize& page,
    int resolution, bool twoDimensional, const std::vector<TObj::CRect>& rules = {});

// Combs of at least six long thin bars side by side (upright or lying), as linear symbols print
// them: their boxes, in the components' pixels. `rules` count as bars, as in BarcodePlaces.
std::vector<TObj::CRect> BarCombs(const std::vector<CAnalysisComponent>& components, int resolution,
    const std::vector<TObj::CRect>& rules = {});
// Whether the symbols read in `place` account for it: at least one was read there, and each comb
// of bars inside it lies under a symbol read across it.
bool PlaceExplained(const TObj::CRect& place, const std::vector<TObj::CRect>& combs, const std::vector<CAnalysisBarcode>& read);
// The places that hold a comb of bars and that the symbols read do not explain: those alone are
// read again, off the page as given, along whole lines and off our black and white. A turn
// blends neighbouring pixels and costs a linear symbol's narrowest bars and spaces their edges,
// which the page as given keeps; a place without bars (a picture, a block of modules) was
// already scanned both ways on the straightened page, and its matrix symbols are read again
// there wider. Scanning a logo's halftone off the page as given once more cost a grey invoice
// more than a third of its barcode pass and found nothing.
std::vector<CBarcodePlace> PlacesWithBarsUnread(const std::vector<CBarcodePlace>& places, const std::vector<TObj::CRect>& combs,
    const std::vector<CAnalysisBarcode>& read);

// Reads the barcodes inside `regions` of an 8-bit grey or 1-bit image; boxes in its pixels.
// Two-dimensional symbologies only when `twoDimensional` is set.
std::vector<CAnalysisBarcode> ReadBarcodes(PIX* page, const std::vector<TObj::CRect>& regions, bool twoDimensional);
std::vector<CAnalysisBarcode> ReadBarcodes(PIX* page, const std::vector<CBarcodePlace>& places, bool twoDimensional);
// Reads the matrix symbols (QR, PDF417, SQ) inside `regions`, scanning every `density`-th row
// and column: a matrix symbol's finder patterns span many lines.
std::vector<CAnalysisBarcode> ReadMatrixSymbols(PIX* page, const std::vector<TObj::CRect>& regions, int density);
// Reads linear symbols along the whole rows of `page` through the places read along rows and
// the whole columns through those read along columns, each line as a pass over the whole page
// scans it: a worn symbol that reads on a few lines only, depending on where its line starts,
// is not lost to a place cut too close or missed beside another. (Matrix symbols are read in
// their places.)
std::vector<CAnalysisBarcode> ReadBarcodesAcross(PIX* page, const std::vector<CBarcodePlace>& places);
// Adds the barcodes of `more` not already in `barcodes` (same symbology, data and place).
void AddNewBarcodes(std::vector<CAnalysisBarcode>& barcodes, const std::vector<CAnalysisBarcode>& more);

} // namespace FormLayout
