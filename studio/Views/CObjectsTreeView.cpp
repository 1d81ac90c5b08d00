/*
 * Connects a tree control to the project's object presentations: a row is a CTemplateObjectPres,
 * and selecting one while the view has the focus makes it the project's current presentation.
 * Commands arrive through OnCmdMsg, which offers them to an open label editor, then to m_commands,
 * then to the base class; m_commands works back on the view through its host methods, which open
 * dialogs or reach other panes through the studio shell. Questions about dragging, renaming and
 * context menus go to ObjectsTreeRules. SetTreePresentation must run before the tree's commands
 * are taken, and Clear must run before another tree is set.
 */
#include "Views/CObjectsTreeView.h"

#include "Dialogs/Classification/CDetailedClassificationStatistics.h"
#include "Dialogs/Editors/CLayoutAlternativeSelectionDlg.h"

#include "CommandIds.h"
#include "Dialogs/Training/CChooseElementParametersDialog.h"
#include "Dialogs/Training/CChooseRelationOffsetsDialog.h"
#include "Dialogs/Training/RelationTrainingDialogs.h"
#include "Shell/IStudioShell.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Shared/AppStartUp.h"
#include "Shared/CShellSettings.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "teppaobj/FileSystem.h"
#include "ostra/CCmdUI.h"
#include "ostra/CEdit.h"
#include "ostra/CBitmap.h"
#include "ostra/CFileDialog.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "ostra/CMenu.h"
#include "ostra/CTabbedMdiFrame.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

const UINT ItemBitmap = 217;
const UINT SecondItemBitmap = 218;
const int BlockNameLimit = 256;

// The commands the main frame routes to this view even while another pane has the focus; the
// last four are the Layout menu's import and add-class entries, which act on the tree too.
const UINT ReceivedCommands[] = {40390, 40149, 40233, 40414, 40415, 40556, 41264, 41270, 41273, 40564, 40568, 40541, 40580, 0};

// The standard edit commands.
const UINT ID_EDIT_CLEAR = 57632, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637;
// Every layer of a page presentation.
const int AllPageLayers = 15;

// The picture each command shows in menus: an icon of the tree's bitmap, the one its nodes show.
struct CCommandImage {
    int Image;
    std::initializer_list<UINT> Commands;
};
// One picture may serve several commands: 40187 and 40401 both show image 21. The first command of
// the first row also serves as the sign that the table is registered, so that row must not be
// empty.
const CCommandImage CommandImages[] = {{1, {40150}}, {2, {40151}}, {3, {40152}}, {4, {40241}}, {5, {40153}},
    {6, {40575}}, {7, {40526}}, {8, {40530}}, {9, {40529}}, {21, {40187, 40401}}, {22, {40909, 40915, 40540}},
    {23, {40154, 40583}}, {24, {40156, 40589}}, {25, {40157, 40592}}, {26, {40158, 40590}}, {27, {40159, 40584}},
    {28, {40160, 40585}}, {29, {40161, 40591}}, {30, {40162, 40586}}, {31, {40163, 40536}}, {32, {40189}},
    {33, {40258, 40588}}, {34, {40257, 40587}}, {36, {40570, 40593}}, {37, {40396, 40399}}, {38, {40397, 40400}},
    {39, {40497, 40582}}};

// Open-file dialog flags: the file must exist, read-only hidden, resizable.
const DWORD OpenFlags = 0x881004;

// The menu level that holds the item of `id`, and the item's index there.
CMenu* findItemLevel(CMenu* menu, int id, int& index)
{
    // The search goes depth first, and the index counts within the returned level, not from the
    // top menu. When nothing is found, null comes back and index keeps the caller's value.
    for (int i = 0; i < menu->GetMenuItemCount(); i++) {
        if (menu->GetMenuItemID(i) == id) {
            index = i;
            return menu;
        }
        if (CMenu* sub = menu->GetSubMenu(i))
            if (CMenu* found = findItemLevel(sub, id, index)) return found;
    }
    return nullptr;
}

