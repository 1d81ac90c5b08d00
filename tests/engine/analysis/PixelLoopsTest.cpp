// The per-pixel loops written for speed give the library's own answers, pixel for pixel, on a
// grey scan cut to widths (and an odd height) that end inside a word and inside a group of
// pixels read at once, with tiles short and tall, at thresholds from none to all.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "AnalysisTestSupport.h"
#include "PixHandle.h"
#include "PixelLoops.h"

using namespace FormLayout;
using PageGen::TSampleKind;

namespace {

// A piece of a grey scan, `width` wide from the left edge, with its grain and light labels.
CPix greyPiece(int width, int height)
{
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 200, 0.0, 0.6, false, 2});
    CPix grey = GreyPixOf(*page.Image);
    BOX* box = boxCreate(0, 0, width, height);
    CPix piece(pixClipRectangle(grey.get(), box, nullptr));
    boxDestroy(&box);
    return piece;
}

bool same(PIX* a, PIX* b)
{
    l_int32 equal = 0;
    return a && b && pixEqual(a, b, &equal) == 0 && equal;
}

} // namespace

TEST(PixelLoops, ThresholdHalvingAndHistogramAnswerAsTheLibrary)
{
    for (const int width : {1653, 1600, 37, 5}) {
        CPix grey = greyPiece(width, 301);
        CPix libraryHalf(pixScaleAreaMap2(grey.get()));
        CPix half(HalveGrey(grey.get()));
        EXPECT_TRUE(same(libraryHalf.get(), half.get())) << width;
        for (const int threshold : {0, 1, 128, 200, 255, 256}) {
            SCOPED_TRACE(testing::Message() << width << " wide, threshold " << threshold);
            CPix library(pixThresholdToBinary(grey.get(), threshold));
            CPix ours(ThresholdGreyToBinary(grey.get(), threshold));
            EXPECT_TRUE(same(library.get(), ours.get()));
            // The padding past the width stays clear too: the library's later steps read it.
            EXPECT_EQ(0, memcmp(pixGetData(library.get()), pixGetData(ours.get()),
                             sizeof(l_uint32) * pixGetWpl(ours.get()) * pixGetHeight(ours.get())));
        }
        NUMA* histogram = pixGetGrayHistogram(grey.get(), 1);
        const std::array<float, 256> counts = GreyCounts(grey.get());
        for (int v = 0; v < 256; v++) {
            l_float32 count = -1;
            numaGetFValue(histogram, v, &count);
            ASSERT_EQ(count, counts[v]) << v;
        }
        numaDestroy(&histogram);
    }
}

TEST(PixelLoops, BackgroundMapAndItsInverseAnswerAsTheLibrary)
{
    const struct {
        int Width, Height, TileWidth, TileHeight, Threshold, MinCount;
    } cases[] = {
        {1653, 900, 10, 15, 100, 50},   // the binarisation's tiles
        {1600, 900, 24, 24, 180, 144},  // the light-ink search's
        {1653, 700, 4, 4, 128, 100},    // a count too large for the tile: the library lowers it
        {333, 1500, 7, 300, 200, 50},   // tiles too tall for the narrow column counts
        {1653, 900, 16, 16, 0, 10},     // nothing darker than the threshold
        {1653, 900, 16, 16, 256, 10},   // everything darker: no tile counts, no map
        {40, 9, 10, 10, 100, 50},       // no whole tile
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << ", tiles " << c.TileWidth << "x" << c.TileHeight
                                        << ", threshold " << c.Threshold);
        CPix grey = greyPiece(c.Width, c.Height);
        PIX* made = nullptr;
        pixGetBackgroundGrayMap(grey.get(), nullptr, c.TileWidth, c.TileHeight, c.Threshold, c.MinCount, &made);
        CPix library(made);
        CPix ours(BackgroundGreyMap(grey.get(), c.TileWidth, c.TileHeight, c.Threshold, c.MinCount));
        ASSERT_EQ(bool(library), bool(ours));
        if (!ours)
            continue;
        EXPECT_TRUE(same(library.get(), ours.get()));
        CPix inverse(pixGetInvBackgroundMap(library.get(), 255, 2, 2));
        ASSERT_TRUE(inverse);
        CPix libraryApplied(pixApplyInvBackgroundGrayMap(grey.get(), inverse.get(), c.TileWidth, c.TileHeight));
        CPix applied(ApplyInverseBackgroundMap(grey.get(), inverse.get(), c.TileWidth, c.TileHeight));
        EXPECT_TRUE(same(libraryApplied.get(), applied.get()));
    }
    // A map smaller than the image leaves the pixels past it 0, as the library does.
    CPix grey = greyPiece(1653, 300);
    CPix factors(pixCreate(40, 10, 16));
    pixSetAllArbitrary(factors.get(), 300);
    CPix libraryApplied(pixApplyInvBackgroundGrayMap(grey.get(), factors.get(), 10, 15));
    CPix applied(ApplyInverseBackgroundMap(grey.get(), factors.get(), 10, 15));
    EXPECT_TRUE(same(libraryApplied.get(), applied.get()));
}

