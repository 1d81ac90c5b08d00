/*
 * Shows CListItem objects as rows of a report list whose columns, widths, order and sorting live
 * in a layout supplied by the caller. Each row carries the address of its item, texts are fetched
 * on demand, and a map rebuilt when needed leads from an item back to its row. Changes the user
 * makes to the columns are written straight into the layout. A row drag runs from OnBeginDrag to
 * endDrag; in between, the mouse, key and timer handlers share the pointer, target, position and
 * permission fields, and EvaluateDropTarget brings the last three up to date.
 */
#include "Dialogs/Controls/CListItemView.h"

#include <algorithm>
#include <numeric>

#include "ostra/CBitmap.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CMenu.h"
#include "ostra/CPen.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

namespace {

// Drawing, width computation and the image list check all count on this edge length.
constexpr int SmallImageSize = 16;
constexpr UINT_PTR DragTimer = 0;
// A pointer resting outside the rows sends no mouse moves, so this tick keeps the list scrolling.
constexpr UINT DragTimerPeriod = 100;
constexpr UINT MoveCursorId = 1185;
constexpr UINT CopyCursorId = 245;
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;

HCURSOR loadCursor(UINT id)
{
    HCURSOR cursor = LoadCursor(id);
    return cursor ? cursor : LoadStandardCursor(IDC_ARROW);
}

} // namespace

// The reflected entries are notifications the list sends to its parent and gets back; those of the
// header control are taken in OnNotify instead.
BEGIN_MESSAGE_MAP(CListItemView, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFO, &CListItemView::OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_ITEMACTIVATE, &CListItemView::OnItemActivate)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CListItemView::OnBeginDrag)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListItemView::OnColumnClick)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_EDIT_CLEAR, &CListItemView::OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, &CListItemView::OnUpdateEditClear)
    ON_COMMAND(ID_EDIT_SELECT_ALL, &CListItemView::OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CListItemView::OnUpdateEditSelectAll)
END_MESSAGE_MAP()

CListItemView::CListItemView(CColumnsLayout* layout, TListCompare compare) : m_layout(layout), m_compare(compare)
{
    // The layout is held by plain pointer, so it must outlive the view.
    if (layout == nullptr || compare == nullptr) TOBJ_INTERNAL_ERROR();
    m_moveCursor = loadCursor(MoveCursorId);
    m_copyCursor = loadCursor(CopyCursorId);
}

CListItemView::~CListItemView() = default;

bool CListItemView::Create(CWindow* parent, UINT id)
{
    // The rows keep no texts: every cell asks its row when it is drawn.
    SetTextsOnDemand(true);
    // With shared image lists the control does not destroy the list it is given. The selection
    // stays visible without the focus, and DrawItem gives it a colour of its own for that case.
    if (!CreateEx(WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDRAWFIXED,
            CRect(), parent, id))
        return false;
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_SUBITEMIMAGES);
    SetBkColor(GetSysColor(COLOR_WINDOW));
    // The images come first because header columns and rows refer to them by index, and the
    // columns come before the rows because Refill sorts by them.
    createImageList();
    createColumns();
    Refill();
    if (GetItemCount() > 0) SelectItem(GetItemAt(0));
    m_accelerators.Add("IDR_STANDART_EDIT_ACCELERATORS");
    return true;
}

void CListItemView::createImageList()
{
    CImageList* images = GetImageList();
    if (images == nullptr) {
        m_images = std::make_unique<CImageList>();
        if (const int alphaId = GetAlphaBitmapId(); alphaId != 0) {
            CBitmap bitmap;
            if (!m_images->Create(SmallImageSize, SmallImageSize, ILC_COLOR32, 0, 1) ||
                !bitmap.LoadAlphaBitmap(static_cast<UINT>(alphaId)) || m_images->AddAlpha(&bitmap) < 0)
                TOBJ_INTERNAL_ERROR();
        }
        images = m_images.get();
    }
    // The check covers a list that GetImageList supplied as well as one built here.
    if (!images->IsValid() || images->GetImageSize() != CSize(SmallImageSize, SmallImageSize)) TOBJ_INTERNAL_ERROR();
    SetImageList(images, LVSIL_SMALL);
}