// An update request answered into a menu item.
class CMenuCmdUI : public CCmdUI {
public:
    CMenuCmdUI(CMenu& menu, UINT id) : CCmdUI(id), m_menu(menu) {}
    void Enable(bool on) override
    {
        // The base class gets the answer first, then the item is changed by command id, so its
        // position in the menu does not matter.
        CCmdUI::Enable(on);
        m_menu.EnableItem(GetId(), on);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        m_menu.CheckItem(GetId(), check != 0);
    }
    void SetRadio(bool on) override
    {
        CCmdUI::SetRadio(on);
        // A radio mark is set with the same call as a check mark; the round look comes from the
        // item's own type, which InsertPopupAfter sets with MFT_RADIOCHECK.
        m_menu.CheckItem(GetId(), on);
    }
    void SetText(const CUnicodeString& text) override
    {
        CCmdUI::SetText(text);
        m_menu.SetItemText(GetId(), text);
    }

private:
    CMenu& m_menu;
};

// The tree's view of a framework menu.
class CTreeMenu : public IObjectsTreeMenu {
public:
    // The popups pointer is the view's m_popups array, indexed by kind, so a kind must lie between
    // 0 and 2. The adapter itself may go away before the menu is shown.
    CTreeMenu(CMenu& menu, std::unique_ptr<CMenu>* popups) : m_menu(menu), m_popups(popups) {}

    bool Contains(int id) const override { return m_menu.ContainsItem(static_cast<UINT>(id)); }
    void Remove(int id) override { m_menu.RemoveItem(static_cast<UINT>(id)); }
    void RemoveWithSeparator(int id, bool before) override
    {
        int index = 0;
        CMenu* level = findItemLevel(&m_menu, id, index);
        if (level == nullptr) return;
        // The frame's menus hold some of the tree's commands among others, with no separator of
        // their own beside them: there the command goes alone.
        const int neighbour = before ? index - 1 : index + 1;
        // An id of 0 marks a separator. For a command at index 0 with `before` set, the neighbour
        // is -1, so only the command is removed.
        if (neighbour < 0 || neighbour >= level->GetMenuItemCount() || level->GetMenuItemID(neighbour) != 0) {
            level->RemoveAt(index);
            return;
        }
        // The higher index goes first so that the lower one still points at the right item: with
        // the command at 4 and its separator at 3, item 4 is removed, then 3.
        level->RemoveAt(std::max(index, neighbour));
        level->RemoveAt(std::min(index, neighbour));
    }
    void InsertPopupAfter(int placeholder, int kind, const CUnicodeString& text,
        const std::vector<CObjectsTreeMenuEntry>& entries) override
    {
        int index = 0;
        CMenu* level = findItemLevel(&m_menu, placeholder, index);
        if (level == nullptr) return;
        // The previous popup of the kind was given to a menu that is gone by now.
        auto popup = std::make_unique<CMenu>();
        popup->CreatePopupMenu();
        for (const CObjectsTreeMenuEntry& entry : entries) {
            // An entry with id 0 becomes a separator; its text and marks are ignored.
            if (entry.Id == 0) {
                popup->AppendSeparator();
                continue;
            }
            // Checked counts only together with Radio; a checked entry without Radio is inserted
            // as a plain item.
            const UINT flags = entry.Radio ? (MFT_RADIOCHECK | (entry.Checked ? MF_CHECKED : 0u)) : 0u;
            popup->InsertItem(-1, static_cast<UINT>(entry.Id), entry.Text, flags);
        }
        // The popup goes directly below the placeholder, which stays in the menu; with the
        // placeholder at 2, the popup lands at 3.
        level->InsertSubMenu(index + 1, popup.get(), text);
        // The view's slot keeps the popup alive after this call, while the menu shows it. The
        // assignment destroys the previous popup of the same kind, so one kind can serve only one
        // live menu at a time.
        m_popups[kind] = std::move(popup);
    }

private:
    CMenu& m_menu;
    std::unique_ptr<CMenu>* m_popups;
};

} // namespace

