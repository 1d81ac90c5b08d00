// The matcher on generated invoices at 200 and 300 dpi, skewed both ways: every field of the
// sample layout found within 1 mm of where it is printed, with its value read, although some
// words carry recognition errors.
#include "CLayoutMatcher.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/SampleInvoiceLayout.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

class CQuietReport : public IMatchReport {
public:
    void Message(const std::u16string&) override {}
    bool Continue() override { return true; }
};

// 1 mm in dots.
const int Millimetre = 12;

bool near(const TObj::CRect& a, const TObj::CRect& b)
{
    return std::abs(a.left - b.left) <= Millimetre && std::abs(a.top - b.top) <= Millimetre && std::abs(a.right - b.right) <= Millimetre &&
        std::abs(a.bottom - b.bottom) <= Millimetre;
}

} // namespace

TEST(GeneratedPages, InvoiceFieldsAreFoundWithinAMillimetre)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    const std::map<std::string, IElement*> fields = MatcherTest::BuildSampleInvoiceLayout(layout);
    const struct {
        int Resolution;
        double Skew;
        int Variant;
    } scans[] = {{300, 0.0, 0}, {200, 1.5, 1}, {300, -2.0, 2}, {200, -1.0, 3}, {300, 2.0, 4}};
    int fieldsTotal = 0, fieldsFound = 0;
    for (const auto& scan : scans) {
        PageGen::CScanSettings settings;
        settings.Resolution = scan.Resolution;
        settings.Skew = scan.Skew;
        settings.Noise = 0.3;
        settings.Seed = 7 + scan.Variant;
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, scan.Variant);
        const CPageContent content = MatcherTest::ContentFromTruth(page);
        CQuietReport report;
        CLayoutMatcher matcher(layout, {&content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const auto& [field, element] : fields) {
            std::string truthText;
            const TObj::CRect truth = MatcherTest::TruthBox(page, field, &truthText);
            ASSERT_FALSE(truth.IsRectEmpty()) << field;
            fieldsTotal++;
            bool ok = false;
            for (const CMatchedBox& b : result.Boxes)
                if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element)) {
                    TObj::CUnicodeString value;
                    for (const CBoxProperty& p : b.Properties)
                        if (p.Name == u"Value")
                            value = p.Value;
                    ok = near(b.Box, truth) && !value.IsEmpty();
                    if (!ok) ADD_FAILURE() << field << " at " << scan.Resolution << " dpi, skew " << scan.Skew << ": read \"" << value.ToUtf8()
                                    << "\" for \"" << truthText << "\"";
                }
            EXPECT_TRUE(ok) << field << " at " << scan.Resolution << " dpi, skew " << scan.Skew << " not found (\"" << truthText << "\")";
            fieldsFound += ok;
        }
    }
    EXPECT_EQ(fieldsFound, fieldsTotal);
}

TEST(GeneratedPages, InvoiceFieldsFoundOnAnalysedScans)
{
    // The whole road: a scanned page analysed (binarisation, recognition, barcodes), then
    // matched. Noise and skew as from an office scanner.
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    const std::map<std::string, IElement*> fields = MatcherTest::BuildSampleInvoiceLayout(layout);
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    const struct {
        int Resolution;
        double Skew;
        int Variant;
    } scans[] = {{300, 1.2, 5}, {200, -1.8, 6}, {200, 0.7, 7}, {300, -0.5, 8}};
    int fieldsTotal = 0, fieldsFound = 0;
    for (const auto& scan : scans) {
        PageGen::CScanSettings settings;
        settings.Resolution = scan.Resolution;
        settings.Skew = scan.Skew;
        settings.Noise = 0.3;
        settings.Seed = 11 + scan.Variant;
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, scan.Variant);
        FormLayout::CPageAnalysisRequest request;
        const FormLayout::CPageAnalysis analysis = analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, request, nullptr);
        const CPageContent content = ContentOf(analysis, 1);
        CQuietReport report;
        CLayoutMatcher matcher(layout, {&content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const auto& [field, element] : fields) {
            std::string truthText;
            const TObj::CRect truth = MatcherTest::TruthBox(page, field, &truthText);
            fieldsTotal++;
            bool ok = false;
            std::string read;
            TObj::CRect box;
            for (const CMatchedBox& b : result.Boxes)
                if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element))
                    for (const CBoxProperty& p : b.Properties)
                        if (p.Name == u"Value") {
                            read = p.Value.ToUtf8();
                            box = b.Box;
                            ok = near(b.Box, truth) && !read.empty();
                        }
            if (!ok) {
                std::string words;
                for (const CWord& w : content.Words)
                    if (std::abs(w.Box.CenterPoint().y - truth.CenterPoint().y) < 60)
                        words += " [" + TObj::CUnicodeString(w.Text).ToUtf8() + " " + std::to_string(w.Box.left) + "," + std::to_string(w.Box.top) + "," +
                            std::to_string(w.Box.right) + "," + std::to_string(w.Box.bottom) + "]";
                ADD_FAILURE() << field << " at " << scan.Resolution << " dpi, skew " << scan.Skew << ": read \"" << read << "\" at " << box.left << ","
                              << box.top << "," << box.right << "," << box.bottom << " for \"" << truthText << "\" at " << truth.left << ","
                              << truth.top << "," << truth.right << "," << truth.bottom << "; words near:" << words;
            }
            fieldsFound += ok;
        }
    }
    // Every field of every page, where the bar is 95% on pages never seen.
    EXPECT_EQ(fieldsFound, fieldsTotal);
}
