/*
 * Shows the pages of a batch as rows and turns clicks, drags, keys and commands into calls on the
 * batch and the image view. SetBatch binds the batch and DetachBatch lets it go; outside that time
 * many methods find m_batch null and do nothing. The view is also the host of m_pageCommands:
 * command messages go there, and the commands come back for the selected rows, for opening pages
 * and for redrawing. Opening a page, a sort that moved rows and several commands end in
 * ShowSelectedPages, which makes one page the batch's current page and hands the selected pages to
 * the image view.
 */
#include "Views/CBatchView.h"

#include <algorithm>
#include <utility>
#include <unordered_set>

#include "CommandIds.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "Shared/ColumnTextFit.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CPen.h"
#include "ostra/CWaitCursor.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

// Null passes through as null, while an item of another class is an internal error. Callers that
// cannot do with null test the result themselves.
CPageItem* pageRow(CListItem* item)
{
    auto* row = dynamic_cast<CPageItem*>(item);
    if (item != nullptr && row == nullptr) TOBJ_INTERNAL_ERROR();
    return row;
}

// Returns the settings' own object, not a copy. The constructor passes its address to the base
// class, so it has to live as long as the view does.
CBatchColumnsLayout& layoutOfKind(bool classifier)
{
    CShellSettings& settings = GetShellSettings();
    return classifier ? settings.ClassBatchColumns : settings.BatchColumns;
}

} // namespace

BEGIN_MESSAGE_MAP(CBatchView, CListItemView)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CBatchView::OnUpdateActive)
    ON_REGISTERED_MESSAGE("WMF_GETPROPPAGES", &CBatchView::OnGetPropPages)
    ON_COMMAND_RANGE(CBatchCommands::FirstId, CBatchCommands::LastId, &CBatchView::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(CBatchCommands::FirstId, CBatchCommands::LastId, &CBatchView::OnUpdateCommandRange)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_WIDE, &CBatchView::OnUpdateIndicator)
END_MESSAGE_MAP()

CBatchView::CBatchView() : CListItemView(&GetBatchViewLayout(), &CBatchView::CompareItems), m_pageCommands(*this) {}

// Takes the column layout of the given kind of project, where the default constructor asks
// GetBatchViewLayout for it. m_pageCommands keeps a reference to this view as its host.
CBatchView::CBatchView(bool classifier)
    : CListItemView(&layoutOfKind(classifier), &CBatchView::CompareItems), m_pageCommands(*this)
{
}

CBatchView::~CBatchView() = default;

bool CBatchView::Create(CWindow* parent, UINT id)
{
    if (!CListItemView::Create(parent, id)) return false;
    SetWindowText(CMessage("MSG_SH_BATCH_CAPTION").UnicodeStr());
    m_batchAccelerators.Add("IDR_BATCH_LOCAL_ACCELERATORS");
    // Commands that arrive while another pane has the focus come through this registration.
    // Without a shell it is left out, and the list answers just the messages routed to it
    // directly.
    if (GetStudioShell()) m_commands = std::make_unique<CCommandReceiverRegistration>(this, CBatchCommands::RegisteredIds());
    return true;
}

void CBatchView::OnDestroy()
{
    // Accelerators and registration are let go before the base class handles the message, so that
    // no command is sent to a list that is being taken down.
    m_batchAccelerators.RemoveAll();
    m_commands.reset();
    CListItemView::OnDestroy();
}

// ---- Binding ----

void CBatchView::SetBatch(CBatch* batch)
{
    if (batch == nullptr) TOBJ_INTERNAL_ERROR();
    m_batch = batch;
    // A batch may be bound before the window exists; then just the pointer is kept.
    if (!GetSafeHwnd()) return;
    Refill();
    // The first row is selected only when no row has the focus after the refill, so a row that
    // kept it is not overruled.
    if (GetFocusedItem() == nullptr && GetItemCount() > 0) SelectItem(GetFirstItem());
}

