// The batch's classification commands in a classifier project: classifying pages, training the
// automatic classifier and letting it build the classification tree, each writing its lines to
// the classification log.
#include <exception>
#include <optional>

#include "Project/CImageViewUpdateLock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CClassificationLog.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/IObjectsTreeView.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Runs the engine's classifier, its training and its tree building over pages, each run bracketed
// by a start and an end line in the classification log. ClassifyPages, training and tree building
// take the guard and the image view lock before they start the log run and the progress. Scope
// objects do the cleaning up, so an exception still ends the log run, clears the running flag and
// has the tree's nodes built again. Classification collects its finished pages in
// m_classifiedPages, and the statistics are counted from these.
CClassificationLog* showLog()
{
    IBatchHost* host = GetBatchHost();
    return host ? host->ShowClassificationLog() : nullptr;
}

// Raises an internal error unless the current project is a classifier project with a
// classification tree, so the commands can use the reference without further tests.
CClassificationTreePres& classifierTree()
{
    CProject* project = GetCurrentProject();
    if (project == nullptr || !project->IsClassifier()) TOBJ_INTERNAL_ERROR();
    auto* tree = dynamic_cast<CClassificationTreePres*>(project->GetObjectTree());
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    return *tree;
}

CPtr<FormLayout::IPageAnalysisParams> makeAnalysisParams()
{
    CPtr<FormLayout::IPageAnalysisParams> params = CreateObject<FormLayout::IPageAnalysisParams>(ON_PageAnalysisParams);
    CBatch::FillPageAnalysisParams(params);
    return params;
}

void closeAllPropertySheets()
{
    if (IBatchHost* host = GetBatchHost()) host->CloseAllPropertySheets();
}

// The log of one run from its start line to its end line, also when the run ends by an
// exception: the refresh timer never outlives the run and no page stays current, so nothing of
// this run turns up under the next one.
class CClassificationLogRun {
public:
    CClassificationLogRun(CBatch& batch, int kind, bool clear) : m_batch(batch) { batch.StartClassificationLog(kind, clear); }
    // Does its work when Finish was not reached, as after an exception. An error leaving a
    // destructor would end the program, so a failure to write the end line is swallowed and the
    // log is told to abandon the run.
    ~CClassificationLogRun()
    {
        if (m_finished) return;
        try {
            m_batch.FinishClassificationLog();
        } catch (...) {
            if (IBatchHost* host = GetBatchHost())
                if (CClassificationLog* log = host->ShowClassificationLog()) log->AbandonRun();
        }
    }
    CClassificationLogRun(const CClassificationLogRun&) = delete;
    CClassificationLogRun& operator=(const CClassificationLogRun&) = delete;
    void Finish()
    {
        // Set first: if writing the end line throws, the destructor does not try it again.
        m_finished = true;
        m_batch.FinishClassificationLog();
    }

private:
    CBatch& m_batch;
    bool m_finished = false;
};

// Sets a flag for the life of the scope.
class CFlagScope {
public:
    // The flag is cleared at the end, not restored, so scopes on one flag must not nest: the inner
    // one would clear it while the outer one still runs.
    explicit CFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CFlagScope() { m_flag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_flag;
};

// Shows the root's children again from what the engine holds, whatever the engine left behind,
// and marks the description modified.
class CTreeRebuild {
public:
    CTreeRebuild(CObjectTreePres& tree, CTemplateObjectPres& root) : m_tree(tree), m_root(root) {}
    // The rebuild is done here, not in the constructor, so that it follows whatever happens in the
    // scope. noexcept(false) lets its error out when the scope ends normally; during another
    // exception a second one would end the program, so it is dropped and the first goes on.
    ~CTreeRebuild() noexcept(false)
    {
        const bool failing = std::uncaught_exceptions() > 0;
        try {
            m_root.CreateChildren();
            // Shown open, drawn afresh: the rows' icons follow the new names and classes.
            if (IObjectsTreeView* view = m_tree.GetView()) {
                view->ExpandItem(&m_root);
                view->RefreshAllItems();
            }
            m_tree.SetModified();
        } catch (...) {
            if (!failing) throw;
        }
    }
    CTreeRebuild(const CTreeRebuild&) = delete;
    CTreeRebuild& operator=(const CTreeRebuild&) = delete;

private:
    CObjectTreePres& m_tree;
    CTemplateObjectPres& m_root;
};

int countItems(const ITemplateObject* list)
{
    const ITemplateObjects* items = list ? list->GetItems() : nullptr;
    return items ? items->GetCount() : 0;
}

} // namespace

