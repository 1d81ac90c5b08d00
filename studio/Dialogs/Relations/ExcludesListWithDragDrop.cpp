/*
 * Keeps an array of excluded element references in step with a one-column list, and moves
 * references between lists through the clipboard and drag and drop. Each row's item data is an
 * array index, so rows are matched to references by that number and not by position. Copy and
 * BeginDrag pack the selection into a CExcludesDataSource; Paste and the drop target both end in
 * AddFromDataObject, which appends what it can load. Attach has to run before the methods that
 * need a window. User edits through the commands, paste or a drop mark the surrounding property
 * page as modified.
 */
#include "Dialogs/Relations/ExcludesListWithDragDrop.h"

#include <algorithm>

#include "Dialogs/Relations/RelationControlIds.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/RelationFormats.h"
#include "Project/RepeatableElementSupport.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "ostra/CPropertyPage.h"
#include "teppaobj/CException.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CUnicodeString;
using namespace RelationCommands;

UINT GetExcludesClipboardFormat()
{
    // The system gives the same number for the same name, so every list in the session agrees on
    // it; the static saves asking again.
    static const UINT format = RegisterClipboardFormat(ExcludesListCopyFormat);
    return format;
}

CExcludesDataSource::CExcludesDataSource(const CArray<CElementReference>& references, const CUnicodeString& text)
    : CListDataSource(GetExcludesClipboardFormat(), SaveExcludesArchive(references), text)
{
}

// Both callbacks hold the bare list pointer, so the target must not outlive its list; the list
// owns it and revokes it in its destructor.
CExcludesDropTarget::CExcludesDropTarget(CExcludesListWithDragDrop* list)
    : CListDropTarget(
          list, [list](int row) { return list->IsDraggedRow(row); },
          [list](COleDataObject* data, uint32_t effect) { return list->AddFromDataObject(data, effect); })
{
}

// Static because a running drag is one per program: each list compares itself with s_dragList to
// learn whether the drag began in it.
const CExcludesListWithDragDrop* CExcludesListWithDragDrop::s_dragList = nullptr;
int CExcludesListWithDragDrop::s_dragIndex = -1;

