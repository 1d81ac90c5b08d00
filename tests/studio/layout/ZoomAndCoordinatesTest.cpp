/*
 * Pins down, with exact numbers, the arithmetic that carries positions between image pixels,
 * layout units (300 to the inch) and view pixels, and the zoom decisions built on it. The first
 * tests cover single values, then a page object that adds a scale and a rectangle's offset, then
 * the size a page is rendered at. The later ones cover percents, zoom steps, limits, fitting to a
 * window, scrolling after a zoom change and wheel input. Zooms are compared as exact fractions, so
 * a result that is merely close fails.
 */
#include <climits>

#include <gtest/gtest.h>

#include "Layout/ImageViewZoom.h"
#include "Shared/PageCoordinates.h"
#include "teppaobj/CException.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;
using TObj::rational;
using namespace ImageViewZoom;

namespace {

const rational SCREEN_96 = ScreenFactor(96);

TEST(PageCoordinates, RoundingAndTruncationOfEachSystem)
{
    // layout -> view rounds halves up, also below zero; view -> layout likewise; zero scale gives 0.
    const struct {
        int v;
        rational s;
        int view;
    } toView[] = {{1, {1, 2}, 1}, {-1, {1, 2}, 0}, {3, {1, 2}, 2}, {-3, {1, 2}, -1}, {2480, {96, 300}, 794}};
    for (const auto& c : toView) EXPECT_EQ(LayoutToViewValue(c.v, c.s), c.view) << c.v;
    // 794 * 300 / 96 is 2481.25, so the 2480 that gave 794 above does not come back: a round trip
    // through the view can shift a layout position.
    EXPECT_EQ(ViewToLayoutValue(794, {96, 300}), 2481);
    EXPECT_EQ(ViewToLayoutValue(-5, {2, 1}), -2);
    EXPECT_EQ(ViewToLayoutValue(77, rational(0)), 0);
    // image <-> layout truncates toward zero.
    EXPECT_EQ(ImageToLayoutValue(100, 200), 150);
    EXPECT_EQ(ImageToLayoutValue(-1, 200), -1);
    EXPECT_EQ(ImageToLayoutValue(1, 400), 0);
    // -299 * 200 / 300 is -199.33; rounding down instead of toward zero would give -200.
    EXPECT_EQ(LayoutToImageValue(-299, 200), -199);
    // 64-bit products: a far coordinate at a high resolution or zoom does not wrap.
    EXPECT_EQ(ImageToLayoutValue(20000000, 150), 40000000);
    EXPECT_EQ(LayoutToViewValue(2000000000, {1, 1000}), 2000000);
    EXPECT_EQ(ViewToLayoutValue(2000000, {1, 1000}), 2000000000);
}

TEST(PageCoordinates, PageConversionsOffsetAndWiden)
{
    CPageCoordinates page(200);
    page.SetScale({1, 2});
    // Without a page rectangle nothing is offset or scaled.
    EXPECT_EQ(page.LayoutToView({100, 100}), CPoint(100, 100));
    page.SetRect({20, 40, 520, 740});
    // Scale first, then offset: 100 / 2 + 20 = 70, and 101 / 2 = 50.5 rounds to 51, plus 40 = 91.
    EXPECT_EQ(page.LayoutToView({100, 101}), CPoint(70, 91));
    EXPECT_EQ(page.ViewToLayout({70, 91}), CPoint(100, 102));
    // Only the resolution counts here, not the scale or the page rectangle: 3 * 300 / 200 = 4.5
    // and 5 * 300 / 200 = 7.5, both truncated.
    EXPECT_EQ(page.ImageToLayout({3, 5}), CPoint(4, 7));

    // A one-pixel box does not vanish in any direction it ran; a view rectangle is not widened.
    EXPECT_EQ(page.LayoutRectToImage({0, 0, 1, 1}), CRect(0, 0, 1, 1));
    // Edges 1 and 2 both scale to 1 (0.5 rounds up), so the box would collapse at 21, 41; the far
    // edge is moved one pixel on. In the reversed box below it moves one pixel back, and a box
    // that was empty from the start stays empty.
    EXPECT_EQ(page.LayoutRectToView({1, 1, 2, 2}), CRect(21, 41, 22, 42));
    EXPECT_EQ(page.LayoutRectToView({2, 2, 1, 1}), CRect(21, 41, 20, 40));
    EXPECT_EQ(page.LayoutRectToView({1, 1, 1, 1}), CRect(21, 41, 21, 41));
    EXPECT_EQ(page.ViewRectToLayout({20, 40, 20, 40}), CRect(0, 0, 0, 0));
    // Goes through layout units: 200 x 100 pixels become 300 x 150, then 150 x 75 in the view,
    // then the offset 20, 40 is added.
    EXPECT_EQ(page.ImageRectToView({0, 0, 200, 100}), CRect(20, 40, 170, 115));

    // Lists come back as bands: the union of the converted rectangles.
    CArray<CRect> rects{{0, 0, 200, 100}, {0, 100, 100, 200}};
    page.ImageRectsToLayout(rects);
    EXPECT_EQ(rects, (CArray<CRect>{{0, 0, 300, 150}, {0, 150, 150, 300}}));
}

TEST(PageCoordinates, ResolutionAndRenderSizeAreChecked)
{
    EXPECT_THROW(CheckPageResolution(0, 0), TObj::CCheckException);
    EXPECT_THROW(CPageCoordinates(0), TObj::CCheckException);
    EXPECT_THROW(CheckPageResolution(200, 300), TObj::CInternalException);
    EXPECT_EQ(CheckPageResolution(300, 300), 300);

    CPageCoordinates page(300);
    page.SetScale(PercentToZoom(SCREEN_96, 100));
    EXPECT_EQ(page.GetRenderScale(), rational(96, 300));
    // The render size truncates 793.6 and 1122.56, while converting the same page's edges to the
    // view rounds them to 794 and 1123.
    EXPECT_EQ(page.GetRenderSize({2480, 3508}), CSize(793, 1122));
    page.SetScale(PercentToZoom(SCREEN_96, 800));
    // 800 percent is a scale of 2.56, which would make this page 102400 pixels wide.
    EXPECT_THROW(page.GetRenderSize({40000, 100}), TObj::CCheckException);
    EXPECT_THROW(CPageCoordinates(-5), TObj::CCheckException);
}

TEST(ImageViewZoom, PercentsTextsAndTheA4Page)
{
    EXPECT_EQ(PercentToZoom(SCREEN_96, 100), rational(96, 300));
    const CRect layout = ScaleRectToLayout({0, 0, 2480, 3508}, 300);
    EXPECT_EQ(LayoutToViewValue(layout.right, PercentToZoom(SCREEN_96, 100)), 794);
    EXPECT_EQ(LayoutToViewValue(layout.bottom, PercentToZoom(SCREEN_96, 100)), 1123);
    EXPECT_EQ(GetZoomPercent(PercentToZoom(SCREEN_96, 87), SCREEN_96), 87);
    EXPECT_EQ(GetZoomText(0, 50), u"50%");
    EXPECT_EQ(GetZoomText(1, 31), u"W 31%");
    EXPECT_EQ(GetZoomText(3, 8), u"P 8%");
    // A percent below the minimum is raised to 10.
    EXPECT_EQ(NormalZoom(SCREEN_96, ComputeMaxZoom(SCREEN_96, nullptr), 5), PercentToZoom(SCREEN_96, 10));
    // A stored percent beyond the maximum is clamped to it.
    EXPECT_EQ(NormalZoom(SCREEN_96, ComputeMaxZoom(SCREEN_96, nullptr), 5000), PercentToZoom(SCREEN_96, 800));
}

TEST(ImageViewZoom, StepsAndTheMaximum)
{
    const rational maxZoom = ComputeMaxZoom(SCREEN_96, nullptr);
    // A percent between two steps goes to the neighbouring step, so 87 gives 100 or 50. A start
    // below the minimum counts as 10 first, which is why 5 steps up to 15.
    const struct {
        int percent, steps, expected;
    } cases[] = {{87, 1, 100}, {87, -1, 50}, {100, 2, 150}, {5, -1, 10}, {5, 1, 15}, {800, 1, 800}, {500, 3, 800}};
    for (const auto& c : cases)
        EXPECT_EQ(StepZoom(PercentToZoom(SCREEN_96, c.percent), SCREEN_96, maxZoom, c.steps), PercentToZoom(SCREEN_96, c.expected))
            << c.percent << " " << c.steps;

    const CSize a4(2480, 3508);
    // 32512 / 3508 floors to 9, above the 2.56 of 800 percent, so the percent limit decides.
    EXPECT_EQ(ComputeMaxZoom(SCREEN_96, &a4), PercentToZoom(SCREEN_96, 800));
    // A tall image bounds the zoom by its own size: 32512 / 20000 floors to 1.
    const CSize tall(1000, 20000);
    EXPECT_EQ(ComputeMaxZoom(ScreenFactor(300), &tall), rational(1));
    // Wider than the render limit: a positive fraction, never 0.
    const CSize wide(65024, 1000);
    EXPECT_EQ(ComputeMaxZoom(SCREEN_96, &wide), rational(1, 2));
    // 200 percent is 0.64, already past this maximum of 1/2, so even a step in brings the zoom
    // down to it.
    EXPECT_EQ(StepZoom(PercentToZoom(SCREEN_96, 200), SCREEN_96, rational(1, 2), 1), rational(1, 2));
}

TEST(ImageViewZoom, FitArithmetic)
{
    const rational maxZoom(8);
    const CSize wide(3000, 1000);
    rational zoom(7);
    // 40 pixels of the window are kept free in each direction, leaving 600 x 1000. The width
    // allows 600 / 3000 and the height 1000 / 1000; mode 3 takes the smaller, mode 1 the width and
    // mode 2 the height.
    ASSERT_TRUE(ComputeFitZoom(3, {0, 0, 640, 1040}, wide, maxZoom, zoom));
    EXPECT_EQ(zoom, rational(600, 3000));  // Whole on a wide page in a tall window uses the width
    ASSERT_TRUE(ComputeFitZoom(2, {0, 0, 640, 1040}, wide, maxZoom, zoom));
    EXPECT_EQ(zoom, rational(1000, 1000));
    EXPECT_GT(LayoutToViewValue(wide.cx, zoom), 640);  // Height makes the page wider than the window
    // The width alone would give 1/5; the maximum of 1/10 caps it.
    ASSERT_TRUE(ComputeFitZoom(1, {0, 0, 640, 1040}, wide, rational(1, 10), zoom));
    EXPECT_EQ(zoom, rational(1, 10));
    zoom = rational(3);
    // A window 40 wide has nothing left after the margin, so the call reports false and must leave
    // the caller's zoom untouched.
    EXPECT_FALSE(ComputeFitZoom(1, {0, 0, 40, 500}, wide, maxZoom, zoom));
    EXPECT_EQ(zoom, rational(3));
    EXPECT_THROW(ComputeFitZoom(0, {0, 0, 640, 1040}, wide, maxZoom, zoom), TObj::CInternalException);
    EXPECT_THROW(ComputeFitZoom(1, {0, 0, 640, 1040}, CSize(0, 10), maxZoom, zoom), TObj::CInternalException);
}

TEST(ImageViewZoom, KeepingThePlace)
{
    // The window is 800 wide in each case. Stepping out centres down to a new width of 360, which
    // with the 40 margin is half the window; a preset already aligns at 500.
    const struct {
        TZoomChange change;
        bool grew;
        int oldWidth, newWidth;
        bool visible;
        TZoomMove move;
    } cases[] = {
        {ZC_StepIn, true, 760, 900, true, ZM_Centre},         // the page filled the window
        {ZC_StepIn, true, 300, 400, true, ZM_AlignAndShow},
        {ZC_StepIn, true, 300, 400, false, ZM_Align},
        {ZC_StepOut, false, 900, 360, true, ZM_Centre},       // still half the window wide
        {ZC_StepOut, false, 900, 359, true, ZM_Align},
        {ZC_Preset, false, 900, 760, true, ZM_Centre},
        {ZC_Preset, false, 900, 500, true, ZM_Align},
        {ZC_Preset, true, 500, 900, true, ZM_AlignAndShow},
        {ZC_Preset, true, 760, 900, false, ZM_Centre},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseZoomMove(c.change, c.grew, c.oldWidth, c.newWidth, 800, c.visible), c.move) << c.oldWidth << " " << c.newWidth;

    const CRect visible(100, 200, 900, 800);
    // The scroll is the distance from the middle of the visible area, 500, 500, to the point.
    EXPECT_EQ(CentreScroll({700, 700}, visible), CSize(200, 200));
    // Only the top left corners matter: 83 - 100 and 181 - 200. The rectangle's size has no
    // effect.
    EXPECT_EQ(AlignScroll({83, 181, 900, 1200}, visible), CSize(-17, -19));
}

TEST(ImageViewZoom, WheelSteps)
{
    // A notch is 120, and a part of one counts as a whole step away from zero, so -121 gives -2.
    // INT_MIN has no positive counterpart in an int, so the rounding must not negate it as one.
    const struct {
        int delta, steps;
    } cases[] = {{120, 1}, {240, 2}, {1, 1}, {-1, -1}, {-121, -2}, {0, 0}, {INT_MIN, -17895698}};
    for (const auto& c : cases) EXPECT_EQ(WheelZoomSteps(c.delta), c.steps) << c.delta;
}

} // namespace
