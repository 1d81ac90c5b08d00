#pragma once
// Engine-internal: what the automatic classifier learnt, as the batch trains and uses it and the
// classification tree keeps it. A model holds one linear part per chosen profile (the first
// profile, and the second when one was chosen); each part scores every class it was trained on,
// and a page's score for a class is the mean of the parts' scores.
#include <cstdint>
#include <vector>

#include "teppaobj/IObject.h"

namespace TObj {
class CArchive;
class CTime;
}

namespace MorvathStudio {

// Feature kinds a profile looks at (bits).
enum TAutoClassificationFeature : unsigned {
    ACF_Titles = 1,        // words, hashed with the band of the page they are in
    ACF_Barcodes = 2,      // barcodes by type and place
    ACF_Separators = 4,    // rules by direction, position and length
    ACF_TextAreas = 8,     // a grid of how much of the page text covers
    ACF_Image = 16,        // the page scaled down to a small grey picture of its ink
    // Not a profile's choice: a coarse, low-weight summary of the kinds a part does not look
    // at, so that a profile still tells apart pages that differ only in evidence it leaves out.
    ACF_Summary = 32
};

// What a profile looks at.
class IAutoClassificationProfileFeatures : public virtual TObj::IObject {
public:
    virtual unsigned GetFeatures() const = 0;    // TAutoClassificationFeature bits
};

// One linear scorer: one row of weights per class, the bias last in each row.
struct CLinearClassifierPart {
    int ProfileId = 0;
    unsigned Features = 0;              // TAutoClassificationFeature bits the part was trained on
    int FeatureCount = 0;               // length of the feature vector of those kinds
    std::vector<int> ClassIds;          // layout-name ids, one per row
    std::vector<float> Weights;         // ClassIds.size() rows of FeatureCount + 1

    bool operator==(const CLinearClassifierPart&) const = default;
};

struct CAutoClassifierModel {
    std::vector<CLinearClassifierPart> Parts;
    // The score of "no class": a class is given only when it leads this, and every other
    // class, by the decision margin.
    double Threshold = 0.0;
    int PagesCount = 0;                 // pages trained on

    bool operator==(const CAutoClassifierModel&) const = default;
    // Writes the model; reading checks every count against the bytes left and raises the
    // bad-archive error on anything that does not fit.
    void Save(TObj::CArchive& archive) const;
    void Load(TObj::CArchive& archive);
};

// The side of the automatic classifier the batch uses.
class IAutoClassifierModelHolder : public virtual TObj::IObject {
public:
    // Null while untrained.
    virtual const CAutoClassifierModel* GetModel() const = 0;
    // Keeps a newly trained model with its training time.
    virtual void SetModel(const CAutoClassifierModel& model, const TObj::CTime& time) = 0;
};

} // namespace MorvathStudio
