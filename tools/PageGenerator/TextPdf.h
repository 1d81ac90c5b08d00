#pragma once
// Invoices as a program prints them to PDF: text and rules only, drawn as vector text in real
// fonts (Cairo's PDF surface), with labels that may be printed in light grey or in colour as
// many real invoices have them. Pages are A4.
#include <string>

namespace PageGen {

enum class TLabelInk { Black, LightGrey, Blue };

// What a page may carry beside text and rules: tinted bands behind every other item row, a
// photograph (smooth tones, as a product picture or a scanned logo brings) below the notes, and a
// pale panel behind all of the page but its margins (paper printed in a tint).
enum class TPdfPicture { None, Grey, Colour };
struct CPdfExtras {
    bool ShadedRows = false;
    TPdfPicture Picture = TPdfPicture::None;
    bool TintedPanel = false;
};

// Writes `pages` invoice pages; `variant` picks the numbers and items (the same one gives the
// same document). Each page carries the labels "Invoice No", "Date", "Customer ID" and
// "Total due" with their values, and a ruled items table.
void WriteInvoicePdf(const std::string& path, int pages, int variant, TLabelInk labels = TLabelInk::Black,
    const CPdfExtras& extras = {});

} // namespace PageGen
