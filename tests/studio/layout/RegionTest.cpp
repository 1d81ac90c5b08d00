/*
 * Checks the two region types used for boxes. CConnectedRegion holds horizontal bands from top to
 * bottom with one column interval per row; CBoxRegion holds the same kind of shape as an outline
 * of alternating x and y values. Bands builds test regions through Union, which normalizes them,
 * while Raw appends bands untouched, so that gaps, empty bands and equal neighbours survive for
 * the operations that clean them up. Rectangles are half-open: right and bottom lie just outside.
 * FromBands and GetBands link the two types, and engine regions enter through FromEngineRegion,
 * which refuses what one outline cannot describe.
 */
#include <climits>

#include <gtest/gtest.h>

#include "Layout/CBoxRegion.h"
#include "Shared/CConnectedRegion.h"
#include "FakeEngineBoxes.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CTextStream.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {

CConnectedRegion Bands(std::initializer_list<CRect> rects)
{
    CConnectedRegion r;
    for (const CRect& b : rects) r.Union(b);
    return r;
}

// Turns the output parameter into a return value, so that bands can be compared within one
// expression.
CArray<CRect> BandsOf(const CBoxRegion& region)
{
    CArray<CRect> bands;
    region.GetBands(bands);
    return bands;
}

// Unions: one interval a row, touching equal bands merge, rows covered by neither stay a gap.
TEST(ConnectedRegion, UnionKeepsOneIntervalPerRowAndMergesTouchingBands)
{
    // The uncovered columns 10 to 20 become part of the region, since a row can hold just one
    // interval.
    EXPECT_EQ(Bands({{0, 0, 10, 10}, {20, 0, 30, 10}}).GetBands(), (CArray<CRect>{{0, 0, 30, 10}}));
    EXPECT_EQ(Bands({{0, 0, 10, 5}, {0, 5, 10, 9}}).GetBands(), (CArray<CRect>{{0, 0, 10, 9}}));
    // Overlapping rows: hull in the shared rows, each alone elsewhere.
    EXPECT_EQ(Bands({{0, 0, 10, 10}, {5, 5, 20, 15}}).GetBands(),
        (CArray<CRect>{{0, 0, 10, 5}, {0, 5, 20, 10}, {5, 10, 20, 15}}));
    // A rectangle above the region goes through the walk too.
    EXPECT_EQ(Bands({{0, 10, 10, 20}, {0, 0, 10, 10}}).GetBands(), (CArray<CRect>{{0, 0, 10, 20}}));

    const CConnectedRegion gap = Bands({{0, 0, 10, 5}, {0, 8, 10, 12}});
    EXPECT_EQ(gap.GetCount(), 2);
    // Rows 5 to 7 are uncovered, so the rectangle is not contained although it equals the bounding
    // rectangle.
    EXPECT_FALSE(gap.Contains(CRect(0, 0, 10, 12)));
    EXPECT_TRUE(gap.Contains(CRect(2, 8, 8, 12)));
    EXPECT_FALSE(gap.Intersects(CRect(0, 6, 10, 7)));
    // Row 4 and column 9 are enough: one shared cell counts as an intersection.
    EXPECT_TRUE(gap.Intersects(CRect(9, 4, 20, 9)));
    // An empty rectangle is contained in every region, even an empty one, but intersects none.
    EXPECT_TRUE(gap.Contains(CRect()));
    EXPECT_FALSE(gap.Intersects(CRect()));
    EXPECT_TRUE(CConnectedRegion().Contains(CRect()));
}

