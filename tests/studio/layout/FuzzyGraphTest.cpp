// The fuzzy-interval graph's model: recentring, the corner and slope drags, clipping, zoom and
// pan limits, tick steps, and pointers far outside the window during a captured drag.
#include <gtest/gtest.h>

#include <climits>

#include "Layout/CFuzzyGraph.h"

using TObj::CPoint;

namespace {

// A 600 x 400 client at 96 pixels per inch: a plot of 470 x 325 pixels.
CFuzzyGraph makeGraph(int a, int b, int c, int d, bool integerMode = true)
{
    CFuzzyGraph graph(integerMode);
    graph.SetWindow(600, 400, 96);
    graph.SetInterval(MakeFuzzyInterval(a, b, c, d), true);
    return graph;
}

// The whole quality axis in view, so that every corner is a handle.
CFuzzyGraph showingQualityZero(int a, int b, int c, int d)
{
    CFuzzyGraph graph = makeGraph(a, b, c, d);
    for (int i = 0; i < 8; i++) graph.ZoomOut();
    while (graph.CanMoveUp()) graph.MoveUp();
    graph.CenterInterval();
    return graph;
}

TEST(FuzzyGraph, RecentringShowsThePartAboveTheBottomQualityAcrossHalfThePlot)
{
    const CFuzzyGraph graph = makeGraph(0, 5, 10, 15);
    EXPECT_EQ(graph.GetOriginY(), 180);
    EXPECT_EQ(graph.GetVisibleHeight(), 20);   // quality 0.9 .. 1.0
    // Where the slopes cross quality 0.9 (4.5 and 10.5) lie half the plot apart, both inside it
    // (the origin is a whole value, so the part is centred to within one value step).
    const auto plot = graph.GetPlotRect();
    EXPECT_NEAR(graph.XOf(10.5) - graph.XOf(4.5), plot.Width() / 2.0, 3);
    EXPECT_GT(graph.XOf(4.5), plot.left);
    EXPECT_LT(graph.XOf(10.5), plot.right);
}

TEST(FuzzyGraph, CornerAndSlopeDragsKeepTheOrderAndReachUnbounded)
{
    CFuzzyGraph graph = showingQualityZero(0, 5, 10, 15);
    auto handleOf = [&graph](int corner) {
        for (const auto& record : graph.GetCorners())
            if (record.Handle && record.Corner == corner) return record.Point;
        ADD_FAILURE() << "no handle for corner " << corner;
        return CPoint();
    };
    // d dragged left of c stops at c.
    ASSERT_TRUE(graph.StartDrag(handleOf(FH_CornerD)));
    EXPECT_EQ(graph.GetDrag(), FH_CornerD);
    EXPECT_TRUE(graph.Drag(CPoint(graph.XOf(2), handleOf(FH_CornerD).y)));
    graph.EndDrag();
    EXPECT_EQ(graph.GetBound(3), 10);
    // a dragged right of b stops at b.
    ASSERT_TRUE(graph.StartDrag(handleOf(FH_CornerA)));
    graph.Drag(CPoint(graph.XOf(8), handleOf(FH_CornerA).y));
    graph.EndDrag();
    EXPECT_EQ(graph.GetBound(0), 5);

    // The left slope dragged to the top of the plot makes a unbounded.
    CFuzzyGraph sloped = showingQualityZero(0, 10, 20, 30);
    const auto& corners = sloped.GetCorners();
    ASSERT_GE(corners.size(), 2u);
    const CPoint middle((corners[0].Point.x + corners[1].Point.x) / 2, (corners[0].Point.y + corners[1].Point.y) / 2);
    ASSERT_EQ(sloped.HitTest(middle), FH_LeftSlope);
    ASSERT_TRUE(sloped.StartDrag(middle));
    EXPECT_TRUE(sloped.Drag(CPoint(middle.x, sloped.YOf(200) - 1)));
    EXPECT_EQ(sloped.GetBound(0), INT_MIN);
}

TEST(FuzzyGraph, CapturedDragFarOutsideTheWindowIsClampedNotRefused)
{
    CFuzzyGraph graph = showingQualityZero(0, 5, 10, 15);
    CPoint d;
    for (const auto& record : graph.GetCorners())
        if (record.Corner == FH_CornerD && record.Handle) d = record.Point;
    ASSERT_TRUE(graph.StartDrag(d));
    EXPECT_NO_THROW(graph.Drag(CPoint(250000, -90000)));
    EXPECT_GT(graph.GetBound(3), 15);
    EXPECT_NO_THROW(graph.Drag(CPoint(-250000, 90000)));
    EXPECT_EQ(graph.GetBound(3), 10);   // stopped at c
    graph.EndDrag();
    double value = 0, quality = 0;
    EXPECT_NO_THROW(graph.ReadOut(CPoint(INT_MIN / 2, INT_MAX / 2), value, quality));
    EXPECT_EQ(quality, 0.0);
}

TEST(FuzzyGraph, UnboundedLeftSlopeIsClippedAtTheBorderWithoutAHandle)
{
    const CFuzzyGraph graph = makeGraph(INT_MIN, 0, 10, 20);
    const auto& corners = graph.GetCorners();
    ASSERT_FALSE(corners.empty());
    EXPECT_EQ(corners.front().Corner, FH_CornerA);
    EXPECT_FALSE(corners.front().Handle);
    EXPECT_EQ(corners.front().Point.x, graph.GetPlotRect().left);
}

TEST(FuzzyGraph, ZoomAndMoveLimits)
{
    CFuzzyGraph graph = makeGraph(0, 5, 10, 15);
    graph.ZoomOut();   // away from the upper limit of zoom x
    const auto zx = graph.GetZoomX(), zy = graph.GetZoomY();
    graph.ZoomIn();
    graph.ZoomOut();
    EXPECT_EQ(graph.GetZoomX(), zx);
    EXPECT_EQ(graph.GetZoomY(), zy);
    for (int i = 0; i < 40; i++) graph.MoveDown();
    EXPECT_EQ(graph.GetOriginY(), 199);
    EXPECT_FALSE(graph.CanMoveDown());
    for (int i = 0; i < 80; i++) graph.MoveUp();
    EXPECT_EQ(graph.GetOriginY(), 0);
    EXPECT_FALSE(graph.CanMoveUp());
    for (int i = 0; i < 40; i++) graph.ZoomOut();
    EXPECT_FALSE(graph.CanZoomOut());
    for (int i = 0; i < 1000000 && graph.CanMoveRight(); i++) graph.MoveRight();
    EXPECT_EQ(graph.GetOriginX(), INT_MIN);
}

TEST(FuzzyGraph, TickStepsAndTicksWithinThePlot)
{
    EXPECT_EQ(CFuzzyGraph::TickStep(150), 100);
    EXPECT_EQ(CFuzzyGraph::TickStep(42), 50);
    EXPECT_EQ(CFuzzyGraph::TickStep(15), 10);
    EXPECT_EQ(CFuzzyGraph::TickStep(0), 1);
    const CFuzzyGraph graph = makeGraph(0, 5, 10, 15);
    const auto plot = graph.GetPlotRect();
    ASSERT_FALSE(graph.GetTicksX().Major.empty());
    for (int pixel : graph.GetTicksX().Major) {
        EXPECT_GE(pixel, plot.left);
        EXPECT_LE(pixel, plot.right);
    }
    EXPECT_FALSE(graph.GetTicksY().Major.empty());
}

TEST(FuzzyGraph, AnInvalidIntervalIgnoresTheMouse)
{
    CFuzzyGraph graph = makeGraph(0, 5, 10, 15);
    graph.SetInterval(MakeFuzzyInterval(0, 12, 10, 15), false);
    EXPECT_FALSE(graph.IsValid());
    EXPECT_TRUE(graph.GetCorners().empty());
    const auto plot = graph.GetPlotRect();
    EXPECT_EQ(graph.HitTest(CPoint((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2)), FH_Nothing);
    EXPECT_FALSE(graph.StartDrag(CPoint(plot.left + 5, plot.top + 5)));
}

} // namespace
