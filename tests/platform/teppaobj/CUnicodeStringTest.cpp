/*
 * Checks the UTF-16 string class: conversion from and to UTF-8, searching and editing, case
 * mapping, number parsing and edit distance. Lengths and positions count code units, so a
 * character outside the basic plane counts as two. Conversions to numbers report success by their
 * return value and deliver the number through a reference argument.
 */
#include <gtest/gtest.h>

#include <climits>

#include "teppaobj/TObj.h"

using TObj::CUnicodeString;

TEST(CUnicodeString, Utf8RoundTripKeepsEveryPlane)
{
    // The literal is split before the e because a hex escape takes in every hex digit that follows
    // it.
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80";
    const CUnicodeString s(text);
    EXPECT_EQ(s.Length(), 10); // the emoji takes a surrogate pair
    EXPECT_EQ(s.ToUtf8(), text);
}

TEST(CUnicodeString, MalformedUtf8BecomesReplacementCharacters)
{
    // A truncated sequence, an overlong encoding and an encoded surrogate.
    const CUnicodeString s = CUnicodeString::FromUtf8("a\xE2\x82" "b\xC0\xAF" "c\xED\xA0\x80");
    EXPECT_EQ(s[0], u'a');
    EXPECT_NE(s.Find(u'b'), -1);
    EXPECT_NE(s.Find(u'c'), -1);
    EXPECT_NE(s.Find(u'\uFFFD'), -1);
    // C0 AF is an overlong form of the slash. Decoding it to one would let a slash slip past
    // checks made on the bytes.
    EXPECT_EQ(s.Find(u'\u002F'), -1);
}

TEST(CUnicodeString, TrimFindReplace)
{
    CUnicodeString s(u"  \t Hello world, hello \n");
    s.Trim();
    EXPECT_EQ(s, CUnicodeString(u"Hello world, hello"));
    EXPECT_EQ(s.Find(u"hello"), 13);
    EXPECT_EQ(s.FindNoCase(u"HELLO", 1), 13);
    // A letter whose lower case is longer does not shift the positions or spoil the search.
    EXPECT_EQ(CUnicodeString(u"\u0130stanbul X").FindNoCase(u"x"), 9);
    // U+0130 lowers to two units, so searching a lowered copy would report 2 here instead of 1.
    EXPECT_EQ(CUnicodeString(u"\u0130stanbul X").FindNoCase(u"STAN"), 1);
    EXPECT_EQ(s.FindLast(u'o'), 17);
    EXPECT_EQ(s.Replace(u"l", u"L"), 5);
    EXPECT_EQ(s, CUnicodeString(u"HeLLo worLd, heLLo"));
    // A count past the end is cut to what is left, and a negative one gives an empty string.
    EXPECT_EQ(s.Mid(6, 100), CUnicodeString(u"worLd, heLLo"));
    EXPECT_EQ(s.Left(-1), CUnicodeString());
}

TEST(CUnicodeString, CaseMappingAndCaselessCompare)
{
    // The sharp s becomes SS, so the result can be longer than the source.
    EXPECT_EQ(CUnicodeString(u"Stra\u00DFe \u00C9t\u00E9").Upper(), CUnicodeString(u"STRASSE \u00C9T\u00C9"));
    EXPECT_EQ(CUnicodeString(u"\u00C9T\u00C9").Lower(), CUnicodeString(u"\u00E9t\u00E9"));
    EXPECT_EQ(CUnicodeString(u"Dokument").CompareNoCase(u"DOKUMENT"), 0);
    EXPECT_LT(CUnicodeString(u"abc").CompareNoCase(u"ABD"), 0);
}

TEST(CUnicodeString, StrictNumberConversions)
{
    struct Case { const char16_t* text; bool ok; int value; };
    // Surrounding spaces and one sign are allowed, but the rest must be ASCII digits within the
    // range of int; U+FF11, a full-width digit one, is refused.
    const Case cases[] = {
        {u"42", true, 42}, {u" -17 ", true, -17}, {u"+5", true, 5},
        {u"2147483647", true, INT_MAX}, {u"-2147483648", true, INT_MIN},
        {u"2147483648", false, 0}, {u"-2147483649", false, 0},
        {u"", false, 0}, {u"  ", false, 0}, {u"12a", false, 0}, {u"1 2", false, 0}, {u"\uFF11", false, 0},
        {u"+-5", false, 0}, {u"-+5", false, 0}, {u"++5", false, 0}, {u"+", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(CUnicodeString(c.text).ToInt(value), c.ok) << CUnicodeString(c.text).ToUtf8();
        // The value is compared only after success, so the test does not settle what a refused
        // text leaves in it.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    unsigned u = 0;
    // A minus sign is refused instead of wrapping round to 4294967295.
    EXPECT_FALSE(CUnicodeString(u"-1").ToUInt(u));
    EXPECT_TRUE(CUnicodeString(u"4294967295").ToUInt(u));
    EXPECT_FALSE(CUnicodeString(u"4294967296").ToUInt(u));
    double d = 0;
    EXPECT_TRUE(CUnicodeString(u"2.5e3").ToDouble(d));
    EXPECT_EQ(d, 2500.0);
    EXPECT_FALSE(CUnicodeString(u"1e999").ToDouble(d));
    EXPECT_FALSE(CUnicodeString(u"+-2.5").ToDouble(d));
    EXPECT_EQ(CUnicodeString::FromDouble(0.1), CUnicodeString(u"0.1"));
}

TEST(CUnicodeString, EditDistanceCountsChangedInsertedAndDroppedUnits)
{
    struct Case {
        std::u16string_view a, b;
        int distance;
    };
    // From kitten to sitting takes two replacements, k to s and e to i, and one added g, hence 3.
    for (const Case& c : {Case{u"", u"", 0}, Case{u"abc", u"", 3}, Case{u"", u"ab", 2}, Case{u"pet", u"per", 1},
             Case{u"kitten", u"sitting", 3}, Case{u"busiest months", u"busiest-months", 1}, Case{u"Work", u"Works", 1}}) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
        // Swapping the texts turns insertions into deletions, which cost the same, so the distance
        // must not change.
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance);
    }
}
