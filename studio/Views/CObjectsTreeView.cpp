#include "Views/CObjectsTreeView.h"

#include "CommandIds.h"
#include "Frame/CMainFrame.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Project/StudioShell.h"
#include "ostra/CCmdUI.h"
#include "ostra/CEdit.h"
#include "ostra/CListCtrl.h"
#include "ostra/CTabbedMdiFrame.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

const UINT ItemBitmap = 217;
const UINT SecondItemBitmap = 218;
const int BlockNameLimit = 256;

// The commands the main frame routes to this view even while another pane has the focus.
const UINT ReceivedCommands[] = {40390, 40149, 40233, 40414, 40415, 40556, 41264, 41270, 41273, 0};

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

CObjectsTreeView::~CObjectsTreeView() = default;

bool CObjectsTreeView::Create(CWindow* parent, UINT id, const CUnicodeString& caption)
{
    if (!CTreeItemView::Create(parent, id)) return false;
    SetWindowText(caption.IsEmpty() ? TObj::CMessage("MSG_SH_OBJECTS_TREE_CAPTION").UnicodeStr() : caption);
    if (m_registerCommands && GetMainFrame() != nullptr)
        m_registration = std::make_unique<CCommandReceiverRegistration>(this, ReceivedCommands);
    m_viewAccelerators.Add("IDR_ELEMENTS_VIEW_LOCAL_ACCELERATORS");
    return true;
}

// ---- The tree ----

void CObjectsTreeView::SetTreePresentation(CObjectTreePres* tree)
{
    if (tree == nullptr || m_tree != nullptr) TOBJ_INTERNAL_ERROR();
    m_tree = tree;
    RefreshAlternativeMarks();
}

void CObjectsTreeView::Clear()
{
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
        if (text[i] == u'&' && i + 1 < text.size()) i++;
        plain += text[i];
    }
    const CUnicodeString shown(std::move(plain));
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
    if (item == nullptr) return nullptr;
    auto* node = dynamic_cast<CTemplateObjectPres*>(item);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    return node;
}

CTemplateObjectPres* CObjectsTreeView::GetSelectedPresentation() const { return presentationOf(GetSelectedTreeItem()); }

ITemplate* CObjectsTreeView::layoutTemplate() const
{
    auto* tree = dynamic_cast<CTemplateTreePres*>(m_tree);
    return tree ? tree->GetTemplate() : nullptr;
}

int CObjectsTreeView::GetMatchingAlternativeIndex() const
{
    ITemplate* layout = layoutTemplate();
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    return layout->GetMatchingAlternative();
}

int CObjectsTreeView::GetSelectedAlternativeIndex() const
{
    CTemplateObjectPres* node = GetSelectedPresentation();
    ITemplate* layout = layoutTemplate();
    if (node == nullptr || layout == nullptr || node->GetObjectType() != TOT_Element) return -1;
    const ITemplateObject* alternative = GetTopLevelElement(node->GetObject());
    for (int i = 0; i < layout->GetAlternativeCount(); i++)
        if (layout->GetAlternative(i) == alternative) return i;
    TOBJ_INTERNAL_ERROR();
}

void CObjectsTreeView::RefreshAlternativeMarks()
{
    ITemplate* layout = layoutTemplate();
    if (layout == nullptr) return;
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
    ClearClipboard();
    m_clipboard = node;
    m_clipboardCopy = copy;
    if (node != nullptr && !copy) MarkCut(node);
}

void CObjectsTreeView::ClearClipboard()
{
    if (m_clipboard != nullptr && !m_clipboardCopy && FindNode(m_clipboard) != nullptr) ClearCutMark(m_clipboard);
    m_clipboard = nullptr;
}

// ---- Rows ----

void CObjectsTreeView::DeleteItem(CTreeItem* item)
{
    CTemplateObjectPres* node = presentationOf(item);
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
    if (node == nullptr) node = m_tree->GetRootPresentation();
    if (!node->IsCurrent()) project->SetCurrentPresentation(node);
    return 1;
}

LRESULT CObjectsTreeView::OnGetPropPages(WPARAM wParam, LPARAM)
{
    CTemplateObjectPres* node = GetSelectedPresentation();
    if (node == nullptr) return 0;
    *reinterpret_cast<CPropertyPresentation**>(wParam) = node;
    return 1;
}

void CObjectsTreeView::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    CTemplateObjectPres* node = GetSelectedPresentation();
    makeCurrent(node);
    // The find and replace dialog searches below the node selected last.
    if (IStudioShell* shell = GetStudioShell(); shell && node) shell->OnObjectsTreeSelection(node->GetObject());
}

void CObjectsTreeView::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    CTreeItemView::OnBeginLabelEdit(header, result);
    if (*result != 0) return;
    CTemplateObjectPres* node = GetSelectedPresentation();
    if (node != nullptr && node->GetObjectType() == TOT_Block)
        if (CEdit* edit = GetEditControl()) edit->SetLimitText(BlockNameLimit);
}

void CObjectsTreeView::OnLButtonDblClk(UINT, CPoint point)
{
    UINT flags = 0;
    HTREEITEM node = HitTest(point, &flags);
    if (node != nullptr && (flags & TVHT_ONITEM))
        if (CMainFrame* frame = GetMainFrame()) frame->ShowFocusedObjectProperties();
}

void CObjectsTreeView::OnRename()
{
    if (HTREEITEM node = CTreeCtrl::GetSelectedItem()) EditLabel(node);
}

void CObjectsTreeView::OnUpdateRename(CCmdUI* ui)
{
    CTemplateObjectPres* node = GetSelectedPresentation();
    ui->Enable(node != nullptr && ObjectsTreeRules::CanEditLabel(node));
}
