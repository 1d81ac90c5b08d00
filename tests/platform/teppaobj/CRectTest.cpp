#include <gtest/gtest.h>

#include "teppaobj/CRect.h"

using TObj::CPoint;
using TObj::CRect;

TEST(CRect, EdgesAreHalfOpen)
{
    const CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 40)));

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
    EXPECT_FALSE(u.UnionRect(CRect(), CRect(3, 3, 3, 3)));
    EXPECT_EQ(u | CRect(0, 0, 1, 1), CRect(0, 0, 1, 1));
    EXPECT_EQ(CRect(0, 0, 1, 1) | CRect(4, 5, 6, 7), CRect(0, 0, 6, 7));

    CRect flipped(30, 40, 10, 20);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(10, 20, 30, 40));
    EXPECT_EQ(flipped.Size(), TObj::CSize(20, 20));
}
