#pragma once
// The studio's side of the engine batch: one row per page item, the page objects opened while
// the pages are shown, and the batch commands that change pages. It is also the engine batch's
// progress listener, so that it learns of changed and deleted pages.
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "FormLayout/IPageAnalysisParams.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/IImagePreprocessingParams.h"
#include "Project/CPage.h"
#include "Project/CPageItem.h"
#include "Project/CProgressListener.h"
#include "Project/CPropertyPresentation.h"

// The batch list as the batch drives it (the batch view implements it). The list shows the
// batch's rows and asks them for their texts; it never keeps copies of them.
class IBatchList {
public:
    virtual ~IBatchList() = default;
    // Shows every row of the batch (again); the batch must not be null.
    virtual void SetBatch(class CBatch* batch) = 0;
    // Empties the list and lets go of the batch.
    virtual void DetachBatch() = 0;
    virtual void InsertPageRow(CPageItem* row) = 0;
    virtual void DeletePageRow(CPageItem* row) = 0;
    // Draws the row again from what its page holds now.
    virtual void UpdatePageRow(CPageItem* row) = 0;
    // Draws every row again (many pages changed at once).
    virtual void UpdateAllPageRows() = 0;
    // Ends a row drag in progress.
    virtual void CancelDrag() = 0;
    // Sorts the rows again after their keys changed (pages were renumbered).
    virtual void SortAgain() {}
    // The focused row, or null.
    virtual CPageItem* GetFocusedPageRow() const = 0;
    virtual void ForgetFocusedRow() = 0;
    // The rows in the list's order.
    virtual std::vector<CPageItem*> GetRowsInViewOrder() const = 0;
    // The row whose check box was clicked last while it is still listed, else null.
    virtual CPageItem* GetActivePageItem() const = 0;
};

// What the batch asks of the windows around it that are not its list: questions, and the sheets
// of pages that must close before pages go.
class IBatchHost {
public:
    virtual ~IBatchHost() = default;
    virtual void ClosePagePropertySheets() = 0;
    // Pages were added: the image view (when it exists) shows the batch again.
    virtual void ShowAddedPages() {}
    // Every modeless property sheet closes (the classification tree is about to change).
    virtual void CloseAllPropertySheets() {}
    // Shows the classification log pane and gives its log; null when there is none.
    virtual class CClassificationLog* ShowClassificationLog() { return nullptr; }
};
void SetBatchHost(IBatchHost* host);
IBatchHost* GetBatchHost();

// The views that show a matching result, as matching drives them (the main frame gives them).
class IMatchingViews {
public:
    virtual ~IMatchingViews() = default;
    // The image view exists and is shown.
    virtual bool IsImageViewShown() const = 0;
    // Paints the image view now (before a long operation hides it behind the progress dialog).
    virtual void RepaintImageView() = 0;
    // The pages' layers are built again from what the engine holds now.
    virtual void OnPagesChanged(const MorvathStudio::CPageItems& pages) = 0;
    // 0 matched layout, 1 reference layout, 2 difference, 3 element test, 4 drafts.
    virtual int GetViewMode() const = 0;
    virtual void SetViewMode(int mode) = 0;
    // Every loaded page drops the layers of the mask and builds them again.
    virtual void RefreshAllPages(int layers) = 0;
    virtual void ShowHypothesisView(bool show) = 0;
    // The hypothesis view shows the result (null: nothing).
    virtual void SetMatchingResult(MorvathStudio::IHypothesisSet* result) = 0;
    // The page item of the image view's current page, or null.
    virtual MorvathStudio::IPageItem* GetShownPageItem() const = 0;
    // The pages' layers of the mask are built again (the current page's at once).
    virtual void RefreshPages(const MorvathStudio::CPageItems& pages, int layers) = 0;
    virtual void ShowClassificationLogView(bool show) = 0;
    // The image view is shown with the focus and shows `pages` (not empty), `show` current.
    virtual void ShowPages(const TObj::CArray<TObj::CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show) = 0;
    // The image view shows no page.
    virtual void ClearPages() = 0;
    // The image view leaves the image pane (the pane goes when nothing else is in it).
    virtual void HideImageView() = 0;
    // The page leaves the image view (nothing when the view does not show it).
    virtual void RemovePage(MorvathStudio::IPageItem* item) = 0;
    // No box of the image view stays active and no template object selected.
    virtual void DeactivateAllBoxes() = 0;
    // The image view shows the object selected on its pages (null: none), scrolled into view.
    virtual void SelectTemplateObject(MorvathStudio::ITemplateObject* object) = 0;
    // The image view draws the hypothesis with its search area, or none.
    virtual void ShowHypothesis(MorvathStudio::IHypothesis* hypothesis) = 0;
    virtual void ClearShownHypothesis() = 0;
};
void SetMatchingViews(IMatchingViews* views);
IMatchingViews* GetMatchingViews();

