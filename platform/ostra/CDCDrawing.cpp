// Pens, brushes, shapes, text layout, memory surfaces, blits and clipping of CDC.
#include <algorithm>
#include <vector>

#include "ostra/CBitmap.h"
#include "ostra/CBrush.h"
#include "ostra/CDC.h"
#include "ostra/CFont.h"
#include "ostra/CPen.h"
#include "ostra/CRgn.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include "ostra/internal/NativeDraw.h"
#include "teppaobj/CException.h"

namespace Ostra {

// Switches antialiasing off in the DC's graphics context, which gives lines and shapes their hard
// GDI edges. It has to run for each newly attached or created window DC, and again from reapply
// after a bitmap is selected. A DC without a graphics context is left unchanged.
void PrepareNativeDC(wxDC& dc)
{
    // Contexts sharing one cairo state each remember the last mode they set: set it twice so
    // that the native state is really changed.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
}

namespace {

// 8 x 8 hatch patterns, one byte a row, the high bit leftmost.
const unsigned char hatchRows[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal, top left to bottom right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

// Converts a brush at the moment of drawing. An invalid or hollow brush becomes the transparent
// one, so a shape keeps only its outline; a hatch becomes an 8 x 8 bitmap that the native DC
// repeats as a pattern.
wxBrush toWxBrush(const CBrush& b, const CDCState& s)
{
    if (!b.IsValid() || b.GetKind() == CBrush::Hollow) return *wxTRANSPARENT_BRUSH;
    if (b.GetKind() == CBrush::Solid) return wxBrush(ToWxColour(b.GetColor()));
    // The gaps of a hatch show the background colour in opaque mode and what lies below otherwise.
    wxImage image(8, 8);
    image.InitAlpha();
    const bool opaque = s.bkMode == OPAQUE;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            // Column 0 shifts the row's byte by 7 and so tests its highest bit; column 7 shifts by
            // 0 and tests the lowest.
            const bool on = (hatchRows[b.GetHatch()][y] >> (7 - x)) & 1;
            const COLORREF c = on ? b.GetColor() : s.bkColor;
            image.SetRGB(x, y, TObj::GetRValue(c), TObj::GetGValue(c), TObj::GetBValue(c));
            image.SetAlpha(x, y, on || opaque ? 255 : 0);
        }
    }
    return wxBrush(wxBitmap(image, 32));
}

// Converts a pen at the moment of drawing. Styles without a case of their own, PS_INSIDEFRAME
// among them, draw solid; the inset of an inside-frame pen comes from figureRect, not from the
// pen.
wxPen toWxPen(const CPen& p)
{
    const unsigned style = p.GetStyle() & PS_STYLE_MASK;
    if (!p.IsValid() || style == PS_NULL) return *wxTRANSPARENT_PEN;
    wxPenStyle ws = wxPENSTYLE_SOLID;
    switch (style) {
    case PS_DASH: ws = wxPENSTYLE_SHORT_DASH; break;
    case PS_DOT: ws = wxPENSTYLE_DOT; break;
    case PS_DASHDOT:
    case PS_DASHDOTDOT: ws = wxPENSTYLE_DOT_DASH; break;
    default: break;
    }
    // A width of 0 still draws a line one pixel wide.
    wxPen pen(ToWxColour(p.GetColor()), std::max(1, p.GetWidth()), ws);
    if (p.GetStyle() & PS_GEOMETRIC) {
        const unsigned cap = p.GetStyle() & PS_ENDCAP_MASK, join = p.GetStyle() & PS_JOIN_MASK;
        // Round is the zero value of both the cap and the join flags in GDI, so it can't be tested
        // as a bit and serves as the fallback here.
        pen.SetCap(cap == PS_ENDCAP_SQUARE ? wxCAP_PROJECTING : cap == PS_ENDCAP_FLAT ? wxCAP_BUTT : wxCAP_ROUND);
        pen.SetJoin(join == PS_JOIN_MITER ? wxJOIN_MITER : join == PS_JOIN_BEVEL ? wxJOIN_BEVEL : wxJOIN_ROUND);
    } else {
        // Cosmetic pens end where the line ends and leave the last point out, unless a square
        // end is asked for: a wide pen made with square caps (an inside frame of square corners)
        // reaches half its width past its end points, as a geometric one does.
        pen.SetCap((p.GetStyle() & PS_ENDCAP_MASK) == PS_ENDCAP_SQUARE && p.GetWidth() > 1 ? wxCAP_PROJECTING : wxCAP_BUTT);
        pen.SetJoin(wxJOIN_MITER);
    }
    return pen;
}

// Called before every outlined shape rather than once at selection: FillRect, FillSolidRect and
// DrawFocusRect overwrite the native pen and brush, and a hatch depends on the background mode and
// colour of the moment.
void applyPenAndBrush(CDCState& s)
{
    s.dc->SetPen(toWxPen(s.pen));
    s.dc->SetBrush(toWxBrush(s.brush, s));
}

// The rectangle a pen draws around: an inside-frame pen keeps its whole width inside `rect`.
CRect figureRect(const CDCState& s, const CRect& rect)
{
    CRect r = rect;
    const int w = s.pen.GetWidth();
    // Half the pen lies on each side of the outline, so the outline moves inwards by that half. A
    // width of 4 moves left and top by 2 and right and bottom by 1; a width of 3 moves all four
    // sides by 1.
    if ((s.pen.GetStyle() & PS_STYLE_MASK) == PS_INSIDEFRAME && w > 1) r.InflateRect(-(w / 2), -(w / 2), -((w - 1) / 2), -((w - 1) / 2));
    return r;
}

void applyClip(CDCState& s)
{
    // A native clipping region is intersected with the one already set, so the old one must go
    // first; otherwise the clip could shrink but never grow again.
    s.dc->DestroyClippingRegion();
    if (s.clip) {
        // An empty clip must hide all drawing. A single pixel at (-10, -10), off the surface, does
        // that without passing an empty region to the native DC.
        if (s.clip->IsEmpty()) s.dc->SetDeviceClippingRegion(wxRegion(-10, -10, 1, 1));
        else s.dc->SetDeviceClippingRegion(*s.clip);
    }
}

// The whole surface in device coordinates, which stands for "no clip" when a clip is first
// narrowed or its box is asked for.
wxRegion fullRegion(const CDCState& s)
{
    const wxSize size = s.dc ? s.dc->GetSize() : wxSize(0, 0);
    return wxRegion(0, 0, size.x, size.y);
}

// Gives the GDI result code of a region by counting its rectangles: none, exactly one, or several.
int regionKind(const wxRegion& r)
{
    if (r.IsEmpty()) return NULLREGION;
    int rects = 0;
    for (wxRegionIterator it(r); it; ++it) rects++;
    return rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The cast yields null for window surfaces and also when there is no DC at all, so callers need
// only test the result.
wxMemoryDC* memoryDC(const CDCState& s) { return dynamic_cast<wxMemoryDC*>(s.dc); }

// Native memory DCs lose their settings when a bitmap is selected: put ours back.
void reapply(CDCState& s)
{
    PrepareNativeDC(*s.dc);
    s.dc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    s.dc->SetDeviceOrigin(s.origin.x, s.origin.y);
    s.dc->SetTextForeground(ToWxColour(s.textColor));
    applyClip(s);
}

// The pixels of a memory DC's bitmap (device coordinates); invalid for other surfaces.
wxImage readPixels(CDCState& s, const wxRect& rect)
{
    wxMemoryDC* mem = memoryDC(s);
    if (mem == nullptr || s.bitmap == nullptr) return wxImage();
    wxBitmap& bitmap = s.bitmap->State().bitmap;
    // The bitmap is taken out of the DC while its pixels are converted and then selected again.
    // Selecting resets the native settings, so reapply must follow before anything else is drawn.
    mem->SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    mem->SelectObject(bitmap);
    reapply(s);
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    if (inside != rect) {
        // Outside the bitmap reads as black, as an empty surface would.
        wxImage part(rect.width, rect.height, true);
        // For a rectangle 4 wide starting at x = -2, the part inside the bitmap starts at 0 and is
        // 2 wide; it is pasted at 0 - (-2) = 2, leaving the first two columns black.
        if (!inside.IsEmpty()) part.Paste(image.GetSubImage(inside), inside.x - rect.x, inside.y - rect.y);
        return part;
    }
    return image.GetSubImage(rect);
}

// Must follow every change to the surface, so that `pixels` of the selected bitmap doesn't go on
// describing the earlier picture. Without a selected bitmap there is nothing to reset.
void touched(CDCState& s)
{
    if (s.bitmap) s.bitmap->State().pixels.reset();
}

// Removes the mnemonic marks that DrawText would otherwise show: "&Save && Exit" becomes "Save &
// Exit". A lone ampersand at the very end is dropped.
wxString withoutPrefix(const wxString& text)
{
    wxString out;
    for (size_t i = 0; i < text.length(); i++) {
        if (text[i] == '&') {
            if (i + 1 < text.length() && text[i + 1] == '&') out += '&';
            if (i + 1 < text.length()) i++;
            if (i < text.length() && text[i] != '&') out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// Splits text into the lines that DrawText measures and draws, using the font now set in `dc`.
// DT_SINGLELINE keeps the text whole, line feeds included; otherwise each line feed starts a new
// line, and DT_WORDBREAK also wraps at spaces.
std::vector<wxString> layoutLines(wxDC& dc, const wxString& text, UINT format, int width)
{
    std::vector<wxString> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(text);
        return lines;
    }
    for (const wxString& para : wxSplit(text, '\n', '\0')) {
        if (!(format & DT_WORDBREAK) || dc.GetTextExtent(para).x <= width) {
            lines.push_back(para);
            continue;
        }
        wxString line;
        for (const wxString& word : wxSplit(para, ' ', '\0')) {
            const wxString candidate = line.empty() ? word : line + " " + word;
            // Words are added while the line still fits: if "one two" fits and "one two three"
            // doesn't, "one two" is stored and "three" starts the next line. The test for an empty
            // line lets a word wider than the rectangle stand alone, unsplit, instead of storing
            // an empty line before it.
            if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// Breaks the link between DC and bitmap on both sides, which lets the bitmap be selected
// elsewhere. The CBitmap must still exist, since its state is written here; the CDC destructor
// relies on this too. A second call finds no bitmap and returns.
void CDCReleaseBitmap(CDC& dc)
{
    CDCState& s = dc.State();
    if (s.bitmap == nullptr) return;
    if (wxMemoryDC* mem = memoryDC(s)) mem->SelectObject(wxNullBitmap);
    s.bitmap->State().selectedInto = nullptr;
    s.bitmap->State().pixels.reset();
    s.bitmap = nullptr;
}

// The argument is ignored. The new native DC has no bitmap, so one must be selected before there
// is anything to draw on.
bool CDC::CreateCompatibleDC(CDC*)
{
    m_state->owned = std::make_unique<wxMemoryDC>();
    m_state->dc = m_state->owned.get();
    m_state->bitmap = nullptr;
    return true;
}

// Works on memory DCs only, and a bitmap can be in one DC at a time, which `selectedInto` records.
// Null or an invalid bitmap just takes out the current one.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = m_state->bitmap;
    wxMemoryDC* mem = memoryDC(*m_state);
    TOBJ_PRESUME(mem != nullptr);
    // The old link is cleared before the new bitmap is checked, so selecting the same bitmap again
    // passes the check that it is in no DC.
    if (old) old->State().selectedInto = nullptr;
    mem->SelectObject(wxNullBitmap);
    m_state->bitmap = nullptr;
    if (bitmap && bitmap->IsValid()) {
        TOBJ_PRESUME(bitmap->State().selectedInto == nullptr);
        bitmap->State().selectedInto = this;
        bitmap->State().pixels.reset();
        mem->SelectObject(bitmap->State().bitmap);
        m_state->bitmap = bitmap;
        reapply(*m_state);
    }
    return old;
}

// `penObject` is what the next selection returns, while drawing reads `pen`. Null brings back the
// initial pen, solid black and one pixel wide. Brushes work the same way, with white as the
// initial one.
CPen* CDC::SelectObject(CPen* pen)
{
    CPen* old = m_state->penObject;
    m_state->penObject = pen;
    m_state->pen = pen ? *pen : CPen(PS_SOLID, 1, 0);
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* old = m_state->brushObject;
    m_state->brushObject = brush;
    m_state->brush = brush ? *brush : CBrush(RGB(255, 255, 255));
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = m_state->fontObject;
    if (!IsValid()) return old;
    // A null `old` means that no CFont is selected, so the native font is saved now, before it is
    // replaced; a later null or invalid font puts it back.
    if (old == nullptr) m_state->initialFont = m_state->dc->GetFont();
    m_state->fontObject = font;
    m_state->dc->SetFont(font && font->IsValid() ? font->State().font : m_state->initialFont);
    return old;
}

void CDC::SelectStockObject(int object)
{
    switch (object) {
    case WHITE_BRUSH: m_state->brush.CreateSolidBrush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: m_state->brush.CreateSolidBrush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: m_state->brush.CreateSolidBrush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: m_state->brush.CreateSolidBrush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: m_state->brush.CreateSolidBrush(0); break;
    case NULL_BRUSH: m_state->brush.CreateHollowBrush(); break;
    case WHITE_PEN: m_state->pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: m_state->pen.CreatePen(PS_SOLID, 1, 0); break;
    case NULL_PEN: m_state->pen.CreatePen(PS_NULL, 0, 0); break;
    default: return;
    }
    // The stock constants number the brushes (0 to 5) before the pens (6 to 8), so one comparison
    // tells which kind was set. Clearing the pointer makes the next SelectObject return null
    // instead of an object that is no longer in use. An unknown constant has already returned and
    // changes nothing.
    if (object >= WHITE_PEN) m_state->penObject = nullptr;
    else m_state->brushObject = nullptr;
}

COLORREF CDC::GetTextColor() const { return m_state->textColor; }

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF old = m_state->bkColor;
    m_state->bkColor = color;
    return old;
}

COLORREF CDC::GetBkColor() const { return m_state->bkColor; }

// Any value but the two modes is ignored, yet the current mode is still returned.
int CDC::SetBkMode(int mode)
{
    const int old = m_state->bkMode;
    if (mode == TRANSPARENT || mode == OPAQUE) m_state->bkMode = mode;
    return old;
}

int CDC::GetBkMode() const { return m_state->bkMode; }

UINT CDC::SetTextAlign(UINT flags)
{
    const UINT old = m_state->textAlign;
    m_state->textAlign = flags;
    return old;
}

int CDC::GetTextHeight() const { return IsValid() ? m_state->dc->GetCharHeight() : 0; }

// Strips the prefixes, lays out the lines, then either measures or draws them. The height returned
// is the line height times the number of lines, even where clipping hides some of them.
int CDC::DrawText(const TObj::CUnicodeString& text, CRect* rect, UINT format)
{
    if (!IsValid() || rect == nullptr) return 0;
    wxDC& dc = *m_state->dc;
    const wxString shown = (format & DT_NOPREFIX) ? ToWx(text) : withoutPrefix(ToWx(text));
    const int lineHeight = dc.GetCharHeight();
    std::vector<wxString> lines = layoutLines(dc, shown, format, rect->Width());
    const int height = lineHeight * static_cast<int>(lines.size());
    // Measuring ends here, before clip, colours or surface are touched. The width becomes that of
    // the widest line, which may be less than the width passed in for wrapping.
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const wxString& l : lines) width = std::max(width, dc.GetTextExtent(l).x);
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    // IntersectClipRect replaces the stored clip, so the earlier one is kept and put back after
    // the last line; otherwise each call would narrow all later drawing.
    const auto oldClip = m_state->clip;
    if (!(format & DT_NOCLIP)) IntersectClipRect(*rect);
    dc.SetTextForeground(ToWxColour(m_state->textColor));
    dc.SetTextBackground(ToWxColour(m_state->bkColor));
    dc.SetBackgroundMode(m_state->bkMode == OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single-line text only. With a top of 10, a height of 40
        // and a line height of 16, the text starts at 10 + (40 - 16) / 2 = 22.
        if (format & DT_VCENTER) y = rect->top + (rect->Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    for (wxString line : lines) {
        int width = dc.GetTextExtent(line).x;
        if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) && width > rect->Width()) {
            line = wxControl::Ellipsize(line, dc, (format & DT_PATH_ELLIPSIS) ? wxELLIPSIZE_MIDDLE : wxELLIPSIZE_END,
                std::max(0, rect->Width()), wxELLIPSIZE_FLAGS_NONE);
            // The shortened line is measured again, because centring and right alignment below
            // need its new width.
            width = dc.GetTextExtent(line).x;
        }
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->Width() - width) / 2;
        else if (format & DT_RIGHT) x = rect->right - width;
        dc.DrawText(line, x, y);
        y += lineHeight;
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (!(format & DT_NOCLIP)) {
        m_state->clip = oldClip;
        applyClip(*m_state);
    }
    touched(*m_state);
    return height;
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_state->current;
    m_state->current = CPoint(x, y);
    return old;
}

// Draws from the current position and then moves it to the end point, so successive calls join up.
// A failed call leaves the position where it was. Polyline neither uses nor moves it.
bool CDC::LineTo(int x, int y)
{
    if (!IsValid()) return false;
    applyPenAndBrush(*m_state);
    m_state->dc->DrawLine(m_state->current.x, m_state->current.y, x, y);
    m_state->current = CPoint(x, y);
    touched(*m_state);
    return true;
}

bool CDC::Polyline(const CPoint* points, int count)
{
    if (!IsValid() || points == nullptr || count < 2) return false;
    applyPenAndBrush(*m_state);
    std::vector<wxPoint> p;
    for (int i = 0; i < count; i++) p.emplace_back(points[i].x, points[i].y);
    m_state->dc->DrawLines(static_cast<int>(p.size()), p.data());
    touched(*m_state);
    return true;
}

// The outline is closed from the last point to the first. Under the odd-even rule, areas that the
// outline encloses twice stay unfilled.
bool CDC::Polygon(const CPoint* points, int count)
{
    if (!IsValid() || points == nullptr || count < 2) return false;
    applyPenAndBrush(*m_state);
    std::vector<wxPoint> p;
    for (int i = 0; i < count; i++) p.emplace_back(points[i].x, points[i].y);
    m_state->dc->DrawPolygon(static_cast<int>(p.size()), p.data(), 0, 0, wxODDEVEN_RULE);
    touched(*m_state);
    return true;
}

bool CDC::Rectangle(const CRect& rect)
{
    if (!IsValid()) return false;
    applyPenAndBrush(*m_state);
    m_state->dc->DrawRectangle(ToWx(figureRect(*m_state, rect)));
    touched(*m_state);
    return true;
}

bool CDC::Ellipse(const CRect& rect)
{
    if (!IsValid()) return false;
    applyPenAndBrush(*m_state);
    m_state->dc->DrawEllipse(ToWx(figureRect(*m_state, rect)));
    touched(*m_state);
    return true;
}

void CDC::FillRect(const CRect& rect, const CBrush* brush)
{
    if (!IsValid() || brush == nullptr) return;
    // Without the transparent pen the native rectangle would also get an outline in whichever pen
    // was last set.
    m_state->dc->SetPen(*wxTRANSPARENT_PEN);
    m_state->dc->SetBrush(toWxBrush(*brush, *m_state));
    m_state->dc->DrawRectangle(ToWx(rect));
    touched(*m_state);
}

// Builds the frame from four strips one pixel thick. Right and bottom are exclusive, so the far
// strips start at right - 1 and bottom - 1.
void CDC::FrameRect(const CRect& rect, const CBrush* brush)
{
    if (!IsValid() || brush == nullptr || rect.IsRectEmpty()) return;
    FillRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), brush);
    FillRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), brush);
    FillRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), brush);
    FillRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), brush);
}

