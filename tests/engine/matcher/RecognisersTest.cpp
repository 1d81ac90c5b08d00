// Readers of dates, amounts, phone numbers and character strings, on texts as recognition
// gives them (letters for digits, stray punctuation).
#include "ValueRecognisers.h"
#include "MonthNames.h"

#include <gtest/gtest.h>

#include "teppaobj/CException.h"

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

std::string utf8(const std::u16string& s)
{
    return TObj::CUnicodeString(s).ToUtf8();
}

} // namespace

TEST(Recognisers, DatesInTheirFormats)
{
    CDateFormat all;
    all.Orders = DF_DayMonthYear | DF_MonthDayYear | DF_YearMonthDay;
    all.Months = MF_NoLeadingZero | MF_LeadingZero | MF_Word;
    CDateFormat colons = all;
    colons.Separators = u"./-:";
    CDateFormat numericDmy;
    numericDmy.Months = MF_LeadingZero;
    numericDmy.Days = DAF_LeadingZero;
    numericDmy.Years = YF_FourDigits;
    const struct {
        const char16_t* Text;
        const CDateFormat* Format;
        const char16_t* Value;   // null: not a date
    } cases[] = {
        {u"12.03.2024", &all, u"2024-03-12"},
        {u"Date: 12.03.2024.", &all, nullptr},           // a label is not part of the date
        {u"12.03.2024,", &all, u"2024-03-12"},           // trailing punctuation goes
        {u"12/31/2024", &all, u"2024-12-31"},            // day-first fails, month-first reads
        {u"2024-02-29", &all, u"2024-02-29"},
        {u"2023-02-29", &all, nullptr},                  // no such day
        {u"14 December 2026", &all, u"2026-12-14"},
        {u"Dec 14, 2026", &all, u"2026-12-14"},
        {u"14 Decmber 2026", &all, u"2026-12-14"},       // one letter wrong in a long name
        {u"3March 2O26", &all, u"2026-03-03"},           // run together, O for 0
        {u"December14,2026", &all, u"2026-12-14"},
        {u"l2.O3.2024", &all, u"2024-03-12"},            // l for 1, O for 0
        {u"12.03-2024", &all, nullptr},                  // two different separators
        {u"27.02:1968", &all, u"1968-02-27"},            // a speck over a point
        {u"27:02:1968", &all, nullptr},                  // colons alone are no date's
        {u"27.02:68", &all, u"2068-02-27"},              // no hour 27: a speck after all
        // Times of day, even where colons are a date's separators.
        {u"12.07:10", &all, nullptr},
        {u"9.30:15", &all, nullptr},
        {u"12:07:10", &colons, nullptr},
        {u"10:07:26", &colons, nullptr},
        {u"27:02:10", &colons, u"2010-02-27"},
        {u"12 03 2024", &all, nullptr},                  // spaces only between a month name
        {u"5.3.24", &all, u"2024-03-05"},
        {u"5.3.24", &numericDmy, nullptr},               // needs leading zeros and four digits
        {u"05.03.2024", &numericDmy, u"2024-03-05"},
        {u"05.03.1850", &numericDmy, nullptr},           // before the earliest date
    };
    for (const auto& c : cases) {
        const CValue v = ReadDate(c.Text, *c.Format);
        EXPECT_EQ(v.Found, c.Value != nullptr) << utf8(c.Text);
        if (c.Value && v.Found) {
            EXPECT_EQ(v.Value, c.Value) << utf8(c.Text);
        }
    }
    CDateFormat german = all;
    german.Language = 0x0407;
    EXPECT_EQ(ReadDate(u"14. Dezember 2026", german).Value, u"2026-12-14");
    EXPECT_LT(ReadDate(u"l2.O3.2024", all).Quality, ReadDate(u"12.03.2024", all).Quality);
    EXPECT_LT(ReadDate(u"12.03;2024", all).Quality, ReadDate(u"12.03.2024", all).Quality);
    // A separator repaired ranks below separators as printed, even with two letters for digits.
    EXPECT_LT(ReadDate(u"12.03:2024", all).Quality, ReadDate(u"l2.O3.2024", all).Quality);
}

