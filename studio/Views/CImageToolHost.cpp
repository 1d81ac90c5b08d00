/*
 * Stands between the image view and its tools: it turns the view's mouse and key events into calls
 * on the current tool, and answers what the tools ask about pages, boxes, the objects tree and the
 * training view. Input for a tool goes through toolEvent, which runs the call, handles a failure,
 * repaints the feedback and refreshes the cursor. m_paintedFeedback is shared between painting and
 * events, so that the marks drawn last can be erased. Points reach the tools in document
 * coordinates, while the template adjuster is given layout rectangles converted from image ones.
 * The host also owns the measure window and keeps track of the one requester waiting for logo
 * samples.
 */
#include "Views/CImageToolHost.h"

#include "CommandIds.h"
#include "Dialogs/Program/CMeasureToolWindow.h"
#include "Image/IRegion.h"
#include "Layout/CDraftLayout.h"
#include "Layout/PageStrip.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "Views/CTrainingView.h"
#include "ostra/DataTransfer.h"
#include "teppaobj/ObjectFactory.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {
// Shift and Ctrl come from the flags of the mouse message. Those flags carry no Alt, so it is read
// from the keyboard state, where a negative value means the key is down.
int KeyState(UINT flags)
{
    return ((flags & MK_SHIFT) ? CK_Shift : 0) | ((flags & MK_CONTROL) ? CK_Ctrl : 0) | (GetKeyState(VK_MENU) < 0 ? CK_Alt : 0);
}

// The same key mask for key events, which bring no mouse flags: all three keys are read from the
// keyboard state.
int KeyboardState()
{
    return (GetKeyState(VK_SHIFT) < 0 ? CK_Shift : 0) | (GetKeyState(VK_CONTROL) < 0 ? CK_Ctrl : 0) | (GetKeyState(VK_MENU) < 0 ? CK_Alt : 0);
}

// Cursors the resource module may not carry, by what they show.
UINT StandardCursorFor(int id)
{
    static const struct {
        int id;
        UINT standard;
    } table[] = {{136, IDC_SIZEALL}, {138, IDC_SIZENS}, {141, IDC_SIZEWE}, {139, IDC_SIZENWSE}, {123, IDC_SIZENESW},
        {396, IDC_CROSS}, {449, IDC_CROSS}, {450, IDC_CROSS}, {302, IDC_CROSS}, {457, IDC_CROSS}, {458, IDC_CROSS},
        {135, IDC_NO}, {160, IDC_NO}, {451, IDC_NO}, {158, IDC_UPARROW}, {455, IDC_HAND}, {456, IDC_SIZEALL},
        {447, IDC_SIZENS}, {448, IDC_SIZEWE}, {452, IDC_NO}, {453, IDC_NO}};
    for (const auto& entry : table)
        if (entry.id == id) return entry.standard;
    // An id missing from the table still gets a visible cursor.
    return IDC_ARROW;
}

CTrainingView* TrainingView()
{
    IStudioShell* shell = GetStudioShell();
    return shell ? shell->GetTrainingView() : nullptr;
}
} // namespace

CImageToolHost::CImageToolHost(CImageView& view) : m_view(view), m_tools(std::make_unique<CToolSet>(this, this)) {}

CImageToolHost::~CImageToolHost() = default;

// Collects the tool's feedback afresh for each paint and keeps it, because toolEvent needs to know
// what is on the screen to erase it. The returned reference is valid only until the next call or
// tool event changes the member.
const CToolFeedback& CImageToolHost::FeedbackToPaint()
{
    m_paintedFeedback.DeleteAll();
    if (CBaseTool* tool = m_tools->GetCurrentTool()) tool->GetFeedback(m_paintedFeedback);
    return m_paintedFeedback;
}

void CImageToolHost::OnShow(bool show)
{
    if (show) m_tools->ActivateCurrent();
    else m_tools->DeactivateCurrent();
}

void CImageToolHost::OnDestroy()
{
    // The tool is deactivated while the host is still complete; after that a waiting requester is
    // told that its request is over.
    m_tools->DeactivateCurrent();
    EndLogoSampleRequest();
    m_cursors.clear();
}

