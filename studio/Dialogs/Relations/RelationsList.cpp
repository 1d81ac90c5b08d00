/*
 * Shows relations as rows of a check-box list and lets the user sort, check, delete, copy, paste
 * and drag them. A row's item data points at a heap copy held in m_relations, so rows can move
 * while the pointers stay good. Cell texts are formatted from that copy on request; the enabled
 * flag is kept the other way round, in the check box, and GetRelation copies it back. Paste and
 * drop both end in AddFromDataObject, which adds through AddRelation, and changes reach the parent
 * page through markModified. The control must be attached before Initialize runs.
 */
#include "Dialogs/Relations/RelationsList.h"

#include <algorithm>

#include "Dialogs/Relations/RelationControlIds.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/RelationFormats.h"
#include "Project/RepeatableElementSupport.h"
#include "Shared/CShellSettings.h"
#include "Shared/ColumnTextFit.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CMenu.h"
#include "ostra/CPropertyPage.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;
using namespace RelationCommands;

namespace {

// The room a cell keeps around its text.
const int CellMargin = ColumnTextMargin;

CUnicodeString text(const char* key) { return CMessage(key).UnicodeStr(); }

// Cuts the value to fit and ends it with a zero: with a capacity of 4, "Total" becomes "Tot" and
// the terminator. A null buffer or a capacity below 1 is left untouched.
void copyToBuffer(const CUnicodeString& value, char16_t* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0) return;
    const int n = std::min(value.Length(), capacity - 1);
    for (int i = 0; i < n; i++) buffer[i] = value[i];
    buffer[n] = 0;
}

} // namespace

UINT GetRelationsClipboardFormat()
{
    // Registered once per process. Windows gives the same number for the same name, so lists in
    // other processes that register this name share the format.
    static const UINT format = RegisterClipboardFormat(RelationsListCopyFormat);
    return format;
}

// ---- CRelationsList ----

BEGIN_MESSAGE_MAP(CRelationsList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFO, &CRelationsList::OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_GETINFOTIP, &CRelationsList::OnGetInfoTip)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CRelationsList::OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CRelationsList::OnItemChanged)
    // Header notifications reach the list with the id 0.
    ON_NOTIFY(HDN_DIVIDERDBLCLICK, 0, &CRelationsList::OnDividerDoubleClick)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(EditClear, &CRelationsList::OnDelete)
    ON_UPDATE_COMMAND_UI(EditClear, &CRelationsList::OnUpdateDelete)
    ON_COMMAND(CheckSelected, &CRelationsList::OnCheckSelected)
    ON_COMMAND(UncheckSelected, &CRelationsList::OnUncheckSelected)
    ON_UPDATE_COMMAND_UI(CheckSelected, &CRelationsList::OnUpdateCheckSelected)
    ON_UPDATE_COMMAND_UI(UncheckSelected, &CRelationsList::OnUpdateUncheckSelected)
END_MESSAGE_MAP()

CRelationsList::CRelationsList(bool partOnly) : m_partOnly(partOnly) {}

CRelationsList::~CRelationsList() = default;

void CRelationsList::Initialize()
{
    // Needs the attached window and refuses a second call, which would insert the four columns
    // again.
    if (!GetSafeHwnd() || m_initialized) TOBJ_INTERNAL_ERROR();
    m_initialized = true;
    // Rows are inserted with empty texts; what they show comes from OnGetDispInfo.
    SetTextsOnDemand(true);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    CRect client = GetClientRect();
    int width = client.Width();
    // Room for the scroll bar the rows will need is kept from the start.
    width = std::max(width - 18, 48);
    // The shares are parts of 48 in the normal list (4 + 9 + 26 + 9) and of 27 in the part-only
    // one (2 + 6 + 13 + 6). A changed share needs the divisor below changed too. With a client
    // width of 498, 480 is left to share, which gives 40, 90, 260 and 90.
    static const struct {
        const char* Normal;
        const char* PartOnly;
        int NormalShare;
        int PartOnlyShare;
    } columns[] = {
        {"MSG_SH_ENABLED", "MSG_SH_SELECTED", 4, 2},
        {"MSG_SH_RELATION", "MSG_SH_RELATION", 9, 6},
        {"MSG_SH_ELEMENT", "MSG_SH_ELEMENT_PART", 26, 13},
        {"MSG_SH_DISTANCE", "MSG_SH_DISTANCE", 9, 6},
    };
    for (int i = 0; i < 4; i++) {
        LVCOLUMN column;
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_CENTER;
        column.text = text(m_partOnly ? columns[i].PartOnly : columns[i].Normal);
        column.cx = width * (m_partOnly ? columns[i].PartOnlyShare : columns[i].NormalShare) / (m_partOnly ? 27 : 48);
        column.iSubItem = i;
        InsertColumn(i, column);
    }
    SetSortIndicator(m_sortColumn, m_ascending);
    m_accelerators.Add("IDR_STANDART_EDIT_ACCELERATORS");
}