BEGIN_MESSAGE_MAP(CObjectsTreeView, CTreeItemView)
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CObjectsTreeView::OnUpdateActive)
    ON_REGISTERED_MESSAGE("WMF_GETPROPPAGES", &CObjectsTreeView::OnGetPropPages)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, &CObjectsTreeView::OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, &CObjectsTreeView::OnBeginLabelEdit)
    ON_WM_LBUTTONDBLCLK()
    ON_COMMAND(ID_RENAME_ELEMENT, &CObjectsTreeView::OnRename)
    ON_UPDATE_COMMAND_UI(ID_RENAME_ELEMENT, &CObjectsTreeView::OnUpdateRename)
END_MESSAGE_MAP()

CObjectsTreeView::CObjectsTreeView(bool registerCommands)
    : CTreeItemView(ItemBitmap, SecondItemBitmap), m_registerCommands(registerCommands)
{
}

// Defaulted here and not in the header, where the types held by the unique_ptr members are only
// declared; destroying them needs their full definitions.
CObjectsTreeView::~CObjectsTreeView() = default;

bool CObjectsTreeView::Create(CWindow* parent, UINT id, const CUnicodeString& caption)
{
    if (!CTreeItemView::Create(parent, id)) return false;
    // An empty caption falls back to the standard text from the message resources.
    SetWindowText(caption.IsEmpty() ? TObj::CMessage("MSG_SH_OBJECTS_TREE_CAPTION").UnicodeStr() : caption);
    // The registration object belongs to the view, so the routing from the frame ends with it.
    // Without a shell nothing is registered, even if the constructor asked for it.
    if (m_registerCommands && GetStudioShell() != nullptr)
        m_registration = std::make_unique<CCommandReceiverRegistration>(this, ReceivedCommands);
    m_viewAccelerators.Add("IDR_ELEMENTS_VIEW_LOCAL_ACCELERATORS");
    RegisterObjectCommandImages();
    return true;
}

// ---- The tree ----

void CObjectsTreeView::SetTreePresentation(CObjectTreePres* tree)
{
    // A tree is accepted only while none is set; replacing one takes a Clear in between.
    if (tree == nullptr || m_tree != nullptr) TOBJ_INTERNAL_ERROR();
    m_tree = tree;
    // The marks are read through m_tree, so this must follow the assignment.
    RefreshAlternativeMarks();
}

void CObjectsTreeView::Clear()
{
    // The clipboard is emptied while the rows still exist, because taking the cut mark off needs
    // the node's row. m_tree is reset last and is not deleted here; from then on commands and menu
    // preparation pass the tree by.
    ClearClipboard();
    if (IsDragging()) EndDrag();
    DeleteAllItems();
    m_tree = nullptr;
}

void CObjectsTreeView::SetCaption(const CUnicodeString& caption)
{
    // The caption text carries a menu mnemonic; a tab shows it plain.
    std::u16string plain;
    const std::u16string& text = caption.Str();
    for (size_t i = 0; i < text.size(); i++) {
        // An ampersand is skipped and the character after it is kept, so "&Fields" becomes
        // "Fields" and "A && B" becomes "A & B". A lone ampersand at the very end stays.
        if (text[i] == u'&' && i + 1 < text.size()) i++;
        plain += text[i];
    }
    const CUnicodeString shown(std::move(plain));
    // The idle pass calls this again and again, so the window text is set only when it differs.
    if (GetWindowText() != shown) SetWindowText(shown);
}

void CObjectsTreeView::ActivateTab()
{
    // In training mode the training pane stands where this view was: no tab to bring forward.
    CTabbedMdiFrame* frame = GetParentTabbedFrame(this);
    if (frame != nullptr && frame->ContainsChild(this)) frame->ActivateChild(this);
}

void CObjectsTreeView::OnIdleUpdate()
{
    if (m_tree != nullptr) SetCaption(m_tree->GetCaptionWithState());
}

CTemplateObjectPres* CObjectsTreeView::presentationOf(CTreeItem* item)
{
    // Null passes through as "no node", while a row of any other type is an internal error.
    // Callers therefore need to check only for null.
    if (item == nullptr) return nullptr;
    auto* node = dynamic_cast<CTemplateObjectPres*>(item);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    return node;
}

