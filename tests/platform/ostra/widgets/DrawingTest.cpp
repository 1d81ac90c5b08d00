// Drawing onto memory bitmaps, checked pixel by pixel.
#include <gtest/gtest.h>

#include <functional>

#include "ostra/CBitmap.h"
#include "ostra/CBrush.h"
#include "ostra/CDC.h"
#include "ostra/CDoubleBuffer.h"
#include "ostra/CFeedbackOverlay.h"
#include "ostra/CGraphics.h"
#include "ostra/CImageList.h"
#include "ostra/CPen.h"
#include "ostra/CRgn.h"

using namespace Ostra;

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// A white bitmap with a memory DC drawing on it; Done() hands the bitmap back for reading.
struct CCanvas {
    CBitmap bitmap;
    CDC dc;
    CCanvas(int w, int h)
    {
        bitmap.CreateBitmap(w, h);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
    }
    const CBitmap& Done()
    {
        // Taking the bitmap out of the DC ends the drawing, so everything must be drawn before
        // this call. Tests that go on painting read through dc.GetPixel instead.
        dc.SelectObject(static_cast<CBitmap*>(nullptr));
        return bitmap;
    }
};

} // namespace

TEST(Drawing, HatchesRepeatEveryEightPixelsWithTheirShape)
{
    struct Case {
        int hatch;
        int perBlock; // hatch pixels in each 8 x 8 block
        // Tells whether a pixel equals its neighbour along the hatch direction. The neighbour
        // wraps at 16, so (y + 15) % 16 is the row above. The crossed hatches have no single
        // direction and rely on their count: 8 + 8 - 1 = 15 where two lines share a pixel, 8 + 8 =
        // 16 where the diagonals of an even block do not meet.
        std::function<bool(const CBitmap&, int, int)> shape;
    };
    auto same = [](const CBitmap& b, int x1, int y1, int x2, int y2) { return b.GetPixel(x1, y1) == b.GetPixel(x2, y2); };
    const Case cases[] = {
        {HS_HORIZONTAL, 8, [&](const CBitmap& b, int x, int y) { return same(b, x, y, (x + 1) % 16, y); }},
        {HS_VERTICAL, 8, [&](const CBitmap& b, int x, int y) { return same(b, x, y, x, (y + 1) % 16); }},
        {HS_FDIAGONAL, 8, [&](const CBitmap& b, int x, int y) { return same(b, x, y, (x + 1) % 16, (y + 1) % 16); }},
        {HS_BDIAGONAL, 8, [&](const CBitmap& b, int x, int y) { return same(b, x, y, (x + 1) % 16, (y + 15) % 16); }},
        {HS_CROSS, 15, nullptr},
        {HS_DIAGCROSS, 16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hatch);
        CCanvas canvas(16, 16);
        // Leaves the gaps between the hatch lines untouched, so they keep the white of the new
        // bitmap.
        canvas.dc.SetBkMode(TRANSPARENT);
        CBrush brush(c.hatch, Red);
        canvas.dc.FillRect(CRect(0, 0, 16, 16), &brush);
        const CBitmap& b = canvas.Done();
        int hatched = 0;
        for (int y = 0; y < 16; y++) {
            for (int x = 0; x < 16; x++) {
                const COLORREF p = b.GetPixel(x, y);
                ASSERT_TRUE(p == Red || p == White) << x << "," << y;
                hatched += p == Red;
                // Moving by 8 with wrap-around compares each pixel with its twin in the next
                // block: x = 12 is checked against 20 % 16 = 4.
                EXPECT_EQ(p, b.GetPixel((x + 8) % 16, y));
                EXPECT_EQ(p, b.GetPixel(x, (y + 8) % 16));
                if (c.shape) {
                    EXPECT_TRUE(c.shape(b, x, y)) << x << "," << y;
                }
            }
        }
        // The 16 x 16 canvas holds four blocks of 8 x 8.
        EXPECT_EQ(hatched, c.perBlock * 4);
    }
}

