#pragma once
// PNG files read straight into the pixels of a PIX and written straight from them, band by band:
// no second copy of the image in the file's layout, and a word to the caller after every band so
// that a large image can be stopped. Pages are written at the least depth that holds them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Image/IImageServices.h"
#include "PixSupport.h"

namespace Image {

// Bytes of pixels between two words to the progress: touching fresh memory can be slow, and a
// cancel must be heard within a fraction of a second.
inline constexpr size_t PngBandBytes = size_t(1) << 20;
// Rows of a band for rows of `rowBytes`.
inline int PngBandRows(size_t rowBytes) { return int(std::max<size_t>(1, PngBandBytes / std::max<size_t>(rowBytes, 1))); }

// The image of PNG file bytes as a normalised PIX (1 bit with 1 = black, 8-bit grey or 32-bit
// colour; transparency laid over white paper), with the file's resolution; null when the bytes
// are not a readable PNG. An image beyond the size limits raises ERR_IMG_TOO_LARGE for `path`;
// `progress` (may be null) is asked after each band, and false stops with the user exception.
CPixPtr ReadPngInBands(const uint8_t* data, size_t size, const TObj::CUnicodeString& path, IImageProgress* progress);

// The least depth that holds a normalised PIX's pixels: 1 (only black and white), 8 (grey) or
// 32 (colour). `progress` is asked after each band of the scan; false stops it with the user
// exception.
int LeastPixDepth(Pix* pix, IImageProgress* progress);

// The pixels of a normalised PIX at `depth` (1 or 8; not above what LeastPixDepth gives).
CPixPtr ReducePixDepth(Pix* pix, int depth);

// Writes a normalised PIX to `file` as a PNG of `depth` (1, 8 or 32 for colour; not above what
// LeastPixDepth gives), with its resolution. False when the file could not be written (errno
// tells why); `progress` as above.
bool WritePngInBands(Pix* pix, int depth, const std::string& file, IImageProgress* progress);

} // namespace Image
