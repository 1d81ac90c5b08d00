#include "Shared/ColumnTextFit.h"

#include <algorithm>

using TObj::CUnicodeString;

CUnicodeString FitTextToColumn(
    const CUnicodeString& text, int columnWidth, int maxLength, const std::function<int(const CUnicodeString&)>& measure)
{
    const int available = columnWidth - ColumnTextMargin;
    if (text.IsEmpty() || measure(text) <= available) return text;
    const CUnicodeString dots = u"...";
    const int room = available - measure(dots);
    // Tails only get narrower as their start moves right: the first start that fits is found by
    // halving, bounded by the longest tail the caller has room for.
    int low = std::max(0, text.Length() - std::max(maxLength - 3, 0)), high = text.Length();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (measure(text.Mid(middle)) <= room)
            high = middle;
        else
            low = middle + 1;
    }
    return dots + text.Mid(low);
}
