/*
 * Moves pages between PNG and PIX through libpng, a band of rows at a time. On reading, the header
 * step picks the PIX depth and sets up libpng's conversions, the size limits are checked before
 * pixels are allocated, and the rows are then decoded straight into the PIX and put in machine
 * word order. On writing, the caller passes a depth such as LeastPixDepth finds, and each row is
 * converted into one reused buffer. The libpng calls that parse or write file data sit in small
 * functions with a setjmp of their own, so an error jump does not skip destructors. A progress
 * that answers false ends the work with the user exception.
 */
#include "PngBands.h"

#include <leptonica/allheaders.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ImageErrors.h"
#include "teppaobj/CException.h"

namespace Image {

namespace {

// A cursor over bytes the caller owns, which must outlive the read. Position stays at or below
// Size, so the subtraction in readFromMemory cannot wrap.
struct CSource {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<CSource*>(png_get_io_ptr(png));
    // Compared by subtraction because Position + count could overflow. With Size 100 and Position
    // 90, a request for 20 exceeds the 10 left; png_error does not return, so the copy is not
    // reached.
    if (count > source->Size - source->Position)
        png_error(png, "file ends early");
    std::memcpy(out, source->Data + source->Position, count);
    source->Position += count;
}

// Warnings (odd chunks and the like) are no reason to refuse a page; errors leave quietly, the
// caller refuses the file with a message of its own.
void ignoreWarning(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return. The jump lands in the latest setjmp on
// this png_struct, so a function making libpng calls that can fail must set its own first: the
// frame of an earlier one may be gone.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Frees libpng's structures on every way out, including the exception of a cancel. Info stays null
// if either creation fails, so testing Info alone covers both.
class CPngHandle {
public:
    CPngHandle()
    {
        Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, ignoreWarning);
        if (Png)
            Info = png_create_info_struct(Png);
    }
    ~CPngHandle() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
    CPngHandle(const CPngHandle&) = delete;
    CPngHandle& operator=(const CPngHandle&) = delete;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
};

// What readHeader learns for the steps after it. Passes is 7 for an interlaced file and 1
// otherwise; the resolutions stay 0 when the file gives no density per metre.
struct CLayout {
    png_uint_32 Width = 0, Height = 0;
    int Depth = 0;  // of the PIX: 1, 8 or 32
    int Passes = 1;
    int XResolution = 0, YResolution = 0;
};

// A palette whose every colour is a grey reads as grey.
bool greyPalette(png_structp png, png_infop info)
{
    png_colorp palette = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &palette, &count))
        return false;
    for (int i = 0; i < count; i++)
        if (palette[i].red != palette[i].green || palette[i].green != palette[i].blue)
            return false;
    return true;
}

