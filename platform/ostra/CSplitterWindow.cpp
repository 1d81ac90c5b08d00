/*
 * Lays out two panes beside a sash and lets the mouse move it. The stored ratio or second size
 * becomes a pixel length in firstLength; sashRect builds on that, and both RecalcLayout and the
 * mouse handlers use it, so layout and hit testing agree. The setters for panes, flags and sizes
 * store a value and call RecalcLayout, and a drag writes back the same ratio or size. Each layout
 * records which panes were shown, and OnIdleUpdate compares that with the present state to notice
 * a pane shown or hidden elsewhere. The panes are plain pointers that are not deleted here, so
 * they must stay valid until replaced.
 */
#include "ostra/CSplitterWindow.h"

#include <algorithm>

#include "ostra/CDC.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include "teppaobj/CException.h"

namespace Ostra {

BEGIN_MESSAGE_MAP(CSplitterWindow, CFrameWindow)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_GETMINMAXINFO, &CSplitterWindow::OnGetMinMaxInfo)
END_MESSAGE_MAP()

int CSplitterWindow::GetSashSize() { return 5; }

bool CSplitterWindow::CreateSplitter(CWindow* parent, UINT flags, DWORD style, const CRect& rect, UINT id)
{
    TOBJ_PRESUME(parent != nullptr);
    if (!CreateFrame({}, style | WS_CHILD, rect, parent, id)) return false;
    // Comes after creation because RecalcLayout does nothing while there is no window handle.
    SetFlags(flags);
    return true;
}

void CSplitterWindow::SetFlags(UINT flags)
{
    m_flags = flags;
    // Only the sash shows of the splitter itself, so its own cursor is the sash's.
    CWindow::SetCursor(LoadStandardCursor(IsSideBySide() ? IDC_SIZEWE : IDC_SIZENS));
    RecalcLayout();
}

void CSplitterWindow::SetPanes(CWindow* first, CWindow* second)
{
    m_first = first;
    m_second = second;
    RecalcLayout();
}

void CSplitterWindow::SetFirstPane(CWindow* pane) { SetPanes(pane, m_second); }
void CSplitterWindow::SetSecondPane(CWindow* pane) { SetPanes(m_first, pane); }

void CSplitterWindow::Interchange()
{
    const CRect client = GetClientRect();
    const int room = std::max(0, (IsSideBySide() ? client.Width() : client.Height()) - GetSashSize());
    // Measured before the swap, since firstLength depends on which pane is first through the least
    // lengths.
    const int first = firstLength(room);
    std::swap(m_first, m_second);
    // The pane now second keeps the length it had.
    if (room > 0) {
        // In a room of 400 with a first pane of 100, the second size becomes 100, or the ratio
        // 300/400. With no room the stored values stay, as a ratio over 0 has no value.
        if (m_flags & SPLIT_FIXED_SECOND) m_secondSize = first;
        else m_ratio = TObj::rational(room - first, room);
    }
    RecalcLayout();
}

void CSplitterWindow::SetSplitRatio(const TObj::rational& ratio)
{
    TOBJ_PRESUME(ratio >= TObj::rational(0) && ratio <= TObj::rational(1));
    m_ratio = ratio;
    RecalcLayout();
}

void CSplitterWindow::SetSecondSize(int size)
{
    TOBJ_PRESUME(size >= 0);
    m_secondSize = size;
    RecalcLayout();
}

void CSplitterWindow::SetLeastPaneLengths(int first, int second)
{
    TOBJ_PRESUME(first >= 0 && second >= 0);
    m_leastFirst = first;
    m_leastSecond = second;
    RecalcLayout();
}

void CSplitterWindow::SetActivePane(CWindow* pane)
{
    TOBJ_PRESUME(pane == nullptr || pane == m_first || pane == m_second);
    m_active = pane;
}

bool CSplitterWindow::isShown(const CWindow* pane) const
{
    // Reads the pane's own style bit, so a pane counts as shown even while a window above it is
    // hidden.
    return pane && pane->GetSafeHwnd() && (pane->GetStyle() & WS_VISIBLE);
}

int CSplitterWindow::leastLength(CWindow* pane) const
{
    if (!isShown(pane)) return 0;
    const CSize least = GetMinimumWindowSize(pane);
    const int own = pane == m_first ? m_leastFirst : pane == m_second ? m_leastSecond : 0;
    // The larger of the two demands wins: a pane that asks for 80 with 120 set for it gets 120.
    return std::max(IsSideBySide() ? least.cx : least.cy, own);
}

int CSplitterWindow::firstLength(int room) const
{
    // A second size of 150 in a room of 500 leaves 350 for the first pane. In a room of 100 it
    // gives -50, which the last clamp turns into 0.
    int first = (m_flags & SPLIT_FIXED_SECOND) ? room - m_secondSize : static_cast<int>(m_ratio.Scale(room));
    // The ratio stays as the user left it; the panes' least sizes only bend where it falls.
    const int leastFirst = leastLength(m_first), leastSecond = leastLength(m_second);
    // The least lengths count only when both fit, which also keeps the bounds of std::clamp in
    // order. With 120 and 200, a room of 500 holds the first pane between 120 and 300, while a
    // room of 300 ignores both.
    if ((leastFirst > 0 || leastSecond > 0) && leastFirst + leastSecond <= room) first = std::clamp(first, leastFirst, room - leastSecond);
    return std::clamp(first, 0, room);
}

