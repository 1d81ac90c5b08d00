// The main frame's matching commands (the layout on every page; the image view's match of its
// selected pages, passed on to the view) and the views a matching result goes to. The panes
// that list pages and elements take these commands themselves while they have the focus; the
// frame answers when no pane did.
#include "CommandIds.h"
#include "Frame/CImageTabView.h"
#include "Frame/CMainFrame.h"
#include "Frame/CMainSplitter.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "ostra/CCmdUI.h"

using namespace Ostra;
using namespace TObj;
using MorvathStudio::CPageItems;

namespace {

// The image view and the hypothesis view of the frame, as matching drives them.
class CFrameMatchingViews : public IMatchingViews {
public:
    bool IsImageViewShown() const override
    {
        CMainFrame* frame = GetMainFrame();
        CMainSplitter* splitter = frame ? frame->GetMainSplitter() : nullptr;
        return splitter && splitter->IsImageViewShown() && frame->GetImageView()->GetSafeHwnd();
    }
    void RepaintImageView() override { imageView()->UpdateWindow(); }
    void OnPagesChanged(const CPageItems& pages) override { imageView()->OnPagesChanged(pages); }
    int GetViewMode() const override { return imageView()->GetViewMode(); }
    void SetViewMode(int mode) override { imageView()->SetViewMode(mode); }
    void SelectTemplateObject(MorvathStudio::ITemplateObject* object) override { imageView()->SelectTemplateObject(object, true); }
    void ShowHypothesis(MorvathStudio::IHypothesis* hypothesis) override { imageView()->ShowHypothesis(hypothesis); }
    void ClearShownHypothesis() override { imageView()->ClearShownHypothesis(); }
    void RefreshAllPages(int layers) override { imageView()->RefreshAllPages(layers); }
    void ShowHypothesisView(bool show) override { GetMainFrame()->ShowHypothesisView(show); }
    void SetMatchingResult(MorvathStudio::IHypothesisSet* result) override
    {
        if (CHypothesisView* view = GetMainFrame() ? GetMainFrame()->GetHypothesisView() : nullptr)
            view->SetMatchingResult(result);
    }
    MorvathStudio::IPageItem* GetShownPageItem() const override
    {
        CPagePresentation* page = imageView()->GetCurrentPage();
        return page ? page->GetPage()->GetPageItem() : nullptr;
    }
    void RefreshPages(const CPageItems& pages, int layers) override { imageView()->RefreshPages(pages, layers); }
    void ShowClassificationLogView(bool show) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowClassificationLogView(show);
    }
    void ShowPages(const CArray<CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show) override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowImageView(true);
        imageView()->SetFocus();
        imageView()->SetPages(pages, show);
    }
    void ClearPages() override { imageView()->Clear(); }
    void HideImageView() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->ShowImageView(false);
    }
    void RemovePage(MorvathStudio::IPageItem* item) override { imageView()->RemovePage(item); }
    void DeactivateAllBoxes() override { imageView()->DeactivateAllBoxes(); }

private:
    static CImageView* imageView()
    {
        CMainFrame* frame = GetMainFrame();
        CImageView* view = frame ? frame->GetImageView() : nullptr;
        if (view == nullptr) TOBJ_INTERNAL_ERROR();
        return view;
    }
};
CFrameMatchingViews frameMatchingViews;

// Every page of the batch, in batch order.
CPageItems allPages(CBatch& batch)
{
    CPageItems pages;
    for (int i = 0; i < batch.GetPageItemCount(); i++) pages.Add(CPtr<MorvathStudio::IPageItem>(batch.GetPageItem(i)->GetEnginePageItem()));
    return pages;
}

} // namespace

IMatchingViews& CMainFrame::GetMatchingViews() { return frameMatchingViews; }

bool CMainFrame::onMatchingCommand(int id, int code, void* extra)
{
    if (code != CN_UPDATE_COMMAND_UI && code != CN_COMMAND) return false;
    // The image view's own command reaches it from the menu while the view is shown, whichever
    // pane has the focus.
    if (id == static_cast<int>(ID_MATCH_PAGE)) {
        CImageView* view = frameMatchingViews.IsImageViewShown() ? GetImageView() : nullptr;
        return view != nullptr && view->OnCmdMsg(ID_MATCH_PAGE, code, extra, nullptr);
    }
    if (id != static_cast<int>(ID_MATCH_LAYOUT)) return false;
    CBatch* batch = m_project && !m_project->IsClassifier() && !m_isTrainingMode ? m_project->GetBatch() : nullptr;
    // The whole layout on every page.
    const CPageItems pages = batch == nullptr ? CPageItems() : allPages(*batch);
    if (code == CN_UPDATE_COMMAND_UI) {
        static_cast<CCmdUI*>(extra)->Enable(!pages.IsEmpty());
        return true;
    }
    if (!pages.IsEmpty()) batch->MatchTemplate(pages);
    return true;
}
