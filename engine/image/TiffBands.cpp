/*
 * Decodes the current page of an open TIFF into a new PIX, row by row. The tags are checked first,
 * and a page outside the three plain layouts gives null before any pixels are allocated. Colour
 * rows are composed into words as they arrive, while black and white and grey rows are copied as
 * bytes and swapped to machine order together at the end. The TIFF handle stays the caller's, and
 * bands are sized by PngBandRows.
 */
#include "TiffBands.h"

#include <leptonica/allheaders.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PngBands.h"
#include "teppaobj/CException.h"

namespace Image {

CPixPtr ReadTiffPageInBands(TIFF* tiff, IImageProgress* progress)
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE, planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0)
        return {};
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    // This tag has no default in TIFF, so a page without it is turned away rather than guessed at.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return {};
    // Min-is-white at 1 bit means 1 is ink, as a PIX has it, so the bits go over without
    // inverting. Grey needs the opposite sense, 0 as black.
    const bool blackWhite = bits == 1 && samples == 1 && photometric == PHOTOMETRIC_MINISWHITE;
    const bool grey = bits == 8 && samples == 1 && photometric == PHOTOMETRIC_MINISBLACK;
    const bool colour = bits == 8 && samples == 3 && photometric == PHOTOMETRIC_RGB;
    if (TIFFIsTiled(tiff) || planar != PLANARCONFIG_CONTIG || orientation != ORIENTATION_TOPLEFT || !(blackWhite || grey || colour))
        return {};
    const int depth = blackWhite ? 1 : grey ? 8 : 32;
    // Not cleared first (see the JPEG reader): every row is filled below.
    CPixPtr pix(pixCreateNoInit(int(width), int(height), depth));
    if (!pix)
        return {};
    if (colour)
        pixSetSpp(pix.get(), 3);
    // As the whole-file reader takes the resolution: per inch, or per centimetre turned to inches.
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres) && xres > 0 && yres > 0) {
        // Adding 0.5 before the cast rounds to the nearest: 118.11 per centimetre * 2.54 + 0.5 is
        // about 300.5, cut to 300.
        if (unit == RESUNIT_CENTIMETER)
            pixSetResolution(pix.get(), l_int32(2.54 * xres + 0.5), l_int32(2.54 * yres + 0.5));
        else
            pixSetResolution(pix.get(), l_int32(xres + 0.5), l_int32(yres + 0.5));
    }
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    const size_t lineBytes = colour ? size_t(width) * 3 : blackWhite ? (size_t(width) + 7) / 8 : size_t(width);
    // The buffer has libtiff's scanline size, yet the loop below reads lineBytes of it, so a
    // shorter scanline would be overread.
    if (scanline < tmsize_t(lineBytes))
        return {};
    std::vector<uint8_t> line(static_cast<size_t>(scanline));
    l_uint32* pixels = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    const int bandRows = PngBandRows(size_t(wpl) * 4);
    for (uint32_t y = 0; y < height; y++) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0)
            return {};
        l_uint32* out = pixels + size_t(y) * wpl;
        if (colour) {
            for (uint32_t x = 0; x < width; x++)
                composeRGBPixel(line[size_t(x) * 3], line[size_t(x) * 3 + 1], line[size_t(x) * 3 + 2], out + x);
        } else {
            // The file's bytes in the file's order; the words are put in the machine's order below.
            out[wpl - 1] = 0;   // the row's padding
            // The last word is cleared before this copy, not after, because it can hold pixels
            // too. At 1 bit, 40 pixels take 5 bytes of 2 words, and the 3 bytes left stay 0.
            std::memcpy(out, line.data(), lineBytes);
        }
        // The last row also asks, so a page shorter than a band still reports 100 percent. The
        // product is 64-bit so that a tall page cannot overflow it.
        if (progress && ((y + 1) % uint32_t(bandRows) == 0 || y + 1 == height)
            && !progress->Continue(int(int64_t(y + 1) * 100 / height)))
            TObj::ThrowUserException();
    }
    if (!colour)
        pixEndianByteSwap(pix.get());
    return pix;
}

} // namespace Image
