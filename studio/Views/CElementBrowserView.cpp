/*
 * Finds template objects by name and shows, for the selected one, the references from it and to it
 * in two trees. A search fills the results list, a selection change there makes the references
 * view refill both trees, and activating a reference opens the property sheet of the referring
 * object at the right place. The objects come from the object tree of the current project; without
 * a project a search gives no results. A refresh clears the reference caches and repeats the
 * search, and while the browser is not shown it is put off until it is.
 */
#include "Views/CElementBrowserView.h"

#include <algorithm>

#include "Dialogs/Code/CodeSectionNavigation.h"
#include "Dialogs/Controls/DialogControls.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatchProcess.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Shell/CAlphaImageList.h"
#include "Shell/IStudioShell.h"
#include "Project/TemplateObjectIcons.h"
#include "Shared/CShellSettings.h"
#include "Shared/ColumnTextFit.h"
#include "ostra/CAccelTable.h"
#include "ostra/CBitmap.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/ComboBoxEdit.h"
#include "ostra/CMenu.h"
#include "ostra/DataTransfer.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

enum : UINT {
    IDC_BROWSER_NAME = 1723,
    IDC_BROWSER_CASE = 1724,
    IDC_BROWSER_RESULTS = 1725,
    IDC_BROWSER_NOTHING_FOUND = 1726,
    ID_BROWSER_SHOW = 41293,
    ID_BROWSER_REFRESH = 41294,
    ID_EDIT_COPY = 57634,
};
const UINT TreeBitmap = 217;
const UINT SecondTreeBitmap = 218;
const UINT TreeMenu = 485;
const UINT ListMenu = 486;
const UINT RefreshBitmap = 488;
// The rows a reference tree always has room for: an object and its first reference.
const int MinimumRows = 2;
// The width of the icon in front of each result's name.
const int SmallIconWidth = 16;

CUnicodeString fullNameOf(const ITemplateObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

void warnDeleted(const ITemplateObject* object)
{
    TObj::ShowMessage(CMessage("MSG_SH_OBJECT_IS_DELETED").SubstParam(fullNameOf(object)), MB_OK | MB_ICONEXCLAMATION);
}

// Selects the object in the objects tree (its parent when it has no node of its own).
void selectInObjectsTree(const ITemplateObject* object)
{
    // Without a project, or while the objects tree has no view, the call does nothing.
    if (CObjectTreePres* tree = GetBrowsedObjectTree(); tree && tree->GetView()) tree->SelectObject(object);
}

// The menu resource's first submenu is the popup that is shown. The chosen command goes to the
// owner, so the owner's message map must handle the commands of that menu.
void showPopup(UINT menuId, CPoint screenPoint, CWindow* owner)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, owner);
}

} // namespace

// Null while no project is open; each caller has to decide whether that is an error or simply
// nothing to show.
CObjectTreePres* GetBrowsedObjectTree()
{
    CProject* project = GetCurrentProject();
    return project != nullptr ? project->GetObjectTree() : nullptr;
}

// ---- The reference trees ----

BEGIN_MESSAGE_MAP(CElementBrowserReferencesTree, CTreeItemView)
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_GETMINMAXINFO, &CElementBrowserReferencesTree::OnGetMinMaxInfo)
    ON_COMMAND(ID_BROWSER_SHOW, &CElementBrowserReferencesTree::OnShowItem)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_SHOW, &CElementBrowserReferencesTree::OnUpdateShowItem)
    ON_COMMAND(ID_BROWSER_REFRESH, &CElementBrowserReferencesTree::OnRefresh)
END_MESSAGE_MAP()

CElementBrowserReferencesTree::CElementBrowserReferencesTree(bool from)
    : CTreeItemView(TreeBitmap, SecondTreeBitmap), m_from(from), m_cache(this, from)
{
}

bool CElementBrowserReferencesTree::Create(CElementBrowserReferencesView* view, UINT id)
{
    if (view == nullptr) TOBJ_INTERNAL_ERROR();
    m_view = view;
    if (!CTreeItemView::Create(view, id)) return false;
    ModifyStyle(TVS_HASLINES | TVS_EDITLABELS, 0);
    SetWindowText(CMessage(m_from ? "MSG_SH_REFERENCES_FROM_OBJECT" : "MSG_SH_REFERENCES_TO_OBJECT").UnicodeStr());
    return true;
}

