// The texts of engine values. No resource module is loaded, so a key's text is the key itself
// and the tests read which keys were chosen, in which order and with which separators.
#include <gtest/gtest.h>

#include <climits>

#include "MorvathStudio/LayoutRecords.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using TObj::CUnicodeString;

namespace {

// One row per call. The function pointer lets formatters of different tables share one loop, as
// long as they take a single int mask.
struct CMaskCase {
    CUnicodeString (*Format)(int);
    int Mask;
    const char16_t* Text;
};

TEST(PropertyTexts, MasksListNamedBitsInOrderThenUnknownThenNone)
{
    // 5 is 1 | 4, so two named bits are joined with a bar and no spaces. 65 is 64 | 1: bit 64 has
    // no name in the date table and adds the unknown key after the named one. In the day and
    // currency tables bit 4 is skipped instead, so a mask with nothing else in it reads as none
    // and not as unknown.
    const CMaskCase cases[] = {
        {GetDateFormatText, 0, u"MSG_SH_PROPERTY_NONE"},
        {GetDateFormatText, 5, u"MSG_SH_PROPERTY_DAYMONTHYEAR|MSG_SH_PROPERTY_MONTHDAYYEAR"},
        {GetDateFormatText, 64, u"MSG_SH_PROPERTY_UNKNOWN"},
        {GetDateFormatText, 65, u"MSG_SH_PROPERTY_DAYMONTHYEAR|MSG_SH_PROPERTY_UNKNOWN"},
        // Bits a table does not name are ignored where the table says so.
        {GetDayFormatText, 4, u"MSG_SH_PROPERTY_NONE"},
        {GetMonthFormatText, 4 | 8, u"MSG_SH_PROPERTY_MONTHWORD"},
        {GetYearFormatText, 3, u"MSG_SH_PROPERTY_YEARTWODIGITS|MSG_SH_PROPERTY_YEARFOURDIGITS"},
        {GetBarcodeOrientationsText, 8 | 16, u"MSG_SH_PROPERTY_BO_TOPTODOWN|MSG_SH_PROPERTY_UNKNOWN"},
        {GetImageObjectTypesText, 64 | 1, u"MSG_SH_PROPERTY_DATYPETEXT|MSG_SH_PROPERTY_DATYPEBARCODE"},
        {GetImageObjectTypesText, 128, u"MSG_SH_PROPERTY_UNKNOWN"},
        // Matrix comes before typewriter although its bit is higher.
        {FormatTextTypes, 7, u"MSG_SH_PROPERTY_TEXTTYPENORMAL|MSG_SH_PROPERTY_TEXTTYPEMATRIX|MSG_SH_PROPERTY_TEXTTYPETYPEWRITER"},
        {FormatTextTypes, 0, u"MSG_SH_PROPERTY_NONE"},
        {FormatCurrencyPositionTypes, 3, u"MSG_SH_PROPERTY_CURRENCY_POSITION_TYPE_LEFT|MSG_SH_PROPERTY_CURRENCY_POSITION_TYPE_RIGHT"},
        {FormatCurrencyPositionTypes, 4, u"MSG_SH_PROPERTY_NONE"},
    };
    // The mask in the failure message does not identify the row by itself, since 0, 3 and 4 are
    // each used with two formatters; the expected text tells them apart.
    for (const CMaskCase& c : cases) EXPECT_EQ(c.Format(c.Mask), CUnicodeString(c.Text)) << c.Mask;
}

TEST(PropertyTexts, BarcodeTypesFollowTheNameTableAndBit0x200IsUnknown)
{
    // The names follow the bits from low to high here, even with a wide gap between them.
    EXPECT_EQ(GetBarcodeTypesText(0x1 | 0x400000), CUnicodeString(u"MSG_KVT_BARCODE_TYPE_CODE39|MSG_KVT_BARCODE_TYPE_QRCODE"));
    // 0x200 lies between two named bits, so a check against the highest known bit would not find
    // it; the bit has to be missing from the table itself.
    EXPECT_EQ(GetBarcodeTypesText(0x200), CUnicodeString(u"MSG_SH_PROPERTY_UNKNOWN"));
    EXPECT_EQ(GetBarcodeTypesText(0), CUnicodeString(u"MSG_SH_PROPERTY_NONE"));
}

TEST(PropertyTexts, TablesGiveTheirKeysAndTheirRuleOutsideTheTable)
{
    EXPECT_EQ(GetValueContentTypeText(3), CUnicodeString(u"MSG_SH_VALUE_TYPE_DATE"));
    EXPECT_EQ(GetValueContentTypeText(4), CUnicodeString(u"MSG_SH_VALUE_TYPE_CURRENCY"));
    // The second number picks the side and the first the kind of alignment: 1 is tried with sides
    // 0 and 3, 2 with side 5. A first number of 3 raises an error further down.
    EXPECT_EQ(GetValueAlignmentText(1, 0), CUnicodeString(u"MSG_SH_VALUE_ALIGN_LEFT"));
    EXPECT_EQ(GetValueAlignmentText(1, 3), CUnicodeString(u"MSG_SH_VALUE_ALIGN_TOP"));
    EXPECT_EQ(GetValueAlignmentText(2, 5), CUnicodeString(u"MSG_SH_VALUE_ALIGN_BOTTOM"));
    // The same code 9 gives two keys, and the flag alone decides between them.
    EXPECT_EQ(GetBlockTypeText(9, true), CUnicodeString(u"MSG_SH_PROPERTY_BLOCKTYPE_REPEATABLE_GROUP"));
    EXPECT_EQ(GetBlockTypeText(9, false), CUnicodeString(u"MSG_SH_PROPERTY_BLOCKTYPE_GROUP"));
    EXPECT_EQ(GetMasterColumnTextAlignmentText(1), CUnicodeString(u"MSG_SH_PROEPRTY_MASTER_COLUMN_TEXT_ALIGNMENT_BOTTOM"));
    // Orientation and division mode say "unknown"; the others are internal errors.
    EXPECT_EQ(GetOrientationText(2), CUnicodeString(u"MSG_SH_PROPERTY_UNKNOWN"));
    // A value below the table must be caught as well as one above it, or -1 would index before the
    // first entry.
    EXPECT_EQ(GetStringLengthRuleText(-1), CUnicodeString(u"MSG_SH_PROPERTY_UNKNOWN"));
    // 2 is refused although the larger 9 is a valid block type, so the valid codes are not one
    // unbroken range.
    EXPECT_THROW(GetBlockTypeText(2, false), TObj::CInternalException);
    EXPECT_THROW(GetValueAlignmentText(3, 0), TObj::CInternalException);
    EXPECT_THROW(GetTextSourceTypeText(3), TObj::CInternalException);
    EXPECT_THROW(GetElementPurposeText(-1), TObj::CInternalException);
    EXPECT_THROW(GetClassificationModeText(3), TObj::CInternalException);
}

TEST(PropertyTexts, NumbersPercentagesAndLists)
{
    // The two ends of the int range stand for infinity. INT_MIN needs a case of its own, because
    // its magnitude is one more than INT_MAX and negating it would overflow.
    EXPECT_EQ(FormatIntWithInfinity(INT_MAX), CUnicodeString(u"MSG_SH_INT_MAX"));
    EXPECT_EQ(FormatIntWithInfinity(INT_MIN), CUnicodeString(u"-MSG_SH_INT_MAX"));
    EXPECT_EQ(FormatIntWithInfinity(-5), CUnicodeString(u"-5"));
    EXPECT_EQ(FormatPercent(0.25), CUnicodeString(u"25 %"));
    // The inner bounds are shown as whole numbers here, so 3.4 reads 3, while the outer ones go
    // through the same infinity rule as single integers.
    EXPECT_EQ(FormatFuzzyInterval({INT_MIN, 2, 3.4, INT_MAX}, true), CUnicodeString(u"{ -MSG_SH_INT_MAX, 2, 3, MSG_SH_INT_MAX }"));
    // Inside a pair the separator is a comma and a space; between pairs it is a semicolon with no
    // space.
    EXPECT_EQ(FormatCharacterRanges({MakeBracketPair(u'a', u'z'), MakeBracketPair(u'0', u'9')}), CUnicodeString(u"[a, z];[0, 9]"));
    // Brackets used as range ends are written as they are, without escaping.
    EXPECT_EQ(FormatCharacterRanges({MakeBracketPair(u'(', u')')}), CUnicodeString(u"[(, )]"));
    EXPECT_EQ(FormatCharacterRanges({}), CUnicodeString());
    // Each line break becomes one backslash and one space, the doubled backslash being only C++
    // spelling. CR LF counts as one break, and a break at the end of the text is kept too.
    EXPECT_EQ(FormatTextOnOneLine(u"one\r\ntwo\r\n"), CUnicodeString(u"one\\ two\\ "));
    // A lone LF is a break as well, but a CR without LF stays in the text unchanged.
    EXPECT_EQ(FormatTextOnOneLine(u"\na\nb\r"), CUnicodeString(u"\\ a\\ b\r"));
    EXPECT_EQ(FormatTextOnOneLine(u""), CUnicodeString());
}

TEST(PropertyTexts, QualitiesReadWithAtMostThreeDecimals)
{
    // The rows cover rounding and the trimming after it. 0.1 + 0.2 is slightly more than 0.3 as a
    // double and must not show its tail. 0.99951 rounds to 1.000 and loses the point with the
    // zeros, while 100 must keep its own zeros. -0.0001 rounds to zero and must drop its sign as
    // well.
    const struct {
        double quality;
        const char16_t* text;
    } cases[] = {
        {0.8946000000000001, u"0.895"}, {0.1 + 0.2, u"0.3"}, {1.0, u"1"}, {0.0, u"0"}, {0.5, u"0.5"}, {0.25, u"0.25"},
        {0.99951, u"1"}, {-0.0001, u"0"}, {-0.125, u"-0.125"}, {100.0, u"100"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatQuality(c.quality), CUnicodeString(c.text)) << c.quality;
}

TEST(PropertyTexts, PartOfAllRoundsAndNeverDividesByZero)
{
    // This test needs a real pattern to see the numbers, since a bare key has no places for them.
    // The last percent sign in the pattern is followed by a bracket and not a digit, so it stays
    // as text.
    TObj::SetResourceText("MSG_SH_PART_OF_ALL", u"%1 of %2 (%3 %)");
    // A total of zero gives 0 percent instead of a division by zero.
    EXPECT_EQ(FormatPartOfAll(0, 0), CUnicodeString(u"0 of 0 (0 %)"));
    // 2 of 3 is 66.67 percent and rounds up to 67, while 1 of 200 below is exactly 0.5 percent and
    // goes down to 0.
    EXPECT_EQ(FormatPartOfAll(2, 3), CUnicodeString(u"2 of 3 (67 %)"));
    // Exactly one half is rounded down.
    EXPECT_EQ(FormatPartOfAll(1, 200), CUnicodeString(u"1 of 200 (0 %)"));
    EXPECT_EQ(FormatPartOfAll(5, 5), CUnicodeString(u"5 of 5 (100 %)"));
    // A part larger than the whole, or a negative one, is a caller's error and raises instead of
    // showing an odd percentage.
    EXPECT_THROW(FormatPartOfAll(2, 1), TObj::CInternalException);
    EXPECT_THROW(FormatPartOfAll(-1, 1), TObj::CInternalException);
    // Resource texts are shared by the whole process, so the pattern has to go again or later
    // tests would no longer read plain keys.
    TObj::ClearResources();
}

TEST(PropertyTexts, PasswordsInConnectionStringsAreMasked)
{
    // The key is matched whatever its case and the blanks around it. A value in braces or quotes
    // may hold a semicolon, so cutting at the first one would leave the rest of the password
    // visible. An empty value stays empty, and a connection string nested in a quoted property is
    // masked inside its quotes. The mask has eight stars whatever the length of the value.
    const struct {
        const char16_t* Connection;
        const char16_t* Shown;
    } cases[] = {
        {u"Driver=SQLite3;Database=/tmp/a.db", u"Driver=SQLite3;Database=/tmp/a.db"},
        {u"DSN=sales;UID=ann;PWD=secret;", u"DSN=sales;UID=ann;PWD=********;"},
        {u"Server=db; password = {se;cret} ;Port=5432", u"Server=db; password =********;Port=5432"},
        {u"User=x;Password='a;b'", u"User=x;Password=********"},
        {u"Password=;User=x", u"Password=;User=x"},
        {u"Provider=MSDASQL;Extended Properties=\"DSN=sales;PWD=secret\"", u"Provider=MSDASQL;Extended Properties=\"DSN=sales;PWD=********\""},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskConnectionStringPassword(c.Connection), CUnicodeString(c.Shown)) << CUnicodeString(c.Connection).ToUtf8();
}

} // namespace
