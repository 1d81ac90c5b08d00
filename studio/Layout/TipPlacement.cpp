#include "Layout/TipPlacement.h"

#include <algorithm>

using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {

// Space between the tip and the pointer or anything it keeps clear of.
constexpr int Gap = 4;
// The pointer's arrow reaches this far right of and below its hot spot.
constexpr int PointerReach = 16;

enum class Side { Right, Left, Below, Above };

bool overlaps(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const CRect& r, const CRect& bounds)
{
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

// Moves `r` across the side it goes to (up or down for the right and left), into the bounds.
void clampAcross(CRect& r, Side side, const CRect& bounds)
{
    if (side == Side::Right || side == Side::Left) {
        const int top = std::clamp(r.top, bounds.top, std::max(bounds.top, bounds.bottom - r.Height()));
        r.OffsetRect(0, top - r.top);
    } else {
        const int left = std::clamp(r.left, bounds.left, std::max(bounds.left, bounds.right - r.Width()));
        r.OffsetRect(left - r.left, 0);
    }
}

CRect firstPlace(CSize size, CPoint pointer, Side side)
{
    switch (side) {
    case Side::Right: return CRect(CPoint(pointer.x + PointerReach, pointer.y), size);
    case Side::Left: return CRect(CPoint(pointer.x - Gap - size.cx, pointer.y), size);
    case Side::Below: return CRect(CPoint(pointer.x, pointer.y + PointerReach + Gap), size);
    case Side::Above: return CRect(CPoint(pointer.x, pointer.y - Gap - size.cy), size);
    }
    return {};
}

// Pushes `r` outwards past what it covers until it covers nothing; false once it leaves the bounds.
bool pushClear(CRect& r, Side side, const std::vector<CRect>& keepClear, const CRect& bounds)
{
    for (;;) {
        if (!inside(r, bounds)) return false;
        int shift = 0;
        for (const CRect& k : keepClear) {
            if (k.IsRectEmpty() || !overlaps(r, k)) continue;
            const int needed = side == Side::Right  ? k.right + Gap - r.left
                               : side == Side::Left  ? r.right - (k.left - Gap)
                               : side == Side::Below ? k.bottom + Gap - r.top
                                                     : r.bottom - (k.top - Gap);
            shift = std::max(shift, needed);
        }
        if (shift == 0) return true;
        if (side == Side::Right) r.OffsetRect(shift, 0);
        else if (side == Side::Left) r.OffsetRect(-shift, 0);
        else if (side == Side::Below) r.OffsetRect(0, shift);
        else r.OffsetRect(0, -shift);
    }
}

} // namespace

CRect PlaceTipClearOf(CSize size, CPoint pointer, const std::vector<CRect>& keepClear, const CRect& bounds)
{
    for (Side side : {Side::Right, Side::Left, Side::Below, Side::Above}) {
        CRect r = firstPlace(size, pointer, side);
        clampAcross(r, side, bounds);
        if (pushClear(r, side, keepClear, bounds)) return r;
    }
    CRect r = firstPlace(size, pointer, Side::Right);
    r.OffsetRect(std::max(bounds.left, std::min(r.left, bounds.right - size.cx)) - r.left,
        std::max(bounds.top, std::min(r.top, bounds.bottom - size.cy)) - r.top);
    return r;
}