// ---- What the tools ask of the view ----

int CImageToolHost::GetPageCount() const { return m_view.GetPageCount(); }
int CImageToolHost::GetViewMode() const { return m_view.GetViewMode(); }
bool CImageToolHost::IsClassifierProject() const { return m_view.IsClassifierProject(); }
bool CImageToolHost::IsTrainingMode() const { return m_view.IsTrainingMode(); }
// Tools see a page only as CPageLayers. Methods below that need the full presentation cast it back
// with dynamic_cast and presume that the cast succeeds.
CPageLayers* CImageToolHost::GetCurrentPageLayers() { return m_view.GetCurrentPage(); }
CPageLayers* CImageToolHost::GetPageLayersAt(TObj::CPoint point) { return m_view.PageAtPoint(point); }
CBoxPresentation* CImageToolHost::BoxAtPoint(TObj::CPoint point, int layerFlags) { return m_view.BoxAtPoint(point, layerFlags); }
void CImageToolHost::GetActiveBoxes(CArray<CPtr<CBoxPresentation>>& boxes) { m_view.GetActiveBoxes(boxes); }
void CImageToolHost::ActivateBox(CBoxPresentation* box) { m_view.ActivateBox(box); }
void CImageToolHost::DeactivateAllBoxes() { m_view.DeactivateAllBoxes(); }
void CImageToolHost::DeleteActiveBoxes() { m_view.DeleteActiveBoxes(); }
bool CImageToolHost::IsBoxShown(const CBoxPresentation* box) { return m_view.IsBoxShown(box); }
void CImageToolHost::ScrollDocumentBy(TObj::CSize offset) { m_view.scrollBy(offset); }
unsigned CImageToolHost::GetImageObjectMask() const { return m_view.GetImageObjectMask(); }
void CImageToolHost::SetImageObjectMask(unsigned mask) { m_view.SetImageObjectMask(mask); }
const CArray<CRelation>* CImageToolHost::GetHighlightedRelations() const { return m_view.GetHighlightedRelations(); }

MorvathStudio::ITemplateObject* CImageToolHost::GetTreeSelection()
{
    // A missing shell, tree, tree window or selected node all give null, so callers can treat them
    // alike as nothing selected.
    CObjectsTreeView* tree = GetStudioShell() ? GetStudioShell()->GetObjectsTreeView() : nullptr;
    CTemplateObjectPres* node = tree && tree->GetSafeHwnd() ? tree->GetSelectedPresentation() : nullptr;
    return node ? node->GetObject() : nullptr;
}

void CImageToolHost::OnToolSelected(bool createElement)
{
    UpdateCursor();
    if (IStudioShell* shell = GetStudioShell()) shell->UpdateCreateElementToolTip(createElement);
}

void CImageToolHost::OnCreateElementModeChanged(bool on)
{
    // The setting is remembered only in this view mode, whereas the toolbar images follow the
    // switch in every mode.
    if (m_view.m_viewMode == 4) GetShellSettings().ShouldCreateReferenceDrafts = on;
    if (IStudioShell* shell = GetStudioShell()) shell->UpdateToolbarImages(on);
}

// The capture is given up only if this view holds it, so another window's capture is left alone.
// The whole view is repainted because the previous tool's feedback may lie anywhere in it.
void CImageToolHost::SelectTool(int commandId)
{
    if (m_view.GetCapture() == &m_view) m_view.ReleaseCapture();
    m_tools->SelectTool(commandId);
    m_view.Invalidate();
}

void CImageToolHost::SelectDefaultTool() { SelectTool(m_tools->GetDefaultToolId()); }

// Falls back to the default tool when there is no current tool or the current one is no longer
// enabled.
void CImageToolHost::EnsureToolEnabled()
{
    CBaseTool* tool = m_tools->GetCurrentTool();
    if (!tool || !tool->IsEnabled()) SelectDefaultTool();
}

