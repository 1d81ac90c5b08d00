/*
 * Provides the list edits and text helpers for alphabet parts. The functions hold no state: the
 * caller owns the array, which the delete and move commands change in place, returning the row to
 * select next. Indices that do not fit the array are treated as internal errors and not corrected.
 */
#include "Project/AlphabetParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CUnicodeSet.h"

using namespace TObj;

CUnicodeString NormaliseLetters(const CUnicodeString& letters)
{
    std::u16string units(letters.Ptr(), static_cast<size_t>(letters.Length()));
    std::sort(units.begin(), units.end());
    // std::unique drops only adjacent repeats, so the sort has to come first: "banana" becomes
    // "aaabnn" and then "abn".
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return CUnicodeString(std::u16string_view(units));
}

bool FindIntersectingAlphabetParts(const CArray<CAlphabetPart>& parts, int& first, int& second)
{
    for (int i = 0; i < parts.Size(); i++) {
        const CUnicodeSet letters(parts[i].Letters);
        for (int j = i + 1; j < parts.Size(); j++) {
            if (!letters.Intersects(CUnicodeSet(parts[j].Letters))) continue;
            first = i;
            second = j;
            return true;
        }
    }
    return false;
}

CUnicodeString FormatAlphabetPartShare(double part)
{
    // Times 100 in binary leaves noise in the last digits (0.333 gives 33.300000000000004).
    return CUnicodeString::FromDouble(std::round(part * 100 * 1e9) / 1e9);
}

int DeleteAlphabetParts(CArray<CAlphabetPart>& parts, CArray<int> indices)
{
    if (indices.IsEmpty()) TOBJ_INTERNAL_ERROR();
    // Deleting from the highest index down keeps the remaining indices valid, and it brings
    // repeated indices together for the check in the loop.
    indices.QuickSort([](int a, int b) { return a > b; });
    for (int i = 0; i < indices.Size(); i++) {
        const int index = indices[i];
        if (index < 0 || index >= parts.Size() || (i > 0 && index == indices[i - 1])) TOBJ_INTERNAL_ERROR();
        parts.DeleteAt(index);
    }
    if (parts.IsEmpty()) return -1;
    // Removing rows 1 and 4 of five leaves three and selects row 1; removing rows 3 and 4 selects
    // row 2, the new last one.
    return std::min(indices.Last(), parts.Size() - 1);
}

int MoveAlphabetPart(CArray<CAlphabetPart>& parts, int index, bool up)
{
    const int other = up ? index - 1 : index + 1;
    if (index < 0 || index >= parts.Size() || other < 0 || other >= parts.Size()) TOBJ_INTERNAL_ERROR();
    std::swap(parts[index], parts[other]);
    return other;
}

CUnicodeString GetRangeCharacters(char32_t first, char32_t last)
{
    std::u16string units;
    // The cap keeps the cast to char16_t below from cutting off high bits. A range whose start
    // lies above its end gives an empty string.
    last = std::min<char32_t>(last, 0xFFFF);
    for (uint32_t ch = std::max<uint32_t>(first, 32); ch <= last; ch++) units.push_back(static_cast<char16_t>(ch));
    return CUnicodeString(std::u16string_view(units));
}
