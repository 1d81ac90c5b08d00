// The image view's modes over a matched copy of the sample project: the matched boxes, a shown
// hypothesis with its search area, the relations switch, and the difference from a reference
// layout with one box moved.
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"

#include <filesystem>

#include "CommandIds.h"
#include "Image/IRegion.h"
#include "Layout/CDifferenceBoxLayout.h"
#include "Layout/CHypothesesLayout.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CProject.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"

using namespace Ostra;
using MorvathStudio::IHypothesis;
using TObj::CArray;
using TObj::CPtr;

namespace {

// A hypothesis of no element whose page range is all it has.
class CRangeHypothesis : public IHypothesis {
public:
    CRangeHypothesis(int first, int last) : m_first(first), m_last(last) {}
    MorvathStudio::IElement* GetElement() const override { return nullptr; }
    MorvathStudio::IHypothesisSet* GetSubHypotheses() const override { return nullptr; }
    MorvathStudio::IHypothesisSearchArea* GetSearchArea() const override { return nullptr; }
    bool IsNullHypothesis() const override { return false; }
    double GetParametersQuality() const override { return 1; }
    double GetRelationsQuality() const override { return 1; }
    double GetChainQuality() const override { return 1; }
    bool IsFromBestPath() const override { return false; }
    TObj::CUnicodeString GetPostSearchPrint() const override { return {}; }
    int GetFirstPage() const override { return m_first; }
    int GetLastPage() const override { return m_last; }
    const CArray<MorvathStudio::CPageBox>* GetPageBoxes() const override { return &m_boxes; }
    MorvathStudio::IHypothesisSet* GetNextSet() const override { return nullptr; }

private:
    int m_first, m_last;
    CArray<MorvathStudio::CPageBox> m_boxes;
};

class MatchedViewsTest : public ProjectFrameFixture {
protected:
    TObj::CUnicodeString CopySample()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        return TObj::CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string());
    }
    // Every page near the view built, then painted.
    void Settle(CImageView* view)
    {
        for (int i = 0; i < 40 && view->DoIdleStep(); i++) {}
        view->Invalidate();
        view->UpdateWindow();
        OstraTest::ProcessEvents();
    }
    // The leaf of the best path on the page with the smallest search area there: the area then
    // stands out on the page.
    static void FindLeafWithArea(MorvathStudio::IHypothesisSet* set, int page, IHypothesis*& best, long long& bestArea, int depth = 0)
    {
        for (int i = 0; set && depth < 40 && i < set->GetCount(); i++) {
            IHypothesis* h = set->GetHypothesis(i);
            if (!h || !h->IsFromBestPath()) continue;
            MorvathStudio::IHypothesisSet* subs = h->GetSubHypotheses();
            if (subs && subs->GetCount() > 0) {
                FindLeafWithArea(subs, page, best, bestArea, depth + 1);
            } else if (MorvathStudio::IHypothesisSearchArea* area = h->GetSearchArea(); area && !h->IsNullHypothesis()
                       && FindPageBox(h->GetFirstPage(), h->GetLastPage(), h->GetPageBoxes(), page)) {
                if (MorvathStudio::IBox* box = FindPageBox(area->GetFirstPage(), area->GetLastPage(), area->GetPageBoxes(), page)) {
                    const TObj::CRect r = box->GetRegion()->GetBoundingRect();
                    const long long size = static_cast<long long>(r.Width()) * r.Height();
                    if (!best || size < bestArea) best = h, bestArea = size;
                }
            }
            FindLeafWithArea(h->GetNextSet(), page, best, bestArea, depth + 1);
        }
    }
    // Every visible box lies on the page image.
    static void ExpectBoxesOnPage(CPagePresentation* page, CPageLayers::TSlot slot)
    {
        CLayoutPresentation* layer = page->GetLayer(slot);
        ASSERT_NE(layer, nullptr);
        for (int i = 0; i < layer->GetCount(); i++) {
            const TObj::CRect r = layer->GetAt(i)->GetImageRegion().GetBoundingRect();
            TObj::CRect common;
            EXPECT_TRUE(common.IntersectRect(r, page->GetImageRect()) && common == r) << "box " << i;
        }
    }

    StudioProjects::CScratchFolder folder;
};

