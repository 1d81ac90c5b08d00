/*
 * Lets the user pick an element in a tree and an instance for a repeatable group, and turns both
 * into one element reference. Each tree item carries its engine object's pointer as item data,
 * while texts and icons are asked through IElementChoiceItems, which the dialog answers from
 * m_model. A new selection or instance goes into the model first, then the rows are refreshed, and
 * last the reference is read back into m_result and shown as text. The dialog raises m_updating
 * while its own code changes the controls, so that the handlers do not take those changes for the
 * user's.
 */
#include "Dialogs/Relations/TreeElementChoice.h"

#include <climits>

#include "Dialogs/Relations/ElementReferenceExchange.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/RepeatableElementSupport.h"
#include "Project/TemplateObjectIcons.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// The bitmaps of the objects tree: normal and error rows, then the switched-off rows that serve
// as the greyed icons.
const UINT NormalIcons = 217;
const UINT GreyedIcons = 218;

// Where the tree lies in the dialog template, in dialog units.
const CRect TreeArea(7, 7, 253, 145);

// A null item gives null, so an empty selection can be passed straight in.
ITemplateObject* objectOf(const CTreeCtrl& tree, HTREEITEM item)
{
    return item ? reinterpret_cast<ITemplateObject*>(tree.GetItemData(item)) : nullptr;
}

} // namespace

// ---- CTreeElementChoice ----

bool CTreeElementChoice::Create(CWindow* parent, const CRect& rect, UINT id)
{
    m_images.Create(16, 16, 4 * TemplateObjectIcons::IconCount, 16);
    m_images.AddBitmap(NormalIcons);
    // Counted between the two bitmaps, so the offset equals the number of normal images. Adding it
    // to an icon index works only while both bitmaps hold their images in the same order.
    m_greyedOffset = m_images.GetImageList().GetImageCount();
    m_images.AddBitmap(GreyedIcons);
    if (!CTreeCtrl::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                TVS_DISABLEDRAGDROP,
            rect, parent, id))
        return false;
    SetImageList(&m_images.GetImageList(), TVSIL_NORMAL);
    return true;
}

void CTreeElementChoice::Initialize(ITemplateObject* owner, ITemplateObject* root, IElementChoiceItems* items)
{
    if (owner == nullptr || root == nullptr || items == nullptr) TOBJ_INTERNAL_ERROR();
    m_owner = owner;
    m_items = items;
    DeleteAllItems();
    // The root is drawn greyed when an element or a table block chooses: neither may refer to it.
    const bool tableBlock = owner->GetType() == TOT_Block && EngineObjectAs<const IBlock>(owner)->GetBlockType() == BT_Table;
    // The top row gets its text and icon here, not from m_items, which is why RefreshItems starts
    // one level below it.
    int icon = GetElementIconIndex(EngineObjectAs<const IElement>(root));
    if (owner->GetType() == TOT_Element || tableBlock) icon += m_greyedOffset;
    HTREEITEM top = InsertItem(root->GetName(), icon, icon);
    SetItemData(top, reinterpret_cast<DWORD_PTR>(root));
    fill(root, top);
    // An owner that has no item in this tree makes SelectObject expand everything instead. Any
    // type other than block or element is an internal error.
    switch (owner->GetType()) {
    case TOT_Block:
        SelectObject(root);
        ExpandAll(top);
        break;
    case TOT_Element: SelectObject(owner); break;
    default: TOBJ_INTERNAL_ERROR();
    }
}

// Adds the children depth first, in the order of the collection. An object without a collection
// ends the recursion, and null entries are skipped, so item data below the root is never null.
void CTreeElementChoice::fill(ITemplateObject* object, HTREEITEM parent)
{
    ITemplateObjects* children = object->GetItems();
    if (children == nullptr) return;
    for (int i = 0; i < children->GetCount(); i++) {
        ITemplateObject* child = children->GetItem(i);
        if (child == nullptr) continue;
        const int icon = m_items->GetItemIcon(child);
        HTREEITEM item = InsertItem(m_items->GetItemText(child), icon, icon, parent);
        SetItemData(item, reinterpret_cast<DWORD_PTR>(child));
        fill(child, item);
    }
}