CTemplateObjectPres* CObjectsTreeView::GetSelectedPresentation() const { return presentationOf(GetSelectedTreeItem()); }

// ---- Commands ----

bool CObjectsTreeView::onLabelEditCommand(UINT id, int code, void* extra)
{
    CEdit* edit = GetEditControl();
    // False sends the command on to the tree's own handling; that happens when no label is being
    // edited or the command is none of these four.
    if (edit == nullptr || (id != ID_EDIT_CLEAR && id != ID_EDIT_CUT && id != ID_EDIT_COPY && id != ID_EDIT_PASTE)) return false;
    if (code == CN_UPDATE_COMMAND_UI) {
        int start = 0, end = 0;
        edit->GetSel(start, end);
        // Clear, cut and copy need selected text in the label, shown by start and end being
        // different; paste is enabled whatever the system clipboard holds.
        static_cast<CCmdUI*>(extra)->Enable(id == ID_EDIT_PASTE || start != end);
        return true;
    }
    if (code != CN_COMMAND) return false;
    switch (id) {
    case ID_EDIT_CLEAR: edit->Clear(); break;
    case ID_EDIT_CUT: edit->Cut(); break;
    case ID_EDIT_COPY: edit->Copy(); break;
    default: edit->Paste(); break;
    }
    return true;
}

bool CObjectsTreeView::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // An update request carries its command in the CCmdUI object; for other codes it is the low
    // word of id.
    const int command = code == CN_UPDATE_COMMAND_UI ? static_cast<int>(static_cast<CCmdUI*>(extra)->GetId())
                                                     : static_cast<int>(id & 0xffff);
    // The label editor is asked first, so while a label is open the edit commands act on its text
    // and not on the tree's node. A call with handlerInfo only asks who would handle the command
    // and must not run anything, so it skips this step.
    if (handlerInfo == nullptr && onLabelEditCommand(static_cast<UINT>(command), code, extra)) return true;
    if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && m_tree != nullptr && m_commands.WantsCommand(command)) {
        if (handlerInfo != nullptr) {
            handlerInfo->target = this;
            return true;
        }
        if (code == CN_UPDATE_COMMAND_UI) {
            auto* ui = static_cast<CCmdUI*>(extra);
            const CObjectsTreeCommandState state = m_commands.GetState(command);
            ui->Enable(state.Enabled);
            // A negative Check means the command has no check state, so the item's mark is left
            // untouched.
            if (state.Check >= 0) {
                if (state.Radio) ui->SetRadio(state.Check != 0);
                else ui->SetCheck(state.Check);
            }
            // An empty text keeps the caption the menu already has.
            if (!state.Text.IsEmpty()) ui->SetText(state.Text);
        } else {
            m_commands.Run(command);
        }
        return true;
    }
    return CTreeItemView::OnCmdMsg(id, code, extra, handlerInfo);
}

void CObjectsTreeView::RegisterObjectCommandImages()
{
    CMenuImages& images = GetMenuImages();
    // The image registry is shared, so a second view finds the first command mapped and returns
    // without adding the list again.
    if (images.HasImage(CommandImages[0].Commands.begin()[0])) return;
    auto list = std::make_unique<CImageList>();
    list->Create(16, 16, ILC_COLOR32, 0, 1);
    CBitmap bitmap;
    // On a failed load nothing is mapped yet, so a later call tries again.
    if (!bitmap.LoadAlphaBitmap(ItemBitmap) || list->AddAlpha(&bitmap) < 0) return;
    // The registry takes over the list and returns the number under which the commands below refer
    // to it.
    const int number = images.AddImageList(std::move(list));
    for (const CCommandImage& entry : CommandImages)
        for (UINT id : entry.Commands) images.MapCommand(id, number, entry.Image);
}

