#pragma once
// Page sets written as text in the layout language: "all", "even", "odd", "last", or page
// numbers and ranges ("1, 3-5").
#include "MorvathStudio/LayoutRecords.h"

#include <string>
#include <string_view>

// Reads `text` into `area` (its page set and pages) when given; false when it is no page set.
bool ParsePageSetText(std::u16string_view text, CAbsoluteSearchArea* area);
// The text of an area's page set, as ParsePageSetText reads it.
std::u16string FormatPageSetText(const CAbsoluteSearchArea& area);
