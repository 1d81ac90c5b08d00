/*
 * Creates, loads and reads bitmaps held as a wxBitmap in a shared state object. Each way of
 * filling one builds a wxImage first and converts it to a fixed depth, 24 bits or 32 with alpha.
 * Reading goes through an image copy made on the first read and kept, so whatever replaces the
 * bitmap here also drops that copy. Replacing, deleting and reading all presume that the bitmap is
 * not selected into a CDC.
 */
#include "ostra/CBitmap.h"

#include "ostra/CDC.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDraw.h"
#include "teppaobj/CException.h"

namespace Ostra {

CBitmap::CBitmap() : m_state(std::make_unique<CBitmapState>()) {}

CBitmap::~CBitmap()
{
    // A bitmap destroyed while selected leaves the DC without one, as it would natively.
    if (m_state->selectedInto) m_state->selectedInto->SelectObject(static_cast<CBitmap*>(nullptr));
}

bool CBitmap::CreateBitmap(int width, int height)
{
    TOBJ_PRESUME(m_state->selectedInto == nullptr);
    // An empty or negative size fails before anything is touched, so the earlier bitmap stays.
    if (width <= 0 || height <= 0) return false;
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    m_state->bitmap = wxBitmap(image, 24);
    m_state->pixels.reset();
    return m_state->bitmap.IsOk();
}

bool CBitmap::CreateFromPixels(int width, int height, int bitsPerPixel, const unsigned char* rows, int stride)
{
    TOBJ_PRESUME(m_state->selectedInto == nullptr && rows);
    if (width <= 0 || height <= 0) return false;
    // The image is left uncleared because the loop writes each of its pixels.
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; y++) {
        // Widened before multiplying, so the offset of a late row in a large image does not
        // overflow an int.
        const unsigned char* row = rows + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; x++, out += 3) {
            switch (bitsPerPixel) {
            // For x = 10 this tests byte 1 with mask 0x80 >> 2 = 0x20; a set bit gives 0 (black),
            // a clear one 255.
            case 1: out[0] = out[1] = out[2] = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255; break;
            case 8: out[0] = out[1] = out[2] = row[x]; break;
            case 24: out[0] = row[3 * x], out[1] = row[3 * x + 1], out[2] = row[3 * x + 2]; break;
            case 32: out[0] = row[4 * x], out[1] = row[4 * x + 1], out[2] = row[4 * x + 2]; break;
            default: TOBJ_INTERNAL_ERROR();
            }
        }
    }
    m_state->bitmap = wxBitmap(image, 24);
    m_state->pixels.reset();
    return m_state->bitmap.IsOk();
}

// The CDC is ignored: the result is the same white 24-bit bitmap whatever the device.
bool CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) { return CreateBitmap(width, height); }

bool CBitmap::LoadBitmap(UINT resourceId)
{
    TOBJ_PRESUME(m_state->selectedInto == nullptr);
    wxImage image;
    if (!LoadResourceImage("Bitmap", resourceId, image)) return false;
    // Alpha is dropped before the conversion, so HasAlpha does not depend on what the resource
    // held.
    if (image.HasAlpha()) image.ClearAlpha();
    m_state->bitmap = wxBitmap(image, 24);
    m_state->pixels.reset();
    return m_state->bitmap.IsOk();
}

bool CBitmap::LoadAlphaBitmap(UINT resourceId)
{
    TOBJ_PRESUME(m_state->selectedInto == nullptr);
    wxImage image;
    if (!LoadResourceImage("Bitmap", resourceId, image)) return false;
    // An image without alpha is given a channel, so that the 32-bit bitmap has defined alpha
    // values.
    if (!image.HasAlpha()) image.InitAlpha();
    m_state->bitmap = wxBitmap(image, 32);
    m_state->pixels.reset();
    return m_state->bitmap.IsOk();
}

bool CBitmap::IsValid() const { return m_state->bitmap.IsOk(); }
bool CBitmap::HasAlpha() const { return IsValid() && m_state->bitmap.HasAlpha(); }

CSize CBitmap::GetSize() const
{
    return IsValid() ? CSize(m_state->bitmap.GetWidth(), m_state->bitmap.GetHeight()) : CSize();
}

void CBitmap::DeleteObject()
{
    TOBJ_PRESUME(m_state->selectedInto == nullptr);
    m_state->bitmap = wxBitmap();
    m_state->pixels.reset();
}

namespace {
const wxImage& pixels(const CBitmapState& s)
{
    TOBJ_PRESUME(s.selectedInto == nullptr && s.bitmap.IsOk());
    if (!s.pixels) s.pixels = s.bitmap.ConvertToImage();
    return *s.pixels;
}
} // namespace

COLORREF CBitmap::GetPixel(int x, int y) const
{
    const wxImage& image = pixels(*m_state);
    // Checked after the image is fetched, so an invalid bitmap is an internal error even for
    // coordinates outside it.
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return 0xFFFFFFFF;
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

int CBitmap::GetAlpha(int x, int y) const
{
    const wxImage& image = pixels(*m_state);
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return 0;
    return image.HasAlpha() ? image.GetAlpha(x, y) : 255;
}

} // namespace Ostra
