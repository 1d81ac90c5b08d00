#pragma once
// TIFF pages decoded row by row straight into a PIX, with a word to the caller after every band
// of rows, so that decoding a very large scan can be stopped.
#include "Image/IImageServices.h"
#include "PixSupport.h"

typedef struct tiff TIFF;

namespace Image {

// The current page of `tiff` as the whole-file reader gives it, for the kinds scans come in:
// black and white (ink as 1), 8-bit grey and 8-bit colour, in strips. Null for any
// other kind (tiles, planes, palettes, other depths, a turned page) and for a damaged page: the
// whole-file reader takes those. `progress` (may be null) is asked after each band, and false
// stops with the user exception.
CPixPtr ReadTiffPageInBands(TIFF* tiff, IImageProgress* progress);

} // namespace Image
