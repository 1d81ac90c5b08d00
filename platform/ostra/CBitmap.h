#pragma once
// A bitmap: made empty at a size, loaded from the resource module, or drawn into through a
// memory CDC. Pixels can be read while the bitmap is not selected into a CDC.
#include <memory>

#include "ostra/DrawingDefs.h"

namespace Ostra {

class CDC;
struct CBitmapState;

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // A 24-bit bitmap of the size, white.
    bool CreateBitmap(int width, int height);
    bool CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A bitmap of pixel rows, top row first, each `stride` bytes: 1 bit a pixel (most significant
    // first, a set bit black), 8 (grey), 24 (red, green, blue) or 32 (red, green, blue, unused).
    bool CreateFromPixels(int width, int height, int bitsPerPixel, const unsigned char* rows, int stride);
    // A bitmap resource; LoadAlphaBitmap keeps its alpha channel.
    bool LoadBitmap(UINT resourceId);
    bool LoadAlphaBitmap(UINT resourceId);
    bool IsValid() const;
    bool HasAlpha() const;
    CSize GetSize() const;
    void DeleteObject();

    // Pixel access; not while the bitmap is selected into a CDC (an internal error then).
    COLORREF GetPixel(int x, int y) const;
    // The alpha of a pixel, 255 for a bitmap without alpha.
    int GetAlpha(int x, int y) const;

    CBitmapState& State() const { return *m_state; }

private:
    std::unique_ptr<CBitmapState> m_state;
};

} // namespace Ostra
