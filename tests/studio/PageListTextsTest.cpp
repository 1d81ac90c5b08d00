/*
 * Checks the texts made from page numbers: lists given in any order come out sorted, without
 * repeats and with runs joined, and captions and labels put such a list into a message that
 * differs for one page and for several.
 */
#include <gtest/gtest.h>

#include "Project/PageListTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using TObj::CUnicodeString;

TEST(PageListTexts, RunsOfThreeOrMoreAreJoinedByDashAndTheListIsCutAtItsLength)
{
    struct Case {
        std::vector<int> numbers;
        int maxLength;
        const char* text;
    };
    // A limit of -1 cuts nothing. In both cut rows the limit counts only the entries kept: "1-5"
    // takes 3 characters and "1, 3" takes 4, and the closing ", ..." comes on top.
    const Case cases[] = {
        {{}, -1, ""},
        {{7}, -1, "7"},
        {{5, 1, 2, 3}, -1, "1-3, 5"},
        {{1, 2}, -1, "1, 2"},
        {{1, 2, 3, 4, 7, 8}, -1, "1-4, 7, 8"},
        {{1, 2, 2, 3}, -1, "1-3"},
        {{1, 2, 3, 4, 5, 10}, 3, "1-5, ..."},
        {{9, 3, 11, 10, 1}, -1, "1, 3, 9-11"},
        {{1, 3, 5, 7, 9, 11}, 4, "1, 3, ..."},
        {{100, 101, 102, 104, 105, 106}, -1, "100-102, 104-106"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPageNumberList(c.numbers, c.maxLength), CUnicodeString(c.text)) << c.text;
}

TEST(PageListTexts, CaptionsNameOnePageByItsNumberAndSeveralByTheirList)
{
    TObj::SetResourceText("MSG_SH_PAGE_CAPTION", u"Page %1");
    TObj::SetResourceText("MSG_SH_PAGES_CAPTION", u"Pages %1");
    TObj::SetResourceText("MSG_SH_PAGE_LABEL", u"page %1");
    TObj::SetResourceText("MSG_SH_PAGES_LABEL", u"pages %1");
    // No pages give an empty caption, not the plural message around an empty list.
    EXPECT_EQ(FormatPagesCaption(std::vector<int>{}, 90), CUnicodeString());
    EXPECT_EQ(FormatPagesCaption(std::vector<int>{12}, 90), CUnicodeString("Page 12"));
    EXPECT_EQ(FormatPagesCaption(std::vector<int>{4, 2, 3}, 90), CUnicodeString("Pages 2-4"));
    EXPECT_EQ(FormatPagesLabel(std::vector<int>{12}, -1), CUnicodeString("page 12"));
    EXPECT_EQ(FormatPagesLabel(std::vector<int>{1, 2}, -1), CUnicodeString("pages 1, 2"));
}
