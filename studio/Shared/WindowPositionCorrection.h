#pragma once
// Keeps a window rectangle restored from the settings inside the desktop's work area: a window
// larger than the work area shrinks to it (never below its minimum size), and one lying partly
// or wholly outside is moved back in.
#include "teppaobj/CRect.h"

namespace WindowPositionCorrection {

// Sizes must have 0 < width, height <= 9999; others are an internal error.
void correctSize(const TObj::CSize& minSize, TObj::CSize& size, const TObj::CRect& workArea);
void CorrectPosition(TObj::CPoint& topLeft, const TObj::CSize& size, const TObj::CRect& workArea);
void CorrectWindowRect(TObj::CRect& rect, const TObj::CSize& minSize, const TObj::CRect& workArea);

} // namespace WindowPositionCorrection