void CBatch::StartClassificationLog(int kind, bool clear)
{
    static const char* const startKeys[] = {
        "MSG_SH_STARTING_CLASSIFICATION", "MSG_SH_STARTING_TREE_INTRIALIZATION", "MSG_SH_STARTING_TRAINING"};
    // The kind indexes startKeys, so it must be 0 to 2. It is checked before the log is looked
    // for, so a wrong kind shows up even when there is no log.
    if (kind < 0 || kind > 2) TOBJ_INTERNAL_ERROR();
    CClassificationLog* log = showLog();
    if (log == nullptr) return;
    if (clear) log->Clear();
    log->SetEngineBatch(m_batch);
    log->AddLine(CMessage(startKeys[kind]).UnicodeStr(), true);
    log->StartFlushTimer();
}

void CBatch::FinishClassificationLog()
{
    CClassificationLog* log = showLog();
    if (log == nullptr) return;
    log->StopFlushTimer(CClassificationLog::FlushTimerId);
    log->AddLine(CMessage("MSG_SH_DONE").UnicodeStr(), true);
}

void CBatch::ClassifyPages(const CPageItems& pages, bool clearLog)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    // Taken before anything changes: a classify started inside another batch command is dropped
    // without closing the page, building the tree or touching that command's log.
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    ClosePage();
    CClassificationTreePres& tree = classifierTree();
    if (!tree.IsBuilt()) tree.BuildOrFail();
    if (IMatchingViews* views = GetMatchingViews(); views && views->IsImageViewShown()) views->RepaintImageView();
    CPageItems processed;
    // Passing `processed` also tells Classify that the guard is already held; with null it would
    // take a second one and be dropped as a nested command.
    Classify(pages, clearLog, &processed);
    // If the run got through 4 of 10 pages, the statistics count those 4, while all 10 rows are
    // drawn again.
    ReportClassificationStatistics(processed);
    for (const CPtr<IPageItem>& page : pages) UpdatePageRow(page.Ptr());
    if (IMatchingViews* views = GetMatchingViews(); views && views->IsImageViewShown()) views->OnPagesChanged(pages);
}

void CBatch::Classify(const CPageItems& pages, bool clearLog, CPageItems* processed)
{
    // ClassifyPages holds the guard already; anyone else takes it here, before the log changes.
    std::optional<CBatchOperationGuard> guard;
    if (processed == nullptr) guard.emplace();
    CClassificationTreePres& tree = classifierTree();
    // Declared before the progress, so after an exception the progress goes first and the log's
    // end line is written after it.
    CClassificationLogRun run(*this, 0, clearLog);
    CBatchProcess process(CMessage("MSG_SH_CLASSYFIYNG").UnicodeStr(), TBatchProcessKind::Pages);
    CPtr<FormLayout::IPageAnalysisParams> params = makeAnalysisParams();
    CClassificationLog* log = showLog();
    // An exception in an earlier run skips the clearing further down, so pages of that run may
    // still be here.
    m_classifiedPages.DeleteAll();
    {
        // The inner scope holds the flag for the engine call alone; it is down again before the
        // pages are copied and the log is finished.
        CFlagScope running(m_classificationRunning);
        m_batch->Classify(SortedByPageNumber(pages), tree.GetClassificationTree(), params, log);
    }
    if (processed) processed->Add(m_classifiedPages);
    m_classifiedPages.DeleteAll();
    run.Finish();
}

