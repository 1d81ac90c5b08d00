/*
 * Answers the image view's menu, toolbar and context menu commands, both running them and setting
 * the state of their items. OnCmdMsg sees a command first: onSheetOrFitCommand may claim it, then
 * the switch over the page commands, and what neither claims goes on to the message map and its
 * handlers. The object keeps its state elsewhere: the view holds the strip, active boxes, mode and
 * tools, and the shell settings hold the switches and scale shared beyond the view. Context menus
 * pick a box, then use the same routing twice, once to find who handles an item and once to send
 * the chosen one.
 */
#include "Views/CImageViewCommands.h"

#include "CommandIds.h"
#include "Layout/CAlterableTableBlockBox.h"
#include "Layout/CAlterableTemplateObjectBox.h"
#include "Layout/PageLoading.h"
#include "Project/BatchViewRules.h"
#include "Project/CImageViewUpdateLock.h"
#include "Project/CPage.h"
#include "Project/CPageItem.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Shared/CShellSettings.h"
#include "Shared/CToolbarBands.h"
#include "Shell/IStudioShell.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

// The edit menu's Delete: the active boxes while boxes are active, else the selected pages
// while a page is the current presentation.
static constexpr UINT ID_DELETE_BOXES = 57632;

namespace {
// Shows or hides the pre-recognition areas of the pages.
constexpr UINT ID_SHOW_PRERECOGNITION_AREAS = 40910;
constexpr UINT ID_IMAGE_CORRECT_ORIENTATION = 40395;
constexpr UINT ID_IMAGE_EXTRACT_IMAGE_OBJECTS = 40194;
// The same number as the message map's delete entry. OnCmdMsg looks at it first and keeps it for
// pages or lets it go on to the map for boxes, so the two names must stay equal.
constexpr UINT ID_DELETE = ID_DELETE_BOXES;
constexpr UINT ID_PAGE_PROPERTIES = 40235;
constexpr UINT ID_FIT_BOX = 41271;
// The menu of a table block's reference box.
constexpr UINT MENU_TABLE_BLOCK = 285;
// Menus of the box under a right click.
enum { MENU_TEMPLATE_BOX = 417, MENU_WHITE_GAP_BOX = 338, MENU_TEXT_OBJECT = 347, MENU_PAGE = 1043 };

// The image operations of the view's menu and the batch's operation codes they stand for.
constexpr struct {
    UINT Id;
    // The codes do not run in step with the ids: 40380 gives 4, but 40381 gives 6 and 40382 gives
    // 5. Subtracting the first id would swap the last two, hence the table.
    int Operation;
} ImageOperations[] = {{40376, 0}, {40377, 1}, {40378, 2}, {40379, 3}, {40380, 4}, {40381, 6}, {40382, 5}};
// OnCmdMsg claims whatever lies between these two, and imageOperationOf then needs a table entry
// for it. Widening the range without adding a row ends in the internal error.
constexpr UINT ID_IMAGE_OPERATION_FIRST = 40376;
constexpr UINT ID_IMAGE_OPERATION_LAST = 40382;

int imageOperationOf(UINT id)
{
    for (const auto& entry : ImageOperations)
        if (entry.Id == id) return entry.Operation;
    TOBJ_INTERNAL_ERROR();
}

// Null without a current project or without an open batch, so callers test the result before using
// it.
CBatch* Batch()
{
    CProject* project = GetCurrentProject();
    return project ? project->GetBatch() : nullptr;
}

// The mode each command of the mode menu chooses.
const struct {
    UINT id;
    // There is no entry for mode 3, the element test: no command here chooses it, and the two
    // handlers below treat it as the matched mode, 0.
    int mode;
} ModeCommands[] = {{ID_VIEW_MODE_MATCHED, 0}, {ID_VIEW_MODE_ETALON, 1}, {ID_VIEW_MODE_DIFFERENCE, 2}, {ID_VIEW_MODE_DRAFT, 4}};

// The message map must send only ids listed in ModeCommands; another id ends in the internal
// error.
int ModeOfCommand(UINT id)
{
    for (const auto& c : ModeCommands)
        if (c.id == id) return c.mode;
    TOBJ_INTERNAL_ERROR();
}

// The kind bit of a kind command (2 text ... 32 barcodes).
unsigned KindBitOfCommand(UINT id)
{
    // ID_OBJECT_KIND_ALL and ID_OBJECT_KIND_NONE stand for no single bit, so callers have to sort
    // them out before asking.
    TOBJ_PRESUME(id >= ID_OBJECT_KIND_TEXT && id <= ID_OBJECT_KIND_BARCODE);
    return 2u << (id - ID_OBJECT_KIND_TEXT);
}
// The sum of the five kind bits, 2 + 4 + 8 + 16 + 32. Bit 0 belongs to no kind and stays clear.
constexpr unsigned ALL_OBJECT_KINDS = 62;
} // namespace