void CBatchView::DetachBatch()
{
    // A drag in progress and the check anchor both refer to rows of the batch, so they go before
    // the rows do.
    CancelDrag();
    m_checkAnchor = nullptr;
    if (GetSafeHwnd()) {
        CListCtrl::DeleteAllItems();
        Refill();
    }
    m_batch = nullptr;
    // The refill above ran with the batch still bound, so Fill could insert its rows again. This
    // second deletion, after the pointer is cleared, is what leaves the list empty.
    if (GetSafeHwnd()) CListCtrl::DeleteAllItems();
}

void CBatchView::Fill()
{
    if (!m_batch) return;
    for (int i = 0; i < m_batch->GetPageItemCount(); i++) InsertItem(m_batch->GetPageItem(i), i);
}

void CBatchView::UpdatePageRow(CPageItem* row)
{
    // A row that is not in the list is passed over.
    if (FindItem(row) >= 0) UpdateItem(row);
}

CPageItem* CBatchView::GetFocusedPageRow() const { return pageRow(GetFocusedItem()); }

void CBatchView::ForgetFocusedRow()
{
    // The mask names LVIS_FOCUSED alone, so the selection stays as it is. Without a focused row
    // OnUpdateActive reports the batch instead of a page.
    if (const int row = CListCtrl::GetNextItem(-1, LVNI_FOCUSED); row >= 0) SetItemState(row, 0, LVIS_FOCUSED);
}

std::vector<CPageItem*> CBatchView::GetRowsInViewOrder() const
{
    std::vector<CPageItem*> rows;
    rows.reserve(static_cast<size_t>(GetItemCount()));
    for (int i = 0; i < GetItemCount(); i++) rows.push_back(pageRow(GetItemAt(i)));
    return rows;
}

CPageItem* CBatchView::GetActivePageItem() const
{
    // The anchor is the row last clicked in the check column. It may have left the list since, so
    // it counts only while the list still finds it.
    return m_checkAnchor && FindItem(m_checkAnchor.Ptr()) >= 0 ? m_checkAnchor.Ptr() : nullptr;
}

// ---- Sorting ----

int CBatchView::CompareItems(LPARAM item1, LPARAM item2, LPARAM layout)
{
    if (layout == 0) TOBJ_INTERNAL_ERROR();
    // The numbers hold CListItem pointers, so they are cast back to exactly that type first;
    // pageRow then does the checked step to the page row. A direct cast to CPageItem would skip
    // that check.
    const CPageItem* a = pageRow(reinterpret_cast<CListItem*>(item1));
    const CPageItem* b = pageRow(reinterpret_cast<CListItem*>(item2));
    if (a == nullptr || b == nullptr) TOBJ_INTERNAL_ERROR();
    return CompareBatchRows(*a, *b, reinterpret_cast<const CColumnsLayout*>(layout)->GetSortColumnInfo());
}

std::vector<int> CBatchView::SortRows(const std::vector<CListItem*>& rows)
{
    // The sort keys are read from each page once, not at every comparison.
    std::vector<CPageItem*> pages;
    pages.reserve(rows.size());
    for (CListItem* row : rows) pages.push_back(pageRow(row));
    std::vector<int> order = SortBatchRows(pages, GetLayout().GetSortColumnInfo());
    m_sortMovedRows = false;
    // Notes for OnSorted whether anything moved. The order 0, 1, 2 leaves the flag false; 0, 2, 1
    // sets it at i = 1.
    for (size_t i = 0; i < order.size(); i++) m_sortMovedRows |= order[i] != static_cast<int>(i);
    return order;
}

void CBatchView::SortAgain()
{
    // While this is false OnSorted leaves the image view alone, so the rows are sorted without
    // showing pages again.
    m_showAfterSort = false;
    try {
        Sort(true);
    } catch (...) {
        // An exception must not leave the flag off, or later sorts would no longer reach the image
        // view.
        m_showAfterSort = true;
        throw;
    }
    m_showAfterSort = true;
}

