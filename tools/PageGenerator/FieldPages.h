#pragma once
// Pages that show what real documents do to field search: invoices whose labels and title are
// printed in light grey or colour over shaded rows, with amounts in thousands and several
// currencies; application forms whose values sit in printed frames, comb fields and on
// underlines; and sheets of barcodes of every symbology the generator prints, upright and turned.
// Each page's `Values` give the value the matcher should read for each field, as it normalises
// it (dates "YYYY-MM-DD", amounts "1234.50", strings as printed).
#include <map>

#include "SamplePages.h"

namespace PageGen {

struct CFieldPage {
    CSamplePage Page;
    std::map<std::string, std::string> Values;
};

// How variant `variant` of the field pages is scanned: by turns at 200 and 300 dpi, grey, colour
// and (with `allowBlackWhite`) black and white, skewed up to two degrees either way, with noise.
CScanSettings FieldPageScan(int variant, bool allowBlackWhite);

// Fields: "Title", labels "BookingLabel", "DateLabel", "SubtotalLabel", "TotalLabel" (printed
// light), and their values "BookingId" (BK- and five digits), "InvoiceDate", "Subtotal",
// "GrandTotal" (amounts with thousands separators and a currency).
CFieldPage MakeStyledInvoicePage(const CScanSettings& scan, int variant);

// Fields: "Surname" and "FirstName" in frames, "AccountNumber" (ten digits) and "MemberCode"
// (two capitals and five digits) in comb fields, "BirthDate" in a frame, "City" and "Phone" on
// underlines they touch. The labels are "Surname", "First name", "Account number", "Member
// code", "Date of birth", "City" and "Phone".
CFieldPage MakeBoxedFormPage(const CScanSettings& scan, int variant);

// Eight symbols (Code 128, Code 39, EAN-13, EAN-8, UPC-A, Interleaved 2 of 5, Codabar, QR) among
// lines of text; with `turned` some 1D symbols are printed a quarter turn round.
CSamplePage MakeBarcodeSheetPage(const CScanSettings& scan, int variant, bool turned);

} // namespace PageGen
