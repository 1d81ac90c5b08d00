/*
 * Turns percentages, wheel turns and window sizes into exact zoom fractions, and zoom changes into
 * scroll offsets. ScreenFactor gives the 100 % zoom on which the percent conversions rest. The
 * result of ComputeMaxZoom is meant to be passed on as maxZoom, the last cap in NormalZoom,
 * StepZoom and ComputeFitZoom. After a change, ChooseZoomMove picks between the offsets of
 * CentreScroll and AlignScroll. Nothing is stored here, so callers hold the zoom and pass it back
 * in.
 */
#include "Layout/ImageViewZoom.h"

#include <algorithm>
#include <cstdlib>

#include "Shared/PageCoordinates.h"

using TObj::rational;

namespace ImageViewZoom {

// The fit types, as the settings store them.
enum { FIT_NORMAL = 0, FIT_WIDTH = 1, FIT_HEIGHT = 2, FIT_WHOLE = 3 };

rational ScreenFactor(int screenDpi) { return rational(screenDpi, LAYOUT_RESOLUTION); }

rational PercentToZoom(const rational& screenFactor, int percent) { return screenFactor * rational(percent, 100); }

int GetZoomPercent(const rational& zoom, const rational& screenFactor)
{
    // Rounds for display only; feeding the result back through PercentToZoom can lose a fraction
    // of the zoom.
    return static_cast<int>((zoom * 100 / screenFactor).Round());
}

TObj::CUnicodeString GetZoomText(int fitType, int percent)
{
    static const char16_t* const prefixes[] = {u"", u"W ", u"H ", u"P "};
    TOBJ_PRESUME(fitType >= FIT_NORMAL && fitType <= FIT_WHOLE);
    return TObj::CUnicodeString(prefixes[fitType]) + TObj::CUnicodeString::FromInt(percent) + u"%";
}

rational ComputeMaxZoom(const rational& screenFactor, const TObj::CSize* imageSize)
{
    const rational screenBound = screenFactor * 8;
    if (!imageSize || imageSize->cx <= 0 || imageSize->cy <= 0) return screenBound;
    // The longer side gives the smaller ratio, so it decides.
    rational imageBound = std::min(rational(MAX_RENDER_SIDE, imageSize->cx), rational(MAX_RENDER_SIDE, imageSize->cy));
    // A whole-number bound as long as the image allows one; a larger image keeps its fraction.
    if (imageBound >= 1) imageBound = rational(imageBound.Floor());
    return std::min(imageBound, screenBound);
}

rational NormalZoom(const rational& screenFactor, const rational& maxZoom, int storedPercent)
{
    // The cap comes last, so a maximum below 10 % wins over MIN_PERCENT.
    return std::min(PercentToZoom(screenFactor, std::max(storedPercent, MIN_PERCENT)), maxZoom);
}

rational StepZoom(const rational& zoom, const rational& screenFactor, const rational& maxZoom, int n)
{
    // Left unrounded, so 99.6 % counts as below the 100 step.
    const rational percent = zoom * 100 / screenFactor;
    int index = 0;
    for (int i = 0; i < STEP_COUNT; i++)
        if (rational(ZOOM_STEPS[i]) <= percent) index = i;
    // At 60 % the index is 4 (50 %): n = 1 gives 75 %, n = -1 gives 30 %. The clamp holds a long
    // turn at 10 % or 800 %.
    index = std::clamp(index + n, 0, STEP_COUNT - 1);
    return std::min(PercentToZoom(screenFactor, ZOOM_STEPS[index]), maxZoom);
}

bool ComputeFitZoom(int fitType, const TObj::CRect& client, const TObj::CSize& page, const rational& maxZoom, rational& zoom)
{
    TOBJ_PRESUME(fitType >= FIT_WIDTH && fitType <= FIT_WHOLE);
    TObj::CRect room = client;
    room.DeflateRect(PAGE_MARGIN, PAGE_MARGIN);
    // Leaves before the page is checked or zoom is written. A client 40 pixels wide has nothing
    // left after both margins.
    if (room.IsRectEmpty()) return false;
    TOBJ_PRESUME(page.cx > 0 && page.cy > 0);
    const rational rW(room.Width(), page.cx), rH(room.Height(), page.cy);
    // A 1040 x 840 client leaves 1000 x 800; a 2000 x 1000 page then gives 1/2 by width, 4/5 by
    // height and 1/2 as a whole.
    const rational fit = fitType == FIT_WIDTH ? rW : fitType == FIT_HEIGHT ? rH : std::min(rW, rH);
    zoom = std::min(fit, maxZoom);
    return true;
}

int WheelZoomSteps(int delta)
{
    // Widened first, because the absolute value of the smallest int does not fit an int. A delta
    // of 30 gives 149 / 120 = 1, and -240 gives 2, then -2.
    const long long steps = (std::llabs(static_cast<long long>(delta)) + 119) / 120;
    return static_cast<int>(delta < 0 ? -steps : steps);
}

TZoomMove ChooseZoomMove(TZoomChange change, bool zoomGrew, int oldPageWidth, int newPageWidth, int clientWidth,
    bool pageWasVisible)
{
    const TZoomMove alignIn = pageWasVisible ? ZM_AlignAndShow : ZM_Align;
    switch (change) {
    // Zooming in judges the width before the change: in a 1000 pixel client, a page from 960 wide
    // is centred.
    case ZC_StepIn: return oldPageWidth + 2 * PAGE_MARGIN >= clientWidth ? ZM_Centre : alignIn;
    // Zooming out judges the new width against half the client: 460 is enough at 1000.
    case ZC_StepOut: return newPageWidth + 2 * PAGE_MARGIN >= clientWidth / 2 ? ZM_Centre : ZM_Align;
    case ZC_Preset:
        if (!zoomGrew) return newPageWidth + 2 * PAGE_MARGIN >= clientWidth ? ZM_Centre : ZM_Align;
        return oldPageWidth + 2 * PAGE_MARGIN >= clientWidth ? ZM_Centre : alignIn;
    }
    TOBJ_INTERNAL_ERROR();
}

TObj::CSize CentreScroll(const TObj::CPoint& remembered, const TObj::CRect& visible)
{
    return remembered - visible.CenterPoint();
}

TObj::CSize AlignScroll(const TObj::CRect& frame, const TObj::CRect& visible)
{
    return frame.TopLeft() - visible.TopLeft();
}

} // namespace ImageViewZoom