// The tool's operation is cancelled even without a window; only the capture and the repaint depend
// on one.
void CImageToolHost::CancelToolOperation()
{
    m_tools->CancelOperation();
    if (m_view.GetSafeHwnd() && m_view.GetCapture() == &m_view) m_view.ReleaseCapture();
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
}

TObj::CUnicodeString CImageToolHost::GetToolStatusText() const
{
    const CBaseTool* tool = m_tools->GetCurrentTool();
    return tool ? tool->GetStatusText() : TObj::CUnicodeString();
}

void CImageToolHost::UpdateCursor()
{
    const CBaseTool* tool = m_tools->GetCurrentTool();
    setCursorById(tool ? tool->GetCursor() : DEFAULT_TOOL_CURSOR);
}

// Looks for the cursor in the resources first and then among the standard ones. Whichever is found
// is cached under the requested id, so a missing resource is looked up once: if id 136 cannot be
// loaded, the IDC_SIZEALL cursor is stored for 136.
void CImageToolHost::setCursorById(int id)
{
    m_cursorId = id;
    auto cached = m_cursors.find(id);
    if (cached == m_cursors.end()) {
        HCURSOR cursor = LoadCursor(static_cast<UINT>(id));
        if (!cursor) cursor = LoadStandardCursor(StandardCursorFor(id));
        cached = m_cursors.emplace(id, cursor).first;
    }
    if (m_view.GetSafeHwnd()) SetCursor(cached->second);
}

// Runs one event on the current tool and brings the screen up to date. Without a tool or a current
// page it does nothing, so callers need not check first. After the event the current tool is
// fetched again each time, because the event may have switched tools.
template <class Event>
void CImageToolHost::toolEvent(Event&& event)
{
    CBaseTool* tool = m_tools->GetCurrentTool();
    if (!tool || !m_view.GetCurrentPage()) return;
    try {
        event(*tool);
    } catch (const TObj::CException& e) {
        // The operation that failed is over; the error is told once.
        if (CBaseTool* current = m_tools->GetCurrentTool()) current->CancelOperation();
        // A drag that failed must not keep the mouse, so the capture goes before the warning is
        // shown.
        if (m_view.GetCapture() == &m_view) m_view.ReleaseCapture();
        m_view.Invalidate();
        TObj::Warning(e);
    }
    // What was drawn and what is to be drawn are repainted.
    CToolFeedback feedback;
    if (CBaseTool* current = m_tools->GetCurrentTool()) current->GetFeedback(feedback);
    // The union covers both the old marks, which must vanish, and the new ones. If the old bounds
    // run from 10 to 50 across and the new from 30 to 80, the strip from 10 to 80 is repainted,
    // widened to 7 to 83 by the margin below.
    TObj::CRect dirty = GetFeedbackBounds(m_paintedFeedback) | GetFeedbackBounds(feedback);
    // With no feedback before or after, nothing is repainted; otherwise the margin would turn even
    // an empty rectangle into a small patch.
    if (!m_paintedFeedback.IsEmpty() || !feedback.IsEmpty()) {
        dirty.InflateRect(3, 3);
        m_view.InvalidateDocumentRect(dirty);
    }
    // Stored before the paint comes, so that another event arriving first still knows which marks
    // to erase.
    m_paintedFeedback = feedback;
    UpdateCursor();
}

// Gives key events the point they lack, going from screen to client to document coordinates.
TObj::CPoint CImageToolHost::GetCursorDocumentPoint()
{
    CPoint point = GetCursorPosition();
    m_view.ScreenToClient(&point);
    return m_view.toDocument(point);
}

void CImageToolHost::OnLButtonDown(UINT flags, CPoint point)
{
    // The focus is taken even when the strip is empty, so that the keys come to this view after a
    // click.
    m_view.SetFocus();
    if (m_view.m_strip.IsEmpty()) return;
    const TObj::CPoint doc = m_view.toDocument(point);
    const int keys = KeyState(flags);
    // A press on a page away from its boxes selects the page; a box selects its page itself.
    const int index = m_view.PageIndexAtPoint(doc);
    if (index >= 0 && !m_view.BoxAtPoint(doc, LF_All)) m_view.SelectPage(index, keys);
    // Checked after the page selection above, which may have changed the current page.
    if (!m_tools->GetCurrentTool() || !m_view.GetCurrentPage()) return;
    toolEvent([&](CBaseTool& tool) { tool.OnLButtonDown(doc, keys); });
    // With the capture, moves and the button's release still arrive when the mouse leaves the
    // window during a drag.
    m_view.SetCapture();
}

