#pragma once
// Readings of a page analysis shared by the matcher and the trainer, so that both see a page
// alike: where the ink of a recognised word lies, and the layout's bits for a barcode.
#include <string>
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "teppaobj/CRect.h"

namespace MorvathStudio {

// The box of the ink of a word: the recogniser's box shrunk to the letters inside it, so that a
// speck of noise beside a word does not widen it.
TObj::CRect InkBox(const TObj::CRect& word, const std::vector<FormLayout::CAnalysisComponent>& components);

// The barcode type bit of a symbology as the analysis names it; 0 for one no layout names.
unsigned BarcodeTypeBit(const std::u16string& symbology);
// The orientation bit of a symbol turned clockwise by `degrees`.
int BarcodeOrientationBit(int degrees);

} // namespace MorvathStudio
