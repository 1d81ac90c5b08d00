#include "PngBandReader.h"

#include <leptonica/allheaders.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>

#include "ImageErrors.h"
#include "teppaobj/CException.h"

namespace Image {

namespace {

struct CSource {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<CSource*>(png_get_io_ptr(png));
    if (count > source->Size - source->Position)
        png_error(png, "file ends early");
    std::memcpy(out, source->Data + source->Position, count);
    source->Position += count;
}

// Warnings (odd chunks and the like) are no reason to refuse a page; errors leave quietly, the
// caller refuses the file with a message of its own.
void ignoreWarning(png_structp, png_const_charp) {}
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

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
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    layout.Width = png_get_image_width(png, info);
    layout.Height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool transparent = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    bool grey = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        if (greyPalette(png, info)) {
            png_set_rgb_to_gray_fixed(png, 1, -1, -1);
            grey = true;
        }
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (grey && bitDepth == 1 && colourType == PNG_COLOR_TYPE_GRAY && !transparent) {
        png_set_invert_mono(png); // the services keep 1 = black
        layout.Depth = 1;
    } else {
        if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (transparent) {
            png_color_16 white{};
            white.red = white.green = white.blue = white.gray = 255;
            png_set_background_fixed(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, PNG_FP_1);
        }
        if (grey)
            layout.Depth = 8;
        else {
            // Leptonica's colour word on a little-endian machine: a free byte, then blue, green, red.
            png_set_bgr(png);
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
            layout.Depth = 32;
        }
    }
    layout.Passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_uint_32 xres = 0, yres = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xres, &yres, &unit) && unit == PNG_RESOLUTION_METER) {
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

CPixPtr ReadPngInBands(const uint8_t* data, size_t size, const TObj::CUnicodeString& path, IImageReadProgress* progress)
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
    if (layout.Width > png_uint_32(MaxImageSide) || layout.Height > png_uint_32(MaxImageSide) ||
        int64_t(layout.Width) * layout.Height > MaxImagePixels)
        TObj::GenerateCheck(ERR_IMG_TOO_LARGE, path);
    const int width = int(layout.Width), height = int(layout.Height);
    // Zeroed by the system page by page as rows arrive; interlaced files need blank rows anyway.
    CPixPtr pix(pixCreate(width, height, layout.Depth));
    if (!pix)
        return nullptr;
    if (png_get_rowbytes(handle.Png, handle.Info) > size_t(pixGetWpl(pix.get())) * 4)
        return nullptr;
    const int64_t total = int64_t(layout.Passes) * height;
    int64_t done = 0;
    for (int pass = 0; pass < layout.Passes; pass++)
        for (int band = 0; band < height; band += PngBandRows) {
            const int end = std::min(height, band + PngBandRows);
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

} // namespace Image
