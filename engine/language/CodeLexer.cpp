/*
 * Cuts layout code into words in one pass, choosing the kind of each word by its first characters.
 * A faulty word is marked and kept instead of ending the pass, so the text after it is still read
 * and the parser can report the fault by position. Each turn of the main loop moves on by at least
 * one character, which is why the pass ends on malformed input too.
 */
#include "CodeLexer.h"

#include <cmath>

namespace {

// The blanks beyond ASCII must be listed here, because IsCodeNameStart takes every other character
// from 0x80 up as part of a name.
bool isBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f' || ch == 0xA0 ||
           ch == 0xFEFF || ch == 0x2028 || ch == 0x2029 || ch == 0x3000 || (ch >= 0x2000 && ch <= 0x200B);
}

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

char16_t lowerAscii(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

// Length units and their size in dots (1/300 inch).
const struct {
    const char16_t* Name;
    // The number is multiplied by this: 2cm gives 2 * 3000 / 25.4, about 236.2 dots. The 300.0 for
    // points avoids integer division, which would give 4 instead of about 4.17.
    double Dots;
} Units[] = {
    {u"dot", 1}, {u"dots", 1}, {u"mm", 300 / 25.4}, {u"cm", 3000 / 25.4}, {u"pt", 300.0 / 72}, {u"in", 300}, {u"inch", 300},
};

// Tried before the single characters, so that <= is not split into < and =. A lone & or | is in
// neither list and becomes an Invalid word.
const char16_t* const TwoCharSymbols[] = {u"==", u"!=", u"<=", u">=", u"&&", u"||"};
const std::u16string_view OneCharSymbols = u"(){},;.=<>+-*/%!";

} // namespace

bool IsCodeNameStart(char16_t ch)
{
    return ch == u'_' || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= 0x80 && !isBlank(ch));
}

bool IsCodeNameChar(char16_t ch)
{
    return IsCodeNameStart(ch) || isDigit(ch);
}

bool SameCodeName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::vector<CLexeme> LexCode(std::u16string_view text)
{
    std::vector<CLexeme> words;
    words.reserve(text.size() / 4 + 1);
    const int length = static_cast<int>(text.size());
    int i = 0;
    // Reads NUL past the end. NUL is neither a digit nor a name character, so the loops that scan
    // numbers and names stop there without a bounds check.
    auto at = [&](int k) -> char16_t { return k < length ? text[static_cast<size_t>(k)] : u'\0'; };
    while (i < length) {
        const char16_t ch = text[static_cast<size_t>(i)];
        if (isBlank(ch)) {
            i++;
            continue;
        }
        CLexeme word;
        word.Begin = i;
        if (ch == u'/' && at(i + 1) == u'/') {
            word.Kind = TLexeme::Comment;
            while (i < length && text[static_cast<size_t>(i)] != u'\r' && text[static_cast<size_t>(i)] != u'\n') i++;
        } else if (ch == u'/' && at(i + 1) == u'*') {
            word.Kind = TLexeme::Comment;
            i += 2;
            while (i < length && !(text[static_cast<size_t>(i)] == u'*' && at(i + 1) == u'/')) i++;
            if (i < length)
                i += 2;
            else
                word.Fault = TLexFault::UnclosedComment;
        } else if (ch == u'"') {
            // A string ends at its closing quote or, unclosed, at the end of its line, so that
            // the next lines still read as code.
            word.Kind = TLexeme::String;
            i++;
            bool closed = false;
            while (i < length) {
                const char16_t c = text[static_cast<size_t>(i)];
                if (c == u'\r' || c == u'\n') break;
                i++;
                if (c == u'"') {
                    closed = true;
                    break;
                }
                if (c == u'\\') {
                    const char16_t escaped = at(i);
                    if (escaped == u'"' || escaped == u'\\') word.Text += escaped;
                    else if (escaped == u'n') word.Text += u'\n';
                    else if (escaped == u't') word.Text += u'\t';
                    else {
                        // The backslash and the character after it are left out of the decoded
                        // text: "a\qb" gives ab.
                        if (word.Fault == TLexFault::None) word.Fault = TLexFault::BadEscape;
                        // The line break is not consumed, so the check at the top of the loop
                        // still ends the string on this line.
                        if (escaped == u'\r' || escaped == u'\n' || escaped == u'\0') continue;
                    }
                    i++;
                    continue;
                }
                word.Text += c;
            }
            // Replaces an earlier BadEscape, because the parser looks for UnclosedString to decide
            // where to resume.
            if (!closed) word.Fault = TLexFault::UnclosedString;
        } else if (isDigit(ch)) {
            word.Kind = TLexeme::Number;
            double value = 0;
            while (isDigit(at(i))) value = value * 10 + (at(i++) - u'0');
            // A point counts only with a digit after it; 3. is read as the number 3 and the symbol
            // for a dot.
            if (at(i) == u'.' && isDigit(at(i + 1))) {
                i++;
                double scale = 0.1;
                while (isDigit(at(i))) {
                    // For 2.25 this adds 2 * 0.1 and then 5 * 0.01 to 2.
                    value += (at(i++) - u'0') * scale;
                    scale /= 10;
                }
            }
            // A unit must touch the number: 5mm is one word, while 5 mm is a number followed by a
            // name.
            if (IsCodeNameStart(at(i))) {
                const int unitBegin = i;
                while (IsCodeNameChar(at(i))) i++;
                const std::u16string_view unit = text.substr(static_cast<size_t>(unitBegin), static_cast<size_t>(i - unitBegin));
                bool known = false;
                for (const auto& candidate : Units)
                    if (SameCodeName(unit, candidate.Name)) {
                        value *= candidate.Dots;
                        known = true;
                        break;
                    }
                // The whole unit has been consumed and the value stays unscaled, so 5abc is one
                // faulty word, not two words.
                if (!known) word.Fault = TLexFault::UnknownUnit;
            }
            // Tested after scaling, so the limit is in dots: 100000000000000mm is about 1.18e15
            // dots and fails, though its digits alone would pass.
            if (!std::isfinite(value) || value > 1e15) word.Fault = TLexFault::NumberTooLarge;
            word.Number = value;
        } else if (IsCodeNameStart(ch)) {
            // Keywords come out as names too; the parser tells them apart.
            word.Kind = TLexeme::Name;
            while (IsCodeNameChar(at(i))) i++;
            word.Text.assign(text.substr(static_cast<size_t>(word.Begin), static_cast<size_t>(i - word.Begin)));
        } else {
            word.Kind = TLexeme::Symbol;
            for (const char16_t* symbol : TwoCharSymbols)
                if (ch == symbol[0] && at(i + 1) == symbol[1]) word.Text = symbol;
            if (word.Text.empty() && OneCharSymbols.find(ch) != std::u16string_view::npos) word.Text = std::u16string(1, ch);
            if (word.Text.empty()) {
                word.Kind = TLexeme::Invalid;
                word.Fault = TLexFault::BadCharacter;
                // A surrogate pair is one character to the reader.
                i += (ch >= 0xD800 && ch <= 0xDBFF && at(i + 1) >= 0xDC00 && at(i + 1) <= 0xDFFF) ? 2 : 1;
            } else {
                i += static_cast<int>(word.Text.size());
            }
        }
        word.End = i;
        words.push_back(std::move(word));
    }
    return words;
}
