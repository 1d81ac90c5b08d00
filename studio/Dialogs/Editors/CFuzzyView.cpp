/*
 * Keeps a cached picture of the graph and decides when it has to be drawn again. Operations that
 * alter the picture go to m_graph and then through changed(), which drops the cache, so that the
 * next OnPaint() runs draw(). The zoom rectangle is drawn straight onto the window over that
 * cache. A drag begins in OnLButtonDown(), moves in OnMouseMove() and finishes in endDrag(), or is
 * cancelled in OnKillFocus(). The owner may leave the callbacks empty, as each is tested before it
 * is called.
 */
#include "Dialogs/Editors/CFuzzyView.h"

#include <algorithm>
#include <cmath>

#include "Shared/CShellSettings.h"
#include "ostra/CDC.h"
#include "ostra/CGraphics.h"
#include "ostra/CPen.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so this is a blue of 180 without red or green.
constexpr COLORREF AxisColour = 0xB40000;
constexpr COLORREF PlateauColour = 0x369416;
constexpr COLORREF HandleFill = 0x58DF2B;
constexpr COLORREF HandleFrame = 0x369416;
// The three bytes of PlateauColour in the opposite order after 0xFF, because a COLORREF keeps red
// in its lowest byte.
const CColor TrapezoidColour{0xFF, 0x16, 0x94, 0x36};

} // namespace

BEGIN_MESSAGE_MAP(CFuzzyView, CWindow)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CFuzzyView::CFuzzyView(bool integerMode) : m_graph(integerMode) {}

bool CFuzzyView::Create(const CRect& rect, CWindow* parent, UINT id)
{
    // The class gets no cursor of its own, since OnSetCursor() chooses one by what lies under the
    // pointer.
    const char* windowClass = RegisterWindowClass(0, nullptr, -1, "FuzzyViewWndClass");
    if (!CreateEx(0, windowClass, CUnicodeString(), WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id)) return false;
    m_axisFont.CreatePointFont(CUnicodeString(), 8, 300);
    m_messageFont.CreatePointFont(CUnicodeString(), 10, 300, true);
    updateUnitFactor();
    const CRect client = GetClientRect();
    // The margins alone would fill a smaller client area and leave no plot between them, so the
    // graph is not given such a size.
    if (client.Width() > CFuzzyGraph::PlotLeft + CFuzzyGraph::PlotRight &&
        client.Height() > CFuzzyGraph::PlotTop + CFuzzyGraph::PlotBottom)
        m_graph.SetWindow(client.Width(), client.Height(), GetScreenDpi());
    return true;
}

// Runs once, from Create(), so the graph keeps the units in force when the window was made.
void CFuzzyView::updateUnitFactor()
{
    const CShellSettings& settings = GetShellSettings();
    m_graph.SetUnitFactor(settings.GetUserUnitsRatio() * rational(settings.GetUserUnitsScale()));
}

// Both steps are needed: without the first the next painting would copy the old picture, without
// the second no painting would be asked for. The handle test lets an owner set up the graph before
// Create().
void CFuzzyView::changed()
{
    m_buffer.Invalidate();
    if (GetSafeHwnd()) Invalidate(false);
}

// Does not call OnIntervalChanged, so an owner can pass on typed values without being called back
// for its own change.
void CFuzzyView::SetInterval(const CFuzzyInterval& interval, bool recentre)
{
    m_graph.SetInterval(interval, recentre);
    changed();
}

void CFuzzyView::SetIntegerMode(bool integerMode)
{
    m_graph.SetIntegerMode(integerMode);
    changed();
}

void CFuzzyView::CenterInterval() { m_graph.CenterInterval(); changed(); }
void CFuzzyView::MoveLeft() { m_graph.MoveLeft(); changed(); }
void CFuzzyView::MoveRight() { m_graph.MoveRight(); changed(); }
void CFuzzyView::MoveUp() { m_graph.MoveUp(); changed(); }
void CFuzzyView::MoveDown() { m_graph.MoveDown(); changed(); }
void CFuzzyView::ZoomIn() { m_graph.ZoomIn(); changed(); }
void CFuzzyView::ZoomOut() { m_graph.ZoomOut(); changed(); }

