/*
 * Pictures pass here between Leptonica's word-based PIX and the byte rows of CBitmap, with limits
 * checked and library messages routed to the trace. NormalizePix reduces an image to 1, 8 or 32
 * bits without a colour map, which is the form PixToBitmap expects. The two bitmap conversions
 * copy pixels, while ClonePix shares them.
 */
#include "PixSupport.h"

#include <leptonica/allheaders.h>
#include <poppler/cpp/poppler-global.h>
#include <tiffio.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "ImageErrors.h"
#include "teppaobj/CException.h"
#include "teppaobj/Trace.h"

namespace Image {

// pixDestroy drops one reference and frees the pixels with the last one, so clones may be released
// in any order.
void CPixDeleter::operator()(Pix* pix) const
{
    pixDestroy(&pix);
}

namespace {

// Formatting is skipped when tracing is off. Longer messages are cut to 511 characters, and the
// module name may be null.
void traceTiffMessage(const char* module, const char* format, va_list args)
{
    if (!TObj::IsTraceEnabled())
        return;
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    TObj::Trace(TObj::CUnicodeString("tiff: ") + TObj::CUnicodeString(module ? module : "") + u": " + TObj::CUnicodeString(text));
}

void tracePopplerMessage(const std::string& message, void*)
{
    TObj::Trace(TObj::CUnicodeString("pdf: ") + TObj::CUnicodeString(message));
}

} // namespace

void CheckImageLimits(int64_t width, int64_t height, int depth, const TObj::CUnicodeString& path)
{
    // The sides are tested before the product, so the multiplication only happens for widths and
    // heights already within bounds.
    if (width > MaxImageSide || height > MaxImageSide || width * height > MaxImagePixels)
        TObj::GenerateCheck(ERR_IMG_TOO_LARGE, path);
    // As Leptonica holds them: rows of whole 32-bit words.
    const int64_t bytes = (width * depth + 31) / 32 * 4 * height;
    // A one-bit row of 33 pixels takes two words, or 8 bytes. The size in the message is rounded
    // up to whole megabytes, so 1048577 bytes are reported as 2.
    if (bytes > MaxImageBytes)
        TObj::GenerateCheck(ERR_IMG_TOO_MUCH_MEMORY, path,
            TObj::CUnicodeString::FromInt(int(width)) + u" \u00d7 " + TObj::CUnicodeString::FromInt(int(height)),
            TObj::CUnicodeString::FromInt(int((bytes + (1 << 20) - 1) >> 20)));
}

void PrepareImageLibraries()
{
    // The handlers are global to the process, so they are installed once even when several threads
    // arrive together.
    static std::once_flag once;
    std::call_once(once, [] {
        setMsgSeverity(L_SEVERITY_NONE);
        TIFFSetErrorHandler(traceTiffMessage);
        TIFFSetWarningHandler(traceTiffMessage);
        poppler::set_debug_error_function(tracePopplerMessage, nullptr);
    });
}

// The clone refers to the same pixels under a raised reference count, so a change through one is
// seen through the other.
CPixPtr ClonePix(Pix* pix)
{
    return CPixPtr(pixClone(pix));
}

namespace {

// A one-bit image with a colour map: the map tells which value is black.
CPixPtr normalizeMappedBinary(CPixPtr pix)
{
    PIXCMAP* map = pixGetColormap(pix.get());
    // These defaults, white for 0 and black for 1, stand in for missing map entries and match
    // Leptonica's own meaning of one-bit values.
    l_int32 r0 = 255, g0 = 255, b0 = 255, r1 = 0, g1 = 0, b1 = 0;
    pixcmapGetColor(map, 0, &r0, &g0, &b0);
    if (pixcmapGetCount(map) > 1)
        pixcmapGetColor(map, 1, &r1, &g1, &b1);
    // If entry 0 is black and entry 1 white, the sums are 0 and 765, so the bits are inverted to
    // make 1 the dark value again. Equal sums leave them as they are.
    const bool zeroIsDark = r0 + g0 + b0 < r1 + g1 + b1;
    // A full copy is edited, because the incoming image may share its pixels with other holders.
    CPixPtr copy(pixCopy(nullptr, pix.get()));
    if (!copy)
        return nullptr;
    pixDestroyColormap(copy.get());
    if (zeroIsDark)
        pixInvert(copy.get(), copy.get());
    return copy;
}

} // namespace

// Takes over the image and returns null for null input, an unsupported depth or a failed
// conversion.
CPixPtr NormalizePix(CPixPtr pix)
{
    if (!pix)
        return nullptr;
    const int depth = pixGetDepth(pix.get());
    if (pixGetColormap(pix.get())) {
        if (depth == 1)
            return normalizeMappedBinary(std::move(pix));
        CPixPtr plain(pixRemoveColormap(pix.get(), REMOVE_CMAP_BASED_ON_SRC));
        // The image has no colour map any more, so the second pass goes straight to the depth
        // switch.
        return plain ? NormalizePix(std::move(plain)) : nullptr;
    }
    switch (depth) {
    case 1:
    case 8:
        return pix;
    case 2:
    case 4:
        return CPixPtr(pixConvertTo8(pix.get(), 0));
    case 16:
        // Keeps the high byte of each sample: 0x1234 becomes 0x12.
        return CPixPtr(pixConvert16To8(pix.get(), L_MS_BYTE));
    case 24:
    case 32: {
        // Transparent pixels are laid over white paper.
        CPixPtr colour(depth == 24 ? pixConvertTo32(pix.get())
                : pixGetSpp(pix.get()) == 4 ? pixRemoveAlpha(pix.get()) : pixClone(pix.get()));
        // Three samples per pixel tell Leptonica that the low byte of each word is not alpha.
        if (colour)
            pixSetSpp(colour.get(), 3);
        return colour;
    }
    default:
        return nullptr;
    }
}

// A missing direction takes the value of the other, so 300 x 0 becomes 300 x 300; the default is
// used only when both are missing. Two positive values stay even if they differ.
void FixResolution(Pix* pix)
{
    l_int32 xres = 0, yres = 0;
    pixGetResolution(pix, &xres, &yres);
    if (xres <= 0 && yres <= 0)
        xres = yres = DefaultResolution;
    else if (xres <= 0)
        xres = yres;
    else if (yres <= 0)
        yres = xres;
    pixSetResolution(pix, xres, yres);
}

TObj::CPtr<CBitmap> PixToBitmap(Pix* pix)
{
    const int w = pixGetWidth(pix), h = pixGetHeight(pix), depth = pixGetDepth(pix);
    // A colour map is not consulted, so mapped images must go through NormalizePix first.
    TOBJ_PRESUME(depth == 1 || depth == 8 || depth == 32);
    TObj::CPtr<CBitmap> bitmap(new CBitmap(w, h, depth == 32 ? 24 : depth));
    const uint32_t* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < h; y++) {
        const uint32_t* line = data + static_cast<size_t>(y) * wpl;
        uint8_t* row = bitmap->Row(y);
        if (depth == 1) {
            // Leptonica's words hold the leftmost pixel in the top bit: the bytes are big-endian.
            for (int i = 0; i < (w + 7) / 8; i++)
                row[i] = static_cast<uint8_t>(line[i >> 2] >> (8 * (3 - (i & 3))));
            // Clears the unused bits of the last byte: at width 10 the mask is 0xC0, which keeps
            // two pixels.
            if (w % 8)
                row[(w - 1) / 8] &= static_cast<uint8_t>(0xFF << (8 - w % 8));
        } else if (depth == 8) {
            for (int x = 0; x < w; x++)
                row[x] = static_cast<uint8_t>(PixByte(line, x));
        } else {
            for (int x = 0; x < w; x++) {
                // The word holds red in its top byte, then green and blue; the low byte is
                // dropped.
                row[3 * x] = static_cast<uint8_t>(line[x] >> 24);
                row[3 * x + 1] = static_cast<uint8_t>(line[x] >> 16);
                row[3 * x + 2] = static_cast<uint8_t>(line[x] >> 8);
            }
        }
    }
    return bitmap;
}

