// Not a timing: how many fields the analysis and the matcher find and read on generated pages
// of each kind, and how many barcodes the analysis reads of the printed symbols that a
// whole-page barcode pass reads (its partial reads, which no printed symbol holds, counted
// apart), and of all the printed ones.
//
//   eval_field_accuracy [--pages N] [--first VARIANT] [--only styled|boxed|invoice|barcodes] [--rules-off NAME,...]
//                       [--verbose] [--dump DIR]
//
// --rules-off turns rules of the analysis off by name (see AnalysisRules.h), so that what a rule
// does for the fields shows against a run without it.
// --dump writes each styled and boxed page as scanned to DIR (kind-variant.png).
//
// Kinds: "styled" invoices (light and coloured labels, shaded rows, amounts in thousands),
// "boxed" forms (frames, combs, underlines) and "invoice" (the sample invoices). Scans take turns
// at 200 and 300 dpi, grey, colour and black and white, with skew up to two degrees and noise
// by the variant. Barcode sheets go at three noise levels, upright and turned; the sample
// invoices' barcodes are counted too.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "AnalysisAdapter.h"
#include "AnalysisRules.h"
#include "BarcodeReader.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/ObjectNames.h"
#include "PixHandle.h"
#include "engine/matcher/FieldPageLayouts.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

struct CTally {
    int Fields = 0, Found = 0, Read = 0;
};

void report(const char* kind, const CTally& t, int pages)
{
    std::printf("%-8s pages %3d  fields %4d  found within 1 mm %4d (%.1f%%)  read %4d (%.1f%%)\n", kind, pages, t.Fields, t.Found,
        100.0 * t.Found / std::max(1, t.Fields), t.Read, 100.0 * t.Read / std::max(1, t.Fields));
}

} // namespace

