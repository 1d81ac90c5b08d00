#pragma once
// The expression language a layout uses to describe a text: letter chains, key-value values and
// table cells. An expression always describes the whole text.
//
//   *            any characters, possibly none
//   C            any one character
//   A  a         a capital letter, a small letter
//   X  N         a letter or digit, a digit
//   ( ) |        a group, alternatives
//   {m} {m-n} {m-} {-n} {-} {m,n} {m,}   repeats of the element before; ? and + as usual
//   "text"       the text as it stands; "" inside is one quote character
//   [set] [^set] one character of (not of) the set; ranges such as 0-9 or A-Z
//   anything else, a space included, stands for itself.
//
// Letters are those of Latin (with Latin-1 and the Latin extensions), Greek and Cyrillic.
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace MorvathStudio {

// The expression in the regular-expression engine's ECMAScript syntax, or nothing when it is not
// a valid expression (an unclosed quote, set or group, a repeat with nothing before it, a repeat
// whose maximum is below its minimum …).
std::optional<std::wstring> TranslateLayoutExpression(std::u16string_view expression);

// The expression ready to match with (std::regex_match for the whole text), or nothing when it
// is not valid. Surrounding spaces are part of the expression; callers trim where they mean to.
std::optional<std::wregex> CompileLayoutExpression(std::u16string_view expression);

// Whether the expression is valid.
bool IsValidLayoutExpression(std::u16string_view expression);

} // namespace MorvathStudio
