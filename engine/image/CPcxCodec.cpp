/*
 * Decodes and encodes run-length packed PCX images and reads the page table of DCX files. Decoding
 * checks the header, palette and body size before allocating, then unpacks one scan line with all
 * its planes at a time and converts it to the pixel layout of the image. Encoding does the
 * reverse, line by line and plane by plane. The table reader yields offset and size pairs that
 * mark out the single PCX images inside a file.
 */
#include "CPcxCodec.h"

#include <leptonica/allheaders.h>

#include <algorithm>

#include "ImageErrors.h"
#include "teppaobj/CException.h"

namespace Image {

namespace {

constexpr size_t HeaderSize = 128;
constexpr size_t PaletteSize = 769; // marker byte 12 and 256 RGB entries

uint16_t read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t read32(const uint8_t* p)
{
    // Each byte is widened before the shift, since a top byte of 0x80 or more shifted by 24 would
    // overflow a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
}

void put16(std::vector<uint8_t>& out, size_t at, int value)
{
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Run-length decoding over the whole image body: runs may cross scan lines, as some writers do.
class CRunReader {
public:
    CRunReader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    // False when the data ends before the byte.
    bool Next(uint8_t& value)
    {
        // A run of length 0 holds nothing; a file may hold any number of them in a row, so
        // they are skipped in a loop rather than by recursion.
        while (m_count == 0) {
            if (m_p == m_end)
                return false;
            const uint8_t c = *m_p++;
            // Two set top bits mark a run whose length is in the low six bits: C5 41 yields five
            // bytes of 41, while 41 alone yields one.
            if ((c & 0xC0) == 0xC0) {
                if (m_p == m_end)
                    return false;
                m_count = c & 0x3F;
                m_value = *m_p++;
            } else {
                m_count = 1;
                m_value = c;
            }
        }
        m_count--;
        value = m_value;
        return true;
    }
    size_t Position(const uint8_t* start) const { return static_cast<size_t>(m_p - start); }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
    int m_count = 0;
    uint8_t m_value = 0;
};

// Packs one plane of one line so that CRunReader can restore it. The bytes 07 07 07 C5 become C3
// 07 C1 C5.
void encodeLine(const uint8_t* line, int length, std::vector<uint8_t>& out)
{
    int i = 0;
    while (i < length) {
        const uint8_t value = line[i];
        // A run stops at 63 because the length has only six bits; a longer stretch continues as a
        // further run.
        int run = 1;
        while (i + run < length && run < 63 && line[i + run] == value)
            run++;
        // A single byte with both top bits set must also be written as a run of one, or the reader
        // would take it for a length.
        if (run > 1 || (value & 0xC0) == 0xC0)
            out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

} // namespace

bool CPcxCodec::IsPcx(const uint8_t* data, size_t size)
{
    // The size is tested first. It covers the whole header, so the fixed offsets Decode reads
    // after this check are inside the data.
    return size >= HeaderSize && data[0] == 0x0A && data[2] == 1 && data[1] <= 5;
}

bool CPcxCodec::IsDcx(const uint8_t* data, size_t size)
{
    return size >= 8 && read32(data) == DcxMagic;
}

CPixPtr CPcxCodec::Decode(const uint8_t* data, size_t size, const TObj::CUnicodeString& path,
    const TObj::CUnicodeString& formatName)
{
    // The code after each call relies on this not returning: the checks below protect the
    // arithmetic and the reads that follow them.
    auto refuse = [&]() { TObj::GenerateCheck(ERR_IMG_BAD_FILE, path, formatName); };
    if (!IsPcx(data, size))
        refuse();
    const int bitsPerPixel = data[3];
    const int xmin = read16(data + 4), ymin = read16(data + 6), xmax = read16(data + 8), ymax = read16(data + 10);
    const int planes = data[65];
    const int bytesPerLine = read16(data + 66);
    if (xmax < xmin || ymax < ymin)
        refuse();
    // Both corners belong to the image, so 0 to 639 is 640 pixels wide.
    const int width = xmax - xmin + 1, height = ymax - ymin + 1;
    const bool binary = bitsPerPixel == 1 && planes == 1;
    const bool mapped = bitsPerPixel == 8 && planes == 1;
    const bool rgb = bitsPerPixel == 8 && planes == 3;
    if (!binary && !mapped && !rgb)
        refuse();
    // Lines may be padded but not too short: 10 pixels at 1 bit need (10 + 7) / 8 = 2 bytes.
    if (bytesPerLine < (width * bitsPerPixel + 7) / 8)
        refuse();
    // The product is taken in 64 bits because sides of up to 65536 would overflow an int.
    if (static_cast<int64_t>(width) * height > MaxImagePixels)
        TObj::GenerateCheck(ERR_IMG_TOO_LARGE, path);

    // An 8-bit image ends with its 256-colour palette; a file cut short has lost it.
    const uint8_t* palette = nullptr;
    size_t bodyEnd = size;
    if (mapped) {
        // The size is checked first, as the subtraction would otherwise wrap or point into the
        // header.
        if (size < HeaderSize + PaletteSize || data[size - PaletteSize] != 12)
            refuse();
        palette = data + size - PaletteSize + 1;
        // The palette is cut off the body so that its bytes cannot be unpacked as pixels.
        bodyEnd = size - PaletteSize;
    }
    // A run holds at most 63 bytes: a body too short for the image is refused before any
    // allocation, so a forged header cannot ask for huge buffers.
    const int64_t lineBytes = static_cast<int64_t>(bytesPerLine) * planes;
    const int64_t needed = lineBytes * height;
    // A run costs two bytes, so this limit is loose and never refuses a complete image; bodies
    // that pass but still end early are caught while reading.
    if (static_cast<int64_t>(bodyEnd - HeaderSize) * 63 < needed)
        refuse();

    bool colour = rgb;
    // One entry with unequal components makes the image colour; if all 256 are grey it stays at 8
    // bits.
    if (palette)
        for (int i = 0; i < 256 && !colour; i++)
            colour = palette[3 * i] != palette[3 * i + 1] || palette[3 * i] != palette[3 * i + 2];

    // New pixels start as zero, so the binary branch below only has to set the ink bits.
    CPixPtr pix(pixCreate(width, height, binary ? 1 : colour ? 32 : 8));
    if (!pix)
        TObj::ThrowMemoryException();
    uint32_t* pixData = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    CRunReader reader(data + HeaderSize, bodyEnd - HeaderSize);
    for (int y = 0; y < height; y++) {
        // A line holds all planes one after the other, with padding. The padding must be read too,
        // or the next line would start at the wrong byte.
        for (uint8_t& byte : line)
            if (!reader.Next(byte))
                refuse();
        uint32_t* out = pixData + static_cast<size_t>(y) * wpl;
        if (binary) {
            // A set bit is white in the file; ink is a set bit in the image.
            for (int x = 0; x < width; x++)
                if (!(line[static_cast<size_t>(x >> 3)] & (0x80 >> (x & 7))))
                    SetPixBit(out, x);
        } else if (rgb) {
            // The planes lie bytesPerLine apart, not width apart: with 100 bytes per line, pixel 5
            // takes its components from bytes 5, 105 and 205.
            for (int x = 0; x < width; x++)
                out[x] = MakeRgb(line[static_cast<size_t>(x)], line[static_cast<size_t>(bytesPerLine + x)],
                    line[static_cast<size_t>(2 * bytesPerLine + x)]);
        } else if (colour) {
            for (int x = 0; x < width; x++) {
                const uint8_t* entry = palette + 3 * line[static_cast<size_t>(x)];
                out[x] = MakeRgb(entry[0], entry[1], entry[2]);
            }
        } else {
            for (int x = 0; x < width; x++) {
                const uint8_t v = line[static_cast<size_t>(x)];
                // The stored byte is an index, not a grey level, so it goes through the palette.
                // Any component will do, as the three are equal here.
                SetPixByte(out, x, palette[3 * v]);
            }
        }
    }
    if (colour)
        pixSetSpp(pix.get(), 3);
    const int xres = read16(data + 12), yres = read16(data + 14);
    pixSetResolution(pix.get(), xres, yres);
    FixResolution(pix.get());
    return pix;
}

std::vector<uint8_t> CPcxCodec::Encode(Pix* pix)
{
    const int width = pixGetWidth(pix), height = pixGetHeight(pix), depth = pixGetDepth(pix);
    TOBJ_PRESUME(depth == 1 || depth == 8 || depth == 32);
    TOBJ_PRESUME(width <= 65536 && height <= 65536);
    const int planes = depth == 32 ? 3 : 1;
    int bytesPerLine = depth == 1 ? (width + 7) / 8 : width;
    // A 1-bit line of 17 pixels needs 3 bytes and is padded to 4.
    bytesPerLine += bytesPerLine & 1; // lines have an even length
    std::vector<uint8_t> out(HeaderSize, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = static_cast<uint8_t>(depth == 1 ? 1 : 8);
    // The near corner stays 0 from the fill, so the far corner is the size less one, which Decode
    // turns back by adding 1.
    put16(out, 8, width - 1);
    put16(out, 10, height - 1);
    l_int32 xres = 0, yres = 0;
    pixGetResolution(pix, &xres, &yres);
    // Clamping keeps an out-of-range resolution from wrapping when it is cut to 16 bits.
    put16(out, 12, std::clamp(xres, 0, 65535));
    put16(out, 14, std::clamp(yres, 0, 65535));
    if (depth == 1) {
        // The 16-colour header palette: black, then white.
        std::fill(out.begin() + 19, out.begin() + 22, 0xFF);
    }
    out[65] = static_cast<uint8_t>(planes);
    put16(out, 66, bytesPerLine);
    put16(out, 68, depth == 8 ? 2 : 1);

    const uint32_t* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine) * planes);
    for (int y = 0; y < height; y++) {
        const uint32_t* in = data + static_cast<size_t>(y) * wpl;
        std::fill(line.begin(), line.end(), 0);
        if (depth == 1) {
            // The line starts all white and ink clears bits, the inverse of Decode, so the padding
            // bits come out white too.
            std::fill(line.begin(), line.end(), 0xFF);
            for (int x = 0; x < width; x++)
                if (PixBit(in, x))
                    line[static_cast<size_t>(x >> 3)] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
        } else if (depth == 8) {
            for (int x = 0; x < width; x++)
                line[static_cast<size_t>(x)] = static_cast<uint8_t>(PixByte(in, x));
        } else {
            for (int x = 0; x < width; x++) {
                // A 32-bit pixel keeps red in its top byte, then green, then blue; the lowest byte
                // is not written.
                line[static_cast<size_t>(x)] = static_cast<uint8_t>(in[x] >> 24);
                line[static_cast<size_t>(bytesPerLine + x)] = static_cast<uint8_t>(in[x] >> 16);
                line[static_cast<size_t>(2 * bytesPerLine + x)] = static_cast<uint8_t>(in[x] >> 8);
            }
        }
        // Each plane is packed on its own, so no run written here crosses a plane or a line,
        // although the reader would accept one.
        for (int p = 0; p < planes; p++)
            encodeLine(line.data() + static_cast<size_t>(p) * bytesPerLine, bytesPerLine, out);
    }
    if (depth == 8) {
        out.push_back(12);
        // Entry i is the grey i, so pixel values serve as their own indices and Decode finds no
        // colour and returns 8 bits again.
        for (int i = 0; i < 256; i++)
            out.insert(out.end(), 3, static_cast<uint8_t>(i));
    }
    return out;
}

std::vector<CPcxCodec::CDcxPage> CPcxCodec::ReadDcxTable(const std::vector<uint8_t>& bytes, const TObj::CUnicodeString& path)
{
    auto refuse = [&]() { TObj::GenerateCheck(ERR_IMG_BAD_FILE, path, TObj::CUnicodeString("DCX")); };
    if (!IsDcx(bytes.data(), bytes.size()))
        refuse();
    std::vector<size_t> offsets;
    size_t at = 4;
    for (;; at += 4) {
        // The offsets follow the 4-byte signature and end with a zero entry; a table that reaches
        // the end of the file without one is refused.
        if (at + 4 > bytes.size())
            refuse();
        const uint32_t offset = read32(bytes.data() + at);
        if (offset == 0)
            break;
        // This comes after the test for zero, so a full table of 1023 pages may still have its
        // closing entry.
        if (offsets.size() == DcxMaxPages)
            refuse();
        offsets.push_back(offset);
    }
    const size_t tableEnd = at + 4;
    if (offsets.empty())
        refuse();
    // Pages need not be stored in table order, so a sorted copy is used to find where each one
    // ends.
    std::vector<size_t> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    std::vector<CDcxPage> pages;
    for (size_t offset : offsets) {
        // A page must start after the table and leave room for at least a whole header.
        if (offset < tableEnd || offset + HeaderSize > bytes.size())
            refuse();
        // A page runs to the next page's start, or to the end of the file.
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), offset);
        // Offsets 5000 and 9000 in a file of 12000 bytes give sizes 4000 and 3000. The search is
        // for a strictly greater offset, so entries that repeat an offset get the same full page
        // rather than an empty one.
        const size_t end = next == sorted.end() ? bytes.size() : *next;
        pages.push_back({offset, end - offset});
    }
    return pages;
}

} // namespace Image
