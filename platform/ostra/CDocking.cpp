/*
 * Arranges panes around a work area by cutting each visible pane off the remaining rectangle in
 * the order of m_panes. The windows are held by plain pointer and not owned, so a pane must be
 * removed before its object goes away.
 */
#include "ostra/CDocking.h"

#include <algorithm>

#include "ostra/CWindow.h"
#include "teppaobj/CException.h"

namespace Ostra {

void CDocking::AddDockedPane(CWindow* pane, int position, UINT flags)
{
    TOBJ_PRESUME(pane != nullptr && position >= DockTop && position <= DockRight);
    // Docking a pane again moves it to the end of the order, innermost, instead of listing it
    // twice.
    RemoveDockedPane(pane);
    m_panes.push_back({pane, position, flags});
}

void CDocking::RemoveDockedPane(CWindow* pane)
{
    m_panes.erase(std::remove_if(m_panes.begin(), m_panes.end(), [pane](const CDockedPane& p) { return p.window == pane; }),
        m_panes.end());
}

CSize CDocking::GetMinimumClientSize() const
{
    const CSize work = GetMinimumWindowSize(m_workArea);
    if (work.cx <= 0 && work.cy <= 0) return {};
    // A work area of 400 by 300 with a top pane 30 high and a left pane 120 wide gives 520 by 330.
    CSize size = work;
    for (const CDockedPane& p : m_panes) {
        if (p.window->GetSafeHwnd() == nullptr || !(p.window->GetStyle() & WS_VISIBLE)) continue;
        const CRect own = p.window->GetWindowRect();
        if (p.position == DockTop || p.position == DockBottom) size.cy += own.Height();
        else size.cx += own.Width();
    }
    return size;
}

void CDocking::LayoutDocking(const CRect& client)
{
    CRect rest = client;
    for (const CDockedPane& p : m_panes) {
        if (p.window->GetSafeHwnd() == nullptr || !(p.window->GetStyle() & WS_VISIBLE)) continue;
        const CRect own = p.window->GetWindowRect();
        CRect place;
        switch (p.position) {
        case DockTop:
            // The clamp keeps the rest from turning inside out: with 20 rows left, a pane 30 high
            // gets 20 and the rest is empty.
            place = CRect(rest.left, rest.top, rest.right, std::min(rest.bottom, rest.top + own.Height()));
            rest.top = place.bottom;
            break;
        case DockBottom:
            place = CRect(rest.left, std::max(rest.top, rest.bottom - own.Height()), rest.right, rest.bottom);
            rest.bottom = place.top;
            break;
        case DockLeft:
            place = CRect(rest.left, rest.top, std::min(rest.right, rest.left + own.Width()), rest.bottom);
            rest.left = place.right;
            break;
        default:
            place = CRect(std::max(rest.left, rest.right - own.Width()), rest.top, rest.right, rest.bottom);
            rest.right = place.left;
            break;
        }
        p.window->MoveWindow(place, true);
    }
    // Placed last, when the rest is final.
    if (m_workArea && m_workArea->GetSafeHwnd()) m_workArea->MoveWindow(rest, true);
}

} // namespace Ostra
