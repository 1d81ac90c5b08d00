/*
 * Runs two modal steps of relation training. In the first, elements move from a tree to a list; a
 * list row and the bold state of its tree node change together, and OK copies the rows into
 * m_result. In the second, selecting a reference fills two relation lists from m_choice, and
 * deselecting it takes the check boxes back into m_choice and empties them, so edits survive a
 * change of reference. Both dialogs keep raw object pointers as row data. In the second, m_filling
 * mutes the notifications of the code's own list changes, and a posted message restores a
 * selection that was lost.
 */
#include "Dialogs/Training/RelationTrainingDialogs.h"

#include <algorithm>

#include "Dialogs/Training/CChooseParameterValueList.h"
#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "Project/ObjectsTreeRules.h"
#include "Project/RelationFormats.h"
#include "Project/RepeatableElementSupport.h"
#include "Project/TemplateObjectIcons.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// The ids have to agree with the dialog templates, except IDC_ELEMENT_TREE: that control is
// created in OnInitDialog. IDC_FULL_NAME is used by both dialogs.
enum : UINT {
    IDC_FULL_NAME = 1050, IDC_ADD = 1322, IDC_ADD_ALL = 1323, IDC_REMOVE = 1324, IDC_REMOVE_ALL = 1325,
    IDC_ELEMENT_TREE = 1694, IDC_CHOSEN = 1697,
    IDC_REFERENCES = 1686, IDC_CREATED = 1688, IDC_EXISTING = 1689, IDC_REFERENCE_NAME = 1690,
};
// The tree of elements lies left of the buttons, in dialog units.
const CRect ElementTreeArea(7, 34, 160, 222);