// Reached after OnCmdMsg has let a command pass, so an entry for an id claimed there would not
// run. Ranges of a single id, such as ID_TOOL_HAND, are written that way because the range form
// passes the id, which the shared tool handler needs. ID_SHOW_RELATIONS borrows the update handler
// of Select All, as both need no more than a page in the strip.
BEGIN_MESSAGE_MAP(CImageViewCommands, Ostra::CCmdTarget)
    ON_COMMAND(ID_ZOOM_IN, &CImageViewCommands::OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, &CImageViewCommands::OnZoomOut)
    ON_COMMAND(ID_EDIT_SELECT_ALL, &CImageViewCommands::OnSelectAll)
    ON_COMMAND(ID_WHITE_GAP_DIRECTION, &CImageViewCommands::OnToggleWhiteGapDirection)
    ON_COMMAND(ID_SHOW_RELATIONS, &CImageViewCommands::OnShowRelations)
    ON_UPDATE_COMMAND_UI(ID_SHOW_RELATIONS, &CImageViewCommands::OnUpdateSelectAll)
    ON_COMMAND_RANGE(ID_VIEW_MODE_MATCHED, ID_VIEW_MODE_DIFFERENCE, &CImageViewCommands::OnViewModeCommand)
    ON_COMMAND_RANGE(ID_VIEW_MODE_DRAFT, ID_VIEW_MODE_DRAFT, &CImageViewCommands::OnViewModeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MODE_MATCHED, ID_VIEW_MODE_DIFFERENCE, &CImageViewCommands::OnUpdateViewModeCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MODE_DRAFT, &CImageViewCommands::OnUpdateViewModeCommand)
    ON_COMMAND_RANGE(ID_OBJECT_KIND_TEXT, ID_OBJECT_KIND_NONE, &CImageViewCommands::OnObjectKindCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OBJECT_KIND_TEXT, ID_OBJECT_KIND_NONE, &CImageViewCommands::OnUpdateObjectKindCommand)
    ON_COMMAND(ID_HIDE_ACTIVE_BOXES, &CImageViewCommands::OnHideActiveBoxes)
    ON_COMMAND(ID_DELETE_BOXES, &CImageViewCommands::OnDeleteActiveBoxes)
    ON_UPDATE_COMMAND_UI(ID_DELETE_BOXES, &CImageViewCommands::OnUpdateDeleteBoxes)
    ON_UPDATE_COMMAND_UI(ID_HIDE_ACTIVE_BOXES, &CImageViewCommands::OnUpdateNeedsActiveBox)
    ON_COMMAND(ID_SHOW_SEARCH_AREAS, &CImageViewCommands::OnShowSearchAreas)
    ON_COMMAND(ID_SHOW_PRERECOGNITION_AREAS, &CImageViewCommands::OnShowPrerecognitionAreas)
    ON_UPDATE_COMMAND_UI(ID_SHOW_PRERECOGNITION_AREAS, &CImageViewCommands::OnUpdateShowPrerecognitionAreas)
    ON_UPDATE_COMMAND_UI(ID_SHOW_SEARCH_AREAS, &CImageViewCommands::OnUpdateShowSearchAreas)
    ON_UPDATE_COMMAND_UI(ID_SCALE_COMBO, &CImageViewCommands::OnUpdateNeedsPage)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SCALE_800, ID_SCALE_BEST_FIT, &CImageViewCommands::OnUpdateScalePreset)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, &CImageViewCommands::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, &CImageViewCommands::OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CImageViewCommands::OnUpdateSelectAll)
    ON_UPDATE_COMMAND_UI(ID_WHITE_GAP_DIRECTION, &CImageViewCommands::OnUpdateToggleWhiteGapDirection)
    ON_COMMAND_RANGE(ID_TOOL_SELECT, ID_TOOL_CREATE_BOX, &CImageViewCommands::OnToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_SELECT, ID_TOOL_CREATE_BOX, &CImageViewCommands::OnUpdateToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_ADD_PART, ID_TOOL_REMOVE_PART, &CImageViewCommands::OnToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_ADD_PART, ID_TOOL_REMOVE_PART, &CImageViewCommands::OnUpdateToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_MEASURE, ID_TOOL_MEASURE, &CImageViewCommands::OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MEASURE, &CImageViewCommands::OnUpdateToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_HAND, ID_TOOL_HAND, &CImageViewCommands::OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_VERTICAL_SPLITTER, ID_TOOL_DELETE_SPLITTER, &CImageViewCommands::OnToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_VERTICAL_SPLITTER, ID_TOOL_DELETE_SPLITTER, &CImageViewCommands::OnUpdateToolCommand)
    ON_COMMAND(ID_REMOVE_TABLE_COLUMN, &CImageViewCommands::OnRemoveTableColumn)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_TABLE_COLUMN, &CImageViewCommands::OnUpdateRemoveTableColumn)
    ON_COMMAND_RANGE(ID_ASSIGN_COLUMN_FIRST, ID_ASSIGN_COLUMN_LAST, &CImageViewCommands::OnAssignTableColumn)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ASSIGN_COLUMN_FIRST, ID_ASSIGN_COLUMN_LAST, &CImageViewCommands::OnUpdateAssignTableColumn)
    ON_UPDATE_COMMAND_UI(ID_TOOL_HAND, &CImageViewCommands::OnUpdateToolCommand)
    ON_COMMAND_RANGE(TOOL_CREATE_ELEMENT, TOOL_CREATE_ELEMENT, &CImageViewCommands::OnToolCommand)
    ON_UPDATE_COMMAND_UI(TOOL_CREATE_ELEMENT, &CImageViewCommands::OnUpdateToolCommand)
    ON_COMMAND_RANGE(TOOL_CREATE_ELEMENT_MODE_OFF, TOOL_CREATE_ELEMENT_MODE_ON, &CImageViewCommands::OnCreateElementModeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(TOOL_CREATE_ELEMENT_MODE_OFF, TOOL_CREATE_ELEMENT_MODE_ON, &CImageViewCommands::OnUpdateCreateElementModeCommand)
    ON_COMMAND(ID_EDIT_COPY, &CImageViewCommands::OnCopyText)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CImageViewCommands::OnUpdateCopyText)
