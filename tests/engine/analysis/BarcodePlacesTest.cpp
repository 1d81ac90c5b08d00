// The barcode reader is handed only the places whose ink looks like a symbol: every printed
// symbol lies inside one, a page of text hands it none, and a symbol alone on a page, upright
// or lying, is still read.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnalysisTestSupport.h"
#include "BarcodeReader.h"
#include "CPageCanvas.h"
#include "LayoutObjects.h"
#include "PixHandle.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;
using AnalysisTest::CPageKey;
using PageGen::TItemKind;
using PageGen::TSampleKind;

namespace {

// The places the analysis would scan on an upright page, as it finds them: from the components
// left once rules are taken out, and the rules as bars.
std::vector<TObj::CRect> placesOf(const PageGen::CSamplePage& page, bool twoDimensional)
{
    CPix binary = BinaryPixOf(*page.Image);
    CPix lineMask;
    std::vector<TObj::CRect> rules;
    for (const CAnalysisSeparator& s : FindSeparators(binary.get(), page.Resolution, lineMask, TSeparatorSearch::Narrowed, &rules))
        rules.push_back(s.Box);
    CPix clean(Checked(pixSubtract(nullptr, binary.get(), lineMask.get())));
    CPix pictures = FindPictureMask(clean.get(), page.Resolution);
    const std::vector<CAnalysisComponent> components = FindComponents(clean.get(), pictures.get(), page.Resolution);
    std::vector<TObj::CRect> places;
    for (const CBarcodePlace& place : BarcodePlaces(components, TObj::CSize(pixGetWidth(binary.get()), pixGetHeight(binary.get())),
             page.Resolution, twoDimensional, rules))
        places.push_back(place.Box);
    return places;
}

// A page of one linear symbol with bars as tall as rules: at 200 dpi, bars run together in
// blocks that the separator search takes for rules.
PageGen::CSamplePage pageOfTallBars(TObj::CRect& printed)
{
    PageGen::CScanSettings scan;
    scan.Resolution = 200;
    scan.BlackWhite = true;
    PageGen::CPageCanvas canvas(PageGen::A4Width, PageGen::A4Height, scan);
    printed = canvas.LinearBarcode(180, 470, "I2/5", "7433643873", 5, 150, false);
    printed = TObj::CRect(DotsToPixels(printed.left, 200), DotsToPixels(printed.top, 200), DotsToPixels(printed.right, 200),
        DotsToPixels(printed.bottom, 200));
    PageGen::CSamplePage page;
    page.Image = canvas.Scan();
    page.Resolution = 200;
    return page;
}

} // namespace

TEST(BarcodePlacesTest, CoverEverySymbolAndNoText)
{
    struct Case {
        CPageKey Page;
        bool TwoDimensional;
    };
    const Case cases[] = {
        {{TSampleKind::Invoice, 300, 0.0, 0.0, true, 0}, true},
        {{TSampleKind::Invoice, 200, 0.0, 0.4, true, 3}, true},
        {{TSampleKind::Invoice, 300, 0.0, 0.3, true, 1}, false},
        {{TSampleKind::Letter, 300, 0.0, 0.3, true, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Page.Resolution) + " dpi, " + (c.Page.Kind == TSampleKind::Letter ? "letter" : "invoice")
            + (c.TwoDimensional ? ", 2D asked" : ""));
        const PageGen::CSamplePage& page = AnalysisTest::SamplePage(c.Page);
        const std::vector<TObj::CRect> places = placesOf(page, c.TwoDimensional);
        int symbols = 0;
        for (const PageGen::CTruthItem& item : page.Truth) {
            if (item.Kind != TItemKind::Barcode || (item.Symbology == "QR-Code" && !c.TwoDimensional))
                continue;
            symbols++;
            const TObj::CRect printed(DotsToPixels(item.Box.left, page.Resolution), DotsToPixels(item.Box.top, page.Resolution),
                DotsToPixels(item.Box.right, page.Resolution), DotsToPixels(item.Box.bottom, page.Resolution));
            bool inside = false;
            for (const TObj::CRect& place : places) {
                TObj::CRect overlap;
                inside = inside || (overlap.IntersectRect(place, printed) && overlap == printed);
            }
            EXPECT_TRUE(inside) << item.Symbology << " " << item.Text;
        }
        // A page without symbols costs the reader nothing; with symbols, far less than the page.
        if (symbols == 0) {
            EXPECT_TRUE(places.empty()) << places.size() << " places";
        } else {
            int64_t scanned = 0;
            for (const TObj::CRect& place : places)
                scanned += static_cast<int64_t>(place.Width()) * place.Height();
            EXPECT_LT(scanned, static_cast<int64_t>(page.Image->Width()) * page.Image->Height() / 4) << places.size() << " places";
        }
    }
}

