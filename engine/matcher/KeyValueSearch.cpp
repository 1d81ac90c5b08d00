/*
 * Supplies the geometry and the content checks for a value that belongs to a found key. ValueArea
 * gives the rectangle to search; once candidates are read there, AlignmentQuality and
 * ValueDistance rate how each one lies against the key, and fitKeyValue in the matcher multiplies
 * these into its quality. ReadNumberValue and SplitVariants deal with the text alone. The
 * functions keep no state between calls, and the same placement must be passed for the area and
 * for the rating, or the two will not agree.
 */
#include "KeyValueSearch.h"

#include <algorithm>
#include <cstdlib>

#include "MorvathStudio/Types.h"

namespace MorvathStudio::Matching {

namespace {

bool vertical(const CKeyValuePlacement& p)
{
    return p.Position == VP_Above || p.Position == VP_Below;
}

// The span [from, to) of `size` lined up with [a, b) as the alignment asks.
std::pair<int, int> alignedSpan(int a, int b, int size, int alignment)
{
    switch (alignment) {
    case VA_LeftOrTop: return {a, a + size};
    case VA_RightOrBottom: return {b - size, b};
    default: {
        // Adding the full size to the start keeps an odd size exact: 51 dots centred on 100 to 200
        // run from 125 to 176.
        const int centre = a + (b - a) / 2;
        return {centre - size / 2, centre - size / 2 + size};
    }
    }
}

} // namespace

TObj::CRect ValueArea(const TObj::CRect& key, const CKeyValuePlacement& p)
{
    // Sizes below 1 are raised to 1 and a negative indent counts as 0, so the area has a positive
    // width and height. It is not cut to the page here.
    const int cx = std::max<int>(1, p.AreaSize.cx), cy = std::max<int>(1, p.AreaSize.cy);
    const int indent = std::max(0, p.MinIndent);
    TObj::CRect area;
    if (vertical(p)) {
        // A key longer than the area's size stretches the area to its own length, so the span
        // covers at least the key.
        const auto [left, right] = alignedSpan(key.left, key.right, std::max(cx, key.Width()), p.Alignment);
        area.left = left;
        area.right = right;
        area.top = p.Position == VP_Below ? key.bottom + indent : key.top - indent - cy;
        area.bottom = area.top + cy;
    } else {
        const auto [top, bottom] = alignedSpan(key.top, key.bottom, std::max(cy, key.Height()), p.Alignment);
        area.top = top;
        area.bottom = bottom;
        area.left = p.Position == VP_Right ? key.right + indent : key.left - indent - cx;
        area.right = area.left + cx;
    }
    return area;
}

double AlignmentQuality(const TObj::CRect& key, const TObj::CRect& value, const CKeyValuePlacement& p)
{
    int offset = 0, tolerance = 0, reach = 0;
    if (vertical(p)) {
        switch (p.Alignment) {
        case VA_LeftOrTop: offset = value.left - key.left; break;
        case VA_RightOrBottom: offset = value.right - key.right; break;
        default: offset = value.CenterPoint().x - key.CenterPoint().x; break;
        }
        tolerance = std::max(20, key.Height());
        reach = std::max<int>(tolerance + 1, std::max<int>(p.AreaSize.cx, key.Width()) / 2);
    } else {
        switch (p.Alignment) {
        case VA_LeftOrTop: offset = value.top - key.top; break;
        case VA_RightOrBottom: offset = value.bottom - key.bottom; break;
        default: offset = value.CenterPoint().y - key.CenterPoint().y; break;
        }
        tolerance = std::max(10, key.Height() / 2);
        reach = std::max<int>(tolerance + 1, std::max<int>(p.AreaSize.cy, key.Height()) / 2);
    }
    const int d = std::abs(offset);
    if (d <= tolerance)
        return 1;
    // With a key 30 high and an area 600 wide below it, tolerance is 30 and reach 300, so an
    // offset of 165 gives 1 - 135/271, about 0.5. The added 1 leaves a little quality at the reach
    // itself and 0 one dot beyond.
    return std::max(0.0, 1 - double(d - tolerance) / (reach - tolerance + 1));
}

int ValueDistance(const TObj::CRect& key, const TObj::CRect& value, const CKeyValuePlacement& p)
{
    // The result is negative when the value overlaps the key along this side; fitKeyValue raises
    // such distances to 0.
    switch (p.Position) {
    case VP_Above: return key.top - value.bottom;
    case VP_Below: return value.top - key.bottom;
    case VP_Left: return key.left - value.right;
    default: return value.left - key.right;
    }
}

std::u16string ReadNumberValue(const std::u16string& text, int minDigits, int maxDigits, bool allowSeparators, double maxErrorPart)
{
    // Letters recognition reads for digits.
    static const std::u16string lookAlikes[] = {u"0Oo", u"1lI|", u"2Z", u"5S", u"6G", u"8B"};
    auto digitOf = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::u16string digits;
    int errors = 0;
    for (size_t i = 0; i < text.size(); i++) {
        const char16_t c = text[i];
        if (digitOf(c)) {
            digits += c;
            continue;
        }
        const bool separator = c == u' ' || c == u',' || c == u'.' || c == u'\'';
        // The neighbours are taken from the raw text, so in "1, 2" both the comma and the space
        // count as errors.
        const bool between = i > 0 && i + 1 < text.size() && digitOf(text[i - 1]) && digitOf(text[i + 1]);
        if (allowSeparators && separator && between)
            continue;
        // A look-alike adds its digit but still costs an error: "12O4" reads as 1204 with one
        // error in four characters, which passes at a part of 0.25 and fails at 0.2.
        errors++;
        for (const std::u16string& group : lookAlikes)
            if (group.find(c) != std::u16string::npos)
                digits += group[0];
    }
    const int n = int(digits.size());
    if (n == 0 || n < minDigits || (maxDigits != 2147483647 && n > maxDigits))
        return {};
    if (errors > maxErrorPart * double(text.size()) + 1e-9)
        return {};
    return digits;
}

std::vector<std::u16string> SplitVariants(const std::u16string& text)
{
    std::vector<std::u16string> variants;
    std::u16string current;
    auto flush = [&] {
        const size_t a = current.find_first_not_of(u" \t\r");
        const size_t b = current.find_last_not_of(u" \t\r");
        // Parts that are blank after trimming are dropped, so "Yes||No" gives two variants;
        // trimming also takes the carriage return of a Windows line break.
        if (a != std::u16string::npos)
            variants.push_back(current.substr(a, b - a + 1));
        current.clear();
    };
    for (char16_t c : text) {
        if (c == u'\n' || c == u'|')
            flush();
        else
            current += c;
    }
    flush();
    return variants;
}

} // namespace MorvathStudio::Matching