END_MESSAGE_MAP()

void CImageViewCommands::OnHideActiveBoxes() { m_view.HideActiveBoxes(); }

void CImageViewCommands::OnDeleteActiveBoxes() { m_view.DeleteActiveBoxes(); }

void CImageViewCommands::OnShowRelations()
{
    // One switch for the view: pages built later show their relations as the others do.
    m_view.m_relationsShown = !m_view.m_relationsShown;
    m_view.m_strip.ForEachPresentation([&](CPagePresentation& page) { page.SetRelationsShown(m_view.m_relationsShown); });
}

void CImageViewCommands::OnViewModeCommand(UINT id)
{
    const int mode = ModeOfCommand(id);
    // The matched layout stays under an element test; any other mode ends the test.
    if (m_view.m_viewMode == 3 && mode == 0) return;
    if (mode == m_view.m_viewMode) return;
    // Drafts are marked in training mode only; the mode's items are off while it is shown.
    if (mode == 4 && !m_view.IsTrainingMode()) return;
    // The returns above come first so that choosing the mode already shown leaves the open page
    // alone. During an element test (mode 3), Matched returns early, while Etalon closes the page
    // and moves to mode 1.
    if (CProject* project = GetCurrentProject(); project && project->GetBatch()) project->GetBatch()->ClosePage();
    m_view.SetViewMode(mode);
}

void CImageViewCommands::OnUpdateViewModeCommand(CCmdUI* cmdUI)
{
    const int mode = ModeOfCommand(cmdUI->GetId());
    // With no pages, or while drafts are shown, the whole mode menu is off and unchecked, the
    // draft item included. The lines below therefore deal with modes other than 4.
    if (m_view.m_strip.IsEmpty() || m_view.m_viewMode == 4) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(false);
        return;
    }
    // An element test runs over the matched layout, so in mode 3 the item of mode 0 carries the
    // check.
    cmdUI->SetCheck(mode == m_view.m_viewMode || (mode == 0 && m_view.m_viewMode == 3) ? 1 : 0);
    cmdUI->Enable(m_view.IsModeAllowed(mode) && (mode != 4 || m_view.IsTrainingMode()));
}

void CImageViewCommands::OnObjectKindCommand(UINT id)
{
    if (id == ID_OBJECT_KIND_ALL) return m_view.SetImageObjectMask(ALL_OBJECT_KINDS);
    if (id == ID_OBJECT_KIND_NONE) return m_view.SetImageObjectMask(0);
    const unsigned bit = KindBitOfCommand(id);
    // Shift or Ctrl adds or takes away one kind; a plain click shows that kind alone.
    const bool toggle = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || (m_view.GetImageObjectMask() & bit) != 0;
    // Exclusive or flips one bit and keeps the rest. With the mask at 60 (all but text), Ctrl and
    // the text command give 60 ^ 2 = 62, while a plain click gives 2, text alone.
    m_view.SetImageObjectMask(toggle ? m_view.GetImageObjectMask() ^ bit : bit);
}

void CImageViewCommands::OnUpdateObjectKindCommand(CCmdUI* cmdUI)
{
    // One page with an image object layer is enough to enable the kinds, since the mask belongs to
    // the view and not to a page.
    bool objects = false;
    m_view.m_strip.ForEachPresentation([&](CPagePresentation& page) { objects = objects || page.GetLayer(CPageLayers::LS_ImageObjects); });
    cmdUI->Enable(objects);
    const UINT id = cmdUI->GetId();
    // The commands for all and for none get no check mark, and KindBitOfCommand would refuse their
    // ids. The comparison relies on their ids lying above the barcode id.
    if (id <= ID_OBJECT_KIND_BARCODE) cmdUI->SetCheck((m_view.GetImageObjectMask() & KindBitOfCommand(id)) ? 1 : 0);
}

void CImageViewCommands::OnShowSearchAreas()
{
    // The same condition by which OnUpdateShowSearchAreas enables the item. Change both together,
    // or an enabled item could fail this presumption.
    TOBJ_PRESUME(m_view.GetShownHypothesis() || m_view.m_viewMode == 0);
    CShellSettings& settings = GetShellSettings();
    settings.ShouldShowSearchArea = !settings.ShouldShowSearchArea;
    // Pages whose layers are not built are passed over here, unlike in OnShowPrerecognitionAreas,
    // which builds them.
    m_view.m_strip.ForEachPresentation([](CPagePresentation& page) {
        if (page.AreLayersBuilt()) page.RefreshSearchAreas();
    });
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
}

