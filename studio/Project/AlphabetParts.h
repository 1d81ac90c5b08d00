#pragma once
// The alphabet parts of a letter chain as the studio edits them: letters in normal form, the
// rule that no two parts of one element share a letter, and the list commands of the page.
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// Sorted by UTF-16 code unit, repeats removed; an empty string stays empty.
TObj::CUnicodeString NormaliseLetters(const TObj::CUnicodeString& letters);

// The first pair of parts i < j (in order of i, then j) sharing a letter; false when none do.
bool FindIntersectingAlphabetParts(const TObj::CArray<CAlphabetPart>& parts, int& first, int& second);

// The share as the list shows it: the part times 100 by the base library's number text.
TObj::CUnicodeString FormatAlphabetPartShare(double part);

// Removes the parts at the given indices, the highest first, and returns the row to select
// afterwards: the lowest removed index, or the new last row when that is past the end (-1 when
// no part is left). No index, or one outside the array, is an internal error.
int DeleteAlphabetParts(TObj::CArray<CAlphabetPart>& parts, TObj::CArray<int> indices);

// Swaps a part with its neighbour above (up) or below; returns its new index. A move past the
// ends is an internal error.
int MoveAlphabetPart(TObj::CArray<CAlphabetPart>& parts, int index, bool up);

// Every character from max(first, 32) to last, in order; a counter wider than 16 bits lets the
// range end at U+FFFF without running over.
TObj::CUnicodeString GetRangeCharacters(char32_t first, char32_t last);