void CElementBrowserReferencesTree::ShowReferencesOf(ITemplateObject* object)
{
    CObjectTreePres* tree = GetBrowsedObjectTree();
    // Callers come here with an object in hand, which presumes an open project, so a missing tree
    // is an internal error and not an empty result.
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    m_cache.ShowReferencesOf(tree, object);
    // The roots show their items at once.
    for (HTREEITEM node = GetRootItem(); node != nullptr; node = GetNextSiblingItem(node)) Expand(node, TVE_EXPAND);
}

// Roots stand for the browsed object itself and lead to the objects tree; the other nodes are
// references and lead to the property sheet of the object that holds them.
void CElementBrowserReferencesTree::ActivateNode(CTreeItem* item)
{
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    if (auto* root = dynamic_cast<CElementBrowserReferenceRoot*>(item)) {
        if (root->GetObject()->IsDeleted()) warnDeleted(root->GetObject());
        else selectInObjectsTree(root->GetObject());
        return;
    }
    auto* reference = dynamic_cast<CElementBrowserReferenceItem*>(item);
    if (reference == nullptr) TOBJ_INTERNAL_ERROR();
    CUnicodeString reason;
    // The trees show what was collected earlier, so the reference may no longer hold. The user
    // then gets the reason and an offer to refresh.
    if (!reference->CheckValidity(reason)) {
        const CUnicodeString question =
            CMessage("MSG_SH_CANNOT_SHOW_REFERENCE").SubstParam(reason) + u"\n" + CMessage("MSG_SH_ASK_NEED_UPDATE_REFERENCES").UnicodeStr();
        if (TObj::ShowMessage(question, MB_YESNO | MB_ICONQUESTION) == IDYES && m_view && m_view->GetBrowser())
            m_view->GetBrowser()->RefreshIfShown();
        // Nothing is opened whatever the answer was. After a refresh the trees may have been
        // rebuilt, so the item must not be used past this point.
        return;
    }
    CObjectTreePres* tree = GetBrowsedObjectTree();
    CTemplateObjectPres* node = tree ? tree->FindPresentation(reference->GetReferringObject()) : nullptr;
    IStudioShell* shell = GetStudioShell();
    // The reference has just passed its validity check, so a referring object without a node in
    // the tree is an internal error.
    if (node == nullptr || shell == nullptr) TOBJ_INTERNAL_ERROR();
    CPropertySheet* sheet = shell->ShowPropertiesDialog(node);
    if (sheet == nullptr) TOBJ_INTERNAL_ERROR();
    NavigateToReference(sheet, node, reference->GetNavigation());
}

bool CElementBrowserReferencesTree::PreTranslateMessage(MSG* msg)
{
    // Tab and Shift+Tab run through the whole browser: Shift+Tab goes to the search pane, Tab to
    // the other tree. Before the view or its browser is set, the key falls through to the base
    // class.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && m_view && m_view->GetBrowser()) {
        // GetKeyState sets the high bit of its short result while the key is down, which makes the
        // value negative.
        if (GetKeyState(VK_SHIFT) < 0) {
            m_view->GetBrowser()->GetSearch().SetFocus();
        } else {
            m_view->ActivateNextChild(true);
            if (CWindow* active = m_view->GetActiveChild()) active->SetFocus();
        }
        return true;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        if (CTreeItem* selected = GetSelectedTreeItem()) ActivateNode(selected);
        // Enter is consumed even when no node is selected.
        return true;
    }
    return CTreeItemView::PreTranslateMessage(msg);
}

void CElementBrowserReferencesTree::OnLButtonDblClk(UINT, CPoint point)
{
    UINT flags = 0;
    const HTREEITEM node = HitTest(point, &flags);
    // Only the icon, the label and the state icon count. A double click on an expand button, on
    // the indent or beside the label activates nothing.
    if (node == nullptr || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) return;
    CTreeItem* item = GetItemOfNode(node);
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    ActivateNode(item);
}

