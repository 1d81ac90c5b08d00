/*
 * Maps a trapezoid of four bounds to client pixels and back, and turns pointer drags into new
 * bounds or a new view. XOf and YOf go from values to pixels using the zoom and origin of each
 * axis; ValueAt and QualityAt invert them. Changes to the bounds or the view end in recompute,
 * which rebuilds the corner and tick lists that HitTest and the drawing read. StartDrag stores the
 * hit and the origins at the press, Drag works from those, and EndDrag closes the gesture. Nothing
 * is laid out before SetWindow has been called.
 */
#include "Layout/CFuzzyGraph.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "teppaobj/CException.h"

using namespace TObj;

namespace {

// Top of the quality axis, at which corners b and c sit; a and d sit at 0.
constexpr double kQualityTop = 200;

int roundToInt(double value)
{
    // The limits are tested on the double, because converting an out-of-range double to int is
    // undefined.
    const double r = std::round(value);
    if (r >= INT_MAX) return INT_MAX;
    if (r <= INT_MIN) return INT_MIN;
    return static_cast<int>(r);
}

// Keeps a zoom exact enough while its numbers stay small: repeated recentring multiplies
// fractions, which would otherwise outgrow 64 bits.
rational tame(const rational& value)
{
    // A result below one millionth is raised to 1/1000000, so a zoom never becomes zero and can
    // still be divided by.
    if (value.Denominator() <= 1000000 && value.Numerator() <= 1000000000) return value;
    const int64_t scaled = std::max<int64_t>(1, std::llround(value.ToDouble() * 1000000.0));
    return rational(scaled, 1000000);
}

rational clampRational(const rational& value, const rational& low, const rational& high)
{
    return value < low ? low : value > high ? high : value;
}

// Clips the segment p-q to the rectangle [x0, x1] x [y0, y1]; false when it misses.
bool clipSegment(double px, double py, double qx, double qy, double x0, double x1, double y0, double y1, double& t0,
    double& t1)
{
    // t0 and t1 are the fractions of the way from p to q where the visible part starts and ends.
    // Each side of the rectangle can only raise t0 or lower t1, and once they cross nothing is
    // left. A segment that just touches a corner gives t0 == t1 and counts as a hit.
    t0 = 0;
    t1 = 1;
    const double dx = qx - px, dy = qy - py;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - x0, x1 - px, py - y0, y1 - py};
    for (int i = 0; i < 4; i++) {
        // The segment runs parallel to this side: it is either wholly outside it, or the side puts
        // no limit on it. Leaving here also avoids a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Distance of a point from a segment, measured perpendicular within its length (else far).
double distanceToSegment(CPoint p, CPoint a, CPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // The value 1e9 stands for a miss; callers compare the result with a few pixels.
    if (length2 == 0) return 1e9;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    if (t < 0 || t > 1) return 1e9;
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(length2);
}

} // namespace

CFuzzyGraph::CFuzzyGraph(bool integerMode)
    : m_integerMode(integerMode), m_zoomX(integerMode ? rational(30) : rational(1, 2))
{
}

CPoint CFuzzyGraph::clampPoint(CPoint point)
{
    return CPoint(std::clamp(point.x, -MaxPixel, MaxPixel), std::clamp(point.y, -MaxPixel, MaxPixel));
}

void CFuzzyGraph::SetWindow(int width, int height, int pixelsPerInch)
{
    // The margins take 130 pixels across and 75 down, so at least one pixel of plot must remain;
    // the scale formulas divide by the plot size.
    if (width <= PlotLeft + PlotRight || height <= PlotTop + PlotBottom || pixelsPerInch <= 0) TOBJ_INTERNAL_ERROR();
    m_width = std::min(width, MaxPixel);
    m_height = std::min(height, MaxPixel);
    m_ppi = pixelsPerInch;
    // The visible width depends on the window, so an origin that was allowed before may now lie
    // too far right.
    clampOrigin();
    recompute();
}

void CFuzzyGraph::SetUnitFactor(const rational& dotsPerUnit)
{
    if (dotsPerUnit <= rational(0)) TOBJ_INTERNAL_ERROR();
    m_unitFactor = dotsPerUnit;
    recompute();
}

void CFuzzyGraph::SetInterval(const CFuzzyInterval& interval, bool recentre)
{
    GetFuzzyBounds(interval, m_v);
    // The parameter hides the method of the same name, hence this->. Without a window there is no
    // plot size to fit the interval to, so the bounds are only stored.
    if (HasWindow() && recentre) this->recentre(true);
    recompute();
}

void CFuzzyGraph::SetIntegerMode(bool integerMode)
{
    m_integerMode = integerMode;
    // The upper zoom limit differs by mode, 150 or 8, so a zoom of 30 drops to 8 on leaving
    // integer mode. This comes first because recentre scales from the current zoom.
    m_zoomX = clampRational(m_zoomX, minZoomX(), maxZoomX());
    if (HasWindow()) recentre(true);
    recompute();
}

void CFuzzyGraph::CenterInterval()
{
    if (HasWindow()) recentre(false);
    recompute();
}

TObj::CRect CFuzzyGraph::GetPlotRect() const
{
    return CRect(PlotLeft, PlotTop, m_width - PlotRight, m_height - PlotBottom);
}

int64_t CFuzzyGraph::GetVisibleWidth() const
{
    // At zoom 1, 300 units fill one inch. A plot of 480 pixels at 96 pixels per inch and zoom 1/2
    // shows 480 * 300 * 2 / 96 = 3000 units.
    const int64_t plotWidth = std::max(1, m_width - PlotLeft - PlotRight);
    return RoundedDiv(plotWidth * 300 * m_zoomX.Denominator(), int64_t(m_ppi) * m_zoomX.Numerator());
}

int CFuzzyGraph::GetVisibleHeight() const
{
    // The whole axis of 200 fits at zoom 1; zoom 10 shows 20 steps of it.
    return static_cast<int>(RoundedDiv(200 * m_zoomY.Denominator(), m_zoomY.Numerator()));
}

int CFuzzyGraph::XOf(double value) const
{
    const double pixels = (value - double(m_originX)) * m_ppi * m_zoomX.ToDouble() / 300.0;
    // The clamp keeps pixels in the range the model accepts even for bounds near the int limits at
    // a high zoom.
    return std::clamp(roundToInt(pixels) + PlotLeft, -MaxPixel, MaxPixel);
}

int CFuzzyGraph::YOf(double quality) const
{
    const double plotHeight = m_height - PlotTop - PlotBottom;
    const double pixels = (quality - m_originY) * plotHeight * m_zoomY.ToDouble() / 200.0;
    // Quality grows upwards while client y grows downwards, so the offset is taken from the bottom
    // edge of the plot.
    return std::clamp(m_height - PlotBottom - roundToInt(pixels), -MaxPixel, MaxPixel);
}

double CFuzzyGraph::ValueAt(int x) const
{
    return double(x - PlotLeft) * 300.0 / (m_ppi * m_zoomX.ToDouble()) + double(m_originX);
}

double CFuzzyGraph::QualityAt(int y) const
{
    const double plotHeight = m_height - PlotTop - PlotBottom;
    return double(m_height - y - PlotBottom) * 200.0 / (plotHeight * m_zoomY.ToDouble()) + m_originY;
}

// The names tell where the curve goes: moving it left raises the origin, so the limit is the right
// end of the int range.
bool CFuzzyGraph::CanMoveLeft() const { return m_originX < int64_t(INT_MAX) - GetVisibleWidth(); }
bool CFuzzyGraph::CanMoveRight() const { return m_originX > INT_MIN; }
bool CFuzzyGraph::CanZoomIn() const { return m_zoomX < maxZoomX() || m_zoomY < rational(20); }
bool CFuzzyGraph::CanZoomOut() const { return m_zoomX > minZoomX() || m_zoomY > rational(1); }

void CFuzzyGraph::clampOrigin()
{
    // Leaves room for the whole visible width below INT_MAX. The origin is 64-bit so that callers
    // can add a step first and clamp afterwards.
    const int64_t highest = std::max<int64_t>(INT_MIN, int64_t(INT_MAX) - GetVisibleWidth());
    m_originX = std::clamp<int64_t>(m_originX, INT_MIN, highest);
    m_originY = std::clamp(m_originY, 0, 199);
}

void CFuzzyGraph::MoveLeft()
{
    // Dividing by the zoom makes the step the same on screen at any zoom: 400/300 of an inch, or
    // 128 pixels at 96 pixels per inch.
    m_originX += (rational(400) / m_zoomX).Round();
    clampOrigin();
    recompute();
}

void CFuzzyGraph::MoveRight()
{
    m_originX -= (rational(400) / m_zoomX).Round();
    clampOrigin();
    recompute();
}

void CFuzzyGraph::MoveUp()
{
    // At zoom 10 this is 5 steps of 200. Lowering the origin brings lower qualities into view, so
    // the curve slides up.
    m_originY -= static_cast<int>((rational(50) / m_zoomY).Round());
    clampOrigin();
    recompute();
}

void CFuzzyGraph::MoveDown()
{
    m_originY += static_cast<int>((rational(50) / m_zoomY).Round());
    clampOrigin();
    recompute();
}

void CFuzzyGraph::zoomX(const rational& factor)
{
    // At the limit the method leaves before touching the origin, so repeated zooming does not make
    // the view drift.
    if (factor > rational(1) && m_zoomX >= maxZoomX()) return;
    if (factor < rational(1) && m_zoomX <= minZoomX()) return;
    const int64_t before = GetVisibleWidth();
    m_zoomX = clampRational(tame(m_zoomX * factor), minZoomX(), maxZoomX());
    // Half of the lost width goes to each side, which holds the centre still: going from 3000 to
    // 1500 visible units moves the origin by 750. The caller has to run recompute.
    m_originX += (before - GetVisibleWidth()) / 2;
    clampOrigin();
}

void CFuzzyGraph::zoomY(const rational& factor)
{
    if (factor > rational(1) && m_zoomY >= rational(20)) return;
    if (factor < rational(1) && m_zoomY <= rational(1)) return;
    const int before = GetVisibleHeight();
    // Starting from 10, a factor of 4/3 gives 40/3, so 15 steps are visible instead of 20 and the
    // origin rises by 2.
    m_zoomY = clampRational(tame(m_zoomY * factor), rational(1), rational(20));
    m_originY += (before - GetVisibleHeight()) / 2;
    clampOrigin();
}

void CFuzzyGraph::ZoomIn()
{
    zoomX(rational(2));
    zoomY(rational(4, 3));
    recompute();
}

void CFuzzyGraph::ZoomOut()
{
    zoomX(rational(1, 2));
    zoomY(rational(3, 4));
    recompute();
}

void CFuzzyGraph::ZoomToRect(CRect rect)
{
    // A rectangle may be dragged in any direction, so its sides are put in order before its size
    // is used.
    rect.NormalizeRect();
    if (rect.IsRectEmpty() || !HasWindow()) return;
    const CRect plot = GetPlotRect();
    // A rectangle of 120 pixels in a plot of 480 gives a factor of 4; one larger than the plot
    // gives a factor below 1 and zooms out.
    const rational factorX(plot.Width(), rect.Width());
    const bool canX = factorX > rational(1) ? m_zoomX < maxZoomX() : factorX < rational(1) ? m_zoomX > minZoomX() : false;
    if (canX) {
        const int plotCentre = (plot.left + plot.right) / 2, rectCentre = (rect.left + rect.right) / 2;
        // First brings the rectangle's centre to the centre of the plot; zoomX then keeps that
        // centre. This is skipped when the zoom can't change, so the view does not shift without
        // zooming.
        m_originX += std::llround(ValueAt(rectCentre) - ValueAt(plotCentre));
        clampOrigin();
        zoomX(factorX);
    }
    const rational factorY(plot.Height(), rect.Height());
    const bool canY = factorY > rational(1) ? m_zoomY < rational(20) : factorY < rational(1) ? m_zoomY > rational(1) : false;
    if (canY) {
        const int plotCentre = (plot.top + plot.bottom) / 2, rectCentre = (rect.top + rect.bottom) / 2;
        m_originY += static_cast<int>(std::lround(QualityAt(rectCentre) - QualityAt(plotCentre)));
        clampOrigin();
        zoomY(factorY);
    }
    recompute();
}

void CFuzzyGraph::recentre(bool resetQuality)
{
    if (resetQuality) {
        m_zoomY = rational(10);
        m_originY = 180;
    }
    if (!IsValid()) return;
    // Height of the view's bottom edge as a fraction of the trapezoid. The interval is measured at
    // this height, where its slopes enter the view.
    const double f = m_originY / kQualityTop;
    // With bounds 0, 100, 200, 300 and an origin of 180 the fraction is 0.9, so left is 90, right
    // is 210 and the width is 120.
    const double left = m_v[0] + f * (double(m_v[1]) - m_v[0]);
    const double right = m_v[3] + f * (double(m_v[2]) - m_v[3]);
    const double width = right - left;
    if (width > 0) {
        const int64_t ceiled = static_cast<int64_t>(std::ceil(width));
        // Chooses the zoom at which twice the measured width is visible, 240 units for a width of
        // 120. Rounding the width up keeps the divisor from being zero. A width of zero leaves the
        // zoom as it is.
        m_zoomX = clampRational(tame(m_zoomX * rational(GetVisibleWidth(), 2 * ceiled)), minZoomX(), maxZoomX());
    }
    const double visible = static_cast<double>(GetVisibleWidth());
    // Normally centres the part: 90 - (240 - 120) / 2 gives an origin of 30. If it is wider than
    // the view even at the smallest zoom, the view starts just before its left edge.
    const double origin = visible < width ? std::floor(left) - 1 : std::floor(left - (visible - width) / 2);
    m_originX = static_cast<int64_t>(std::clamp(origin, double(INT_MIN), double(INT_MAX)));
    clampOrigin();
}

void CFuzzyGraph::recompute()
{
    // Cleared before the window test, so no old geometry survives. Ticks are computed even for
    // bounds out of order; only the corners need a valid trapezoid.
    m_corners.clear();
    m_ticksX = CFuzzyTicks();
    m_ticksY = CFuzzyTicks();
    if (!HasWindow()) return;
    if (IsValid()) computeCorners();
    computeTicks(true);
    computeTicks(false);
}

void CFuzzyGraph::computeCorners()
{
    const double x0 = double(m_originX), x1 = x0 + double(GetVisibleWidth());
    const double y0 = m_originY, y1 = y0 + GetVisibleHeight();
    const double px[4] = {double(m_v[0]), double(m_v[1]), double(m_v[2]), double(m_v[3])};
    const double py[4] = {0, kQualityTop, kQualityTop, 0};
    auto inside = [&](int i) { return px[i] >= x0 && px[i] <= x1 && py[i] >= y0 && py[i] <= y1; };
    auto add = [&](double x, double y, bool handle, int corner) {
        CFuzzyCorner record;
        record.Point = CPoint(XOf(x), YOf(y));
        record.Handle = handle;
        record.Corner = corner;
        m_corners.push_back(record);
    };
    // Points are added from a to d. A segment whose start is out of view adds its entry point
    // under the start corner's number, and one whose end is out of view adds its exit point under
    // the end corner's. HitTest relies on this order and numbering.
    for (int i = 0; i < 4; i++) {
        if (inside(i)) add(px[i], py[i], true, i);
        if (i == 3) break;
        double t0 = 0, t1 = 1;
        if (!clipSegment(px[i], py[i], px[i + 1], py[i + 1], x0, x1, y0, y1, t0, t1)) continue;
        const double dx = px[i + 1] - px[i], dy = py[i + 1] - py[i];
        if (!inside(i)) add(px[i] + dx * t0, py[i] + dy * t0, false, i);
        if (!inside(i + 1)) add(px[i] + dx * t1, py[i] + dy * t1, false, i + 1);
    }
}

int64_t CFuzzyGraph::TickStep(int64_t rawStep)
{
    // The limit is also the cap computeTicks applies to its raw step.
    if (rawStep < 0 || rawStep > 214748363) TOBJ_INTERNAL_ERROR();
    int64_t smaller = 0, member = 1;
    static const int kDigits[3] = {1, 2, 5};
    for (int64_t decade = 1;; decade *= 10) {
        for (int digit : kDigits) {
            member = digit * decade;
            if (member >= rawStep) {
                if (smaller == 0) return member;
                // A tie goes to the smaller step: for 35, between 20 and 50, the result is 20, and
                // for 36 it is 50. A raw step of 0 gives 1.
                return rawStep > (member + smaller) / 2 ? member : smaller;
            }
            smaller = member;
        }
    }
}

void CFuzzyGraph::computeTicks(bool xAxis)
{
    CFuzzyTicks& ticks = xAxis ? m_ticksX : m_ticksY;
    // In distance mode steps and labels are counted in user units, and pixelOf turns them back
    // into dots; the other cases count the axis directly.
    const rational factor = xAxis && !m_integerMode ? m_unitFactor : rational(1);
    // Aims at major ticks 250/300 of an inch apart on the value axis. On the quality axis zoom 10
    // gives 15, which TickStep turns into 10, so a view from 180 to 200 is labelled 180, 190, 200.
    const double raw = xAxis ? 250.0 / (m_zoomX.ToDouble() * factor.ToDouble()) : 150.0 / m_zoomY.ToDouble();
    const int64_t step = TickStep(std::llround(std::min(raw, 214748363.0)));
    const double unit = factor.ToDouble();
    const double start = xAxis ? double(m_originX) / unit : m_originY;
    double end = xAxis ? (double(m_originX) + double(GetVisibleWidth())) / unit : m_originY + GetVisibleHeight();
    if (!xAxis) end = std::min(end, kQualityTop);
    // The small tolerance keeps a tick lying exactly on the edge of the view when the division by
    // the unit is slightly off.
    const int64_t first = static_cast<int64_t>(std::ceil(start / double(step) - 1e-9));
    const int64_t last = static_cast<int64_t>(std::floor(end / double(step) + 1e-9));
    if (last < first) return;
    auto pixelOf = [&](int64_t k) { return xAxis ? XOf(double(k * step) * unit) : YOf(double(k * step)); };
    const int firstPixel = pixelOf(first), lastPixel = pixelOf(last);
    const int64_t count = last - first;
    for (int64_t k = first; k <= last; k++) {
        // Ticks are spread evenly between the first and last pixel, so their spacing differs by
        // rounding only. A single tick has no span to divide by.
        const int pixel = count == 0 ? firstPixel
                                     : firstPixel + static_cast<int>(std::llround(double(lastPixel - firstPixel) * double(k - first) / double(count)));
        ticks.Major.push_back(pixel);
        ticks.Labels.push_back(k * step);
    }
    int64_t leading = step;
    while (leading >= 10) leading /= 10;
    // Splits a step by its leading digit: 1 into 10 parts, 2 into 4 and 5 into 5. Only 10 and 4
    // have a middle mark, at part 5 and part 2, which becomes the medium tick.
    const int parts = leading == 1 ? 10 : leading == 2 ? 4 : 5;
    for (size_t i = 0; i + 1 < ticks.Major.size(); i++) {
        const int p0 = ticks.Major[i], p1 = ticks.Major[i + 1];
        for (int j = 1; j < parts; j++) {
            const int pixel = p0 + static_cast<int>(std::lround(double(p1 - p0) * j / parts));
            if ((parts - 1) % 2 == 1 && j == parts / 2) ticks.Medium.push_back(pixel);
            else ticks.Minor.push_back(pixel);
        }
    }
}

int CFuzzyGraph::HitTest(CPoint point) const
{
    if (!IsValid() || !HasWindow()) return FH_Nothing;
    point = clampPoint(point);
    const CRect plot = GetPlotRect();
    CRect extended = plot;
    extended.top -= 5;
    auto inRect = [](const CRect& r, CPoint p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; };
    // The order of the tests is the priority: the zoom rectangle beats handles, handles beat
    // slopes, and panning takes what remains.
    if (m_zoomRectMode && inRect(extended, point)) return FH_ZoomRect;
    for (const auto& corner : m_corners) {
        if (corner.Handle && std::abs(point.x - corner.Point.x) <= 3 && std::abs(point.y - corner.Point.y) <= 3) return corner.Corner;
    }
    if (m_corners.size() >= 2) {
        // A slope can be grabbed only if the outermost two points are its own ends or cuts; the
        // flat top is not a target.
        if (m_corners[0].Corner == 0 && m_corners[1].Corner == 1 &&
            distanceToSegment(point, m_corners[0].Point, m_corners[1].Point) <= 3)
            return FH_LeftSlope;
        const size_t n = m_corners.size();
        if (m_corners[n - 1].Corner == 3 && m_corners[n - 2].Corner == 2 &&
            distanceToSegment(point, m_corners[n - 2].Point, m_corners[n - 1].Point) <= 3)
            return FH_RightSlope;
    }
    if (point.y >= plot.top - 3 && point.y <= plot.bottom) {
        const int64_t right = m_originX + GetVisibleWidth();
        // Corners b and c can also be grabbed along the vertical line through them, so they stay
        // reachable when the top is scrolled out of view.
        for (int corner : {1, 2}) {
            if (m_v[corner] < m_originX || m_v[corner] > right) continue;
            if (std::abs(point.x - XOf(m_v[corner])) <= 3) return corner;
        }
    }
    if (inRect(extended, point)) return FH_Pan;
    if (point.x >= plot.left && point.x <= plot.right && point.y > plot.bottom && point.y <= plot.bottom + 10) return FH_PanX;
    if (point.y >= extended.top && point.y <= extended.bottom && point.x < plot.left && point.x >= plot.left - 10) return FH_PanY;
    return FH_Nothing;
}

bool CFuzzyGraph::StartDrag(CPoint point)
{
    if (IsDragging()) TOBJ_INTERNAL_ERROR();
    point = clampPoint(point);
    const int hit = HitTest(point);
    if (hit == FH_Nothing) return false;
    m_drag = hit;
    m_press = point;
    // Pans are computed from the origin at the press and the total movement, so rounding does not
    // add up over many small moves.
    m_pressOriginX = m_originX;
    m_pressOriginY = m_originY;
    if (hit == FH_ZoomRect) m_zoomRect = CRect(point.x, point.y, point.x, point.y);
    return true;
}

bool CFuzzyGraph::Drag(CPoint point)
{
    if (!IsDragging()) return false;
    if (m_drag > FH_ZoomRect) TOBJ_INTERNAL_ERROR();
    point = clampPoint(point);
    const double x = ValueAt(point.x), q = QualityAt(point.y);
    int v[4] = {m_v[0], m_v[1], m_v[2], m_v[3]};
    auto roundedValue = [](double value) { return roundToInt(value); };
    const double plotHeight = m_height - PlotTop - PlotBottom;
    const double valueDelta = double(point.x - m_press.x) * 300.0 / (m_ppi * m_zoomX.ToDouble());
    const int qualityDelta = static_cast<int>(std::lround(double(point.y - m_press.y) * 200.0 / (plotHeight * m_zoomY.ToDouble())));
    if (m_drag <= FH_LeftSlope && !IsValid()) TOBJ_INTERNAL_ERROR();
    switch (m_drag) {
    // Each corner stops at its neighbours, which keeps the bounds in order throughout the drag.
    case FH_CornerA: v[0] = std::min(x <= INT_MIN ? INT_MIN : roundedValue(x), v[1]); break;
    case FH_CornerB: v[1] = std::min(x > v[0] ? roundedValue(x) : v[0], v[2]); break;
    case FH_CornerC: v[2] = std::max(x < v[3] ? roundedValue(x) : v[3], v[1]); break;
    case FH_CornerD: v[3] = std::max(x >= INT_MAX ? INT_MAX : roundedValue(x), v[2]); break;
    case FH_LeftSlope:
        if (x >= v[1]) v[0] = v[1];
        else if (q >= kQualityTop) v[0] = INT_MIN;
        else {
            // Extends the line from b through the pointer down to quality 0. With b = 100 and the
            // pointer at value 60, quality 100, a becomes 100 - 40 * 200 / 100 = 20. At the top
            // quality that line is flat and never comes down, hence the open bound above.
            const double a = v[1] - (v[1] - x) * kQualityTop / (kQualityTop - q);
            v[0] = a <= INT_MIN ? INT_MIN : std::min(roundedValue(a), v[1]);
        }
        break;
    case FH_RightSlope:
        if (x <= v[2]) v[3] = v[2];
        else if (q >= kQualityTop) v[3] = INT_MAX;
        else {
            const double d = v[2] + (x - v[2]) * kQualityTop / (kQualityTop - q);
            v[3] = d >= INT_MAX ? INT_MAX : std::max(roundedValue(d), v[2]);
        }
        break;
    case FH_PanX:
        m_originX = m_pressOriginX + std::llround(valueDelta);
        clampOrigin();
        recompute();
        return false;
    case FH_PanY:
        m_originY = m_pressOriginY + qualityDelta;
        clampOrigin();
        recompute();
        return false;
    case FH_Pan:
        m_originX = m_pressOriginX - std::llround(valueDelta);
        m_originY = m_pressOriginY + qualityDelta;
        clampOrigin();
        recompute();
        return false;
    case FH_ZoomRect:
        m_zoomRect.right = point.x;
        m_zoomRect.bottom = point.y;
        return false;
    }
    // The result reports a change of the bounds only; pans and the zoom rectangle return false
    // although the view may have changed.
    if (std::equal(v, v + 4, m_v)) return false;
    std::copy(v, v + 4, m_v);
    recompute();
    return true;
}

bool CFuzzyGraph::EndDrag()
{
    const bool zoomed = m_drag == FH_ZoomRect;
    m_drag = FH_Nothing;
    if (!zoomed) return false;
    // The drag state is reset before zooming. An empty rectangle, from a click without movement,
    // zooms nothing but still ends the mode.
    CRect rect = m_zoomRect;
    m_zoomRect = CRect();
    ZoomToRect(rect);
    m_zoomRectMode = false;
    return true;
}

bool CFuzzyGraph::CancelDrag()
{
    if (!IsDragging()) return false;
    // Replaying the press point gives a pan a zero movement, so the origin returns to where it
    // was.
    const bool changed = Drag(m_press);
    EndDrag();
    return changed;
}

void CFuzzyGraph::ReadOut(CPoint point, double& value, double& quality) const
{
    point = clampPoint(point);
    value = std::clamp(ValueAt(point.x), double(INT_MIN), double(INT_MAX));
    // Scales the axis to 0..1, so 190 reads as 0.95.
    quality = std::clamp(QualityAt(point.y) / kQualityTop, 0.0, 1.0);
}
