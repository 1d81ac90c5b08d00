// A phrase the recogniser put on a line across columns goes back to the line it continues; lines
// across columns that hold no stray phrase stay as read.
#include <gtest/gtest.h>

#include <string>

#include "FieldPages.h"
#include "FormLayout/PageAnalysis.h"
#include "StrayPhrases.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;

namespace {

// Lines of words given as text and box, one line after another.
CRecognizedText linesOf(const std::vector<std::vector<std::pair<const char16_t*, TObj::CRect>>>& lines)
{
    CRecognizedText page;
    for (const auto& line : lines) {
        CAnalysisLine l;
        l.FirstWord = static_cast<int>(page.Words.size());
        for (const auto& [text, box] : line) {
            CAnalysisWord w;
            w.Text = TObj::CUnicodeString(text);
            w.Box = box;
            w.Line = static_cast<int>(page.Lines.size());
            l.Box = l.WordCount == 0 ? box : (l.Box | box);
            l.Text = l.WordCount == 0 ? w.Text : l.Text + u" " + w.Text;
            l.WordCount++;
            page.Words.push_back(w);
        }
        page.Lines.push_back(l);
    }
    return page;
}

std::vector<std::string> lineTexts(const CRecognizedText& page)
{
    std::vector<std::string> texts;
    for (const CAnalysisLine& l : page.Lines) {
        std::string words;
        for (int i = l.FirstWord; i < l.FirstWord + l.WordCount; i++) {
            EXPECT_EQ(page.Words[static_cast<size_t>(i)].Line, static_cast<int>(&l - page.Lines.data()));
            words += (words.empty() ? "" : " ") + page.Words[static_cast<size_t>(i)].Text.ToUtf8();
        }
        EXPECT_EQ(words, l.Text.ToUtf8());
        texts.push_back(words);
    }
    return texts;
}

} // namespace

TEST(StrayPhrases, APhraseGoesBackToTheLineItContinues)
{
    // As read off a 200-dpi page turned by 1.6 degrees: the date's month went onto the address's
    // line, across the page.
    CRecognizedText page = linesOf({
        {{u"Date:", {1016, 385, 1083, 407}}, {u"20", {1281, 385, 1333, 407}}, {u"2026", {1442, 385, 1506, 407}}},
        {{u"Meridian", {101, 403, 220, 427}}, {u"Office", {231, 403, 314, 427}}, {u"Supplies", {326, 404, 438, 434}},
            {u"October", {1324, 385, 1430, 407}}},
    });
    RejoinStrayPhrases(page);
    EXPECT_EQ(lineTexts(page), (std::vector<std::string>{"Date: 20 October 2026", "Meridian Office Supplies"}));
    EXPECT_EQ(page.Lines[0].Box, TObj::CRect(1016, 385, 1506, 407));
    EXPECT_EQ(page.Lines[1].Box, TObj::CRect(101, 403, 438, 434));

    // A line across columns whose phrases lie level, with another line beside neither, stays;
    // so does a phrase level with its own line, though another line's word stands beside it.
    for (const auto& lines : {
             std::vector<std::vector<std::pair<const char16_t*, TObj::CRect>>>{
                 {{u"Billed", {102, 353, 173, 374}}, {u"to:", {184, 356, 216, 374}}, {u"Booking", {1015, 331, 1121, 359}},
                     {u"BK-46165", {1283, 332, 1414, 354}}},
                 {{u"Meridian", {101, 403, 220, 427}}}},
             std::vector<std::vector<std::pair<const char16_t*, TObj::CRect>>>{
                 {{u"Date:", {1016, 385, 1083, 407}}, {u"20", {1281, 385, 1333, 407}}},
                 {{u"Meridian", {101, 403, 220, 427}}, {u"October", {1345, 396, 1450, 418}}}},
         }) {
        CRecognizedText asRead = linesOf(lines);
        const std::vector<std::string> before = lineTexts(asRead);
        RejoinStrayPhrases(asRead);
        EXPECT_EQ(lineTexts(asRead), before);
    }
}

TEST(StrayPhrases, ADateSplitOverTwoLinesOfASkewedPageIsReadOnOne)
{
    // Styled invoice 5001: 200 dpi, turned by 1.6 degrees; its date's month was read onto the
    // address line to its left.
    const int variant = 5001;
    const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant);
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    const CPageAnalysis a = analyzer->Analyze(*page.Page.Image, page.Page.Resolution, page.Page.Resolution, CPageAnalysisRequest(), nullptr);
    std::string printed;
    for (const PageGen::CTruthItem& t : page.Page.Truth)
        if (t.Field == "InvoiceDate")
            printed += (printed.empty() ? "" : " ") + t.Text;
    ASSERT_FALSE(printed.empty());
    bool onOneLine = false;
    for (const CAnalysisLine& l : a.Lines)
        onOneLine = onOneLine || l.Text.ToUtf8().find(printed) != std::string::npos;
    EXPECT_TRUE(onOneLine) << printed;
}