void CBatchView::OnSorted(CListItem* focused)
{
    // A sort that moved no row leaves the image view as it is: after renumbering pages (a drop)
    // the batch has shown them already.
    const bool moved = std::exchange(m_sortMovedRows, false);
    // The note about moved rows has been cleared by now even if the method ends here, so a sort
    // whose showing was held back does not affect the next one.
    if (!m_showAfterSort || !moved) return;
    if (!m_batch || !m_batch->HasOpenedPages() || GetItemCount() == 0) return;
    CPageItem* row = pageRow(focused);
    // The focused item may be null or gone from the list. The first row then stands in, and it
    // exists because an empty list has returned above.
    if (row == nullptr || FindItem(row) < 0) row = pageRow(GetFirstItem());
    ShowSelectedPages(row);
}

// ---- Texts and drawing ----

TObj::CUnicodeString CBatchView::GetDisplayText(CListItem* item, const CListColumnInfo& column, int width)
{
    const CUnicodeString text = item->GetColumnText(column.ColumnId);
    // Fitting needs a device context and repeated measuring, so it is done for the on-demand
    // columns alone.
    if (!column.IsTextOnDemand) return text;
    // A long path keeps its end, the file name, when the column is too narrow for it.
    CClientDC dc(this);
    return FitTextToColumn(text, width, text.Length() + 3, [&dc](const CUnicodeString& s) { return dc.GetTextExtent(s).cx; });
}

bool CBatchView::isLayoutProject() const
{
    const CProject* project = GetCurrentProject();
    // No open project counts as a layout project, so the indent and the brackets also appear then.
    return project == nullptr || !project->IsClassifier();
}

int CBatchView::GetColumnIndent(int listColumn)
{
    // Keeps the text clear of the brackets: the right one stands 12 pixels into the cell and its
    // arms are 3 long, which makes 15. Moving the brackets means changing this number too.
    return isLayoutProject() && listColumn == 0 ? 15 : 0;
}

void CBatchView::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CListItemView::DrawItem(drawItem);
    // A bracket is pieced together from neighbouring rows, which works only while page numbers
    // rise down the list. Sorted downwards, its top arm would sit on the lower row; sorted by
    // another column, its pieces would be scattered.
    if (!isLayoutProject() || GetLayout().Columns().IsEmpty() || GetSortColumnId() != BC_Number || !IsSortAscending()) return;
    drawDocumentBrackets(drawItem, pageRow(itemOf(drawItem->itemData)));
}