CRelation* CRelationsList::AddRelation(const CRelation& relation)
{
    // The vector owns pointers, not relations, so its growth does not move the relation that the
    // row and outside callers point at.
    m_relations.push_back(std::make_unique<CRelation>(relation));
    CRelation* copy = m_relations.back().get();
    // SetCheck sends an item change that looks like a click. The flag keeps OnItemChanged from
    // marking the page modified for a row that is merely being filled in; callers for whom the
    // addition is a change mark the page themselves.
    m_filling = true;
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), CUnicodeString(), 0, 0, -1, reinterpret_cast<LPARAM>(copy));
    SetCheck(row, copy->Enabled);
    m_filling = false;
    // The row number is stale after sorting, which is why the pointer is returned and not the row.
    Sort();
    return copy;
}

// Reading has a side effect: the check box state is written into the relation first. The pointer
// stays owned by the list and is good until the row is deleted.
CRelation* CRelationsList::GetRelation(int row)
{
    auto* relation = reinterpret_cast<CRelation*>(GetItemData(row));
    if (relation == nullptr) TOBJ_INTERNAL_ERROR();
    relation->Enabled = GetCheck(row);
    return relation;
}

void CRelationsList::SyncEnabledFlags()
{
    // GetRelation is called just for its side effect of storing the check box state.
    for (int row = 0; row < GetItemCount(); row++) GetRelation(row);
}

int CRelationsList::FindRow(const CRelation* relation) const
{
    for (int row = 0; row < GetItemCount(); row++)
        if (reinterpret_cast<const CRelation*>(GetItemData(row)) == relation) return row;
    return -1;
}

int CRelationsList::GetRow(const CRelation* relation) const
{
    const int row = FindRow(relation);
    if (row < 0) TOBJ_INTERNAL_ERROR();
    return row;
}

// Sets the row's own state and does not itself deselect other rows; SelectRelations does that.
void CRelationsList::SelectRelation(const CRelation* relation)
{
    const int row = GetRow(relation);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CRelationsList::SelectRelations(const std::set<const CRelation*>& relations)
{
    int last = -1;
    for (int row = 0; row < GetItemCount(); row++) {
        const bool selected = relations.count(reinterpret_cast<const CRelation*>(GetItemData(row))) != 0;
        // The mask holds both bits, so the focus is taken from each row here and given to the last
        // selected one after the loop. An empty set clears the selection and the focus.
        SetItemState(row, selected ? LVIS_SELECTED : 0u, LVIS_SELECTED | LVIS_FOCUSED);
        if (selected) last = row;
    }
    if (last >= 0) SetItemState(last, LVIS_FOCUSED, LVIS_FOCUSED);
}

void CRelationsList::GetSelectedRelations(CArray<CRelation*>& relations)
{
    relations.DeleteAll();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) relations.Add(GetRelation(row));
}

// The pointer is read before the row goes, and the relation is destroyed after it, so no row is
// left pointing at a freed relation. Pointers to the relation held elsewhere end here as well.
void CRelationsList::DeleteRow(int row)
{
    CRelation* relation = reinterpret_cast<CRelation*>(GetItemData(row));
    DeleteItem(row);
    auto owned = std::find_if(m_relations.begin(), m_relations.end(), [&](const auto& r) { return r.get() == relation; });
    if (owned != m_relations.end()) m_relations.erase(owned);
}

