// PNG pages read band by band give the pixels the image library gives for the whole file, for
// every colour type, depth, palette, transparency and interlacing; damaged and oversized files
// are refused.
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ImageErrors.h"
#include "ImageTestSupport.h"
#include "PixSupport.h"
#include "PngBands.h"
#include "teppaobj/CException.h"

namespace {

// What makePng is to make. The tables fill it by position, so the order of the fields matters; the
// last three default to false, and a plain kind names only the first three.
struct CPngKind {
    const char* Name;
    int ColourType;
    // Bits a sample, or bits an index when the colour type is a palette.
    int BitDepth;
    bool Interlaced = false;
    // Gives the palette equal red, green and blue, so that its pixels show as greys although the
    // file stores indexes.
    bool GreyPalette = false;
    bool PaletteTransparency = false;
};

// libpng calls this with each piece of output in turn. The vector comes back through the io
// pointer given to png_set_write_fn and must outlive the write struct.
void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Nothing is buffered, so there is nothing to flush, but the function has to exist: given null,
// libpng falls back to its own flush, which takes the io pointer for a FILE.
void noFlush(png_structp) {}

// A PNG of the kind with a pattern of its own in every channel; transparency is all or nothing
// so that laying it over white is exact.
std::vector<uint8_t> makePng(const CPngKind& kind, int width, int height)
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    // The header fields come first, and the palette and resolution are set before png_write_info,
    // which writes them all out ahead of the pixels.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kind.BitDepth, kind.ColourType,
        kind.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 7874, 7874, PNG_RESOLUTION_METER); // 200 dots per inch
    // Used only for palettes and for depths below 8, so the 65536 it gives at 16 bits goes
    // nowhere.
    const int levels = 1 << kind.BitDepth;
    if (kind.ColourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(static_cast<size_t>(levels));
        for (int i = 0; i < levels; i++) {
            // Spreads the entries evenly over 0 to 255. At 4 bits the step is 17: entry 1 is 17,
            // or (17, 238, 119) in the colour palette, and entry 15 is 255. At 1 bit the two
            // entries are 0 and 255.
            const int v = i * 255 / (levels - 1);
            palette[size_t(i)] = kind.GreyPalette ? png_color{png_byte(v), png_byte(v), png_byte(v)}
                                                  : png_color{png_byte(v), png_byte(255 - v), png_byte(v * 7 % 256)};
        }
        png_set_PLTE(png, info, palette.data(), levels);
        if (kind.PaletteTransparency) {
            png_byte alpha[2] = {0, 255};
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    }
    png_write_info(png, info);
    const int channels = kind.ColourType == PNG_COLOR_TYPE_RGB ? 3 : kind.ColourType == PNG_COLOR_TYPE_RGBA ? 4
        : kind.ColourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const int sampleBytes = kind.BitDepth == 16 ? 2 : 1;
    // Below 8 bits there is one channel and pixels share bytes, rounded up: 75 pixels of 2 bits
    // are 150 bits, so 19 bytes.
    const size_t rowBytes = kind.BitDepth < 8 ? size_t((width * kind.BitDepth + 7) / 8) : size_t(width * channels * sampleBytes);
    // The rows start as zeros, which the OR below relies on when it packs several pixels into one
    // byte.
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height), std::vector<png_byte>(rowBytes));
    for (int y = 0; y < height; y++) {
        png_byte* row = rows[size_t(y)].data();
        for (int x = 0; x < width; x++) {
            if (kind.BitDepth < 8) {
                const int value = (x * 3 + y * 5) % levels;
                const int bit = x * kind.BitDepth;
                // The leftmost pixel takes the highest bits. At 2 bits, pixel 1 starts at bit 2
                // and is shifted by 8 - 2 - 2 = 4, into bits 5 and 4.
                row[bit / 8] |= png_byte(value << (8 - kind.BitDepth - bit % 8));
                continue;
            }
            for (int c = 0; c < channels; c++) {
                // The factors differ by channel (3x + y, 4x + 3y, 5x + 5y), so channels swapped by
                // a reader show up. An 8-bit palette also comes this way, with a single channel
                // whose values are indexes.
                int value = (x * (c + 3) + y * (2 * c + 1)) % 256;
                // Alpha is the last channel where there is one; it makes tiles of 4 by 3 pixels,
                // wholly opaque or wholly clear.
                const bool alpha = (kind.ColourType & PNG_COLOR_MASK_ALPHA) && c == channels - 1;
                if (alpha)
                    value = (x / 4 + y / 3) % 2 ? 255 : 0;
                const size_t at = size_t((x * channels + c) * sampleBytes);
                row[at] = png_byte(value);
                // 16-bit samples are stored high byte first. Colour gets a low byte of its own, so
                // taking the wrong half shows; alpha repeats its byte to stay exactly 0 or 65535.
                if (sampleBytes == 2)
                    row[at + 1] = png_byte(alpha ? value : (x + c) % 256);
            }
        }
    }
    // png_write_image takes a pointer to each row and goes over the whole picture once for each
    // interlace pass, so all rows must stay in place until it returns.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Both pixes as colour, to compare what they show whatever depth each chose.
