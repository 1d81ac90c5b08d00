#pragma once
// What the matcher reads of a page analysis: words, lines, separators, barcodes and image
// objects, in the same dots.
#include "CPageContent.h"
#include "FormLayout/PageAnalysis.h"
#include "InkGeometry.h"

namespace MorvathStudio::Matching {

CPageContent ContentOf(const FormLayout::CPageAnalysis& analysis, int pageNumber);

// The barcode type bit of a symbology as the analysis names it; 0 for one no layout names.
unsigned BarcodeTypeBit(const std::u16string& symbology);
// The orientation bit of a symbol turned clockwise by `degrees`.
int BarcodeOrientationBit(int degrees);

} // namespace MorvathStudio::Matching
