/*
 * Checks that what CArchive stores can be loaded again unchanged, and that damaged input ends in
 * an exception naming its source. A sample record goes through one shared routine in both
 * directions, once over a memory file and once over a disk file with a tiny buffer. Loading fills
 * a record that was first given other values, so a field left unread shows up. Storing must be
 * closed before the file's content is used, and loading starts from the file's current position.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "TempFolder.h"
#include "teppaobj/TObj.h"

using namespace TObj;

namespace {

// A record with one field of every kind, serialised both ways by one routine.
struct CSample {
    // Both sides of the one-byte limits -64 and 63 are here, together with the ends of int.
    int small[9] = {0, 1, -1, 63, -64, 64, -65, INT_MAX, INT_MIN};
    // The third text has a NUL in its middle, so its length of 3 is given explicitly. The fourth
    // holds a character that needs two UTF-16 code units.
    CUnicodeString texts[4] = {u"", u"Layout", CUnicodeString(u"a\0b", 3), CUnicodeString("\xF0\x9F\x98\x80 \xC3\xBC")};
    int8_t i8 = -5;
    uint16_t u16 = 0xBEEF;
    int32_t i32 = -123456789;
    uint64_t u64 = 0x0123456789ABCDEFull;
    double d = -0.1;
    float f = 3.5f;
    bool flag = true;
    int version = 0;

    void Serialize(CArchive& ar)
    {
        // The order of these calls is the format: loading consumes bytes in the order storing
        // produced them, so a field moved or added here changes both directions at once.
        version = ar.SerializeVersion(2);
        for (int& v : small) ar.SerializeSmallValue(v);
        for (CUnicodeString& t : texts) ar.Serialize(t);
        ar.Serialize(i8);
        ar.Serialize(u16);
        ar.Serialize(i32);
        ar.Serialize(u64);
        ar.Serialize(d);
        ar.Serialize(f);
        ar.Serialize(flag);
    }
};

void expectSameSample(const CSample& a, const CSample& b)
{
    for (int i = 0; i < 9; i++) EXPECT_EQ(a.small[i], b.small[i]);
    for (int i = 0; i < 4; i++) EXPECT_EQ(a.texts[i], b.texts[i]);
    EXPECT_EQ(a.i8, b.i8);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.i32, b.i32);
    EXPECT_EQ(a.u64, b.u64);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.flag, b.flag);
}

CSample zeroedSample()
{
    // A fresh CSample already holds the expected values, so loading into it would hide a skipped
    // field. Every serialised field is overwritten with something that differs from its initial
    // value.
    CSample s;
    for (int& v : s.small) v = 7;
    for (CUnicodeString& t : s.texts) t = u"x";
    s.i8 = 0;
    s.u16 = 0;
    s.i32 = 0;
    s.u64 = 0;
    s.d = 0;
    s.f = 0;
    s.flag = false;
    return s;
}

std::vector<uint8_t> store(const std::function<void(CArchive&)>& write)
{
    CMemoryFile file;
    CArchive ar(file, CArchive::Store);
    write(ar);
    // Closing comes before Data() so that bytes still held in the archive's buffer are in the
    // returned vector.
    ar.Close();
    return file.Data();
}

} // namespace

TEST(CArchive, MemoryRoundTripOfEveryKind)
{
    CSample original;
    CMemoryFile file;
    {
        CArchive ar(file, CArchive::Store);
        original.Serialize(ar);
        ar.Close();
    }
    // Storing left the position behind the last byte, where a loading archive would find nothing.
    file.SeekToBegin();
    CSample copy = zeroedSample();
    CArchive ar(file, CArchive::Load);
    copy.Serialize(ar);
    EXPECT_EQ(copy.version, 2);
    // Zero left over shows that loading consumed exactly as many bytes as storing wrote.
    EXPECT_EQ(ar.GetRemaining(), 0);
    expectSameSample(original, copy);
}

TEST(CArchive, SmallValuesAreCompact)
{
    // The sizes fit seven value bits per byte, sign included: one byte covers -64 to 63, two bytes
    // (14 bits) reach 8191, so 8192 needs a third. The 32 bits of INT_MAX and INT_MIN need five.
    const struct {
        int value;
        size_t bytes;
    } cases[] = {{0, 1}, {63, 1}, {-64, 1}, {64, 2}, {-65, 2}, {8191, 2}, {8192, 3}, {INT_MAX, 5}, {INT_MIN, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(store([&](CArchive& ar) { ar.WriteSmallValue(c.value); }).size(), c.bytes) << c.value;
}

TEST(CArchive, FileRoundTripAcrossSmallBuffer)
{
    CTempFolder folder;
    const CUnicodeString path = folder / "data.bin";
    CSample original;
    const CUnicodeString longText(u'\u0416', 100); // longer than the buffer
    {
        CFile file(path, CFile::OF_CreateNew);
        // Seven bytes are fewer than one double or uint64_t, and no multiple of the integer sizes,
        // so values straddle the buffer's end when stored and again when loaded.
        CArchive ar(file, CArchive::Store, 7);
        original.Serialize(ar);
        ar << longText;
        ar.Close();
        const char tail[] = "TAIL";
        file.Write(tail, 4); // written after the archive's data
        file.Close();
    }
    CFile file(path, CFile::OF_Read);
    CArchive ar(file, CArchive::Load, 7);
    CSample copy = zeroedSample();
    copy.Serialize(ar);
    CUnicodeString text;
    ar >> text;
    EXPECT_EQ(text, longText);
    expectSameSample(original, copy);
    // The four bytes of "TAIL" count as remaining whether they are already in the read buffer or
    // still in the file.
    EXPECT_EQ(ar.GetRemaining(), 4);
    // The archive read ahead; closing it puts the file back right after its data.
    ar.Close();
    char tail[4] = {};
    EXPECT_EQ(file.Read(tail, 4), 4);
    EXPECT_EQ(std::string(tail, 4), "TAIL");
}

TEST(CArchive, DamagedDataIsRefusedWithTheArchiveName)
{
    using TRead = std::function<void(CArchive&)>;
    // Builds a well-formed length or version prefix, so that a case is damaged only in what
    // follows it or in the value itself.
    const auto smallValue = [](int v) { return store([v](CArchive& ar) { ar.WriteSmallValue(v); }); };
    auto withBytes = [](std::vector<uint8_t> a, std::vector<uint8_t> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each row pairs bytes with the one read that must refuse them. In the row beyond 32 bits,
    // four bytes give 28 set bits and 0x1F adds five, 33 in total. A string length counts two-byte
    // code units: length 2 needs four bytes, but three follow. CheckCount(2, 4) asks for 8 bytes
    // where 7 are left.
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        TRead read;
    } cases[] = {
        {"small value from nothing", {}, [](CArchive& ar) { ar.ReadSmallValue(); }},
        {"small value never ends", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, [](CArchive& ar) { ar.ReadSmallValue(); }},
        {"small value beyond 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, [](CArchive& ar) { ar.ReadSmallValue(); }},
        {"small value cut short", {0x80}, [](CArchive& ar) { ar.ReadSmallValue(); }},
        {"string longer than the data", withBytes(smallValue(1000), {'a', 0}), [](CArchive& ar) { ar.ReadString(); }},
        {"string of huge length", smallValue(INT_MAX), [](CArchive& ar) { ar.ReadString(); }},
        {"string of negative length", smallValue(-1), [](CArchive& ar) { ar.ReadString(); }},
        {"string cut inside a code unit", withBytes(smallValue(2), {'a', 0, 'b'}), [](CArchive& ar) { ar.ReadString(); }},
        {"raw bytes cut short", {'D', 'L', 'P'}, [](CArchive& ar) { char b[4]; ar.Read(b, 4); }},
        {"integer cut short", {1, 2}, [](CArchive& ar) { int32_t v; ar >> v; }},
        {"bool other than 0 or 1", {2}, [](CArchive& ar) { bool v; ar >> v; }},
        {"newer version", smallValue(2), [](CArchive& ar) { ar.SerializeVersion(1); }},
        {"negative version", smallValue(-1), [](CArchive& ar) { ar.SerializeVersion(1); }},
        {"negative count", {}, [](CArchive& ar) { ar.CheckCount(-1); }},
        {"count larger than the data", {1, 2, 3, 4, 5, 6, 7}, [](CArchive& ar) { ar.CheckCount(2, 4); }},
    };
    for (const auto& c : cases) {
        // The name given to the memory file is what the exception must carry as its first
        // parameter.
        CMemoryFile file(c.data.data(), static_cast<int64_t>(c.data.size()), u"clipboard");
        CArchive ar(file, CArchive::Load);
        try {
            c.read(ar);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CBadArchiveException& e) {
            EXPECT_EQ(e.Error().Key(), "ERR_BAD_ARCHIVE") << c.what;
            EXPECT_EQ(e.Param(0), CUnicodeString(u"clipboard")) << c.what;
        }
    }
}

TEST(CArchive, AcceptsWhatFitsExactly)
{
    // Boundaries of the checks above: an older version, a count that exactly fills the rest.
    const std::vector<uint8_t> data = store([](CArchive& ar) {
        ar.WriteSmallValue(0);
        ar << int32_t(1) << int32_t(2);
    });
    CMemoryFile file(data.data(), static_cast<int64_t>(data.size()));
    CArchive ar(file, CArchive::Load);
    // The stored version 0 is returned as it is, although the caller supports up to 3. Eight bytes
    // are then left, just enough for two items of four.
    EXPECT_EQ(ar.SerializeVersion(3), 0);
    EXPECT_NO_THROW(ar.CheckCount(2, 4));
    // CheckCount must not consume anything: both integers are still there to be read, and 1 + 2
    // gives 3.
    int32_t a = 0, b = 0;
    ar >> a >> b;
    EXPECT_EQ(a + b, 3);
}

TEST(CArchive, FileArchiveNamesTheFile)
{
    CTempFolder folder;
    const CUnicodeString path = folder / "profile.dlp";
    CFile::WriteText(path, u"DL");
    CFile file(path, CFile::OF_Read);
    // The file has two bytes and the buffer 4096, so filling the buffer comes up short as well.
    // Only the request for four bytes decides that the data is damaged.
    CArchive ar(file, CArchive::Load, 4096);
    try {
        char magic[4];
        ar.Read(magic, 4);
        FAIL() << "accepted";
    } catch (const CBadArchiveException& e) {
        EXPECT_EQ(e.Param(0), path);
        EXPECT_NE(e.GetText().Find(path), -1);
    }
}