void CObjectsTreeView::PrepareMenu(CMenu& menu)
{
    // Without a tree the menu stays as it was loaded, with its placeholders and entries that might
    // not apply.
    if (m_tree == nullptr) return;
    CTreeMenu adapter(menu, m_popups);
    m_commands.PrepareMenu(adapter);
}

void CObjectsTreeView::ShowContextMenu(UINT menuId, CPoint screenPoint)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    IStudioShell* shell = GetStudioShell();
    // The order matters: the shell prunes, the tree then removes and inserts entries, and only the
    // finished menu has its items updated, so the inserted popups get their states too.
    if (shell != nullptr) shell->PruneMenu(*popup);
    PrepareMenu(*popup);
    // The tree answers for its own commands, the frame for the rest (properties, the frame's
    // matching); the choice goes the same way.
    updateMenuItems(*popup);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting a command; 0 means the
    // menu was dismissed.
    const UINT chosen = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screenPoint.x, screenPoint.y, this);
    if (chosen == 0) return;
    if (!OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr) && shell != nullptr)
        shell->GetMainWindow()->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void CObjectsTreeView::updateMenuItems(CMenu& menu)
{
    CWindow* frame = GetShellWindow();
    for (int i = 0; i < menu.GetMenuItemCount(); i++) {
        const int id = menu.GetMenuItemID(i);
        // An id of -1 marks an item that opens a submenu, which is walked in turn; separators have
        // id 0 and are skipped below.
        if (id == -1) {
            if (CMenu* sub = menu.GetSubMenu(i)) updateMenuItems(*sub);
            continue;
        }
        if (id <= 0) continue;
        CMenuCmdUI ui(menu, static_cast<UINT>(id));
        if (!ui.DoUpdate(this, false)) ui.DoUpdate(frame, true);
    }
}

void CObjectsTreeView::ShowNewObject(CTemplateObjectPres* node)
{
    // The node must already have its row in the tree, since it is selected and looked up here
    // before its properties open.
    SelectItem(node);
    EnsureVisible(FindNode(node));
    ShowProperties(node);
}

void CObjectsTreeView::ShowProperties(CTemplateObjectPres* node)
{
    if (IStudioShell* shell = GetStudioShell()) shell->ShowPropertiesDialog(node);
}

bool CObjectsTreeView::IsTrainingMode() const
{
    return IsShellInTrainingMode();
}

void CObjectsTreeView::ReloadVisiblePages()
{
    IStudioShell* shell = GetStudioShell();
    if (CImageView* view = shell ? shell->GetImageView() : nullptr) view->RefreshAllPages(AllPageLayers);
}

void CObjectsTreeView::CheckTableElementNotEdited(IBlock* block)
{
    if (IStudioShell* shell = GetStudioShell()) shell->CheckTableElementNotEdited(block);
}

CPageItems CObjectsTreeView::GetTargetPages() const
{
    CPageItems pages;
    IStudioShell* frame = GetStudioShell();
    if (frame == nullptr) return pages;
    CBatchView* batch = frame->GetBatchView();
    CImageView* image = frame->GetImageView();
    // The image view supplies the pages by default. The batch view does so when it has the focus,
    // or when the image view has no window; with neither window the list stays empty.
    const bool batchFocused = batch != nullptr && batch->GetSafeHwnd() && CWindow::GetFocus() == batch;
    if (image != nullptr && image->GetSafeHwnd() && !batchFocused) image->GetSelectedPages(pages);
    else if (batch != nullptr && batch->GetSafeHwnd()) batch->GetSelectedPages(pages);
    return pages;
}

void CObjectsTreeView::FocusHypothesisView()
{
    IStudioShell* shell = GetStudioShell();
    if (CHypothesisView* view = shell ? shell->GetHypothesisView() : nullptr) view->SetFocus();
}

