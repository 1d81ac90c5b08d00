#pragma once
// Invoices as a program prints them to PDF: text and rules only, drawn as vector text in real
// fonts (Cairo's PDF surface), with labels that may be printed in light grey or in colour as
// many real invoices have them. Pages are A4.
#include <string>

namespace PageGen {

enum class TLabelInk { Black, LightGrey, Blue };

// Writes `pages` invoice pages; `variant` picks the numbers and items (the same one gives the
// same document). Each page carries the labels "Invoice No", "Date", "Customer ID" and
// "Total due" with their values, and a ruled items table.
void WriteInvoicePdf(const std::string& path, int pages, int variant, TLabelInk labels = TLabelInk::Black);

} // namespace PageGen