CUnicodeString fullNameOf(const ITemplateObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

// Copies an info tip's text into the buffer the list offers, cut to its size.
void copyTip(NMLVGETINFOTIP* tip, const CUnicodeString& text)
{
    // A size of 0 has to end here: 0 - 1 converted to size_t would lift the limit on the copy
    // below.
    if (tip->pszText == nullptr || tip->cchTextMax <= 0) return;
    // One place is kept for the terminator: with cchTextMax 80 at most 79 characters are copied
    // and the zero goes to index 79 at the latest.
    const size_t length = std::min(text.Str().size(), static_cast<size_t>(tip->cchTextMax - 1));
    std::copy_n(text.Str().begin(), length, tip->pszText);
    tip->pszText[length] = 0;
}

bool isSelected(const CListCtrl& list, int row) { return (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0; }

// A row that loses its selection sends LVN_ITEMCHANGED at once, so a caller that handles this
// message has to mute its handler around the call.
void deselectAll(CListCtrl& list)
{
    for (int row = 0; row < list.GetItemCount(); row++) list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

} // namespace

// ---- Choosing reference elements ----

BEGIN_MESSAGE_MAP(CChooseElementsToCreateRelations, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_ADD, &CChooseElementsToCreateRelations::OnAdd)
    ON_BN_CLICKED(IDC_ADD_ALL, &CChooseElementsToCreateRelations::OnAddAll)
    ON_BN_CLICKED(IDC_REMOVE, &CChooseElementsToCreateRelations::OnRemove)
    ON_BN_CLICKED(IDC_REMOVE_ALL, &CChooseElementsToCreateRelations::OnRemoveAll)
    ON_NOTIFY(NM_DBLCLK, IDC_ELEMENT_TREE, &CChooseElementsToCreateRelations::OnTreeDoubleClick)
    ON_NOTIFY(NM_DBLCLK, IDC_CHOSEN, &CChooseElementsToCreateRelations::OnListDoubleClick)
    ON_NOTIFY(LVN_GETINFOTIP, IDC_CHOSEN, &CChooseElementsToCreateRelations::OnListInfoTip)
END_MESSAGE_MAP()

CChooseElementsToCreateRelations::CChooseElementsToCreateRelations(IElement* element, CWindow* parent) : m_element(element)
{
    TOBJ_PRESUME(element != nullptr);
    SetTemplate("IDD_SH_CHOOSE_ELEMENTS_TO_CREATE_RELATIONS", parent);
}

// Null and objects that are not elements are answered with false, so OnAdd and OnIdleUpdate can
// pass the tree's selection untested.
bool CChooseElementsToCreateRelations::CanChooseElement(ITemplateObject* candidate) const
{
    if (candidate == nullptr || candidate->GetType() != TOT_Element || FindRepeatableAncestor(candidate) != nullptr) return false;
    return EngineObjectAs<ITemplateObject>(m_element.Ptr())->CanReference(CElementReference(candidate), nullptr);
}

CUnicodeString CChooseElementsToCreateRelations::GetItemText(ITemplateObject* object) { return object->GetName(); }

// An object that cannot be chosen gets its own icon shifted into the greyed set: with icon 3 and a
// greyed offset of 20 it shows icon 23. An object that is no element starts from index 0.
int CChooseElementsToCreateRelations::GetItemIcon(ITemplateObject* object)
{
    const auto* element = dynamic_cast<const IElement*>(object);
    const int icon = element != nullptr ? GetElementIconIndex(element) : 0;
    return CanChooseElement(object) ? icon : icon + m_tree.GetGreyedOffset();
}

bool CChooseElementsToCreateRelations::OnInitDialog()
{
    ITemplateObject* owner = EngineObjectAs<ITemplateObject>(m_element.Ptr());
    if (!m_tree.Create(this, MapDialogRect(ElementTreeArea), IDC_ELEMENT_TREE)) TOBJ_INTERNAL_ERROR();
    // The dialog passes itself as the IElementChoiceItems, whose text and icon questions are
    // answered by GetItemText and GetItemIcon.
    m_tree.Initialize(owner, GetTopLevelElement(owner), this);
    if (!m_chosen.SubclassDlgItem(IDC_CHOSEN, this)) TOBJ_INTERNAL_ERROR();
    m_chosen.SetExtendedStyle(m_chosen.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    // Room for a vertical scroll bar is left from the start, so the column still fits once the
    // rows overflow: a client width of 200 and a bar of 17 give 183. A very narrow list still gets
    // 50.
    const int width = m_chosen.GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL);
    m_chosen.InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, std::max(width, 50));
    m_images.Set(this, {{IDC_REMOVE_ALL, LBI_AllBack}, {IDC_REMOVE, LBI_OneBack}, {IDC_ADD_ALL, LBI_AllAcross}, {IDC_ADD, LBI_OneAcross}});
    SetDlgItemText(IDC_FULL_NAME, fullNameOf(owner));
    return CDialog::OnInitDialog();
}

void CChooseElementsToCreateRelations::OnDestroy()
{
    m_images.Release();
    CDialog::OnDestroy();
}

// The caller has to test the element with CanChooseElement first; one that fails is an internal
// error here. An element already listed is left as it is, so adding twice is harmless to the list.
void CChooseElementsToCreateRelations::AddElement(ITemplateObject* element)
{
    if (!CanChooseElement(element)) TOBJ_INTERNAL_ERROR();
    for (int row = 0; row < m_chosen.GetItemCount(); row++)
        if (reinterpret_cast<ITemplateObject*>(m_chosen.GetItemData(row)) == element) return;
    const int row = m_chosen.InsertItem(m_chosen.GetItemCount(), fullNameOf(element));
    // The row data has to be set before sortRows, which compares by it. After the sort `row` may
    // denote another element, so the code below works with the element instead.
    m_chosen.SetItemData(row, reinterpret_cast<DWORD_PTR>(element));
    sortRows();
    // A listed element must have a node in the tree; removeRow relies on the same rule when it
    // takes the bold state away.
    HTREEITEM node = m_tree.FindItem(element, m_tree.GetRootItem());
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    m_tree.SetItemState(node, TVIS_BOLD, TVIS_BOLD);
}

void CChooseElementsToCreateRelations::sortRows()
{
    // SortItems hands the comparison the data of two rows, not their indexes, so both can be cast
    // back to objects. OnOK reads the rows in this order, which makes it the order of the result.
    m_chosen.SortItems(
        [](LPARAM a, LPARAM b, LPARAM) {
            const CUnicodeString first = fullNameOf(reinterpret_cast<ITemplateObject*>(a));
            const CUnicodeString second = fullNameOf(reinterpret_cast<ITemplateObject*>(b));
            return first < second ? -1 : (second < first ? 1 : 0);
        },
        0);
}

// Climbs from the parent, so the trained element does not count as its own ancestor. The top-level
// element is still compared and ends the climb: for an element E in G in the top-level T, the
// objects compared are G and T.
bool CChooseElementsToCreateRelations::isAncestorOfElement(ITemplateObject* object) const
{
    ITemplateObject* owner = EngineObjectAs<ITemplateObject>(m_element.Ptr());
    ITemplateObject* top = GetTopLevelElement(owner);
    for (ITemplateObject* walk = owner->GetParent(); walk != nullptr; walk = walk == top ? nullptr : walk->GetParent())
        if (walk == object) return true;
    return false;
}

// Walks the tree depth first. An ancestor of the trained element is not added but its children are
// visited; any other node that cannot be chosen ends its branch. If ancestor G holds A, which can
// be chosen, and B, which cannot, A is added and its children follow, while the children of B are
// not looked at.
void CChooseElementsToCreateRelations::AddAllUnder(ITemplateObject* node)
{
    if (node == nullptr) return;
    if (!isAncestorOfElement(node)) {
        if (!CanChooseElement(node)) return;
        AddElement(node);
    }
    const ITemplateObjects* children = node->GetItems();
    for (int i = 0; children != nullptr && i < children->GetCount(); i++) AddAllUnder(children->GetItem(i));
}

void CChooseElementsToCreateRelations::OnAdd()
{
    ITemplateObject* selected = m_tree.GetSelectedObject();
    // Tested here as well as in OnIdleUpdate, because a double click in the tree comes here
    // without passing the button.
    if (CanChooseElement(selected)) AddElement(selected);
}

void CChooseElementsToCreateRelations::OnAddAll()
{
    HTREEITEM root = m_tree.GetRootItem();
    if (root != nullptr) AddAllUnder(reinterpret_cast<ITemplateObject*>(m_tree.GetItemData(root)));
}

// The element is read and its node found before the row is deleted, since the pointer is kept in
// the row.
void CChooseElementsToCreateRelations::removeRow(int row)
{
    auto* element = reinterpret_cast<ITemplateObject*>(m_chosen.GetItemData(row));
    HTREEITEM node = m_tree.FindItem(element, m_tree.GetRootItem());
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    m_tree.SetItemState(node, 0, TVIS_BOLD);
    m_chosen.DeleteItem(row);
}

void CChooseElementsToCreateRelations::OnRemove()
{
    // Goes from the last row to the first because a deletion moves the later rows up: with rows 1
    // and 3 selected, 3 goes first and 1 keeps its index.
    for (int row = m_chosen.GetItemCount() - 1; row >= 0; row--)
        if (isSelected(m_chosen, row)) removeRow(row);
}

void CChooseElementsToCreateRelations::OnRemoveAll()
{
    while (m_chosen.GetItemCount() > 0) removeRow(m_chosen.GetItemCount() - 1);
}

void CChooseElementsToCreateRelations::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnAdd();
}

