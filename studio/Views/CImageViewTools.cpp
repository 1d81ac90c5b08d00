// The image view's side of its mouse tools: wx mouse and key events become plain tool events in
// document pixels, the tool's feedback is painted over the page picture, and the view answers
// what the tools ask of it (IToolView). The tools themselves live in Layout.
#include "CommandIds.h"
#include "Dialogs/Program/CMeasureToolWindow.h"
#include "Layout/CAlterableTemplateObjectBox.h"
#include "Layout/PageStrip.h"
#include "Layout/SelectionOperations.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Views/CImageView.h"
#include "Layout/CDraftLayout.h"
#include "Views/CTrainingView.h"
#include "Shell/IStudioShell.h"
#include "Image/IRegion.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CMenu.h"
#include "ostra/CPen.h"
#include "ostra/DataTransfer.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

namespace {
// Turns the flags of a mouse message into the tools' key bits. The MK_ flags have no bit for Alt,
// so that one is read from the keyboard.
int KeyState(UINT flags)
{
    return ((flags & MK_SHIFT) ? CK_Shift : 0) | ((flags & MK_CONTROL) ? CK_Ctrl : 0) | (GetKeyState(VK_MENU) < 0 ? CK_Alt : 0);
}

// The same bits for key events, which bring no MK_ flags. A negative GetKeyState means the key is
// down.
int KeyboardState()
{
    return (GetKeyState(VK_SHIFT) < 0 ? CK_Shift : 0) | (GetKeyState(VK_CONTROL) < 0 ? CK_Ctrl : 0) | (GetKeyState(VK_MENU) < 0 ? CK_Alt : 0);
}

// Cursors the resource module may not carry, by what they show.
UINT StandardCursorFor(int id)
{
    // Consulted only after loading the cursor from the resources has failed. An id that is not
    // listed gets the arrow.
    static const struct {
        int id;
        UINT standard;
    } table[] = {{136, IDC_SIZEALL}, {138, IDC_SIZENS}, {141, IDC_SIZEWE}, {139, IDC_SIZENWSE}, {123, IDC_SIZENESW},
        {396, IDC_CROSS}, {449, IDC_CROSS}, {450, IDC_CROSS}, {302, IDC_CROSS}, {457, IDC_CROSS}, {458, IDC_CROSS},
        {135, IDC_NO}, {160, IDC_NO}, {451, IDC_NO}, {158, IDC_UPARROW}, {455, IDC_HAND}, {456, IDC_SIZEALL},
        {447, IDC_SIZENS}, {448, IDC_SIZEWE}, {452, IDC_NO}, {453, IDC_NO}};
    for (const auto& entry : table)
        if (entry.id == id) return entry.standard;
    return IDC_ARROW;
}

// Menus of the box under a right click.
enum { MENU_TEMPLATE_BOX = 417, MENU_WHITE_GAP_BOX = 338, MENU_TEXT_OBJECT = 347, MENU_PAGE = 1043 };
} // namespace

// ---- Selecting tools ----

void CImageView::SelectTool(int commandId)
{
    // The mouse is let go before the tool changes, so a drag of the old tool does not keep the
    // capture. The full repaint afterwards removes feedback the old tool may have left on the
    // screen.
    if (GetCapture() == this) ReleaseCapture();
    m_tools->SelectTool(commandId);
    Invalidate();
}

void CImageView::SelectDefaultTool() { SelectTool(m_tools->GetDefaultToolId()); }

// Falls back to the default tool when there is no current tool or it is no longer enabled. The
// default tool itself is not tested, so this cannot repeat.
void CImageView::EnsureToolEnabled()
{
    CBaseTool* tool = m_tools->GetCurrentTool();
    if (!tool || !tool->IsEnabled()) SelectDefaultTool();
}

void CImageView::CancelToolOperation()
{
    // The tools are told even when the view has no window yet or any more; only the capture and
    // the repaint depend on one.
    m_tools->CancelOperation();
    if (GetSafeHwnd() && GetCapture() == this) ReleaseCapture();
    if (GetSafeHwnd()) Invalidate();
}

TObj::CUnicodeString CImageView::GetToolStatusText() const
{
    const CBaseTool* tool = m_tools->GetCurrentTool();
    return tool ? tool->GetStatusText() : TObj::CUnicodeString();
}

