/*
 * Checks rectangle arithmetic with tables of inputs and expected results. Rectangles include their
 * left and top edges and exclude the right and bottom ones, which decides hit tests, overlaps and
 * emptiness. The later tests use coordinates at the ends of int, where results have to stop at the
 * limit.
 */
#include <gtest/gtest.h>

#include <climits>

#include "teppaobj/CRect.h"

using TObj::CPoint;
using TObj::CRect;

TEST(CRect, EdgesAreHalfOpen)
{
    const CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 40)));

    // The first row takes the larger left and top, 25 and 35, and the smaller right and bottom, 30
    // and 40.
    const struct {
        CRect a, b;
        bool overlap;
        CRect intersection;
    } cases[] = {
        {r, CRect(25, 35, 50, 50), true, CRect(25, 35, 30, 40)},
        {r, CRect(30, 20, 40, 40), false, CRect()}, // touching shares no pixel
        {r, CRect(0, 0, 5, 5), false, CRect()},
        {r, CRect(15, 25, 15, 35), false, CRect()}, // no area
    };
    for (const auto& c : cases) {
        // Starts out non-empty, so a call that finds no overlap must also clear it and not just
        // return false.
        CRect out(1, 1, 2, 2);
        EXPECT_EQ(out.IntersectRect(c.a, c.b), c.overlap);
        EXPECT_EQ(out, c.intersection);
    }
}

TEST(CRect, UnionIgnoresEmptyOperandsAndNormalizeSwaps)
{
    CRect u;
    EXPECT_TRUE(u.UnionRect(CRect(0, 0, 0, 10), CRect(5, 5, 8, 8)));
    EXPECT_EQ(u, CRect(5, 5, 8, 8));
    // With both operands empty the result is false and u is empty too, since the next union with
    // it yields just the other rectangle.
    EXPECT_FALSE(u.UnionRect(CRect(), CRect(3, 3, 3, 3)));
    EXPECT_EQ(u | CRect(0, 0, 1, 1), CRect(0, 0, 1, 1));
    EXPECT_EQ(CRect(0, 0, 1, 1) | CRect(4, 5, 6, 7), CRect(0, 0, 6, 7));

    CRect flipped(30, 40, 10, 20);
    // With left 30 beyond right 10 the rectangle counts as empty until its sides are swapped.
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(10, 20, 30, 40));
    EXPECT_EQ(flipped.Size(), TObj::CSize(20, 20));
}

// Near the ends of the range of int a grown side stops there and a centre is still halfway,
// where plain int arithmetic wrapped round to the other end.
TEST(CRect, GrowingAndCentresStayWithinTheRangeOfInt)
{
    const int lo = INT_MIN, hi = INT_MAX;
    // Positive amounts move sides outwards, negative ones inwards. In the fourth row left would
    // become lo - 20 and stops at lo, right would become hi + 20 and stops at hi. In the fifth, 0
    // - hi still fits and gives -hi, while 10 + hi stops at hi.
    const struct {
        CRect rect;
        int l, t, r, b;
        CRect grown;
    } cases[] = {
        {CRect(10, 20, 30, 40), 5, 5, 5, 5, CRect(5, 15, 35, 45)},
        {CRect(10, 20, 30, 40), -5, -5, -5, -5, CRect(15, 25, 25, 35)},
        {CRect(lo, lo, hi, hi), 30, 30, 30, 30, CRect(lo, lo, hi, hi)},
        {CRect(lo + 10, -5, hi - 10, 5), 30, 0, 30, 0, CRect(lo, -5, hi, 5)},
        {CRect(0, 0, 10, 10), hi, hi, hi, hi, CRect(-hi, -hi, hi, hi)},
        {CRect(hi - 1, hi - 1, hi, hi), -hi, -hi, 0, 0, CRect(hi, hi, hi, hi)},
    };
    for (const auto& c : cases) {
        CRect r = c.rect;
        r.InflateRect(c.l, c.t, c.r, c.b);
        EXPECT_EQ(r, c.grown) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    CRect even(lo, lo, hi, hi);
    even.InflateRect(7, 7);
    EXPECT_EQ(even, CRect(lo, lo, hi, hi));
    // lo + hi is -1, and half of that, rounded toward zero, is 0. Adding half the width to the
    // left side would give -1.
    EXPECT_EQ(CRect(lo, lo, hi, hi).CenterPoint(), CPoint(0, 0));
    EXPECT_EQ(CRect(hi - 4, hi - 4, hi, hi).CenterPoint(), CPoint(hi - 2, hi - 2));
    EXPECT_EQ(CRect(lo, lo, lo + 4, lo + 4).CenterPoint(), CPoint(lo + 2, lo + 2));
}

// Sides apart: a rectangle spanning more than the range of int is as wide as int reaches, where
// the difference wrapped round to a negative width.
TEST(CRect, WidthAndHeightStopAtTheEndsOfTheRangeOfInt)
{
    const int lo = INT_MIN, hi = INT_MAX;
    // Reversed sides keep a negative difference, such as 10 - 30 = -20. In the fourth row hi -
    // (-1) is one more than int holds, and so is 0 - lo; both stop at hi. In the last, lo - 0 is
    // exact and lo - hi stops at lo.
    const struct {
        CRect rect;
        int width, height;
    } cases[] = {
        {CRect(10, 20, 30, 50), 20, 30},
        {CRect(30, 50, 10, 20), -20, -30},
        {CRect(lo, lo, hi, hi), hi, hi},
        {CRect(-1, lo, hi, 0), hi, hi},
        {CRect(hi, 0, lo, -1), lo, -1},
        {CRect(0, hi, lo, lo), lo, lo},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect.Width(), c.width) << c.rect.left << "," << c.rect.right;
        EXPECT_EQ(c.rect.Height(), c.height) << c.rect.top << "," << c.rect.bottom;
    }
    // Size must use the same limited values as Width and Height.
    EXPECT_EQ(CRect(lo, lo, hi, hi).Size(), TObj::CSize(hi, hi));
}
