// Relation bounds and search areas from settings, against hand-worked examples.
#include "SearchAreaGeometry.h"

#include <gtest/gtest.h>

#include <climits>

using TObj::CRect;

namespace {

// The offset leads away from the reference: it is subtracted for LeftOf and Above and added for
// RightOf and Below, so a negative one moves the bound back over the box. RP_Whole stands for the
// side that faces the area, such as the right side for RightOf.
TEST(SearchAreaGeometry, RelationBoundTakesThePartMovesByTheOffsetAndSaturates)
{
    const CRect r(100, 100, 200, 200);
    // The centre of 101 and 200 is 150, rounded down from 150.5. An offset of INT_MAX is not
    // simply subtracted for LeftOf: 100 - INT_MAX would be -2147483547, but the bound is 100 +
    // INT_MIN, one less. Elsewhere a result outside the range of int stops at its end, as INT_MAX
    // - 10 + 20 does at INT_MAX. An unknown type or part gives 0, which is also a possible real
    // bound.
    struct {
        CRect Reference;
        int Type, Part, Offset, Bound;
    } cases[] = {
        {r, RT_LeftOf, RP_Whole, 50, 50},                       // left - 50
        {r, RT_RightOf, RP_XCenter, 20, 170},                   // centre x + 20
        {r, RT_Above, RP_Whole, 10, 90},                        // top - 10
        {r, RT_Below, RP_Whole, -30, 170},                      // bottom - 30
        {r, RT_Below, RP_YCenter, 0, 150},
        {CRect(101, 0, 200, 0), RT_LeftOf, RP_XCenter, 0, 150}, // integer centre
        {r, RT_RightOf, RP_Whole, INT_MAX, INT_MAX},            // unbounded
        {r, RT_LeftOf, RP_Whole, INT_MAX, 100 + INT_MIN},       // unbounded the other way, no saturation
        {r, RT_LeftOf, RP_Whole, INT_MIN, INT_MAX},
        {CRect(0, 0, INT_MAX - 10, 0), RT_RightOf, RP_Right, 20, INT_MAX},
        {CRect(INT_MIN + 5, 0, 0, 0), RT_LeftOf, RP_Left, 10, INT_MIN},
        {CRect(INT_MAX - 1, 0, INT_MAX, 0), RT_LeftOf, RP_XCenter, 0, INT_MAX - 1}, // a centre without overflow
        {r, RT_LeftOf, 7, 10, 0},                               // unknown part
        {r, 4, RP_Whole, 10, 0},                                // unknown type
    };
    // The message names the case by type, part and offset, since the table has no titles.
    for (const auto& example : cases)
        EXPECT_EQ(RelationBound(example.Reference, example.Type, example.Part, example.Offset), example.Bound)
            << example.Type << "/" << example.Part << "/" << example.Offset;
}

// The bound replaces one side of the page and the other three stay: left of the box with offset 10
// ends at 100 - 10 = 90 and keeps the full height of 3300.
TEST(SearchAreaGeometry, RelationRectBoundsOneSideOfThePage)
{
    const CRect page(0, 0, 2550, 3300);
    const CRect box(100, 200, 400, 300);
    EXPECT_EQ(RelationRect(page, box, RT_LeftOf, RP_Whole, 10), CRect(0, 0, 90, 3300));
    EXPECT_EQ(RelationRect(page, box, RT_RightOf, RP_Whole, 10), CRect(410, 0, 2550, 3300));
    // Naming a part overrides the facing side: the area above ends at the box's bottom, 300, and
    // so includes the box itself.
    EXPECT_EQ(RelationRect(page, box, RT_Above, RP_Bottom, 0), CRect(0, 0, 2550, 300));
    EXPECT_EQ(RelationRect(page, box, RT_Below, RP_Top, -50), CRect(0, 150, 2550, 3300));
    // The bound lies beyond the page, and the result is exactly the default rectangle, not one
    // with its sides crossed.
    EXPECT_EQ(RelationRect(page, box, RT_RightOf, RP_Whole, INT_MAX), CRect());
    EXPECT_EQ(RelationRect(page, box, RT_LeftOf, RP_Whole, INT_MAX), CRect());
    EXPECT_EQ(RelationRect(page, box, RT_LeftOf, RP_Whole, INT_MIN), page);
    // Below a box whose bottom lies below the page: nothing is left.
    EXPECT_TRUE(RelationRect(page, CRect(0, 3000, 100, 3400), RT_Below, RP_Whole, 0).IsRectEmpty());
}

// Two lists are the same region if they cover the same points, however these are cut into
// rectangles or overlap.
TEST(SearchAreaGeometry, RegionsCompareByTheirPoints)
{
    const CRegionRects a{CRect(0, 0, 100, 100), CRect(50, 0, 150, 100)};
    EXPECT_TRUE(SameRegion(a, {CRect(0, 0, 150, 100)}));
    EXPECT_TRUE(SameRegion({CRect(0, 0, 100, 50), CRect(0, 50, 100, 100)}, {CRect(0, 0, 100, 100)}));
    EXPECT_FALSE(SameRegion(a, {CRect(0, 0, 150, 101)}));
    // A square with its middle cut out is four bands' worth of rectangles, and the cut-out back
    // gives the square.
    const CRegionRects ring = RegionDifference({CRect(0, 0, 300, 300)}, {CRect(100, 100, 200, 200)});
    // A strip above the hole, one below it and a piece on either side. Normalized before counting,
    // so the count does not depend on how the difference was cut.
    EXPECT_EQ(NormalizedRegion(ring).Size(), 4);
    EXPECT_TRUE(SameRegion(RegionUnion(ring, {CRect(100, 100, 200, 200)}), {CRect(0, 0, 300, 300)}));
    EXPECT_TRUE(RegionIntersection(ring, {CRect(120, 120, 180, 180)}).IsEmpty());
    // The bounds take no notice of the hole.
    EXPECT_EQ(RegionBounds(ring), CRect(0, 0, 300, 300));
}

// Areas that apply to the page are joined, then each found relation cuts the result down. An area
// without rectangles stands for the whole page.
TEST(SearchAreaGeometry, SettingsGiveAbsoluteAreasByPageNarrowedByFoundRelations)
{
    const CRect page(0, 0, 2550, 3300);
    CAbsoluteSearchArea everyPage;
    everyPage.Rects.Add(CRect(0, 0, 1000, 1000));
    CAbsoluteSearchArea evenPages;
    evenPages.PageSet = PS_Even;
    CAbsoluteSearchArea lastPage;
    lastPage.PageSet = PS_Last;
    lastPage.Rects.Add(CRect(2000, 3000, 2600, 3400)); // clipped to the page
    const TObj::CArray<CAbsoluteSearchArea> areas{everyPage, evenPages, lastPage};
    // Its bound is the bottom of the found box plus the offset, 300 + 20 = 320, which is the top
    // of the narrowed areas below.
    CResolvedRelation below{RT_Below, RP_Whole, 20, true, CRect(100, 100, 900, 300)};
    // Had it counted, left of an empty rectangle would end at 0 and leave nothing.
    CResolvedRelation notFound{RT_LeftOf, RP_Whole, 0, false, CRect()};

    EXPECT_TRUE(SameRegion(SearchAreaFromSettings(page, 1, 3, true, areas, {}), {CRect(0, 0, 1000, 1000)}));
    EXPECT_TRUE(SameRegion(SearchAreaFromSettings(page, 2, 3, true, areas, {}), {page}));
    // Page 3 of 3 is the last one, so both areas apply; the second is cut from 2600 by 3400 to the
    // page's 2550 by 3300.
    EXPECT_TRUE(SameRegion(SearchAreaFromSettings(page, 3, 3, true, areas, {}), {CRect(0, 0, 1000, 1000), CRect(2000, 3000, 2550, 3300)}));
    EXPECT_TRUE(SameRegion(SearchAreaFromSettings(page, 1, 3, true, areas, {below, notFound}), {CRect(0, 320, 1000, 1000)}));
    // Areas switched off: the page; switched on with none for this page: nothing.
    EXPECT_TRUE(SameRegion(SearchAreaFromSettings(page, 1, 3, false, areas, {below}), {CRect(0, 320, 2550, 3300)}));
    CAbsoluteSearchArea range;
    range.PageSet = PS_Range;
    // Reaches past the three pages of the calls below, which does not keep page 2 from matching.
    range.Pages = {2, 5};
    EXPECT_TRUE(SearchAreaFromSettings(page, 1, 3, true, {range}, {}).IsEmpty());
    EXPECT_FALSE(SearchAreaFromSettings(page, 2, 3, true, {range}, {}).IsEmpty());
}

} // namespace
