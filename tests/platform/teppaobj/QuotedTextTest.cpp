/*
 * Checks that a text quoted by QuoteText and stored as UTF-8 is read back unchanged by
 * ReadQuotedText, and that malformed quoted texts are refused with an error and a position. The
 * last test covers the unquoted form: ReadResourceLines cuts a file into numbered lines, and
 * ParseTextLine splits one into key and text and undoes the escapes.
 */
#include <gtest/gtest.h>

#include "teppaobj/QuotedText.h"
#include "teppaobj/ResourceFile.h"

using namespace TObj;

namespace {

// Every text comes back unchanged through its quoted UTF-8 form, whatever it holds.
TEST(QuotedText, WrittenTextsReadBackUnchanged)
{
    // A lone surrogate has no UTF-8 form and cannot be written in a literal, so it is built from a
    // single char16_t.
    const std::u16string texts[] = {
        u"", u"plain", u"a \"quoted\" word", u"back\\slash", u"line\nbreak\r\ttab", u"\x01\x1f\x7f",
        u"\u2028\u2029", u"\U0001F600 paired", std::u16string(1, char16_t(0xD800)) + u"lone high",
        u"lone low" + std::u16string(1, char16_t(0xDC00)), u"\u00e9t\u00e9 \u4e2d",
    };
    for (const std::u16string& text : texts) {
        const CUnicodeString quoted = QuoteText(CUnicodeString(text));
        // What a UTF-8 file keeps: no raw control characters, no lone surrogates.
        const CUnicodeString stored = CUnicodeString::FromUtf8(quoted.ToUtf8());
        for (char16_t ch : stored.Str()) EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << quoted.ToUtf8();
        size_t pos = 0;
        CUnicodeString read;
        // The extra " rest" proves that reading ends at the closing quote and leaves pos just
        // behind it.
        ASSERT_EQ(ReadQuotedText(stored.Str() + u" rest", pos, read, false), QTE_None) << quoted.ToUtf8();
        EXPECT_EQ(read.Str(), text);
        EXPECT_EQ(pos, stored.Str().size());
    }
    EXPECT_EQ(QuoteText(u"a\"b\\c\n").ToUtf8(), "\"a\\\"b\\\\c\\n\"");
    EXPECT_EQ(QuoteText(CUnicodeString(std::u16string(1, char16_t(0x01)))).ToUtf8(), "\"\\u0001\"");
}

TEST(QuotedText, ReadingRefusesWhatItCannotRead)
{
    // After success pos is behind the closing quote, and for an unterminated text it is the end. A
    // bad escape is reported at the character after the backslash, so the "q" of "bad \q" gives 6.
    // A tab passes even where other control characters are refused.
    struct {
        const char16_t* text;
        bool controlsAllowed;
        TQuotedTextError error;
        size_t pos; // where reading stopped
    } const cases[] = {
        {u"\"open", false, QTE_Unterminated, 5},
        {u"\"ends in \\", false, QTE_Unterminated, 10},
        {u"\"bad \\q\"", false, QTE_UnknownEscape, 6},
        {u"\"bad \\u12G4\"", false, QTE_BadUnicodeEscape, 6},
        {u"\"short \\u12\"", false, QTE_BadUnicodeEscape, 8},
        {u"\"raw \x01\"", false, QTE_ControlCharacter, 5},
        {u"\"raw \x01\"", true, QTE_None, 7},
        {u"\"tab \t\"", false, QTE_None, 7},
    };
    for (const auto& c : cases) {
        size_t pos = 0;
        CUnicodeString read;
        EXPECT_EQ(ReadQuotedText(c.text, pos, read, c.controlsAllowed), c.error) << CUnicodeString(c.text).ToUtf8();
        EXPECT_EQ(pos, c.pos) << CUnicodeString(c.text).ToUtf8();
    }
}

// Unquoted texts of text tables: the same escapes; anything else after a backslash is itself.
TEST(QuotedText, TextTableLinesUndoTheirEscapes)
{
    struct {
        const char* line;
        const char16_t* text;
    } const cases[] = {
        {"KEY\tTwo\\nlines", u"Two\nlines"},
        {"KEY\ta\\tb \\\\ c \\\" d", u"a\tb \\ c \" d"},
        {"KEY\t\\u00e9t\\u00E9", u"\u00e9t\u00e9"},
        {"KEY\t100\\% \\q \\u12", u"100% q u12"},
        {"KEY\tends in \\", u"ends in \\"},
        {"KEY\t", u""},
    };
    for (const auto& c : cases) {
        std::string key;
        CUnicodeString text;
        ASSERT_TRUE(ParseTextLine(c.line, key, text)) << c.line;
        EXPECT_EQ(key, "KEY");
        EXPECT_EQ(text.Str(), std::u16string(c.text)) << c.line;
    }
    std::string key;
    CUnicodeString text;
    // A line needs a tab and a key before it; only the text may be empty.
    EXPECT_FALSE(ParseTextLine("\tno key", key, text));
    EXPECT_FALSE(ParseTextLine("no tab", key, text));

    // Comments and empty lines are not lines of the file; numbers count every line.
    const std::vector<CResourceLine> lines = ReadResourceLines("# comment\r\n[Texts]\r\n\nA\tb\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Number, 2);
    EXPECT_EQ(lines[0].Text, "[Texts]");
    EXPECT_EQ(lines[1].Number, 4);
    EXPECT_EQ(lines[1].Text, "A\tb");
    EXPECT_TRUE(IsTextsSection(lines[0].Text));
}

} // namespace