bool samePixels(Pix* a, Pix* b)
{
    Image::CPixPtr ca(pixConvertTo32(a)), cb(pixConvertTo32(b));
    if (!ca || !cb || pixGetWidth(ca.get()) != pixGetWidth(cb.get()) || pixGetHeight(ca.get()) != pixGetHeight(cb.get()))
        return false;
    for (int y = 0; y < pixGetHeight(ca.get()); y++)
        for (int x = 0; x < pixGetWidth(ca.get()); x++) {
            l_uint32 pa = 0, pb = 0;
            pixGetPixel(ca.get(), x, y, &pa);
            pixGetPixel(cb.get(), x, y, &pb);
            // The lowest byte of a 32-bit pix is no part of its colour, so it is masked out of the
            // comparison.
            if ((pa & 0xFFFFFF00) != (pb & 0xFFFFFF00)) {
                ADD_FAILURE() << "first difference at " << x << "," << y << std::hex << ": " << pa << " against " << pb;
                // One difference is enough: going on could add a failure for every pixel.
                return false;
            }
        }
    return true;
}

} // namespace

TEST(PngBandReader, ReadsEveryKindAsTheWholeFileReaderDoes)
{
    Image::PrepareImageLibraries();
    const CPngKind kinds[] = {
        {"black and white", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 2 bits", PNG_COLOR_TYPE_GRAY, 2},
        {"grey", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"colour", PNG_COLOR_TYPE_RGB, 8},
        {"colour 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"colour with alpha", PNG_COLOR_TYPE_RGBA, 8},
        {"palette", PNG_COLOR_TYPE_PALETTE, 4},
        {"grey palette", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette of two", PNG_COLOR_TYPE_PALETTE, 1, false, true},
        {"interlaced colour", PNG_COLOR_TYPE_RGB, 8, true},
        {"interlaced black and white", PNG_COLOR_TYPE_GRAY, 1, true},
        {"interlaced grey", PNG_COLOR_TYPE_GRAY, 8, true},
    };
    for (const CPngKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        // A width of 75 ends a row of 1-bit pixels three bits into its tenth byte, so the last
        // byte of a row is only partly used.
        const std::vector<uint8_t> png = makePng(kind, 75, 300);
        // Only the whole-file result is normalised here; the banded one is compared as its reader
        // returns it.
        Image::CPixPtr whole = Image::NormalizePix(Image::CPixPtr(pixReadMem(png.data(), png.size())));
        ASSERT_TRUE(whole);
        Image::CPixPtr banded = Image::ReadPngInBands(png.data(), png.size(), u"test.png", nullptr);
        ASSERT_TRUE(banded);
        // Reading in bands must not make a page deeper than the whole-file way does, save that 8
        // bits are allowed where that way ends at 1.
        EXPECT_LE(pixGetDepth(banded.get()), pixGetDepth(whole.get()) == 1 ? 8 : pixGetDepth(whole.get()));
        EXPECT_TRUE(samePixels(whole.get(), banded.get()));
        l_int32 xres = 0, yres = 0;
        pixGetResolution(banded.get(), &xres, &yres);
        // The file says 7874 dots a metre; times 0.0254 that is 199.9996, which must come back as
        // 200.
        EXPECT_EQ(xres, 200);
        EXPECT_EQ(yres, 200);
    }
}

// The progress hears of every band, and a false stops the read then and there.
TEST(PngBandReader, ReportsEachBandAndStopsWhenTold)
{
    const std::vector<uint8_t> png = makePng({"colour", PNG_COLOR_TYPE_RGB, 8}, 2048, 600);
    // The bands are reckoned at four bytes a pixel although the file stores three: that gives rows
    // of 8192 bytes.
    ImageTest::ExpectEachBandReportedAndStopped(
        [&](Image::IImageProgress* progress) { return bool(Image::ReadPngInBands(png.data(), png.size(), u"test.png", progress)); },
        Image::PngBandRows(2048 * 4));
}

TEST(PngBandReader, RefusesDamagedAndOversizedFiles)
{
    const std::vector<uint8_t> png = makePng({"grey", PNG_COLOR_TYPE_GRAY, 8}, 50, 400);
    // Nothing, the signature alone, a cut just after the 33 bytes of signature and header chunk,
    // and half the file.
    for (size_t cut : {size_t(0), size_t(8), size_t(40), png.size() / 2}) {
        const std::vector<uint8_t> part(png.begin(), png.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(Image::ReadPngInBands(part.data(), part.size(), u"test.png", nullptr)) << cut;
    }
    std::vector<uint8_t> damaged = png;
    // XOR with a value other than zero changes every byte it meets, so all forty differ from the
    // good file whatever they held.
    for (size_t i = png.size() / 3; i < png.size() / 3 + 40; i++)
        damaged[i] ^= 0x5A;
    EXPECT_FALSE(Image::ReadPngInBands(damaged.data(), damaged.size(), u"test.png", nullptr));

    // A header that declares more pixels than the services take is refused before any are read.
    const std::vector<uint8_t> huge = makePng({"black and white", PNG_COLOR_TYPE_GRAY, 1}, Image::MaxImageSide + 1, 2);
    try {
        Image::ReadPngInBands(huge.data(), huge.size(), u"huge.png", nullptr);
        ADD_FAILURE() << "an oversized image was read";
    } catch (const TObj::CCheckException& e) {
        EXPECT_EQ(e.Error().Key(), Image::ERR_IMG_TOO_LARGE.Key());
    }
}

// The start of a PNG of any size: its header and the first rows, enough for a reader to see
// what it declares without making gigabytes of data.
std::vector<uint8_t> pngStart(int colourType, int width, int height)
{
    // Serves 8-bit grey and RGB only: the row below has one or three bytes a pixel. The height
    // must be at least the 64 rows written, and the bytes stop without the chunk that ends a PNG.
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Stored, not compressed: the rows written come out at once.
    png_set_compression_level(png, 0);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * (colourType == PNG_COLOR_TYPE_RGB ? 3 : 1), 255);
    // At 16000 pixels of RGB this is about 3 MB, where the whole picture would take 768 MB.
    for (int y = 0; y < 64; y++)
        png_write_row(png, row.data());
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A small file may declare a page of gigabytes: past the memory a page may take it is refused
// before any pixels are held, by what its pixels take at the depth they would be held in.
TEST(PngBandReader, RefusesPagesBeyondTheMemoryLimit)
{
    // Colour is counted at four bytes a pixel: 11585 squared takes 536,848,900 bytes and passes,
    // 11586 squared takes 536,941,584 and is refused, so the pair holds the limit between them.
    // Grey is counted at one byte: 16000 squared takes 256,000,000 and passes, while the same size
    // in colour takes four times that.
    const struct {
        int ColourType;
        int Width, Height;
        bool Refused;
    } cases[] = {
        {PNG_COLOR_TYPE_RGB, 16000, 16000, true},
        {PNG_COLOR_TYPE_RGB, 11586, 11586, true},
        {PNG_COLOR_TYPE_RGB, 11585, 11585, false}, // exactly within: held as four bytes a pixel
        {PNG_COLOR_TYPE_GRAY, 16000, 16000, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> start = pngStart(c.ColourType, c.Width, c.Height);
        // Stays empty when nothing is thrown, which is what the cases within the limit are
        // compared with.
        std::string refused;
        try {
            // Cut short: a page within the limit reads as damaged, after its header passed.
            EXPECT_FALSE(Image::ReadPngInBands(start.data(), start.size(), u"big.png", nullptr));
        } catch (const TObj::CCheckException& e) {
            refused = e.Error().Key();
        }
        EXPECT_EQ(refused, c.Refused ? Image::ERR_IMG_TOO_MUCH_MEMORY.Key() : std::string()) << c.Width;
    }
}

// A page image is written at the least depth that holds its pixels and reads back the same,
// for every layout it may come in; TIFF takes the same depths without the bands.
TEST(PngBands, PagesAreWrittenAtTheLeastDepthThatHoldsThem)
{
    using ImageTest::MakeBitmap;
    const TObj::CPtr<Image::IImageServices> services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    ImageTest::CScratchFolder folder;
    // Value gives a pixel in the bitmap's own form: at 1 bit a set bit is black, at 8 bits 255 is
    // white, at 24 bits there is a byte for each colour. Multiplying by 0x010101 repeats one grey
    // in all three bytes, so 0x7F becomes 0x7F7F7F. Expected is the depth read back, which for
    // several cases is less than Bpp.
    const struct {
        const char* Name;
        int Bpp;
        std::function<uint32_t(int, int)> Value;
        int Expected;
    } cases[] = {
        {"black and white", 1, [](int x, int y) { return (x * 3 + y) % 7 == 0 ? 1u : 0u; }, 1},
        {"grey holding only black and white", 8, [](int x, int y) { return (x + y) % 3 ? 255u : 0u; }, 1},
        {"grey", 8, [](int x, int y) { return uint32_t((x * 5 + y) % 256); }, 8},
        {"colour holding only greys", 24, [](int x, int y) { return uint32_t((x + y) % 256) * 0x010101u; }, 8},
        {"colour holding only black and white", 24, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; }, 1},
        {"colour", 24, [](int x, int y) { return uint32_t((x * 11) << 16 | (y * 7) << 8 | (x + y)) & 0xFFFFFFu; }, 24},
    };
    for (const auto& c : cases) {
        for (int format : {Image::IFF_Png, Image::IFF_Tiff}) {
            SCOPED_TRACE(std::string(c.Name) + (format == Image::IFF_Png ? " as PNG" : " as TIFF"));
            // The width of 301 fills whole bytes at no depth below 8, and gives 903 bytes a row at
            // 24 bits, not a multiple of four.
            const auto bitmap = MakeBitmap(301, 700, c.Bpp, c.Value);
            const TObj::CPtr<Image::IImage> image = services->CreateImage(*bitmap, 240, 240);
            const TObj::CUnicodeString path = folder.File(format == Image::IFF_Png ? "page.png" : "page.tif");
            services->GetImageFormats()->FindByCode(format)->CreateWriter(path)->WriteLeastDepthImage(image, nullptr);
            const TObj::CPtr<Image::IImage> back = services->OpenDocument(path, nullptr)->GetPage(0);
            const TObj::CPtr<Image::CBitmap> read = back->GetBitmap();
            EXPECT_EQ(read->BitsPerPixel(), c.Expected);
            EXPECT_EQ(back->GetInfo()->GetXResolution(), 240);
            // Every seventh row is checked across its full width, a hundred rows in all.
            for (int y = 0; y < 700; y += 7)
                for (int x = 0; x < 301; x++) {
                    const uint32_t want = c.Value(x, y);
                    // Depths may differ between what went in and what came back, so both sides are
                    // brought to a grey from 0 to 255. White put in as 0xFFFFFF gives 255 by its
                    // low byte; read back at 1 bit it is a clear bit, which also gives 255. Pages
                    // that stay at 24 bits skip this and are compared as they are.
                    const uint32_t wantGrey = c.Bpp == 1 ? (want ? 0 : 255) : c.Bpp == 8 ? want : (want & 0xFF);
                    const uint32_t got = ImageTest::PixelAt(*read, x, y);
                    const uint32_t gotGrey = c.Expected == 1 ? (got ? 0 : 255) : c.Expected == 8 ? got : 0;
                    if (c.Expected == 24 ? got != want : gotGrey != wantGrey) {
                        ADD_FAILURE() << "pixel " << x << "," << y;
                        // The break leaves only the inner loop; setting y to the height ends the
                        // outer one too, so a bad page reports one pixel.
                        y = 700;
                        break;
                    }
                }
        }
    }
}

TEST(PngBands, AStoppedWriteLeavesNoFile)
{
    const TObj::CPtr<Image::IImageServices> services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    ImageTest::CScratchFolder folder;
    const auto bitmap = ImageTest::MakeBitmap(1024, 2000, 24, [](int x, int y) { return uint32_t(x * 1000 + y) & 0xFFFFFFu; });
    const TObj::CPtr<Image::IImage> image = services->CreateImage(*bitmap, 300, 300);
    struct CStop : Image::IImageProgress {
        // Says stop at the first call, whatever the progress given.
        bool Continue(int) override { return false; }
    } stop;
    // The stop has to reach the caller as a TObj::CUserException, the kind for a user's choice
    // rather than a failed check.
    EXPECT_THROW(services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(folder.File("page.png"))->WriteLeastDepthImage(image, &stop),
        TObj::CUserException);
    // The folder held nothing before the write, so finding it empty shows that no part of the page
    // was left, under its own name or another.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("")));
}
