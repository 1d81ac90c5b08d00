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

} // namespace WindowPositionCorrection
