/*
 * Keeps a button's picture in step with one colour and lets the user change it. SetColor stores
 * the colour and, once the native window exists, has UpdateSwatch paint it into m_swatch and give
 * that to the button. Choose obtains a colour from the dialog, or from the stored answer function
 * if one is set, and ends in SetColor.
 */
#include "ostra/CColorButton.h"

#include <functional>
#include <vector>

#include "ostra/internal/Native.h"
#include "ostra/internal/OstraWx.h"

#include <wx/colordlg.h>

namespace Ostra {

namespace {

// Tests answer the colour dialog through this instead of the toolkit's own window, which they
// cannot drive.
std::function<bool(COLORREF&)> colorDialogAnswer;

constexpr int SwatchWidth = 24;
constexpr int SwatchHeight = 12;

} // namespace

void SetColorDialogAnswer(std::function<bool(COLORREF&)> answer) { colorDialogAnswer = std::move(answer); }

void CColorButton::SetColor(COLORREF color)
{
    // A swatch not yet drawn counts as a change, so a call made once the window exists draws it
    // even if the colour is the same as before.
    const bool changed = color != m_color || !m_swatch.IsValid();
    m_color = color;
    if (changed && GetSafeHwnd() != nullptr) UpdateSwatch();
}

void CColorButton::UpdateSwatch()
{
    // A framed rectangle of the colour; the frame keeps white and light colours visible.
    std::vector<unsigned char> rows(static_cast<size_t>(SwatchWidth) * SwatchHeight * 3);
    for (int y = 0; y < SwatchHeight; y++) {
        for (int x = 0; x < SwatchWidth; x++) {
            const bool frame = x == 0 || y == 0 || x == SwatchWidth - 1 || y == SwatchHeight - 1;
            unsigned char* p = &rows[(static_cast<size_t>(y) * SwatchWidth + x) * 3];
            p[0] = frame ? 64 : GetRValue(m_color);
            p[1] = frame ? 64 : GetGValue(m_color);
            p[2] = frame ? 64 : GetBValue(m_color);
        }
    }
    // Three bytes per pixel without row padding: 24 * 3 = 72 bytes a row.
    m_swatch.CreateFromPixels(SwatchWidth, SwatchHeight, 24, rows.data(), SwatchWidth * 3);
    SetBitmap(&m_swatch);
}

bool CColorButton::Choose()
{
    COLORREF chosen = m_color;
    if (colorDialogAnswer) {
        // `chosen` goes in as the current colour and may be overwritten; on false it is dropped
        // and m_color stays.
        if (!colorDialogAnswer(chosen)) return false;
    } else {
        wxColourData data;
        data.SetChooseFull(true);
        data.SetColour(wxColour(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
        wxWindow* self = Native(this);
        wxColourDialog dialog(self ? wxGetTopLevelParent(self) : nullptr, &data);
        if (dialog.ShowModal() != wxID_OK) return false;
        const wxColour picked = dialog.GetColourData().GetColour();
        chosen = RGB(picked.Red(), picked.Green(), picked.Blue());
    }
    SetColor(chosen);
    return true;
}

} // namespace Ostra
