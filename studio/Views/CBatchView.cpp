#include "Views/CBatchView.h"

#include <algorithm>
#include <utility>
#include <unordered_set>

#include "CommandIds.h"
#include "Shell/IStudioShell.h"
#include "Dialogs/Files/CExportPageImagesDialog.h"
#include "Dialogs/Files/CPageNumberDialog.h"
#include "Dialogs/Pages/CAssemblingDialog.h"
#include "Dialogs/Pages/CDeletePageDataDialog.h"
#include "Dialogs/Pages/CHeaderFooterDialog.h"
#include "Project/PageDataRules.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/Types.h"
#include "MorvathStudio/ITemplateObject.h"
#include "TemplateGeneration/IDraft.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "Shared/ColumnTextFit.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CMenu.h"
#include "ostra/CPen.h"
#include "ostra/CWaitCursor.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

// Commands of the batch list that have no name in the shared command table.
enum : UINT {
    ID_EXTRACT_IMAGE_OBJECTS = 40127,
    ID_DELETE_PAGE_DATA = 40138,
    ID_IMAGE_OPERATION_FIRST = 40383,
    ID_IMAGE_OPERATION_LAST = 40389,
    ID_CORRECT_ORIENTATION = 40392,
    ID_CHECK_PAGES = 40948,
    ID_UNCHECK_PAGES = 40949,
    ID_REFERENCE_FIRST = 40955,
    ID_REFERENCE_LAST = 41255,
    ID_CHECK_ONLY_SELECTED = 41256,
    ID_EXPORT_PAGE_IMAGES = 41263,
    ID_BATCH_COMMANDS_FIRST = 40127,
    ID_BATCH_COMMANDS_LAST = 41263,
};

// The commands that reach the list even while another pane has the focus.
const UINT RegisteredCommands[] = {ID_DELETE_PAGE_DATA, 40383, 40384, 40385, 40386, 40387, 40388, 40389, ID_PROCESS_PAGES,
    ID_BATCH_DELETE, ID_CORRECT_ORIENTATION, ID_SAVE_AS_REFERENCE, ID_NEXT_PAGE, ID_PREVIOUS_PAGE, ID_NEXT_DOCUMENT,
    ID_PREVIOUS_DOCUMENT, ID_BATCH_OPEN_PAGE, ID_BATCH_GO_TO_PAGE, ID_TRAIN_CLASSIFIER, 0};

// Every command the list carries (the reference range is handled apart).
const UINT BatchCommands[] = {ID_PROCESS_PAGES, ID_PREDICT_TEMPLATE, ID_MATCH_DOCUMENTS, ID_SAVE_AS_REFERENCE,
    ID_TRAIN_CLASSIFIER, ID_CREATE_LAYOUT_NAMES, ID_BATCH_DELETE, ID_CHECK_PAGES, ID_UNCHECK_PAGES,
    ID_CHECK_ONLY_SELECTED, ID_CHECK_FIRST_DRAFT_PAGES, ID_CHECK_ALL_DRAFT_PAGES, ID_NEXT_PAGE, ID_PREVIOUS_PAGE,
    ID_NEXT_DOCUMENT, ID_PREVIOUS_DOCUMENT, ID_BATCH_OPEN_PAGE, ID_BATCH_GO_TO_PAGE, 40383, 40384, 40385, 40386, 40387,
    40388, 40389, ID_EXTRACT_IMAGE_OBJECTS, ID_CORRECT_ORIENTATION, ID_DELETE_PAGE_DATA, ID_ASSEMBLE, ID_DISASSEMBLE,
    ID_HEADER_FOOTER, ID_EXPORT_PAGE_IMAGES};

bool isBatchCommand(UINT id)
{
    return std::find(std::begin(BatchCommands), std::end(BatchCommands), id) != std::end(BatchCommands) ||
           (id >= ID_REFERENCE_FIRST && id <= ID_REFERENCE_LAST);
}

CPageItem* pageRow(CListItem* item)
{
    auto* row = dynamic_cast<CPageItem*>(item);
    if (item != nullptr && row == nullptr) TOBJ_INTERNAL_ERROR();
    return row;
}

CPageItems enginePages(const std::vector<CPageItem*>& rows)
{
    CPageItems pages;
    for (CPageItem* row : rows) pages.Add(CPtr<IPageItem>(row->GetEnginePageItem()));
    return pages;
}