void CRelationsList::DeleteSelected()
{
    // Callers have to check for the mode and for an empty selection beforehand, as OnDelete does.
    if (m_partOnly || GetSelectedCount() == 0) TOBJ_INTERNAL_ERROR();
    if (MessageBox(GetTopLevelParent(), text("MSG_SH_ASK_DELETE_SELECTED_RELATIONS"), {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    DeleteSelectedRows();
}

void CRelationsList::DeleteSelectedRows()
{
    // The relations are collected first: deleting a row moves the rows after it.
    CArray<CRelation*> doomed;
    GetSelectedRelations(doomed);
    int lastIndex = -1;
    for (CRelation* relation : doomed) {
        // The owner is told while the relation and its row still exist, so it can look up and
        // close what depends on them.
        if (m_owner) m_owner->BeforeRelationDeleted(relation);
        // The row is looked up afresh because earlier deletions shifted it. With rows 2 and 4 of
        // six selected, the second one is found at row 3; four rows remain, and row 3, the one
        // that followed it, is selected below.
        lastIndex = GetRow(relation);
        DeleteRow(lastIndex);
    }
    const int count = GetItemCount();
    if (count > 0) {
        const int row = std::min(lastIndex, count - 1);
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(row, false);
    }
    markModified();
}

void CRelationsList::SetSelectedChecked(bool checked)
{
    if (GetSelectedCount() == 0) TOBJ_INTERNAL_ERROR();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) SetCheck(row, checked);
    markModified();
}

// An empty selection gives true, so the update handlers test the selected count first.
bool CRelationsList::AreSelectedChecked(bool checked) const
{
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (GetCheck(row) != checked) return false;
    return true;
}

namespace {
struct CSortState {
    int Column;
    bool Ascending;
};

// The list control passes the item data of two rows, which are pointers to their relations, and
// the state given to SortItems.
int compareRows(LPARAM a, LPARAM b, LPARAM state)
{
    const auto* s = reinterpret_cast<const CSortState*>(state);
    return CompareRelations(*reinterpret_cast<const CRelation*>(a), *reinterpret_cast<const CRelation*>(b), s->Column, s->Ascending);
}
} // namespace

void CRelationsList::Sort()
{
    // The comparison sees the relations and not the check boxes, so the flags must be current
    // before sorting. The state can be a local because SortItems returns when the sorting is done.
    SyncEnabledFlags();
    CSortState state{m_sortColumn, m_ascending};
    SortItems(compareRows, reinterpret_cast<LPARAM>(&state));
    SetSortIndicator(m_sortColumn, m_ascending);
}

// The enabled column has no text since its check box shows the state. A column outside the four is
// an internal error.
CUnicodeString CRelationsList::GetCellText(const CRelation& relation, int column) const
{
    switch (column) {
    case RC_Enabled: return {};
    // The type as the relation editor names it; the untranslated name is for the text form.
    case RC_Type: return GetRelationTypeText(relation.Type);
    case RC_Target: return m_partOnly ? GetRelationPartText(relation.Part) : FormatRelationTarget(relation);
    case RC_Offset: return GetShellSettings().FormatUserUnits(relation.Offset, true);
    }
    TOBJ_INTERNAL_ERROR();
}

CUnicodeString CRelationsList::fitToColumn(const CUnicodeString& value, int capacity)
{
    CClientDC dc(this);
    return FitTextToColumn(value, GetColumnWidth(RC_Target), capacity, [&dc](const CUnicodeString& s) { return dc.GetTextExtent(s).cx; });
}

void CRelationsList::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if (!(info->item.mask & LVIF_TEXT)) return;
    const auto* relation = reinterpret_cast<const CRelation*>(info->item.lParam);
    // The notification may come without the item data, in which case it is read from the row.
    if (relation == nullptr) relation = reinterpret_cast<const CRelation*>(GetItemData(info->item.iItem));
    if (relation == nullptr) return;
    CUnicodeString value = GetCellText(*relation, info->item.iSubItem);
    // Only the element column is shortened to the column's width; one character of the buffer is
    // kept back for the terminating zero.
    if (info->item.iSubItem == RC_Target && !m_partOnly) value = fitToColumn(value, info->item.cchTextMax - 1);
    copyToBuffer(value, info->item.pszText, info->item.cchTextMax);
}

// The tip gives the element's full name, which the cell may show shortened. A relation without a
// reference is an internal error here.
void CRelationsList::OnGetInfoTip(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(header);
    if (tip->iItem < 0 || tip->iItem >= GetItemCount()) return;
    const CRelation* relation = GetRelation(tip->iItem);
    if (relation->Reference.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CUnicodeString name;
    relation->Reference.Element->GetFullName(name);
    copyToBuffer(name, tip->pszText, tip->cchTextMax);
}

void CRelationsList::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    // The list starts on column 2 ascending: a click on column 2 turns it to descending, and a
    // click on column 3 then sorts that one ascending. The direction must be worked out before
    // m_sortColumn is overwritten.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    Sort();
}

void CRelationsList::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // A click on a check box changes the relation: the page has something to apply.
    if (!m_filling && (change->uChanged & LVIF_STATE) &&
        ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0 && (change->uOldState & LVIS_STATEIMAGEMASK) != 0)
        markModified();
    // The parent hears of the change too, under the list's control id: the header the list
    // answered itself carries the id that marks a notification as the list's own.
    if (CWindow* parent = GetParent()) {
        NMLISTVIEW passed = *change;
        passed.hdr.idFrom = GetDlgCtrlId();
        *result = parent->SendMessage(WM_NOTIFY, passed.hdr.idFrom, reinterpret_cast<LPARAM>(&passed));
    }
}

