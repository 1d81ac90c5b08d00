/*
 * Lays out A4 invoices and letters on a CPageCanvas from built-in tables of companies, items and
 * paragraphs, then turns each canvas into an image with its truth. The variant picks the data and
 * the options change the layout. Positions are dots from the page's top left, and each block hands
 * the bottom it reached to the next, so the totals follow the table and any notes. A long invoice
 * opens a second canvas, and whatever belongs at the end of the invoice is drawn on the last one.
 * The text passed as a field name labels that piece of print in the truth.
 */
#include "SamplePages.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

namespace PageGen {

namespace {

const char* const Sans = "Liberation Sans";
const char* const Serif = "Liberation Serif";

struct CInvoiceData {
    const char* Company;
    const char* Street;
    const char* City;
    const char* Customer;
    const char* CustomerStreet;
    const char* CustomerCity;
};

// Chosen by variant % 3 for both kinds of page: the company issues the invoice or sends the
// letter, and the customer receives it.
const CInvoiceData Companies[] = {
    {"Northwind Trading Company", "Harbour Road 17", "Bristol BS1 4QA", "Meridian Office Supplies", "Kingsway 230", "London WC2B 6NH"},
    {"Alder & Finch Engineering", "Mill Lane 4", "Leeds LS2 7EW", "Crescent Building Services", "Station Street 88", "York YO1 6HA"},
    {"Blue Heron Printing Works", "Canal Street 112", "Manchester M1 3HE", "Oakfield Primary School", "Church Road 9", "Chester CH1 2HU"},
};

struct CItem {
    const char* Description;
    int Quantity;
    int PriceCents;
};

// itemTable and the total in invoice() both walk this list with a fixed modulus of 10, and
// ItemDetailLines runs parallel to it. A change in length or order must be made in all of these
// places.
const CItem Items[] = {
    {"Printer paper, white, 500 sheets", 12, 649},   {"Ballpoint pens, blue, box of 50", 3, 1290},
    {"Archive boxes, cardboard", 20, 215},           {"Toner cartridge, black", 2, 8950},
    {"Desk lamp with adjustable arm", 4, 3475},      {"Stapler, heavy duty", 5, 1899},
    {"Envelopes, window, pack of 100", 8, 745},      {"Whiteboard markers, set of 8", 6, 1120},
    {"Filing cabinet, three drawers", 1, 21900},     {"Sticky notes, yellow, 12 pads", 10, 530},
};

// A prefix and a number ("INV-20297").
std::string numbered(const char* prefix, long number)
{
    std::string text(prefix);
    text.append(std::to_string(number));
    return text;
}

// A comma goes in wherever the digits still to come are a multiple of three: 1234567 cents have
// the whole part "12345", with three digits left at index 2, giving "12,345.67". Expects zero or
// more, as a sign gets no treatment of its own.
std::string money(long cents)
{
    const std::string digits = std::to_string(cents / 100);
    std::string text;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(digits[i]);
    }
    char rest[8];
    std::snprintf(rest, sizeof rest, ".%02d", static_cast<int>(cents % 100));
    return text + rest;
}

void rightAligned(CPageCanvas& page, int right, int baseline, const std::string& text, const char* font, double points,
    bool bold, const std::string& field)
{
    // The width must be measured with the same font, size and weight as the drawing, or the right
    // edges of a column no longer line up.
    page.Text(right - page.TextWidth(text, font, points, bold), baseline, text, font, points, bold, field);
}

// Five edges bound the four columns; the last is the table's right edge, which the total below the
// table also lines up with.
const int TableColumns[] = {150, 1250, 1550, 1950, 2330};

// The second line of an item's title, by the item.
const char* const ItemDetailLines[] = {
    "for laser and inkjet printers, 80 g/m2", "medium point, refillable",  "with lids, 320 x 250 x 100 mm",
    "yield about 7,500 pages",                "LED, warm white, 6 W",       "up to 100 sheets, with staples",
    "C5, self-sealing",                       "assorted colours, bullet tip", "grey steel, lockable",
    "76 x 76 mm, 100 sheets a pad",
};

// Items `from`..`to` (exclusive) of the invoice under a header row whose top is `top` (left
// blank without `heading`); returns the table's bottom.
int itemTable(CPageCanvas& page, int top, int from, int to, int variant, const CInvoiceOptions& options)
{
    const int* columns = TableColumns;
    // The tax rate stands a little apart under the item's lines.
    const int row = 90, extraLine = 50, taxLine = 65;
    // Each item grows by the same amount, which lets the bottom be worked out before anything is
    // drawn: 90 dots plain, 190 with details, 255 with details and tax. Five plain items under a
    // top of 1050 end at 1050 + 90 + 450 = 1590.
    const int itemHeight = row + (options.ItemDetails ? 2 * extraLine : 0) + (options.ItemTax ? taxLine : 0);
    const int bottom = top + row + itemHeight * (to - from);
    if (options.Ruled) {
        page.Rule(columns[0], top, columns[4] - columns[0], false, 5);
        page.Rule(columns[0], top + row, columns[4] - columns[0], false, 4);
        page.Rule(columns[0], bottom, columns[4] - columns[0], false, 5);
        // The last upright is moved left by its own thickness so that it ends flush with the
        // horizontal rules, and the extra 5 dots of length carry the uprights through the bottom
        // rule.
        for (int c = 0; c < 5; c++)
            page.Rule(columns[c] - (c == 4 ? 4 : 0), top, bottom - top + 5, true, 4);
    }
    const char* headers[] = {options.DescriptionHeading.c_str(), "Quantity", "Unit Price", "Amount"};
    if (options.Heading) {
        page.Text(columns[0] + 30, top + 62, headers[0], Sans, 11, true);
        for (int c = 1; c < 4; c++)
            rightAligned(page, columns[c + 1] - 30, top + 62, headers[c], Sans, 11, true, {});
    }
    for (int i = from; i < to; i++) {
        // `i` counts through the whole invoice and not from the top of this page, so a continued
        // table goes on with the next item. The row's position below uses i - from instead.
        const int index = (variant * 3 + i) % 10;
        const CItem& item = Items[index];
        int baseline = top + row + itemHeight * (i - from) + 62;
        const long amount = static_cast<long>(item.Quantity) * item.PriceCents;
        page.Text(columns[0] + 30, baseline, item.Description, Serif, 11, false, "ItemDescription");
        rightAligned(page, columns[2] - 30, baseline, std::to_string(item.Quantity), Serif, 11, false, "ItemQuantity");
        rightAligned(page, columns[3] - 30, baseline, money(item.PriceCents), Serif, 11, false, "ItemPrice");
        rightAligned(page, columns[4] - 30, baseline, money(amount), Serif, 11, false, "ItemAmount");
        if (options.ItemDetails) {
            // The baseline moves down inside the calls, so their order matters: each line is set
            // relative to the last one drawn, and the tax line lands 65 dots under the item
            // whether or not the details are there.
            page.Text(columns[0] + 30, baseline += extraLine, ItemDetailLines[index], Serif, 11, false, "ItemDetail");
            page.Text(columns[0] + 30, baseline += extraLine, numbered("Item no. 40-", 3107 + 211 * index), Serif, 9, false, "ItemCode");
        }
        if (options.ItemTax)
            page.Text(columns[0] + 30, baseline += taxLine, "VAT 20 %", Serif, 9, false, "ItemTax");
    }
    return bottom;
}

// A subtotal, a section heading and a note under the table, apart from it; returns their bottom.
int notesAfterTable(CPageCanvas& page, int top, long subtotal)
{
    page.Text(TableColumns[0] + 30, top + 90, "Subtotal " + money(subtotal), Sans, 11, false, "AfterTable");
    page.Text(TableColumns[0] + 30, top + 200, "Delivery", Sans, 12, true, "AfterTable");
    page.Text(TableColumns[0] + 30, top + 260, "Goods are delivered free to the address above within ten days.", Serif, 10, false,
        "AfterTable");
    // Leaves 40 dots under the last note. The totals start from this value, so the notes push them
    // down.
    return top + 300;
}

// Declared ahead because invoice() calls it before its definition. The default argument stands
// only here, as C++ does not allow the definition to repeat it.
void footer(CPageCanvas& page, bool details = false);

// `next` stays as the caller passed it, empty, unless the items run over; then it receives the
// second page's canvas, which the caller owns and has to scan itself.
void invoice(CPageCanvas& page, std::unique_ptr<CPageCanvas>& next, const CScanSettings& scan, int variant,
    const CInvoiceOptions& options)
{
    const CInvoiceData& data = Companies[variant % 3];
    const std::string number = numbered("INV-", 20260 + variant * 37);
    const std::string date = std::to_string(3 + variant % 25) + " March 2026";

    page.Picture(TObj::CRect(150, 140, 520, 440));
    page.Text(600, 240, data.Company, Sans, 18, true, "CompanyName");
    page.Text(600, 320, data.Street, Sans, 10, false, "CompanyAddress");
    page.Text(600, 375, data.City, Sans, 10, false, "CompanyAddress");
    // Titles of more than eight characters are set at 18 points instead of 24, since the inverted
    // band does not grow with the text.
    page.InvertedText(TObj::CRect(options.TitleLeft, 150, 2330, 300), options.Title, Sans, options.Title.size() > 8 ? 18 : 24);
    page.Rule(150, 500, 2180, false, 6);

    struct CArrangement { int BillTo, Labels, Values, Top, Table, Codes; };
    static const CArrangement arrangements[] = {
        {150, 1500, 1900, 640, 1050, 2750},
        {1500, 150, 560, 660, 1150, 2800},
        {150, 1400, 1850, 620, 1000, 2700},
    };
    // An arrangement out of range falls back to the nearest one, so 7 is laid out as 2.
    const CArrangement& at = arrangements[std::clamp(options.Arrangement, 0, 2)];
    page.Text(at.BillTo, 640, "Bill to:", Sans, 10, true);
    page.Text(at.BillTo, 720, data.Customer, Serif, 12, false, "CustomerName");
    page.Text(at.BillTo, 790, data.CustomerStreet, Serif, 12, false, "CustomerAddress");
    page.Text(at.BillTo, 860, data.CustomerCity, Serif, 12, false, "CustomerAddress");

    const int labels = at.Labels, values = at.Values;
    page.Text(labels, at.Top, "Invoice No:", Sans, 11, true);
    page.Text(values, at.Top, number, Sans, 11, false, "InvoiceNumber");
    page.Text(labels, at.Top + 80, "Date:", Sans, 11, true);
    page.Text(values, at.Top + 80, date, Sans, 11, false, "InvoiceDate");
    page.Text(labels, at.Top + 160, "Customer ID:", Sans, 11, true);
    page.Text(values, at.Top + 160, numbered("C", 4711 + variant), Sans, 11, false, "CustomerId");

    // The table: a ruled grid (or bare columns), continued on a second page when it is long.
    const int count = options.Rows > 0 ? options.Rows : 5 + variant % 3;
    // Twelve plain items still leave room for the totals: from a table top of 1150 they end at
    // 2320, the total stands at 2430 and the lower check box ends at 2740, above the codes at
    // 2800. A count of 25 puts 21 items on the first page and 4 on the second.
    const int fitsWithTotals = 12, fitsOnFirst = 21;
    const int first = count <= fitsWithTotals ? count : std::min(count, fitsOnFirst);
    int bottom = itemTable(page, at.Table, 0, first, variant, options);
    if (first < count) {
        page.Text(150, 3110, "Continued on the next page", Sans, 10, false);
        footer(page);
        CScanSettings second = scan;
        // The second sheet keeps all the scan settings but the seed, so that its random effects
        // are not those of the first.
        second.Seed = scan.Seed + 1;
        next = std::make_unique<CPageCanvas>(A4Width, A4Height, second);
        // The repeated head carries no field names, so the truth labels the company name and
        // invoice number on the first page only.
        next->Text(150, 240, data.Company, Sans, 12, true);
        next->Text(1500, 240, "Invoice No:", Sans, 11, true);
        next->Text(1900, 240, number, Sans, 11, false);
        bottom = itemTable(*next, 400, first, count, variant, options);
    }
    // From here on everything goes to the final page, be it the first or the second.
    CPageCanvas& last = next ? *next : page;
    // Repeats the choice of items made in itemTable, and must stay in step with it or the printed
    // total no longer matches the amounts. Variant 0 with five items adds 7788 + 3870 + 4300 +
    // 17900 + 13900 = 47758, printed as "477.58".
    long total = 0;
    for (int i = 0; i < count; i++) {
        const CItem& item = Items[(variant * 3 + i) % 10];
        total += static_cast<long>(item.Quantity) * item.PriceCents;
    }
    if (options.NotesAfterTable)
        bottom = notesAfterTable(last, bottom, total);
    const int totals = bottom + 110;
    last.Text(1550, totals, "Total due:", Sans, 12, true);
    rightAligned(last, TableColumns[4] - 30, totals, money(total), Sans, 12, true, "Total");

    last.CheckBox(150, totals + 150, 60, true);
    last.Text(240, totals + 200, "Paid by bank transfer", Sans, 11);
    last.CheckBox(150, totals + 250, 60, false);
    last.Text(240, totals + 300, "Payment outstanding", Sans, 11);

    // The arrangement's height for the codes belongs to the first page's layout, so a second page
    // uses a fixed one.
    const int codes = next ? 2750 : at.Codes;
    last.LinearBarcode(150, codes, "CODE-128", number, 5, 180);
    // The prefix and the ten-digit number make twelve digits; the thirteenth of an EAN-13 is a
    // check digit that follows from them.
    last.LinearBarcode(1000, codes, "EAN-13", numbered("40", 1234567890 + variant), 5, 180);
    // Holds the same number and total as the print, so a decoded code can be compared with the
    // text on the page.
    last.QrCode(1950, codes - 50, "Invoice " + number + " total " + money(total), 10);

    footer(last, options.NotesAfterTable);
}

void footer(CPageCanvas& page, bool details)
{
    page.DashedRule(150, 3200, 2180, false, 3, 24, 12);
    page.Text(150, 3290,
        details ? "Please pay within 30 days. Bank details: Harbour Savings, account 0532013000, sort code 37-04-00."
                : "Please pay within 30 days. Bank: Harbour Savings, account 0532013000, sort code 37-04-00.",
        Serif, 9, false, "Footer");
}

const char* const LetterParagraphs[] = {
    "Thank you for your letter of the twelfth of February and for the samples you sent with it. We have looked at them "
    "carefully and are pleased to tell you that the quality of the paper meets the standard we need for our printed forms.",
    "Before we can place a larger order, we would like to agree on a few details. Our printing machines take sheets of "
    "a fixed width, and the reels you offered are slightly wider than we can use. Could your mill cut them to size before "
    "delivery, and would this change the price per tonne?",
    "We would also ask you to confirm the delivery times. Our busiest months are September and October, when schools and "
    "offices order most of their stationery. A delivery at the end of August would suit us best, so that the paper can "
    "rest in our store for two weeks before it is printed.",
    "Finally, we should be grateful if you could send us your general terms of sale and the name of the person who will "
    "look after our account. We look forward to hearing from you and hope that this will be the beginning of a long and "
    "friendly business relationship.",
};

void letter(CPageCanvas& page, int variant, const CLetterOptions& options = {})
{
    const CInvoiceData& data = Companies[variant % 3];
    page.Text(1500, 260, data.Company, Sans, 12, true, "Sender");
    page.Text(1500, 330, data.Street, Sans, 10, false, "Sender");
    page.Text(1500, 385, data.City, Sans, 10, false, "Sender");
    // A RuleTop of zero or less means no rule under the sender.
    if (options.RuleTop > 0)
        page.Rule(150, options.RuleTop, 2180, false, 4);
    if (options.FooterRule) {
        page.Rule(150, 3200, 2180, false, 4);
        page.Text(150, 3290, data.Company, Sans, 9);
    }
    page.Text(200, 620, data.Customer, Serif, 12, false, "Recipient");
    page.Text(200, 690, data.CustomerStreet, Serif, 12, false, "Recipient");
    page.Text(200, 760, data.CustomerCity, Serif, 12, false, "Recipient");
    page.Text(1700, 900, std::to_string(10 + variant % 18) + " March 2026", Serif, 12, false, "Date");
    page.Text(200, 1050, "Dear Sir or Madam,", Serif, 12);

    const int left = 200, right = 2280, lineHeight = 72;
    int baseline = 1170;
    for (const char* paragraph : LetterParagraphs) {
        std::istringstream words(paragraph);
        std::string line, word;
        // Fills lines greedily: a word joins the line while the result measures at most 2080 dots,
        // otherwise the line is printed and the word starts the next. The check for an empty line
        // lets a single word wider than that stand alone instead of printing an empty line first.
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (page.TextWidth(longer, Serif, 12) > right - left && !line.empty()) {
                page.Text(left, baseline, line, Serif, 12, false, "Body");
                baseline += lineHeight;
                line = word;
            } else {
                line = longer;
            }
        }
        // The loop prints a line only when the next word overflows it, so the paragraph's last
        // line is still waiting here.
        if (!line.empty())
            page.Text(left, baseline, line, Serif, 12, false, "Body");
        baseline += lineHeight + 40;
    }
    // Placed from where the body ended, so the closing moves with the measured widths of the font.
    page.Text(200, baseline + 60, "Yours faithfully,", Serif, 12);
    page.Text(200, baseline + 260, "Margaret Holloway", Serif, 12, false, "Signature");
    page.Text(200, baseline + 330, "Purchasing Manager", Serif, 11, false, "Signature");
}

} // namespace