LRESULT CElementBrowserReferencesTree::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info == nullptr) return 0;
    // The border is what the window adds around its client area. With rows 16 high and a border of
    // 4 the least height is 2 * 16 + 4 + 4 = 40; the width of 0 sets no limit.
    const int border = GetWindowRect().Height() - GetClientRect().Height();
    // The toolkit's tree draws a row's text a little below the row's top: a quarter row more.
    info->ptMinTrackSize = CPoint(0, MinimumRows * GetItemHeight() + GetItemHeight() / 4 + border);
    return 0;
}

void CElementBrowserReferencesTree::ShowContextMenu(UINT menuId, CPoint screenPoint) { showPopup(menuId, screenPoint, this); }

void CElementBrowserReferencesTree::OnShowItem()
{
    CTreeItem* selected = GetSelectedTreeItem();
    // OnUpdateShowItem disables the command while nothing is selected, so a missing selection here
    // is an internal error.
    if (selected == nullptr) TOBJ_INTERNAL_ERROR();
    ActivateNode(selected);
}

void CElementBrowserReferencesTree::OnUpdateShowItem(CCmdUI* ui)
{
    CTreeItem* selected = GetSelectedTreeItem();
    // The cast of a null selection gives null as well, so without a selection the menu carries the
    // reference text and is disabled.
    const bool root = dynamic_cast<CElementBrowserReferenceRoot*>(selected) != nullptr;
    ui->SetText(CMessage(root ? "MSG_SH_BROWSER_MENU_SHOW_ELEMENT" : "MSG_SH_BROWSER_MENU_SHOW_REFERENCE").UnicodeStr());
    ui->Enable(selected != nullptr);
}

void CElementBrowserReferencesTree::OnRefresh()
{
    if (m_view && m_view->GetBrowser()) m_view->GetBrowser()->RefreshIfShown();
}

// ---- The references view ----

BEGIN_MESSAGE_MAP(CElementBrowserReferencesView, CTabbedMdiFrame)
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE("WMF_HAS_FOCUS", &CElementBrowserReferencesView::OnHasFocus)
END_MESSAGE_MAP()

bool CElementBrowserReferencesView::Create(CElementBrowserView* browser)
{
    m_browser = browser;
    if (!CreateFrame({}, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, CRect(), browser, 0, 0)) return false;
    CShellSettings& settings = GetShellSettings();
    // The settings record puts a stored ratio outside 0..1 back to its default as it reads it.
    Split(false, settings.GetElementBrowserReferencesRatio(), 0);
    // The trees are created as children of this frame and then handed to the two panes. Those
    // panes come from Split, so it has to run first.
    if (!m_from.Create(this, 0) || !m_to.Create(this, 0)) return false;
    GetFirstPane()->AddChild(&m_from);
    GetSecondPane()->AddChild(&m_to);
    ModifyFrameStyle(0, 0x19, true);
    return true;
}

void CElementBrowserReferencesView::ShowReferences(ITemplateObject* object)
{
    // Null is the normal way to empty both trees: the search pane passes it when its list loses
    // the selection.
    if (object == nullptr) {
        m_from.Clear();
        m_to.Clear();
        return;
    }
    // The scope lives to the end of the method, so collecting for both trees runs as one batch
    // process.
    CBatchProcess scope(CMessage("MSG_SH_COLLECTING_REFERENCES").SubstParam(fullNameOf(object)), TBatchProcessKind::Elements);
    m_from.ShowReferencesOf(object);
    m_to.ShowReferencesOf(object);
}

void CElementBrowserReferencesView::ClearCaches()
{
    m_from.ClearCache();
    m_to.ClearCache();
}

void CElementBrowserReferencesView::OnDestroy()
{
    // The ratio has to be read before the base handler takes the frame down, and it has a meaning
    // only while the frame is split.
    if (IsSplit()) GetShellSettings().SetElementBrowserReferencesRatio(GetSplitRatio());
    CTabbedMdiFrame::OnDestroy();
}

// ---- The search pane ----