CBatchColumnsLayout& layoutOfKind(bool classifier)
{
    CShellSettings& settings = GetShellSettings();
    return classifier ? settings.ClassBatchColumns : settings.BatchColumns;
}

CImageView* shownImageView()
{
    IStudioShell* shell = GetStudioShell();
    CImageView* view = shell ? shell->GetImageView() : nullptr;
    return view && view->GetSafeHwnd() ? view : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CBatchView, CListItemView)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CBatchView::OnUpdateActive)
    ON_REGISTERED_MESSAGE("WMF_GETPROPPAGES", &CBatchView::OnGetPropPages)
    ON_COMMAND_RANGE(ID_BATCH_COMMANDS_FIRST, ID_BATCH_COMMANDS_LAST, &CBatchView::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BATCH_COMMANDS_FIRST, ID_BATCH_COMMANDS_LAST, &CBatchView::OnUpdateCommandRange)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_WIDE, &CBatchView::OnUpdateIndicator)
END_MESSAGE_MAP()

CBatchView::CBatchView() : CListItemView(&GetBatchViewLayout(), &CBatchView::CompareItems) {}

CBatchView::CBatchView(bool classifier) : CListItemView(&layoutOfKind(classifier), &CBatchView::CompareItems) {}

CBatchView::~CBatchView() = default;

bool CBatchView::Create(CWindow* parent, UINT id)
{
    if (!CListItemView::Create(parent, id)) return false;
    SetWindowText(CMessage("MSG_SH_BATCH_CAPTION").UnicodeStr());
    m_batchAccelerators.Add("IDR_BATCH_LOCAL_ACCELERATORS");
    if (GetStudioShell()) m_commands = std::make_unique<CCommandReceiverRegistration>(this, RegisteredCommands);
    return true;
}

void CBatchView::OnDestroy()
{
    m_batchAccelerators.RemoveAll();
    m_commands.reset();
    CListItemView::OnDestroy();
}

// ---- Binding ----

void CBatchView::SetBatch(CBatch* batch)
{
    if (batch == nullptr) TOBJ_INTERNAL_ERROR();
    m_batch = batch;
    if (!GetSafeHwnd()) return;
    Refill();
    if (GetFocusedItem() == nullptr && GetItemCount() > 0) SelectItem(GetFirstItem());
}

void CBatchView::DetachBatch()
{
    CancelDrag();
    m_checkAnchor = nullptr;
    if (GetSafeHwnd()) {
        CListCtrl::DeleteAllItems();
        Refill();
    }
    m_batch = nullptr;
    if (GetSafeHwnd()) CListCtrl::DeleteAllItems();
}

void CBatchView::Fill()
{
    if (!m_batch) return;
    for (int i = 0; i < m_batch->GetPageItemCount(); i++) InsertItem(m_batch->GetPageItem(i), i);
}

void CBatchView::UpdatePageRow(CPageItem* row)
{
    if (FindItem(row) >= 0) UpdateItem(row);
}

CPageItem* CBatchView::GetFocusedPageRow() const { return pageRow(GetFocusedItem()); }

void CBatchView::ForgetFocusedRow()
{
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
    return m_checkAnchor && FindItem(m_checkAnchor.Ptr()) >= 0 ? m_checkAnchor.Ptr() : nullptr;
}

// ---- Sorting ----

int CBatchView::CompareItems(LPARAM item1, LPARAM item2, LPARAM layout)
{
    if (layout == 0) TOBJ_INTERNAL_ERROR();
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
    for (size_t i = 0; i < order.size(); i++) m_sortMovedRows |= order[i] != static_cast<int>(i);
    return order;
}

