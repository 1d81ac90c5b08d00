#pragma once
// Cuts the pages handed over together (one source document) into the documents of a layout: a
// document ends on a page where its footer element is found, or before a page where its header
// element is found, once it holds the layout's least number of pages; it never holds more than
// the greatest number.
#include <utility>
#include <vector>

namespace MorvathStudio::Matching {

struct CDocumentLimits {
    int MinPages = 1;
    int MaxPages = 2147483647;     // unlimited
    bool HasHeader = false;        // the layout has a header element
    bool HasFooter = false;        // the layout has a footer element
};

// `header[i]` / `footer[i]`: the header / footer element was found on page i. Returns the first
// and last index of each document, in page order; together they cover every page.
std::vector<std::pair<int, int>> SplitDocuments(const std::vector<bool>& header, const std::vector<bool>& footer, const CDocumentLimits& limits);

} // namespace MorvathStudio::Matching
