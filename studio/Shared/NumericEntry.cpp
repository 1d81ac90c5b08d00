/*
 * Checks typed text for dialog fields: each check parses first, then compares with the range, and
 * answers an empty string or the message to show. The caller's number, rectangle or quad changes
 * only when the text was read and accepted. Text that fails to parse as a length or an int is
 * looked at a second time, because a number that is merely too large should name the range it
 * broke and not be called unreadable. The character filter and the count clamp serve the edit
 * control before such a check, while the user types or leaves a count out of range.
 */
#include "Shared/NumericEntry.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "teppaobj/CMessage.h"

using namespace TObj;

namespace {

// The framework's texts of a failed range check (%1 min, %2 max).
const char* const OutOfRange = "MSG_OSTRA_VALUE_OUT_OF_RANGE";
const char* const OutOfRangeMin = "MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN";
const char* const OutOfRangeMax = "MSG_OSTRA_VALUE_OUT_OF_RANGE_MAX";

CUnicodeString unreadable(const CUnicodeString& text)
{
    // Blank input, spaces included, is told that a text is needed; any other input gets the
    // general message.
    return CMessage(text.Trimmed().IsEmpty() ? "MSG_OSTRA_NEED_NOT_EMPTY_TEXT" : "MSG_OSTRA_INVALID_VALUE").UnicodeStr();
}

// The first character of the infinity word that is the same letter as `ch`, or 0.
char16_t infinityLetter(char16_t ch)
{
    const CUnicodeString word = CMessage("MSG_SH_INT_MAX").UnicodeStr();
    // Both sides are lowered for the comparison, but the word's own letter is returned: were the
    // word "Max", a typed "m" would give "M".
    const CUnicodeString typed = CUnicodeString(ch, 1).Lower();
    for (char16_t letter : word.Str())
        if (CUnicodeString(letter, 1).Lower() == typed) return letter;
    return 0;
}

// A number as a length is written ("-12.5"), whatever its size: digits with an optional sign
// and point. The sign is reported in `negative`.
bool isPlainNumber(const CUnicodeString& source, bool& negative)
{
    const CUnicodeString text = source.Trimmed();
    int digits = 0, points = 0;
    // Minus is the one sign taken; a leading "+" reaches the loop and fails there.
    negative = !text.IsEmpty() && text[0] == u'-';
    for (int i = negative ? 1 : 0; i < text.Length(); i++) {
        if (text[i] >= u'0' && text[i] <= u'9') digits++;
        else if (text[i] == u'.' && ++points == 1) continue;
        else return false;
    }
    // At least one digit is required, so "-", "." and "-." are refused while ".5" and "5." count
    // as numbers.
    return digits > 0;
}

// A number too large for any length in range: refused with the bounds it broke, never read
// as some other number. An open side names the largest length there is.
CUnicodeString beyondRange(const CShellSettings& settings, bool negative, int min, int max)
{
    // One bound is named only when the number overran that side and the other side is open.
    if (!negative && max != INT_MAX && min == INT_MIN) return CMessage(OutOfRangeMax).SubstParam(settings.FormatUserUnits(max, true));
    if (negative && min != INT_MIN && max == INT_MAX) return CMessage(OutOfRangeMin).SubstParam(settings.FormatUserUnits(min, true));
    // Also reached when the number overran an open side. Passing false writes that side as a real
    // length, since the infinity word would not explain why the number was refused.
    return CMessage(OutOfRange).SubstParam(settings.FormatUserUnits(min, false), settings.FormatUserUnits(max, false));
}

} // namespace

CUnicodeString CheckUserUnitsText(const CShellSettings& settings, const CUnicodeString& text, int min, int max, int& dots)
{
    int value = 0;
    if (!settings.ParseUserUnits(text, value)) {
        // The parser refuses nonsense and numbers beyond 32 bits alike; isPlainNumber tells them
        // apart.
        bool negative = false;
        return isPlainNumber(text, negative) ? beyondRange(settings, negative, min, max) : unreadable(text);
    }
    if (value >= min && value <= max) {
        dots = value;
        return {};
    }
    // No int is below INT_MIN, so with min open the value can only be above max; the next line
    // relies on the same reasoning for the other side.
    if (min == INT_MIN) return CMessage(OutOfRangeMax).SubstParam(settings.FormatUserUnits(max, true));
    if (max == INT_MAX) return CMessage(OutOfRangeMin).SubstParam(settings.FormatUserUnits(min, true));
    return CMessage(OutOfRange)
        .SubstParam(settings.FormatUserUnits(min, true), settings.FormatUserUnits(max, true));
}

CUnicodeString CheckUserUnitsRectText(
    const CShellSettings& settings, const CUnicodeString& text, bool strict, CRect& rect, bool& parsed)
{
    parsed = settings.ParseUserUnitsRect(text, rect);
    // An empty answer does not prove that rect was set: without strict, the caller must look at
    // parsed.
    if (parsed || !strict) return {};
    return unreadable(text);
}

CUnicodeString CheckUserUnitsQuadText(const CShellSettings& settings, const CUnicodeString& text, CUserUnitsQuad& quad)
{
    // ParseUserUnitsQuad stores the four values before it tests their order, so a text such as
    // "{5, 3, 7, 9}" would overwrite the caller's quad if it were read there directly.
    CUserUnitsQuad read = quad;
    if (!settings.ParseUserUnitsQuad(text, read)) return unreadable(text);
    quad = read;
    return {};
}