// The cursor is the tool's choice and can change with its state, so toolEvent calls this after the
// event it passed on, and OnSetCursor whenever the system asks.
void CImageView::UpdateCursor()
{
    const CBaseTool* tool = m_tools->GetCurrentTool();
    setCursorById(tool ? tool->GetCursor() : DEFAULT_TOOL_CURSOR);
}

void CImageView::setCursorById(int id)
{
    m_cursorId = id;
    // Cursors are kept by id, whatever the loading gave, so an id is loaded once and later mouse
    // moves only look it up.
    auto cached = m_cursors.find(id);
    if (cached == m_cursors.end()) {
        HCURSOR cursor = LoadCursor(static_cast<UINT>(id));
        if (!cursor) cursor = LoadStandardCursor(StandardCursorFor(id));
        cached = m_cursors.emplace(id, cursor).first;
    }
    if (GetSafeHwnd()) SetCursor(cached->second);
}

BOOL CImageView::OnSetCursor(CWindow*, UINT, UINT)
{
    UpdateCursor();
    // A nonzero result ends the handling of the message; otherwise the default handling could
    // replace the tool's cursor.
    return 1;
}

void CImageView::OnToolCommand(UINT id)
{
    m_tools->OnToolCommand(static_cast<int>(id));
    Invalidate();
}

void CImageView::OnUpdateToolCommand(CCmdUI* cmdUI)
{
    CBaseTool* tool = m_tools->GetTool(static_cast<int>(cmdUI->GetId()));
    const bool enabled = GetCurrentPage() && tool && tool->IsEnabled();
    cmdUI->Enable(enabled);
    // The mark needs an enabled tool, so a current tool that is disabled shows none.
    cmdUI->SetRadio(enabled && tool == m_tools->GetCurrentTool());
    // Only the create-element item changes its text with the mode and project kind. When disabled
    // it keeps the text it has.
    if (cmdUI->GetId() != TOOL_CREATE_ELEMENT || !enabled) return;
    if (IsTrainingMode()) cmdUI->SetText(TObj::CMessage("MSG_SH_CREATE_STATIC_TEXT_OR_FIELD").UnicodeStr());
    else if (IsClassifierProject()) cmdUI->SetText(TObj::CMessage("MSG_SH_CREATE_NEW_ELEMENT").UnicodeStr());
}

void CImageView::OnCreateElementModeCommand(UINT id)
{
    m_tools->OnCreateElementModeCommand(static_cast<int>(id));
    Invalidate();
}

void CImageView::OnUpdateCreateElementModeCommand(CCmdUI* cmdUI)
{
    // The two mode commands work as a radio pair: the one for "on" is marked while the mode is on,
    // the other while it is off.
    const bool on = m_tools->GetCreateElementMode();
    cmdUI->SetRadio(cmdUI->GetId() == TOOL_CREATE_ELEMENT_MODE_ON ? on : !on);
    CBaseTool* tool = m_tools->GetTool(TOOL_CREATE_ELEMENT);
    cmdUI->Enable(GetCurrentPage() && tool->IsEnabled());
}

// ---- Mouse and keys ----

template <class Event>
void CImageView::toolEvent(Event&& event)
{
    // The mouse handlers and the modifier keys pass their events to the tool through here. After
    // the event, failed or not, the feedback is compared with what was last painted, the
    // difference is repainted and the cursor renewed.
    CBaseTool* tool = m_tools->GetCurrentTool();
    if (!tool || !GetCurrentPage()) return;
    try {
        event(*tool);
    } catch (const TObj::CException& e) {
        // The operation that failed is over; the error is told once.
        if (CBaseTool* current = m_tools->GetCurrentTool()) current->CancelOperation();
        if (GetCapture() == this) ReleaseCapture();
        Invalidate();
        TObj::Warning(e);
    }
    // What was drawn and what is to be drawn are repainted.
    CToolFeedback feedback;
    // The tool is fetched again, because the event may have switched to another one.
    if (CBaseTool* current = m_tools->GetCurrentTool()) current->GetFeedback(feedback);
    // The union of both bounds erases the old outline and draws the new one in a single repaint.
    // When both feedbacks are empty nothing is invalidated, so plain mouse moves cost no painting.
    TObj::CRect dirty = GetFeedbackBounds(m_paintedFeedback) | GetFeedbackBounds(feedback);
    if (!m_paintedFeedback.IsEmpty() || !feedback.IsEmpty()) {
        // The margin takes in the pen's own width, as the outline runs along the edge of the
        // bounds.
        dirty.InflateRect(3, 3);
        InvalidateDocumentRect(dirty);
    }
    // The next event needs this to know what to erase.
    m_paintedFeedback = feedback;
    UpdateCursor();
}

