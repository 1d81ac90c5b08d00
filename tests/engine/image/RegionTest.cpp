// Regions against band sets computed by hand.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Image/IRegion.h"
#include "teppaobj/TObj.h"

using TObj::CRect;

namespace {

TObj::CPtr<Image::IRegion> region(std::initializer_list<CRect> rects)
{
    auto r = TObj::CreateObject<Image::IRegion>("Image.Region");
    TObj::CArray<CRect> list;
    for (const CRect& rect : rects)
        list.Add(rect);
    r->SetRects(list);
    return r;
}

std::vector<CRect> rectsOf(const Image::IRegion* r)
{
    TObj::CArray<CRect> rects;
    r->GetRects(rects);
    return rects.Vector();
}

} // namespace

TEST(RegionTest, SetRectsBuildsBandsTopToBottom)
{
    struct {
        const char* what;
        std::vector<CRect> input;
        std::vector<CRect> bands;
    } cases[] = {
        {"one rectangle", {{0, 0, 10, 5}}, {{0, 0, 10, 5}}},
        {"empty rectangles are nothing", {{5, 5, 5, 9}, {3, 3, 1, 8}}, {}},
        {"touching equal bands merge", {{0, 0, 10, 5}, {0, 5, 10, 9}}, {{0, 0, 10, 9}}},
        {"a gap of rows stays", {{0, 0, 10, 5}, {0, 8, 10, 12}}, {{0, 0, 10, 5}, {0, 8, 10, 12}}},
        {"side by side in the same rows", {{20, 0, 30, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {"touching columns join", {{0, 0, 10, 4}, {10, 0, 20, 4}}, {{0, 0, 20, 4}}},
        // An L: the overlap splits into three bands.
        {"overlapping rectangles", {{0, 0, 4, 6}, {2, 2, 8, 4}},
            {{0, 0, 4, 2}, {0, 2, 8, 4}, {0, 4, 4, 6}}},
        {"duplicates", {{1, 1, 3, 3}, {1, 1, 3, 3}}, {{1, 1, 3, 3}}},
    };
    for (const auto& c : cases) {
        auto r = TObj::CreateObject<Image::IRegion>("Image.Region");
        TObj::CArray<CRect> list;
        for (const CRect& rect : c.input)
            list.Add(rect);
        r->SetRects(list);
        EXPECT_EQ(rectsOf(r), c.bands) << c.what;
        EXPECT_EQ(r->IsEmpty(), c.bands.empty()) << c.what;
    }
}

TEST(RegionTest, UniteAndSubtract)
{
    auto frame = region({{0, 0, 10, 10}});
    frame->Subtract(region({{3, 3, 7, 7}}));
    // A hole: the middle rows hold two intervals each.
    EXPECT_EQ(rectsOf(frame), (std::vector<CRect>{{0, 0, 10, 3}, {0, 3, 3, 7}, {7, 3, 10, 7}, {0, 7, 10, 10}}));
    EXPECT_EQ(frame->GetBoundingRect(), CRect(0, 0, 10, 10));

    frame->Unite(region({{3, 3, 7, 7}}));
    EXPECT_EQ(rectsOf(frame), (std::vector<CRect>{{0, 0, 10, 10}}));

    auto clone = frame->Clone();
    clone->Subtract(clone);
    EXPECT_TRUE(clone->IsEmpty());
    EXPECT_EQ(clone->GetBoundingRect(), CRect());
    EXPECT_FALSE(frame->IsEmpty()) << "a clone is independent";

    auto a = region({{0, 0, 4, 4}});
    a->Unite(a);
    EXPECT_EQ(rectsOf(a), (std::vector<CRect>{{0, 0, 4, 4}}));
    a->Subtract(region({{-5, -5, 20, 2}}));
    EXPECT_EQ(rectsOf(a), (std::vector<CRect>{{0, 2, 4, 4}}));
    a->Subtract(region({{10, 10, 20, 20}}));
    EXPECT_EQ(rectsOf(a), (std::vector<CRect>{{0, 2, 4, 4}})) << "subtracting a far region changes nothing";

    auto b = region({});
    b->AddRect({0, 0, 2, 2});
    b->AddRect({0, 2, 2, 4});
    EXPECT_EQ(rectsOf(b), (std::vector<CRect>{{0, 0, 2, 4}}));
    b->Assign(a);
    EXPECT_EQ(rectsOf(b), rectsOf(a));
    b->Assign(nullptr);
    EXPECT_TRUE(b->IsEmpty());
}

TEST(RegionTest, ScaleFloorsEdgesAndKeepsOnePixel)
{
    struct {
        std::vector<CRect> input;
        int xn, xd, yn, yd;
        std::vector<CRect> bands;
    } cases[] = {
        // Image pixels at 200 dpi to layout dots: 300/200.
        {{{0, 0, 100, 1}}, 300, 200, 300, 200, {{0, 0, 150, 1}}},
        // A one-pixel rectangle at 600 dpi collapses and is widened back to one.
        {{{10, 10, 11, 11}}, 300, 600, 300, 600, {{5, 5, 6, 6}}},
        // Negative edges floor towards minus infinity.
        {{{-3, -3, 3, 3}}, 1, 2, 1, 2, {{-2, -2, 1, 1}}},
        // Two bands that meet after scaling merge.
        {{{0, 0, 4, 1}, {0, 2, 4, 4}}, 1, 1, 1, 2, {{0, 0, 4, 2}}},
        // Different axes.
        {{{2, 2, 4, 4}}, 3, 1, 1, 1, {{6, 2, 12, 4}}},
    };
    for (const auto& c : cases) {
        auto r = TObj::CreateObject<Image::IRegion>("Image.Region");
        TObj::CArray<CRect> list;
        for (const CRect& rect : c.input)
            list.Add(rect);
        r->SetRects(list);
        r->Scale(c.xn, c.xd, c.yn, c.yd);
        EXPECT_EQ(rectsOf(r), c.bands) << c.xn << "/" << c.xd << " " << c.yn << "/" << c.yd;
    }
    EXPECT_THROW(region({{0, 0, 1, 1}})->Scale(0, 1, 1, 1), TObj::CInternalException);
}

TEST(RegionTest, OffsetMovesAndSaturatesAtTheEndsOfTheRange)
{
    auto r = region({{0, 0, 4, 2}, {1, 2, 3, 5}});
    r->Offset(10, -1);
    EXPECT_EQ(rectsOf(r), (std::vector<CRect>{{10, -1, 14, 1}, {11, 1, 13, 4}}));

    // Half-planes reach the ends of the int range; moving them must not wrap around.
    auto half = region({{INT_MIN, INT_MIN, INT_MAX, 100}});
    half->Offset(5, 5);
    EXPECT_EQ(rectsOf(half), (std::vector<CRect>{{INT_MIN + 5, INT_MIN + 5, INT_MAX, 105}}));
    half->Offset(-10, 0);
    EXPECT_EQ(half->GetBoundingRect(), CRect(INT_MIN, INT_MIN + 5, INT_MAX - 10, 105));
}

// Rectangles laid as a staircase make about n*n/2 band intervals. A staircase that stays below
// the bound is built exactly; one far above it is refused at once with a clear error, instead
// of seconds of work and gigabytes of memory, and the region keeps what it held.
TEST(RegionTest, StaircasesAreBuiltUpToTheBoundAndRefusedBeyond)
{
    auto staircase = [](int steps) {
        TObj::CArray<CRect> rects;
        for (int i = 0; i < steps; i++)
            rects.Add(CRect(2 * i, i, 2 * i + 1, steps));
        return rects;
    };
    auto built = TObj::CreateObject<Image::IRegion>("Image.Region");
    built->SetRects(staircase(300));
    const std::vector<CRect> rects = rectsOf(built);
    ASSERT_EQ(rects.size(), 300u * 301u / 2u);
    EXPECT_EQ(rects.front(), CRect(0, 0, 1, 1));
    EXPECT_EQ(rects.back(), CRect(2 * 299, 299, 2 * 299 + 1, 300));
    EXPECT_EQ(built->GetBoundingRect(), CRect(0, 0, 2 * 299 + 1, 300));

    try {
        built->SetRects(staircase(8000));
        ADD_FAILURE() << "an 8000-step staircase was built";
    } catch (const TObj::CCheckException& e) {
        EXPECT_EQ(e.Error().Key(), "ERR_IMG_REGION_TOO_COMPLEX");
    }
    EXPECT_EQ(rectsOf(built), rects);
}
