/*
 * Draws a CChooseParameterValueModel as a list with check boxes and carries the user's clicks back
 * into it. The model holds the truth about rows and checks; refill copies it into the control, and
 * OnItemChanged copies a clicked box the other way and then passes the notification on to the
 * dialog. m_filling is raised while the code itself changes the control, so that these changes are
 * not taken for clicks. Initialize must run before the other calls that touch the control, since
 * it attaches the window and makes the columns.
 */
#include "Dialogs/Training/CChooseParameterValueList.h"

#include <algorithm>

#include "ostra/CBitmap.h"
#include "ostra/CDC.h"
#include "ostra/CHeaderCtrl.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

// Three header pictures of 13 by 16 pixels: 0 all checked, 1 none checked, 2 some.
constexpr UINT IDB_CHECK_HEADER = 409;
constexpr int HeaderImageWidth = 13;
constexpr int HeaderImageAll = 0, HeaderImageNone = 1, HeaderImageSome = 2;

} // namespace

UINT GetCheckListSelectionMessage()
{
    // Windows gives the same number for the same string, so this matches a message map entry
    // registered under that text. The static keeps the number after the first call.
    static const UINT message = RegisterWindowMessage("CCR_CHECK_LIST_SELECTION");
    return message;
}

BEGIN_MESSAGE_MAP(CChooseParameterValueList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CChooseParameterValueList::OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CChooseParameterValueList::OnItemChanged)
END_MESSAGE_MAP()

void CChooseParameterValueList::Initialize(UINT id, CWindow* dialog)
{
    if (!SubclassDlgItem(id, dialog)) TOBJ_INTERNAL_ERROR();
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    // The list owns the pictures as a member because the header control goes on using them after
    // this method ends.
    m_headerImages = std::make_unique<CImageList>();
    if (m_headerImages->Create(IDB_CHECK_HEADER, HeaderImageWidth, 1, RGB(255, 255, 255)))
        if (CHeaderCtrl* header = GetHeaderCtrl()) header->SetImageList(m_headerImages.get());

    const CChooseParameterValueColumns columns = m_model.GetColumns();
    // The text columns go in first, at 0 to 2. The check column is then inserted at 0 and moves
    // them to 1 to 3, the numbers refill and fitNameColumn use. Widths counts the check column as
    // its entry 0, Headers leaves it out, hence the two different indexes.
    for (int column = 1; column <= 3; column++)
        InsertColumn(column - 1, columns.Headers[column - 1], LVCFMT_LEFT, columns.Widths[column]);
    LVCOLUMN check;
    check.mask = LVCF_FMT | LVCF_WIDTH | LVCF_IMAGE | LVCF_ORDER;
    check.fmt = LVCFMT_LEFT | LVCFMT_IMAGE;
    check.cx = columns.Widths[0];
    check.iImage = HeaderImageNone;
    check.iOrder = 0;
    InsertColumn(0, check);

    // Must come before refill, which reads the rows from the model.
    m_model.Initialize();
    refill();
    fitNameColumn();
}

void CChooseParameterValueList::fitNameColumn()
{
    // The name column widens to its longest name where the list has room to spare, so that
    // names are not cut while the space right of the columns stays empty.
    constexpr int NameColumn = 1, CellPadding = 16;
    CClientDC dc(this);
    int longest = 0;
    for (const CChooseParameterValueListItem* item : m_model.GetItems())
        longest = std::max(longest, static_cast<int>(dc.GetTextExtent(item->GetName()).cx));
    int others = 0;
    for (int column = 0; column <= 3; column++)
        if (column != NameColumn) others += GetColumnWidth(column);
    const int room = GetClientRect().Width() - others;
    // With a longest name of 180, 196 pixels are wanted; a client width of 500 with 320 taken by
    // the other columns leaves room for 180, so the column becomes 180 wide. If it is already that
    // wide or wider it stays, so this method never narrows it.
    const int wanted = std::min(longest + CellPadding, room);
    if (wanted > GetColumnWidth(NameColumn)) SetColumnWidth(NameColumn, wanted);
}

void CChooseParameterValueList::SetChangedOnly(bool changedOnly)
{
    m_model.SetChangedOnly(changedOnly);
    refill();
}

CChooseParameterValueListItem* CChooseParameterValueList::GetRowItem(int row) const
{
    if (row < 0 || row >= GetItemCount()) return nullptr;
    // The item data is the pointer refill stored with the row; it points into the model and is not
    // owned by the list.
    return reinterpret_cast<CChooseParameterValueListItem*>(GetItemData(row));
}