// Month names of every language the Date page offers, as invoices print them: inflected in
// dates, shortened, with accents lost by recognition, joined by "de".
TEST(Recognisers, DatesWithMonthNamesOfEveryDateLanguage)
{
    CDateFormat f;
    f.Orders = DF_DayMonthYear | DF_MonthDayYear | DF_YearMonthDay;
    f.Months = MF_NoLeadingZero | MF_LeadingZero | MF_Word;
    const struct {
        int Language;
        const char16_t* Text;
        const char16_t* Value;   // null: not a date in that language
    } cases[] = {
        {0x0407, u"7. Mai 2014", u"2014-05-07"},
        {0x0409, u"7. Mai 2014", nullptr},                         // no English month
        {0x0407, u"3. M\u00e4rz 2020", u"2020-03-03"},
        {0x040C, u"02 Juillet 2015", u"2015-07-02"},
        {0x040C, u"15 aout 2015", u"2015-08-15"},                 // accent lost
        {0x040C, u"1 d\u00e9c. 2015", u"2015-12-01"},
        {0x0C0A, u"15 de octubre de 2019", u"2019-10-15"},
        {0x0816, u"3 de mar\u00e7o de 2021", u"2021-03-03"},
        {0x0410, u"9 settembre 2018", u"2018-09-09"},
        {0x0413, u"12 mei 2017", u"2017-05-12"},
        {0x0406, u"4. marts 2016", u"2016-03-04"},
        {0x041D, u"4 augusti 2016", u"2016-08-04"},
        {0x0414, u"24. desember 2016", u"2016-12-24"},
        {0x040B, u"7. toukokuuta 2014", u"2014-05-07"},
        {0x0415, u"7 maja 2014", u"2014-05-07"},
        {0x0415, u"1 pa\u017adziernika 2014", u"2014-10-01"},
        {0x0405, u"7. \u010dervence 2014", u"2014-07-07"},       // not June, whose name begins it
        {0x0405, u"7. \u010dervna 2014", u"2014-06-07"},
        {0x040E, u"2014. m\u00e1jus 7.", u"2014-05-07"},
        {0x0419, u"7 \u043c\u0430\u044f 2014", u"2014-05-07"},
        {0x0422, u"7 \u0442\u0440\u0430\u0432\u043d\u044f 2014", u"2014-05-07"},
        {0x0C0A, u"15 de 10 de 2019", nullptr},                   // "de" joins a month name only
    };
    for (const auto& c : cases) {
        f.Language = c.Language;
        const CValue v = ReadDate(c.Text, f);
        EXPECT_EQ(v.Found, c.Value != nullptr) << utf8(c.Text) << " in " << c.Language;
        if (c.Value && v.Found) {
            EXPECT_EQ(v.Value, c.Value) << utf8(c.Text);
        }
    }
    // Every month of every language reads as itself, and so it does in the language its name
    // suggests (the one a new date element is given).
    for (const Calendar::CDateLanguage& names : Calendar::DateLanguages())
        for (int m = 1; m <= 12; m++)
            for (const std::u16string& form : Calendar::MonthForms(names, m)) {
                const std::u16string text = u"9 " + form + u" 2001";
                const std::u16string value = u"2001-" + std::u16string{char16_t(u'0' + m / 10), char16_t(u'0' + m % 10)} + u"-09";
                f.Language = names.Id;
                EXPECT_EQ(ReadDate(text, f).Value, value) << utf8(names.Name) << " " << utf8(form);
                f.Language = Calendar::MonthLanguageOf(text);
                EXPECT_EQ(ReadDate(text, f).Value, value) << utf8(names.Name) << " " << utf8(form) << " as " << f.Language;
            }
    EXPECT_EQ(Calendar::MonthLanguageOf(u"Datum: 7. Mai 2014"), 0x0407);
    EXPECT_EQ(Calendar::MonthLanguageOf(u"02 Juillet 2015"), 0x040C);
    EXPECT_EQ(Calendar::MonthLanguageOf(u"3 March 2026"), 0x0409);
    EXPECT_EQ(Calendar::MonthLanguageOf(u"Nr. 30064443"), 0);
}

