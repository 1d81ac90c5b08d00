// Rendering at a scale: sizes, pixel values, and pieces that tile the result.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImageTestSupport.h"

using namespace ImageTest;
using TObj::CRect;

namespace {

// The bitmap is held in a CPtr so that its pixels can still be compared after the rendering call
// has returned.
struct CPiece {
    CRect rect;
    TObj::CPtr<Image::CBitmap> bitmap;
};

class CPieceCollector : public Image::IGetPictureCallback {
public:
    void OnPicturePiece(const CRect& rect, Image::CBitmap* piece) override { pieces.push_back({rect, piece}); }
    std::vector<CPiece> pieces;
};

// Builds the settings for one rendering at num/den of the source size, smooth unless the caller
// asks for another option.
TObj::CPtr<Image::IImageModification> scale(int num, int den, int option = Image::IImageModification::RO_Smooth)
{
    auto modification = TObj::CreateObject<Image::IImageModification>("Image.ImageModification");
    modification->SetScale(num, den);
    modification->SetOption(option);
    return modification;
}

// The pieces cover the area exactly once, in order, and hold the result's pixels.
void expectPiecesTile(const std::vector<CPiece>& pieces, const CRect& area, const Image::CBitmap& result)
{
    // An ASSERT in a helper leaves just the helper; the calling test goes on with its next line.
    ASSERT_FALSE(pieces.empty());
    // Carries the bottom edge of the previous piece, so a gap, an overlap or a swapped order fails
    // at the next piece's top.
    int nextTop = area.top;
    for (const CPiece& piece : pieces) {
        EXPECT_EQ(piece.rect.left, area.left);
        EXPECT_EQ(piece.rect.right, area.right);
        EXPECT_EQ(piece.rect.top, nextTop);
        EXPECT_GT(piece.rect.bottom, piece.rect.top);
        EXPECT_EQ(piece.bitmap->Width(), piece.rect.Width());
        EXPECT_EQ(piece.bitmap->Height(), piece.rect.Height());
        // Piece rectangles are in coordinates of the scaled image while the result starts at row
        // 0, hence the subtraction of area.top: with an area from row 40, the piece row 40 is
        // result row 0. The comparison runs over the whole stride, so padding bytes must agree
        // too.
        for (int y = 0; y < piece.rect.Height(); y++)
            EXPECT_EQ(std::memcmp(piece.bitmap->Row(y), result.Row(piece.rect.top - area.top + y), size_t(result.Stride())), 0);
        nextTop = piece.rect.bottom;
    }
    // Catches pieces that tile correctly but stop short of the area's end.
    EXPECT_EQ(nextTop, area.bottom);
}

} // namespace

TEST(RenderImageTest, PiecesTileTheWholeImageAtEveryScale)
{
    auto services = Services();
    // Tall enough for several pieces: a page of 1-pixel stripes every 4 rows and columns.
    auto bits = MakeBitmap(1600, 2400, 1, [](int x, int y) { return (x % 4 == 0 || y % 4 == 0) ? 1u : 0u; });
    auto page = services->CreateImage(*bits, 300, 300);
    struct {
        int num, den, width, height;
    } scales[] = {{1, 4, 400, 600}, {1, 1, 1600, 2400}, {3, 2, 2400, 3600}};
    for (const auto& s : scales) {
        CPieceCollector collector;
        // With 1 as the fourth argument the pieces go to the collector and the whole picture is
        // returned as well, which lets the two be compared.
        auto result = services->RenderImage(page, nullptr, scale(s.num, s.den), 1, &collector);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Width(), s.width);
        EXPECT_EQ(result->Height(), s.height);
        // The 1-bit source comes out as 8-bit grey at each of these scales, 1/1 included.
        EXPECT_EQ(result->BitsPerPixel(), 8);
        EXPECT_GT(collector.pieces.size(), 1u) << s.num << "/" << s.den;
        expectPiecesTile(collector.pieces, CRect(0, 0, s.width, s.height), *result);
    }
}