// The owner is told on each call, even when it set the mode itself. The cached picture stays, as
// no rectangle exists until a drag begins.
void CFuzzyView::SetZoomRectMode(bool on)
{
    m_graph.SetZoomRectMode(on);
    if (OnZoomRectModeChanged) OnZoomRectModeChanged(on);
}

// Reports the background as erased, because draw() fills the whole client area; erasing first
// would only make the window flicker.
BOOL CFuzzyView::OnEraseBkgnd(CDC*) { return 1; }

void CFuzzyView::OnSize(UINT, int cx, int cy)
{
    // A size with no room between the margins is not passed on; the graph then keeps the last size
    // it was given.
    if (cx > CFuzzyGraph::PlotLeft + CFuzzyGraph::PlotRight && cy > CFuzzyGraph::PlotTop + CFuzzyGraph::PlotBottom)
        m_graph.SetWindow(cx, cy, GetScreenDpi());
    changed();
}

void CFuzzyView::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    m_buffer.Paint(dc, client.Size(), [this](CDC& memory) { draw(memory); }, nullptr);
    // The zoom rectangle follows the pointer; it is drawn over the cached picture.
    const CRect zoom = m_graph.GetZoomRect();
    // While this rectangle is dragged, OnMouseMove() leaves the cache alone, so each move costs
    // one copy and one polyline instead of a full draw().
    if (m_graph.GetDrag() == FH_ZoomRect) {
        CPen pen(PS_DOT, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        const CPoint corners[5] = {{zoom.left, zoom.top}, {zoom.right, zoom.top}, {zoom.right, zoom.bottom},
            {zoom.left, zoom.bottom}, {zoom.left, zoom.top}};
        dc.Polyline(corners, 5);
        // The pen is destroyed at the end of this block while dc lives on, so it must be selected
        // out first.
        dc.SelectObject(old);
    }
}

CUnicodeString CFuzzyView::valueText(double value) const
{
    if (m_graph.IsIntegerMode()) return FormatThreeDecimals(value);
    // Clamped while still a double, since casting a value outside the range of int is undefined:
    // 3e9 becomes 2147483647.
    return GetShellSettings().FormatUserUnits(static_cast<int>(std::clamp(std::round(value), -2147483648.0, 2147483647.0)), true);
}

// Measures with the font selected in dc, so the caller selects the font first. The list is filled
// when draw() runs, not at each WM_PAINT, and thus describes the cached picture.
void CFuzzyView::textOut(CDC& dc, int x, int y, const CUnicodeString& text)
{
    const CSize size = dc.GetTextExtent(text);
    dc.TextOut(x, y, text);
    m_drawnTexts.push_back({text, CRect(x, y, x + size.cx, y + size.cy)});
}