BEGIN_MESSAGE_MAP(CElementBrowserSearch, CDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_CONTROL(CBN_SELCHANGE, IDC_BROWSER_NAME, &CElementBrowserSearch::OnNameChosen)
    ON_BN_CLICKED(IDC_BROWSER_CASE, &CElementBrowserSearch::OnCaseClicked)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_BROWSER_RESULTS, &CElementBrowserSearch::OnGetDispInfo)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_BROWSER_RESULTS, &CElementBrowserSearch::OnItemChanged)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_BROWSER_RESULTS, &CElementBrowserSearch::OnItemActivate)
    ON_COMMAND(ID_BROWSER_SHOW, &CElementBrowserSearch::OnShowElement)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_SHOW, &CElementBrowserSearch::OnUpdateShowElement)
    ON_COMMAND(ID_BROWSER_REFRESH, &CElementBrowserSearch::OnRefresh)
    ON_COMMAND(ID_EDIT_COPY, &CElementBrowserSearch::OnCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CElementBrowserSearch::OnUpdateCopy)
END_MESSAGE_MAP()

bool CElementBrowserSearch::Create(CElementBrowserView* browser)
{
    if (browser == nullptr) TOBJ_INTERNAL_ERROR();
    m_browser = browser;
    if (!CreateChild("IDD_SH_ELEMENT_BROWSER_SEARCH", browser)) return false;
    m_accelerators.Add("IDR_REFERENCE_BROWSER_SEARCH_ACCELERATORS");
    return true;
}

bool CElementBrowserSearch::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_caseSensitive = GetShellSettings().ShouldSearchElementBrowserCaseSensative;
    CheckDlgButton(IDC_BROWSER_CASE, m_caseSensitive ? 1 : 0);
    if (!m_refresh.SubclassDlgItem(ID_BROWSER_REFRESH, this)) TOBJ_INTERNAL_ERROR();
    CAlphaImageList refreshImages;
    refreshImages.Create(16, 16, 0, 1);
    refreshImages.AddBitmap(RefreshBitmap);
    // The icon is kept in a member because the button goes on using it after the local image list
    // is gone.
    m_refreshIcon = refreshImages.GetIcon(0);
    m_refresh.SetIcon(&m_refreshIcon);
    if (!m_name.SubclassDlgItem(IDC_BROWSER_NAME, this) || !m_list.SubclassDlgItem(IDC_BROWSER_RESULTS, this)) TOBJ_INTERNAL_ERROR();
    m_toolTips.Create(this);
    m_toolTips.AddTool(GetDlgItem(IDC_BROWSER_CASE), CMessage("MSG_SH_CASE_SENSITIVE_SEARCH").UnicodeStr());
    m_toolTips.AddTool(GetDlgItem(ID_BROWSER_REFRESH), CMessage("MSG_SH_REFRESH").UnicodeStr());
    m_images.Create(16, 16, ILC_COLOR32, 0, 1);
    // The icon index given to each result row counts through this list, so the order in which the
    // bitmaps are added decides which icon a row shows.
    for (UINT id : {TreeBitmap, SecondTreeBitmap}) {
        CBitmap bitmap;
        if (bitmap.LoadAlphaBitmap(id)) m_images.AddAlpha(&bitmap);
    }
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // The client area can still have no width at this point; the lower bound of 10 keeps the
    // column from vanishing.
    m_list.InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, std::max(m_list.GetClientRect().Width(), 10));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Names are fitted to the column as they are shown, so a narrower pane shortens them.
    m_list.SetTextsOnDemand(true);
    // The controls are attached by now, so this first layout gets past its check and records the
    // positions from the dialog template before it moves anything.
    layout();
    // The pane is made with the project's panes: it must not take the focus from them.
    return false;
}

// The base handler, which would end the dialog, is not called: the default button only searches
// and the pane stays open.
void CElementBrowserSearch::OnOK() { Search(GetDlgItemText(IDC_BROWSER_NAME)); }

void CElementBrowserSearch::SetCaseSensitive(bool caseSensitive)
{
    m_caseSensitive = caseSensitive;
    if (GetSafeHwnd()) CheckDlgButton(IDC_BROWSER_CASE, caseSensitive ? 1 : 0);
}

