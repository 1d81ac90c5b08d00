/*
 * Shows a grid of characters that can be scrolled, focused and selected by keyboard and mouse,
 * together with an enlarged view of one character and an edit that tidies its letters. Positions,
 * selection and dragging live in m_grid; the window turns messages into calls on it and paints
 * from it. The key, press and move handlers note selection and focus before the call and pass the
 * difference to afterChange, which repaints and fires the two virtual callbacks. A subclass
 * forwards those to the parent editor, which the enlarged view also asks for its character. A drag
 * holds the mouse capture: OnLButtonUp completes it and endDrag abandons it.
 */
#include "Dialogs/Editors/CSymbolsWnd.h"

#include <algorithm>

#include "Dialogs/Editors/CAlphabetPartsEditorDlg.h"
#include "Project/AlphabetParts.h"
#include "ostra/CAccelTable.h"
#include "ostra/CDC.h"
#include "ostra/CPen.h"
#include "ostra/Controls.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CSymbolsWnd, CWindow)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
// Cursors over a selectable character: a press adds it (and the band) to the selection, or
// takes it away.
constexpr UINT SelectCursor = 131;
constexpr UINT DeselectCursor = 133;
} // namespace

bool CSymbolsWnd::Create(const CRect& rect, UINT id, CWindow* parent)
{
    // With CS_DBLCLKS the second press of a quick pair arrives as a double-click message, which
    // the class handles as another press.
    const char* windowClass = RegisterWindowClass(CS_DBLCLKS, nullptr, -1, "SymbolsWndClass");
    // The window's own vertical bar stands for the scroll bar child at the right edge: the
    // client area already leaves it out.
    if (!CreateEx(0, windowClass, CUnicodeString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL, rect,
            parent, id))
        return false;
    const CRect client = GetClientRect();
    m_grid.SetClientSize(client.Width(), client.Height(), 0);
    setupScrollBar();
    return true;
}

void CSymbolsWnd::setupScrollBar()
{
    if (!GetSafeHwnd()) return;
    // The range is given by its last row, not by the row count. With 20 rows and 7 visible it runs
    // from 0 to 19, and the thumb stops at 13, the last position that still fills a page.
    if (m_grid.IsScrollEnabled()) SetScrollBar(SB_VERT, m_grid.GetFirstRow(), m_grid.GetVisibleRows(), m_grid.GetTotalRows() - 1);
    else SetScrollBar(SB_VERT, 0, 1, 0);
}

void CSymbolsWnd::scrollBy(int delta)
{
    // When the grid reports no movement, neither the bar nor the picture is touched. Otherwise
    // UpdateWindow paints at once, so the rows keep up with a dragged thumb.
    if (!m_grid.ScrollBy(delta)) return;
    SetScrollBar(SB_VERT, m_grid.GetFirstRow(), m_grid.GetVisibleRows(), m_grid.GetTotalRows() - 1);
    Invalidate(false);
    UpdateWindow();
}

void CSymbolsWnd::OnVScroll(UINT code, UINT position, CWindow*)
{
    const int rows = m_grid.GetVisibleRows();
    switch (code) {
    case SB_LINEUP: scrollBy(-1); break;
    case SB_LINEDOWN: scrollBy(1); break;
    case SB_PAGEUP: scrollBy(-rows); break;
    case SB_PAGEDOWN: scrollBy(rows); break;
    // The thumb gives an absolute row while scrollBy wants a step: position 10 with first row 4
    // becomes 6.
    case SB_THUMBTRACK: scrollBy(static_cast<int>(position) - m_grid.GetFirstRow()); break;
    case SB_TOP: scrollBy(-m_grid.GetFirstRow()); break;
    case SB_BOTTOM: scrollBy(m_grid.GetLastFirstRow() - m_grid.GetFirstRow()); break;
    default: break;
    }
}

