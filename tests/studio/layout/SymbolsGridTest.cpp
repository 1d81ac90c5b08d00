// The symbols grid's model: rows and scrolling, focus keys, band selection by the mouse and its
// cancelling, and the hit test of a window that has no size yet.
#include <gtest/gtest.h>

#include "Layout/CSymbolsGrid.h"
#include "teppaobj/CException.h"

using TObj::CPoint;
using TObj::CUnicodeSet;
using TObj::CUnicodeString;

namespace {

CUnicodeString letters(int count, char16_t first = u'A')
{
    CUnicodeString text;
    for (int i = 0; i < count; i++) text += CUnicodeString(std::u16string(1, char16_t(first + i)));
    return text;
}

// 32 columns of 10 pixels by 7 rows of 20 pixels.
CSymbolsGrid makeGrid(int count)
{
    CSymbolsGrid grid(32, 7);
    grid.SetClientSize(320 + 15 + 1, 140 + 1, 15);
    grid.SetSymbols(letters(count));
    return grid;
}

CPoint centreOf(const CSymbolsGrid& grid, int row, int column)
{
    const auto cell = grid.GetCellRect(row, column);
    return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

TEST(SymbolsGrid, RowsScrollingAndEnd)
{
    CSymbolsGrid grid = makeGrid(300);
    EXPECT_EQ(grid.GetTotalRows(), 10);
    EXPECT_TRUE(grid.IsScrollEnabled());
    // The bar runs over rows 0..9 with a page of 7: the last row shows at the bottom at most.
    EXPECT_TRUE(grid.ScrollBy(100));
    EXPECT_EQ(grid.GetFirstRow(), 3);
    EXPECT_TRUE(grid.ScrollTo(0));
    bool handled = false;
    EXPECT_TRUE(grid.OnKey(0x23 /* End */, 1, handled));
    EXPECT_EQ(grid.GetFocusRow(), 9);
    EXPECT_EQ(grid.GetFocusColumn(), 31);
    EXPECT_EQ(grid.GetFocusIndex(), -1);   // the cell is empty
    EXPECT_EQ(grid.GetFirstRow(), 3);      // scrolled into view
    // Space on the empty cell is refused.
    EXPECT_FALSE(grid.OnKey(0x20, 1, handled));
    EXPECT_FALSE(makeGrid(100).IsScrollEnabled());
}

TEST(SymbolsGrid, BandSelectsOnlySelectableCharactersAndCancelRestores)
{
    CSymbolsGrid grid = makeGrid(64);
    CUnicodeSet selectable(letters(64));
    selectable.Remove(u'C');
    grid.SetSelectableSymbols(selectable);
    grid.SetSelection(CUnicodeSet(u"Z"));

    bool hit = false;
    ASSERT_TRUE(grid.StartDrag(centreOf(grid, 0, 0), hit));
    grid.DragTo(centreOf(grid, 0, 4));
    EXPECT_EQ(grid.GetSelection(), CUnicodeSet(u"ABDEZ"));
    grid.CancelDrag();   // a key or the focus going away before release
    EXPECT_EQ(grid.GetSelection(), CUnicodeSet(u"Z"));

    ASSERT_TRUE(grid.StartDrag(centreOf(grid, 0, 0), hit));
    grid.DragTo(centreOf(grid, 0, 4));
    grid.FinishDrag();
    EXPECT_EQ(grid.GetSelection(), CUnicodeSet(u"ABDEZ"));

    // A press on a character that is not selectable starts no drag.
    EXPECT_FALSE(grid.StartDrag(centreOf(grid, 0, 2), hit));
    EXPECT_TRUE(hit);
    EXPECT_FALSE(grid.IsDragging());
    EXPECT_THROW(grid.SetSelection(CUnicodeSet(u"C")), TObj::CException);
}

TEST(SymbolsGrid, AGridWithoutSizeHitsNothing)
{
    CSymbolsGrid grid(32, 7);
    grid.SetSymbols(letters(40));
    grid.SetClientSize(0, 0, 15);
    int row = 0, column = 0;
    EXPECT_FALSE(grid.HitTest(CPoint(5, 5), row, column));
    bool hit = true;
    EXPECT_TRUE(grid.StartDrag(CPoint(5, 5), hit));
    EXPECT_FALSE(hit);
}

} // namespace