void CElementBrowserSearch::Search(const CUnicodeString& text)
{
    // The text enters the history even when the search finds nothing or no project is open.
    m_history.Add(text);
    if (m_name.GetSafeHwnd()) {
        m_name.ResetContent();
        for (const CUnicodeString& entry : m_history.GetTexts()) m_name.AddString(entry);
        m_name.SetCurSel(0);
        // ResetContent also empties the edit field, so the searched text is put back after the
        // list is refilled.
        SetDlgItemText(IDC_BROWSER_NAME, text);
    }
    // The selection goes first, row by row: its change empties the reference trees, which the
    // deletion of the rows alone would leave showing the previous object.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        m_list.SetItemState(row, 0, LVIS_SELECTED);
    // The rows carry plain pointers to the result objects, so they are removed before the results
    // are dropped.
    m_list.DeleteAllItems();
    m_results.DeleteAll();
    CObjectTreePres* tree = GetBrowsedObjectTree();
    if (tree != nullptr) m_results = SearchTemplateObjects(*tree, text, m_caseSensitive);
    // The message needs an open project and a text that is not empty; clearing the name box does
    // not count as a failed search.
    showNothingFound(tree != nullptr && m_results.IsEmpty() && !text.IsEmpty(), text);
    for (int i = 0; i < m_results.Size(); i++) {
        // Rows are inserted with an empty text. OnGetDispInfo supplies the name later from the
        // object pointer stored in the row.
        ITemplateObject* object = m_results[i];
        m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, i, CUnicodeString(), 0, 0, GetTemplateObjectIconIndex(object),
            reinterpret_cast<LPARAM>(object));
    }
    // The width is set again after filling, because a vertical scroll bar that has appeared
    // narrows the client area.
    m_list.SetColumnWidth(0, std::max(m_list.GetClientRect().Width(), 10));
}

// Repeats the search with the text in the name box and tries to keep the selection. If the object
// is no longer among the results, nothing is selected and the reference trees stay empty.
void CElementBrowserSearch::Research()
{
    // The counted pointer keeps the object alive while Search drops the old results.
    TObj::CPtr<ITemplateObject> selected = GetSelectedObject();
    Search(GetDlgItemText(IDC_BROWSER_NAME));
    selectObject(selected);
}

void CElementBrowserSearch::ShowElement(ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    Search(fullNameOf(object));
    // A search for the object's own full name has to find it, so a miss is an internal error.
    // Selecting the row is also what fills the reference trees, through OnItemChanged.
    if (!selectObject(object)) TOBJ_INTERNAL_ERROR();
}

// Rows are compared by object address and not by name. A null object or one that is not listed
// clears the selection and gives false.
bool CElementBrowserSearch::selectObject(const ITemplateObject* object)
{
    for (int row = 0; object != nullptr && row < m_list.GetItemCount(); row++)
        if (reinterpret_cast<const ITemplateObject*>(m_list.GetItemData(row)) == object) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(row, false);
            return true;
        }
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        m_list.SetItemState(row, 0, LVIS_SELECTED);
    return false;
}

ITemplateObject* CElementBrowserSearch::GetSelectedObject() const
{
    // The window check makes the method usable before the list exists; it then gives null, the
    // same as for no selection.
    const int row = m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 ? reinterpret_cast<ITemplateObject*>(m_list.GetItemData(row)) : nullptr;
}

void CElementBrowserSearch::showInObjectsTree(ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    if (object->IsDeleted()) warnDeleted(object);
    selectInObjectsTree(object);
}

bool CElementBrowserSearch::PreTranslateMessage(MSG* msg)
{
    // Only Shift+Tab leaves the pane, for the reference trees, whose own Shift+Tab leads back
    // here. A plain Tab falls through to the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0 && m_browser) {
        // Until one of the trees has had the keyboard neither half of the references view is
        // its active one: the keyboard then goes to the first tree.
        CElementBrowserReferencesView& references = m_browser->GetReferences();
        if (references.GetActiveChild() == nullptr) references.ActivateNextChild(true);
        if (CWindow* active = references.GetActiveChild()) active->SetFocus();
        return true;
    }
    // Enter in the name box searches for what was typed (the pane is no modal dialog whose
    // default button would take it).
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && isNameFocused()) {
        Search(GetDlgItemText(IDC_BROWSER_NAME));
        return true;
    }
    // Accelerators come after the Tab and Enter cases but before the dialog, which could otherwise
    // take the key. WM_SYSKEYDOWN is let in for combinations with Alt.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_accelerators.TranslateAccelerator(this, msg)) return true;
    return CDialog::PreTranslateMessage(msg);
}

