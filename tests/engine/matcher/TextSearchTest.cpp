// Finding fixed texts among recognised words: recognition errors, case, whole words, gaps,
// two lines, omitted words; and lines built from skewed words.
#include "TextSearch.h"

#include "engine/matcher/MatcherTestPages.h"

#include <cmath>

#include "teppaobj/CUnicodeString.h"

#include <gtest/gtest.h>

using namespace MorvathStudio::Matching;

namespace {

// Lines of words 80 dots apart from the top left of the page.
CPageContent page(std::initializer_list<const char16_t*> lines, double skewDegrees = 0)
{
    CPageContent p = MatcherTest::EmptyPage();
    int y = 100;
    for (const char16_t* line : lines) {
        MatcherTest::AddLine(p, 100, y, line, skewDegrees);
        y += 80;
    }
    p.BuildLines();
    return p;
}

bool any(const TObj::CRect&)
{
    return true;
}

} // namespace

TEST(TextSearch, EditDistanceWeighsRecognitionErrors)
{
    EXPECT_DOUBLE_EQ(EditDistance(u"invoice", u"invoice"), 0);
    EXPECT_DOUBLE_EQ(EditDistance(u"total", u"t0tal"), 0.5);        // o and 0
    EXPECT_DOUBLE_EQ(EditDistance(u"total", u"tota1"), 0.5);        // l and 1
    EXPECT_DOUBLE_EQ(EditDistance(u"total", u"tetal"), 1);
    EXPECT_NEAR(EditDistance(u"invoice no", u"invoiceno"), 1.0 / 3, 1e-9); // a lost space
    EXPECT_DOUBLE_EQ(EditDistance(u"date", u"date:"), 0.5);         // punctuation
    EXPECT_DOUBLE_EQ(EditDistance(u"surname", u"sumame"), 0.5);     // r and n read as one m
    EXPECT_DOUBLE_EQ(EditDistance(u"sumame", u"surname"), 0.5);
    EXPECT_DOUBLE_EQ(EditDistance(u"surnane", u"sumame"), 1.5);     // an m for other letters is no pair read as one
    EXPECT_EQ(FoldText(u"  Invoice   NO ", false), u"invoice no");
}

TEST(TextSearch, FindsALabelWhoseLettersRanTogether)
{
    // At 200 dpi the r and n of a label ran together into an m, and a frame's corner beside it
    // was read as "_"; a speck before another label was read as a quote.
    const CPageContent p = page({u"Sumame_ Marchetti", u"\u2018City Leeds"});
    CTextSearchOptions o;
    const struct {
        const char16_t* Label;
        const char16_t* Read;
        double Errors;
    } cases[] = {{u"Surname", u"sumame_", 1.0}, {u"City", u"\u2018city", 0.5}};
    for (const auto& c : cases) {
        o.Text = c.Label;
        const std::vector<CTextMatch> found = FindText(p, o, any);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0].Run.Text, c.Read);
        EXPECT_DOUBLE_EQ(found[0].Errors, c.Errors);
    }
}

TEST(TextSearch, FindsTextsAsRecognitionReadThem)
{
    const CPageContent p = page({u"ACME Ltd Invoice No: 4711", u"Invoice date 12.03.2024", u"Tota1 amount due 120.00", u"Subtotal 100.00"});
    CTextSearchOptions o;
    const struct {
        const char16_t* Text;
        bool MatchCase, WholeWords;
        int Found;
        const char16_t* First;   // what the best find read
    } cases[] = {
        {u"Invoice No", false, true, 1, u"invoice no:"},
        {u"Invoice", false, true, 2, u"invoice"},
        {u"INVOICE", true, true, 0, nullptr},               // case asked for
        {u"Total amount", false, true, 1, u"tota1 amount"}, // 1 read for l
        {u"Total", false, true, 1, u"tota1"},               // not inside "Subtotal" as a whole word
        {u"total", false, false, 2, u"total"},              // inside words too; the exact find first
        {u"Purchase order", false, true, 0, nullptr},
    };
    for (const auto& c : cases) {
        o.Text = c.Text;
        o.MatchCase = c.MatchCase;
        o.WholeWords = c.WholeWords;
        const std::vector<CTextMatch> found = FindText(p, o, any);
        ASSERT_EQ(int(found.size()), c.Found) << TObj::CUnicodeString(c.Text).ToUtf8();
        if (c.First) {
            EXPECT_EQ(found[0].Run.Text, c.First) << TObj::CUnicodeString(c.Text).ToUtf8();
        }
    }
    // A find inside a word has the box of its letters, not of the word.
    o.Text = u"total";
    o.WholeWords = false;
    const std::vector<CTextMatch> inside = FindText(p, o, any);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0].Run.Words.size(), 1u);
    EXPECT_EQ(inside[0].Run.Box.left, 100 + 3 * 20);   // "total" of "Subtotal"
    EXPECT_EQ(inside[0].Run.Box.right, 100 + 8 * 20);

    // With the recogniser's letters the box is theirs: a code run into its label ("No:4711" with
    // a wide "N", as proportional widths would misplace it).
    CPageContent q = MatcherTest::EmptyPage();
    q.Words.push_back({u"No:4711", TObj::CRect(100, 100, 240, 140), 0.9, {}});
    for (const int left : {100, 150, 170, 180, 200, 210, 220})
        q.Words.back().Letters.push_back(TObj::CRect(left, 100, left + (left == 100 ? 45 : 18), 140));
    q.BuildLines();
    o.Text = u"4711";
    const std::vector<CTextMatch> code = FindText(q, o, any);
    ASSERT_EQ(code.size(), 1u);
    EXPECT_EQ(code[0].Run.Box.left, 180);
    EXPECT_EQ(code[0].Run.Box.right, 240);   // the word's own end
    q.Words.back().Letters.pop_back();   // letters that do not make up the text are not used
    EXPECT_EQ(FindText(q, o, any)[0].Run.Box.left, 100 + 140 * 3 / 7);
}