void CBatch::ReportClassificationStatistics(const CPageItems& pages)
{
    CClassificationRunStatistics stats;
    for (const CPtr<IPageItem>& page : pages) {
        CArray<CPtr<ITemplateObject>> results;
        page->GetResults(results);
        stats.AddPage(page->GetReferenceObject(), results);
    }
    CClassificationLog* log = showLog();
    if (log == nullptr) TOBJ_INTERNAL_ERROR();
    log->AddStatistics(stats);
}

void CBatch::TrainAutoClassifier(const CPageItems& pages, bool retrain)
{
    CClassificationTreePres& tree = classifierTree();
    closeAllPropertySheets();
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    CPtr<FormLayout::IPageAnalysisParams> params = makeAnalysisParams();
    IClassificationTree* classifier = tree.GetClassificationTree();
    const IPreRecognitionParams* pre = classifier->GetPreRecognitionParams();
    // Tested before the log run starts, so a missing parameter object leaves the lines of the
    // previous run in place.
    if (pre == nullptr) TOBJ_INTERNAL_ERROR();
    CClassificationLogRun run(*this, 2, true);
    CBatchProcess process(CMessage("MSG_SH_TRAINING_AUTO_CLASSIFIER").UnicodeStr(), TBatchProcessKind::Pages);
    CPresentationHolder holder(tree.GetRootPresentation(), false);
    m_batch->TrainAutoClassifier(pages, classifier, params, pre->GetRecognitionObject(), retrain, showLog());
    run.Finish();
}

void CBatch::InitializeTreeByAutoClassifier(const CPageItems& pages, bool replaceNames, bool replaceClasses)
{
    CClassificationTreePres& tree = classifierTree();
    closeAllPropertySheets();
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    CTemplateObjectPres* root = tree.GetRootPresentation();
    if (root == nullptr) TOBJ_INTERNAL_ERROR();
    CPresentationHolder holder(root, false);
    IClassificationTree* classifier = tree.GetClassificationTree();
    const IPreRecognitionParams* pre = classifier->GetPreRecognitionParams();
    if (pre == nullptr) TOBJ_INTERNAL_ERROR();
    CPtr<FormLayout::IPageAnalysisParams> params = makeAnalysisParams();
    int classesAdded = 0, namesAdded = 0;
    {
        // The nodes go while the engine changes the tree, and come back on every way out.
        CTreeRebuild rebuild(tree, *root);
        // Deleted only once the CTreeRebuild exists, so that the nodes are built again even if
        // this step or the engine call fails. The image view's selection is dropped right after,
        // before the engine changes the tree.
        root->DeleteChildren();
        if (IMatchingViews* views = GetMatchingViews(); views && views->IsImageViewShown()) views->SelectTemplateObject(nullptr);
        CBatchProcess process(CMessage("MSG_SH_INITIALIZE_TREE_BY_AUTO_CLASSYFIER").UnicodeStr(), TBatchProcessKind::Pages);
        // Replaced classes start from 0, so everything then in the tree counts as added: with 12
        // nodes before and 15 after, the log says 3 when adding and 15 when replacing. Names are
        // counted the same way.
        const int classesBefore = replaceClasses ? 0 : tree.CountClassificationNodes();
        const int namesBefore = replaceNames ? 0 : countItems(classifier->GetPraxelNames());
        CClassificationLogRun run(*this, 1, true);
        m_batch->InitializeTree(pages, classifier, params, pre->GetRecognitionObject(), replaceNames, replaceClasses, showLog());
        classesAdded = tree.CountClassificationNodes() - classesBefore;
        namesAdded = countItems(classifier->GetPraxelNames()) - namesBefore;
        if (CClassificationLog* log = showLog())
            log->AddLine(CMessage("MSG_SH_TREE_INITIALIZATION_STATISTICS")
                             .SubstParam(CUnicodeString::FromInt(classesAdded), CUnicodeString::FromInt(namesAdded)),
                false);
        // Comes after the statistics line, so that the end line is the last one of the run.
        run.Finish();
    }
}
