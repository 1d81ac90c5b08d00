#pragma once
// Window-position correction against the desktop the program runs on.
#include "Shared/WindowPositionCorrection.h"

namespace WindowPositionCorrection {

void correctSize(const TObj::CSize& minSize, TObj::CSize& size);
void CorrectPosition(TObj::CPoint& topLeft, const TObj::CSize& size);
void CorrectWindowRect(TObj::CRect& rect, const TObj::CSize& minSize);

} // namespace WindowPositionCorrection
