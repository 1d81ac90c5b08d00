#include <gtest/gtest.h>

#include "Layout/PageSelection.h"
#include "teppaobj/CException.h"

using TObj::CArray;

namespace {

CPageSelection Pages(int current)
{
    CPageSelection pages;
    pages.SetPages({11, 12, 13, 14, 15}, current);
    return pages;
}

TEST(PageSelection, ClicksWithAndWithoutKeys)
{
    CPageSelection pages = Pages(13);
    EXPECT_EQ(pages.GetCurrent(), 2);
    EXPECT_EQ(pages.GetSelected(), CArray<int>{2});
    EXPECT_FALSE(pages.SelectPage(2, 0));  // already the one current page

    EXPECT_TRUE(pages.SelectPage(4, CK_Shift));  // range, the current page stays
    EXPECT_EQ(pages.GetSelected(), (CArray<int>{2, 3, 4}));
    EXPECT_EQ(pages.GetCurrent(), 2);
    pages.SelectPage(0, CK_Shift);
    EXPECT_EQ(pages.GetSelected(), (CArray<int>{0, 1, 2}));

    pages.SelectPage(4, CK_Ctrl);  // toggled on: becomes current
    EXPECT_EQ(pages.GetCurrent(), 4);
    pages.SelectPage(4, CK_Ctrl);  // toggled off: the last selected becomes current
    EXPECT_EQ(pages.GetSelected(), (CArray<int>{0, 1, 2}));
    EXPECT_EQ(pages.GetCurrent(), 2);
    EXPECT_EQ(pages.GetSelectedPageNumbers(), (CArray<int>{11, 12, 13}));

    pages.SelectPage(1, 0);
    EXPECT_EQ(pages.GetSelected(), CArray<int>{1});
    EXPECT_FALSE(pages.SelectPage(1, CK_Ctrl));  // the only selected page stays

    EXPECT_EQ(Pages(99).GetCurrent(), 0);  // a page not shown: the first
    EXPECT_THROW(pages.SetPages({}, 0), TObj::CInternalException);
    EXPECT_THROW(pages.IndexOf(99), TObj::CInternalException);
}

TEST(PageSelection, RemovingPagesKeepsACurrentPage)
{
    CPageSelection pages = Pages(15);
    pages.SelectPage(2, CK_Ctrl);  // selected 4, 2; current 13
    pages.RemovePage(13);          // the current page goes: its successor takes over
    EXPECT_EQ(pages.GetCurrent(), 2);
    EXPECT_EQ(pages.GetPageNumber(pages.GetCurrent()), 14);
    EXPECT_EQ(pages.GetSelectedPageNumbers(), (CArray<int>{14, 15}));

    pages.RemovePage(15);  // current stays 14; the last one's index is gone
    EXPECT_EQ(pages.GetPageNumber(pages.GetCurrent()), 14);
    pages.RemovePage(14);  // the current page at the end: the one before
    EXPECT_EQ(pages.GetPageNumber(pages.GetCurrent()), 12);
    EXPECT_EQ(pages.GetSelectedPageNumbers(), CArray<int>{12});
    pages.RemovePage(11);
    EXPECT_EQ(pages.GetCurrent(), 0);
    pages.RemovePage(12);
    EXPECT_EQ(pages.GetCurrent(), -1);
    EXPECT_EQ(pages.GetCount(), 0);
}

} // namespace