void CImageToolHost::OnMouseMove(UINT flags, CPoint point)
{
    const TObj::CPoint doc = m_view.toDocument(point);
    // The tip follows the mouse even when toolEvent returns early for lack of a tool or page.
    m_view.updateToolTip(doc);
    const int keys = KeyState(flags);
    toolEvent([&](CBaseTool& tool) { tool.OnMouseMove(doc, keys); });
}

void CImageToolHost::OnLButtonUp(UINT flags, CPoint point)
{
    const TObj::CPoint doc = m_view.toDocument(point);
    const int keys = KeyState(flags);
    // Released before the tool finishes its work, so that a window the tool opens in response can
    // receive the mouse.
    if (m_view.GetCapture() == &m_view) m_view.ReleaseCapture();
    toolEvent([&](CBaseTool& tool) { tool.OnLButtonUp(doc, keys); });
    // The page's reference layout may have unsaved changes now: the caption marks them.
    m_view.updateCaption();
}

// The tool handles the double click first, then the view follows the outcome. Exactly one active
// box selects its object in the tree and, if it is a draft box, its draft in the training view,
// and is scrolled into view. With none or several, the current page's frame is scrolled into view
// instead.
void CImageToolHost::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (!m_tools->GetCurrentTool() || !m_view.GetCurrentPage()) return;
    const TObj::CPoint doc = m_view.toDocument(point);
    const int keys = KeyState(flags);
    toolEvent([&](CBaseTool& tool) { tool.OnLButtonDblClk(doc, keys); });
    // Read after the event, since the double click itself may start or end an operation. A busy
    // tool suppresses the scrolling, which would move the document under it.
    const bool busy = m_tools->GetCurrentTool() && m_tools->GetCurrentTool()->IsBusy();
    if (m_view.m_activeBoxes.List().Size() == 1) {
        // The counted pointer keeps the box alive in case the selections below change the list of
        // active boxes.
        CPtr<CBoxPresentation> box = m_view.m_activeBoxes.List()[0];
        if (MorvathStudio::ITemplateObject* object = box->GetEngineBox()->GetTemplateObject())
            if (CProject* project = GetCurrentProject(); project && project->GetObjectTree()) project->GetObjectTree()->SelectObject(object);
        if (auto* draft = dynamic_cast<CDraftBox*>(box.Ptr()))
            if (CTrainingView* training = GetStudioShell() ? GetStudioShell()->GetTrainingView() : nullptr)
                training->SelectDraftByName(draft->GetDraftElement()->GetName());
        if (!busy) m_view.ScrollActiveBoxesIntoView();
    } else if (!busy && m_view.GetCurrentPage()) {
        m_view.scrollBy(PageStrip::ScrollIntoViewOffset(m_view.visibleArea(), m_view.GetCurrentPage()->GetFrameRect()));
    }
}

// The release of Space may go to another window once the focus is lost, so the temporary tool is
// ended here as well as in OnKeyUp.
void CImageToolHost::OnKillFocus()
{
    CancelToolOperation();
    m_tools->EndTemporaryTool();
}