void CImageViewCommands::OnShowPrerecognitionAreas()
{
    CShellSettings& settings = GetShellSettings();
    settings.ShouldShowPrerecognitionArea = !settings.ShouldShowPrerecognitionArea;
    // The setting is flipped before this walk because the pages are refreshed against its new
    // value. While the update lock is held no layers are built, though the refresh is still
    // called.
    m_view.m_strip.ForEachPresentation([&](CPagePresentation& page) {
        // A page shows the area as soon as it is switched on, built or not.
        if (!page.AreLayersBuilt() && !CImageViewUpdateLock::IsLocked()) page.BuildLayers(m_view.m_viewMode, m_view.m_showMode);
        page.RefreshPrerecognitionArea();
    });
}

void CImageViewCommands::OnUpdateShowPrerecognitionAreas(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(GetShellSettings().ShouldShowPrerecognitionArea ? 1 : 0);
    // What is switched is a shell setting, so the item needs no page and no particular mode.
    cmdUI->Enable(true);
}

void CImageViewCommands::OnUpdateShowSearchAreas(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(GetShellSettings().ShouldShowSearchArea ? 1 : 0);
    cmdUI->Enable(m_view.GetShownHypothesis() || m_view.m_viewMode == 0);
}

void CImageViewCommands::OnZoomIn()
{
    // Tested again although the update handler greys the item, since a command can arrive without
    // its item having been updated first.
    if (!m_view.CanZoomIn() || !m_view.GetCurrentPage()) return;
    m_view.ZoomIn(1);
    // Read back after zooming, because the view decides how far one step goes. OnZoomOut stores
    // its result the same way.
    GetShellSettings().LayoutScale = m_view.GetZoomPercent();
}

void CImageViewCommands::OnZoomOut()
{
    if (!m_view.CanZoomOut() || !m_view.GetCurrentPage()) return;
    m_view.ZoomOut(1);
    GetShellSettings().LayoutScale = m_view.GetZoomPercent();
}

void CImageViewCommands::OnSelectAll() { m_view.SelectAllPages(); }

void CImageViewCommands::OnToggleWhiteGapDirection()
{
    CArray<CPtr<CBoxPresentation>> active;
    m_view.GetActiveBoxes(active);
    // Works on exactly one active box, and only if it is a white gap; with none, several or
    // another kind nothing happens. OnUpdateToggleWhiteGapDirection makes the same test.
    if (active.Size() == 1)
        if (auto* gap = dynamic_cast<CAlterableWhiteGapBox*>(active[0].Ptr())) gap->ToggleDirection();
}

void CImageViewCommands::OnUpdateNeedsPage(CCmdUI* cmdUI) { cmdUI->Enable(m_view.GetCurrentPage() != nullptr); }

void CImageViewCommands::OnUpdateNeedsActiveBox(CCmdUI* cmdUI) { cmdUI->Enable(!m_view.m_activeBoxes.List().IsEmpty()); }

// Boxes of the reference and draft layouts can be deleted: enabled while any active one is
// editable, the others staying where they are.
void CImageViewCommands::OnUpdateDeleteBoxes(CCmdUI* cmdUI)
{
    bool editable = false;
    for (const CPtr<CBoxPresentation>& box : m_view.m_activeBoxes.List()) editable = editable || !box->IsReadOnly();
    cmdUI->Enable(editable && (m_view.m_viewMode == 1 || m_view.m_viewMode == 4));
    // The caption changes as soon as boxes are active, even if none may be deleted. Without active
    // boxes the text is left as it was.
    if (!m_view.m_activeBoxes.List().IsEmpty()) cmdUI->SetText(TObj::CMessage("MSG_SH_DELETE_ACTIVE_BOXES").UnicodeStr());
}

void CImageViewCommands::OnUpdateScalePreset(CCmdUI* cmdUI)
{
    const ToolbarBands::CScalePreset preset = ToolbarBands::GetScalePreset(cmdUI->GetId());
    cmdUI->Enable(m_view.GetCurrentPage() != nullptr);
    // The percentage counts only for an unfitted view. A view fitted to its window that happens to
    // stand at 100 percent checks the matching fit item and not the one for 100 percent.
    const bool current = preset.ScaleType == m_view.GetFitType() && (m_view.GetFitType() != FIT_NORMAL || preset.Percent == m_view.GetZoomPercent());
    cmdUI->SetCheck(m_view.GetCurrentPage() && current ? 1 : 0);
}

void CImageViewCommands::OnUpdateZoomIn(CCmdUI* cmdUI) { cmdUI->Enable(m_view.GetCurrentPage() && m_view.CanZoomIn()); }

void CImageViewCommands::OnUpdateZoomOut(CCmdUI* cmdUI) { cmdUI->Enable(m_view.GetCurrentPage() && m_view.CanZoomOut()); }

void CImageViewCommands::OnUpdateSelectAll(CCmdUI* cmdUI) { cmdUI->Enable(!m_view.m_strip.IsEmpty()); }

void CImageViewCommands::OnUpdateToggleWhiteGapDirection(CCmdUI* cmdUI)
{
    CArray<CPtr<CBoxPresentation>> active;
    m_view.GetActiveBoxes(active);
    cmdUI->Enable(active.Size() == 1 && dynamic_cast<CAlterableWhiteGapBox*>(active[0].Ptr()) != nullptr);
}