// libpng leaves by longjmp on a damaged file: only plain data lives in the frames it may leave,
// and each of these answers false instead.
bool readHeader(png_structp png, png_infop info, CLayout& layout)
{
    // Comes back here with a nonzero value on any libpng error below. The layout may be half
    // filled by then, so it counts only when the answer is true.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    layout.Width = png_get_image_width(png, info);
    layout.Height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // A tRNS chunk makes palette, grey or RGB images transparent without an alpha channel, so the
    // colour type alone is not enough.
    const bool transparent = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    bool grey = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        if (greyPalette(png, info)) {
            // The 1 asks for silence about coloured pixels and the negative weights choose
            // libpng's defaults. With red, green and blue equal, the weights do not alter the
            // result.
            png_set_rgb_to_gray_fixed(png, 1, -1, -1);
            grey = true;
        }
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // One bit is kept just for plain grey files. A black and white palette has been expanded to
    // RGB by now, and blending transparency needs grey levels, so both take the 8-bit branch.
    if (grey && bitDepth == 1 && colourType == PNG_COLOR_TYPE_GRAY && !transparent) {
        png_set_invert_mono(png); // the services keep 1 = black
        layout.Depth = 1;
    } else {
        // Spreads small samples over the whole range: a 4-bit 10 becomes 170 and 15 becomes 255.
        if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (transparent) {
            png_color_16 white{};
            // White in 8-bit terms; the 0 passed below tells libpng that the value is not in the
            // file's own sample depth.
            white.red = white.green = white.blue = white.gray = 255;
            png_set_background_fixed(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, PNG_FP_1);
        }
        if (grey)
            layout.Depth = 8;
        else {
            // Leptonica's colour word on a little-endian machine: a free byte, then blue, green, red.
            png_set_bgr(png);
            // Gives four bytes a pixel, one whole word. Red 0x12, green 0x34, blue 0x56 arrive as
            // 00 56 34 12 and read as 0x12345600, the same word MakeRgb builds, so colour needs no
            // byte swap later.
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
            layout.Depth = 32;
        }
    }
    // Must come before png_read_update_info, which puts the chosen conversions into effect and
    // settles the row size that ReadPngInBands checks.
    layout.Passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_uint_32 xres = 0, yres = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xres, &yres, &unit) && unit == PNG_RESOLUTION_METER) {
        // Dots per metre to dots per inch: 11811 * 0.0254 = 299.9994, rounded to 300.
        layout.XResolution = int(std::lround(xres * 0.0254));
        layout.YResolution = int(std::lround(yres * 0.0254));
    }
    return true;
}

bool readRows(png_structp png, Pix* pix, png_uint_32 first, png_uint_32 end)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    l_uint32* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    // libpng counts rows itself, so calls must follow file order without gaps; first and end
    // merely say where in the PIX the next rows land.
    for (png_uint_32 y = first; y < end; y++)
        png_read_row(png, reinterpret_cast<png_bytep>(data + size_t(y) * size_t(wpl)), nullptr);
    return true;
}

bool readEnd(png_structp png)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_end(png, nullptr);
    return true;
}

} // namespace

CPixPtr ReadPngInBands(const uint8_t* data, size_t size, const TObj::CUnicodeString& path, IImageProgress* progress)
{
    CPngHandle handle;
    if (!handle.Info)
        return nullptr;
    CSource source{data, size, 0};
    png_set_read_fn(handle.Png, &source, readFromMemory);
    CLayout layout;
    if (!readHeader(handle.Png, handle.Info, layout))
        return nullptr;
    if (layout.Width == 0 || layout.Height == 0)
        return nullptr;
    // Stands between header and allocation so that an oversized page costs no pixel memory. It
    // also keeps the sides small enough for the casts to int below.
    CheckImageLimits(layout.Width, layout.Height, layout.Depth, path);
    const int width = int(layout.Width), height = int(layout.Height);
    // Not cleared at once: touching a gigabyte takes long, and a cancel must be heard meanwhile.
    // Each band is cleared just before its rows arrive (interlaced files fill them in passes).
    CPixPtr pix(pixCreateNoInit(width, height, layout.Depth));
    if (!pix)
        return nullptr;
    // png_read_row writes this many bytes whatever the PIX can hold, so a longer row would run
    // into the next one or past the end. A 1-bit row of 10 pixels needs 2 bytes and has 4.
    if (png_get_rowbytes(handle.Png, handle.Info) > size_t(pixGetWpl(pix.get())) * 4)
        return nullptr;
    // Progress counts rows over all passes: with 7 passes of 1000 rows, the end of the first pass
    // is 1000 of 7000, or 14 percent.
    const int64_t total = int64_t(layout.Passes) * height;
    // About a megabyte of pixels per band: a 2480-pixel row takes 312 bytes at 1 bit, giving 3360
    // rows, and 9920 bytes in colour, giving 105.
    const int bandRows = PngBandRows(size_t(pixGetWpl(pix.get())) * sizeof(l_uint32));
    int64_t done = 0;
    for (int pass = 0; pass < layout.Passes; pass++)
        for (int band = 0; band < height; band += bandRows) {
            const int end = std::min(height, band + bandRows);
            // Cleared in the first pass alone, since later passes add pixels to rows that already
            // hold those of earlier ones.
            if (pass == 0)
                std::memset(pixGetData(pix.get()) + size_t(band) * size_t(pixGetWpl(pix.get())), 0,
                    size_t(end - band) * size_t(pixGetWpl(pix.get())) * sizeof(l_uint32));
            if (!readRows(handle.Png, pix.get(), png_uint_32(band), png_uint_32(end)))
                return nullptr;
            done += end - band;
            if (progress && !progress->Continue(int(done * 100 / total)))
                TObj::ThrowUserException();
        }
    // A damaged tail after the last row is no reason to lose the page.
    readEnd(handle.Png);
    // libpng wrote bytes in file order; Leptonica reads 1- and 8-bit pixels from 32-bit words.
    if (layout.Depth != 32)
        pixEndianByteSwap(pix.get());
    else
        pixSetSpp(pix.get(), 3);
    pixSetResolution(pix.get(), layout.XResolution, layout.YResolution);
    return pix;
}

