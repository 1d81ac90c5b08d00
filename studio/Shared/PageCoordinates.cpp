/*
 * Converts points, rectangles and rectangle lists between image pixels, layout dots and view
 * pixels. Free functions do the arithmetic for one value, and CPageCoordinates applies them with
 * its resolution, scale and page rectangle. Image to view goes through layout dots, so both
 * roundings apply. Scale and rectangle are set separately and must both be current before a view
 * conversion.
 */
#include "Shared/PageCoordinates.h"

#include "Shared/CConnectedRegion.h"
#include "teppaobj/CMessage.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::rational;

namespace {
const TObj::CError ERR_SH_PAGE_WITHOUT_RESOLUTION("ERR_SH_PAGE_WITHOUT_RESOLUTION");
const TObj::CError ERR_SH_ZOOM_TOO_LARGE("ERR_SH_ZOOM_TOO_LARGE");

// floor(n / d + 1/2) for d > 0.
int RoundHalfUp(__int128 n, __int128 d)
{
    // The fraction is doubled to stay in integers, and since C++ division truncates, q is lowered
    // for negative inexact results. For -7/4, twice is -10 and den 8, so q goes from -1 to -2; for
    // -5/2, -8/4 is exactly -2, the half rounded up.
    __int128 twice = 2 * n + d, den = 2 * d;
    __int128 q = twice / den;
    if ((twice % den != 0) && ((twice < 0) != (den < 0))) q--;
    return static_cast<int>(q);
}

int Truncate(long long n, long long d) { return static_cast<int>(n / d); }
} // namespace

int CheckPageResolution(int xDpi, int yDpi)
{
    // Tested before the axes are compared, so a page lacking one resolution gets the check error
    // and not the internal one.
    if (xDpi <= 0 || yDpi <= 0) TObj::GenerateCheck(ERR_SH_PAGE_WITHOUT_RESOLUTION);
    TOBJ_PRESUME(xDpi == yDpi);
    return xDpi;
}

int LayoutToViewValue(int v, const rational& s)
{
    return RoundHalfUp(static_cast<__int128>(v) * s.Numerator(), s.Denominator());
}

int ViewToLayoutValue(int v, const rational& s)
{
    // A zero scale would become a zero divisor below.
    if (s.Numerator() == 0) return 0;
    // The rational keeps its denominator positive; a negative scale flips both parts.
    __int128 n = static_cast<__int128>(v) * s.Denominator(), d = s.Numerator();
    // RoundHalfUp needs a positive divisor. For v 10 and scale -1/2, 20 over -1 becomes -20 over
    // 1.
    if (d < 0) { n = -n; d = -d; }
    return RoundHalfUp(n, d);
}

int ImageToLayoutValue(int v, int dpi)
{
    TOBJ_PRESUME(dpi > 0);
    // 100 pixels at 200 dpi give 150 dots, but 1 pixel at 600 dpi gives 0, so converting back does
    // not always restore the value.
    return Truncate(static_cast<long long>(v) * LAYOUT_RESOLUTION, dpi);
}

int LayoutToImageValue(int v, int dpi)
{
    return Truncate(static_cast<long long>(v) * dpi, LAYOUT_RESOLUTION);
}

void WidenCollapsedRect(const CRect& source, CRect& converted)
{
    // A one-pixel side from 0 to 1 at 600 dpi converts to 0 and 0, and the right edge then moves
    // to 1. A side that was empty in the source stays empty.
    if (converted.left == converted.right) {
        if (source.left < source.right) converted.right++;
        else if (source.left > source.right) converted.right--;
    }
    if (converted.top == converted.bottom) {
        if (source.top < source.bottom) converted.bottom++;
        else if (source.top > source.bottom) converted.bottom--;
    }
}

CRect ScaleRectToLayout(const CRect& r, int dpi)
{
    // Nothing is widened here, so a thin rectangle may come out empty.
    return {ImageToLayoutValue(r.left, dpi), ImageToLayoutValue(r.top, dpi), ImageToLayoutValue(r.right, dpi),
        ImageToLayoutValue(r.bottom, dpi)};
}

CPageCoordinates::CPageCoordinates(int dpi) : m_dpi(CheckPageResolution(dpi, dpi)) {}

