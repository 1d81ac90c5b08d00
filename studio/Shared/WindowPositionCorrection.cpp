#include "Shared/WindowPositionCorrection.h"

#include <algorithm>

#include "teppaobj/CException.h"

using namespace TObj;

namespace WindowPositionCorrection {

namespace {
void checkSize(const CSize& size)
{
    if (size.cx <= 0 || size.cx > 9999 || size.cy <= 0 || size.cy > 9999) TOBJ_INTERNAL_ERROR();
}
} // namespace

void correctSize(const CSize& minSize, CSize& size, const CRect& workArea)
{
    checkSize(minSize);
    // A minimum larger than the work area wins.
    size.cx = std::max(std::min(size.cx, workArea.Width()), minSize.cx);
    size.cy = std::max(std::min(size.cy, workArea.Height()), minSize.cy);
}

void CorrectPosition(CPoint& topLeft, const CSize& size, const CRect& workArea)
{
    checkSize(size);
    // A window larger than the work area is aligned to its left or top edge.
    topLeft.x = std::max(std::min(topLeft.x, workArea.right - size.cx), workArea.left);
    topLeft.y = std::max(std::min(topLeft.y, workArea.bottom - size.cy), workArea.top);
}

void CorrectWindowRect(CRect& rect, const CSize& minSize, const CRect& workArea)
{
    CPoint topLeft = rect.TopLeft();
    CSize size = rect.Size();
    correctSize(minSize, size, workArea);
    CorrectPosition(topLeft, size, workArea);
    rect = CRect(topLeft, size);
}

int FindNearestWorkArea(const CRect& rect, const std::vector<CRect>& workAreas)
{
    int nearest = -1;
    long long bestOverlap = 0;
    long long bestDistance = 0;
    for (size_t i = 0; i < workAreas.size(); i++) {
        CRect overlap;
        if (overlap.IntersectRect(rect, workAreas[i])) {
            const long long area = static_cast<long long>(overlap.Width()) * overlap.Height();
            if (bestOverlap == 0 || area > bestOverlap) {
                bestOverlap = area;
                nearest = static_cast<int>(i);
            }
            continue;
        }
        if (bestOverlap > 0) continue;
        // The gap between the two rectangles along each axis (0 where they face each other).
        const CRect& a = workAreas[i];
        const long long dx = std::max({0, a.left - rect.right, rect.left - a.right});
        const long long dy = std::max({0, a.top - rect.bottom, rect.top - a.bottom});
        const long long distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < bestDistance) {
            bestDistance = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

CRect PlaceOnDesktop(const CRect& rect, const CSize& minSize, const std::vector<CRect>& workAreas)
{
    const int nearest = FindNearestWorkArea(rect, workAreas);
    if (nearest < 0) return rect;
    CRect overlap;
    if (overlap.IntersectRect(rect, workAreas[static_cast<size_t>(nearest)])) return rect;
    // The correction takes sizes up to 9999; a desktop of several large monitors can hold more.
    CRect placed(rect.TopLeft(), CSize(std::clamp(rect.Width(), 1, 9999), std::clamp(rect.Height(), 1, 9999)));
    CorrectWindowRect(placed, minSize, workAreas[static_cast<size_t>(nearest)]);
    return placed;
}

} // namespace WindowPositionCorrection
