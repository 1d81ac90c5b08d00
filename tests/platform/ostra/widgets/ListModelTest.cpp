// The report list's rows, states, sorting and geometry, without a window.
#include <gtest/gtest.h>

#include <random>

#include "ostra/CListModel.h"

using namespace Ostra;

namespace {

// Builds Name and Size, 100 and 60 pixels wide. Row i reads "row i" and has data 1000 + i, with -1
// for no image.
CListModel makeModel(int rows)
{
    CListModel m;
    m.InsertColumn(0, CListColumn{u"Name", 100});
    m.InsertColumn(1, CListColumn{u"Size", 60});
    for (int i = 0; i < rows; i++) m.InsertItem(i, TObj::CUnicodeString::FromUtf8("row " + std::to_string(i)), -1, 1000 + i);
    return m;
}

} // namespace

TEST(ListModel, FocusBelongsToOneRowAndSelectionCountsStayRight)
{
    CListModel m = makeModel(5);
    m.SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    auto changes = m.SetItemState(3, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ASSERT_EQ(changes.size(), 2u); // row 1 loses the focus, row 3 gains both
    EXPECT_EQ(changes[0].row, 1);
    // Losing the focus does not cost row 1 its selection, which is why two rows count as selected
    // below.
    EXPECT_EQ(changes[0].newState, static_cast<unsigned>(LVIS_SELECTED));
    EXPECT_EQ(m.GetFocusedItem(), 3);
    EXPECT_EQ(m.GetSelectedCount(), 2);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), 1);
    // The search begins after the given row and leaves that row out; -1 begins at the top. With
    // LVNI_ABOVE it runs upwards instead.
    EXPECT_EQ(m.GetNextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(m.GetNextItem(3, LVNI_SELECTED), -1);
    EXPECT_EQ(m.GetNextItem(4, LVNI_SELECTED | LVNI_ABOVE), 3);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_FOCUSED), 3);

    // Giving the focus to every row at once is refused; selecting all is not.
    m.SetItemState(-1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // The selection part of the call still takes effect on the five rows, while the focus stays on
    // row 3.
    EXPECT_EQ(m.GetSelectedCount(), 5);
    EXPECT_EQ(m.GetFocusedItem(), 3);

    // Deleting rows moves the focus and mark with them, or drops them with their row.
    m.SetSelectionMark(3);
    m.DeleteItem(0);
    EXPECT_EQ(m.GetFocusedItem(), 2);
    EXPECT_EQ(m.GetSelectionMark(), 2);
    // The deleted row was selected too, so the count drops from 5 to 4.
    EXPECT_EQ(m.GetSelectedCount(), 4);
    // Row 2 is the former row 3, which holds the focus and the mark.
    m.DeleteItem(2);
    EXPECT_EQ(m.GetFocusedItem(), -1);
    EXPECT_EQ(m.GetSelectionMark(), -1);
    EXPECT_EQ(m.GetSelectedCount(), 3);
}

TEST(ListModel, SingleSelectionKeepsOneRow)
{
    CListModel m = makeModel(4);
    m.SetSingleSelection(true);
    m.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m.GetSelectedCount(), 1);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), 2);
    // Selecting all rows at once must not get round the single selection.
    m.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m.GetSelectedCount(), 1);
}

TEST(ListModel, SortingTenThousandRowsIsStableAndStatesTravel)
{
    CListModel m;
    m.InsertColumn(0, CListColumn{u"Key", 100});
    std::mt19937 random(7);
    const int count = 10000;
    for (int i = 0; i < count; i++) {
        // Item data: a key in the high bits (with repeats) and the insertion order below.
        const DWORD_PTR key = random() % 500;
        // The index below bit 16 makes each value unique and records the insertion order; 10,000
        // rows fit in those 16 bits.
        m.InsertItem(i, TObj::CUnicodeString::FromUtf8(std::to_string(key)), -1, (key << 16) | static_cast<DWORD_PTR>(i));
    }
    const DWORD_PTR focusedData = m.GetItemData(1234);
    m.SetItemState(1234, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m.SetSelectionMark(1234);
    // Only the keys are compared, so the index bits can show afterwards whether equal keys kept
    // their order.
    m.SortItems([](DWORD_PTR a, DWORD_PTR b) { return static_cast<int>(a >> 16) - static_cast<int>(b >> 16); });
    ASSERT_EQ(m.GetItemCount(), count);
    for (int i = 1; i < count; i++) {
        const DWORD_PTR a = m.GetItemData(i - 1), b = m.GetItemData(i);
        ASSERT_LE(a >> 16, b >> 16) << i;
        if ((a >> 16) == (b >> 16)) {
            ASSERT_LT(a & 0xffff, b & 0xffff) << "equal keys keep their order at " << i;
        }
        // The text was made from the key, so it shows that texts move together with their data.
        ASSERT_EQ(m.GetItemText(i, 0), TObj::CUnicodeString::FromUtf8(std::to_string(b >> 16)));
    }
    // The unique data finds where row 1234 went; focus, mark and selection must have gone there
    // with it.
    const int moved = m.FindItemByData(focusedData);
    EXPECT_EQ(m.GetFocusedItem(), moved);
    EXPECT_EQ(m.GetSelectionMark(), moved);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), moved);
    EXPECT_EQ(m.GetSelectedCount(), 1);
}

