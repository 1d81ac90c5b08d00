/*
 * Draws anti-aliased shapes and text on a CDC through a wxGraphicsContext made over its native DC.
 * The constructor creates the context and shifts it by the viewport origin, the drawing methods
 * use it, and the destructor ends it before touching the DC again. Without a context the drawing
 * methods do nothing. Pen and brush persist in the context between calls, so the methods set what
 * they need each time.
 */
#include "ostra/CGraphics.h"

#include <cmath>

#include "ostra/CDC.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include "ostra/internal/NativeDraw.h"

namespace Ostra {

// The DC is borrowed and has to outlive the CGraphics, whose destructor still uses it.
struct CGraphicsState {
    std::unique_ptr<wxGraphicsContext> gc;
    CDC* dc = nullptr;
};

namespace {
wxColour toWx(const CColor& c) { return wxColour(c.r, c.g, c.b, c.a); }

// Create is overloaded by concrete DC class, so the casts pick the overload; another kind of DC
// gives null.
wxGraphicsContext* createFor(wxDC* dc)
{
    if (auto* m = dynamic_cast<wxMemoryDC*>(dc)) return wxGraphicsContext::Create(*m);
    if (auto* w = dynamic_cast<wxWindowDC*>(dc)) return wxGraphicsContext::Create(*w);
    return nullptr;
}
} // namespace

CGraphics::CGraphics(CDC& dc) : m_state(std::make_unique<CGraphicsState>())
{
    m_state->dc = &dc;
    if (!dc.IsValid()) return;
    m_state->gc.reset(createFor(dc.State().dc));
    if (m_state->gc) {
        // wxWidgets can skip a mode equal to the current one, so switching it off first gets the
        // default applied.
        m_state->gc->SetAntialiasMode(wxANTIALIAS_NONE);
        m_state->gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        const CPoint origin = dc.GetViewportOrg();
        m_state->gc->Translate(origin.x, origin.y);
    }
}

CGraphics::~CGraphics()
{
    // The context goes first, so that its output is finished before the native DC is prepared
    // again and the bitmap's held pixels are dropped.
    m_state->gc.reset();
    if (m_state->dc && m_state->dc->IsValid()) PrepareNativeDC(*m_state->dc->State().dc);
    if (m_state->dc && m_state->dc->State().bitmap) m_state->dc->State().bitmap->State().pixels.reset();
}

bool CGraphics::IsValid() const { return m_state->gc != nullptr; }

void CGraphics::DrawLine(const CColor& color, double width, double x1, double y1, double x2, double y2,
    TLineCap startCap, TLineCap endCap, double arrowSize)
{
    wxGraphicsContext* gc = m_state->gc.get();
    if (gc == nullptr) return;
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double ux = length > 0 ? (x2 - x1) / length : 0, uy = length > 0 ? (y2 - y1) / length : 0;
    // The shaft stops where an arrow head begins so that a wide line does not poke through.
    double sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
    // For a line from (0, 0) to (100, 0) with arrow size 8, the shaft ends at 93.6 and the head's
    // base lies at 92, an overlap that leaves no gap.
    if (startCap == CapArrow && length > arrowSize) { sx1 += ux * arrowSize * 0.8; sy1 += uy * arrowSize * 0.8; }
    if (endCap == CapArrow && length > arrowSize) { sx2 -= ux * arrowSize * 0.8; sy2 -= uy * arrowSize * 0.8; }
    wxGraphicsPenInfo info(toWx(color), width);
    // One pen cap serves both ends: the start cap, or the end cap when the start is an arrow. Two
    // arrows give a flat shaft.
    const TLineCap shaftCap = startCap == CapArrow ? endCap : startCap;
    info.Cap(shaftCap == CapRound ? wxCAP_ROUND : shaftCap == CapSquare ? wxCAP_PROJECTING : wxCAP_BUTT);
    gc->SetPen(gc->CreatePen(info));
    gc->StrokeLine(sx1, sy1, sx2, sy2);
    // (dx, dy) is the unit direction towards the tip. In the example above the base corners are
    // (92, 3.2) and (92, -3.2).
    auto head = [&](double tipX, double tipY, double dx, double dy) {
        const double half = arrowSize / 2.5;
        wxGraphicsPath path = gc->CreatePath();
        path.MoveToPoint(tipX, tipY);
        path.AddLineToPoint(tipX - dx * arrowSize - dy * half, tipY - dy * arrowSize + dx * half);
        path.AddLineToPoint(tipX - dx * arrowSize + dy * half, tipY - dy * arrowSize - dx * half);
        path.CloseSubpath();
        gc->SetPen(wxNullGraphicsPen);
        gc->SetBrush(gc->CreateBrush(wxBrush(toWx(color))));
        gc->FillPath(path);
    };
    // A line of zero length has no direction, so it gets no heads.
    if (length > 0 && endCap == CapArrow) head(x2, y2, ux, uy);
    if (length > 0 && startCap == CapArrow) head(x1, y1, -ux, -uy);
}

void CGraphics::DrawRectangle(const CColor& color, double width, double x, double y, double w, double h)
{
    if (wxGraphicsContext* gc = m_state->gc.get()) {
        gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(toWx(color), width)));
        gc->SetBrush(wxNullGraphicsBrush);
        gc->DrawRectangle(x, y, w, h);
    }
}

void CGraphics::FillRectangle(const CColor& color, double x, double y, double w, double h)
{
    if (wxGraphicsContext* gc = m_state->gc.get()) {
        gc->SetPen(wxNullGraphicsPen);
        gc->SetBrush(gc->CreateBrush(wxBrush(toWx(color))));
        gc->DrawRectangle(x, y, w, h);
    }
}

void CGraphics::DrawEllipse(const CColor& color, double width, double x, double y, double w, double h)
{
    if (wxGraphicsContext* gc = m_state->gc.get()) {
        gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(toWx(color), width)));
        gc->SetBrush(wxNullGraphicsBrush);
        gc->DrawEllipse(x, y, w, h);
    }
}

void CGraphics::FillEllipse(const CColor& color, double x, double y, double w, double h)
{
    if (wxGraphicsContext* gc = m_state->gc.get()) {
        gc->SetPen(wxNullGraphicsPen);
        gc->SetBrush(gc->CreateBrush(wxBrush(toWx(color))));
        gc->DrawEllipse(x, y, w, h);
    }
}

void CGraphics::DrawString(const TObj::CUnicodeString& text, double x, double y, const CColor& color, double angle,
    int pointSize)
{
    wxGraphicsContext* gc = m_state->gc.get();
    if (gc == nullptr) return;
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Zero or less keeps the system font's own size.
    if (pointSize > 0) font.SetPointSize(pointSize);
    gc->SetFont(font, toWx(color));
    gc->DrawText(ToWx(text), x, y, angle * M_PI / 180.0);
}

} // namespace Ostra
