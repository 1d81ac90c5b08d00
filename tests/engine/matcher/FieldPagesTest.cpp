// The matcher on analysed field pages through layouts a user writes: a label and the field
// right of it. Light labels anchor their fields, a value in a frame or on an underline is read
// as printed, and amounts in thousands are read whole.
#include "AnalysisAdapter.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/FieldPageLayouts.h"

#include <gtest/gtest.h>

#include <set>

using namespace MorvathStudio;

namespace {

// `fields`: the fields checked (all when empty).
void checkPages(MatcherTest::TFieldElements (*build)(ITemplate*), PageGen::CFieldPage (*make)(const PageGen::CScanSettings&, int),
    double noise, std::initializer_list<std::tuple<int, double, bool, bool, int>> scans, std::set<std::string> fields = {})
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    MatcherTest::TFieldElements elements = build(layout);
    if (!fields.empty())
        std::erase_if(elements, [&](const auto& e) { return !fields.count(e.first); });
    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    for (const auto& [resolution, skew, colour, blackWhite, variant] : scans) {
        PageGen::CScanSettings scan;
        scan.Resolution = resolution;
        scan.Skew = skew;
        scan.Noise = noise;
        scan.Colour = colour;
        scan.BlackWhite = blackWhite;
        scan.Seed = 300 + variant;
        const PageGen::CFieldPage page = make(scan, variant);
        const Matching::CPageContent content =
            Matching::ContentOf(analyzer->Analyze(*page.Page.Image, resolution, resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1);
        for (const MatcherTest::CFieldCheck& c : MatcherTest::CheckFields(layout, elements, content, page))
            EXPECT_TRUE(c.Read) << resolution << " dpi, variant " << variant << ": " << c.Message;
    }
}

} // namespace

TEST(FieldPages, StyledInvoiceFieldsAnchoredToLightLabels)
{
    checkPages(MatcherTest::BuildStyledInvoiceLayout, PageGen::MakeStyledInvoicePage, 0.3,
        {{300, 1.2, true, false, 2}, {200, -0.8, false, false, 5}, {300, -1.6, false, false, 7}});
}

TEST(FieldPages, BoxedFormValuesReadAsPrinted)
{
    // The values in frames and a number on its underline; what the recogniser makes of single
    // letters in combs, and of an L whose foot lies on the underline, is left to the
    // evaluation's figures.
    checkPages(MatcherTest::BuildBoxedFormLayout, PageGen::MakeBoxedFormPage, 0.1,
        {{300, 0.8, false, true, 3}, {300, -1.4, false, false, 8}, {200, 0.5, false, false, 9}},
        {"Surname", "FirstName", "BirthDate", "Phone"});
}
