#pragma once
// Long single calls of the image library taken apart, with cancel questions between the parts:
// each of these ran for up to a second on a large page under load with no way to stop it. Each
// gives exactly the pixels (or counts) of the one call it replaces.
#include <leptonica/allheaders.h>

namespace FormLayout {

// `pix` (8-bit grey or 32-bit colour, no colour map) turned clockwise by `radians` about its
// centre, keeping its size, with white brought in at the corners: the area-map rotation, made a
// band of rows at a time (each output pixel is the same weighting of the four source pixels
// around the same point). Null when it cannot be made.
PIX* RotateAreaMapInBands(PIX* pix, float radians);

// The grey page with its background brought to `paper`: the library's background normalisation
// (tiles of `tileWidth` x `tileHeight`, background pixels above `threshold`, at least `minCount`
// of them a tile, the map smoothed by `smoothX`, `smoothY`), its three steps apart. Null when it
// cannot be made.
PIX* NormaliseBackground(PIX* grey, int tileWidth, int tileHeight, int threshold, int minCount, int paper, int smoothX, int smoothY);

// Black and white after the background was normalised, with one Otsu threshold for the whole
// page chosen with `scoreFraction` (given in `chosen`) from a histogram counted in bands. Null
// when it cannot be made.
PIX* BinariseOnNormalisedBackground(PIX* grey, int tileWidth, int tileHeight, int threshold, int minCount, int paper,
    int smoothX, int smoothY, float scoreFraction, int* chosen);

// The confidences that the text of a 1-bit page stands upright (`up`) and turned a quarter to the
// left (`left`): the library's orientation counts, its two halves apart, each counted in one pass
// (UpDownConfidence). False when they cannot be counted.
bool CountOrientation(PIX* binary, float* up, float* left);

// All of them ask the analysis running on this thread whether to stop between their parts, and
// stop with the user exception.

} // namespace FormLayout