void CListItemView::createColumns()
{
    // A layout the settings record has not loaded yet (a view made before start-up finished)
    // reads its stored form now rather than showing no columns.
    if (m_layout->Columns().IsEmpty()) m_layout->Load();
    const CArray<CListColumnInfo>& columns = m_layout->Columns();
    for (int i = 0; i < columns.Size(); i++) {
        const CListColumnInfo& column = columns[i];
        // Elsewhere a list column number is used directly as an index into the layout. A mismatch
        // would store a width or a sort order with the wrong column.
        if (column.ColumnIndex != i) TOBJ_INTERNAL_ERROR();
        LVCOLUMN info;
        info.mask = LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        info.fmt = LVCFMT_LEFT;
        info.cx = column.Width;
        info.iSubItem = i;
        if (!column.Caption.IsEmpty()) {
            info.mask |= LVCF_TEXT;
            info.text = column.Caption;
        }
        if (column.HeaderImage != -1) {
            info.mask |= LVCF_IMAGE;
            info.fmt |= LVCFMT_IMAGE;
            info.iImage = column.HeaderImage;
        }
        CListCtrl::InsertColumn(i, info);
        // Default widths are pixels for another toolkit's font: a captioned column without a
        // picture, still at its default, widens until its caption shows whole with room for the
        // sort arrow. A width the user gave stays.
        if (column.HeaderImage == -1 && !column.Caption.IsEmpty() && column.Width == column.DefaultWidth)
            SetColumnWidth(i, std::max(column.Width, GetColumnCaptionWidth(i, true)));
    }
    // Excluded columns were inserted too, which keeps list numbers equal to layout positions; they
    // are only left out of the display order.
    const std::vector<int> order = displayOrder();
    if (!order.empty()) SetColumnOrderArray(static_cast<int>(order.size()), order.data());
    showSortIndicator();
}

std::vector<int> CListItemView::displayOrder() const
{
    std::vector<int> order;
    const CArray<CListColumnInfo>& columns = m_layout->Columns();
    for (int i = 0; i < columns.Size(); i++)
        if (!columns[i].IsExcluded) order.push_back(i);
    // Display orders 2, 0, 1 for columns 0, 1, 2 give the sequence 1, 2, 0. Columns with equal
    // values stay in layout order.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return columns[a].DisplayOrder < columns[b].DisplayOrder; });
    return order;
}

const CListColumnInfo& CListItemView::columnAt(int listColumn) const
{
    if (listColumn < 0 || listColumn >= m_layout->Columns().Size()) TOBJ_INTERNAL_ERROR();
    return m_layout->Columns()[listColumn];
}

void CListItemView::showSortIndicator()
{
    // Without columns there is no sort column whose info could be read.
    if (m_layout->Columns().IsEmpty()) return;
    SetSortIndicator(m_layout->GetSortColumn(), m_layout->GetSortColumnInfo().IsSortAscending);
}

// ---- Rows ----

void CListItemView::InsertItem(CListItem* item, int index)
{
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    const int count = GetItemCount();
    // A negative index appends.
    const int at = index < 0 ? count : index;
    // The row stores the bare address and holds no reference, so the item must stay alive as long
    // as its row. The text is left empty because it is asked for later, but the image number is
    // copied into the row.
    const int row = CListCtrl::InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, at, CUnicodeString(), 0, 0, item->GetImage(),
        reinterpret_cast<LPARAM>(item));
    if (row != at) TOBJ_INTERNAL_ERROR();
    // Appending moves no other row, so the map just gains an entry. Inserting at 1 in a list of
    // three shifts rows 1 and 2 to 2 and 3, which makes the stored numbers wrong.
    if (row == count && m_rowMapValid) m_rowMap[item] = row;
    else invalidateRowMap();
}

void CListItemView::UpdateItem(CListItem* item)
{
    const int row = FindItem(item);
    if (row < 0) TOBJ_INTERNAL_ERROR();
    // The image number is kept in the row and must be refreshed by hand; the texts are fetched
    // again by the redraw.
    SetItemImage(row, item->GetImage());
    CListCtrl::Update(row);
}