TEST(BarcodePlacesTest, ReadsASymbolAloneOnThePageUprightAndLying)
{
    PageGen::CScanSettings scan;
    scan.Resolution = 300;
    PageGen::CPageCanvas canvas(PageGen::A4Width, PageGen::A4Height, scan);
    canvas.LinearBarcode(300, 400, "CODE-39", "LONE-7", 4, 150, false);
    canvas.QrCode(1700, 2800, "alone in a corner", 8);
    const TObj::CPtr<Image::CBitmap> upright = canvas.Scan();
    const TObj::CPtr<Image::CBitmap> lying = AnalysisTest::TurnClockwise(*upright);
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    CPageAnalysisRequest request;
    request.Recognize = false;
    request.Extract2DBarcodes = true;
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "lying" : "upright");
        const CPageAnalysis analysis = analyzer->Analyze(turned ? *lying : *upright, 300, 300, request, nullptr);
        std::vector<std::string> read;
        for (const CAnalysisBarcode& b : analysis.Barcodes)
            read.push_back(b.Text.ToUtf8());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, (std::vector<std::string>{"LONE-7", "alone in a corner"}));
    }
}

// A place is read a second time (off the page as given, along whole lines) unless the first read
// accounts for it: some symbol read there, and every comb of bars in it lying under a linear one.
TEST(BarcodePlacesTest, APlaceIsExplainedOnlyWhenEveryCombInItWasRead)
{
    auto symbol = [](TObj::CRect box, bool twoDimensional = false) {
        CAnalysisBarcode b;
        b.Box = box;
        b.TwoDimensional = twoDimensional;
        return b;
    };
    const TObj::CRect place(100, 100, 900, 400);
    const TObj::CRect upright(200, 200, 600, 300), lying(700, 120, 780, 380);
    const struct {
        const char* Name;
        std::vector<TObj::CRect> Combs;
        std::vector<CAnalysisBarcode> Read;
        bool Explained;
    } cases[] = {
        {"nothing read", {upright}, {}, false},
        {"read elsewhere", {}, {symbol({1000, 100, 1200, 200})}, false},
        {"read on a few lines across the bars", {upright}, {symbol({205, 240, 598, 252})}, true},
        {"read over part of the bars only", {upright}, {symbol({205, 240, 380, 252})}, false},
        {"a lying comb read across", {lying}, {symbol({720, 125, 760, 375})}, true},
        {"a second comb left unread", {upright, lying}, {symbol({205, 240, 598, 252})}, false},
        {"a matrix symbol does not cover bars", {upright}, {symbol({200, 200, 600, 300}, true)}, false},
        {"a matrix symbol in a place without bars", {}, {symbol({150, 150, 300, 300}, true)}, true},
        {"combs outside the place do not count", {{1000, 100, 1400, 200}}, {symbol({150, 150, 300, 300}, true)}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceExplained(place, c.Combs, c.Read), c.Explained) << c.Name;
}

// Only places with bars left unread are read again (off the page as given, along whole lines,
// off our black and white): a picture's or a block's place was scanned both ways already, and
// scanning a logo's halftone again off the page as given cost a grey invoice a third of its
// barcode reading and found nothing.
TEST(BarcodePlacesTest, OnlyPlacesWithBarsLeftUnreadAreReadAgain)
{
    CAnalysisBarcode linear;
    linear.Box = TObj::CRect(205, 240, 598, 252);
    const CBarcodePlace barsUpright{{100, 100, 900, 400}, true, false}, picture{{1000, 100, 1600, 600}, true, true},
        block{{100, 1000, 500, 1400}, true, true};
    const TObj::CRect comb(200, 200, 600, 300), combInBlock(150, 1100, 450, 1200);
    const struct {
        const char* Name;
        std::vector<TObj::CRect> Combs;
        std::vector<CAnalysisBarcode> Read;
        std::vector<TObj::CRect> Again;
    } cases[] = {
        {"nothing read", {comb}, {}, {barsUpright.Box}},
        {"the comb read", {comb}, {linear}, {}},
        {"a block holding a comb", {comb, combInBlock}, {linear}, {block.Box}},
        {"no bars anywhere", {}, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<TObj::CRect> again;
        for (const CBarcodePlace& place : PlacesWithBarsUnread({barsUpright, picture, block}, c.Combs, c.Read)) {
            again.push_back(place.Box);
            EXPECT_EQ(place.Columns, place.Box == block.Box) << c.Name << ": the place keeps its scan lines";
        }
        EXPECT_EQ(again, c.Again) << c.Name;
    }
}

// A 200-dpi symbol whose bars are as long as a rule: the separator search took the few that
// reached the length and stood apart from other such runs, and the bars left broke into a
// comb of a fifth of the symbol. Counted as bars, the rules keep the comb and its place whole.
TEST(BarcodePlacesTest, BarsTakenForRulesStayInTheirComb)
{
    std::vector<CAnalysisComponent> bars;
    for (const auto& [left, right] : std::initializer_list<std::pair<int, int>>{{126, 130}, {133, 137}, {139, 144}, {146, 150},
             {159, 170}, {173, 184}, {213, 224}, {239, 244}, {246, 250}, {253, 257}, {259, 270}, {293, 297}, {299, 304},
             {313, 324}, {346, 350}, {353, 357}, {366, 370}, {373, 377}, {399, 404}, {406, 417}, {433, 444}, {446, 450}}) {
        CAnalysisComponent bar;
        bar.Box = TObj::CRect(left, 313, right, 413);
        bar.Ink = bar.Box.Width() * bar.Box.Height();
        bars.push_back(bar);
    }
    const std::vector<TObj::CRect> rules = {{120, 313, 123, 413}, {194, 313, 203, 413}, {234, 313, 236, 443}, {274, 314, 283, 442},
        {334, 313, 343, 431}, {387, 313, 390, 413}, {420, 313, 430, 413}};
    const TObj::CSize page(1653, 2339);
    const std::vector<TObj::CRect> cut = BarCombs(bars, 200);
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_LT(cut[0].right, 200) << "the bars left alone make a whole comb: the fixture shows nothing";
    const std::vector<TObj::CRect> combs = BarCombs(bars, 200, rules);
    ASSERT_EQ(combs.size(), 1u);
    EXPECT_EQ(combs[0], TObj::CRect(120, 313, 450, 443));
    const std::vector<CBarcodePlace> places = BarcodePlaces(bars, page, 200, true, rules);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_TRUE(places[0].Rows);
    EXPECT_LE(places[0].Box.left, 120 - 60);
    EXPECT_GE(places[0].Box.right, 450 + 60);
}

// A place cut short of its symbol, and square for it, is still read along the whole lines of
// its kind through it, upright along rows and lying along columns.
TEST(BarcodePlacesTest, WholeLinesReadASymbolItsPlaceCutsShort)
{
    TObj::CRect printed;
    const PageGen::CSamplePage page = pageOfTallBars(printed);
    const TObj::CPtr<Image::CBitmap> lying = AnalysisTest::TurnClockwise(*page.Image);
    // The first fifth of the bars, padded into a square.
    const TObj::CRect cut(printed.left - 20, printed.top - 20, printed.left + printed.Height() + 20, printed.bottom + 20);
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "lying" : "upright");
        const CPix pix = BinaryPixOf(turned ? *lying : *page.Image);
        const TObj::CRect place = turned ? TObj::CRect(pixGetWidth(pix.get()) - cut.bottom, cut.left, pixGetWidth(pix.get()) - cut.top, cut.right)
                                         : cut;
        ASSERT_TRUE(ReadBarcodes(pix.get(), std::vector<TObj::CRect>{place}, false).empty());
        const std::vector<CAnalysisBarcode> read = ReadBarcodesAcross(pix.get(), {CBarcodePlace{place, !turned, turned}});
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Text, u"7433643873");
    }
}
