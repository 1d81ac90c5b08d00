#include "teppaobj/QuotedText.h"

namespace TObj {

namespace {

// DEL (0x7f) counts as a control, but the units 0x80 to 0x9f do not and are written raw.
bool isControl(char16_t ch) { return ch < 0x20 || ch == 0x7f; }
bool isHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool isLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

int hexValue(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    return -1;
}

// The unit of a \uXXXX escape whose digits start at text[pos]; -1 without four hex digits.
int readUnit(const std::u16string& text, size_t pos)
{
    if (pos + 4 > text.size()) return -1;
    int unit = 0;
    for (size_t k = 0; k < 4; k++) {
        const int digit = hexValue(text[pos + k]);
        if (digit < 0) return -1;
        // The digits 0041 give 0, 0, 4, 65. The largest result, 0xFFFF, fits an int, so -1 can't
        // be mistaken for a unit.
        unit = unit * 16 + digit;
    }
    return unit;
}

// The character a one-letter escape stands for; 0 for none.
char16_t escaped(char16_t letter)
{
    switch (letter) {
    case u'\\': return u'\\';
    case u'"': return u'"';
    case u'n': return u'\n';
    case u'r': return u'\r';
    case u't': return u'\t';
    default: return 0;
    }
}

} // namespace

CUnicodeString QuoteText(const CUnicodeString& text)
{
    static const char16_t Hex[] = u"0123456789ABCDEF";
    const std::u16string& s = text.Str();
    std::u16string quoted(1, u'"');
    for (size_t i = 0; i < s.size(); i++) {
        const char16_t ch = s[i];
        switch (ch) {
        case u'\\': quoted += u"\\\\"; continue;
        case u'"': quoted += u"\\\""; continue;
        case u'\n': quoted += u"\\n"; continue;
        case u'\r': quoted += u"\\r"; continue;
        case u'\t': quoted += u"\\t"; continue;
        default: break;
        }
        const bool pairedHigh = isHighSurrogate(ch) && i + 1 < s.size() && isLowSurrogate(s[i + 1]);
        const bool pairedLow = isLowSurrogate(ch) && i > 0 && isHighSurrogate(s[i - 1]);
        if (isControl(ch) || ch == 0x2028 || ch == 0x2029 ||
            ((isHighSurrogate(ch) || isLowSurrogate(ch)) && !pairedHigh && !pairedLow)) {
            quoted += u"\\u";
            // Takes the hex digits from the top: 0x2028 gives 2, 0, 2, 8.
            for (int shift = 12; shift >= 0; shift -= 4) quoted += Hex[(ch >> shift) & 0xF];
            continue;
        }
        quoted += ch;
    }
    quoted += u'"';
    return CUnicodeString(std::move(quoted));
}

TQuotedTextError ReadQuotedText(const std::u16string& text, size_t& pos, CUnicodeString& value, bool controlsAllowed)
{
    pos++; // the opening quote
    std::u16string read;
    while (true) {
        if (pos >= text.size()) return QTE_Unterminated;
        const char16_t ch = text[pos];
        if (ch == u'"') break;
        // Checked before pos moves on, so that the caller gets the position of the offending
        // character.
        if (!controlsAllowed && isControl(ch) && ch != u'\t') return QTE_ControlCharacter;
        pos++;
        if (ch != u'\\') {
            read += ch;
            continue;
        }
        if (pos >= text.size()) return QTE_Unterminated;
        const char16_t letter = text[pos];
        if (letter == u'u') {
            const int unit = readUnit(text, pos + 1);
            if (unit < 0) return QTE_BadUnicodeEscape;
            // Units are appended one by one, so two escapes holding a surrogate pair join up
            // again.
            read += static_cast<char16_t>(unit);
            // Skips the "u" and its four digits.
            pos += 5;
            continue;
        }
        const char16_t meant = escaped(letter);
        if (meant == 0) return QTE_UnknownEscape;
        read += meant;
        pos++;
    }
    pos++; // the closing quote
    // Reached only on success; after an error the caller's value is unchanged.
    value = CUnicodeString(std::move(read));
    return QTE_None;
}

CUnicodeString UnescapeText(const CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        // A backslash at the very end has nothing to escape and is kept.
        if (s[i] != u'\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char16_t letter = s[++i];
        if (letter == u'u') {
            if (const int unit = readUnit(s, i + 1); unit >= 0) {
                out += static_cast<char16_t>(unit);
                // Stops on the last digit, as the loop's own step moves past it.
                i += 4;
                continue;
            }
        }
        const char16_t meant = escaped(letter);
        out += meant ? meant : letter;
    }
    return CUnicodeString(std::move(out));
}

} // namespace TObj
