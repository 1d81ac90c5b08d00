/*
 * Keeps an engine batch, its list rows, its opened page objects and the views in step. Rows and
 * page objects are each held in an owning list and found through a map of bare pointers keyed by
 * engine page item, so list and map must change together. Page commands sort the pages where order
 * matters, raise the operation flag, lock the image view, call the engine and then refresh what is
 * shown. While the engine works it reports back through the progress callback, and those handlers
 * update or remove rows and page objects. Page objects are made on first request.
 */
#include "Project/CBatch.h"

#include <algorithm>

#include "Project/CImageViewUpdateLock.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatchProcess.h"
#include "Project/CClassificationLog.h"
#include "Project/CProject.h"
#include "Project/PageDataRules.h"
#include "Project/PageListTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// One flag for all batches, so an operation on one batch also keeps operations on another from
// starting.
bool batchOperationRunning = false;
// Stays null until SetBatchHost is called, so each use here tests it first.
IBatchHost* batchHost = nullptr;

} // namespace

void SetBatchHost(IBatchHost* host) { batchHost = host; }
IBatchHost* GetBatchHost() { return batchHost; }

// Guards do not nest: a second one throws while the first lives. Since its constructor did not
// finish, its destructor does not run, and the flag of the outer operation stays set. A method
// that holds a guard must therefore not call another that takes one.
CBatchOperationGuard::CBatchOperationGuard()
{
    if (batchOperationRunning) ThrowUserException();
    batchOperationRunning = true;
}

CBatchOperationGuard::~CBatchOperationGuard() { batchOperationRunning = false; }

bool CBatchOperationGuard::IsActive() { return batchOperationRunning; }

CBatch::CBatch(IBatch* batch) : m_batch(batch)
{
    TOBJ_PRESUME(batch != nullptr);
    RebuildPageItems();
    // Registered last, so that a report from the engine finds the rows already built.
    m_batch->SetProgressCallback(this);
}

// Takes back the bare pointers given to the engine, those of the page objects and of the batch
// itself, so that no later report reaches a destroyed object.
CBatch::~CBatch()
{
    for (const CPtr<CPage>& page : m_pages) page->GetEnginePage()->SetAnalysisCallback(nullptr);
    if (m_batch) m_batch->SetProgressCallback(nullptr);
}

void CBatch::AttachView(IBatchList* view)
{
    TOBJ_PRESUME(view != nullptr);
    // Stored before SetBatch, so that whatever the view asks of the batch while filling itself
    // already finds the view attached.
    m_view = view;
    view->SetBatch(this);
}

void CBatch::DetachView()
{
    // Only a view that was attached is emptied: opening can fail before the views exist.
    if (m_view == nullptr) return;
    IBatchList* view = m_view;
    // Cleared before the view is emptied, so that row updates arriving meanwhile are dropped
    // instead of reaching a view that is letting go.
    m_view = nullptr;
    view->DetachBatch();
}

// ---- Rows ----

void CBatch::RebuildPageItems()
{
    m_rows.clear();
    m_rowsByItem.clear();
    const IPageItems* items = m_batch->GetPageItems();
    TOBJ_PRESUME(items != nullptr);
    const int count = items->GetCount();
    m_rows.reserve(count);
    m_rowsByItem.reserve(count);
    for (int i = 0; i < count; i++) {
        // This pointer holds the row for one pass of the loop only. The row lives on if it has
        // been put in m_rows by then, which is what AddPageItem does.
        CPtr<CPageItem> row(new CPageItem(items->GetItem(i)));
        row->AttachToBatch(*this);
    }
}

// m_rows keeps the row alive, while m_rowsByItem only points to it. The key is the engine item,
// not the page number, so renumbering leaves the map valid.
void CBatch::AddPageItem(CPageItem* row)
{
    TOBJ_PRESUME(row != nullptr);
    m_rows.emplace_back(row);
    m_rowsByItem[row->GetEnginePageItem()] = row;
}

void CBatch::RemovePageItem(CPageItem* row)
{
    auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const CPtr<CPageItem>& r) { return r.Ptr() == row; });
    if (found == m_rows.end()) TOBJ_INTERNAL_ERROR();
    // The map entry goes first because its key is read from the row, and erasing from m_rows may
    // release the last reference. A caller that needs the row afterwards must hold its own.
    m_rowsByItem.erase(row->GetEnginePageItem());
    m_rows.erase(found);
}

