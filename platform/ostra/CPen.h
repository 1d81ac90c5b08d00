#pragma once
// A pen: style bits (PS_ values, with the cap and join bits of geometric pens), width and colour.
// A plain value; a CDC applies it when it draws.
#include "ostra/DrawingDefs.h"

namespace Ostra {

class CPen {
public:
    CPen() = default;
    CPen(unsigned style, int width, COLORREF color) { CreatePen(style, width, color); }

    bool CreatePen(unsigned style, int width, COLORREF color)
    {
        m_style = style;
        m_width = width < 0 ? 0 : width;
        m_color = color;
        m_valid = true;
        return true;
    }
    bool IsValid() const { return m_valid; }
    unsigned GetStyle() const { return m_style; }
    // 0 draws one pixel wide, as 1 does.
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_color; }

private:
    unsigned m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
    bool m_valid = false;
};

} // namespace Ostra
