/*
 * Holds up to three pieces of mouse feedback and works out which area to repaint when one of them
 * changes. A setter takes GetBounds before and after its change and returns the union, so that the
 * old feedback is wiped in the same repaint that shows the new. Draw changes no state, so a paint
 * may be repeated at will.
 */
#include "ostra/CFeedbackOverlay.h"

#include <algorithm>

#include "ostra/CBrush.h"
#include "ostra/CDC.h"

namespace Ostra {

namespace {
CRect unionOf(const CRect& a, const CRect& b)
{
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    CRect r;
    r.UnionRect(a, b);
    return r;
}

CRect lineBounds(CPoint from, CPoint to, int width)
{
    // The margin gives a level or upright line a rectangle that is not empty; unionOf would drop
    // it otherwise. From (10,20) to (30,20) at width 1 the result is (9,19,32,22).
    const int w = std::max(1, width);
    return CRect(std::min(from.x, to.x) - w, std::min(from.y, to.y) - w, std::max(from.x, to.x) + w + 1,
        std::max(from.y, to.y) + w + 1);
}
} // namespace

CRect CFeedbackOverlay::SetRubberBand(const CRect& rect, COLORREF color)
{
    const CRect before = GetBounds();
    CRect r = rect;
    // A drag up or to the left gives swapped corners, so they are put in order before the
    // comparison and the drawing.
    r.NormalizeRect();
    if (m_band && m_band->rect == r && m_band->color == color) return CRect();
    m_band = CBand{r, color};
    return unionOf(before, GetBounds());
}

CRect CFeedbackOverlay::SetDropLine(CPoint from, CPoint to, const CPen& pen)
{
    const CRect before = GetBounds();
    m_line = CLine{from, to, pen};
    return unionOf(before, GetBounds());
}

CRect CFeedbackOverlay::SetDropMark(const CRect& rect, COLORREF color)
{
    const CRect before = GetBounds();
    m_mark = CBand{rect, color};
    return unionOf(before, GetBounds());
}

CRect CFeedbackOverlay::Clear()
{
    const CRect before = GetBounds();
    m_band.reset();
    m_line.reset();
    m_mark.reset();
    return before;
}

CRect CFeedbackOverlay::GetBounds() const
{
    CRect r;
    if (m_band) r = unionOf(r, m_band->rect);
    if (m_mark) r = unionOf(r, m_mark->rect);
    if (m_line) r = unionOf(r, lineBounds(m_line->from, m_line->to, m_line->pen.GetWidth()));
    return r;
}

void CFeedbackOverlay::Draw(CDC& dc) const
{
    if (m_mark) {
        CBrush brush(m_mark->color);
        dc.FrameRect(m_mark->rect, &brush);
    }
    if (m_band && !m_band->rect.IsRectEmpty()) {
        CBrush brush(m_band->color);
        dc.FrameRect(m_band->rect, &brush);
    }
    if (m_line) {
        CPen pen = m_line->pen;
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_line->from.x, m_line->from.y);
        dc.LineTo(m_line->to.x, m_line->to.y);
        // The pen is a local copy, so the old one must be selected again before the copy goes out
        // of scope.
        dc.SelectObject(old);
    }
}

} // namespace Ostra
