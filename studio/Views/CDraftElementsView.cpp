/*
 * Shows the rows of one draft presentation in a list control and turns list notifications,
 * commands and drags into calls on the training view and the image view. Items are recovered from
 * the list as CDraftElement rows by a checked cast. Create has to come first, because the handlers
 * use the training view it stores, and a presentation has to be set before drafts are added or
 * dropped. Selecting a row takes the selection away from the other list, so the pair works as one
 * selection.
 */
#include "Views/CDraftElementsView.h"

#include "CommandIds.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CFont.h"
#include "ostra/CPen.h"
#include "ostra/CWaitCursor.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CMessage;
using TObj::CPtr;

namespace {
constexpr UINT ID_NOT_PRESENT = 1627;
constexpr UINT ID_EDIT_CLEAR_DRAFT = 57632;
// Field names are kept short enough to be element names.
constexpr int MAX_FIELD_NAME = 256;

// A null item fails the check just like an item of another type, so callers with an optional item
// test it before coming here.
CDraftElement* rowOf(CListItem* item)
{
    auto* row = dynamic_cast<CDraftElement*>(item);
    TOBJ_PRESUME(row);
    return row;
}
} // namespace

BEGIN_MESSAGE_MAP(CDraftElementsView, CListItemView)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CDraftElementsView::OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, &CDraftElementsView::OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &CDraftElementsView::OnEndLabelEdit)
    ON_COMMAND(ID_RENAME_ELEMENT, &CDraftElementsView::OnRename)
    ON_UPDATE_COMMAND_UI(ID_RENAME_ELEMENT, &CDraftElementsView::OnUpdateRename)
    ON_COMMAND(ID_NOT_PRESENT, &CDraftElementsView::OnNotPresent)
    ON_UPDATE_COMMAND_UI(ID_NOT_PRESENT, &CDraftElementsView::OnUpdateNotPresent)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CDraftElementsView::CDraftElementsView(bool references)
    : CListItemView(references ? &GetShellSettings().ReferenceDraftColumns : &GetShellSettings().FieldDraftColumns, &CDraftElementsView::CompareRows),
      m_references(references)
{}

bool CDraftElementsView::Create(CTrainingView* view, UINT id)
{
    // The view is stored before the window is created, so a handler that runs during creation
    // already finds it.
    TOBJ_PRESUME(view);
    m_view = view;
    if (!CListItemView::Create(view, id)) return false;
    // Single selection matters beyond looks: DropItems presumes that exactly one row is dragged.
    ModifyStyle(0, LVS_EDITLABELS | LVS_SINGLESEL);
    SetWindowText(CMessage(m_references ? "MSG_SH_TRAINING_REFERENCES_CAPTION" : "MSG_SH_TRAINING_FIELDS_CAPTION").UnicodeStr());
    return true;
}

// Sort callback: the first two parameters lead to list items, the third is the column layout
// passed through as a plain integer.
int CDraftElementsView::CompareRows(LPARAM item1, LPARAM item2, LPARAM layout)
{
    return TrainingDrafts::CompareDraftRows(
        rowOf(itemOf(item1)), rowOf(itemOf(item2)), reinterpret_cast<const CColumnsLayout*>(layout));
}

void CDraftElementsView::SetPresentation(CDraftElementsPres* list)
{
    // The presentation must be of the same kind as the list, references or fields. Null is refused
    // too; ReleasePresentation is the way to let go of one.
    TOBJ_PRESUME(list && (list->GetKind() == DLK_ReferenceDrafts) == m_references);
    m_list = list;
    Refill();
    Sort(true);
}

void CDraftElementsView::ReleasePresentation() { m_list.Release(); }

void CDraftElementsView::Fill()
{
    if (!m_list) return;
    for (int i = 0; i < m_list->GetRowCount(); i++) CListItemView::InsertItem(m_list->GetRow(i));
}

void CDraftElementsView::GetRowsInDisplayOrder(std::vector<CDraftElement*>& rows) const
{
    // The result follows the current sorting of the list, not the order of the presentation.
    rows.clear();
    for (int i = 0; i < GetItemCount(); i++) rows.push_back(rowOf(GetItemAt(i)));
}

CDraftElement* CDraftElementsView::GetFocusedRow() const
{
    CListItem* item = GetFocusedItem();
    return item ? rowOf(item) : nullptr;
}

void CDraftElementsView::ClearSelection()
{
    // A zero state under this mask removes both selection and focus. OnItemChanged ignores
    // deselection, so this does not call back into the other list.
    for (int i = 0; i < GetItemCount(); i++) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDraftElementsView::AddDraftRow(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(m_list);
    CPtr<CDraftElement> row = new CDraftElement(draft);
    {
        CWaitCursor wait;
        row->Attach(m_list);
    }
    m_view->OnDraftListsChanged();
    SelectItem(row);
    // The sort can move the new row, so its index is looked up only afterwards; a row that is not
    // found gets no name editor.
    Sort(true);
    // A new draft is named at once.
    if (const int index = FindItem(row); index >= 0) EditLabel(index);
}

void CDraftElementsView::OnActivateItem(CListItem* item)
{
    if (CImageView* image = GetStudioShell() ? GetStudioShell()->GetImageView() : nullptr) image->SelectDraftElement(rowOf(item)->GetDraftElement());
}

void CDraftElementsView::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // A negative index names no single row, so there is nothing to look up.
    if (change->iItem < 0) return;
    if (change->uChanged & LVIF_TEXT) {
        Sort(true);
        m_view->OnDraftListsChanged();
    }
    // Only the step from unselected to selected counts. A focus change on a row that stays
    // selected has the bit in both states and stops here.
    const bool selectedNow = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
    if (!selectedNow) return;
    m_view->DeselectOtherList(this);
    CDraftElement* row = rowOf(GetItemAt(change->iItem));
    OnActivateItem(row);
    m_view->OnDraftSelected();
    CImageView* image = GetStudioShell() ? GetStudioShell()->GetImageView() : nullptr;
    // The tool marks boxes on a page, so it is chosen only while the image view has one.
    if (image && image->GetCurrentPage()) m_view->ChooseToolForSelectedDraft();
}

