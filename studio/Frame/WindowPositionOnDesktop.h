#pragma once
// Window-position correction against the desktop the program runs on: a rectangle is corrected
// within the work area of the monitor nearest to it (the size alone against the primary one).
#include "Shared/WindowPositionCorrection.h"

namespace WindowPositionCorrection {

void correctSize(const TObj::CSize& minSize, TObj::CSize& size);
void CorrectPosition(TObj::CPoint& topLeft, const TObj::CSize& size);
void CorrectWindowRect(TObj::CRect& rect, const TObj::CSize& minSize);

} // namespace WindowPositionCorrection
