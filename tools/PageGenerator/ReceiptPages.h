#pragma once
// Till receipts as shops print them on thermal paper and people scan or photograph them: a strip
// 58 or 80 mm wide in a monospaced or narrow font, a shop's head, a date in one of the ways tills
// write it, items, and several lines of totals (SUB TOTAL, TAX, ROUNDING, TOTAL, NET TOTAL, CASH,
// CHANGE); greyish print fading towards an edge, creases, a shadow along a side, and scanned at
// 150 to 200 dpi into a JPEG in colour or grey. And office pages scanned coarsely (100 to 150
// dpi).
#include "SamplePages.h"

namespace PageGen {

struct CReceiptPage {
    CSamplePage Page;           // Page.Resolution: the resolution the receipt was scanned at
    int FileResolution = 0;     // the resolution its file states (72 where a phone or a tool wrote it)
    std::string Date;           // as printed ("25/12/2018", "28-12-17", "27 MAR 2018" ...)
    std::string Total;          // the amount on the TOTAL line, as printed ("9.00")
};

// Variant `variant` of the receipts: its shop, items, date style, width, font, scan and wear.
CReceiptPage MakeReceiptPage(int variant);

// Variant `variant` of the coarse office pages: a sample invoice or letter at 100, 120 or 150
// dpi, grey, colour or black and white, through a JPEG unless black and white.
CSamplePage MakeCoarseOfficePage(int variant);

} // namespace PageGen
