#pragma once
// Barcodes of a page through ZBar: symbology, data, box and orientation.
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Places of a page that may hold a barcode, found from its classed connected components (in the
// page's pixels at `resolution`): combs of parallel bars, large dense blocks and pictures, each
// padded with a quiet zone; overlapping places are joined. Square blocks count only when
// `twoDimensional` is set. A page without such ink gives none.
std::vector<TObj::CRect> BarcodeRegions(const std::vector<CAnalysisComponent>& components, const TObj::CSize& page,
    int resolution, bool twoDimensional);

// Reads the barcodes inside `regions` of an 8-bit grey or 1-bit image; boxes in its pixels.
// Two-dimensional symbologies only when `twoDimensional` is set.
std::vector<CAnalysisBarcode> ReadBarcodes(PIX* page, const std::vector<TObj::CRect>& regions, bool twoDimensional);

} // namespace FormLayout