void CListItemView::UpdateAllItems()
{
    for (int row = 0; row < GetItemCount(); row++) SetItemImage(row, itemOf(GetItemData(row))->GetImage());
    Invalidate();
}

void CListItemView::DeleteItem(CListItem* item)
{
    const int row = FindItem(item);
    if (row < 0) TOBJ_INTERNAL_ERROR();
    CListCtrl::DeleteItem(row);
    // The rows below move up by one, so their numbers in the map no longer hold.
    invalidateRowMap();
}

void CListItemView::Refill()
{
    CListCtrl::DeleteAllItems();
    // An empty map is correct for an empty list. Marking it valid lets InsertItem extend it while
    // Fill appends rows, without a rebuild for each lookup.
    m_rowMap.clear();
    m_rowMapValid = true;
    Fill();
    Sort(true);
}

int CListItemView::FindItem(const CListItem* item) const
{
    if (item == nullptr) return -1;
    // The map is rebuilt at the first lookup after a change, so a series of deletions or
    // insertions without lookups costs no rebuild. If an item stood in two rows, the later row
    // would be found.
    if (!m_rowMapValid) {
        m_rowMap.clear();
        m_rowMap.reserve(static_cast<size_t>(GetItemCount()));
        for (int row = 0; row < GetItemCount(); row++) m_rowMap[itemOf(GetItemData(row))] = row;
        m_rowMapValid = true;
    }
    auto found = m_rowMap.find(item);
    return found == m_rowMap.end() ? -1 : found->second;
}

CListItem* CListItemView::GetItemAt(int index) const
{
    // Any index outside the list gives null, including the -1 of a search without result, so the
    // getters below need no checks of their own.
    return index >= 0 && index < GetItemCount() ? itemOf(GetItemData(index)) : nullptr;
}

CListItem* CListItemView::GetFocusedItem() const { return GetItemAt(CListCtrl::GetNextItem(-1, LVNI_FOCUSED)); }
CListItem* CListItemView::GetFirstItem() const { return GetItemAt(0); }
CListItem* CListItemView::GetLastItem() const { return GetItemAt(GetItemCount() - 1); }

CListItem* CListItemView::GetNextItem(CListItem* item) const
{
    // An item that is not in the list, or null, is an internal error; the neighbour beyond the
    // last row is null.
    const int row = FindItem(item);
    if (row < 0) TOBJ_INTERNAL_ERROR();
    return GetItemAt(row + 1);
}

CListItem* CListItemView::GetPrevItem(CListItem* item) const
{
    const int row = FindItem(item);
    if (row < 0) TOBJ_INTERNAL_ERROR();
    return GetItemAt(row - 1);
}

void CListItemView::GetSelectedItems(CListItems& items) const
{
    items.DeleteAll();
    for (int row = CListCtrl::GetNextItem(-1, LVNI_SELECTED); row >= 0; row = CListCtrl::GetNextItem(row, LVNI_SELECTED))
        items.Add(CPtr<CListItem>(itemOf(GetItemData(row))));
}