// Returns true for a key the view keeps, even if nothing came of it, and false for the rest, which
// are left to the caller.
bool CImageToolHost::OnKeyDown(UINT key)
{
    // The view keeps the keys it moves through the pages and boxes with even while it shows no
    // page, so that they never move the focus away.
    const bool kept = key == VK_ESCAPE || key == VK_SPACE || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU ||
        key == VK_TAB || PageStrip::IsScrollKey(key);
    if (!kept) return false;
    if (!m_view.GetCurrentPage()) return true;
    switch (key) {
    case VK_ESCAPE:
        if (m_view.GetCapture() == &m_view) m_view.ReleaseCapture();
        // The empty event runs no tool code but still repaints the feedback area and refreshes the
        // cursor.
        toolEvent([](CBaseTool&) {});
        m_tools->OnEscape();
        m_view.Invalidate();
        return true;
    case VK_SPACE:
        if (m_view.GetCapture() == &m_view) m_view.ReleaseCapture();
        // The hand lasts until OnKeyUp sees Space released or the view loses the focus.
        m_tools->BeginTemporaryHand();
        m_view.Invalidate();
        UpdateCursor();
        return true;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU: {
        // What a press would do now changes with the keys: the tool looks again.
        const TObj::CPoint doc = GetCursorDocumentPoint();
        const int keys = KeyboardState();
        toolEvent([&](CBaseTool& tool) { tool.OnMouseMove(doc, keys); });
        return true;
    }
    case VK_TAB: {
        // Walks the visible boxes of the current page, wrapping across its layers. Of several
        // active boxes the last one (going back: the first) stays alone.
        CPagePresentation* page = m_view.GetCurrentPage();
        const bool back = GetKeyState(VK_SHIFT) < 0;
        CBoxPresentation* next = nullptr;
        const CActiveBoxes::CList& active = m_view.m_activeBoxes.List();
        // With A, B and C active, Tab leaves only C and Shift+Tab only A. With B alone active on
        // this page, the walk goes to its neighbour; if B lies on another page, it starts over at
        // the current page's first or last visible box.
        if (active.IsEmpty()) next = back ? page->LastVisibleBox() : page->FirstVisibleBox();
        else if (active.Size() > 1) next = back ? active[0].Ptr() : active.Last().Ptr();
        else if (active[0]->GetPage() == page) next = back ? page->PrevVisibleBox(active[0]) : page->NextVisibleBox(active[0]);
        else next = back ? page->LastVisibleBox() : page->FirstVisibleBox();
        if (next) {
            m_view.ActivateBox(next);
            m_view.ScrollActiveBoxesIntoView();
        }
        return true;
    }
    default:
        break;
    }
    // Scroll keys are swallowed during an operation, so that the document does not move under the
    // tool.
    if (m_tools->GetCurrentTool() && m_tools->GetCurrentTool()->IsBusy()) return true;
    m_view.scrollBy(PageStrip::ScrollForKey(key, GetKeyState(VK_CONTROL) < 0, m_view.visibleArea(), m_view.m_strip.GetStripRect()));
    return true;
}

// Undoes what the key press began: Space ends the temporary hand, and a released modifier makes
// the tool look again at the unmoved mouse with the new key state.
void CImageToolHost::OnKeyUp(UINT key)
{
    if (!m_view.GetCurrentPage()) return;
    if (key == VK_SPACE) {
        m_tools->EndTemporaryTool();
        m_view.Invalidate();
        UpdateCursor();
    } else if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) {
        const TObj::CPoint doc = GetCursorDocumentPoint();
        const int keys = KeyboardState();
        toolEvent([&](CBaseTool& tool) { tool.OnMouseMove(doc, keys); });
    }
}

void CImageToolHost::CollectBoxesInRect(const TObj::CRect& rect, int layerFlags, CArray<CPtr<CBoxPresentation>>& boxes)
{
    m_view.m_strip.CollectBoxesInRect(rect, layerFlags, boxes);
}

TObj::CRect CImageToolHost::GetStripBounds() { return m_view.m_strip.GetBounds(); }

void CImageToolHost::AddBoxToPage(CPageLayers* page, const CElementReference& reference, const TObj::CRect& imageRect)
{
    // A box drawn on another page than the current one makes that page current first.
    const int index = m_view.m_strip.IndexOf(page);
    if (index >= 0 && index != m_view.m_strip.Selection().GetCurrent()) m_view.SelectPage(index, 0);
    TOBJ_PRESUME(m_view.GetCurrentPage() == page);
    // The view adds boxes only to its current page, which is why the page had to be switched
    // first.
    m_view.AddBoxToCurrentPage(reference, imageRect, 0);
}

