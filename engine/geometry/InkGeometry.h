#pragma once
// Where the ink of a recognised word lies, shared by the matcher and the trainer so that a box
// the trainer fits to a word is the box the matcher finds for it.
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "teppaobj/CRect.h"

namespace MorvathStudio {

// The box of the ink of a word: the recogniser's box shrunk to the letters inside it, so that a
// speck of noise beside a word does not widen it.
TObj::CRect InkBox(const TObj::CRect& word, const std::vector<FormLayout::CAnalysisComponent>& components);

} // namespace MorvathStudio
