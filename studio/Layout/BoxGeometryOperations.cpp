/*
 * Turns mouse drags on layout boxes into changes of their geometry. The resizing drags change a
 * working outline or rectangle in Track, which GetFeedback and GetStatusText then show, so the box
 * itself stays untouched while the mouse moves. Finish writes the result to the box, or hands a
 * relation's new offset to the view, and leaves alone a box that is no longer shown. The corner
 * insertion at the end is a click and does all its work in Begin.
 */
#include "Layout/BoxGeometryOperations.h"

#include <algorithm>

#include "Shared/CConnectedRegion.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;
using TObj::CSize;
using TObj::CUnicodeString;

int GetOutlinePartCursor(int part)
{
    // Indexed by the part code itself, so the order must follow the part codes of CBoxRegion.
    // CResizeOperation::GetCursor takes 0 for a cursor not yet found.
    static const int cursors[] = {138, 141, 139, 123, 0};
    TOBJ_PRESUME(part >= CBoxRegion::BP_HorizontalEdge && part <= CBoxRegion::BP_None);
    return cursors[part];
}

namespace {
CUnicodeString SizeText(const CRect& layoutRect)
{
    // An edge dragged past the opposite one leaves the rectangle turned round, with a negative
    // width or height; normalising the copy makes the text show positive sizes.
    CRect r = layoutRect;
    r.NormalizeRect();
    const CShellSettings& settings = GetShellSettings();
    return settings.FormatUserUnits(r.Width(), false) + u"x" + settings.FormatUserUnits(r.Height(), false);
}

void AddFeedbackOutline(CToolFeedback& feedback, CArray<CPoint>&& points)
{
    // An empty outline is dropped, so the feedback gets only outlines with points to draw.
    if (!points.IsEmpty()) feedback.Add(std::move(points));
}
} // namespace

// ---- Move ----

void CMoveOperation::collectMoved(CArray<CPtr<CBoxPresentation>>& boxes) const
{
    // Emptied before the page check, so that without a page the caller gets an empty list and not
    // its old contents.
    boxes.DeleteAll();
    if (!m_page) return;
    CArray<CPtr<CBoxPresentation>> all;
    // The set is not stored at the press: clamping, feedback and release each collect it again
    // from the state the boxes have at that moment.
    m_page->CollectBoxes(all, LF_Blocks | LF_Elements);
    for (const CPtr<CBoxPresentation>& box : all)
        if (box->IsActive() && !box->IsReadOnly()) boxes.Add(box);
}

// Limits the offset from the press, not the point itself. With boxes spanning 100 to 300 on an
// image that starts at 0, a drag by -150 would put the left edge at -50, so 50 is added back and
// the offset becomes -100.
void CMoveOperation::ClampImagePoint(CPoint& p)
{
    CArray<CPtr<CBoxPresentation>> boxes;
    collectMoved(boxes);
    // One rectangle for all the boxes moved, so that the one nearest an edge holds them all.
    CRect all;
    for (const CPtr<CBoxPresentation>& box : boxes) {
        CRect r = box->GetImageRegion().GetBoundingRect();
        if (const auto* gap = dynamic_cast<const CAlterableWhiteGapBox*>(box.Ptr())) r |= gap->GetSearchAreaRect();
        all |= r;
    }
    // With nothing to move there is nothing to keep inside, and the point stays as it is.
    if (all.IsRectEmpty()) return;
    const CRect image = GetImageBounds();
    CSize offset = p - m_startImage;
    if (all.left + offset.cx < image.left) offset.cx += image.left - (all.left + offset.cx);
    // The right and bottom edges are checked after the left and top ones and so have the last
    // word: boxes that together are wider than the image end up flush with its right edge.
    if (all.right + offset.cx > image.right) offset.cx -= all.right + offset.cx - image.right;
    if (all.top + offset.cy < image.top) offset.cy += image.top - (all.top + offset.cy);
    if (all.bottom + offset.cy > image.bottom) offset.cy -= all.bottom + offset.cy - image.bottom;
    p = m_startImage + offset;
}