void CBatchView::drawDocumentBrackets(LPDRAWITEMSTRUCT drawItem, CPageItem* row)
{
    // The cell of list column 0, wherever the user dragged it.
    int left = drawItem->rcItem.left - GetModel().GetScrollX();
    bool found = false;
    // Adds up the widths of the columns shown before list column 0. With the order 2, 0, 1, column
    // 2 being 80 wide and no scrolling, the cell starts 80 pixels from the row's left edge.
    for (int listColumn : GetModel().GetColumnOrder()) {
        if (listColumn == 0) {
            found = true;
            break;
        }
        left += GetColumnWidth(listColumn);
    }
    if (!found) TOBJ_INTERNAL_ERROR();
    const CRect cell(left, drawItem->rcItem.top, left + GetColumnWidth(0), drawItem->rcItem.bottom);
    CDC& dc = *drawItem->pDC;
    dc.IntersectClipRect(cell);
    const int number = row->GetEnginePageItem()->GetPageNumber();
    const CPageDocument matched = GetPageDocument(*row, false), reference = GetPageDocument(*row, true);
    const CShellSettings& settings = GetShellSettings();
    // Draws this row's share of a bracket. For a document of pages 4 to 6, row 4 draws the top
    // arm, row 5 a plain line over the full height and row 6 the bottom arm. A document of one
    // page gets both arms on its row.
    auto bracket = [&](const CPageDocument& document, int x, COLORREF color) {
        CPen pen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 2, color);
        CPen* old = dc.SelectObject(&pen);
        int top = cell.top, bottom = cell.bottom;
        if (number == document.FirstPage) {
            top += 2;
            dc.MoveTo(x + 3, top);
            dc.LineTo(x, top);
        } else {
            dc.MoveTo(x, top);
        }
        if (number == document.LastPage) {
            bottom -= 2;
            dc.LineTo(x, bottom);
            dc.LineTo(x + 3, bottom);
        } else {
            dc.LineTo(x, bottom);
        }
        // The old pen goes back before `pen` is destroyed at the end of the lambda, because a pen
        // must not be deleted while a device context has it selected.
        dc.SelectObject(old);
    };
    if (IsDocumentPresent(matched)) {
        // Correct means the same first and the same last page as the reference document. A match
        // of pages 4 to 6 against a reference of 4 to 7 gets the other colour, and so does a match
        // without any reference.
        const bool correct = IsDocumentPresent(reference) && reference.FirstPage == matched.FirstPage &&
                             reference.LastPage == matched.LastPage;
        bracket(matched, cell.left + 6, correct ? settings.CorrectMatchedColor : settings.IncorrectMatchedColor);
    }
    if (IsDocumentPresent(reference)) bracket(reference, cell.left + 12, settings.EtalonDocumentColor);
    // Removes the clip region altogether, so that later drawing in this device context is not cut
    // off at the cell.
    dc.SelectClipRgn(nullptr);
}

// ---- Check boxes ----

bool CBatchView::GetCheckColumnExtent(int& left, int& right) const
{
    // An index into the layout's columns, not a place on the screen: the user may have dragged the
    // column elsewhere, so its position is found through the column order. A layout of six columns
    // or fewer is an internal error.
    constexpr int TrainingColumn = 6;
    if (GetLayout().Columns().Size() <= TrainingColumn) TOBJ_INTERNAL_ERROR();
    // The extent is in window coordinates and moves with scrolling. With 120 pixels of columns
    // before it and the list scrolled by 50, the column starts at 70; it can also be negative.
    int x = -GetModel().GetScrollX();
    for (int listColumn : GetModel().GetColumnOrder()) {
        if (listColumn == TrainingColumn) {
            left = x;
            right = x + GetColumnWidth(listColumn);
            return true;
        }
        x += GetColumnWidth(listColumn);
    }
    TOBJ_INTERNAL_ERROR();
}

void CBatchView::OnLButtonDown(UINT flags, CPoint point)
{
    int left = 0, right = 0;
    // The base class gets the clicks that are not for a check box: during a drag, without a batch,
    // in the header, beside the column or exactly on one of its edges.
    if (IsDragging() || !m_batch || !GetCheckColumnExtent(left, right) || point.x <= left || point.x >= right ||
        point.y < GetModel().GetHeaderHeight()) {
        CListItemView::OnLButtonDown(flags, point);
        return;
    }
    // A click on a check box marks pages without changing the selection.
    SetFocus();
    const int row = HitTest(point);
    // Below the last row the click has given the list the focus and does nothing else.
    if (row < 0) return;
    ClickCheckBox(pageRow(GetItemAt(row)), (flags & MK_SHIFT) != 0);
}