// A page that is not in the strip is ignored. The view refreshes by engine page items, so the
// page's item is wrapped in a list of one.
void CImageToolHost::RefreshPageLayers(CPageLayers* page, int layerFlags)
{
    const int index = m_view.m_strip.IndexOf(page);
    if (index < 0) return;
    MorvathStudio::CPageItems items{CPtr<MorvathStudio::IPageItem>(m_view.m_strip.FindPresentation(index)->GetPage()->GetPageItem())};
    m_view.RefreshPages(items, layerFlags);
}

void CImageToolHost::ApplyRelationOffset(int index, int offset)
{
    TOBJ_PRESUME(index >= 0 && index < m_view.m_highlightedRelations.Size());
    // The editor decides whether the new offset is applied; the band shows it meanwhile.
    m_view.m_highlightedRelations[index].Offset = offset;
    if (m_view.m_relationHolder) m_view.m_relationHolder->SetRelationOffsetFromImage(index, offset);
    m_view.Invalidate();
}

// Creates the window on first use and returns the same one afterwards. The member takes ownership
// only once creation has succeeded, so a failure returns null and the next call tries again. The
// callback captures this host, which owns the window.
IMeasureWindow* CImageToolHost::OpenMeasureWindow()
{
    if (!m_measureWindow) {
        auto window = std::make_unique<CMeasureToolWindow>();
        TObj::CRect here = m_view.GetSafeHwnd() ? m_view.GetWindowRect() : TObj::CRect();
        if (!window->Create(m_view.shellWindow(), here.TopLeft(), [this] { SelectDefaultTool(); })) return nullptr;
        m_measureWindow = std::move(window);
    }
    return m_measureWindow.get();
}

CWindow* CImageToolHost::GetMeasureWindow() const { return m_measureWindow.get(); }

void CImageToolHost::CloseMeasureWindow()
{
    // The window may already be gone while its object remains; then only the object is released.
    if (m_measureWindow && m_measureWindow->GetSafeHwnd()) m_measureWindow->DestroyWindow();
    m_measureWindow.reset();
}

bool CImageToolHost::CopyTextToClipboard(const TObj::CUnicodeString& text)
{
    // SetClipboard closes the clipboard again on every path.
    COleDataSource data;
    data.CacheText(text);
    return data.SetClipboard();
}

bool CImageToolHost::HasTemplateAdjuster()
{
    CProject* project = GetCurrentProject();
    return project && project->GetTemplateAdjuster();
}

// The adjuster reports nothing back here, so a new element is recognised by comparing the tree's
// selection before and after the call.
void CImageToolHost::SuggestElementType(CPageLayers* page, const TObj::CRect& imageRect)
{
    CPagePresentation* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && HasTemplateAdjuster());
    MorvathStudio::ITemplateObject* before = GetTreeSelection();
    GetCurrentProject()->GetTemplateAdjuster()->SuggestElementType(shown->GetPage(), shown->Coordinates().ImageRectToLayout(imageRect), before);
    // The element just made is the selected object, here too: the engine gave it its box after
    // the page's layers were built, and the boxes shown (blocks only, by default) may leave out
    // the elements, so the page shows its box anew, active.
    MorvathStudio::ITemplateObject* made = GetTreeSelection();
    // No selection or an unchanged one means that no element was made, and there is nothing to
    // show.
    if (made == nullptr || made == before) return;
    RefreshPageLayers(page, LF_Elements);
    m_view.SelectTemplateObject(made, true);
}

void CImageToolHost::CreateBlockFromRectangle(CPageLayers* page, const TObj::CRect& imageRect)
{
    CPagePresentation* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && HasTemplateAdjuster());
    // The adjuster works in layout coordinates, while the box added below takes the original image
    // rectangle.
    MorvathStudio::ITemplateObject* block =
        GetCurrentProject()->GetTemplateAdjuster()->CreateBlockFromRectangle(shown->GetPage(), shown->Coordinates().ImageRectToLayout(imageRect));
    if (!block) return;
    // The block's reference box lies where it was drawn.
    AddBoxToPage(page, CElementReference(block), imageRect);
    if (CProject* project = GetCurrentProject(); project->GetObjectTree()) project->GetObjectTree()->SelectObject(block);
}

