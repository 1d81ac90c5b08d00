#include "Layout/CBoxEditOperation.h"

#include <cstdlib>

#include "Layout/CPageLayers.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

CBoxRegion OffsetRegion(const CBoxRegion& region, CSize offset)
{
    CArray<int> c = region.GetCoordinates();
    for (int k = 0; k < c.Size(); k++) c[k] += k % 2 == 0 ? offset.cx : offset.cy;
    return CBoxRegion(c);
}

bool CBoxEditOperation::Press(CBoxPresentation* box, CPoint point, CSize tolerance, CSize threshold)
{
    Cancel();
    if (!box || box->IsReadOnly() || !box->IsActive()) return false;
    const CBoxRegion& outline = box->GetLayoutRegion();
    if (outline.HitTest(point, tolerance) != CBoxRegion::BP_None) m_kind = EK_Outline;
    else if (box->ContainsPoint(point)) m_kind = EK_Move;
    else return false;
    m_box = box;
    m_pageDots = box->GetPage()->Coordinates().ImageRectToLayout(box->GetPage()->GetImageRect());
    m_start = m_last = point;
    m_tolerance = tolerance;
    m_threshold = threshold;
    m_feedback = outline;
    m_state = OS_Pressed;
    return true;
}

CPoint CBoxEditOperation::clamp(CPoint p) const
{
    if (m_pageDots.IsRectEmpty()) return p;
    return {std::clamp(p.x, m_pageDots.left, m_pageDots.right), std::clamp(p.y, m_pageDots.top, m_pageDots.bottom)};
}

bool CBoxEditOperation::MoveTo(CPoint point)
{
    if (m_state == OS_Idle) return false;
    point = clamp(point);
    if (m_state == OS_Pressed) {
        if (std::abs(point.x - m_start.x) <= m_threshold.cx && std::abs(point.y - m_start.y) <= m_threshold.cy) return false;
        m_state = OS_Dragging;
    }
    if (point == m_last) return false;
    m_last = point;
    // Each step starts again from the box's own outline, so the feedback never drifts.
    const CBoxRegion& outline = m_box->GetLayoutRegion();
    if (m_kind == EK_Move) {
        m_feedback = OffsetRegion(outline, point - m_start);
    } else {
        m_feedback = outline;
        m_feedback.DragOutline(m_start, m_tolerance, point);
    }
    return true;
}

bool CBoxEditOperation::Release(CPoint point)
{
    MoveTo(point);
    const bool dragged = m_state == OS_Dragging && m_feedback != m_box->GetLayoutRegion();
    TObj::CPtr<CBoxPresentation> box = m_box;
    const CPoint start = m_start, last = m_last;
    const CBoxRegion feedback = m_feedback;
    const TKind kind = m_kind;
    Cancel();
    if (!dragged) return false;
    if (kind == EK_Move) {
        const int dpi = box->GetPage()->Coordinates().GetResolution();
        box->Move(CSize(LayoutToImageValue(last.x - start.x, dpi), LayoutToImageValue(last.y - start.y, dpi)));
    } else {
        CArray<CRect> bands;
        feedback.GetBands(bands);
        box->SetRegion(bands);
    }
    return true;
}

void CBoxEditOperation::Cancel()
{
    m_box = nullptr;
    m_state = OS_Idle;
    m_feedback = CBoxRegion();
}