TEST(ConnectedRegion, FindBandAndCropRows)
{
    const CConnectedRegion r = Bands({{0, 0, 10, 5}, {0, 8, 20, 12}});
    // The result is the first band, from the given start, whose bottom lies below the row. Row 5
    // falls into the gap and still yields band 1; row 12 is past everything and yields the count,
    // 2.
    EXPECT_EQ(r.FindBand(0, 5), 1);  // a band's bottom row belongs to the next band
    EXPECT_EQ(r.FindBand(0, 12), 2);
    // Unlike FindBand, this one wants the row covered: row 6 is in the gap, so the count comes
    // back as "not found".
    EXPECT_EQ(r.FindBandContaining(0, 6), 2);
    EXPECT_EQ(r.FindBand(5, 0), 5);  // a start past the end comes back unchanged

    CConnectedRegion cropped(r);
    cropped.CropRows(2, 5);
    EXPECT_EQ(cropped.GetBands(), (CArray<CRect>{{0, 2, 10, 5}}));
    cropped = r;
    cropped.CropRows(3, 10);
    EXPECT_EQ(cropped.GetBands(), (CArray<CRect>{{0, 3, 10, 5}, {0, 8, 20, 10}}));
    cropped.CropRows(20, 30);
    EXPECT_TRUE(cropped.IsEmpty());
}

TEST(ConnectedRegion, IntersectWithHalfPlanesAndRegions)
{
    const CConnectedRegion r = Bands({{0, 0, 10, 5}, {0, 5, 20, 12}});
    CConnectedRegion above(r);
    // INT_MIN and INT_MAX stand for open sides. Clipping has to compare edges and not compute
    // widths, because INT_MAX - INT_MIN overflows an int.
    above.IntersectRect(CRect(INT_MIN, INT_MIN, INT_MAX, 7));
    EXPECT_EQ(above.GetBands(), (CArray<CRect>{{0, 0, 10, 5}, {0, 5, 20, 7}}));
    CConnectedRegion right(r);
    right.IntersectRect(CRect(4, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(right.GetBands(), (CArray<CRect>{{4, 0, 10, 5}, {4, 5, 20, 12}}));
    // Clipping that makes neighbours equal merges them again.
    CConnectedRegion narrow(r);
    narrow.IntersectRect(CRect(2, 0, 8, 12));
    EXPECT_EQ(narrow.GetBands(), (CArray<CRect>{{2, 0, 8, 12}}));

    CConnectedRegion both(r);
    // Worked out band by band: rows 3 and 4 keep columns 5 to 10 of the narrow band, rows 5 to 7
    // keep 5 to 15 of the wide one.
    both.Intersect(Bands({{5, 3, 15, 8}}));
    EXPECT_EQ(both.GetBands(), (CArray<CRect>{{5, 3, 10, 5}, {5, 5, 15, 8}}));
    EXPECT_EQ(r.GetBoundingRect(), CRect(0, 0, 20, 12));
    EXPECT_EQ(CConnectedRegion().GetBoundingRect(), CRect());
}

// Bypasses the merging in Union. List the bands from top to bottom and without overlap, as the
// region expects them.
CConnectedRegion Raw(std::initializer_list<CRect> rects)
{
    CConnectedRegion r;
    for (const CRect& b : rects) r.AppendBand(b);
    return r;
}

// The result may be the first argument, the second or both, so the old bands must not be
// overwritten while they are still being read.
TEST(ConnectedRegion, SetFormsAcceptThemselvesAsArguments)
{
    const CConnectedRegion a = Bands({{0, 0, 10, 10}});
    const CConnectedRegion b = Bands({{5, 5, 20, 20}});
    CConnectedRegion r;
    r.SetUnion(a, b);
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 10, 5}, {0, 5, 20, 10}, {5, 10, 20, 20}}));
    CConnectedRegion self(a);
    self.SetUnion(self, b);
    EXPECT_EQ(self, r);
    self = b;
    self.SetUnion(a, self);
    EXPECT_EQ(self, r);
    self.SetUnion(self, self);
    EXPECT_EQ(self, r);

    r.SetIntersection(a, b);
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{5, 5, 10, 10}}));
    self = a;
    self.SetIntersection(b, self);
    EXPECT_EQ(self, r);
    // The old content, (5, 5, 10, 10), plays no part: a Set form replaces the region and does not
    // narrow it.
    self.SetIntersection(a, CRect(0, 0, 3, 3));
    EXPECT_EQ(self.GetBands(), (CArray<CRect>{{0, 0, 3, 3}}));
    self.SetIntersection(a, CRect());
    EXPECT_TRUE(self.IsEmpty());
    self.SetUnion(CConnectedRegion(), CRect(1, 1, 2, 2));
    EXPECT_EQ(self.GetBands(), (CArray<CRect>{{1, 1, 2, 2}}));
    // Regions that share no rows intersect to nothing.
    self = a;
    // Rows 0 to 9 and rows 10 to 19 touch but share none.
    self.Intersect(Bands({{0, 10, 10, 20}}));
    EXPECT_TRUE(self.IsEmpty());

    EXPECT_EQ(a.GetUnionBoundingRect(CRect(20, 20, 30, 30)), CRect(0, 0, 30, 30));
    EXPECT_EQ(a.GetUnionBoundingRect(CConnectedRegion()), CRect(0, 0, 10, 10));
    const CConnectedRegion stairs = Bands({{0, 0, 10, 5}, {20, 5, 30, 10}});
    // The upper stair gives (5, 2, 10, 5), the lower one (20, 5, 25, 8); the result is the hull of
    // both. It must be built band by band: the next rectangle lies within the region's bounding
    // rectangle and yet meets no band.
    EXPECT_EQ(stairs.GetIntersectionBoundingRect(CRect(5, 2, 25, 8)), CRect(5, 2, 25, 8));
    EXPECT_EQ(stairs.GetIntersectionBoundingRect(CRect(12, 0, 18, 10)), CRect());  // between the stairs
    EXPECT_EQ(stairs.GetIntersectionBoundingRect(CRect(40, 0, 50, 10)), CRect());
    EXPECT_EQ(stairs.GetIntersectionBoundingRect(Bands({{5, 3, 25, 20}})), CRect(5, 3, 25, 10));
}

