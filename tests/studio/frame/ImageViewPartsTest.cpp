// The image view's collaborators made alone, each over a stand-in of its host that records what
// it was asked to do: no window, no view.
#include <gtest/gtest.h>

#include "Layout/CPageLayers.h"
#include "Layout/CPageStrip.h"
#include "MorvathStudio/IProject.h"
#include "Shared/CShellSettings.h"
#include "Views/CActiveBoxes.h"
#include "Views/CPageStripScroller.h"
#include "studio/StudioProjectSupport.h"
#include "studio/layout/FakeEngineBoxes.h"

using TObj::CArray;
using TObj::CPtr;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {

// The strip stays empty: its pages would report to the host as to their view, and never do.
class CRecordingBoxesHost : public IActiveBoxesHost, public IPageView {
public:
    CPageStrip Strip{*this};
    int Deactivations = 0;
    int Invalidations = 0;
    CArray<CRect> ScrolledTo;

    CPageStrip& GetStrip() override { return Strip; }
    void SelectPage(int, int) override { ADD_FAILURE() << "no page of the strip holds the boxes"; }
    void OnAllBoxesDeactivated() override { Deactivations++; }
    void OnHypothesisBoxCurrent(MorvathStudio::IHypothesis*) override { ADD_FAILURE(); }
    void ScrollDocumentRectIntoView(const CRect& rect) override { ScrolledTo.Add(rect); }
    void InvalidateView() override { Invalidations++; }
    void UpdateCaption() override {}
    void InvalidateDocumentRect(const CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation*) override {}
};

// The page passes its boxes' reports on, as the view does.
class CForwardingView : public IPageView {
public:
    explicit CForwardingView(CActiveBoxes& boxes) : m_boxes(boxes) {}
    void InvalidateDocumentRect(const CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation* box) override { m_boxes.OnBoxActiveChanged(box); }

private:
    CActiveBoxes& m_boxes;
};

// Three shown boxes of a template object on a 150-dpi page at one view pixel per layout dot.
class ActiveBoxesTest : public ::testing::Test {
protected:
    CRecordingBoxesHost host;
    CActiveBoxes active{host};
    CForwardingView forwarding{active};
    CPageLayers page{150};
    CPtr<CFakeObject> object{new CFakeObject(0, nullptr)};
    CBoxPresentation *a = nullptr, *b = nullptr, *c = nullptr;

    void SetUp() override
    {
        page.SetRect({0, 0, 1000, 1400});
        page.AttachView(&forwarding);
        auto* layer = new CLayoutPresentation(&page, 0xff);
        for (const CRect& rect : {CRect(10, 10, 60, 20), CRect(10, 100, 60, 120), CRect(300, 500, 400, 520)}) {
            CPtr<CFakeBox> engine(new CFakeBox({rect}, object));
            layer->AddBox(new CBoxPresentation(engine, layer));
        }
        page.SetLayer(CPageLayers::LS_Elements, layer);
        a = layer->GetAt(0), b = layer->GetAt(1), c = layer->GetAt(2);
        for (CBoxPresentation* box : {a, b, c}) box->SetVisible(true);
    }
    CArray<CBoxPresentation*> Listed() const
    {
        CArray<CBoxPresentation*> boxes;
        for (const CPtr<CBoxPresentation>& box : active.List()) boxes.Add(box.Ptr());
        return boxes;
    }
};

TEST_F(ActiveBoxesTest, BoxesAreListedInActivationOrderAndLetGoTogether)
{
    active.Activate(b);
    c->SetActive(true);  // added to the selection as a tool does it
    a->SetActive(true);
    EXPECT_EQ(Listed(), (CArray<CBoxPresentation*>{b, c, a}));
    EXPECT_EQ(active.GetObjectName(), TObj::CUnicodeString());  // several: no name
    c->SetActive(false);
    EXPECT_EQ(Listed(), (CArray<CBoxPresentation*>{b, a}));

    // Scrolled to as one: the union of what the active boxes cover.
    active.ScrollIntoView();
    ASSERT_EQ(host.ScrolledTo.Size(), 1);
    CRect both;
    both.UnionRect(a->GetBoundingRect(), b->GetBoundingRect());
    EXPECT_EQ(host.ScrolledTo[0], both);

    // Activating one alone lets the others go first.
    active.Activate(c);
    EXPECT_EQ(Listed(), (CArray<CBoxPresentation*>{c}));
    EXPECT_FALSE(a->IsActive() || b->IsActive());
    EXPECT_EQ(active.GetObjectName(), TObj::CUnicodeString(u"object"));
    EXPECT_EQ(page.GetActiveBoxCount(), 1);

    const int before = host.Deactivations;
    a->SetActive(true);
    active.DeactivateAll();
    EXPECT_TRUE(active.List().IsEmpty());
    EXPECT_FALSE(a->IsActive() || b->IsActive() || c->IsActive());
    EXPECT_EQ(page.GetActiveBoxCount(), 0);
    EXPECT_EQ(host.Deactivations, before + 1);  // the selected object goes with them
    active.ScrollIntoView();
    EXPECT_EQ(host.ScrolledTo.Size(), 1);  // nothing active: nowhere to scroll
}

TEST_F(ActiveBoxesTest, HidingTheActiveBoxesLeavesTheOthersShown)
{
    a->SetActive(true);
    c->SetActive(true);
    active.HideAll();
    EXPECT_TRUE(active.List().IsEmpty());
    EXPECT_FALSE(a->IsVisible() || c->IsVisible() || a->IsActive() || c->IsActive());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(host.Invalidations, 1);
}

// A window over the strip, scrolled wherever the scroller asks.
class CRecordingScrollerHost : public IPageStripScrollerHost, public IPageView {
public:
    CPageStrip Strip{*this};
    CPoint Origin{0, 0};
    CSize Client{400, 300};
    CSize Extent;
    int ZoomPercent = 0;

    CPageStrip& GetStrip() override { return Strip; }
    int GetViewMode() const override { return 1; }
    CRect GetClientArea() const override { return {0, 0, Client.cx, Client.cy}; }
    CRect GetVisibleArea() const override
    {
        CRect area = GetClientArea();
        area.OffsetRect(Origin);
        return area;
    }
    CPoint GetScrollOrigin() const override { return Origin; }
    void ScrollBy(const CSize& offset) override { Origin += offset; }
    void SetScrollExtent(const CSize& total, const CSize&, const CSize&) override { Extent = total; }
    void ScrollWithWheel(Ostra::UINT, short, Ostra::CPoint) override { ADD_FAILURE() << "the wheel zooms with Ctrl held"; }
    void OnZoomPercentChanged(int percent) override { ZoomPercent = percent; }
    void InvalidateView() override {}
    void InvalidateDocumentRect(const CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation*) override {}
};

class PageStripScrollerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        SetShellSettings(&settings);
        project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        const CArray<CPtr<MorvathStudio::IPage>> pages = StudioProjects::OpenPagesProject(*project, folder, "scroll.zqm", 2);
        ASSERT_EQ(pages.Size(), 2);
        MorvathStudio::IBatch* batch = project->GetBatch();
        host.Strip.SetServices(CreateEngineObject<Image::IImageServices>(MorvathStudio::ON_ImageServices));
        host.Strip.SetPages(pages, pages[1]);
        scroller.StartZoom(batch->GetPageImageRect(pages[1]->GetPageItem()->GetPageNumber()).Size());
        scroller.OnZoomChanged();
    }
    void TearDown() override
    {
        host.Strip.Clear();
        project->Close(0);
        SetShellSettings(nullptr);
    }
    // The point of the current page's layout at the middle of the window.
    CPoint ShownLayoutPoint() { return host.Strip.GetCurrent()->Coordinates().ViewToLayout(host.GetVisibleArea().CenterPoint()); }

    CShellSettings settings;
    StudioProjects::CScratchFolder folder;
    CPtr<MorvathStudio::IProject> project;
    CRecordingScrollerHost host;
    CPageStripScroller scroller{host};
};

