#pragma once
// Keeps a window rectangle restored from the settings inside the desktop's work area: a window
// larger than the work area shrinks to it (never below its minimum size), and one lying partly
// or wholly outside is moved back in.
#include <vector>

#include "teppaobj/CRect.h"

namespace WindowPositionCorrection {

// Sizes must have 0 < width, height <= 9999; others are an internal error.
void correctSize(const TObj::CSize& minSize, TObj::CSize& size, const TObj::CRect& workArea);
void CorrectPosition(TObj::CPoint& topLeft, const TObj::CSize& size, const TObj::CRect& workArea);
void CorrectWindowRect(TObj::CRect& rect, const TObj::CSize& minSize, const TObj::CRect& workArea);

// The work area nearest to a rectangle: the one it overlaps most, else the one whose edge is
// closest; -1 when there is none.
int FindNearestWorkArea(const TObj::CRect& rect, const std::vector<TObj::CRect>& workAreas);
// A window rectangle restored on a desktop of several monitors: it stays where it is while any
// part of it lies on a monitor's work area, also on a secondary monitor; one entirely off the
// desktop (its monitor is gone) is brought onto the nearest work area and cut to it. Without
// work areas the rectangle stays.
TObj::CRect PlaceOnDesktop(const TObj::CRect& rect, const TObj::CSize& minSize, const std::vector<TObj::CRect>& workAreas);

} // namespace WindowPositionCorrection
