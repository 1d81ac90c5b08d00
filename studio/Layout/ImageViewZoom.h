#pragma once
// The zoom arithmetic of the image view, without a window: the zoom is an exact fraction of view
// pixels per layout dot, the screen factor is screen dpi / 300 (100 %), and every rounding to
// whole pixels happens only when a coordinate is converted.
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/Rational.h"

namespace ImageViewZoom {

// The zoom steps in percent, smallest first.
constexpr int ZOOM_STEPS[] = {10, 15, 20, 30, 50, 75, 100, 125, 150, 200, 300, 500, 800};
constexpr int STEP_COUNT = static_cast<int>(sizeof(ZOOM_STEPS) / sizeof(ZOOM_STEPS[0]));
constexpr int MIN_PERCENT = 10;
// Room around a page in the strip and around a fitted page in the window.
constexpr int PAGE_MARGIN = 20;

TObj::rational ScreenFactor(int screenDpi);
TObj::rational PercentToZoom(const TObj::rational& screenFactor, int percent);
int GetZoomPercent(const TObj::rational& zoom, const TObj::rational& screenFactor);
// "W ", "H ", "P " or nothing for the fit type, then the percent and "%".
TObj::CUnicodeString GetZoomText(int fitType, int percent);

// The largest zoom: 800 %, and no more than a page whose larger side renders within the image
// services' limit. An image wider than that limit gets a fraction below 1, never 0.
TObj::rational ComputeMaxZoom(const TObj::rational& screenFactor, const TObj::CSize* imageSize);
// The zoom of the Normal fit type from the stored percent, kept between 10 % and the maximum.
TObj::rational NormalZoom(const TObj::rational& screenFactor, const TObj::rational& maxZoom, int storedPercent);
// n steps up (n > 0) or down (n < 0) from the largest step not above the zoom.
TObj::rational StepZoom(const TObj::rational& zoom, const TObj::rational& screenFactor, const TObj::rational& maxZoom, int n);
// The fit zoom of a page of that size in layout dots into the client area; false (zoom unchanged)
// when the client area leaves no room. Fit type Normal or an empty page is an internal error.
bool ComputeFitZoom(int fitType, const TObj::CRect& client, const TObj::CSize& pageLayoutSize,
    const TObj::rational& maxZoom, TObj::rational& zoom);
// Zoom steps of a Ctrl+wheel turn: ceil(|delta| / 120), signed; 0 for no turn.
int WheelZoomSteps(int delta);

// How the view keeps its place when the zoom changes: the point that was in the middle of the
// window comes back to the middle, or the current page's frame goes to the window's top-left
// corner (and, after zooming in on a page that was visible, is then scrolled into view).
enum TZoomMove { ZM_Centre, ZM_Align, ZM_AlignAndShow };
enum TZoomChange { ZC_StepIn, ZC_StepOut, ZC_Preset };
// Page widths in view pixels before and after the change; zoomGrew matters for presets only.
TZoomMove ChooseZoomMove(TZoomChange change, bool zoomGrew, int oldPageWidth, int newPageWidth, int clientWidth,
    bool pageWasVisible);
// The scroll that brings the remembered point (document pixels after the change) to the middle
// of the visible area.
TObj::CSize CentreScroll(const TObj::CPoint& remembered, const TObj::CRect& visible);
// The scroll that puts the page's frame at the visible area's top-left corner.
TObj::CSize AlignScroll(const TObj::CRect& frame, const TObj::CRect& visible);

} // namespace ImageViewZoom
