#pragma once
// Whole sample pages with their ground truth: invoices (fields at known places, a table with
// rules, a logo picture, an inverted title, check boxes, 1D and 2D barcodes) and letters (plain
// paragraphs of running text).
#include "CPageCanvas.h"

namespace PageGen {

enum class TSampleKind { Invoice, Letter };

struct CSamplePage {
    TObj::CPtr<Image::CBitmap> Image;
    int Resolution = 300;
    std::vector<CTruthItem> Truth;
};

// A4 in dots.
inline constexpr int A4Width = 2480;
inline constexpr int A4Height = 3508;

// `variant` picks the names, numbers and items printed (any number; the same one gives the same
// page).
CSamplePage MakeSamplePage(TSampleKind kind, const CScanSettings& scan, int variant = 0);

// How the item table of an invoice is printed.
struct CInvoiceOptions {
    int Rows = 0;        // items; 0: five to seven by the variant. Over twelve continue on a second page.
    bool Ruled = true;   // a grid of ruling lines, or bare columns
    bool Heading = true; // the row of column headings over the items, or none
    // Where the parts of the first page go: 0 the number block right and the customer left,
    // 1 the number block left under the sender and the customer right, 2 the number block right
    // and higher, the table higher up. The same fields and labels in each.
    int Arrangement = 0;
    // The word in the title band ("CREDIT NOTE" makes the invoice's twin).
    std::string Title = "INVOICE";
    // Left edge of the title band, dots (a long company name runs up to about 1650).
    int TitleLeft = 1650;
    // Under each item's first line: a second line of its title and its product code.
    bool ItemDetails = false;
    // Under each item, last: its tax rate in smaller print ("VAT 20 %").
    bool ItemTax = false;
    // Between the items and the total: a subtotal line, then a section heading with a note under
    // it, printed apart from the table; and the word "details" in the footnote.
    bool NotesAfterTable = false;
    // The heading of the description column.
    std::string DescriptionHeading = "Description";
};

// An invoice of one or two pages; its items carry the fields "ItemDescription", "ItemQuantity",
// "ItemPrice" and "ItemAmount" in the truth, one baseline per row (an item's further lines:
// "ItemDetail", "ItemCode" and "ItemTax"; what stands under the table: "AfterTable").
std::vector<CSamplePage> MakeInvoicePages(const CScanSettings& scan, int variant, const CInvoiceOptions& options);

// A letter whose rule under the letterhead lies at `ruleTop` dots (0: no rule there) and with a
// rule above a footer line when `footerRule` is set.
struct CLetterOptions {
    int RuleTop = 440;
    bool FooterRule = false;
};
CSamplePage MakeLetterPage(const CScanSettings& scan, int variant, const CLetterOptions& options);

// The truth as tab-separated lines: kind, field, symbology, box (left top right bottom, dots),
// upright box, text.
std::string TruthToText(const std::vector<CTruthItem>& truth);

// An amount as the sample pages print it: "1,234.56".
std::string MoneyText(long cents);

} // namespace PageGen