TEST(ConnectedRegion, EdgesCommonToRowsAndTheInnerRect)
{
    const CConnectedRegion r = Raw({{0, 0, 10, 5}, {2, 5, 8, 9}, {0, 12, 10, 14}});
    // The common left is the largest left edge in the rows, here max(0, 2), and the common right
    // is the smallest right edge, min(10, 8).
    EXPECT_EQ(r.GetCommonLeft(3, 8), 2);
    EXPECT_EQ(r.GetCommonRight(3, 8), 8);
    // The end row is exclusive: row 5 already belongs to the band that starts at column 2.
    EXPECT_EQ(r.GetCommonLeft(0, 5), 0);
    EXPECT_EQ(r.GetCommonLeft(3, 13), INT_MAX);  // rows 9 to 11 are a gap
    // INT_MAX as left and INT_MIN as right form an impossible interval, so "no common columns"
    // can't be mistaken for a real edge.
    EXPECT_EQ(r.GetCommonRight(3, 13), INT_MIN);
    EXPECT_EQ(r.GetCommonRight(20, 30), INT_MIN);
    // The inner rectangle takes the columns common to all bands and the full height; the gap in
    // rows 9 to 11 does not count against it.
    EXPECT_EQ(r.GetInnerRect(), CRect(2, 0, 8, 14));
    EXPECT_EQ(r.GetMinLeft(), 0);
    EXPECT_EQ(Raw({{0, 0, 5, 5}, {6, 5, 10, 10}}).GetInnerRect(), CRect());
    // With no band to limit them, the columns stay unbounded and the height is zero. Callers must
    // not compute a width from this.
    EXPECT_EQ(CConnectedRegion().GetInnerRect(), CRect(INT_MIN, 0, INT_MAX, 0));
}

