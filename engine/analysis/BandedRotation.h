#pragma once
// Turning a grey or colour page by a small angle about its centre, in bands of rows with a cancel
// question between them. One call of the image library's area-map rotation runs for the better
// part of a second on a large colour page and cannot be stopped; this gives exactly its pixels
// (each output pixel is the same weighting of the four source pixels around the same point), a
// band at a time.
#include <leptonica/allheaders.h>

namespace FormLayout {

// `pix` (8-bit grey or 32-bit colour, no colour map) turned clockwise by `radians`, keeping its
// size, with white brought in at the corners; null when it cannot be made. Between bands the
// analysis running on this thread is asked whether to stop (the user exception).
PIX* RotateAreaMapInBands(PIX* pix, float radians);

} // namespace FormLayout