void CMoveOperation::GetFeedback(CToolFeedback& feedback) const
{
    if (!m_page) return;
    const CPageCoordinates& c = m_page->Coordinates();
    const CSize image = m_currentImage - m_startImage;
    // The offset is converted as a length, by resolution and scale alone, so that no page origin
    // enters it. The outline points it is added to are in view pixels already.
    const CSize view(LayoutToViewValue(ImageToLayoutValue(image.cx, c.GetResolution()), c.GetScale()),
        LayoutToViewValue(ImageToLayoutValue(image.cy, c.GetResolution()), c.GetScale()));
    CArray<CPtr<CBoxPresentation>> boxes;
    collectMoved(boxes);
    for (const CPtr<CBoxPresentation>& box : boxes) {
        CArray<CPoint> points;
        box->GetOutlinePoints(points);
        for (CPoint& p : points) p += view;
        AddFeedbackOutline(feedback, std::move(points));
    }
}

void CMoveOperation::Finish()
{
    const CSize offset = m_currentImage - m_startImage;
    CArray<CPtr<CBoxPresentation>> boxes;
    collectMoved(boxes);
    // The list is complete before the first Move, so whatever a move changes on the page cannot
    // disturb this loop.
    for (const CPtr<CBoxPresentation>& box : boxes)
        if (m_view->IsBoxShown(box)) box->Move(offset);
}

// ---- Edge and corner ----

CResizeOperation::CResizeOperation(IToolView* view, CPoint point, int keys, CBoxPresentation* box)
    : CBoxDragOperation(view, point, keys), m_box(box)
{
    TOBJ_PRESUME(box && !box->IsReadOnly());
    // Until the first Track the working outline equals the box's own, so feedback and status text
    // have a valid shape from the start.
    m_outline = box->GetImageRegion();
}

bool CResizeOperation::CanStart()
{
    return m_page && m_view->IsBoxShown(m_box) && !m_box->IsReadOnly()
        && m_box->HitTestOutline(ToLayout(m_start), GetHitTolerance(*m_page));
}

int CResizeOperation::GetCursor() const
{
    // Worked out from the press point on first use, with a slack of 3 view pixels; Track then
    // replaces it with the cursor for the part being dragged.
    if (m_cursor == 0) m_cursor = GetOutlinePartCursor(m_box->GetViewRegion().HitTest(m_start, CSize(3, 3)));
    return m_cursor;
}

void CResizeOperation::Track(CPoint point, int keys)
{
    CBoxDragOperation::Track(point, keys);
    if (!m_page) return;
    // Every step starts again from the stored outline: the result depends only on where the drag
    // began and where the mouse is.
    CBoxRegion outline = m_box->GetImageRegion();
    // DragOutline changes the copy in place and returns a part code, from which the cursor
    // follows.
    m_cursor = GetOutlinePartCursor(outline.DragOutline(m_startImage, GetImageTolerance(*m_page), m_currentImage));
    m_outline = outline;
}

void CResizeOperation::GetFeedback(CToolFeedback& feedback) const
{
    CArray<CPoint> vertices;
    m_outline.GetVertices(vertices);
    for (CPoint& p : vertices) p = ImageToView(p);
    AddFeedbackOutline(feedback, std::move(vertices));
}

CUnicodeString CResizeOperation::GetStatusText() const
{
    const CRect r = m_outline.GetBoundingRect();
    // Without a page there is no resolution to convert by, and the image rectangle goes through as
    // it is.
    return SizeText(m_page ? m_page->Coordinates().ImageRectToLayout(r) : r);
}

CRect CResizeOperation::GetBounds() { return m_page ? m_page->GetRect() : CRect(); }

void CResizeOperation::Finish()
{
    if (!m_view->IsBoxShown(m_box)) return;
    // The bands replace the whole outline of the box, so an invalid outline must stop here as an
    // internal error.
    TOBJ_PRESUME(m_outline.IsValid());
    CArray<CRect> bands;
    m_outline.GetBands(bands);
    m_box->SetImageRegion(bands);
}

// ---- Search area of a white gap ----

CSearchAreaResizeOperation::CSearchAreaResizeOperation(IToolView* view, CPoint point, int keys, CAlterableWhiteGapBox* box)
    : CBoxDragOperation(view, point, keys), m_box(box)
{
    TOBJ_PRESUME(box && !box->IsReadOnly());
    m_rect = box->GetSearchAreaRect();
    m_cursor = box->GetDirection() != 0 ? 138 : 141;
    // The edge is chosen once, at the press, and Track moves that edge wherever the mouse goes
    // later. Without a page, or with no edge hit, it is AE_None and CanStart refuses the drag.
    m_edge = m_page ? box->HitTestSearchAreaEdge(ToLayout(point), GetHitTolerance(*m_page)) : CAlterableWhiteGapBox::AE_None;
}