void CBatchView::ClickCheckBox(CPageItem* row, bool shift)
{
    if (row == nullptr || !m_batch) return;
    // Has to come before m_checkAnchor is set below, since the range for a Shift click depends on
    // the row clicked before this one.
    const std::vector<CPageItem*> rows = GetCheckRange(GetRowsInViewOrder(), GetActivePageItem(), row, shift);
    // The new state is taken from the clicked row and given to the whole range. If that row is
    // unchecked, every row of the range ends up checked, even those that were checked before; they
    // are not toggled one by one.
    const bool used = !row->GetEnginePageItem()->IsUsedForTraining();
    // Held in a CPtr because the next line replaces m_checkAnchor, which may be the reference that
    // kept the row alive. The row is still needed for its update below.
    const CPtr<CPageItem> previous(GetActivePageItem());
    m_checkAnchor = row;
    m_batch->SetUsedForTraining(GetEnginePages(rows), used);
    if (previous) UpdatePageRow(previous.Ptr());
    UpdatePageRow(row);
}

// ---- Dragging pages ----

bool CBatchView::CanDragItem(CListItem*)
{
    // Ctrl and Shift belong to extending the selection, so a press with either key down starts no
    // drag. The 0x8000 bit says that the key is down now.
    if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_SHIFT) & 0x8000)) return false;
    // Dropping pages renumbers them, so a place between two rows has a meaning only while the rows
    // are sorted by number, upwards or downwards.
    return GetSortColumnId() == BC_Number;
}

bool CBatchView::CanDropItems(const CListItems& items, const CPtr<CListItem>& target, TDropPosition, bool)
{
    std::unordered_set<const CPageItem*> dragged;
    for (const CPtr<CListItem>& item : items) dragged.insert(pageRow(item.Ptr()));
    // The target may be null; pageRow lets that through and CanDropPages decides.
    return CanDropPages(dragged, pageRow(target.Ptr()));
}

void CBatchView::DropItems(const CListItems& items, const CPtr<CListItem>& target, TDropPosition position, bool)
{
    if (GetSortColumnId() != BC_Number || !m_batch) TOBJ_INTERNAL_ERROR();
    std::unordered_set<const CPageItem*> dragged;
    CPageItems pages;
    std::vector<int> numbers;
    for (const CPtr<CListItem>& item : items) {
        CPageItem* row = pageRow(item.Ptr());
        dragged.insert(row);
        pages.Add(CPtr<IPageItem>(row->GetEnginePageItem()));
        numbers.push_back(row->GetEnginePageItem()->GetPageNumber());
    }
    if (pages.IsEmpty()) return;
    // The sort direction is needed because the side of the drop turns round with it: below a row
    // means after that page when sorted upwards, but before it when sorted downwards.
    const int anchor = GetDropAnchorPage(GetRowsInViewOrder(), FindItem(target.Ptr()), position == DP_After,
        IsSortAscending(), dragged);
    // A drop that would leave the pages in their present order ends here, without renumbering.
    if (!DoesMoveChangeOrder(numbers, anchor)) return;
    m_batch->RenumberPages(pages, anchor);
}

void CBatchView::SetDragCursor(bool, bool canDrop)
{
    // A drop always moves pages, Ctrl or not.
    CListItemView::SetDragCursor(false, canDrop);
}

// ---- Queries and steps ----

std::vector<CPageItem*> CBatchView::GetSelectedRows() const
{
    CListItems items;
    GetSelectedItems(items);
    std::vector<CPageItem*> rows;
    for (const CPtr<CListItem>& item : items) rows.push_back(pageRow(item.Ptr()));
    return rows;
}

void CBatchView::GetSelectedPages(CPageItems& pages) const { pages = GetEnginePages(GetSelectedRows()); }

void CBatchView::GetCheckedPages(CPageItems& pages) const
{
    if (m_batch) m_batch->GetCheckedPageItems(pages);
}