namespace {

// A null progress means carry on, and a total of 0 is reported as 100 percent instead of dividing
// by it.
void askProgress(IImageProgress* progress, int64_t done, int64_t total)
{
    if (progress && !progress->Continue(int(total > 0 ? done * 100 / total : 100)))
        TObj::ThrowUserException();
}

int red(l_uint32 word) { return int(word >> 24); }

// The row of a PIX in the bytes of a PNG row of `depth` (1: 1 = white, 8: grey, 32: RGB).
void pngRow(const l_uint32* line, int width, int sourceDepth, int depth, std::vector<png_byte>& out)
{
    // The buffer still holds the previous row, and at depth 1 bits are only ever set, so old white
    // pixels would show through.
    std::fill(out.begin(), out.end(), png_byte(0));
    for (int x = 0; x < width; x++) {
        int value = 0; // grey level or, for colour, the word
        l_uint32 word = 0;
        if (sourceDepth == 1)
            value = PixBit(line, x) ? 0 : 255;
        else if (sourceDepth == 8)
            value = PixByte(line, x);
        else {
            word = line[x];
            value = red(word);
        }
        // Any value but 0 turns white, which is right only for pixels that are all 0 or 255. Pixel
        // 10 goes to byte 1 with mask 0x20.
        if (depth == 1) {
            if (value != 0)
                out[size_t(x) >> 3] |= png_byte(0x80 >> (x & 7));
        } else if (depth == 8)
            out[size_t(x)] = png_byte(value);
        else {
            out[size_t(x) * 3] = png_byte(word >> 24);
            out[size_t(x) * 3 + 1] = png_byte(word >> 16);
            out[size_t(x) * 3 + 2] = png_byte(word >> 8);
        }
    }
}

class CPngWriteHandle {
public:
    CPngWriteHandle()
    {
        Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, ignoreWarning);
        if (Png)
            Info = png_create_info_struct(Png);
    }
    ~CPngWriteHandle() { png_destroy_write_struct(&Png, Info ? &Info : nullptr); }
    CPngWriteHandle(const CPngWriteHandle&) = delete;
    CPngWriteHandle& operator=(const CPngWriteHandle&) = delete;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
};

// Serves the early returns and the cancel exception; a successful write closes the file itself to
// see the result.
struct CFileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool writeHeader(png_structp png, png_infop info, FILE* file, Pix* pix, int depth)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(pixGetWidth(pix)), png_uint_32(pixGetHeight(pix)), depth == 32 ? 8 : depth,
        depth == 32 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    l_int32 xres = 0, yres = 0;
    pixGetResolution(pix, &xres, &yres);
    // 300 dots per inch become 11811 per metre, which readHeader turns back into 300. An unknown
    // resolution is left out of the file.
    if (xres > 0 && yres > 0)
        png_set_pHYs(png, info, png_uint_32(std::lround(xres / 0.0254)), png_uint_32(std::lround(yres / 0.0254)),
            PNG_RESOLUTION_METER);
    png_write_info(png, info);
    return true;
}

