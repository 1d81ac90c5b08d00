#pragma once
// Where the value of a key-value element lies once its key is found, and what its content
// may be. The value is searched in an area beside the key (its side, its size, lined up with
// the key as the alignment asks); a value that lines up badly loses quality.
#include <string>
#include <vector>

#include "teppaobj/CRect.h"

namespace MorvathStudio::Matching {

struct CKeyValuePlacement {
    int Position = 2;                // TValuePosition: 0 above, 1 below, 2 right, 3 left
    int Alignment = 0;               // TValueAlignment: 0 centre, 1 left or top, 2 right or bottom
    bool DetectIndent = false;       // the nearest value to the key is preferred
    int MinIndent = 0;               // dots between key and value
    TObj::CSize AreaSize{600, 90};   // the area beside the key, dots
};

// The area beside `key` in which the value is searched.
TObj::CRect ValueArea(const TObj::CRect& key, const CKeyValuePlacement& placement);

// How well `value` lines up with `key`: 1 within half a line (across a right or left value)
// or a line height (along an upper or lower one), falling to 0 at the edge of the area.
double AlignmentQuality(const TObj::CRect& key, const TObj::CRect& value, const CKeyValuePlacement& placement);

// The distance from the key to the value along the side the value is on.
int ValueDistance(const TObj::CRect& key, const TObj::CRect& value, const CKeyValuePlacement& placement);

// A number value: its digits (spaces, commas, points and apostrophes between digit groups
// only when separators are allowed) within the digit-count limits; other characters count as
// errors, at most `maxErrorPart` of the text (a letter read for a digit stands for it).
// Returns the digits, or an empty text when the text is not such a number.
std::u16string ReadNumberValue(const std::u16string& text, int minDigits, int maxDigits, bool allowSeparators, double maxErrorPart);

// The fixed variants a value may be: the text split at line breaks and vertical bars.
std::vector<std::u16string> SplitVariants(const std::u16string& text);

} // namespace MorvathStudio::Matching
