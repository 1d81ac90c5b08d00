/*
 * Turns a press, the mouse moves after it and the release into one edit of a box or of a
 * relation's offset. The press picks the kind of edit and keeps the start point; each move
 * rebuilds the feedback from the box's unchanged outline or the saved band, and the box itself is
 * moved or reshaped at the release at the earliest. Points, threshold and shapes are in layout
 * dots. The release leaves the operation idle, with the result of a relation drag still there to
 * be read.
 */
#include "Layout/CBoxEditOperation.h"

#include <cstdlib>

#include "Layout/CPageLayers.h"
#include "Layout/CTemplateObjectBox.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {
CBoxRegion RegionOfRect(const CRect& r) { return CBoxRegion(CArray<int>{r.left, r.top, r.right, r.bottom}); }
} // namespace

// Even places in the coordinate list hold x and odd ones y, so an offset of (5, 2) turns 0, 0, 10,
// 20 into 5, 2, 15, 22.
CBoxRegion OffsetRegion(const CBoxRegion& region, CSize offset)
{
    CArray<int> c = region.GetCoordinates();
    for (int k = 0; k < c.Size(); k++) c[k] += k % 2 == 0 ? offset.cx : offset.cy;
    return CBoxRegion(c);
}

bool CBoxEditOperation::Press(CBoxPresentation* box, CPoint point, CSize tolerance, CSize threshold)
{
    Cancel();
    if (!box || !box->IsActive()) return false;
    const CBoxRegion& outline = box->GetLayoutRegion();
    const auto* objectBox = dynamic_cast<const CTemplateObjectBox*>(box);
    const int relation = objectBox ? objectBox->HitTestRelation(point, tolerance) : -1;
    // The relation band goes first, so its edge can be dragged even on a read-only box. The
    // outline goes before the inside, so a press just inside an edge drags that edge and not the
    // whole box.
    if (relation >= 0) {
        m_kind = EK_Relation;
        m_relationIndex = relation;
        m_band = objectBox->GetRelationBand((*box->GetPage()->GetView()->GetHighlightedRelations())[relation]);
    } else if (box->IsReadOnly()) {
        return false;
    } else if (outline.HitTest(point, tolerance) != CBoxRegion::BP_None) {
        m_kind = EK_Outline;
    } else if (box->ContainsPoint(point)) {
        m_kind = EK_Move;
    } else {
        return false;
    }
    m_box = box;
    m_pageDots = box->GetPage()->Coordinates().ImageRectToLayout(box->GetPage()->GetImageRect());
    m_start = m_last = point;
    m_tolerance = tolerance;
    m_threshold = threshold;
    m_feedback = m_kind == EK_Relation ? RegionOfRect(m_band) : outline;
    m_state = OS_Pressed;
    return true;
}

CPoint CBoxEditOperation::clamp(CPoint p) const
{
    // std::clamp is undefined when its low bound is above the high one, so an empty page rectangle
    // leaves the point as it is.
    if (m_pageDots.IsRectEmpty()) return p;
    return {std::clamp(p.x, m_pageDots.left, m_pageDots.right), std::clamp(p.y, m_pageDots.top, m_pageDots.bottom)};
}

bool CBoxEditOperation::MoveTo(CPoint point)
{
    if (m_state == OS_Idle) return false;
    point = clamp(point);
    if (m_state == OS_Pressed) {
        // One axis past the threshold is enough: with 4 on both, a move of 4 is still a click and
        // 5 starts the drag. From then on this test is skipped, so the feedback can follow the
        // mouse back to its start.
        if (std::abs(point.x - m_start.x) <= m_threshold.cx && std::abs(point.y - m_start.y) <= m_threshold.cy) return false;
        m_state = OS_Dragging;
    }
    if (point == m_last) return false;
    m_last = point;
    // Each step starts again from the box's own outline, so the feedback never drifts.
    const CBoxRegion& outline = m_box->GetLayoutRegion();
    if (m_kind == EK_Relation) {
        CRect band = m_band;
        switch (relation().Type) {
        case 0: band.right = point.x; break;
        case 1: band.left = point.x; break;
        case 2: band.bottom = point.y; break;
        default: band.top = point.y; break;
        }
        band.NormalizeRect();
        m_feedback = RegionOfRect(band);
    } else if (m_kind == EK_Move) {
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
    if (m_state == OS_Dragging && m_kind == EK_Relation) {
        const CRelation edited = relation();
        const int index = m_relationIndex;
        const CRect band = m_feedback.GetBoundingRect();
        const int offset = static_cast<const CTemplateObjectBox*>(m_box.Ptr())->ApplyRelationRect(edited, band);
        // Cancel clears the box, the feedback and the index. The relation and the band are
        // therefore read before it, and the index is put back after it for GetRelationIndex.
        Cancel();
        m_relationIndex = index;
        m_relationOffset = offset;
        return true;
    }
    // A drag that ends on the outline it began with counts as a click and writes nothing.
    const bool dragged = m_state == OS_Dragging && m_kind != EK_Relation && m_feedback != m_box->GetLayoutRegion();
    TObj::CPtr<CBoxPresentation> box = m_box;
    const CPoint start = m_start, last = m_last;
    const CBoxRegion feedback = m_feedback;
    const TKind kind = m_kind;
    // The operation is idle again before the box is changed, so the edit below works on local
    // copies.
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

const CRelation& CBoxEditOperation::relation() const
{
    const IPageView* view = m_box->GetPage()->GetView();
    TOBJ_PRESUME(view && view->GetHighlightedRelations() && m_relationIndex < view->GetHighlightedRelations()->Size());
    return (*view->GetHighlightedRelations())[m_relationIndex];
}

void CBoxEditOperation::Cancel()
{
    m_relationIndex = -1;
    m_box = nullptr;
    m_state = OS_Idle;
    m_feedback = CBoxRegion();
}
