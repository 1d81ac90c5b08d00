/*
 * Builds two sorts of imperfect scan, each fixed by its variant number. A receipt is first
 * gathered as a list of rows, then drawn on a canvas whose height follows from that list, scanned,
 * worn by wear() and put through a JPEG. One generator seeded from the variant supplies item
 * quantities and prices, scan settings, wear and JPEG quality in that order, so an added or moved
 * draw changes everything after it. A coarse office page takes its settings from plain arithmetic
 * on the variant and shares only the JPEG round trip.
 */
#include "ReceiptPages.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace PageGen {

namespace {

struct CShop {
    const char* Name;
    const char* Street;
    const char* City;
};

const CShop Shops[] = {
    {"KEDAI RUNCIT SRI MAJU", "NO 12, JALAN MERANTI 3", "47100 PUCHONG"},
    {"GREEN LEAF BAKERY", "88 CHURCH STREET", "LEEDS LS2 7HY"},
    {"HARDWARE DEPOT SDN BHD", "LOT 1851-A, JALAN KPB 6", "43300 SERI KEMBANGAN"},
    {"CAFE ORCHID HOUSE", "21 JLN BUNGA KANTAN", "53000 KUALA LUMPUR"},
    {"QUICK MART 24H", "7 STATION ROAD", "YORK YO24 1AB"},
    {"TEO BOOKS & STATIONERY", "NO.53, JALAN BESAR", "45600 BATANG BERJUNTAI"},
    {"SUNRISE PHARMACY", "150 HIGH STREET", "NORWICH NR2 1ND"},
    {"RESTORAN NASI KANDAR", "13 JLN TASIK UTAMA 8", "57000 SG BESI"},
};

const char* const Items[] = {"MINERAL WATER 1.5L", "WHITE BREAD", "A4 PAPER 80G", "BALL PEN BLUE", "FRIED RICE", "ICED TEA",
    "SCREW 4X30MM", "PAINT BRUSH 2IN", "PANADOL 10S", "TISSUE BOX", "NOODLE SOUP", "COFFEE O", "BATTERY AA 4S",
    "NOTEBOOK B5", "CHICKEN RICE", "MILO ICE", "GLUE STICK", "HAND SOAP"};

const char* const Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string twoDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The sign is written apart because integer division drops it for small amounts: -2 / 100 is 0,
// yet a rounding of -2 cents must print as "-0.02".
std::string amount(long cents)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100, std::labs(cents) % 100);
    return text;
}

// The date as tills print it, in one of six ways.
std::string dateText(int style, int day, int month, int year)
{
    // Months is indexed with month - 1, so month must lie in 1..12. For 22 April 2019, style 1
    // gives "22-04-19" and style 4 gives "22 APR 2019".
    switch (style % 6) {
    case 0: return twoDigits(day) + "/" + twoDigits(month) + "/" + std::to_string(year);
    case 1: return twoDigits(day) + "-" + twoDigits(month) + "-" + twoDigits(year % 100);
    case 2: return twoDigits(day) + "-" + twoDigits(month) + "-" + std::to_string(year);
    case 3: return twoDigits(day) + "." + twoDigits(month) + "." + std::to_string(year);
    case 4: return std::to_string(day) + " " + Months[month - 1] + " " + std::to_string(year);
    default: return std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
    }
}

// One printed row: text on the left, an amount on the right, or a text centred.
struct CRow {
    // The field names stay empty here and are set afterwards on the few rows whose text the truth
    // must label. Right is not drawn when Centred is set, and Size multiplies the receipt's base
    // font size.
    CRow(std::string left, std::string right, bool bold = false, bool centred = false, double size = 1.0)
        : Left(std::move(left)), Right(std::move(right)), Bold(bold), Centred(centred), Size(size)
    {
    }
    std::string Left, Right;
    bool Bold, Centred;
    double Size;
    std::string LeftField, RightField;
};

TObj::CPtr<Image::CBitmap> bitmapOfPix(PIX* pix, bool colour)
{
    // The pix must be 32 bits deep for colour and 8 for grey. Leptonica packs pixels into 32-bit
    // words, so they are read through its own accessors; copying the bytes straight across would
    // swap them on little-endian machines. The caller still owns the pix.
    TObj::CPtr<Image::CBitmap> bitmap(new Image::CBitmap(pixGetWidth(pix), pixGetHeight(pix), colour ? 24 : 8));
    for (int y = 0; y < bitmap->Height(); y++) {
        const l_uint32* line = pixGetData(pix) + static_cast<size_t>(y) * pixGetWpl(pix);
        uint8_t* row = bitmap->Row(y);
        for (int x = 0; x < bitmap->Width(); x++)
            if (colour) {
                l_int32 r, g, b;
                extractRGBValues(line[x], &r, &g, &b);
                row[3 * x] = static_cast<uint8_t>(r);
                row[3 * x + 1] = static_cast<uint8_t>(g);
                row[3 * x + 2] = static_cast<uint8_t>(b);
            } else {
                row[x] = static_cast<uint8_t>(GET_DATA_BYTE(line, x));
            }
    }
    return bitmap;
}

