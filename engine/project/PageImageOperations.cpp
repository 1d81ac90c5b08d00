/*
 * Turns, mirrors, inverts and cleans page bitmaps and judges whether they are blank. The work goes
 * pixel by pixel through one pair of accessors, which hide the bit packing and give a pixel as a
 * plain number: 0 or 1, a grey value, or three colour bytes. The two functions that scan for ink
 * report to the caller after each full band of rows, and an exception raised there ends the scan.
 */
#include "PageImageOperations.h"

#include "teppaobj/CException.h"

namespace MorvathStudio {

namespace {

// Rows between two calls of a caller's band function: a few milliseconds of work on a wide page.
constexpr int RowsInBand = 128;

// One-bit rows hold the leftmost pixel in the highest bit: x = 10 is read from byte 1, shifted
// right by 5. Colour pixels are packed with their first byte on top; the fourth byte of a 32-bit
// pixel is not returned.
uint32_t getPixel(const Image::CBitmap& bitmap, int x, int y)
{
    const uint8_t* row = bitmap.Row(y);
    switch (bitmap.BitsPerPixel()) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 8: return row[x];
    case 24: return (uint32_t(row[3 * x]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x + 2];
    default: return (uint32_t(row[4 * x]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x + 2];
    }
}

// Mirrors the packing of getPixel, so a value read from one bitmap can be written to another of
// the same depth. The fourth byte of a 32-bit pixel is left as it was.
void setPixel(Image::CBitmap& bitmap, int x, int y, uint32_t value)
{
    uint8_t* row = bitmap.Row(y);
    switch (bitmap.BitsPerPixel()) {
    case 1:
        if (value)
            row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        else
            row[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
        break;
    case 8: row[x] = static_cast<uint8_t>(value); break;
    case 24:
        row[3 * x] = static_cast<uint8_t>(value >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(value >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(value);
        break;
    default:
        row[4 * x] = static_cast<uint8_t>(value >> 16);
        row[4 * x + 1] = static_cast<uint8_t>(value >> 8);
        row[4 * x + 2] = static_cast<uint8_t>(value);
        break;
    }
}

// Works on the packed value of getPixel: grey 200 becomes 55, and colour 0x102030 becomes
// 0xEFDFCF.
uint32_t inverted(uint32_t value, int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return value ^ 1;
    case 8: return 255 - value;
    default: return value ^ 0xFFFFFF;
    }
}

} // namespace

bool SwapsSides(int operation)
{
    return operation == IO_RotateClockwise || operation == IO_RotateCounterClockwise;
}

TObj::CPtr<Image::CBitmap> TransformBitmap(const Image::CBitmap& source, int operation)
{
    // The two depth conversions (codes 6 and 7) are not handled here and fail this check.
    TOBJ_PRESUME(operation >= IO_RotateClockwise && operation <= IO_Invert);
    const int w = source.Width();
    const int h = source.Height();
    const int bpp = source.BitsPerPixel();
    TObj::CPtr<Image::CBitmap> result(SwapsSides(operation) ? new Image::CBitmap(h, w, bpp) : new Image::CBitmap(w, h, bpp));
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            const uint32_t value = getPixel(source, x, y);
            switch (operation) {
            // With a source 4 wide and 3 high the result is 3 wide and 4 high, and the top left
            // pixel (0, 0) lands at (2, 0), the top right corner. Counter-clockwise it lands at
            // (0, 3), the bottom left.
            case IO_RotateClockwise: setPixel(*result, h - 1 - y, x, value); break;
            case IO_RotateCounterClockwise: setPixel(*result, y, w - 1 - x, value); break;
            case IO_Rotate180: setPixel(*result, w - 1 - x, h - 1 - y, value); break;
            case IO_MirrorHorizontally: setPixel(*result, w - 1 - x, y, value); break;
            case IO_MirrorVertically: setPixel(*result, x, h - 1 - y, value); break;
            case IO_Invert: setPixel(*result, x, y, inverted(value, bpp)); break;
            }
        }
    }
    return result;
}

int RemoveIsolatedPixels(Image::CBitmap& bitmap, const std::function<void()>& everyBand)
{
    if (bitmap.BitsPerPixel() != 1)
        return 0;
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const Image::CBitmap original = bitmap;
    int removed = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (!getPixel(original, x, y))
                continue;
            bool neighbour = false;
            // Places beyond the edge count as empty, so a lone pixel in a corner is removed too.
            // Two pixels that touch, even diagonally, keep each other.
            for (int dy = -1; dy <= 1 && !neighbour; dy++)
                for (int dx = -1; dx <= 1 && !neighbour; dx++)
                    if ((dx || dy) && x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                        neighbour = getPixel(original, x + dx, y + dy) != 0;
            if (!neighbour) {
                setPixel(bitmap, x, y, 0);
                removed++;
            }
        }
        // First called after row 127, so a page of fewer than 128 rows never calls it. If the call
        // raises, the pixels removed so far stay removed.
        if (everyBand && y % RowsInBand == RowsInBand - 1)
            everyBand();
    }
    return removed;
}

bool IsBlankPage(const Image::CBitmap& bitmap, int inkRatioDivisor, const std::function<void()>& everyBand)
{
    const int64_t pixels = int64_t(bitmap.Width()) * bitmap.Height();
    if (pixels == 0)
        return true;
    int64_t ink = 0;
    for (int y = 0; y < bitmap.Height(); y++) {
        for (int x = 0; x < bitmap.Width(); x++) {
            const uint32_t value = getPixel(bitmap, x, y);
            switch (bitmap.BitsPerPixel()) {
            case 1: ink += value; break;
            case 8: ink += value < 128; break;
            // The plain sum of the three channels is compared, which puts the limit at an average
            // of 128 without a division.
            default: ink += ((value >> 16) + ((value >> 8) & 0xFF) + (value & 0xFF)) < 3 * 128; break;
            }
        }
        if (everyBand && y % RowsInBand == RowsInBand - 1)
            everyBand();
    }
    // Strictly less: of 1,000,000 pixels with a divisor of 2000, 499 ink pixels (998,000) still
    // make a blank page and 500 do not.
    return ink * inkRatioDivisor < pixels;
}

} // namespace MorvathStudio
