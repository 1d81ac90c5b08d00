#pragma once
#include <memory>
#include <optional>

#include "ostra/CBrush.h"
#include "ostra/CDC.h"
#include "ostra/CPen.h"
#include "ostra/internal/OstraWxMore.h"

namespace Ostra {

class CBitmap;

struct CDCState {
    wxDC* dc = nullptr;
    std::unique_ptr<wxDC> owned;
    CPoint origin;
    COLORREF textColor = 0;
    // Selected objects: copies of the values, and the objects handed back by SelectObject.
    CPen pen{PS_SOLID, 1, 0};
    CBrush brush{RGB(255, 255, 255)};
    CPen* penObject = nullptr;
    CBrush* brushObject = nullptr;
    CFont* fontObject = nullptr;
    wxFont initialFont;              // the font before the first SelectObject of a font
    CBitmap* bitmap = nullptr;       // memory DCs
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    unsigned textAlign = TA_LEFT | TA_TOP;
    CPoint current;                  // MoveTo/LineTo position
    std::optional<wxRegion> clip;    // device coordinates; none: no clipping
};

// Lets a CDC draw on a device context the native side owns (erasing, printing).
void AttachDC(CDC& dc, wxDC* native);
// Drawing is aliased, as the studio's pixel-exact feedback expects.
void PrepareNativeDC(wxDC& dc);
// Unselects a memory DC's bitmap.
void CDCReleaseBitmap(CDC& dc);

} // namespace Ostra
