/*
 * Maps menu commands to regular-expression elements and works out the text and caret that result
 * from inserting one. A single constant table serves both lookups: a command is searched for row
 * by row, while an element is used directly as the index. Its text and caret offset then go into
 * InsertIntoText, and FormatRepeats builds the one text that the table leaves empty.
 */
#include "Project/RegexElements.h"

#include <algorithm>

#include "teppaobj/CException.h"

using namespace TObj;

namespace {

struct CRegexElementRow {
    unsigned Command;
    TRegexElement Element;
    const char16_t* Text;
    int CaretOffset;
};

// Indexed by the element.
constexpr CRegexElementRow RegexElements[RE_Count] = {
    {ID_REGEX_ANY_CHARACTERS, RE_AnyCharacters, u"*", 0},
    {ID_REGEX_CHARACTER, RE_Character, u"C", 0},
    {ID_REGEX_CAPITAL_LETTER, RE_CapitalLetter, u"A", 0},
    {ID_REGEX_SMALL_LETTER, RE_SmallLetter, u"a", 0},
    {ID_REGEX_LETTER_OR_DIGIT, RE_LetterOrDigit, u"X", 0},
    {ID_REGEX_DIGIT, RE_Digit, u"N", 0},
    {ID_REGEX_CHARACTER_SET, RE_CharacterSet, u"[]", -1},
    {ID_REGEX_EXCLUDED_CHARACTER_SET, RE_ExcludedCharacterSet, u"[^]", -1},
    {ID_REGEX_TEXT, RE_Text, u"\"\"", -1},
    {ID_REGEX_GROUP, RE_Group, u"()", -1},
    {ID_REGEX_ALTERNATIVE, RE_Alternative, u"|", 0},
    {ID_REGEX_REPEATS, RE_Repeats, u"", 0},
};

const CRegexElementRow& rowOf(TRegexElement element)
{
    // The element is used as an index, so RE_Count itself must be refused too.
    if (element < 0 || element >= RE_Count) TOBJ_INTERNAL_ERROR();
    return RegexElements[element];
}

} // namespace

TRegexElement GetRegexElementOfCommand(unsigned command)
{
    for (const CRegexElementRow& row : RegexElements)
        if (row.Command == command) return row.Element;
    TOBJ_INTERNAL_ERROR();
}

CUnicodeString GetRegexElementText(TRegexElement element) { return CUnicodeString(rowOf(element).Text); }

int GetRegexElementCaretOffset(TRegexElement element) { return rowOf(element).CaretOffset; }

CUnicodeString FormatRepeats(int minimum, int maximum)
{
    CUnicodeString text(u"{");
    if (minimum >= 0) text += CUnicodeString::FromInt(minimum);
    // The test for a missing minimum keeps the dash when both counts are -1 and therefore equal;
    // without it the result would be "{}".
    if (minimum < 0 || minimum != maximum) {
        text += u"-";
        if (maximum >= 0) text += CUnicodeString::FromInt(maximum);
    }
    text += u"}";
    return text;
}

CTextInsertion InsertIntoText(const CUnicodeString& text, int start, int end, const CUnicodeString& inserted, int caretOffset)
{
    const int length = text.Length();
    // `start` is limited first because it is the lower bound for `end`, and std::clamp needs a
    // lower bound no greater than the upper.
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    CTextInsertion result;
    if (inserted.IsEmpty()) {
        result.Text = text;
        result.Caret = start;
        return result;
    }
    result.Text = text.Left(start) + inserted + text.Mid(end);
    // Inserting "[]" at 3 with offset -1 gives 3 + 2 - 1 = 4, between the brackets.
    result.Caret = std::clamp(start + inserted.Length() + caretOffset, 0, result.Text.Length());
    return result;
}