void CSearchAreaResizeOperation::Begin() { m_view->ActivateBox(m_box); }

bool CSearchAreaResizeOperation::CanStart()
{
    return m_page && m_view->IsBoxShown(m_box) && m_edge != CAlterableWhiteGapBox::AE_None;
}

CRect CSearchAreaResizeOperation::GetBounds() { return m_page ? m_page->GetRect() : CRect(); }

void CSearchAreaResizeOperation::ClampImagePoint(CPoint& p)
{
    // The base clamp runs first, so the gap's limit has the last word. With the gap's top at 200,
    // a top edge dragged to 230 is put back to 200, while one dragged to 150 stays there.
    CBoxDragOperation::ClampImagePoint(p);
    const CRect gap = m_box->GetImageRegion().GetBoundingRect();
    switch (m_edge) {
    case CAlterableWhiteGapBox::AE_Top: p.y = std::min(p.y, gap.top); break;
    case CAlterableWhiteGapBox::AE_Bottom: p.y = std::max(p.y, gap.bottom); break;
    case CAlterableWhiteGapBox::AE_Left: p.x = std::min(p.x, gap.left); break;
    case CAlterableWhiteGapBox::AE_Right: p.x = std::max(p.x, gap.right); break;
    default: break;
    }
}

void CSearchAreaResizeOperation::Track(CPoint point, int keys)
{
    CBoxDragOperation::Track(point, keys);
    switch (m_edge) {
    case CAlterableWhiteGapBox::AE_Top: m_rect.top = m_currentImage.y; break;
    case CAlterableWhiteGapBox::AE_Bottom: m_rect.bottom = m_currentImage.y; break;
    case CAlterableWhiteGapBox::AE_Left: m_rect.left = m_currentImage.x; break;
    case CAlterableWhiteGapBox::AE_Right: m_rect.right = m_currentImage.x; break;
    // AE_None cannot properly get here, since CanStart refuses it.
    default: TOBJ_INTERNAL_ERROR();
    }
}

void CSearchAreaResizeOperation::GetFeedback(CToolFeedback& feedback) const
{
    AddFeedbackRect(feedback, CRect(ImageToView(m_rect.TopLeft()), ImageToView(m_rect.BottomRight())));
}

CUnicodeString CSearchAreaResizeOperation::GetStatusText() const
{
    return SizeText(m_page ? m_page->Coordinates().ImageRectToLayout(m_rect) : m_rect);
}

void CSearchAreaResizeOperation::Finish()
{
    if (!m_view->IsBoxShown(m_box)) return;
    CRect r = m_rect;
    r.NormalizeRect();
    m_box->SetSearchAreaRect(r);
}

// ---- Band of an edited relation ----

CRelationResizeOperation::CRelationResizeOperation(IToolView* view, CPoint point, int keys, CTemplateObjectBox* box, int relation)
    : CBoxDragOperation(view, point, keys), m_box(box), m_relation(relation)
{
    TOBJ_PRESUME(box && !box->IsReadOnly() && view->GetViewMode() == 1);
    const CArray<CRelation>* relations = view->GetHighlightedRelations();
    TOBJ_PRESUME(relations && relation >= 0 && relation < relations->Size() && box->IsTargetedBy((*relations)[relation]));
    const CRect band = box->GetRelationBand(this->relation());
    // The band comes in layout units and is kept in image pixels during the drag; newOffset
    // converts it back.
    m_rect = m_page ? m_page->Coordinates().LayoutRectToImage(band) : band;
    // Types 2 and 3 move a horizontal edge up and down, types 0 and 1 a vertical one sideways, as
    // in Track.
    m_cursor = this->relation().Type >= 2 ? 138 : 141;
}

// Looked up in the view on each call, so the view's list must exist and the index must stay valid
// for the whole drag.
const CRelation& CRelationResizeOperation::relation() const { return (*m_view->GetHighlightedRelations())[m_relation]; }

void CRelationResizeOperation::Begin() { m_view->ActivateBox(m_box); }

bool CRelationResizeOperation::CanStart()
{
    return m_page && m_view->IsBoxShown(m_box) && m_box->HitTestRelation(ToLayout(m_start), GetHitTolerance(*m_page)) >= 0;
}

