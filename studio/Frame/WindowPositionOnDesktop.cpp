// Window-position correction against the desktop the program runs on.
#include "Shared/WindowPositionCorrection.h"

#include "ostra/CPopupWindow.h"

namespace WindowPositionCorrection {

void correctSize(const TObj::CSize& minSize, TObj::CSize& size) { correctSize(minSize, size, Ostra::GetDesktopWorkArea()); }

void CorrectPosition(TObj::CPoint& topLeft, const TObj::CSize& size)
{
    CorrectPosition(topLeft, size, Ostra::GetDesktopWorkArea());
}

void CorrectWindowRect(TObj::CRect& rect, const TObj::CSize& minSize)
{
    CorrectWindowRect(rect, minSize, Ostra::GetDesktopWorkArea());
}

} // namespace WindowPositionCorrection
