// The per-pixel loops written for speed give the library's own answers, pixel for pixel, on a
// grey scan cut to widths (and an odd height) that end inside a word and inside a group of
// pixels read at once, with tiles short and tall, at thresholds from none to all.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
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

// A black-and-white invoice's rules, letters and barcode bars: the page whole, halved, and a piece
// cut to end inside a word of pixels.
std::vector<std::pair<std::string, CPix>> invoiceImages()
{
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 300, 1.2, 0.3, true, 1});
    CPix whole = BinaryPixOf(*page.Image);
    std::vector<std::pair<std::string, CPix>> images;
    images.emplace_back("page", CPix(pixClone(whole.get())));
    images.emplace_back("halved", CPix(pixReduceRankBinary2(whole.get(), 1, nullptr)));
    BOX* box = boxCreate(37, 2500, 1001, 999);
    images.emplace_back("piece", CPix(pixClipRectangle(whole.get(), box, nullptr)));
    boxDestroy(&box);
    return images;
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
    std::vector<std::pair<std::string, CPix>> images = invoiceImages();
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

namespace {

// Random ink over `width` x `height` pixels: `percent` of them.
CPix randomInk(int width, int height, unsigned percent, unsigned seed)
{
    CPix ink(pixCreate(width, height, 1));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 100 < percent)
                pixSetPixel(ink.get(), x, y, 1);
        }
    return ink;
}

// Images of shapes of every kind: a page's letters, rules, barcode and noise, whole, halved and
// cut to end inside a word of pixels; random ink, sparse and dense enough to join across the
// image, whose shapes meet every edge; shapes touching only at a corner; none; all ink.
std::vector<std::pair<std::string, CPix>> shapeImages()
{
    std::vector<std::pair<std::string, CPix>> images = invoiceImages();
    images.emplace_back("sparse", randomInk(333, 301, 20, 96001));
    images.emplace_back("dense", randomInk(97, 120, 55, 96002));
    CPix corners(pixCreate(40, 7, 1));
    for (int i = 0; i < 7; i++)
        pixSetPixel(corners.get(), 5 * i + i % 2, i, 1), pixSetPixel(corners.get(), 5 * i + 1 - i % 2, i, 1), pixSetPixel(corners.get(), 39 - i, i, 1);
    images.emplace_back("corners", std::move(corners));
    images.emplace_back("none", CPix(pixCreate(50, 20, 1)));
    CPix all(pixCreate(65, 3, 1));
    pixSetAll(all.get());
    images.emplace_back("all", std::move(all));
    for (auto& [name, image] : images)
        pixSetResolution(image.get(), 300, 300);
    return images;
}

// The same pixels, resolution and padding past the width (the library's later steps read it).
bool sameWords(PIX* a, PIX* b)
{
    return same(a, b) && pixGetXRes(a) == pixGetXRes(b) && pixGetYRes(a) == pixGetYRes(b)
        && memcmp(pixGetData(a), pixGetData(b), sizeof(l_uint32) * pixGetWpl(a) * pixGetHeight(a)) == 0;
}

} // namespace

// Shapes found run by run, once for all the questions, answer as the library: the same boxes in
// the same order, the same shapes kept by size, the same shapes filled from a seed.
TEST(PixelLoops, ShapesAnswerAsTheLibrary)
{
    for (const auto& [name, image] : shapeImages())
        for (const int connectivity : {4, 8}) {
            SCOPED_TRACE(testing::Message() << name << ", " << connectivity << "-connected");
            const CShapes shapes(image.get(), connectivity);
            CBoxa library(pixConnCompBB(image.get(), connectivity));
            CBoxa ours(shapes.Boxes());
            ASSERT_TRUE(library && ours);
            ASSERT_EQ(boxaGetCount(library.get()), boxaGetCount(ours.get()));
            for (int i = 0; i < boxaGetCount(ours.get()); i++) {
                l_int32 lx, ly, lw, lh, x, y, w, h;
                boxaGetBoxGeometry(library.get(), i, &lx, &ly, &lw, &lh);
                boxaGetBoxGeometry(ours.get(), i, &x, &y, &w, &h);
                ASSERT_EQ(std::make_tuple(lx, ly, lw, lh), std::make_tuple(x, y, w, h)) << "shape " << i;
            }
            for (const int type : {L_SELECT_WIDTH, L_SELECT_HEIGHT, L_SELECT_IF_EITHER, L_SELECT_IF_BOTH})
                for (const int relation : {L_SELECT_IF_LT, L_SELECT_IF_GT, L_SELECT_IF_LTE, L_SELECT_IF_GTE})
                    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{2, 2}, {20, 3}, {1000, 1000}}) {
                        SCOPED_TRACE(testing::Message() << "type " << type << ", relation " << relation << ", " << width << "x" << height);
                        CPix librarySelected(pixSelectBySize(image.get(), width, height, connectivity, type, relation, nullptr));
                        CPix selected(shapes.BySize(width, height, type, relation));
                        EXPECT_TRUE(sameWords(librarySelected.get(), selected.get()));
                    }
            // Seeds: the image's edge, every seventh row, one reaching past the image's ink, and
            // the paper around the ink alone (seed off the ink holds nothing).
            CPix edge(pixCreateTemplate(image.get()));
            pixSetOrClearBorder(edge.get(), 1, 1, 1, 1, PIX_SET);
            pixAnd(edge.get(), edge.get(), image.get());
            CPix rows(pixCreateTemplate(image.get()));
            for (int y = 0; y < pixGetHeight(rows.get()); y += 7)
                pixRasterop(rows.get(), 0, y, pixGetWidth(rows.get()), 1, PIX_SET, nullptr, 0, 0);
            CPix within(pixAnd(nullptr, rows.get(), image.get()));
            CPix beyond(pixCopy(nullptr, within.get()));
            pixRasterop(beyond.get(), 0, pixGetHeight(beyond.get()) / 2, pixGetWidth(beyond.get()), 1, PIX_SET, nullptr, 0, 0);
            CPix beside(pixDilateBrick(nullptr, image.get(), 3, 3));
            pixSubtract(beside.get(), beside.get(), image.get());
            for (PIX* seed : {edge.get(), within.get(), beyond.get(), beside.get()}) {
                CPix libraryFilled(pixSeedfillBinary(nullptr, seed, image.get(), connectivity));
                CPix filled(shapes.Holding(seed));
                EXPECT_TRUE(sameWords(libraryFilled.get(), filled.get()));
            }
        }
}
