// Where a tip goes beside the pointer: clear of what takes clicks, inside the screen, on the first
// side that has room.
#include <gtest/gtest.h>

#include "Layout/TipPlacement.h"

using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {

// A column of 24-pixel cells at x 100..124, rows from y 0 down, and the pointer on the one at
// row 4; a second column at x 124..148.
std::vector<CRect> columns(int count)
{
    std::vector<CRect> cells;
    for (int column = 0; column < count; column++)
        for (int row = 0; row < 10; row++) cells.emplace_back(100 + 24 * column, 24 * row, 124 + 24 * column, 24 * row + 24);
    return cells;
}

struct Case {
    const char* what;
    std::vector<CRect> keepClear;
    CRect bounds;
    CRect expected;
};

TEST(TipPlacementTest, TheTipGoesToTheFirstSideWithRoomClearOfEveryCell)
{
    const CSize tip(120, 50);
    const CPoint pointer(112, 108);
    const Case cases[] = {
        {"nothing around: right of the pointer, past its arrow", {}, CRect(0, 0, 1000, 800), CRect(128, 108, 248, 158)},
        {"right, past both columns", columns(2), CRect(0, 0, 1000, 800), CRect(152, 108, 272, 158)},
        {"no room right: left of the columns", columns(2), CRect(-200, 0, 200, 800), CRect(-24, 108, 96, 158)},
        {"no room beside: below the cells", columns(1), CRect(60, 0, 200, 800), CRect(80, 244, 200, 294)},
        {"low on the screen: raised to fit", columns(2), CRect(0, 0, 1000, 130), CRect(152, 80, 272, 130)},
        {"no room anywhere: the first place, inside the screen", columns(2), CRect(90, 0, 220, 240), CRect(100, 108, 220, 158)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect placed = PlaceTipClearOf(tip, pointer, c.keepClear, c.bounds);
        EXPECT_EQ(placed, c.expected) << placed.left << "," << placed.top << " " << placed.right << "," << placed.bottom;
    }
}

} // namespace