namespace {

CSamplePage scanned(CPageCanvas& page, const CScanSettings& scan)
{
    CSamplePage sample;
    sample.Image = page.Scan();
    // Only the resolution is read from `scan`; the canvas already has its own settings. That is
    // why a second page, built with a different seed, can be passed with the first page's
    // settings.
    sample.Resolution = scan.Resolution;
    sample.Truth = page.Truth();
    return sample;
}

} // namespace

CSamplePage MakeSamplePage(TSampleKind kind, const CScanSettings& scan, int variant)
{
    CPageCanvas page(A4Width, A4Height, scan);
    std::unique_ptr<CPageCanvas> next;
    if (kind == TSampleKind::Invoice)
        invoice(page, next, scan, variant, {});
    else
        letter(page, variant);
    // Returns the first page alone; a continuation canvas would be dropped with `next`.
    // MakeInvoicePages is the way to get both.
    return scanned(page, scan);
}

CSamplePage MakeLetterPage(const CScanSettings& scan, int variant, const CLetterOptions& options)
{
    CPageCanvas page(A4Width, A4Height, scan);
    letter(page, variant, options);
    return scanned(page, scan);
}

std::vector<CSamplePage> MakeInvoicePages(const CScanSettings& scan, int variant, const CInvoiceOptions& options)
{
    CPageCanvas page(A4Width, A4Height, scan);
    std::unique_ptr<CPageCanvas> next;
    invoice(page, next, scan, variant, options);
    std::vector<CSamplePage> pages;
    pages.push_back(scanned(page, scan));
    // The result has one or two pages, in reading order, each with its own truth.
    if (next)
        pages.push_back(scanned(*next, scan));
    return pages;
}

std::string TruthToText(const std::vector<CTruthItem>& truth)
{
    std::ostringstream out;
    out << "kind\tfield\tsymbology\tleft\ttop\tright\tbottom\tupright_left\tupright_top\tupright_right\tupright_bottom\ttext\n";
    for (const CTruthItem& item : truth) {
        // Rules are told apart by direction, with "-v" or "-h" after the kind. The text is written
        // unescaped and comes last, so a tab in it shifts no other column, but a line break would
        // split the row.
        out << ItemKindName(item.Kind) << (item.Kind == TItemKind::Separator ? (item.Vertical ? "-v" : "-h") : "") << '\t'
            << item.Field << '\t' << item.Symbology << '\t' << item.Box.left << '\t' << item.Box.top << '\t' << item.Box.right
            << '\t' << item.Box.bottom << '\t' << item.UprightBox.left << '\t' << item.UprightBox.top << '\t'
            << item.UprightBox.right << '\t' << item.UprightBox.bottom << '\t' << item.Text << '\n';
    }
    return out.str();
}

// Gives other files the format used on the invoices, as money() itself is visible only in this
// one.
std::string MoneyText(long cents)
{
    return money(cents);
}

} // namespace PageGen