void CImageViewCommands::OnToolCommand(UINT id)
{
    m_view.GetTools().OnToolCommand(static_cast<int>(id));
    m_view.Invalidate();
}

void CImageViewCommands::OnUpdateToolCommand(CCmdUI* cmdUI)
{
    // The command id is also the tool's key. An id without a tool gives null here, and the item is
    // then simply disabled.
    CBaseTool* tool = m_view.GetTools().GetTool(static_cast<int>(cmdUI->GetId()));
    const bool enabled = m_view.GetCurrentPage() && tool && tool->IsEnabled();
    cmdUI->Enable(enabled);
    cmdUI->SetRadio(enabled && tool == m_view.GetTools().GetCurrentTool());
    // Only an enabled create tool has its caption set, by project kind. Training mode is asked
    // first, so it wins over a classifier project, and in other projects the text stays as it is.
    if (cmdUI->GetId() != TOOL_CREATE_ELEMENT || !enabled) return;
    if (m_view.IsTrainingMode()) cmdUI->SetText(TObj::CMessage("MSG_SH_CREATE_STATIC_TEXT_OR_FIELD").UnicodeStr());
    else if (m_view.IsClassifierProject()) cmdUI->SetText(TObj::CMessage("MSG_SH_CREATE_NEW_ELEMENT").UnicodeStr());
}

void CImageViewCommands::OnCreateElementModeCommand(UINT id)
{
    m_view.GetTools().OnCreateElementModeCommand(static_cast<int>(id));
    m_view.Invalidate();
}

void CImageViewCommands::OnUpdateCreateElementModeCommand(CCmdUI* cmdUI)
{
    const bool on = m_view.GetTools().GetCreateElementMode();
    // Two items share one flag, so exactly one of them is marked: the "on" item when the flag is
    // set, the other when it is clear.
    cmdUI->SetRadio(cmdUI->GetId() == TOOL_CREATE_ELEMENT_MODE_ON ? on : !on);
    CBaseTool* tool = m_view.GetTools().GetTool(TOOL_CREATE_ELEMENT);
    cmdUI->Enable(m_view.GetCurrentPage() && tool->IsEnabled());
}

void CImageViewCommands::OnContextMenu(CPoint point)
{
    if (m_view.m_strip.IsEmpty()) return;
    // A drag or drawing in progress is given up before a box is looked for and before a menu takes
    // the mouse.
    m_view.CancelToolOperation();
    CBoxPresentation* box = nullptr;
    CPoint client = point;
    // Windows reports a context menu asked for by keyboard with the point (-1, -1). From here on
    // two points are kept: point in screen coordinates, where the menu opens, and client in window
    // coordinates, from which the document position is worked out.
    if (point.x == -1 && point.y == -1) {
        // Shift+F10 or the menu key: the menu of the active box, opened over it.
        const CActiveBoxes::CList& active = m_view.m_activeBoxes.List();
        // A single active box must still be found on a page of the strip. Otherwise box is null
        // and the page menu opens at the middle of the view.
        box = active.Size() == 1 && m_view.m_strip.PageOfBox(active[0]) ? active[0].Ptr() : nullptr;
        client = keyboardMenuPoint(box);
        point = client;
        m_view.ClientToScreen(&point);
    } else {
        m_view.ScreenToClient(&client);
        box = m_view.BoxAtPoint(m_view.toDocument(client), LF_Blocks | LF_Elements | LF_ImageObjects);
    }
    // Asked before the other kinds because this menu gets extra items for free columns and needs a
    // column selected first. A true result means the click is dealt with.
    if (showTableBlockMenu(box, point, m_view.toDocument(client))) return;
    UINT menuId = MENU_PAGE;
    if (dynamic_cast<CAlterableWhiteGapBox*>(box)) menuId = MENU_WHITE_GAP_BOX;
    else if (box && (dynamic_cast<CAlterableTemplateObjectBox*>(box) || box->GetKind() == BK_Draft)) menuId = MENU_TEMPLATE_BOX;
    else if (box && dynamic_cast<MorvathStudio::ITextImageObject*>(box->GetEngineBox())) menuId = MENU_TEXT_OBJECT;
    // A menu about a box acts on the active box, so the one clicked is made active before the menu
    // shows. The page menu leaves the active boxes as they are, even if some other kind of box
    // lies under the point.
    if (menuId != MENU_PAGE) m_view.ActivateBox(box);
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    // A menu resource loads as a bar, and its first submenu is what pops up. The local menu
    // outlives the call, which returns after the chosen command has been sent.
    if (CMenu* popup = menu.GetSubMenu(0)) trackContextMenu(*popup, point);
}

