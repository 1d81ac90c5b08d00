#pragma once
// Barcodes of a page through ZBar: symbology, data, box and orientation.
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Reads the barcodes of an 8-bit grey image; boxes in its pixels. Two-dimensional symbologies
// only when `twoDimensional` is set.
std::vector<CAnalysisBarcode> ReadBarcodes(PIX* grey, bool twoDimensional);

} // namespace FormLayout