CPageItem* CBatch::FindPageItem(const IPageItem* item) const
{
    auto found = m_rowsByItem.find(item);
    return found == m_rowsByItem.end() ? nullptr : found->second;
}

void CBatch::UpdatePageRow(const IPageItem* item)
{
    if (m_view == nullptr) return;
    if (CPageItem* row = FindPageItem(item)) m_view->UpdatePageRow(row);
}

// ---- Page objects ----

CPage* CBatch::OpenPageObject(IPage* page)
{
    TOBJ_PRESUME(page != nullptr);
    // The row must exist before its page can be opened. There is no test for a page already open:
    // GetPageObject makes it, and a direct second call would add a second object and redirect the
    // map to it.
    CPageItem* row = FindPageItem(page->GetPageItem());
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    CPtr<CPage> opened(new CPage);
    opened->Attach(row, page);
    // The page object hears its page's analysis for as long as the batch keeps it.
    page->SetAnalysisCallback(opened.Ptr());
    m_pages.push_back(opened);
    m_pagesByItem[row->GetEnginePageItem()] = opened.Ptr();
    return opened.Ptr();
}

void CBatch::OpenAllPages()
{
    TOBJ_PRESUME(m_pages.empty());
    const IPageItems* items = m_batch->GetPageItems();
    TOBJ_PRESUME(items != nullptr);
    for (int i = 0; i < items->GetCount(); i++) GetPageObject(items->GetItem(i));
}

CPage* CBatch::FindPageObject(const IPageItem* item) const
{
    auto found = m_pagesByItem.find(item);
    return found == m_pagesByItem.end() ? nullptr : found->second;
}

// Returns the object already open for the item, or opens one. Repeated calls thus give the same
// object until it is dropped or forgotten.
CPage* CBatch::GetPageObject(IPageItem* item)
{
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    if (CPage* page = FindPageObject(item)) return page;
    IPage* page = m_batch->GetPage(item);
    if (page == nullptr) TOBJ_INTERNAL_ERROR();
    return OpenPageObject(page);
}

void CBatch::CloseAllPages()
{
    // The image view lets go of its pages before the page objects behind them are released. With
    // no image view shown, only the release is left to do.
    if (IMatchingViews* views = GetMatchingViews(); views && views->IsImageViewShown()) {
        ClosePage();
        views->ClearPages();
        views->HideImageView();
    }
    ForgetPageObjects();
}

void CBatch::OpenPageInImageView(IPageItem* item)
{
    if (m_rows.empty() || item == nullptr) return;
    SetCurrentPage(GetPageObject(item));
    ShowPagesInImageView(item);
}

void CBatch::ForgetPageObjects()
{
    // Points into m_pages, so it is cleared before the objects go. No Save is called in this
    // method: changes to be kept need SaveModifiedPages first.
    m_currentPage = nullptr;
    for (const CPtr<CPage>& page : m_pages) page->GetEnginePage()->SetAnalysisCallback(nullptr);
    if (!m_pages.empty()) m_batch->CloseOpenPage();
    m_pagesByItem.clear();
    m_pages.clear();
}

void CBatch::SaveModifiedPages()
{
    for (const CPtr<CPage>& page : m_pages) page->Save();
}

// Forgets a single page object, and does nothing for a page never opened. The erase from m_pages
// comes last because it may destroy the object that the lines before it still use.
void CBatch::dropPageObject(const IPageItem* item)
{
    CPage* page = FindPageObject(item);
    if (page == nullptr) return;
    if (page == m_currentPage) m_currentPage = nullptr;
    page->GetEnginePage()->SetAnalysisCallback(nullptr);
    m_pagesByItem.erase(item);
    m_pages.erase(std::find_if(m_pages.begin(), m_pages.end(), [&](const CPtr<CPage>& p) { return p.Ptr() == page; }));
}

// ---- Batch commands ----

CPageItems CBatch::SortedByPageNumber(const CPageItems& pages)
{
    // Sorts a copy, so the caller's pages keep their order: 7, 2, 5 comes back as 2, 5, 7.
    std::vector<CPtr<IPageItem>> sorted(pages.GetPtr(), pages.GetPtr() + pages.Size());
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const CPtr<IPageItem>& a, const CPtr<IPageItem>& b) { return a->GetPageNumber() < b->GetPageNumber(); });
    CPageItems result;
    for (const CPtr<IPageItem>& item : sorted) result.Add(item);
    return result;
}

