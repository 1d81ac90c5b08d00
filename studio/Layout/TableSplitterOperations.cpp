/*
 * Lets the user add, delete and drag the splitters of a table block, select a column and resize
 * the outline. A tool looks for a table block under the mouse and creates an operation only where
 * the edit makes sense; the operation then keeps the box, and where needed the splitter, until the
 * release. Points arrive in view coordinates: the tools test them in layout coordinates, while the
 * box is edited in image coordinates. Before writing, the splitter and column operations ask the
 * view whether the box is still shown, since it can go away between press and release.
 */
#include "Layout/TableSplitterOperations.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;

CAlterableTableBlockBox* TableBlockAt(IToolView* view, CPoint point)
{
    CBoxPresentation* box = view->BoxAtPoint(point, LF_Blocks | LF_Elements);
    // A box of another kind on top gives null even if a table block lies beneath it, because only
    // the box the view returns is examined.
    return box && box->GetKind() == BK_AlterableTableBlock ? dynamic_cast<CAlterableTableBlockBox*>(box) : nullptr;
}

namespace {
// There is no direct step from view to image: the point passes through layout coordinates, using
// the coordinates of the page that holds the box.
CPoint ViewToImage(const CPageLayers& page, CPoint point) { return page.Coordinates().LayoutToImage(page.Coordinates().ViewToLayout(point)); }

// A line across the box's view rectangle, as a closed outline of two points.
void AddLine(CToolFeedback& feedback, CPoint from, CPoint to) { feedback.Add(CArray<CPoint>{from, to}); }
} // namespace

// ---- Tools ----

bool CTableBlockTool::IsEnabled() { return GetView()->GetPageCount() > 0 && GetView()->GetViewMode() == 1; }

void CTableBlockTool::OnHover(CPoint point, int keys)
{
    // The base handles the hover first; the activation after it makes the table block that a click
    // would edit visible to the user.
    CBaseTool::OnHover(point, keys);
    if (CAlterableTableBlockBox* box = TableBlockAt(GetView(), point)) GetView()->ActivateBox(box);
    else GetView()->DeactivateAllBoxes();
}

void CAddVerticalSplitterTool::CreateOperations(CPoint point, int keys)
{
    CAlterableTableBlockBox* box = TableBlockAt(GetView(), point);
    if (!box) return;
    const CPageLayers& page = *box->GetPage();
    const CPoint p = page.Coordinates().ViewToLayout(point);
    // A new splitter is refused close to one of the same orientation or to the block's outline. A
    // horizontal splitter nearby is no obstacle, since the two may cross.
    if (box->IsNearSplitter(p, SF_Vertical) || box->HitTestOutline(p, GetHitTolerance(page))) return;
    SetOperations(std::make_unique<CAddSplitterOperation>(GetView(), point, keys, box, SO_Vertical), nullptr, nullptr);
}

void CAddHorizontalSplitterTool::CreateOperations(CPoint point, int keys)
{
    CAlterableTableBlockBox* box = TableBlockAt(GetView(), point);
    if (!box) return;
    const CPageLayers& page = *box->GetPage();
    const CPoint p = page.Coordinates().ViewToLayout(point);
    // The handle size, taken as layout dots.
    if (box->IsNearSplitter(p, SF_Horizontal) || box->HitTestOutline(p, TObj::CSize(6, 6))) return;
    SetOperations(std::make_unique<CAddSplitterOperation>(GetView(), point, keys, box, SO_Horizontal), nullptr, nullptr);
}

namespace {
// Draws the line a click would add, taken from the pending click operation. Where CreateOperations
// refused the place there is no operation and so no line. Both adding tools create only
// CAddSplitterOperation, which is why another type counts as an internal error.
void AddSplitterHoverFeedback(const CBaseTool& tool, CToolFeedback& feedback)
{
    if (!tool.GetClickOperation()) return;
    auto* add = dynamic_cast<CAddSplitterOperation*>(tool.GetClickOperation());
    TOBJ_PRESUME(add);
    add->GetFeedback(feedback);
}
} // namespace

void CAddVerticalSplitterTool::GetHoverFeedback(CToolFeedback& feedback) const { AddSplitterHoverFeedback(*this, feedback); }
void CAddHorizontalSplitterTool::GetHoverFeedback(CToolFeedback& feedback) const { AddSplitterHoverFeedback(*this, feedback); }

void CDeleteSplitterTool::CreateOperations(CPoint point, int keys)
{
    CAlterableTableBlockBox* box = TableBlockAt(GetView(), point);
    if (!box) return;
    const CPoint p = box->GetPage()->Coordinates().ViewToLayout(point);
    // Either orientation will do here; the operation finds out for itself which splitter was hit.
    if (box->IsNearSplitter(p, SF_Horizontal) || box->IsNearSplitter(p, SF_Vertical))
        SetOperations(std::make_unique<CDeleteSplitterOperation>(GetView(), point, keys, box), nullptr, nullptr);
}

// ---- Click operations ----

CAddSplitterOperation::CAddSplitterOperation(IToolView* view, CPoint point, int keys, CAlterableTableBlockBox* box, int orientation)
    : CClickOperation(view, point, keys), m_box(box), m_orientation(orientation)
{
    TOBJ_PRESUME(box && (orientation == SO_Horizontal || orientation == SO_Vertical));
}