// Only one requester is served at a time. If A is waiting and B asks, A is told that its request
// ended before B is registered; if A asks again, it gets no such notice.
void CImageToolHost::RequestLogoSample(ILogoSampleRequestCallback* requester)
{
    TOBJ_PRESUME(requester);
    if (m_logoRequester != requester) EndLogoSampleRequest();
    // Selected before the requester registers: leaving a logo sample tool ends what it serves.
    m_logoRequester = nullptr;
    SelectTool(TOOL_LOGO_SAMPLE);
    m_logoRequester = requester;
}

void CImageToolHost::CancelLogoSampleRequest(ILogoSampleRequestCallback* requester)
{
    TOBJ_PRESUME(requester && requester == m_logoRequester);
    // Leaving the tool may already end the request; the call that follows then finds no requester
    // and does nothing, so the notice is sent once.
    SelectDefaultTool();
    EndLogoSampleRequest();
}

void CImageToolHost::EndLogoSampleRequest()
{
    // The member is cleared before the callback, so a nested call cannot notify twice, and a
    // request the requester makes from inside the callback is not wiped out.
    ILogoSampleRequestCallback* requester = m_logoRequester;
    m_logoRequester = nullptr;
    if (requester) requester->OnLogoSampleRequestEnded();
}

// Hands over the page's image and a new region in image coordinates. The requester stays
// registered, so further samples can follow until the request is ended.
void CImageToolHost::DeliverLogoSample(CPageLayers* page, const TObj::CRect& imageRect)
{
    auto* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && m_logoRequester);
    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    TOBJ_PRESUME(region);
    region->SetRect(imageRect);
    m_logoRequester->OnLogoSample(shown->GetPage()->GetImageHolder(), region);
}

void CImageToolHost::OnLayersDropped(CPageLayers* page)
{
    CBaseTool* tool = m_tools->GetCurrentTool();
    if (!tool) return;
    const CDragOperation* drag = tool->GetDragOperation();
    // Clicks act on the current page; a drag on the page it began on.
    if (page != m_view.GetCurrentPage() && !(drag && drag->GetPage() == page)) return;
    tool->DropOperations();
    if (m_view.GetSafeHwnd() && m_view.GetCapture() == &m_view) m_view.ReleaseCapture();
}

bool CImageToolHost::HasSelectedTrainingDraft()
{
    CTrainingView* training = TrainingView();
    return training && training->GetSelectedDraft();
}

void CImageToolHost::AddDraftBoxToPage(CPageLayers* page, const CRect& imageRect)
{
    auto* shown = dynamic_cast<CPagePresentation*>(page);
    CTrainingView* training = TrainingView();
    TOBJ_PRESUME(shown && training);
    TemplateGeneration::IDraftElement* draft = training->GetSelectedDraft();
    if (!draft) return;
    // Navigation mode is switched off only when a box was really added; with no draft selected the
    // method has already returned.
    if (shown->AddDraftBox(draft, imageRect)) training->ApplyNavigationMode(false);
    m_view.Invalidate();
}

void CImageToolHost::CreateDraftFromRectangle(CPageLayers* page, const CRect& imageRect)
{
    auto* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && HasTemplateAdjuster());
    // The sub-mode on draws references (static texts, separators, barcodes), off fields.
    const CRect rect = shown->Coordinates().ImageRectToLayout(imageRect);
    // The adjuster gets the layout rectangle and the new box the image one. If no draft comes
    // back, no box is added, but the view is still repainted.
    if (auto* draft = GetCurrentProject()->GetTemplateAdjuster()->CreateDraftFromRectangle(!IsCreateElementMode(), shown->GetPage(), rect))
        shown->AddDraftBox(draft, imageRect);
    m_view.Invalidate();
}
