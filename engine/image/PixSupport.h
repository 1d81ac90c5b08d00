#pragma once
// Helpers around Leptonica's PIX: ownership, the three pixel layouts the services keep
// (1-bit black and white, 8-bit grey, 32-bit colour), conversion to and from CBitmap, file
// bytes, and the one-time set-up of the image libraries.
#include <cstdint>
#include <memory>
#include <vector>

#include "Image/CBitmap.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

struct Pix;

namespace Image {

struct CPixDeleter {
    void operator()(Pix* pix) const;
};
using CPixPtr = std::unique_ptr<Pix, CPixDeleter>;

// Largest image the services accept.
inline constexpr int64_t MaxImagePixels = int64_t(1) << 28;
inline constexpr int MaxImageSide = 1 << 17;
// Largest image held in memory, in bytes of its pixels at the depth they are held in. Colour takes
// four bytes a pixel, so a colour page may have half the pixels of a grey one (11585 x 11585):
// a small file can declare a page of gigabytes, and every step after reading it holds it whole.
inline constexpr int64_t MaxImageBytes = int64_t(1) << 29;

// Raises ERR_IMG_TOO_LARGE for `path` when an image of this size cannot be taken (beyond the side
// or pixel limits), ERR_IMG_TOO_MUCH_MEMORY when its pixels at `depth` bits would take more than
// MaxImageBytes.
void CheckImageLimits(int64_t width, int64_t height, int depth, const TObj::CUnicodeString& path);
// Resolution given to images whose file states none.
inline constexpr int DefaultResolution = 300;

// Silences the libraries' diagnostics (they go to the trace) once per process.
void PrepareImageLibraries();

// A new reference to the same pixels.
CPixPtr ClonePix(Pix* pix);
// Brings a freshly read PIX into one of the three layouts: colour maps removed, 1 bit kept with
// 1 = black, other grey depths made 8 bits, colour made 32 bits. Null on failure.
CPixPtr NormalizePix(CPixPtr pix);
// A resolution of 0 (the file stated none) becomes the default.
void FixResolution(Pix* pix);

// Pixels of a normalised PIX as a bitmap of 1, 8 or 24 bits.
TObj::CPtr<CBitmap> PixToBitmap(Pix* pix);
// A normalised PIX from a bitmap (32 bits are taken as colour, the fourth byte ignored).
CPixPtr BitmapToPix(const CBitmap& bitmap);

// Reads a whole file; a missing or unreadable file raises the base library's file error.
std::vector<uint8_t> ReadFileBytes(const TObj::CUnicodeString& path);

// Pixel access in Leptonica's word order (pixels packed from the most significant end of each
// 32-bit word).
inline int PixByte(const uint32_t* line, int x) { return (line[x >> 2] >> (8 * (3 - (x & 3)))) & 0xFF; }
inline void SetPixByte(uint32_t* line, int x, int value)
{
    const int shift = 8 * (3 - (x & 3));
    line[x >> 2] = (line[x >> 2] & ~(0xFFu << shift)) | (static_cast<uint32_t>(value & 0xFF) << shift);
}
inline int PixBit(const uint32_t* line, int x) { return (line[x >> 5] >> (31 - (x & 31))) & 1; }
inline void SetPixBit(uint32_t* line, int x) { line[x >> 5] |= 1u << (31 - (x & 31)); }
// 32-bit colour pixels hold red, green and blue from the most significant byte down.
inline uint32_t MakeRgb(int r, int g, int b)
{
    return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8);
}

} // namespace Image
