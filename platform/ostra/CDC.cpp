/*
 * Keeps the state of a GDI-style device context in a CDCState and carries drawing out through the
 * wxDC that the state points to. Origin, text colour and alignment are kept in that state even
 * while no usable surface exists, and getters read them from there. Drawing calls first check
 * IsValid and do nothing without a surface; afterwards they reset `pixels` of a selected bitmap,
 * whose content has changed.
 */
#include "ostra/CDC.h"

#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include "ostra/internal/NativeDraw.h"

namespace Ostra {

// Stores a borrowed pointer: `owned` is not set, so the caller must keep the native DC alive while
// it is attached. Null detaches it.
void AttachDC(CDC& dc, wxDC* native)
{
    dc.State().dc = native;
    if (native) PrepareNativeDC(*native);
}

CDC::CDC() : m_state(std::make_unique<CDCState>()) {}
CDC::~CDC()
{
    // A bitmap outlives the memory DC it was selected into.
    if (m_state->bitmap) CDCReleaseBitmap(*this);
}

bool CDC::IsValid() const { return m_state->dc != nullptr && m_state->dc->IsOk(); }

CPoint CDC::SetViewportOrg(CPoint origin)
{
    const CPoint old = GetViewportOrg();
    if (IsValid()) m_state->dc->SetDeviceOrigin(origin.x, origin.y);
    m_state->origin = origin;
    return old;
}

CPoint CDC::GetViewportOrg() const { return m_state->origin; }

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint old = GetViewportOrg();
    SetViewportOrg(CPoint(old.x + dx, old.y + dy));
    return old;
}

// With an origin of (0, -50), logical y 60 becomes device y 10.
void CDC::LPtoDP(CPoint* point) const { point->Offset(m_state->origin.x, m_state->origin.y); }
void CDC::DPtoLP(CPoint* point) const { point->Offset(-m_state->origin.x, -m_state->origin.y); }

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    if (!IsValid()) return;
    wxDC& dc = *m_state->dc;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(color)));
    dc.DrawRectangle(ToWx(rect));
    if (m_state->bitmap) m_state->bitmap->State().pixels.reset();
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_state->textColor;
    m_state->textColor = color;
    if (IsValid()) m_state->dc->SetTextForeground(ToWxColour(color));
    return old;
}

void CDC::TextOut(int x, int y, const TObj::CUnicodeString& text)
{
    if (!IsValid()) return;
    wxDC& dc = *m_state->dc;
    const wxString shown = ToWx(text);
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(shown, &width, &height, &descent);
    const UINT align = m_state->textAlign;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the whole mask is compared first;
    // TA_BASELINE and TA_BOTTOM overlap likewise.
    if ((align & TA_CENTER) == TA_CENTER) x -= width / 2;
    else if (align & TA_RIGHT) x -= width;
    // A height of 20 with a descent of 4 moves the text up by 16, putting its baseline on y.
    if ((align & TA_BASELINE) == TA_BASELINE) y -= height - descent;
    else if (align & TA_BOTTOM) y -= height;
    dc.SetTextForeground(ToWxColour(m_state->textColor));
    dc.SetTextBackground(ToWxColour(m_state->bkColor));
    dc.SetBackgroundMode(m_state->bkMode == OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(shown, x, y);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (m_state->bitmap) m_state->bitmap->State().pixels.reset();
}

CSize CDC::GetTextExtent(const TObj::CUnicodeString& text) const
{
    if (!IsValid()) return {};
    const wxSize size = m_state->dc->GetTextExtent(ToWx(text));
    return CSize(size.x, size.y);
}

CPaintDC::CPaintDC(CWindow* window)
{
    // Without a native window `dc` stays null and the object is simply not valid.
    if (wxWindow* w = Native(window)) {
        m_state->owned = std::make_unique<wxPaintDC>(w);
        m_state->dc = m_state->owned.get();
        m_state->dc->SetFont(w->GetFont());
        PrepareNativeDC(*m_state->dc);
    }
}

CClientDC::CClientDC(CWindow* window)
{
    if (wxWindow* w = Native(window)) {
        m_state->owned = std::make_unique<wxClientDC>(w);
        m_state->dc = m_state->owned.get();
        m_state->dc->SetFont(w->GetFont());
        PrepareNativeDC(*m_state->dc);
    }
}

} // namespace Ostra