CPoint CImageViewCommands::keyboardMenuPoint(CBoxPresentation* box) const
{
    // The middle of the part of the box that is shown; the view's middle without one.
    const CRect visible = m_view.visibleArea();
    CRect shown;
    // IntersectRect fills shown and is true only if the two overlap, so the centre is never taken
    // from an empty rectangle. The middle of the whole box could lie outside the window when the
    // box is partly scrolled away.
    const CPoint document = box && shown.IntersectRect(box->GetBoundingRect(), visible) ? shown.CenterPoint() : visible.CenterPoint();
    // Document to window coordinates. A box spanning 0 to 400 across, with 300 to 900 visible,
    // shows 300 to 400, so the middle is 350; with the view scrolled by 300 the menu opens at 50.
    return CPoint(document.x - m_view.GetScrollPosition().x, document.y - m_view.GetScrollPosition().y);
}

void CImageViewCommands::trackContextMenu(CMenu& popup, CPoint screen)
{
    // The frame passes on only the commands registered with it; the view's others (deleting
    // boxes, the table columns) come straight here.
    auto handlerOf = [this](UINT id) -> CWindow* {
        CCmdHandlerInfo info;
        // Passing info makes this a question: OnCmdMsg then leaves run false. A true answer means
        // the command is known here, not that it is enabled, which the loop below finds out.
        return m_view.OnCmdMsg(id, CN_COMMAND, nullptr, &info) ? &m_view : m_view.shellWindow();
    };
    // The frame prunes the items the project kind and mode do not offer, as for its own menus.
    if (m_view.shellWindow() != &m_view) m_view.shellWindow()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(&popup), 0);
    // Comes after the frame's pruning, so the count and positions are those of the items that
    // remain.
    for (int i = 0; i < popup.GetMenuItemCount(); i++) {
        const int id = popup.GetMenuItemID(i);
        // Separators have the id 0 and submenus -1; neither has a command to update.
        if (id <= 0) continue;
        CCmdUI ui(static_cast<UINT>(id));
        ui.DoUpdate(handlerOf(static_cast<UINT>(id)), true);
        // The update object is made from the id alone and knows nothing of this popup, so its
        // result is carried over by hand.
        popup.EnableItem(static_cast<UINT>(id), ui.IsEnabled());
    }
    // TPM_RETURNCMD makes the call return the chosen id instead of sending the command, which lets
    // the next line pick the receiver. A dismissed menu returns 0.
    const UINT chosen = popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, &m_view);
    if (chosen != 0) handlerOf(chosen)->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// Null unless exactly one box is active and its engine box is a text object. Both copying and the
// state of the Copy item rest on this.
MorvathStudio::ITextImageObject* CImageViewCommands::activeTextObject()
{
    if (m_view.m_activeBoxes.List().Size() != 1) return nullptr;
    return dynamic_cast<MorvathStudio::ITextImageObject*>(m_view.m_activeBoxes.List()[0]->GetEngineBox());
}

void CImageViewCommands::OnCopyText()
{
    MorvathStudio::ITextImageObject* text = activeTextObject();
    if (!text) return;
    if (!m_view.m_toolHost.CopyTextToClipboard(text->GetText())) TObj::GenerateCheck(TObj::CError("MSG_SH_CANT_COPY_TO_CLIPBOARD"));
}

void CImageViewCommands::OnUpdateCopyText(CCmdUI* cmdUI) { cmdUI->Enable(activeTextObject() != nullptr); }

MorvathStudio::CPageItems CImageViewCommands::GetPagesWithTheirDocuments() const
{
    MorvathStudio::CPageItems selected;
    m_view.GetSelectedPages(selected);
    CBatch* batch = Batch();
    if (!batch) return selected;
    // Rows are found by their page number: the batch's order need not be the numbers' order.
    std::vector<CPageItem*> rows, chosen;
    for (int i = 0; i < batch->GetPageItemCount(); i++) rows.push_back(batch->GetPageItem(i));
    // A selected page for which the batch has no row is dropped here.
    for (const TObj::CPtr<MorvathStudio::IPageItem>& item : selected)
        if (CPageItem* row = batch->FindPageItem(item)) chosen.push_back(row);
    // The index is built from all the batch's rows, not just the chosen ones, since the pages
    // added may lie outside the selection.
    return WidenToReferenceDocuments(CPageRowIndex(rows), chosen);
}

bool CImageViewCommands::isPageCurrentPresentation() const
{
    CProject* project = GetCurrentProject();
    // A cast of null is null, so having no current presentation counts as no.
    return project && dynamic_cast<CPage*>(project->GetCurrentPresentation()) != nullptr;
}

