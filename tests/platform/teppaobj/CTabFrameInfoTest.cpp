#include <gtest/gtest.h>

#include "teppaobj/CTabFrameInfo.h"

using TObj::CTabFrameInfo;
using TObj::rational;

namespace {

// Two strips one above the other (ids 0 and 1) above a third (id 2).
CTabFrameInfo threeStrips()
{
    return CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(2, 3),
        CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(1, 2), CTabFrameInfo::Leaf({0}),
            CTabFrameInfo::Leaf({1})),
        CTabFrameInfo::Leaf({2}));
}

} // namespace

TEST(CTabFrameInfo, TextFormRoundTrip)
{
    const CTabFrameInfo layout = threeStrips();
    EXPECT_EQ(layout.ToString().ToUtf8(), "1*2/3*1*1/2*0*0*0*1*0*2*");
    CTabFrameInfo read;
    ASSERT_TRUE(read.FromString(layout.ToString()));
    EXPECT_EQ(read, layout);

    const CTabFrameInfo sideBySide = CTabFrameInfo::Split(CTabFrameInfo::K_SplitColumns, rational(1, 3),
        CTabFrameInfo::Leaf({0, 1}), CTabFrameInfo::Leaf({}));
    EXPECT_EQ(sideBySide.ToString().ToUtf8(), "2*1/3*0*0;1*0**");
    ASSERT_TRUE(read.FromString(sideBySide.ToString()));
    EXPECT_EQ(read, sideBySide);
    EXPECT_TRUE(read.GetSecond()->IsLeaf());
    EXPECT_TRUE(read.GetSecond()->GetWindowIds().IsEmpty());
}

TEST(CTabFrameInfo, ReadsLeniently)
{
    CTabFrameInfo read;
    ASSERT_TRUE(read.FromString(u"0* 3 ; 4 *tail without a star"));
    EXPECT_EQ(read.GetWindowIds(), (TObj::CArray<int>{3, 4}));
    // Kinds the frame cannot build are still read; building rejects them.
    ASSERT_TRUE(read.FromString(u"5*1/2*0*7*0**"));
    EXPECT_EQ(read.GetKind(), 5);
    ASSERT_NE(read.GetFirst(), nullptr);
    EXPECT_EQ(read.GetFirst()->GetWindowIds(), (TObj::CArray<int>{7}));
}

TEST(CTabFrameInfo, UnreadableTextsLeaveTheRecordAlone)
{
    std::u16string deep;
    for (int i = 0; i < 200; i++) deep += u"1*1/2*";
    for (int i = 0; i <= 200; i++) deep += u"0**0**";
    std::u16string endless;
    for (int i = 0; i < 100000; i++) endless += u"2*1/2*";
    const std::u16string bad[] = {
        u"",                  // nothing
        u"0*0;1",             // missing final star
        u"0*0;a*",            // a letter among the ids
        u"0*0;;1*",           // an empty id
        u"0*-1*",             // not an unsigned number
        u"0*4294967296*",     // beyond 32 bits
        u"x*0*",              // kind not a number
        u"1*1/2*0*0*",        // second child missing
        u"1*1/0*0**0**",      // zero denominator
        u"1*half*0**0**",     // ratio not a rational
        u"1*3/2*0**0**",      // a share above the whole
        u"2*-1/3*0**0**",     // a negative share
        u"1*1/2*0**2*-1*0**0**", // a damaged ratio deeper down
        deep,                 // nested beyond any real layout
        endless,              // so deep that reading it unbounded would overflow the stack
    };
    for (const auto& text : bad) {
        CTabFrameInfo record = threeStrips();
        EXPECT_FALSE(record.FromString(text)) << TObj::CUnicodeString(text).ToUtf8();
        EXPECT_EQ(record, threeStrips());
    }
}

TEST(CTabFrameInfo, CopiesAreDeep)
{
    const CTabFrameInfo original = threeStrips();
    CTabFrameInfo copy = original;
    copy.GetFirst()->GetSecond()->WindowIds().Add(9);
    copy.GetFirst()->SetRatio(rational(1, 4));
    EXPECT_EQ(original, threeStrips());
    EXPECT_FALSE(copy == original);
    copy = original;
    EXPECT_EQ(copy, original);
}