void CListItemView::SelectItem(CListItem* item)
{
    const int row = FindItem(item);
    // Null or an item without a row clears selection and focus everywhere, since row -1 addresses
    // all rows.
    if (row < 0) {
        SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    EnsureVisible(row, false);
    // EnsureSelectionVisible scrolls to this mark, so it has to follow the selection.
    SetSelectionMark(row);
    // All other rows are deselected first, which leaves exactly one selected.
    SetItemState(-1, 0, LVIS_SELECTED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Only the selected state is in the mask, so the focused row stays where it is.
void CListItemView::SelectAll(bool select) { SetItemState(-1, select ? static_cast<UINT>(LVIS_SELECTED) : 0u, LVIS_SELECTED); }

void CListItemView::EnsureSelectionVisible()
{
    if (const int mark = GetSelectionMark(); mark >= 0) EnsureVisible(mark, false);
}

// ---- Sorting ----

std::vector<int> CListItemView::SortRows(const std::vector<CListItem*>& rows)
{
    // The result lists old row positions in their new order: rows C, A, B sorted by name give 1,
    // 2, 0. The stable sort leaves equal rows in the order they had.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const LPARAM layout = reinterpret_cast<LPARAM>(m_layout);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return m_compare(reinterpret_cast<LPARAM>(rows[a]), reinterpret_cast<LPARAM>(rows[b]), layout) < 0;
    });
    return order;
}

void CListItemView::Sort(bool keepVisible)
{
    // Taken before the rows move, because afterwards the same item may be at another index;
    // OnSorted receives it.
    CListItem* focused = GetFocusedItem();
    if (!m_layout->Columns().IsEmpty()) {
        std::vector<CListItem*> rows;
        rows.reserve(static_cast<size_t>(GetItemCount()));
        for (int row = 0; row < GetItemCount(); row++) rows.push_back(itemOf(GetItemData(row)));
        if (!ReorderItems(SortRows(rows))) TOBJ_INTERNAL_ERROR();
        // Each row number may have changed.
        invalidateRowMap();
    }
    showSortIndicator();
    if (keepVisible) EnsureSelectionVisible();
    OnSorted(focused);
}

int CListItemView::GetSortColumnId() const { return m_layout->GetSortColumnInfo().ColumnId; }
bool CListItemView::IsSortAscending() const { return m_layout->GetSortColumnInfo().IsSortAscending; }

void CListItemView::SortByColumn(int listColumn)
{
    // Called only for its range check.
    columnAt(listColumn);
    // A second click on the sort column reverses it; another column sorts in the direction held in
    // its own info.
    if (listColumn == m_layout->GetSortColumn()) {
        CListColumnInfo& column = m_layout->GetSortColumnInfo();
        column.IsSortAscending = !column.IsSortAscending;
    } else {
        m_layout->SetSortColumn(listColumn);
    }
    Sort(true);
}

void CListItemView::OnColumnClick(NMHDR* header, LRESULT* result)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

// ---- Texts and drawing ----

CUnicodeString CListItemView::GetDisplayText(CListItem* item, const CListColumnInfo& column, int)
{
    return item->GetColumnText(column.ColumnId);
}

void CListItemView::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    *result = 0;
    // The text goes into a buffer supplied by the caller, so without one there is nothing to fill.
    if (!(info->item.mask & LVIF_TEXT) || info->item.pszText == nullptr || info->item.cchTextMax <= 0) return;
    CListItem* item = itemOf(static_cast<DWORD_PTR>(info->item.lParam));
    const CListColumnInfo& column = columnAt(info->item.iSubItem);
    CUnicodeString text;
    if (item && column.Type != LCT_Icon) text = GetDisplayText(item, column, GetColumnWidth(info->item.iSubItem));
    const std::u16string& s = text.Str();
    // One unit is kept for the terminating zero: a buffer of 260 takes at most 259 units of text.
    // Icon columns arrive here with an empty text and get just the terminator.
    const size_t length = std::min(s.size(), static_cast<size_t>(info->item.cchTextMax - 1));
    std::copy_n(s.data(), length, info->item.pszText);
    info->item.pszText[length] = 0;
}

