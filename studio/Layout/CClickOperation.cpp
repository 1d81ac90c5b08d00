/*
 * Holds what the mouse operations share: the press, the tracked point, the page they belong to and
 * the conversions between document pixels, layout dots and image pixels. A drag fixes its page
 * when constructed, CanStart then tests the press, and each Track stores a clamped point from
 * which feedback, status text and rectangles are worked out on demand. The box drag keeps a second
 * pair of points in image pixels beside the document ones.
 */
#include "Layout/CClickOperation.h"

#include <algorithm>

#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;
using TObj::CUnicodeString;

// Three view pixels at the page's scale, so the reach of the mouse looks the same at every zoom; a
// conversion that comes to 0 is raised to one dot.
TObj::CSize GetHitTolerance(const CPageLayers& page)
{
    const int dots = std::max(ViewToLayoutValue(3, page.Coordinates().GetScale()), 1);
    return {dots, dots};
}

TObj::CSize GetImageTolerance(const CPageLayers& page)
{
    const CSize dots = GetHitTolerance(page);
    const int dpi = page.Coordinates().GetResolution();
    // A coarse page must never turn the tolerance into nothing.
    return {std::max(LayoutToImageValue(dots.cx, dpi), 1), std::max(LayoutToImageValue(dots.cy, dpi), 1)};
}

void AddFeedbackRect(CToolFeedback& feedback, const CRect& rect)
{
    CRect r = rect;
    r.NormalizeRect();
    // Clockwise from the top left. The first corner is not repeated, as the outlines count as
    // closed.
    feedback.Add(CArray<CPoint>{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
}

CRect GetFeedbackBounds(const CToolFeedback& feedback)
{
    CRect bounds;
    bool first = true;
    for (const CArray<CPoint>& outline : feedback)
        for (const CPoint& p : outline) {
            // The first point sets the bounds, since growing them from a zero rectangle would pull
            // in the origin: (10, 20) and (30, 5) give (10, 5, 30, 20), not (0, 0, 30, 20). Right
            // and bottom are the largest coordinates themselves, and no points leave the default
            // rectangle.
            if (first) bounds = CRect(p.x, p.y, p.x, p.y);
            else bounds = CRect(std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x), std::max(bounds.bottom, p.y));
            first = false;
        }
    return bounds;
}

namespace {
CPageLayers* PageOfPress(IToolView* view, CPoint point)
{
    CPageLayers* page = view->GetPageLayersAt(point);
    return page ? page : view->GetCurrentPageLayers();
}
} // namespace

// ---- Click ----

CClickOperation::CClickOperation(IToolView* view, CPoint point, int keys) : m_view(view), m_point(point), m_keys(keys)
{
    TOBJ_PRESUME(view);
}

CUnicodeString CClickOperation::GetStatusText() const
{
    CPageLayers* page = PageOfPress(m_view, m_point);
    if (!page) return {};
    return GetShellSettings().FormatUserUnitsPoint(page->Coordinates().ViewToLayout(m_point), false);
}

// ---- Drag ----

CDragOperation::CDragOperation(IToolView* view, CPoint point, int keys)
    : m_view(view), m_page(view ? PageOfPress(view, point) : nullptr), m_start(point), m_current(point), m_keys(keys)
{
    // The initializers run before this check, hence the null test on view in their list.
    TOBJ_PRESUME(view);
}

void CDragOperation::Track(CPoint point, int keys)
{
    // Changes only this method's copy, so an overriding Track still has the point as received.
    ClampPoint(point);
    m_current = point;
    m_keys = keys;
}

bool CDragOperation::CanStart()
{
    const CRect bounds = GetBounds();
    return bounds.PtInRect(m_start);
}

CPoint CDragOperation::ToLayout(CPoint point) const { return m_page ? m_page->Coordinates().ViewToLayout(point) : point; }

CRect CDragOperation::GetLayoutRect() const
{
    CRect r(ToLayout(m_start), ToLayout(m_current));
    r.NormalizeRect();
    return r;
}

CUnicodeString CDragOperation::GetStatusText() const
{
    const CRect r = GetLayoutRect();
    const CShellSettings& settings = GetShellSettings();
    return settings.FormatUserUnits(r.Width(), false) + u"x" + settings.FormatUserUnits(r.Height(), false);
}

void CDragOperation::GetFeedback(CToolFeedback& feedback) const
{
    // One pixel wider and taller, as a rectangle that includes its far edges.
    CRect r(m_start, m_current);
    // Normalizing first keeps the extra pixel at the right and bottom in any direction: (30, 20)
    // to (10, 5) gives (10, 5, 31, 21).
    r.NormalizeRect();
    AddFeedbackRect(feedback, CRect(r.left, r.top, r.right + 1, r.bottom + 1));
}

// Right and bottom themselves are allowed here, though CanStart refuses them: in bounds 0 to 100 a
// drag cannot start at 100, but 120 is tracked as 100. The inner max keeps the upper limit from
// falling below the lower, which std::clamp does not permit.
void CDragOperation::ClampPoint(CPoint& point)
{
    const CRect bounds = GetBounds();
    point.x = std::clamp(point.x, bounds.left, std::max(bounds.left, bounds.right));
    point.y = std::clamp(point.y, bounds.top, std::max(bounds.top, bounds.bottom));
}

CRect CDragOperation::GetBounds() { return m_view->GetStripBounds(); }

// ---- Drag over a page image ----

CBoxDragOperation::CBoxDragOperation(IToolView* view, CPoint point, int keys) : CDragOperation(view, point, keys)
{
    // The press is not clamped, so it may lie outside the image until CanStart has checked it.
    m_startImage = m_currentImage = ToImage(point);
}

CPoint CBoxDragOperation::ToImage(CPoint point) const
{
    return m_page ? m_page->Coordinates().LayoutToImage(m_page->Coordinates().ViewToLayout(point)) : point;
}

CPoint CBoxDragOperation::ImageToView(CPoint point) const
{
    return m_page ? m_page->Coordinates().LayoutToView(m_page->Coordinates().ImageToLayout(point)) : point;
}

void CBoxDragOperation::Track(CPoint point, int keys)
{
    CDragOperation::Track(point, keys);
    // The two current points can part: beyond the image, the document point follows the mouse up
    // to the strip's edge while the image point stops at the image's edge.
    CPoint image = ToImage(point);
    ClampImagePoint(image);
    m_currentImage = image;
}

bool CBoxDragOperation::CanStart()
{
    return m_page && CDragOperation::CanStart() && GetImageBounds().PtInRect(m_startImage);
}

// Lets x reach the full width, so that GetImageRect, with its right side excluded, can still cover
// the last column.
void CBoxDragOperation::ClampImagePoint(CPoint& point)
{
    const CRect bounds = GetImageBounds();
    point.x = std::clamp(point.x, bounds.left, std::max(bounds.left, bounds.right));
    point.y = std::clamp(point.y, bounds.top, std::max(bounds.top, bounds.bottom));
}

CRect CBoxDragOperation::GetImageBounds() { return m_page ? m_page->GetImageRect() : CRect(); }

CRect CBoxDragOperation::GetImageRect() const
{
    CRect r(m_startImage, m_currentImage);
    r.NormalizeRect();
    return r;
}
