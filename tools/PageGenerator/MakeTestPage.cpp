// Writes a sample page image (PNG with its resolution) and its ground truth beside it.
//
//   MakeTestPage [--kind invoice|letter|form|styled|boxed|barcodes|receipt|office] [--class NAME] [--dpi N] [--skew DEGREES]
//                [--noise 0..1] [--grey] [--colour] [--seed N] [--variant N] <output.png>
// The truth goes to <output>.tsv: one line per printed word, rule, picture, inverted band, check
// box and barcode, with its box in dots of 1/300 inch. --class makes a page of one of the
// document classes for classifying ("Invoice", "CreditNote", ... see ClassPages.h), whose
// variant also sets its skew and noise. "receipt" (a worn till receipt, JPEG) and "office" (a
// coarse scan of an invoice or letter) take their scan from the variant alone; a receipt's file
// states the resolution its variant gives it.
#include <leptonica/allheaders.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "ClassPages.h"
#include "FieldPages.h"
#include "FormPages.h"
#include "ReceiptPages.h"
#include "SamplePages.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: MakeTestPage [--kind invoice|letter|form|styled|boxed|barcodes|receipt|office] [--class NAME] [--dpi N] [--skew DEGREES] "
                         "[--noise 0..1] [--grey] [--colour] "
                         "[--seed N] [--variant N] <output.png>\n");
    return 2;
}

bool writePng(const Image::CBitmap& bitmap, int resolution, const std::string& path)
{
    PIX* pix = pixCreate(bitmap.Width(), bitmap.Height(), bitmap.BitsPerPixel() == 24 ? 32 : bitmap.BitsPerPixel());
    if (!pix)
        return false;
    for (int y = 0; y < bitmap.Height(); y++) {
        l_uint32* line = pixGetData(pix) + static_cast<size_t>(y) * pixGetWpl(pix);
        const uint8_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); x++) {
            if (bitmap.BitsPerPixel() == 1) {
                if (row[x >> 3] & (0x80 >> (x & 7)))
                    SET_DATA_BIT(line, x);
            } else if (bitmap.BitsPerPixel() == 24) {
                composeRGBPixel(row[3 * x], row[3 * x + 1], row[3 * x + 2], line + x);
            } else {
                SET_DATA_BYTE(line, x, row[x]);
            }
        }
    }
    pixSetResolution(pix, resolution, resolution);
    const bool written = pixWrite(path.c_str(), pix, IFF_PNG) == 0;
    pixDestroy(&pix);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    PageGen::CScanSettings scan;
    PageGen::TSampleKind kind = PageGen::TSampleKind::Invoice;
    bool form = false;
    std::string fieldKind;
    int classKind = -1;
    int variant = 0;
    std::string output;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--kind" && hasValue) {
            const std::string value = argv[++i];
            if (value == "invoice")
                kind = PageGen::TSampleKind::Invoice;
            else if (value == "letter")
                kind = PageGen::TSampleKind::Letter;
            else if (value == "form")
                form = true;
            else if (value == "styled" || value == "boxed" || value == "barcodes" || value == "receipt" || value == "office")
                fieldKind = value;
            else
                return usage();
        } else if (arg == "--class" && hasValue) {
            const std::string value = argv[++i];
            for (int k = 0; k < PageGen::ClassPageKinds; k++)
                if (value == PageGen::ClassPageName(k))
                    classKind = k;
            if (classKind < 0)
                return usage();
        } else if (arg == "--dpi" && hasValue) {
            scan.Resolution = std::atoi(argv[++i]);
        } else if (arg == "--skew" && hasValue) {
            scan.Skew = std::atof(argv[++i]);
        } else if (arg == "--noise" && hasValue) {
            scan.Noise = std::atof(argv[++i]);
        } else if (arg == "--grey") {
            scan.BlackWhite = false;
        } else if (arg == "--colour") {
            scan.BlackWhite = false;
            scan.Colour = true;
        } else if (arg == "--seed" && hasValue) {
            scan.Seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--variant" && hasValue) {
            variant = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (output.empty() || scan.Resolution < 50 || scan.Resolution > 1200)
        return usage();
    try {
        PageGen::CReceiptPage receipt;
        if (fieldKind == "receipt")
            receipt = PageGen::MakeReceiptPage(variant);
        const PageGen::CSamplePage page = fieldKind == "receipt" ? receipt.Page
            : fieldKind == "office"     ? PageGen::MakeCoarseOfficePage(variant)
            : classKind >= 0 ? PageGen::MakeClassPage(classKind, variant, scan.Resolution)
            : fieldKind == "styled"   ? PageGen::MakeStyledInvoicePage(scan, variant).Page
            : fieldKind == "boxed"    ? PageGen::MakeBoxedFormPage(scan, variant).Page
            : fieldKind == "barcodes" ? PageGen::MakeBarcodeSheetPage(scan, variant, true)
            : form                    ? PageGen::MakeFormPage(scan, variant)
                                      : PageGen::MakeSamplePage(kind, scan, variant);
        if (!writePng(*page.Image, fieldKind == "receipt" ? receipt.FileResolution : page.Resolution, output)) {
            std::fprintf(stderr, "MakeTestPage: cannot write %s\n", output.c_str());
            return 1;
        }
        std::ofstream truth(output + ".tsv");
        truth << PageGen::TruthToText(page.Truth);
        if (!truth) {
            std::fprintf(stderr, "MakeTestPage: cannot write %s.tsv\n", output.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "MakeTestPage: %s\n", error.what());
        return 1;
    }
    return 0;
}
