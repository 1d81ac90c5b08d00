// Cutting pages matched together into documents by header and footer finds within page limits.
#include "DocumentSplit.h"

#include <gtest/gtest.h>

using namespace MorvathStudio::Matching;

TEST(DocumentSplit, HeadersFootersAndPageLimitsCutTheDocuments)
{
    using TDocs = std::vector<std::pair<int, int>>;
    struct CCase { const char* Header; const char* Footer; CDocumentLimits Limits; TDocs Expected; };
    // 'x' marks a page where the element was found.
    const CCase cases[] = {
        {"...", "...", {}, {{0, 2}}},                                       // no header or footer element: one document
        {".....", ".....", {1, 2, false, false}, {{0, 1}, {2, 3}, {4, 4}}}, // at most two pages
        {"x.x.", "....", {1, 2147483647, true, false}, {{0, 1}, {2, 3}}},  // a header starts a document
        {".x..", "....", {1, 2147483647, true, false}, {{0, 0}, {1, 3}}},  // also when the first page has none
        {"....", ".x..", {1, 2147483647, false, true}, {{0, 1}, {2, 3}}},  // a footer ends one
        {"xxxx", "....", {2, 2147483647, true, false}, {{0, 1}, {2, 3}}},  // but not before the least count
        {"x..x", "x..x", {1, 2147483647, true, true}, {{0, 0}, {1, 2}, {3, 3}}},
        {"....", "....", {1, 2147483647, true, true}, {{0, 3}}},           // elements found nowhere
        {"x.x", "...", {5, 3, true, false}, {{0, 2}}},                      // greatest below least: the least wins
        {"", "", {}, {}},
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(std::string(t.Header) + " / " + t.Footer);
        std::vector<bool> header, footer;
        for (const char* c = t.Header; *c; c++)
            header.push_back(*c == 'x');
        for (const char* c = t.Footer; *c; c++)
            footer.push_back(*c == 'x');
        EXPECT_EQ(SplitDocuments(header, footer, t.Limits), t.Expected);
    }
}