void CAddSplitterOperation::GetFeedback(CToolFeedback& feedback) const
{
    // The press point and this rectangle are both in view coordinates, so the line needs no
    // conversion, unlike the point passed on in Finish.
    const CRect r = m_box->GetViewRegion().GetBoundingRect();
    if (m_orientation == SO_Vertical) AddLine(feedback, {m_point.x, r.top}, {m_point.x, r.bottom});
    else AddLine(feedback, {r.left, m_point.y}, {r.right, m_point.y});
}

void CAddSplitterOperation::Finish()
{
    // The counted reference keeps the box object alive but not on the page, so a box no longer
    // shown is left unedited.
    if (!m_view->IsBoxShown(m_box)) return;
    m_box->AddSplitter(ViewToImage(*m_box->GetPage(), m_point), m_orientation);
}

CDeleteSplitterOperation::CDeleteSplitterOperation(IToolView* view, CPoint point, int keys, CAlterableTableBlockBox* box)
    : CClickOperation(view, point, keys), m_box(box)
{
    TOBJ_PRESUME(box);
    // The splitter is fixed at the press, and its orientation is read from it, so the hit must be
    // confirmed before m_splitter is used.
    m_splitter = box->HitTestSplitter(ViewToImage(*box->GetPage(), point), SF_Both);
    TOBJ_PRESUME(m_splitter);
    m_orientation = m_splitter->GetOrientation();
}

void CDeleteSplitterOperation::Finish()
{
    // The splitter may have been removed from the block since the press although the reference
    // still holds it; deleting it a second time must not be tried.
    if (!m_view->IsBoxShown(m_box) || !m_splitter->IsInList()) return;
    m_box->DeleteSplitter(m_splitter, m_orientation);
}

CSelectTableColumnOperation::CSelectTableColumnOperation(IToolView* view, CPoint point, int keys, CAlterableTableBlockBox* box)
    : CClickOperation(view, point, keys), m_box(box)
{
    TOBJ_PRESUME(box);
}

void CSelectTableColumnOperation::Finish()
{
    if (m_view->IsBoxShown(m_box)) m_box->SelectColumnAt(ViewToImage(*m_box->GetPage(), m_point));
}

// ---- Drags ----

CMoveSplitterOperation::CMoveSplitterOperation(IToolView* view, CPoint point, int keys, CAlterableTableBlockBox* box)
    : CBoxDragOperation(view, point, keys), m_box(box)
{
    TOBJ_PRESUME(box);
    m_splitter = box->HitTestSplitter(ViewToImage(*box->GetPage(), point), SF_Both);
    TOBJ_PRESUME(m_splitter);
    m_orientation = m_splitter->GetOrientation();
}

// The same conditions that Finish checks are needed to start, together with a page under the
// press.
bool CMoveSplitterOperation::CanStart() { return m_page && m_view->IsBoxShown(m_box) && m_splitter->IsInList(); }

void CMoveSplitterOperation::ClampImagePoint(CPoint& point)
{
    // A splitter that has left its list has no neighbours to limit it, so the point is then left
    // alone.
    if (m_splitter->IsInList()) m_box->ClampSplitterPosition(point, m_splitter, m_orientation);
}

void CMoveSplitterOperation::GetFeedback(CToolFeedback& feedback) const
{
    const CRect b = m_box->GetImageRegion().GetBoundingRect();
    // Two lines are drawn, one at the present position and one at the target. For a horizontal
    // splitter at 300 dragged to y 340 they run from the left to the right edge of the box at y
    // 300 and y 340; only the coordinate across the splitter counts.
    for (int at : {m_splitter->position, m_orientation == SO_Horizontal ? m_currentImage.y : m_currentImage.x}) {
        if (m_orientation == SO_Horizontal) AddLine(feedback, ImageToView({b.left, at}), ImageToView({b.right, at}));
        else AddLine(feedback, ImageToView({at, b.top}), ImageToView({at, b.bottom}));
    }
}

void CMoveSplitterOperation::Finish()
{
    // The box and the splitter are checked again, because either may have gone while the drag was
    // under way.
    if (!m_view->IsBoxShown(m_box) || !m_splitter->IsInList()) return;
    m_box->MoveSplitter(m_splitter, m_orientation, m_currentImage);
}

CResizeTableOperation::CResizeTableOperation(IToolView* view, CPoint point, int keys, CBoxPresentation* box)
    : CResizeOperation(view, point, keys, box)
{
    // This check is what makes the static_cast in ClampImagePoint valid.
    TOBJ_PRESUME(dynamic_cast<CAlterableTableBlockBox*>(box));
}

void CResizeTableOperation::ClampImagePoint(CPoint& point)
{
    // The general resize limits come first, and the table's own limits then work on the point
    // already corrected. The start point goes along with it to ClampResizePoint.
    CResizeOperation::ClampImagePoint(point);
    static_cast<CAlterableTableBlockBox*>(m_box.Ptr())->ClampResizePoint(m_startImage, point);
}
