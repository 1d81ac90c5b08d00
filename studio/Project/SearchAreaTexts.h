#pragma once
// Absolute search areas as the search constraints page shows and reads them: page numbers and
// ranges ("1, 3-5"), and regions as rectangles in user units or the whole page. Typed texts are
// bounded: page numbers lie in 1..MaxSearchAreaPage, so "1-2000000000" is refused instead of
// being expanded page by page.
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// The largest page number an area may name.
const int MaxSearchAreaPage = 10000;

// Page numbers and ranges cut at commas; a comma at the very end is allowed. The pages keep the
// typed order, each once; a range adds its pages in ascending order. False for an empty text,
// an empty item, a reversed or open range, or a number outside 1..MaxSearchAreaPage.
bool ParsePageNumbers(const TObj::CUnicodeString& text, TObj::CArray<int>& pages);
// Sorted runs: "1-3, 5" for the pages 5, 1, 2, 3, 3.
TObj::CUnicodeString FormatPageNumbers(const TObj::CArray<int>& pages);

// Why texts do not make an area.
enum TAreaTextError { ATE_None = 0, ATE_Pages, ATE_Region, ATE_EmptyRect };
// Reads an area from the page set and the two texts; `wholePage` is the text that means the
// whole page. On ATE_EmptyRect, `badRect` is the first empty rectangle.
TAreaTextError ReadAreaFromTexts(int pageSet, const TObj::CUnicodeString& pagesText, const TObj::CUnicodeString& regionText,
    const TObj::CUnicodeString& wholePage, CAbsoluteSearchArea& area, TObj::CRect& badRect);
// The texts of an area's two columns: the page set's caption or its pages, and its rectangles
// in user units or `wholePage`.
TObj::CUnicodeString FormatAreaPages(const CAbsoluteSearchArea& area);
TObj::CUnicodeString FormatAreaRegion(const CAbsoluteSearchArea& area, const TObj::CUnicodeString& wholePage);
// The caption of a page set (an internal error outside 0..4).
TObj::CUnicodeString GetPageSetText(int pageSet);
