#pragma once
// Training and scoring the linear parts of the automatic classifier: logistic regression, one
// class against the rest, through liblinear. Its solver takes the samples in the order given
// and shuffles nothing, so the same pages give the same model on every run.
#include <map>
#include <vector>

#include "MorvathStudio/AutoClassifierModel.h"

namespace MorvathStudio {

struct CTrainingSample {
    std::vector<float> Features;
    int ClassId = -1;
};

// One part over samples of at least two classes; every sample has `part.FeatureCount` features.
// Class ids are taken in ascending order.
void TrainLinearPart(const std::vector<const CTrainingSample*>& samples, CLinearClassifierPart& part);
// The part's score of every class (its rows in order) for a feature vector of its length.
std::vector<double> ScoreLinearPart(const CLinearClassifierPart& part, const std::vector<float>& features);

// The score of "no class", on raw decision values: above zero the model holds the page more
// likely of the class than not.
inline constexpr double DefaultDecisionThreshold = 0.0;
// How far the best class must lead the next, in decision values (log-odds; 0.3 is odds about a
// third higher): a page that two classes fit almost equally well stays unclassified, since a
// wrong class costs the user more than none.
inline constexpr double DecisionMargin = 0.3;

// The class a page is given from its scores (class id -> score): the best, when it leads both
// `threshold` and every other class by the margin; -1 for none.
int DecideClass(const std::map<int, double>& scores, double threshold);

} // namespace MorvathStudio