void CListItemView::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CListItem* item = itemOf(drawItem->itemData);
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    CDC& dc = *drawItem->pDC;
    const bool focusedList = GetFocus() == this;
    const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
    COLORREF back = GetBkColor(), text = GetSysColor(COLOR_WINDOWTEXT);
    // A selected row is highlighted only while the list has the focus; otherwise it turns to the
    // button face colour and keeps its normal text colour.
    if (selected && focusedList) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (selected) {
        back = GetSysColor(COLOR_BTNFACE);
    }
    const CRect rowRect = drawItem->rcItem;
    dc.FillSolidRect(rowRect, back);
    if (drawItem->itemState & ODS_FOCUS) dc.DrawFocusRect(rowRect);
    CImageList* images = CListCtrl::GetImageList(LVSIL_SMALL);
    const int row = static_cast<int>(drawItem->itemID);
    const int scrollX = GetModel().GetScrollX();
    // Cells are laid out from the scrolled left edge: with a row starting at 0, a scroll of 30 and
    // widths 100 and 80, they span -30 to 70 and 70 to 150.
    int left = rowRect.left - scrollX;
    for (int listColumn : GetModel().GetColumnOrder()) {
        const int width = GetColumnWidth(listColumn);
        const CListColumnInfo& column = columnAt(listColumn);
        CRect cell(left, rowRect.top, left + width, rowRect.bottom);
        left += width;
        // The left edge has already moved on, so skipping a cell out of view does not misplace the
        // next one.
        if (cell.right < 0 || cell.left > GetModel().GetClientSize().cx) continue;
        // Two pixels stay free on each side, plus the column's indent on the left.
        // ComputeAutoWidth adds the same amounts and must change together with this.
        cell.right -= 2;
        cell.left += GetColumnIndent(listColumn) + 2;
        if (cell.right <= cell.left) continue;
        // Keeps a picture from running into the next cell. The clip is removed at the end of each
        // cell, since otherwise the next intersection would be empty.
        dc.IntersectClipRect(cell);
        if (column.Type != LCT_Text) {
            const int image = item->GetColumnImage(column.ColumnId);
            if (image != -1 && images)
                images->Draw(&dc, image, CPoint(cell.left, cell.top + (cell.Height() - SmallImageSize) / 2), ILD_TRANSPARENT);
            // The space is taken even when the item has no image, so the texts of a column stay
            // aligned.
            cell.left += SmallImageSize + 2;
        }
        if (column.Type != LCT_Icon && cell.right > cell.left) {
            const CUnicodeString cellText = GetItemText(row, listColumn);
            dc.SetTextColor(text);
            dc.SetBkMode(TRANSPARENT);
            CRect textRect = cell;
            dc.DrawText(cellText, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
        }
        dc.SelectClipRgn(nullptr);
    }
}

int CListItemView::ComputeAutoWidth(int listColumn)
{
    const CListColumnInfo& column = columnAt(listColumn);
    int width = column.Type == LCT_Text ? 0 : SmallImageSize;
    if (column.Type != LCT_Icon) {
        CClientDC dc(this);
        int widest = 0;
        for (int row = 0; row < GetItemCount(); row++) {
            CListItem* item = itemOf(GetItemData(row));
            // For such a column the item's own text is measured, because GetDisplayText is given
            // the current width and its result may depend on it.
            const CUnicodeString text = column.IsTextOnDemand ? item->GetColumnText(column.ColumnId) : GetItemText(row, listColumn);
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
        }
        width += widest;
    }
    // The 4 stands for the two margins of DrawItem, and the 2 added below for its gap after a
    // picture. With no indent and a widest text of 50, a text column gets 54 and one with icon and
    // text 16 + 50 + 4 + 2 = 72.
    width = std::max(SmallImageSize, width) + GetColumnIndent(listColumn) + 4;
    if (column.Type == LCT_IconText) width += 2;
    return width;
}

