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

TEST(OneBaseline, WordsOfOnePrintedLineReadInBlocksSideBySideMakeOneLine)
{
    // As read off a 300-dpi invoice whose table rules and barcode were taken out: the recogniser
    // read a block of descriptions, then one of quantities and prices, then one of amounts, and the
    // barcode's caption in two of them.
    CRecognizedText page = linesOf({
        {{u"Archive", {181, 1169, 326, 1203}}, {u"boxes,", {340, 1169, 455, 1209}}},
        {{u"Toner", {181, 1260, 290, 1294}}, {u"cartridge,", {302, 1260, 480, 1302}}},
        {{u"INV-3637158", {419, 2947, 662, 2976}}},
        {{u"20", {1476, 1171, 1518, 1203}}, {u"2.15", {1840, 1171, 1918, 1203}}},
        {{u"2", {1499, 1262, 1518, 1294}}, {u"89.50", {1820, 1262, 1918, 1296}}},
        {{u"4012346656441", {1093, 2947, 1381, 2976}}},
        {{u"43.00", {2198, 1172, 2299, 1203}}},
        {{u"179.00", {2178, 1262, 2299, 1294}}},
    });
    JoinLinesOfOneBaseline(page, {});
    EXPECT_EQ(lineTexts(page),
        (std::vector<std::string>{"Archive boxes, 20 2.15 43.00", "Toner cartridge, 2 89.50 179.00", "INV-3637158 4012346656441"}));
    EXPECT_EQ(page.Lines[0].Box, TObj::CRect(181, 1169, 2299, 1209));
    EXPECT_EQ(page.Lines[2].Box, TObj::CRect(419, 2947, 1381, 2976));
}

TEST(OneBaseline, LinesApartStayApart)
{
    using CLines = std::vector<std::vector<std::pair<const char16_t*, TObj::CRect>>>;
    struct CCase {
        const char* What;
        CLines Lines;
        std::vector<TObj::CRect> FrameSides;
    };
    const CCase cases[] = {
        {"a frame's side between a label and the next box's label",
            {{{u"First", {110, 400, 190, 430}}, {u"name", {200, 400, 280, 430}}}, {{u"Last", {910, 400, 980, 430}}}},
            {{600, 380, 604, 450}}},
        {"a word of another line, not level with them, between them",
            {{{u"Bill", {110, 400, 160, 430}}}, {{u"NORTHWIND", {600, 330, 900, 440}}}, {{u"Invoice", {1200, 400, 1300, 430}}}}, {}},
        {"baselines over a third of a letter apart (rows of two blocks spaced otherwise)",
            {{{u"Church", {153, 754, 260, 791}}}, {{u"Customer", {1501, 772, 1660, 805}}}}, {}},
        {"two columns of words side by side, nothing between them",
            {{{u"Hill", {110, 400, 170, 430}}, {u"Street", {180, 400, 280, 430}}, {u"Shop", {290, 400, 360, 430}}},
                {{u"Station", {900, 400, 1010, 430}}, {u"Kiosk", {1020, 400, 1100, 430}}}},
            {}},
        {"a title three times as tall as the line beside it",
            {{{u"Bristol", {110, 340, 220, 370}}}, {{u"INVOICE", {1500, 270, 2000, 370}}}}, {}},
    };
    for (const CCase& c : cases) {
        CRecognizedText page = linesOf(c.Lines);
        const std::vector<std::string> before = lineTexts(page);
        JoinLinesOfOneBaseline(page, c.FrameSides);
        EXPECT_EQ(lineTexts(page), before) << c.What;
    }
}

TEST(OneBaseline, ALetterBoxedWithASpeckLeavesItsLineOnItsBaseline)
{
    // The recogniser boxed a speck above "179.00" with it: the word stands twice as tall as its
    // letters, which lie on the baseline of the row.
    CRecognizedText page = linesOf({
        {{u"Toner", {181, 1260, 290, 1294}}},
        {{u"179.00", {2178, 1206, 2299, 1294}}},
    });
    CAnalysisWord& amount = page.Words[1];
    for (int i = 0; i < 6; i++) {
        CAnalysisLetter letter;
        letter.Text = TObj::CUnicodeString(std::u16string(1, u"179.00"[i]));
        letter.Box = i == 0 ? TObj::CRect(2178, 1206, 2195, 1294) : TObj::CRect(2195 + 17 * (i - 1), 1262, 2210 + 17 * (i - 1), 1294);
        amount.Letters.push_back(letter);
    }
    JoinLinesOfOneBaseline(page, {});
    EXPECT_EQ(lineTexts(page), (std::vector<std::string>{"Toner 179.00"}));
}