TEST(TextSearch, ErrorLimitsGapsLinesAndOmittedWords)
{
    const CPageContent p = page({u"Payment terms net 30 days", u"Bank account", u"details follow"});
    CTextSearchOptions o;
    o.Text = u"Paymant tarms";
    o.MaxErrorPart = 0.1;
    EXPECT_TRUE(FindText(p, o, any).empty());                 // two errors in twelve letters > 10%
    o.HasMaxErrorCount = true;
    o.MaxErrorCount = 2;
    ASSERT_EQ(FindText(p, o, any).size(), 1u);
    o = CTextSearchOptions();
    o.Text = u"Payment terms";
    o.MaxGapInLine = 10;                                       // the words stand 20 apart
    EXPECT_TRUE(FindText(p, o, any).empty());
    o.MaxGapInLine = 30;
    EXPECT_EQ(FindText(p, o, any).size(), 1u);
    o = CTextSearchOptions();
    o.Text = u"Bank account details";
    EXPECT_TRUE(FindText(p, o, any).empty());
    o.MultilineAllowed = true;
    const std::vector<CTextMatch> twoLines = FindText(p, o, any);
    ASSERT_EQ(twoLines.size(), 1u);
    EXPECT_EQ(twoLines[0].Run.LineCount, 2);
    EXPECT_NEAR(twoLines[0].Quality, (1 - o.LineBreakPenalty) * (0.85 + 0.15 * 0.9), 1e-9);
    o = CTextSearchOptions();
    o.Text = u"Payment net terms";
    EXPECT_TRUE(FindText(p, o, any).empty());
    o.WordOmissionAllowed = true;
    o.Text = u"Payment conditions terms";
    const std::vector<CTextMatch> omitted = FindText(p, o, any);
    ASSERT_EQ(omitted.size(), 1u);
    EXPECT_EQ(omitted[0].Run.Text, u"payment terms");
    // The position filter: nothing accepted, nothing found.
    o.Text = u"Payment";
    EXPECT_TRUE(FindText(p, o, [](const TObj::CRect&) { return false; }).empty());
}

TEST(TextSearch, LinesOfASkewedPage)
{
    // Two degrees over a long line lifts its end by more than a word's height.
    const CPageContent p = page({u"Customer number 48151623 reference AB-77 order 991 delivered by courier express",
                                 u"Second line of text that runs just as far to the right of the page"}, 2.0);
    ASSERT_EQ(p.Lines.size(), 2u);
    EXPECT_EQ(p.Words[p.Lines[0].Words.back()].Text, u"express");
    EXPECT_EQ(p.Words[p.Lines[1].Words.front()].Text, u"Second");
    int runs = 0;
    ForEachWordRun(p, 2, 0, any, [&](const CWordRun& run) { runs += run.Words.size() == 2; });
    EXPECT_EQ(runs, int(p.Words.size()) - 2);   // one pair fewer than words in each line
}

TEST(TextSearch, WordsToldApartByTheGapsBetweenLetters)
{
    // Read as the words "A", "B12", "X" and "YZ": letters 10 wide; the gaps are 30 (A to B),
    // 5 (B to 1), 12 (1 to 2), 40 (2 to X) and 63 (X to YZ, a word without letters, one letter).
    CPageContent p = MatcherTest::EmptyPage();
    auto word = [&](const char16_t* text, std::vector<int> lefts) {
        p.Words.push_back({text, TObj::CRect(lefts.front(), 100, lefts.back() + 10, 140), 0.9, {}});
        for (int left : lefts)
            p.Words.back().Letters.push_back(TObj::CRect(left, 100, left + 10, 140));
    };
    word(u"A", {100});
    word(u"B12", {140, 155, 177});
    word(u"X", {227});
    p.Words.push_back({u"YZ", TObj::CRect(300, 100, 330, 140), 0.9, {}});
    const CWordRun run{{0, 1, 2, 3}, TObj::CRect(100, 100, 330, 140), u"A B12 X YZ", 1};
    const struct {
        int MinSpace;
        const char16_t* Text;
        int Words;
    } cases[] = {{10, u"A B1 2 X YZ", 5}, {20, u"A B12 X YZ", 4}, {35, u"AB12 X YZ", 3}, {100, u"AB12XYZ", 1}};
    for (const auto& c : cases) {
        const auto [text, words] = SpacedByGaps(p, run, c.MinSpace);
        EXPECT_EQ(text, c.Text) << c.MinSpace;
        EXPECT_EQ(words, c.Words) << c.MinSpace;
    }
}
