// Lengths in the user's units: exact integer conversion between layout dots (1/300 inch) and
// steps of the unit, nearest value with halves away from zero, in 64 bits throughout.
#include "Shared/UserUnits.h"

#include <climits>
#include <cstdint>
#include <iterator>

#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;

namespace {

// A step is the smallest amount the unit's decimals can show. Scale must be ten to the power of
// Decimals, because formatting pads the remainder to that many digits and parsing cuts the
// fraction to them.
struct CUnitInfo {
    int64_t Numerator;   // dots per step
    int64_t Denominator;
    int Scale;           // steps per unit
    int Decimals;
};

const CUnitInfo Units[] = {
    {1, 1, 1, 0},          // dot
    {300, 2540, 1000, 3},  // centimetre
    {300, 2540, 100, 2},   // millimetre
    {300, 720, 10, 1},     // point
    {3, 10, 1000, 3},      // inch
};

const CUnitInfo& unitInfo(TUserUnitsType type)
{
    if (type < UUT_Dot || type > UUT_Inch) TOBJ_INTERNAL_ERROR();
    return Units[type];
}

CUnicodeString infinityText() { return CMessage("MSG_SH_INT_MAX").UnicodeStr(); }

// Integer division rounding to the nearest, halves away from zero.
int64_t divideNearest(int64_t numerator, int64_t denominator)
{
    // The half takes the numerator's sign and the denominator must be positive. For -7/2 this is
    // (-7 - 1) / 2 = -4, and for 7/3 it is 8 / 3 = 2.
    const int64_t half = denominator / 2;
    return (numerator + (numerator < 0 ? -half : half)) / denominator;
}

// Splits "[a, b, c, d]" into its four parts; false when the brackets or commas are wrong.
bool splitFour(const CUnicodeString& source, CUnicodeString parts[4])
{
    const CUnicodeString text = source.Trimmed();
    if (text.IsEmpty() || text[0] != u'[') return false;
    int commas[3];
    int from = 1;
    // Exactly three commas are looked for; a fourth stays in the last part, for the number parser
    // to judge.
    for (int& comma : commas) {
        comma = text.Find(u',', from);
        if (comma < 0) return false;
        from = comma + 1;
    }
    const int close = text.Find(u']', commas[2] + 1);
    // The closing bracket must be the last character, so text after it is refused, and so is a
    // missing bracket.
    if (close != text.Length() - 1) return false;
    // In "[1, 2, 3, 4]" the commas are at 2, 5 and 8 and the bracket at 11, so the parts are "1",
    // " 2", " 3" and " 4". The spaces are trimmed when each value is parsed.
    parts[0] = text.Mid(1, commas[0] - 1);
    parts[1] = text.Mid(commas[0] + 1, commas[1] - commas[0] - 1);
    parts[2] = text.Mid(commas[1] + 1, commas[2] - commas[1] - 1);
    parts[3] = text.Mid(commas[2] + 1, close - commas[2] - 1);
    return true;
}

} // namespace

rational GetUserUnitsRatio(TUserUnitsType type)
{
    const CUnitInfo& unit = unitInfo(type);
    return rational(unit.Numerator, unit.Denominator);
}

int GetUserUnitsScale(TUserUnitsType type) { return unitInfo(type).Scale; }
int GetUserUnitsDecimals(TUserUnitsType type) { return unitInfo(type).Decimals; }

CUnicodeString GetUserUnitsName(int type)
{
    // The order must match the rows of Units, as the same type value indexes both.
    static const char* const names[] = {"MSG_SH_DOT", "MSG_SH_CM", "MSG_SH_MM", "MSG_SH_POINT", "MSG_SH_INCH"};
    if (type < 0 || type >= static_cast<int>(std::size(names))) TOBJ_INTERNAL_ERROR();
    return CMessage(names[type]).UnicodeStr();
}