void CTreeElementChoice::RefreshItems()
{
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top))
        for (HTREEITEM child = GetChildItem(top); child; child = GetNextSiblingItem(child)) refresh(child);
}

void CTreeElementChoice::refresh(HTREEITEM item)
{
    ITemplateObject* object = objectOf(*this, item);
    SetItemText(item, m_items->GetItemText(object));
    const int icon = m_items->GetItemIcon(object);
    SetItemImage(item, icon, icon);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) refresh(child);
}

ITemplateObject* CTreeElementChoice::GetSelectedObject() const { return objectOf(*this, GetSelectedItem()); }

// When the object is not found, the current selection stays as it was.
void CTreeElementChoice::SelectObject(ITemplateObject* object)
{
    HTREEITEM item = FindItem(object, GetRootItem());
    if (item == nullptr) {
        if (GetRootItem()) ExpandAll(GetRootItem());
        return;
    }
    EnsureVisible(item);
    SelectItem(item);
}

void CTreeElementChoice::ExpandAll(HTREEITEM item)
{
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    Expand(item, TVE_EXPAND);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) ExpandAll(child);
}

// Searches `from`, everything below it and its later siblings, comparing object pointers. A null
// `from` ends the recursion, so an empty tree simply yields null.
HTREEITEM CTreeElementChoice::FindItem(const ITemplateObject* object, HTREEITEM from) const
{
    for (HTREEITEM item = from; item; item = GetNextSiblingItem(item)) {
        if (objectOf(*this, item) == object) return item;
        if (HTREEITEM found = FindItem(object, GetChildItem(item))) return found;
    }
    return nullptr;
}

// ---- CElementChoiceDialog ----

BEGIN_MESSAGE_MAP(CElementChoiceDialog, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_ELEMENT_CHOICE_TREE, &CElementChoiceDialog::OnSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_ELEMENT_CHOICE_TREE, &CElementChoiceDialog::OnTreeDoubleClick)
    ON_CBN_SELCHANGE(IDC_ELEMENT_CHOICE_INSTANCE, &CElementChoiceDialog::OnInstanceChanged)
    ON_EN_CHANGE(IDC_ELEMENT_CHOICE_NUMBER, &CElementChoiceDialog::OnInstanceChanged)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CElementChoiceDialog::CElementChoiceDialog(ITemplateObject* owner, int alternative) : m_model(owner, alternative)
{
    m_result = m_model.GetResult();
}

void CElementChoiceDialog::Create(CWindow* parent) { SetTemplate("IDD_SH_ELEMENT_CHOICE", parent); }

// Works before and after the window exists. Without a window only the model and the result change,
// and OnInitDialog later selects the model's element. With one, the model must be set before the
// tree, because selecting an item can call OnSelChanged, which works on the model.
void CElementChoiceDialog::SetReference(const CElementReference& reference)
{
    m_model.SetReference(reference);
    m_result = m_model.GetResult();
    if (m_tree.GetSafeHwnd()) {
        m_tree.SelectObject(reference.Element);
        m_tree.RefreshItems();
        showSelection();
    }
}

void CElementChoiceDialog::PreselectText(const CUnicodeString& text)
{
    CElementReference reference;
    // The parse has to come first: the element is looked at only once the parse has succeeded. A
    // read-only element is refused as well.
    if (ParseElementReference(text, reference, GetReferenceTemplate(m_model.GetOwner())) && !reference.Element->IsReadOnly())
        SetReference(reference);
}