namespace {

// The first row from the current one on (backward: back from it), excluding it, that holds one
// of the pages.
CPageItem* findPageIn(const std::vector<CPageItem*>& rows, const CPageItem* current, const CPageItems& pages, bool forward)
{
    if (pages.IsEmpty() || rows.empty()) return nullptr;
    std::unordered_set<const IPageItem*> wanted;
    for (const CPtr<IPageItem>& page : pages) wanted.insert(page.Ptr());
    // A current page that is null or not in the list gives rows.end(). Both searches then cover
    // the whole list, forward from the first row and backward from the last.
    const auto at = std::find(rows.begin(), rows.end(), current);
    if (forward) {
        for (auto it = at == rows.end() ? rows.begin() : std::next(at); it != rows.end(); ++it)
            if (wanted.count((*it)->GetEnginePageItem())) return *it;
    } else {
        // A reverse iterator made from `at` points to the row before it, so the current row is
        // left out here as well. With rows 5, 6, 7 and 6 current, the search begins at 5.
        for (auto it = at == rows.end() ? rows.rbegin() : std::make_reverse_iterator(at); it != rows.rend(); ++it)
            if (wanted.count((*it)->GetEnginePageItem())) return *it;
    }
    return nullptr;
}

} // namespace

// Runs the same search as GoToNextPageIn, so a yes here means that the step will find a row as
// long as list and current page stay the same.
bool CBatchView::HasNextPageIn(const CPageItems& pages) const
{
    return findPageIn(GetRowsInViewOrder(), m_batch ? m_batch->GetCurrentPageItem() : nullptr, pages, true) != nullptr;
}

bool CBatchView::HasPreviousPageIn(const CPageItems& pages) const
{
    return findPageIn(GetRowsInViewOrder(), m_batch ? m_batch->GetCurrentPageItem() : nullptr, pages, false) != nullptr;
}

CPageItem* CBatchView::GoToNextPageIn(const CPageItems& pages)
{
    CPageItem* row = findPageIn(GetRowsInViewOrder(), m_batch ? m_batch->GetCurrentPageItem() : nullptr, pages, true);
    // Without a match neither the selection nor the image view changes, and the caller gets null.
    if (row) OpenPage(row);
    return row;
}

CPageItem* CBatchView::GoToPreviousPageIn(const CPageItems& pages)
{
    CPageItem* row = findPageIn(GetRowsInViewOrder(), m_batch ? m_batch->GetCurrentPageItem() : nullptr, pages, false);
    if (row) OpenPage(row);
    return row;
}

// ---- Pages in the image view ----

void CBatchView::OpenPage(CPageItem* row)
{
    if (row == nullptr || !m_batch) return;
    CWaitCursor wait;
    // Must come before the pages are shown, because ShowSelectedPages takes them from the selected
    // rows.
    SelectItem(row);
    // A closed image view comes back with the batch's pages.
    if (CImageView::GetShown() == nullptr) m_batch->OpenPageInImageView(row->GetEnginePageItem());
    else ShowSelectedPages(row);
}

void CBatchView::ShowSelectedPages(CPageItem* current)
{
    if (!m_batch) return;
    const std::vector<CPageItem*> rows = GetSelectedRows();
    CImageView* view = CImageView::GetShown();
    // With nothing selected the image view is emptied first, and after that the batch lets go of
    // its page objects.
    if (rows.empty()) {
        if (view) view->Clear();
        m_batch->ForgetPageObjects();
        return;
    }
    // The current page has to be among the pages shown. A null row or one outside the selection
    // gives way to the first selected row.
    if (current == nullptr || std::find(rows.begin(), rows.end(), current) == rows.end()) current = rows.front();
    CArray<CPtr<IPage>> pages;
    IPage* shown = nullptr;
    for (CPageItem* row : rows) {
        IPage* page = m_batch->GetPageObject(row->GetEnginePageItem())->GetEnginePage();
        pages.Add(CPtr<IPage>(page));
        if (row == current) shown = page;
    }
    // Done after the loop has asked the batch for the page objects and before the image view takes
    // the pages, so the batch already has the right current page by then. It also happens without
    // an image view, since the page steps start from this page.
    m_batch->SetCurrentPage(m_batch->FindPageObject(current->GetEnginePageItem()));
    if (view) view->SetPages(pages, shown);
}

