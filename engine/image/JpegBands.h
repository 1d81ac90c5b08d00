#pragma once
// JPEG files decoded row by row straight into a PIX, with a word to the caller after every band
// of rows, so that decoding a very large photograph or scan can be stopped.
#include <cstddef>
#include <cstdint>

#include "Image/IImageServices.h"
#include "PixSupport.h"

namespace Image {

// The image of JPEG file bytes as a PIX of 8-bit grey or 32-bit colour, with the file's
// resolution; the same pixels as the whole-file reader gives. Null when the bytes are not a
// readable JPEG, or when their colours (CMYK, YCCK) are not ours to convert: the whole-file reader
// takes those. An image beyond the size limits raises ERR_IMG_TOO_LARGE for `path`; `progress`
// (may be null) is asked after each band, and false stops with the user exception.
CPixPtr ReadJpegInBands(const uint8_t* data, size_t size, const TObj::CUnicodeString& path, IImageProgress* progress);

} // namespace Image
