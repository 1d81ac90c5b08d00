// Rectangle lists in archives: the stored bytes are fixed, since projects keep them.
#include "RectArchive.h"

#include <gtest/gtest.h>

#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"

namespace {

// Two rectangles as stored: the count 2 as a small value, then each side as 32-bit little-endian.
const std::vector<uint8_t> Stored{0x04,
    0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x04, 0, 0, 0,
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0x05, 0, 0, 0, 0x06, 0x01, 0, 0};

TEST(RectArchive, WritesAndReadsTheStoredBytes)
{
    const TObj::CArray<TObj::CRect> rects{TObj::CRect(1, 2, 3, 4), TObj::CRect(-1, 0, 5, 262)};
    TObj::CMemoryFile written;
    {
        TObj::CArchive ar(written, TObj::CArchive::Store);
        WriteRects(ar, rects);
        ar.Close();
    }
    EXPECT_EQ(written.Data(), Stored);

    TObj::CMemoryFile stored(Stored.data(), int64_t(Stored.size()));
    TObj::CArchive ar(stored, TObj::CArchive::Load);
    const TObj::CArray<TObj::CRect> read = ReadRects(ar);
    ASSERT_EQ(read.Size(), 2);
    EXPECT_EQ(read[0], rects[0]);
    EXPECT_EQ(read[1], rects[1]);
}

TEST(RectArchive, ACountBeyondTheDataIsABadArchive)
{
    const std::vector<uint8_t> truncated{0x7E, 0x01, 0, 0, 0};  // 63 rectangles promised
    TObj::CMemoryFile stored(truncated.data(), int64_t(truncated.size()));
    TObj::CArchive ar(stored, TObj::CArchive::Load);
    EXPECT_THROW(ReadRects(ar), TObj::CException);
}

} // namespace
