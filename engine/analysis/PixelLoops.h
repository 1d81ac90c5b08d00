#pragma once
// The image library's per-pixel loops that a grey page goes through several times an analysis,
// written again to do the same arithmetic on many pixels at once: each gives exactly the pixels
// (or counts) of the library call it replaces, in a fraction of the instructions.
#include <leptonica/allheaders.h>

#include <array>
#include <cstdint>
#include <memory>

namespace FormLayout {

// pixThresholdToBinary of an 8-bit grey image without colour map: ink (1) where the grey is
// below `threshold` (0..256). Null when it cannot be made.
PIX* ThresholdGreyToBinary(PIX* grey, int threshold);

// pixGetBackgroundGrayMap without an image mask: the mean grey of each whole tile of
// `tileWidth` x `tileHeight`, leaving out the pixels within 3 of one darker than `threshold`,
// for tiles with at least `minCount` pixels left; the other tiles filled from their neighbours.
// Null where the library gives no map.
PIX* BackgroundGreyMap(PIX* grey, int tileWidth, int tileHeight, int threshold, int minCount);

// pixApplyInvBackgroundGrayMap: each pixel times its tile's 16-bit factor of `inverse`, over
// 256, at most 255. Null when it cannot be made.
PIX* ApplyInverseBackgroundMap(PIX* grey, PIX* inverse, int tileWidth, int tileHeight);

// pixScaleAreaMap2 of an 8-bit grey image without colour map: each pixel of the half-size image
// the mean of four, rounded down. Null when it cannot be made.
PIX* HalveGrey(PIX* grey);

// How many pixels of the 8-bit grey image hold each grey, as the library's float histogram
// counts them (a count stops growing at 2^24, where adding one to a float no longer does).
std::array<float, 256> GreyCounts(PIX* grey);

// pixUpDownDetect with its own counts (no word mask) of a 1-bit page: how surely its text stands
// upright rather than upside down, in standard deviations. The library's four hit-miss passes over
// the page become one pass testing its letter shapes a word of pixels at a time. False when it
// cannot be counted.
bool UpDownConfidence(PIX* binary, float* confidence);

// The pixels of a 1-bit image in long runs along its rows (or columns): the library's opening by a
// line `piece` long, its closing by one `bridge` long and its opening by one `minLength` long
// (pixOpenCompBrickExtendDwa, pixCloseCompBrickExtendDwa), run by run instead of a shift of the
// image for every few pixels of each line. Null when it cannot be made.
PIX* LongRuns(PIX* binary, bool vertical, int piece, int bridge, int minLength);

// The shapes of 4- or 8-connected pixels of a 1-bit image, found once for every question below,
// each answered as the library call named answers it. They are joined run by run along the rows,
// instead of filled pixel by pixel from a copy of the image for each call.
class CShapes {
public:
    CShapes(PIX* binary, int connectivity);
    ~CShapes();
    CShapes(const CShapes&) = delete;
    CShapes& operator=(const CShapes&) = delete;

    // pixConnCompBB: the shapes' boxes in the library's order (by each shape's first pixel in
    // raster order).
    BOXA* Boxes() const;
    // pixSelectBySize: the shapes whose width and height pass `relation` to `width` and `height`
    // as `type` asks (L_SELECT_WIDTH, L_SELECT_HEIGHT, L_SELECT_IF_EITHER, L_SELECT_IF_BOTH); a
    // copy of the image where every shape passes.
    PIX* BySize(int width, int height, int type, int relation) const;
    // pixSeedfillBinary of `seed` (1-bit, of the image's size) within the image: the shapes holding
    // a pixel of the seed (seed off the image's ink holds nothing).
    PIX* Holding(PIX* seed) const;
    // Each gives null where it cannot be made.

private:
    struct CFound;
    PIX* m_binary;
    int m_connectivity;
    std::unique_ptr<CFound> m_found;
};

// The questions above of an image asked once.
BOXA* ShapeBoxes(PIX* binary, int connectivity);
PIX* ShapesBySize(PIX* binary, int width, int height, int connectivity, int type, int relation);
PIX* ShapesHolding(PIX* seed, PIX* mask, int connectivity);

} // namespace FormLayout