TEST_F(PageStripScrollerTest, ZoomingAndRefittingKeepThePlaceShown)
{
    CPagePresentation* page = host.Strip.GetCurrent();
    ASSERT_NE(page, nullptr);
    // Laid out at the zoom: the current page is in view and the scroll range covers the strip.
    EXPECT_EQ(host.Extent, host.Strip.GetStripRect().Size());
    EXPECT_EQ(host.ZoomPercent, scroller.GetZoomPercent());
    CRect shown;
    EXPECT_TRUE(shown.IntersectRect(host.GetVisibleArea(), page->GetFrameRect()));
    // As close as it goes, in a window a quarter of the page wide, somewhere inside the page.
    while (scroller.CanZoomIn()) scroller.ZoomIn(1);
    host.Client = CSize(page->GetRect().Width() / 4, page->GetRect().Height() / 4);
    scroller.OnZoomChanged();
    ASSERT_GE(host.Client.cx, 20);
    host.Origin = page->GetRect().TopLeft() + CSize(page->GetRect().Width() / 3, page->GetRect().Height() / 3);

    const struct {
        const char* step;
        void (CPageStripScroller::*zoom)(int);
    } steps[] = {{"out", &CPageStripScroller::ZoomOut}, {"in", &CPageStripScroller::ZoomIn}};
    for (const auto& step : steps) {
        const CPoint before = ShownLayoutPoint();
        const int percent = scroller.GetZoomPercent();
        (scroller.*step.zoom)(1);
        EXPECT_NE(scroller.GetZoomPercent(), percent) << step.step;
        // Layout dots are finer than view pixels: the middle stays within one pixel's worth.
        const CPoint after = ShownLayoutPoint();
        const CSize dot = page->Coordinates().ViewToLayout(CPoint(1, 1)) - page->Coordinates().ViewToLayout(CPoint(0, 0));
        EXPECT_LE(std::abs(after.x - before.x), std::abs(dot.cx) + 1) << step.step;
        EXPECT_LE(std::abs(after.y - before.y), std::abs(dot.cy) + 1) << step.step;
    }

    // The window's size changed: at the zoom the user chose, the strip stays where it was.
    const CPoint origin = host.Origin;
    scroller.RefitZoom();
    EXPECT_EQ(host.Origin, origin);
}

} // namespace
