// Text printed light on dark grounds (a black title band, grey and coloured bands, an inverted
// table header over a ruled table) is read like dark text in every recognition mode, on black
// and white, grey and colour scans; the grounds give no words but their letters, and the rules
// of a table under an inverted header stay rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnalysisTestSupport.h"
#include "CPageCanvas.h"
#include "SamplePages.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;
using PageGen::CTruthItem;
using PageGen::TItemKind;

namespace {

const char* const Sans = "Liberation Sans";
const char* const Serif = "Liberation Serif";

// Words printed light on dark are noted with this field.
const std::string Light = "Light";

struct CScan {
    int Resolution;
    double Skew, Noise;
    bool BlackWhite, Colour;
};

PageGen::CSamplePage statementPage(const CScan& s)
{
    PageGen::CScanSettings scan;
    scan.Resolution = s.Resolution;
    scan.Skew = s.Skew;
    scan.Noise = s.Noise;
    scan.BlackWhite = s.BlackWhite;
    scan.Colour = s.Colour;
    scan.Seed = static_cast<uint64_t>(s.Resolution) * 31 + (s.BlackWhite ? 1 : 0) + (s.Colour ? 2 : 0);
    PageGen::CPageCanvas page(2480, 1800, scan);
    page.Text(150, 230, "QUARTERLY STATEMENT", Sans, 22, true);
    page.InvertedText(TObj::CRect(1500, 120, 2330, 270), "REMITTANCE", Sans, 20, Light);
    page.Ink(0.45, 0.45, 0.45);
    page.InvertedText(TObj::CRect(150, 400, 1100, 520), "Account Summary", Sans, 14, Light);
    page.Ink(0.1, 0.25, 0.6);
    page.InvertedText(TObj::CRect(1300, 400, 2330, 520), "Payment Terms", Sans, 14, Light);
    page.Ink(0, 0, 0);
    page.Text(150, 640, "Please pay the amount below within thirty days.", Serif, 12);
    // An inverted header row of three cells over a ruled table with a tinted row.
    page.Ink(0.2, 0.2, 0.2);
    page.InvertedText(TObj::CRect(150, 720, 1100, 800), "Description", Sans, 12, Light);
    page.InvertedText(TObj::CRect(1100, 720, 1700, 800), "Quantity", Sans, 12, Light);
    page.InvertedText(TObj::CRect(1700, 720, 2330, 800), "Amount", Sans, 12, Light);
    page.Ink(0, 0, 0);
    page.Shade(TObj::CRect(153, 933, 2327, 1057), 0.82);
    for (int x : {150, 1100, 1700, 2327})
        page.Rule(x, 800, 393, true, 3);
    for (int y : {930, 1057, 1190})
        page.Rule(150, y, 2180, false, 3);
    const char* const rows[][3] = {{"Desk lamp", "2", "84.00"}, {"Office chair", "1", "245.00"}, {"Paper tray", "4", "36.80"}};
    for (int r = 0; r < 3; r++) {
        const int y = 885 + r * 130;
        page.Text(200, y, rows[r][0], Serif, 12);
        page.Text(1300, y, rows[r][1], Serif, 12);
        page.Text(1900, y, rows[r][2], Serif, 12);
    }
    page.Text(150, 1400, "Thank you for your custom.", Serif, 12);
    PageGen::CSamplePage sample;
    sample.Image = page.Scan();
    sample.Resolution = s.Resolution;
    sample.Truth = page.Truth();
    return sample;
}

bool overlaps(const TObj::CRect& a, const TObj::CRect& b)
{
    TObj::CRect overlap;
    return overlap.IntersectRect(a, b);
}

} // namespace

TEST(InvertedTextTest, LightOnDarkIsReadInEveryModeAndNothingElseIsAdded)
{
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    for (const CScan& s : {CScan{300, 0.8, 0.5, true, false}, CScan{200, -1.5, 0.4, false, false}, CScan{300, 1.2, 0.4, false, true}}) {
        const PageGen::CSamplePage page = statementPage(s);
        for (int mode : {MorvathStudio::RM_SuperFast, MorvathStudio::RM_Balanced}) {
            const std::string where = std::to_string(s.Resolution) + " dpi " + (s.BlackWhite ? "black and white" : s.Colour ? "colour" : "grey")
                + ", mode " + std::to_string(mode);
            CPageAnalysisRequest request;
            request.RecognitionMode = mode;
            const CPageAnalysis a = analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, request, nullptr);
            for (const CTruthItem& item : page.Truth) {
                if (item.Kind != TItemKind::Word || item.Field != Light)
                    continue;
                const bool read = std::any_of(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) {
                    return AnalysisTest::Letters(w.Text.ToUtf8()) == AnalysisTest::Letters(item.Text) && overlaps(w.Box, item.Box);
                });
                std::string seen;
                for (const CAnalysisWord& w : a.Words)
                    if (overlaps(w.Box, item.Box))
                        seen += " \"" + w.Text.ToUtf8() + "\"";
                EXPECT_TRUE(read) << item.Text << " read as" << seen << ", " << where;
            }
            // Words on a ground are its letters: the ground's specks and edges give none.
            for (const CAnalysisWord& w : a.Words) {
                auto on = [&w](TItemKind kind) {
                    return [&w, kind](const CTruthItem& t) { return t.Kind == kind && overlaps(t.Box, w.Box); };
                };
                if (AnalysisTest::Letters(w.Text.ToUtf8()).empty() || !std::any_of(page.Truth.begin(), page.Truth.end(), on(TItemKind::Inverted)))
                    continue;
                EXPECT_TRUE(std::any_of(page.Truth.begin(), page.Truth.end(), on(TItemKind::Word)))
                    << "\"" << w.Text.ToUtf8() << "\" at " << w.Box.left << "," << w.Box.top << ", " << where;
            }
            // The table's rules are rules where the header's ground meets them, and neither the
            // header nor the rows under it are taken for a picture.
            for (const CTruthItem& item : page.Truth) {
                if (item.Kind != TItemKind::Separator)
                    continue;
                EXPECT_TRUE(std::any_of(a.Separators.begin(), a.Separators.end(), [&](const CAnalysisSeparator& f) {
                    return f.Vertical == item.Vertical && AnalysisTest::Coverage(f.Box, item.Box) > 0.6;
                })) << "rule at " << item.Box.left << "," << item.Box.top << ", " << where;
            }
            EXPECT_TRUE(std::none_of(a.Components.begin(), a.Components.end(),
                [](const CAnalysisComponent& c) { return c.Class == IOC_Picture; })) << where;
        }
    }
}
