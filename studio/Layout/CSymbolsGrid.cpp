/*
 * Maps points and keys to characters laid out row by row, and keeps the selection within the
 * selectable set. Rows are counted in two ways, from the first visible row and from the top of the
 * whole grid, and m_firstRow is the difference. The mouse goes through HitTest and GetIndex, the
 * keys through MoveFocus and toggle, and both change the selection by SetSelection. A drag keeps
 * the selection it started from until FinishDrag or CancelDrag ends it.
 */
#include "Layout/CSymbolsGrid.h"

#include <algorithm>

#include "teppaobj/CException.h"

using namespace TObj;

namespace {

// Integer division rounding toward minus infinity.
int floorDiv(long long a, long long b)
{
    // C++ division truncates toward zero, so -1 / 10 gives 0 and a point just left of the grid
    // would fall in column 0. Here the remainder is -1 and the signs differ, so the result is -1.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
    return static_cast<int>(q);
}

enum : unsigned { KeySpace = 0x20, KeyPrior = 0x21, KeyNext = 0x22, KeyEnd = 0x23, KeyHome = 0x24, KeyLeft = 0x25,
    KeyUp = 0x26, KeyRight = 0x27, KeyDown = 0x28, KeyInsert = 0x2D, KeyDelete = 0x2E };

} // namespace

CSymbolsGrid::CSymbolsGrid(int columns, int visibleRows) : m_columns(columns), m_visibleRows(visibleRows)
{
    if (columns <= 0 || visibleRows <= 0) TOBJ_INTERNAL_ERROR();
}

void CSymbolsGrid::SetClientSize(int width, int height, int scrollBarWidth)
{
    m_width = std::max(0, width - scrollBarWidth - 1);
    m_height = std::max(0, height - 1);
}

bool CSymbolsGrid::SetSymbols(const CUnicodeString& symbols)
{
    if (symbols == m_symbols) return false;
    m_symbols = symbols;
    m_selection.Empty();
    // Rounded up: 33 characters in 16 columns give (33 + 15) / 16 = 3 rows. An empty text still
    // counts as one row.
    m_totalRows = std::max(1, (symbols.Length() + m_columns - 1) / m_columns);
    m_firstRow = 0;
    // The focus may stand on an empty cell, so its limit is the larger of the visible and the
    // total rows.
    m_focusRow = std::min(m_focusRow, std::max(m_visibleRows, m_totalRows) - 1);
    return true;
}

CUnicodeSet CSymbolsGrid::SetSelection(const CUnicodeSet& selection)
{
    if (selection == m_selection) return CUnicodeSet();
    if (!selection.IsSubsetOf(m_selectable)) TOBJ_INTERNAL_ERROR();
    const CUnicodeSet changed = selection ^ m_selection;
    m_selection = selection;
    return changed;
}

int CSymbolsGrid::GetFocusIndex() const
{
    const int index = m_focusColumn + m_columns * m_focusRow;
    return index < m_symbols.Length() ? index : -1;
}

CRect CSymbolsGrid::GetCellRect(int r, int c) const
{
    if (r < 0 || r >= m_visibleRows) return CRect();
    // Edges are computed from the full width, so the remainder is spread over the columns: with
    // width 100 and 16 columns, column 0 spans 1 to 6, column 1 spans 7 to 12, and the last one
    // ends at 100.
    return CRect(floorDiv(1LL * c * m_width, m_columns) + 1, floorDiv(1LL * r * m_height, m_visibleRows) + 1,
        floorDiv(1LL * m_width * (c + 1), m_columns), floorDiv(1LL * m_height * (r + 1), m_visibleRows));
}

bool CSymbolsGrid::HitTest(CPoint point, int& visibleRow, int& column) const
{
    // A window not laid out yet has no cells: nothing is hit, and nothing divides by zero.
    if (m_width <= 0 || m_height <= 0) return false;
    visibleRow = floorDiv(1LL * point.y * m_visibleRows, m_height);
    column = floorDiv(1LL * point.x * m_columns, m_width);
    return visibleRow >= 0 && visibleRow < m_visibleRows && column >= 0 && column < m_columns;
}

int CSymbolsGrid::GetIndex(int r, int c) const
{
    if (c < 0 || c >= m_columns) return -1;
    // The row is not checked against the visible ones, because DragTo also asks for rows scrolled
    // out of view: with 16 columns and first row 5, r = -2 and c = 3 give index 51.
    const long long index = c + 1LL * m_columns * (r + m_firstRow);
    return index >= 0 && index < m_symbols.Length() ? static_cast<int>(index) : -1;
}

bool CSymbolsGrid::ScrollBy(int delta)
{
    if (!IsScrollEnabled()) return false;
    const int row = std::clamp(m_firstRow + delta, 0, GetLastFirstRow());
    if (row == m_firstRow) return false;
    m_firstRow = row;
    return true;
}

