#pragma once
// The pages of the user guide's chapters that the six sample invoices do not cover, shipped with
// the sample (beside its scans) and read by the tests that follow those chapters:
// - five invoices of one sender, scanned a little skewed (the chapter on training);
// - invoices whose items stand with and without a row of column headings (the chapter on tables);
// - a page of values as real invoices print them, in real fonts: a label and its value on each
//   line (dates with month names of several languages, a bare number, amounts), and last an
//   invoice number glued to its label, "Facture n°562044387". The value of line k carries the
//   field "Value<k>" in the truth; the glued line the field "Glued".
#include <iterator>
#include <string>
#include <vector>

#include "CPageCanvas.h"
#include "MorvathStudio/Types.h"
#include "SamplePages.h"

namespace PageGen {

// Five invoices of one sender in one arrangement, as scanned: slightly skewed, a little noise.
inline std::vector<CSamplePage> MakeTrainingGuidePages()
{
    const double skews[] = {0.3, -0.5, 0.2, -0.3, 0.4};
    std::vector<CSamplePage> pages;
    for (int variant = 0; variant < 5; variant++) {
        CScanSettings scan;
        scan.Resolution = 200;
        scan.Skew = skews[variant];
        scan.Noise = 0.2;
        scan.Seed = 11 + static_cast<uint64_t>(variant);
        pages.push_back(MakeInvoicePages(scan, variant, CInvoiceOptions()).front());
    }
    return pages;
}

// The files the sample gives them, in their order.
inline const char* const TrainingGuidePageFiles[] = {"invoice-1.tif", "invoice-2.tif", "invoice-3.tif", "invoice-4.tif", "invoice-5.tif"};

// Four invoices of one page each: two with a ruled table under a row of column headings (in the
// sample's two first arrangements), then two whose items stand bare, without headings.
inline std::vector<CSamplePage> MakeTableGuidePages()
{
    std::vector<CSamplePage> pages;
    for (int variant : {0, 1, 30, 60}) {
        CScanSettings scan;
        scan.Noise = 0;
        scan.Seed = 5 + variant;
        CInvoiceOptions options;
        options.Heading = variant < 2;
        options.Ruled = variant < 2;
        options.Arrangement = variant % 2;
        pages.push_back(MakeInvoicePages(scan, variant, options).front());
    }
    return pages;
}

// The files the sample gives those pages, in their order.
inline const char* const TableGuidePageFiles[] = {"headings-1.tif", "headings-2.tif", "no-headings-1.tif", "no-headings-2.tif"};
// The file of the page of values.
inline const char* const PrintedValuesPageFile = "values.tif";

struct CPrintedValue {
    const char* Label;
    const char* Value;
    int First;          // the element type a rectangle around the value offers first
    int Language;       // a date's month names, as a date element made there reads them
};

inline constexpr CPrintedValue PrintedValues[] = {
    {"Datum:", "7. Mai 2014", MorvathStudio::ET_Date, 0x0407},
    {"Date :", "02 Juillet 2015", MorvathStudio::ET_Date, 0x040C},
    {"Date:", "3 March 2026", MorvathStudio::ET_Date, 0x0409},
    {"Fecha:", "15 de octubre de 2019", MorvathStudio::ET_Date, 0x0C0A},
    {"Data:", "9 maja 2021", MorvathStudio::ET_Date, 0x0415},
    {"Kundennummer", "30064443", MorvathStudio::ET_LetterChain, 0},
    {"Betrag:", "1.234,56 EUR", MorvathStudio::ET_Currency, 0},
    {"Total", "$ 1,250", MorvathStudio::ET_Currency, 0},
    {"Gesamtbetrag:", "56,02 \u20AC", MorvathStudio::ET_Currency, 0},
    {"Montant :", "\u20AC 56,02", MorvathStudio::ET_Currency, 0},
};

inline std::string PrintedValueField(size_t line) { return "Value" + std::to_string(line); }

inline CSamplePage PrintedValuesPage()
{
    CScanSettings scan;
    scan.Noise = 0.1;
    CPageCanvas page(A4Width, A4Height, scan);
    const char* const sans = "Liberation Sans";
    page.Text(200, 200, "Rechnung / Facture / Invoice", sans, 16, true);
    int y = 400;
    for (size_t k = 0; k < std::size(PrintedValues); k++, y += 120) {
        const int x = page.Text(200, y, PrintedValues[k].Label, sans, 12);
        page.Text(x + 40, y, PrintedValues[k].Value, sans, 12, false, PrintedValueField(k));
    }
    page.Text(200, y, "Facture n\u00b0562044387", sans, 12, false, "Glued");
    CSamplePage sample;
    sample.Image = page.Scan();
    sample.Truth = page.Truth();
    return sample;
}

} // namespace PageGen
