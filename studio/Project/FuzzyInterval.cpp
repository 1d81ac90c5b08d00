/*
 * Converts trapezoid bounds between the engine's doubles, whole ints and text, and works out
 * slopes from them. Checking, printing and measuring an interval all go through GetFuzzyBounds, so
 * they see the same rounded values. Parsing first swaps the word for unlimited for the two extreme
 * ints and then reads plain decimals. Slope widths are 64-bit, because two extreme bounds lie
 * further apart than an int can tell.
 */
#include "Project/FuzzyInterval.h"

#include <climits>
#include <cmath>

#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;

namespace {

CUnicodeString unlimitedWord() { return CMessage("MSG_SH_INT_MAX").UnicodeStr(); }

CUnicodeString readableBound(int value)
{
    if (value == INT_MAX) return unlimitedWord();
    if (value == INT_MIN) return u"-" + unlimitedWord();
    return CUnicodeString::FromInt(value);
}

bool isBlank(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f'; }

void skipBlanks(const CUnicodeString& text, int& at)
{
    while (at < text.Length() && isBlank(text[at])) at++;
}

// A signed decimal int at `at` after optional blanks; false when there is none or it does not
// fit 32 bits.
bool readInt(const CUnicodeString& text, int& at, int& value)
{
    skipBlanks(text, at);
    bool negative = false;
    if (at < text.Length() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
    const int first = at;
    int64_t magnitude = 0;
    while (at < text.Length() && text[at] >= u'0' && text[at] <= u'9') {
        magnitude = magnitude * 10 + (text[at++] - u'0');
        // Stopping here keeps `magnitude` from overflowing however many digits follow. The limit
        // is one above INT_MAX because -2147483648 needs that magnitude; the check after the sign
        // is applied refuses the same number without a minus.
        if (magnitude > int64_t(INT_MAX) + 1) return false;
    }
    if (at == first) return false;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

double slopeQuality(int64_t distance, int64_t width)
{
    return width == 0 ? 0.0 : 1.0 - static_cast<double>(distance) / static_cast<double>(width);
}

} // namespace

int FuzzyBound(double value)
{
    // NaN would fail both comparisons below and reach the cast, which is undefined for it.
    // Infinities and large values are caught by those comparisons before the cast.
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);
    if (rounded >= INT_MAX) return INT_MAX;
    if (rounded <= INT_MIN) return INT_MIN;
    return static_cast<int>(rounded);
}

CFuzzyInterval MakeFuzzyInterval(int a, int b, int c, int d)
{
    CFuzzyInterval interval;
    interval.A = a;
    interval.B = b;
    interval.C = c;
    interval.D = d;
    return interval;
}

void GetFuzzyBounds(const CFuzzyInterval& interval, int bounds[4])
{
    bounds[0] = FuzzyBound(interval.A);
    bounds[1] = FuzzyBound(interval.B);
    bounds[2] = FuzzyBound(interval.C);
    bounds[3] = FuzzyBound(interval.D);
}

bool IsValidFuzzyInterval(const CFuzzyInterval& interval)
{
    int v[4];
    GetFuzzyBounds(interval, v);
    // The order is tested after rounding, so bounds of 1.4 and 1.2 both count as 1 and pass.
    return v[0] <= v[1] && v[1] <= v[2] && v[2] <= v[3];
}

CUnicodeString FormatFuzzyInterval(const CFuzzyInterval& interval, bool readable)
{
    int v[4];
    GetFuzzyBounds(interval, v);
    auto bound = [readable](int value) { return readable ? readableBound(value) : CUnicodeString::FromInt(value); };
    return u"{ " + bound(v[0]) + u", " + bound(v[1]) + u", " + bound(v[2]) + u", " + bound(v[3]) + u" }";
}

bool ParseFuzzyInterval(const CUnicodeString& text, CFuzzyInterval& interval)
{
    CUnicodeString copy(text);
    const CUnicodeString word = unlimitedWord();
    if (!word.IsEmpty()) {
        // The form with "-" has to go first: replacing the bare word would turn it into
        // -2147483647, one off INT_MIN.
        copy.Replace(u"-" + word, CUnicodeString::FromInt(INT_MIN));
        copy.Replace(word, CUnicodeString::FromInt(INT_MAX));
    }
    int at = 0;
    if (copy.IsEmpty() || copy[0] != u'{') return false;
    at = 1;
    int values[4] = {0, 0, 0, 0};
    int read = 0;
    // Leaving early keeps `read` at the count of complete numbers: "{ 1, 2, x" ends with 2, so
    // just A and B are overwritten below.
    for (; read < 4; read++) {
        if (read > 0) {
            skipBlanks(copy, at);
            if (at >= copy.Length() || copy[at] != u',') break;
            at++;
        }
        if (!readInt(copy, at, values[read])) break;
    }
    double* fields[4] = {&interval.A, &interval.B, &interval.C, &interval.D};
    for (int i = 0; i < read; i++) *fields[i] = values[i];
    return read == 4 && IsValidFuzzyInterval(interval);
}

int64_t FuzzySlopeWidth(const CFuzzyInterval& interval, bool left)
{
    int v[4];
    GetFuzzyBounds(interval, v);
    // Widened before subtracting: from INT_MIN to INT_MAX the width is 4294967295.
    return left ? int64_t(v[1]) - v[0] : int64_t(v[3]) - v[2];
}

CFuzzySlope ResetFuzzySlope(int64_t width) { return RecomputeFuzzySlope(1, width); }

CFuzzySlope RecomputeFuzzySlope(int distance, int64_t width)
{
    CFuzzySlope slope;
    // Negated in 64 bits because -INT_MIN does not fit an int; the next line then limits it to
    // INT_MAX.
    int64_t kept = distance == 0 ? 1 : distance < 0 ? -int64_t(distance) : distance;
    if (kept > INT_MAX) kept = INT_MAX;
    if (width <= 0) return CFuzzySlope{0, 0.0};
    if (kept > width) kept = width;
    slope.Distance = static_cast<int>(kept);
    // Distance 1 on a width of 4 gives quality 0.75, distance 4 gives 0.
    slope.Quality = slopeQuality(kept, width);
    return slope;
}

int FuzzyOuterBound(int inner, int distance, double quality, bool left)
{
    if (distance == 0) return inner;
    const double rest = 1.0 - quality;
    // The inverse of RecomputeFuzzySlope: width = distance / (1 - quality). Comparing the shares
    // tells whether that width would exceed 4294967295 without dividing, so a quality of 1, where
    // `rest` is 0, ends here and never becomes a divisor.
    const double share = static_cast<double>(distance) / 4294967295.0;
    if (std::fabs(share) > std::fabs(rest)) {
        // With differing signs the width is negative and points the other way, so a left bound
        // runs off to INT_MAX instead of INT_MIN.
        const bool signsDiffer = (distance > 0 && rest < 0) || (distance < 0 && rest > 0);
        const bool low = left != signsDiffer;
        return low ? INT_MIN : INT_MAX;
    }
    // Inner 100, distance 1 and quality 0.75 on the left: width 4, outer bound 96. The sum stays
    // in double until it is known to fit an int.
    const double width = std::trunc(static_cast<double>(distance) / rest);
    const double outer = left ? double(inner) - width : double(inner) + width;
    if (outer <= INT_MIN) return INT_MIN;
    if (outer >= INT_MAX) return INT_MAX;
    return static_cast<int>(outer);
}

CUnicodeString FormatIntOrUnlimited(int value) { return readableBound(value); }

bool ParseIntOrUnlimited(const CUnicodeString& text, int& value)
{
    const CUnicodeString trimmed = text.Trimmed();
    const CUnicodeString word = unlimitedWord();
    if (!word.IsEmpty() && trimmed == word) {
        value = INT_MAX;
        return true;
    }
    if (!word.IsEmpty() && trimmed == u"-" + word) {
        value = INT_MIN;
        return true;
    }
    int at = 0, read = 0;
    // The number must use up the whole text, so "12x" is refused, and `value` keeps its old
    // content on failure.
    if (!readInt(trimmed, at, read) || at != trimmed.Length()) return false;
    value = read;
    return true;
}

CUnicodeString FormatThreeDecimals(double value)
{
    // Rounding to thousandths first lets a carry reach the whole part: 1.9996 becomes 2000 and
    // prints "2". The sign is read from the rounded number, so -0.0001 prints "0" and not "-0".
    const double scaled = std::round(value * 1000.0);
    const bool negative = scaled < 0;
    const double magnitude = std::fabs(scaled);
    const int64_t whole = static_cast<int64_t>(magnitude / 1000.0);
    int64_t thousandths = static_cast<int64_t>(magnitude - double(whole) * 1000.0);
    CUnicodeString text = negative ? u"-" : u"";
    text += CUnicodeString::FromInt(whole);
    if (thousandths != 0) {
        // `digits` keeps the leading zeros that the number loses: 2.05 leaves 50, stripped to 5
        // with two digits, and is padded back to "05".
        int digits = 3;
        while (thousandths % 10 == 0) {
            thousandths /= 10;
            digits--;
        }
        CUnicodeString fraction = CUnicodeString::FromInt(thousandths);
        while (fraction.Length() < digits) fraction = u"0" + fraction;
        text += u"." + fraction;
    }
    return text;
}

int64_t RoundedDiv(int64_t a, int64_t b)
{
    if (b <= 0) TOBJ_INTERNAL_ERROR();
    // Computes the floor of (2a + b) / 2b, in 128 bits so that doubling cannot overflow.
    const __int128 twice = __int128(a) * 2 + b;
    const __int128 den = __int128(b) * 2;
    __int128 q = twice / den;
    // Division truncates towards zero, so a negative inexact quotient goes one down: -7 / 4 gives
    // -10 / 8, truncated to -1, corrected to -2. The half -3 / 2 gives exactly -1.
    if (twice % den != 0 && twice < 0) q--;
    return static_cast<int64_t>(q);
}
