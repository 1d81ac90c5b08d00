#include "SamplePages.h"

#include <cstdio>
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
    page.Text(right - page.TextWidth(text, font, points, bold), baseline, text, font, points, bold, field);
}

void invoice(CPageCanvas& page, int variant)
{
    const CInvoiceData& data = Companies[variant % 3];
    const std::string number = numbered("INV-", 20260 + variant * 37);
    const std::string date = std::to_string(3 + variant % 25) + " March 2026";

    page.Picture(TObj::CRect(150, 140, 520, 440));
    page.Text(600, 240, data.Company, Sans, 18, true, "CompanyName");
    page.Text(600, 320, data.Street, Sans, 10, false, "CompanyAddress");
    page.Text(600, 375, data.City, Sans, 10, false, "CompanyAddress");
    page.InvertedText(TObj::CRect(1650, 150, 2330, 300), "INVOICE", Sans, 24);
    page.Rule(150, 500, 2180, false, 6);

    page.Text(150, 640, "Bill to:", Sans, 10, true);
    page.Text(150, 720, data.Customer, Serif, 12, false, "CustomerName");
    page.Text(150, 790, data.CustomerStreet, Serif, 12, false, "CustomerAddress");
    page.Text(150, 860, data.CustomerCity, Serif, 12, false, "CustomerAddress");

    const int labels = 1500, values = 1900;
    page.Text(labels, 640, "Invoice No:", Sans, 11, true);
    page.Text(values, 640, number, Sans, 11, false, "InvoiceNumber");
    page.Text(labels, 720, "Date:", Sans, 11, true);
    page.Text(values, 720, date, Sans, 11, false, "InvoiceDate");
    page.Text(labels, 800, "Customer ID:", Sans, 11, true);
    page.Text(values, 800, numbered("C", 4711 + variant), Sans, 11, false, "CustomerId");

    // The table: a ruled grid.
    const int columns[] = {150, 1250, 1550, 1950, 2330};
    const int top = 1050, row = 90;
    const int count = 5 + variant % 3;
    const int bottom = top + row * (count + 1);
    page.Rule(columns[0], top, columns[4] - columns[0], false, 5);
    page.Rule(columns[0], top + row, columns[4] - columns[0], false, 4);
    page.Rule(columns[0], bottom, columns[4] - columns[0], false, 5);
    for (int c = 0; c < 5; c++)
        page.Rule(columns[c] - (c == 4 ? 4 : 0), top, bottom - top + 5, true, 4);
    const char* headers[] = {"Description", "Quantity", "Unit Price", "Amount"};
    page.Text(columns[0] + 30, top + 62, headers[0], Sans, 11, true);
    for (int c = 1; c < 4; c++)
        rightAligned(page, columns[c + 1] - 30, top + 62, headers[c], Sans, 11, true, {});
    long total = 0;
    for (int i = 0; i < count; i++) {
        const CItem& item = Items[(variant * 3 + i) % 10];
        const int baseline = top + row * (i + 1) + 62;
        const long amount = static_cast<long>(item.Quantity) * item.PriceCents;
        total += amount;
        page.Text(columns[0] + 30, baseline, item.Description, Serif, 11, false, "ItemDescription");
        rightAligned(page, columns[2] - 30, baseline, std::to_string(item.Quantity), Serif, 11, false, "ItemQuantity");
        rightAligned(page, columns[3] - 30, baseline, money(item.PriceCents), Serif, 11, false, "ItemPrice");
        rightAligned(page, columns[4] - 30, baseline, money(amount), Serif, 11, false, "ItemAmount");
    }
    const int totals = bottom + 110;
    page.Text(1550, totals, "Total due:", Sans, 12, true);
    rightAligned(page, columns[4] - 30, totals, money(total), Sans, 12, true, "Total");

    page.CheckBox(150, totals + 150, 60, true);
    page.Text(240, totals + 200, "Paid by bank transfer", Sans, 11);
    page.CheckBox(150, totals + 250, 60, false);
    page.Text(240, totals + 300, "Payment outstanding", Sans, 11);

    page.LinearBarcode(150, 2750, "CODE-128", number, 5, 180);
    page.LinearBarcode(1000, 2750, "EAN-13", numbered("40", 1234567890 + variant), 5, 180);
    page.QrCode(1950, 2700, "Invoice " + number + " total " + money(total), 10);

    page.DashedRule(150, 3200, 2180, false, 3, 24, 12);
    page.Text(150, 3290, "Please pay within 30 days. Bank: Harbour Savings, account 0532013000, sort code 37-04-00.", Serif, 9,
        false, "Footer");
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

void letter(CPageCanvas& page, int variant)
{
    const CInvoiceData& data = Companies[variant % 3];
    page.Text(1500, 260, data.Company, Sans, 12, true, "Sender");
    page.Text(1500, 330, data.Street, Sans, 10, false, "Sender");
    page.Text(1500, 385, data.City, Sans, 10, false, "Sender");
    page.Rule(150, 440, 2180, false, 4);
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
        if (!line.empty())
            page.Text(left, baseline, line, Serif, 12, false, "Body");
        baseline += lineHeight + 40;
    }
    page.Text(200, baseline + 60, "Yours faithfully,", Serif, 12);
    page.Text(200, baseline + 260, "Margaret Holloway", Serif, 12, false, "Signature");
    page.Text(200, baseline + 330, "Purchasing Manager", Serif, 11, false, "Signature");
}

} // namespace

CSamplePage MakeSamplePage(TSampleKind kind, const CScanSettings& scan, int variant)
{
    CPageCanvas page(A4Width, A4Height, scan);
    if (kind == TSampleKind::Invoice)
        invoice(page, variant);
    else
        letter(page, variant);
    CSamplePage sample;
    sample.Image = page.Scan();
    sample.Resolution = scan.Resolution;
    sample.Truth = page.Truth();
    return sample;
}

std::string TruthToText(const std::vector<CTruthItem>& truth)
{
    std::ostringstream out;
    out << "kind\tfield\tsymbology\tleft\ttop\tright\tbottom\tupright_left\tupright_top\tupright_right\tupright_bottom\ttext\n";
    for (const CTruthItem& item : truth) {
        out << ItemKindName(item.Kind) << (item.Kind == TItemKind::Separator ? (item.Vertical ? "-v" : "-h") : "") << '\t'
            << item.Field << '\t' << item.Symbology << '\t' << item.Box.left << '\t' << item.Box.top << '\t' << item.Box.right
            << '\t' << item.Box.bottom << '\t' << item.UprightBox.left << '\t' << item.UprightBox.top << '\t'
            << item.UprightBox.right << '\t' << item.UprightBox.bottom << '\t' << item.Text << '\n';
    }
    return out.str();
}

} // namespace PageGen
