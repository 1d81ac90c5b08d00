#pragma once
// The page strip of the image view without a window: pages left to right in rows, a new row when
// a page does not fit the client width or starts a document, and the scroll offsets that bring a
// rectangle or a key's move into view.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/Rational.h"

namespace PageStrip {

// Room around every page, in view pixels.
constexpr int PAGE_GAP = 20;

struct CPageSource {
    TObj::CRect ImageRect;    // the page image in pixels
    int Resolution = 0;       // dots per inch
    bool StartsRow = false;   // the page starts a document and documents start rows
};

struct CStripLayout {
    TObj::CArray<TObj::CRect> PageRects;  // document pixels, one per page
    TObj::CRect StripRect;                // their union, grown by the gap
};

// Lays the pages out at the zoom for a client area of that width.
CStripLayout LayoutPages(const TObj::CArray<CPageSource>& pages, const TObj::rational& zoom, int clientWidth);

// The offset that scrolls the rectangle into the visible area: the nearest edge of a rectangle
// smaller than the area, the left or top edge of a larger one; none when it is inside already.
TObj::CSize ScrollIntoViewOffset(const TObj::CRect& visible, const TObj::CRect& rect);

// Keyboard scrolling: the offset a key moves the visible area by (Page Up/Down, Home, End and
// the arrows; Ctrl turns pages sideways and Home/End to the strip's corners). None for another key.
TObj::CSize ScrollKeyOffset(unsigned virtualKey, bool ctrl, const TObj::CRect& visible, const TObj::CRect& strip);

// Whether the key is one of those that scroll (the arrows, Page Up/Down, Home, End).
bool IsScrollKey(unsigned virtualKey);

// The scroll a key makes: the moved visible area, kept within the strip, scrolled into view.
TObj::CSize ScrollForKey(unsigned virtualKey, bool ctrl, const TObj::CRect& visible, const TObj::CRect& strip);

} // namespace PageStrip