// A grey or colour bitmap written as a JPEG of `quality` and read back: its blocks and ringing.
TObj::CPtr<Image::CBitmap> throughJpeg(const Image::CBitmap& bitmap, int quality)
{
    const bool colour = bitmap.BitsPerPixel() == 24;
    PIX* pix = pixCreate(bitmap.Width(), bitmap.Height(), colour ? 32 : 8);
    for (int y = 0; y < bitmap.Height(); y++) {
        l_uint32* line = pixGetData(pix) + static_cast<size_t>(y) * pixGetWpl(pix);
        const uint8_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); x++)
            if (colour)
                composeRGBPixel(row[3 * x], row[3 * x + 1], row[3 * x + 2], line + x);
            else
                SET_DATA_BYTE(line, x, row[x]);
    }
    l_uint8* bytes = nullptr;
    size_t size = 0;
    PIX* back = nullptr;
    if (pixWriteMemJpeg(&bytes, &size, pix, quality, 0) == 0)
        back = pixReadMemJpeg(bytes, size, 0, 1, nullptr, 0);
    // The buffer and the source pix are released before the check below, so a failed round trip
    // throws without leaking them.
    lept_free(bytes);
    pixDestroy(&pix);
    if (!back)
        throw std::runtime_error("the JPEG round trip failed");
    TObj::CPtr<Image::CBitmap> result = bitmapOfPix(back, colour);
    pixDestroy(&back);
    return result;
}

// Thermal print worn as receipts are: the ink greyish and fading towards one edge, unevenly down
// the strip; creases across it; a shadow along one side where the strip curled off the glass;
// the paper's own tint.
void wear(Image::CBitmap& bitmap, std::mt19937& random)
{
    // Works on raw mt19937 output, whose sequence the C++ standard fixes, while the results of the
    // standard distributions may differ between libraries. The same variant therefore draws the
    // same numbers everywhere.
    auto uniform = [&random](double low, double high) { return low + (high - low) * (random() % 10001) / 10000.0; };
    const int w = bitmap.Width(), h = bitmap.Height();
    const bool colour = bitmap.BitsPerPixel() == 24;
    const double paper[3] = {uniform(228, 248), 0, 0};
    // Red keeps the base level while green loses up to 6 and blue 4 to 16, which tints the paper
    // slightly yellow.
    const double warm[3] = {paper[0], paper[0] - uniform(0, 6), paper[0] - uniform(4, 16)};
    const double ink = uniform(25, 70);
    const double depth = uniform(0.3, 0.65);
    const int fadeEdge = static_cast<int>(random() % 3);   // right, left, bottom
    const double wave = uniform(80, 300), waveDepth = uniform(0.0, 0.2);
    const bool shadowLeft = random() % 2 == 0;
    const double shadow = uniform(0.0, 0.35);
    std::vector<int> creases;
    for (int i = static_cast<int>(random() % 3); i > 0; i--)
        creases.push_back(static_cast<int>(random() % static_cast<unsigned>(h)));
    for (int y = 0; y < h; y++) {
        uint8_t* row = bitmap.Row(y);
        double crease = 0;
        for (int c : creases) {
            const int d = y - c;
            // A crease is a dark line three rows thick, with a shade below it that weakens from
            // -8.75 at two rows to -1.25 at eight, and a light edge of +6 on the five rows above.
            // Creases that lie close together add up.
            crease += std::abs(d) <= 1 ? -30 : d > 1 && d < 9 ? -10.0 * (9 - d) / 8 : d < -1 && d > -7 ? 6 : 0;
        }
        for (int x = 0; x < w; x++) {
            const double across = fadeEdge == 0 ? double(x) / w : fadeEdge == 1 ? 1.0 - double(x) / w : double(y) / h;
            // The first 35 % of the way keeps full ink. With depth 0.5, a point at 0.675 has t =
            // 0.5 and loses about 18 % of its ink, and the far edge loses half, before the wave
            // down the strip takes its share.
            const double t = std::clamp((across - 0.35) / 0.65, 0.0, 1.0);
            const double strength = (1.0 - depth * std::pow(t, 1.5)) * (1.0 - waveDepth * (0.5 + 0.5 * std::sin(y / wave)));
            const double fromSide = (shadowLeft ? x : w - 1 - x) / (0.12 * w);
            // The shadow covers 12 % of the width and weakens with the square of the distance,
            // from its full strength at the very edge to nothing.
            const double light = 1.0 - (fromSide < 1.0 ? shadow * (1.0 - fromSide) * (1.0 - fromSide) : 0.0);
            for (int ch = 0; ch < (colour ? 3 : 1); ch++) {
                uint8_t& v = row[colour ? 3 * x + ch : x];
                const double base = colour ? warm[ch] : paper[0];
                const double darkness = (255.0 - v) / 255.0;
                // White input becomes the paper level and full-strength black becomes ink; values
                // between are mixed. With base 240, ink 40 and strength 0.5, black comes out as
                // 140. Crease and shadow act on paper and print alike, hence the clamp afterwards.
                const double out = (base - darkness * strength * (base - ink) + crease) * light;
                v = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(out)), 0, 255));
            }
        }
    }
}

} // namespace

