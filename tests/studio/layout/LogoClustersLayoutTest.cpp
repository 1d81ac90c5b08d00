// The logo clusters view's arithmetic: thumbnails at their physical size, rows that wrap at the
// window's width, the document's extent, hit tests and arrow keys.
#include <gtest/gtest.h>

#include "Layout/LogoClustersLayout.h"

using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

TEST(LogoClustersLayout, ThumbnailsTakeTheirPhysicalSizeWithinBounds)
{
    struct {
        CSize pixels;
        int imageDpi, screenDpi;
        CSize expected;
    } cases[] = {
        {{600, 150}, 300, 96, {192, 48}},
        // Halves round away from zero: 5 × 96 ÷ 64 = 7.5.
        {{5, 3}, 64, 96, {8, 5}},
        // An unknown or nonsensical resolution shows the picture pixel for pixel.
        {{120, 40}, 0, 96, {120, 40}},
        {{120, 40}, -300, 96, {120, 40}},
        // 32-bit products would overflow here; the sides are clamped instead.
        {{4000, 4000}, 1, 2000000, {CLogoClustersLayout::MaxSide, CLogoClustersLayout::MaxSide}},
        // A picture too small for the screen still gets a pixel to click.
        {{8, 8}, 4800, 96, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLogoClustersLayout::ThumbnailSize(c.pixels, c.imageDpi, c.screenDpi), c.expected)
            << c.pixels.cx << "x" << c.pixels.cy << " at " << c.imageDpi;
}

TEST(LogoClustersLayout, RowsWrapAtTheWindowsWidth)
{
    CLogoClustersLayout layout;
    layout.SetSizes({{120, 40}, {120, 60}});
    // 10 + 120 + 10 + 120 + 10 > 250: two rows; the second starts below the first's height.
    layout.Arrange(250);
    EXPECT_EQ(layout.GetThumbnail(0), CRect(10, 25, 130, 65));
    EXPECT_EQ(layout.GetThumbnail(1), CRect(10, 65 + 25, 130, 150));
    EXPECT_EQ(layout.GetBounds(), CRect(0, 0, 140, 160));
    layout.Arrange(270);
    EXPECT_EQ(layout.GetThumbnail(1), CRect(140, 25, 260, 85));
    EXPECT_EQ(layout.GetBounds().Size(), CSize(270, 95));
    // A window narrower than one thumbnail keeps one a row.
    layout.Arrange(20);
    EXPECT_EQ(layout.GetThumbnail(0).left, 10);
    EXPECT_EQ(layout.GetThumbnail(1).left, 10);

    // Without clusters the margins alone; cleared, nothing at all.
    layout.SetSizes({});
    layout.Arrange(300);
    EXPECT_EQ(layout.GetBounds().Size(), CSize(20, 35));
    layout.Clear();
    EXPECT_EQ(layout.GetBounds().Size(), CSize(0, 0));
    EXPECT_EQ(layout.HitThumbnail(CPoint(15, 30)), -1);
}

// A caption wider than its picture widens the cell: the strip shows it whole, the next picture
// comes after it, rows wrap at the cells and the extent holds them.
TEST(LogoClustersLayout, ACaptionWiderThanItsPictureWidensTheCell)
{
    CLogoClustersLayout layout;
    layout.SetSizes({{40, 40}, {120, 40}});
    layout.SetCaptionWidths({200, 90});
    layout.Arrange(400);
    EXPECT_EQ(layout.GetThumbnail(0), CRect(10, 25, 50, 65));
    EXPECT_EQ(layout.GetCaption(0), CRect(10, 10, 210, 25));
    EXPECT_EQ(layout.GetCell(0), CRect(10, 10, 210, 65));
    // The second's own picture is the wider.
    EXPECT_EQ(layout.GetThumbnail(1), CRect(220, 25, 340, 65));
    EXPECT_EQ(layout.GetCaption(1), CRect(220, 10, 340, 25));
    EXPECT_EQ(layout.HitCaption(CPoint(150, 15)), 0);
    EXPECT_EQ(layout.HitThumbnail(CPoint(150, 40)), -1);
    EXPECT_EQ(layout.GetBounds(), CRect(0, 0, 350, 75));
    // 10 + 200 + 10 + 120 + 10 > 340: the second goes to a row of its own.
    layout.Arrange(340);
    EXPECT_EQ(layout.GetThumbnail(1), CRect(10, 65 + 25, 130, 130));
    EXPECT_EQ(layout.GetBounds(), CRect(0, 0, 220, 140));
    // New pictures come with captions as narrow as they are.
    layout.SetSizes({{40, 40}});
    layout.Arrange(400);
    EXPECT_EQ(layout.GetCaption(0), CRect(10, 10, 50, 25));
}

TEST(LogoClustersLayout, HitsTellThumbnailsFromCaptionStrips)
{
    CLogoClustersLayout layout;
    layout.SetSizes({{100, 50}, {100, 50}, {100, 50}});
    layout.Arrange(250);
    // The third goes to a second row: (10, 100) .. (110, 150), its caption 85 .. 100.
    ASSERT_EQ(layout.GetThumbnail(2), CRect(10, 100, 110, 150));
    EXPECT_EQ(layout.HitThumbnail(CPoint(10, 100)), 2);
    EXPECT_EQ(layout.HitThumbnail(CPoint(109, 149)), 2);
    EXPECT_EQ(layout.HitThumbnail(CPoint(110, 120)), -1);
    EXPECT_EQ(layout.HitThumbnail(CPoint(50, 95)), -1);
    EXPECT_EQ(layout.HitCaption(CPoint(50, 95)), 2);
    EXPECT_EQ(layout.HitCaption(CPoint(50, 84)), -1);
    EXPECT_EQ(layout.HitCaption(CPoint(150, 15)), 1);
    EXPECT_EQ(layout.GetCell(2), CRect(10, 85, 110, 150));
}

TEST(LogoClustersLayout, ArrowKeysStepWithinTheClusters)
{
    struct {
        int selected, count;
        bool forward;
        int expected;
    } cases[] = {
        {-1, 3, true, 0}, {-1, 3, false, 0}, {0, 3, true, 1}, {2, 3, true, 2}, {0, 3, false, 0}, {2, 3, false, 1}, {-1, 0, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLogoClustersLayout::Step(c.selected, c.count, c.forward), c.expected) << c.selected << " of " << c.count;
}
