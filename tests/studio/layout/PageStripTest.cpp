#include <gtest/gtest.h>

#include "Layout/ImageViewZoom.h"
#include "Layout/PageStrip.h"
#include "teppaobj/CException.h"

using TObj::CArray;
using TObj::CRect;
using TObj::CSize;
using namespace PageStrip;

namespace {

const CPageSource A4_300{{0, 0, 2480, 3508}, 300, false};

TEST(PageStrip, RowsBreakOnWidthAndOnDocuments)
{
    const TObj::rational zoom = ImageViewZoom::PercentToZoom(ImageViewZoom::ScreenFactor(96), 100);
    // Two pages of 794 x 1123 fit a row of 1700 (20 + 794 + 40 + 794 + 20), a third does not.
    CStripLayout layout = LayoutPages({A4_300, A4_300, A4_300}, zoom, 1700);
    EXPECT_EQ(layout.PageRects, (CArray<CRect>{{20, 20, 814, 1143}, {854, 20, 1648, 1143}, {20, 1183, 814, 2306}}));
    EXPECT_EQ(layout.StripRect, CRect(0, 0, 1668, 2326));

    CPageSource document = A4_300;
    document.StartsRow = true;
    layout = LayoutPages({A4_300, document, A4_300}, zoom, 5000);
    EXPECT_EQ(layout.PageRects[1], CRect(20, 1183, 814, 2306));
    EXPECT_EQ(layout.PageRects[2], CRect(854, 1183, 1648, 2306));
    // The first page of a row never breaks, even when wider than the window.
    EXPECT_EQ(LayoutPages({document}, zoom, 100).PageRects[0], CRect(20, 20, 814, 1143));
    // A 150-dpi page is half as many pixels for the same paper.
    EXPECT_EQ(LayoutPages({{{0, 0, 1240, 1754}, 150, false}}, zoom, 5000).PageRects[0], CRect(20, 20, 814, 1143));

    EXPECT_THROW(LayoutPages({{{0, 0, 100, 100}, 0, false}}, zoom, 5000), TObj::CCheckException);
    EXPECT_TRUE(LayoutPages({}, zoom, 500).PageRects.IsEmpty());
}

TEST(PageStrip, ScrollingRectanglesAndKeysIntoView)
{
    const CRect visible(100, 100, 500, 400);
    const struct {
        CRect rect;
        CSize offset;
    } cases[] = {
        {{150, 150, 200, 200}, {0, 0}},      // inside
        {{50, 150, 200, 200}, {-50, 0}},     // overhang left
        {{450, 350, 600, 450}, {100, 50}},   // overhang right and bottom
        {{0, 0, 1000, 200}, {-100, -100}},   // wider than the area: left edges align
    };
    for (const auto& c : cases) EXPECT_EQ(ScrollIntoViewOffset(visible, c.rect), c.offset);

    const CRect strip(0, 0, 2000, 5000);
    EXPECT_EQ(ScrollForKey(0x22, false, visible, strip), CSize(0, 300));   // Page Down
    EXPECT_EQ(ScrollForKey(0x21, true, visible, strip), CSize(-100, 0));   // Ctrl+Page Up, kept in the strip
    EXPECT_EQ(ScrollForKey(0x23, false, visible, strip), CSize(1500, 0));  // End
    EXPECT_EQ(ScrollForKey(0x24, true, visible, strip), CSize(-100, -100));
    EXPECT_EQ(ScrollForKey(0x28, false, visible, strip), CSize(0, 30));    // a tenth of the height
    EXPECT_EQ(ScrollForKey(0x41, false, visible, strip), CSize(0, 0));
    // End on a strip narrower than the window does not scroll.
    EXPECT_EQ(ScrollForKey(0x23, false, CRect(0, 0, 800, 600), CRect(0, 0, 500, 3000)), CSize(0, 0));
}

} // namespace
