#include "Frame/WindowPositionOnDesktop.h"

#include "ostra/CPopupWindow.h"

namespace WindowPositionCorrection {

namespace {

// The work area of the monitor nearest to the rectangle; the primary one for a rectangle
// without a place.
TObj::CRect workAreaNear(const TObj::CRect& rect)
{
    const std::vector<TObj::CRect> areas = Ostra::GetMonitorWorkAreas();
    const int nearest = FindNearestWorkArea(rect, areas);
    return nearest >= 0 ? areas[static_cast<size_t>(nearest)] : Ostra::GetDesktopWorkArea();
}

} // namespace

void correctSize(const TObj::CSize& minSize, TObj::CSize& size) { correctSize(minSize, size, Ostra::GetDesktopWorkArea()); }

void CorrectPosition(TObj::CPoint& topLeft, const TObj::CSize& size)
{
    CorrectPosition(topLeft, size, workAreaNear(TObj::CRect(topLeft, size)));
}

void CorrectWindowRect(TObj::CRect& rect, const TObj::CSize& minSize)
{
    CorrectWindowRect(rect, minSize, workAreaNear(rect));
}

} // namespace WindowPositionCorrection
