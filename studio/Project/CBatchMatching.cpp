// The batch's matching commands: the template, one alternative or one element matched on pages,
// page orientation, and what the image view and the hypothesis view are told afterwards.
#include <algorithm>

#include "Project/CImageViewUpdateLock.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CProject.h"
#include "Project/MatchingGroups.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

IMatchingViews* matchingViews = nullptr;
TTemplateBuilder templateBuilder = nullptr;

// Page-data kinds of a matching result: the matched layout and the hypotheses.
constexpr int MatchingResultKinds = 4 | 16;
// Every layer of a page.
constexpr int AllLayers = 15;

CPtr<FormLayout::IPageAnalysisParams> CreatePageAnalysisParams()
{
    return CreateObject<FormLayout::IPageAnalysisParams>(ON_PageAnalysisParams);
}

ITemplate* projectTemplate()
{
    CProject* project = GetCurrentProject();
    if (project == nullptr) TOBJ_INTERNAL_ERROR();
    // A classifier project's root is no template.
    ITemplate* layout = project->GetEngineProject()->GetTemplate();
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    return layout;
}

} // namespace

void SetMatchingViews(IMatchingViews* views) { matchingViews = views; }
IMatchingViews* GetMatchingViews() { return matchingViews; }
void SetTemplateBuilder(TTemplateBuilder builder) { templateBuilder = builder; }

void CBatch::FillPageAnalysisParams(FormLayout::IPageAnalysisParams* params)
{
    TOBJ_PRESUME(params != nullptr);
    const CShellSettings& settings = GetShellSettings();
    const unsigned long value = settings.ShouldCorrectOrientation ? settings.CorrectOrientationParams : 0;
    params->SetDetectUpsideDown((value & 2) != 0);
    params->SetDeskew((value & 1) != 0);
    params->SetDetectRotation((value & 4) != 0);
}

void CBatch::EnsureTemplateBuilt()
{
    if (templateBuilder) templateBuilder();
}

void CBatch::PrepareForMatching()
{
    if (m_view) m_view->CancelDrag();
    EnsureTemplateBuilt();
    if (matchingViews && matchingViews->IsImageViewShown()) matchingViews->RepaintImageView();
}

void CBatch::MatchTemplate(const CPageItems& pages)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    const CPageItems copy = SortedByPageNumber(pages);
    CImageViewUpdateLock lock;
    PrepareForMatching();
    DeletePageData(copy, MatchingResultKinds);
    CBatchProcess process(CMessage("MSG_SH_MATCHING_TEMPLATE").UnicodeStr(), TBatchProcessKind::Pages, {}, true);
    const int count = copy.Size();
    process.SetItemProgress(0, count, true, {});
    std::vector<int> documents;
    documents.reserve(count);
    for (const CPtr<IPageItem>& page : copy) documents.push_back(page->GetSourceDocument());
    // Each group is matched as it closes; progress follows every group but the last. A cancel
    // reaches the engine through the progress callback, and the groups matched keep their results.
    int first = 0;
    for (const int size : MatchingGroups::CutByDocument(documents)) {
        if (first > 0) process.SetItemProgress(first, count, true, {});
        CPageItems group;
        for (int i = first; i < first + size; i++) group.Add(copy[i]);
        MatchPages(group, -1);
        first += size;
    }
    AfterMatching(copy);
}

void CBatch::MatchAlternative(const CPageItems& pages, int alternative)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    const CPageItems copy = SortedByPageNumber(pages);
    CImageViewUpdateLock lock;
    PrepareForMatching();
    DeletePageData(copy, MatchingResultKinds);
    const char* caption = alternative == -1 ? "MSG_SH_MATCHING_TEMPLATE" : "MSG_SH_MATCHING_ALTERNATIVE";
    CBatchProcess process(CMessage(caption).UnicodeStr(), TBatchProcessKind::Pages);
    MatchPages(copy, alternative);
    AfterMatching(copy);
}

void CBatch::MatchPages(const CPageItems& group, int alternative)
{
    if (group.Size() < 1) TOBJ_INTERNAL_ERROR();
    CPtr<FormLayout::IPageAnalysisParams> params = CreatePageAnalysisParams();
    FillPageAnalysisParams(params);
    CBatchOperationGuard guard;
    m_batch->Match(group, projectTemplate(), alternative, params);
}

void CBatch::MatchElement(IElement* element, const CPageItems& pages)
{
    if (pages.IsEmpty() || element == nullptr) TOBJ_INTERNAL_ERROR();
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    ClosePage();
    EnsureTemplateBuilt();
    CBatchOperationGuard guard;
    CBatchProcess process(CMessage("MSG_SH_MATCH_ELEMENT").UnicodeStr(), TBatchProcessKind::Pages);
    auto* object = dynamic_cast<ITemplateObject*>(element);
    ITemplate* layout = object ? dynamic_cast<ITemplate*>(object->GetTemplate()) : nullptr;
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    CPtr<FormLayout::IPageAnalysisParams> params = CreatePageAnalysisParams();
    FillPageAnalysisParams(params);
    m_batch->MatchElement(pages, layout, element, params);
    if (matchingViews && matchingViews->IsImageViewShown()) matchingViews->OnPagesChanged(pages);
    SetImageViewMode(3);
}