// Widens the element column to its longest target. The full texts are measured, not the cell
// texts, which are already cut to the present width.
void CRelationsList::OnDividerDoubleClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* divider = reinterpret_cast<NMHEADER*>(header);
    if (m_partOnly || divider->iItem != RC_Target || GetItemCount() == 0) return;
    CClientDC dc(this);
    int widest = 0;
    for (int row = 0; row < GetItemCount(); row++)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(FormatRelationTarget(*GetRelation(row))).cx));
    SetColumnWidth(RC_Target, widest + CellMargin);
    *result = 1;
}

UINT CRelationsList::contextMenuId() const { return RelationsMenu; }

void CRelationsList::OnContextMenu(CWindow*, CPoint point) { ShowListContextMenu(*this, point, contextMenuId()); }

bool CRelationsList::PreTranslateMessage(MSG* msg)
{
    // The accelerators see a key before the control does, so a key they translate does not reach
    // the list's own handling.
    if (msg->message == WM_KEYDOWN && m_accelerators.TranslateAccelerator(this, msg)) return true;
    return CListCtrl::PreTranslateMessage(msg);
}

// The command can arrive with nothing selected, which DeleteSelected treats as an internal error,
// hence the test.
void CRelationsList::OnDelete()
{
    if (!m_partOnly && GetSelectedCount() > 0) DeleteSelected();
}

void CRelationsList::OnUpdateDelete(CCmdUI* cmdUI) { cmdUI->Enable(!m_partOnly && GetSelectedCount() > 0); }
void CRelationsList::OnCheckSelected() { SetSelectedChecked(true); }
void CRelationsList::OnUncheckSelected() { SetSelectedChecked(false); }
// With a mixed selection, say one row checked and one not, both the check and the uncheck command
// are enabled.
void CRelationsList::OnUpdateCheckSelected(CCmdUI* cmdUI) { cmdUI->Enable(GetSelectedCount() > 0 && !AreSelectedChecked(true)); }
void CRelationsList::OnUpdateUncheckSelected(CCmdUI* cmdUI) { cmdUI->Enable(GetSelectedCount() > 0 && !AreSelectedChecked(false)); }

// Does nothing when the parent is not a property page, so the list also works in a plain dialog.
void CRelationsList::markModified()
{
    if (auto* page = dynamic_cast<CPropertyPage*>(GetParent())) page->SetModified(true);
}

// ---- Clipboard and drag data ----

CRelationsDataSource::CRelationsDataSource(const CArray<CRelation>& relations, const CUnicodeString& text)
    : CListDataSource(GetRelationsClipboardFormat(), SaveRelationsArchive(relations), text)
{
}

// Both callbacks keep the bare list pointer. The list owns the target and revokes it in its
// destructor, so the pointer outlives their use.
CRelationsDropTarget::CRelationsDropTarget(CRelationsListWithDragDrop* list)
    : CListDropTarget(
          list, [list](int row) { return list->IsDraggedRow(row); },
          [list](COleDataObject* data, uint32_t effect) { return list->AddFromDataObject(data, effect); })
{
}

// ---- CRelationsListWithDragDrop ----

const CRelation* CRelationsListWithDragDrop::s_dragged = nullptr;

// Adds to the base class's map; messages not listed here go on to CRelationsList.
BEGIN_MESSAGE_MAP(CRelationsListWithDragDrop, CRelationsList)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CRelationsListWithDragDrop::OnBeginDrag)
    ON_COMMAND(EditCopy, &CRelationsListWithDragDrop::OnCopy)
    ON_COMMAND(EditPaste, &CRelationsListWithDragDrop::OnPaste)
    ON_UPDATE_COMMAND_UI(EditCopy, &CRelationsListWithDragDrop::OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(EditPaste, &CRelationsListWithDragDrop::OnUpdatePaste)
END_MESSAGE_MAP()

CRelationsListWithDragDrop::CRelationsListWithDragDrop(MorvathStudio::IElement* owner) : CRelationsList(false), m_element(owner)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
}

CRelationsListWithDragDrop::~CRelationsListWithDragDrop()
{
    // The target is withdrawn from the window before it is destroyed. It is null when Attach was
    // not called.
    if (m_dropTarget) m_dropTarget->Revoke();
}

