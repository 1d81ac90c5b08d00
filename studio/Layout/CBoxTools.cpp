/*
 * Decides which click, second-click and drag operation a press at the current mouse point would
 * start. The general tool looks up the box there, settles whether it may be edited, offers the
 * drag to the box's own handles and only then asks the virtual Create methods, through which the
 * derived box tools supply their own drags and second clicks. The delete, measure, hand and logo
 * sample tools replace CreateOperations outright. Choosing changes no box: the work lies in the
 * operations passed to SetOperations. The create-element and measure tools also keep state between
 * Activate and Deactivate, so those two calls must stay paired.
 */
#include "Layout/CBoxTools.h"

#include "Layout/BoxGeometryOperations.h"
#include "Layout/CreateOperations.h"
#include "Layout/MeasureOperations.h"
#include "Layout/SelectionOperations.h"
#include "Layout/TableSplitterOperations.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/Types.h"
#include "Shared/CShellSettings.h"

using TObj::CPoint;
using TObj::CUnicodeString;

namespace {
// Relation bands ask for mode 1 alone (createRelationDrag), so in mode 4 a box can be edited but
// offers no band edges.
bool IsEditingMode(int mode) { return mode == 1 || mode == 4; }
} // namespace

// ---- The general box tool ----

void CBoxGeneralTool::CreateOperations(CPoint point, int keys)
{
    IToolView* view = GetView();
    // Image objects are tried only when this finds nothing, so a block, element or hypothesis wins
    // over an image object at the same point.
    CBoxPresentation* box = view->BoxAtPoint(point, LF_Blocks | LF_Elements | LF_Hypotheses);
    if (!box) box = view->BoxAtPoint(point, LF_ImageObjects);
    // False for a null box, so every branch below that tests it first may dereference box.
    const bool editable = box && IsEditingMode(view->GetViewMode()) && !box->IsReadOnly();

    // Shift is tested before the table branch, and the table branch wants no key at all. Shift on
    // an active table therefore fails both, the first by its kind and the second by keys == 0, and
    // ends in the tool's own click.
    std::unique_ptr<CClickOperation> click;
    if (editable && (keys & CK_Shift) && box->GetKind() != BK_AlterableTableBlock)
        click = std::make_unique<CBoxDivideOperation>(view, point, keys);
    // A click inside an active table block chooses one of its parts.
    else if (editable && box->IsActive() && box->GetKind() == BK_AlterableTableBlock && keys == 0 && (GetCapabilities() & TC_TableHandles))
        click = std::make_unique<CSelectTableColumnOperation>(view, point, keys, static_cast<CAlterableTableBlockBox*>(box));
    else
        click = CreateClickOperation(point, keys, box);

    std::unique_ptr<CDragOperation> drag;
    if (editable && box->IsActive()) drag = createBoxDrag(point, keys, box);
    // A relation band's edge is a handle of its own: it is dragged from an inactive box too,
    // which the drag then activates.
    else if (editable) drag = createRelationDrag(point, keys, box);
    // Still null when the box is missing or not editable, or when the press hit no handle. The
    // tool's own drag may be null too, and then a press here starts no drag.
    if (!drag) drag = CreateDragOperation(point, keys, box);
    SetOperations(std::move(click), CreateSecondClickOperation(point), std::move(drag));
}

// Tries the candidates from the most particular to the most general and returns the first match,
// so the order of the tests is the priority of the handles. The box must not be null.
std::unique_ptr<CDragOperation> CBoxGeneralTool::createBoxDrag(CPoint point, int keys, CBoxPresentation* box)
{
    IToolView* view = GetView();
    const int caps = GetCapabilities();
    // Comes before the handles so that Ctrl moves the boxes even when the press is on an edge.
    if ((keys & CK_Ctrl) && (caps & TC_CtrlDragMoves)) return std::make_unique<CMoveOperation>(view, point, keys);
    if (std::unique_ptr<CDragOperation> relation = createRelationDrag(point, keys, box)) return relation;
    const CPageLayers& page = *box->GetPage();
    // Hit tests work in layout dots of the box's own page, while the operations get the
    // unconverted point and convert it themselves.
    const CPoint p = page.Coordinates().ViewToLayout(point);
    const TObj::CSize tolerance = GetHitTolerance(page);
    if (auto* table = box->GetKind() == BK_AlterableTableBlock ? static_cast<CAlterableTableBlockBox*>(box) : nullptr;
        table && (caps & TC_TableHandles)) {
        // Where a splitter meets the table's outline both tests can succeed; asking for the
        // splitter first lets it win.
        if (table->IsNearSplitter(p, SF_Both)) return std::make_unique<CMoveSplitterOperation>(view, point, keys, table);
        if (box->HitTestOutline(p, tolerance)) return std::make_unique<CResizeTableOperation>(view, point, keys, box);
    }
    // An outline hit on a table gets this far only in a tool without TC_TableHandles, as the
    // branch above has returned otherwise.
    if ((caps & TC_EdgeHandles) && box->HitTestOutline(p, tolerance)) return std::make_unique<CResizeOperation>(view, point, keys, box);
    if (auto* gap = dynamic_cast<CAlterableWhiteGapBox*>(box);
        gap && (caps & TC_EdgeHandles) && gap->HitTestSearchAreaEdge(p, tolerance) != CAlterableWhiteGapBox::AE_None)
        return std::make_unique<CSearchAreaResizeOperation>(view, point, keys, gap);
    // Must stay last, since it accepts any point and would hide every handle tested after it. The
    // part-change tool reports 1 + 2 + 4 = 7, without TC_DragMoves (8), so a press inside its
    // active box gets null and goes on to that tool's CreateDragOperation.
    if (caps & TC_DragMoves) return std::make_unique<CMoveOperation>(view, point, keys);
    return nullptr;
}