bool writeRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_row(png, row);
    return true;
}

bool writeEnd(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

} // namespace

int LeastPixDepth(Pix* pix, IImageProgress* progress)
{
    const int depth = pixGetDepth(pix);
    if (depth == 1)
        return 1;
    const int width = pixGetWidth(pix), height = pixGetHeight(pix), wpl = pixGetWpl(pix);
    const l_uint32* data = pixGetData(pix);
    // A grey level found does not end the scan, because a coloured pixel further on still raises
    // the answer to 32.
    bool grey = false;
    const int bandRows = PngBandRows(size_t(wpl) * sizeof(l_uint32));
    for (int y = 0; y < height; y++) {
        const l_uint32* line = data + size_t(y) * size_t(wpl);
        for (int x = 0; x < width; x++) {
            int value;
            if (depth == 8)
                value = PixByte(line, x);
            else {
                const l_uint32 word = line[x];
                value = red(word);
                if (value != int((word >> 16) & 0xFF) || value != int((word >> 8) & 0xFF))
                    return 32;
            }
            grey = grey || (value != 0 && value != 255);
        }
        // Asked after full bands only: an 8-bit page 2480 wide has bands of 422 rows, and a page
        // shorter than its band is scanned without a question.
        if ((y + 1) % bandRows == 0)
            askProgress(progress, y + 1, height);
    }
    return grey ? 8 : 1;
}

CPixPtr ReducePixDepth(Pix* pix, int depth)
{
    const int source = pixGetDepth(pix);
    // The result shares its pixels with the source here, so changing one changes the other.
    if (depth >= source)
        return ClonePix(pix);
    // Any channel would do, as the three are equal in a page whose least depth is below 32.
    CPixPtr grey(source == 32 ? pixGetRGBComponent(pix, COLOR_RED) : pixClone(pix));
    if (!grey || depth == 8)
        return grey;
    // Only 0 and 255 are left: 0 becomes ink.
    CPixPtr binary(pixThresholdToBinary(grey.get(), 128));
    if (binary)
        pixCopyResolution(binary.get(), pix);
    return binary;
}

bool WritePngInBands(Pix* pix, int depth, const std::string& file, IImageProgress* progress)
{
    std::unique_ptr<FILE, CFileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out)
        return false;
    CPngWriteHandle handle;
    if (!handle.Info || !writeHeader(handle.Png, handle.Info, out.get(), pix, depth))
        return false;
    const int width = pixGetWidth(pix), height = pixGetHeight(pix), wpl = pixGetWpl(pix);
    const int sourceDepth = pixGetDepth(pix);
    // Must match the row that writeHeader declared, since libpng reads that many bytes: a width of
    // 10 takes 2, 10 or 30 bytes at depth 1, 8 or 32.
    std::vector<png_byte> row(depth == 1 ? (size_t(width) + 7) / 8 : size_t(width) * (depth == 32 ? 3 : 1));
    const l_uint32* data = pixGetData(pix);
    const int bandRows = PngBandRows(size_t(wpl) * sizeof(l_uint32));
    for (int y = 0; y < height; y++) {
        pngRow(data + size_t(y) * size_t(wpl), width, sourceDepth, depth, row);
        if (!writeRow(handle.Png, row.data()))
            return false;
        if ((y + 1) % bandRows == 0)
            askProgress(progress, y + 1, height);
    }
    if (!writeEnd(handle.Png, handle.Info))
        return false;
    // Rows may still wait in the stream's buffer, so a full disk can first show at the flush or
    // the close.
    if (std::fflush(out.get()) != 0 || std::ferror(out.get()))
        return false;
    // Released first so that the deleter does not close the file a second time.
    return std::fclose(out.release()) == 0;
}

} // namespace Image
