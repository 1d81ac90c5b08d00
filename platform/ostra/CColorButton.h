#pragma once
// A push button that shows a colour as a swatch beside its text and lets the user pick another
// one in the toolkit's colour dialog. The parent hears of the click as usual (BN_CLICKED) and
// calls Choose from its handler, so it decides what a picked colour changes.
#include "ostra/CBitmap.h"
#include "ostra/Controls.h"

namespace Ostra {

class CColorButton : public CButton {
public:
    COLORREF GetColor() const { return m_color; }
    // Shows `color` in the swatch.
    void SetColor(COLORREF color);
    // Opens the colour dialog over the button's top-level window, starting at the shown colour.
    // True when the user chose a colour (it is shown then); false when the dialog was cancelled.
    bool Choose();

private:
    void UpdateSwatch();

    COLORREF m_color = 0;
    CBitmap m_swatch;
};

} // namespace Ostra
