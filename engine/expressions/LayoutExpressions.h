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
//
// The language has no back-references, so an expression is compiled into an automaton whose
// states are followed all at once: a match takes time in proportion to the text's length times
// the expression's size, whatever the shape of the expression.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace MorvathStudio {

class CLayoutExpression {
public:
    // The compiled expression, or nothing when it is not a valid expression (an unclosed quote,
    // set or group, a repeat with nothing before it, a repeat whose maximum is below its
    // minimum, repeats that would make it too large …).
    static std::optional<CLayoutExpression> Compile(std::u16string_view expression);

    // Whether the expression matches the whole text. `cancelled` is asked now and then during a
    // long match; when it answers true the match stops with the user exception.
    bool Matches(std::u16string_view text, const std::function<bool()>& cancelled = {}) const;

    // The text nearest `text` that the expression matches, changing at most `maxChanges` of its
    // characters and each only into one of its `choices` (as many as the text has UTF-16
    // units, each listing what that character may be changed into, likeliest first); nothing
    // when there is none. Fewer changes win.
    // Takes time in proportion to the text's length times the expression's size times the
    // choices.
    std::optional<std::u16string> NearestMatch(std::u16string_view text, const std::vector<std::u16string>& choices, int maxChanges,
        const std::function<bool()>& cancelled = {}) const;

    // States of the automaton, to keep the cost of a match in view.
    size_t Size() const { return m_states.size(); }

    enum class TKind : unsigned char { Char, Class, Any, Split, Match };
    struct CState {
        TKind Kind;
        char32_t Char = 0; // the character of a Char state, the class index of a Class state
        int Out = -1, Out1 = -1;
    };
    struct CClass {
        std::vector<std::pair<char32_t, char32_t>> Ranges; // sorted, not overlapping
        bool Negated = false;
        bool Contains(char32_t ch) const;
    };

private:
    friend class CExpressionBuilder;
    std::vector<CState> m_states;
    std::vector<CClass> m_classes;
    int m_start = -1;
};

// The expression compiled, or nothing when it is not valid. Surrounding spaces are part of the
// expression; callers trim where they mean to.
std::optional<CLayoutExpression> CompileLayoutExpression(std::u16string_view expression);

// Whether the expression is valid.
bool IsValidLayoutExpression(std::u16string_view expression);

} // namespace MorvathStudio