// Called for three purposes: to run a command, to update an item, and to ask whether a handler
// exists. A true result claims the command and keeps it from the message map, even when it is
// disabled and nothing ran.
bool CImageViewCommands::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // An update carries its id in the CCmdUI object; for a command the low 16 bits are taken.
    const UINT command = code == CN_UPDATE_COMMAND_UI ? static_cast<CCmdUI*>(extra)->GetId() : (id & 0xffff);
    // Asked only whether a handler exists (a context menu finding where each item goes): nothing runs.
    const bool run = code == CN_COMMAND && handlerInfo == nullptr;
    if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && onSheetOrFitCommand(command, code, extra, run)) return true;
    if (code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) {
        CBatch* batch = Batch();
        MorvathStudio::CPageItems selected;
        m_view.GetSelectedPages(selected);
        // Shorthand for a batch with at least one page selected. Cases that test it may use batch
        // without a further check.
        const bool pages = batch && !selected.IsEmpty();
        bool handled = true, enabled = false;
        CBatchView* batchView = GetStudioShell() ? GetStudioShell()->GetBatchView() : nullptr;
        switch (command) {
        case ID_MATCH_PAGE:
            // Training takes the checked pages rather than the selected ones, so this branch
            // ignores the selection and leaves before the caption and the matching below.
            if (m_view.IsTrainingMode()) {
                // The layout generated from the pages checked for training.
                enabled = batchView && batchView->CanTrainOnCheckedPages();
                if (run && enabled) batchView->GenerateFromCheckedPages();
                break;
            }
            // The selected pages classified, or matched against the whole layout at once.
            if (code == CN_UPDATE_COMMAND_UI)
                static_cast<CCmdUI*>(extra)->SetText(TObj::CMessage(m_view.IsClassifierProject() ? "MSG_SH_CLASSIFY" : "MSG_SH_MATCH").UnicodeStr());
            enabled = pages;
            if (run && enabled) {
                // The selection is put in page number order before it is classified or matched.
                const MorvathStudio::CPageItems sorted = CBatch::SortedByPageNumber(selected);
                if (!m_view.IsClassifierProject()) batch->MatchAlternative(sorted, -1);
                else if (batchView) batchView->ClassifyPages(sorted);
                else TOBJ_INTERNAL_ERROR();
            }
            break;
        case ID_PREDICT_TEMPLATE:
            enabled = pages && m_view.IsTrainingMode() && batchView && batchView->CanTrainOnCheckedPages();
            if (run && enabled) {
                // The project needs no test: enabled implies a batch, and Batch found that through
                // the current project.
                CTemplateAdjusterPres* adjuster = GetCurrentProject()->GetTemplateAdjuster();
                TOBJ_PRESUME(adjuster != nullptr);
                adjuster->PredictTemplate(CBatch::SortedByPageNumber(selected), false);
            }
            break;
        case ID_MATCH_DOCUMENTS:
            enabled = pages && !m_view.IsClassifierProject() && !m_view.IsTrainingMode();
            if (run && enabled) batch->MatchTemplate(GetPagesWithTheirDocuments());
            break;
        case ID_SAVE_PAGE_AS_REFERENCE:
            // The condition looks at the open page, while the saving covers the whole selection.
            // The order of the tests matters, as pages vouches for batch.
            enabled = pages && batch->GetCurrentPage() && batch->GetCurrentPage()->HasMatchingData();
            if (run && enabled) batch->SaveMatchedLayoutToReferenceLayout(selected);
            break;
        case ID_IMAGE_CORRECT_ORIENTATION:
            enabled = pages;
            if (run && enabled) batch->CorrectOrientation(selected);
            break;
        case ID_IMAGE_EXTRACT_IMAGE_OBJECTS:
            enabled = pages;
            if (run && enabled) {
                // The pre-recognition parameters are read from the layout as it is now.
                if (CObjectTreePres* tree = GetCurrentProject()->GetObjectTree()) tree->PrepareBuild();
                batch->ExtractImageObjects(selected);
            }
            break;
        case ID_DELETE:
            // A page row made current deletes the selected pages (the batch asks first); with
            // boxes active, Delete is theirs.
            handled = isPageCurrentPresentation() && m_view.m_activeBoxes.List().IsEmpty();
            enabled = pages;
            // With handled false the same id goes on to the message map, where OnDeleteActiveBoxes
            // or OnUpdateDeleteBoxes answers it.
            if (handled && run && enabled) batch->DeletePages(selected);
            break;
        default:
            // Ids outside the range are not claimed: 40382 is run here as operation 5, while 40383
            // goes on to the message map. Besides a selection, these operations need a current
            // page.
            handled = command >= ID_IMAGE_OPERATION_FIRST && command <= ID_IMAGE_OPERATION_LAST;
            enabled = pages && m_view.GetCurrentPage() != nullptr;
            if (handled && run && enabled) {
                batch->ProcessImageOperation(selected, imageOperationOf(command));
                // The page view is reset and any element test ended after the operation has been
                // carried out, not before.
                batch->ResetPageView();
                m_view.EndElementTest();
            }
        }
        if (handled) {
            // The item's state comes from the same value that gates running, so the two cannot
            // drift apart.
            if (code == CN_UPDATE_COMMAND_UI) static_cast<CCmdUI*>(extra)->Enable(enabled);
            return true;
        }
    }
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

CAlterableTableBlockBox* CImageViewCommands::activeTableBlock()
{
    const CActiveBoxes::CList& active = m_view.m_activeBoxes.List();
    if (active.Size() != 1 || active[0]->GetKind() != BK_AlterableTableBlock) return nullptr;
    return dynamic_cast<CAlterableTableBlockBox*>(active[0].Ptr());
}

