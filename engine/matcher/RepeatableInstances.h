#pragma once
// How many instances a repeatable group may have, and the count kept while they are found:
// limits for the whole document or per page, a ceiling that bounds the work when no maximum
// is set, and the quality of the whole once the instances are known.
#include <map>
#include <vector>

namespace MorvathStudio::Matching {

struct CRepetitionLimits {
    bool PerPage = false;            // the per-page limits apply, not the document's
    int Min = 1;
    int Max = 2147483647;            // 2147483647: unlimited
    int MinPerPage = 0;
    int MaxPerPage = 2147483647;

    // Limits a code section set (-1: not set).
    void FromCode(int min, int max, bool perPage);
};

class CInstanceCounter {
public:
    // `ceiling`: the most instances taken whatever the limits say.
    CInstanceCounter(const CRepetitionLimits& limits, int ceiling, std::vector<int> pages);

    // Whether another instance may be searched: below the maximum and the ceiling, and some
    // page not full yet.
    bool MayAddInstance() const;
    // Pages that hold as many instances as a page may.
    std::vector<int> FullPages() const;
    void Add(int page, double quality);
    int Count() const { return m_count; }
    // The search stopped at the ceiling, not at a limit of the group or for want of instances.
    bool HitCeiling() const;
    // The mean quality of the instances, scaled down by the share found of each minimum
    // (the document's, or the emptiest page's).
    double Quality() const;

private:
    CRepetitionLimits m_limits;
    int m_ceiling;
    std::vector<int> m_pages;
    std::map<int, int> m_perPage;
    int m_count = 0;
    double m_sum = 0;
};

} // namespace MorvathStudio::Matching
