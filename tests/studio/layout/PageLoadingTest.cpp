#include <gtest/gtest.h>

#include "Layout/PageLoading.h"
#include "Project/CImageViewUpdateLock.h"

using TObj::CArray;
using TObj::CRect;
using namespace PageLoading;

namespace {

// A column of pages 100 high with 10 between them; the window shows rows 1000 to 1500.
const CRect VISIBLE(0, 1000, 800, 1500);

CArray<CPageLoadState> Column(int count)
{
    CArray<CPageLoadState> pages;
    for (int i = 0; i < count; i++) {
        CPageLoadState p;
        p.Rect = CRect(20, 20 + 110 * i, 700, 120 + 110 * i);
        p.PageNumber = i + 1;
        pages.Add(p);
    }
    return pages;
}

void Load(CPageLoadState& p)
{
    p.HasPresentation = p.Loaded = p.LayersBuilt = true;
}

TEST(PageLoading, LoadsOnlyWithinOneClientHeightInListOrder)
{
    CArray<CPageLoadState> pages = Column(40);
    // Rows 500 to 2000 are near: page 4 (rows 460..560) is the first one not far above.
    int built = 0;
    for (int i = NextPageToLoad(pages, VISIBLE); i >= 0; i = NextPageToLoad(pages, VISIBLE)) {
        EXPECT_EQ(i, 4 + built);
        Load(pages[i]);
        built++;
        ASSERT_LT(built, 40);
    }
    EXPECT_EQ(built, 14);  // pages 5 to 18 (rows 460 to 2000)
    EXPECT_EQ(NextPageToLoad(pages, CRect()), -1);

    // Dropped layers of a loaded page are rebuilt.
    pages[9].LayersBuilt = false;
    EXPECT_EQ(NextPageToLoad(pages, VISIBLE), 9);
}

TEST(PageLoading, UnloadsFarPagesButNeverCurrentBusyOrKept)
{
    CArray<CPageLoadState> pages = Column(40);
    for (int i = 0; i < 20; i++) Load(pages[i]);
    pages[0].Current = true;
    pages[1].Busy = true;
    const CPageRange kept{3, 3};
    EXPECT_EQ(PageToUnload(pages, VISIBLE, kept), 3);  // page 4 (index 3) is far above, not kept
    EXPECT_EQ(PageToUnload(pages, VISIBLE, CPageRange{1, 4}), 18);  // the first far below
    EXPECT_EQ(PageToUnload(pages, CRect(), kept), -1);

    // Above the limit, loaded pages out of view go too, even near ones.
    CArray<CPageLoadState> many = Column(60);
    for (int i = 0; i < 60; i++) Load(many[i]);
    const CRect top(0, 0, 800, 3000);  // far reaches row 6000: every page is near
    const int first = PageToUnload(many, top, {});
    EXPECT_EQ(first, 28);  // the first page below the visible rows
    EXPECT_EQ(NextPageToLoad(many, top), -1);
}

TEST(PageLoading, LimitDecidesBetweenLoadingAndUnloading)
{
    const struct {
        int loaded, toLoad, toUnload;
        TStepKind kind;
        int index;
    } cases[] = {
        {10, 3, 7, SK_Load, 3}, {10, -1, 7, SK_Unload, 7}, {50, 3, 7, SK_Unload, 7},
        {50, 3, -1, SK_Load, 3}, {60, -1, -1, SK_None, -1},
    };
    for (const auto& c : cases) {
        const CStep step = ChooseIdleStep(c.loaded, c.toLoad, c.toUnload);
        EXPECT_EQ(step.Kind, c.kind);
        EXPECT_EQ(step.Index, c.index);
    }

    // At the limit only visible pages are still loaded.
    CArray<CPageLoadState> pages = Column(60);
    for (int i = 0; i < 10; i++) Load(pages[i]);
    for (int i = 19; i < 60; i++) Load(pages[i]);
    pages[2].LayersBuilt = false;  // near but out of view: left alone above the limit
    pages[4].LayersBuilt = false;
    const CRect visible(0, 450, 800, 700);  // shows pages 5 to 7 (indices 4 to 6)
    EXPECT_EQ(NextPageToLoad(pages, visible), 4);  // loaded, layers not built, visible
}

TEST(ImageViewUpdateLock, NestedLocksWakeTheViewOnceAtTheEnd)
{
    static int wakeUps = 0;
    CImageViewUpdateLock::SetWakeUp([](void*) { wakeUps++; }, nullptr);
    EXPECT_FALSE(CImageViewUpdateLock::IsLocked());
    {
        CImageViewUpdateLock outer;
        {
            CImageViewUpdateLock inner;
            EXPECT_EQ(CImageViewUpdateLock::GetLockCount(), 2);
        }
        EXPECT_TRUE(CImageViewUpdateLock::IsLocked());
        EXPECT_EQ(wakeUps, 0);
    }
    EXPECT_FALSE(CImageViewUpdateLock::IsLocked());
    EXPECT_EQ(wakeUps, 1);
    CImageViewUpdateLock::SetWakeUp(nullptr, nullptr);
    { CImageViewUpdateLock lockWithoutView; }
    EXPECT_EQ(wakeUps, 1);
}

} // namespace