void CBatchView::SortAgain()
{
    m_showAfterSort = false;
    try {
        Sort(true);
    } catch (...) {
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
    if (!m_showAfterSort || !moved) return;
    if (!m_batch || !m_batch->HasOpenedPages() || GetItemCount() == 0) return;
    CPageItem* row = pageRow(focused);
    if (row == nullptr || FindItem(row) < 0) row = pageRow(GetFirstItem());
    ShowSelectedPages(row);
}

// ---- Texts and drawing ----

TObj::CUnicodeString CBatchView::GetDisplayText(CListItem* item, const CListColumnInfo& column, int width)
{
    const CUnicodeString text = item->GetColumnText(column.ColumnId);
    if (!column.IsTextOnDemand) return text;
    // A long path keeps its end, the file name, when the column is too narrow for it.
    CClientDC dc(this);
    return FitTextToColumn(text, width, text.Length() + 3, [&dc](const CUnicodeString& s) { return dc.GetTextExtent(s).cx; });
}

bool CBatchView::isLayoutProject() const
{
    const CProject* project = GetCurrentProject();
    return project == nullptr || !project->IsClassifier();
}

int CBatchView::GetColumnIndent(int listColumn)
{
    return isLayoutProject() && listColumn == 0 ? 15 : 0;
}

void CBatchView::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CListItemView::DrawItem(drawItem);
    if (!isLayoutProject() || GetLayout().Columns().IsEmpty() || GetSortColumnId() != BC_Number || !IsSortAscending()) return;
    drawDocumentBrackets(drawItem, pageRow(itemOf(drawItem->itemData)));
}

void CBatchView::drawDocumentBrackets(LPDRAWITEMSTRUCT drawItem, CPageItem* row)
{
    // The cell of list column 0, wherever the user dragged it.
    int left = drawItem->rcItem.left - GetModel().GetScrollX();
    bool found = false;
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
        dc.SelectObject(old);
    };
    if (IsDocumentPresent(matched)) {
        const bool correct = IsDocumentPresent(reference) && reference.FirstPage == matched.FirstPage &&
                             reference.LastPage == matched.LastPage;
        bracket(matched, cell.left + 6, correct ? settings.CorrectMatchedColor : settings.IncorrectMatchedColor);
    }
    if (IsDocumentPresent(reference)) bracket(reference, cell.left + 12, settings.EtalonDocumentColor);
    dc.SelectClipRgn(nullptr);
}

// ---- Check boxes ----

bool CBatchView::GetCheckColumnExtent(int& left, int& right) const
{
    constexpr int TrainingColumn = 6;
    if (GetLayout().Columns().Size() <= TrainingColumn) TOBJ_INTERNAL_ERROR();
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
    if (IsDragging() || !m_batch || !GetCheckColumnExtent(left, right) || point.x <= left || point.x >= right ||
        point.y < GetModel().GetHeaderHeight()) {
        CListItemView::OnLButtonDown(flags, point);
        return;
    }
    // A click on a check box marks pages without changing the selection.
    SetFocus();
    const int row = HitTest(point);
    if (row < 0) return;
    ClickCheckBox(pageRow(GetItemAt(row)), (flags & MK_SHIFT) != 0);
}

void CBatchView::ClickCheckBox(CPageItem* row, bool shift)
{
    if (row == nullptr || !m_batch) return;
    const std::vector<CPageItem*> rows = GetCheckRange(GetRowsInViewOrder(), GetActivePageItem(), row, shift);
    const bool used = !row->GetEnginePageItem()->IsUsedForTraining();
    const CPtr<CPageItem> previous(GetActivePageItem());
    m_checkAnchor = row;
    m_batch->SetUsedForTraining(enginePages(rows), used);
    if (previous) UpdatePageRow(previous.Ptr());
    UpdatePageRow(row);
}

// ---- Dragging pages ----

bool CBatchView::CanDragItem(CListItem*)
{
    if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_SHIFT) & 0x8000)) return false;
    return GetSortColumnId() == BC_Number;
}

