#pragma once
// The words of the layout language. Offsets index the text as given (the studio joins lines
// with "\r\n", so a line break counts as two characters).
#include <string>
#include <string_view>
#include <vector>

enum class TLexeme { Name, Number, String, Symbol, Comment, Invalid };

// Faults a word can have; the parser reports them with the word's position.
enum class TLexFault { None, UnclosedString, UnclosedComment, BadEscape, UnknownUnit, BadCharacter, NumberTooLarge };

struct CLexeme {
    TLexeme Kind = TLexeme::Invalid;
    int Begin = 0;
    int End = 0;
    TLexFault Fault = TLexFault::None;
    double Number = 0;     // numbers, in dots when a length unit followed
    std::u16string Text;   // names and symbols as written; strings decoded
};

// Splits `text` into words, comments included; never fails. Blanks are left out.
std::vector<CLexeme> LexCode(std::u16string_view text);

bool IsCodeNameStart(char16_t ch);
bool IsCodeNameChar(char16_t ch);
// Whether `a` and `b` are the same name (names ignore case in ASCII letters).
bool SameCodeName(std::u16string_view a, std::u16string_view b);
