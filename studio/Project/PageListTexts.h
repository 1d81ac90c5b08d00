#pragma once
// Texts that name a set of pages in logs and captions: runs of three or more consecutive page
// numbers are written first-last ("1-3, 5"), and a list can be cut with ", ..." at a length.
#include <vector>

#include "MorvathStudio/IPage.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

using CPageItemArray = TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>;

// The numbers in ascending order; maxLength -1 means no limit, otherwise once the text has
// reached maxLength characters the rest is written as ", ...".
TObj::CUnicodeString FormatPageNumberList(std::vector<int> numbers, int maxLength);
TObj::CUnicodeString FormatPageNumberList(const CPageItemArray& pages, int maxLength);
// Empty for no page, "page N" for one, "pages <list>" for several.
TObj::CUnicodeString FormatPagesCaption(const std::vector<int>& numbers, int maxLength);
TObj::CUnicodeString FormatPagesCaption(const CPageItemArray& pages, int maxLength);
// The same with the label texts the classification log uses.
TObj::CUnicodeString FormatPagesLabel(const std::vector<int>& numbers, int maxLength);
TObj::CUnicodeString FormatPagesLabel(const CPageItemArray& pages, int maxLength);
