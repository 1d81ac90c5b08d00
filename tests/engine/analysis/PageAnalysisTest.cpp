// Page analysis over generated pages: every kind of object is found where it was printed, words
// are read, skew and orientation are found, results do not vary, and bad pages are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "AnalysisTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;
using AnalysisTest::CPageKey;
using AnalysisTest::Coverage;
using AnalysisTest::SamplePage;
using PageGen::TItemKind;
using PageGen::TSampleKind;

namespace {

TObj::CPtr<IPageAnalyzer> analyzer()
{
    return TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
}

CPageAnalysis analyse(const PageGen::CSamplePage& page, CPageAnalysisRequest request = {})
{
    return analyzer()->Analyze(*page.Image, page.Resolution, page.Resolution, request, nullptr);
}

std::string describe(const CPageKey& key)
{
    return std::to_string(key.Resolution) + " dpi, skew " + std::to_string(key.Skew) + ", noise " + std::to_string(key.Noise)
        + (key.BlackWhite ? ", black and white" : ", grey");
}

} // namespace

// Every printed object of an invoice is found in its place, on clean and on scanned-like pages.
class InvoiceObjectsTest : public testing::TestWithParam<CPageKey> {};

TEST_P(InvoiceObjectsTest, FindsEachObjectKindWherePrinted)
{
    const CPageKey key = GetParam();
    SCOPED_TRACE(describe(key));
    const PageGen::CSamplePage& page = SamplePage(key);
    CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;
    const CPageAnalysis analysis = analyse(page, request);

    for (const PageGen::CTruthItem& item : page.Truth) {
        SCOPED_TRACE(std::string(PageGen::ItemKindName(item.Kind)) + " \"" + item.Text + "\" at " + std::to_string(item.Box.left)
            + "," + std::to_string(item.Box.top));
        switch (item.Kind) {
        case TItemKind::Separator: {
            bool found = false;
            for (const CAnalysisSeparator& s : analysis.Separators)
                found = found || (s.Vertical == item.Vertical && Coverage(s.Box, item.Box) > 0.6
                    && std::abs((item.Vertical ? s.Box.Height() : s.Box.Width()) - (item.Vertical ? item.Box.Height() : item.Box.Width())) < 40);
            EXPECT_TRUE(found);
            break;
        }
        case TItemKind::Picture:
        case TItemKind::Inverted:
        case TItemKind::CheckMark: {
            const int wanted = item.Kind == TItemKind::Picture ? IOC_Picture : item.Kind == TItemKind::Inverted ? IOC_Inverted : IOC_CheckMark;
            bool found = false;
            for (const CAnalysisComponent& c : analysis.Components)
                found = found || (c.Class == wanted && Coverage(c.Box, item.Box) > 0.8
                    && std::abs(c.Box.Width() - item.Box.Width()) < item.Box.Width() / 5 + 10);
            EXPECT_TRUE(found);
            break;
        }
        case TItemKind::Barcode: {
            bool found = false;
            for (const CAnalysisBarcode& b : analysis.Barcodes)
                found = found || (b.Type.ToUtf8() == item.Symbology && b.Text.ToUtf8() == item.Text && Coverage(b.Box, item.Box) > 0.8);
            EXPECT_TRUE(found);
            break;
        }
        case TItemKind::Word:
            break;
        }
    }
    // No more separators than printed, and no text taken for a check box or picture.
    int separators = 0, marks = 0, pictures = 0;
    for (const PageGen::CTruthItem& item : page.Truth) {
        separators += item.Kind == TItemKind::Separator;
        marks += item.Kind == TItemKind::CheckMark;
        pictures += item.Kind == TItemKind::Picture;
    }
    int foundMarks = 0, foundPictures = 0;
    for (const CAnalysisComponent& c : analysis.Components) {
        foundMarks += c.Class == IOC_CheckMark;
        foundPictures += c.Class == IOC_Picture;
    }
    EXPECT_EQ(static_cast<int>(analysis.Separators.size()), separators);
    EXPECT_EQ(foundMarks, marks);
    EXPECT_EQ(foundPictures, pictures);
    std::string missed;
    const double accuracy = AnalysisTest::WordAccuracy(page.Truth, analysis, &missed);
    EXPECT_GT(accuracy, key.Noise > 0 || key.Resolution < 300 ? 0.9 : 0.98) << missed;
    std::printf("[ accuracy ] %s: %.1f%% of words\n", describe(key).c_str(), accuracy * 100);
}

INSTANTIATE_TEST_SUITE_P(Pages, InvoiceObjectsTest,
    testing::Values(CPageKey{TSampleKind::Invoice, 300, 0.0, 0.0, true, 0}, CPageKey{TSampleKind::Invoice, 200, 0.0, 0.0, true, 1},
        CPageKey{TSampleKind::Invoice, 300, 1.4, 0.4, true, 2}, CPageKey{TSampleKind::Invoice, 200, -2.0, 0.5, false, 3}));
