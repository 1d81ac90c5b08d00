/*
 * Keeps the running count of a repeatable group's instances and decides whether the search may go
 * on. Add feeds the totals that MayAddInstance and FullPages test between searches, and Quality
 * turns the same totals into one score at the end. Limits work on the whole document or page by
 * page, as PerPage tells.
 */
#include "RepeatableInstances.h"

#include <algorithm>

namespace MorvathStudio::Matching {

void CRepetitionLimits::FromCode(int min, int max, bool perPage)
{
    // With neither value set, the limits stay as they were, PerPage included.
    if (min < 0 && max < 0)
        return;
    PerPage = perPage;
    if (perPage) {
        MinPerPage = min >= 0 ? min : 0;
        MaxPerPage = max >= 0 ? max : 2147483647;
        Min = 0;
        Max = 2147483647;
    } else {
        Min = min >= 0 ? min : 0;
        Max = max >= 0 ? max : 2147483647;
        MinPerPage = 0;
        MaxPerPage = 2147483647;
    }
}

CInstanceCounter::CInstanceCounter(const CRepetitionLimits& limits, int ceiling, std::vector<int> pages)
    : m_limits(limits), m_ceiling(std::max(1, ceiling)), m_pages(std::move(pages))
{
}

bool CInstanceCounter::MayAddInstance() const
{
    if (m_count >= m_limits.Max || m_count >= m_ceiling)
        return false;
    if (!m_limits.PerPage)
        return true;
    // An empty page list gives 0 < 0, so no instance may be added per page then.
    return FullPages().size() < m_pages.size();
}

std::vector<int> CInstanceCounter::FullPages() const
{
    std::vector<int> full;
    if (!m_limits.PerPage)
        return full;
    for (int page : m_pages) {
        const auto it = m_perPage.find(page);
        if ((it == m_perPage.end() ? 0 : it->second) >= m_limits.MaxPerPage)
            full.push_back(page);
    }
    return full;
}

void CInstanceCounter::Add(int page, double quality)
{
    m_perPage[page]++;
    m_count++;
    m_sum += quality;
}

bool CInstanceCounter::HitCeiling() const
{
    // A Max equal to the ceiling counts as the group's own limit.
    return m_count >= m_ceiling && m_limits.Max > m_ceiling;
}

double CInstanceCounter::Quality() const
{
    if (m_count == 0)
        return 0;
    double q = m_sum / m_count;
    // Three instances of mean quality 0.8 against a minimum of 4 give 0.8 * 3 / 4 = 0.6.
    if (m_limits.Min > 0 && m_count < m_limits.Min)
        q *= double(m_count) / m_limits.Min;
    if (m_limits.PerPage && m_limits.MinPerPage > 0) {
        double worst = 1;
        for (int page : m_pages) {
            const auto it = m_perPage.find(page);
            const int n = it == m_perPage.end() ? 0 : it->second;
            worst = std::min(worst, std::min(1.0, double(n) / m_limits.MinPerPage));
        }
        q *= worst;
    }
    return q;
}

} // namespace MorvathStudio::Matching