BOOL CSymbolsWnd::OnSetCursor(CWindow* window, UINT hitTest, UINT message)
{
    // The message carries no coordinates, so the cursor's position is fetched and converted to
    // client units before the hit test.
    const CPoint point = [this] {
        CPoint p = GetCursorPosition();
        ScreenToClient(&p);
        return p;
    }();
    int row = 0, column = 0;
    if (m_grid.HitTest(point, row, column)) {
        const int index = m_grid.GetIndex(row, column);
        if (index >= 0) {
            const char16_t ch = m_grid.GetSymbols()[index];
            if (m_grid.GetSelectableSymbols().Has(ch)) {
                // If the cursor cannot be loaded, control falls through to the base handling.
                // Returning 1 after setting it keeps the default from replacing it.
                if (HCURSOR cursor = LoadCursor(m_grid.GetSelection().Has(ch) ? DeselectCursor : SelectCursor)) {
                    Ostra::SetCursor(cursor);
                    return 1;
                }
            }
        }
    }
    return CWindow::OnSetCursor(window, hitTest, message);
}

void CSymbolsWnd::SetSymbols(const CUnicodeString& symbols)
{
    if (!m_grid.SetSymbols(symbols) || !GetSafeHwnd()) return;
    setupScrollBar();
    Invalidate(false);
}

void CSymbolsWnd::SetSelection(const CUnicodeSet& selection)
{
    // The grid returns a set, and an empty one means there is nothing to repaint or report. Before
    // the window exists the grid still takes the selection, but OnSelectionChanged is not called.
    if (m_grid.SetSelection(selection).IsEmpty() || !GetSafeHwnd()) return;
    Invalidate(false);
    UpdateWindow();
    OnSelectionChanged();
}

void CSymbolsWnd::SetSymbolsFont(const CUnicodeString& face, int points)
{
    // The requested size is kept, not the capped one, so OnSize can work out the cap again and a
    // larger window gets a larger font.
    m_face = face;
    m_points = points;
    m_font.DeleteObject();
    if (face.IsEmpty() || points <= 0) m_hasFont = m_font.CreateDefaultGuiFont();
    else {
        // Not taller than a cell less two pixels.
        const CRect cell = m_grid.GetCellRect(0, 0);
        // Converts pixels to points: a cell 26 pixels high at 96 dpi gives 24 * 72 / 96 = 18
        // points. Both max calls guard very small cells and a zero dpi.
        const int cellPoints = std::max(1, (cell.Height() - 2) * 72 / std::max(1, GetScreenDpi()));
        // Windows limits a face name to 32 characters including the terminating null, hence 31.
        m_hasFont = m_font.CreatePointFont(face.Left(31), std::min(points, cellPoints), FW_NORMAL);
    }
    if (GetSafeHwnd()) Invalidate(false);
}

// Reports the background as erased, because OnPaint fills the whole client area itself; a separate
// erase would flicker.
BOOL CSymbolsWnd::OnEraseBkgnd(CDC*) { return 1; }

void CSymbolsWnd::OnSize(UINT, int cx, int cy)
{
    // The grid must learn the new size before the font is remade, since the font's cap is read
    // from the cell height.
    m_grid.SetClientSize(cx, cy, 0);
    if (!m_face.IsEmpty()) SetSymbolsFont(m_face, m_points);
    Invalidate(false);
}