void CBatch::CorrectOrientation(const CPageItems& pages)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    CBatchProcess process(CMessage("MSG_CORRECTING_PAGE_ORIENTATION").UnicodeStr(), TBatchProcessKind::Pages);
    CPtr<FormLayout::IPageAnalysisParams> params = CreatePageAnalysisParams();
    FillPageAnalysisParams(params);
    m_batch->CorrectOrientation(pages, params);
    if (matchingViews && matchingViews->IsImageViewShown()) matchingViews->OnPagesChanged(pages);
}

void CBatch::AfterMatching(const CPageItems& pages)
{
    for (const CPtr<IPageItem>& page : pages) UpdatePageRow(page.Ptr());
    if (matchingViews && matchingViews->IsImageViewShown()) matchingViews->OnPagesChanged(pages);
    SetImageViewMode(0);
}

void CBatch::ClosePage()
{
    if (matchingViews == nullptr || !matchingViews->IsImageViewShown()) return;
    m_resultPage.Release();
    matchingViews->SetMatchingResult(nullptr);
    if (CProject* project = GetCurrentProject()) project->ResetCurrentPresentation();
    matchingViews->ClearShownHypothesis();
    // A page the views still show stays open: closing it would leave them editing a page object
    // the engine no longer saves, so what is drawn on it next would be lost unmarked. Its edits go
    // into its page data, where the operations that close the page read them.
    if (HasOpenedPages()) {
        for (const CPtr<CPage>& page : m_pages)
            if (page->GetEnginePage()->HasReferenceLayoutChanges()) page->Save();
    } else {
        m_batch->CloseOpenPage();
    }
    matchingViews->ShowHypothesisView(false);
}

IPageItem* CBatch::GetOpenPageItem() const
{
    if (m_currentPage) return m_currentPage->GetPageItem()->GetEnginePageItem();
    return matchingViews && matchingViews->IsImageViewShown() ? matchingViews->GetShownPageItem() : nullptr;
}

IHypothesisSet* CBatch::GetOpenPageMatchingResult()
{
    IPageItem* item = GetOpenPageItem();
    if (item == nullptr) return nullptr;
    // The engine answers for the page it opened last: the shown page is opened again first.
    m_batch->GetPage(item);
    return m_batch->GetMatchingResult();
}

void CBatch::SetImageViewMode(int mode)
{
    if (GetOpenPageItem() == nullptr) return;
    IHypothesisSet* result = GetOpenPageMatchingResult();
    if (matchingViews->GetViewMode() == mode) {
        matchingViews->ShowHypothesisView(result != nullptr);
        matchingViews->RefreshAllPages(AllLayers);
    } else {
        matchingViews->SetViewMode(mode);
    }
    matchingViews->SetMatchingResult(result);
    m_resultPage = GetOpenPageItem();
}

void CBatch::FollowShownPage()
{
    if (matchingViews == nullptr || !matchingViews->IsImageViewShown() || CBatchOperationGuard::IsActive() ||
        CImageViewUpdateLock::IsLocked())
        return;
    IPageItem* shown = GetOpenPageItem();
    if (shown == m_resultPage.Ptr()) return;
    m_resultPage = shown;
    CProject* project = GetCurrentProject();
    auto* current = project ? dynamic_cast<CHypothesisPresentation*>(project->GetCurrentPresentation()) : nullptr;
    // Showing a hypothesis that lies on another page of its document brings that page up: the
    // document's result stays.
    if (IHypothesis* hypothesis = current ? current->GetHypothesis() : nullptr; hypothesis && shown &&
        hypothesis->GetFirstPage() <= shown->GetPageNumber() && shown->GetPageNumber() <= hypothesis->GetLastPage())
        return;
    const int mode = matchingViews->GetViewMode();
    IHypothesisSet* result = shown && (mode == 0 || mode == 3) ? GetOpenPageMatchingResult() : nullptr;
    if (current) {
        project->ResetCurrentPresentation();
        // The hypothesis belongs to the result left behind: it stops being current too.
        if (project->GetCurrentPresentation() == current) {
            project->Reset();
            RefreshPropertiesPane();
        }
    }
    matchingViews->SetMatchingResult(result);
    matchingViews->ShowHypothesisView(result != nullptr);
}

void CBatch::UpdatePageViewState()
{
    if (matchingViews == nullptr || !matchingViews->IsImageViewShown()) TOBJ_INTERNAL_ERROR();
    const int mode = matchingViews->GetViewMode();
    matchingViews->ShowHypothesisView((mode == 0 || mode == 3) && GetOpenPageMatchingResult() != nullptr);
}
