#pragma once
// Reads a PNG file straight into the pixels of a PIX, band by band: no second copy of the image
// in the file's own layout, the least of the three layouts that holds the pixels, and a word to
// the caller after every band so that a large image can be stopped.
#include <cstddef>
#include <cstdint>

#include "Image/IImageServices.h"
#include "PixSupport.h"

namespace Image {

// Rows read between two words to the progress.
inline constexpr int PngBandRows = 128;

// The image of PNG file bytes as a normalised PIX (1 bit with 1 = black, 8-bit grey or 32-bit
// colour; transparency laid over white paper), with the file's resolution; null when the bytes
// are not a readable PNG. An image beyond the size limits raises ERR_IMG_TOO_LARGE for `path`;
// `progress` (may be null) is asked after each band, and false stops with the user exception.
CPixPtr ReadPngInBands(const uint8_t* data, size_t size, const TObj::CUnicodeString& path, IImageReadProgress* progress);

} // namespace Image