void CSymbolsWnd::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
    dc.FillSolidRect(client, window);
    if (m_hasFont) dc.SelectObject(&m_font);
    const int width = m_grid.GetCellAreaWidth(), height = m_grid.GetCellAreaHeight();
    const int rows = m_grid.GetVisibleRows(), columns = m_grid.GetColumns();
    CPen gridPen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc.SelectObject(&gridPen);
    for (int i = 0; i <= rows; i++) {
        // Lines are computed from the total height, so rounding is spread over the rows instead of
        // adding up. A height of 100 with 7 rows gives 0, 14, 28, 42, 57, 71, 85 and 100.
        dc.MoveTo(0, i * height / rows);
        dc.LineTo(width, i * height / rows);
    }
    for (int i = 0; i <= columns; i++) {
        dc.MoveTo(i * width / columns, 0);
        dc.LineTo(i * width / columns, height);
    }
    // The grid pen has to leave the device context before it is destroyed; the dotted pen below is
    // taken out for the same reason.
    dc.SelectObject(old);
    dc.SetBkMode(TRANSPARENT);
    const int textHeight = dc.GetTextHeight();
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++) {
            CRect cell = m_grid.GetCellRect(r, c);
            const int index = m_grid.GetIndex(r, c);
            if (index < 0) continue;
            const char16_t ch = m_grid.GetSymbols()[index];
            const bool selected = m_grid.GetSelection().Has(ch);
            if (selected) dc.FillSolidRect(cell, GetSysColor(COLOR_HIGHLIGHT));
            const bool selectable = m_grid.GetSelectableSymbols().Has(ch);
            // Selection decides the colour first; an unselected character outside the selectable
            // set is drawn grey.
            dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : selectable ? text : GetSysColor(COLOR_GRAYTEXT));
            const CUnicodeString glyph(std::u16string_view(&ch, 1));
            const CSize size = dc.GetTextExtent(glyph);
            dc.TextOut(cell.left + (cell.Width() - size.cx) / 2, cell.top + (cell.Height() - textHeight - 1) / 2, glyph);
        }
    }
    // The focus row counts from the top of all symbols, so the first visible row is subtracted.
    // The result can be negative or past the last visible row, and then no focus rectangle is
    // drawn.
    const int focusRow = m_grid.GetFocusRow() - m_grid.GetFirstRow();
    if (GetFocus() == this && !m_grid.IsDragging() && focusRow >= 0 && focusRow < rows) {
        CRect focus = m_grid.GetCellRect(focusRow, m_grid.GetFocusColumn());
        dc.DrawFocusRect(focus);
    }
    const CRect band = m_grid.GetBand();
    if (!band.IsRectEmpty()) {
        CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
        dc.SelectObject(&dotted);
        const CPoint corners[5] = {{band.left, band.top}, {band.right, band.top}, {band.right, band.bottom},
            {band.left, band.bottom}, {band.left, band.top}};
        dc.Polyline(corners, 5);
        dc.SelectObject(old);
    }
}

// Callers pass whether the state really differs from their earlier copy, so the callbacks do not
// fire for input that changed nothing. The scroll bar and repaint request come first, then
// selection, then focus.
void CSymbolsWnd::afterChange(bool selectionChanged, bool focusChanged)
{
    // The focus may have scrolled the grid.
    if (GetScrollPos(SB_VERT) != m_grid.GetFirstRow()) setupScrollBar();
    Invalidate(false);
    if (selectionChanged) OnSelectionChanged();
    if (focusChanged) OnFocusSymbolChanged(m_grid.GetFocusIndex());
}

void CSymbolsWnd::OnKeyDown(UINT key, UINT repeat, UINT)
{
    const CUnicodeSet before = m_grid.GetSelection();
    const int focusRow = m_grid.GetFocusRow(), focusColumn = m_grid.GetFocusColumn();
    bool handled = false;
    const bool done = m_grid.OnKey(key, static_cast<int>(repeat), handled);
    // A key ends a mouse drag that holds the capture. The release brings OnCaptureChanged, which
    // cancels the drag if the grid is still in one.
    if (GetCapture() == this) ReleaseCapture();
    if (!handled) {
        Default();
        return;
    }
    if (!done) MessageBeep(MB_ICONHAND);
    afterChange(!(before == m_grid.GetSelection()),
        focusRow != m_grid.GetFocusRow() || focusColumn != m_grid.GetFocusColumn());
}

