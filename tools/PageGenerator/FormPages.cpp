/*
 * Draws one form page on a canvas, scans it and returns image, resolution and truth. Reference
 * values are computed from the variant, while signer and branches are picked from fixed lists by
 * remainder, so the variant must not be negative. The options set only the number of addresses and
 * the place of the barcode; everything else stays where it is.
 */
#include "FormPages.h"

#include <string>

namespace PageGen {

namespace {

const char* const Sans = "Liberation Sans";
const char* const Serif = "Liberation Serif";

struct CBranch {
    const char* Name;
    const char* Street;
    const char* City;
};

const CBranch Branches[] = {
    {"Harbour Office", "Quay Street 14", "Bristol BS1 4DB"},
    {"Northern Depot", "Mill Road 221", "Leeds LS9 8AB"},
    {"City Showroom", "Fleet Lane 7", "London EC4A 2DQ"},
    {"Canal Warehouse", "Wharf Side 90", "Birmingham B1 2JR"},
    {"Eastern Store", "Market Row 3", "Norwich NR2 1ND"},
    {"Riverside Works", "Ferry Walk 58", "Cardiff CF10 5BZ"},
    {"Hill Street Shop", "Hill Street 402", "Sheffield S1 2GH"},
    {"Station Kiosk", "Platform Way 1", "York YO24 1AB"},
};

} // namespace

CSamplePage MakeFormPage(const CScanSettings& scan, int variant, const CFormOptions& options)
{
    CPageCanvas page(A4Width, A4Height, scan);
    page.Picture(TObj::CRect(150, 140, 520, 440));
    page.Text(600, 260, "Harbour Savings Trading", Sans, 18, true);
    page.InvertedText(TObj::CRect(1650, 150, 2330, 300), "BRANCH LIST", Sans, 20);
    page.Rule(150, 500, 2180, false, 6);

    // A value on each side of its label.
    page.Text(150, 660, "Order No:", Sans, 11, true);
    // Variant 2 gives ORD-55236. The barcode's `order` below repeats this formula, and both must
    // change together for the barcode to match the printed number.
    page.Text(520, 660, "ORD-" + std::to_string(55210 + variant * 13), Sans, 11, false, "OrderNumber");
    const std::string deposit = MoneyText(125000 + variant * 4711);
    const int depositRight = 1850;
    // Ends at `depositRight` however long the amount is, which keeps the gap of 40 to its label.
    page.Text(depositRight - page.TextWidth(deposit, Sans, 11), 660, deposit, Sans, 11, false, "Deposit");
    page.Text(depositRight + 40, 660, "Deposit paid", Sans, 11, true);
    page.Text(150, 860, "Customer reference", Sans, 11, true);
    page.Text(150, 940, "CR-" + std::to_string(88410 + variant), Serif, 12, false, "CustomerReference");
    const char* const signers[] = {"Jane Whitfield", "Arthur Pennington", "Mary Oduya"};
    page.Text(1500, 880, signers[variant % 3], Serif, 12, false, "SignedBy");
    page.Rule(1500, 905, 620, false, 3);
    page.Text(1500, 965, "Authorised signature", Sans, 10, true);

    // Branch addresses, two to a row.
    page.Text(150, 1250, "Our branches", Sans, 14, true);
    // Up to ten addresses end above the barcode at the bottom: the fifth row starts at 2740, a
    // sixth would start at 3070 and run into it.
    const int count = options.Addresses > 0 ? options.Addresses : 3 + variant % 4;
    for (int i = 0; i < count; i++) {
        // Wraps round the eight branches: variant 5 lists four, entries 5, 6, 7 and 0. More than
        // eight addresses would repeat some.
        const CBranch& b = Branches[(variant + i) % 8];
        const int x = i % 2 ? 1300 : 150, y = 1420 + (i / 2) * 330;
        const std::string field = "Address" + std::to_string(i + 1);
        // The three lines share one field name, so the truth ties them to the same address.
        page.Text(x, y, b.Name, Serif, 12, true, field);
        page.Text(x, y + 70, b.Street, Serif, 12, false, field);
        page.Text(x, y + 140, b.City, Serif, 12, false, field);
    }
    const std::string order = "ORD-" + std::to_string(55210 + variant * 13);
    if (options.Barcode == 1)
        page.LinearBarcode(1650, 340, "CODE-128", order, 4, 110, false);
    else if (options.Barcode == 2)
        page.LinearBarcode(150, 3000, "CODE-128", order, 4, 110, false);
    page.Text(150, 3290, "Registered office: Quay Street 14, Bristol. All branches open Monday to Saturday.", Serif, 9);

    CSamplePage sample;
    sample.Image = page.Scan();
    sample.Resolution = scan.Resolution;
    sample.Truth = page.Truth();
    return sample;
}

} // namespace PageGen
