#pragma once
// Training and scoring the linear parts of the automatic classifier: logistic regression, one
// class against the rest, through liblinear. Its solver takes the samples in the order given
// and shuffles nothing, so the same pages give the same model on every run.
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

// The score a class must pass to be given, on raw decision values: above zero the model holds
// the page more likely of the class than not.
inline constexpr double DefaultDecisionThreshold = 0.0;

} // namespace MorvathStudio
