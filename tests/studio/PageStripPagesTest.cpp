// The image view's page strip without a window, over pages of a real project: which page a point
// of the strip falls on, pages found and removed by identity, presentations made only when asked
// for, and the idle step the visible area asks for.
#include <gtest/gtest.h>

#include "Layout/CPageStrip.h"
#include "MorvathStudio/IProject.h"
#include "Shared/CShellSettings.h"
#include "StudioProjectSupport.h"

using TObj::CArray;
using TObj::CPtr;
using TObj::CPoint;
using TObj::CRect;

namespace {

class CNoView : public IPageView {
public:
    void InvalidateDocumentRect(const CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation*) override {}
};

class PageStripPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        SetShellSettings(&settings);
        project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        pages = StudioProjects::OpenPagesProject(*project, folder, "strip.zqm", 3);
        strip.SetServices(CreateEngineObject<Image::IImageServices>(MorvathStudio::ON_ImageServices));
    }
    void TearDown() override
    {
        strip.Clear();
        pages.DeleteAll();
        project->Close(0);
        SetShellSettings(nullptr);
    }
    // Three pages side by side, 100 wide, from x 20 with gaps of 40.
    void LayOut()
    {
        PageStrip::CStripLayout layout;
        for (int i = 0; i < strip.GetPageCount(); i++) layout.PageRects.Add(CRect(20 + 140 * i, 20, 120 + 140 * i, 170));
        layout.StripRect = CRect(0, 0, 20 + 140 * strip.GetPageCount(), 190);
        strip.ApplyLayout(layout, TObj::rational(1));
    }

    CShellSettings settings;
    StudioProjects::CScratchFolder folder;
    CPtr<MorvathStudio::IProject> project;
    CArray<CPtr<MorvathStudio::IPage>> pages;
    CNoView view;
    CPageStrip strip{view};
};

TEST_F(PageStripPagesTest, PointsFallOnThePageWhoseRectangleGrownByTheGapHoldsThem)
{
    ASSERT_EQ(pages.Size(), 3);
    strip.SetPages(pages, pages[1]);
    EXPECT_EQ(strip.Selection().GetCurrent(), 1);
    // Nothing is made until it is asked for.
    EXPECT_TRUE(strip.Presentations().empty());
    LayOut();
    const struct {
        CPoint point;
        int index;
    } cases[] = {
        {{70, 90}, 0}, {{210, 90}, 1}, {{350, 90}, 2},
        {{130, 90}, 0},   // in the gap, within 20 of the first page
        {{5, 5}, 0},      // the strip's corner, within the first page's gap
        {{70, 189}, 0},   // the bottom edge of the strip
        {{70, 190}, -1},  // below the strip
        {{500, 90}, -1},  // right of it
    };
    for (const auto& c : cases) EXPECT_EQ(strip.PageIndexAtPoint(c.point), c.index) << c.point.x << "," << c.point.y;
    EXPECT_EQ(strip.PageAtPoint({500, 90}), nullptr);
    CPagePresentation* second = strip.PageAtPoint({210, 90});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRect(), CRect(160, 20, 260, 170));
    EXPECT_EQ(strip.Presentations().size(), 1u);
    EXPECT_EQ(strip.IndexOf(second), 1);
    EXPECT_EQ(strip.GetBounds(), CRect(0, 0, 420, 190));
}

TEST_F(PageStripPagesTest, PagesAreFoundAndRemovedByIdentity)
{
    strip.SetPages(pages, pages[2]);
    LayOut();
    CPagePresentation* last = strip.GetCurrent();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(strip.Find(pages[1]->GetPageItem()), 1);
    strip.RemovePage(1);
    EXPECT_EQ(strip.GetPageCount(), 2);
    EXPECT_EQ(strip.Find(pages[1]->GetPageItem()), -1);
    EXPECT_EQ(strip.Find(pages[2]->GetPageItem()), 1);
    // The current page keeps its presentation and its place until the pages are laid out again.
    EXPECT_EQ(strip.Selection().GetCurrent(), 1);
    EXPECT_EQ(strip.FindPresentation(1), last);
    EXPECT_EQ(strip.GetPageRects()[1], CRect(300, 20, 400, 170));
    strip.Clear();
    EXPECT_TRUE(strip.IsEmpty());
    EXPECT_EQ(strip.Find(pages[2]->GetPageItem()), -1);
}

TEST_F(PageStripPagesTest, TheIdleStepBuildsThePagesNearTheVisibleAreaInStripOrder)
{
    strip.SetPages(pages, pages[2]);
    // Not laid out yet: nothing to do.
    EXPECT_EQ(strip.ChooseIdleStep(CRect(0, 0, 420, 190)).Kind, PageLoading::SK_None);
    LayOut();
    EXPECT_EQ(strip.ChooseIdleStep(CRect()).Kind, PageLoading::SK_None);
    const PageLoading::CStep step = strip.ChooseIdleStep(CRect(280, 0, 420, 190));
    EXPECT_EQ(step.Kind, PageLoading::SK_Load);
    EXPECT_EQ(step.Index, 0);
    EXPECT_EQ(strip.GetLoadedCount(), 0);
}

} // namespace