bool CBatchView::CanDropItems(const CListItems& items, const CPtr<CListItem>& target, TDropPosition, bool)
{
    std::unordered_set<const CPageItem*> dragged;
    for (const CPtr<CListItem>& item : items) dragged.insert(pageRow(item.Ptr()));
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
    const int anchor = GetDropAnchorPage(GetRowsInViewOrder(), FindItem(target.Ptr()), position == DP_After,
        IsSortAscending(), dragged);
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

void CBatchView::GetSelectedPages(CPageItems& pages) const { pages = enginePages(GetSelectedRows()); }

void CBatchView::GetCheckedPages(CPageItems& pages) const
{
    if (m_batch) m_batch->GetCheckedPageItems(pages);
}

bool CBatchView::usesReferenceDocuments() const
{
    // The image view shows the reference layout (its mode at start) while it is shown.
    return shownImageView() != nullptr;
}

CPageItem* CBatchView::GetNextPage() const
{
    return GetNextRow(GetRowsInViewOrder(), m_batch ? m_batch->GetCurrentPageItem() : nullptr);
}

CPageItem* CBatchView::GetPreviousPage() const
{
    return GetPreviousRow(GetRowsInViewOrder(), m_batch ? m_batch->GetCurrentPageItem() : nullptr);
}

CPageItem* CBatchView::GetNextDocument() const
{
    return ::GetNextDocument(CPageRowIndex(GetRowsInViewOrder()), m_batch ? m_batch->GetCurrentPageItem() : nullptr,
        usesReferenceDocuments());
}

CPageItem* CBatchView::GetPreviousDocument() const
{
    return ::GetPreviousDocument(CPageRowIndex(GetRowsInViewOrder()), m_batch ? m_batch->GetCurrentPageItem() : nullptr,
        usesReferenceDocuments());
}

namespace {

// The first row from the current one on (backward: back from it), excluding it, that holds one
// of the pages.
CPageItem* findPageIn(const std::vector<CPageItem*>& rows, const CPageItem* current, const CPageItems& pages, bool forward)
{
    if (pages.IsEmpty() || rows.empty()) return nullptr;
    std::unordered_set<const IPageItem*> wanted;
    for (const CPtr<IPageItem>& page : pages) wanted.insert(page.Ptr());
    const auto at = std::find(rows.begin(), rows.end(), current);
    if (forward) {
        for (auto it = at == rows.end() ? rows.begin() : std::next(at); it != rows.end(); ++it)
            if (wanted.count((*it)->GetEnginePageItem())) return *it;
    } else {
        for (auto it = at == rows.end() ? rows.rbegin() : std::make_reverse_iterator(at); it != rows.rend(); ++it)
            if (wanted.count((*it)->GetEnginePageItem())) return *it;
    }
    return nullptr;
}

} // namespace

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
    if (row) openAndShow(row);
    return row;
}

CPageItem* CBatchView::GoToPreviousPageIn(const CPageItems& pages)
{
    CPageItem* row = findPageIn(GetRowsInViewOrder(), m_batch ? m_batch->GetCurrentPageItem() : nullptr, pages, false);
    if (row) openAndShow(row);
    return row;
}

// ---- Pages in the image view ----

void CBatchView::OpenPage(CPageItem* row)
{
    if (row == nullptr || !m_batch) return;
    CWaitCursor wait;
    SelectItem(row);
    ShowSelectedPages(row);
}

void CBatchView::openAndShow(CPageItem* row)
{
    // The objects tree's current object is shown on the page once the image view can select it.
    OpenPage(row);
}

void CBatchView::ShowSelectedPages(CPageItem* current)
{
    if (!m_batch) return;
    const std::vector<CPageItem*> rows = GetSelectedRows();
    CImageView* view = shownImageView();
    if (rows.empty()) {
        if (view) view->Clear();
        m_batch->CloseAllPages();
        return;
    }
    if (current == nullptr || std::find(rows.begin(), rows.end(), current) == rows.end()) current = rows.front();
    CArray<CPtr<IPage>> pages;
    IPage* shown = nullptr;
    for (CPageItem* row : rows) {
        IPage* page = m_batch->GetPageObject(row->GetEnginePageItem())->GetEnginePage();
        pages.Add(CPtr<IPage>(page));
        if (row == current) shown = page;
    }
    m_batch->SetCurrentPage(m_batch->FindPageObject(current->GetEnginePageItem()));
    if (view) view->SetPages(pages, shown);
}

void CBatchView::OnActivateItem(CListItem* item)
{
    CPageItem* row = pageRow(item);
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    openAndShow(row);
}

void CBatchView::DeleteItems(const CListItems& items)
{
    if (items.IsEmpty()) TOBJ_INTERNAL_ERROR();
    if (!m_batch) return;
    CPageItems pages;
    for (const CPtr<CListItem>& item : items) pages.Add(CPtr<IPageItem>(pageRow(item.Ptr())->GetEnginePageItem()));
    m_batch->DeletePages(pages);
}

// ---- Messages ----

bool CBatchView::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYDOWN && msg->message <= WM_KEYLAST && msg->hwnd == GetSafeHwnd() &&
        m_batchAccelerators.TranslateAccelerator(this, msg))
        return true;
    return CListItemView::PreTranslateMessage(msg);
}

LRESULT CBatchView::OnUpdateActive(WPARAM, LPARAM)
{
    CProject* project = GetCurrentProject();
    if (project == nullptr || !m_batch) return 0;
    if (CPageItem* row = GetFocusedPageRow()) project->SetCurrentPresentation(row);
    else project->SetCurrentPresentation(m_batch.Ptr());
    return 1;
}