LRESULT CSplitterWindow::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info == nullptr) return 0;
    const bool both = isShown(m_first) && isShown(m_second);
    const CSize first = isShown(m_first) ? GetMinimumWindowSize(m_first) : CSize();
    const CSize second = isShown(m_second) ? GetMinimumWindowSize(m_second) : CSize();
    // When neither pane asks for anything, the limits already in the structure stand.
    if (first.cx <= 0 && first.cy <= 0 && second.cx <= 0 && second.cy <= 0) return 0;
    const int sash = both ? GetSashSize() : 0;
    // Side by side, panes asking for 100x50 and 80x70 need 185x70: the widths add up with the sash
    // of 5, and the larger height counts.
    CSize least = IsSideBySide() ? CSize(first.cx + second.cx + sash, std::max(first.cy, second.cy))
                                 : CSize(std::max(first.cx, second.cx), first.cy + second.cy + sash);
    // The splitter's own border, if any.
    least.cx += GetWindowRect().Width() - GetClientRect().Width();
    least.cy += GetWindowRect().Height() - GetClientRect().Height();
    info->ptMinTrackSize = CPoint(least.cx, least.cy);
    return 0;
}

CRect CSplitterWindow::sashRect() const
{
    const CRect client = GetClientRect();
    // The empty rectangle holds no point, so no drag can start while a pane is missing or hidden.
    if (!isShown(m_first) || !isShown(m_second)) return {};
    const int length = IsSideBySide() ? client.Width() : client.Height();
    const int first = firstLength(std::max(0, length - GetSashSize()));
    return IsSideBySide() ? CRect(first, 0, first + GetSashSize(), client.bottom)
                          : CRect(0, first, client.right, first + GetSashSize());
}

void CSplitterWindow::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    const CRect client = GetClientRect();
    // Recorded for the one-pane and no-pane cases too; otherwise OnIdleUpdate would see a
    // difference and lay out again on each idle pass.
    m_firstShown = isShown(m_first);
    m_secondShown = isShown(m_second);
    if (m_firstShown && m_secondShown) {
        const CRect sash = sashRect();
        if (IsSideBySide()) {
            // A client width of 505 at a ratio of 1/2 gives the first pane 0 to 250, the sash 250
            // to 255 and the second pane 255 to 505, when no least length interferes.
            m_first->MoveWindow(CRect(0, 0, sash.left, client.bottom));
            m_second->MoveWindow(CRect(sash.right, 0, client.right, client.bottom));
        } else {
            m_first->MoveWindow(CRect(0, 0, client.right, sash.top));
            m_second->MoveWindow(CRect(0, sash.bottom, client.right, client.bottom));
        }
    } else if (m_firstShown) {
        m_first->MoveWindow(client);
    } else if (m_secondShown) {
        m_second->MoveWindow(client);
    }
    Invalidate(false);
}

void CSplitterWindow::OnIdleUpdate()
{
    CFrameWindow::OnIdleUpdate();
    if (isShown(m_first) != m_firstShown || isShown(m_second) != m_secondShown) RecalcLayout();
    CWindow* focus = GetFocus();
    // When the focus is in neither pane, m_active stays as it was, so OnSetFocus can return to the
    // pane last used.
    if (focus && m_first && IsDescendant(m_first, focus)) m_active = m_first;
    else if (focus && m_second && IsDescendant(m_second, focus)) m_active = m_second;
}

void CSplitterWindow::OnSetFocus(CWindow*)
{
    // The splitter takes no keys itself: the keyboard goes on to the pane it was last in, or to
    // the first shown, so that a pane brought up by a command answers its keys at once.
    CWindow* pane = isShown(m_active) ? m_active : isShown(m_first) ? m_first : isShown(m_second) ? m_second : nullptr;
    if (pane) pane->SetFocus();
}

void CSplitterWindow::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid()) return;
    wxDC& native = *dc.State().dc;
    native.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    native.Clear();
}

void CSplitterWindow::OnLButtonDown(UINT, CPoint point)
{
    const CRect sash = sashRect();
    if (!sash.PtInRect(point)) return;
    m_dragging = true;
    // Remembers where in the sash it was grabbed, so it does not jump to the pointer: pressed at
    // 252 with the sash at 250, the offset is 2, and a move to 302 puts the sash at 300.
    m_dragOffset = IsSideBySide() ? point.x - sash.left : point.y - sash.top;
    // Without the capture, moves and the button release outside the splitter would go to other
    // windows, the panes among them.
    SetCapture();
}

void CSplitterWindow::OnMouseMove(UINT, CPoint point)
{
    if (!m_dragging) return;
    const CRect client = GetClientRect();
    const int room = std::max(0, (IsSideBySide() ? client.Width() : client.Height()) - GetSashSize());
    if (room == 0) return;
    int first = std::clamp((IsSideBySide() ? point.x : point.y) - m_dragOffset, 0, room);
    // The ratio keeps where the panes' least lengths let the sash go, not where the mouse went
    // beyond them.
    const int leastFirst = leastLength(m_first), leastSecond = leastLength(m_second);
    if (leastFirst + leastSecond <= room) first = std::clamp(first, leastFirst, room - leastSecond);
    // Stores the result in whichever value firstLength reads for the present flags, so the layout
    // below puts the sash where the mouse left it.
    if (m_flags & SPLIT_FIXED_SECOND) m_secondSize = room - first;
    else m_ratio = TObj::rational(first, room);
    RecalcLayout();
    UpdateWindow();
}

void CSplitterWindow::OnLButtonUp(UINT, CPoint)
{
    if (!m_dragging) return;
    // Cleared before ReleaseCapture, since losing the capture brings WM_CAPTURECHANGED, whose
    // handler ends a drag as well.
    m_dragging = false;
    ReleaseCapture();
}

// Ends the drag when another window takes the capture and no button release arrives; the sash
// stays where the last move put it.
void CSplitterWindow::OnCaptureChanged(CWindow*) { m_dragging = false; }

} // namespace Ostra
