#include "ostra/CDC.h"

#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"

namespace Ostra {

void AttachDC(CDC& dc, wxDC* native)
{
    dc.State().dc = native;
}

CDC::CDC() : m_state(std::make_unique<CDCState>()) {}
CDC::~CDC() = default;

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

void CDC::LPtoDP(CPoint* point) const { point->Offset(m_state->origin.x, m_state->origin.y); }
void CDC::DPtoLP(CPoint* point) const { point->Offset(-m_state->origin.x, -m_state->origin.y); }

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    if (!IsValid()) return;
    wxDC& dc = *m_state->dc;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(color)));
    dc.DrawRectangle(ToWx(rect));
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
    m_state->dc->SetTextForeground(ToWxColour(m_state->textColor));
    m_state->dc->DrawText(ToWx(text), x, y);
}

CSize CDC::GetTextExtent(const TObj::CUnicodeString& text) const
{
    if (!IsValid()) return {};
    const wxSize size = m_state->dc->GetTextExtent(ToWx(text));
    return CSize(size.x, size.y);
}

CPaintDC::CPaintDC(CWindow* window)
{
    if (wxWindow* w = Native(window)) {
        m_state->owned = std::make_unique<wxPaintDC>(w);
        m_state->dc = m_state->owned.get();
        m_state->dc->SetFont(w->GetFont());
    }
}

CClientDC::CClientDC(CWindow* window)
{
    if (wxWindow* w = Native(window)) {
        m_state->owned = std::make_unique<wxClientDC>(w);
        m_state->dc = m_state->owned.get();
        m_state->dc->SetFont(w->GetFont());
    }
}

} // namespace Ostra
