/*
 * Wraps a toolkit font held in a separate state object, so that the header needs no toolkit types.
 * Each Create method replaces the font held before and reports whether the new one is usable.
 */
#include "ostra/CFont.h"

#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDraw.h"

namespace Ostra {

CFont::CFont() : m_state(std::make_unique<CFontState>()) {}
CFont::~CFont() = default;

bool CFont::CreateDefaultGuiFont()
{
    m_state->font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    return IsValid();
}

bool CFont::CreateWeightCopy(const CFont& font, int weight)
{
    if (!font.IsValid()) return false;
    // The weight is set on a copy, which leaves the source font unchanged and lets an object make
    // a weight copy of itself.
    wxFont copy = font.State().font;
    copy.SetNumericWeight(weight);
    m_state->font = copy;
    return IsValid();
}

bool CFont::CreatePointFont(const TObj::CUnicodeString& face, int points, int weight, bool italic)
{
    if (points <= 0) return false;
    // Starting from the GUI font supplies the face when none is given.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (!face.IsEmpty()) font.SetFaceName(ToWx(face));
    font.SetPointSize(points);
    font.SetNumericWeight(weight);
    font.SetStyle(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    m_state->font = font;
    return IsValid();
}

bool CFont::IsValid() const { return m_state->font.IsOk(); }

int CFont::GetWeight() const { return IsValid() ? m_state->font.GetNumericWeight() : 0; }

int CFont::GetPointSize() const { return IsValid() ? m_state->font.GetPointSize() : 0; }

void CFont::DeleteObject() { m_state->font = wxFont(); }

} // namespace Ostra