// True means the box is a table block and the click is used up, even if its menu cannot be loaded.
// Otherwise OnContextMenu would go on to open a different menu for it.
bool CImageViewCommands::showTableBlockMenu(CBoxPresentation* box, CPoint screen, TObj::CPoint document)
{
    auto* table = box && box->GetKind() == BK_AlterableTableBlock ? dynamic_cast<CAlterableTableBlockBox*>(box) : nullptr;
    if (!table) return false;
    // Held until the end because activating the box and running the menu can execute other code,
    // the chosen command included.
    CPtr<CAlterableTableBlockBox> keep(table);
    m_view.ActivateBox(table);
    const CPageCoordinates& c = table->GetPage()->Coordinates();
    // The point passes from view to layout to image coordinates, in which the table looks for its
    // column. The selection has to be made before the menu is tracked, as the state of Remove
    // Column depends on it.
    table->SelectColumnAt(c.LayoutToImage(c.ViewToLayout(document)));
    CMenu menu;
    if (!menu.LoadMenu(MENU_TABLE_BLOCK)) return true;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return true;
    CArray<CFreeColumnItem> items;
    table->GetFreeColumns(items);
    if (!items.IsEmpty()) popup->AppendSeparator();
    // The ids must lie between ID_ASSIGN_COLUMN_FIRST and ID_ASSIGN_COLUMN_LAST, or the message
    // map will not bring the choice to OnAssignTableColumn. The items are added before tracking so
    // that they are updated like the rest.
    for (const CFreeColumnItem& item : items) popup->AppendItem(static_cast<UINT>(item.CommandId), item.Name);
    trackContextMenu(*popup, screen);
    return true;
}

void CImageViewCommands::OnRemoveTableColumn()
{
    if (CAlterableTableBlockBox* table = activeTableBlock(); table && table->IsColumnSelected()) table->RemoveSelectedColumn();
}

void CImageViewCommands::OnUpdateRemoveTableColumn(CCmdUI* cmdUI)
{
    CAlterableTableBlockBox* table = activeTableBlock();
    cmdUI->Enable(table && table->IsColumnSelected());
}

// The command id itself names the column and goes to AssignColumn unchanged. It is assigned only
// if a shape is selected that has no column yet.
void CImageViewCommands::OnAssignTableColumn(UINT id)
{
    CAlterableTableBlockBox* table = activeTableBlock();
    // A column the menu no longer offers (the box was rebuilt since) is left alone.
    if (table && table->GetSelectedShape() && !table->GetSelectedShape()->Column) table->AssignColumn(static_cast<int>(id));
}

void CImageViewCommands::OnUpdateAssignTableColumn(CCmdUI* cmdUI) { cmdUI->Enable(activeTableBlock() != nullptr); }

CBoxPresentation* CImageViewCommands::GetFittableBox() const
{
    if (m_view.m_activeBoxes.List().Size() != 1) return nullptr;
    CBoxPresentation* box = m_view.m_activeBoxes.List()[0];
    const bool kind = dynamic_cast<CAlterableTemplateObjectBox*>(box) || box->GetKind() == BK_Draft;
    // The page cast is part of the test because FitActiveBox repeats it and uses the result
    // unchecked.
    return kind && !box->IsReadOnly() && dynamic_cast<CPagePresentation*>(box->GetPage()) ? box : nullptr;
}

void CImageViewCommands::FitActiveBox()
{
    CBoxPresentation* box = GetFittableBox();
    CProject* project = GetCurrentProject();
    // Holds when called from onSheetOrFitCommand, which checks for the box and the adjuster first;
    // another caller must do the same.
    TOBJ_PRESUME(box && project && project->GetTemplateAdjuster());
    // Held: the adjuster's page analysis runs the message loop, which may rebuild the layers.
    const TObj::CPtr<CBoxPresentation> held(box);
    auto* page = dynamic_cast<CPagePresentation*>(box->GetPage());
    TObj::CRect fitted;
    project->GetTemplateAdjuster()->AdjustRectangle(fitted, page->GetPage(), box->GetLayoutRegion().GetBoundingRect());
    // An empty rectangle means there is nothing to apply. The second test drops the result if the
    // box left the view during the analysis: the held pointer keeps it alive, but not shown.
    if (fitted.IsRectEmpty() || !m_view.IsBoxShown(held)) return;
    // The whole region becomes one rectangle. A box of two parts, 0 to 100 and 200 to 300 across,
    // is handed to the adjuster as 0 to 300 and comes back in one piece.
    held->SetRegion(TObj::CArray<TObj::CRect>{fitted});
    m_view.Invalidate();
}

// False means the command is not one of these two and OnCmdMsg should go on. The caller passes run
// as false for updates and for questions about handlers, so those work out enabled without opening
// the sheet or moving the box.
bool CImageViewCommands::onSheetOrFitCommand(UINT command, int code, void* extra, bool run)
{
    bool enabled = false;
    switch (command) {
    case ID_PAGE_PROPERTIES: {
        CProject* project = GetCurrentProject();
        CPage* page = project && project->GetBatch() ? project->GetBatch()->GetCurrentPage() : nullptr;
        enabled = page != nullptr;
        if (run && enabled && GetStudioShell()) GetStudioShell()->ShowPropertiesDialog(page);
        break;
    }
    case ID_FIT_BOX:
        // The adjuster is checked here so that FitActiveBox can presume it.
        enabled = GetFittableBox() && m_view.m_toolHost.HasTemplateAdjuster();
        if (run && enabled) FitActiveBox();
        break;
    default:
        return false;
    }
    if (code == CN_UPDATE_COMMAND_UI) static_cast<CCmdUI*>(extra)->Enable(enabled);
    return true;
}
