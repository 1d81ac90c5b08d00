// The TIFF band reader gives what the whole-file reader gives for the kinds scans come in, leaves
// every other kind to it, and hears cancel between its bands.
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>
#include <tiffio.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "PixSupport.h"
#include "PngBands.h"
#include "TiffBands.h"
#include "teppaobj/CException.h"

namespace {

// Text-like strokes on white (1 bit), gradients (grey and colour), at 300 dpi.
Image::CPixPtr makePix(int width, int height, int depth)
{
    // Width and height are free, but the value formula is made for depths 1, 8 and 32; any other
    // depth takes the colour formula, and its pixels just have to be written and read back.
    Image::CPixPtr pix(pixCreate(width, height, depth));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const int r = (x * 255) / width, g = (y * 255) / height, b = ((x / 9 + y / 7) % 3) * 100;
            // Leptonica keeps red in the top byte of a 32-bit pixel, then green and blue; the
            // lowest byte stays zero here.
            const l_uint32 value = depth == 1 ? ((x / 3 + y / 5) % 4 == 0) : depth == 8 ? l_uint32((r + g + b) / 3)
                                                                                       : (l_uint32(r) << 24 | l_uint32(g) << 16 | l_uint32(b) << 8);
            pixSetPixel(pix.get(), x, y, value);
        }
    // Three samples per pixel mark the picture as colour without an alpha channel.
    if (depth == 32)
        pixSetSpp(pix.get(), 3);
    pixSetResolution(pix.get(), 300, 300);
    return pix;
}

// A unique_ptr does not call its deleter on null, so a failed TIFFOpen does not reach TIFFClose.
struct CTiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using CTiff = std::unique_ptr<TIFF, CTiffCloser>;

} // namespace

TEST(TiffBandReader, ReadsScansAsTheWholeFileReaderDoesAndLeavesOtherKindsToIt)
{
    ImageTest::CScratchFolder folder;
    const struct {
        const char* Name;
        int Depth, Compression;
        bool Banded;
    } kinds[] = {
        {"black and white, G4", 1, IFF_TIFF_G4, true},
        {"black and white, G3", 1, IFF_TIFF_G3, true},
        {"black and white, packbits", 1, IFF_TIFF_PACKBITS, true},
        {"black and white, uncompressed", 1, IFF_TIFF, true},
        {"grey, LZW", 8, IFF_TIFF_LZW, true},
        {"grey, zip", 8, IFF_TIFF_ZIP, true},
        {"colour, LZW", 32, IFF_TIFF_LZW, true},
        {"colour, uncompressed", 32, IFF_TIFF, true},
        {"4-bit grey", 4, IFF_TIFF_LZW, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const std::string path = folder.Path("page.tif");
        // All kinds share one path; removing the file first keeps a kind from being read out of
        // its predecessor's file.
        std::filesystem::remove(path);
        // 301 is not a multiple of 8, so 1-bit rows end inside a byte (37 bytes and 5 bits).
        Image::CPixPtr written = makePix(301, 257, kind.Depth);
        ASSERT_EQ(pixWrite(path.c_str(), written.get(), kind.Compression), 0);
        Image::CPixPtr whole(pixReadTiff(path.c_str(), 0));
        ASSERT_TRUE(whole);
        CTiff tiff(TIFFOpen(path.c_str(), "r"));
        ASSERT_TRUE(tiff);
        Image::CPixPtr banded = Image::ReadTiffPageInBands(tiff.get(), nullptr);
        // A null picture is how the band reader declines a kind; for the 4-bit row that is the
        // expected answer and there is nothing to compare.
        ASSERT_EQ(bool(banded), kind.Banded);
        if (!banded)
            continue;
        ImageTest::ExpectSamePix(whole.get(), banded.get(), 300);
    }
}

TEST(TiffBandReader, ReportsEachBandAndStopsWhenTold)
{
    ImageTest::CScratchFolder folder;
    const std::string path = folder.Path("large.tif");
    Image::CPixPtr written = makePix(2048, 600, 32);
    ASSERT_EQ(pixWrite(path.c_str(), written.get(), IFF_TIFF_LZW), 0);
    // The file is opened anew in each call, so a run that was stopped leaves no reader state to
    // the next one. The expected band height is the one PngBandRows gives for rows of 2048 * 4 =
    // 8192 bytes.
    ImageTest::ExpectEachBandReportedAndStopped(
        [&](Image::IImageProgress* progress) {
            CTiff tiff(TIFFOpen(path.c_str(), "r"));
            return tiff && Image::ReadTiffPageInBands(tiff.get(), progress);
        },
        Image::PngBandRows(2048 * 4));
}
