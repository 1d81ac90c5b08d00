#include <gtest/gtest.h>

#include <climits>

#include "Shared/NumericEntry.h"
#include "teppaobj/CMessage.h"

using namespace TObj;

namespace {

class NumericEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetResourceText("MSG_SH_INT_MAX", u"Infinity");
        SetResourceText("MSG_OSTRA_VALUE_OUT_OF_RANGE", u"between %1 and %2");
        SetResourceText("MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN", u"at least %1");
        SetResourceText("MSG_OSTRA_VALUE_OUT_OF_RANGE_MAX", u"at most %1");
        SetResourceText("MSG_OSTRA_NEED_NOT_EMPTY_TEXT", u"empty");
        SetResourceText("MSG_OSTRA_INVALID_VALUE", u"invalid");
        settings.UserUnitsType = UUT_Millimeter;
    }
    std::string check(const char* text, int min, int max)
    {
        int dots = -1;
        return CheckUserUnitsText(settings, CUnicodeString(text), min, max, dots).ToUtf8();
    }
    CShellSettings settings;
};

TEST_F(NumericEntryTest, LengthsOutsideTheirRangeNameTheBoundsThatExist)
{
    EXPECT_EQ(check("1", 0, 300), "");
    EXPECT_EQ(check("30", INT_MIN, 100), "at most 8.47");
    EXPECT_EQ(check("-1", 0, INT_MAX), "at least 0.00");
    EXPECT_EQ(check("30", 0, 100), "between 0.00 and 8.47");
    EXPECT_EQ(check("   ", 0, 100), "empty");
    EXPECT_EQ(check("abc", 0, 100), "invalid");
    EXPECT_EQ(check("-Infinity", INT_MIN, 100), "");
    // Numbers no length can hold are refused with the range, never read as another number.
    EXPECT_EQ(check("99999999999", INT_MIN, 100), "at most 8.47");
    EXPECT_EQ(check("-99999999999.5", 0, INT_MAX), "at least 0.00");
    EXPECT_EQ(check("99999999999", 0, 100), "between 0.00 and 8.47");
    EXPECT_EQ(check("99999999999", 0, INT_MAX), "between 0.00 and 181820282.11");
    EXPECT_EQ(check("9999999999999999999999", INT_MIN, INT_MAX), "between -181820282.20 and 181820282.11");
    EXPECT_EQ(check("1e99", 0, 100), "invalid");
    int dots = 0;
    EXPECT_TRUE(CheckUserUnitsText(settings, u"25.4", 0, INT_MAX, dots).IsEmpty());
    EXPECT_EQ(dots, 300);
}

TEST_F(NumericEntryTest, RectanglesQuadsAndNumbers)
{
    CRect rect(1, 2, 3, 4);
    bool parsed = true;
    EXPECT_TRUE(CheckUserUnitsRectText(settings, u"nonsense", false, rect, parsed).IsEmpty());
    EXPECT_FALSE(parsed);
    EXPECT_EQ(CheckUserUnitsRectText(settings, u"", true, rect, parsed).ToUtf8(), "empty");

    CUserUnitsQuad quad;
    EXPECT_EQ(CheckUserUnitsQuadText(settings, u"{ 1, 3, 2, 4 }", quad).ToUtf8(), "invalid");
    EXPECT_TRUE(CheckUserUnitsQuadText(settings, u"{ 1, 2, 2, 3 }", quad).IsEmpty());

    double value = 0;
    EXPECT_EQ(CheckFloatText(u"5.5", -2147483648.0, 2.5, value).ToUtf8(), "at most 2.5");
    EXPECT_EQ(CheckFloatText(u"0.5", 1.0, 2147483647.0, value).ToUtf8(), "at least 1");
    EXPECT_EQ(CheckFloatText(u"0.5", 1.0, 2.0, value).ToUtf8(), "between 1 and 2");
    EXPECT_TRUE(CheckFloatText(u"1.5", 1.0, 2.0, value).IsEmpty());
    EXPECT_EQ(value, 1.5);
    // Both bounds open and a value beyond them: refused, without an internal error.
    EXPECT_EQ(CheckFloatText(u"1e300", -2147483648.0, 2147483647.0, value).ToUtf8(), "invalid");
}