void CElementBrowserSearch::showNothingFound(bool show, const CUnicodeString& text)
{
    CWindow* label = GetSafeHwnd() ? GetDlgItem(IDC_BROWSER_NOTHING_FOUND) : nullptr;
    if (label == nullptr) return;
    if (show) {
        // The wording tells whether case mattered in the search. The text is left as it is when
        // the label is being hidden.
        label->SetWindowText(CMessage(m_caseSensitive ? "MSG_SH_ELEMENT_BROWSER_NOTHING_FOUND_CASE" : "MSG_SH_ELEMENT_BROWSER_NOTHING_FOUND")
                .SubstParam(text));
    }
    // The style bit is the label's own flag and stays set while the whole pane is hidden, so the
    // comparison does not depend on whether the pane is on screen.
    if (((label->GetStyle() & WS_VISIBLE) != 0) != show) label->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // A new text may take another number of lines.
    layout();
}

void CElementBrowserSearch::layout()
{
    // Size messages can arrive before OnInitDialog has attached the list; there is nothing to
    // arrange until then.
    if (!m_list.GetSafeHwnd()) return;
    const CRect window = GetClientRect();
    const int w = window.Width(), h = window.Height();
    auto rectOf = [this](UINT id) {
        CWindow* control = GetDlgItem(id);
        return control ? control->GetRectInParent() : CRect();
    };
    const CRect refresh = rectOf(ID_BROWSER_REFRESH), toggle = rectOf(IDC_BROWSER_CASE), name = rectOf(IDC_BROWSER_NAME);
    CRect list = rectOf(IDC_BROWSER_RESULTS);
    // A search that found nothing says so above the (empty) list, which moves down for it.
    if (m_listTop < 0) m_listTop = list.top;
    // Every layout starts from the recorded top. The current top may already include the shift for
    // the label, and starting from it would push the list further down each time.
    list.top = m_listTop;
    if (CWindow* label = GetDlgItem(IDC_BROWSER_NOTHING_FOUND)) {
        // The template's height is recorded once as the least height, since later the label may
        // have grown to several lines.
        if (m_nothingFoundHeight < 0) m_nothingFoundHeight = rectOf(IDC_BROWSER_NOTHING_FOUND).Height();
        // A long name wraps the line: it takes the height of all its lines.
        CRect text(0, 0, std::max(w - 4, 0), 0);
        // DT_CALCRECT draws nothing and only extends the rectangle to the height of the wrapped
        // text.
        CClientDC dc(label);
        dc.DrawText(label->GetWindowText(), &text, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        // With a recorded top of 50, a least height of 14 and a text of 28, the label spans 50 to
        // 78 and a visible label moves the list to 80.
        const CRect said(list.left, m_listTop, list.left + std::max(w - 4, 0), m_listTop + std::max(m_nothingFoundHeight, text.Height()));
        label->MoveWindow(said);
        if (label->GetStyle() & WS_VISIBLE) list.top = said.bottom + 2;
    }
    // Both sizes are held at zero or above, so a pane smaller than its margins does not give an
    // inverted rectangle.
    m_list.MoveWindow(CRect(list.left, list.top, list.left + std::max(w - 4, 0), list.top + std::max(h - list.top - 2, 0)));
    m_list.SetColumnWidth(0, std::max(m_list.GetClientRect().Width(), 10));
    if (CWindow* button = GetDlgItem(ID_BROWSER_REFRESH))
        button->MoveWindow(CRect(w - refresh.Width() - 2, refresh.top, w - 2, refresh.bottom));
    if (CWindow* box = GetDlgItem(IDC_BROWSER_CASE)) {
        // The controls are placed from the right edge inwards. In a pane 200 wide with both
        // buttons 20 wide, the refresh button spans 178 to 198 and the case button 157 to 177. A
        // name box starting at 2 is 151 wide and ends at 153; it never gets narrower than 20.
        const int x = w - refresh.Width() - toggle.Width() - 3;
        box->MoveWindow(CRect(x, toggle.top, x + toggle.Width(), toggle.bottom));
    }
    m_name.MoveWindow(CRect(name.left, name.top, name.left + std::max(w - toggle.Width() - refresh.Width() - 7 - name.left, 20), name.bottom));
}

void CElementBrowserSearch::OnSize(UINT, int, int) { layout(); }

void CElementBrowserSearch::OnDestroy()
{
    // The button lets go of the icon before the member that holds it is replaced.
    if (m_refresh.GetSafeHwnd()) m_refresh.SetIcon(nullptr);
    m_refreshIcon = CIcon();
    m_toolTips = CToolTipCtrl();
    // The choice is stored here for the next OnInitDialog; clicking the box changes only the
    // member.
    GetShellSettings().ShouldSearchElementBrowserCaseSensative = m_caseSensitive;
    CDialog::OnDestroy();
}

void CElementBrowserSearch::OnContextMenu(CWindow*, CPoint point)
{
    // The point arrives in screen coordinates. Only the copy is converted for the hit test,
    // because the popup needs the original; a click away from the rows opens no menu.
    CPoint client = point;
    m_list.ScreenToClient(&client);
    if (m_list.HitTest(client) >= 0) showPopup(ListMenu, point, this);
}

void CElementBrowserSearch::OnNameChosen()
{
    // The selection change is reported before the combo box updates its edit field. The chosen
    // text is therefore put there first, as Research reads the field.
    const int chosen = m_name.GetCurSel();
    if (chosen >= 0) SetDlgItemText(IDC_BROWSER_NAME, m_name.GetLBText(chosen));
    Research();
}

void CElementBrowserSearch::OnCaseClicked()
{
    m_caseSensitive = IsDlgButtonChecked(IDC_BROWSER_CASE) != 0;
    Research();
}

void CElementBrowserSearch::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    // Only requests for text with a buffer that can hold at least the terminator are answered.
    if (!(info->item.mask & LVIF_TEXT) || info->item.pszText == nullptr || info->item.cchTextMax <= 0) return;
    const int row = info->item.iItem;
    const auto* object = row >= 0 && row < m_list.GetItemCount() ? reinterpret_cast<const ITemplateObject*>(m_list.GetItemData(row)) : nullptr;
    CUnicodeString text;
    if (object != nullptr) {
        CClientDC dc(&m_list);
        // The icon takes its share of the column: a column 200 wide leaves 184 for the name.
        const int width = std::max(m_list.GetColumnWidth(0) - SmallIconWidth, 0);
        text = FitTextToColumn(fullNameOf(object), width, info->item.cchTextMax - 1,
            [&dc](const CUnicodeString& s) { return dc.GetTextExtent(s).cx; });
    }
    // One place is kept for the terminator, so a buffer of 260 takes at most 259 characters.
    const int n = std::min(text.Length(), info->item.cchTextMax - 1);
    for (int i = 0; i < n; i++) info->item.pszText[i] = text[i];
    info->item.pszText[n] = 0;
}