CReceiptPage MakeReceiptPage(int variant)
{
    // The variant must not be negative, since its remainders index arrays below.
    std::mt19937 random(static_cast<uint32_t>(variant) * 2654435761u + 12345u);
    const CShop& shop = Shops[static_cast<size_t>(variant) % std::size(Shops)];
    const bool wide = variant % 3 != 1;
    const int widthDots = static_cast<int>((wide ? 80 : 58) * 300 / 25.4);
    const int columns = wide ? 40 : 30;
    const char* const fonts[] = {"DejaVu Sans Mono", "Liberation Mono", "DejaVu Sans Condensed"};
    const std::string font = fonts[(variant / 3) % 3];
    const int margin = static_cast<int>(4 * 300 / 25.4);
    // Fits `columns` characters between the margins, taking a character as 0.6 of the font size
    // wide. An 80 mm strip is 944 dots with margins of 47, so 850 dots for 40 characters give 8.5
    // points.
    const double points = (widthDots - 2 * margin) / 300.0 * 72.0 / columns / 0.6;

    std::vector<CRow> rows;
    rows.push_back({shop.Name, "", true, true, 1.25});
    rows.push_back({shop.Street, "", false, true});
    rows.push_back({shop.City, "", false, true});
    rows.push_back({"TEL: 0" + std::to_string(3 + variant % 6) + "-" + std::to_string(2100 + variant * 37 % 7900) + " " +
                        std::to_string(1000 + variant * 91 % 9000), "", false, true});
    if (variant % 2 == 0)
        rows.push_back({"GST ID: 00" + std::to_string(1000000 + variant * 7919 % 9000000), "", false, true});
    rows.push_back({variant % 4 == 0 ? "TAX INVOICE" : "RECEIPT", "", true, true});

    CReceiptPage result;
    // The day is 1, 8, 15 or 22, so it exists in every month. Variant 3 gives 22 April 2019,
    // printed in style 1 as "22-04-19".
    const int day = 1 + variant * 7 % 28, month = 1 + variant * 5 % 12, year = 2016 + variant % 9;
    result.Date = dateText(variant / 2, day, month, year);
    const std::string time = twoDigits(8 + variant % 13) + ":" + twoDigits(variant * 17 % 60);
    switch (variant % 3) {
    case 0: rows.push_back({"Date: " + result.Date, time}); break;
    case 1: rows.push_back({"DATE " + result.Date + " " + time, ""}); break;
    default: rows.push_back({result.Date + " " + time, "#" + std::to_string(100 + variant % 900)}); break;
    }
    // Must directly follow the switch, as it labels whichever date row was just added. The label
    // covers the whole left text, such as "Date: " and the time in some layouts, while result.Date
    // holds the date alone.
    rows.back().LeftField = "Date";
    rows.push_back({"INV NO: CS" + std::to_string(100000 + variant * 331 % 900000), ""});
    rows.push_back({"CASHIER: " + std::string(variant % 2 ? "AMIRAH" : "JOHN"), ""});

    const bool currency = variant % 5 == 2;
    auto money = [currency](long cents) { return (currency ? "RM" : "") + amount(cents); };
    long subtotal = 0;
    const int itemCount = 2 + variant % 6;
    for (int i = 0; i < itemCount; i++) {
        const int quantity = 1 + static_cast<int>(random() % 3);
        const long price = 50 + static_cast<long>(random() % 4000);
        subtotal += quantity * price;
        // A step of 7 through 18 names shares no factor with 18, so the at most seven items of one
        // receipt are all different.
        rows.push_back({Items[(static_cast<size_t>(variant) * 5 + static_cast<size_t>(i) * 7) % std::size(Items)], ""});
        rows.push_back({"  " + std::to_string(quantity) + " x " + amount(price), money(quantity * price)});
    }
    const bool taxed = variant % 4 != 3;
    // Rounds half a cent up: a subtotal of 1234 gives 7454 / 100 = 74.
    const long tax = taxed ? (subtotal * 6 + 50) / 100 : 0;
    const long total = subtotal + tax;
    // Rounds to the nearest five cents: 1307 becomes 1305 and prints a rounding of -0.02, 1308
    // becomes 1310.
    const long rounded = (total + 2) / 5 * 5;
    rows.push_back({"SUB TOTAL", money(subtotal)});
    if (taxed)
        rows.push_back({"GST 6%", money(tax)});
    if (variant % 3 != 2) {
        rows.push_back({"ROUNDING", money(rounded - total)});
        rows.push_back({"TOTAL", money(total), true});
        rows.push_back({"NET TOTAL", money(rounded), true});
    } else {
        rows.push_back({"TOTAL", money(total), true});
    }
    // The exact comparison leaves SUB TOTAL and NET TOTAL unlabelled, so the truth names one
    // total, the one before rounding. result.Total is that amount without the "RM" prefix the row
    // may carry.
    for (CRow& row : rows)
        if (row.Left == "TOTAL")
            row.RightField = "Total";
    result.Total = amount(total);
    // The next multiple of 10.00 strictly above the total. Rounding adds at most 2 cents, so the
    // change can reach zero (total 1999, rounded 2000) but never goes below it.
    const long cash = (total / 1000 + 1) * 1000;
    rows.push_back({"CASH", money(cash)});
    rows.push_back({"CHANGE", money(cash - (variant % 3 != 2 ? rounded : total))});
    rows.push_back({"THANK YOU, PLEASE COME AGAIN", "", false, true});

    const int lineHeight = static_cast<int>(points * 300 / 72 * 1.45);
    // Two spare lines cover the first baseline's offset and the taller step after the enlarged
    // shop name.
    const int heightDots = margin + static_cast<int>(rows.size() + 2) * lineHeight + margin;

    CScanSettings scan;
    scan.Resolution = 150 + static_cast<int>(random() % 51);
    scan.BlackWhite = false;
    scan.Colour = variant % 2 == 0;
    scan.Noise = 0.05 + (random() % 20) / 100.0;
    // The cast comes before the subtraction because the generator's values are unsigned and would
    // wrap below zero. The skew runs from -1.0 to 1.0 in tenths.
    scan.Skew = ((static_cast<int>(random() % 21)) - 10) / 10.0;
    scan.Seed = 50000 + static_cast<uint64_t>(variant);
    CPageCanvas page(widthDots, heightDots, scan);
    int y = margin + lineHeight;
    for (const CRow& row : rows) {
        const double size = points * row.Size;
        if (row.Centred) {
            const int width = page.TextWidth(row.Left, font, size, row.Bold);
            page.Text(std::max(margin, (widthDots - width) / 2), y, row.Left, font, size, row.Bold, row.LeftField);
        } else {
            page.Text(margin, y, row.Left, font, size, row.Bold, row.LeftField);
            if (!row.Right.empty())
                page.Text(widthDots - margin - page.TextWidth(row.Right, font, size, row.Bold), y, row.Right, font, size, row.Bold,
                    row.RightField);
        }
        y += static_cast<int>(lineHeight * (row.Size > 1 ? 1.3 : 1.0));
    }
    TObj::CPtr<Image::CBitmap> image = page.Scan();
    // Wear and JPEG change pixel values but not the image's size or layout, so the truth taken
    // from the canvas still fits the final image.
    wear(*image, random);
    result.Page.Image = throughJpeg(*image, 55 + static_cast<int>(random() % 31));
    result.Page.Resolution = scan.Resolution;
    result.Page.Truth = page.Truth();
    result.FileResolution = variant % 4 == 3 ? 72 : scan.Resolution;
    return result;
}

CSamplePage MakeCoarseOfficePage(int variant)
{
    CScanSettings scan;
    const int resolutions[] = {100, 120, 150};
    // The resolution changes with each variant, the mode with every third and the kind of page
    // with every second, so variants 0 to 17 cover all 18 combinations. Variant 4 is an invoice at
    // 120 dpi in colour.
    scan.Resolution = resolutions[variant % 3];
    const int mode = (variant / 3) % 3;
    scan.BlackWhite = mode == 2;
    scan.Colour = mode == 1;
    scan.Noise = 0.1 + (variant * 7 % 4) * 0.1;
    scan.Skew = ((variant * 29) % 21 - 10) / 10.0;
    scan.Seed = 70000 + static_cast<uint64_t>(variant);
    CSamplePage page = MakeSamplePage(variant % 2 ? TSampleKind::Letter : TSampleKind::Invoice, scan, variant);
    // throughJpeg reads a bitmap that is not 24 bits deep as one byte per pixel, so black and
    // white pages must stay out of it.
    if (!scan.BlackWhite)
        page.Image = throughJpeg(*page.Image, 60 + variant * 11 % 30);
    return page;
}

} // namespace PageGen
