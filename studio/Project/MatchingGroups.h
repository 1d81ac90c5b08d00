#pragma once
// Pages are matched in groups of one source document each, so that a document's header, footer
// and multi-page elements are searched over its pages together.
#include <vector>

namespace MatchingGroups {

// The sizes of the groups of pages (in page-number order, given by their source document
// numbers, -1 for none): consecutive pages of one document form a group; a page of no document
// is a group of its own, and a document interrupted by another one's pages gives two groups.
std::vector<int> CutByDocument(const std::vector<int>& documents);

} // namespace MatchingGroups
