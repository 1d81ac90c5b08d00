#pragma once
// What the matcher reads of a page analysis: words, lines, separators, barcodes and image
// objects, in the same dots.
#include "CPageContent.h"
#include "FormLayout/PageAnalysis.h"

namespace MorvathStudio::Matching {

CPageContent ContentOf(const FormLayout::CPageAnalysis& analysis, int pageNumber);

// The box of the ink of a word: the recogniser's box shrunk to the letters inside it, so that a
// speck of noise beside a word does not widen it.
TObj::CRect InkBox(const TObj::CRect& word, const std::vector<FormLayout::CAnalysisComponent>& components);

// The barcode type bit of a symbology as the analysis names it; 0 for one no layout names.
unsigned BarcodeTypeBit(const std::u16string& symbology);
// The orientation bit of a symbol turned clockwise by `degrees`.
int BarcodeOrientationBit(int degrees);

} // namespace MorvathStudio::Matching
