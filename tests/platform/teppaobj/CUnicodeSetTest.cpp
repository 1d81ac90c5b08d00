/*
 * Checks a set of UTF-16 code units against small examples, mostly by turning the result into a
 * string. That works because ToString lists the members once each in ascending order, whatever
 * order they were added in. The tests cover the set operators, changes by range and equality after
 * different histories.
 */
#include <gtest/gtest.h>

#include "teppaobj/TObj.h"

using namespace TObj;

TEST(CUnicodeSet, SetOperations)
{
    const CUnicodeSet a(u"abcd");
    const CUnicodeSet b(u"cdef");
    EXPECT_EQ((a | b).ToString(), CUnicodeString(u"abcdef"));
    EXPECT_EQ((a & b).ToString(), CUnicodeString(u"cd"));
    EXPECT_EQ((a - b).ToString(), CUnicodeString(u"ab"));
    EXPECT_EQ((a ^ b).ToString(), CUnicodeString(u"abef"));
    EXPECT_TRUE(a.Intersects(b));
    EXPECT_FALSE(a.Intersects(CUnicodeSet(u"xyz")));
    EXPECT_FALSE(a.Intersects(CUnicodeSet()));
    EXPECT_TRUE((a & b).IsSubsetOf(a));
    EXPECT_FALSE(a.IsSubsetOf(b));
    EXPECT_TRUE(CUnicodeSet().IsSubsetOf(a));
    EXPECT_FALSE(a.IsSubsetOf(CUnicodeSet()));
    EXPECT_TRUE((a & CUnicodeSet()).IsEmpty());
}

TEST(CUnicodeSet, MembersCountAndOrder)
{
    // The explicit length is needed because the text contains U+0000, where a length found by
    // searching for the terminator would stop.
    CUnicodeSet s(CUnicodeString(u"zza\uFFFF\u0000", 5));
    EXPECT_EQ(s.Count(), 4); // duplicates count once; U+0000 and U+FFFF are members like any other
    EXPECT_TRUE(s.Has(u'\0'));
    EXPECT_TRUE(s.Has(u'\uFFFF'));
    EXPECT_EQ(s.ToString(), CUnicodeString(u"\0az\uFFFF", 4));

    s.AddRange(u'0', u'9');
    EXPECT_EQ(s.Count(), 14);
    EXPECT_TRUE(s.HasAll(u"0459"));
    // Of the 14 members, eight digits and the z go, leaving five: U+0000, 0, 9, a and U+FFFF.
    s.RemoveRange(u'1', u'8');
    s.Remove(u'z');
    s.Remove(u'q'); // not a member: nothing happens
    EXPECT_EQ(s.ToString(), CUnicodeString(u"\u000009a\uFFFF", 5));
    s.AddRange(u'9', u'0'); // empty range
    EXPECT_EQ(s.Count(), 5);

    CUnicodeString iterated;
    for (char16_t ch : s) iterated += ch;
    EXPECT_EQ(iterated, s.ToString());
}

TEST(CUnicodeSet, EqualityIgnoresHowTheSetWasBuilt)
{
    CUnicodeSet emptied(u"abc");
    emptied -= CUnicodeSet(u"abc");
    EXPECT_TRUE(emptied.IsEmpty());
    EXPECT_TRUE(emptied == CUnicodeSet());
    EXPECT_TRUE(CUnicodeSet(u"cba") == CUnicodeSet(u"abc"));
    EXPECT_FALSE(CUnicodeSet(u"ab") == CUnicodeSet(u"abc"));
    CUnicodeSet x(u"ab");
    // Both operands are the same object, so the operator must not spoil its right side while
    // writing the left.
    x ^= x;
    EXPECT_TRUE(x.IsEmpty());
    EXPECT_EQ(x.begin(), x.end());
}