CUnicodeString CObjectsTreeView::ChooseTemplateFile()
{
    CShellSettings& settings = GetShellSettings();
    // The dialog starts in the folder used last, or in the samples folder when none is remembered.
    const CUnicodeString folder = settings.OpenProjectPath.IsEmpty() ? AppStartUp::GetSamplesFolder() : settings.OpenProjectPath;
    IStudioShell* shell = GetStudioShell();
    TOBJ_PRESUME(shell);
    CFileDialogContext& context = shell->GetProjectFileDialogContext(true);
    context.SetFolder(folder);
    CFileDialog dialog(true, OpenFlags, &context, GetShellWindow(), TObj::CMessage("MSG_SH_IMPORT_TEMPLATE").UnicodeStr());
    // Cancelling returns an empty path and leaves the remembered folder unchanged.
    if (dialog.DoModal() != IDOK) return {};
    const CUnicodeString path = dialog.GetPathName();
    settings.OpenProjectPath = TObj::FileSystem::GetDrivePath(path);
    return path;
}

int CObjectsTreeView::ChooseLayoutAlternative(ITemplate* layout)
{
    CLayoutAlternativeSelectionDlg dialog(layout);
    // A result of -1 means the dialog was cancelled.
    return dialog.DoModal() == IDOK ? dialog.GetSelected() : -1;
}

void CObjectsTreeView::CloseAllPropertySheets()
{
    if (IStudioShell* shell = GetStudioShell()) shell->CloseAllPropertySheets();
}

// ---- Training dialogs ----

void CObjectsTreeView::ShowTrainedParameters(IElement* element, IElement* trained)
{
    CChooseElementParametersDialog dialog(element, trained, m_tree, GetShellWindow());
    dialog.DoModal();
}

TObj::CArray<TObj::CPtr<ITemplateObject>> CObjectsTreeView::ChooseRelationReferences(IElement* element)
{
    CChooseElementsToCreateRelations dialog(element, GetShellWindow());
    if (dialog.DoModal() != IDOK) return {};
    // Confirming with nothing chosen counts as an internal error, so an empty result tells the
    // caller that the user cancelled.
    if (dialog.GetResult().IsEmpty()) TOBJ_INTERNAL_ERROR();
    return dialog.GetResult();
}

void CObjectsTreeView::ShowCreatedRelations(IElement* element, const TObj::CArray<CRelation>& relations)
{
    CChooseCreatedElementRelations dialog(element, relations, m_tree, GetShellWindow());
    dialog.DoModal();
}

void CObjectsTreeView::ShowCorrectedRelations(IElement* element, const TObj::CArray<CRelation>& relations)
{
    CChooseRelationOffsetsDialog dialog(element, relations, m_tree, GetShellWindow());
    dialog.DoModal();
}

void CObjectsTreeView::ShowClassificationStatistics(CTemplateObjectPres* node, bool singleName)
{
    CDetailedClassificationStatistics dialog(node, singleName);
    // The constructor takes no parent window, so the dialog is tied to the shell window here,
    // before the modal loop starts.
    dialog.Create(GetShellWindow());
    dialog.DoModal();
}

ITemplate* CObjectsTreeView::layoutTemplate() const
{
    // The cast gives null both for a tree of another kind and for no tree at all, so callers can
    // use null as "not a layout project".
    auto* tree = dynamic_cast<CTemplateTreePres*>(m_tree);
    return tree ? tree->GetTemplate() : nullptr;
}

int CObjectsTreeView::GetMatchingAlternativeIndex() const
{
    ITemplate* layout = layoutTemplate();
    // Callers must know that a layout tree is set; GetSelectedAlternativeIndex below answers -1 in
    // that case instead.
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    return layout->GetMatchingAlternative();
}

int CObjectsTreeView::GetSelectedAlternativeIndex() const
{
    CTemplateObjectPres* node = GetSelectedPresentation();
    ITemplate* layout = layoutTemplate();
    if (node == nullptr || layout == nullptr || node->GetObjectType() != TOT_Element) return -1;
    // The selected element may lie deep in the tree, so its top-level element is found first and
    // compared by identity with the alternatives. An element that belongs to none of them is an
    // internal error.
    const ITemplateObject* alternative = GetTopLevelElement(node->GetObject());
    for (int i = 0; i < layout->GetAlternativeCount(); i++)
        if (layout->GetAlternative(i) == alternative) return i;
    TOBJ_INTERNAL_ERROR();
}