// The up-down count reads letter shapes six pixels across and five down around each pixel: pieces
// of a page at every quarter turn, cut to end inside a word of pixels and inside a shape at the
// image's edges, and pieces too small to count, answer as the library.
TEST(PixelLoops, UpDownConfidenceAnswersAsTheLibrary)
{
    for (const PageGen::TSampleKind kind : {TSampleKind::Letter, TSampleKind::Invoice}) {
        const PageGen::CSamplePage& page = AnalysisTest::SamplePage({kind, 300, -0.8, 0.3, true, 1});
        CPix whole = BinaryPixOf(*page.Image);
        CPix halved(pixReduceRankBinary2(whole.get(), 1, nullptr));
        for (const int turns : {0, 1, 2, 3}) {
            CPix turned(pixRotateOrth(halved.get(), turns));
            for (const auto& [x, y, w, h] : std::vector<std::array<int, 4>>{
                     {0, 0, 0, 0}, {3, 1, 1001, 998}, {200, 301, 333, 65}, {417, 523, 37, 29}, {0, 0, 70, 3}}) {
                SCOPED_TRACE(testing::Message() << "turns " << turns << ", piece " << x << "," << y << " " << w << "x" << h);
                CPix piece;
                if (w == 0) {
                    piece = CPix(pixClone(turned.get()));
                } else {
                    BOX* box = boxCreate(x, y, w, h);
                    piece = CPix(pixClipRectangle(turned.get(), box, nullptr));
                    boxDestroy(&box);
                }
                l_float32 library = -1, ours = -2;
                ASSERT_EQ(0, pixUpDownDetect(piece.get(), &library, 0, 0, 0));
                ASSERT_TRUE(UpDownConfidence(piece.get(), &ours));
                EXPECT_EQ(library, ours);
            }
        }
    }
}

// Long runs along rows and columns as the library's three linear bricks find them, on a page's
// rules, letters and barcode bars, whole and halved, and on random ink whose runs meet every edge,
// cut to end inside a word of pixels, at the lengths of pages from 100 to 600 dpi and at lengths
// the library's composite bricks miss by a pixel or two.
TEST(PixelLoops, LongRunsAnswerAsTheLibrary)
{
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 300, 1.2, 0.3, true, 1});
    CPix whole = BinaryPixOf(*page.Image);
    std::vector<std::pair<std::string, CPix>> images;
    images.emplace_back("page", CPix(pixClone(whole.get())));
    images.emplace_back("halved", CPix(pixReduceRankBinary2(whole.get(), 1, nullptr)));
    BOX* box = boxCreate(37, 2500, 1001, 999);
    images.emplace_back("piece", CPix(pixClipRectangle(whole.get(), box, nullptr)));
    boxDestroy(&box);
    CPix noise(pixCreate(333, 301, 1));
    unsigned seed = 96001;
    for (int y = 0; y < 301; y++)
        for (int x = 0; x < 333; x++) {
            seed = seed * 1103515245u + 12345u;
            // Long runs across, shorter ones down, and gaps of every length.
            if ((seed >> 16) % 100 < ((y / 20) % 2 ? 85u : 40u))
                pixSetPixel(noise.get(), x, y, 1);
        }
    images.emplace_back("noise", std::move(noise));
    const std::array<int, 3> lengths[] = {{12, 30, 150}, {5, 17, 73}, {4, 10, 50}, {24, 60, 300}, {1, 1, 1}, {13, 38, 97}, {2, 64, 211}};
    for (const auto& [name, image] : images)
        for (const bool vertical : {false, true})
            for (const auto& [piece, bridge, minLength] : lengths) {
                SCOPED_TRACE(testing::Message() << name << (vertical ? " down" : " across") << ", " << piece << "/" << bridge << "/" << minLength);
                auto brick = [vertical](PIX* pix, int length, bool open) {
                    const int h = vertical ? 1 : length, v = vertical ? length : 1;
                    return CPix(open ? pixOpenCompBrickExtendDwa(nullptr, pix, h, v) : pixCloseCompBrickExtendDwa(nullptr, pix, h, v));
                };
                CPix pieces = brick(image.get(), piece, true);
                CPix bridged = brick(pieces.get(), bridge, false);
                CPix library = brick(bridged.get(), minLength, true);
                CPix ours(LongRuns(image.get(), vertical, piece, bridge, minLength));
                EXPECT_TRUE(same(library.get(), ours.get()));
            }
}
