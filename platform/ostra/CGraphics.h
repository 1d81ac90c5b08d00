#pragma once
// Anti-aliased drawing over a CDC: lines with alpha and fractional widths, arrow heads, ellipses,
// rotated text. Made on the stack for one paint, like the DC it draws on.
#include <memory>

#include "ostra/DrawingDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CDC;
struct CGraphicsState;

// A colour with alpha (255 opaque).
struct CColor {
    BYTE a = 255, r = 0, g = 0, b = 0;
    static CColor FromCOLORREF(COLORREF c, BYTE alpha = 255)
    {
        return CColor{alpha, static_cast<BYTE>(GetRValue(c)), static_cast<BYTE>(GetGValue(c)), static_cast<BYTE>(GetBValue(c))};
    }
};

class CGraphics {
public:
    enum TLineCap { CapFlat, CapRound, CapSquare, CapArrow };

    explicit CGraphics(CDC& dc);
    ~CGraphics();
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

    bool IsValid() const;
    // An arrow cap draws a filled head of `arrowSize` length at that end.
    void DrawLine(const CColor& color, double width, double x1, double y1, double x2, double y2,
        TLineCap startCap = CapFlat, TLineCap endCap = CapFlat, double arrowSize = 8);
    void DrawRectangle(const CColor& color, double width, double x, double y, double w, double h);
    void FillRectangle(const CColor& color, double x, double y, double w, double h);
    void DrawEllipse(const CColor& color, double width, double x, double y, double w, double h);
    void FillEllipse(const CColor& color, double x, double y, double w, double h);
    // Text whose top left corner is at (x, y), turned by `angle` degrees counter-clockwise.
    void DrawString(const TObj::CUnicodeString& text, double x, double y, const CColor& color, double angle = 0,
        int pointSize = 0);

private:
    std::unique_ptr<CGraphicsState> m_state;
};

} // namespace Ostra