void CImageView::drawToolFeedback(Ostra::CDC& dc)
{
    CToolFeedback feedback;
    if (CBaseTool* tool = m_tools->GetCurrentTool()) tool->GetFeedback(feedback);
    // A repaint can also come from elsewhere, such as scrolling or an uncovered window. Recording
    // the feedback here too keeps the next erase in step with what is on the screen.
    m_paintedFeedback = feedback;
    if (feedback.IsEmpty()) return;
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // Each outline is copied and closed by repeating its first point, since Polyline does not join
    // the last point to the first: a rectangle's 4 points become 5.
    for (CArray<TObj::CPoint> outline : feedback) {
        if (outline.IsEmpty()) continue;
        outline.Add(outline[0]);
        dc.Polyline(outline.GetPtr(), outline.Size());
    }
    dc.SelectObject(old);
}

TObj::CPoint CImageView::GetCursorDocumentPoint()
{
    // Key events bring no mouse position, so the cursor is asked for and taken from screen to
    // client to document pixels.
    CPoint point = GetCursorPosition();
    ScreenToClient(&point);
    return toDocument(point);
}

void CImageView::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    if (m_pages.IsEmpty()) return;
    const TObj::CPoint doc = toDocument(point);
    const int keys = KeyState(flags);
    // A press on a page away from its boxes selects the page; a box selects its page itself.
    const int index = PageIndexAtPoint(doc);
    if (index >= 0 && !BoxAtPoint(doc, LF_All)) SelectPage(index, keys);
    // Tested after SelectPage, which may have changed the current page. Without a tool or a page
    // the mouse is not captured.
    if (!m_tools->GetCurrentTool() || !GetCurrentPage()) return;
    toolEvent([&](CBaseTool& tool) { tool.OnLButtonDown(doc, keys); });
    // With the capture, the moves and the release of a drag reach this view even when the cursor
    // leaves it. OnLButtonUp lets it go.
    SetCapture();
}

void CImageView::OnMouseMove(UINT flags, CPoint point)
{
    const TObj::CPoint doc = toDocument(point);
    updateToolTip(doc);
    const int keys = KeyState(flags);
    toolEvent([&](CBaseTool& tool) { tool.OnMouseMove(doc, keys); });
}

void CImageView::OnLButtonUp(UINT flags, CPoint point)
{
    const TObj::CPoint doc = toDocument(point);
    const int keys = KeyState(flags);
    // Let go before the tool sees the release, so that whatever the tool does then, such as
    // showing a message, does not run with the mouse captured.
    if (GetCapture() == this) ReleaseCapture();
    toolEvent([&](CBaseTool& tool) { tool.OnLButtonUp(doc, keys); });
    // The page's reference layout may have unsaved changes now: the caption marks them.
    updateCaption();
}

void CImageView::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (!m_tools->GetCurrentTool() || !GetCurrentPage()) return;
    const TObj::CPoint doc = toDocument(point);
    const int keys = KeyState(flags);
    toolEvent([&](CBaseTool& tool) { tool.OnLButtonDblClk(doc, keys); });
    // Asked after the event, which may have started or ended an operation. While the tool is busy
    // the view is not scrolled, as that would move the pages under the operation.
    const bool busy = m_tools->GetCurrentTool() && m_tools->GetCurrentTool()->IsBusy();
    if (m_activeBoxes.Size() == 1) {
        // A reference of its own, because selecting in the object tree and the training view runs
        // other code while the box is still needed here.
        CPtr<CBoxPresentation> box = m_activeBoxes[0];
        if (MorvathStudio::ITemplateObject* object = box->GetEngineBox()->GetTemplateObject())
            if (CProject* project = GetCurrentProject(); project && project->GetObjectTree()) project->GetObjectTree()->SelectObject(object);
        if (auto* draft = dynamic_cast<CDraftBox*>(box.Ptr()))
            if (CTrainingView* training = GetStudioShell() ? GetStudioShell()->GetTrainingView() : nullptr)
                training->SelectDraftByName(draft->GetDraftElement()->GetName());
        if (!busy) ScrollActiveBoxesIntoView();
    } else if (!busy && GetCurrentPage()) {
        scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), GetCurrentPage()->GetFrameRect()));
    }
}