TEST(ConnectedRegion, InflateGrowsAndShrinksBothWays)
{
    // With dy = 2 the wide band grows up over the narrow one, which keeps rows -2 to 2. With dy =
    // -2 a row survives only if the rows up to 2 away cover it, so the narrow band's width now
    // reaches down to row 6 and the wide band is left with row 7.
    const CConnectedRegion r = Raw({{0, 0, 10, 5}, {0, 5, 20, 10}});
    struct Case {
        int dx, dy;
        CArray<CRect> expected;
    } cases[] = {
        {2, 0, {{-2, 0, 12, 5}, {-2, 5, 22, 10}}},
        {-6, 0, {{6, 5, 14, 10}}},  // the narrow band vanishes
        {0, 2, {{0, -2, 10, 3}, {0, 3, 20, 12}}},
        {0, -2, {{0, 2, 10, 7}, {0, 7, 20, 8}}},
    };
    for (const Case& c : cases) {
        CConnectedRegion inflated(r);
        inflated.Inflate(c.dx, c.dy);
        EXPECT_EQ(inflated.GetBands(), c.expected) << c.dx << "," << c.dy;
    }
    CConnectedRegion one(CRect(0, 0, 10, 5));
    one.Inflate(1, 1);
    EXPECT_EQ(one.GetBands(), (CArray<CRect>{{-1, -1, 11, 6}}));
    // The width is 12 after the first step, so taking 6 from each side leaves exactly nothing.
    one.Inflate(-6, 0);
    EXPECT_TRUE(one.IsEmpty());
    one.Inflate(3, 3);  // an empty region stays empty
    EXPECT_TRUE(one.IsEmpty());
}

TEST(ConnectedRegion, CleaningOperations)
{
    CConnectedRegion r = Raw({{0, 0, 10, 5}, {0, 8, 10, 12}, {3, 12, 3, 14}});
    // Empty bands go first: the zero-width band in rows 12 and 13 differs from its neighbour and
    // would otherwise stay behind as a band of its own.
    r.RemoveEmptyBands();
    r.MergeEqualBands();  // the gap between equal bands is filled
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 10, 12}}));

    r = Raw({{4, 0, 6, 2}, {0, 2, 10, 10}, {4, 10, 5, 11}});
    // Both ends go, as they are within the limits in width (2 and 1) and in height (2 and 1).
    r.TrimThinEnds(3, 2);
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 2, 10, 10}}));
    r = Raw({{4, 0, 6, 3}, {0, 3, 10, 10}});
    r.TrimThinEnds(3, 2);  // too high to trim
    EXPECT_EQ(r.GetCount(), 2);

    // A two-row notch in the right edge, then on the left.
    r = Raw({{0, 0, 10, 5}, {0, 5, 6, 7}, {0, 7, 10, 12}});
    // The limit is the height of the notch: two rows are too many for 1, but are filled with 2.
    // The bands are not merged afterwards, so three equal ones remain.
    r.FillNotches(1);
    EXPECT_EQ(r.GetBands()[1], CRect(0, 5, 6, 7));
    r.FillNotches(2);
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 10, 5}, {0, 5, 10, 7}, {0, 7, 10, 12}}));
    r = Raw({{0, 0, 10, 5}, {3, 5, 10, 6}, {4, 6, 10, 7}, {1, 7, 10, 12}});
    // The left edges 3 and 4 lie between neighbours at 0 and 1. They move to 1, so the filling
    // does not stick out past the band below.
    r.FillNotches(2);  // a run of two bands rises to the lower neighbour
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 10, 5}, {1, 5, 10, 6}, {1, 6, 10, 7}, {1, 7, 10, 12}}));

    r = Raw({{0, 0, 10, 5}, {0, 5, 14, 7}, {0, 7, 10, 12}});
    // The counterpart of FillNotches: the right edge at 14 is cut back to the 10 of both
    // neighbours.
    r.CutProtrusions(2);
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 10, 5}, {0, 5, 10, 7}, {0, 7, 10, 12}}));
    r = Raw({{0, 0, 14, 2}, {0, 2, 10, 10}, {-3, 10, 10, 12}});
    r.CutProtrusions(2);  // the ends count against the page beyond them
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 10, 2}, {0, 2, 10, 10}, {0, 10, 10, 12}}));
    r = Raw({{0, 0, 14, 2}, {0, 2, 10, 10}});
    r.CutProtrusions(2);  // two bands are left alone
    EXPECT_EQ(r.GetBands()[0], CRect(0, 0, 14, 2));
}

