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

// The places the analysis would scan on an upright page, as it finds them.
std::vector<TObj::CRect> placesOf(const PageGen::CSamplePage& page, bool twoDimensional)
{
    CPix binary = BinaryPixOf(*page.Image);
    CPix lineMask;
    FindSeparators(binary.get(), page.Resolution, lineMask);
    CPix clean(Checked(pixSubtract(nullptr, binary.get(), lineMask.get())));
    CPix pictures = FindPictureMask(clean.get(), page.Resolution);
    const std::vector<CAnalysisComponent> components = FindComponents(clean.get(), pictures.get(), page.Resolution);
    return BarcodeRegions(components, TObj::CSize(pixGetWidth(binary.get()), pixGetHeight(binary.get())), page.Resolution,
        twoDimensional);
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
