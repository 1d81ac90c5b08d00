// The text form of fuzzy intervals and the slope rules of their editor. No resource module is
// loaded, so the "unlimited" word is the key MSG_SH_INT_MAX itself (a word without digits).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Project/FuzzyInterval.h"

using TObj::CUnicodeString;

namespace {

struct CParseCase {
    const char16_t* Text;
    bool Valid;
    int Bounds[4];   // what was read (only the first `Read` are checked)
    int Read;
};

void expectBounds(const CFuzzyInterval& interval, const int bounds[4], int count, const char16_t* text)
{
    const double fields[4] = {interval.A, interval.B, interval.C, interval.D};
    for (int i = 0; i < count; i++) EXPECT_EQ(fields[i], bounds[i]) << CUnicodeString(text).ToUtf8() << " bound " << i;
}

TEST(FuzzyIntervalText, FormatsBothFormsAndReadsThemBack)
{
    const CFuzzyInterval plain = MakeFuzzyInterval(0, 5, 10, 15);
    EXPECT_EQ(FormatFuzzyInterval(plain, true), CUnicodeString(u"{ 0, 5, 10, 15 }"));
    EXPECT_EQ(FormatFuzzyInterval(plain, false), CUnicodeString(u"{ 0, 5, 10, 15 }"));

    const CFuzzyInterval open = MakeFuzzyInterval(INT_MIN, 0, 10, INT_MAX);
    EXPECT_EQ(FormatFuzzyInterval(open, true), CUnicodeString(u"{ -MSG_SH_INT_MAX, 0, 10, MSG_SH_INT_MAX }"));
    EXPECT_EQ(FormatFuzzyInterval(open, false), CUnicodeString(u"{ -2147483648, 0, 10, 2147483647 }"));

    // Only the two limits are words; one inside them stays a number.
    const CFuzzyInterval nearLimit = MakeFuzzyInterval(-2147483647, 0, 1, 2);
    EXPECT_EQ(FormatFuzzyInterval(nearLimit, true), CUnicodeString(u"{ -2147483647, 0, 1, 2 }"));

    for (const CFuzzyInterval& interval : {plain, open, nearLimit}) {
        for (bool readable : {true, false}) {
            CFuzzyInterval read;
            EXPECT_TRUE(ParseFuzzyInterval(FormatFuzzyInterval(interval, readable), read));
            EXPECT_EQ(read, interval);
        }
    }
}

TEST(FuzzyIntervalText, ParsesTheBracedPatternAndRefusesTheRest)
{
    const CParseCase cases[] = {
        {u"{1,2,3,4}", true, {1, 2, 3, 4}, 4},
        {u"{  -3 ,\t+2 , 3,4 } trailing", true, {-3, 2, 3, 4}, 4},
        {u"{ 1, 2, 3, 4", true, {1, 2, 3, 4}, 4},           // no closing brace
        {u" { 1, 2, 3, 4 }", false, {0, 0, 0, 0}, 0},       // blank before the brace
        {u"{ 5, 4, 6, 7 }", false, {5, 4, 6, 7}, 4},        // read, but b > a is not the order
        {u"{ 1, 2, 3 }", false, {1, 2, 3, 0}, 3},
        {u"", false, {0, 0, 0, 0}, 0},
        {u"{ 1, x, 3, 4 }", false, {1, 0, 0, 0}, 1},
        // Checked conversion: one past the int range is refused, not wrapped.
        {u"{ 0, 1, 2, 2147483648 }", false, {0, 1, 2, 0}, 3},
        {u"{ -2147483649, 1, 2, 3 }", false, {0, 0, 0, 0}, 0},
        {u"{ 0, 1, 2, 99999999999999999999 }", false, {0, 1, 2, 0}, 3},
        {u"{ -MSG_SH_INT_MAX, 1, 2, MSG_SH_INT_MAX }", true, {INT_MIN, 1, 2, INT_MAX}, 4},
    };
    for (const auto& c : cases) {
        CFuzzyInterval read = MakeFuzzyInterval(0, 0, 0, 0);
        EXPECT_EQ(ParseFuzzyInterval(c.Text, read), c.Valid) << CUnicodeString(c.Text).ToUtf8();
        expectBounds(read, c.Bounds, c.Read, c.Text);
    }
}

TEST(FuzzyIntervalText, EngineBoundsAreReadAsWholeIntsWithinRange)
{
    EXPECT_EQ(FuzzyBound(2.5), 3);
    EXPECT_EQ(FuzzyBound(-2.5), -3);
    EXPECT_EQ(FuzzyBound(1e12), INT_MAX);
    EXPECT_EQ(FuzzyBound(-1e12), INT_MIN);
    EXPECT_EQ(FuzzyBound(std::nan("")), 0);
}

TEST(FuzzySlopes, PairsFollowTheWidthOfTheirSide)
{
    const CFuzzyInterval interval = MakeFuzzyInterval(0, 5, 10, 15);
    EXPECT_EQ(FuzzySlopeWidth(interval, true), 5);
    EXPECT_EQ(ResetFuzzySlope(5), (CFuzzySlope{1, 0.8}));
    // Too far is cut to the width; no width gives the zero pair.
    EXPECT_EQ(RecomputeFuzzySlope(9, 5), (CFuzzySlope{5, 0.0}));
    EXPECT_EQ(RecomputeFuzzySlope(-2, 4), (CFuzzySlope{2, 0.5}));
    EXPECT_EQ(RecomputeFuzzySlope(0, 4), (CFuzzySlope{1, 0.75}));
    EXPECT_EQ(ResetFuzzySlope(0), (CFuzzySlope{0, 0.0}));
    // Unbounded ends are wide without overflowing.
    EXPECT_EQ(FuzzySlopeWidth(MakeFuzzyInterval(INT_MIN, INT_MAX, INT_MAX, INT_MAX), true), 4294967295LL);

    // Distance 2 at quality 0.5 beside b = 5 puts a at 1; quality 1 leaves no finite slope.
    EXPECT_EQ(FuzzyOuterBound(5, 2, 0.5, true), 1);
    EXPECT_EQ(FuzzyOuterBound(10, 2, 0.5, false), 14);
    EXPECT_EQ(FuzzyOuterBound(5, 1, 1.0, true), INT_MIN);
    EXPECT_EQ(FuzzyOuterBound(5, 1, 1.0, false), INT_MAX);
    EXPECT_EQ(FuzzyOuterBound(5, 0, 0.3, true), 5);
    EXPECT_EQ(FuzzyOuterBound(-2147483000, 1000, 0.0, true), INT_MIN);
}

TEST(FuzzyNumbers, ThreeDecimalsAndRoundedDivision)
{
    EXPECT_EQ(FormatThreeDecimals(0.5), CUnicodeString(u"0.5"));
    EXPECT_EQ(FormatThreeDecimals(2.05), CUnicodeString(u"2.05"));
    EXPECT_EQ(FormatThreeDecimals(-2.25), CUnicodeString(u"-2.25"));
    EXPECT_EQ(FormatThreeDecimals(3), CUnicodeString(u"3"));
    EXPECT_EQ(FormatThreeDecimals(-0.0004), CUnicodeString(u"0"));
    EXPECT_EQ(RoundedDiv(5, 2), 3);
    EXPECT_EQ(RoundedDiv(-5, 2), -2);
    EXPECT_EQ(RoundedDiv(7, 3), 2);
}

} // namespace
