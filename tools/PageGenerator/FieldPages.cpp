/*
 * Draws the pages for field search and for barcode reading, and records what should be read from
 * them. The field page builders print each value under a field name and store its normalised form
 * in `Values` under the same name, so the two names must change together. Layout, fonts, inks and
 * data follow from the variant alone, by remainders or through `mixed`, so a page can be made
 * again exactly. Variants must not be negative, because the remainders index arrays. Each builder
 * draws everything first and ends with `scannedPage`, which takes the image and the truth from the
 * canvas.
 */
#include "FieldPages.h"

#include <cstdio>

namespace PageGen {

namespace {

const char* const Sans = "Liberation Sans";
const char* const Serif = "Liberation Serif";

struct CColour {
    double Red, Green, Blue;
};

// Inks lighter than mid-grey to the eye: greys and colours as modern documents print labels.
const CColour LightInks[] = {
    {0.60, 0.60, 0.60}, {0.68, 0.68, 0.68}, {0.95, 0.55, 0.20}, {0.35, 0.72, 0.65},
    {0.45, 0.70, 0.95}, {0.72, 0.72, 0.72}, {0.90, 0.45, 0.55}, {0.55, 0.75, 0.35},
};

// `cents` with `group` between thousands and `decimal` before the cents.
std::string grouped(long cents, char group, char decimal)
{
    // Whole units only; the cents are added after the loop. The sign is not handled, so `cents`
    // must not be negative.
    const std::string digits = std::to_string(cents / 100);
    std::string text;
    for (size_t i = 0; i < digits.size(); i++) {
        // A separator goes in where the number of digits still to come is a multiple of three, but
        // not before the first digit. For "1234567" that is at i = 1 (six left) and i = 4 (three
        // left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text.push_back(group);
        text.push_back(digits[i]);
    }
    char rest[8];
    std::snprintf(rest, sizeof rest, "%c%02d", decimal, static_cast<int>(cents % 100));
    return text + rest;
}

// How an amount is printed: the currency before or after, and the separators.
struct CMoneyStyle {
    const char* Before;
    const char* After;
    char Group, Decimal;
};
const CMoneyStyle MoneyStyles[] = {
    {"", " EUR", ',', '.'}, {"$", "", ',', '.'}, {"", " \u20AC", '.', ','}, {"USD ", "", ',', '.'},
    {"\u20AC ", "", '.', ','}, {"", " USD", ',', '.'}, {"EUR ", "", ',', '.'}, {"$ ", "", ',', '.'},
};

// The third style turns 123456 into "1.234,56" followed by a space and the euro sign.
std::string moneyIn(const CMoneyStyle& style, long cents)
{
    return style.Before + grouped(cents, style.Group, style.Decimal) + style.After;
}

// The form kept in `Values`, whatever style the page prints: 123456 becomes "1234.56".
std::string normalisedAmount(long cents)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", cents / 100, cents % 100);
    return text;
}

std::string isoDate(int year, int month, int day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

const char* const Months[] = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December"};

// Numbers that look random but come again for the same variant.
long mixed(int variant, long salt)
{
    // The salt tells the draws of one page apart: two draws with the same salt and variant give
    // the same number, so a new value on a page needs a salt not yet used there.
    uint64_t z = static_cast<uint64_t>(variant) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(salt);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Cut to 31 bits, so the result is never negative, even where long has 32 bits, and a
    // remainder of it can serve as an offset or index.
    return static_cast<long>((z ^ (z >> 31)) & 0x7FFFFFFF);
}

// Pass the settings the canvas was built with, since the resolution is copied from them and not
// asked of the canvas.
CSamplePage scannedPage(CPageCanvas& canvas, const CScanSettings& scan)
{
    CSamplePage page;
    page.Image = canvas.Scan();
    page.Resolution = scan.Resolution;
    page.Truth = canvas.Truth();
    return page;
}

} // namespace

CScanSettings FieldPageScan(int variant, bool allowBlackWhite)
{
    CScanSettings scan;
    scan.Resolution = variant % 2 ? 200 : 300;
    // Steps of 0.1 from -2.0 to 2.0. As 41 is prime, 41 variants in a row meet every step once;
    // variant 1 gives 37 - 20 = 17, hence 1.7.
    scan.Skew = ((variant * 37) % 41 - 20) / 10.0;
    scan.Noise = 0.2 + (variant * 13 % 5) * 0.1;
    scan.Seed = 1000 + static_cast<uint64_t>(variant);
    // Halving first keeps the mode for two variants in a row, so each mode meets both resolutions:
    // 0 and 1 are grey, 2 and 3 colour, 4 and 5 black and white, then the cycle of six starts
    // again.
    const int mode = (variant / 2) % 3;
    // Without `allowBlackWhite` the third mode sets neither flag, which leaves those pages grey.
    scan.BlackWhite = allowBlackWhite && mode == 2;
    scan.Colour = mode == 1;
    return scan;
}

CFieldPage MakeStyledInvoicePage(const CScanSettings& scan, int variant)
{
    CPageCanvas page(A4Width, A4Height, scan);
    CFieldPage result;
    // The offset of 3 in the next line makes label and title take different entries on every
    // variant.
    const CColour& label = LightInks[variant % 8];
    const CColour& title = LightInks[(variant + 3) % 8];
    const CMoneyStyle& money = MoneyStyles[variant % 8];
    const char* const font = variant % 2 ? Sans : Serif;

    page.Text(150, 260, variant % 3 == 0 ? "Lumen Travel Services" : variant % 3 == 1 ? "Quayside Hotels Group" : "Orbit Freight Ltd",
        Sans, 18, true);
    page.Text(150, 330, "Harbour Road 17, Bristol BS1 4QA", Sans, 10);
    page.Ink(title.Red, title.Green, title.Blue);
    // The title's last word is the field ("Invoice" in any case, a word before it or not).
    const char* const before[] = {"", "Tax ", "Booking "};
    const double titlePoints = 26 + variant % 3 * 2;
    const int titleLeft = 2330 - page.TextWidth(std::string(before[variant % 3]) + "Invoice", Sans, titlePoints, true);
    page.Text(titleLeft, 280, before[variant % 3], Sans, titlePoints, true);
    // The title is printed in two pieces so that just its last word carries the field; the width
    // of the first piece, measured in the same font, size and weight, places the second.
    const int titleX = titleLeft + page.TextWidth(before[variant % 3], Sans, titlePoints, true);
    const std::string titleWord = variant % 3 == 0 ? "INVOICE" : "Invoice";
    page.Text(titleX, 280, titleWord, Sans, titlePoints, true, "Title");
    result.Values["Title"] = titleWord;
    // The ink stays set for whatever is drawn next, so each light passage ends by going back to
    // black.
    page.Ink(0, 0, 0);

    // The number block: light labels, black values.
    const int labels = 1500 + variant % 4 * 20, values = 1920 + variant % 3 * 15, top = 520 + variant % 5 * 10;
    // Adding 10000 to a remainder below 90000 gives exactly five digits, without leading zeros.
    const std::string booking = "BK-" + std::to_string(10000 + mixed(variant, 1) % 90000);
    // Days stop at 28, so every month can take them and no date is impossible.
    const int day = 1 + static_cast<int>(mixed(variant, 2) % 28), month = 1 + static_cast<int>(mixed(variant, 3) % 12);
    // Odd variants print "5 March 2026", even ones "05.03.2026"; `Values` holds "2026-03-05" for
    // both.
    const std::string date = variant % 2 ? std::to_string(day) + " " + Months[month - 1] + " 2026"
                                         : (day < 10 ? "0" : "") + std::to_string(day) + "." + (month < 10 ? "0" : "") +
            std::to_string(month) + ".2026";
    page.Ink(label.Red, label.Green, label.Blue);
    page.Text(labels, top, "Booking ID", Sans, 11, variant % 2 == 0, "BookingLabel");
    page.Text(labels, top + 80, "Date:", Sans, 11, variant % 2 == 0, "DateLabel");
    page.Ink(0, 0, 0);
    page.Text(values, top, booking, font, 11, false, "BookingId");
    page.Text(values, top + 80, date, font, 11, false, "InvoiceDate");
    result.Values["BookingLabel"] = "Booking ID";
    result.Values["DateLabel"] = "Date:";
    result.Values["BookingId"] = booking;
    result.Values["InvoiceDate"] = isoDate(2026, month, day);

    page.Text(150, 560, "Billed to:", Sans, 10, true);
    page.Text(150, 640, "Meridian Office Supplies", Serif, 12);
    page.Text(150, 710, "Kingsway 230, London WC2B 6NH", Serif, 12);

    // Items over rows shaded every other time, headings in the light ink.
    const int tableTop = 1000, row = 90, rows = 4 + variant % 4;
    page.Ink(label.Red, label.Green, label.Blue);
    page.Text(180, tableTop + 60, "Description", Sans, 11, true);
    page.Text(1700, tableTop + 60, "Amount", Sans, 11, true);
    page.Ink(0, 0, 0);
    const char* const items[] = {"Room, two nights", "Airport transfer", "Conference package", "Breakfast buffet",
        "Meeting room hire", "Late check-out", "Parking, three days"};
    long subtotal = 0;
    for (int i = 0; i < rows; i++) {
        const int y = tableTop + row * (i + 1);
        // The band is laid down before the text of its row, which is then printed over it.
        if (i % 2 == 0)
            page.Shade(TObj::CRect(150, y, 2330, y + row), 0.86 + 0.02 * (variant % 4));
        // From 250.00 up to 900,249.99 on every third variant and up to 25,249.99 on the others.
        // Even seven of the largest amounts plus a fifth stay below the limit of a 32-bit long.
        const long cents = 25000 + mixed(variant, 10 + i) % (variant % 3 == 0 ? 90000000L : 2500000L);
        subtotal += cents;
        page.Text(180, y + 62, items[(variant + i) % 7], font, 11);
        const std::string amount = grouped(cents, money.Group, money.Decimal);
        // Right-aligned at 2300: the width must be measured with the font, size and weight used
        // for printing, or the column edge becomes ragged.
        page.Text(2300 - page.TextWidth(amount, font, 11), y + 62, amount, font, 11);
    }
    // The division drops fractions of a cent. The VAT line prints the same `subtotal / 5`, so the
    // three figures add up: 100003 gives 20000 and 120003 cents.
    const long total = subtotal + subtotal / 5;
    // Follows the row count, 150 below the last row: 1600 for four rows, 1870 for seven.
    const int totals = tableTop + row * (rows + 1) + 150;
    const std::string subtotalText = moneyIn(money, subtotal), totalText = moneyIn(money, total);
    page.Ink(label.Red, label.Green, label.Blue);
    page.Text(1400, totals, "Subtotal", Sans, 11, false, "SubtotalLabel");
    page.Text(1400, totals + 90, "VAT 20%", Sans, 11, false);
    page.Text(1400, totals + 200, "Grand Total", Sans, 13, true, "TotalLabel");
    page.Ink(0, 0, 0);
    page.Text(2300 - page.TextWidth(subtotalText, font, 11), totals, subtotalText, font, 11, false, "Subtotal");
    const std::string vat = moneyIn(money, subtotal / 5);
    page.Text(2300 - page.TextWidth(vat, font, 11), totals + 90, vat, font, 11);
    page.Text(2300 - page.TextWidth(totalText, font, 13, true), totals + 200, totalText, font, 13, true, "GrandTotal");
    result.Values["SubtotalLabel"] = "Subtotal";
    result.Values["TotalLabel"] = "Grand Total";
    result.Values["Subtotal"] = normalisedAmount(subtotal);
    result.Values["GrandTotal"] = normalisedAmount(total);

    page.Ink(label.Red, label.Green, label.Blue);
    page.Text(150, 3290, "Thank you for travelling with us. Questions: accounts@example.org", Sans, 9);
    page.Ink(0, 0, 0);
    result.Page = scannedPage(page, scan);
    return result;
}

CFieldPage MakeBoxedFormPage(const CScanSettings& scan, int variant)
{
    CPageCanvas page(A4Width, A4Height, scan);
    CFieldPage result;
    const char* const surnames[] = {"Whitfield", "Pennington", "Oduya", "Marchetti", "Kowalski", "Lindqvist", "Okafor", "Brennan"};
    const char* const firstNames[] = {"Jane", "Arthur", "Mary", "Luca", "Anna", "Erik", "Chidi", "Siobhan"};
    const char* const cities[] = {"Bristol", "Leeds", "Manchester", "Norwich", "Cardiff", "Sheffield", "York", "Chester"};
    const char* const labelFont = variant % 2 ? Sans : Serif;
    const double labelPoints = 10 + variant % 3;
    const int line = 2 + variant % 4;   // frame thickness
    const int left = 150 + variant % 5 * 10;

    page.Text(150, 260, "APPLICATION FOR MEMBERSHIP", Sans, 20, true);
    page.Text(150, 340, "Please write in capitals and keep inside the boxes.", Serif, 10);

    // Shared by the three helpers below, which capture it by reference and move it down one step
    // each, so the order of their calls is the order of the rows on the page.
    int y = 520 + variant % 4 * 10;
    const int rowStep = 170;
    // A label and a frame starting just right of it, with the value inside.
    auto framed = [&](const char* labelText, const std::string& value, const std::string& field, int width) {
        const int labelEnd = page.Text(left, y + 60, labelText, labelFont, labelPoints, true);
        // The frame starts from where the label ends, so it shifts with the label's font, size and
        // wording.
        const int frameLeft = labelEnd + 20 + variant % 3 * 10;
        page.Frame(TObj::CRect(frameLeft, y, frameLeft + width, y + 90), line);
        page.Text(frameLeft + 20 + line, y + 62, value, Serif, 12, false, field);
        result.Values[field] = value;
        y += rowStep;
    };
    // A label, and one box per character.
    auto comb = [&](const char* labelText, const std::string& value, const std::string& field) {
        const int labelEnd = page.Text(left, y + 60, labelText, labelFont, labelPoints, true);
        // The number of boxes is the string's size in bytes, so the value must be plain ASCII to
        // get one box per character.
        page.CombField(labelEnd + 30, y, 60 + variant % 3 * 5, 85, static_cast<int>(value.size()), value, Sans, 13, field);
        result.Values[field] = value;
        y += rowStep;
    };
    // A label, and the value on an underline its letters touch.
    auto underlined = [&](const char* labelText, const std::string& value, const std::string& field) {
        const int labelEnd = page.Text(left, y + 60, labelText, labelFont, labelPoints, true);
        const int start = labelEnd + 30;
        page.Text(start + 20, y + 62, value, Serif, 12, false, field);
        // One unit above the baseline of the value, which is what makes the letters touch the
        // line.
        page.Rule(start, y + 61, 900, false, line);
        result.Values[field] = value;
        y += rowStep;
    };
    // Surname, first name and city advance every one, two and three variants, so their
    // combinations change: variant 5 takes entries 5, 2 and 1.
    framed("Surname", surnames[variant % 8], "Surname", 900 + variant % 3 * 50);
    framed("First name", firstNames[(variant / 2) % 8], "FirstName", 800);
    std::string account;
    for (int i = 0; i < 10; i++)
        account.push_back(static_cast<char>('0' + mixed(variant, 20 + i) % 10));
    comb("Account number", account, "AccountNumber");
    std::string member;
    member.push_back(static_cast<char>('A' + mixed(variant, 31) % 26));
    member.push_back(static_cast<char>('A' + mixed(variant, 32) % 26));
    for (int i = 0; i < 5; i++)
        member.push_back(static_cast<char>('0' + mixed(variant, 40 + i) % 10));
    comb("Member code", member, "MemberCode");
    const int day = 1 + static_cast<int>(mixed(variant, 5) % 28), month = 1 + static_cast<int>(mixed(variant, 6) % 12);
    const int year = 1950 + static_cast<int>(mixed(variant, 7) % 50);
    char birth[16];
    std::snprintf(birth, sizeof birth, "%02d.%02d.%04d", day, month, year);
    framed("Date of birth", birth, "BirthDate", 500);
    // `framed` has just stored the date as printed, "05.03.1972"; this replaces it with
    // "1972-03-05" and so must come after that call.
    result.Values["BirthDate"] = isoDate(year, month, day);
    underlined("City", cities[(variant / 3) % 8], "City");
    const std::string phone = "+44 " + std::to_string(20 + mixed(variant, 8) % 70) + " " + std::to_string(1000 + mixed(variant, 9) % 9000) +
        " " + std::to_string(1000 + mixed(variant, 11) % 9000);
    underlined("Phone", phone, "Phone");

    page.Text(150, 3290, "Membership is renewed every year. We keep your details safe and never share them.", Serif, 9);
    result.Page = scannedPage(page, scan);
    return result;
}

CSamplePage MakeBarcodeSheetPage(const CScanSettings& scan, int variant, bool turned)
{
    CPageCanvas page(A4Width, A4Height, scan);
    page.Text(150, 260, "Shipping labels", Sans, 18, true);
    const std::string serial = std::to_string(100000 + mixed(variant, 1) % 900000);
    struct CSymbol {
        const char* Symbology;
        std::string Data;
    };
    // Data fits each symbology: EAN-13, EAN-8 and UPC-A get 12, 7 and 11 digits, one short of the
    // full code, whose last digit is the check digit. Interleaved 2 of 5 encodes digits in pairs,
    // so it gets an even count, ten. The ten-digit numbers stay below 1,900,000,000, which a
    // 32-bit long can hold.
    const CSymbol symbols[] = {
        {"CODE-128", "PKG-" + serial},
        {"CODE-39", "LOT" + serial},
        {"EAN-13", "40" + std::to_string(1000000000 + mixed(variant, 2) % 900000000)},
        {"EAN-8", std::to_string(1000000 + mixed(variant, 3) % 9000000)},
        {"UPC-A", "0" + std::to_string(1000000000 + mixed(variant, 4) % 900000000)},
        {"I2/5", serial + std::to_string(1000 + mixed(variant, 5) % 9000)},
        {"CODABAR", std::to_string(100000 + mixed(variant, 6) % 900000)},
        {"QR-Code", "https://example.org/track/" + serial},
    };
    // Two columns of four cells; each symbol's cell, module and height vary by the variant.
    for (int i = 0; i < 8; i++) {
        const CSymbol& s = symbols[i];
        // Shifts the symbols round the eight cells without two sharing one. Even cells are on the
        // left, odd ones on the right.
        const int cell = (i + variant) % 8;
        const int x = cell % 2 ? 1350 : 180, y = 450 + (cell / 2) * 700;
        // The same parity as the cell's, so the turned symbols all stand in the right column.
        const bool upright = turned && (i + variant) % 2 == 1;
        // A turned symbol runs down the page, where cells are 700 apart, so it takes the smallest
        // module; the others vary from 3 to 5.
        const int module = upright ? 3 : 3 + static_cast<int>(mixed(variant, 50 + i) % 3);
        page.Text(x, y - 30, std::string("Item ") + std::to_string(i + 1) + ": " + s.Symbology, Sans, 10);
        // Compared as a std::string, since two char pointers would compare addresses. The QR code
        // is not turned, even where `upright` is set.
        if (std::string(s.Symbology) == "QR-Code") {
            page.QrCode(x + 40, y + 20, s.Data, module + 4);
            continue;
        }
        const int height = 130 + static_cast<int>(mixed(variant, 60 + i) % 90);
        page.LinearBarcode(x + (upright ? 200 : 0), y + 20, s.Symbology, s.Data, module, height, i % 3 != 0, upright);
        // Beside a turned symbol, below one that is not.
        page.Text(x + (upright ? 500 : 0), y + (upright ? 200 : 380), "Handle with care, keep dry", Serif, 10);
    }
    page.Text(150, 3290, "Scan each label at the depot; damaged labels are reprinted at the counter.", Serif, 9);
    return scannedPage(page, scan);
}

} // namespace PageGen