std::vector<CPageItem*> CBatch::rowsInViewOrder() const
{
    // With a view the order is the one the user sees, whatever column it is sorted by; without one
    // it is by page number.
    if (m_view) return m_view->GetRowsInViewOrder();
    std::vector<CPageItem*> rows;
    for (const CPtr<CPageItem>& row : m_rows) rows.push_back(row.Ptr());
    std::stable_sort(rows.begin(), rows.end(), [](const CPageItem* a, const CPageItem* b) {
        return a->GetEnginePageItem()->GetPageNumber() < b->GetEnginePageItem()->GetPageNumber();
    });
    return rows;
}

// Picks the nearest row above the shown page that survives. With rows 1 to 5, page 4 shown and 3
// and 4 deleted, the result is 2; if 1 and 2 go while 2 is shown, nothing is left above and the
// result is null. A shown page that is not deleted is returned as it is. One missing from the rows
// starts the search at the end of the list.
IPageItem* PageShownAfterDeletion(const std::vector<CPageItem*>& rows, IPageItem* shown,
    const std::function<bool(const IPageItem*)>& isDeleted)
{
    if (shown == nullptr || !isDeleted(shown)) return shown;
    auto at = std::find_if(rows.begin(), rows.end(), [&](const CPageItem* row) { return row->GetEnginePageItem() == shown; });
    while (at != rows.begin()) {
        --at;
        if (!isDeleted((*at)->GetEnginePageItem())) return (*at)->GetEnginePageItem();
    }
    return nullptr;
}