TEST(ListModel, HitTestsFollowScrollingAndColumnOrder)
{
    CListModel m = makeModel(100);
    m.SetHeaderHeight(20);
    m.SetRowHeight(10);
    m.SetClientSize(CSize(150, 120)); // 10 rows per page
    EXPECT_EQ(m.GetCountPerPage(), 10);
    m.SetTopIndex(40);
    struct Case {
        CPoint point;
        int row, column;
        unsigned flags;
    };
    // The header takes 20 pixels and rows 10, with row 40 on top: y = 119 gives (119 - 20) / 10 =
    // 9, so row 49. Name ends at x = 100, so x = 120 is in Size.
    const Case cases[] = {
        {{5, 5}, -1, -1, LVHT_ABOVE},
        {{40, 25}, 40, 0, LVHT_ONITEMLABEL},
        {{5, 25}, 40, 0, LVHT_ONITEMSTATEICON},
        {{20, 25}, 40, 0, LVHT_ONITEMICON},
        {{120, 119}, 49, 1, LVHT_ONITEMLABEL},
        {{120, 130}, -1, -1, LVHT_BELOW},
        {{-3, 50}, -1, -1, LVHT_TOLEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        unsigned flags = 0;
        // Starts as a value that is neither a column nor -1, so a miss must write -1 itself.
        int column = -2;
        // The two 16s are the widths of state image and icon: x = 5 is on the first, 20 on the
        // second, and 40 on the label.
        EXPECT_EQ(m.HitTest(c.point, &flags, &column, 16, 16), c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(flags, c.flags);
    }
    // Past the last row: nowhere.
    m.SetTopIndex(95);
    EXPECT_EQ(m.GetTopIndex(), 90); // the last page is full
    unsigned flags = 0;
    EXPECT_EQ(m.HitTest(CPoint(30, 115), &flags), 99);

    // Size shown first: the columns swap sides.
    ASSERT_TRUE(m.SetColumnOrder({1, 0}));
    EXPECT_EQ(m.ColumnAt(10), 1);
    EXPECT_EQ(m.ColumnAt(70), 0);
    // Name starts after the 60 pixels of Size and ends at 160. Row 92 is two below the top row 90,
    // so it starts at 20 + 2 * 10 = 40.
    EXPECT_EQ(m.GetCellRect(92, 0), CRect(60, 40, 160, 50));
    EXPECT_FALSE(m.SetColumnOrder({1, 1}));
    EXPECT_FALSE(m.SetColumnOrder({0}));
}

TEST(ListModel, EnsureVisibleScrollsTheLeastNeeded)
{
    CListModel m = makeModel(50);
    m.SetHeaderHeight(0);
    m.SetRowHeight(10);
    // 55 / 10 leaves half a row, which does not count as visible.
    m.SetClientSize(CSize(100, 55)); // five whole rows
    // The result tells whether the list scrolled: row 4 is already the fifth whole row.
    EXPECT_FALSE(m.EnsureVisible(4));
    EXPECT_TRUE(m.EnsureVisible(5));
    EXPECT_EQ(m.GetTopIndex(), 1);
    EXPECT_TRUE(m.EnsureVisible(30));
    // Row 30 becomes the last of five, so the top is 30 - 5 + 1 = 26.
    EXPECT_EQ(m.GetTopIndex(), 26);
    EXPECT_TRUE(m.EnsureVisible(0));
    EXPECT_EQ(m.GetTopIndex(), 0);
    // Rows run from 0 to 49, so 50 is refused.
    EXPECT_FALSE(m.EnsureVisible(50));
}

TEST(ListModel, ColumnsInsertedBetweenKeepRowTextsInPlace)
{
    CListModel m = makeModel(2);
    m.SetItemText(0, 1, u"12 KB");
    m.InsertColumn(1, CListColumn{u"Type", 50});
    // Size moved from index 1 to 2, and its text must move along; the new column starts empty.
    EXPECT_EQ(m.GetItemText(0, 2), TObj::CUnicodeString(u"12 KB"));
    EXPECT_TRUE(m.GetItemText(0, 1).IsEmpty());
    EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{0, 1, 2}));
    m.DeleteColumn(0);
    EXPECT_EQ(m.GetItemText(0, 1), TObj::CUnicodeString(u"12 KB"));
    // Deleting column 0 lowers the later indices by one, in the order as well as in the texts.
    EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{0, 1}));
}
