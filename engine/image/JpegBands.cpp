#include "JpegBands.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h wants the standard types declared before it.
#include <jpeglib.h>

#include "ImageErrors.h"
#include "PngBands.h"
#include "teppaobj/CException.h"

namespace Image {

namespace {

struct CJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Leave;
};

// Errors leave quietly by longjmp (the caller refuses the file with a message of its own);
// warnings (a few bytes missing at the end, say) are no reason to refuse a page.
[[noreturn]] void leave(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CJpegError*>(info->err)->Leave, 1);
}
void quiet(j_common_ptr, int) {}

class CDecompress {
public:
    CDecompress()
    {
        Info.err = jpeg_std_error(&Error.Manager);
        Error.Manager.error_exit = leave;
        Error.Manager.emit_message = quiet;
        jpeg_create_decompress(&Info);
    }
    ~CDecompress() { jpeg_destroy_decompress(&Info); }
    CDecompress(const CDecompress&) = delete;
    CDecompress& operator=(const CDecompress&) = delete;
    jpeg_decompress_struct Info{};
    CJpegError Error{};
};

// Only plain data lives in the frames libjpeg may leave by longjmp: each step answers false.
bool readHeader(CDecompress& d, const uint8_t* data, size_t size)
{
    if (setjmp(d.Error.Leave))
        return false;
    jpeg_mem_src(&d.Info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.Info, TRUE);
    return true;
}

bool start(CDecompress& d)
{
    if (setjmp(d.Error.Leave))
        return false;
    jpeg_start_decompress(&d.Info);
    return true;
}

// Reads up to `rows` rows into `pix` from row `first`; false on a damaged file.
bool readRows(CDecompress& d, Pix* pix, std::vector<JSAMPLE>& line, int first, int rows)
{
    if (setjmp(d.Error.Leave))
        return false;
    const int width = pixGetWidth(pix);
    const int wpl = pixGetWpl(pix);
    l_uint32* pixels = pixGetData(pix);
    const bool colour = pixGetDepth(pix) == 32;
    for (int y = first; y < first + rows; y++) {
        JSAMPROW row = line.data();
        if (jpeg_read_scanlines(&d.Info, &row, 1) != 1)
            return false;
        l_uint32* out = pixels + static_cast<size_t>(y) * wpl;
        if (colour) {
            for (int x = 0; x < width; x++)
                composeRGBPixel(line[size_t(x) * 3], line[size_t(x) * 3 + 1], line[size_t(x) * 3 + 2], out + x);
        } else {
            out[wpl - 1] = 0;   // the row's padding
            for (int x = 0; x < width; x++)
                SET_DATA_BYTE(out, x, line[size_t(x)]);
        }
    }
    return true;
}

bool finish(CDecompress& d)
{
    if (setjmp(d.Error.Leave))
        return false;
    jpeg_finish_decompress(&d.Info);
    return true;
}

} // namespace

CPixPtr ReadJpegInBands(const uint8_t* data, size_t size, const TObj::CUnicodeString& path, IImageProgress* progress)
{
    CDecompress d;
    if (size == 0 || !readHeader(d, data, size))
        return {};
    jpeg_decompress_struct& info = d.Info;
    CheckImageLimits(info.image_width, info.image_height, info.num_components == 1 ? 8 : 32, path);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        return {};
    const bool grey = info.num_components == 1;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    if (!start(d) || int(info.output_components) != (grey ? 1 : 3))
        return {};
    const int width = int(info.output_width), height = int(info.output_height);
    // Not cleared first: clearing a large page touches all of its memory at once, for seconds
    // on a busy machine, with no band to stop at. Every row is filled below.
    CPixPtr pix(pixCreateNoInit(width, height, grey ? 8 : 32));
    if (!pix)
        TObj::GenerateCheck(ERR_IMG_TOO_LARGE, path);
    if (!grey)
        pixSetSpp(pix.get(), 3);
    // Dots per inch or per centimetre as the file says; none when it gives only an aspect.
    if (info.density_unit == 1)
        pixSetResolution(pix.get(), info.X_density, info.Y_density);
    else if (info.density_unit == 2)
        pixSetResolution(pix.get(), int(info.X_density * 2.54 + 0.5), int(info.Y_density * 2.54 + 0.5));
    std::vector<JSAMPLE> line(size_t(width) * info.output_components);
    const int bandRows = PngBandRows(size_t(width) * (grey ? 1 : 4));
    for (int y = 0; y < height; y += bandRows) {
        const int rows = std::min(bandRows, height - y);
        if (!readRows(d, pix.get(), line, y, rows))
            return {};
        if (progress && !progress->Continue(int(int64_t(y + rows) * 100 / height)))
            TObj::ThrowUserException();
    }
    if (!finish(d))
        return {};
    return pix;
}

} // namespace Image
