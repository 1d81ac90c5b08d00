/*
 * Walks the pages once and counts how long each run of one document number is.
 */
#include "Project/MatchingGroups.h"

namespace MatchingGroups {

std::vector<int> CutByDocument(const std::vector<int>& documents)
{
    std::vector<int> sizes;
    int previous = -1;
    for (const int document : documents) {
        // Documents 4, 4, -1, -1, 4 give the sizes 2, 1, 1, 1.
        if (sizes.empty() || document == -1 || document != previous) sizes.push_back(0);
        sizes.back()++;
        previous = document;
    }
    return sizes;
}

} // namespace MatchingGroups