bool CBatch::DeletePages(const CPageItems& pages)
{
    TOBJ_PRESUME(!pages.IsEmpty());
    // Any answer but Yes leaves here, before anything has been closed or changed.
    if (ShowMessage(CMessage("MSG_SH_DELETE_PAGES_CONFIRM").SubstParam(FormatPageNumberList(pages, 90)),
            MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    // An open page sheet would write its comment to a page that no longer exists.
    if (batchHost) batchHost->ClosePagePropertySheets();
    auto isDeleted = [&](const IPageItem* item) {
        for (int i = 0; i < pages.Size(); i++)
            if (pages[i].Ptr() == item) return true;
        return false;
    };
    if (m_view) {
        // The focused row is given up while it still exists, since the deletion below removes it.
        if (CPageItem* focused = m_view->GetFocusedPageRow(); focused && isDeleted(focused->GetEnginePageItem()))
            m_view->ForgetFocusedRow();
        m_view->CancelDrag();
    }
    m_currentPage = nullptr;
    IMatchingViews* views = GetMatchingViews();
    const bool shown = views && views->IsImageViewShown();
    // Worked out before the deletion, while the deleted rows still mark the place in the list. The
    // counted pointer keeps the chosen item alive until it is shown.
    const CPtr<IPageItem> showAfterwards(shown ? PageShownAfterDeletion(rowsInViewOrder(), views->GetShownPageItem(), isDeleted) : nullptr);
    const CPageItems sorted = SortedByPageNumber(pages);
    // Throws if another operation is running, before the engine has deleted anything.
    CBatchOperationGuard guard;
    CBatchProcess process(CMessage("MSG_SH_DELETING_PAGES").UnicodeStr(), TBatchProcessKind::Pages);
    {
        // The block ends the lock before the image view is filled again below.
        CImageViewUpdateLock lock;
        // The engine reports each deleted page through OnPageDeleted, which removes its row and
        // takes the page out of the image view.
        m_batch->DeletePages(sorted);
        ResetPageView();
    }
    // The pages left are numbered anew: the image view shows them again.
    if (shown) ShowPagesInImageView(showAfterwards);
    return true;
}

void CBatch::RenumberPages(const CPageItems& pages, int position)
{
    CImageViewUpdateLock lock;
    m_currentPage = nullptr;
    TOBJ_PRESUME(!pages.IsEmpty());
    // Sorted by the old numbers, before MovePages changes them.
    const CPageItems sorted = SortedByPageNumber(pages);
    ResetPageView();
    if (batchHost) batchHost->ClosePagePropertySheets();
    CBatchOperationGuard guard;
    CBatchProcess process(CMessage("MSG_SH_RENUMBERING_PAGES").UnicodeStr(), TBatchProcessKind::Pages);
    m_batch->MovePages(sorted, position);
    // The open page objects are put in the order of the new numbers. Their map needs no change,
    // being keyed by item.
    std::stable_sort(m_pages.begin(), m_pages.end(), [](const CPtr<CPage>& a, const CPtr<CPage>& b) {
        return a->GetPageItem()->GetEnginePageItem()->GetPageNumber() < b->GetPageItem()->GetEnginePageItem()->GetPageNumber();
    });
    if (m_view) {
        // Rows take up their new numbers before the list is sorted again.
        m_view->UpdateAllPageRows();
        m_view->SortAgain();
    }
    // The image view knew the pages by their old numbers: it shows the batch again from its start.
    if (IMatchingViews* views = GetMatchingViews(); views && views->IsImageViewShown()) ShowPagesInImageView(nullptr);
}

void CBatch::SaveMatchedLayoutToReferenceLayout(const CPageItems& pages)
{
    runPageOperation("MSG_SH_SAVING_MATCHED_AS_REFERENCE", pages,
        [&](const CPageItems& sorted) { m_batch->SaveMatchedLayoutToReferenceLayout(sorted); });
}

void CBatch::ProcessImageOperation(const CPageItems& pages, int operation)
{
    TOBJ_PRESUME(operation >= 0 && operation <= 7);
    runPageOperation("MSG_SH_PROCESSING_PAGE_IMAGES", pages,
        [&](const CPageItems& sorted) { m_batch->ProcessImageOperation(sorted, operation); });
    // The pages' images render again and their layers are built on the new images.
    IMatchingViews* views = GetMatchingViews();
    // Runs after the operation has ended, its guard and lock already released.
    if (views && views->IsImageViewShown()) views->OnPagesChanged(pages);
}

// The common frame of operations that change pages without adding or removing any. The operation
// receives the pages in ascending order. If it throws, the inner block still lowers the flag and
// releases the lock, but the rows are not refreshed.
void CBatch::runPageOperation(const char* captionKey, const CPageItems& pages,
    const std::function<void(const CPageItems&)>& operation)
{
    TOBJ_PRESUME(!pages.IsEmpty());
    if (m_view) m_view->CancelDrag();
    {
        CBatchOperationGuard guard;
        CImageViewUpdateLock lock;
        CBatchProcess process(CMessage(captionKey).UnicodeStr(), TBatchProcessKind::Pages);
        operation(SortedByPageNumber(pages));
    }
    if (m_view) m_view->UpdateAllPageRows();
}

void CBatch::SetUsedForTraining(const CPageItems& pages, bool used)
{
    if (pages.IsEmpty()) return;
    m_batch->SetUsedForTraining(pages, used);
    for (const CPtr<IPageItem>& page : pages) UpdatePageRow(page.Ptr());
}

// Adds to whatever `pages` already holds, in the order of m_rows. The check mark is read from the
// engine item, so no view is needed.
void CBatch::GetCheckedPageItems(CPageItems& pages) const
{
    for (const CPtr<CPageItem>& row : m_rows)
        if (row->GetEnginePageItem()->IsUsedForTraining()) pages.Add(CPtr<IPageItem>(row->GetEnginePageItem()));
}

void CBatch::DeletePageData(const CPageItems& pages, int kinds)
{
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    {
        // The process ends with this block, while the guard and the lock last until the refresh is
        // done.
        CBatchProcess process(CMessage("MSG_SH_DELETING_PAGE_DATA").UnicodeStr(), TBatchProcessKind::Pages);
        m_batch->DeletePageData(pages, kinds);
    }
    RefreshPages(pages, kinds);
}

void CBatch::ExtractImageObjects(const CPageItems& pages)
{
    TOBJ_PRESUME(!pages.IsEmpty());
    CProject* project = GetCurrentProject();
    if (project == nullptr) TOBJ_INTERNAL_ERROR();
    IProject* engine = project->GetEngineProject();
    IPreRecognitionParams* params = nullptr;
    // The settings come from the classification tree in a classifier project and from the template
    // in any other. They are looked up before the guard is taken, so a project without them fails
    // with nothing started.
    if (project->IsClassifier()) {
        IClassificationTree* tree = engine->GetClassificationTree();
        params = tree ? tree->GetPreRecognitionParams() : nullptr;
    } else {
        ITemplate* layout = engine->GetTemplate();
        params = layout ? layout->GetPreRecognitionParams() : nullptr;
    }
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    const CPageItems sorted = SortedByPageNumber(pages);
    {
        CBatchOperationGuard guard;
        CImageViewUpdateLock lock;
        if (m_view) m_view->CancelDrag();
        CBatchProcess process(CMessage("MSG_SH_EXTRACTING_IMAGE_OBJECTS").UnicodeStr(), TBatchProcessKind::Pages);
        m_batch->ExtractImageObjects(sorted, params->GetRecognitionObject(), params->GetPrerecognitionArea(),
            params->GetExtract2DBarcodes());
    }
    RefreshPages(sorted, PDK_ImageObjects);
}

// Rows are redrawn in any case; in a shown image view only the layers that belong to `kinds` are
// refreshed.
void CBatch::RefreshPages(const CPageItems& pages, int kinds)
{
    for (const CPtr<IPageItem>& page : pages) UpdatePageRow(page.Ptr());
    IMatchingViews* views = GetMatchingViews();
    if (views && views->IsImageViewShown()) views->RefreshPages(pages, GetLayersOfPageDataKinds(kinds));
}

void CBatch::ResetPageView()
{
    if (IMatchingViews* views = GetMatchingViews()) views->ShowClassificationLogView(false);
    ClosePage();
}

void CBatch::ShowPagesInImageView(IPageItem* show)
{
    IMatchingViews* views = GetMatchingViews();
    if (views == nullptr) TOBJ_INTERNAL_ERROR();
    const std::vector<CPageItem*> rows = rowsInViewOrder();
    // An empty list clears the image view and then releases the page objects it was showing.
    if (rows.empty()) {
        views->ClearPages();
        ForgetPageObjects();
        return;
    }
    CArray<CPtr<IPage>> pages;
    IPage* current = nullptr;
    for (CPageItem* row : rows) {
        // Opens each page that has no object yet, so showing the batch opens all its listed pages.
        IPage* page = GetPageObject(row->GetEnginePageItem())->GetEnginePage();
        pages.Add(CPtr<IPage>(page));
        // With a null `show`, or an item not in the list, `current` stays null and no page is
        // named to the view.
        if (row->GetEnginePageItem() == show) current = page;
    }
    views->ShowPages(pages, current);
}

// ---- Progress listener ----

void CBatch::OnPageProcessed(IPageItem* item)
{
    // The classification log heads the lines that follow with this page.
    if (!m_classificationRunning || item == nullptr) return;
    // Host and log may each be missing; the page number is then not passed on.
    if (IBatchHost* host = GetBatchHost())
        if (CClassificationLog* log = host->ShowClassificationLog()) log->SetCurrentPage(item->GetPageNumber());
}

void CBatch::OnPageChanged(IPageItem* item)
{
    // The engine reports a classified page as changed once its results are stored.
    if (m_classificationRunning && item != nullptr) m_classifiedPages.Add(CPtr<IPageItem>(item));
    // The row's update draws it again in the list too.
    if (CPageItem* row = FindPageItem(item)) row->Update();
}

void CBatch::OnPageDeleted(IPageItem* item)
{
    // The image view drops the page first, while its page object still exists; the object goes
    // next and the row last.
    if (IMatchingViews* views = GetMatchingViews(); views && views->IsImageViewShown()) views->RemovePage(item);
    // A page that was never opened is not opened just to be dropped.
    dropPageObject(item);
    CPageItem* row = FindPageItem(item);
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    // Holds the row until the method returns, since detaching can take away the reference in
    // m_rows while the row is still running its own code.
    CPtr<CPageItem> keep(row);
    row->DetachFromBatch(*this);
}

// ---- Presentation ----

void CBatch::Update()
{
    CPropertyPresentation::Update();
    if (m_view) m_view->SetBatch(this);
}

void CBatch::CreatePropertyPages(CPointerArray<Ostra::CPropertyPage>& pages)
{
    // With no project open the list of property pages is left as it came.
    if (CProject* project = GetCurrentProject()) project->CreatePropertyPages(pages);
}