CUnicodeString CShellSettings::FormatUserUnitsValue(int dots, TUserUnitsType type, bool allowInfinity)
{
    if (allowInfinity) {
        // Without allowInfinity the two extreme values are written as ordinary lengths.
        if (dots == INT_MAX) return infinityText();
        if (dots == INT_MIN) return u"-" + infinityText();
    }
    const rational ratio = ::GetUserUnitsRatio(type);
    const int scale = ::GetUserUnitsScale(type);
    const int decimals = GetUserUnitsDecimals(type);
    // The magnitude of -2147483648 does not fit 32 bits: everything here is 64-bit.
    const int64_t steps = divideNearest(static_cast<int64_t>(dots) * ratio.Denominator(), ratio.Numerator());
    const int64_t magnitude = steps < 0 ? -steps : steps;
    CUnicodeString text = CUnicodeString::FromInt(magnitude / scale);
    if (decimals > 0) {
        // One dot in millimetres is 2540 / 300, rounded to 8 steps: the whole part is 0 and the
        // remainder "8" has to become "08" to give "0.08", not "0.8".
        CUnicodeString fraction = CUnicodeString::FromInt(magnitude % scale);
        while (fraction.Length() < decimals) fraction.Insert(0, u"0");
        text += u"." + fraction;
    }
    // The sign is added last because a whole part of 0 cannot carry it.
    if (steps < 0) text.Insert(0, u"-");
    return text;
}

bool CShellSettings::ParseUserUnitsValue(const CUnicodeString& source, TUserUnitsType type, int& dots)
{
    const CUnicodeString text = source.Trimmed();
    const CUnicodeString infinity = infinityText();
    // The word is compared before any number is read, and it means the same in every unit.
    if (text == infinity) {
        dots = INT_MAX;
        return true;
    }
    if (text == u"-" + infinity) {
        dots = INT_MIN;
        return true;
    }
    const rational ratio = ::GetUserUnitsRatio(type);
    const int scale = ::GetUserUnitsScale(type);
    const int decimals = GetUserUnitsDecimals(type);

    const int point = text.Find(u'.');
    const CUnicodeString integerText = point < 0 ? text : text.Left(point);
    // The sign comes from the text, because "-0" reads as 0 and "-0.5" would otherwise turn
    // positive.
    const bool negative = integerText.Find(u'-') >= 0;
    // The text is already trimmed, so a blank at the end here stood before the point, as in "12
    // .5".
    if (!integerText.IsEmpty() && (integerText.Last() == u' ' || integerText.Last() == u'\t')) return false;
    int64_t integer = 0;
    if (!integerText.ToInt64(integer)) return false;
    // Larger magnitudes cannot give a 32-bit length in any unit; refusing them here keeps the
    // products below inside 64 bits.
    constexpr int64_t MaxMagnitude = int64_t(1) << 40;
    // At this limit, 1000 steps per unit times a numerator of 300 gives about 3.3e17, against the
    // 9.2e18 that 64 bits hold.
    if (integer > MaxMagnitude || integer < -MaxMagnitude) return false;
    const int64_t magnitude = integer < 0 ? -integer : integer;

    int64_t fraction = 0;
    if (point >= 0) {
        CUnicodeString fractionText = text.Mid(point + 1);
        if (!fractionText.IsEmpty()) {
            if (fractionText[0] == u' ' || fractionText[0] == u'\t') return false;
            int64_t ignored;
            // The whole fraction must read as an integer, including digits that are dropped
            // afterwards.
            if (!fractionText.ToInt64(ignored)) return false;
            // Dots have no decimals, so their fraction is checked but has no effect: "5.9" gives 5
            // dots.
            if (decimals > 0) {
                // Further digits are dropped, without carrying.
                fractionText = fractionText.Length() > decimals ? fractionText.Left(decimals) : fractionText;
                while (fractionText.Length() < decimals) fractionText += u'0';
                // In millimetres "1.5" is padded to "50" and "1.239" cut to "23". The test for a
                // negative value refuses a sign after the point.
                if (!fractionText.ToInt64(fraction) || fraction < 0) return false;
            }
        }
    }

    // The fraction is added to the magnitude and the sign applied afterwards. "-1.5" mm gives 100
    // + 50, so -150 steps and -18 dots; adding 50 to -100 would give -50 steps.
    int64_t steps = magnitude * scale + fraction;
    if (negative) steps = -steps;
    const int64_t result = divideNearest(steps * ratio.Numerator(), ratio.Denominator());
    // Tested before narrowing to int. The limits themselves pass, so in dots "2147483647" gives
    // the same value as the infinity word.
    if (result < INT_MIN || result > INT_MAX) return false;
    dots = static_cast<int>(result);
    return true;
}