// The page the image view shows once the deleted pages are gone: the shown page when it stays,
// else the nearest row before it that stays; null when there is none (or no page was shown).
MorvathStudio::IPageItem* PageShownAfterDeletion(const std::vector<CPageItem*>& rows, MorvathStudio::IPageItem* shown,
    const std::function<bool(const MorvathStudio::IPageItem*)>& isDeleted);

// The objects tree builds the layout before it is matched; until it is there nothing needs
// building. The routine raises the build's error.
using TTemplateBuilder = void (*)();
void SetTemplateBuilder(TTemplateBuilder builder);

// Taken by every batch command that calls the engine: a second command started while one runs
// (from a message handled inside a progress callback) is dropped silently.
class CBatchProcess;
namespace MorvathStudio {
class IClassificationPraxelName;
}
class CPDFPasswordCallback;

class CBatchOperationGuard {
public:
    CBatchOperationGuard();
    ~CBatchOperationGuard();
    CBatchOperationGuard(const CBatchOperationGuard&) = delete;
    CBatchOperationGuard& operator=(const CBatchOperationGuard&) = delete;
    static bool IsActive();
};

class CBatch : public CPropertyPresentation, public CProgressListener {
public:
    // Builds the rows and listens to the engine batch's progress.
    explicit CBatch(MorvathStudio::IBatch* batch);
    ~CBatch() override;

    MorvathStudio::IBatch* GetEngineBatch() const { return m_batch; }

    void AttachView(IBatchList* view);
    void DetachView();
    IBatchList* GetBatchView() const { return m_view; }

    // ---- Rows ----
    void RebuildPageItems();
    void AddPageItem(CPageItem* row);
    void RemovePageItem(CPageItem* row);
    CPageItem* FindPageItem(const MorvathStudio::IPageItem* item) const;
    int GetPageItemCount() const { return static_cast<int>(m_rows.size()); }
    CPageItem* GetPageItem(int index) const { return m_rows[index]; }
    void UpdatePageRow(const MorvathStudio::IPageItem* item);

    // ---- Page objects ----
    CPage* OpenPageObject(MorvathStudio::IPage* page);
    void OpenAllPages();
    // The opened page of the item, opened now when there is none.
    CPage* GetPageObject(MorvathStudio::IPageItem* item);
    CPage* FindPageObject(const MorvathStudio::IPageItem* item) const;
    int GetOpenedPageCount() const { return static_cast<int>(m_pages.size()); }
    bool HasOpenedPages() const { return !m_pages.empty(); }
    CPage* GetCurrentPage() const { return m_currentPage; }
    void SetCurrentPage(CPage* page) { m_currentPage = page; }
    CPageItem* GetCurrentPageItem() const { return m_currentPage ? m_currentPage->GetPageItem() : nullptr; }
    // The image view shows no page and is hidden, and the opened pages are forgotten.
    void CloseAllPages();
    // Forgets every opened page; the image view stays as it is.
    void ForgetPageObjects();
    // The image view shows every row's page, `item` current: brought back when it was hidden.
    void OpenPageInImageView(MorvathStudio::IPageItem* item);
    void SaveModifiedPages();

    // ---- Batch commands ----
    // Asks first; false when the user said No.
    bool DeletePages(const MorvathStudio::CPageItems& pages);
    // Moves the pages after page number `position` (0 for the front).
    void RenumberPages(const MorvathStudio::CPageItems& pages, int position);
    // Deletes the page data of `kinds` (engine bits) of the pages; the image view builds the
    // layers that showed it again.
    void DeletePageData(const MorvathStudio::CPageItems& pages, int kinds);
    // Analyses the pages with the pre-recognition parameters of the layout (the classification
    // tree's in a classifier project) and keeps what was found as their image objects.
    void ExtractImageObjects(const MorvathStudio::CPageItems& pages);
    // The image view builds again the layers that show page data of `kinds`.
    void RefreshPages(const MorvathStudio::CPageItems& pages, int kinds);
    // Hides the classification log and closes the page open for display with its result.
    void ResetPageView();
    // The image view shows every row's page in the batch view's order, `show` current (the first
    // page when null); without rows it shows nothing.
    void ShowPagesInImageView(MorvathStudio::IPageItem* show);
    // The pages' matched layouts become their reference layouts.
    void SaveMatchedLayoutToReferenceLayout(const MorvathStudio::CPageItems& pages);
    // An image operation on the pages' images: 0 and 1 rotate right and left, 2 by 180 degrees,
    // 3 and 4 mirror, 5 inverts, 6 makes the image black and white, 7 grey. What was placed on the
    // pages goes with their old images.
    void ProcessImageOperation(const MorvathStudio::CPageItems& pages, int operation);
    // Sets or clears the used-for-training mark of the pages.
    void SetUsedForTraining(const MorvathStudio::CPageItems& pages, bool used);
    // Appends the page items of all rows marked for training, in batch order.
    void GetCheckedPageItems(MorvathStudio::CPageItems& pages) const;