TEST_F(MatchedViewsTest, MatchedBoxesHypothesisAndDifferenceAreDrawnOnThePages)
{
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    settings.ShouldShowSearchArea = true;
    frame->OpenProject(CopySample(), false, true);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    // The relations switch is on before the match: pages built later follow it.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_RELATIONS, 0));
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
    OstraTest::ProcessEvents();
    ASSERT_EQ(view->GetViewMode(), 0);
    EXPECT_TRUE(view->AreRelationsShown());
    Settle(view);
    // The hypotheses graph selects its first node after the match and the page shows that
    // hypothesis alone; letting it go brings the matched element boxes back.
    view->ClearShownHypothesis();
    Settle(view);

    // Matched: the element boxes lie on their page, and every built page shows its relations.
    CPagePresentation* current = view->GetCurrentPage();
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(current->AreLayersBuilt());
    ASSERT_GE(current->GetLayer(CPageLayers::LS_Elements)->GetCount(), 4);
    ExpectBoxesOnPage(current, CPageLayers::LS_Elements);
    for (int i = 0; i < view->GetPageCount(); i++) {
        CPagePresentation* page = view->GetPagePresentation(i);
        if (!page->AreLayersBuilt()) page->BuildLayers(0, 3);
        ASSERT_NE(page->GetRelationsLayer(), nullptr);
        EXPECT_TRUE(page->GetRelationsLayer()->IsShown()) << "page " << i;
    }
    EXPECT_FALSE(OstraTest::SaveScreenshot("matched-views").empty());

    // Active boxes are listed in the order they became active; Tab keeps the last one alone, and
    // hiding them empties the list.
    CLayoutPresentation* elements = current->GetLayer(CPageLayers::LS_Elements);
    CPtr<CBoxPresentation> a(elements->GetAt(0)), b(elements->GetAt(1));
    view->DeactivateAllBoxes();
    b->SetActive(true);
    a->SetActive(true);
    CArray<CPtr<CBoxPresentation>> active;
    view->GetActiveBoxes(active);
    EXPECT_EQ(active, (CArray<CPtr<CBoxPresentation>>{b, a}));
    view->SendMessage(WM_KEYDOWN, VK_TAB, 0);
    view->GetActiveBoxes(active);
    EXPECT_EQ(active, CArray<CPtr<CBoxPresentation>>{a});
    // Tab pressed on the keyboard does the same and leaves the keyboard in the view.
    view->DeactivateAllBoxes();
    b->SetActive(true);
    a->SetActive(true);
    view->SetFocus();
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return CWindow::GetFocus() == view; }, 3000));
    ASSERT_TRUE(runXdotool({"key", "Tab", "sleep", "0.2"}));
    view->GetActiveBoxes(active);
    EXPECT_EQ(active, CArray<CPtr<CBoxPresentation>>{a});
    EXPECT_EQ(CWindow::GetFocus(), view);
    view->HideActiveBoxes();
    view->GetActiveBoxes(active);
    EXPECT_TRUE(active.IsEmpty());
    EXPECT_FALSE(a->IsVisible());
    a->SetVisible(true);

    // A hypothesis of the best path, shown with its search area on its page.
    CHypothesisView* hypotheses = frame->GetHypothesisView();
    ASSERT_TRUE(hypotheses && hypotheses->HasMatchingResult());
    IHypothesis* hypothesis = nullptr;
    long long area = 0;
    FindLeafWithArea(hypotheses->GetMatchingResult(), current->GetPageNumber(), hypothesis, area);
    ASSERT_NE(hypothesis, nullptr);
    // The hypothesis becomes current as the graph makes it current: the image view shows it.
    CPtr<CHypothesisPresentation> chosen(new CHypothesisPresentation(hypothesis, hypothesis->GetElement()));
    frame->GetProject()->SetCurrentPresentation(chosen, true);
    ASSERT_EQ(view->GetShownHypothesis(), hypothesis);
    Settle(view);
    CPagePresentation* shownOn = view->GetCurrentPage();
    ASSERT_EQ(shownOn->GetPageNumber(), hypothesis->GetFirstPage());
    CLayoutPresentation* layer = shownOn->GetLayer(CPageLayers::LS_Hypotheses);
    ASSERT_NE(layer, nullptr);
    ASSERT_GE(layer->GetCount(), 2);
    EXPECT_EQ(layer->GetAt(0)->GetKind(), BK_HypothesisArea);
    EXPECT_TRUE(layer->GetAt(0)->IsVisible());
    EXPECT_TRUE(layer->GetAt(1)->IsActive());
    EXPECT_EQ(static_cast<CHypothesisBox*>(layer->GetAt(1))->GetHypothesis(), hypothesis);
    EXPECT_FALSE(OstraTest::SaveScreenshot("hypothesis-area-test").empty());
    // A placeholder of no hypothesis clears what the view shows.
    chosen->Retarget(nullptr, hypothesis->GetElement());
    frame->GetProject()->SetCurrentPresentation(chosen, true);
    EXPECT_EQ(view->GetShownHypothesis(), nullptr);
    EXPECT_EQ(view->GetCurrentPage()->GetLayer(CPageLayers::LS_Hypotheses)->GetCount(), 0);
    EXPECT_TRUE(view->GetCurrentPage()->GetLayer(CPageLayers::LS_Elements)->GetAt(0)->IsVisible());
    frame->GetProject()->ResetCurrentPresentation();

    // A range that starts on a page the view does not show selects the first shown page of the
    // range; a range of no shown page selects none.
    MorvathStudio::CPageItems rest;
    view->GetSelectedPages(rest);
    CBatch* batch = frame->GetProject()->GetBatch();
    CArray<CPtr<MorvathStudio::IPage>> later;
    for (int i = 1; i < batch->GetPageItemCount(); i++)
        later.Add(CPtr<MorvathStudio::IPage>(batch->GetPageObject(batch->GetPageItem(i)->GetEnginePageItem())->GetEnginePage()));
    view->SetPages(later, later.Last());
    const int second = later[0]->GetPageItem()->GetPageNumber();
    const int first = batch->GetPageItem(0)->GetEnginePageItem()->GetPageNumber();
    EXPECT_NO_THROW(view->ShowHypothesis(CPtr<IHypothesis>(new CRangeHypothesis(first, second))));
    EXPECT_EQ(view->GetCurrentPage()->GetPageNumber(), second);
    const int before = view->GetCurrentPage()->GetPageNumber();
    EXPECT_NO_THROW(view->ShowHypothesis(CPtr<IHypothesis>(new CRangeHypothesis(first, first))));
    EXPECT_EQ(view->GetCurrentPage()->GetPageNumber(), before);
    view->ClearShownHypothesis();
    view->ShowBatch(*batch);

    // The reference layout is the matched one with its smallest element box moved 60 pixels right.
    MorvathStudio::IPageItem* item = batch->GetPageItem(0)->GetEnginePageItem();
    batch->SaveMatchedLayoutToReferenceLayout({CPtr<MorvathStudio::IPageItem>(item)});
    MorvathStudio::IPage* page = batch->GetPageObject(item)->GetEnginePage();
    ASSERT_TRUE(page->HasReferenceLayout());
    MorvathStudio::IBoxes* marked = page->GetReferenceLayout()->GetElementBoxes();
    ASSERT_GT(marked->GetSize(), 0);
    int smallest = 0;
    const auto size = [&](int i) {
        const TObj::CRect r = marked->GetAt(i)->GetRegion()->GetBoundingRect();
        return static_cast<long long>(r.Width()) * r.Height();
    };
    for (int i = 1; i < marked->GetSize(); i++)
        if (size(i) < size(smallest)) smallest = i;
    CPtr<Image::IRegion> moved = marked->GetAt(smallest)->GetRegion()->Clone();
    moved->Offset(60, 0);
    marked->GetAt(smallest)->SetRegion(moved);
    view->SetViewMode(2);
    Settle(view);
    CPagePresentation* differing = view->GetCurrentPage();
    ASSERT_TRUE(differing->AreLayersBuilt());
    auto* differences = dynamic_cast<CDifferenceBoxLayout*>(differing->GetLayer(CPageLayers::LS_Elements));
    ASSERT_NE(differences, nullptr);
    int filled = 0;
    for (int i = 0; i < differences->GetCount(); i++)
        filled += static_cast<CDifferenceBox*>(differences->GetAt(i))->GetDifferenceRects().IsEmpty() ? 0 : 1;
    // The moved box: what the matcher added on one side, what it missed on the other.
    EXPECT_EQ(filled, 2);
    EXPECT_FALSE(OstraTest::SaveScreenshot("difference").empty());

    // Under an element test the matched-layout command leaves the test running; the reference
    // layout ends it.
    view->SetViewMode(3);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_MODE_MATCHED, 0));
    EXPECT_EQ(view->GetViewMode(), 3);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_MODE_ETALON, 0));
    EXPECT_EQ(view->GetViewMode(), 1);
    EXPECT_EQ(view->GetPreviousViewMode(), 3);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    frame->CloseProject(false);
}

} // namespace
