#include "LinearClassifier.h"

#include <linear.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "teppaobj/CException.h"

namespace MorvathStudio {

namespace {

// The cost of training errors: high enough to learn from one page per class, low enough that
// pages unlike every class keep negative scores.
const double Cost = 4.0;
const double Tolerance = 0.01;

void quiet(const char*) {}

} // namespace

void TrainLinearPart(const std::vector<const CTrainingSample*>& samples, CLinearClassifierPart& part)
{
    static std::once_flag silenced;
    std::call_once(silenced, [] { set_print_string_function(quiet); });

    std::set<int> classes;
    for (const CTrainingSample* sample : samples) {
        TOBJ_PRESUME(static_cast<int>(sample->Features.size()) == part.FeatureCount);
        classes.insert(sample->ClassId);
    }
    TOBJ_PRESUME(classes.size() >= 2);
    part.ClassIds.assign(classes.begin(), classes.end());
    part.Weights.assign(part.ClassIds.size() * static_cast<size_t>(part.FeatureCount + 1), 0.0f);

    // The samples as liblinear's sparse rows, each ended by the bias feature and index -1.
    const int n = part.FeatureCount;
    std::vector<std::vector<feature_node>> rows(samples.size());
    std::vector<feature_node*> x(samples.size());
    for (size_t i = 0; i < samples.size(); i++) {
        for (int f = 0; f < n; f++)
            if (samples[i]->Features[static_cast<size_t>(f)] != 0.0f)
                rows[i].push_back({f + 1, samples[i]->Features[static_cast<size_t>(f)]});
        rows[i].push_back({n + 1, 1.0});
        rows[i].push_back({-1, 0.0});
        x[i] = rows[i].data();
    }
    std::vector<double> y(samples.size());
    problem prob{};
    prob.l = static_cast<int>(samples.size());
    prob.n = n + 1;
    prob.y = y.data();
    prob.x = x.data();
    prob.bias = 1.0;

    for (size_t c = 0; c < part.ClassIds.size(); c++) {
        int positives = 0;
        for (size_t i = 0; i < samples.size(); i++) {
            y[i] = samples[i]->ClassId == part.ClassIds[c] ? 1.0 : -1.0;
            positives += y[i] > 0;
        }
        // The few pages of one class weigh as much as the many of all others together.
        int labels[2] = {1, -1};
        double weights[2] = {double(samples.size() - positives) / positives, 1.0};
        parameter param{};
        param.solver_type = L2R_LR;
        param.C = Cost;
        param.eps = Tolerance;
        param.nr_weight = 2;
        param.weight_label = labels;
        param.weight = weights;
        if (check_parameter(&prob, &param) != nullptr)
            TOBJ_INTERNAL_ERROR();
        model* trained = train(&prob, &param);
        // A two-label model scores its first label, which is the label of the first sample.
        const double sign = trained->label[0] == 1 ? 1.0 : -1.0;
        float* row = part.Weights.data() + c * static_cast<size_t>(n + 1);
        for (int f = 0; f <= n; f++)
            row[f] = static_cast<float>(sign * trained->w[f]);
        free_and_destroy_model(&trained);
    }
}

int DecideClass(const std::map<int, double>& scores, double threshold)
{
    int best = -1;
    double bestScore = -HUGE_VAL, nextScore = -HUGE_VAL;
    for (const auto& [id, score] : scores) {
        if (score > bestScore) {
            nextScore = bestScore;
            bestScore = score;
            best = id;
        } else if (score > nextScore) {
            nextScore = score;
        }
    }
    // "No class" competes like a class scoring the threshold: a page of a kind never trained on
    // shows little of any class and scores about that, so the best must lead it by the margin too.
    if (best < 0 || bestScore - std::max(threshold, nextScore) < DecisionMargin)
        return -1;
    return best;
}

std::vector<double> ScoreLinearPart(const CLinearClassifierPart& part, const std::vector<float>& features)
{
    TOBJ_PRESUME(static_cast<int>(features.size()) == part.FeatureCount);
    std::vector<double> scores(part.ClassIds.size());
    const size_t stride = static_cast<size_t>(part.FeatureCount) + 1;
    for (size_t c = 0; c < scores.size(); c++) {
        const float* row = part.Weights.data() + c * stride;
        double score = row[part.FeatureCount];
        for (int f = 0; f < part.FeatureCount; f++)
            score += double(row[f]) * features[static_cast<size_t>(f)];
        scores[c] = score;
    }
    return scores;
}

} // namespace MorvathStudio
