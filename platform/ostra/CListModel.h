#pragma once
// The rows and columns a report list shows, kept apart from the window: texts, images, item
// data, states (selection, focus, check boxes), the selection mark, column order, sorting and
// the geometry of rows for hit tests and scrolling. The window only draws it and forwards input.
#include <functional>
#include <vector>

#include "ostra/ListDefs.h"

namespace Ostra {

struct CListColumn {
    TObj::CUnicodeString caption;
    int width = 100;
    int format = LVCFMT_LEFT;
    int image = -1;
    int subItem = 0;
};

// One changed row state, for LVN_ITEMCHANGED; row -1 stands for every row.
struct CListStateChange {
    int row = -1;
    unsigned oldState = 0;
    unsigned newState = 0;
};

class CListModel {
public:
    // Columns. The order array lists column indexes from left to right.
    int InsertColumn(int index, const CListColumn& column);
    bool DeleteColumn(int index);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const CListColumn& GetColumn(int index) const { return m_columns.at(index); }
    CListColumn& Column(int index) { return m_columns.at(index); }
    const std::vector<int>& GetColumnOrder() const { return m_order; }
    // False (and no change) unless `order` is a permutation of the column indexes.
    bool SetColumnOrder(const std::vector<int>& order);
    // The left edge of a column (unscrolled) and the total width.
    int GetColumnLeft(int index) const;
    int GetTotalWidth() const;
    // The column at x (unscrolled); -1 outside.
    int ColumnAt(int x) const;

    // Rows.
    int InsertItem(int index, const TObj::CUnicodeString& text, int image = -1, DWORD_PTR data = 0);
    bool DeleteItem(int row);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    bool IsValidRow(int row) const { return row >= 0 && row < GetItemCount(); }
    bool SetItemText(int row, int subItem, const TObj::CUnicodeString& text);
    // Marks the cell's text as asked from the owner when shown.
    bool SetItemTextCallback(int row, int subItem);
    bool IsTextCallback(int row, int subItem) const;
    // Every cell's text is asked from the owner when shown: the rows keep no texts at all, so a
    // long list costs no strings until its rows come into view.
    void SetTextsOnDemand(bool onDemand) { m_textsOnDemand = onDemand; }
    bool AreTextsOnDemand() const { return m_textsOnDemand; }
    TObj::CUnicodeString GetItemText(int row, int subItem) const;
    bool SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row) const;
    bool SetItemImage(int row, int image);
    int GetItemImage(int row) const;
    int FindItemByData(DWORD_PTR data) const;

    // States. Setting the focus on a row takes it from the row that had it; a single-selection
    // list keeps one selected row. Row -1 changes every row. Returns the rows that changed.
    std::vector<CListStateChange> SetItemState(int row, unsigned state, unsigned mask);
    unsigned GetItemState(int row, unsigned mask) const;
    void SetSingleSelection(bool single) { m_singleSelection = single; }
    bool IsSingleSelection() const { return m_singleSelection; }
    int GetSelectedCount() const { return m_selectedCount; }
    int GetFocusedItem() const { return m_focused; }
    int GetSelectionMark() const { return m_selectionMark; }
    int SetSelectionMark(int row);
    // The next row after `start` (-1: from the top) that has the flags; LVNI_ABOVE / LVNI_BELOW
    // walk up or down from `start`. -1 when there is none.
    int GetNextItem(int start, unsigned flags) const;
    // Check boxes are state images 1 (unchecked) and 2 (checked).
    bool GetCheck(int row) const;
    std::vector<CListStateChange> SetCheck(int row, bool check);
    // Selects rows `from`..`to` (either order) and clears the rest.
    std::vector<CListStateChange> SelectRange(int from, int to);

    // Sorts with a callback on the rows' item data; equal rows keep their order. States, the
    // focus and the selection mark travel with their rows.
    void SortItems(const std::function<int(DWORD_PTR, DWORD_PTR)>& compare);
    // Puts the rows in a new order: row i becomes the row that was at order[i]. False (and no
    // change) unless `order` is a permutation of the rows.
    bool Reorder(const std::vector<int>& order);

    // Row geometry: rows of equal height below a header, scrolled by whole rows.
    void SetRowHeight(int height) { m_rowHeight = height > 0 ? height : 1; }
    int GetRowHeight() const { return m_rowHeight; }
    void SetHeaderHeight(int height) { m_headerHeight = height; }
    int GetHeaderHeight() const { return m_headerHeight; }
    void SetClientSize(const CSize& size) { m_client = size; ClampScroll(); }
    CSize GetClientSize() const { return m_client; }
    // Rows that fit the client area whole.
    int GetCountPerPage() const;
    int GetTopIndex() const { return m_top; }
    int SetTopIndex(int top);
    int GetScrollX() const { return m_scrollX; }
    int SetScrollX(int x);
    // Scrolls the least needed to show the row whole; true when it scrolled.
    bool EnsureVisible(int row);
    // Client rectangle of a row (whole width of the columns), of a cell, or of a part.
    CRect GetRowRect(int row) const;
    CRect GetCellRect(int row, int column) const;
    // Row and column at a client point, with LVHT_ flags; `stateIcon` and `icon` tell the
    // widths of the check box and the image in the first column.
    int HitTest(CPoint point, unsigned* flags, int* column = nullptr, int stateIconWidth = 0, int iconWidth = 0) const;

    // Insertion mark of a row drag: the row and whether the line is after it (-1: none).
    void SetInsertMark(int row, bool after) { m_insertRow = row; m_insertAfter = after; }
    int GetInsertMark(bool* after = nullptr) const
    {
        if (after) *after = m_insertAfter;
        return m_insertRow;
    }

private:
    struct CRow {
        std::vector<TObj::CUnicodeString> texts;
        std::vector<bool> callbacks;
        int image = -1;
        DWORD_PTR data = 0;
        unsigned state = 0;
    };
    void setState(int row, unsigned state, unsigned mask, std::vector<CListStateChange>& changes);
    void ClampScroll();

    std::vector<CListColumn> m_columns;
    std::vector<int> m_order;
    std::vector<CRow> m_rows;
    bool m_singleSelection = false;
    bool m_textsOnDemand = false;
    int m_selectedCount = 0;
    int m_focused = -1;
    int m_selectionMark = -1;
    int m_rowHeight = 18;
    int m_headerHeight = 0;
    CSize m_client;
    int m_top = 0;
    int m_scrollX = 0;
    int m_insertRow = -1;
    bool m_insertAfter = false;
};

} // namespace Ostra