void CImageView::OnRButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    CancelToolOperation();
    const int index = PageIndexAtPoint(toDocument(point));
    // A page that is already selected is left alone, so a right click on one of several selected
    // pages keeps the whole selection for the menu's commands.
    if (index >= 0 && !m_selection.IsSelected(index)) SelectPage(index, 0);
    // The toolkit asks for the context menu only after a press the window lets through.
    CPaneView::OnRButtonDown(flags, point);
}

void CImageView::OnContextMenu(CWindow*, CPoint point)
{
    if (m_pages.IsEmpty()) return;
    // Repeated here because the keyboard opens the menu without a right press, so OnRButtonDown
    // has not cancelled anything.
    CancelToolOperation();
    CBoxPresentation* box = nullptr;
    // From here on point stays in screen pixels, for placing the menu, and client in the view's
    // own, for finding the box.
    CPoint client = point;
    if (point.x == -1 && point.y == -1) {
        // Shift+F10 or the menu key: the menu of the active box, opened over it.
        box = m_activeBoxes.Size() == 1 && pageOfBox(m_activeBoxes[0]) ? m_activeBoxes[0].Ptr() : nullptr;
        client = keyboardMenuPoint(box);
        point = client;
        ClientToScreen(&point);
    } else {
        ScreenToClient(&client);
        // Only these three layers are searched; a box of another layer leaves the page menu.
        box = BoxAtPoint(toDocument(client), LF_Blocks | LF_Elements | LF_ImageObjects);
    }
    if (showTableBlockMenu(box, point, toDocument(client))) return;
    UINT menuId = MENU_PAGE;
    // The first match wins: white gap, then template object or draft, then text object. A null box
    // fails each test and keeps the page menu.
    if (dynamic_cast<CAlterableWhiteGapBox*>(box)) menuId = MENU_WHITE_GAP_BOX;
    else if (box && (dynamic_cast<CAlterableTemplateObjectBox*>(box) || box->GetKind() == BK_Draft)) menuId = MENU_TEMPLATE_BOX;
    else if (box && dynamic_cast<MorvathStudio::ITextImageObject*>(box->GetEngineBox())) menuId = MENU_TEXT_OBJECT;
    // The box menus' commands work on the active boxes, so the box is made active before the menu
    // opens. The page menu leaves the active boxes as they are.
    if (menuId != MENU_PAGE) ActivateBox(box);
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) trackContextMenu(*popup, point);
}

CPoint CImageView::keyboardMenuPoint(CBoxPresentation* box) const
{
    // The middle of the part of the box that is shown; the view's middle without one.
    const CRect visible = visibleArea();
    // A box scrolled wholly out of view counts as none. For one partly shown, the centre of the
    // shown part is used, so the menu does not open outside the view.
    CRect shown;
    const CPoint document = box && shown.IntersectRect(box->GetBoundingRect(), visible) ? shown.CenterPoint() : visible.CenterPoint();
    // Taking off the scroll position turns document into client pixels: a centre at (700, 500) in
    // a view scrolled by (600, 300) gives (100, 200).
    return CPoint(document.x - GetScrollPosition().x, document.y - GetScrollPosition().y);
}

void CImageView::trackContextMenu(CMenu& popup, CPoint screen)
{
    // The frame passes on only the commands registered with it; the view's others (deleting
    // boxes, the table columns) come straight here.
    auto handlerOf = [this](UINT id) -> CWindow* {
        CCmdHandlerInfo info;
        return OnCmdMsg(id, CN_COMMAND, nullptr, &info) ? this : shellWindow();
    };
    // The frame prunes the items the project kind and mode do not offer, as for its own menus.
    if (shellWindow() != this) shellWindow()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(&popup), 0);
    for (int i = 0; i < popup.GetMenuItemCount(); i++) {
        const int id = popup.GetMenuItemID(i);
        // Separators report 0 and submenus -1; neither is a command to update.
        if (id <= 0) continue;
        CCmdUI ui(static_cast<UINT>(id));
        // The update runs on a free-standing CCmdUI, and only its enabled state is carried over to
        // the menu item.
        ui.DoUpdate(handlerOf(static_cast<UINT>(id)), true);
        popup.EnableItem(static_cast<UINT>(id), ui.IsEnabled());
    }
    // With TPM_RETURNCMD the chosen id is returned instead of being sent; 0 means the menu was
    // closed without a choice.
    const UINT chosen = popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, this);
    // The handler is looked up by the same rule as for the update, so the window that enabled the
    // item also gets its command.
    if (chosen != 0) handlerOf(chosen)->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

