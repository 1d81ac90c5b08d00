#pragma once
// The window side of the page strip: the zoom and the fit mode, the strip laid out at the zoom
// for the view's width, the scroll sizes, and where the view scrolls when the zoom changes, the
// window is resized or the wheel turns with Ctrl held.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/Rational.h"
#include "teppaobj/CUnicodeString.h"
#include "Layout/ImageViewZoom.h"
#include "ostra/OstraDefs.h"

namespace MorvathStudio {
class IPageItem;
}
class CPageStrip;

// What the scroller needs from the window that shows the strip. Points and rectangles are in
// document pixels unless they say otherwise.
class IPageStripScrollerHost {
public:
    virtual CPageStrip& GetStrip() = 0;
    // 0 matched, 1 reference layout, 2 difference, 3 element test, 4 drafts.
    virtual int GetViewMode() const = 0;
    // The window's client area, in its own pixels.
    virtual TObj::CRect GetClientArea() const = 0;
    // The part of the strip the window shows.
    virtual TObj::CRect GetVisibleArea() const = 0;
    virtual TObj::CPoint GetScrollOrigin() const = 0;
    virtual void ScrollBy(const TObj::CSize& offset) = 0;
    // The strip's size and the scroll steps of a page and of a line.
    virtual void SetScrollExtent(const TObj::CSize& total, const TObj::CSize& page, const TObj::CSize& line) = 0;
    // The wheel scrolls as it does in any window.
    virtual void ScrollWithWheel(Ostra::UINT flags, short delta, Ostra::CPoint point) = 0;
    // The zoom changed: what is drawn at its size (the boxes' captions) follows.
    virtual void OnZoomPercentChanged(int percent) = 0;
    // Paints the view again; nothing without a window.
    virtual void InvalidateView() = 0;

protected:
    ~IPageStripScrollerHost() = default;
};

// The fit type that keeps the zoom the user chose; the others fit the page or its width.
enum { FIT_NORMAL = 0 };

class CPageStripScroller {
public:
    explicit CPageStripScroller(IPageStripScrollerHost& host) : m_host(host) {}

    // Exact view pixels per layout dot.
    const TObj::rational& GetZoom() const { return m_zoom; }
    int GetZoomPercent() const;
    TObj::CUnicodeString GetZoomText() const;
    int GetFitType() const { return m_fitType; }
    void SetFitType(int fitType) { m_fitType = fitType; }
    // The zoom text last reported to the scale combo.
    const TObj::CUnicodeString& GetReportedZoomText() const { return m_lastZoomText; }
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    void ZoomIn(int steps);
    void ZoomOut(int steps);
    // A preset: a fit type, or Normal with a percent.
    void ApplyScale(int fitType, int percent);
    void ApplyFit(bool force);
    // The fit mode applied again after a size change, keeping the place shown.
    void RefitZoom();
    // The zoom a page of that size starts with, from the percent last chosen.
    void StartZoom(const TObj::CSize& imageSize);
    // The pages laid out again at the zoom, the scroll sizes set, the current page kept in view.
    void OnZoomChanged();
    void LayoutPages();
    void SetScrollSizes();

    // Window events.
    void OnSize();
    bool OnMouseWheel(Ostra::UINT flags, short delta, Ostra::CPoint point);
    // A resize that ended with a drag of the frame or a splitter is fitted once it is over, and
    // so is a change of the client area no size message told.
    void OnIdle();

private:
    IPageStripScrollerHost& m_host;
    TObj::rational m_screenFactor{1};
    TObj::rational m_zoom{1};
    TObj::rational m_maxZoom{8};
    int m_fitType = 0;
    bool m_fitting = false;
    bool m_refitPending = false;
    // The client area the pages were last laid out for.
    TObj::CSize m_laidOutClient;
    TObj::CUnicodeString m_lastZoomText;

    void zoomTo(const TObj::rational& zoom, ImageViewZoom::TZoomChange change, bool zoomGrew);
    void reportZoom();
    bool startsRow(MorvathStudio::IPageItem* item) const;
};
