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

} // namespace ImageViewZoom
