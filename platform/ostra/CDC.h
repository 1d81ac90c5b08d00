#pragma once
// A drawing surface of a window or of a bitmap (a memory DC): the viewport origin (for
// scrolling), pens, brushes, regions, text, shapes, bitmaps and blits, clipping. Drawing is
// aliased, as Windows GDI draws; CGraphics draws smoothly.
#include <memory>

#include "ostra/DrawingDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CBitmap;
class CBrush;
class CFont;
class CPen;
class CRgn;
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

    // A memory surface; a bitmap selected into it is drawn on.
    bool CreateCompatibleDC(CDC* dc);
    // Each returns the object selected before (null for the initial one).
    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    // Text is drawn and measured in the font; null (or the initial font) is the window's own.
    CFont* SelectObject(CFont* font);
    // WHITE_BRUSH .. NULL_PEN.
    void SelectStockObject(int object);

    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    // TRANSPARENT or OPAQUE: whether text and hatch gaps get the background colour.
    int SetBkMode(int mode);
    int GetBkMode() const;
    // TA_ flags for TextOut.
    UINT SetTextAlign(UINT flags);
    // Draws text in a rectangle (DT_ flags); returns the height of the text. With DT_CALCRECT only
    // measures: the rectangle's right and bottom become the text's extent.
    int DrawText(const TObj::CUnicodeString& text, CRect* rect, UINT format);
    int GetTextHeight() const;

    // Lines and shapes with the selected pen, filled with the selected brush.
    CPoint MoveTo(int x, int y);
    bool LineTo(int x, int y);
    bool Polyline(const CPoint* points, int count);
    bool Polygon(const CPoint* points, int count);
    bool Rectangle(const CRect& rect);
    bool Ellipse(const CRect& rect);
    void FillRect(const CRect& rect, const CBrush* brush);
    void FrameRect(const CRect& rect, const CBrush* brush);
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const CRect& rect);
    bool FillRgn(const CRgn* region, const CBrush* brush);
    bool FrameRgn(const CRgn* region, const CBrush* brush, int width, int height);
    COLORREF SetPixel(int x, int y, COLORREF color);
    // Reads a pixel of a memory DC; CLR_INVALID for other surfaces.
    COLORREF GetPixel(int x, int y) const;

    // Copies (or combines, by the raster operation) a rectangle of `source` here. Combinations
    // other than SRCCOPY read the pixels of both surfaces and need memory DCs; the brush of
    // MERGECOPY and PATCOPY is this DC's.
    bool BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
    // Draws a bitmap, stretched to the rectangle.
    void DrawBitmap(const CBitmap& bitmap, const CRect& rect);

    // Clipping, in logical coordinates. SelectClipRgn(null) removes it.
    int IntersectClipRect(const CRect& rect);
    int ExcludeClipRect(const CRect& rect);
    int SelectClipRgn(const CRgn* region);
    int GetClipBox(CRect* rect) const;

    CDCState& State() const { return *m_state; }

protected:
    std::unique_ptr<CDCState> m_state;
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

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