void CChooseParameterValueList::refill()
{
    // Read before the rows go, since the pointer is kept in the row itself. Remembering the item
    // rather than the row number lets the selection follow it when the filter changes its place.
    CChooseParameterValueListItem* selected = GetRowItem(GetSelectedRow());
    // While this is set OnItemChanged returns at once: the model is not written and the dialog is
    // not told, not even of the selection restored below.
    m_filling = true;
    DeleteAllItems();
    for (int row = 0; row < m_model.GetRowCount(); row++) {
        CChooseParameterValueListItem* item = m_model.GetRowItem(row);
        InsertItem(LVIF_TEXT | LVIF_PARAM, row, CUnicodeString(), 0, 0, -1, reinterpret_cast<LPARAM>(item));
        SetItemText(row, 1, item->GetName());
        SetItemText(row, 2, item->GetNewText());
        SetItemText(row, 3, item->GetOldText());
        // An unchanged row shows no box at all.
        if (m_model.HasCheckBox(row)) SetCheck(row, m_model.IsRowChecked(row));
        else SetItemState(row, 0, LVIS_STATEIMAGEMASK);
    }
    // An item the filter now hides gives -1, and the list is left without a selection.
    const int again = selected != nullptr ? m_model.FindRow(selected) : -1;
    if (again >= 0) SetItemState(again, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_filling = false;
    updateHeaderImage();
}

void CChooseParameterValueList::updateHeaderImage()
{
    LVCOLUMN column;
    column.mask = LVCF_FMT | LVCF_IMAGE;
    column.fmt = LVCFMT_LEFT | LVCFMT_IMAGE;
    switch (m_model.GetHeaderCheckState()) {
    case HCS_All: column.iImage = HeaderImageAll; break;
    case HCS_Some: column.iImage = HeaderImageSome; break;
    default: column.iImage = HeaderImageNone; break;
    }
    SetColumn(0, column);
}

void CChooseParameterValueList::SetRowChecked(int row, bool checked)
{
    // The box is set only when the model accepts the change. SetCheck then raises the same
    // notification as a click, so the dialog hears of it through OnItemChanged.
    if (m_model.SetRowChecked(row, checked)) SetCheck(row, checked);
    updateHeaderImage();
}

void CChooseParameterValueList::SelectRow(int row)
{
    if (row < 0 || row >= GetItemCount()) TOBJ_INTERNAL_ERROR();
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, false);
}

void CChooseParameterValueList::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (reinterpret_cast<NMLISTVIEW*>(header)->iSubItem != 0) return;
    // The model decides what the click does to the checks; the loop then only copies the result
    // into the boxes, with m_filling set so that they are not written back one by one.
    m_model.ClickCheckHeader();
    m_filling = true;
    for (int row = 0; row < GetItemCount(); row++)
        if (m_model.HasCheckBox(row)) SetCheck(row, m_model.IsRowChecked(row));
    m_filling = false;
    updateHeaderImage();
}

void CChooseParameterValueList::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (m_filling || change->iItem < 0 || change->iItem >= GetItemCount() || !(change->uChanged & LVIF_STATE)) return;
    const int row = change->iItem;
    // The box is kept in the state image bits: 0x1000 is unchecked and 0x2000 checked, so a click
    // gives 0x3000 under the mask. A mere selection change differs in 0x0002 and gives 0 here.
    if ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) {
        if (!m_model.HasCheckBox(row)) {
            // An unchanged row never keeps a box a click gave it.
            m_filling = true;
            SetItemState(row, 0, LVIS_STATEIMAGEMASK);
            m_filling = false;
            return;
        }
        m_model.SetRowChecked(row, GetCheck(row));
        updateHeaderImage();
    }
    // The dialog follows the selection and the check boxes too.
    if (CWindow* parent = GetParent()) {
        const UINT_PTR reflected = header->idFrom;
        // The dialog's ON_NOTIFY entries match on the control id, so the header carries it while
        // it is sent on. The former value is put back afterwards for whoever reflected the
        // message.
        header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlId());
        *result = parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
        header->idFrom = reflected;
    }
}

void CChooseParameterValueList::UpdateReviewDialog(CWindow* dialog)
{
    if (!GetSafeHwnd() || !dialog->GetSafeHwnd()) return;
    // The progress window of the engine's work may have taken the focus with it: the review
    // list gets it, so that the keyboard works in the dialog.
    if (!m_focusChecked) {
        // Set on the first idle turn whether or not the focus moves, so the list does not take the
        // focus again later.
        m_focusChecked = true;
        if (CWindow::GetFocus() == nullptr) SetFocus();
    }
    if (CWindow* ok = dialog->GetDlgItem(IDOK)) ok->EnableWindow(GetHeaderCheckState() != HCS_None);
}