LRESULT CBatchView::OnGetPropPages(WPARAM wParam, LPARAM)
{
    auto* out = reinterpret_cast<CPropertyPresentation**>(wParam);
    if (out == nullptr) return 0;
    CPageItem* focused = GetFocusedPageRow();
    if (GetSelectedCount() > 0 && focused) *out = focused;
    else *out = m_batch.Ptr();
    return 1;
}

CUnicodeString CBatchView::GetStatusText() const
{
    return CMessage("MSG_INDICATOR_MASK")
        .SubstParam(CUnicodeString::FromInt(GetSelectedCount()), CUnicodeString::FromInt(GetItemCount()));
}

void CBatchView::OnUpdateIndicator(CCmdUI* ui) { ui->SetText(GetStatusText()); }

// ---- Commands ----

void CBatchView::setCheckedExactly(const CPageItems& wanted)
{
    CPageItems checked, toSet, toClear;
    GetCheckedPages(checked);
    SplitCheckedChange(checked, wanted, toSet, toClear);
    m_batch->SetUsedForTraining(toSet, true);
    m_batch->SetUsedForTraining(toClear, false);
}

void CBatchView::removeDocumentAssembling()
{
    CPageItems pages;
    GetSelectedPages(pages);
    m_batch->GetEngineBatch()->RemoveDocumentAssembling(pages);
    documentsChanged();
}

void CBatchView::documentsChanged()
{
    // Documents and marks show in every row's brackets and in the page titles.
    UpdateAllItems();
    if (CImageView* view = shownImageView()) view->OnPageSelectionChanged();
}

void CBatchView::deletePageData(const CPageItems& pages)
{
    CDeletePageDataDialog dialog(GetShellWindow());
    if (dialog.DoModal() != IDOK || dialog.GetKinds() == 0) return;
    m_batch->DeletePageData(pages, dialog.GetKinds());
    // The draft boxes marked on those pages may be gone: the draft lists show them afresh.
    if (IStudioShell* shell = GetStudioShell(); shell && IsShellInTrainingMode())
        if (CTrainingView* training = shell->GetTrainingView()) training->SetRedrawNeeded();
}

void CBatchView::assembleDocuments(const CPageItems& pages)
{
    CAssemblingDialog dialog(GetShellWindow(), pages.Size());
    if (dialog.DoModal() != IDOK) return;
    AssemblePages(*m_batch->GetEngineBatch(), pages, dialog.IsByPageCount(), dialog.GetPagesPerDocument(),
        dialog.KeepHeaders(), dialog.KeepFooters());
    documentsChanged();
}

void CBatchView::editHeaderFooterMarks(const CPageItems& pages)
{
    const CHeaderFooterPages edges = GetHeaderFooterPages(pages);
    CHeaderFooterDialog dialog(GetShellWindow(), edges.HeaderState, edges.FooterState);
    if (dialog.DoModal() != IDOK) return;
    if (ApplyHeaderFooterStates(*m_batch->GetEngineBatch(), edges, dialog.GetHeaderState(), dialog.GetFooterState()))
        documentsChanged();
}

bool CBatchView::hasChecked() const
{
    CPageItems checked;
    GetCheckedPages(checked);
    return !checked.IsEmpty();
}

bool CBatchView::CanTrainOnCheckedPages() const { return IsShellInTrainingMode() && draftsPresent() && hasChecked(); }

bool CBatchView::draftsPresent() const
{
    const CProject* project = GetCurrentProject();
    const TemplateGeneration::IDraftSet* drafts = project ? project->GetEngineProject()->GetDraftSet() : nullptr;
    if (drafts == nullptr) return false;
    const TemplateGeneration::IDraftElements* fields = drafts->GetFieldDrafts();
    const TemplateGeneration::IDraftElements* references = drafts->GetReferenceDrafts();
    if (fields == nullptr || references == nullptr) TOBJ_INTERNAL_ERROR();
    return fields->GetCount() > 0 || references->GetCount() > 0;
}

