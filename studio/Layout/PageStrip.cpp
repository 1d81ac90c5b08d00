/*
 * Places pages in rows and works out how far the view scrolls. LayoutPages converts each image
 * rectangle through layout dots to view pixels and gathers the strip's extent. For a key,
 * ScrollForKey takes the raw move from ScrollKeyOffset, cuts the moved area to that strip and lets
 * ScrollIntoViewOffset give the final offset. Offsets are relative to the visible area, positive
 * to the right and down.
 */
#include "Layout/PageStrip.h"

#include "Shared/PageCoordinates.h"

using TObj::CRect;
using TObj::CSize;

namespace PageStrip {

CStripLayout LayoutPages(const TObj::CArray<CPageSource>& pages, const TObj::rational& zoom, int clientWidth)
{
    CStripLayout layout;
    int x = 0, y = 0, rowHeight = 0;
    for (const CPageSource& page : pages) {
        // A page without a resolution cannot be laid out; CheckPageResolution says so plainly.
        const CRect dots = ScaleRectToLayout(page.ImageRect, CheckPageResolution(page.Resolution, page.Resolution));
        CRect r(LayoutToViewValue(dots.left, zoom), LayoutToViewValue(dots.top, zoom), LayoutToViewValue(dots.right, zoom),
            LayoutToViewValue(dots.bottom, zoom));
        // The test on x keeps an overwide page, or one that starts a row, from leaving an empty
        // row before it. In a 1000 pixel client with pages 400 wide, the second needs 400 + 440 +
        // 40 = 880 and fits; the third needs 1320 and wraps.
        if (x != 0 && (r.Width() + x + 2 * PAGE_GAP > clientWidth || page.StartsRow)) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        r.OffsetRect(x + PAGE_GAP, y + PAGE_GAP);
        layout.PageRects.Add(r);
        // The gap counts on both sides of a page, so neighbours stand 40 pixels apart.
        x += r.Width() + 2 * PAGE_GAP;
        rowHeight = std::max(rowHeight, r.Height() + 2 * PAGE_GAP);
        layout.StripRect |= r;
    }
    layout.StripRect.InflateRect(PAGE_GAP, PAGE_GAP);
    return layout;
}

namespace {
int AxisOffset(int visibleLow, int visibleHigh, int low, int high)
{
    // With 100..200 visible, 180..230 is smaller and moves by 30, just enough to show its end. A
    // span as long as the view or longer is aligned at its start.
    if (high - low < visibleHigh - visibleLow) {
        if (low < visibleLow) return low - visibleLow;
        if (high > visibleHigh) return high - visibleHigh;
        return 0;
    }
    return low - visibleLow;
}
} // namespace

CSize ScrollIntoViewOffset(const CRect& visible, const CRect& rect)
{
    if (rect.left >= visible.left && rect.right <= visible.right && rect.top >= visible.top && rect.bottom <= visible.bottom)
        return {};
    return {AxisOffset(visible.left, visible.right, rect.left, rect.right),
        AxisOffset(visible.top, visible.bottom, rect.top, rect.bottom)};
}

namespace {
// The virtual-key codes of the keys that scroll.
enum : unsigned { KEY_PRIOR = 0x21, KEY_NEXT = 0x22, KEY_END = 0x23, KEY_HOME = 0x24, KEY_LEFT = 0x25, KEY_UP = 0x26,
    KEY_RIGHT = 0x27, KEY_DOWN = 0x28 };
} // namespace

// A range test is enough because the eight codes are consecutive.
bool IsScrollKey(unsigned key) { return key >= KEY_PRIOR && key <= KEY_DOWN; }

CSize ScrollKeyOffset(unsigned key, bool ctrl, const CRect& visible, const CRect& strip)
{
    const int w = visible.Width(), h = visible.Height();
    switch (key) {
    case KEY_PRIOR: return ctrl ? CSize(-w, 0) : CSize(0, -h);
    case KEY_NEXT: return ctrl ? CSize(w, 0) : CSize(0, h);
    case KEY_END: return {strip.right - visible.right, ctrl ? strip.bottom - visible.bottom : 0};
    case KEY_HOME: return {strip.left - visible.left, ctrl ? strip.top - visible.top : 0};
    // Integer division: an area under 10 pixels wide does not move.
    case KEY_LEFT: return {-(w / 10), 0};
    case KEY_UP: return {0, -(h / 10)};
    case KEY_RIGHT: return {w / 10, 0};
    case KEY_DOWN: return {0, h / 10};
    default: return {};
    }
}

} // namespace PageStrip

namespace PageStrip {

CSize ScrollForKey(unsigned key, bool ctrl, const CRect& visible, const CRect& strip)
{
    const CSize move = ScrollKeyOffset(key, ctrl, visible, strip);
    CRect target = visible;
    target.OffsetRect(move);
    CRect inside;
    // Page Down at 0..800 in a strip of 1000 aims at 800..1600, cut to 800..1000, which scrolls by
    // 200. At the end of the strip the target misses it and nothing moves.
    if (!inside.IntersectRect(target, strip)) return {};
    return ScrollIntoViewOffset(visible, inside);
}

} // namespace PageStrip