MorvathStudio::ITemplateObject* CRelationsListWithDragDrop::GetOwnerObject() const
{
    return EngineObjectAs<MorvathStudio::ITemplateObject>(m_element.Ptr());
}

void CRelationsListWithDragDrop::Attach(UINT id, CWindow* parent)
{
    // The window has to be attached first, since the drop target is registered on it.
    if (!SubclassDlgItem(id, parent)) TOBJ_INTERNAL_ERROR();
    GetRelationsClipboardFormat();
    m_dropTarget = std::make_unique<CRelationsDropTarget>(this);
    m_dropTarget->Register(this);
    m_accelerators.Add("IDR_CONSTRAINTS_LIST_ACCELERATORS");
}

UINT CRelationsListWithDragDrop::contextMenuId() const { return RelationsDragDropMenu; }

void CRelationsListWithDragDrop::Copy()
{
    CArray<CRelation*> selected;
    GetSelectedRelations(selected);
    if (selected.IsEmpty()) return;
    CArray<CRelation> relations;
    // The relations are copied by value, so later edits in the list do not change what was put on
    // the clipboard.
    for (CRelation* relation : selected) relations.Add(*relation);
    CRelationsDataSource source(relations, FormatRelationsText(relations));
    source.SetClipboard();
}

void CRelationsListWithDragDrop::Paste()
{
    COleDataObject data;
    if (data.AttachClipboard()) AddFromDataObject(&data, DROPEFFECT_COPY);
}

// The common end of paste and drop. Data without the private format, or from which no relation
// could be loaded for this owner, leaves the list as it was and gives DROPEFFECT_NONE.
uint32_t CRelationsListWithDragDrop::AddFromDataObject(COleDataObject* data, uint32_t effect)
{
    std::string bytes;
    if (data == nullptr || !data->GetData(GetRelationsClipboardFormat(), bytes)) return DROPEFFECT_NONE;
    CArray<CRelation> relations;
    LoadRelationsArchive(bytes, GetOwnerObject(), relations);
    if (relations.IsEmpty()) return DROPEFFECT_NONE;
    // Pointers are collected and not rows, because AddRelation sorts after each addition and moves
    // the rows added before.
    std::set<const CRelation*> added;
    for (const CRelation& relation : relations) added.insert(AddRelation(relation));
    SelectRelations(added);
    if (GetItemCount() > 0) EnsureVisible(GetItemCount() - 1, false);
    markModified();
    return effect;
}

// The drag offers copying alone, so the source rows stay. True means that a drag was run, even if
// it was cancelled or refused.
bool CRelationsListWithDragDrop::BeginDrag()
{
    CArray<CRelation*> selected;
    GetSelectedRelations(selected);
    if (selected.IsEmpty()) return false;
    CArray<CRelation> relations;
    for (CRelation* relation : selected) relations.Add(*relation);
    CRelationsDataSource source(relations, FormatRelationsText(relations));
    source.DoDragDrop(DROPEFFECT_COPY);
    return true;
}

void CRelationsListWithDragDrop::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* drag = reinterpret_cast<NMLISTVIEW*>(header);
    // A drag that starts on a check box is a click on it, and so is one with a modifier held.
    if (drag->iItem < 0 || drag->iSubItem == RC_Enabled || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0 ||
        GetKeyState(VK_CONTROL) < 0)
        return;
    // Set for the length of the drag, which BeginDrag runs to its end before returning. It is
    // shared by the lists, so a drop target can tell whether the drag began in one of them.
    s_dragged = reinterpret_cast<const CRelation*>(GetItemData(drag->iItem));
    BeginDrag();
    s_dragged = nullptr;
}

void CRelationsListWithDragDrop::OnCopy() { Copy(); }
void CRelationsListWithDragDrop::OnPaste() { Paste(); }
void CRelationsListWithDragDrop::OnUpdateCopy(CCmdUI* cmdUI) { cmdUI->Enable(GetSelectedCount() > 0); }

void CRelationsListWithDragDrop::OnUpdatePaste(CCmdUI* cmdUI) { cmdUI->Enable(IsClipboardFormatAvailable(GetRelationsClipboardFormat())); }

// Compares addresses: in another list the same relation is a separate copy, so its row does not
// count as the dragged one.
bool CRelationsListWithDragDrop::IsDraggedRow(int row) const
{
    return s_dragged && row >= 0 && row < GetItemCount() && reinterpret_cast<const CRelation*>(GetItemData(row)) == s_dragged;
}