// A decimal edit shows plain digits that read back to the number, never an exponent it could
// neither take typed nor read.
TEST_F(NumericEntryTest, NumbersShowAsPlainDigitsThatReadBack)
{
    const std::pair<double, const char*> cases[] = {
        {1e12, "1000000000000"}, {0.5, "0.5"}, {0.1, "0.1"}, {0, "0"}, {2.5e-7, "0.00000025"}, {-1234.75, "-1234.75"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(FormatFloatText(number).ToUtf8(), text);
        double read = 0;
        EXPECT_TRUE(CheckFloatText(FormatFloatText(number), -1e300, 1e300, read).IsEmpty()) << text;
        EXPECT_EQ(read, number) << text;
    }
}

TEST_F(NumericEntryTest, CharacterFilters)
{
    struct {
        TNumericEditKind kind;
        char16_t ch;
        int repeat;
        const char16_t* current;
        CCharFilterResult::TAction action;
        const char* text;
    } const cases[] = {
        {NEK_UserUnits, u'i', 1, u"", CCharFilterResult::Replace, "I"}, // the word's own case
        {NEK_UserUnits, u'N', 2, u"", CCharFilterResult::Replace, "nn"},
        {NEK_UserUnits, u'.', 3, u"1.5", CCharFilterResult::Replace, "."},
        {NEK_UserUnits, u'-', 1, u"", CCharFilterResult::Replace, "-"},
        {NEK_UserUnits, u'7', 1, u"", CCharFilterResult::Default, ""},
        {NEK_PositiveInt, u'f', 1, u"", CCharFilterResult::Replace, "f"},
        {NEK_PositiveInt, u'.', 1, u"", CCharFilterResult::Default, ""},
        {NEK_PositiveInt, u'-', 1, u"", CCharFilterResult::Default, ""},
        {NEK_PositiveNumber, u'.', 1, u"", CCharFilterResult::Replace, "."},
        {NEK_PositiveNumber, u'-', 1, u"", CCharFilterResult::Default, ""},
        {NEK_Float, u'.', 1, u"1", CCharFilterResult::Replace, "."},
        {NEK_Float, u'.', 1, u"1.5", CCharFilterResult::Ignore, ""},
        {NEK_Float, u'i', 1, u"", CCharFilterResult::Default, ""},
        // The locale's separator (a comma here) is written as the point the numbers are read with.
        {NEK_Float, u',', 1, u"1", CCharFilterResult::Replace, "."},
        {NEK_Float, u',', 1, u"1.5", CCharFilterResult::Ignore, ""},
        {NEK_UserUnits, u',', 1, u"", CCharFilterResult::Default, ""},
        // The integer edit of pages: the word's letters in its case, "-" anywhere, the rest as typed.
        {NEK_Int, u'T', 2, u"", CCharFilterResult::Replace, "tt"},
        {NEK_Int, u'-', 1, u"12", CCharFilterResult::Replace, "-"},
        {NEK_Int, u'5', 1, u"", CCharFilterResult::Default, ""},
        {NEK_Int, u'.', 1, u"", CCharFilterResult::Default, ""},
    };
    for (const auto& c : cases) {
        const CCharFilterResult r = FilterNumericChar(c.kind, c.ch, c.repeat, c.current, u',');
        EXPECT_EQ(r.Action, c.action) << int(c.kind) << " " << char(c.ch);
        EXPECT_EQ(r.Text.ToUtf8(), c.text) << int(c.kind) << " " << char(c.ch);
    }
}

} // namespace

TEST_F(NumericEntryTest, IntegersInRangesWithAndWithoutTheUnlimitedWord)
{
    struct {
        const char16_t* text;
        int min, max;
        bool unlimited; // CheckIntOrUnlimitedText rather than CheckIntText
        const char* failure;
        int value; // when it passes
    } const cases[] = {
        {u" 42 ", 1, 100, false, "", 42},
        {u"+7", INT_MIN, INT_MAX, false, "", 7},
        {u"", 1, 100, false, "empty", 0},
        {u"4x", 1, 100, false, "invalid", 0},
        {u"1.5", 1, 100, false, "invalid", 0},
        {u"101", INT_MIN, 100, false, "at most 100", 0},
        {u"0", 1, INT_MAX, false, "at least 1", 0},
        {u"0", 1, 100, false, "between 1 and 100", 0},
        // Too many digits for an int: refused with the range, never wrapped around.
        {u"4294967297", INT_MIN, 100, false, "at most 100", 0},
        {u"-4294967297", 1, INT_MAX, false, "at least 1", 0},
        {u"99999999999", 1, INT_MAX, false, "between 1 and 2147483647", 0},
        {u"-99999999999999999999", INT_MIN, INT_MAX, false, "between -2147483648 and 2147483647", 0},
        {u"2147483647", 1, INT_MAX, false, "", INT_MAX},
        // The word stands for the open end only where the range has one; exact text, its case.
        {u"Infinity", 1, INT_MAX, true, "", INT_MAX},
        {u"-Infinity", INT_MIN, 100, true, "", INT_MIN},
        {u"Infinity", 1, 1000, true, "invalid", 0},
        {u"-Infinity", 0, INT_MAX, true, "invalid", 0},
        {u"infinity", 1, INT_MAX, true, "invalid", 0},
        {u"Infinity", 1, INT_MAX, false, "invalid", 0},
        {u"12", 1, INT_MAX, true, "", 12},
        {u"0", 1, INT_MAX, true, "at least 1", 0},
    };
    for (const auto& c : cases) {
        int value = -5;
        const CUnicodeString failure = c.unlimited ? CheckIntOrUnlimitedText(c.text, c.min, c.max, value)
                                                   : CheckIntText(c.text, c.min, c.max, value);
        const std::string label = CUnicodeString(c.text).ToUtf8();
        EXPECT_EQ(failure.ToUtf8(), c.failure) << label;
        // A refused text leaves the value as it was.
        EXPECT_EQ(value, *c.failure ? -5 : c.value) << label;
    }
}

TEST(ClampTypedCount, OnlyWholeNumbersOutsideTheRangeArePulledBack)
{
    struct Case {
        const char16_t* Text;
        bool Clamped;
        int Bound;
    };
    const Case cases[] = {
        {u"", true, 1},                      // empty counts as 0
        {u"0", true, 1},
        {u"1", false, 0},
        {u"10000", false, 0},
        {u"10001", true, 10000},
        {u"99999999999999999999", true, 10000}, // more digits than an int: still the upper bound
        {u" 5 ", false, 0},
        {u"-3", false, 0},                   // not a count: left for the exchange
        {u"1x", false, 0},
    };
    for (const Case& c : cases) {
        int bound = 0;
        EXPECT_EQ(ClampTypedCount(CUnicodeString(c.Text), 1, 10000, bound), c.Clamped) << CUnicodeString(c.Text).ToUtf8();
        if (c.Clamped) EXPECT_EQ(bound, c.Bound) << CUnicodeString(c.Text).ToUtf8();
    }
    // A range starting at 0 takes an empty text as it is.
    int bound = -1;
    EXPECT_FALSE(ClampTypedCount(u"", 0, 10000, bound));
}