void CChooseElementsToCreateRelations::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A double click removes a row only when it is the single selected one, whereas OnRemove alone
    // would take every selected row.
    if (m_chosen.GetSelectedCount() == 1) OnRemove();
}

void CChooseElementsToCreateRelations::OnListInfoTip(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(header);
    if (tip->iItem < 0 || tip->iItem >= m_chosen.GetItemCount()) return;
    copyTip(tip, fullNameOf(reinterpret_cast<ITemplateObject*>(m_chosen.GetItemData(tip->iItem))));
}

void CChooseElementsToCreateRelations::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    if (!GetSafeHwnd()) return;
    GetDlgItem(IDC_REMOVE)->EnableWindow(m_chosen.GetSelectedCount() > 0);
    GetDlgItem(IDC_REMOVE_ALL)->EnableWindow(m_chosen.GetItemCount() > 0);
    GetDlgItem(IDC_ADD)->EnableWindow(CanChooseElement(m_tree.GetSelectedObject()));
    GetDlgItem(IDOK)->EnableWindow(m_chosen.GetItemCount() > 0);
}

void CChooseElementsToCreateRelations::OnOK()
{
    // Enter with an empty list: nothing to relate to yet.
    if (m_chosen.GetItemCount() == 0) return;
    m_result.DeleteAll();
    // The rows are copied before EndDialog, while the list window still exists; the caller reads
    // m_result after the dialog has closed.
    for (int row = 0; row < m_chosen.GetItemCount(); row++)
        m_result.Add(CPtr<ITemplateObject>(reinterpret_cast<ITemplateObject*>(m_chosen.GetItemData(row))));
    EndDialog(IDOK);
}

