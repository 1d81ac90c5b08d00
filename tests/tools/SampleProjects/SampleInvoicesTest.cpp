// The sample project a new user opens: on every one of its pages, analysed as the studio
// analyses them, its layout finds the invoice number and date beside their labels, the total,
// the barcode and the table with one row per item printed, where they are printed.
#include "SampleInvoices.h"

#include "AnalysisAdapter.h"
#include "CLayoutMatcher.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include <gtest/gtest.h>

#include <set>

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

std::string text(const TObj::CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// The printed box of a field (the union of its words, or the barcode of that symbology) and its
// text; for the table, the rows printed.
TObj::CRect printed(const PageGen::CSamplePage& page, const std::string& field, std::string& words)
{
    TObj::CRect box;
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Field == field || (item.Kind == PageGen::TItemKind::Barcode && item.Symbology == field)) {
            box = box.IsRectEmpty() ? item.Box : (box | item.Box);
            words += (words.empty() ? "" : " ") + item.Text;
        }
    return box;
}

} // namespace

TEST(SampleInvoices, TheLayoutFindsItsFieldsOnEveryPage)
{
    const std::vector<PageGen::CSamplePage> pages = SampleInvoices::MakePages();
    ASSERT_GE(pages.size(), 6u);
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    const std::map<std::string, IElement*> fields = SampleInvoices::BuildLayout(layout);
    ASSERT_EQ(fields.size(), 5u);
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    std::set<std::string> arrangements;
    for (size_t p = 0; p < pages.size(); p++) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PageGen::CSamplePage& page = pages[p];
        const CPageContent content = ContentOf(analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1);
        CQuietReport report;
        CLayoutMatcher matcher(layout, {&content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const auto& [field, element] : fields) {
            const CMatchedBox* found = nullptr;
            for (const CMatchedBox& b : result.Boxes)
                if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element))
                    found = &b;
            if (!found) {
                std::string words, near;
                const TObj::CRect truth = printed(page, field, words);
                for (const CWord& w : content.Words)
                    if (std::abs(w.Box.CenterPoint().y - truth.CenterPoint().y) < 80)
                        near += " [" + TObj::CUnicodeString(w.Text).ToUtf8() + " " + text(w.Box) + "]";
                ADD_FAILURE() << field << " not found; printed \"" << words << "\" at " << text(truth) << "; words near:" << near;
                continue;
            }
            std::u16string value, rows;
            for (const CBoxProperty& property : found->Properties) {
                if (property.Name == u"Value")
                    value = property.Value.Str();
                if (property.Name == u"Rows")
                    rows = property.Value.Str();
            }
            if (field == "Items") {
                // Every item a row, the table below the number block and above the total.
                std::string amounts;
                int items = 0;
                for (const PageGen::CTruthItem& item : page.Truth)
                    items += item.Field == "ItemAmount";
                EXPECT_EQ(TObj::CUnicodeString(rows).ToUtf8(), std::to_string(items));
                EXPECT_LT(found->Box.top, printed(page, "ItemDescription", amounts).top);
                EXPECT_GT(found->Box.bottom, printed(page, "ItemAmount", amounts).bottom);
                continue;
            }
            std::string words;
            const TObj::CRect truth = printed(page, field, words);
            EXPECT_TRUE(near(found->Box, truth)) << field << " at " << text(found->Box) << " printed at " << text(truth);
            EXPECT_FALSE(value.empty()) << field;
            if (field == "InvoiceNumber" || field == "CODE-128")
                EXPECT_EQ(TObj::CUnicodeString(value).ToUtf8(), words) << field;
            if (field == "InvoiceNumber")
                arrangements.insert(std::to_string(truth.left / 300));
        }
    }
    // The pages show the fields in more than one arrangement.
    EXPECT_GE(arrangements.size(), 2u);
}