bool CBatchView::isCommandEnabled(UINT id) const
{
    const bool training = IsShellInTrainingMode();
    const CProject* project = GetCurrentProject();
    const bool classifier = project && project->IsClassifier();
    const bool selected = GetSelectedCount() > 0;
    auto anySelected = [&](auto test) {
        for (const CPageItem* row : GetSelectedRows())
            if (test(row->GetEnginePageItem())) return true;
        return false;
    };
    if (id >= ID_REFERENCE_FIRST && id <= ID_REFERENCE_LAST) {
        ITemplateObject* object = nullptr;
        return selected && project && GetReferenceChoice(GetReferenceChoices(*project->GetEngineProject()), id, object);
    }
    switch (id) {
    case ID_PROCESS_PAGES: return training ? CanTrainOnCheckedPages() : selected;
    case ID_PREDICT_TEMPLATE: return CanTrainOnCheckedPages();
    case ID_MATCH_DOCUMENTS: return selected && !classifier && !training;
    case ID_SAVE_AS_REFERENCE: return selected && !training;
    case ID_TRAIN_CLASSIFIER: return classifier && hasChecked();
    case ID_CREATE_LAYOUT_NAMES: return classifier && selected && !training;
    case ID_CHECK_FIRST_DRAFT_PAGES:
    case ID_CHECK_ALL_DRAFT_PAGES: return GetItemCount() > 0 && draftsPresent();
    case ID_NEXT_PAGE: return GetNextPage() != nullptr;
    case ID_PREVIOUS_PAGE: return GetPreviousPage() != nullptr;
    case ID_NEXT_DOCUMENT: return GetNextDocument() != nullptr;
    case ID_PREVIOUS_DOCUMENT: return GetPreviousDocument() != nullptr;
    case ID_BATCH_OPEN_PAGE: return GetSelectedCount() == 1;
    case ID_BATCH_GO_TO_PAGE: return GetItemCount() > 0;
    case ID_ASSEMBLE: return !classifier && selected && !training;
    case ID_DISASSEMBLE:
        return !classifier && !training && anySelected([](const IPageItem* page) { return page->GetReferencePageType() != -1; });
    case ID_HEADER_FOOTER: {
        if (classifier || training || !selected) return false;
        CPageItems pages;
        GetSelectedPages(pages);
        return HasDocumentEdgePage(pages);
    }
    default: return selected;
    }
}

bool CBatchView::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // The command range of the list holds other panes' commands too: those pass by untouched.
    const UINT command = code == CN_UPDATE_COMMAND_UI ? static_cast<CCmdUI*>(extra)->GetId() : (id & 0xffff);
    if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && command >= ID_BATCH_COMMANDS_FIRST &&
        command <= ID_BATCH_COMMANDS_LAST && !isBatchCommand(command))
        return false;
    return CListItemView::OnCmdMsg(id, code, extra, handlerInfo);
}

void CBatchView::OnUpdateCommandRange(CCmdUI* ui)
{
    const UINT id = ui->GetId();
    if (id == ID_PROCESS_PAGES) {
        const CProject* project = GetCurrentProject();
        const char* key = IsShellInTrainingMode() ? "MSG_SH_GENERATE"
                          : project && project->IsClassifier() ? "MSG_SH_CLASSIFY"
                                                               : "MSG_SH_MATCH";
        ui->SetText(CMessage(key).UnicodeStr());
    }
    ui->Enable(m_batch && isCommandEnabled(id));
    if (id >= ID_REFERENCE_FIRST && id <= ID_REFERENCE_LAST) {
        // A check on the object every selected page references already.
        const CProject* project = GetCurrentProject();
        ITemplateObject* object = nullptr;
        CPageItems selected;
        GetSelectedPages(selected);
        ui->SetCheck(project && GetReferenceChoice(GetReferenceChoices(*project->GetEngineProject()), id, object) &&
                     DoAllPagesReference(selected, object));
    }
}

void CBatchView::OnCommandRange(UINT id)
{
    if (!m_batch || !isCommandEnabled(id)) return;
    runCommand(id);
}