// ---- Reviewing created relations ----

BEGIN_MESSAGE_MAP(CChooseCreatedElementRelations, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_REFERENCES, &CChooseCreatedElementRelations::OnReferenceChanged)
    // The relation lists answer their changes themselves and pass them on under their own ids.
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CREATED, &CChooseCreatedElementRelations::OnRelationsChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_EXISTING, &CChooseCreatedElementRelations::OnRelationsChanged)
    ON_REGISTERED_MESSAGE("CCR_CHECK_LIST_SELECTION", &CChooseCreatedElementRelations::OnCheckListSelection)
    ON_BN_CLICKED(CTrainingPageButtons::IDC_NEXT_PAGE, &CChooseCreatedElementRelations::OnNextPage)
    ON_BN_CLICKED(CTrainingPageButtons::IDC_PREVIOUS_PAGE, &CChooseCreatedElementRelations::OnPreviousPage)
    ON_BN_CLICKED(CTrainingPageButtons::IDC_GO_TO_PAGE, &CChooseCreatedElementRelations::OnGoToPage)
END_MESSAGE_MAP()

CChooseCreatedElementRelations::CChooseCreatedElementRelations(IElement* element, const CArray<CRelation>& created, CObjectTreePres* tree,
    CWindow* parent)
    : m_choice(element, created), m_tree(tree)
{
    TOBJ_PRESUME(tree != nullptr);
    // The view is switched before the dialog has a window; m_pages.Release() in OnDestroy puts its
    // mode back.
    m_pages.PrepareImageView();
    SetTemplate("IDD_SH_CHOOSE_ELEMENT_RELATIONS_CREATED", parent);
}

bool CChooseCreatedElementRelations::OnInitDialog()
{
    SetDlgItemText(IDC_FULL_NAME, fullNameOf(EngineObjectAs<ITemplateObject>(m_choice.GetElement())));
    if (!m_createdList.SubclassDlgItem(IDC_CREATED, this) || !m_existingList.SubclassDlgItem(IDC_EXISTING, this) ||
        !m_references.SubclassDlgItem(IDC_REFERENCES, this))
        TOBJ_INTERNAL_ERROR();
    m_createdList.Initialize();
    m_existingList.Initialize();
    m_references.SetExtendedStyle(m_references.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const int count = m_choice.GetReferenceElements().Size();
    int width = m_references.GetClientRect().Width();
    // The scroll bar takes width only when the rows do not fit: 12 references on a page of 10
    // narrow the column, 8 do not.
    if (count > m_references.GetCountPerPage()) width -= GetSystemMetrics(SM_CXVSCROLL);
    m_references.InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, std::max(width, 50));
    // Keeps OnReferenceChanged from acting on rows whose data is not set yet.
    m_filling = true;
    for (int i = 0; i < count; i++) {
        ITemplateObject* reference = m_choice.GetReferenceElements()[i];
        const int row = m_references.InsertItem(i, reference->GetName());
        m_references.SetItemData(row, reinterpret_cast<DWORD_PTR>(reference));
    }
    m_filling = false;
    m_pages.Initialize(this);
    // Done last and with m_filling off: the notification of this selection runs
    // onReferenceSelected, which fills both relation lists and highlights the first created
    // relation.
    if (count > 0) m_references.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return CDialog::OnInitDialog();
}

