#pragma once
// The plain model of the fuzzy-interval graph: the interval, the zoom and origin of both axes,
// the trapezoid's corners and the ticks in client pixels, the hit test and the mouse drags. The
// window (CFuzzyView) draws what this computes and forwards the mouse to it.
//
// The value axis is the interval's unit (a count, or dots in distance mode); the quality axis
// counts 1/200: 0 is quality 0, 200 quality 1. Pixel positions the model is given are kept
// within +-4999, so a captured drag far outside the window is clamped, never refused.
#include <cstdint>
#include <vector>

#include "Project/FuzzyInterval.h"
#include "teppaobj/CRect.h"
#include "teppaobj/Rational.h"

// What a point of the graph is over (also what a left drag moves).
enum TFuzzyHit {
    FH_CornerA = 0,
    FH_CornerB = 1,
    FH_CornerC = 2,
    FH_CornerD = 3,
    FH_RightSlope = 4,
    FH_LeftSlope = 5,
    FH_PanX = 6,       // the band under the plot
    FH_PanY = 7,       // the band left of the plot
    FH_Pan = 8,        // the plot
    FH_ZoomRect = 9,
    FH_Nothing = 10
};

// One point of the trapezoid as drawn: a corner inside the visible range (a handle), or where
// a segment leaves it, carrying the corner it stands for (0 a, 1 b, 2 c, 3 d).
struct CFuzzyCorner {
    TObj::CPoint Point;
    bool Handle = false;
    int Corner = 0;
};

// Tick marks of one axis in pixels along it, with the values written at the major ones.
struct CFuzzyTicks {
    std::vector<int> Major;
    std::vector<int64_t> Labels;
    std::vector<int> Medium;
    std::vector<int> Minor;
};

class CFuzzyGraph {
public:
    static constexpr int PlotLeft = 110, PlotTop = 25, PlotRight = 20, PlotBottom = 50;
    static constexpr int MaxPixel = 4999;

    explicit CFuzzyGraph(bool integerMode);

    // The client size and the screen's horizontal pixels per inch; until given, nothing is laid
    // out. A client too small for a plot is an internal error.
    void SetWindow(int width, int height, int pixelsPerInch);
    bool HasWindow() const { return m_width > 0; }
    // Dots per user unit, for the value axis in distance mode (1 by default).
    void SetUnitFactor(const TObj::rational& dotsPerUnit);

    void SetInterval(const CFuzzyInterval& interval, bool recentre);
    CFuzzyInterval GetInterval() const { return MakeFuzzyInterval(m_v[0], m_v[1], m_v[2], m_v[3]); }
    bool IsValid() const { return m_v[0] <= m_v[1] && m_v[1] <= m_v[2] && m_v[2] <= m_v[3]; }
    bool IsIntegerMode() const { return m_integerMode; }
    // Resets the quality axis and recentres.
    void SetIntegerMode(bool integerMode);
    // Recentres the value axis on the part of the trapezoid above the bottom of the view.
    void CenterInterval();

    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void ZoomIn();
    void ZoomOut();
    // Zooms to a client rectangle (ignored when empty).
    void ZoomToRect(TObj::CRect rect);
    bool CanMoveLeft() const;
    bool CanMoveRight() const;
    bool CanMoveUp() const { return m_originY > 0; }
    bool CanMoveDown() const { return m_originY < 199; }
    bool CanZoomIn() const;
    bool CanZoomOut() const;

    void SetZoomRectMode(bool on) { m_zoomRectMode = on; }
    bool IsZoomRectMode() const { return m_zoomRectMode; }

    int HitTest(TObj::CPoint point) const;
    // Left button: starts the drag of what the point is over; false for nothing.
    bool StartDrag(TObj::CPoint point);
    // Pointer moved during a drag; true when the interval changed.
    bool Drag(TObj::CPoint point);
    // Left button released: ends the drag (a zoom rectangle is zoomed to and the mode ends);
    // true when the zoom-rectangle mode was switched off.
    bool EndDrag();
    // Ends a drag as if the button were released where it was pressed (the focus went away).
    bool CancelDrag();
    int GetDrag() const { return m_drag; }
    bool IsDragging() const { return m_drag != FH_Nothing; }
    TObj::CRect GetZoomRect() const { return m_zoomRect; }

    // The value (within the int range) and the quality (0..1) under a point.
    void ReadOut(TObj::CPoint point, double& value, double& quality) const;

    // Geometry for drawing.
    TObj::CRect GetPlotRect() const;
    const std::vector<CFuzzyCorner>& GetCorners() const { return m_corners; }
    const CFuzzyTicks& GetTicksX() const { return m_ticksX; }
    const CFuzzyTicks& GetTicksY() const { return m_ticksY; }
    int64_t GetOriginX() const { return m_originX; }
    int GetOriginY() const { return m_originY; }
    const TObj::rational& GetZoomX() const { return m_zoomX; }
    const TObj::rational& GetZoomY() const { return m_zoomY; }
    int64_t GetVisibleWidth() const;
    int GetVisibleHeight() const;
    int XOf(double value) const;
    int YOf(double quality) const;
    double ValueAt(int x) const;
    double QualityAt(int y) const;
    int GetBound(int i) const { return m_v[i]; }

    // The step of ticks nearest to a raw step in the sequence 1, 2, 5, 10, 20, 50, ...
    static int64_t TickStep(int64_t rawStep);

private:
    int m_v[4] = {0, 0, 0, 0};
    bool m_integerMode;
    TObj::rational m_zoomX;
    TObj::rational m_zoomY{10};
    int64_t m_originX = 0;
    int m_originY = 180;
    int m_ppi = 96;
    int m_width = 0, m_height = 0;
    TObj::rational m_unitFactor{1};
    bool m_zoomRectMode = false;
    TObj::CRect m_zoomRect;
    std::vector<CFuzzyCorner> m_corners;
    CFuzzyTicks m_ticksX, m_ticksY;
    int m_drag = FH_Nothing;
    TObj::CPoint m_press;
    int64_t m_pressOriginX = 0;
    int m_pressOriginY = 0;

    TObj::rational minZoomX() const { return TObj::rational(1, 200); }
    TObj::rational maxZoomX() const { return m_integerMode ? TObj::rational(150) : TObj::rational(8); }
    void recentre(bool resetQuality);
    void zoomX(const TObj::rational& factor);
    void zoomY(const TObj::rational& factor);
    void clampOrigin();
    void recompute();
    void computeCorners();
    void computeTicks(bool xAxis);
    static TObj::CPoint clampPoint(TObj::CPoint point);
};