    // ---- Adding images ----
    // The add-images command: `paths` as the caller ordered them; with `assemble` new pages are
    // grouped into documents of `pagesPerDocument` pages across files.
    void AddImageFiles(const TObj::CArray<TObj::CUnicodeString>& paths, bool assemble, int pagesPerDocument,
        const MorvathStudio::IImagePreprocessingParams* params);
    // The add-folder command: the images of the folder (and, in a classifier project, layout
    // names from the project files found there).
    void AddImagesFromFolder(const TObj::CUnicodeString& folder, const MorvathStudio::IImagePreprocessingParams* params);
    // Adds the image files of one folder not yet in `added`, then notes them and the folder there.
    void AddImagesOfFolder(const TObj::CUnicodeString& folder, TObj::CArray<TObj::CUnicodeString>& added,
        const MorvathStudio::IImagePreprocessingParams* params, bool recursive, CBatchProcess& process);
    // Adds files and makes their rows; a failure of the whole run is a warning, pages added stay.
    void AddImages(const TObj::CArray<TObj::CUnicodeString>& paths, bool assemble, int pagesPerDocument,
        const MorvathStudio::IImagePreprocessingParams* params, CBatchProcess& process);
    // The engine work: count pass (passwords asked), then each file added and grouped.
    void AddFiles(const TObj::CArray<TObj::CUnicodeString>& paths, bool assemble, int pagesPerDocument,
        MorvathStudio::CPageItems& added, const MorvathStudio::IImagePreprocessingParams* params, CBatchProcess& process);
    void AddFile(const TObj::CUnicodeString& path, CPDFPasswordCallback& passwords,
        const MorvathStudio::IImagePreprocessingParams* params, MorvathStudio::CPageItems& added);
    // Page counts of the files (0 for one that cannot be opened); a Cancel in the password
    // dialog ends the whole run.
    static void CountDocumentPages(const TObj::CArray<TObj::CUnicodeString>& paths, CPDFPasswordCallback& passwords,
        TObj::CArray<int>& counts);
    void JoinIntoDocument(const MorvathStudio::CPageItems& pages);

    // ---- Exports ----
    // Writes one image file per page into the export folder, after the export settings.
    void ExportPageImages(const MorvathStudio::CPageItems& pages);
    // The export file of a number: prefix, number, extension; numbered " (N)" when the file
    // exists and may not be rewritten.
    static TObj::CUnicodeString GetExportFileName(int64_t number);
    static TObj::CPtr<Image::IImage> ConvertExportImage(const Image::IImageHolder& images);
    static void WriteExportImage(Image::IImage* image, const TObj::CUnicodeString& path);
    // Classifier projects: one folder per class with a text file per page, and the training pages.
    void ExportClassesAndPageText(const TObj::CUnicodeString& folder);
    void WritePageText(MorvathStudio::IPageItem* item, const TObj::CUnicodeString& path);
    // Classifier projects: one layout name per source folder of the pages, the pages assigned to it.
    void CreatePraxelNames(const MorvathStudio::CPageItems& pages);
    void AssignPagesToPraxelNames(const std::map<TObj::CUnicodeString, TObj::CPtr<MorvathStudio::IClassificationPraxelName>>& names,
        const std::map<TObj::CUnicodeString, MorvathStudio::CPageItems>& pagesByFolder);