CPixPtr BitmapToPix(const CBitmap& bitmap)
{
    const int w = bitmap.Width(), h = bitmap.Height(), bpp = bitmap.BitsPerPixel();
    TOBJ_PRESUME(w > 0 && h > 0);
    // pixCreate clears the pixels, so the one-bit loop below only has to set the black ones.
    CPixPtr pix(pixCreate(w, h, bpp == 1 ? 1 : bpp == 8 ? 8 : 32));
    if (!pix)
        TObj::ThrowMemoryException();
    uint32_t* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < h; y++) {
        uint32_t* line = data + static_cast<size_t>(y) * wpl;
        const uint8_t* row = bitmap.Row(y);
        if (bpp == 1) {
            for (int x = 0; x < w; x++)
                if (row[x >> 3] & (0x80 >> (x & 7)))
                    SetPixBit(line, x);
        } else if (bpp == 8) {
            for (int x = 0; x < w; x++)
                SetPixByte(line, x, row[x]);
        } else {
            // Three or four bytes per pixel; a fourth byte is skipped.
            const int step = bpp / 8;
            for (int x = 0; x < w; x++)
                line[x] = MakeRgb(row[step * x], row[step * x + 1], row[step * x + 2]);
        }
    }
    if (bpp >= 24)
        pixSetSpp(pix.get(), 3);
    return pix;
}

std::vector<uint8_t> ReadFileBytes(const TObj::CUnicodeString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    // The stream may fail without setting errno, and the file is then reported as not found.
    if (!in)
        TObj::ThrowFileException(path, errno ? errno : ENOENT);
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives an empty vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        TObj::ThrowFileException(path, EIO);
    return bytes;
}

} // namespace Image
