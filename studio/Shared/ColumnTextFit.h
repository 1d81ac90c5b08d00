#pragma once
// A text shortened to a list column: long names and paths keep their end, the part that tells
// them apart, behind a leading "...".
#include <functional>

#include "teppaobj/CUnicodeString.h"

// The room a list cell keeps around its text.
inline constexpr int ColumnTextMargin = 13;

// `text` unchanged when it is empty or `measure` finds it no wider than `columnWidth` less the
// cell margin; else "..." and the longest tail of it that fits that width and has at most
// `maxLength` − 3 characters; "..." alone when no tail fits.
TObj::CUnicodeString FitTextToColumn(const TObj::CUnicodeString& text, int columnWidth, int maxLength,
    const std::function<int(const TObj::CUnicodeString&)>& measure);