CRect CRelationResizeOperation::GetBounds() { return m_page ? m_page->GetRect() : CRect(); }

void CRelationResizeOperation::Track(CPoint point, int keys)
{
    CBoxDragOperation::Track(point, keys);
    // The type names the one edge that follows the mouse; the opposite edge stays where the box's
    // band had it.
    switch (relation().Type) {
    case 0: m_rect.right = m_currentImage.x; break;
    case 1: m_rect.left = m_currentImage.x; break;
    case 2: m_rect.bottom = m_currentImage.y; break;
    case 3: m_rect.top = m_currentImage.y; break;
    default: TOBJ_INTERNAL_ERROR();
    }
}

void CRelationResizeOperation::GetFeedback(CToolFeedback& feedback) const
{
    CRect r(ImageToView(m_rect.TopLeft()), ImageToView(m_rect.BottomRight()));
    r.NormalizeRect();
    // One pixel more on each side keeps a band without width visible: 50 to 50 becomes 49 to 51.
    r.InflateRect(1, 1);
    AddFeedbackRect(feedback, r);
}

// Shared by the status text and the release, so the number shown is worked out in the same way as
// the one applied. The band may be turned round by the drag and is normalised first.
int CRelationResizeOperation::newOffset() const
{
    CRect r = m_rect;
    r.NormalizeRect();
    return m_box->ApplyRelationRect(relation(), m_page ? m_page->Coordinates().ImageRectToLayout(r) : r);
}

CUnicodeString CRelationResizeOperation::GetStatusText() const { return GetShellSettings().FormatUserUnits(newOffset(), true); }

void CRelationResizeOperation::Finish()
{
    if (!m_view->IsBoxShown(m_box)) return;
    m_view->ApplyRelationOffset(m_relation, newOffset());
}

// ---- Adding and cutting parts ----

CPartChangeOperation::CPartChangeOperation(IToolView* view, CPoint point, int keys, int kind, CBoxPresentation* box)
    : CBoxDragOperation(view, point, keys), m_kind(kind), m_box(box)
{
    TOBJ_PRESUME(box);
}

void CPartChangeOperation::Begin() { m_view->ActivateBox(m_box); }

int CPartChangeOperation::GetCursor() const
{
    TOBJ_PRESUME(m_kind == PK_Add || m_kind == PK_Remove);
    return m_kind == PK_Add ? 457 : 458;
}

void CPartChangeOperation::GetFeedback(CToolFeedback& feedback) const
{
    AddFeedbackRect(feedback, CRect(ImageToView(m_startImage), ImageToView(m_currentImage)));
}

void CPartChangeOperation::Finish()
{
    if (!m_view->IsBoxShown(m_box)) return;
    const CRect r = GetImageRect();
    const CBoxRegion& outline = m_box->GetImageRegion();
    if (!outline.Intersects(r)) return;
    CArray<CRect> bands;
    outline.GetBands(bands);
    CConnectedRegion region;
    // The region form serves both the union and the test for a rectangle that covers every band.
    for (const CRect& band : bands) region.AppendBand(band);
    if (m_kind == PK_Add) {
        region.Union(r);
        m_box->SetImageRegion(region.GetBands());
        return;
    }
    TOBJ_PRESUME(m_kind == PK_Remove);
    // The question is whether the rectangle contains the box, not the other way round: a rectangle
    // from 0 to 100 over a box from 10 to 90 leaves nothing, so the box is deleted rather than
    // given an empty outline.
    if (CConnectedRegion(r).Contains(region)) {
        m_box->Delete();
        return;
    }
    // The cut is made on a copy, and the box changes only through SetImageRegion.
    CBoxRegion cut = outline;
    cut.CutRect(r);
    cut.GetBands(bands);
    m_box->SetImageRegion(bands);
}

// ---- Corner insertion ----

void CBoxDivideOperation::Begin()
{
    CBoxPresentation* box = m_view->BoxAtPoint(m_point, LF_Blocks | LF_Elements);
    if (!box) return;
    CPageLayers* page = box->GetPage();
    // The press is in view pixels while InsertVertex works in image pixels, so it goes through
    // layout units, using the coordinates of the page the box is on.
    const CPoint image = page->Coordinates().LayoutToImage(page->Coordinates().ViewToLayout(m_point));
    box->InsertVertex(image, GetImageTolerance(*page));
}
