#pragma once
// A plain counted bitmap handed across the image interfaces (rendered pages, rendered pieces,
// pixels of an image). Rows run top to bottom; each row starts on a 4-byte boundary.
//   1 bit per pixel:  most significant bit first; a set bit is black (ink).
//   8 bits per pixel: grey, 0 black to 255 white.
//   24 bits per pixel: red, green, blue bytes.
//   32 bits per pixel: red, green, blue and an unused byte.
#include <cstdint>
#include <cstring>
#include <vector>

#include "teppaobj/IObject.h"

namespace Image {

class CBitmap : public virtual TObj::IObject {
public:
    // An empty bitmap is 0 x 0; Create gives it a size and white pixels.
    CBitmap() = default;
    CBitmap(int width, int height, int bitsPerPixel) { Create(width, height, bitsPerPixel); }

    void Create(int width, int height, int bitsPerPixel)
    {
        if (width < 0 || height < 0 || (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
            TObj::GenerateInternalError(__FILE__, __LINE__);
        // A row must be addressable with an int stride.
        const int64_t stride = ((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32) * 4;
        if (stride > INT32_MAX)
            TObj::GenerateInternalError(__FILE__, __LINE__);
        m_width = width;
        m_height = height;
        m_bpp = bitsPerPixel;
        m_stride = static_cast<int>(stride);
        // White: no ink in the 1-bit form, full value in the others.
        m_bits.assign(static_cast<size_t>(m_stride) * static_cast<size_t>(height), bitsPerPixel == 1 ? 0 : 0xFF);
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bpp; }
    // Bytes from the start of one row to the start of the next.
    int Stride() const { return m_stride; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    uint8_t* Bits() { return m_bits.data(); }
    const uint8_t* Bits() const { return m_bits.data(); }
    uint8_t* Row(int y) { return m_bits.data() + static_cast<size_t>(y) * static_cast<size_t>(m_stride); }
    const uint8_t* Row(int y) const { return m_bits.data() + static_cast<size_t>(y) * static_cast<size_t>(m_stride); }

    bool operator==(const CBitmap& other) const
    {
        return m_width == other.m_width && m_height == other.m_height && m_bpp == other.m_bpp && m_bits == other.m_bits;
    }

private:
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 8;
    int m_stride = 0;
    std::vector<uint8_t> m_bits;
};

} // namespace Image
