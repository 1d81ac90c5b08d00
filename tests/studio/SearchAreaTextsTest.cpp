// Page numbers and regions of absolute search areas as the search constraints page reads them.
#include <gtest/gtest.h>

#include <string>

#include "MorvathStudio/LayoutRecords.h"
#include "Project/SearchAreaTexts.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CUnicodeString;

namespace {

TEST(SearchAreaTextsTest, PageNumbersKeepTheTypedOrderAndShowAsRanges)
{
    // Pages keep the order they were typed in and a repeated one is dropped: 3-5, 1, 4 gives 3, 4,
    // 5, 1. One comma at the end is accepted, but not at the start or twice in a row. An empty
    // page list in a row that parses means that its pages are not compared one by one.
    const struct {
        const char16_t* Text;
        bool Parses;
        std::vector<int> Pages;
        const char16_t* Shown;
    } cases[] = {
        {u"3-5, 1, 4", true, {3, 4, 5, 1}, u"1, 3-5"},
        {u"1,", true, {1}, u"1"},
        {u" 7 ", true, {7}, u"7"},
        {u"2, 2, 1-2", true, {2, 1}, u"1-2"},
        {u"1-10000", true, {}, u"1-10000"},
        {u"5-3", false, {}, nullptr},
        {u"2-", false, {}, nullptr},
        {u"-2", false, {}, nullptr},
        {u"a", false, {}, nullptr},
        {u"1,,2", false, {}, nullptr},
        {u",1", false, {}, nullptr},
        {u"   ", false, {}, nullptr},
        {u"", false, {}, nullptr},
        {u"0", false, {}, nullptr},
        // A huge range is refused, never expanded page by page.
        {u"1-2000000000", false, {}, nullptr},
        {u"10001", false, {}, nullptr},
        {u"1-99999999999999999999", false, {}, nullptr},
    };
    for (const auto& c : cases) {
        CArray<int> pages;
        const bool parsed = ParsePageNumbers(c.Text, pages);
        EXPECT_EQ(parsed, c.Parses) << CUnicodeString(c.Text).ToUtf8();
        // Rows that must fail have no shown text, so the lines below may not run for them.
        if (!parsed || !c.Parses) continue;
        if (!c.Pages.empty()) EXPECT_EQ(std::vector<int>(pages.begin(), pages.end()), c.Pages) << CUnicodeString(c.Text).ToUtf8();
        EXPECT_EQ(FormatPageNumbers(pages).ToUtf8(), CUnicodeString(c.Shown).ToUtf8());
    }
    // The formatter sorts and drops duplicates itself, so its input need not come from the parser.
    EXPECT_EQ(FormatPageNumbers({5, 1, 2, 3, 3}), u"1-3, 5");
}

TEST(SearchAreaTextsTest, RegionsAreRectanglesOrTheWholePage)
{
    CShellSettings settings;
    settings.UserUnitsType = UUT_Dot;
    // Regions are read and written in the user's units, so the settings must be in place before
    // any region text is handled.
    SetShellSettings(&settings);
    CAbsoluteSearchArea area;
    TObj::CRect bad;
    // An empty region text means the whole page, just like the given name of it, and both leave
    // the list of rectangles empty.
    EXPECT_EQ(ReadAreaFromTexts(PS_All, u"", u"", u"Whole page", area, bad), ATE_None);
    EXPECT_TRUE(area.Rects.IsEmpty());
    // The page text is read only for a range of pages, so junk in it does no harm with odd pages.
    EXPECT_EQ(ReadAreaFromTexts(PS_Odd, u"junk", u"Whole page", u"Whole page", area, bad), ATE_None);
    EXPECT_EQ(area.PageSet, PS_Odd);
    EXPECT_EQ(FormatAreaRegion(area, u"Whole page"), u"Whole page");
    EXPECT_EQ(ReadAreaFromTexts(PS_Range, u"1-", u"", u"Whole page", area, bad), ATE_Pages);
    EXPECT_EQ(ReadAreaFromTexts(PS_All, u"", u"nonsense", u"Whole page", area, bad), ATE_Region);
    // The text comes from the settings' own formatter, so the test does not depend on how a
    // rectangle is written.
    const CUnicodeString zeroWidth = settings.FormatUserUnitsRectList({TObj::CRect(10, 10, 10, 50)}, true);
    EXPECT_EQ(ReadAreaFromTexts(PS_All, u"", zeroWidth, u"Whole page", area, bad), ATE_EmptyRect);
    // The refused rectangle is handed back, so the caller can say which one was empty.
    EXPECT_EQ(bad, TObj::CRect(10, 10, 10, 50));
    const CUnicodeString two = settings.FormatUserUnitsRectList({TObj::CRect(0, 0, 100, 50), TObj::CRect(5, 5, 9, 9)}, true);
    ASSERT_EQ(ReadAreaFromTexts(PS_Range, u"3-5, 1", two, u"Whole page", area, bad), ATE_None);
    EXPECT_EQ(area.Rects.Size(), 2);
    EXPECT_EQ(FormatAreaPages(area), u"1, 3-5");
    EXPECT_EQ(FormatAreaRegion(area, u"Whole page"), two);
    SetShellSettings(nullptr);
}

} // namespace