bool CImageView::PreTranslateMessage(MSG* msg)
{
    // Accelerators are tried only for key messages sent to this very window. A translated one goes
    // no further; the others take the usual way.
    if (msg->message >= WM_KEYDOWN && msg->message <= 0x0108 && msg->hwnd == GetSafeHwnd() && m_accelerators.TranslateAccelerator(this, msg))
        return true;
    return CPaneView::PreTranslateMessage(msg);
}

void CImageView::OnKillFocus(CWindow*)
{
    // Once the focus is gone, the release of the space bar goes to another window and OnKeyUp
    // never sees it. The temporary hand therefore has to end here as well.
    CancelToolOperation();
    m_tools->EndTemporaryTool();
}

void CImageView::OnKeyDown(UINT key, UINT, UINT)
{
    if (!GetCurrentPage()) return;
    switch (key) {
    case VK_ESCAPE:
        if (GetCapture() == this) ReleaseCapture();
        toolEvent([](CBaseTool&) {});
        m_tools->OnEscape();
        Invalidate();
        return;
    case VK_SPACE:
        // A drag in progress loses the mouse before the hand takes over. The previous tool comes
        // back in OnKeyUp, or in OnKillFocus if the focus leaves first.
        if (GetCapture() == this) ReleaseCapture();
        m_tools->BeginTemporaryHand();
        Invalidate();
        UpdateCursor();
        return;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU: {
        // What a press would do now changes with the keys: the tool looks again.
        const TObj::CPoint doc = GetCursorDocumentPoint();
        const int keys = KeyboardState();
        toolEvent([&](CBaseTool& tool) { tool.OnMouseMove(doc, keys); });
        return;
    }
    case VK_TAB: {
        // Walks the visible boxes of the current page, wrapping across its layers. Of several
        // active boxes the last one (going back: the first) stays alone.
        CPagePresentation* page = GetCurrentPage();
        const bool back = GetKeyState(VK_SHIFT) < 0;
        CBoxPresentation* next = nullptr;
        // Where the walk starts depends on the active boxes. With A and then B active, Tab leaves
        // B and Shift+Tab leaves A. A single box on another page is no starting point, so the walk
        // begins at the current page's first or last visible box.
        if (m_activeBoxes.IsEmpty()) next = back ? page->LastVisibleBox() : page->FirstVisibleBox();
        else if (m_activeBoxes.Size() > 1) next = back ? m_activeBoxes[0].Ptr() : m_activeBoxes.Last().Ptr();
        else if (m_activeBoxes[0]->GetPage() == page) next = back ? page->PrevVisibleBox(m_activeBoxes[0]) : page->NextVisibleBox(m_activeBoxes[0]);
        else next = back ? page->LastVisibleBox() : page->FirstVisibleBox();
        // On a page without visible boxes next is null, and the active boxes stay as they are.
        if (next) {
            ActivateBox(next);
            ScrollActiveBoxesIntoView();
        }
        return;
    }
    default:
        break;
    }
    // The remaining keys scroll the view, but not while an operation is running, whose pages would
    // move under it.
    if (m_tools->GetCurrentTool() && m_tools->GetCurrentTool()->IsBusy()) return;
    scrollBy(PageStrip::ScrollForKey(key, GetKeyState(VK_CONTROL) < 0, visibleArea(), m_stripRect));
}

void CImageView::OnKeyUp(UINT key, UINT, UINT)
{
    if (!GetCurrentPage()) return;
    if (key == VK_SPACE) {
        // Ends what the space bar began in OnKeyDown.
        m_tools->EndTemporaryTool();
        Invalidate();
        UpdateCursor();
    } else if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) {
        // The counterpart of the press: letting a modifier go can change what the tool would do at
        // the same point, so it gets a move there with the new keys.
        const TObj::CPoint doc = GetCursorDocumentPoint();
        const int keys = KeyboardState();
        toolEvent([&](CBaseTool& tool) { tool.OnMouseMove(doc, keys); });
    }
}

// ---- What the tools ask of the view ----

