// The layout expression language: what each element matches, and the texts that are not
// expressions at all.
#include "LayoutExpressions.h"

#include <gtest/gtest.h>

#include "teppaobj/CException.h"
#include "teppaobj/CUnicodeString.h"

using namespace MorvathStudio;

namespace {

std::string utf8(const std::u16string& s)
{
    return TObj::CUnicodeString(s).ToUtf8();
}

bool matches(const CLayoutExpression& e, std::u16string_view text)
{
    return e.Matches(text);
}

} // namespace

TEST(LayoutExpressions, EachElementMatchesTheWholeText)
{
    const struct {
        const char16_t* Expression;
        const char16_t* Matching;
        const char16_t* NotMatching;
    } cases[] = {
        {u"\"INV-\"N{4-6}", u"INV-20391", u"INV-203"},       // four to six digits
        {u"\"INV-\"N{4-6}", u"INV-203911", u"INV-2039111"},
        {u"\"INV-\"N{4-6}", u"INV-2039", u"INV-20391X"},
        {u"N", u"7", u"N"},                                  // N is a digit, not the letter
        {u"N{4}", u"2026", u"202"},
        {u"N{2-}", u"123456", u"1"},
        {u"N{-2}", u"12", u"123"},
        {u"N{-}", u"", u"1a"},
        {u"N{2,3}", u"123", u"1234"},
        {u"N{2,}", u"12345", u"1"},
        {u"A", u"Q", u"q"},
        {u"a", u"q", u"Q"},
        {u"A", u"\u00c9", u"\u00e9"},                        // É and é: letters beyond ASCII
        {u"a", u"\u0142", u"\u0141"},                        // ł and Ł
        {u"A", u"\u0160", u"\u0161"},                        // Š and š
        {u"Aa+", u"\u0394\u03b9\u03ba\u03b7", u"\u0394\u0399"}, // Greek
        {u"Aa+", u"\u041c\u043e\u0441\u043a\u0432\u0430", u"\u041c\u041e"}, // Cyrillic
        {u"X{3}", u"a\u00df7", u"a-7"},                      // ß is a letter, - is not
        {u"C", u"-", u"ab"},
        {u"*N", u"ab 7", u"ab"},                             // any characters, then a digit
        {u"*N", u"7", u"7a"},                                // ... possibly none
        {u"\"Total\"*", u"Total due 12", u"Subtotal"},
        {u"*\"EUR\"", u"12.50 EUR", u"EUR 12.50"},
        {u"N+.N{2}", u"1234.56", u"1234,56"},                 // punctuation stands for itself
        {u"N{2}/N{2}/N{4}", u"03/12/2024", u"03.12.2024"},
        {u"A{2} N+", u"AB 12", u"AB12"},                      // a space is a space
        {u"x", u"x", u"X"},                                  // other letters are themselves
        {u"\"a\"\"b\"", u"a\"b", u"ab"},                     // a doubled quote is one quote
        {u"\"A.*\"", u"A.*", u"AB"},                         // quoted text is taken as it stands
        {u"\"ab\"{2}", u"abab", u"abb"},                     // a repeat takes the whole quoted text
        {u"[0-9A-F]{4}", u"1A2F", u"1A2G"},
        {u"[^0-9]+", u"abc", u"ab3"},
        {u"[.-]", u"-", u"a"},                               // a dash at the end is itself
        {u"[*N]", u"N", u"5"},                               // inside a set every character is itself
        {u"(\"DE\"|\"AT\")N{9}", u"AT123456789", u"FR123456789"},
        {u"(AN)+", u"A1B2", u"A1B"},
        {u"N?A", u"A", u"12A"},
        {u"N{2}{3}", u"123456", u"12345"},                   // a repeat of a repeat
        {u"(N|A){2}?", u"", u"a"},
        {u"C", u"\U0001D11E", u"\U0001D11E\U0001D11E"},      // a character beyond 16 bits is one character
        {u"(N{-}){3}A", u"A", u"1"},                         // repeats of what may be empty
        {u"\"\"{999999999}A", u"A", u""},
    };
    for (const auto& c : cases) {
        const std::optional<CLayoutExpression> re = CompileLayoutExpression(c.Expression);
        ASSERT_TRUE(re) << utf8(c.Expression);
        EXPECT_TRUE(matches(*re, c.Matching)) << utf8(c.Expression) << " on " << utf8(c.Matching);
        EXPECT_FALSE(matches(*re, c.NotMatching)) << utf8(c.Expression) << " on " << utf8(c.NotMatching);
    }
}

TEST(LayoutExpressions, TextsThatAreNotExpressions)
{
    const char16_t* invalid[] = {
        u"\"INV-",       // unclosed quote
        u"\"a\"\"",      // the doubled quote leaves it open
        u"[0-9",         // unclosed set
        u"[]",           // a set of nothing
        u"[9-0]",        // a range backwards
        u"(N",           // unclosed group
        u"N)",
        u"{2}",          // a repeat of nothing
        u"(+N)",
        u"N|?",
        u"N{5-2}",       // maximum below minimum
        u"N{2,1}",
        u"N{}",
        u"N{2",
        u"N{a}",
        u"N{1234567890}",
        u"N{999999999}",       // too large to match with in good time
        u"(N{1000}){1000}",
        u"N{30000}",
    };
    for (const char16_t* text : invalid)
        EXPECT_FALSE(IsValidLayoutExpression(text)) << utf8(text);
    EXPECT_TRUE(IsValidLayoutExpression(u"\"INV-\"N{4-6}"));
    EXPECT_TRUE(IsValidLayoutExpression(u"N{4000}"));
}

// Shapes that made a backtracking matcher run for minutes on a dozen letters: each element that
// can match in many ways multiplies the ways to try. Followed all at once they cost a pass.
TEST(LayoutExpressions, RunawayShapesMatchLongTextsInOnePass)
{
    const std::u16string letters(1000, u'E'), digits(1000, u'7');
    const struct {
        const char16_t* Expression;
        std::u16string Matching;
        std::u16string NotMatching;
    } cases[] = {
        {u"*+**\"EU[\"", letters + u"EU[", letters},
        {u"(*|A){15}", letters, u""},                 // "" does match: fifteen empty repeats
        {u"(*|A){15}N", letters + u"7", letters},
        {u"(A|A|AA)+N", letters + u"7", letters + u"a"},
        {u"(N+)+A", digits + u"A", digits},
        {u"(X*)*\"!\"", digits + u"!", digits + u"?"},
    };
    for (const auto& c : cases) {
        const std::optional<CLayoutExpression> e = CompileLayoutExpression(c.Expression);
        ASSERT_TRUE(e) << utf8(c.Expression);
        if (!c.Matching.empty()) {
            EXPECT_TRUE(e->Matches(c.Matching)) << utf8(c.Expression);
        }
        if (!c.NotMatching.empty()) {
            EXPECT_FALSE(e->Matches(c.NotMatching)) << utf8(c.Expression);
        }
    }
    EXPECT_TRUE(CompileLayoutExpression(u"(*|A){15}")->Matches(u""));
}

TEST(LayoutExpressions, ALongMatchStopsWhenCancelled)
{
    const std::optional<CLayoutExpression> e = CompileLayoutExpression(u"(*|A){15}N");
    ASSERT_TRUE(e);
    int asked = 0;
    EXPECT_THROW(e->Matches(std::u16string(20000, u'E'), [&] { return ++asked >= 2; }), TObj::CUserException);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(e->Matches(std::u16string(20000, u'E'), [] { return false; }));
}
