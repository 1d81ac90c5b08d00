#pragma once
// What the automatic classifier sees of a page: feature vectors made from its analysis, one
// block per kind (TAutoClassificationFeature), each scaled to unit length so that no kind
// outweighs another by its size alone.
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace MorvathStudio {

// The kinds a part trained for a profile of `kinds` looks at: its own, and the summary of the
// others unless it has them all.
unsigned WithSummary(unsigned kinds);
// Length of the vector of the kinds in `features` (bits).
int FeatureCount(unsigned features);
// The page's vector of the kinds in `features`, blocks in the order of the bits.
std::vector<float> PageFeatures(const FormLayout::CPageAnalysis& analysis, unsigned features);

} // namespace MorvathStudio