void CImageView::CollectBoxesInRect(const TObj::CRect& rect, int layerFlags, CArray<CPtr<CBoxPresentation>>& boxes)
{
    // Replaces what the array held. The rectangle only picks the pages: the result is the boxes of
    // the asked layers on each page it touches, and the boxes themselves are not tested against it
    // here.
    boxes.DeleteAll();
    TObj::CRect band = rect;
    // An empty rectangle intersects nothing, so a click or a straight line would find no page. One
    // more pixel right and down turns x = 40 to 40 into 40 to 41.
    band.right++, band.bottom++;
    for (int i = 0; i < m_pageRects.Size(); i++) {
        // The rectangles and the presentations go by the same page index. A page may have no
        // presentation, and is then skipped.
        CPagePresentation* page = m_presentations[static_cast<size_t>(i)].get();
        TObj::CRect common;
        if (!page || !common.IntersectRect(page->GetFrameRect(), band)) continue;
        CArray<CPtr<CBoxPresentation>> some;
        page->CollectBoxes(some, layerFlags);
        boxes.Add(some);
    }
}

TObj::CRect CImageView::GetStripBounds()
{
    TObj::CRect all;
    for (const TObj::CRect& r : m_pageRects) all |= r;
    // A margin of 20 pixels on each side: a single page from x = 0 to 800 gives -20 to 820.
    all.InflateRect(20, 20);
    return all;
}

void CImageView::AddBoxToPage(CPageLayers* page, const CElementReference& reference, const TObj::CRect& imageRect)
{
    // A box drawn on another page than the current one makes that page current first.
    for (int i = 0; i < static_cast<int>(m_presentations.size()); i++)
        if (m_presentations[static_cast<size_t>(i)].get() == page && i != m_selection.GetCurrent()) SelectPage(i, 0);
    // Fails when the page is not one of this view's, since the loop then found nothing to select.
    // The call below has no page argument and depends on this.
    TOBJ_PRESUME(GetCurrentPage() == page);
    AddBoxToCurrentPage(reference, imageRect, 0);
}

void CImageView::RefreshPageLayers(CPageLayers* page, int layerFlags)
{
    // Pages are compared by identity. One that this view does not show is passed over without an
    // error.
    for (auto& shown : m_presentations)
        if (shown.get() == page) {
            MorvathStudio::CPageItems items{CPtr<MorvathStudio::IPageItem>(shown->GetPage()->GetPageItem())};
            RefreshPages(items, layerFlags);
        }
}

void CImageView::ApplyRelationOffset(int index, int offset)
{
    TOBJ_PRESUME(index >= 0 && index < m_highlightedRelations.Size());
    // The editor decides whether the new offset is applied; the band shows it meanwhile.
    m_highlightedRelations[index].Offset = offset;
    // Without a holder only the band in this view changes.
    if (m_relationHolder) m_relationHolder->SetRelationOffsetFromImage(index, offset);
    Invalidate();
}

IMeasureWindow* CImageView::OpenMeasureWindow()
{
    // Made on the first request and then reused until CloseMeasureWindow. The member is set only
    // after Create has succeeded, so a failure returns null and the next request tries again.
    if (!m_measureWindow) {
        auto window = std::make_unique<CMeasureToolWindow>();
        TObj::CRect here = GetSafeHwnd() ? GetWindowRect() : TObj::CRect();
        // The callback holds this view's pointer, so the window must not outlive the view.
        if (!window->Create(shellWindow(), here.TopLeft(), [this] { SelectDefaultTool(); })) return nullptr;
        m_measureWindow = std::move(window);
    }
    return m_measureWindow.get();
}

CWindow* CImageView::GetMeasureWindow() const { return m_measureWindow.get(); }

void CImageView::CloseMeasureWindow()
{
    // The window is destroyed before its object is. If its handle is already gone, only the object
    // is left to drop.
    if (m_measureWindow && m_measureWindow->GetSafeHwnd()) m_measureWindow->DestroyWindow();
    m_measureWindow.reset();
}

bool CImageView::CopyTextToClipboard(const TObj::CUnicodeString& text)
{
    // SetClipboard closes the clipboard again on every path.
    COleDataSource data;
    data.CacheText(text);
    return data.SetClipboard();
}

// ---- The text of a found text object ----

MorvathStudio::ITextImageObject* CImageView::activeTextObject()
{
    if (m_activeBoxes.Size() != 1) return nullptr;
    // The engine's object behind the box decides, not the box's own class. OnContextMenu uses the
    // same test to offer the text menu.
    return dynamic_cast<MorvathStudio::ITextImageObject*>(m_activeBoxes[0]->GetEngineBox());
}