// Called by createBoxDrag for an active box and straight from CreateOperations for an inactive
// one. A negative index from the hit test means no band, while 0 is a valid band.
std::unique_ptr<CDragOperation> CBoxGeneralTool::createRelationDrag(CPoint point, int keys, CBoxPresentation* box)
{
    auto* objectBox = dynamic_cast<CTemplateObjectBox*>(box);
    if (!objectBox || GetView()->GetViewMode() != 1) return nullptr;
    const CPageLayers& page = *box->GetPage();
    const int relation = objectBox->HitTestRelation(page.Coordinates().ViewToLayout(point), GetHitTolerance(page));
    if (relation < 0) return nullptr;
    return std::make_unique<CRelationResizeOperation>(GetView(), point, keys, objectBox, relation);
}

std::unique_ptr<CDragOperation> CBoxGeneralTool::CreateDragOperation(CPoint, int, CBoxPresentation*) { return nullptr; }

std::unique_ptr<CClickOperation> CBoxGeneralTool::CreateClickOperation(CPoint point, int keys, CBoxPresentation*)
{
    return std::make_unique<CBoxActivateOperation>(GetView(), point, keys);
}

// ---- Select ----

bool CBoxSelectTool::IsEnabled() { return GetView()->GetPageCount() > 0; }

// With TC_All, createBoxDrag never returns null, so the selection band cannot start on an active
// editable box: a drag from there edits or moves.
std::unique_ptr<CDragOperation> CBoxSelectTool::CreateDragOperation(CPoint point, int keys, CBoxPresentation*)
{
    return std::make_unique<CSelectOperation>(GetView(), point, keys);
}

// ---- Part change ----

std::unique_ptr<CDragOperation> CBoxPartChangeTool::CreateDragOperation(CPoint point, int keys, CBoxPresentation*)
{
    if (keys != 0) return nullptr;
    TObj::CArray<TObj::CPtr<CBoxPresentation>> active;
    GetView()->GetActiveBoxes(active);
    // The box to change is the single active one, not the one under the press, so the drag may
    // begin outside it. The size test must come first, or active[0] would be read from an empty
    // array.
    if (active.Size() != 1 || active[0]->IsReadOnly() || active[0]->GetKind() == BK_AlterableTableBlock) return nullptr;
    return std::make_unique<CPartChangeOperation>(GetView(), point, keys, m_kind, active[0]);
}

// ---- Create box ----

bool CBoxCreateTool::IsEnabled()
{
    if (!CBaseTool::IsEnabled()) return false;
    IToolView* view = GetView();
    // Draft boxes come from the training view's selected draft, which this studio has not yet.
    if (view->IsTrainingMode()) return false;
    // Both the interface and the reported type must agree before a block or element is judged by
    // its subtype; an object that is neither leaves the tool disabled.
    MorvathStudio::ITemplateObject* object = view->GetTreeSelection();
    if (!object) return false;
    // Groups have no box of their own: their members have.
    if (const auto* block = dynamic_cast<const MorvathStudio::IBlock*>(object); block && object->GetType() == MorvathStudio::TOT_Block)
        return block->GetBlockType() != 6 && block->GetBlockType() != 9;
    if (const auto* element = dynamic_cast<const MorvathStudio::IElement*>(object); element && object->GetType() == MorvathStudio::TOT_Element) {
        const int type = element->GetElementType();
        return type != 0 && type != 2 && type != 17;
    }
    return false;
}

