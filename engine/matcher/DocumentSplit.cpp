/*
 * Cuts a run of pages into index ranges in one pass, closing a range at the last page, at its
 * greatest length, or, once it is long enough, at a footer or before a header.
 */
#include "DocumentSplit.h"

#include <algorithm>

namespace MorvathStudio::Matching {

std::vector<std::pair<int, int>> SplitDocuments(const std::vector<bool>& header, const std::vector<bool>& footer, const CDocumentLimits& limits)
{
    const int count = static_cast<int>(std::min(header.size(), footer.size()));
    const int least = std::max(1, limits.MinPages);
    const int most = std::max(least, limits.MaxPages);
    std::vector<std::pair<int, int>> documents;
    int start = 0;
    for (int i = 0; i < count; i++) {
        const int length = i - start + 1;
        bool ends = i + 1 == count || length >= most;
        // With MinPages 2 and headers on pages 0, 1 and 2 of four, the ranges are {0, 1} and {2,
        // 3}. header[i + 1] exists here because the last page has already set ends.
        if (!ends && length >= least)
            ends = (limits.HasFooter && footer[i]) || (limits.HasHeader && header[i + 1]);
        if (ends) {
            documents.push_back({start, i});
            start = i + 1;
        }
    }
    return documents;
}

} // namespace MorvathStudio::Matching
