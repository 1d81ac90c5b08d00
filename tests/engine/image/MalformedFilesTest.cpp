// Damaged PCX, DCX and TIFF files are refused with a check error, never read as garbage.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "ImageTestSupport.h"

using namespace ImageTest;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the same small 8-bit picture as every page through the format's own writer, then returns
// the file's bytes for a test to damage.
Bytes writeAndLoad(const CScratchFolder& folder, int code, const std::string& name, int pages = 1)
{
    auto services = Services();
    auto bits = MakeBitmap(40, 30, 8, [](int x, int y) { return uint32_t(x * 6 + y); });
    auto image = services->CreateImage(*bits, 200, 200);
    auto writer = services->GetImageFormats()->FindByCode(code)->CreateWriter(folder.File(name));
    for (int i = 0; i < pages; i++)
        writer->WriteImage(image);
    std::ifstream in(folder.Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void store(const CScratchFolder& folder, const std::string& name, const Bytes& bytes)
{
    // Truncating matters because the cases reuse one file name: the tail of a longer earlier file
    // would otherwise stay behind a shorter one.
    std::ofstream out(folder.Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stores the low byte first, as the PCX header has it: 60000 (0xEA60) becomes 60 EA. The vector is
// not grown, so at + 1 must already lie within it.
void put16(Bytes& b, size_t at, int v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Opens the file and reads every page; answers the key of the check error raised.
std::string readAllKey(const CScratchFolder& folder, const std::string& name)
{
    // Opening and reading are both inside the call, so it does not matter which of the two finds
    // the damage. A file that reads through gives an empty key.
    return CheckErrorKey([&] {
        auto document = Services()->OpenDocument(folder.File(name), nullptr);
        for (int i = 0; i < document->GetPageCount(); i++)
            document->GetPage(i);
    });
}

} // namespace

TEST(MalformedFilesTest, DamagedPcxIsRefused)
{
    CScratchFolder folder;
    const Bytes good = writeAndLoad(folder, Image::IFF_Pcx, "good.pcx");
    // The undamaged file must read without an error, or the refusals below would prove nothing
    // about the damage.
    ASSERT_EQ(readAllKey(folder, "good.pcx"), "");
    // Offsets in the PCX header: 2 encoding, 3 bits a pixel, 4 left edge, 8 right edge, 10 bottom
    // edge, 65 planes, 66 bytes a line. Edges are inclusive: the 40-pixel picture ends at 39, so a
    // left edge of 50 lies beyond it, and a right edge of 60000 means 60001 pixels. The body
    // starts at 128, and the last 769 bytes are a marker and 256 palette colours of three bytes.
    struct {
        const char* what;
        void (*damage)(Bytes&);
        const char* key;
    } cases[] = {
        {"unknown encoding", [](Bytes& b) { b[2] = 0; }, "ERR_IMG_UNKNOWN_FORMAT"},
        {"right edge left of the left one", [](Bytes& b) { put16(b, 4, 50); }, "ERR_IMG_BAD_FILE"},
        {"lines shorter than the width", [](Bytes& b) { put16(b, 66, 10); }, "ERR_IMG_BAD_FILE"},
        {"two planes", [](Bytes& b) { b[65] = 2; }, "ERR_IMG_BAD_FILE"},
        {"four bits a pixel", [](Bytes& b) { b[3] = 4; }, "ERR_IMG_BAD_FILE"},
        {"body cut short", [](Bytes& b) { b.resize(b.size() - 769 - 200); }, "ERR_IMG_BAD_FILE"},
        {"run at the very end without its value", [](Bytes& b) { b.resize(128); b.push_back(0xC5); }, "ERR_IMG_BAD_FILE"},
        // A forged size with a tiny body must not allocate the forged size.
        {"forged size, tiny body", [](Bytes& b) { put16(b, 8, 10000); put16(b, 10, 10000); put16(b, 66, 10000); b.resize(400); },
            "ERR_IMG_BAD_FILE"},
        {"huge size", [](Bytes& b) { put16(b, 8, 60000); put16(b, 10, 65535); put16(b, 66, 60002); }, "ERR_IMG_TOO_LARGE"},
        // Runs of length 0 yield no pixels; millions of them in a row must not exhaust the stack.
        {"endless empty runs", [](Bytes& b) {
            // Copied out first, because the resize below cuts it off; it goes back at the end so
            // that only the body is at fault.
            const Bytes palette(b.end() - 769, b.end());
            b.resize(128);
            // A byte with its top two bits set is a run whose low six bits give the length, and
            // the next byte is its value. C0 00 is therefore a run of no pixels, here in 8 MB of
            // them.
            for (int i = 0; i < 4000000; i++) {
                b.push_back(0xC0);
                b.push_back(0x00);
            }
            b.insert(b.end(), palette.begin(), palette.end());
        }, "ERR_IMG_BAD_FILE"},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so damage never adds up from one case to the next.
        Bytes bad = good;
        c.damage(bad);
        store(folder, "bad.pcx", bad);
        EXPECT_EQ(readAllKey(folder, "bad.pcx"), c.key) << c.what;
    }
}

TEST(MalformedFilesTest, DamagedDcxIsRefused)
{
    CScratchFolder folder;
    const Bytes good = writeAndLoad(folder, Image::IFF_Dcx, "good.dcx", 2);
    ASSERT_EQ(readAllKey(folder, "good.dcx"), "");
    // A DCX file has a four-byte signature, then a table of 32-bit page offsets, low byte first,
    // ended by a zero. The first entry, at byte 4, says where the first page's own PCX header
    // begins.
    const uint32_t firstPage = uint32_t(good[4] | good[5] << 8 | good[6] << 16 | good[7] << 24);
    struct {
        const char* what;
        // A std::function rather than a plain pointer, since the damaged page case captures
        // firstPage. The endless table fills bytes 4 to 4099 with 1024 entries, so no zero ends
        // it, and each points to 4100, just after the table.
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"no pages", [](Bytes& b) { put32(b, 4, 0); }},
        {"page past the end", [](Bytes& b) { put32(b, 8, uint32_t(b.size() + 10)); }},
        {"page inside the table", [](Bytes& b) { put32(b, 4, 8); }},
        {"file cut inside the table", [](Bytes& b) { b.resize(40); }},
        {"table without end", [](Bytes& b) { for (size_t at = 4; at + 4 <= 4100; at += 4) put32(b, at, 4100); }},
        {"damaged page", [&](Bytes& b) { b[firstPage] = 0x0B; }},
        {"second page cut short", [](Bytes& b) { b.resize(b.size() - 100); }},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        store(folder, "bad.dcx", bad);
        EXPECT_EQ(readAllKey(folder, "bad.dcx"), "ERR_IMG_BAD_FILE") << c.what;
    }
}

TEST(MalformedFilesTest, DamagedTiffIsRefused)
{
    CScratchFolder folder;
    const Bytes good = writeAndLoad(folder, Image::IFF_Tiff, "good.tif");
    ASSERT_EQ(readAllKey(folder, "good.tif"), "");
    // Bytes 4 to 7 of a TIFF header give the offset of the first directory. The header is 8 bytes
    // long, so cutting the file there leaves an offset that leads nowhere.
    struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"header only", [](Bytes& b) { b.resize(8); }},
        {"directory past the end", [](Bytes& b) { put32(b, 4, uint32_t(b.size() + 1000)); }},
        {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        store(folder, "bad.tif", bad);
        EXPECT_EQ(readAllKey(folder, "bad.tif"), "ERR_IMG_BAD_FILE") << c.what;
    }
}