void CSymbolsWnd::OnLButtonDown(UINT, CPoint point)
{
    // Taking the focus first lets the control that had it finish its own work, such as
    // CLettersRichEdit rewriting its text, before the selection changes.
    SetFocus();
    const CUnicodeSet before = m_grid.GetSelection();
    const int focusRow = m_grid.GetFocusRow(), focusColumn = m_grid.GetFocusColumn();
    bool hit = false;
    const bool started = m_grid.StartDrag(point, hit);
    if (!hit) return;
    if (!started) MessageBeep(MB_ICONHAND);
    else if (m_grid.IsDragging()) SetCapture();
    afterChange(!(before == m_grid.GetSelection()),
        focusRow != m_grid.GetFocusRow() || focusColumn != m_grid.GetFocusColumn());
}

void CSymbolsWnd::OnMouseMove(UINT flags, CPoint point)
{
    const CUnicodeSet before = m_grid.GetSelection();
    const int focusRow = m_grid.GetFocusRow(), focusColumn = m_grid.GetFocusColumn();
    int r = 0, c = 0;
    // Hovering moves the focus even with no button down. The hit test gives a visible row and
    // MoveFocus wants an absolute one: visible row 2 with first row 10 is row 12.
    if (m_grid.HitTest(point, r, c) || m_grid.IsDragging()) m_grid.MoveFocus(r + m_grid.GetFirstRow(), c);
    if (m_grid.IsDragging()) {
        // A drag without the left button down means the release was never delivered, so the drag
        // is cancelled rather than continued.
        if (flags & MK_LBUTTON) m_grid.DragTo(point);
        else endDrag();
    }
    const bool focusChanged = focusRow != m_grid.GetFocusRow() || focusColumn != m_grid.GetFocusColumn();
    const bool selectionChanged = !(before == m_grid.GetSelection());
    // During a drag the repaint is needed even when selection and focus stay the same, because the
    // band follows the pointer.
    if (focusChanged || selectionChanged || m_grid.IsDragging()) afterChange(selectionChanged, focusChanged);
}

void CSymbolsWnd::OnLButtonUp(UINT, CPoint)
{
    if (!m_grid.IsDragging()) return;
    // The drag is finished before the capture is released. In the other order OnCaptureChanged
    // would still find it running and cancel it.
    m_grid.FinishDrag();
    if (GetCapture() == this) ReleaseCapture();
    Invalidate(false);
}

void CSymbolsWnd::endDrag()
{
    if (!m_grid.IsDragging()) return;
    const CUnicodeSet before = m_grid.GetSelection();
    // Cancelling first makes the nested call from OnCaptureChanged return at its first check, so
    // the drag is not ended twice.
    m_grid.CancelDrag();
    if (GetCapture() == this) ReleaseCapture();
    afterChange(!(before == m_grid.GetSelection()), false);
}

BOOL CSymbolsWnd::OnMouseWheel(UINT flags, short delta, CPoint)
{
    if ((flags & (MK_SHIFT | MK_CONTROL)) != 0 || !m_grid.IsScrollEnabled()) return 0;
    const UINT lines = GetWheelScrollLines();
    const int page = m_grid.GetVisibleRows();
    // The value 0xFFFFFFFF is the system setting for scrolling a page per notch. Otherwise one
    // notch of 120 with 3 lines gives -3 rows, since turning the wheel forward moves towards the
    // top.
    int rows = lines == 0xFFFFFFFF ? (delta > 0 ? -page : page) : -delta * static_cast<int>(lines) / 120;
    rows = std::min(rows, page);
    scrollBy(rows);
    return 1;
}

void CSymbolsWnd::OnSetFocus(CWindow*) { Invalidate(false); }

void CSymbolsWnd::OnKillFocus(CWindow*)
{
    endDrag();
    Invalidate(false);
}

void CSymbolsWnd::OnCaptureChanged(CWindow* window)
{
    // Capture passing to this same window is no reason to drop the drag.
    if (window != this) endDrag();
}

