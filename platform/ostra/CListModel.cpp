/*
 * Keeps a report list's rows, columns, states and scroll position as plain data, so whoever draws
 * the list only asks it for texts and rectangles. Columns have a fixed index, which cells are
 * stored under, and a separate left-to-right order that the horizontal geometry walks. State
 * changes funnel through one private helper that keeps the selected count and focused row in step
 * with the per-row bits and records what changed for the caller to announce. Inserting, deleting
 * and reordering rows also move the focus and selection mark, which are row indexes. Edits that
 * can shrink the scrollable area end by clamping the scroll position.
 */
#include "ostra/CListModel.h"

#include <algorithm>
#include <numeric>

namespace Ostra {

int CListModel::InsertColumn(int index, const CListColumn& column)
{
    // An index out of range appends the column instead of failing; the return value tells where it
    // went.
    if (index < 0 || index > GetColumnCount()) index = GetColumnCount();
    m_columns.insert(m_columns.begin() + index, column);
    // Entries at or past the new index are renumbered first, then the column is shown at display
    // position `index`. With order {2,0,1}, inserting column 1 gives {3,0,2} and then {3,1,0,2}.
    for (int& o : m_order)
        if (o >= index) o++;
    m_order.insert(m_order.begin() + std::min<int>(index, static_cast<int>(m_order.size())), index);
    for (CRow& r : m_rows) {
        // Rows with fewer cells than this need no blank one: a cell past the end already reads as
        // empty and SetItemText grows the row when needed. Texts and callback flags must stay the
        // same length.
        if (static_cast<int>(r.texts.size()) > index) {
            r.texts.insert(r.texts.begin() + index, TObj::CUnicodeString());
            r.callbacks.insert(r.callbacks.begin() + index, false);
        }
    }
    return index;
}

bool CListModel::DeleteColumn(int index)
{
    if (index < 0 || index >= GetColumnCount()) return false;
    m_columns.erase(m_columns.begin() + index);
    // Reverse of the renumbering on insertion: the entry goes first, then higher indexes close the
    // gap. Deleting column 1 from {3,1,0,2} gives {3,0,2} and then {2,0,1}.
    m_order.erase(std::find(m_order.begin(), m_order.end(), index));
    for (int& o : m_order)
        if (o > index) o--;
    for (CRow& r : m_rows) {
        if (static_cast<int>(r.texts.size()) > index) {
            r.texts.erase(r.texts.begin() + index);
            r.callbacks.erase(r.callbacks.begin() + index);
        }
    }
    // The total width shrank, so the horizontal scroll may now lie past the end.
    ClampScroll();
    return true;
}

bool CListModel::SetColumnOrder(const std::vector<int>& order)
{
    if (static_cast<int>(order.size()) != GetColumnCount()) return false;
    // A sorted permutation reads 0, 1, 2 and so on. {2,0,1} passes, while {0,0,2} fails at
    // position 1, before the current order is touched.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < GetColumnCount(); i++)
        if (sorted[i] != i) return false;
    m_order = order;
    return true;
}

// Adds up the widths of the columns displayed before this one. With widths 100, 50 and 80 and
// order {2,0,1}, column 0 starts at 80 and column 1 at 180. An unknown index gives -1.
int CListModel::GetColumnLeft(int index) const
{
    int x = 0;
    for (int c : m_order) {
        if (c == index) return x;
        x += m_columns[c].width;
    }
    return -1;
}

int CListModel::GetTotalWidth() const
{
    int x = 0;
    for (const CListColumn& c : m_columns) x += c.width;
    return x;
}

int CListModel::ColumnAt(int x) const
{
    int left = 0;
    for (int c : m_order) {
        // The right edge belongs to the next column, so a point on a border hits one column only
        // and a column of width 0 cannot be hit.
        if (x >= left && x < left + m_columns[c].width) return c;
        left += m_columns[c].width;
    }
    return -1;
}

int CListModel::InsertItem(int index, const TObj::CUnicodeString& text, int image, DWORD_PTR data)
{
    if (index < 0 || index > GetItemCount()) index = GetItemCount();
    CRow row;
    // A list whose texts all come from its owner keeps no cells for them.
    if (!m_textsOnDemand) {
        // There is at least one cell even before any column exists, so the row's text has a place
        // to go.
        row.texts.assign(std::max(1, GetColumnCount()), TObj::CUnicodeString());
        row.callbacks.assign(row.texts.size(), false);
        row.texts[0] = text;
    }
    row.image = image;
    row.data = data;
    m_rows.insert(m_rows.begin() + index, std::move(row));
    // The focus and selection mark follow their rows down; -1 stays -1 because `index` is not
    // negative here.
    auto shift = [index](int& r) {
        if (r >= index) r++;
    };
    shift(m_focused);
    shift(m_selectionMark);
    return index;
}

bool CListModel::DeleteItem(int row)
{
    if (!IsValidRow(row)) return false;
    // The count must be corrected while the row's state can still be read. No state change is
    // reported for a deleted row.
    if (m_rows[row].state & LVIS_SELECTED) m_selectedCount--;
    m_rows.erase(m_rows.begin() + row);
    // A focus or mark on the deleted row is dropped, not passed to a neighbour; those below move
    // up by one.
    auto shift = [row](int& r) {
        if (r == row) r = -1;
        else if (r > row) r--;
    };
    shift(m_focused);
    shift(m_selectionMark);
    if (m_insertRow >= GetItemCount()) m_insertRow = -1;
    ClampScroll();
    return true;
}

void CListModel::DeleteAllItems()
{
    m_rows.clear();
    m_selectedCount = 0;
    m_focused = m_selectionMark = m_insertRow = -1;
    m_top = 0;
}

bool CListModel::SetItemText(int row, int subItem, const TObj::CUnicodeString& text)
{
    // Column 0 is accepted even when the list has no columns, matching the one cell InsertItem
    // creates.
    if (!IsValidRow(row) || subItem < 0 || subItem >= std::max(1, GetColumnCount())) return false;
    CRow& r = m_rows[row];
    if (static_cast<int>(r.texts.size()) <= subItem) {
        r.texts.resize(subItem + 1);
        r.callbacks.resize(subItem + 1, false);
    }
    r.texts[subItem] = text;
    // Storing a text ends the cell's callback status.
    r.callbacks[subItem] = false;
    return true;
}

bool CListModel::SetItemTextCallback(int row, int subItem)
{
    // SetItemText checks the range, grows the row and clears the flag, so the flag can only be set
    // after it.
    if (!SetItemText(row, subItem, TObj::CUnicodeString())) return false;
    m_rows[row].callbacks[subItem] = true;
    return true;
}

bool CListModel::IsTextCallback(int row, int subItem) const
{
    // Such rows may hold no cells, so the answer comes from the column range instead of the stored
    // flags.
    if (m_textsOnDemand) return IsValidRow(row) && subItem >= 0 && subItem < std::max(1, GetColumnCount());
    if (!IsValidRow(row) || subItem < 0 || subItem >= static_cast<int>(m_rows[row].callbacks.size())) return false;
    return m_rows[row].callbacks[subItem];
}

// Gives the stored text only. A callback cell yields an empty string, so callers check
// IsTextCallback to know when to ask the owner.
TObj::CUnicodeString CListModel::GetItemText(int row, int subItem) const
{
    if (!IsValidRow(row) || subItem < 0 || subItem >= static_cast<int>(m_rows[row].texts.size())) return {};
    return m_rows[row].texts[subItem];
}

bool CListModel::SetItemData(int row, DWORD_PTR data)
{
    if (!IsValidRow(row)) return false;
    m_rows[row].data = data;
    return true;
}

DWORD_PTR CListModel::GetItemData(int row) const { return IsValidRow(row) ? m_rows[row].data : 0; }

bool CListModel::SetItemImage(int row, int image)
{
    if (!IsValidRow(row)) return false;
    m_rows[row].image = image;
    return true;
}

int CListModel::GetItemImage(int row) const { return IsValidRow(row) ? m_rows[row].image : -1; }

int CListModel::FindItemByData(DWORD_PTR data) const
{
    for (int i = 0; i < GetItemCount(); i++)
        if (m_rows[i].data == data) return i;
    return -1;
}

// Changes only the bits in `mask`: old state 3 with state 0 and mask 2 becomes 1. A row whose
// state stays the same is not recorded. `row` must be valid, since it isn't checked here.
void CListModel::setState(int row, unsigned state, unsigned mask, std::vector<CListStateChange>& changes)
{
    CRow& r = m_rows[row];
    const unsigned old = r.state;
    const unsigned now = (old & ~mask) | (state & mask);
    if (now == old) return;
    r.state = now;
    if ((old ^ now) & LVIS_SELECTED) m_selectedCount += (now & LVIS_SELECTED) ? 1 : -1;
    if ((old ^ now) & LVIS_FOCUSED) {
        if (now & LVIS_FOCUSED) m_focused = row;
        else if (m_focused == row) m_focused = -1;
    }
    changes.push_back({row, old, now});
}

std::vector<CListStateChange> CListModel::SetItemState(int row, unsigned state, unsigned mask)
{
    std::vector<CListStateChange> changes;
    if (row == -1) {
        // The focus belongs to one row at most: giving it to all is refused.
        if (state & LVIS_FOCUSED) mask &= ~static_cast<unsigned>(LVIS_FOCUSED);
        // Selecting all rows is refused in a single-selection list, but clearing them all still
        // works.
        if (m_singleSelection && (state & mask & LVIS_SELECTED)) mask &= ~static_cast<unsigned>(LVIS_SELECTED);
        for (int i = 0; i < GetItemCount(); i++) setState(i, state, mask, changes);
        return changes;
    }
    if (!IsValidRow(row)) return changes;
    // Rows that lose the focus or selection are recorded before the row that gains it, and one row
    // can appear twice. Moving both from row 1 to row 4 in a single-selection list records row 1
    // as 3 to 2, row 1 as 2 to 0, then row 4 as 0 to 3.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED) && m_focused >= 0 && m_focused != row)
        setState(m_focused, 0, LVIS_FOCUSED, changes);
    if (m_singleSelection && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && m_selectedCount > 0) {
        for (int i = 0; i < GetItemCount() && m_selectedCount > 0; i++)
            if (i != row) setState(i, 0, LVIS_SELECTED, changes);
    }
    setState(row, state, mask, changes);
    return changes;
}

unsigned CListModel::GetItemState(int row, unsigned mask) const { return IsValidRow(row) ? m_rows[row].state & mask : 0; }

int CListModel::SetSelectionMark(int row)
{
    const int old = m_selectionMark;
    m_selectionMark = IsValidRow(row) ? row : -1;
    return old;
}

int CListModel::GetNextItem(int start, unsigned flags) const
{
    const unsigned want = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    // A row must have all the wanted flags; with none wanted, any row matches.
    auto matches = [&](int i) { return (m_rows[i].state & want) == want; };
    // The search excludes `start` in both directions. Upwards, a `start` past the end begins at
    // the last row.
    if (flags & LVNI_ABOVE) {
        for (int i = std::min(start, GetItemCount()) - 1; i >= 0; i--)
            if (matches(i)) return i;
        return -1;
    }
    // The focused row is known, so no scan is needed; it counts only when it lies below `start`.
    if (want == LVNI_FOCUSED) return m_focused > start ? m_focused : -1;
    if (want & LVNI_SELECTED && m_selectedCount == 0) return -1;
    for (int i = std::max(-1, start) + 1; i < GetItemCount(); i++)
        if (matches(i)) return i;
    return -1;
}

// The state image number sits in bits 12 to 15, so a checked row holds 0x2000, which shifts down
// to 2. An invalid row reads as unchecked.
bool CListModel::GetCheck(int row) const { return (GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2; }

std::vector<CListStateChange> CListModel::SetCheck(int row, bool check)
{
    return SetItemState(row, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

std::vector<CListStateChange> CListModel::SelectRange(int from, int to)
{
    std::vector<CListStateChange> changes;
    if (from > to) std::swap(from, to);
    // Rows outside the range are cleared in the same pass, and the focus is left alone. With five
    // rows, SelectRange(3, 1) selects 1 to 3 and clears 0 and 4.
    for (int i = 0; i < GetItemCount(); i++) setState(i, i >= from && i <= to ? static_cast<unsigned>(LVIS_SELECTED) : 0u, LVIS_SELECTED, changes);
    return changes;
}

void CListModel::SortItems(const std::function<int(DWORD_PTR, DWORD_PTR)>& compare)
{
    if (!compare) return;
    // Sorts row numbers instead of the rows, because Reorder needs to know where each row came
    // from to move the focus and mark.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return compare(m_rows[a].data, m_rows[b].data) < 0; });
    Reorder(order);
}

bool CListModel::Reorder(const std::vector<int>& order)
{
    if (order.size() != m_rows.size()) return false;
    // The inverse of `order`, which also exposes duplicates. Order {2,0,1} gives {1,2,0}, so a
    // focus on row 0 moves to row 1. Checking finishes before the first row is moved, so a refusal
    // leaves the list intact.
    std::vector<int> newIndex(m_rows.size(), -1);
    for (size_t i = 0; i < order.size(); i++) {
        if (order[i] < 0 || order[i] >= GetItemCount() || newIndex[order[i]] != -1) return false;
        newIndex[order[i]] = static_cast<int>(i);
    }
    std::vector<CRow> sorted;
    sorted.reserve(m_rows.size());
    for (int from : order) sorted.push_back(std::move(m_rows[from]));
    m_rows = std::move(sorted);
    auto remap = [&](int& r) {
        if (r >= 0) r = newIndex[r];
    };
    remap(m_focused);
    remap(m_selectionMark);
    m_insertRow = -1;
    return true;
}

int CListModel::GetCountPerPage() const
{
    // With a client height of 200, a header of 20 and rows of 18, ten rows fit. The result is 0
    // when the window is too low for one row.
    return std::max(0, (m_client.cy - m_headerHeight) / m_rowHeight);
}

void CListModel::ClampScroll()
{
    // The last page stays filled: 25 rows at 10 per page allow a top index of at most 15. Counting
    // a page as at least one row keeps the last row reachable in a very low window.
    const int maxTop = std::max(0, GetItemCount() - std::max(1, GetCountPerPage()));
    m_top = std::clamp(m_top, 0, maxTop);
    m_scrollX = std::clamp(m_scrollX, 0, std::max(0, GetTotalWidth() - m_client.cx));
}

int CListModel::SetTopIndex(int top)
{
    m_top = top;
    ClampScroll();
    return m_top;
}

int CListModel::SetScrollX(int x)
{
    m_scrollX = x;
    ClampScroll();
    return m_scrollX;
}

bool CListModel::EnsureVisible(int row)
{
    if (!IsValidRow(row)) return false;
    const int old = m_top;
    const int page = std::max(1, GetCountPerPage());
    // A row above the view becomes the top row, one below it the bottom row. With top 10 and a
    // page of 10, showing row 30 sets the top to 21.
    if (row < m_top) m_top = row;
    else if (row >= m_top + page) m_top = row - page + 1;
    ClampScroll();
    return m_top != old;
}

CRect CListModel::GetRowRect(int row) const
{
    // Rows outside the view get coordinates too: with a header of 20, rows of 18 and top 10, row
    // 12 starts at 56 and row 8 at -16.
    const int top = m_headerHeight + (row - m_top) * m_rowHeight;
    return CRect(-m_scrollX, top, GetTotalWidth() - m_scrollX, top + m_rowHeight);
}

CRect CListModel::GetCellRect(int row, int column) const
{
    CRect r = GetRowRect(row);
    const int left = GetColumnLeft(column);
    if (left < 0) return CRect();
    r.left = left - m_scrollX;
    r.right = r.left + m_columns[column].width;
    return r;
}

int CListModel::HitTest(CPoint point, unsigned* flags, int* column, int stateIconWidth, int iconWidth) const
{
    unsigned f = 0;
    int row = -1;
    if (column) *column = -1;
    if (point.y < m_headerHeight) f |= LVHT_ABOVE;
    else if (point.y >= m_client.cy) f |= LVHT_BELOW;
    if (point.x < 0) f |= LVHT_TOLEFT;
    else if (point.x >= m_client.cx) f |= LVHT_TORIGHT;
    // Past this test the point is at or below the header's lower edge, so the division below can't
    // see a negative offset.
    if (f == 0) {
        const int r = m_top + (point.y - m_headerHeight) / m_rowHeight;
        const int c = ColumnAt(point.x + m_scrollX);
        if (IsValidRow(r) && c >= 0) {
            row = r;
            if (column) *column = c;
            if (c != 0) f = LVHT_ONITEMLABEL;
            else {
                // Measured from column 0's own left edge, since that column may be displayed
                // anywhere. With a check box and an image 16 wide each, offset 20 is on the image.
                const int x = point.x + m_scrollX - GetColumnLeft(0);
                if (x < stateIconWidth) f = LVHT_ONITEMSTATEICON;
                else if (x < stateIconWidth + iconWidth) f = LVHT_ONITEMICON;
                else f = LVHT_ONITEMLABEL;
            }
        } else {
            f = LVHT_NOWHERE;
        }
    }
    if (flags) *flags = f;
    return row;
}

} // namespace Ostra
