#pragma once
// A page of values as real invoices print them, in real fonts: a label and its value on each
// line (dates with month names of several languages, a bare number, amounts), and last an
// invoice number glued to its label, "Facture n°562044387". The value of line k carries the
// field "Value<k>" in the truth; the glued line the field "Glued".
#include <iterator>
#include <string>

#include "CPageCanvas.h"
#include "MorvathStudio/Types.h"
#include "SamplePages.h"

namespace TrainingTest {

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

inline PageGen::CSamplePage PrintedValuesPage()
{
    PageGen::CScanSettings scan;
    scan.Noise = 0.1;
    PageGen::CPageCanvas page(PageGen::A4Width, PageGen::A4Height, scan);
    const char* const sans = "Liberation Sans";
    page.Text(200, 200, "Rechnung / Facture / Invoice", sans, 16, true);
    int y = 400;
    for (size_t k = 0; k < std::size(PrintedValues); k++, y += 120) {
        const int x = page.Text(200, y, PrintedValues[k].Label, sans, 12);
        page.Text(x + 40, y, PrintedValues[k].Value, sans, 12, false, PrintedValueField(k));
    }
    page.Text(200, y, "Facture n\u00b0562044387", sans, 12, false, "Glued");
    PageGen::CSamplePage sample;
    sample.Image = page.Scan();
    sample.Truth = page.Truth();
    return sample;
}

} // namespace TrainingTest
