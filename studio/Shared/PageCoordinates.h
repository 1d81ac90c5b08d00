#pragma once
// The three coordinate systems of a page: image pixels (what the engine stores), layout dots of
// 1/300 inch (layout geometry, hit testing) and view pixels (drawing, mouse). Image <-> layout
// truncates toward zero; layout <-> view rounds to nearest, halves up. Products are formed in 64
// bits or wider, so large pages at large zooms never overflow.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/Rational.h"

// Layout dots per inch.
constexpr int LAYOUT_RESOLUTION = 300;
// The largest side, in pixels, that a rendered page bitmap may have.
constexpr int MAX_RENDER_SIDE = 32512;

// The resolution a shown page must have: a page without one (0 dpi) is refused with a check
// error, as a page that cannot be shown; unequal axes are an internal error.
int CheckPageResolution(int xDpi, int yDpi);

// Layout dots of a view scale: round(v * s), and back round(v / s) (0 for a zero scale).
int LayoutToViewValue(int v, const TObj::rational& scale);
int ViewToLayoutValue(int v, const TObj::rational& scale);
// v * 300 / dpi and v * dpi / 300, truncated toward zero.
int ImageToLayoutValue(int v, int dpi);
int LayoutToImageValue(int v, int dpi);
// After a rectangle's corners are converted: a side that was not empty never collapses to zero,
// its far edge moves one unit the way the side ran before.
void WidenCollapsedRect(const TObj::CRect& source, TObj::CRect& converted);
// Image pixels at a resolution as layout dots (integer division); used for the page strip.
TObj::CRect ScaleRectToLayout(const TObj::CRect& rect, int dpi);

// The view scale and the page rectangle of one page, and every conversion between its systems.
class CPageCoordinates {
public:
    CPageCoordinates() = default;
    explicit CPageCoordinates(int dpi);

    int GetResolution() const { return m_dpi; }
    void SetScale(const TObj::rational& scale) { m_scale = scale; }
    const TObj::rational& GetScale() const { return m_scale; }
    // The page rectangle in view pixels (document space of the strip).
    void SetRect(const TObj::CRect& rect) { m_rect = rect; }
    const TObj::CRect& GetRect() const { return m_rect; }

    TObj::CPoint ImageToLayout(TObj::CPoint p) const;
    TObj::CPoint LayoutToImage(TObj::CPoint p) const;
    TObj::CPoint LayoutToView(TObj::CPoint p) const;
    TObj::CPoint ViewToLayout(TObj::CPoint p) const;
    TObj::CRect ImageRectToLayout(const TObj::CRect& r) const;
    TObj::CRect LayoutRectToImage(const TObj::CRect& r) const;
    TObj::CRect LayoutRectToView(const TObj::CRect& r) const;
    // No widening: a view rectangle is where the mouse went.
    TObj::CRect ViewRectToLayout(const TObj::CRect& r) const;
    TObj::CRect ImageRectToView(const TObj::CRect& r) const { return LayoutRectToView(ImageRectToLayout(r)); }
    // Lists of rectangles: each converted, then united into bands that replace the list.
    void ImageRectsToLayout(TObj::CArray<TObj::CRect>& rects) const;
    void LayoutRectsToImage(TObj::CArray<TObj::CRect>& rects) const;
    void LayoutRectsToView(TObj::CArray<TObj::CRect>& rects) const;

    // The scale from image pixels to view pixels the page renders with: 300 * s / dpi, exact.
    TObj::rational GetRenderScale() const;
    // The rendered size of an image; a side beyond what the image services render is refused
    // with a check error rather than failing inside the renderer.
    TObj::CSize GetRenderSize(const TObj::CSize& imageSize) const;

private:
    int m_dpi = LAYOUT_RESOLUTION;
    TObj::rational m_scale{1};
    TObj::CRect m_rect;
};