std::unique_ptr<CDragOperation> CBoxCreateTool::CreateDragOperation(CPoint point, int keys, CBoxPresentation*)
{
    return std::make_unique<CCreateBoxOperation>(GetView(), point, keys);
}

std::unique_ptr<CClickOperation> CBoxCreateTool::CreateSecondClickOperation(CPoint point)
{
    return std::make_unique<CCreateBoxClickOperation>(GetView(), point);
}

// ---- Create element ----

bool CCreateElementTool::IsEnabled() { return GetView()->GetPageCount() > 0 && GetView()->HasTemplateAdjuster(); }

void CCreateElementTool::Activate()
{
    GetView()->SetImageObjectMask(static_cast<unsigned>(GetShellSettings().CreateElementObjectsMode));
    SetActivated(true);
}

void CCreateElementTool::Deactivate()
{
    // Without this test, a Deactivate with no Activate before it would store another tool's mask
    // as this tool's choice.
    if (!IsActivated()) return;
    CShellSettings& settings = GetShellSettings();
    // The mask has to be read before the next line replaces it. If it went from 3 to 7 while the
    // tool was on, 7 is stored and shown again at the next Activate.
    settings.CreateElementObjectsMode = GetView()->GetImageObjectMask();
    GetView()->SetImageObjectMask(static_cast<unsigned>(settings.SelectElementObjectsMode));
    SetActivated(false);
}

std::unique_ptr<CDragOperation> CCreateElementTool::CreateDragOperation(CPoint point, int keys, CBoxPresentation*)
{
    return std::make_unique<CCreateElementOperation>(GetView(), point, keys);
}

std::unique_ptr<CClickOperation> CCreateElementTool::CreateSecondClickOperation(CPoint point)
{
    return std::make_unique<CCreateElementClickOperation>(GetView(), point);
}

// ---- Delete ----

void CBoxDeleteTool::CreateOperations(CPoint point, int keys)
{
    // A press on a box gets only a click and a press elsewhere only a drag, so a deleting band
    // cannot start on a box.
    if (GetView()->BoxAtPoint(point, LF_Blocks | LF_Elements))
        SetOperations(std::make_unique<CBoxDeleteOperation>(GetView(), point, keys), nullptr, nullptr);
    else
        SetOperations(nullptr, nullptr, std::make_unique<CDragDeleteOperation>(GetView(), point, keys));
}

// Uses the same layers as CreateOperations, so the box shown active is the one a click would
// delete. Change both masks together.
void CBoxDeleteTool::OnHover(CPoint point, int keys)
{
    CBaseTool::OnHover(point, keys);
    if (CBoxPresentation* box = GetView()->BoxAtPoint(point, LF_Blocks | LF_Elements)) GetView()->ActivateBox(box);
    else GetView()->DeactivateAllBoxes();
}

// ---- Measure ----

void CBoxMeasureTool::Activate()
{
    CBaseTool::Activate();
    m_window = GetView()->OpenMeasureWindow();
}

void CBoxMeasureTool::Deactivate()
{
    CBaseTool::Deactivate();
    // The operations write into the window: they go with it.
    DropOperations();
    // Clearing the pointer after closing makes CreateOperations prepare nothing until the next
    // Activate.
    if (m_window) GetView()->CloseMeasureWindow();
    m_window = nullptr;
}

void CBoxMeasureTool::CreateOperations(CPoint point, int keys)
{
    // Null outside Activate and Deactivate, or when the view gave no window.
    if (!m_window) return;
    SetOperations(std::make_unique<CMeasureClickOperation>(GetView(), point, keys, m_window), nullptr,
        std::make_unique<CMeasureOperation>(GetView(), point, keys, m_window));
}

// ---- Hand ----

CUnicodeString CHandTool::GetStatusText() const
{
    // The position is measured on the current page even when the mouse is over another one.
    CPageLayers* page = GetView()->GetCurrentPageLayers();
    if (!page) return {};
    return GetShellSettings().FormatUserUnitsPoint(page->Coordinates().ViewToLayout(GetView()->GetCursorDocumentPoint()), false);
}

void CHandTool::CreateOperations(CPoint point, int keys)
{
    SetOperations(nullptr, nullptr, std::make_unique<CHandDragOperation>(GetView(), point, keys));
}

// ---- Logo sample ----

void CLogoSampleTool::CreateOperations(CPoint point, int keys)
{
    // Without a requester nobody would receive the sample, so no operation is prepared.
    if (GetView()->HasLogoSampleRequester())
        SetOperations(nullptr, nullptr, std::make_unique<CLogoSampleOperation>(GetView(), point, keys));
}