void CBatchView::OnActivateItem(CListItem* item)
{
    CPageItem* row = pageRow(item);
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    OpenPage(row);
}

void CBatchView::DeleteItems(const CListItems& items)
{
    if (items.IsEmpty()) TOBJ_INTERNAL_ERROR();
    if (!m_batch) return;
    CPageItems pages;
    for (const CPtr<CListItem>& item : items) pages.Add(CPtr<IPageItem>(pageRow(item.Ptr())->GetEnginePageItem()));
    // The list removes no rows here itself; it hands the engine's pages to the batch in one call.
    m_batch->DeletePages(pages);
}

// ---- Messages ----

bool CBatchView::PreTranslateMessage(MSG* msg)
{
    // The list's accelerators apply to keys sent to this very window, not to a child of it. They
    // are tried before the base class, so they win where both know a key.
    if (msg->message >= WM_KEYDOWN && msg->message <= WM_KEYLAST && msg->hwnd == GetSafeHwnd() &&
        m_batchAccelerators.TranslateAccelerator(this, msg))
        return true;
    return CListItemView::PreTranslateMessage(msg);
}

LRESULT CBatchView::OnUpdateActive(WPARAM, LPARAM)
{
    CProject* project = GetCurrentProject();
    if (project == nullptr || !m_batch) return 0;
    // The focused page becomes the project's current presentation, or the batch itself when no row
    // has the focus. A result of 0 above means that nothing was set.
    if (CPageItem* row = GetFocusedPageRow()) project->SetCurrentPresentation(row);
    else project->SetCurrentPresentation(m_batch.Ptr());
    return 1;
}

LRESULT CBatchView::OnGetPropPages(WPARAM wParam, LPARAM)
{
    auto* out = reinterpret_cast<CPropertyPresentation**>(wParam);
    if (out == nullptr) return 0;
    CPageItem* focused = GetFocusedPageRow();
    // Focus alone is not enough: a row can keep it after being deselected, and then the batch's
    // properties are shown. wParam is the address of the pointer to fill.
    if (GetSelectedCount() > 0 && focused) *out = focused;
    else *out = m_batch.Ptr();
    return 1;
}

CUnicodeString CBatchView::GetStatusText() const
{
    // The order of the parameters matters to the message text: selected rows first, then the
    // total, which also chooses the form of the text.
    return CMessage("MSG_INDICATOR_MASK")
        .ForCount(GetItemCount())
        .SubstParam(CUnicodeString::FromInt(GetSelectedCount()), CUnicodeString::FromInt(GetItemCount()));
}

void CBatchView::OnUpdateIndicator(CCmdUI* ui) { ui->SetText(GetStatusText()); }

// ---- Commands ----

bool CBatchView::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // The command range of the list holds other panes' commands too: those pass by untouched.
    const UINT command = code == CN_UPDATE_COMMAND_UI ? static_cast<CCmdUI*>(extra)->GetId() : (id & 0xffff);
    // For an update request the id comes from the CCmdUI in `extra`, otherwise from the low word
    // of `id`. Returning false says that this view did not handle the message, which leaves it to
    // other receivers.
    if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && command >= CBatchCommands::FirstId &&
        command <= CBatchCommands::LastId && !CBatchCommands::IsBatchCommand(command))
        return false;
    return CListItemView::OnCmdMsg(id, code, extra, handlerInfo);
}

void CBatchView::OnUpdateCommandRange(CCmdUI* ui) { m_pageCommands.Update(ui); }

void CBatchView::OnCommandRange(UINT id) { m_pageCommands.Run(id); }

void CBatchView::DocumentsChanged()
{
    // Documents and marks show in every row's brackets and in the page titles.
    UpdateAllItems();
    if (CImageView* view = CImageView::GetShown()) view->OnPageSelectionChanged();
}

bool CBatchView::IsImageViewShown() const { return CImageView::GetShown() != nullptr; }