const CElementReference& CElementChoiceDialog::GetResult() const
{
    // While the window exists the result still follows the user's choices, so reading it then is
    // an internal error.
    if (GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    return m_result;
}

bool CElementChoiceDialog::OnInitDialog()
{
    if (!m_caption.IsEmpty()) SetWindowText(m_caption);
    // The tree is created in code, so its area in dialog units has to be converted to pixels for
    // this dialog's font.
    if (!m_tree.Create(this, MapDialogRect(TreeArea), IDC_ELEMENT_CHOICE_TREE)) TOBJ_INTERNAL_ERROR();
    if (!m_instance.SubclassDlgItem(IDC_ELEMENT_CHOICE_INSTANCE, this)) TOBJ_INTERNAL_ERROR();
    if (!m_spin.SubclassDlgItem(IDC_ELEMENT_CHOICE_SPIN, this)) TOBJ_INTERNAL_ERROR();
    // The literal names, not translated: they are what the reference text holds.
    static const struct {
        const char16_t* Text;
        int Data;
    } entries[] = {{u"CurrentInstance", IS_CurrentInstance}, {u"LastFound", IS_LastFound}, {u"AllInstances", IS_AllInstances},
        {u"Instance #", CElementChoiceModel::NumberedInstance}};
    // CurrentInstance has to stay the first row: showSelection looks for it only at index 0 when
    // it adds or removes it.
    for (const auto& entry : entries) m_instance.SetItemData(m_instance.AddString(entry.Text), static_cast<DWORD_PTR>(entry.Data));
    m_spin.SetBuddy(GetDlgItem(IDC_ELEMENT_CHOICE_NUMBER));
    m_spin.SetRange(1, INT_MAX);
    m_spin.SetPos(1);
    // Initialize selects the owner or the root. Without the flag OnSelChanged would pass that
    // default to the model and overwrite a reference set beforehand.
    m_updating = true;
    m_tree.Initialize(m_model.GetOwner(), m_model.GetRoot(), this);
    m_updating = false;
    // A preselection made before the window existed.
    m_tree.SelectObject(m_model.GetSelected());
    // Called directly, so the instance controls and the text are filled even if the line above did
    // not change the selection.
    showSelection();
    CDialog::OnInitDialog();
    m_tree.SetFocus();
    // False tells the system that the focus is already set, so it does not move it to the first
    // control.
    return false;
}

CUnicodeString CElementChoiceDialog::GetItemText(ITemplateObject* object) { return m_model.GetItemText(object); }

int CElementChoiceDialog::GetItemIcon(ITemplateObject* object)
{
    // With 40 normal images, for instance, icon 3 is greyed as image 43.
    const int icon = GetElementIconIndex(EngineObjectAs<const IElement>(object));
    return m_model.IsGreyed(object) ? icon + m_tree.GetGreyedOffset() : icon;
}

void CElementChoiceDialog::DoDataExchange(CDataExchange* dx)
{
    DdxElementReference(dx, IDC_ELEMENT_CHOICE_REFERENCE, m_result, m_model.GetOwner());
}

void CElementChoiceDialog::OnSelChanged(NMHDR*, LRESULT*)
{
    if (m_updating) return;
    ITemplateObject* object = m_tree.GetSelectedObject();
    if (object == nullptr) return;
    m_model.Select(object);
    m_tree.RefreshItems();
    showSelection();
}

// Confirms the selected item as OK would. The non-zero result keeps the tree from its own handling
// of the double click, which expands or collapses the item.
void CElementChoiceDialog::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    if (m_tree.GetSelectedObject() == nullptr) return;
    *result = 1;
    OnOK();
}