// The first two strips stop one pixel short, leaving the top right and bottom left corners to
// `bottomRight`. For a 10 x 10 rectangle at 0, the top strip covers x 0 to 8 and the right one x 9
// over the full height.
void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(CRect(rect.left, rect.top, rect.right - 1, rect.top + 1), topLeft);
    FillSolidRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom - 1), topLeft);
    FillSolidRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), bottomRight);
    FillSolidRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), bottomRight);
    touched(*m_state);
}

void CDC::DrawFocusRect(const CRect& rect)
{
    if (!IsValid()) return;
    // A dotted frame; callers redraw the picture to remove it rather than drawing it twice.
    wxPen pen(*wxBLACK, 1, wxPENSTYLE_DOT);
    pen.SetCap(wxCAP_BUTT);
    m_state->dc->SetPen(pen);
    m_state->dc->SetBrush(*wxTRANSPARENT_BRUSH);
    m_state->dc->DrawRectangle(ToWx(rect));
    touched(*m_state);
}

bool CDC::FillRgn(const CRgn* region, const CBrush* brush)
{
    if (!IsValid() || region == nullptr || brush == nullptr) return false;
    // The region's rectangles go to FillRect as logical coordinates, so the viewport origin shifts
    // them, unlike the device coordinates of SelectClipRgn.
    for (wxRegionIterator it(region->State().region); it; ++it) FillRect(FromWx(it.GetRect()), brush);
    return true;
}

