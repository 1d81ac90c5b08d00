/*
 * Turns a class number and a variant number into one scanned sample page with its truth.
 * MakeClassPage derives the scan settings from the two numbers, then hands them to the shared
 * invoice, form and letter builders or to the two layouts drawn here, which draw on a canvas, scan
 * it and copy out image, resolution and truth. Variants pick array entries by remainder, so a
 * variant must not be negative.
 */
#include "ClassPages.h"

#include "FormPages.h"

namespace PageGen {

namespace {

const char* const Sans = "Liberation Sans";
const char* const Serif = "Liberation Serif";

// Indexed by the class number, so the order must follow the cases of the switch in MakeClassPage.
const char* const Names[ClassPageKinds] = {"Invoice", "CreditNote", "DeliveryNote", "FormBarcodeTop", "FormBarcodeBottom",
    "LetterRuleTop", "LetterRuleFooter", "Questionnaire", "Receipt"};

const char* const Questions[] = {"Did the delivery arrive on time?", "Were the goods packed well?",
    "Was the invoice correct?", "Would you order from us again?", "Was our staff helpful?",
    "Did you find the catalogue clear?", "Were the prices fair?", "Would you recommend us?"};

CSamplePage questionnaire(const CScanSettings& scan, int variant)
{
    CPageCanvas page(A4Width, A4Height, scan);
    page.Text(150, 250, "CUSTOMER QUESTIONNAIRE", Sans, 20, true);
    page.Text(150, 340, "Please tick one box for every question and return the form to us.", Serif, 11);
    page.Text(150, 480, "Customer:", Sans, 11, true);
    page.Text(500, 480, "C" + std::to_string(4711 + variant), Sans, 11);
    page.Text(1700, 620, "Yes", Sans, 11, true);
    page.Text(1950, 620, "No", Sans, 11, true);
    // Six to eight rows over eight questions, so none comes twice on a page. Variant 4 asks seven,
    // from entry 4 round to entry 2.
    const int count = 6 + variant % 3;
    for (int i = 0; i < count; i++) {
        const int y = 760 + i * 190;
        page.Text(150, y, Questions[(variant + i) % 8], Serif, 12);
        // The conditions of the two boxes exclude each other: just one of the pair gets true, and
        // the answers alternate down the page.
        page.CheckBox(1700, y - 50, 60, (variant + i) % 2 == 0);
        page.CheckBox(1950, y - 50, 60, (variant + i) % 2 == 1);
    }
    page.Text(150, 3000, "Date and signature", Sans, 10, true);
    page.DashedRule(150, 2950, 900, false, 3, 20, 10);
    CSamplePage sample;
    sample.Image = page.Scan();
    sample.Resolution = scan.Resolution;
    sample.Truth = page.Truth();
    return sample;
}

CSamplePage receipt(const CScanSettings& scan, int variant)
{
    CPageCanvas page(A4Width, A4Height, scan);
    page.Text(900, 400, "RECEIPT", Sans, 22, true);
    page.Text(780, 500, "Corner Shop, Market Row " + std::to_string(3 + variant % 20), Serif, 11);
    const int lines = 8 + variant % 6;
    for (int i = 0; i < lines; i++) {
        const int y = 700 + i * 80;
        page.Text(700, y, "Item " + std::to_string(i + 1) + " of " + std::to_string(lines), Serif, 11);
        page.Text(1600, y, MoneyText(150 + (variant * 37 + i * 211) % 2400), Serif, 11);
    }
    page.Text(700, 760 + lines * 80, "Thank you for shopping with us", Serif, 11);
    CSamplePage sample;
    sample.Image = page.Scan();
    sample.Resolution = scan.Resolution;
    sample.Truth = page.Truth();
    return sample;
}

} // namespace

const char* ClassPageName(int kind)
{
    return kind >= 0 && kind < ClassPageKinds ? Names[kind] : "";
}

CSamplePage MakeClassPage(int kind, int variant, int resolution)
{
    CScanSettings scan;
    scan.Resolution = resolution;
    // Nine steps from -0.4 to 0.4. As 7 and 9 share no factor, nine variants in a row meet each
    // step once; variant 1 gives 7 - 4 = 3, hence 0.3.
    scan.Skew = ((variant * 7) % 9 - 4) * 0.1;
    scan.Noise = 0.15;
    // Distinct across classes while variants stay below 1000: class 0 with variant 1000 would
    // share 1001 with class 1, variant 0.
    scan.Seed = static_cast<uint64_t>(kind * 1000 + variant + 1);
    CInvoiceOptions invoice;
    // Clear of the longest company name, so that the title reads on every variant.
    invoice.TitleLeft = 1720;
    switch (kind) {
    case 0: return MakeInvoicePages(scan, variant, invoice).front();
    case 1:
        invoice.Title = "CREDIT NOTE";
        return MakeInvoicePages(scan, variant, invoice).front();
    case 2:
        invoice.Title = "DELIVERY NOTE";
        invoice.Arrangement = 1;
        invoice.Ruled = false;
        return MakeInvoicePages(scan, variant, invoice).front();
    case 3: return MakeFormPage(scan, variant, {0, 1});
    case 4: return MakeFormPage(scan, variant, {0, 2});
    case 5: return MakeLetterPage(scan, variant, {440, false});
    case 6: return MakeLetterPage(scan, variant, {0, true});
    case 7: return questionnaire(scan, variant);
    // Takes class 8 and also any number outside the range.
    default: return receipt(scan, variant);
    }
}

} // namespace PageGen
