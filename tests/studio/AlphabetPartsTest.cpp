// The rules of alphabet parts: normal form of letters, no letter in two parts, the delete and
// move commands of the letter-chain page, and the characters of a subrange.
#include <gtest/gtest.h>

#include "Project/AlphabetParts.h"
#include "teppaobj/CException.h"

using TObj::CArray;
using TObj::CUnicodeString;

namespace {

CArray<CAlphabetPart> makeParts(std::initializer_list<const char16_t*> letters)
{
    CArray<CAlphabetPart> parts;
    for (const char16_t* text : letters) parts.Add(CAlphabetPart{CUnicodeString(text), 0.1});
    return parts;
}

TEST(AlphabetParts, LettersAreSortedWithoutRepeats)
{
    EXPECT_EQ(NormaliseLetters(u"bab"), CUnicodeString(u"ab"));
    EXPECT_EQ(NormaliseLetters(u"caba"), CUnicodeString(u"abc"));
    EXPECT_EQ(NormaliseLetters(u""), CUnicodeString(u""));
    // By code unit: capitals before small letters, Greek after Latin.
    EXPECT_EQ(NormaliseLetters(u"\u03b1aA"), CUnicodeString(u"Aa\u03b1"));
}

TEST(AlphabetParts, TheFirstPairSharingALetterIsNamed)
{
    int i = -1, j = -1;
    EXPECT_FALSE(FindIntersectingAlphabetParts(makeParts({}), i, j));
    EXPECT_FALSE(FindIntersectingAlphabetParts(makeParts({u"abc"}), i, j));
    EXPECT_FALSE(FindIntersectingAlphabetParts(makeParts({u"abc", u"def", u"xyz"}), i, j));
    ASSERT_TRUE(FindIntersectingAlphabetParts(makeParts({u"abc", u"cde"}), i, j));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 1);
    // Pairs are tried by the first part, then the second.
    ASSERT_TRUE(FindIntersectingAlphabetParts(makeParts({u"ab", u"xy", u"y", u"b"}), i, j));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 3);
}

TEST(AlphabetParts, DeletingRemovesFromTheTopAndSelectsTheNextRow)
{
    auto parts = makeParts({u"a", u"b", u"c", u"d", u"e"});
    EXPECT_EQ(DeleteAlphabetParts(parts, CArray<int>{1, 3}), 1);
    ASSERT_EQ(parts.Size(), 3);
    EXPECT_EQ(parts[0].Letters, CUnicodeString(u"a"));
    EXPECT_EQ(parts[1].Letters, CUnicodeString(u"c"));
    EXPECT_EQ(parts[2].Letters, CUnicodeString(u"e"));
    // The last row deleted: the new last row is selected; nothing left: none.
    EXPECT_EQ(DeleteAlphabetParts(parts, CArray<int>{2}), 1);
    EXPECT_EQ(DeleteAlphabetParts(parts, CArray<int>{0, 1}), -1);
    EXPECT_THROW(DeleteAlphabetParts(parts, CArray<int>{}), TObj::CException);
    EXPECT_THROW(DeleteAlphabetParts(parts, CArray<int>{0}), TObj::CException);
}

TEST(AlphabetParts, MovesSwapWithTheNeighbourAndRefuseTheEnds)
{
    auto parts = makeParts({u"a", u"b", u"c"});
    EXPECT_EQ(MoveAlphabetPart(parts, 2, true), 1);
    EXPECT_EQ(parts[1].Letters, CUnicodeString(u"c"));
    EXPECT_EQ(MoveAlphabetPart(parts, 1, false), 2);
    EXPECT_EQ(parts[2].Letters, CUnicodeString(u"c"));
    EXPECT_THROW(MoveAlphabetPart(parts, 0, true), TObj::CException);
    EXPECT_THROW(MoveAlphabetPart(parts, 2, false), TObj::CException);
}

TEST(AlphabetParts, SharesAreShownAsPercentages)
{
    EXPECT_EQ(FormatAlphabetPartShare(0.333), CUnicodeString::FromDouble(33.3));
    EXPECT_EQ(FormatAlphabetPartShare(1.0), CUnicodeString::FromDouble(100));
}

TEST(AlphabetParts, ARangeEndingAtTheLastCodeUnitEnds)
{
    const CUnicodeString tail = GetRangeCharacters(0xFFF0, 0xFFFF);
    ASSERT_EQ(tail.Length(), 16);
    EXPECT_EQ(tail[15], char16_t(0xFFFF));
    // Control characters are left out; a range beyond 16 bits stops at U+FFFF.
    EXPECT_EQ(GetRangeCharacters(0, 0x7F).Length(), 0x7F - 32 + 1);
    EXPECT_EQ(GetRangeCharacters(0xFFFE, 0x10FFFF).Length(), 2);
}

} // namespace
