// The receipt layout of docs/layout-description.md, read from its text form and matched on
// receipts made here: the grand total is the amount of the last TOTAL line after the subtotal,
// and the receipt's date the one nearest the top, not a time of day or a date in the footer.
#include "CLayoutMatcher.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/MatcherTestPages.h"

#include <gtest/gtest.h>

#include <map>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

// Whatever the matcher reports (a faulty code section, a reference left out) fails the test.
class CNotes : public IMatchReport {
public:
    std::string Text;
    void Message(const std::u16string& text) override { Text += TObj::CUnicodeString(text).ToUtf8() + "\n"; }
    bool Continue() override { return true; }
};

// As the worked example in docs/layout-description.md has it.
const char16_t* ReceiptLayout = uR"(PraxelLayout 1
Template "Receipt" {
  Alternative "Receipt" {
    Element StaticText "SubTotalLabel" {
      Text "SUB TOTAL"
    }
    Element Currency "SubTotal" {
      Relation RightOf "SubTotalLabel" - Whole 0 true
      Relation Below "SubTotalLabel" - Top -30 true
      Relation Above "SubTotalLabel" - Bottom -30 true
    }
    Element StaticText "TotalLabel" {
      Text "TOTAL"
      WholeWords true
      Relation Below "SubTotalLabel" - Bottom 0 true
      Nearest Bottom none 0 0 true
    }
    Element Currency "GrandTotal" {
      Relation RightOf "TotalLabel" - Whole 0 true
      Relation Below "TotalLabel" - Top -30 true
      Relation Above "TotalLabel" - Bottom -30 true
      PostSearch "Require(This.Value.Number >= SubTotal.Value.Number);"
    }
    Element Date "ReceiptDate" {
      Relation Above "SubTotalLabel" - Top 0 true
      Nearest Top none 0 0 true
    }
  }
}
)";

// A till receipt, a line every 45 dots: labels at the left, amounts at the right edge.
CPageContent receipt(const std::vector<std::pair<std::u16string, std::u16string>>& totals)
{
    CPageContent p = MatcherTest::EmptyPage();
    p.Page = TObj::CRect(0, 0, 1000, 2400);
    int y = 100;
    auto line = [&](const std::u16string& left, const std::u16string& right = {}) {
        MatcherTest::AddLine(p, 60, y, left);
        if (!right.empty())
            MatcherTest::AddLine(p, 940 - 20 * int(right.size()), y, right);
        y += 45;
    };
    line(u"CORNER GROCERY");
    line(u"Time: 12.07:10");
    line(u"Date: 15/07/2026");
    line(u"Receipt 004512");
    y += 60;
    line(u"Milk 1L", u"4.20");
    line(u"Bread", u"3.10");
    line(u"Eggs 10", u"0.93");
    y += 60;
    for (const auto& [label, amount] : totals)
        line(label, amount);
    line(u"CASH", u"10.00");
    line(u"CHANGE", u"1.30");
    y += 300;
    line(u"Points expire 31/12/2026");
    p.BuildLines();
    return p;
}

} // namespace

TEST(ReceiptExample, TheGrandTotalAndTheReceiptsDate)
{
    const struct {
        const char* Case;
        std::vector<std::pair<std::u16string, std::u16string>> Totals;
        const char16_t* GrandTotal;
    } cases[] = {
        {"rounded", {{u"SUB TOTAL", u"8.23"}, {u"TAX 6%", u"0.45"}, {u"TOTAL", u"8.68"}, {u"ROUNDING", u"0.02"}, {u"NET TOTAL", u"8.70"}}, u"8.70"},
        {"not rounded", {{u"SUB TOTAL", u"8.23"}, {u"TAX 6%", u"0.49"}, {u"TOTAL", u"8.72"}}, u"8.72"},
    };
    for (const auto& c : cases) {
        TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
        TObj::CArray<TObj::CPtr<IError>> errors;
        layout->LoadFromText(ReceiptLayout, true, errors);
        ASSERT_TRUE(errors.IsEmpty()) << errors[0]->GetText().ToUtf8();
        const CPageContent page = receipt(c.Totals);
        CNotes notes;
        CLayoutMatcher matcher(layout, {&page}, &notes);
        matcher.SetCompiler(TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler));
        const CMatchResult r = matcher.MatchAlternative(0);
        std::map<std::u16string, std::u16string> values;
        for (const CMatchedBox& b : r.Boxes)
            for (const CBoxProperty& p : b.Properties)
                if (p.Name == u"Value")
                    values[b.Object->GetName().Str()] = p.Value.Str();
        EXPECT_EQ(notes.Text, "") << c.Case;
        EXPECT_EQ(values[u"SubTotal"], u"8.23") << c.Case;
        EXPECT_EQ(values[u"GrandTotal"], c.GrandTotal) << c.Case;
        EXPECT_EQ(values[u"ReceiptDate"], u"2026-07-15") << c.Case;
    }
}