void CObjectsTreeView::RefreshAlternativeMarks()
{
    ITemplate* layout = layoutTemplate();
    if (layout == nullptr) return;
    // Bold is set on the matching alternative and cleared on the others, so the old mark goes when
    // the choice changes. With -1 no index matches and no row is bold. The TVIS_BOLD mask leaves
    // the rows' other states alone.
    const int matching = layout->GetMatchingAlternative();
    for (int i = 0; i < layout->GetAlternativeCount(); i++)
        if (CTemplateObjectPres* node = m_tree->FindPresentation(layout->GetAlternative(i)))
            if (HTREEITEM item = FindNode(node)) SetItemState(item, i == matching ? static_cast<UINT>(TVIS_BOLD) : 0u, TVIS_BOLD);
    const ITemplateObjects* blocks = layout->GetBlocks()->GetItems();
    for (int i = 0; blocks != nullptr && i < blocks->GetCount(); i++)
        if (CTemplateObjectPres* node = m_tree->FindPresentation(blocks->GetItem(i))) node->Update();
}

// ---- Clipboard ----

void CObjectsTreeView::SetClipboard(CTemplateObjectPres* node, bool copy)
{
    // The old entry is cleared before the pointer changes, or the previously cut row would keep
    // its mark. A null node simply empties the clipboard, and a copied node gets no mark.
    ClearClipboard();
    m_clipboard = node;
    m_clipboardCopy = copy;
    if (node != nullptr && !copy) MarkCut(node);
}

void CObjectsTreeView::ClearClipboard()
{
    // Only a cut node carries a mark, and its row may already be gone, hence the lookup.
    // m_clipboardCopy keeps its old value, which means nothing while m_clipboard is null.
    if (m_clipboard != nullptr && !m_clipboardCopy && FindNode(m_clipboard) != nullptr) ClearCutMark(m_clipboard);
    m_clipboard = nullptr;
}

// ---- Rows ----

void CObjectsTreeView::DeleteItem(CTreeItem* item)
{
    CTemplateObjectPres* node = presentationOf(item);
    // m_clipboard is a plain pointer, so it is dropped before the deletion if its object lies
    // anywhere in the branch being deleted. Doing this afterwards would search a removed node.
    if (m_clipboard != nullptr && node != nullptr && node->Find(m_clipboard->GetObject()) != nullptr) ClearClipboard();
    CTreeItemView::DeleteItem(item);
}

void CObjectsTreeView::SelectItem(CTreeItem* item)
{
    CTreeItemView::SelectItem(item);
    makeCurrent(presentationOf(item));
}

void CObjectsTreeView::makeCurrent(CTemplateObjectPres* node)
{
    CProject* project = GetCurrentProject();
    // A selection made while another pane has the focus does not change the current presentation;
    // OnWndMsg catches up when the focus comes back to the tree.
    if (node == nullptr || project == nullptr || CWindow::GetFocus() != this) return;
    project->SetCurrentPresentation(node);
}

bool CObjectsTreeView::CanDragItem(CTreeItem* item) { return ObjectsTreeRules::CanDrag(presentationOf(item)); }

bool CObjectsTreeView::CanDropItem(CTreeItem* dragged, CTreeItem* target, int position, bool copy)
{
    return ObjectsTreeRules::CanDrop(presentationOf(dragged), presentationOf(target), position, copy);
}

bool CObjectsTreeView::CanHaveChildren(CTreeItem* item) { return ObjectsTreeRules::CanHaveChildren(presentationOf(item)); }

bool CObjectsTreeView::CanEditLabel(CTreeItem* item) { return ObjectsTreeRules::CanEditLabel(presentationOf(item)); }

void CObjectsTreeView::DropItem(CTreeItem* dragged, CTreeItem* target, int position, bool copy)
{
    // The view passes itself along so that the rules can act on the tree while carrying out the
    // drop.
    ObjectsTreeRules::Drop(presentationOf(dragged), presentationOf(target), position, copy, *this);
}