void CFuzzyView::draw(CDC& dc)
{
    // Cleared before the early returns, so that a picture without a graph leaves no texts of an
    // earlier one.
    m_drawnTexts.clear();
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, RGB(255, 255, 255));
    if (!m_graph.HasWindow()) return;
    if (!m_graph.IsValid()) {
        if (m_messageFont.IsValid()) dc.SelectObject(&m_messageFont);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        CRect text = client;
        text.DeflateRect(10, 10);
        const CUnicodeString message = CMessage("MSG_SH_INCORRECT_FUZZY_INTRVAL").UnicodeStr();
        // DT_VCENTER works for single lines only, so the wrapped text is measured first;
        // DT_CALCRECT draws nothing and sets the height. A text 40 high in an area 200 high moves
        // the top down by 80.
        CRect measured = text;
        dc.DrawText(message, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
        text.top += (text.Height() - measured.Height()) / 2;
        dc.DrawText(message, &text, DT_CENTER | DT_WORDBREAK);
        return;
    }
    const CRect plot = m_graph.GetPlotRect();
    if (m_axisFont.IsValid()) dc.SelectObject(&m_axisFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(AxisColour);
    CPen axisPen(PS_SOLID, 1, AxisColour);
    CPen* oldPen = dc.SelectObject(&axisPen);
    const CRect frame(CFuzzyGraph::PlotLeft, CFuzzyGraph::PlotTop - 5, client.right - CFuzzyGraph::PlotRight + 1,
        client.bottom - CFuzzyGraph::PlotBottom + 1);
    const CPoint box[5] = {{frame.left, frame.top}, {frame.right, frame.top}, {frame.right, frame.bottom},
        {frame.left, frame.bottom}, {frame.left, frame.top}};
    dc.Polyline(box, 5);
    const int textHeight = dc.GetTextHeight();

    // Ticks and their labels.
    const CFuzzyTicks& tx = m_graph.GetTicksX();
    // LineTo() leaves out its end point, so a length of 5 paints 5 pixels, the first of them on
    // the plot's bottom row.
    auto tickX = [&](int x, int length) {
        if (x < plot.left || x > plot.right) return;
        dc.MoveTo(x, plot.bottom);
        dc.LineTo(x, plot.bottom + length);
    };
    for (int x : tx.Minor) tickX(x, 5);
    for (int x : tx.Medium) tickX(x, 8);
    for (size_t i = 0; i < tx.Major.size(); i++) {
        const int x = tx.Major[i];
        // tickX() would skip the line by itself, but the label has to be skipped as well.
        if (x < plot.left || x > plot.right) continue;
        tickX(x, 10);
        const CUnicodeString label = CUnicodeString::FromInt(tx.Labels[i]);
        const CSize size = dc.GetTextExtent(label);
        textOut(dc, x - size.cx / 2, plot.bottom + 11, label);
    }
    const CFuzzyTicks& ty = m_graph.GetTicksY();
    auto tickY = [&](int y, int length) {
        if (y < plot.top || y > plot.bottom) return;
        dc.MoveTo(plot.left, y);
        dc.LineTo(plot.left - length, y);
    };
    for (int y : ty.Minor) tickY(y, 5);
    for (int y : ty.Medium) tickY(y, 8);
    for (size_t i = 0; i < ty.Major.size(); i++) {
        const int y = ty.Major[i];
        if (y < plot.top || y > plot.bottom) continue;
        tickY(y, 10);
        // The vertical scale counts in steps of 1/200: a label value of 150 stands for 0.75.
        const CUnicodeString label = FormatThreeDecimals(double(ty.Labels[i]) / 200.0);
        const CSize size = dc.GetTextExtent(label);
        // Right-aligned, with its end 11 pixels from the plot and so just clear of the 10 pixel
        // tick.
        textOut(dc, plot.left - 11 - size.cx, y - size.cy / 2, label);
    }
    // Axis titles.
    const CUnicodeString titleX =
        CMessage(m_graph.IsIntegerMode() ? "MSG_SH_FUZZY_EDITOR_INTEGER" : "MSG_SH_FUZZY_EDITOR_DISTANCE").UnicodeStr();
    const CSize titleSize = dc.GetTextExtent(titleX);
    textOut(dc, (plot.left + plot.right - titleSize.cx) / 2, plot.bottom + 11 + textHeight, titleX);
    {
        const CUnicodeString titleY = CMessage("MSG_SH_FUZZY_EDITOR_QUALITY").UnicodeStr();
        const CSize size = dc.GetTextExtent(titleY);
        // Turned by 90 degrees, the title takes its text height as width, hence size.cy here and
        // size.cx in y. With the plot from 10 to 210 and a text 60 long, y is 140 and the title
        // runs up to 80, centred on 110.
        const int x = plot.left - dc.GetTextExtent(u"0.00").cx - 12 - size.cy;
        const int y = (plot.top + plot.bottom + size.cx) / 2;
        CGraphics graphics(dc);
        graphics.DrawString(titleY, x, y, CColor::FromCOLORREF(AxisColour), 90, 8);
        // Turned upwards: it runs from its starting point to the top.
        m_drawnTexts.push_back({titleY, CRect(x, y - size.cx, x + size.cy, y)});
    }

    // Dotted lines at the plateau's ends.
    CPen dotted(PS_DOT, 1, PlateauColour);
    dc.SelectObject(&dotted);
    const int64_t right = m_graph.GetOriginX() + m_graph.GetVisibleWidth();
    // The lines end at the plateau's height of 200, or at the top of the view when that is lower:
    // an origin of 50 with a visible height of 100 gives 150.
    const int top = std::max(m_graph.YOf(std::min(200, m_graph.GetOriginY() + m_graph.GetVisibleHeight())), plot.top);
    for (int corner : {1, 2}) {
        const int value = m_graph.GetBound(corner);
        if (value < m_graph.GetOriginX() || value > right) continue;
        dc.MoveTo(m_graph.XOf(value), top);
        dc.LineTo(m_graph.XOf(value), plot.bottom);
    }
    dc.SelectObject(&axisPen);

    // Where the slopes cross the bottom of the view.
    const auto& corners = m_graph.GetCorners();
    // The height of the view's bottom edge as a fraction of the full height; 0 when the view
    // starts at the base line.
    const double f = m_graph.GetOriginY() / 200.0;
    for (const auto& record : corners) {
        if ((record.Corner != 0 && record.Corner != 3) || record.Point.x <= plot.left || record.Point.x >= plot.right) continue;
        // Taken as doubles, so that the differences below cannot overflow for bounds that lie far
        // apart.
        const double a = m_graph.GetBound(0), b = m_graph.GetBound(1), c = m_graph.GetBound(2), d = m_graph.GetBound(3);
        // Linear along each slope from its foot: with a = 100, b = 200 and the view starting at
        // 50, f is 0.25 and the left slope crosses at 125.
        const double value = record.Corner == 0 ? a + (b - a) * f : d + (c - d) * f;
        const CUnicodeString label = valueText(value);
        const CSize size = dc.GetTextExtent(label);
        // Above the axis, inside the plot: on the axis the ticks and their labels cross it.
        int x = record.Corner == 0 ? record.Point.x - size.cx - 4 : record.Point.x + 4;
        // The maximum is applied last, so a label wider than the plot starts at its left edge and
        // runs over on the right.
        x = std::max(plot.left + 2, std::min(x, plot.right - size.cx - 1));
        textOut(dc, x, plot.bottom - size.cy - 1, label);
    }

    // The trapezoid and its handles.
    {
        CGraphics graphics(dc);
        // The line from corner 1 to corner 2 is the plateau at 200; a view that ends lower, at 150
        // for example, must not show a flat top.
        const bool plateauShown = m_graph.GetOriginY() + m_graph.GetVisibleHeight() >= 200;
        // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an
        // empty list.
        for (size_t i = 0; i + 1 < corners.size(); i++) {
            if (!plateauShown && corners[i].Corner == 1 && corners[i + 1].Corner == 2) continue;
            graphics.DrawLine(TrapezoidColour, 1, corners[i].Point.x, corners[i].Point.y, corners[i + 1].Point.x,
                corners[i + 1].Point.y);
        }
    }
    CPen handlePen(PS_SOLID, 1, HandleFrame);
    dc.SelectObject(&handlePen);
    for (const auto& record : corners) {
        if (!record.Handle) continue;
        // The right and bottom edges are exclusive, so this covers 7 by 7 pixels centred on the
        // corner. The outline subtracts 1 to lie on the outermost of these pixels.
        const CRect handle(record.Point.x - 3, record.Point.y - 3, record.Point.x + 4, record.Point.y + 4);
        dc.FillSolidRect(handle, HandleFill);
        const CPoint outline[5] = {{handle.left, handle.top}, {handle.right - 1, handle.top},
            {handle.right - 1, handle.bottom - 1}, {handle.left, handle.bottom - 1}, {handle.left, handle.top}};
        dc.Polyline(outline, 5);
    }
    // The pens selected above are locals of this method; the dc gets its own back before they are
    // destroyed.
    dc.SelectObject(oldPen);
}

HCURSOR CFuzzyView::cursorFor(int hit) const
{
    // The module's cursor, or the nearest standard one when the module lacks it.
    auto cursor = [](UINT id, UINT standard) {
        HCURSOR loaded = LoadCursor(id);
        return loaded ? loaded : LoadStandardCursor(standard);
    };
    switch (hit) {
    case FH_CornerA:
    case FH_CornerB:
    case FH_CornerC:
    case FH_CornerD: return cursor(327, IDC_SIZEALL);
    case FH_LeftSlope: return cursor(328, IDC_SIZENESW);
    case FH_RightSlope: return cursor(1186, IDC_SIZENWSE);
    case FH_PanX:
    case FH_PanY:
    case FH_Pan: return m_graph.IsDragging() ? cursor(456, IDC_SIZEALL) : cursor(455, IDC_HAND);
    case FH_ZoomRect: return cursor(1188, IDC_CROSS);
    default: return LoadStandardCursor(IDC_ARROW);
    }
}

BOOL CFuzzyView::OnSetCursor(CWindow*, UINT, UINT)
{
    // A drag keeps the cursor of the part that was grabbed, whatever lies under the pointer.
    // Otherwise m_lastPoint is used, which can be one move behind, as WM_SETCURSOR comes before
    // WM_MOUSEMOVE; OnMouseMove() therefore sets the cursor again.
    const int hit = m_graph.IsDragging() ? m_graph.GetDrag() : m_graph.HitTest(m_lastPoint);
    Ostra::SetCursor(cursorFor(hit));
    return 1;
}

void CFuzzyView::OnMouseMove(UINT, CPoint point)
{
    m_lastPoint = point;
    if (m_graph.HasWindow() && OnReadOut) {
        double value = 0, quality = 0;
        m_graph.ReadOut(point, value, quality);
        OnReadOut(value, quality);
    }
    if (!m_graph.IsDragging()) {
        Ostra::SetCursor(cursorFor(m_graph.HitTest(point)));
        return;
    }
    const bool intervalChanged = m_graph.Drag(point);
    if (m_graph.GetDrag() == FH_ZoomRect) Invalidate(false);
    else changed();
    // Comes last, so that the owner already reads the moved interval through GetInterval().
    if (intervalChanged && OnIntervalChanged) OnIntervalChanged();
}

void CFuzzyView::OnLButtonDown(UINT, CPoint point)
{
    // A drag depends on the focus, since losing it cancels the drag. A press that grabs nothing
    // still takes it.
    SetFocus();
    if (!m_graph.StartDrag(point)) return;
    // With the capture the moves and the release arrive here even when the pointer has left the
    // window.
    SetCapture();
    Ostra::SetCursor(cursorFor(m_graph.GetDrag()));
}

// Does not report the interval, because OnMouseMove() has already reported each change. EndDrag()
// tells whether the zoom-rectangle mode ended with the drag.
void CFuzzyView::endDrag()
{
    if (!m_graph.IsDragging()) return;
    if (GetCapture() == this) ReleaseCapture();
    const bool modeEnded = m_graph.EndDrag();
    changed();
    if (modeEnded && OnZoomRectModeChanged) OnZoomRectModeChanged(false);
}

void CFuzzyView::OnLButtonUp(UINT, CPoint) { endDrag(); }

void CFuzzyView::OnKillFocus(CWindow*)
{
    if (!m_graph.IsDragging()) return;
    if (GetCapture() == this) ReleaseCapture();
    // Asked before CancelDrag(), which ends the drag that GetDrag() names.
    const bool zoomRect = m_graph.GetDrag() == FH_ZoomRect;
    // The owner has heard of the steps of the drag, so it must also hear when cancelling changes
    // the interval again.
    const bool intervalChanged = m_graph.CancelDrag();
    changed();
    if (intervalChanged && OnIntervalChanged) OnIntervalChanged();
    // Released at the press point: no rectangle to zoom to, but the mode ends as after any drag.
    if (zoomRect && OnZoomRectModeChanged) OnZoomRectModeChanged(false);
}

BOOL CFuzzyView::OnMouseWheel(UINT flags, short delta, CPoint)
{
    // Without Ctrl the message is reported as not handled. Only the sign of delta counts below, so
    // 240 zooms one step just as 120 does.
    if ((flags & MK_CONTROL) == 0 || delta == 0) return 0;
    if (delta > 0) ZoomIn();
    else ZoomOut();
    return 1;
}
