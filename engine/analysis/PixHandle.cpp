/*
 * Copies pixels between bitmaps, addressed as rows of bytes, and Leptonica images, whose rows are
 * 32-bit words with the first pixel in the high bits. The three converters into Leptonica allocate
 * through Checked, so a failed pixCreate raises before a row is touched, and they return an owning
 * handle. Colour bytes are read and written in the order red, green, blue. ColourPixOf and
 * BitmapOf ask about a stop every 256 rows; GreyPixOf and BinaryPixOf run through without asking.
 * ClipOf signals failure with an empty handle instead.
 */
#include "PixHandle.h"

#include "AnalysisCancel.h"

#include "teppaobj/CException.h"

namespace FormLayout {

PIX* Checked(PIX* pix)
{
    if (!pix)
        TObj::ThrowMemoryException();
    return pix;
}

CPix GreyPixOf(const Image::CBitmap& bitmap)
{
    CPix pix(Checked(pixCreate(bitmap.Width(), bitmap.Height(), 8)));
    l_uint32* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < bitmap.Height(); y++) {
        l_uint32* line = data + static_cast<size_t>(y) * wpl;
        const uint8_t* row = bitmap.Row(y);
        switch (bitmap.BitsPerPixel()) {
        case 1:
            // A set bit is ink and becomes 0. Pixel 10 is tested in byte 1 with mask 0x80 >> 2 =
            // 0x20.
            for (int x = 0; x < bitmap.Width(); x++)
                SET_DATA_BYTE(line, x, (row[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255);
            break;
        case 8: {
            // Four pixels to a word, the first in its high byte.
            const int whole = bitmap.Width() / 4;
            // Shifts build the word by value, so byte order in memory does not matter. At width 10
            // this fills two words and the loop below writes pixels 8 and 9.
            for (int k = 0; k < whole; k++)
                line[k] = (l_uint32(row[4 * k]) << 24) | (l_uint32(row[4 * k + 1]) << 16) | (l_uint32(row[4 * k + 2]) << 8) | row[4 * k + 3];
            for (int x = whole * 4; x < bitmap.Width(); x++)
                SET_DATA_BYTE(line, x, row[x]);
            break;
        }
        default: {
            const int step = bitmap.BitsPerPixel() / 8;
            for (int x = 0; x < bitmap.Width(); x++) {
                const uint8_t* p = row + static_cast<size_t>(x) * step;
                // The weights sum to 1000 and the 500 rounds to nearest: white stays 255, pure red
                // gives 76745 / 1000 = 76. A fourth byte, if present, is skipped by the step.
                SET_DATA_BYTE(line, x, (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
            }
        }
        }
    }
    return pix;
}

CPix BinaryPixOf(const Image::CBitmap& bitmap)
{
    TOBJ_PRESUME(bitmap.BitsPerPixel() == 1);
    CPix pix(Checked(pixCreate(bitmap.Width(), bitmap.Height(), 1)));
    // Both keep rows of 1-bit pixels, most significant bit first; Leptonica in 32-bit words.
    l_uint32* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    const size_t bytes = (static_cast<size_t>(bitmap.Width()) + 7) / 8;
    for (int y = 0; y < bitmap.Height(); y++) {
        l_uint32* line = data + static_cast<size_t>(y) * wpl;
        const uint8_t* row = bitmap.Row(y);
        // SET_DATA_BYTE puts byte i at its place within the word; a plain memcpy would reverse
        // each group of four on a little-endian machine.
        for (size_t i = 0; i < bytes; i++)
            SET_DATA_BYTE(line, static_cast<int>(i), row[i]);
    }
    // Bits past the width in the last byte are not ink.
    if (bitmap.Width() % 8)
        pixSetOrClearBorder(pix.get(), 0, 0, 0, 0, PIX_CLR);
    return pix;
}

CPix ColourPixOf(const Image::CBitmap& bitmap)
{
    // With fewer bits the step would be 1 or 0, and p[1] and p[2] would belong to other pixels.
    if (bitmap.BitsPerPixel() < 24)
        TObj::GenerateInternalError(__FILE__, __LINE__);
    CPix pix(Checked(pixCreate(bitmap.Width(), bitmap.Height(), 32)));
    const int step = bitmap.BitsPerPixel() / 8;
    for (int y = 0; y < bitmap.Height(); y++) {
        l_uint32* line = pixGetData(pix.get()) + static_cast<size_t>(y) * pixGetWpl(pix.get());
        const uint8_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); x++) {
            const uint8_t* p = row + static_cast<size_t>(x) * step;
            composeRGBPixel(p[0], p[1], p[2], line + x);
        }
        if (y % 256 == 255)
            CheckAnalysisCancel();
    }
    return pix;
}

TObj::CPtr<Image::CBitmap> BitmapOf(PIX* pix)
{
    const int depth = pixGetDepth(pix);
    if (depth != 1 && depth != 8 && depth != 32)
        TObj::GenerateInternalError(__FILE__, __LINE__);
    const int width = pixGetWidth(pix), height = pixGetHeight(pix);
    // The fourth byte of a 32-bit pixel is dropped here. Stored values are copied as they are,
    // with no colormap lookup.
    TObj::CPtr<Image::CBitmap> bitmap(new Image::CBitmap(width, height, depth == 32 ? 24 : depth));
    const l_uint32* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < height; y++) {
        const l_uint32* line = data + static_cast<size_t>(y) * wpl;
        uint8_t* row = bitmap->Row(y);
        for (int x = 0; x < width; x++) {
            if (depth == 1) {
                // Paper bits are not written, so this branch relies on the new bitmap's rows
                // starting at zero.
                if (GET_DATA_BIT(line, x))
                    row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            } else if (depth == 32) {
                l_int32 r, g, b;
                extractRGBValues(line[x], &r, &g, &b);
                row[3 * x] = static_cast<uint8_t>(r);
                row[3 * x + 1] = static_cast<uint8_t>(g);
                row[3 * x + 2] = static_cast<uint8_t>(b);
            } else {
                row[x] = static_cast<uint8_t>(GET_DATA_BYTE(line, x));
            }
        }
        if (y % 256 == 255)
            CheckAnalysisCancel();
    }
    return bitmap;
}

CPix ClipOf(PIX* pix, const TObj::CRect& r)
{
    BOX* box = boxCreate(r.left, r.top, r.Width(), r.Height());
    // The result does not pass through Checked, so callers must test the handle before using it.
    CPix part(box ? pixClipRectangle(pix, box, nullptr) : nullptr);
    boxDestroy(&box);
    return part;
}

} // namespace FormLayout
