#pragma once
// A drawing surface of a window. This is the core the framework's own windows need: the viewport
// origin (for scrolling), filled rectangles and text; pens, brushes, regions and bitmaps grow on it.
#include <memory>

#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CWindow;
struct CDCState;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    bool IsValid() const;

    // Device coordinates of the logical origin.
    CPoint SetViewportOrg(CPoint origin);
    CPoint SetViewportOrg(int x, int y) { return SetViewportOrg(CPoint(x, y)); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    void LPtoDP(CPoint* point) const;
    void DPtoLP(CPoint* point) const;

    void FillSolidRect(const CRect& rect, COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    void TextOut(int x, int y, const TObj::CUnicodeString& text);
    CSize GetTextExtent(const TObj::CUnicodeString& text) const;

    CDCState& State() const { return *m_state; }

protected:
    std::unique_ptr<CDCState> m_state;
};

// The surface of WM_PAINT; made only inside the paint handler.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWindow* window);
};

// The client area of a window, outside painting.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWindow* window);
};

} // namespace Ostra