void CImageView::OnCopyText()
{
    MorvathStudio::ITextImageObject* text = activeTextObject();
    if (!text) return;
    // The clipboard can refuse, for instance while another program holds it open; the user is then
    // told instead of being left with the old contents.
    if (!CopyTextToClipboard(text->GetText())) TObj::GenerateCheck(TObj::CError("MSG_SH_CANT_COPY_TO_CLIPBOARD"));
}

void CImageView::OnUpdateCopyText(CCmdUI* cmdUI) { cmdUI->Enable(activeTextObject() != nullptr); }

// ---- Elements and blocks made by the template adjuster ----

bool CImageView::HasTemplateAdjuster()
{
    // Either step can be null: no current project, or a project without an adjuster. The two
    // functions below presume that this was asked first.
    CProject* project = GetCurrentProject();
    return project && project->GetTemplateAdjuster();
}

void CImageView::SuggestElementType(CPageLayers* page, const TObj::CRect& imageRect)
{
    CPagePresentation* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && HasTemplateAdjuster());
    // The tool's rectangle is in image coordinates, while the adjuster works in layout
    // coordinates.
    GetCurrentProject()->GetTemplateAdjuster()->SuggestElementType(shown->GetPage(), shown->Coordinates().ImageRectToLayout(imageRect), GetTreeSelection());
}

void CImageView::CreateBlockFromRectangle(CPageLayers* page, const TObj::CRect& imageRect)
{
    CPagePresentation* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && HasTemplateAdjuster());
    // The adjuster gets the rectangle in layout coordinates; the reference box below is placed
    // with the original image rectangle.
    MorvathStudio::ITemplateObject* block =
        GetCurrentProject()->GetTemplateAdjuster()->CreateBlockFromRectangle(shown->GetPage(), shown->Coordinates().ImageRectToLayout(imageRect));
    // When the adjuster makes no block, neither a box nor a tree selection follows.
    if (!block) return;
    // The block's reference box lies where it was drawn.
    AddBoxToPage(page, CElementReference(block), imageRect);
    // The tree selection comes last, when the block already has its box on the page.
    if (CProject* project = GetCurrentProject(); project->GetObjectTree()) project->GetObjectTree()->SelectObject(block);
}

void CImageView::OnShowWindow(bool show, UINT status)
{
    CPaneView::OnShowWindow(show, status);
    // The current tool stays chosen while the view is hidden; it is only deactivated, and
    // activated again when the view is shown.
    if (show) m_tools->ActivateCurrent();
    else m_tools->DeactivateCurrent();
}

// ---- Logo samples ----

void CImageView::RequestLogoSample(ILogoSampleRequestCallback* requester)
{
    TOBJ_PRESUME(requester);
    // Another requester still waiting is told that its request is over before the new one takes
    // its place. The same one asking again gets no such notice.
    if (m_logoRequester != requester) EndLogoSampleRequest();
    // Selected before the requester registers: leaving a logo sample tool ends what it serves.
    m_logoRequester = nullptr;
    // With the member null, a request end set off by this tool change has nobody to notify.
    SelectTool(TOOL_LOGO_SAMPLE);
    m_logoRequester = requester;
}

void CImageView::CancelLogoSampleRequest(ILogoSampleRequestCallback* requester)
{
    // Only the requester being served may cancel; one that was already replaced or ended must not
    // call this.
    TOBJ_PRESUME(requester && requester == m_logoRequester);
    SelectDefaultTool();
    // If leaving the sample tool has already ended the request, this finds no requester and does
    // nothing, so the end is told once.
    EndLogoSampleRequest();
}

void CImageView::EndLogoSampleRequest()
{
    // The member is cleared before the callback runs. A requester that asks again from inside it
    // starts a new request that is not wiped out afterwards.
    ILogoSampleRequestCallback* requester = m_logoRequester;
    m_logoRequester = nullptr;
    if (requester) requester->OnLogoSampleRequestEnded();
}

void CImageView::DeliverLogoSample(CPageLayers* page, const TObj::CRect& imageRect)
{
    auto* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && m_logoRequester);
    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    TOBJ_PRESUME(region);
    // The sample is handed over as a region of one rectangle, in image coordinates.
    region->SetRect(imageRect);
    // Delivering does not end the request here: the requester stays registered, so another sample
    // can follow until the request is cancelled or replaced.
    m_logoRequester->OnLogoSample(shown->GetPage()->GetImageHolder(), region);
}
