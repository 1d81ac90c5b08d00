#pragma once
// What the element-type and block-type choosers list: one row per offered type (a white gap
// twice, once per orientation), its text and its objects-tree picture, and the quality slider
// of the element-type chooser in percent.
#include <vector>

#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// The name of an element type the choosers offer; another code is an internal error.
TObj::CUnicodeString GetElementTypeName(int elementType);
// 0 horizontal, 1 vertical; anything else an empty text.
TObj::CUnicodeString GetWhiteGapOrientationName(int orientation);

struct CElementTypeRow {
    int Type;
    int Orientation; // for a white gap: 0 horizontal, 1 vertical
};
// One row per code in order; a white gap gets a second, vertical row right after it.
std::vector<CElementTypeRow> MakeElementTypeRows(const TObj::CArray<int>& types);
// The type's name; a white gap's followed by its orientation in brackets.
TObj::CUnicodeString GetElementTypeRowText(const CElementTypeRow& row);
// The objects-tree picture of the row (a key-value element has one of its own).
int GetElementTypeRowImage(const CElementTypeRow& row);
// The picture and text of a block type row (never repeatable).
int GetBlockTypeRowImage(int blockType);
TObj::CUnicodeString GetBlockTypeRowText(int blockType);

// A quality 0..1 as the slider's percent (rounded half away from zero, kept in 0..100), and back.
int QualityToPercent(double quality);
double PercentToQuality(int percent);