    // ---- Matching (CBatchMatching.cpp) ----
    // Matches the template on the pages in page-number order, one engine request per run of
    // pages of one source document; the earlier results of the pages go first.
    void MatchTemplate(const MorvathStudio::CPageItems& pages);
    // Matches one alternative (-1: the whole template) on all the pages in one request.
    void MatchAlternative(const MorvathStudio::CPageItems& pages, int alternative);
    // One engine match request over a group of at least one page.
    void MatchPages(const MorvathStudio::CPageItems& group, int alternative);
    // Matches one element of the template alone; the image view then tests that element.
    void MatchElement(MorvathStudio::IElement* element, const MorvathStudio::CPageItems& pages);
    void CorrectOrientation(const MorvathStudio::CPageItems& pages);
    // The orientation settings into the three switches of the page-analysis parameters.
    static void FillPageAnalysisParams(FormLayout::IPageAnalysisParams* params);
    void EnsureTemplateBuilt();
    void PrepareForMatching();
    // The views show the open page's result in `mode`; nothing while no page is open.
    void SetImageViewMode(int mode);
    void AfterMatching(const MorvathStudio::CPageItems& pages);
    // Closes the page open for display with its result (nothing while the image view is hidden).
    void ClosePage();
    // ClosePage for the user who closed the hypotheses: the hypothesis shown in the properties
    // pane goes too, and the page's result comes back with a match, View > Hypotheses or another
    // page, not at the next idle turn.
    void ClosePageResult();
    // The hypothesis view is shown while the open page has a result in the matched-layout or
    // element-test mode (the image view calls it when its mode changed).
    void UpdatePageViewState();
    // The hypothesis view follows the page the image view shows: when that page is another than
    // the one whose result it shows, it gets the new page's result (or none), and a hypothesis
    // of the page left behind stops being the current presentation. Called at idle.
    void FollowShownPage();
    // The engine's result for the current page, or null.
    MorvathStudio::IHypothesisSet* GetOpenPageMatchingResult();
    // The page open for display: the current page, else the image view's current one; null
    // when no page is shown.
    MorvathStudio::IPageItem* GetOpenPageItem() const;

    // ---- Classification (CBatchClassifying.cpp); classifier projects ----
    // The classify command: the classifier is built when it is not, the pages classified, the
    // statistics of the pages done written to the log and the rows drawn again.
    void ClassifyPages(const MorvathStudio::CPageItems& pages, bool clearLog);
    // The engine request with its log lines; the pages the run got through are appended to
    // `processed` when given.
    void Classify(const MorvathStudio::CPageItems& pages, bool clearLog, MorvathStudio::CPageItems* processed = nullptr);
    // Counts how the pages came out and writes the statistics block to the log.
    void ReportClassificationStatistics(const MorvathStudio::CPageItems& pages);
    // Trains the automatic classifier on the pages; `retrain` goes to the engine unchanged.
    void TrainAutoClassifier(const MorvathStudio::CPageItems& pages, bool retrain);
    // The automatic classifier builds the classification tree from the pages' reference classes;
    // the log tells how many classes and layout names it added.
    void InitializeTreeByAutoClassifier(const MorvathStudio::CPageItems& pages, bool replaceNames, bool replaceClasses);
    // Log lines of a run: kind 0 classification, 1 tree initialisation, 2 training.
    void StartClassificationLog(int kind, bool clear);
    void FinishClassificationLog();
    // True only while the engine classifies.
    bool IsClassificationRunning() const { return m_classificationRunning; }

    // ---- Progress listener ----
    void OnPageProcessed(MorvathStudio::IPageItem* item) override;
    void OnPageChanged(MorvathStudio::IPageItem* item) override;
    void OnPageDeleted(MorvathStudio::IPageItem* item) override;

    // ---- Presentation ----
    void Update() override;
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) override;
    void FillPropertyList(CPropertyRowList&) override {}

    // The items sorted by page number.
    static MorvathStudio::CPageItems SortedByPageNumber(const MorvathStudio::CPageItems& pages);

private:
    // A hypothesis current in the properties pane stops being current with the result it
    // belongs to.
    void releaseCurrentHypothesis();

    TObj::CPtr<MorvathStudio::IBatch> m_batch;
    IBatchList* m_view = nullptr;
    std::vector<TObj::CPtr<CPageItem>> m_rows;
    std::vector<TObj::CPtr<CPage>> m_pages;
    CPage* m_currentPage = nullptr;
    // The page whose result the hypothesis view was given last.
    TObj::CPtr<MorvathStudio::IPageItem> m_resultPage;
    std::unordered_map<const MorvathStudio::IPageItem*, CPageItem*> m_rowsByItem;
    std::unordered_map<const MorvathStudio::IPageItem*, CPage*> m_pagesByItem;
    bool m_classificationRunning = false;
    // The pages the running classification finished, in the order it finished them.
    MorvathStudio::CPageItems m_classifiedPages;

    void dropPageObject(const MorvathStudio::IPageItem* item);
    // The rows as the batch view lists them (by page number without a view).
    std::vector<CPageItem*> rowsInViewOrder() const;
    // Runs an engine operation over the pages (in page-number order) as one long operation, then
    // draws the rows again.
    void runPageOperation(const char* captionKey, const MorvathStudio::CPageItems& pages,
        const std::function<void(const MorvathStudio::CPageItems&)>& operation);
    // Classifier projects: layout names from the project files of a folder, their images assigned.
    void addProjectFilesOfFolder(class CProject& project, const TObj::CUnicodeString& folder,
        TObj::CArray<TObj::CUnicodeString>& added, const MorvathStudio::IImagePreprocessingParams* params, bool recursive,
        CBatchProcess& process);
};