CAlphabetPartsEditorDlg* CSymbolsDlgMainWnd::editor() const
{
    // Works only as a child of the editor dialog; another parent, or none, is an internal error.
    auto* dialog = dynamic_cast<CAlphabetPartsEditorDlg*>(GetParent());
    if (dialog == nullptr) TOBJ_INTERNAL_ERROR();
    return dialog;
}

void CSymbolsDlgMainWnd::OnFocusSymbolChanged(int index) { editor()->OnGridFocusChanged(index); }
void CSymbolsDlgMainWnd::OnSelectionChanged() { editor()->OnGridSelectionChanged(); }

BEGIN_MESSAGE_MAP(CCurCharWnd, CWindow)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

bool CCurCharWnd::Create(const CRect& rect, UINT id, CWindow* parent)
{
    const char* windowClass = RegisterWindowClass(0, nullptr, -1, "CurCharWndClass");
    return CreateEx(0, windowClass, CUnicodeString(), WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// The size is capped by the window's height: 66 pixels at 96 dpi allow 64 * 72 / 96 = 48 points.
// Before the window exists the cap is 24, and a size of zero or less also asks for 24.
void CCurCharWnd::SetCharFont(const CUnicodeString& face, int points)
{
    m_font.DeleteObject();
    // Not taller than the window less its frame.
    const int fitting = GetSafeHwnd() ? std::max(1, (GetClientRect().Height() - 2) * 72 / std::max(1, GetScreenDpi())) : 24;
    m_font.CreatePointFont(face, std::min(points > 0 ? points : 24, fitting), FW_NORMAL);
    if (GetSafeHwnd()) Invalidate(false);
}

void CCurCharWnd::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    CPen frame(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CPen* old = dc.SelectObject(&frame);
    // The right and bottom edges of a rectangle lie just outside it, so one pixel is taken off to
    // keep the frame visible.
    const CPoint box[5] = {{client.left, client.top}, {client.right - 1, client.top}, {client.right - 1, client.bottom - 1},
        {client.left, client.bottom - 1}, {client.left, client.top}};
    dc.Polyline(box, 5);
    dc.SelectObject(old);
    auto* dialog = dynamic_cast<CAlphabetPartsEditorDlg*>(GetParent());
    if (dialog == nullptr) TOBJ_INTERNAL_ERROR();
    // No copy of the character is kept here, so a new one appears only after this window is
    // invalidated.
    const char16_t ch = dialog->GetCurrentChar();
    if (m_font.IsValid()) dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const CUnicodeString glyph(std::u16string_view(&ch, 1));
    const CSize size = dc.GetTextExtent(glyph);
    dc.TextOut((client.Width() - size.cx) / 2, (client.Height() - size.cy - 1) / 2, glyph);
}

BEGIN_MESSAGE_MAP(CLettersRichEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

bool CLettersRichEdit::Setup(UINT id, CWindow* parent) { return SubclassDlgItem(id, parent); }

bool CLettersRichEdit::PreTranslateMessage(MSG* msg)
{
    // The high bit of GetKeyState tells that Ctrl is down. Returning true consumes the key, so it
    // reaches neither the edit nor the dialog's tab handling.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        MessageBeep(MB_ICONHAND);
        return true;
    }
    return CEdit::PreTranslateMessage(msg);
}

void CLettersRichEdit::OnKillFocus(CWindow* newWindow)
{
    // A read-only text is left as it is, and an already normal one is not set again, which avoids
    // a needless change notification. The base handling runs last, when the text is in its final
    // form.
    if (!IsReadOnly()) {
        const CUnicodeString text = GetWindowText();
        const CUnicodeString normal = NormaliseLetters(text);
        if (!(normal == text)) SetWindowText(normal);
    }
    CEdit::OnKillFocus(newWindow);
}