bool CDC::FrameRgn(const CRgn* region, const CBrush* brush, int width, int height)
{
    if (!IsValid() || region == nullptr || brush == nullptr) return false;
    // The frame is the region less the region shrunk by the frame's width and height: a pixel
    // stays inside only when its neighbours that far away are all inside.
    const wxRegion& r = region->State().region;
    wxRegion inner = r;
    // For a row covering x 0 to 9 and a width of 2, the copies cover -2 to 7 and 2 to 11. What all
    // share is 2 to 7, so the frame gets 0, 1, 8 and 9.
    for (int dx : {-width, width}) {
        wxRegion moved = r;
        moved.Offset(dx, 0);
        inner.Intersect(moved);
    }
    for (int dy : {-height, height}) {
        wxRegion moved = r;
        moved.Offset(0, dy);
        inner.Intersect(moved);
    }
    wxRegion frame = r;
    frame.Subtract(inner);
    for (wxRegionIterator it(frame); it; ++it) FillRect(FromWx(it.GetRect()), brush);
    return true;
}

// Returns the colour asked for, even when nothing was drawn because the DC is invalid or the pixel
// is clipped.
COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    FillSolidRect(CRect(x, y, x + 1, y + 1), color);
    return color;
}

// Adds the origin because readPixels works in device coordinates. Each call converts the entire
// bitmap, which makes loops over many pixels slow. A point outside the bitmap reads as black, not
// CLR_INVALID.
COLORREF CDC::GetPixel(int x, int y) const
{
    if (!IsValid()) return CLR_INVALID;
    const wxImage image = readPixels(*m_state, wxRect(x + m_state->origin.x, y + m_state->origin.y, 1, 1));
    if (!image.IsOk()) return CLR_INVALID;
    return RGB(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

// SRCCOPY goes straight to the native blit, so its source may be any valid surface. The other
// operations are computed byte by byte on copies of the pixels and the result is drawn as a
// bitmap, which lets source and destination overlap in the same DC.
bool CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop)
{
    if (!IsValid() || width <= 0 || height <= 0) return false;
    // PATCOPY, BLACKNESS and WHITENESS take no source, so `source` may be null for them. An
    // unknown operation counts as needing one.
    const bool needsSource = rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS;
    const bool needsDest = rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT || rop == MERGEPAINT;
    if (needsSource && (source == nullptr || !source->IsValid())) return false;
    if (rop == SRCCOPY) {
        m_state->dc->Blit(x, y, width, height, source->m_state->dc, sourceX, sourceY);
        touched(*m_state);
        return true;
    }
    wxImage src, dst;
    if (needsSource) {
        src = readPixels(*source->m_state,
            wxRect(sourceX + source->m_state->origin.x, sourceY + source->m_state->origin.y, width, height));
        if (!src.IsOk()) return false;
    }
    if (needsDest) {
        dst = readPixels(*m_state, wxRect(x + m_state->origin.x, y + m_state->origin.y, width, height));
        if (!dst.IsOk()) return false;
    }
    const COLORREF b = m_state->brush.GetColor();
    const unsigned char brush[3] = {static_cast<unsigned char>(TObj::GetRValue(b)),
        static_cast<unsigned char>(TObj::GetGValue(b)), static_cast<unsigned char>(TObj::GetBValue(b))};
    wxImage out(width, height);
    unsigned char* o = out.GetData();
    const unsigned char* s = src.IsOk() ? src.GetData() : nullptr;
    const unsigned char* d = dst.IsOk() ? dst.GetData() : nullptr;
    for (int i = 0; i < width * height * 3; i++) {
        // Image data holds red, green and blue in turn, so i % 3 picks the brush's matching
        // channel. An operand that was not read counts as 0; the operations that use it have made
        // sure above that it was.
        const unsigned char sv = s ? s[i] : 0, dv = d ? d[i] : 0, pv = brush[i % 3];
        unsigned char v = 0;
        switch (rop) {
        case SRCAND: v = sv & dv; break;
        case SRCPAINT: v = sv | dv; break;
        case SRCINVERT: v = sv ^ dv; break;
        // The complement is computed as an int, so the cast cuts it back to a byte: 15 gives -16
        // and then 240.
        case NOTSRCCOPY: v = static_cast<unsigned char>(~sv); break;
        case MERGEPAINT: v = static_cast<unsigned char>(~sv) | dv; break;
        case MERGECOPY: v = sv & pv; break;
        case PATCOPY: v = pv; break;
        case BLACKNESS: v = 0; break;
        case WHITENESS: v = 255; break;
        // An unknown operation leaves at the first byte, before anything has been drawn.
        default: return false;
        }
        o[i] = v;
    }
    m_state->dc->DrawBitmap(wxBitmap(out, 24), x, y);
    touched(*m_state);
    return true;
}

// A bitmap that already has the size of the rectangle is drawn directly; only a different size
// pays for the conversion to an image and the scaling. Transparency is respected either way.
void CDC::DrawBitmap(const CBitmap& bitmap, const CRect& rect)
{
    if (!IsValid() || !bitmap.IsValid() || rect.IsRectEmpty()) return;
    const wxBitmap& b = bitmap.State().bitmap;
    if (b.GetWidth() == rect.Width() && b.GetHeight() == rect.Height()) {
        m_state->dc->DrawBitmap(b, rect.left, rect.top, true);
    } else {
        wxImage image = b.ConvertToImage().Scale(rect.Width(), rect.Height(), wxIMAGE_QUALITY_NORMAL);
        m_state->dc->DrawBitmap(wxBitmap(image), rect.left, rect.top, true);
    }
    touched(*m_state);
}

// The stored clip is in device coordinates, so the logical rectangle is shifted by the origin
// first: with an origin of (0, -50), y 60 to 80 becomes 10 to 30. Moving the origin later doesn't
// move the clip. With no clip set, the whole surface is the starting point.
int CDC::IntersectClipRect(const CRect& rect)
{
    if (!IsValid()) return RGN_ERROR;
    wxRegion r = m_state->clip ? *m_state->clip : fullRegion(*m_state);
    CRect device = rect;
    device.OffsetRect(m_state->origin.x, m_state->origin.y);
    r.Intersect(ToWx(device));
    m_state->clip = r;
    applyClip(*m_state);
    return regionKind(r);
}

// Cuts a hole in the stored clip, shifted to device coordinates as in IntersectClipRect. The
// result often consists of several rectangles and is then reported as COMPLEXREGION.
int CDC::ExcludeClipRect(const CRect& rect)
{
    if (!IsValid()) return RGN_ERROR;
    wxRegion r = m_state->clip ? *m_state->clip : fullRegion(*m_state);
    CRect device = rect;
    device.OffsetRect(m_state->origin.x, m_state->origin.y);
    r.Subtract(ToWx(device));
    m_state->clip = r;
    applyClip(*m_state);
    return regionKind(r);
}

// Replaces the clip instead of narrowing it, so it can also widen what is visible.
int CDC::SelectClipRgn(const CRgn* region)
{
    if (!IsValid()) return RGN_ERROR;
    if (region == nullptr) {
        m_state->clip.reset();
        applyClip(*m_state);
        return SIMPLEREGION;
    }
    // The region is in device coordinates, as natively.
    m_state->clip = region->State().region;
    applyClip(*m_state);
    return regionKind(*m_state->clip);
}

// Shifts the box back by the origin, so the caller gets logical coordinates that can be compared
// with what it draws. Without a clip this is the whole surface. `rect` may be null when only the
// kind of region matters.
int CDC::GetClipBox(CRect* rect) const
{
    if (!IsValid()) return RGN_ERROR;
    const wxRegion r = m_state->clip ? *m_state->clip : fullRegion(*m_state);
    CRect box = FromWx(r.GetBox());
    box.OffsetRect(-m_state->origin.x, -m_state->origin.y);
    if (rect) *rect = box;
    return regionKind(r);
}

} // namespace Ostra