bool CListItemView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    CHeaderCtrl* headerCtrl = GetHeaderCtrl();
    // The header is a child of the list, so its notifications arrive here; those from other
    // windows go to the base class.
    if (header == nullptr || headerCtrl == nullptr || header->hwndFrom != headerCtrl->GetSafeHwnd())
        return CListCtrl::OnNotify(wParam, lParam, result);
    auto* nm = reinterpret_cast<NMHEADER*>(header);
    switch (header->code) {
    case HDN_ITEMCHANGED:
        // A width dragged by the user goes into the layout at once, so a view created later from
        // the same layout starts with it.
        if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 && nm->iItem < m_layout->Columns().Size())
            m_layout->Columns()[nm->iItem].Width = nm->pitem->cxy;
        return false;
    case HDN_ENDDRAG: {
        if (nm->pitem == nullptr) return false;
        // The move is worked out from the order before the drop, so the entry at the new position
        // is the column being displaced. If that is the dragged column itself, nothing changes.
        const std::vector<int>& order = GetModel().GetColumnOrder();
        const int position = nm->pitem->iOrder;
        if (position < 0 || position >= static_cast<int>(order.size())) return false;
        const int targetIndex = order[static_cast<size_t>(position)];
        if (targetIndex == nm->iItem) return false;
        CArray<CListColumnInfo>& columns = m_layout->Columns();
        if (nm->iItem < 0 || nm->iItem >= columns.Size() || targetIndex >= columns.Size()) TOBJ_INTERNAL_ERROR();
        // The columns between the two places shift one step toward the dragged column's place.
        const int from = columns[nm->iItem].DisplayOrder, to = columns[targetIndex].DisplayOrder;
        // With A, B, C, D at 0 to 3, dropping A on C gives from 0 and to 2: B becomes 0, C 1, D
        // stays 3, and A gets 2 after the loop. The dragged column matches neither condition, so
        // the loop leaves it alone.
        for (CListColumnInfo& column : columns) {
            if (from < to && column.DisplayOrder > from && column.DisplayOrder <= to) column.DisplayOrder--;
            else if (from > to && column.DisplayOrder >= to && column.DisplayOrder < from) column.DisplayOrder++;
        }
        columns[nm->iItem].DisplayOrder = to;
        Invalidate();
        return false;
    }
    case HDN_DIVIDERDBLCLICK: {
        if (nm->iItem < 0 || nm->iItem >= m_layout->Columns().Size()) return false;
        const int width = ComputeAutoWidth(nm->iItem);
        m_layout->Columns()[nm->iItem].Width = width;
        // The computed width replaces the default handling of the double click, hence the result
        // of 1 and the return of true.
        SetColumnWidth(nm->iItem, width);
        *result = 1;
        return true;
    }
    default: return CListCtrl::OnNotify(wParam, lParam, result);
    }
}

// ---- Activation, commands and keys ----

void CListItemView::OnItemActivate(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Activation with several rows selected does nothing.
    if (GetSelectedCount() != 1) return;
    OnActivateItem(GetItemAt(CListCtrl::GetNextItem(-1, LVNI_SELECTED)));
}

bool CListItemView::PreTranslateMessage(MSG* msg)
{
    // Only keys meant for the list itself are translated, so a child window keeps its own editing
    // keys.
    if (msg->message >= WM_KEYDOWN && msg->message <= WM_KEYLAST && msg->hwnd == GetSafeHwnd() &&
        m_accelerators.TranslateAccelerator(this, msg))
        return true;
    return CListCtrl::PreTranslateMessage(msg);
}

void CListItemView::OnEditClear()
{
    CListItems items;
    // The items are gathered before anything is deleted, because row numbers shift while rows go.
    GetSelectedItems(items);
    if (!items.IsEmpty()) DeleteItems(items);
}

void CListItemView::OnUpdateEditClear(CCmdUI* ui) { ui->Enable(GetSelectedCount() > 0); }
void CListItemView::OnEditSelectAll() { SelectAll(true); }
void CListItemView::OnUpdateEditSelectAll(CCmdUI* ui) { ui->Enable(GetItemCount() > 0); }

void CListItemView::OnContextMenu(CWindow*, CPoint point)
{
    // A menu takes over the mouse, so a drag cannot go on behind it.
    if (m_dragging) endDrag();
    const int menuId = GetContextMenuId();
    if (menuId == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(menuId))) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    PrepareContextMenu(*popup);
    // Coordinates of -1, -1 mean the menu was called up from the keyboard and there is no pointer
    // position to use.
    if (point.x == -1 && point.y == -1) point = keyboardMenuPoint();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

CPoint CListItemView::keyboardMenuPoint()
{
    // Shift+F10 or the menu key: below the left end of the focused row, else of the first
    // selected one; without either, near the list's top-left corner.
    int row = CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
    if (row < 0) row = CListCtrl::GetNextItem(-1, LVNI_SELECTED);
    CRect bounds;
    CPoint point(10, 10);
    if (row >= 0 && GetItemRect(row, &bounds, LVIR_LABEL)) point = CPoint(bounds.left + 10, bounds.bottom);
    // Row rectangles are relative to the client area, but the popup menu expects screen
    // coordinates.
    ClientToScreen(&point);
    return point;
}

// ---- Dragging rows ----

