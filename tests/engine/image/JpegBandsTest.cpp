// The JPEG band reader gives what the whole-file reader gives, hears cancel between its bands,
// and refuses damaged and oversized files as the other readers do.
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <cstdlib>
#include <vector>

#include "ImageErrors.h"
#include "ImageTestSupport.h"
#include "JpegBands.h"
#include "PixSupport.h"
#include "PngBands.h"
#include "teppaobj/CException.h"

namespace {

// A pattern of gradients and edges, at 200 dpi, as JPEG bytes.
std::vector<uint8_t> makeJpeg(int width, int height, bool colour, bool progressive)
{
    // Colour goes into a 32-bit pix with red in the top byte, then green, then blue; grey needs 8
    // bits.
    Image::CPixPtr pix(pixCreate(width, height, colour ? 32 : 8));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // x stays below width, so r ends at 254 (332 * 255 / 333), and g likewise; b flips
            // between 0 and 200 in 16-pixel squares to give sharp edges. The grey value is the
            // mean of the three, at most 236, so it fits its 8 bits.
            const int r = (x * 255) / width, g = (y * 255) / height, b = ((x / 16 + y / 16) % 2) * 200;
            pixSetPixel(pix.get(), x, y, colour ? (l_uint32(r) << 24 | l_uint32(g) << 16 | l_uint32(b) << 8) : l_uint32((r + g + b) / 3));
        }
    // Must come before the write, which takes the resolution into the file; the comparison with
    // the whole-file reader passes the same 200.
    pixSetResolution(pix.get(), 200, 200);
    l_uint8* bytes = nullptr;
    size_t size = 0;
    EXPECT_EQ(pixWriteMemJpeg(&bytes, &size, pix.get(), 80, progressive ? 1 : 0), 0);
    std::vector<uint8_t> jpeg(bytes, bytes + size);
    // Leptonica allocated the buffer and leaves it to the caller; the vector holds a copy by now.
    std::free(bytes);
    return jpeg;
}

} // namespace

TEST(JpegBandReader, ReadsAsTheWholeFileReaderDoes)
{
    const struct {
        const char* Name;
        bool Colour, Progressive;
    } kinds[] = {{"grey", false, false}, {"colour", true, false}, {"progressive colour", true, true}, {"progressive grey", false, true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        // Neither side is a multiple of 8 (333 = 41 * 8 + 5, 517 = 64 * 8 + 5), so the partly
        // filled blocks at the right and bottom edges are compared too.
        const std::vector<uint8_t> jpeg = makeJpeg(333, 517, kind.Colour, kind.Progressive);
        Image::CPixPtr whole(pixReadMem(jpeg.data(), jpeg.size()));
        ASSERT_TRUE(whole);
        Image::CPixPtr banded = Image::ReadJpegInBands(jpeg.data(), jpeg.size(), u"test.jpg", nullptr);
        ASSERT_TRUE(banded);
        ImageTest::ExpectSamePix(whole.get(), banded.get(), 200);
    }
}

TEST(JpegBandReader, ReportsEachBandAndStopsWhenTold)
{
    const std::vector<uint8_t> jpeg = makeJpeg(2048, 600, true, false);
    // The lambda turns the pix into a bool, so a stopped read shows as false. The expected band
    // height is worked out for rows of 8192 bytes, four to a pixel.
    ImageTest::ExpectEachBandReportedAndStopped(
        [&](Image::IImageProgress* progress) { return bool(Image::ReadJpegInBands(jpeg.data(), jpeg.size(), u"test.jpg", progress)); },
        Image::PngBandRows(2048 * 4));
}

TEST(JpegBandReader, RefusesDamagedAndOversizedFiles)
{
    const std::vector<uint8_t> jpeg = makeJpeg(64, 400, false, false);
    // Nothing at all, the two-byte start marker alone, and a cut that still lies within the
    // headers.
    for (size_t cut : {size_t(0), size_t(2), size_t(100)}) {
        const std::vector<uint8_t> part(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(Image::ReadJpegInBands(part.data(), part.size(), u"test.jpg", nullptr)) << cut;
    }
    // A frame header that declares 65280 x 65280 pixels is refused before any are decoded.
    std::vector<uint8_t> huge = jpeg;
    bool patched = false;
    // FF C0 opens a baseline frame header, which is why the file is made without the progressive
    // flag. The bound keeps the last byte patched, i + 8, inside the file.
    for (size_t i = 0; i + 8 < huge.size() && !patched; i++)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // After the marker come two bytes of length and one of precision, then height and
            // width, high byte first. Offsets 5 and 7 get FF, 6 and 8 get 00, so both sides read
            // 0xFF00 = 65280.
            for (size_t k = i + 5; k < i + 9; k++)
                huge[k] = (k - i) % 2 ? 0xFF : 0x00;
            patched = true;
        }
    // Without the patch the file would be a good one and the refusal below would test nothing.
    ASSERT_TRUE(patched);
    try {
        Image::ReadJpegInBands(huge.data(), huge.size(), u"huge.jpg", nullptr);
        ADD_FAILURE() << "an oversized image was read";
    } catch (const TObj::CCheckException& e) {
        EXPECT_EQ(e.Error().Key(), Image::ERR_IMG_TOO_LARGE.Key());
    }
}
