#include <gtest/gtest.h>

#include <vector>

#include "Shared/WindowPositionCorrection.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace WindowPositionCorrection;

namespace {

TEST(WindowPositionTest, RectanglesComeBackIntoTheWorkArea)
{
    const CRect work(0, 30, 1600, 1000); // a panel of 30 pixels at the top
    struct {
        CRect saved;
        CSize minimum;
        CRect expected;
    } const cases[] = {
        {CRect(100, 100, 500, 400), CSize(100, 100), CRect(100, 100, 500, 400)},   // inside: unchanged
        {CRect(-300, 100, 2300, 400), CSize(100, 100), CRect(0, 100, 1600, 400)},  // wider: as wide, at the left
        {CRect(-300, 100, 2300, 400), CSize(1800, 100), CRect(0, 100, 1800, 400)}, // unless the minimum is wider
        {CRect(1400, 900, 1800, 1200), CSize(10, 10), CRect(1200, 700, 1600, 1000)}, // off right and bottom
        {CRect(-50, 0, 350, 300), CSize(10, 10), CRect(0, 30, 400, 330)},           // left of and above
        {CRect(3000, 2000, 3100, 2100), CSize(10, 10), CRect(1500, 900, 1600, 1000)}, // on a screen that is gone
    };
    for (const auto& c : cases) {
        CRect rect = c.saved;
        CorrectWindowRect(rect, c.minimum, work);
        EXPECT_EQ(rect, c.expected) << c.saved.left << "," << c.saved.top;
    }
}

TEST(WindowPositionTest, SizesOutsideOneTo9999AreInternalErrors)
{
    const CRect work(0, 0, 800, 600);
    CSize size(100, 100);
    CPoint topLeft;
    EXPECT_THROW(correctSize(CSize(0, 10), size, work), CInternalException);
    EXPECT_THROW(correctSize(CSize(10, 10000), size, work), CInternalException);
    EXPECT_THROW(CorrectPosition(topLeft, CSize(-1, 10), work), CInternalException);
    EXPECT_NO_THROW(CorrectPosition(topLeft, CSize(9999, 9999), work));
}

// Three monitors in a row, the middle one lower; the nearest is the one overlapped most, else
// the one with the shortest gap.
TEST(WindowPositionTest, NearestMonitor)
{
    const std::vector<CRect> monitors = {CRect(0, 0, 1000, 800), CRect(1000, 200, 2000, 1000), CRect(2000, 0, 3000, 800)};
    struct {
        CRect Window;
        int Nearest;
    } const cases[] = {
        {CRect(100, 100, 300, 300), 0},
        {CRect(900, 300, 1300, 500), 1},    // more of it on the middle one
        {CRect(700, 300, 1100, 500), 0},
        {CRect(3100, 100, 3300, 300), 2},   // right of the desktop
        {CRect(1200, 1100, 1400, 1300), 1}, // below the middle one
        {CRect(1200, 0, 1400, 100), 1},     // above the middle one, between the others: the gap is shortest
        {CRect(-500, -500, -100, -100), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FindNearestWorkArea(c.Window, monitors), c.Nearest) << c.Window.left << "," << c.Window.top;
    EXPECT_EQ(FindNearestWorkArea(CRect(0, 0, 10, 10), {}), -1);
}

} // namespace