TEST(ConnectedRegion, MakeConnectedFillsGapsAndBridgesSideBySideBands)
{
    CConnectedRegion r = Raw({{0, 0, 10, 5}, {5, 8, 20, 12}});
    // Columns 5 to 10 are common to both bands, so they fill the gap in rows 5 to 7.
    r.MakeConnected();
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 10, 5}, {5, 5, 10, 8}, {5, 8, 20, 12}}));

    r = Raw({{0, 0, 10, 5}, {20, 8, 30, 12}});
    // No common column here, so the space between, columns 10 to 20, fills rows 5 to 7. Touching
    // edges are not enough: row 4 is widened to 0..20 and row 7 to 10..30, so that each pair of
    // neighbouring bands shares columns.
    r.MakeConnected();
    EXPECT_EQ(r.GetBands(),
        (CArray<CRect>{{0, 0, 10, 4}, {0, 4, 20, 5}, {10, 5, 20, 7}, {10, 7, 30, 8}, {20, 8, 30, 12}}));
    EXPECT_TRUE(r.IsConnected());

    r = Raw({{20, 0, 30, 1}, {0, 1, 10, 5}});  // a one-row band reaches over itself
    r.MakeConnected();
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 30, 1}, {0, 1, 10, 5}}));
    r = Raw({{0, 0, 10, 5}, {10, 9, 20, 12}});  // equal edges: a one-column filling band
    r.MakeConnected();
    EXPECT_TRUE(r.IsConnected());
    // The filling takes column 9 from the upper band. Its last row, 8, is widened to reach the
    // lower band and split off, which is why this band ends at 8 and not at 9.
    EXPECT_EQ(r.GetBands()[1], CRect(9, 5, 10, 8));
}

TEST(ConnectedRegion, ShearAndScale)
{
    CConnectedRegion r;
    // One column to the right for every 3 rows: rows 0 to 2 stay, 3 to 5 move by 1, 6 to 8 by 2
    // and row 9 by 3.
    r.ShearX(CConnectedRegion(CRect(0, 0, 5, 10)), 1, 3);
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 5, 3}, {1, 3, 6, 6}, {2, 6, 7, 9}, {3, 9, 8, 10}}));
    CConnectedRegion self(CRect(0, 0, 5, 10));
    self.ShearX(self, 1, 3);
    EXPECT_EQ(self, r);
    // Shearing back makes the four bands equal again, and they have to merge into one for the
    // comparison to hold.
    self.ShearX(self, -1, 3);  // and back
    EXPECT_EQ(self.GetBands(), (CArray<CRect>{{0, 0, 5, 10}}));
    self.ShearX(CConnectedRegion(), 1, 3);
    EXPECT_TRUE(self.IsEmpty());

    // Columns further right move further up.
    r.ShearY(CConnectedRegion(CRect(0, 0, 10, 2)), 1, 5);
    // Columns 5 to 9 move up one row. Row -1 therefore has the right half, row 0 both halves and
    // row 1 the left half.
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{5, -1, 10, 0}, {0, 0, 10, 1}, {0, 1, 5, 2}}));
    r.ShearY(r, 0, 5);
    EXPECT_EQ(r.GetCount(), 3);
    CConnectedRegion flat(CRect(0, 0, 4, 2));
    flat.ShearY(flat, 1, 5);  // less than a row over the width: unchanged
    EXPECT_EQ(flat.GetBands(), (CArray<CRect>{{0, 0, 4, 2}}));

    r = Raw({{0, 0, 10, 5}, {0, 5, 21, 11}});
    // Both bands round their common edge 5 to 2, so they still touch. The right edge 21 becomes 10
    // and the bottom 11 becomes 5.
    r.Scale(1, 2, 1, 2);
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{0, 0, 5, 2}, {0, 2, 10, 5}}));
    r = Raw({{-5, -5, 5, 5}});
    // Plain integer division would turn -5 / 10 into 0 and collapse the band; rounding down gives
    // -1 to 0.
    r.Scale(1, 10, 1, 10);  // a band keeps at least one cell; negative values round down
    EXPECT_EQ(r.GetBands(), (CArray<CRect>{{-1, -1, 0, 0}}));
}