TEST(Recognisers, AmountsWithSeparatorsAndNames)
{
    CAmountFormat f;
    const struct {
        const char16_t* Text;
        const char16_t* Value;
        const char16_t* Currency;
    } cases[] = {
        {u"1,234.56", u"1234.56", u""},
        {u"1.234,56", u"1234.56", u""},
        {u"$ 1,234.56", u"1234.56", u"$"},
        {u"EUR 99,90", u"99.90", u"EUR"},
        {u"99.90 USD", u"99.90", u"USD"},
        {u"1 234,56", u"1234.56", u""},       // space for thousands
        {u"1234.5", u"1234.50", u""},
        {u"12,345", u"12345", u""},           // three digits after the point are thousands
        {u"1,23,456.00", nullptr, nullptr},   // groups of three only
        {u"1.234.56", u"1234.56", u""},       // the decimal mark read as the thousands mark
        {u"1.731,181,86", u"1731181.86", u""},
        {u"1.234.5", nullptr, nullptr},       // one digit after the last mark is no cent
        {u"12O.5O", u"120.50", u""},          // letters for digits
        {u"Total", nullptr, nullptr},
        {u"-5.00", u"5.00", u""},             // no negative amounts: the minus is a speck
        {u"1e5", nullptr, nullptr},
        {u"31,666. 27 EUR", u"31666.27", u"EUR"},   // a space the recogniser put beside a mark
        {u"31 ,666.27", u"31666.27", u""},
        {u"31,,666.27", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const CValue v = ReadAmount(c.Text, f);
        EXPECT_EQ(v.Found, c.Value != nullptr) << utf8(c.Text);
        if (c.Value && v.Found) {
            EXPECT_EQ(v.Value, c.Value) << utf8(c.Text);
            EXPECT_EQ(v.Currency, c.Currency) << utf8(c.Text);
        }
    }
    // A name found scores above none, a fraction above none.
    EXPECT_GT(ReadAmount(u"$ 12.50", f).Quality, ReadAmount(u"12.50", f).Quality);
    EXPECT_GT(ReadAmount(u"12.50", f).Quality, ReadAmount(u"12", f).Quality);
    EXPECT_GT(ReadAmount(u"1,234.56", f).Quality, ReadAmount(u"1,234,56", f).Quality);
    f.CanOmitFractionalPart = false;
    EXPECT_FALSE(ReadAmount(u"1,234", f).Found);
    EXPECT_LT(ReadAmount(u"-5.00", f).Quality, ReadAmount(u"5.00", f).Quality);
    f.MinValue = -100;
    EXPECT_EQ(ReadAmount(u"-5.00", f).Value, u"-5.00");
    EXPECT_FALSE(ReadAmount(u"-500.00", f).Found);      // below the least value
    f.CanOmitSeparator = true;
    EXPECT_EQ(ReadAmount(u"125 50", f).Value, u"125.50");
}

TEST(Recognisers, PhoneNumbers)
{
    CPhoneFormat f;
    const struct {
        const char16_t* Text;
        const char16_t* Value;
    } cases[] = {
        {u"+1 (555) 123-4567", u"+15551234567"},
        {u"+49 30 1234 5678", u"+493012345678"},
        {u"(030) 1234567", u"0301234567"},
        {u"555-123-4567", u"5551234567"},
        {u"5551234567", u"5551234567"},
        {u"12.03.2024", nullptr},       // points are no phone separators here
        {u"1234", nullptr},             // too short
        {u"+1234567 (89)", nullptr},    // country code too long, brackets after digits
        {u"(555 123-4567", nullptr},    // unbalanced
        {u"Tel 555-1234", nullptr},
    };
    for (const auto& c : cases) {
        const CValue v = ReadPhone(c.Text, f);
        EXPECT_EQ(v.Found, c.Value != nullptr) << utf8(c.Text);
        if (c.Value && v.Found) {
            EXPECT_EQ(v.Value, c.Value) << utf8(c.Text);
        }
    }
    EXPECT_GT(ReadPhone(u"+1 555 123 4567", f).Quality, ReadPhone(u"555 123 4567", f).Quality);
}

TEST(Recognisers, FuzzyIntervals)
{
    const CFuzzyInterval f{2, 4, 6, 10};
    const struct {
        double X, Expected;
    } cases[] = {{1, 0}, {2, 0}, {3, 0.5}, {4, 1}, {6, 1}, {8, 0.5}, {10, 0}, {11, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FuzzyMembership(f, c.X), c.Expected) << c.X;
    }
    const CFuzzyInterval open{-2147483648.0, -2147483648.0, 5, 2147483647};
    EXPECT_DOUBLE_EQ(FuzzyMembership(open, -1e9), 1);
    EXPECT_DOUBLE_EQ(FuzzyMembership(open, 1e9), 1);
}

TEST(Recognisers, CharacterStrings)
{
    CStringFormat digits;
    digits.Parts.push_back({u"0123456789", 1.0});
    digits.NonAlphabetPart = 0;
    digits.Length = {5, 6, 8, 9};
    EXPECT_TRUE(ReadString(u"123456", 1, digits).Found);
    EXPECT_FALSE(ReadString(u"12AB56", 1, digits).Found);        // a third are letters
    EXPECT_FALSE(ReadString(u"1234", 1, digits).Found);          // too short
    digits.Words = {1, 1, 1, 3};
    EXPECT_DOUBLE_EQ(ReadString(u"1234567 8", 2, digits).Quality, 0.5); // two words fade out
    CStringFormat invoiceNumber;
    invoiceNumber.UseExpression = true;
    invoiceNumber.Expression = u"\"INV-\"N{4-6}";
    EXPECT_TRUE(ReadString(u"INV-20391", 1, invoiceNumber).Found);
    EXPECT_FALSE(ReadString(u"INV-20391X", 1, invoiceNumber).Found);
    EXPECT_FALSE(IsValidExpression(u"\"INV-\"[0-9"));
    invoiceNumber.Expression = u"\"INV-\"[0-9";
    EXPECT_FALSE(ReadString(u"INV-2039", 1, invoiceNumber).Found);
}

TEST(Recognisers, ExpressionsForgiveAFewLookAlikes)
{
    CStringFormat f;
    f.UseExpression = true;
    f.Expression = u"\"INV-\"N{4-6}";
    EXPECT_FALSE(ReadString(u"1NV-2OZ6O", 1, f).Found);   // four look-alikes in nine are too many
    const CValue one = ReadString(u"1NV-20260", 1, f);
    ASSERT_TRUE(one.Found);
    EXPECT_EQ(one.Value, u"INV-20260");
    EXPECT_LT(one.Quality, ReadString(u"INV-20260", 1, f).Quality);
    const CValue two = ReadString(u"1NV-2O260", 1, f);
    ASSERT_TRUE(two.Found);
    EXPECT_EQ(two.Value, u"INV-20260");
    EXPECT_LT(two.Quality, one.Quality);
    // A capital read as its small letter of the same shape, a dash read as "=".
    CStringFormat customer;
    customer.UseExpression = true;
    customer.Expression = u"\"C\"N{5}";
    EXPECT_EQ(ReadString(u"c11712", 1, customer).Value, u"C11712");
    EXPECT_EQ(ReadString(u"\u20AC14812", 1, customer).Value, u"C14812");   // a speck inside the C
    EXPECT_EQ(ReadString(u"\u00A997245", 1, customer).Value, u"C97245");
    EXPECT_EQ(ReadString(u"_C15124", 1, customer).Value, u"C15124");        // an underline's remnant before it
    EXPECT_EQ(ReadString(u"INV=279963", 1, f).Value, u"INV-279963");
    // A code printed one character to a box comes as a word per character, and is repaired
    // like one word; a sentence of as many words is not.
    CStringFormat boxed;
    boxed.UseExpression = true;
    boxed.Expression = u"A ?A( ?N){5}";
    boxed.Words = {1, 1, 7, 8};
    const CValue cells = ReadString(u"O M O 0 6 8 5", 7, boxed);
    ASSERT_TRUE(cells.Found);
    EXPECT_EQ(cells.Value, u"O M 0 0 6 8 5");
    // Letters in boxes among digits, each read as the digit it looks like: the expression
    // says which are letters.
    const struct {
        const char16_t* Read;
        const char16_t* Repaired;
    } codes[] = {{u"1004178", u"IO04178"}, {u"2751146", u"ZT51146"}, {u"$G39821", u"SG39821"}, {u"1\u00A568129", u"IY68129"}};
    for (const auto& c : codes)
        EXPECT_EQ(ReadString(c.Read, 1, boxed).Value, c.Repaired);
    CStringFormat sentence;
    sentence.UseExpression = true;
    sentence.Expression = u"(a+ )+N+";
    sentence.Words = {1, 1, 12, 13};
    EXPECT_TRUE(ReadString(u"meeting them all at 10", 5, sentence).Found);
    EXPECT_FALSE(ReadString(u"meeting them all at 1O", 5, sentence).Found);
}

// The look-alike repair matches a short text a hundred times over: an expression that made a
// backtracking matcher run away must still answer at once, and a cancel must reach the match.
TEST(Recognisers, RunawayExpressionsAnswerAndCancel)
{
    CStringFormat f;
    f.UseExpression = true;
    f.Expression = u"*+**\"EU[\"";
    f.Length = {1, 1, 2147483647, 2147483647};
    EXPECT_FALSE(ReadString(u"EUEUEUEUEUEUEUEUEUEUEU1O", 1, f).Found);
    EXPECT_TRUE(ReadString(u"EUEUEUEUEUEUEUEUEUEU[", 1, f).Found);
    ASSERT_TRUE(CompileExpression(f));
    f.Cancelled = [] { return true; };
    EXPECT_THROW(ReadString(std::u16string(200000, u'E'), 1, f), TObj::CUserException);
}

TEST(Recognisers, MarksAtTheEndsOfAValueAreSpecks)
{
    CStringFormat id;
    id.UseExpression = true;
    id.Expression = u"\"C\"N{3-6}";
    const struct {
        const char16_t* Text;
        const char16_t* Value;
    } strings[] = {{u"\u2018C4723", u"C4723"}, {u"C4727.", u"C4727"}, {u"CA725", u"C4725"}, {u"C4725", u"C4725"}};
    for (const auto& c : strings) {
        const CValue v = ReadString(c.Text, 1, id);
        ASSERT_TRUE(v.Found) << utf8(c.Text);
        EXPECT_EQ(v.Value, c.Value) << utf8(c.Text);
    }
    EXPECT_EQ(ReadAmount(u"\u2018498.78", CAmountFormat()).Value, u"498.78");
    EXPECT_EQ(ReadDate(u"\u00ab12.03.2024\u00bb", CDateFormat()).Value, u"2024-03-12");
}
