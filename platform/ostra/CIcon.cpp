/*
 * Holds one picture in a heap-allocated state that moves with the icon, so a moved-from icon has
 * none and IsValid answers false for it.
 */
#include "ostra/CIcon.h"

#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDraw.h"
#include "teppaobj/CException.h"

namespace Ostra {

CIcon::CIcon() : m_state(std::make_unique<CIconState>()) {}
CIcon::~CIcon() = default;
CIcon::CIcon(CIcon&&) noexcept = default;
CIcon& CIcon::operator=(CIcon&&) noexcept = default;

bool CIcon::LoadIcon(UINT resourceId, int cx, int cy)
{
    wxImage image;
    // A failed load returns before the state is touched, so the previous picture stays.
    if (cx <= 0 || cy <= 0 || !LoadResourceImage("Icon", resourceId, image)) return false;
    if (image.GetWidth() != cx || image.GetHeight() != cy) image.Rescale(cx, cy, wxIMAGE_QUALITY_HIGH);
    m_state->image = image;
    return true;
}

bool CIcon::IsValid() const { return m_state && m_state->image.IsOk(); }

CSize CIcon::GetSize() const { return IsValid() ? CSize(m_state->image.GetWidth(), m_state->image.GetHeight()) : CSize(0, 0); }

int CIcon::GetAlpha(int x, int y) const
{
    if (!IsValid() || x < 0 || y < 0 || x >= m_state->image.GetWidth() || y >= m_state->image.GetHeight())
        TOBJ_INTERNAL_ERROR();
    // A picture without an alpha channel counts as opaque at every point inside it.
    return m_state->image.HasAlpha() ? m_state->image.GetAlpha(x, y) : 255;
}

void CIcon::DestroyIcon() { m_state->image = wxImage(); }

} // namespace Ostra
