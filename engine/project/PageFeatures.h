#pragma once
// What the automatic classifier sees of a page: feature vectors made from its analysis, one
// block per kind (TAutoClassificationFeature), each scaled to unit length so that no kind
// outweighs another by its size alone.
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace MorvathStudio {

// Length of the vector of the kinds in `features` (bits).
int FeatureCount(unsigned features);
// The page's vector of the kinds in `features`, blocks in the order of the bits.
std::vector<float> PageFeatures(const FormLayout::CPageAnalysis& analysis, unsigned features);

} // namespace MorvathStudio
