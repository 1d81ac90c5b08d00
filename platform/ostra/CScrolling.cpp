/*
 * Keeps a scroll position inside a document and shows it in the window's scroll bars. A bar
 * message becomes an SB_ code for OnScroll and a wheel turn becomes a number of lines; both end in
 * OnScrollBy, which stores the limited position, updates the bars and invalidates the window.
 * UpdateScrollBars limits the position again, so it has to run after the sizes or the client area
 * change.
 */
#include "ostra/CScrolling.h"

#include <algorithm>

#include "ostra/CDC.h"
#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"

namespace Ostra {

// Gives null unless the complete object also derives from CWindow; the callers then work with an
// empty client area or leave the window alone.
CWindow* CScrolling::window() const { return dynamic_cast<CWindow*>(const_cast<CScrolling*>(this)); }

void CScrolling::SetScrollSizes(CSize total, CSize page, CSize line)
{
    m_total = CSize(std::max(0, total.cx), std::max(0, total.cy));
    m_page = page;
    m_line = line;
    UpdateScrollBars();
}

CSize CScrolling::GetPageSize() const
{
    const CRect client = window() ? window()->GetClientRect() : CRect();
    return CSize(m_page.cx < 2 ? client.Width() : m_page.cx, m_page.cy < 2 ? client.Height() : m_page.cy);
}

CSize CScrolling::GetLineSize() const
{
    const CSize page = GetPageSize();
    // A page of 400 with no line step set gives steps of 40. The floor of 1 keeps a step moving
    // when the page is under 10 pixels.
    return CSize(m_line.cx > 0 ? m_line.cx : std::max(1, page.cx / 10), m_line.cy > 0 ? m_line.cy : std::max(1, page.cy / 10));
}

CPoint CScrolling::clamp(CPoint p) const
{
    const CRect client = window() ? window()->GetClientRect() : CRect();
    // A total of 1000 in a client width of 300 allows 0 to 700. A document smaller than the client
    // area allows 0 alone, and the bounds given to std::clamp stay in order.
    const int maxX = std::max(0, m_total.cx - client.Width());
    const int maxY = std::max(0, m_total.cy - client.Height());
    return CPoint(std::clamp(p.x, 0, maxX), std::clamp(p.y, 0, maxY));
}

void CScrolling::ScrollToPosition(CPoint position)
{
    const CPoint target = clamp(position);
    OnScrollBy(CSize(target.x - m_position.x, target.y - m_position.y), false);
}

bool CScrolling::OnScrollBy(CSize delta, bool update)
{
    // The sum is limited, not the delta: at 650 with a last position of 700, a delta of 100 moves
    // 50 and still returns true.
    const CPoint target = clamp(CPoint(m_position.x + delta.cx, m_position.y + delta.cy));
    if (target == m_position) return false;
    m_position = target;
    UpdateScrollBars();
    if (CWindow* w = window()) {
        w->Invalidate(false);
        if (update) w->UpdateWindow();
    }
    return true;
}

bool CScrolling::OnScroll(UINT scrollCode, UINT position, bool doScroll)
{
    const CSize page = GetPageSize();
    const CSize line = GetLineSize();
    auto step = [&](UINT code, int current, int lineStep, int pageStep, int total) -> int {
        switch (code) {
        case SB_LINEUP: return current - lineStep;
        case SB_LINEDOWN: return current + lineStep;
        case SB_PAGEUP: return current - pageStep;
        case SB_PAGEDOWN: return current + pageStep;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: return static_cast<int>(position);
        case SB_TOP: return 0;
        // The clamp after both steps brings this down to the last position.
        case SB_BOTTOM: return total;
        default: return current;
        }
    };
    const UINT horizontal = scrollCode & 0xff;
    const UINT vertical = (scrollCode >> 8) & 0xff;
    CPoint target = m_position;
    if (horizontal != 0xff) target.x = step(horizontal, m_position.x, line.cx, page.cx, m_total.cx);
    if (vertical != 0xff) target.y = step(vertical, m_position.y, line.cy, page.cy, m_total.cy);
    target = clamp(target);
    if (!doScroll) return target != m_position;
    return OnScrollBy(CSize(target.x - m_position.x, target.y - m_position.y), true);
}

void CScrolling::PrepareDC(CDC* dc) const
{
    if (dc) dc->SetViewportOrg(-m_position.x, -m_position.y);
}

void CScrolling::UpdateScrollBars()
{
    CWindow* w = window();
    wxWindow* native = Native(w);
    if (native == nullptr) return;
    // A smaller total or a larger client area can leave the old position out of range, so it is
    // limited before the bars get it.
    m_position = clamp(m_position);
    const CRect client = w->GetClientRect();
    if (native->HasFlag(wxHSCROLL))
        native->SetScrollbar(wxHORIZONTAL, m_position.x, client.Width(), std::max(m_total.cx, client.Width()));
    if (native->HasFlag(wxVSCROLL))
        native->SetScrollbar(wxVERTICAL, m_position.y, client.Height(), std::max(m_total.cy, client.Height()));
}

bool CScrolling::HandleScrollMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_HSCROLL:
        OnScroll(0xff00 | LOWORD(wParam), HIWORD(wParam), true);
        return true;
    case WM_VSCROLL:
        OnScroll(0x00ff | (static_cast<UINT>(LOWORD(wParam)) << 8), HIWORD(wParam), true);
        return true;
    case WM_MOUSEWHEEL: {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // A wheel delta of -120 gives 3 lines down, one of 120 gives -3, which is up.
        const int lines = -delta * 3 / WHEEL_DELTA;
        const CSize line = GetLineSize();
        if (LOWORD(wParam) & MK_SHIFT) OnScrollBy(CSize(lines * line.cx, 0), true);
        else OnScrollBy(CSize(0, lines * line.cy), true);
        return true;
    }
    default: return false;
    }
}

} // namespace Ostra
