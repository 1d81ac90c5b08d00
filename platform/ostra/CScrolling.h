#pragma once
// Scrolling for a window class that derives from both a window and CScrolling: a document of a
// total size seen through the client area, with scroll bars, line and page steps, the wheel, and
// PrepareDC that shifts drawing by the scroll position. The window's scroll messages
// (WM_HSCROLL, WM_VSCROLL, WM_MOUSEWHEEL) reach OnScroll when its own map does not take them.
#include "ostra/OstraDefs.h"

namespace Ostra {

class CDC;
class CWindow;

class CScrolling {
public:
    virtual ~CScrolling() = default;

    // The document size; the page step (a dimension below 2: the client size) and the line
    // step (0: a tenth of the page).
    void SetScrollSizes(CSize total, CSize page = CSize(), CSize line = CSize());
    CSize GetTotalSize() const { return m_total; }
    CSize GetPageSize() const;
    CSize GetLineSize() const;

    // The document point at the client area's top-left corner.
    CPoint GetScrollPosition() const { return m_position; }
    // Moves to the position, kept inside the document.
    void ScrollToPosition(CPoint position);
    // Shifts the document view by `delta`; with `update` the window is repainted at once.
    // False when nothing moved.
    virtual bool OnScrollBy(CSize delta, bool update = true);
    // A scroll bar action (SB_ codes; the low byte for the horizontal bar, the high byte for the
    // vertical, 0xFF for none). With doScroll false only tells whether it would scroll.
    virtual bool OnScroll(UINT scrollCode, UINT position, bool doScroll = true);
    // Shifts drawing by the scroll position.
    void PrepareDC(CDC* dc) const;
    // Brings the scroll bars in line with the sizes (also after the window changes size).
    void UpdateScrollBars();

    // Dispatch of the window's scroll messages; true when handled.
    bool HandleScrollMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    CWindow* window() const;
    CPoint clamp(CPoint p) const;
    CSize m_total;
    CSize m_page;
    CSize m_line;
    CPoint m_position;
};

} // namespace Ostra