void CChooseCreatedElementRelations::OnDestroy()
{
    m_pages.Release();
    CDialog::OnDestroy();
}

ITemplateObject* CChooseCreatedElementRelations::selectedReference() const
{
    const int row = m_references.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? nullptr : reinterpret_cast<ITemplateObject*>(m_references.GetItemData(row));
}

// Adds to the relation lists without emptying them, so onReferenceDeselected has to have run for
// the reference shown before.
void CChooseCreatedElementRelations::onReferenceSelected(int row)
{
    auto* reference = reinterpret_cast<ITemplateObject*>(m_references.GetItemData(row));
    SetDlgItemText(IDC_REFERENCE_NAME, fullNameOf(reference));
    m_filling = true;
    for (const CRelation& relation : m_choice.GetExistingOf(reference)) m_existingList.AddRelation(relation);
    for (const CRelation& relation : m_choice.GetCreatedOf(reference)) m_createdList.AddRelation(relation);
    m_filling = false;
    if (m_createdList.GetItemCount() == 0) TOBJ_INTERNAL_ERROR();
    // Selected after m_filling is cleared, so that the notification reaches OnRelationsChanged and
    // the relation is drawn on the page.
    m_createdList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Hands m_choice copies of the rows, one list at a time; the flag tells it whether they are
// created or existing relations. It has to run while the rows are still in the lists.
void CChooseCreatedElementRelations::takeListChecks()
{
    for (auto [list, created] : {std::pair<CRelationsList*, bool>{&m_existingList, false}, {&m_createdList, true}}) {
        CArray<CRelation> rows;
        for (int row = 0; row < list->GetItemCount(); row++) rows.Add(*list->GetRelation(row));
        m_choice.TakeEnabledFlags(rows, created);
    }
}

void CChooseCreatedElementRelations::onReferenceDeselected(int row)
{
    SetDlgItemText(IDC_REFERENCE_NAME, CUnicodeString());
    // The check boxes have to be taken before the rows are deleted, or the user's choices for this
    // reference would be lost.
    takeListChecks();
    m_filling = true;
    while (m_existingList.GetItemCount() > 0) m_existingList.DeleteRow(0);
    while (m_createdList.GetItemCount() > 0) m_createdList.DeleteRow(0);
    m_filling = false;
    m_pages.Highlight({});
    // Posted, not sent, so that the list finishes its change first. If another row was clicked, it
    // is selected by the time the message arrives and nothing happens; if empty space was clicked,
    // this row is selected again.
    PostMessage(GetCheckListSelectionMessage(), reinterpret_cast<WPARAM>(&m_references), static_cast<LPARAM>(row));
}

void CChooseCreatedElementRelations::OnReferenceChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (m_filling || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    // Only a flip of the selected bit counts. LVIS_FOCUSED is 1 and LVIS_SELECTED 2: a change from
    // 1 to 3 gives 2 and goes on, a change from 0 to 1 moves just the focus and ends here.
    if (!((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) return;
    if (change->uNewState & LVIS_SELECTED) onReferenceSelected(change->iItem);
    else onReferenceDeselected(change->iItem);
}

void CChooseCreatedElementRelations::highlight(CRelationsList& list)
{
    CArray<CRelation> shown;
    for (int row = 0; row < list.GetItemCount(); row++)
        if (isSelected(list, row)) shown.Add(*list.GetRelation(row));
    m_pages.Highlight(shown);
}

// Keeps the selection in one of the two lists at a time: a row selected in `list` clears `other`.
// When a row is deselected and others stay selected, the highlight is drawn again without it.
void CChooseCreatedElementRelations::onRelationListChanged(CRelationsList& list, CRelationsList& other, NMHDR* header)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (m_filling || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    if (!((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) return;
    if (change->uNewState & LVIS_SELECTED) {
        // Without this the deselected rows of the other list would come back through this handler
        // and post needless selection checks.
        m_filling = true;
        deselectAll(other);
        m_filling = false;
        highlight(list);
        return;
    }
    if (list.GetSelectedCount() == 0)
        PostMessage(GetCheckListSelectionMessage(), reinterpret_cast<WPARAM>(&list), static_cast<LPARAM>(change->iItem));
    else highlight(list);
}

void CChooseCreatedElementRelations::OnRelationsChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // Both lists share this handler, so the sender's window tells which one changed and which one
    // is to be cleared.
    if (header->hwndFrom == m_createdList.GetSafeHwnd()) onRelationListChanged(m_createdList, m_existingList, header);
    else if (header->hwndFrom == m_existingList.GetSafeHwnd()) onRelationListChanged(m_existingList, m_createdList, header);
}

// Receives the address of the list that lost its selection and the row deselected. It looks at the
// selection as it is now, since it may have changed after the message was posted.
LRESULT CChooseCreatedElementRelations::OnCheckListSelection(WPARAM wParam, LPARAM lParam)
{
    auto* list = reinterpret_cast<CListCtrl*>(wParam);
    const int row = static_cast<int>(lParam);
    if (list == &m_references) {
        if (m_references.GetSelectedCount() == 0 && row >= 0 && row < m_references.GetItemCount())
            m_references.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return 0;
    }
    if (list != &m_createdList && list != &m_existingList) TOBJ_INTERNAL_ERROR();
    // One of the two relation lists always holds the selection.
    if (m_createdList.GetSelectedCount() > 0 || m_existingList.GetSelectedCount() > 0) return 0;
    // The rows of a list emptied meanwhile are gone: nothing to select again.
    if (row < 0 || row >= list->GetItemCount()) return 0;
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

MorvathStudio::CPageItems CChooseCreatedElementRelations::GetReferenceElementPages() const
{
    MorvathStudio::CPageItems pages;
    ITemplateObject* reference = selectedReference();
    CProject* project = GetCurrentProject();
    if (reference == nullptr || project == nullptr) return pages;
    project->GetBatch()->GetEngineBatch()->GetPagesMarkedWithElement(reference, pages);
    return pages;
}

void CChooseCreatedElementRelations::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    // The progress window of the engine's work may have taken the focus with it: the review
    // list gets it, so that the keyboard works in the dialog.
    if (GetSafeHwnd() && !m_focusChecked) {
        m_focusChecked = true;
        if (CWindow::GetFocus() == nullptr) m_createdList.SetFocus();
    }
    // The pages are asked for again at each idle update, so the buttons follow both the selected
    // reference and the page now open.
    if (GetSafeHwnd()) m_pages.Update(this, GetReferenceElementPages());
}

void CChooseCreatedElementRelations::OnOK()
{
    if (TObj::MessageBoxW(TObj::CMessage("MSG_SH_CHOOSE_CREATED_RELATIONS_ASK_BEFORE_SAVE").UnicodeStr(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    if (selectedReference() == nullptr) TOBJ_INTERNAL_ERROR();
    // The selected reference has not been deselected, so its check boxes are still only in the
    // lists; those of references left earlier are already in m_choice.
    takeListChecks();
    m_choice.Apply(m_tree);
    EndDialog(IDOK);
}

void CChooseCreatedElementRelations::OnNextPage() { m_pages.GoToNext(GetReferenceElementPages()); }

void CChooseCreatedElementRelations::OnPreviousPage() { m_pages.GoToPrevious(GetReferenceElementPages()); }

// Offers the pages of the whole batch, not just those that mark the selected reference.
void CChooseCreatedElementRelations::OnGoToPage() { m_pages.GoToPage(this); }
