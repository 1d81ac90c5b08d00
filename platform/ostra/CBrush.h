#pragma once
// A brush: solid, hatched (HS_ values) or hollow. A plain value; a CDC applies it when it fills.
#include "ostra/DrawingDefs.h"

namespace Ostra {

class CBrush {
public:
    enum TKind { Solid, Hatch, Hollow };

    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }

    bool CreateSolidBrush(COLORREF color) { return set(Solid, 0, color); }
    bool CreateHatchBrush(int hatch, COLORREF color)
    {
        return hatch >= HS_HORIZONTAL && hatch <= HS_DIAGCROSS && set(Hatch, hatch, color);
    }
    // A brush that fills nothing (NULL_BRUSH).
    bool CreateHollowBrush() { return set(Hollow, 0, 0); }
    bool IsValid() const { return m_valid; }
    TKind GetKind() const { return m_kind; }
    int GetHatch() const { return m_hatch; }
    COLORREF GetColor() const { return m_color; }

private:
    bool set(TKind kind, int hatch, COLORREF color)
    {
        m_kind = kind;
        m_hatch = hatch;
        m_color = color;
        m_valid = true;
        return true;
    }
    TKind m_kind = Solid;
    int m_hatch = 0;
    COLORREF m_color = RGB(255, 255, 255);
    bool m_valid = false;
};

} // namespace Ostra