void CElementBrowserSearch::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The exclusive or leaves only real changes of the selection bit, so focus moves do not
    // collect references again. Losing the selection passes as well, and with no row left selected
    // it empties the trees.
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    ITemplateObject* object = GetSelectedObject();
    // A deleted object is only announced; its references are still shown below.
    if (object != nullptr && object->IsDeleted()) warnDeleted(object);
    if (m_browser == nullptr) TOBJ_INTERNAL_ERROR();
    m_browser->GetReferences().ShowReferences(object);
    if (object != nullptr) m_list.SetFocus();
}

void CElementBrowserSearch::OnItemActivate(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* activation = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if (activation->iItem < 0 || activation->iItem >= m_list.GetItemCount()) TOBJ_INTERNAL_ERROR();
    showInObjectsTree(reinterpret_cast<ITemplateObject*>(m_list.GetItemData(activation->iItem)));
}

void CElementBrowserSearch::OnShowElement()
{
    ITemplateObject* object = GetSelectedObject();
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    showInObjectsTree(object);
}

void CElementBrowserSearch::OnUpdateShowElement(CCmdUI* ui) { ui->Enable(GetSelectedObject() != nullptr); }

void CElementBrowserSearch::OnRefresh()
{
    if (m_browser) m_browser->RefreshIfShown();
}

