/*
 * Checks Format with a table of printf-like conversions and with calls whose format and arguments
 * do not fit together. Format goes by the real type of each argument, so "%d" prints UINT64_MAX in
 * full and "%f" accepts an integer, while a text for a number throws CInternalException.
 */
#include <gtest/gtest.h>

#include <climits>

#include "teppaobj/TObj.h"

using namespace TObj;

TEST(Format, Conversions)
{
    // The results are made while the table is filled, so an exception from one row ends the test
    // before any comparison. A "*" takes its width or precision from the arguments: "%*d" with 4
    // and 7 gives 7 in four columns.
    const struct {
        CUnicodeString result;
        const char16_t* expected;
    } cases[] = {
        {Format(u"%d of %d", 3, 120), u"3 of 120"},
        {Format(u"%5d|%-5d|%05d|%+d", 42, 42, 42, 42), u"   42|42   |00042|+42"},
        {Format(u"%ld %lld %u %x %X %o", -7L, LLONG_MIN, 4000000000u, 255, 255, 8), u"-7 -9223372036854775808 4000000000 ff FF 10"},
        {Format(u"%d", UINT64_MAX), u"18446744073709551615"},
        {Format(u"%.2f %e %g", 2.345, 1500.0, 0.5), u"2.35 1.500000e+03 0.5"},
        {Format(u"%f", 3), u"3.000000"},
        {Format(u"[%s] [%8s] [%-4s] [%.3s] [%ls]", u"\u00FCber", "ab", u"ab", u"abcdef", CUnicodeString(u"x")),
            u"[\u00FCber] [      ab] [ab  ] [abc] [x]"},
        {Format(u"%c%c", u'\u0416', 65), u"\u0416A"},
        {Format(u"%*d|%-*d|%.*f", 4, 7, 3, 7, 1, 2.25), u"   7|7  |2.2"},
        {Format(u"100%% %s", u"%d %s"), u"100% %d %s"}, // an argument is never read as a format
        {Format(u"plain"), u"plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, CUnicodeString(c.expected));
}

TEST(Format, MisuseIsAnInternalError)
{
    EXPECT_THROW(Format(u"%d %d", 1), CInternalException);        // missing argument
    EXPECT_THROW(Format(u"%s", 5), CInternalException);           // number for a text
    EXPECT_THROW(Format(u"%d", u"five"), CInternalException);     // text for a number
    EXPECT_THROW(Format(u"%n", 1), CInternalException);           // unknown conversion
    EXPECT_THROW(Format(u"%", 1), CInternalException);            // cut off
    EXPECT_THROW(Format(u"%999999999d", 1), CInternalException);  // absurd width
}