TEST(ConnectedRegion, DumpWritesTheBandsAsText)
{
    TObj::CMemoryFile file;
    TObj::CTextStream stream(file);
    CConnectedRegion(CRect(1, 2, 3, 4)).Dump(stream);
    Raw({{0, 0, 1, 1}, {0, 1, 2, 2}}).Dump(stream);
    const std::string text(file.Data().begin(), file.Data().end());
    // The text is compared exactly, including the line break before each heading and the space
    // after each band.
    EXPECT_EQ(text, "\r\nRegion:\r\n(L 1,T 2,R 3,B 4) \r\nRegion:\r\n(L 0,T 0,R 1,B 1) (L 0,T 1,R 2,B 2) ");
}

TEST(BoxRegion, OutlinesAndBandsConvertBothWays)
{
    // Each number is the position of one side, x and y in turn, and neighbouring corners share it.
    // {0, 0, 100, 10, 50, 20} reads as (0,0), (100,0), (100,10), (50,10), (50,20), (0,20); the
    // last y closes back to the first x.
    const CBoxRegion rect(CArray<int>{0, 0, 100, 50});
    CArray<CPoint> vertices;
    rect.GetVertices(vertices);
    EXPECT_EQ(vertices, (CArray<CPoint>{{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    EXPECT_EQ(BandsOf(rect), (CArray<CRect>{{0, 0, 100, 50}}));
    CBoxRegion back;
    back.FromBands(BandsOf(rect));
    EXPECT_EQ(back, rect);

    struct Case {
        CArray<CRect> bands;
        CArray<int> outline;
    } cases[] = {
        {{{0, 0, 100, 10}, {0, 10, 50, 20}}, {0, 0, 100, 10, 50, 20}},                  // L, shared left
        {{{0, 0, 100, 10}, {20, 10, 100, 20}}, {0, 0, 100, 20, 20, 10}},                // shared right
        {{{10, 0, 50, 10}, {0, 10, 60, 20}, {20, 20, 40, 30}}, {10, 0, 50, 10, 60, 20, 40, 30, 20, 20, 0, 10}},
    };
    // Both directions are checked: the bands give exactly this list, with the same starting
    // corner, and the list gives back the same bands.
    for (const Case& c : cases) {
        CBoxRegion outline;
        outline.FromBands(c.bands);
        EXPECT_EQ(outline.GetCoordinates(), c.outline);
        EXPECT_TRUE(outline.IsValid());
        EXPECT_EQ(BandsOf(outline), c.bands);
    }

    const CBoxRegion empty;
    EXPECT_EQ(empty.GetBoundingRect(), CRect());
    EXPECT_TRUE(BandsOf(empty).IsEmpty());
    EXPECT_EQ(empty.HitTest({0, 0}, {2, 2}), CBoxRegion::BP_None);
    EXPECT_EQ(CBoxRegion(CArray<int>{0, 0, 100, 10, 50, 20}).GetBoundingRect(), CRect(0, 0, 100, 20));
    // A U shape has two intervals in its lower rows: not an outline.
    EXPECT_FALSE(CBoxRegion(CArray<int>{0, 0, 30, 20, 20, 10, 10, 20}).IsValid());
    // An odd count cannot pair x with y. That is a broken precondition and throws, whereas a badly
    // shaped outline just returns false.
    EXPECT_THROW(CBoxRegion(CArray<int>{0, 0, 1}).IsValid(), TObj::CInternalException);
}

TEST(BoxRegion, EngineRegionsMustFormOneOutline)
{
    TObj::CPtr<CListRegion> engine(new CListRegion);
    // SetRect starts the engine region afresh and AddRect appends, so the cases below do not
    // inherit earlier rectangles.
    engine->SetRect(CRect(0, 0, 100, 10));
    engine->AddRect(CRect(0, 10, 50, 20));
    CBoxRegion outline;
    outline.FromEngineRegion(*engine);
    EXPECT_EQ(outline.GetCoordinates(), (CArray<int>{0, 0, 100, 10, 50, 20}));

    // Bands with a gap, and two intervals in one row, are refused before they reach a box.
    engine->SetRect(CRect(0, 0, 10, 10));
    engine->AddRect(CRect(0, 20, 10, 30));
    EXPECT_THROW(outline.FromEngineRegion(*engine), TObj::CInternalException);
    engine->SetRect(CRect(0, 0, 10, 10));
    engine->AddRect(CRect(20, 0, 30, 10));
    EXPECT_THROW(outline.FromEngineRegion(*engine), TObj::CInternalException);
    // Touching bands without a shared column.
    engine->SetRect(CRect(0, 0, 10, 10));
    engine->AddRect(CRect(10, 10, 20, 20));
    EXPECT_THROW(outline.FromEngineRegion(*engine), TObj::CInternalException);
    engine->SetRects({});
    // An empty engine region is accepted and clears the outline left from the first case.
    outline.FromEngineRegion(*engine);
    EXPECT_TRUE(outline.IsEmpty());
}

TEST(BoxRegion, HitTestFindsEdgesAndCorners)
{
    const CBoxRegion rect(CArray<int>{0, 0, 100, 50});
    // With a tolerance of 2, (101, 51) still hits the corner while (103, 25) misses the side by 3.
    // Corners win over the sides that meet in them. Upper left and lower right are of the main
    // kind, the other two of the cross kind.
    const struct {
        CPoint point;
        int part;
    } cases[] = {
        {{100, 0}, CBoxRegion::BP_CornerCross}, {{0, 50}, CBoxRegion::BP_CornerCross},
        {{0, 0}, CBoxRegion::BP_CornerMain}, {{101, 51}, CBoxRegion::BP_CornerMain},
        {{50, 1}, CBoxRegion::BP_HorizontalEdge}, {{1, 25}, CBoxRegion::BP_VerticalEdge},
        {{50, 25}, CBoxRegion::BP_None}, {{103, 25}, CBoxRegion::BP_None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rect.HitTest(c.point, {2, 2}), c.part) << c.point.x << "," << c.point.y;
    // The concave corner of an L reverses the sign: it is of the main kind.
    EXPECT_EQ(CBoxRegion(CArray<int>{0, 0, 100, 10, 50, 20}).HitTest({50, 10}, {2, 2}), CBoxRegion::BP_CornerMain);
}

TEST(BoxRegion, EditsKeepTheOutlineValid)
{
    CBoxRegion moved(CArray<int>{0, 0, 100, 50});
    // Position 2 is asked for, but the side ends up at 3, the smallest distance from the left side
    // at 0.
    EXPECT_EQ(moved.MoveEdge(1, 2), 1);  // the right side stops 3 short of the left side
    EXPECT_EQ(moved.GetCoordinates(), (CArray<int>{0, 0, 3, 50}));

    // Dragging the L's lower right side beyond the upper one's keeps one interval a row.
    CBoxRegion l(CArray<int>{0, 0, 100, 10, 50, 20});
    // Only the fifth number changes, from 50 to 120: the side is found by the grab point and takes
    // the target's x.
    EXPECT_EQ(l.DragOutline({50, 15}, {2, 2}, {120, 15}), CBoxRegion::BP_VerticalEdge);
    EXPECT_TRUE(l.IsValid());
    EXPECT_EQ(l.GetCoordinates(), (CArray<int>{0, 0, 100, 10, 120, 20}));

    CBoxRegion corner(CArray<int>{0, 0, 100, 50});
    // A corner moves both sides that meet in it, hence two changed numbers.
    EXPECT_EQ(corner.DragOutline({100, 50}, {2, 2}, {130, 70}), CBoxRegion::BP_CornerMain);
    EXPECT_EQ(corner.GetCoordinates(), (CArray<int>{0, 0, 130, 70}));

    CBoxRegion split(CArray<int>{0, 0, 100, 50});
    EXPECT_TRUE(split.InsertVertex({40, 0}, {2, 2}));
    // The new pair 40, 0 splits the top side in two at the same height. The step between the
    // halves has no length yet, so vertices 1 and 2 coincide until one half is dragged.
    EXPECT_EQ(split.GetCoordinates(), (CArray<int>{0, 0, 40, 0, 100, 50}));
    EXPECT_EQ(split.GetVertex(1), CPoint(40, 0));
    EXPECT_EQ(split.GetVertex(2), CPoint(40, 0));
    EXPECT_FALSE(split.InsertVertex({0, 0}, {2, 2}));  // a corner
    EXPECT_FALSE(split.InsertVertex({50, 25}, {2, 2}));

    CBoxRegion cut(CArray<int>{0, 0, 100, 50});
    // Rows 0 to 19 would be left with columns 0 to 40 and 60 to 100. A row can keep one interval,
    // and with both 40 wide the left one stays.
    EXPECT_TRUE(cut.CutRect({40, -10, 60, 20}));
    EXPECT_EQ(BandsOf(cut), (CArray<CRect>{{0, 0, 40, 20}, {0, 20, 100, 50}}));
    EXPECT_FALSE(cut.CutRect({200, 0, 300, 10}));  // misses
    CBoxRegion whole(CArray<int>{0, 0, 100, 50});
    // A refused cut must leave the outline as it was, which the next line checks.
    EXPECT_FALSE(whole.CutRect({-10, -10, 110, 60}));  // would leave nothing
    EXPECT_EQ(whole.GetCoordinates(), (CArray<int>{0, 0, 100, 50}));
}

// The left side closes the outline back to its first vertex: it is dragged like every other.
TEST(BoxRegion, EverySideAndCornerIsDragged)
{
    const struct {
        CArray<int> outline;
        // A side follows the target along its own axis only: dragging (0, 25) to (-20, 30) sets
        // the left side to -20 and ignores the 30. A corner uses both values.
        CPoint grab, target;
        CRect bounds;
    } cases[] = {
        {{0, 0, 100, 50}, {0, 25}, {-20, 30}, {-20, 0, 100, 50}},
        {{0, 0, 100, 50}, {0, 0}, {10, 5}, {10, 5, 100, 50}},
        {{0, 0, 100, 50}, {0, 50}, {-5, 70}, {-5, 0, 100, 70}},
        {{0, 0, 100, 50}, {50, 0}, {50, -10}, {0, -10, 100, 50}},
        {{0, 0, 100, 50}, {100, 25}, {120, 25}, {0, 0, 120, 50}},
        {{0, 0, 100, 50}, {100, 0}, {90, 10}, {0, 10, 90, 50}},
        // The left side of an L, below the corner where the upper part sticks out.
        {{0, 0, 100, 10, 50, 20}, {0, 15}, {30, 15}, {30, 0, 100, 20}},
    };
    for (const auto& c : cases) {
        CBoxRegion region(c.outline);
        // Names the grab point in a failure message, as the cases share the same assertions.
        SCOPED_TRACE(testing::Message() << "grab " << c.grab.x << "," << c.grab.y);
        EXPECT_NO_THROW(region.DragOutline(c.grab, {2, 2}, c.target));
        EXPECT_TRUE(region.IsValid());
        EXPECT_EQ(region.GetBoundingRect(), c.bounds);
    }
}

} // namespace