TEST(RenderImageTest, SmoothScalingAveragesTheCoveredArea)
{
    auto services = Services();
    // 4 x 4 blocks: the top-left block has 4 ink pixels of 16, the next one 16 of 16.
    auto bits = MakeBitmap(8, 4, 1, [](int x, int y) { return x >= 4 || (x < 2 && y < 2) ? 1u : 0u; });
    auto page = services->CreateImage(*bits, 300, 300);
    auto quarter = services->RenderImage(page, nullptr, scale(1, 4), 0, nullptr);
    ASSERT_EQ(quarter->Width(), 2);
    ASSERT_EQ(quarter->Height(), 1);
    EXPECT_EQ(PixelAt(*quarter, 0, 0), 191u); // 12 of 16 paper: 255 * 3 / 4, rounded
    EXPECT_EQ(PixelAt(*quarter, 1, 0), 0u);

    // Half a step of 3/2 straddles two source pixels: one ink, one paper.
    auto line = services->CreateImage(*MakeBitmap(2, 1, 8, [](int x, int) { return x == 0 ? 0u : 200u; }), 300, 300);
    auto wide = services->RenderImage(line, nullptr, scale(3, 2), 0, nullptr);
    ASSERT_EQ(wide->Width(), 3);
    EXPECT_EQ(PixelAt(*wide, 0, 0), 0u);
    // Target pixel 1 covers source columns 2/3 to 4/3, half of it in each pixel: (0 + 200) / 2 =
    // 100.
    EXPECT_EQ(PixelAt(*wide, 1, 0), 100u);
    EXPECT_EQ(PixelAt(*wide, 2, 0), 200u);

    // Fast scaling takes the pixel under each centre.
    auto fast = services->RenderImage(line, nullptr, scale(3, 2, Image::IImageModification::RO_Fast), 0, nullptr);
    EXPECT_EQ(PixelAt(*fast, 0, 0), 0u);
    // The centre of target pixel 1 is 1.5 * 2 / 3 = 1.0, right on the border of the two source
    // pixels; the right one is taken.
    EXPECT_EQ(PixelAt(*fast, 1, 0), 200u);

    // Identity keeps grey and colour values exactly.
    auto colour = services->CreateImage(*MakeBitmap(5, 3, 24, [](int x, int y) { return uint32_t(x * 40 << 16 | y * 90 << 8 | 7); }), 300, 300);
    auto same = services->RenderImage(colour, nullptr, scale(1, 1), 0, nullptr);
    EXPECT_EQ(same->BitsPerPixel(), 24);
    EXPECT_TRUE(SamePixels(*same, *colour->GetBitmap()));
}

TEST(RenderImageTest, AnAreaRendersOnlyThatPartOfTheScaledImage)
{
    auto services = Services();
    auto page = services->CreateImage(*MakeBitmap(400, 300, 8, [](int x, int y) { return uint32_t((x + 2 * y) % 251); }), 300, 300);
    auto whole = services->RenderImage(page, nullptr, scale(1, 2), 0, nullptr);
    // The area is given in pixels of the scaled image, not of the source. Cut at row 150 it leaves
    // 150 - 30 = 120 columns and 150 - 40 = 110 rows.
    const CRect area(30, 40, 150, 500); // runs past the bottom of the 200 x 150 result
    CPieceCollector collector;
    auto part = services->RenderImage(page, &area, scale(1, 2), 1, &collector);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Width(), 120);
    EXPECT_EQ(part->Height(), 110);
    // Sampling must not depend on where the area starts: a pixel of the part equals the one at the
    // same place in the whole rendering.
    for (int y = 0; y < part->Height(); y++)
        for (int x = 0; x < part->Width(); x++)
            ASSERT_EQ(PixelAt(*part, x, y), PixelAt(*whole, x + 30, y + 40));
    expectPiecesTile(collector.pieces, CRect(30, 40, 150, 150), *part);

    // Column 500 lies beyond the 200 columns of the result, so nothing is left to render and a
    // null bitmap comes back instead of an exception.
    const CRect outside(500, 0, 600, 10);
    EXPECT_FALSE(services->RenderImage(page, &outside, scale(1, 2), 0, nullptr));
}

TEST(RenderImageTest, BitmapRowsMustFitAnIntStride)
{
    // 1000000000 pixels of 3 bytes need 3000000000 bytes a row, above INT_MAX.
    EXPECT_THROW(Image::CBitmap(1000000000, 1, 24), TObj::CInternalException);
    // Rows are padded to a multiple of 4 bytes: 33 bits need 5 bytes and take 8, 5 pixels of 24
    // bits need 15 and take 16.
    EXPECT_EQ(Image::CBitmap(33, 2, 1).Stride(), 8);
    EXPECT_EQ(Image::CBitmap(5, 2, 24).Stride(), 16);
}

// A callback that answers no after a strip stops the rendering there, in either mode.
TEST(RenderImageTest, ACallbackStopsTheRenderingBetweenStrips)
{
    class CStopAfterOne : public CPieceCollector {
    public:
        int Asked = 0;
        // The first question is already answered with no, and Asked shows whether another one
        // followed.
        bool ContinuePicture() override { return ++Asked < 1; }
    };
    auto services = Services();
    auto bits = MakeBitmap(1600, 2400, 8, [](int x, int y) { return unsigned((x + y) & 0xff); });
    auto page = services->CreateImage(*bits, 300, 300);
    for (int mode : {1, 0}) {
        CStopAfterOne stop;
        EXPECT_THROW(services->RenderImage(page, nullptr, scale(1, 1), mode, &stop), TObj::CUserException);
        EXPECT_EQ(stop.Asked, 1);
        // In mode 1 the first piece arrives before the question is put; in mode 0 the question is
        // put although no piece is delivered.
        EXPECT_EQ(stop.pieces.size(), mode == 1 ? 1u : 0u);
    }
    // Without a refusal the same page gives several pieces, which proves that the single piece
    // above was an early stop.
    CPieceCollector all;
    ASSERT_TRUE(services->RenderImage(page, nullptr, scale(1, 1), 1, &all));
    EXPECT_GT(all.pieces.size(), 1u);
}