void CListItemView::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (m_dragging) TOBJ_INTERNAL_ERROR();
    CListItem* item = GetItemAt(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
    if (item == nullptr || !CanDragItem(item)) return;
    // CanDragItem is asked only about the row under the pointer, yet all selected rows are
    // dragged.
    GetSelectedItems(m_dragged);
    if (m_dragged.IsEmpty()) return;
    // The capture brings moves and the release of the button here even when the pointer is outside
    // the list.
    SetCapture();
    SetTimer(DragTimer, DragTimerPeriod);
    m_dragging = true;
    m_copy = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Filled at once so that a key press or timer tick before the first mouse move has a point to
    // work with.
    m_pointer = reinterpret_cast<NMLISTVIEW*>(header)->ptAction;
    m_target = -1;
    m_position = DP_None;
    m_canDrop = false;
}

// Works out the row and side a drop at this point would use, asks CanDropItems whether it is
// allowed, and updates the insertion line and cursor. The answer stays in m_canDrop for the
// release of the button.
bool CListItemView::EvaluateDropTarget(CPoint point)
{
    const int count = GetItemCount();
    const int rowsTop = GetModel().GetHeaderHeight();
    const CRect client = GetClientRect();
    if (count == 0) {
        m_canDrop = false;
        return false;
    }
    int target = -1;
    TDropPosition position = DP_None;
    if (point.y < rowsTop) {
        // Above the rows the target is the first visible one; while the pointer stays there, the
        // timer scrolls further rows in.
        target = GetTopIndex();
        position = DP_Before;
    } else if (point.y >= client.bottom) {
        // With the top row at 5, 10 rows per page and 12 rows in all, the smaller of 14 and 11 is
        // taken: the last row.
        target = std::min(GetTopIndex() + GetCountPerPage() - 1, count - 1);
        if (target < 0) TOBJ_INTERNAL_ERROR();
        position = DP_After;
    } else {
        UINT flags = 0;
        // A point to the right of the columns counts as being on the last one, so the row is still
        // hit. With a total width of 300 scrolled by 50, x is held at 249 or less.
        const int row = HitTest(CPoint(std::min(point.x, GetModel().GetTotalWidth() - GetModel().GetScrollX() - 1), point.y), &flags);
        if (row < 0) {
            // Below the last row: the drop goes after it.
            const CRect last = GetModel().GetRowRect(count - 1);
            if (point.y >= last.bottom && last.bottom > rowsTop) {
                target = count - 1;
                position = DP_After;
            } else {
                // No row fits, so the insertion line stays where it was and just the cursor
                // changes.
                m_canDrop = false;
                updateDropFeedback(m_target, m_position);
                return false;
            }
        } else {
            CRect rect;
            GetItemRect(row, &rect, LVIR_BOUNDS);
            if (rect.IsRectEmpty()) TOBJ_INTERNAL_ERROR();
            target = row;
            // The upper half of a row means before it, the lower half after it: for a row at 40
            // with height 20, y 49 is before and y 50 after.
            position = point.y < rect.top + rect.Height() / 2 ? DP_Before : DP_After;
        }
    }
    // The permission must be stored before the feedback call, which picks the cursor from it.
    m_canDrop = CanDropItems(m_dragged, CPtr<CListItem>(GetItemAt(target)), position, m_copy);
    updateDropFeedback(target, position);
    return m_canDrop;
}

void CListItemView::updateDropFeedback(int target, TDropPosition position)
{
    // The insertion line shows where the rows would go even where they may not; the cursor tells.
    if (target != m_target || position != m_position) {
        m_target = target;
        m_position = position;
        SetInsertMark(target, position == DP_After);
    }
    SetDragCursor(m_copy, m_canDrop);
}

void CListItemView::SetDragCursor(bool copy, bool canDrop)
{
    Ostra::SetCursor(canDrop ? (copy ? m_copyCursor : m_moveCursor) : LoadStandardCursor(IDC_NO));
}

void CListItemView::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_dragging) {
        CListCtrl::OnMouseMove(flags, point);
        return;
    }
    // Remembered because the Ctrl key and the timer evaluate the target again without a point of
    // their own.
    m_pointer = point;
    EvaluateDropTarget(point);
}