CPoint CPageCoordinates::ImageToLayout(CPoint p) const
{
    return {ImageToLayoutValue(p.x, m_dpi), ImageToLayoutValue(p.y, m_dpi)};
}

CPoint CPageCoordinates::LayoutToImage(CPoint p) const
{
    return {LayoutToImageValue(p.x, m_dpi), LayoutToImageValue(p.y, m_dpi)};
}

// An empty page rectangle leaves the point as it is: the page has not been laid out yet.
CPoint CPageCoordinates::LayoutToView(CPoint p) const
{
    if (m_rect.IsRectEmpty()) return p;
    // Scaling comes before the offset, and ViewToLayout undoes them in reverse. With scale 1/2 and
    // left 10, x 101 becomes 51 + 10 = 61; going back gives 51 * 2 = 102.
    return {LayoutToViewValue(p.x, m_scale) + m_rect.left, LayoutToViewValue(p.y, m_scale) + m_rect.top};
}

CPoint CPageCoordinates::ViewToLayout(CPoint p) const
{
    if (m_rect.IsRectEmpty()) return p;
    return {ViewToLayoutValue(p.x - m_rect.left, m_scale), ViewToLayoutValue(p.y - m_rect.top, m_scale)};
}

namespace {
template <class Convert>
CRect ConvertCorners(const CRect& r, Convert convert, bool widen)
{
    CRect out(convert(r.TopLeft()), convert(r.BottomRight()));
    if (widen) WidenCollapsedRect(r, out);
    return out;
}

template <class Convert>
void ConvertList(CArray<CRect>& rects, Convert convert)
{
    // Converted rectangles may touch or overlap after rounding. As the bands replace the list, its
    // size and order can change, so results must not be matched to their sources by index.
    CConnectedRegion united;
    for (const CRect& r : rects) united.Union(convert(r));
    rects = united.GetBands();
}
} // namespace

CRect CPageCoordinates::ImageRectToLayout(const CRect& r) const
{
    return ConvertCorners(r, [this](CPoint p) { return ImageToLayout(p); }, true);
}

CRect CPageCoordinates::LayoutRectToImage(const CRect& r) const
{
    return ConvertCorners(r, [this](CPoint p) { return LayoutToImage(p); }, true);
}

CRect CPageCoordinates::LayoutRectToView(const CRect& r) const
{
    return ConvertCorners(r, [this](CPoint p) { return LayoutToView(p); }, true);
}

CRect CPageCoordinates::ViewRectToLayout(const CRect& r) const
{
    return ConvertCorners(r, [this](CPoint p) { return ViewToLayout(p); }, false);
}

void CPageCoordinates::ImageRectsToLayout(CArray<CRect>& rects) const
{
    ConvertList(rects, [this](const CRect& r) { return ImageRectToLayout(r); });
}

void CPageCoordinates::LayoutRectsToImage(CArray<CRect>& rects) const
{
    ConvertList(rects, [this](const CRect& r) { return LayoutRectToImage(r); });
}

void CPageCoordinates::LayoutRectsToView(CArray<CRect>& rects) const
{
    ConvertList(rects, [this](const CRect& r) { return LayoutRectToView(r); });
}

rational CPageCoordinates::GetRenderScale() const
{
    // At 150 dpi and scale 1/2 this is 300/300, one view pixel per image pixel.
    return rational(m_scale.Numerator() * LAYOUT_RESOLUTION, m_scale.Denominator() * m_dpi);
}

TObj::CSize CPageCoordinates::GetRenderSize(const TObj::CSize& imageSize) const
{
    const rational s = GetRenderScale();
    // The fraction is cut off: 2481 pixels at render scale 1/2 give 1240.
    const __int128 w = static_cast<__int128>(imageSize.cx) * s.Numerator() / s.Denominator();
    const __int128 h = static_cast<__int128>(imageSize.cy) * s.Numerator() / s.Denominator();
    // Compared while still 128 bits wide, because narrowing first could hide an oversized side.
    if (w > MAX_RENDER_SIDE || h > MAX_RENDER_SIDE) TObj::GenerateCheck(ERR_SH_ZOOM_TOO_LARGE);
    return {static_cast<int>(w), static_cast<int>(h)};
}