bool CObjectsTreeView::RenameItem(CTreeItem* item, const CUnicodeString& text)
{
    return ObjectsTreeRules::Rename(presentationOf(item), text);
}

UINT CObjectsTreeView::GetContextMenuId(CTreeItem* item)
{
    return static_cast<UINT>(ObjectsTreeRules::GetContextMenuId(presentationOf(item)));
}

bool CObjectsTreeView::PreTranslateMessage(MSG* msg)
{
    // Only key messages sent to the tree's own window are tried as accelerators. A label editor is
    // a window of its own, so keys typed there are left to it.
    if (msg->message >= WM_KEYDOWN && msg->message <= 0x0108 && msg->hwnd == GetSafeHwnd() &&
        m_viewAccelerators.TranslateAccelerator(this, msg))
        return true;
    return CTreeItemView::PreTranslateMessage(msg);
}

// ---- Messages ----

bool CObjectsTreeView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const bool handled = CTreeItemView::OnWndMsg(message, wParam, lParam, result);
    // Coming back to the tree makes its selection current again, as the frame's idle pass
    // would; the control still draws its focus itself.
    if (message == WM_SETFOCUS) OnUpdateActive(0, 0);
    return handled;
}

LRESULT CObjectsTreeView::OnUpdateActive(WPARAM, LPARAM)
{
    CProject* project = GetCurrentProject();
    if (project == nullptr || m_tree == nullptr) return 0;
    CTemplateObjectPres* node = GetSelectedPresentation();
    // With nothing selected the root stands in, so the project still gets a current presentation
    // from this tree. Unlike makeCurrent, this does not test the focus.
    if (node == nullptr) node = m_tree->GetRootPresentation();
    if (!node->IsCurrent()) project->SetCurrentPresentation(node);
    return 1;
}

LRESULT CObjectsTreeView::OnGetPropPages(WPARAM wParam, LPARAM)
{
    CTemplateObjectPres* node = GetSelectedPresentation();
    // wParam holds the address of the caller's pointer, which is filled only when a node is
    // selected; the result 0 says it was left untouched.
    if (node == nullptr) return 0;
    *reinterpret_cast<CPropertyPresentation**>(wParam) = node;
    return 1;
}

void CObjectsTreeView::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    CTemplateObjectPres* node = GetSelectedPresentation();
    // Selections the user makes in the control arrive here and not through SelectItem, so the node
    // is made current in both places.
    makeCurrent(node);
    // The find and replace dialog searches below the node selected last.
    if (IStudioShell* shell = GetStudioShell(); shell && node) shell->OnObjectsTreeSelection(node->GetObject());
}

void CObjectsTreeView::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    CTreeItemView::OnBeginLabelEdit(header, result);
    // A nonzero result means the base class refused the edit, so there is no editor to limit. The
    // length limit applies to block names only; other nodes are edited without it.
    if (*result != 0) return;
    CTemplateObjectPres* node = GetSelectedPresentation();
    if (node != nullptr && node->GetObjectType() == TOT_Block)
        if (CEdit* edit = GetEditControl()) edit->SetLimitText(BlockNameLimit);
}

void CObjectsTreeView::OnLButtonDblClk(UINT, CPoint point)
{
    UINT flags = 0;
    HTREEITEM node = HitTest(point, &flags);
    // The double click must hit the item itself, its icon or label; empty space beside a row opens
    // nothing.
    if (node != nullptr && (flags & TVHT_ONITEM))
        if (IStudioShell* shell = GetStudioShell()) shell->ShowFocusedObjectProperties();
}

void CObjectsTreeView::OnRename()
{
    if (HTREEITEM node = CTreeCtrl::GetSelectedItem()) EditLabel(node);
}

void CObjectsTreeView::OnUpdateRename(CCmdUI* ui)
{
    CTemplateObjectPres* node = GetSelectedPresentation();
    // The same rule decides here and in CanEditLabel, so the menu entry is enabled just for nodes
    // whose label may be edited.
    ui->Enable(node != nullptr && ObjectsTreeRules::CanEditLabel(node));
}