void CListItemView::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging) {
        CListCtrl::OnLButtonUp(flags, point);
        return;
    }
    m_pointer = point;
    // Evaluated once more so that the drop follows the place of release and not the last move.
    EvaluateDropTarget(point);
    // endDrag empties these fields, so what the drop needs is copied first.
    CListItems dragged = m_dragged;
    const CPtr<CListItem> target(GetItemAt(m_target));
    const TDropPosition position = m_position;
    const bool drop = target && m_canDrop;
    const bool copy = m_copy;
    // The drag is over before DropItems runs. If the drop opens a window and the list loses the
    // focus, OnKillFocus then finds no drag to end.
    endDrag();
    if (drop) {
        try {
            // A failed drop is shown as a warning, and the sort below still runs.
            DropItems(dragged, target, position, copy);
        } catch (const CException& e) {
            Warning(e);
        }
    }
    Sort(true);
}

void CListItemView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_dragging) {
        // Escape cancels the drag and goes no further; other keys still reach the list.
        if (key == VK_ESCAPE) {
            endDrag();
            return;
        }
        // The test of m_copy ignores the repeats of a held key.
        if (key == VK_CONTROL && !m_copy) {
            m_copy = true;
            EvaluateDropTarget(m_pointer);
        }
    }
    CListCtrl::OnKeyDown(key, repeat, flags);
}

void CListItemView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    // Releasing Ctrl turns the copy back into a move, and the target is asked again because the
    // answer may differ.
    if (m_dragging && key == VK_CONTROL && m_copy) {
        m_copy = false;
        EvaluateDropTarget(m_pointer);
    }
    CListCtrl::OnKeyUp(key, repeat, flags);
}

void CListItemView::OnKillFocus(CWindow* newWindow)
{
    // Without the focus the list would no longer see Escape or the release of Ctrl.
    if (m_dragging) endDrag();
    CListCtrl::OnKillFocus(newWindow);
}

void CListItemView::OnTimer(UINT_PTR id)
{
    if (id != DragTimer) {
        CListCtrl::OnTimer(id);
        return;
    }
    // endDrag stops the timer, so a tick without a drag means the state is broken.
    if (!m_dragging) TOBJ_INTERNAL_ERROR();
    // The pointer where the drag last saw it: the list holds the mouse, so every move reaches it.
    const CPoint point = m_pointer;
    CRect zone = GetClientRect();
    zone.top += GetModel().GetHeaderHeight() - 1;
    zone.bottom += 1;
    int scroll = 0;
    // The step grows with the distance: with a zone top of 19, a pointer at 10 gives 10 - 16 - 19
    // = -25. At 18 it gives -17, which a row height of 18 raises to -18 below.
    if (point.y < zone.top) scroll = point.y - 16 - zone.top;
    else if (point.y >= zone.bottom) scroll = 16 + point.y - zone.bottom;
    if (scroll == 0) return;
    // The old line would move along with the scrolled rows. Forgetting target and position as well
    // makes the evaluation below set it again, even if the same row is hit.
    SetInsertMark(-1, false);
    m_target = -1;
    m_position = DP_None;
    // The list scrolls by whole rows: at least one row toward the pointer.
    const int rowHeight = std::max(1, GetModel().GetRowHeight());
    if (std::abs(scroll) < rowHeight) scroll = scroll < 0 ? -rowHeight : rowHeight;
    Scroll(CSize(0, scroll));
    UpdateWindow();
    EvaluateDropTarget(point);
}

void CListItemView::CancelDrag()
{
    // May be called at any time, unlike endDrag, which insists on a running drag.
    if (m_dragging) endDrag();
}

void CListItemView::endDrag()
{
    if (!m_dragging) TOBJ_INTERNAL_ERROR();
    // Lets go of the dragged items; OnLButtonUp has made its own copy by then.
    m_dragged.DeleteAll();
    KillTimer(DragTimer);
    // Released only if the list still holds the capture, since another window may have taken it
    // meanwhile.
    if (GetCapture() == this) ReleaseCapture();
    SetInsertMark(-1, false);
    m_dragging = false;
    m_target = -1;
    m_position = DP_None;
    m_canDrop = false;
    Ostra::SetCursor(nullptr);
}