CUnicodeString CShellSettings::FormatUserUnits(int dots, bool allowInfinity) const
{
    return FormatUserUnitsValue(dots, UserUnitsType, allowInfinity);
}

CUnicodeString CShellSettings::FormatUserUnitsPoint(const CPoint& point, bool allowInfinity) const
{
    return u"[" + FormatUserUnits(point.x, allowInfinity) + u", " + FormatUserUnits(point.y, allowInfinity) + u"]";
}

CUnicodeString CShellSettings::FormatUserUnitsRect(const CRect& rect, bool allowInfinity) const
{
    // The bracketed form matches what splitFour takes apart, so the two must change together.
    return u"[" + FormatUserUnits(rect.left, allowInfinity) + u", " + FormatUserUnits(rect.top, allowInfinity) + u", " +
        FormatUserUnits(rect.right, allowInfinity) + u", " + FormatUserUnits(rect.bottom, allowInfinity) + u"]";
}

CUnicodeString CShellSettings::FormatUserUnitsQuad(const CUserUnitsQuad& quad, bool allowInfinity) const
{
    // The braces set an interval apart from a rectangle; ParseUserUnitsQuad turns them back into
    // brackets.
    return u"{ " + FormatUserUnits(quad.Values[0], allowInfinity) + u", " + FormatUserUnits(quad.Values[1], allowInfinity) +
        u", " + FormatUserUnits(quad.Values[2], allowInfinity) + u", " + FormatUserUnits(quad.Values[3], allowInfinity) +
        u" }";
}

CUnicodeString CShellSettings::FormatUserUnitsRectList(const CArray<CRect>& rects, bool allowInfinity) const
{
    CUnicodeString text;
    for (int i = 0; i < rects.Size(); i++) {
        if (i > 0) text += u";";
        text += FormatUserUnitsRect(rects[i], allowInfinity);
    }
    return text;
}

bool CShellSettings::ParseUserUnits(const CUnicodeString& text, int& dots) const
{
    return ParseUserUnitsValue(text, UserUnitsType, dots);
}

bool CShellSettings::ParseUserUnitsRect(const CUnicodeString& text, CRect& rect) const
{
    CUnicodeString parts[4];
    if (!splitFour(text, parts)) return false;
    // Values are collected here first, so a bad fourth part leaves the caller's rectangle
    // untouched.
    int values[4];
    for (int i = 0; i < 4; i++)
        if (!ParseUserUnits(parts[i], values[i])) return false;
    rect = CRect(values[0], values[1], values[2], values[3]);
    return true;
}

bool CShellSettings::ParseUserUnitsQuad(const CUnicodeString& source, CUserUnitsQuad& quad) const
{
    CUnicodeString text = source;
    // Only the braces are swapped, so a text already written with square brackets is accepted too.
    text.Replace(u'{', u'[');
    text.Replace(u'}', u']');
    CRect rect;
    if (!ParseUserUnitsRect(text, rect)) return false;
    // The rectangle merely carries the four numbers in order. They are stored before the order is
    // tested, so quad has changed even when the answer is false for decreasing values; equal
    // neighbours pass.
    quad.Values[0] = rect.left;
    quad.Values[1] = rect.top;
    quad.Values[2] = rect.right;
    quad.Values[3] = rect.bottom;
    return rect.left <= rect.top && rect.top <= rect.right && rect.right <= rect.bottom;
}

bool CShellSettings::ParseUserUnitsRectList(const CUnicodeString& text, CArray<CRect>& rects) const
{
    // Cleared first, so after a failure the list holds the rectangles read before the bad part.
    rects.DeleteAll();
    // Only a truly empty text means an empty list; blanks alone fail as a rectangle.
    if (text.IsEmpty()) return true;
    int from = 0;
    while (true) {
        const int semicolon = text.Find(u';', from);
        // A semicolon at the end leaves an empty last part, which fails, so semicolons may stand
        // only between rectangles.
        const CUnicodeString part = (semicolon < 0 ? text.Mid(from) : text.Mid(from, semicolon - from)).Trimmed();
        CRect rect;
        if (!ParseUserUnitsRect(part, rect)) return false;
        rects.Add(rect);
        if (semicolon < 0) return true;
        from = semicolon + 1;
    }
}
