#pragma once
// The elements that the insertion menu of a regular-expression edit offers (menu 317): each
// command inserts one element's text at the caret and leaves the caret at an offset from the
// end of what it inserted (between the brackets of a pair, for instance). The repeats element's
// text is built from the counts the user gives.
#include "teppaobj/CUnicodeString.h"

enum TRegexElement {
    RE_AnyCharacters = 0,
    RE_Character = 1,
    RE_CapitalLetter = 2,
    RE_SmallLetter = 3,
    RE_LetterOrDigit = 4,
    RE_Digit = 5,
    RE_CharacterSet = 6,
    RE_ExcludedCharacterSet = 7,
    RE_Text = 8,
    RE_Group = 9,
    RE_Alternative = 10,
    RE_Repeats = 11,
    RE_Count = 12
};

// The menu command of each element.
enum : unsigned {
    ID_REGEX_ANY_CHARACTERS = 40474,
    ID_REGEX_CHARACTER = 40475,
    ID_REGEX_CAPITAL_LETTER = 40476,
    ID_REGEX_SMALL_LETTER = 40477,
    ID_REGEX_LETTER_OR_DIGIT = 40478,
    ID_REGEX_DIGIT = 40479,
    ID_REGEX_TEXT = 40483,
    ID_REGEX_GROUP = 40484,
    ID_REGEX_REPEATS = 40485,
    ID_REGEX_ALTERNATIVE = 40486,
    ID_REGEX_CHARACTER_SET = 40487,
    ID_REGEX_EXCLUDED_CHARACTER_SET = 40488,
};
// The menu's commands are the two runs 40474-40479 and 40483-40488 (message maps route them
// as two ranges).
inline constexpr unsigned ID_REGEX_FIRST_RUN_BEGIN = 40474, ID_REGEX_FIRST_RUN_END = 40479;
inline constexpr unsigned ID_REGEX_SECOND_RUN_BEGIN = 40483, ID_REGEX_SECOND_RUN_END = 40488;
inline constexpr unsigned IDR_REGEX_ELEMENTS_MENU = 317;

// The element a menu command inserts; any other command is an internal error.
TRegexElement GetRegexElementOfCommand(unsigned command);
// The text an element inserts (empty for the repeats element, whose text comes from its
// dialog); an index outside the table is an internal error.
TObj::CUnicodeString GetRegexElementText(TRegexElement element);
// Where the caret goes after the insertion, counted from the end of the inserted text.
int GetRegexElementCaretOffset(TRegexElement element);

// The repeats text of a minimum and a maximum count (-1: not given): "{", the minimum when
// given, then, unless both are given and equal, "-" and the maximum when given, then "}".
// 2 and 2 give {2}, 2 and 5 {2-5}, 2 and none {2-}, none and 5 {-5}, none and none {-}.
TObj::CUnicodeString FormatRepeats(int minimum, int maximum);

// An edit's text after inserting `inserted` at the selection [start, end), which it replaces,
// with the caret at start + length of `inserted` + `caretOffset` (kept inside the new text).
// An empty insertion leaves the text as it was and puts the caret at `start`.
struct CTextInsertion {
    TObj::CUnicodeString Text;
    int Caret = 0;
};
CTextInsertion InsertIntoText(const TObj::CUnicodeString& text, int start, int end, const TObj::CUnicodeString& inserted,
    int caretOffset);