CUnicodeString FormatFloatText(double value)
{
    if (!std::isfinite(value)) return CUnicodeString::FromDouble(value);
    // The largest double has 309 digits before the point and the smallest, 5e-324, has 324 places
    // after it, so either fits with its sign.
    char buffer[400];
    // Without a precision, to_chars writes the shortest digits that read back to the same double:
    // 0.1 stays "0.1", and 1e21 becomes a 1 with 21 zeros.
    auto [end, failure] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (failure != std::errc()) return CUnicodeString::FromDouble(value);
    // to_chars adds no terminating zero, so the string is built from the two ends.
    return CUnicodeString(std::string(buffer, end));
}

CUnicodeString CheckFloatText(const CUnicodeString& text, double min, double max, double& value)
{
    double read = 0;
    if (!text.ToDouble(read)) return unreadable(text);
    // A NaN fails both comparisons and so cannot pass as being in range.
    if (read >= min && read <= max) {
        value = read;
        return {};
    }
    // Both int limits are exact as doubles, so comparing with == is dependable here.
    const bool noMin = min == -2147483648.0;
    const bool noMax = max == 2147483647.0;
    if (noMin && noMax) return CMessage("MSG_OSTRA_INVALID_VALUE").UnicodeStr();
    if (noMin) return CMessage(OutOfRangeMax).SubstParam(CUnicodeString::FromDouble(max));
    if (noMax) return CMessage(OutOfRangeMin).SubstParam(CUnicodeString::FromDouble(min));
    return CMessage(OutOfRange).SubstParam(CUnicodeString::FromDouble(min), CUnicodeString::FromDouble(max));
}

namespace {

// The framework's text of a value outside [min, max]; an open side is left out of the text.
CUnicodeString intRangeFailure(int min, int max)
{
    if (min == INT_MIN && max != INT_MAX) return CMessage(OutOfRangeMax).SubstParam(CUnicodeString::FromInt(max));
    if (max == INT_MAX && min != INT_MIN) return CMessage(OutOfRangeMin).SubstParam(CUnicodeString::FromInt(min));
    // Also taken when both sides are open, so the message then shows the int limits themselves.
    return CMessage(OutOfRange).SubstParam(CUnicodeString::FromInt(min), CUnicodeString::FromInt(max));
}

} // namespace

CUnicodeString CheckIntText(const CUnicodeString& text, int min, int max, int& value)
{
    const CUnicodeString trimmed = text.Trimmed();
    int read = 0;
    if (!trimmed.ToInt(read)) {
        // Digits that do not fit an int lie beyond one side of every range.
        bool negative = false;
        // A point means the text is no int at all: "12.5" is unreadable, while "99999999999" goes
        // on to a range message.
        if (!isPlainNumber(trimmed, negative) || trimmed.Find(u'.') >= 0) return unreadable(text);
        // Beyond an open side only the whole range says what is wrong.
        if ((negative && min == INT_MIN) || (!negative && max == INT_MAX))
            return CMessage(OutOfRange).SubstParam(CUnicodeString::FromInt(min), CUnicodeString::FromInt(max));
        // The number overran a bounded side. For "99999999999" with max 100, min 0 gives a message
        // with both bounds, and an open min gives one with the max alone.
        return intRangeFailure(min, max);
    }
    if (read < min || read > max) return intRangeFailure(min, max);
    value = read;
    return {};
}

CUnicodeString CheckIntOrUnlimitedText(const CUnicodeString& text, int min, int max, int& value)
{
    const CUnicodeString word = CMessage("MSG_SH_INT_MAX").UnicodeStr();
    const CUnicodeString trimmed = text.Trimmed();
    // The word counts only while that side is open; otherwise it goes on to the plain int check
    // like any other text.
    if (max == INT_MAX && trimmed == word) {
        value = INT_MAX;
        return {};
    }
    if (min == INT_MIN && trimmed == u"-" + word) {
        value = INT_MIN;
        return {};
    }
    return CheckIntText(text, min, max, value);
}

CCharFilterResult FilterNumericChar(
    TNumericEditKind kind, char16_t ch, int repeat, const CUnicodeString& currentText, char16_t decimalSeparator)
{
    // The default action leaves the character to the edit control.
    CCharFilterResult result;
    if (kind == NEK_Float) {
        if (ch != u'.' && ch != decimalSeparator) return result;
        // With a comma as separator, typing it after "12" inserts ".", and typing it after "1.5"
        // does nothing.
        if (currentText.Find(u'.') >= 0) result.Action = CCharFilterResult::Ignore;
        else result = {CCharFilterResult::Replace, u"."};
        return result;
    }
    if (const char16_t letter = infinityLetter(ch)) {
        // A held key inserts its letter once per repeat; a count below one still inserts one.
        result = {CCharFilterResult::Replace, CUnicodeString(letter, repeat > 0 ? repeat : 1)};
        return result;
    }
    const bool takesPoint = kind == NEK_UserUnits || kind == NEK_PositiveNumber;
    const bool takesMinus = kind == NEK_UserUnits || kind == NEK_Int;
    if ((ch == u'.' && takesPoint) || (ch == u'-' && takesMinus)) result = {CCharFilterResult::Replace, CUnicodeString(ch, 1)};
    return result;
}

bool ClampTypedCount(const CUnicodeString& text, int lower, int upper, int& bound)
{
    const CUnicodeString trimmed = text.Trimmed();
    bool digits = true;
    // A minus sign is not a digit here, so negative input is left alone.
    for (int i = 0; digits && i < trimmed.Length(); i++) digits = trimmed[i] >= u'0' && trimmed[i] <= u'9';
    if (!digits) return false;
    // More digits than any int has are above every range.
    long long typed = 0;
    // Stopping once typed exceeds upper keeps it far inside 64 bits however long the text is: with
    // upper 100, "99999" stops at 999.
    for (int i = 0; i < trimmed.Length() && typed <= upper; i++) typed = typed * 10 + (trimmed[i] - u'0');
    if (typed < lower) bound = lower;
    else if (typed > upper) bound = upper;
    else return false;
    return true;
}
