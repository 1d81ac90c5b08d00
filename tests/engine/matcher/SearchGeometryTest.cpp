// Search areas: the bound a relation gives, areas by page set, and what lies in an area.
#include "SearchGeometry.h"

#include <climits>

#include <gtest/gtest.h>

#include "teppaobj/CException.h"

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

TEST(SearchGeometry, RelationBounds)
{
    const TObj::CRect r(100, 100, 200, 200);
    const struct {
        int Type, Part, Offset;
        int Expected;
    } cases[] = {
        {RT_LeftOf, RP_Whole, 50, 50},          // left side less the offset
        {RT_RightOf, RP_XCenter, 20, 170},      // centre plus the offset
        {RT_Above, RP_Whole, 10, 90},
        {RT_Below, RP_Top, -30, 70},            // a negative offset reaches back
        {RT_Below, RP_YCenter, 0, 150},
        {RT_RightOf, RP_Whole, INT_MAX, INT_MAX},
        {RT_LeftOf, RP_Whole, INT_MAX, 100 + INT_MIN}, // open to the left, not saturated
        {RT_LeftOf, RP_Whole, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelationBound(r, c.Type, c.Part, c.Offset), c.Expected) << c.Type << "/" << c.Part << "/" << c.Offset;
    EXPECT_EQ(RelationBound(TObj::CRect(0, 0, 10, INT_MAX - 5), RT_Below, RP_Whole, 10), INT_MAX);
    // The centre of a box at the far edge of the coordinates does not overflow.
    EXPECT_EQ(RelationBound(TObj::CRect(INT_MAX - 1, 0, INT_MAX, 0), RT_RightOf, RP_XCenter, 0), INT_MAX - 1);
}

TEST(SearchGeometry, BandsAroundALineAndHowLevelABoxIs)
{
    const TObj::CRect label(300, 1000, 500, 1040);
    auto relation = [](int type, int part, int offset) {
        CRelation r;
        r.Type = type;
        r.Part = part;
        r.Offset = offset;
        return r;
    };
    const struct {
        const char* Case;
        std::vector<CRelation> Relations;
        bool Band;
    } cases[] = {
        {"around the line", {relation(RT_RightOf, RP_Whole, 0), relation(RT_Below, RP_Top, -30), relation(RT_Above, RP_Bottom, -30)}, true},
        {"on the line exactly", {relation(RT_Below, RP_YCenter, 0), relation(RT_Above, RP_YCenter, 0)}, true},
        {"top alone", {relation(RT_RightOf, RP_Whole, 0), relation(RT_Below, RP_Top, -30)}, false},
        {"a band below the line", {relation(RT_Below, RP_Bottom, 0), relation(RT_Above, RP_Bottom, -600)}, false},
        {"an open side", {relation(RT_Below, RP_Top, INT_MIN), relation(RT_Above, RP_Bottom, -30)}, false},
        {"left and right", {relation(RT_RightOf, RP_Left, -30), relation(RT_LeftOf, RP_Right, -30)}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandAroundLine(c.Relations, label), c.Band) << c.Case;

    // A quarter of the label's height (10) still counts as level; the nearer of centre and
    // bottom counts, along the skew.
    EXPECT_EQ(LevelDistance(TObj::CRect(900, 1008, 1000, 1048), label, 0), 0);
    EXPECT_EQ(LevelDistance(TObj::CRect(900, 955, 1000, 995), label, 0), 35);
    EXPECT_EQ(LevelDistance(TObj::CRect(900, 980, 1000, 1040), label, 0), 0);     // larger print on the baseline
    EXPECT_EQ(LevelDistance(TObj::CRect(1400, 1050, 1500, 1090), label, 0.05), 0); // 1050 dots right, 50 lower
    const std::vector<double> factors = NearnessFactors({10, 50, -1}, 40);
    EXPECT_DOUBLE_EQ(factors[0], 1);
    EXPECT_DOUBLE_EQ(factors[1], 0.5);
    EXPECT_DOUBLE_EQ(factors[2], 1);   // nothing to measure
}

TEST(SearchGeometry, RelationsTightenOneSideEach)
{
    const TObj::CRect page(0, 0, 2550, 3300);
    const TObj::CRect label(300, 400, 600, 450);
    CRelation rightOf;
    rightOf.Type = RT_RightOf;
    rightOf.Offset = 10;
    CRelation below;
    below.Type = RT_Below;
    below.Part = RP_Top;
    below.Offset = -20;
    CRelation above;
    above.Type = RT_Above;
    above.Part = RP_Bottom;
    above.Offset = -20;
    TObj::CRect area = ApplyRelation(page, label, rightOf);
    EXPECT_EQ(area, TObj::CRect(610, 0, 2550, 3300));
    area = ApplyRelation(ApplyRelation(area, label, below), label, above);
    EXPECT_EQ(area, TObj::CRect(610, 380, 2550, 470));
    // A relation never widens what another left.
    CRelation looser = rightOf;
    looser.Offset = -500;
    EXPECT_EQ(ApplyRelation(area, label, looser), area);
    // An open offset leaves the side where it was.
    CRelation open = rightOf;
    open.Offset = INT_MIN;
    EXPECT_EQ(ApplyRelation(page, label, open), page);
    // Impossible bounds give an empty area.
    CRelation leftOfLeft;
    leftOfLeft.Type = RT_LeftOf;
    leftOfLeft.Offset = 0;
    EXPECT_TRUE(ApplyRelation(ApplyRelation(page, label, rightOf), label, leftOfLeft).IsRectEmpty());
    // A relation of no known type is a fault in the layout, not an open side.
    CRelation unknown = rightOf;
    unknown.Type = 4;
    EXPECT_THROW(ApplyRelation(page, label, unknown), TObj::CInternalException);
    // Once found, a relation holds within the slack.
    EXPECT_TRUE(RelationHolds(TObj::CRect(605, 400, 700, 450), label, rightOf, 10));
    EXPECT_FALSE(RelationHolds(TObj::CRect(560, 400, 700, 450), label, rightOf, 10));
}

TEST(SearchGeometry, AbsoluteAreasByPageSet)
{
    const TObj::CRect page(0, 0, 1000, 1000);
    CAbsoluteSearchArea top;
    top.PageSet = PS_All;
    top.Rects.Add(TObj::CRect(0, 0, 1000, 200));
    CAbsoluteSearchArea lastWhole;
    lastWhole.PageSet = PS_Last;
    CAbsoluteSearchArea range;
    range.PageSet = PS_Range;
    range.Pages.Add(2);
    range.Rects.Add(TObj::CRect(500, 500, 1500, 1500));   // cut to the page
    const std::vector<CAbsoluteSearchArea> areas{top, lastWhole, range};
    // A document of pages 11..13: its second page is page 12.
    EXPECT_EQ(AbsoluteAreasOnPage(areas, 11, 11, 13, page), std::vector<TObj::CRect>{TObj::CRect(0, 0, 1000, 200)});
    EXPECT_EQ(AbsoluteAreasOnPage(areas, 12, 11, 13, page),
        (std::vector<TObj::CRect>{TObj::CRect(0, 0, 1000, 200), TObj::CRect(500, 500, 1000, 1000)}));
    EXPECT_EQ(AbsoluteAreasOnPage(areas, 13, 11, 13, page), (std::vector<TObj::CRect>{TObj::CRect(0, 0, 1000, 200), page}));
    CAbsoluteSearchArea odd;
    odd.PageSet = PS_Odd;
    EXPECT_TRUE(AbsoluteAreasOnPage({odd}, 12, 11, 13, page).empty());
    // A rectangle wholly off the page adds nothing to the union.
    CAbsoluteSearchArea offPage;
    offPage.PageSet = PS_All;
    offPage.Rects.Add(TObj::CRect(1200, 0, 1500, 300));
    EXPECT_TRUE(AbsoluteAreasOnPage({offPage}, 11, 11, 13, page).empty());
}

TEST(SearchGeometry, BoxesLieInAreasByCentreAndHalf)
{
    const TObj::CRect area(100, 100, 300, 200);
    EXPECT_TRUE(LiesIn(TObj::CRect(120, 120, 180, 150), area));
    EXPECT_TRUE(LiesIn(TObj::CRect(90, 120, 180, 150), area));    // sticks out a little
    EXPECT_FALSE(LiesIn(TObj::CRect(20, 120, 150, 150), area));   // centre outside
    EXPECT_FALSE(LiesIn(TObj::CRect(260, 160, 340, 240), area));  // centre on the corner, most of it out
    EXPECT_FALSE(LiesIn(TObj::CRect(120, 120, 180, 150), TObj::CRect()));
}