bool CSymbolsGrid::MoveFocus(int row, int column)
{
    row = std::clamp(row, 0, std::max(m_visibleRows, m_totalRows) - 1);
    column = std::clamp(column, 0, m_columns - 1);
    if (row == m_focusRow && column == m_focusColumn) return false;
    m_focusRow = row;
    m_focusColumn = column;
    const int lastVisible = m_firstRow + m_visibleRows - 1;
    // Scrolls only as far as needed: with rows 0 to 7 visible, a focus on row 10 scrolls by 3.
    if (row < m_firstRow) ScrollBy(row - m_firstRow);
    else if (row > lastVisible) ScrollBy(row - lastVisible);
    return true;
}

bool CSymbolsGrid::toggle(int index, int mode)
{
    if (index < 0) return false;
    const char16_t ch = m_symbols[index];
    if (!m_selectable.Has(ch)) return false;
    const bool selected = m_selection.Has(ch);
    if ((mode == 1 && selected) || (mode == 2 && !selected)) return false;
    CUnicodeSet selection = m_selection;
    if (selected) selection.Remove(ch);
    else selection.Add(ch);
    SetSelection(selection);
    return true;
}

bool CSymbolsGrid::OnKey(unsigned key, int repeat, bool& handled)
{
    // The drag is undone first, so the key acts on the restored selection and not on a half-made
    // band.
    if (m_dragging) CancelDrag();
    handled = true;
    const int n = std::max(1, repeat);
    switch (key) {
    case KeySpace:
        if (GetFocusIndex() < 0) return false;
        // An even number of presses cancels out, so a repeat of 2 changes nothing and 3 acts as
        // one toggle.
        return n % 2 == 0 || toggle(GetFocusIndex(), 0);
    case KeyPrior: MoveFocus(m_focusRow - n * m_visibleRows, m_focusColumn); return true;
    case KeyNext: MoveFocus(m_focusRow + n * m_visibleRows, m_focusColumn); return true;
    case KeyHome: MoveFocus(0, 0); return true;
    case KeyEnd: MoveFocus(std::max(m_visibleRows, m_totalRows) - 1, m_columns - 1); return true;
    case KeyLeft: MoveFocus(m_focusRow, m_focusColumn - n); return true;
    case KeyRight: MoveFocus(m_focusRow, m_focusColumn + n); return true;
    case KeyUp: MoveFocus(m_focusRow - n, m_focusColumn); return true;
    case KeyDown: MoveFocus(m_focusRow + n, m_focusColumn); return true;
    case KeyInsert: return toggle(GetFocusIndex(), 1);
    case KeyDelete: return toggle(GetFocusIndex(), 2);
    default: handled = false; return true;
    }
}

bool CSymbolsGrid::StartDrag(CPoint point, bool& hit)
{
    int r = 0, c = 0;
    hit = HitTest(point, r, c);
    if (!hit) return true;
    MoveFocus(r + m_firstRow, c);
    const int index = GetIndex(r, c);
    if (index < 0) return false;
    const char16_t ch = m_symbols[index];
    m_selectMode = !m_selection.Has(ch);
    m_startSelection = m_selection;
    // The anchor is stored from the top of the whole grid so that it survives scrolling. With
    // height 160, 8 visible rows and first row 4, y = 30 is stored as 110; at first row 6 DragTo
    // gets back -10, above the window.
    m_anchor = CPoint(point.x, point.y + floorDiv(1LL * m_firstRow * m_height, m_visibleRows));
    m_dragging = true;
    DragTo(point);
    // DragTo skips characters that are not selectable, so a state that did not follow the mode
    // shows that the pressed one cannot be selected.
    if (m_selection.Has(ch) == m_selectMode) return true;
    // Not selectable: no drag.
    m_dragging = false;
    m_band = CRect();
    return false;
}

void CSymbolsGrid::DragTo(CPoint point)
{
    if (!m_dragging || m_width <= 0 || m_height <= 0) return;
    const CPoint anchor(m_anchor.x, m_anchor.y - floorDiv(1LL * m_firstRow * m_height, m_visibleRows));
    m_band = CRect(anchor, point);
    m_band.NormalizeRect();
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    // The results are ignored on purpose: rows and columns outside the window are wanted too, and
    // they are set because the size was checked above.
    HitTest(CPoint(m_band.left, m_band.top), r0, c0);
    HitTest(CPoint(m_band.right, m_band.bottom), r1, c1);
    CUnicodeSet band;
    for (int r = r0; r <= r1; r++) {
        for (int c = std::max(c0, 0); c <= std::min(c1, m_columns - 1); c++) {
            const int index = GetIndex(r, c);
            if (index >= 0 && m_selectable.Has(m_symbols[index])) band.Add(m_symbols[index]);
        }
    }
    // Recomputed from the selection at the press on every move, so characters the band leaves
    // again get their former state back.
    SetSelection(m_selectMode ? (m_startSelection | band) : (m_startSelection - band));
}

void CSymbolsGrid::FinishDrag()
{
    // CancelDrag restores m_startSelection, so the current selection must be stored there first or
    // it would be lost.
    m_startSelection = m_selection;
    CancelDrag();
}

void CSymbolsGrid::CancelDrag()
{
    if (m_dragging) SetSelection(m_startSelection);
    m_dragging = false;
    m_band = CRect();
}