void CBatchView::runCommand(UINT id)
{
    CPageItems selected;
    GetSelectedPages(selected);
    switch (id) {
    case ID_BATCH_DELETE: OnEditClear(); return;
    case ID_CHECK_PAGES: m_batch->SetUsedForTraining(selected, true); return;
    case ID_UNCHECK_PAGES: m_batch->SetUsedForTraining(selected, false); return;
    case ID_CHECK_ONLY_SELECTED: setCheckedExactly(selected); return;
    case ID_NEXT_PAGE: openAndShow(GetNextPage()); return;
    case ID_PREVIOUS_PAGE: openAndShow(GetPreviousPage()); return;
    case ID_NEXT_DOCUMENT: openAndShow(GetNextDocument()); return;
    case ID_PREVIOUS_DOCUMENT: openAndShow(GetPreviousDocument()); return;
    case ID_BATCH_OPEN_PAGE: OnActivateItem(GetItemAt(CListCtrl::GetNextItem(-1, LVNI_SELECTED))); return;
    case ID_DISASSEMBLE: removeDocumentAssembling(); return;
    case ID_EXTRACT_IMAGE_OBJECTS: m_batch->ExtractImageObjects(selected); return;
    case ID_CORRECT_ORIENTATION: m_batch->CorrectOrientation(selected); return;
    case ID_DELETE_PAGE_DATA: deletePageData(selected); return;
    case ID_ASSEMBLE: assembleDocuments(selected); return;
    case ID_HEADER_FOOTER: editHeaderFooterMarks(selected); return;
    case ID_PROCESS_PAGES:
        if (IsShellInTrainingMode()) return runTrainingCommand(id, selected);
        if (GetCurrentProject()->IsClassifier()) {
            const CPageItems sorted = CBatch::SortedByPageNumber(selected);
            ClassifyPages(sorted);
            if (shownImageView()) ShowSelectedPages(m_batch->FindPageItem(sorted[0].Ptr()));
            return;
        }
        matchPages(selected, false);
        return;
    case ID_TRAIN_CLASSIFIER: TrainClassifier(); return;
    case ID_PREDICT_TEMPLATE:
    case ID_CHECK_FIRST_DRAFT_PAGES:
    case ID_CHECK_ALL_DRAFT_PAGES: return runTrainingCommand(id, selected);
    case ID_MATCH_DOCUMENTS:
        matchPages(WidenToReferenceDocuments(CPageRowIndex(GetRowsInViewOrder()), GetSelectedRows()), true);
        return;
    case ID_EXPORT_PAGE_IMAGES:
        CExportPageImagesDialog::Run(this, *m_batch, selected);
        return;
    case ID_CREATE_LAYOUT_NAMES:
        m_batch->CreatePraxelNames(selected);
        return;
    case ID_BATCH_GO_TO_PAGE: goToPage(); return;
    case ID_SAVE_AS_REFERENCE:
        m_batch->SaveMatchedLayoutToReferenceLayout(selected);
        if (shownImageView()) ShowSelectedPages(GetFocusedPageRow());
        return;
    default:
        if (id >= ID_REFERENCE_FIRST && id <= ID_REFERENCE_LAST) {
            SetReferenceForPages(id, selected);
            return;
        }
        if (id >= ID_IMAGE_OPERATION_FIRST && id <= ID_IMAGE_OPERATION_LAST) {
            m_batch->ProcessImageOperation(selected, static_cast<int>(id - ID_IMAGE_OPERATION_FIRST));
            // The pages' images changed: the image view shows them afresh.
            if (shownImageView()) ShowSelectedPages(GetFocusedPageRow());
            return;
        }
        break;
    }
    // Every command of the list's table has its case above.
    TOBJ_INTERNAL_ERROR();
}

void CBatchView::goToPage()
{
    const std::vector<CPageItem*> rows = GetRowsInViewOrder();
    if (rows.empty()) return;
    CArray<int> numbers;
    for (const CPageItem* row : rows) numbers.Add(row->GetEnginePageItem()->GetPageNumber());
    const CPageItem* current = m_batch->GetCurrentPageItem();
    CPageNumberDialog dialog(numbers, current ? current->GetEnginePageItem()->GetPageNumber() : numbers[0]);
    dialog.Create();
    if (dialog.DoModal() != IDOK) return;
    if (CPageItem* row = CPageRowIndex(rows).Find(dialog.GetPageNumber())) openAndShow(row);
}

void CBatchView::matchPages(const CPageItems& pages, bool documents)
{
    if (pages.IsEmpty()) return;
    const CPageItems sorted = CBatch::SortedByPageNumber(pages);
    if (documents) m_batch->MatchTemplate(sorted);
    else m_batch->MatchAlternative(sorted, -1);
    // The selected pages come back into the image view with their results, the first matched
    // page current.
    if (shownImageView()) ShowSelectedPages(m_batch->FindPageItem(sorted[0].Ptr()));
}