bool CElementBrowserSearch::isNameFocused() const
{
    const CWindow* focus = GetFocus();
    return focus != nullptr && m_name.GetSafeHwnd() != nullptr && focus->GetSafeHwnd() == m_name.GetSafeHwnd();
}

// While the name box has the focus, its selected text is copied. Otherwise the full name of the
// selected object goes to the clipboard, not the shortened text that the list may show.
void CElementBrowserSearch::OnCopy()
{
    if (isNameFocused()) {
        CopyComboEditSel(m_name);
        return;
    }
    ITemplateObject* object = GetSelectedObject();
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    COleDataSource data;
    data.CacheText(fullNameOf(object));
    data.SetClipboard();
}

void CElementBrowserSearch::OnUpdateCopy(CCmdUI* ui)
{
    // Follows the same choice as OnCopy: in the name box an empty selection, where start equals
    // end, disables the command.
    if (isNameFocused()) {
        int start = 0, end = 0;
        GetComboEditSel(m_name, start, end);
        ui->Enable(start != end);
        return;
    }
    ui->Enable(GetSelectedObject() != nullptr);
}

// ---- The browser ----

BEGIN_MESSAGE_MAP(CElementBrowserView, CSplitterWindow)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

bool CElementBrowserView::Create(CWindow* parent, UINT id)
{
    if (!CreateSplitter(parent, 0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), id)) return false;
    SetWindowText(CMessage("MSG_SH_ELEMENT_BROWSER_CAPTION").UnicodeStr());
    SetSplitRatio(GetShellSettings().GetElementBrowserFrameSplitRatio());
    if (!m_search.Create(this) || !m_references.Create(this)) return false;
    m_search.ShowWindow(SW_SHOW);
    // The references frame is created without WS_VISIBLE, so it has to be shown explicitly.
    m_references.ShowWindow(SW_SHOW);
    SetPanes(&m_search, &m_references);
    return true;
}

void CElementBrowserView::ShowElement(ITemplateObject* object)
{
    m_search.ShowElement(object);
    // The search has just been run, so a refresh put off earlier is not run again when the browser
    // appears.
    m_refreshPending = false;
}

void CElementBrowserView::Refresh()
{
    // The caches go first: Research selects the object again, which asks the trees for its
    // references, and they would otherwise be served from the old caches.
    m_references.ClearCaches();
    m_search.Research();
}

// However many requests arrive while the browser is hidden, they leave one flag and lead to one
// refresh when it is shown.
void CElementBrowserView::RefreshIfShown()
{
    IStudioShell* shell = GetStudioShell();
    if (shell != nullptr && shell->IsElementBrowserShown()) Refresh();
    else m_refreshPending = true;
}

void CElementBrowserView::OnClose()
{
    // The browser does not close itself but asks its parent to close the tab, naming its own
    // window in the message. The message number is registered once and kept.
    static const UINT closeTab = RegisterWindowMessage("WMF_CLOSETAB");
    if (CWindow* parent = GetParent()) parent->SendMessage(closeTab, reinterpret_cast<WPARAM>(this), 0);
}

void CElementBrowserView::OnDestroy()
{
    // The ratio is read while the splitter still exists, before the base handler runs.
    GetShellSettings().SetElementBrowserFrameSplitRatio(GetSplitRatio());
    CSplitterWindow::OnDestroy();
}

void CElementBrowserView::OnSetFocus(CWindow*)
{
    // The browser has no use for the keyboard itself and passes it to the search pane, once that
    // has a window.
    if (m_search.GetSafeHwnd()) m_search.SetFocus();
}

void CElementBrowserView::OnShowWindow(bool show, UINT)
{
    if (show && m_refreshPending) {
        // The flag is cleared before the refresh, so another show message during it does not start
        // a second one.
        m_refreshPending = false;
        Refresh();
    }
}