int main(int argc, char** argv)
{
    int pages = 20, first = 500;
    bool verbose = false;
    std::string only, dump;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--pages") && i + 1 < argc)
            pages = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--first") && i + 1 < argc)
            first = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--dump") && i + 1 < argc)
            dump = argv[++i];
        else if (!std::strcmp(argv[i], "--rules-off") && i + 1 < argc) {
            if (const std::string unknown = FormLayout::TurnRulesOff(argv[++i]); !unknown.empty()) {
                std::fprintf(stderr, "eval_field_accuracy: no rule %s\n", unknown.c_str());
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else {
            std::fprintf(stderr, "usage: eval_field_accuracy [--pages N] [--first VARIANT] [--only KIND] [--rules-off NAME,...] [--verbose] "
                                 "[--dump DIR]\n");
            return 2;
        }
    }
    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    FormLayout::CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;

    struct CKind {
        const char* Name;
        MatcherTest::TFieldElements (*Build)(ITemplate*);
        PageGen::CFieldPage (*Make)(const PageGen::CScanSettings&, int);
        bool BlackWhite;
    };
    const CKind kinds[] = {
        {"styled", MatcherTest::BuildStyledInvoiceLayout, PageGen::MakeStyledInvoicePage, false},
        {"boxed", MatcherTest::BuildBoxedFormLayout, PageGen::MakeBoxedFormPage, true},
    };
    auto wanted = [&only](const char* kind) { return only.empty() || only == kind; };
    for (const CKind& kind : kinds) {
        if (!wanted(kind.Name))
            continue;
        TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
        const MatcherTest::TFieldElements elements = kind.Build(layout);
        CTally tally;
        for (int v = first; v < first + pages; v++) {
            const PageGen::CScanSettings scan = PageGen::FieldPageScan(v, kind.BlackWhite);
            const PageGen::CFieldPage page = kind.Make(scan, v);
            // The page as scanned, to look at a miss.
            if (!dump.empty()) {
                const FormLayout::CPix pix =
                    page.Page.Image->BitsPerPixel() == 1 ? FormLayout::BinaryPixOf(*page.Page.Image) : FormLayout::GreyPixOf(*page.Page.Image);
                pixWrite((dump + "/" + kind.Name + "-" + std::to_string(v) + ".png").c_str(), pix.get(), IFF_PNG);
            }
            const FormLayout::CPageAnalysis analysed = analyzer->Analyze(*page.Page.Image, scan.Resolution, scan.Resolution, request, nullptr);
            const Matching::CPageContent content = Matching::ContentOf(analysed, 1);
            for (const MatcherTest::CFieldCheck& c : MatcherTest::CheckFields(layout, elements, content, page)) {
                tally.Fields++;
                tally.Found += c.Found;
                tally.Read += c.Read;
                if (verbose && !c.Read)
                    std::printf("  %s variant %d (%d dpi, skew %.1f, noise %.1f, %s): %s\n", kind.Name, v, scan.Resolution, scan.Skew,
                        scan.Noise, scan.BlackWhite ? "b/w" : scan.Colour ? "colour" : "grey", c.Message.c_str());
            }
        }
        report(kind.Name, tally, pages);
    }

    // The sample invoices through the sample layout.
    if (wanted("invoice")) {
        TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
        const std::map<std::string, IElement*> elements = MatcherTest::BuildSampleInvoiceLayout(layout);
        CTally tally;
        for (int v = first; v < first + pages; v++) {
            PageGen::CScanSettings scan = PageGen::FieldPageScan(v, true);
            scan.Colour = false;
            PageGen::CFieldPage page;
            page.Page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, scan, v);
            for (const PageGen::CTruthItem& item : page.Page.Truth)
                if (!item.Field.empty() && (elements.count(item.Field) || elements.count(item.Symbology)))
                    page.Values[item.Kind == PageGen::TItemKind::Barcode ? item.Symbology : item.Field] +=
                        item.Kind == PageGen::TItemKind::Barcode ? item.Text : " " + item.Text;
            for (const PageGen::CTruthItem& item : page.Page.Truth)
                if (item.Kind == PageGen::TItemKind::Barcode && elements.count(item.Symbology))
                    page.Values[item.Symbology] = item.Text;
            // The date and the total as the matcher gives them.
            for (auto& [field, value] : page.Values) {
                if (field == "Total") {
                    std::string digits;
                    for (char c : value)
                        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
                            digits.push_back(c);
                    value = digits;
                } else if (field == "InvoiceDate") {
                    value = "2026-03-" + std::string(3 + v % 25 < 10 ? "0" : "") + std::to_string(3 + v % 25);
                }
            }
            if (!dump.empty()) {
                const FormLayout::CPix pix =
                    page.Page.Image->BitsPerPixel() == 1 ? FormLayout::BinaryPixOf(*page.Page.Image) : FormLayout::GreyPixOf(*page.Page.Image);
                pixWrite((dump + "/invoice-" + std::to_string(v) + ".png").c_str(), pix.get(), IFF_PNG);
            }
            const Matching::CPageContent content =
                Matching::ContentOf(analyzer->Analyze(*page.Page.Image, scan.Resolution, scan.Resolution, request, nullptr), 1);
            for (const MatcherTest::CFieldCheck& c : MatcherTest::CheckFields(layout, elements, content, page)) {
                tally.Fields++;
                tally.Found += c.Found;
                tally.Read += c.Read;
                if (verbose && !c.Read) {
                    std::printf("  invoice variant %d (%d dpi, skew %.1f, noise %.1f): %s\n", v, scan.Resolution, scan.Skew, scan.Noise,
                        c.Message.c_str());
                    const FormLayout::CPix image = page.Page.Image->BitsPerPixel() == 1 ? FormLayout::BinaryPixOf(*page.Page.Image)
                                                                                         : FormLayout::GreyPixOf(*page.Page.Image);
                    for (const auto& b : FormLayout::ReadBarcodes(image.get(), {TObj::CRect(0, 0, page.Page.Image->Width(), page.Page.Image->Height())}, true))
                        std::printf("    whole page: %s %s at %s\n", b.Type.ToUtf8().c_str(), b.Text.ToUtf8().c_str(), MatcherTest::BoxText(b.Box).c_str());
                }
            }
        }
        report("invoice", tally, pages);
    }

    // Barcodes: what the analysis reads against a whole-page pass over the page as scanned. The
    // reference is what that pass reads of the printed symbols: a partial read (data no symbol
    // of the page holds, add-on digits read alone off other bars) is no symbol, and is counted
    // apart as junk.
    struct CRecall {
        int Printed = 0, Reference = 0, Recalled = 0, Junk = 0, Analysis = 0;
    };
    auto measure = [&](const PageGen::CSamplePage& page, int resolution, CRecall& r, const std::string& what) {
        const FormLayout::CPix image =
            page.Image->BitsPerPixel() == 1 ? FormLayout::BinaryPixOf(*page.Image) : FormLayout::GreyPixOf(*page.Image);
        const std::vector<FormLayout::CAnalysisBarcode> whole =
            FormLayout::ReadBarcodes(image.get(), {TObj::CRect(0, 0, page.Image->Width(), page.Image->Height())}, true);
        const FormLayout::CPageAnalysis analysis = analyzer->Analyze(*page.Image, resolution, resolution, request, nullptr);
        // Symbologies as the reader names them ("Codabar" for the generator's "CODABAR").
        auto keyOf = [](const TObj::CUnicodeString& type, const TObj::CUnicodeString& text) {
            std::u16string key = type.Str();
            for (char16_t& c : key)
                c = c < 0x80 ? char16_t(std::toupper(int(c))) : c;
            return key + u":" + text.Str();
        };
        std::multiset<std::u16string> printed, found;
        for (const PageGen::CTruthItem& item : page.Truth)
            if (item.Kind == PageGen::TItemKind::Barcode)   // the reader gives Codabar's start and stop characters
                printed.insert(keyOf(TObj::CUnicodeString::FromUtf8(item.Symbology),
                    TObj::CUnicodeString::FromUtf8(item.Symbology == "CODABAR" ? "A" + item.Text + "B" : item.Text)));
        for (const FormLayout::CAnalysisBarcode& b : analysis.Barcodes)
            found.insert(keyOf(b.Type, b.Text));
        r.Printed += int(printed.size());
        for (const std::u16string& p : printed) {
            r.Analysis += found.count(p) > 0;
            if (verbose && !found.count(p))
                std::printf("  %s: printed %s not read\n", what.c_str(), TObj::CUnicodeString(p).ToUtf8().c_str());
        }
        std::multiset<std::u16string> unread = printed;
        for (const FormLayout::CAnalysisBarcode& b : whole) {
            const std::u16string key = keyOf(b.Type, b.Text);
            const auto symbol = unread.find(key);
            if (symbol == unread.end()) {
                if (verbose)
                    std::printf("  %s: whole-page pass read %s %s, which is printed nowhere\n", what.c_str(), b.Type.ToUtf8().c_str(),
                        b.Text.ToUtf8().c_str());
                r.Junk++;
                continue;
            }
            unread.erase(symbol);
            r.Reference++;
            const auto it = found.find(key);
            if (it != found.end()) {
                r.Recalled++;
                found.erase(it);
            } else if (verbose) {
                std::printf("  %s: missed %s %s at %s\n", what.c_str(), b.Type.ToUtf8().c_str(), b.Text.ToUtf8().c_str(),
                    MatcherTest::BoxText(b.Box).c_str());
            }
        }
    };
    auto reportRecall = [](const char* what, const CRecall& r) {
        std::printf("barcodes %-22s printed %4d  whole-page pass %4d (+%d junk)  analysis %4d of them (%.1f%%), %4d of the printed (%.1f%%)\n",
            what, r.Printed, r.Reference, r.Junk, r.Recalled, 100.0 * r.Recalled / std::max(1, r.Reference), r.Analysis,
            100.0 * r.Analysis / std::max(1, r.Printed));
    };
    for (double noise : {0.3, 0.6, 0.9})
        for (bool turned : {false, true}) {
            if (!wanted("barcodes"))
                break;
            CRecall r;
            for (int v = first; v < first + pages; v++) {
                PageGen::CScanSettings scan = PageGen::FieldPageScan(v, true);
                scan.Noise = noise;
                measure(PageGen::MakeBarcodeSheetPage(scan, v, turned), scan.Resolution, r,
                    "sheet " + std::to_string(v) + (turned ? " turned" : "") + " noise " + std::to_string(noise).substr(0, 3));
            }
            const std::string what = "sheets noise " + std::to_string(noise).substr(0, 3) + (turned ? " turned" : " upright");
            reportRecall(what.c_str(), r);
        }
    // The sample invoices' symbols (Code 128, EAN-13 and QR on grey and black-and-white scans).
    if (wanted("barcodes")) {
        CRecall r;
        for (int v = first; v < first + pages; v++) {
            PageGen::CScanSettings scan = PageGen::FieldPageScan(v, true);
            scan.Colour = false;
            measure(PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, scan, v), scan.Resolution, r, "invoice " + std::to_string(v));
        }
        reportRecall("sample invoices", r);
    }
    return 0;
}
