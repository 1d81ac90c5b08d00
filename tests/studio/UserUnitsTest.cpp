/*
 * Checks the conversion of lengths between dots and text in the user's unit, in both directions,
 * and the composite texts built from such lengths. The single-length tests go through two helpers
 * that set the unit in the shared settings object before each call, because the conversions take
 * it from there. Tables of cases pin down rounding, limits and refused text, and a round trip ties
 * the two directions together. INT_MAX and INT_MIN double as plus and minus infinity.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Shared/CShellSettings.h"
#include "teppaobj/CMessage.h"

using namespace TObj;

namespace {

class UserUnitsTest : public ::testing::Test {
protected:
    // The expected strings spell this word out, so the test sets the resource text itself.
    void SetUp() override { SetResourceText("MSG_SH_INT_MAX", u"Infinity"); }

    CUnicodeString format(int dots, TUserUnitsType type, bool allowInfinity = false)
    {
        settings.UserUnitsType = type;
        return settings.FormatUserUnits(dots, allowInfinity);
    }
    bool parse(const char* text, TUserUnitsType type, int& dots)
    {
        settings.UserUnitsType = type;
        return settings.ParseUserUnits(CUnicodeString(text), dots);
    }

    CShellSettings settings;
};

TEST_F(UserUnitsTest, FormatsToTheNearestStepWithHalvesAwayFromZero)
{
    // With 300 dots to the inch, 118 dots are 118 * 25.4 / 300 = 9.9907 mm and print as 9.99. The
    // unit fixes the decimals, trailing zeros included: none for dots, one for points, two for
    // millimetres, three for centimetres and inches.
    struct {
        int dots;
        TUserUnitsType type;
        const char* text;
    } const cases[] = {
        {300, UUT_Dot, "300"}, {300, UUT_Centimeter, "2.540"}, {300, UUT_Millimeter, "25.40"},
        {300, UUT_Point, "72.0"}, {300, UUT_Inch, "1.000"}, {118, UUT_Millimeter, "9.99"},
        {1, UUT_Point, "0.2"}, {-1, UUT_Millimeter, "-0.08"}, {0, UUT_Millimeter, "0.00"},
        // The magnitude of the smallest int needs 64 bits.
        {INT_MIN, UUT_Dot, "-2147483648"}, {INT_MIN, UUT_Millimeter, "-181820282.20"},
        {INT_MAX, UUT_Dot, "2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.dots, c.type).ToUtf8(), c.text) << c.dots << " in type " << c.type;
}

TEST_F(UserUnitsTest, ParsesToTheNearestDot)
{
    // -0.3 mm is -3.54 dots and goes to -4, so negative lengths round to the nearest dot too.
    // 0.0049 cm shows the dropped digit: cut to 0.004 it is 0.47 dots and gives 0, while the full
    // value, 0.58 dots, would give 1.
    struct {
        const char* text;
        TUserUnitsType type;
        int dots;
    } const cases[] = {
        {"2.54", UUT_Centimeter, 300}, {"25.4", UUT_Millimeter, 300}, {"72", UUT_Point, 300}, {"1", UUT_Inch, 300},
        {"0.5", UUT_Millimeter, 6}, {"-0.5", UUT_Millimeter, -6}, {"-0.3", UUT_Millimeter, -4},
        // Digits beyond the unit's decimals are dropped without carrying.
        {"1.2345", UUT_Centimeter, 146}, {"0.0049", UUT_Centimeter, 0},
        {"  12 ", UUT_Dot, 12}, {"12.", UUT_Millimeter, 142}, {"12.9", UUT_Dot, 12},
        {"-2147483648", UUT_Dot, INT_MIN}, {"Infinity", UUT_Millimeter, INT_MAX}, {"-Infinity", UUT_Inch, INT_MIN},
    };
    for (const auto& c : cases) {
        // A start value that no case expects, so a parse that succeeds without storing its result
        // is noticed.
        int dots = 12345;
        EXPECT_TRUE(parse(c.text, c.type, dots)) << c.text;
        EXPECT_EQ(dots, c.dots) << c.text;
    }
}

TEST_F(UserUnitsTest, RefusesMalformedOrTooLargeText)
{
    // The long digit strings are well formed but leave the range of int once converted to dots;
    // the others break the number's form, by a space inside it or an exponent, for example.
    for (const char* text : {"", "abc", "12 .5", "12. 5", "1.x", "2147483648", "99999999999999999999", "1e3"}) {
        int dots = 7;
        EXPECT_FALSE(parse(text, UUT_Millimeter, dots)) << text;
    }
    // One past each end of int. INT_MIN itself is accepted in the test above, so the two limits
    // are not symmetric.
    int dots = 0;
    EXPECT_FALSE(parse("2147483648", UUT_Dot, dots));
    EXPECT_FALSE(parse("-2147483649", UUT_Dot, dots));
}

TEST_F(UserUnitsTest, FormatThenParseGivesBackTheLengthWithinHalfAStep)
{
    for (const TUserUnitsType type : {UUT_Dot, UUT_Centimeter, UUT_Millimeter, UUT_Point, UUT_Inch}) {
        // 201 lengths for each unit, with both signs and zero.
        for (int dots = -700; dots <= 700; dots += 7) {
            int back = 0;
            ASSERT_TRUE(parse(format(dots, type).ToUtf8().c_str(), type, back));
            if (type == UUT_Dot) {
                EXPECT_EQ(back, dots);
            }
            // Half a step when formatting, half a dot when reading back.
            const rational ratio = GetUserUnitsRatio(type);
            EXPECT_LE(std::abs(back - dots), ratio.ToDouble() / 2 + 0.5) << dots << " in type " << type;
        }
    }
}

TEST_F(UserUnitsTest, InfinityIsWrittenOnlyWhenAllowed)
{
    EXPECT_EQ(format(INT_MAX, UUT_Millimeter, true).ToUtf8(), "Infinity");
    EXPECT_EQ(format(INT_MIN, UUT_Millimeter, true).ToUtf8(), "-Infinity");
    // Without permission INT_MAX is an ordinary number and prints its digits.
    EXPECT_EQ(format(INT_MAX, UUT_Dot, false).ToUtf8(), "2147483647");
}

TEST_F(UserUnitsTest, CompositeTexts)
{
    settings.UserUnitsType = UUT_Dot;
    EXPECT_EQ(settings.FormatUserUnitsPoint(CPoint(1, -2), false).ToUtf8(), "[1, -2]");
    EXPECT_EQ(settings.FormatUserUnitsRect(CRect(1, 2, 3, INT_MAX), true).ToUtf8(), "[1, 2, 3, Infinity]");
    EXPECT_EQ(settings.FormatUserUnitsQuad({{1, 2, 3, 4}}, false).ToUtf8(), "{ 1, 2, 3, 4 }");
    EXPECT_EQ(settings.FormatUserUnitsRectList({CRect(1, 2, 3, 4), CRect(5, 6, 7, 8)}, false).ToUtf8(),
        "[1, 2, 3, 4];[5, 6, 7, 8]");

    CRect rect(9, 9, 9, 9);
    EXPECT_TRUE(settings.ParseUserUnitsRect(u" [4, 3, 2, 1] ", rect));
    EXPECT_EQ(rect, CRect(4, 3, 2, 1)); // no order is required
    for (const char16_t* bad : {u"[1, 2, 3]", u"[1, 2, 3, 4] x", u"1, 2, 3, 4]", u"[1, 2, 3, 4", u"[1, 2, x, 4]"}) {
        // Reset for each text, so one wrong write cannot show up again as a failure of the next.
        rect = CRect(9, 9, 9, 9);
        EXPECT_FALSE(settings.ParseUserUnitsRect(bad, rect)) << CUnicodeString(bad).ToUtf8();
        EXPECT_EQ(rect, CRect(9, 9, 9, 9)); // changed only on success
    }

    CUserUnitsQuad quad;
    // Equal neighbours count as ordered; in the next text 3 before 2 does not.
    EXPECT_TRUE(settings.ParseUserUnitsQuad(u"{ 1, 2, 2, 3 }", quad));
    EXPECT_FALSE(settings.ParseUserUnitsQuad(u"{ 1, 3, 2, 4 }", quad));
    EXPECT_EQ(quad, (CUserUnitsQuad{{1, 3, 2, 4}})); // stored although out of order

    CArray<CRect> rects;
    EXPECT_TRUE(settings.ParseUserUnitsRectList(u"[1, 2, 3, 4] ; [5, 6, 7, 8]", rects));
    EXPECT_EQ(rects, (CArray<CRect>{CRect(1, 2, 3, 4), CRect(5, 6, 7, 8)}));
    // rects still holds the two rectangles from above, so finding it empty shows that parsing
    // replaces the list instead of appending.
    EXPECT_TRUE(settings.ParseUserUnitsRectList(u"", rects));
    EXPECT_TRUE(rects.IsEmpty());
    EXPECT_FALSE(settings.ParseUserUnitsRectList(u"[1, 2, 3, 4];[5, 6]", rects));
}

} // namespace