// The list view sends LVN_BEGINDRAG to its parent, and reflection brings it back here. The two
// delete commands share one handler and one enabling rule.
BEGIN_MESSAGE_MAP(CExcludesListWithDragDrop, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CExcludesListWithDragDrop::OnBeginDrag)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(EditClear, &CExcludesListWithDragDrop::OnDelete)
    ON_COMMAND(DeleteExcludes, &CExcludesListWithDragDrop::OnDelete)
    ON_COMMAND(EditCopy, &CExcludesListWithDragDrop::OnCopy)
    ON_COMMAND(EditPaste, &CExcludesListWithDragDrop::OnPaste)
    ON_UPDATE_COMMAND_UI(EditClear, &CExcludesListWithDragDrop::OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(DeleteExcludes, &CExcludesListWithDragDrop::OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(EditCopy, &CExcludesListWithDragDrop::OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(EditPaste, &CExcludesListWithDragDrop::OnUpdatePaste)
END_MESSAGE_MAP()

CExcludesListWithDragDrop::CExcludesListWithDragDrop(MorvathStudio::IElement* owner) : m_element(owner)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
}

CExcludesListWithDragDrop::~CExcludesListWithDragDrop()
{
    // Revoked while the list still exists, so no drag can call into a half-destroyed control.
    if (m_dropTarget) m_dropTarget->Revoke();
}

MorvathStudio::ITemplateObject* CExcludesListWithDragDrop::GetOwnerObject() const
{
    return EngineObjectAs<MorvathStudio::ITemplateObject>(m_element.Ptr());
}

void CExcludesListWithDragDrop::Attach(UINT id, CWindow* parent)
{
    if (!SubclassDlgItem(id, parent)) TOBJ_INTERNAL_ERROR();
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    LVCOLUMN column;
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    // Starting width only: a client area of 200 gives 182, one of 30 gives the minimum of 20.
    // Later fills and additions refit the column.
    column.cx = std::max(GetClientRect().Width() - 18, 20);
    InsertColumn(0, column);
    GetExcludesClipboardFormat();
    m_dropTarget = std::make_unique<CExcludesDropTarget>(this);
    m_dropTarget->Register(this);
    m_accelerators.Add("IDR_CONSTRAINTS_LIST_ACCELERATORS");
    m_accelerators.Add("IDR_STANDART_EDIT_ACCELERATORS");
}

void CExcludesListWithDragDrop::Fill()
{
    if (!GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    DeleteAllItems();
    for (int i = 0; i < m_excludes.Size(); i++)
        InsertItem(LVIF_TEXT | LVIF_PARAM, i, FormatElementReference(m_excludes[i]), 0, 0, -1, static_cast<LPARAM>(i));
    fitColumn();
}

// Without a window only the array grows, and a later Fill makes the rows. Equal references are not
// looked for, so adding one twice gives two entries.
void CExcludesListWithDragDrop::AddExclude(const CElementReference& reference, bool selectRow)
{
    m_excludes.Add(reference);
    if (!GetSafeHwnd()) return;
    const int index = m_excludes.Size() - 1;
    const UINT state = selectRow ? LVIS_SELECTED | LVIS_FOCUSED : 0u;
    InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, GetItemCount(), FormatElementReference(reference), state,
        LVIS_SELECTED | LVIS_FOCUSED, -1, static_cast<LPARAM>(index));
    fitColumn();
}

// Searches the item data, so it does not rely on rows standing in array order.
int CExcludesListWithDragDrop::rowOfIndex(int index) const
{
    for (int row = 0; row < GetItemCount(); row++)
        if (static_cast<int>(GetItemData(row)) == index) return row;
    return -1;
}

// Removes the reference and its row, then closes the gap in the numbering: deleting index 1 from
// rows holding 0, 1, 2, 3 leaves 0, 2, 3, which become 0, 1, 2. Skipping this would make later
// rows point at the wrong reference.
void CExcludesListWithDragDrop::DeleteExclude(int index)
{
    if (index < 0 || index >= m_excludes.Size()) TOBJ_INTERNAL_ERROR();
    m_excludes.DeleteAt(index);
    if (!GetSafeHwnd()) return;
    const int row = rowOfIndex(index);
    if (row < 0) TOBJ_INTERNAL_ERROR();
    DeleteItem(row);
    for (int other = 0; other < GetItemCount(); other++) {
        const int data = static_cast<int>(GetItemData(other));
        if (data == index) TOBJ_INTERNAL_ERROR();
        if (data > index) SetItemData(other, static_cast<DWORD_PTR>(data - 1));
    }
}

void CExcludesListWithDragDrop::DeleteSelected()
{
    if (!GetSafeHwnd() || GetSelectedCount() == 0) TOBJ_INTERNAL_ERROR();
    // The rows are collected first: every deletion moves the rows and indexes after it.
    CArray<int> rows;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) rows.Add(row);
    // Goes from the last row to the first, so the row numbers still to be visited stay right. The
    // index is read just before each deletion because DeleteExclude renumbers the item data.
    for (int i = rows.Size() - 1; i >= 0; i--) DeleteExclude(static_cast<int>(GetItemData(rows[i])));
    // The row just before the last deleted one, as the rows stand now; the first row when the
    // deleted ones began there.
    const int select = std::max(0, rows.Last() - (rows.Size() - 1) - 1);
    // With rows 2 and 4 of six deleted, 4 - 1 - 1 gives row 2, which is the former row 3. With
    // rows 0 and 1 deleted the result is -1, raised to 0.
    if (GetItemCount() > 0) SetItemState(std::min(select, GetItemCount() - 1), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    fitColumn();
}

// The old selection is cleared first, so an index without a row leaves nothing selected.
void CExcludesListWithDragDrop::SelectExclude(int index)
{
    if (!GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    for (int row = 0; row < GetItemCount(); row++) SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const int row = rowOfIndex(index);
    if (row >= 0) {
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(row, false);
    }
}

void CExcludesListWithDragDrop::GetSelectedExcludes(CArray<CElementReference>& references) const
{
    references.DeleteAll();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        references.Add(m_excludes[static_cast<int>(GetItemData(row))]);
}

int CExcludesListWithDragDrop::GetFirstSelectedIndex() const
{
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? -1 : static_cast<int>(GetItemData(row));
}

// The list has a single column, which is also its last; for the last column this width value fills
// the remaining space.
void CExcludesListWithDragDrop::fitColumn()
{
    // As wide as the longest reference, and never narrower than the list.
    SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

// Does nothing when the parent is not a property page, since the cast then gives null.
void CExcludesListWithDragDrop::markModified()
{
    if (auto* page = dynamic_cast<CPropertyPage*>(GetParent())) page->SetModified(true);
}

void CExcludesListWithDragDrop::Copy()
{
    CArray<CElementReference> selected;
    GetSelectedExcludes(selected);
    if (selected.IsEmpty()) return;
    CExcludesDataSource source(selected, FormatExcludesText(selected));
    source.SetClipboard();
}

void CExcludesListWithDragDrop::Paste()
{
    COleDataObject data;
    if (data.AttachClipboard()) AddFromDataObject(&data, DROPEFFECT_COPY);
}

// Returns the given effect when something was added and DROPEFFECT_NONE for foreign or empty data,
// which the drop target reports as a refused drop.
uint32_t CExcludesListWithDragDrop::AddFromDataObject(COleDataObject* data, uint32_t effect)
{
    std::string bytes;
    if (data == nullptr || !data->GetData(GetExcludesClipboardFormat(), bytes)) return DROPEFFECT_NONE;
    CArray<CElementReference> references;
    LoadExcludesArchive(bytes, GetOwnerObject(), references);
    if (references.IsEmpty()) return DROPEFFECT_NONE;
    // Clears the previous selection, so the added rows end up as the selected ones.
    for (int row = 0; row < GetItemCount(); row++) SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (const CElementReference& reference : references) AddExclude(reference, true);
    if (GetItemCount() > 0) EnsureVisible(GetItemCount() - 1, false);
    markModified();
    return effect;
}

bool CExcludesListWithDragDrop::IsDraggedRow(int row) const
{
    // The index is compared, not the row number, because s_dragIndex was taken from the item data.
    return s_dragList == this && row >= 0 && row < GetItemCount() && static_cast<int>(GetItemData(row)) == s_dragIndex;
}

bool CExcludesListWithDragDrop::BeginDrag()
{
    CArray<CElementReference> selected;
    GetSelectedExcludes(selected);
    if (selected.IsEmpty()) return false;
    CExcludesDataSource source(selected, FormatExcludesText(selected));
    source.DoDragDrop(DROPEFFECT_COPY);
    return true;
}

void CExcludesListWithDragDrop::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* drag = reinterpret_cast<NMLISTVIEW*>(header);
    // A negative key state means the key is down: no drag starts with Alt or Shift held.
    if (drag->iItem < 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0) return;
    // Set before BeginDrag, because the drop targets ask IsDraggedRow while the drag loop runs
    // inside it, and cleared afterwards so a later drag from elsewhere is not taken for this one.
    s_dragList = this;
    s_dragIndex = static_cast<int>(GetItemData(drag->iItem));
    BeginDrag();
    s_dragList = nullptr;
    s_dragIndex = -1;
}

void CExcludesListWithDragDrop::OnContextMenu(CWindow*, CPoint point) { ShowListContextMenu(*this, point, ExcludesMenu); }

bool CExcludesListWithDragDrop::PreTranslateMessage(MSG* msg)
{
    // Accelerators get the key before the control does, so a shortcut they translate never reaches
    // the list's own key handling.
    if (msg->message == WM_KEYDOWN && m_accelerators.TranslateAccelerator(this, msg)) return true;
    return CListCtrl::PreTranslateMessage(msg);
}

void CExcludesListWithDragDrop::OnDelete()
{
    // An accelerator can arrive with nothing selected, which DeleteSelected treats as an internal
    // error.
    if (GetSelectedCount() == 0) return;
    DeleteSelected();
    markModified();
}

void CExcludesListWithDragDrop::OnCopy() { Copy(); }
void CExcludesListWithDragDrop::OnPaste() { Paste(); }
void CExcludesListWithDragDrop::OnUpdateDelete(CCmdUI* cmdUI) { cmdUI->Enable(GetSelectedCount() > 0); }
void CExcludesListWithDragDrop::OnUpdateCopy(CCmdUI* cmdUI) { cmdUI->Enable(GetSelectedCount() > 0); }

// Looks for the private format alone, so plain text on the clipboard does not enable pasting.
void CExcludesListWithDragDrop::OnUpdatePaste(CCmdUI* cmdUI) { cmdUI->Enable(IsClipboardFormatAvailable(GetExcludesClipboardFormat())); }