namespace {
CClassificationTreePres& classifierTree()
{
    CProject* project = GetCurrentProject();
    auto* tree = project && project->IsClassifier() ? dynamic_cast<CClassificationTreePres*>(project->GetObjectTree()) : nullptr;
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    return *tree;
}
} // namespace

bool CBatchView::AskTrainClassifier()
{
    const IClassificationTree* tree = classifierTree().GetClassificationTree();
    const IAutoClassifier* classifier = tree->GetAutoClassifier();
    if (tree->GetClassificationMode() == CM_Tree || (classifier && classifier->IsTrained())) return false;
    return MessageBoxW(CMessage("MSG_SH_ASK_TRAIN_CLASSIFIER_NOW").UnicodeStr(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CBatchView::TrainClassifier()
{
    const IClassificationTree* tree = classifierTree().GetClassificationTree();
    const ITemplateObjects* names = tree->GetPraxelNames()->GetItems();
    const IAutoClassifierProfileSettings* profile = tree->GetProfile();
    CPageItems checked;
    GetCheckedPages(checked);
    if (names == nullptr || names->GetCount() == 0)
        MessageBoxW(CMessage("MSG_SH_CANT_TRAIN_WITHOUT_PXNAMES").UnicodeStr(), MB_ICONEXCLAMATION);
    else if (profile == nullptr || profile->GetFirstProfile() == nullptr)
        MessageBoxW(CMessage("MSG_SH_CANT_TRAIN_WITHOUT_PROFILE").UnicodeStr(), 0);
    else if (checked.IsEmpty())
        MessageBoxW(CMessage("MSG_SH_TRAIN_CLASSIFIER_NO_PAGES_CHECKED").UnicodeStr(), 0);
    else
        m_batch->TrainAutoClassifier(checked, true);
}

void CBatchView::ClassifyPages(const CPageItems& pages)
{
    CClassificationTreePres& tree = classifierTree();
    const bool trained = AskTrainClassifier();
    if (trained) TrainClassifier();
    if (!tree.CheckCanUseClassifier(CMessage("MSG_SH_CANT_CLASSIFY_PAGES").UnicodeStr())) return;
    // The training's lines stay above the classification's.
    m_batch->ClassifyPages(pages, !trained);
}

void CBatchView::SetReferenceForPages(UINT id, const CPageItems& pages)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    const CProject* project = GetCurrentProject();
    ITemplateObject* object = nullptr;
    if (project == nullptr || !m_batch || !GetReferenceChoice(GetReferenceChoices(*project->GetEngineProject()), id, object))
        TOBJ_INTERNAL_ERROR();
    m_batch->GetEngineBatch()->SetReferenceObject(pages, object);
    for (const CPtr<IPageItem>& page : pages) m_batch->UpdatePageRow(page.Ptr());
}

void CBatchView::PrepareMenu(CMenu& menu)
{
    const CProject* project = GetCurrentProject();
    if (GetSelectedCount() == 0 || !menu.ContainsItem(ID_SET_REFERENCE) || IsShellInTrainingMode() || !project) return;
    int placeholder = -1;
    for (int i = 0; i < menu.GetMenuItemCount(); i++)
        if (menu.GetMenuItemID(i) == static_cast<int>(ID_SET_REFERENCE)) placeholder = i;
    if (placeholder < 0) return;
    auto popup = std::make_unique<CMenu>();
    if (!popup->CreatePopupMenu()) return;
    popup->InsertItem(-1, ID_REFERENCE_NONE, CMessage("MSG_SH_CLASSIFICATION_RESULT_NONE").UnicodeStr(), MF_CHECKABLE);
    popup->InsertSeparator(-1);
    const std::vector<ITemplateObject*> choices = GetReferenceChoices(*project->GetEngineProject());
    for (size_t i = 0; i < choices.size(); i++)
        popup->InsertItem(-1, ID_REFERENCE_FIRST_OBJECT + static_cast<UINT>(i), ShortenForMenu(choices[i]->GetName()), MF_CHECKABLE);
    const char* title = project->IsClassifier() ? "MSG_SH_SET_REFERENCE_CLASS" : "MSG_SH_SET_REFERENCE_PRAXEL_NAME";
    if (!menu.InsertSubMenu(placeholder + 1, popup.get(), CMessage(title).UnicodeStr())) return;
    menu.RemoveAt(placeholder);
    m_referencePopup = std::move(popup);
}