// Brings the instance list and the spin in line with the model. Without a selected group they keep
// their contents, and OnIdleUpdate disables them.
void CElementChoiceDialog::showSelection()
{
    m_updating = true;
    if (ITemplateObject* group = m_model.GetSelectedGroup()) {
        // Remembered by text, since inserting or deleting the first row shifts the indexes of the
        // others.
        const CUnicodeString selected = m_instance.GetCurSel() >= 0 ? m_instance.GetLBText(m_instance.GetCurSel()) : CUnicodeString();
        const bool hasCurrent = m_instance.GetCount() > 0 && static_cast<int>(m_instance.GetItemData(0)) == IS_CurrentInstance;
        if (m_model.OffersCurrentInstance() && !hasCurrent)
            m_instance.SetItemData(m_instance.InsertString(0, u"CurrentInstance"), static_cast<DWORD_PTR>(IS_CurrentInstance));
        else if (!m_model.OffersCurrentInstance() && hasCurrent)
            m_instance.DeleteString(0);
        if (!selected.IsEmpty()) m_instance.SetCurSel(m_instance.FindStringExact(-1, selected));
        const int choice = m_model.GetChoice(group);
        // Positive choices are instance numbers, the rest are the named instances. A choice of 4
        // selects the "Instance #" row and sets the spin to 4; a choice of zero or less is matched
        // with the row data as it is, and the spin goes back to 1.
        const int data = choice <= 0 ? choice : CElementChoiceModel::NumberedInstance;
        for (int i = 0; i < m_instance.GetCount(); i++)
            if (static_cast<int>(m_instance.GetItemData(i)) == data) m_instance.SetCurSel(i);
        m_spin.SetPos(choice > 0 ? choice : 1);
    }
    m_updating = false;
    showResult();
}

void CElementChoiceDialog::showResult()
{
    m_result = m_model.GetResult();
    SetDlgItemText(IDC_ELEMENT_CHOICE_REFERENCE, FormatElementReference(m_result));
}

// Serves the instance list, the number edit and, through OnVScroll, the spin.
void CElementChoiceDialog::OnInstanceChanged()
{
    if (m_updating || !GetSafeHwnd() || m_model.GetSelectedGroup() == nullptr) return;
    const int index = m_instance.GetCurSel();
    if (index < 0) return;
    int value = static_cast<int>(m_instance.GetItemData(index));
    if (value == CElementChoiceModel::NumberedInstance) {
        // A number typed in the edit counts once it reads as one; the spin keeps it at 1 or more.
        int typed = 0;
        // Text that is not a number, such as an edit just cleared, leaves the model's last choice
        // in place. A typed 0 counts as 1.
        if (!GetDlgItemText(IDC_ELEMENT_CHOICE_NUMBER).Trimmed().ToInt(typed)) return;
        value = typed < 1 ? 1 : typed;
    }
    m_model.ChangeInstance(value);
    m_tree.RefreshItems();
    // Calling showSelection here would set the spin again while the user is still typing the
    // number.
    showResult();
}

void CElementChoiceDialog::OnVScroll(UINT, UINT, CWindow* bar)
{
    // The control id is compared too, in case the spin is passed as a different window object.
    if (bar == &m_spin || (bar && bar->GetDlgCtrlId() == IDC_ELEMENT_CHOICE_SPIN)) OnInstanceChanged();
}

void CElementChoiceDialog::EndDialog(int result)
{
    // The tree goes now, while this object lives: the toolkit deletes the dialog's window later,
    // and the tree's item notifications must not reach a dialog object that is gone by then.
    if (m_tree.GetSafeHwnd()) {
        // Emptying the tree can change its selection, which must not alter the model now. The flag
        // stays set because the dialog is ending.
        m_updating = true;
        m_tree.DeleteAllItems();
        m_tree.DestroyWindow();
    }
    CDialog::EndDialog(result);
}

void CElementChoiceDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    const bool group = m_model.GetSelectedGroup() != nullptr;
    const int index = m_instance.GetCurSel();
    // The number counts only for the "Instance #" row, so the edit and the spin are disabled for
    // the named instances.
    const bool numbered = group && index >= 0 && static_cast<int>(m_instance.GetItemData(index)) == CElementChoiceModel::NumberedInstance;
    GetDlgItem(IDC_ELEMENT_CHOICE_INSTANCE_LABEL)->EnableWindow(group);
    m_instance.EnableWindow(group);
    GetDlgItem(IDC_ELEMENT_CHOICE_NUMBER)->EnableWindow(numbered);
    m_spin.EnableWindow(numbered);
}