TEST(Drawing, OpaqueHatchFillsTheGapsWithTheBackgroundColour)
{
    CCanvas canvas(8, 8);
    // No background mode is set here, so the test also relies on a new DC being opaque.
    canvas.dc.SetBkColor(Blue);
    CBrush brush(HS_HORIZONTAL, Red);
    canvas.dc.FillRect(CRect(0, 0, 8, 8), &brush);
    const CBitmap& b = canvas.Done();
    int red = 0, blue = 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            red += b.GetPixel(x, y) == Red;
            blue += b.GetPixel(x, y) == Blue;
        }
    // One red row of 8 leaves 64 - 8 = 56 pixels for the background.
    EXPECT_EQ(red, 8);
    EXPECT_EQ(blue, 56);
}

TEST(Drawing, RasterOperationsCombineAPageWithWhatIsBelow)
{
    // A black-and-white page: black, white, black, white.
    CCanvas page(4, 1);
    // Only the black pixels are set; the others are white already. The page stays selected in its
    // DC because BitBlt reads from there.
    page.dc.SetPixel(0, 0, Black);
    page.dc.SetPixel(2, 0, Black);
    struct Case {
        DWORD rop;
        COLORREF below;
        // Expected results where the page is black and where it is white. SRCINVERT over red:
        // black changes nothing, white flips each channel to (0, 255, 255). MERGEPAINT inverts the
        // page first, so black becomes white and white lets the red below through.
        COLORREF onBlack, onWhite;
    };
    const Case cases[] = {
        {SRCCOPY, Red, Black, White},
        {SRCPAINT, Red, Red, White},          // colours the black of the page
        {SRCAND, RGB(255, 255, 0), Black, RGB(255, 255, 0)},
        {SRCINVERT, Red, Red, RGB(0, 255, 255)},
        {NOTSRCCOPY, Red, White, Black},
        {MERGEPAINT, Red, White, Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        // Two pixels wider than the page, which is copied to x = 1 to 4. Pixels 0 and 5 must keep
        // the colour below and so reveal a copy that spills over.
        CCanvas target(6, 1);
        target.dc.FillSolidRect(CRect(0, 0, 6, 1), c.below);
        ASSERT_TRUE(target.dc.BitBlt(1, 0, 4, 1, &page.dc, 0, 0, c.rop));
        const CBitmap& b = target.Done();
        EXPECT_EQ(b.GetPixel(0, 0), c.below);
        EXPECT_EQ(b.GetPixel(1, 0), c.onBlack);
        EXPECT_EQ(b.GetPixel(2, 0), c.onWhite);
        EXPECT_EQ(b.GetPixel(3, 0), c.onBlack);
        EXPECT_EQ(b.GetPixel(5, 0), c.below);
    }
}

TEST(Drawing, FeedbackIsDrawnOverTheCachedPictureAndGoesWithoutRedrawingIt)
{
    CCanvas screen(40, 40);
    CDoubleBuffer buffer;
    CFeedbackOverlay overlay;
    int drawn = 0;
    auto picture = [&](CDC& dc) {
        drawn++;
        dc.FillSolidRect(CRect(0, 0, 40, 40), RGB(0, 128, 0));
    };
    const CRect changed = overlay.SetRubberBand(CRect(20, 20, 5, 5)); // dragged up and left
    EXPECT_EQ(changed, CRect(5, 5, 20, 20));
    buffer.Paint(screen.dc, CSize(40, 40), picture, &overlay);
    // The right and bottom edges are exclusive, so the band from 5 to 20 has its last column at
    // 19. The points (12, 12) inside and (4, 4) outside must still show the picture.
    EXPECT_EQ(screen.dc.GetPixel(5, 5), Black);
    EXPECT_EQ(screen.dc.GetPixel(19, 12), Black);
    EXPECT_EQ(screen.dc.GetPixel(12, 12), RGB(0, 128, 0));
    EXPECT_EQ(screen.dc.GetPixel(4, 4), RGB(0, 128, 0));

    // Clearing returns the area the band covered, which is what has to be painted again.
    EXPECT_EQ(overlay.Clear(), CRect(5, 5, 20, 20));
    overlay.SetDropLine(CPoint(0, 30), CPoint(40, 30), CPen(PS_SOLID, 1, Blue));
    buffer.Paint(screen.dc, CSize(40, 40), picture, &overlay);
    // The second paint took the picture from the buffer. That is also what wiped out the old band
    // at (5, 5).
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(screen.dc.GetPixel(5, 5), RGB(0, 128, 0));
    EXPECT_EQ(screen.dc.GetPixel(10, 30), Blue);

    // From here the cached picture no longer counts, so the next paint has to call the picture
    // function again.
    buffer.Invalidate();
    overlay.Clear();
    buffer.Paint(screen.dc, CSize(40, 40), picture, &overlay);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(screen.dc.GetPixel(10, 30), RGB(0, 128, 0));
}

TEST(Drawing, PensKeepTheirCapsAndInsideFrames)
{
    CCanvas canvas(40, 40);
    CPen square(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 4, Red);
    CPen flat(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, Blue);
    // The first pen is kept so that it can be selected again at the end. The local pens are
    // destroyed before the canvas, and its DC should not be left holding one of them.
    CPen* old = canvas.dc.SelectObject(&square);
    canvas.dc.MoveTo(10, 5);
    canvas.dc.LineTo(20, 5);
    canvas.dc.SelectObject(&flat);
    canvas.dc.MoveTo(10, 15);
    canvas.dc.LineTo(20, 15);
    // A wide inside-frame pen asking for square ends has them; a cosmetic one without does not.
    CPen insideSquare(PS_INSIDEFRAME | PS_ENDCAP_SQUARE, 4, Red);
    canvas.dc.SelectObject(&insideSquare);
    canvas.dc.MoveTo(10, 20);
    canvas.dc.LineTo(20, 20);
    CPen cosmetic(PS_SOLID, 4, Blue);
    canvas.dc.SelectObject(&cosmetic);
    // With square ends this line would start at 30 - 2 = 28, which is why pixel 28 is expected to
    // stay white.
    canvas.dc.MoveTo(30, 5);
    canvas.dc.LineTo(36, 5);
    CPen inside(PS_INSIDEFRAME, 4, Black);
    canvas.dc.SelectObject(&inside);
    canvas.dc.SelectStockObject(NULL_BRUSH);
    // The rectangle covers columns 10 to 29. A pen centred on the edge would also colour column 9,
    // an inside frame must not.
    canvas.dc.Rectangle(CRect(10, 25, 30, 38));
    canvas.dc.SelectObject(old);
    const CBitmap& b = canvas.Done();
    // A square cap adds half the pen width, 4 / 2 = 2, so the line from 10 to 20 covers pixels 8
    // to 21.
    EXPECT_EQ(b.GetPixel(8, 5), Red);     // the square cap reaches past the end points
    EXPECT_EQ(b.GetPixel(21, 5), Red);
    EXPECT_EQ(b.GetPixel(8, 15), White);  // the flat one does not
    EXPECT_EQ(b.GetPixel(15, 15), Blue);
    EXPECT_EQ(b.GetPixel(8, 20), Red);
    EXPECT_EQ(b.GetPixel(21, 20), Red);
    EXPECT_EQ(b.GetPixel(28, 5), White);
    EXPECT_EQ(b.GetPixel(33, 5), Blue);
    EXPECT_EQ(b.GetPixel(10, 30), Black); // inside frame: the whole width inside the rectangle
    EXPECT_EQ(b.GetPixel(9, 30), White);
    EXPECT_EQ(b.GetPixel(29, 30), Black);
    EXPECT_EQ(b.GetPixel(30, 30), White);
    EXPECT_EQ(b.GetPixel(20, 31), White); // hollow brush
}

TEST(Drawing, RegionsCombineFillAndClip)
{
    CRgn a, b, r;
    // The squares overlap from 5 to 10 in both directions. Only that overlap is a plain rectangle;
    // the union, difference and exclusive-or have corners cut out and count as complex.
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    struct Case {
        int mode, kind;
        // For the union the outside point (12, 2) lies within the bounding box but in neither
        // square, so a region reduced to its box would fail.
        CPoint inside, outside;
    };
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // On the first pass r holds no region yet, on later ones it holds the previous result;
        // both must work as a destination.
        EXPECT_EQ(r.CombineRgn(&a, &b, c.mode), c.kind);
        EXPECT_TRUE(r.PtInRegion(c.inside));
        EXPECT_FALSE(r.PtInRegion(c.outside));
    }
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(r.CombineRgn(&a, &empty, RGN_AND), NULLREGION);
    // A region combined with itself.
    r.CreateRectRgn(0, 0, 4, 4);
    // The destination is also a source, so its old shape has to be read before it is replaced.
    // Point (1, 1) belongs to that old shape only.
    EXPECT_EQ(r.CombineRgn(&r, &b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(r.PtInRegion(1, 1));

    CCanvas canvas(20, 20);
    CBrush red(Red), blue(Blue);
    r.CombineRgn(&a, &b, RGN_XOR);
    canvas.dc.FillRgn(&r, &red);
    // The region was filled before any clipping, so (2, 2) is red. The two clip calls add up and
    // leave columns 3 to 19 and rows 0 to 17.
    canvas.dc.ExcludeClipRect(CRect(0, 0, 3, 20));
    canvas.dc.IntersectClipRect(CRect(0, 0, 20, 18));
    canvas.dc.FillSolidRect(CRect(0, 19, 20, 20), Blue); // clipped away
    // Row 17 is the last one inside the clip, but only from column 3 on: (5, 17) turns blue and
    // (1, 17) stays white.
    canvas.dc.FillSolidRect(CRect(0, 17, 20, 18), Blue);
    // Lifts the clipping; otherwise the left edge of the frame at column 0 would be missing.
    canvas.dc.SelectClipRgn(nullptr);
    canvas.dc.FrameRgn(&a, &blue, 1, 1);
    const CBitmap& bm = canvas.Done();
    EXPECT_EQ(bm.GetPixel(2, 2), Red);
    EXPECT_EQ(bm.GetPixel(7, 7), White);
    EXPECT_EQ(bm.GetPixel(12, 12), Red);
    EXPECT_EQ(bm.GetPixel(5, 19), White);
    EXPECT_EQ(bm.GetPixel(1, 17), White);
    EXPECT_EQ(bm.GetPixel(5, 17), Blue);
    EXPECT_EQ(bm.GetPixel(0, 5), Blue);  // the frame of a
    EXPECT_EQ(bm.GetPixel(9, 2), Blue);
    EXPECT_EQ(bm.GetPixel(1, 5), Red);
}

TEST(Drawing, TextIsMeasuredCentredAndCutWithAnEllipsis)
{
    CCanvas canvas(200, 40);
    const TObj::CUnicodeString text(u"Hello, layout");
    CRect measured(10, 10, 10, 10);
    // DT_CALCRECT only measures and adjusts the rectangle. The canvas stays blank for the search
    // for ink below.
    const int height = canvas.dc.DrawText(text, &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.Width(), canvas.dc.GetTextExtent(text).cx);
    EXPECT_EQ(measured.Height(), height);
    EXPECT_GT(height, 0);

    // Centred text: as much empty space on either side of the ink.
    CRect box(0, 0, 200, 20);
    canvas.dc.DrawText(text, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // Cut text: nothing drawn beyond its rectangle.
    CRect narrow(0, 22, 40, 40);
    canvas.dc.DrawText(u"A rather long caption", &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    const CBitmap& b = canvas.Done();
    // Start values that any ink replaces. If nothing was drawn, right stays at -1 and the
    // assertion after the loop stops the test.
    int left = 200, right = -1;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 200; x++)
            if (b.GetPixel(x, y) != White) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // The margins are left on one side and 199 - right on the other: ink from 60 to 139 gives 60
    // and 60. The tolerance allows for the blank space within the glyphs.
    EXPECT_NEAR(left, 199 - right, 3);
    bool inside = false;
    for (int y = 22; y < 40; y++) {
        for (int x = 0; x < 200; x++) {
            if (b.GetPixel(x, y) == White) continue;
            EXPECT_LT(x, 40);
            inside = true;
        }
    }
    // Without this, a caption that was not drawn at all would pass the width check.
    EXPECT_TRUE(inside);
}

TEST(Drawing, SmoothLinesBlendTheirAlphaAndEdges)
{
    CCanvas canvas(40, 20);
    {
        // The inner block ends the graphics object before Done() takes the bitmap out of its DC.
        CGraphics g(canvas.dc);
        ASSERT_TRUE(g.IsValid());
        g.DrawLine(CColor::FromCOLORREF(Red, 128), 4, 2, 5, 38, 5);
        g.DrawLine(CColor::FromCOLORREF(Black), 1, 0, 10, 40, 14, CGraphics::CapFlat, CGraphics::CapArrow);
    }
    const CBitmap& b = canvas.Done();
    const COLORREF blended = b.GetPixel(20, 5);
    // Red at alpha 128 over white keeps red at 255 and lowers green to about 255 * 127 / 255 =
    // 127.
    EXPECT_EQ(GetRValue(blended), 255u);
    EXPECT_NEAR(GetGValue(blended), 127, 3);
    // A sloped line leaves grey edge pixels.
    bool grey = false;
    // The rows start below the red line, whose green of about 127 would count as grey as well.
    // Stopping at column 30 keeps away from the arrow head at the end.
    for (int x = 0; x < 30; x++)
        for (int y = 9; y < 16; y++) {
            const unsigned v = GetGValue(b.GetPixel(x, y));
            grey = grey || (v > 10 && v < 245);
        }
    EXPECT_TRUE(grey);
}

TEST(Drawing, ImageListsCutRowsAndKeepMasksAndAlpha)
{
    // Two rows of two 4 x 4 icons: red, green / blue, (magenta background only).
    CCanvas strip(8, 8);
    strip.dc.FillSolidRect(CRect(0, 0, 8, 8), RGB(255, 0, 255));
    // Each icon fills 3 x 3 of its 4 x 4 cell, leaving a rim of the mask colour to test
    // transparency with.
    strip.dc.FillSolidRect(CRect(0, 0, 3, 3), Red);
    strip.dc.FillSolidRect(CRect(4, 0, 7, 3), RGB(0, 255, 0));
    strip.dc.FillSolidRect(CRect(0, 4, 3, 7), Blue);
    const CBitmap& bitmap = strip.Done();

    CImageList images;
    ASSERT_TRUE(images.Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 1));
    // Add returns the index of the first new image. The 8 x 8 strip is cut row by row into 2 x 2 =
    // 4 images, so the second add starts at 4.
    EXPECT_EQ(images.Add(&bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 4);
    EXPECT_EQ(images.GetImageSize(), CSize(4, 4));
    EXPECT_EQ(images.Add(&bitmap, RGB(255, 0, 255)), 4); // a second add continues the list

    CCanvas canvas(12, 4);
    images.Draw(&canvas.dc, 2, CPoint(0, 0), ILD_TRANSPARENT); // first of the second row
    images.Draw(&canvas.dc, 1, CPoint(4, 0), ILD_TRANSPARENT);
    // Two adds give the indices 0 to 7, so 8 is one past the end: the call reports failure and the
    // canvas stays white there.
    EXPECT_FALSE(images.Draw(&canvas.dc, 8, CPoint(8, 0), ILD_TRANSPARENT));
    const CBitmap& out = canvas.Done();
    EXPECT_EQ(out.GetPixel(1, 1), Blue);
    EXPECT_EQ(out.GetPixel(3, 3), White); // the mask colour is transparent
    EXPECT_EQ(out.GetPixel(5, 1), RGB(0, 255, 0));
    EXPECT_EQ(out.GetPixel(9, 1), White);

    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(images.GetImageCount(), 7);
    // After the removal seven images remain, with 6 as the last index.
    EXPECT_FALSE(images.Remove(7));
}

TEST(Drawing, RotatedTextRunsUpwards)
{
    CCanvas canvas(80, 80);
    {
        CGraphics g(canvas.dc);
        g.DrawString(u"WWWWWW", 30, 75, CColor::FromCOLORREF(Black), 90);
    }
    const CBitmap& b = canvas.Done();
    // An empty box that the first dark pixel opens up. Only pixels darker than half count, which
    // leaves out faint smoothed edges.
    int left = 80, right = -1, top = 80, bottom = -1;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 80; x++)
            if (GetRValue(b.GetPixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // Six wide letters set level would give a box much wider than tall, so this proportion shows
    // the turn by 90 degrees.
    EXPECT_GT(bottom - top, 2 * (right - left)); // taller than wide
    EXPECT_LE(bottom, 75);                        // it runs up from its start
}