void CDraftElementsView::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    (void)header;
    // Only the fields list limits the typed length; references keep the edit control's own limit.
    if (!m_references)
        if (CEdit* edit = GetEditControl()) edit->SetLimitText(MAX_FIELD_NAME);
    *result = 0;
}

void CDraftElementsView::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
    *result = 0;
    // A null text means that the edit was cancelled.
    if (!info->item.pszText || !m_list) return;
    CDraftElement* row = rowOf(GetItemAt(info->item.iItem));
    const TObj::CUnicodeString name(std::u16string(info->item.pszText));
    // The result is still zero here, so when the rename is refused the list keeps the old label.
    if (!m_view->RenameDraft(row, name)) return;
    *result = 1;
    UpdateItem(row);
    Sort(true);
    m_view->OnDraftListsChanged();
}

void CDraftElementsView::OnRename()
{
    if (CListItem* item = GetFocusedItem()) EditLabel(FindItem(item));
}

void CDraftElementsView::OnUpdateRename(CCmdUI* cmdUI) { cmdUI->Enable(GetFocusedItem() != nullptr); }

void CDraftElementsView::OnNotPresent() { m_view->MarkSelectedDraftNotPresent(); }

void CDraftElementsView::OnUpdateNotPresent(CCmdUI* cmdUI) { cmdUI->Enable(m_view->CanMarkSelectedDraftNotPresent()); }

// The row's name goes into the question, and any answer but Yes leaves the draft alone. The
// training view does the deleting.
void CDraftElementsView::OnDeleteDraft()
{
    CDraftElement* row = GetFocusedRow();
    if (!row || !m_list) return;
    if (TObj::MessageBoxW(CMessage("MSG_SH_ASK_DELETE_TEMPLATE_OBJECT").SubstParam(row->GetName()), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_view->DeleteDraftRow(this, row);
}

void CDraftElementsView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key != VK_TAB) return CListItemView::OnKeyDown(key, repeat, flags);
    // Tab goes to the first row of the other list. When that list is empty, the call is made on
    // its behalf, so this list is the one that loses its selection.
    CDraftElementsView& other = m_view->GetOtherList(this);
    if (other.GetItemCount() > 0) {
        other.SelectItem(other.GetItemAt(0));
        other.SetFocus();
    } else {
        m_view->DeselectOtherList(&other);
    }
}

// DropItems presumes this same sort column, so the two conditions have to stay alike.
bool CDraftElementsView::CanDragItem(CListItem*) { return GetSortColumnId() == 1; }

void CDraftElementsView::DropItems(const CListItems& items, const CPtr<CListItem>& target, TDropPosition position, bool)
{
    TOBJ_PRESUME(items.Size() == 1 && GetSortColumnId() == 1 && m_list);
    // Without a target row the neighbours stay null as well, and DropTargetNumber gets three null
    // rows.
    CDraftElement* on = target ? rowOf(target) : nullptr;
    CListItem* before = on ? GetPrevItem(on) : nullptr;
    CListItem* after = on ? GetNextItem(on) : nullptr;
    const int number = TrainingDrafts::DropTargetNumber(IsSortAscending(), position == DP_After, on, before ? rowOf(before) : nullptr,
        after ? rowOf(after) : nullptr);
    TrainingDrafts::MoveDraft(*m_list, number, rowOf(items[0]));
    Sort(true);
    UpdateAllItems();
}

void CDraftElementsView::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    // Drafts marked on the current page are bold; those the page does not show are struck out.
    CDraftElement* row = rowOf(itemOf(drawItem->itemData));
    const TemplateGeneration::IBox* box = m_view->FindDraftBoxOnCurrentPage(row->GetDraftElement());
    CFont& bold = m_bold;
    // The bold font is made at the first drawing and kept for later rows. If it cannot be made,
    // marked rows are drawn in the normal weight.
    if (!bold.IsValid()) {
        CFont normal;
        if (normal.CreateDefaultGuiFont()) bold.CreateWeightCopy(normal, FW_BOLD);
    }
    CFont* old = nullptr;
    CDC& dc = *drawItem->pDC;
    if (box && !box->IsNotPresent() && bold.IsValid()) old = dc.SelectObject(&bold);
    CListItemView::DrawItem(drawItem);
    if (old) dc.SelectObject(old);
    // The strike is drawn after the base drawing, which would otherwise cover it. For a row from
    // 20 to 38 it lies at y = 29; with a left edge of 0 and a first column 100 wide it runs from x
    // = 20 to 96.
    if (box && box->IsNotPresent()) {
        const CRect r = drawItem->rcItem;
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        CPen* oldPen = dc.SelectObject(&pen);
        const int y = (r.top + r.bottom) / 2;
        dc.MoveTo(r.left + 16 + 4, y);
        dc.LineTo(r.left + GetColumnWidth(0) - 4, y);
        // The old pen goes back before the local one is destroyed, since GDI must not delete a pen
        // that is still selected.
        dc.SelectObject(oldPen);
    }
}
