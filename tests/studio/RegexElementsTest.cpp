// The elements of the regular-expression insertion menu, the repeats text and the insertion of
// a text at an edit's caret.
#include <gtest/gtest.h>

#include "Project/RegexElements.h"
#include "teppaobj/CException.h"

using TObj::CUnicodeString;

namespace {

TEST(RegexElements, EachCommandInsertsItsTextWithItsCaretOffset)
{
    struct Row {
        unsigned Command;
        TRegexElement Element;
        const char16_t* Text;
        int CaretOffset;
    };
    const Row rows[] = {
        {40474, RE_AnyCharacters, u"*", 0},
        {40475, RE_Character, u"C", 0},
        {40476, RE_CapitalLetter, u"A", 0},
        {40477, RE_SmallLetter, u"a", 0},
        {40478, RE_LetterOrDigit, u"X", 0},
        {40479, RE_Digit, u"N", 0},
        {40487, RE_CharacterSet, u"[]", -1},
        {40488, RE_ExcludedCharacterSet, u"[^]", -1},
        {40483, RE_Text, u"\"\"", -1},
        {40484, RE_Group, u"()", -1},
        {40486, RE_Alternative, u"|", 0},
        {40485, RE_Repeats, u"", 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetRegexElementOfCommand(row.Command), row.Element) << row.Command;
        EXPECT_EQ(GetRegexElementText(row.Element), CUnicodeString(row.Text)) << row.Command;
        EXPECT_EQ(GetRegexElementCaretOffset(row.Element), row.CaretOffset) << row.Command;
    }
    // The gap between the two runs of commands, and anything else, is not an element.
    for (unsigned command : {40473u, 40480u, 40482u, 40489u, 0u})
        EXPECT_THROW(GetRegexElementOfCommand(command), TObj::CException) << command;
    EXPECT_THROW(GetRegexElementText(RE_Count), TObj::CException);
    EXPECT_THROW(GetRegexElementCaretOffset(static_cast<TRegexElement>(-1)), TObj::CException);
}

TEST(RegexElements, RepeatsTextOfGivenAndMissingCounts)
{
    EXPECT_EQ(FormatRepeats(2, 2), CUnicodeString(u"{2}"));
    EXPECT_EQ(FormatRepeats(2, 5), CUnicodeString(u"{2-5}"));
    EXPECT_EQ(FormatRepeats(2, -1), CUnicodeString(u"{2-}"));
    EXPECT_EQ(FormatRepeats(-1, 5), CUnicodeString(u"{-5}"));
    EXPECT_EQ(FormatRepeats(-1, -1), CUnicodeString(u"{-}"));
    EXPECT_EQ(FormatRepeats(0, 10000), CUnicodeString(u"{0-10000}"));
}

TEST(RegexElements, InsertionReplacesTheSelectionAndPlacesTheCaret)
{
    struct Case {
        const char16_t* Text;
        int Start, End;
        const char16_t* Inserted;
        int Offset;
        const char16_t* Result;
        int Caret;
    };
    const Case cases[] = {
        {u"", 0, 0, u"[]", -1, u"[]", 1},            // between the brackets
        {u"NN", 1, 1, u"A", 0, u"NAN", 2},
        {u"N\"x\"N", 1, 4, u"()", -1, u"N()N", 2},   // the selection goes
        {u"ab", 2, 2, u"{2-}", 0, u"ab{2-}", 6},
        {u"ab", 5, 9, u"|", 0, u"ab|", 3},           // positions past the end stay at the end
        {u"abc", 1, 2, u"", 0, u"abc", 1},           // nothing inserted: the text and selection stay, the caret moves
    };
    for (const Case& c : cases) {
        const CTextInsertion result = InsertIntoText(c.Text, c.Start, c.End, c.Inserted, c.Offset);
        EXPECT_EQ(result.Text, CUnicodeString(c.Result)) << CUnicodeString(c.Text).ToUtf8();
        EXPECT_EQ(result.Caret, c.Caret) << CUnicodeString(c.Text).ToUtf8();
    }
}

} // namespace
