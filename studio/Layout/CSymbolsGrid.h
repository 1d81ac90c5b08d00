#pragma once
// The plain model of the symbols grid of the alphabet parts editor: characters in cells row by
// row, the selectable and selected sets, the visible rows and the scroll position, the focus
// cell, and the band selection of a mouse drag. The window (CSymbolsWnd) paints the cells this
// computes and forwards keys and the mouse.
#include <algorithm>

#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeSet.h"
#include "teppaobj/CUnicodeString.h"

class CSymbolsGrid {
public:
    CSymbolsGrid(int columns, int visibleRows);

    // The cell area: the client less the scroll bar and one pixel (never below 0).
    void SetClientSize(int width, int height, int scrollBarWidth);
    int GetCellAreaWidth() const { return m_width; }
    int GetCellAreaHeight() const { return m_height; }

    // A different text empties the selection and scrolls back to the first row; false when
    // the text is the same.
    bool SetSymbols(const TObj::CUnicodeString& symbols);
    const TObj::CUnicodeString& GetSymbols() const { return m_symbols; }
    void SetSelectableSymbols(const TObj::CUnicodeSet& set) { m_selectable = set; }
    const TObj::CUnicodeSet& GetSelectableSymbols() const { return m_selectable; }
    // Replaces the selection; a character outside the selectable set is an internal error.
    // Returns the characters whose state changed.
    TObj::CUnicodeSet SetSelection(const TObj::CUnicodeSet& selection);
    const TObj::CUnicodeSet& GetSelection() const { return m_selection; }

    int GetColumns() const { return m_columns; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetTotalRows() const { return m_totalRows; }
    int GetFirstRow() const { return m_firstRow; }
    int GetFocusRow() const { return m_focusRow; }
    int GetFocusColumn() const { return m_focusColumn; }
    // The character index in the focus cell, -1 for an empty cell.
    int GetFocusIndex() const;

    // Geometry in client pixels of visible row r, column c (empty outside the visible rows).
    TObj::CRect GetCellRect(int visibleRow, int column) const;
    // The visible row and column under a point (either may lie outside the grid); false when
    // the point is outside the cells or the cell area has no size.
    bool HitTest(TObj::CPoint point, int& visibleRow, int& column) const;
    // The index of the character of visible row r and column c, or -1.
    int GetIndex(int visibleRow, int column) const;

    // Scrolling: whether the bar is enabled, and moving the first row. The bar's range is the
    // rows 0 .. total - 1 with a page of the visible rows, so the first row goes no further than
    // where the last row shows at the bottom.
    bool IsScrollEnabled() const { return m_visibleRows < m_totalRows; }
    int GetLastFirstRow() const { return std::max(0, m_totalRows - m_visibleRows); }
    bool ScrollBy(int delta);
    bool ScrollTo(int row) { return ScrollBy(row - m_firstRow); }

    // Moves the focus, clamped to the grid, scrolling it into view; false when unchanged.
    bool MoveFocus(int row, int column);

    // Keys: virtual key and repeat count. Returns false for an action refused (the window
    // beeps); `handled` tells whether the key was one of the grid's.
    bool OnKey(unsigned key, int repeat, bool& handled);

    // Mouse selection. A press on a character starts a drag that selects (the character was
    // not selected) or deselects; false when it beeps (empty cell or not selectable) or the
    // point is outside the cells (then `hit` is false).
    bool StartDrag(TObj::CPoint point, bool& hit);
    // The band from the press to the point selects or deselects every selectable character in
    // it, on top of the selection at the press.
    void DragTo(TObj::CPoint point);
    // Button released: the selection is kept.
    void FinishDrag();
    // Any other end (a key, lost focus): the selection returns to what it was at the press.
    void CancelDrag();
    bool IsDragging() const { return m_dragging; }
    TObj::CRect GetBand() const { return m_band; }

private:
    int m_columns, m_visibleRows;
    int m_width = 0, m_height = 0;
    TObj::CUnicodeString m_symbols;
    TObj::CUnicodeSet m_selectable, m_selection;
    int m_totalRows = 1;
    int m_firstRow = 0;
    int m_focusRow = 0, m_focusColumn = 0;
    bool m_dragging = false, m_selectMode = true;
    TObj::CUnicodeSet m_startSelection;
    TObj::CPoint m_anchor;   // y from the top of the whole grid
    TObj::CRect m_band;

    bool toggle(int index, int mode);   // mode: 0 toggle, 1 select, 2 deselect
};
