// The analysis reads a page at least as the recogniser alone reads it as given: a letter the
// recogniser boxed beside its ink keeps it, a value joined to its label over a frame's side
// or beside an underline taken out is read apart, an amount's decimals read as a column of their own join it again, and
// worn receipts and coarse scans read no worse than the recogniser alone reads them (a receipt
// turned straight keeps its word spaces, the dark bed around a scanned one and the shadow along
// its side hide none of its print, a quantity read joined to its times sign is parted where the
// ink shows the space printed between them, a skewed coarse black-and-white page is read free of the
// steps of its shearing); a word's box of no width holds no ink; the digits printed by a decoded bar code take
// its data; a page printed dark, read in its grey, keeps the codes and quantities our black and
// white thinned, a code read again apart at its hyphen is left to the floor, a framed
// value's digit read again as another needs a certain reading, and a phrase read again apart
// gives no word marks only; an invoice row whose amount is no
// longer its quantity times its price is read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <leptonica/allheaders.h>

#include "BarcodeDigits.h"
#include "CTextRecognizer.h"
#include "FieldPages.h"
#include "FormPages.h"
#include "FormLayout/PageAnalysis.h"
#include "NoiseBesideWords.h"
#include "PixHandle.h"
#include "QuantitySpaces.h"
#include "ReceiptPages.h"
#include "StrayPhrases.h"
#include "WordsReadAgain.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;

namespace {

CAnalysisLetter letter(const char16_t* text, int left, int top, int right, int bottom)
{
    CAnalysisLetter l;
    l.Text = TObj::CUnicodeString(text);
    l.Box = TObj::CRect(left, top, right, bottom);
    l.Confidence = 95;
    return l;
}

CAnalysisWord word(const char16_t* text, const TObj::CRect& box, int line, std::vector<CAnalysisLetter> letters = {})
{
    CAnalysisWord w;
    w.Text = TObj::CUnicodeString(text);
    w.Box = box;
    w.Line = line;
    w.Confidence = 90;
    w.Letters = std::move(letters);
    return w;
}

CAnalysisComponent shape(int left, int top, int right, int bottom)
{
    CAnalysisComponent c;
    c.Box = TObj::CRect(left, top, right, bottom);
    return c;
}

// A 1-bit page with the given boxes inked.
CPix inked(const std::vector<TObj::CRect>& boxes)
{
    CPix pix(pixCreate(400, 100, 1));
    for (const TObj::CRect& r : boxes)
        pixRasterop(pix.get(), r.left, r.top, r.Width(), r.Height(), PIX_SET, nullptr, 0, 0);
    return pix;
}

CRecognizedText pageOf(std::vector<CAnalysisWord> words)
{
    CRecognizedText page;
    for (CAnalysisWord& w : words) {
        while (static_cast<int>(page.Lines.size()) <= w.Line)
            page.Lines.emplace_back();
        CAnalysisLine& line = page.Lines[static_cast<size_t>(w.Line)];
        if (line.WordCount == 0)
            line.FirstWord = static_cast<int>(page.Words.size());
        line.WordCount++;
        line.Text = line.Text.IsEmpty() ? w.Text : line.Text + u" " + w.Text;
        line.Box = line.Box.IsRectEmpty() ? w.Box : (line.Box | w.Box);
        page.Words.push_back(std::move(w));
    }
    return page;
}

std::vector<std::string> recognizedLineTexts(const CRecognizedText& page)
{
    std::vector<std::string> texts;
    for (const CAnalysisLine& l : page.Lines)
        texts.push_back(l.Text.ToUtf8());
    return texts;
}

} // namespace

TEST(ReadingAlone, ALetterBoxedBesideItsInkKeepsIt)
{
    // "of": the o's ink at 10..30, the recogniser's box for it a pixel wide at the f (at 37), the
    // word's box from there on; the f's ink and box at 40..60.
    const std::vector<CAnalysisComponent> components = {shape(40, 20, 60, 60), shape(10, 30, 30, 60)};
    const CPix page = inked({TObj::CRect(10, 30, 30, 60), TObj::CRect(40, 20, 60, 60)});
    const CAnalysisWord of = word(u"of", TObj::CRect(37, 20, 60, 60), 0, {letter(u"o", 37, 30, 38, 60), letter(u"f", 40, 20, 60, 60)});
    const std::vector<CAnalysisWord> kept = WithoutStrayLetters(of, page.get(), 2, components);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Text.ToUtf8(), "of");

    // With no letter shape left uncovered beside it, a letter with no ink is read off the blank.
    const std::vector<CAnalysisComponent> fOnly = {shape(40, 20, 60, 60)};
    const CPix blank = inked({TObj::CRect(40, 20, 60, 60)});
    const std::vector<CAnalysisWord> stray = WithoutStrayLetters(of, blank.get(), 2, fOnly);
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].Text.ToUtf8(), "f");
}

TEST(ReadingAlone, APointOfACoarseScanIsNoStrayMark)
{
    // A word's last letter's ink at 10..16, and a mark after it a pixel wide at 18, its ink on the
    // page read (a point), among the specks taken off it (a colon's dots) or nowhere.
    const std::vector<CAnalysisComponent> components = {shape(10, 2, 16, 10)};
    const CPix letterOnly = inked({TObj::CRect(10, 2, 16, 10)});
    const CPix withPoint = inked({TObj::CRect(10, 2, 16, 10), TObj::CRect(18, 8, 19, 10)});
    const CPix pointSpeck = inked({TObj::CRect(18, 8, 19, 10)});
    struct CCase {
        const char* What;
        const char16_t* Mark;
        int Height;
        PIX* Text;
        PIX* Specks;
        const char* Kept;
    };
    const std::vector<CCase> cases = {
        {"a point on a coarse scan", u".", 9, withPoint.get(), nullptr, "s."},
        {"a colon among the specks", u":", 9, letterOnly.get(), pointSpeck.get(), "s:"},
        {"a point with no ink", u".", 9, letterOnly.get(), letterOnly.get(), "s"},
        {"a pixel-wide mark in larger print", u".", 30, withPoint.get(), nullptr, "s"},
        {"a pixel-wide dash", u"-", 9, withPoint.get(), nullptr, "s"},
    };
    for (const CCase& c : cases) {
        const CAnalysisWord w = word((std::u16string(u"s") + c.Mark).c_str(), TObj::CRect(10, 10 - c.Height, 19, 10), 0,
            {letter(u"s", 10, 2, 16, 10), letter(c.Mark, 18, 8, 19, 10)});
        const std::vector<CAnalysisWord> kept = WithoutStrayLetters(w, c.Text, 1, components, c.Specks);
        ASSERT_EQ(kept.size(), 1u) << c.What;
        EXPECT_EQ(kept[0].Text.ToUtf8(), c.Kept) << c.What;
    }
}

TEST(ReadingAlone, APointInkedBesideItsWordStaysAndASpeckFarOffGoes)
{
    // A word's last letter 14 pixels high at 10..19, and a comma inked 6 pixels after it (a
    // monospace font's) or 24 pixels after it (a speck read as one, in a table's blank).
    const std::vector<CAnalysisComponent> components = {shape(10, 0, 19, 14)};
    for (const auto& [gap, kept] : {std::pair{6, "s,"}, std::pair{24, "s"}}) {
        const TObj::CRect comma(19 + gap, 10, 21 + gap, 14);
        const CPix page = inked({TObj::CRect(10, 0, 19, 14), comma});
        const CAnalysisWord w = word(u"s,", TObj::CRect(10, 0, comma.right, 14), 0,
            {letter(u"s", 10, 0, 19, 14), letter(u",", comma.left, comma.top, comma.right, comma.bottom)});
        const std::vector<CAnalysisWord> read = WithoutStrayLetters(w, page.get(), 1, components);
        ASSERT_EQ(read.size(), 1u) << gap;
        EXPECT_EQ(read[0].Text.ToUtf8(), kept) << gap;
    }
}

TEST(ReadingAlone, PhrasesAreThoseAFrameSidePartsFromTheirLine)
{
    // "Date of birth" and a value in a frame whose left side (x 200..204) was taken out; a line
    // of another row the rule does not reach; two characters of a comb.
    const std::vector<CAnalysisWord> words = {word(u"Date", TObj::CRect(10, 10, 60, 30), 0), word(u"of", TObj::CRect(70, 10, 90, 30), 0),
        word(u"birth", TObj::CRect(100, 10, 160, 30), 0), word(u"02.12.2023", TObj::CRect(220, 10, 330, 30), 0),
        word(u"Postcode", TObj::CRect(10, 200, 100, 220), 1), word(u"55339", TObj::CRect(220, 200, 280, 220), 1),
        word(u"A", TObj::CRect(10, 300, 20, 320), 2), word(u"B", TObj::CRect(26, 300, 36, 320), 2)};
    // The last walls are a comb's: their blank is too narrow to part a phrase.
    const std::vector<TObj::CRect> rules = {
        TObj::CRect(200, 0, 204, 40), TObj::CRect(0, 290, 2, 330), TObj::CRect(22, 290, 24, 330), TObj::CRect(44, 290, 46, 330)};
    const auto phrases = PhrasesParted(words, rules);
    ASSERT_EQ(phrases.size(), 2u);
    EXPECT_EQ(phrases[0], std::make_pair(size_t(0), size_t(3)));
    EXPECT_EQ(phrases[1], std::make_pair(size_t(3), size_t(4)));

    // A label set closer to its frame than one and a half heights, and one beside which the
    // recogniser read a mark into the blank of the side taken out (x 200..204): the side parts
    // each from its value all the same.
    const TObj::CRect side(200, 0, 204, 40);
    const std::vector<CAnalysisWord> close = {word(u"Firstname", TObj::CRect(60, 10, 185, 30), 0),
        word(u"Siobhan", TObj::CRect(215, 10, 300, 30), 0)};
    EXPECT_EQ(PhrasesParted(close, {side}), (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 2}}));
    const std::vector<CAnalysisWord> marked = {word(u"First", TObj::CRect(10, 10, 60, 30), 0),
        word(u"name", TObj::CRect(70, 10, 130, 30), 0), word(u"=", TObj::CRect(150, 10, 203, 30), 0),
        word(u"Jane", TObj::CRect(220, 10, 280, 30), 0)};
    EXPECT_EQ(PhrasesParted(marked, {side}), (std::vector<std::pair<size_t, size_t>>{{0, 3}, {3, 4}}));

    // A label a word's height before a comb (x 200..400): the comb's first wall parts it, the
    // comb's own characters stay one phrase.
    const std::vector<CAnalysisWord> label = {word(u"Accountnumber", TObj::CRect(10, 10, 185, 30), 0),
        word(u"1", TObj::CRect(208, 10, 216, 30), 0), word(u"9", TObj::CRect(240, 10, 252, 30), 0)};
    const std::vector<TObj::CRect> combWalls = {TObj::CRect(200, 0, 202, 40), TObj::CRect(232, 0, 234, 40)};
    EXPECT_TRUE(PhrasesParted(label, combWalls).empty());
    EXPECT_EQ(PhrasesParted(label, combWalls, {TObj::CRect(200, 0, 400, 40)}),
        (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 3}}));

    // A phone number written on an underline (rows 31..33) that begins after its label: the
    // rule's start parts them; a rule under the whole line, or one far below it, parts nothing.
    const std::vector<CAnalysisWord> phone = {word(u"Phone", TObj::CRect(10, 10, 80, 30), 0),
        word(u"+4478", TObj::CRect(110, 10, 180, 30), 0), word(u"5470", TObj::CRect(192, 10, 240, 30), 0)};
    EXPECT_EQ(PhrasesParted(phone, {}, {}, {TObj::CRect(100, 31, 400, 34)}, 4),
        (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 3}}));
    EXPECT_TRUE(PhrasesParted(phone, {}, {}, {TObj::CRect(0, 31, 400, 34)}, 4).empty());
    EXPECT_TRUE(PhrasesParted(phone, {}, {}, {TObj::CRect(100, 45, 400, 48)}, 4).empty());
}

TEST(ReadingAlone, DecimalsReadAsAColumnOfTheirOwnJoinTheirAmount)
{
    // A point's ink at 101..104, rows 26..29 between "102" (to 100) and "96" (from 106); a comma
    // reaches below the digits' foot.
    const CAnalysisComponent point = shape(101, 26, 104, 29), comma = shape(101, 26, 104, 34);
    struct CCase {
        const char16_t* Number;
        std::vector<CAnalysisComponent> Components;
        std::vector<std::string> Lines;
        const char16_t* Decimals = u"96";
        int DecimalsLine = 1;
        int DecimalsLeft = 106;
    };
    const std::vector<CCase> cases = {
        {u"102", {point}, {"3 x 34.32 102.96", "TOTAL"}},
        {u"102", {comma}, {"3 x 34.32 102,96", "TOTAL"}},
        {u"102.", {}, {"3 x 34.32 102.96", "TOTAL"}},
        // The decimals read with their point.
        {u"102", {}, {"3 x 34.32 102.96", "TOTAL"}, u".96"},
        {u"102.", {}, {"3 x 34.32 102.", ".96 TOTAL"}, u".96"},
        // No ink between them: two numbers.
        {u"102", {}, {"3 x 34.32 102", "96 TOTAL"}},
        // Read apart at the point within the line, the point's box at times over the decimals.
        {u"102.", {}, {"3 x 34.32 102.96", "TOTAL"}, u"96", 0},
        {u"102.", {}, {"3 x 34.32 102.96", "TOTAL"}, u"96", 0, 92},
        {u"102", {}, {"3 x 34.32 102.96", "TOTAL"}, u".96", 0},
        {u"102", {point}, {"3 x 34.32 102 96", "TOTAL"}, u"96", 0},
    };
    for (const CCase& c : cases) {
        CRecognizedText page = pageOf({word(u"3", TObj::CRect(10, 10, 20, 30), 0), word(u"x", TObj::CRect(25, 15, 32, 30), 0),
            word(u"34.32", TObj::CRect(40, 10, 80, 30), 0), word(c.Number, TObj::CRect(85, 10, 100, 30), 0),
            word(c.Decimals, TObj::CRect(c.DecimalsLeft, 11, 120, 31), c.DecimalsLine), word(u"TOTAL", TObj::CRect(10, 60, 60, 80), 1)});
        RejoinSplitNumbers(page, c.Components);
        EXPECT_EQ(recognizedLineTexts(page), c.Lines) << TObj::CUnicodeString(c.Number).ToUtf8() << " " << TObj::CUnicodeString(c.Decimals).ToUtf8();
    }
}

TEST(ReadingAlone, ACodeReadApartAtItsHyphenWithinItsLineIsReadAsOne)
{
    // Words 22 pixels tall: the first ends at 333, the second begins `Gap` after it.
    struct CCase {
        const char16_t* First;
        const char16_t* Second;
        int Gap;
        std::string Line;
    };
    const std::vector<CCase> cases = {
        {u"INV-", u"3572445", 7, "INV-3572445 4012346638959"},
        {u"INV", u"-3609371", 6, "INV-3609371 4012346638959"},
        {u"C10-", u"0711", 0, "C10-0711 4012346638959"},
        // A blank wider than half the height is a word space.
        {u"INV-", u"3572445", 12, "INV- 3572445 4012346638959"},
        // Prose, and a signed amount after its label.
        {u"pre-", u"and", 7, "pre- and 4012346638959"},
        {u"TOTAL", u"-12.30", 7, "TOTAL -12.30 4012346638959"},
        {u"Due", u"-3609371", 7, "Due -3609371 4012346638959"},
        {u"-", u"3572445", 7, "- 3572445 4012346638959"},
    };
    for (const CCase& c : cases) {
        CRecognizedText page = pageOf({word(c.First, TObj::CRect(279, 1965, 333, 1987), 0),
            word(c.Second, TObj::CRect(333 + c.Gap, 1964, 441, 1987), 0), word(u"4012346638959", TObj::CRect(728, 1964, 921, 1987), 0)});
        RejoinSplitNumbers(page, {});
        EXPECT_EQ(recognizedLineTexts(page), std::vector<std::string>{c.Line}) << c.Line;
    }

    // The hyphen read as a word of its own between them, a stroke 3 pixels high; a stroke low,
    // in an underscore's place, is no hyphen of the code (see IsHyphenBetweenWords).
    struct CAloneCase {
        TObj::CRect Hyphen;
        std::string Line;
    };
    const std::vector<CAloneCase> alone = {
        {TObj::CRect(340, 1975, 350, 1978), "INV-3572445 4012346638959"},
        {TObj::CRect(340, 1984, 350, 1987), "INV - 3572445 4012346638959"},
    };
    for (const CAloneCase& c : alone) {
        CRecognizedText page = pageOf({word(u"INV", TObj::CRect(279, 1965, 333, 1987), 0), word(u"-", c.Hyphen, 0),
            word(u"3572445", TObj::CRect(357, 1964, 465, 1987), 0), word(u"4012346638959", TObj::CRect(728, 1964, 921, 1987), 0)});
        RejoinSplitNumbers(page, {});
        EXPECT_EQ(recognizedLineTexts(page), std::vector<std::string>{c.Line}) << c.Line;
    }
}

TEST(ReadingAlone, AHyphenReadAloneBetweenTwoWordsIsToldFromASpeck)
{
    // "INV" over 279..333 and "3572445" from 357, rows 1965..1987 (22 pixels tall).
    const CAnalysisWord before = word(u"INV", TObj::CRect(279, 1965, 333, 1987), 0), after = word(u"3572445", TObj::CRect(357, 1964, 465, 1987), 0);
    struct CCase {
        const char* What;
        const char16_t* Text;
        TObj::CRect Box;
        int Line;
        bool Hyphen;
    };
    const std::vector<CCase> cases = {
        {"a short stroke at the letters' middle", u"-", TObj::CRect(340, 1975, 350, 1978), 0, true},
        {"at the foot of the letters", u"-", TObj::CRect(340, 1983, 350, 1986), 0, false},
        {"at their top", u"-", TObj::CRect(340, 1966, 350, 1969), 0, false},
        {"no wider than tall", u"-", TObj::CRect(343, 1975, 347, 1979), 0, false},
        {"wider than the letters are tall", u"-", TObj::CRect(334, 1975, 357, 1978), 0, false},
        {"more than half a letter's height from the word before", u"-", TObj::CRect(345, 1975, 355, 1978), 0, false},
        {"more than half a letter's height from the word after", u"-", TObj::CRect(335, 1975, 345, 1978), 0, false},
        {"another mark", u"~", TObj::CRect(340, 1975, 350, 1978), 0, false},
        {"on another line", u"-", TObj::CRect(340, 1975, 350, 1978), 1, false},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(IsHyphenBetweenWords(before, word(c.Text, c.Box, c.Line), after), c.Hyphen) << c.What;
    // Between a word and a mark there is no hyphen.
    EXPECT_FALSE(IsHyphenBetweenWords(before, word(u"-", TObj::CRect(340, 1975, 350, 1978), 0), word(u"|", TObj::CRect(357, 1964, 360, 1987), 0)));
}

TEST(ReadingAlone, TheDigitsPrintedByADecodedBarcodeTakeItsData)
{
    // A symbol decoded as 4840941445 over 100..400 x 100..200; its digits 30 high under it.
    CAnalysisBarcode symbol;
    symbol.Box = TObj::CRect(100, 100, 400, 200);
    symbol.Type = TObj::CUnicodeString(u"CODE-128");
    symbol.Text = TObj::CUnicodeString(u"4840941445");
    CAnalysisBarcode square = symbol;
    square.TwoDimensional = true;
    struct CCase {
        const char* What;
        std::vector<CAnalysisWord> Words;
        CAnalysisBarcode Symbol;
        std::vector<std::string> Lines;
    };
    const std::vector<CCase> cases = {
        {"under it", {word(u"4sd0941445", TObj::CRect(150, 205, 350, 235), 0)}, symbol, {"4840941445"}},
        {"in groups", {word(u"4s4", TObj::CRect(150, 205, 210, 235), 0), word(u"0941445", TObj::CRect(220, 205, 350, 235), 0)}, symbol,
            {"484 0941445"}},
        {"over it", {word(u"4840941443", TObj::CRect(150, 60, 350, 90), 0)}, symbol, {"4840941445"}},
        {"a letter fewer", {word(u"4sd094144", TObj::CRect(150, 205, 350, 235), 0)}, symbol, {"4sd094144"}},
        {"far below", {word(u"4sd0941445", TObj::CRect(150, 260, 350, 290), 0)}, symbol, {"4sd0941445"}},
        {"beside it", {word(u"4sd0941445", TObj::CRect(450, 150, 650, 180), 0)}, symbol, {"4sd0941445"}},
        {"another text", {word(u"Postcode55", TObj::CRect(150, 205, 350, 235), 0)}, symbol, {"Postcode55"}},
        {"a square symbol", {word(u"4sd0941445", TObj::CRect(150, 205, 350, 235), 0)}, square, {"4sd0941445"}},
    };
    for (const CCase& c : cases) {
        CRecognizedText page = pageOf(c.Words);
        GiveBarcodeDigitsTheirData(page.Words, page.Lines, {c.Symbol});
        EXPECT_EQ(recognizedLineTexts(page), c.Lines) << c.What;
    }
}

namespace {

// The lines an analysis of `page` reads, and those the recogniser alone reads off the page as
// given.
std::pair<std::vector<std::string>, std::vector<std::string>> bothReadings(const Image::CBitmap& image, int resolution)
{
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    const CPageAnalysis analysis = analyzer->Analyze(image, resolution, resolution, CPageAnalysisRequest(), nullptr);
    std::vector<std::string> ours, alone;
    for (const CAnalysisLine& l : analysis.Lines)
        ours.push_back(l.Text.ToUtf8());
    const CPix pix = image.BitsPerPixel() == 1 ? BinaryPixOf(image) : image.BitsPerPixel() == 8 ? GreyPixOf(image) : ColourPixOf(image);
    std::vector<TObj::CUnicodeString> warnings;
    const CRecognizedText read = RecognizeText(pix.get(), resolution, TObj::CRect(0, 0, image.Width(), image.Height()),
        RecognizerLanguages({TObj::CUnicodeString(u"English")}, warnings), CPageAnalysisRequest().RecognitionMode, nullptr);
    for (const CAnalysisLine& l : read.Lines)
        alone.push_back(l.Text.ToUtf8());
    return {ours, alone};
}

// How often each word stands in the lines read.
std::map<std::string, int> wordsIn(const std::vector<std::string>& lines)
{
    std::map<std::string, int> read;
    for (const std::string& line : lines)
        for (size_t at = 0; at < line.size();) {
            const size_t end = std::min(line.find(' ', at), line.size());
            read[line.substr(at, end - at)]++;
            at = end + 1;
        }
    return read;
}

// How often each word is printed on a generated page.
std::map<std::string, int> printedWords(const std::vector<PageGen::CTruthItem>& truth)
{
    std::map<std::string, int> printed;
    for (const PageGen::CTruthItem& item : truth)
        if (item.Kind == PageGen::TItemKind::Word)
            printed[item.Text]++;
    return printed;
}

// On the generated invoice or form `variant`, the analysis reads each of `words` at least as often
// as the recogniser alone reads it right, counting no more than are printed there.
void expectWordsReadAsAlone(bool form, int variant, const std::vector<std::string>& words)
{
    const PageGen::CScanSettings scan = PageGen::FieldPageScan(variant, true);
    const PageGen::CSamplePage page =
        form ? PageGen::MakeFormPage(scan, variant) : PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, scan, variant);
    const auto [ours, alone] = bothReadings(*page.Image, page.Resolution);
    std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone), printed = printedWords(page.Truth);
    for (const std::string& w : words) {
        ASSERT_GE(std::min(aloneWords[w], printed[w]), 1) << (form ? "form " : "invoice ") << variant << ": " << w;
        EXPECT_GE(std::min(ourWords[w], printed[w]), std::min(aloneWords[w], printed[w])) << (form ? "form " : "invoice ") << variant << ": " << w;
    }
}

// On each generated invoice `variant`, the analysis reads `word` at least as often as the
// recogniser alone reads it right.
void expectInvoiceWordsReadAsAlone(const std::vector<std::pair<int, std::string>>& cases)
{
    for (const auto& [variant, word] : cases)
        expectWordsReadAsAlone(false, variant, {word});
}

// Whether `text` is an amount of money as a receipt prints it: digits, a point, two decimals.
bool isAmount(const std::string& text)
{
    const size_t point = text.find('.');
    return point != std::string::npos && point > 0 && point + 3 == text.size()
        && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

bool holds(const std::vector<std::string>& lines, std::string value)
{
    std::erase(value, ' ');
    for (std::string line : lines) {
        std::erase(line, ' ');
        if (line.find(value) != std::string::npos)
            return true;
    }
    return false;
}

// Expects each amount a receipt prints (after `currency`) that the recogniser alone reads
// (`alone`) among the words the analysis read (`ours`); answers how many such amounts the receipt
// prints.
int expectTheAmountsAloneReadsRead(const PageGen::CReceiptPage& receipt, int variant, const std::vector<std::string>& ours,
    const std::vector<std::string>& alone, const std::string& currency = "")
{
    std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
    int amounts = 0;
    for (const PageGen::CTruthItem& item : receipt.Page.Truth) {
        if (item.Kind != PageGen::TItemKind::Word || item.Text.rfind(currency, 0) != 0 || !isAmount(item.Text.substr(currency.size())))
            continue;
        amounts++;
        EXPECT_GE(ourWords[item.Text], std::min(1, aloneWords[item.Text])) << "receipt " << variant << ": " << item.Text;
    }
    return amounts;
}

} // namespace

TEST(ReadingAlone, TheCleanFormReadsEveryLabelAndValueAsPrinted)
{
    // A clean generated form of another team's (300 dpi, light speckle), kept beside the clone.
    const char* source = std::getenv("PRAXEL_SOURCE_DIR");
    const std::filesystem::path file = std::filesystem::path(source ? source : ".") / ".." / "shared" / "fixtures" / "clean-form-300dpi.tif";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << file << " is not there";
    const CPix pix(pixRead(file.string().c_str()));
    ASSERT_TRUE(pix);
    const auto [ours, alone] = bothReadings(*BitmapOf(pix.get()), 300);
    for (const char* printed : {"Surname Lindqvist", "Given name Li", "Date of birth 02.12.2023", "Postcode 55339", "4840941445"})
        EXPECT_TRUE(std::find(ours.begin(), ours.end(), printed) != ours.end()) << printed << " not among the lines read";
}

TEST(ReadingAlone, ReceiptsAndCoarseScansReadTheValuesTheRecogniserAloneReads)
{
    // Worn receipts (JPEG, 150 to 200 dpi, fading, creases), whose amounts lost their decimals
    // to a column of their own and whose faint print lost strokes to the binarisation; and
    // office pages scanned coarse.
    for (const int variant : {101, 104}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.Page.Resolution);
        for (const std::string& value : {receipt.Date, receipt.Total})
            EXPECT_TRUE(!holds(alone, value) || holds(ours, value)) << "receipt " << variant << ": " << value;
    }
    // The second, at 150 dpi: words of its table's rows, tangled through a word of the row
    // below, were read again together, and the sure quantity "5" came out a degree sign.
    for (const int variant : {102, 97724}) {
        const PageGen::CSamplePage office = PageGen::MakeCoarseOfficePage(variant);
        const auto [ours, alone] = bothReadings(*office.Image, office.Resolution);
        std::map<std::string, int> printed = printedWords(office.Truth);
        auto right = [&printed](const std::vector<std::string>& lines) {
            std::map<std::string, int> read = wordsIn(lines);
            int count = 0;
            for (const auto& [w, n] : printed)
                count += std::min(n, read[w]);
            return count;
        };
        EXPECT_GE(right(ours), right(alone)) << "office page " << variant;
    }
}

TEST(ReadingAlone, WhereOnlyATieBreakToldAReceiptsWordsApartTheRecognisersOwnStands)
{
    // Receipts read enlarged (173 and 194 dpi, colour): the rounding "-0.02" read without its sign, where
    // no test told the two readings apart and a tie kept ours; "RICE" read with a speck as its
    // point, where the recogniser was clearly surer and a third reading, read near the analysis'
    // size, sided with ours. Receipts read at 151 dpi (colour) and 72 dpi (grey): the postcode
    // "YO24" and the item "COFFEE O" read with a zero, which the tie kept as if the recogniser had
    // blurred a digit.
    for (const auto& [variant, word] :
        std::vector<std::pair<int, std::string>>{{97266, "-0.02"}, {97264, "RICE"}, {97940, "YO24"}, {97923, "O"}}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.Page.Resolution);
        ASSERT_GT(wordsIn(alone)[word], 0) << variant;
        EXPECT_GT(wordsIn(ours)[word], 0) << variant << ": " << word;
    }
}

TEST(ReadingAlone, AnAmountsWholeAndDecimalsReadApartAreReadAsOne)
{
    // Worn receipts read at the resolution their files state, whose amounts' column the
    // recogniser read apart at the points:
    // - 97338 (185 dpi): it read the decimals ("60", "02") and left the wholes of three digits
    //   unread. Read alone as rows of shapes, the wholes came out as "123." and "131." on lines
    //   of their own; read in their line, the amounts read whole.
    // - 97317 (186 dpi): it read "RM23." over "46" on the next line; the decimals, beside their
    //   whole, were moved onto its line as a phrase of it before they could join it.
    for (const int variant : {97338, 97317}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        std::map<std::string, int> read = wordsIn(ours);
        for (const auto& [w, n] : read) {
            const size_t digits = w.find_first_of("0123456789");
            EXPECT_FALSE(w.size() > 1 && w.back() == '.' && digits != std::string::npos && w.find_first_not_of("0123456789", digits) == w.size() - 1)
                << variant << ": a whole cut at its point: " << w;
        }
        // The amounts of the column, of three digits before the point.
        int wide = 0;
        for (const PageGen::CTruthItem& item : receipt.Page.Truth) {
            const std::string& t = item.Text;
            const size_t point = t.find('.'), digits = t.find_first_of("0123456789");
            if (item.Kind != PageGen::TItemKind::Word || point == std::string::npos || digits == std::string::npos || point != digits + 3
                || point + 3 != t.size() || t.find_first_not_of("0123456789.", digits) != std::string::npos)
                continue;
            wide++;
            EXPECT_GE(read[t], 1) << variant << ": " << t << " not among the words read";
        }
        EXPECT_GE(wide, 3) << variant;
    }
}

TEST(ReadingAlone, NumbersOfAReceiptReadInGreyAreReadAgainOffItsGrey)
{
    // Faint receipts read in their own grey, whose doubtful numbers were read again larger off
    // our black and white: there the digits lost strokes, and the recogniser, surer of the worse
    // reading, took it ("0.01" read "6.61", "2 x 27.15" read "Fae er i ley", a date the
    // recogniser alone reads right lost).
    for (const int variant : {97318, 97336}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        for (const std::string& value : {receipt.Date, receipt.Total})
            EXPECT_TRUE(!holds(alone, value) || holds(ours, value)) << variant << ": " << value;
        std::map<std::string, int> read = wordsIn(ours);
        for (const PageGen::CTruthItem& item : receipt.Page.Truth)
            if (item.Kind == PageGen::TItemKind::Word && item.Text.find('.') != std::string::npos
                && item.Text.find_first_not_of("0123456789.") == std::string::npos)
                EXPECT_GE(read[item.Text], 1) << variant << ": " << item.Text << " not among the words read";
    }
}

TEST(ReadingAlone, ALabelPartedFromItsValueKeepsItsWordSpace)
{
    // A boxed form at 200 dpi: the recogniser read the label before a frame's side taken out as
    // "Firstname", and read apart from its value the phrase reads "First name".
    const int variant = 97719;
    const PageGen::CFieldPage page = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
    const auto [ours, alone] = bothReadings(*page.Page.Image, page.Page.Resolution);
    EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [](const std::string& l) { return l.find("First name") != std::string::npos; }));
}

TEST(ReadingAlone, ALabelLeftUnreadOnAPageReadInBlackAndWhiteIsRead)
{
    // A styled invoice at 300 dpi in colour, which the recogniser reads as our black and white:
    // it left the light label "Booking ID" unread. Read again off our black and white, where the
    // label is dark, it reads; left to the floor, which reads the page's own grey, it was lost.
    const int variant = 97412;
    const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, true), variant);
    const auto [ours, alone] = bothReadings(*page.Page.Image, page.Page.Resolution);
    EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [](const std::string& l) { return l.find("Booking ID") != std::string::npos; }));
}

TEST(ReadingAlone, AnAmountReadWithItsThousandsMarkBeforeItsDecimalsKeepsTheRecognisersReading)
{
    // Styled invoices, in black and white at 300 dpi and in grey at 200 dpi: our reading printed
    // the thousands mark twice ("24,344,09", "4,574,23"), no amount at all, where the recogniser
    // alone read the amount as printed. Such a reading is in doubt and loses to one with both marks.
    const struct {
        int Variant;
        const char* Amount;
    } pages[] = {{96004, "24.344,09"}, {97507, "4,574.23"}};
    for (const auto& p : pages) {
        const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(p.Variant, true), p.Variant);
        const auto [ours, alone] = bothReadings(*page.Page.Image, page.Page.Resolution);
        ASSERT_TRUE(holds(alone, p.Amount)) << p.Variant << ": the recogniser alone no longer reads " << p.Amount;
        EXPECT_TRUE(holds(ours, p.Amount)) << p.Variant << ": " << p.Amount;
    }
}

TEST(ReadingAlone, AWordOnADarkGroundIsWeighedByTheLettersOnIt)
{
    // A 100-dpi office page in colour, its title INVOICE printed light on a black band: the floor's
    // reading of the band ("NIV,e) (4") won on the count of letter shapes there, where the band
    // was one shape and its letters holes in it.
    const PageGen::CSamplePage office = PageGen::MakeCoarseOfficePage(96006);
    const auto [ours, alone] = bothReadings(*office.Image, office.Resolution);
    ASSERT_GT(wordsIn(alone)["INVOICE"], 0);
    EXPECT_GT(wordsIn(ours)["INVOICE"], 0);
}

TEST(ReadingAlone, AnAmountWhosePointWasReadAsAColonKeepsTheRecognisersReading)
{
    // A 120-dpi office page in grey: the analysis read a price "12:90", the recogniser alone
    // "12.90", and as both looked like numbers only a tie-break chose. No time reads 12:90.
    const PageGen::CSamplePage office = PageGen::MakeCoarseOfficePage(96022);
    const auto [ours, alone] = bothReadings(*office.Image, office.Resolution);
    ASSERT_GT(wordsIn(alone)["12.90"], 0);
    EXPECT_GT(wordsIn(ours)["12.90"], 0);
}

TEST(ReadingAlone, AReceiptOfLettersUnderTwentyPixelsIsReadLargerAndKeepsItsAmounts)
{
    // Till receipts whose letters are 14 to 19 pixels tall, read at the resolution their files
    // state: at that size the recogniser read an amount of each wrong ("26.50" as "26.55") that
    // it reads right alone on the page as given.
    for (const int variant : {97103, 97108}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        const int amounts = expectTheAmountsAloneReadsRead(receipt, variant, ours, alone);
        EXPECT_GE(amounts, 5) << "receipt " << variant << " prints few amounts";
    }
}

TEST(ReadingAlone, AReceiptsColumnOfAmountsReadApartIsReadAgainAsRows)
{
    // Till receipts at 166 and 167 dpi, read as one column: at the points one under another the
    // recogniser still parted the amounts at the lines' ends from their items, and read them as
    // lines of their own at the receipt's end or lost them ("SUB TOTAL" without its 81.44).
    for (const int variant : {96005, 97406}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        const int amounts = expectTheAmountsAloneReadsRead(receipt, variant, ours, alone);
        EXPECT_GE(amounts, 8) << "receipt " << variant << " prints few amounts";
        // Read as rows, an amount stays on its item's line.
        EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [&](const std::string& l) { return l.find("TOTAL") != std::string::npos && holds({l}, receipt.Total); }))
            << "receipt " << variant << ": the total not on its line";
    }
}

TEST(ReadingAlone, AnAmountLeftUnreadIsFoundThoughItsDigitsStandApartAtItsPoint)
{
    // A till receipt in grey at 176 dpi whose column of amounts the recogniser left unread: in
    // its monospace font the point of "48.52" and "7.74" takes a letter's width, and the digits
    // either side of it stand further apart than a letter's height.
    const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(97925);
    const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
    EXPECT_GE(expectTheAmountsAloneReadsRead(receipt, 97925, ours, alone), 8) << "the receipt prints few amounts";
}

TEST(ReadingAlone, AnAmountReadApartAtItsPointWithinItsLineIsReadAsOne)
{
    // Till receipts whose amounts in ringgit the recogniser read apart at the point at the line's
    // end ("RM98. 01", "RM45 .90"), in colour at 178 dpi and in grey at 159.
    for (const int variant : {96052, 96077}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        EXPECT_GE(expectTheAmountsAloneReadsRead(receipt, variant, ours, alone, "RM"), 8) << "receipt " << variant << " prints few amounts in ringgit";
    }
}

TEST(ReadingAlone, APointOrCommaInAMonospaceFontStaysWithItsWord)
{
    // Till receipts in a monospace font at 150 to 160 dpi: a comma or colon stands in the middle
    // of a letter's width, a third of a letter's height or more from the letter before it
    // ("YOU,", "NO:"), and is no speck beside the word.
    for (const int variant : {96104, 96112}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.Page.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        int marked = 0;
        for (const PageGen::CTruthItem& item : receipt.Page.Truth) {
            if (item.Kind != PageGen::TItemKind::Word || item.Text.size() < 2 || item.Text.find_last_of(",:") != item.Text.size() - 1
                || aloneWords[item.Text] == 0)
                continue;
            marked++;
            EXPECT_GE(ourWords[item.Text], std::min(1, aloneWords[item.Text])) << "receipt " << variant << ": " << item.Text;
        }
        EXPECT_GE(marked, 3) << "receipt " << variant << " prints few words ending in a comma or colon";
    }
}

TEST(ReadingAlone, APointEndingAWordStaysWhereverTheRecogniserBoxedIt)
{
    // A word's last letter inked at 10..16 and a point after it at 18; the recogniser boxes the
    // point with no width or a pixel wide (beside the point's shape of its own, or not), or
    // boxes the letter across it. Unsure of the word, it read a speck as the comma under the
    // letter's box.
    CAnalysisComponent point = shape(18, 8, 19, 10);
    point.Class = IOC_Punctuation;
    const CPix page = inked({TObj::CRect(10, 2, 16, 10), TObj::CRect(18, 8, 19, 10)});
    struct CCase {
        const char* What;
        TObj::CRect Letter;
        const char16_t* Mark;
        TObj::CRect MarkBox;
        int Height;
        int Confidence;
        bool PointShape;
        const char* Kept;
    };
    const std::vector<CCase> cases = {
        {"a point of no width at its ink", TObj::CRect(10, 2, 16, 10), u".", TObj::CRect(18, 2, 18, 10), 9, 90, false, "s."},
        {"a point of no width off any ink", TObj::CRect(10, 2, 16, 10), u".", TObj::CRect(23, 2, 23, 10), 9, 90, false, "s"},
        {"a pixel-wide point on its shape", TObj::CRect(10, 2, 16, 10), u".", TObj::CRect(19, 2, 20, 10), 20, 90, true, "s."},
        {"a pixel-wide point with no shape", TObj::CRect(10, 2, 16, 10), u".", TObj::CRect(19, 2, 20, 10), 20, 90, false, "s"},
        {"a point under the letter's box", TObj::CRect(10, 2, 19, 10), u".", TObj::CRect(17, 2, 19, 10), 20, 90, false, "s."},
        {"a comma under the letter's box, the word unsure", TObj::CRect(10, 2, 19, 10), u",", TObj::CRect(17, 2, 19, 10), 20, 10, false, "s"},
        {"a dash under the letter's box", TObj::CRect(10, 2, 19, 10), u"-", TObj::CRect(17, 5, 19, 7), 20, 90, false, "s"},
    };
    for (const CCase& c : cases) {
        std::vector<CAnalysisComponent> components = {shape(10, 2, 16, 10)};
        if (c.PointShape)
            components.push_back(point);
        CAnalysisWord w = word((std::u16string(u"s") + c.Mark).c_str(), TObj::CRect(10, 10 - c.Height, 19, 10), 0,
            {letter(u"s", c.Letter.left, c.Letter.top, c.Letter.right, c.Letter.bottom),
                letter(c.Mark, c.MarkBox.left, c.MarkBox.top, c.MarkBox.right, c.MarkBox.bottom)});
        w.Confidence = c.Confidence;
        const std::vector<CAnalysisWord> kept = WithoutStrayLetters(w, page.get(), 1, components);
        ASSERT_EQ(kept.size(), 1u) << c.What;
        EXPECT_EQ(kept[0].Text.ToUtf8(), c.Kept) << c.What;
    }
}

TEST(ReadingAlone, ASpeckReadAsAFullStopBesideItsWordGoes)
{
    // A word's last letter 23 pixels high at 10..26, and a point read a blank after it, its ink
    // two pixels square under the baseline: a speck smaller than any printed dot, which makes no
    // shape among the page's, or a point printed, whose shape the page holds. On a grey page read
    // in its grey, a faint point may make no shape in our black and white.
    const CPix page = inked({TObj::CRect(10, 2, 26, 25), TObj::CRect(31, 28, 33, 30)});
    CAnalysisComponent printed = shape(31, 28, 33, 30);
    printed.Class = IOC_Punctuation;
    struct CCase {
        const char* What;
        bool PointShape;
        bool ShapesOfItsInk;
        const char* Kept;
    };
    const std::vector<CCase> cases = {
        {"a speck on a black-and-white page", false, true, "d"},
        {"a printed point on a black-and-white page", true, true, "d."},
        {"a point of no shape on a page read in grey", false, false, "d."},
    };
    for (const CCase& c : cases) {
        std::vector<CAnalysisComponent> shapes = {shape(10, 2, 26, 25)};
        if (c.PointShape)
            shapes.push_back(printed);
        const CAnalysisWord w = word(u"d.", TObj::CRect(10, 2, 33, 30), 0, {letter(u"d", 10, 2, 26, 25), letter(u".", 31, 28, 33, 30)});
        const std::vector<CAnalysisWord> read = WithoutStrayLetters(w, page.get(), 1, shapes, nullptr, c.ShapesOfItsInk);
        ASSERT_EQ(read.size(), 1u) << c.What;
        EXPECT_EQ(read[0].Text.ToUtf8(), c.Kept) << c.What;
    }
}

TEST(ReadingAlone, TheInkSeenInGreyIsPrintClearlyDarkerThanItsPaper)
{
    // Paper of 225 darkening to 180 towards the left edge (a receipt's shadow); a letter's
    // strokes in faded print (170) that our binarisation lost; a speck of dust; a crease (190)
    // across the page; and a mark that only the binarised page holds.
    CPix grey(pixCreate(200, 60, 8));
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++)
            pixSetPixel(grey.get(), x, y, x < 30 ? 180 + 45 * x / 30 : 225);
    auto paint = [&grey](int left, int top, int width, int height, int value) {
        for (int y = top; y < top + height; y++)
            for (int x = left; x < left + width; x++)
                pixSetPixel(grey.get(), x, y, value);
    };
    paint(40, 10, 2, 20, 170);
    paint(40, 10, 8, 2, 170);
    paint(40, 19, 8, 2, 170);
    paint(47, 10, 2, 11, 170);
    paint(100, 20, 1, 1, 120);
    paint(0, 50, 200, 2, 190);
    CPix binary(pixCreate(200, 60, 1));
    pixRasterop(binary.get(), 150, 10, 3, 3, PIX_SET, nullptr, 0, 0);
    const CPix seen = InkSeenInGrey(grey.get(), binary.get(), 1, 9);
    struct CCase {
        const char* What;
        TObj::CRect Box;
        bool Ink;
    };
    const std::vector<CCase> cases = {
        {"faded letter", TObj::CRect(38, 8, 50, 32), true},
        {"shadow at the edge", TObj::CRect(0, 5, 25, 40), false},
        {"speck of dust", TObj::CRect(98, 18, 103, 23), false},
        {"crease", TObj::CRect(60, 46, 120, 56), false},
        {"blank", TObj::CRect(60, 5, 90, 40), false},
        {"ink of the binarised page", TObj::CRect(149, 9, 154, 14), true},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(HasInk(seen.get(), c.Box, 1), c.Ink) << c.What;
}

TEST(ReadingAlone, AWordsBoxOfNoWidthOrOffThePageHoldsNoInk)
{
    // The recogniser at times gives a word of garbage a box of no width: such a box is no crop
    // the image library can make, and holds no ink, whatever part of the page it lies on.
    const CPix page = inked({TObj::CRect(10, 30, 30, 60)});
    struct CCase {
        const char* What;
        TObj::CRect Box;
        bool Ink;
    };
    const std::vector<CCase> cases = {
        {"over the ink", TObj::CRect(5, 25, 35, 65), true},
        {"no width, at the ink", TObj::CRect(20, 30, 20, 60), false},
        {"no height, at the ink", TObj::CRect(10, 40, 30, 40), false},
        {"off the page", TObj::CRect(420, 30, 440, 60), false},
        {"reaching off the page", TObj::CRect(20, -20, 25, 35), true},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(HasInk(page.get(), c.Box, 2), c.Ink) << c.What;
}

TEST(ReadingAlone, LettersOfFadedReceiptPrintStayWithTheirWords)
{
    // Receipts read in grey whose faded print, beside the shadow of the paper's edge, our
    // binarisation lost in part: "NO:" went as "NO", "INV" as "NV" and "Date:" as "Date", their
    // first letters and colons judged to have no ink of their own.
    const std::vector<std::pair<int, std::vector<std::string>>> receipts = {{97010, {"NO:"}}, {97017, {"INV", "Date:"}}};
    for (const auto& [variant, printed] : receipts) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.Page.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        for (const std::string& word : printed) {
            ASSERT_GE(aloneWords[word], 1) << "receipt " << variant << ": the recogniser alone no longer reads " << word;
            EXPECT_GE(ourWords[word], 1) << "receipt " << variant << ": " << word;
        }
    }
}

TEST(ReadingAlone, APointEndingAWordOfACoarseScanStays)
{
    // Office pages scanned at 150 dpi in black and white and at 120 dpi in grey: the point of
    // "it." boxed within the t's box, with a box of no width at the t's foot, or a pixel wide
    // beside its shape, went as a stray mark.
    for (const int variant : {97001, 97003, 97109}) {
        const PageGen::CSamplePage office = PageGen::MakeCoarseOfficePage(variant);
        const auto [ours, alone] = bothReadings(*office.Image, office.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        ASSERT_GE(aloneWords["it."], 1) << "office " << variant << ": the recogniser alone no longer reads it.";
        EXPECT_GE(ourWords["it."], aloneWords["it."]) << "office " << variant;
    }
}

TEST(ReadingAlone, TheQuantitiesOfAReceiptTurnedStraightKeepTheirSpaces)
{
    // Till receipts scanned a little askew and turned straight in grey: a quantity, its "x" and
    // its price ("2 x 33.53") are read apart as printed wherever the recogniser alone reads them
    // apart on the page as given.
    for (const int variant : {97004, 97013}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.Page.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone), printed = printedWords(receipt.Page.Truth);
        ASSERT_GE(printed["x"], 4) << "receipt " << variant << " prints few quantities";
        for (const std::string quantity : {"x", "1", "2", "3"})
            EXPECT_GE(std::min(ourWords[quantity], printed[quantity]), std::min(aloneWords[quantity], printed[quantity]))
                << "receipt " << variant << ": " << quantity;
    }
}

TEST(ReadingAlone, TheDarkBedAroundAScannedReceiptHidesNoneOfItsPrint)
{
    // Receipts, in grey and in colour, scanned on a dark bed that shows beside the sheet's right
    // side, around its corner and under its foot; the sheet lies a little turned, so its edge
    // runs slanted. Taken for a picture, the bed's box swallowed the whole sheet, and its words
    // were blanked before reading.
    for (const int variant : {97011, 97012}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const Image::CBitmap& sheet = *receipt.Page.Image;
        const int channels = sheet.BitsPerPixel() / 8, bed = sheet.Width() / 8;
        Image::CBitmap page(sheet.Width() + bed, sheet.Height() + bed, sheet.BitsPerPixel());
        for (int y = 0; y < page.Height(); y++) {
            const int edge = sheet.Width() - 4 * y / page.Height();
            for (int x = 0; x < page.Width(); x++)
                for (int ch = 0; ch < channels; ch++)
                    page.Row(y)[channels * x + ch] = x < edge && y < sheet.Height() ? sheet.Row(y)[channels * x + ch]
                                                                                    : static_cast<uint8_t>(30 + (x * 7 + y * 13) % 17);
        }
        const auto [ours, alone] = bothReadings(page, receipt.Page.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        int amounts = 0;
        for (const PageGen::CTruthItem& item : receipt.Page.Truth) {
            if (item.Kind != PageGen::TItemKind::Word || !isAmount(item.Text) || aloneWords[item.Text] == 0)
                continue;
            amounts++;
            EXPECT_GE(ourWords[item.Text], 1) << "receipt " << variant << ": " << item.Text;
        }
        EXPECT_GE(amounts, 5) << "receipt " << variant << ": the recogniser alone reads few amounts";
    }
}

TEST(ReadingAlone, TheShadowAlongAReceiptsSideHidesNoneOfItsPrint)
{
    // Receipts shaded along a side where they curled off the glass, at 195 dpi in ringgit (the
    // right side) and at 169 (the left): the recogniser's own threshold made the shade a dark band
    // down the strip and took the print beside it into that band ("TOTAL RM266." for RM266.08,
    // "SH" for CASH).
    for (const int variant : {96017, 97036}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        std::map<std::string, int> ourWords = wordsIn(ours), printed = printedWords(receipt.Page.Truth);
        for (const auto& [w, n] : ourWords)
            EXPECT_FALSE(w.size() > 1 && w.back() == '.' && std::isdigit(static_cast<unsigned char>(w[w.size() - 2])))
                << "receipt " << variant << ": an amount without its decimals: " << w;
        EXPECT_GE(expectTheAmountsAloneReadsRead(receipt, variant, ours, alone, variant % 5 == 2 ? "RM" : ""), 8)
            << "receipt " << variant << " prints few amounts";
        for (const char* label : {"SUB", "TOTAL", "CASH", "CHANGE"})
            EXPECT_GE(ourWords[label], printed[label]) << "receipt " << variant << ": " << label;
    }
}

TEST(ReadingAlone, AQuantityJoinedToItsTimesSignIsPartedWhereItsInkStandsApart)
{
    // The shapes of a quantity and its times sign, left to right, and the left of the price after
    // them, as letter heights of 15 (monospace and proportional fonts, x small or capital).
    struct CCase {
        const char* What;
        std::vector<TObj::CRect> Shapes;
        int NextLeft;
        bool Apart;
        char16_t Sign;
    };
    const std::vector<CCase> cases = {
        {"monospace, a space printed", {TObj::CRect(51, 0, 59, 15), TObj::CRect(72, 3, 83, 15)}, 95, true, u'x'},
        {"proportional, a space printed", {TObj::CRect(42, 0, 52, 15), TObj::CRect(60, 3, 70, 15)}, 78, true, u'x'},
        {"two digits, a capital sign", {TObj::CRect(40, 0, 48, 15), TObj::CRect(50, 0, 58, 15), TObj::CRect(70, 0, 80, 15)}, 92, true, u'X'},
        {"monospace, printed tight", {TObj::CRect(51, 0, 57, 15), TObj::CRect(61, 0, 72, 15)}, 85, false, u'X'},
        {"proportional, printed tight", {TObj::CRect(42, 0, 52, 15), TObj::CRect(54, 3, 63, 15)}, 71, false, u'x'},
        {"blanks too narrow for a word space", {TObj::CRect(42, 0, 52, 15), TObj::CRect(55, 3, 64, 15)}, 68, false, u'x'},
        {"the price read into the sign", {TObj::CRect(42, 0, 52, 15), TObj::CRect(60, 3, 70, 15)}, 66, false, u'x'},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(TimesStandsApart(c.Shapes, c.NextLeft), c.Apart) << c.What;
        EXPECT_EQ(TimesSign(c.Shapes), c.Sign) << c.What;
    }

    // Till receipts at 173 dpi in colour and 165 in grey, read in one column and enlarged, which
    // print every quantity apart from its sign ("2 x 39.13"): the analysis read some joined
    // ("2x 39.13"), a few where the recogniser alone reads them apart. On the first, faint print
    // lost a quantity's "1" to our black and white: the recogniser's boxes of its letters tell.
    // The third, whose file states 72 dpi, had a quantity, its sign and its price read as one
    // word ("2x19,31").
    for (const int variant : {97010, 97017, 97019}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        std::map<std::string, int> ourWords = wordsIn(ours), printed = printedWords(receipt.Page.Truth);
        ASSERT_GE(printed["x"], 4) << "receipt " << variant << " prints few quantities";
        for (const std::string quantity : {"x", "1", "2", "3"})
            EXPECT_GE(ourWords[quantity], printed[quantity]) << "receipt " << variant << ": " << quantity;
    }
}

TEST(ReadingAlone, ATimesSignReadAloneTakesItsCaseFromItsShape)
{
    // Till receipts at 72 dpi in grey and 174 in colour that print "3 x 24.46": the analysis read
    // a sign standing apart as "X", and the floor's tie between "X" and the recogniser's "x" kept
    // ours. The sign's shape stands well under the quantity's digits.
    for (const int variant : {97259, 97276}) {
        const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
        std::map<std::string, int> ourWords = wordsIn(ours), printed = printedWords(receipt.Page.Truth);
        EXPECT_EQ(ourWords["X"], printed["X"]) << "receipt " << variant;
        EXPECT_GE(ourWords["x"], wordsIn(alone)["x"]) << "receipt " << variant;
    }
}

TEST(ReadingAlone, AQuoteMarkNothingClosesIsDroppedFromTheFrontOfAnAmount)
{
    struct CCase {
        const char* What;
        std::vector<const char16_t*> Line;
        const char* Read;
    };
    const std::vector<CCase> cases = {
        {"straight quote", {u"CHANGE", u"\"5.10"}, "CHANGE 5.10"},
        {"curly quote, a decimal comma", {u"2", u"x", u"20.90", u"\u201C41,80"}, "2 x 20.90 41,80"},
        {"closed further on the line", {u"\"12.50", u"each\""}, "\"12.50 each\""},
        {"no amount after it", {u"\"Thank", u"you"}, "\"Thank you"},
        {"a whole without decimals", {u"\"77"}, "\"77"},
        {"a quote alone", {u"\""}, "\""},
    };
    for (const CCase& c : cases) {
        std::vector<CAnalysisWord> words;
        for (size_t i = 0; i < c.Line.size(); i++)
            words.push_back(word(c.Line[i], TObj::CRect(100 * static_cast<int>(i), 0, 100 * static_cast<int>(i) + 80, 20), 0));
        CRecognizedText page = pageOf(words);
        DropQuotesOpeningAmounts(page.Words, page.Lines);
        EXPECT_EQ(recognizedLineTexts(page), std::vector<std::string>{c.Read}) << c.What;
    }

    // The quote's letter goes with it, and the word's box starts at the amount.
    CRecognizedText page = pageOf({word(u"\"5.10", TObj::CRect(10, 0, 60, 20), 0,
        {letter(u"\"", 10, 0, 14, 6), letter(u"5", 20, 0, 29, 20), letter(u".", 30, 16, 33, 20), letter(u"1", 36, 0, 45, 20), letter(u"0", 48, 0, 60, 20)})});
    DropQuotesOpeningAmounts(page.Words, page.Lines);
    ASSERT_EQ(page.Words.size(), 1u);
    EXPECT_EQ(page.Words[0].Text.ToUtf8(), "5.10");
    EXPECT_EQ(page.Words[0].Letters.size(), 4u);
    EXPECT_EQ(page.Words[0].Box.left, 20);

    // A till receipt at 154 dpi in colour, whose change the recogniser alone reads "5.10": the
    // analysis read it "510", and the floor kept the second reading's "\"5.10" for its point.
    const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(97136);
    const auto [ours, alone] = bothReadings(*receipt.Page.Image, receipt.FileResolution);
    EXPECT_GE(expectTheAmountsAloneReadsRead(receipt, 97136, ours, alone), 8) << "receipt 97136 prints few amounts";
}

TEST(ReadingAlone, ALabelReadApartFromItsFrameKeepsItsWordSpace)
{
    // Boxed forms at 300 and 200 dpi: beside its value, with the frame's side taken out, the
    // label "First name" was read "Firstname", and before a comb "Account number"
    // "Accountnumber"; read apart each is two words, as printed.
    for (const int variant : {97000, 97001}) {
        const PageGen::CFieldPage form = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
        const auto [ours, alone] = bothReadings(*form.Page.Image, form.Page.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        for (const std::string label : {"First", "name", "Account", "number"}) {
            ASSERT_GE(aloneWords[label], 1) << "form " << variant << ": " << label;
            EXPECT_GE(ourWords[label], 1) << "form " << variant << ": " << label;
        }
    }
}

TEST(ReadingAlone, APagePrintedDarkIsReadInItsGreyAndKeepsItsCodesAndQuantities)
{
    // Grey and colour pages at 200 and 300 dpi printed without light labels: read as our black
    // and white, a postcode's "1" came out "I", "S1" "$1", and a quantity's "4", its thin
    // diagonal broken, "A" or nothing at all; the recogniser alone reads each right.
    struct CCase {
        bool Form;
        int Variant;
        std::vector<std::string> Words;
    };
    for (const CCase& c : {CCase{true, 97004, {"1ND"}}, CCase{true, 97005, {"S1"}}, CCase{false, 97004, {"1", "4", "179.00"}}})
        expectWordsReadAsAlone(c.Form, c.Variant, c.Words);
}

TEST(ReadingAlone, AStretchInDoubtIsReadAgainWithItsPhrasesNeighbours)
{
    // Postcodes on forms at 200 and 300 dpi that the analysis read joined ("B12JR", "BS14DB"):
    // read again in a crop of the stretch alone, cut off from the town before them, the
    // recogniser set no word space in them either, and the misreading stayed. The recogniser
    // alone reads them apart, and so does the crop that takes in the town.
    struct CCase {
        int Variant;
        std::vector<std::string> Words;
    };
    for (const CCase& c : {CCase{97769, {"B1", "2JR"}}, CCase{97768, {"4DB"}}})
        expectWordsReadAsAlone(true, c.Variant, c.Words);
}

TEST(ReadingAlone, ALoneQuantityGarbledInItsTablesBlankIsReadAgain)
{
    // Invoices in grey and colour whose quantity column holds a lone digit the recogniser alone
    // reads right:
    // - beside a speck in its blank, read with it as one word the recogniser was far from sure
    //   of ("aD" for 2 at 200 dpi, "12" for 1 at 300 dpi, "ee" for 5 at 200 dpi). With the speck
    //   wiped the digit alone reads, but only as a block of its own: a crop looked through for
    //   columns gave no word at all. Read again with its speck, off our black and white, the "5"
    //   came out "w";
    // - read "Be" for 8 at 300 dpi, and read again apart in a crop looked through for columns,
    //   nothing at all.
    expectInvoiceWordsReadAsAlone({{96003, "2"}, {96012, "1"}, {96015, "5"}, {97014, "8"}});
}

TEST(ReadingAlone, AnInvoiceRowWhoseAmountIsNotItsQuantityTimesItsPriceIsReadAgain)
{
    // Invoice rows whose columns of quantity, price and amount the recogniser alone reads as
    // printed, and which the analysis read so that the sum no longer holds, in lines it had no
    // other doubt of: a price's point lost where it touched the 1 beside it ("215" for 2.15, 300
    // dpi, black and white), a quantity read as another digit ("2" for 5, 200 dpi, grey).
    expectInvoiceWordsReadAsAlone({{97300, "2.15"}, {97315, "5"}});
}

TEST(ReadingAlone, TheInvoiceNumberUnderTheBarcodeIsReadWhole)
{
    // 200-dpi invoices, in black and white and in grey: the number printed under the barcode
    // came out "INV-" "3572445" and "INV" "-3609371", where the recogniser alone reads it whole.
    // A 300-dpi invoice in colour and a 200-dpi one in black and white: read "INV" "-" "3634050",
    // the hyphen so unsure that it went as a speck, the code came out "INV 3634050".
    for (const auto& [variant, number] : std::vector<std::pair<int, std::string>>{
             {96005, "INV-3572445"}, {97003, "INV-3609371"}, {97670, "INV-3634050"}, {97685, "INV-3634605"}}) {
        const PageGen::CSamplePage page =
            PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(variant, true), variant);
        const auto [ours, alone] = bothReadings(*page.Image, page.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        ASSERT_GE(aloneWords[number], 2) << "invoice " << variant;
        EXPECT_GE(ourWords[number], 2) << "invoice " << variant;
    }
}

TEST(ReadingAlone, ACodeReadAgainApartAtItsHyphenIsLeftToTheFloor)
{
    // A 300-dpi invoice in colour: the recogniser, unsure, read the number printed under the
    // barcode as "INV-" and "3609408" across a wide blank; read again apart from its line, the
    // two came out sure and still parted, hidden from the floor that reads the line whole.
    const int variant = 97004;
    const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(variant, true), variant);
    const auto [ours, alone] = bothReadings(*page.Image, page.Resolution);
    std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
    ASSERT_GE(aloneWords["INV-3609408"], 2);
    EXPECT_GE(ourWords["INV-3609408"], 2);
    EXPECT_EQ(ourWords["INV-"], 0);
}

TEST(ReadingAlone, ALabelBesideItsFrameKeepsItsWordSpace)
{
    // Boxed forms whose label the recogniser read without its word space, joined over a frame's
    // side taken out to its value:
    // - at 300 dpi in grey and 200 dpi in colour and grey, "First name" stands less than one and
    //   a half of its heights before its frame, and was not read apart at all;
    // - at 200 dpi in black and white, read apart it still came out "Firstname" (a mark of no
    //   ink after it, read into the side's blank), and at 300 dpi in colour "Account number" with
    //   a quote after it: beside the frame's side, as on the page, the recogniser reads the space;
    // - at 300 dpi in colour, read apart off our black and white, whose bold strokes narrow the
    //   blank, it still came out "Firstname"; off the page's own colour it reads the space;
    // - at 300 dpi in black and white, read apart it came out "First name", but far less sure
    //   than the joined word, which stood, sure enough to pass for a name, and was never weighed.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {{97506, {"First", "name"}}, {97503, {"First", "name"}},
        {97513, {"First", "name"}}, {97517, {"First", "name"}}, {97523, {"First", "name"}}, {97526, {"Account", "number"}},
        {96002, {"First", "name"}}, {97768, {"First", "name"}}};
    for (const auto& [variant, labels] : cases) {
        const PageGen::CFieldPage form = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
        const auto [ours, alone] = bothReadings(*form.Page.Image, form.Page.Resolution);
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        for (const std::string& label : labels) {
            ASSERT_GE(aloneWords[label], 1) << "form " << variant << ": " << label;
            EXPECT_GE(ourWords[label], 1) << "form " << variant << ": " << label;
        }
    }
}

TEST(ReadingAlone, AValueOnAnUnderlineBesideItsLabelKeepsItsWordSpaces)
{
    // Boxed forms whose phone number is written on an underline that begins after its label: with
    // the rule taken out, the recogniser read the label and the number as one line and joined the
    // number's first parts ("+4478 5470 3903"), where it reads them apart on the page as given.
    // Read apart from the label the number keeps its spaces; the digits stay as first read
    // (read apart, "1399" came out "1392" as surely).
    for (const int variant : {96301, 96302, 97517, 97520, 97511}) {
        const PageGen::CFieldPage form = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
        const auto [ours, alone] = bothReadings(*form.Page.Image, form.Page.Resolution);
        const std::string& phone = form.Values.at("Phone");
        std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone);
        for (const auto& [part, n] : wordsIn({phone}))
            EXPECT_GE(ourWords[part], std::min(aloneWords[part], n)) << "form " << variant << ": " << part;
        EXPECT_TRUE(holds(ours, phone)) << "form " << variant << ": " << phone;
    }
}

TEST(ReadingAlone, ADigitOfAFramedValueReadAgainAsAnotherNeedsACertainReading)
{
    // A 200-dpi boxed form in grey, read in our black and white: the thin strokes of the date in
    // its frame came out "23.10.1955", unsure; read again apart from its label, "24.10.1955", surer
    // but not certain, took its place and hid the misread from the floor, which reads the line as
    // printed from the page's grey.
    const int variant = 96001;
    const PageGen::CFieldPage form = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
    const auto [ours, alone] = bothReadings(*form.Page.Image, form.Page.Resolution);
    const std::string& date = form.Values.at("BirthDate");
    const std::string printed = date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
    ASSERT_EQ(wordsIn(alone)[printed], 1) << printed;
    EXPECT_EQ(wordsIn(ours)[printed], 1) << printed;
}

TEST(ReadingAlone, APhraseReadAgainApartGivesNoWordMarksOnly)
{
    // The page's reading of a word, its reading again apart from its line, and whether that
    // mends nothing of it.
    struct CCase {
        const char16_t* first;
        const char16_t* again;
        int againConfidence;
        bool mendsNothing;
    };
    const CCase cases[] = {
        {u"Description", u"Description.", 81, true},   // a speck beside it read as its full stop
        {u"Price...", u"Price", 90, false},            // the page reading's specks dropped
        {u"13.06.1991.", u"13.06.1991", 85, false},
        {u"No.", u"No:", 90, false},                   // as many marks: the second reading's
        {u"Firstname", u"Firstnarne.", 90, false},      // a letter read otherwise too
        {u"23.10.1955", u"24.10.1955", 85, true},       // a digit read as another, unsure
        {u"23.10.1955", u"24.10.1955", 95, false},
    };
    for (const CCase& c : cases) {
        CAnalysisWord again = word(c.again, TObj::CRect(0, 0, 100, 20), 0);
        again.Confidence = c.againConfidence;
        EXPECT_EQ(ReadAgainMendsNothing(word(c.first, TObj::CRect(0, 0, 100, 20), 0), again), c.mendsNothing)
            << TObj::CUnicodeString(c.first).ToUtf8() << " read again " << TObj::CUnicodeString(c.again).ToUtf8();
    }
}

TEST(ReadingAlone, AHeadingReadAgainApartKeepsNoSpeckAsItsFullStop)
{
    // A 300-dpi invoice in black and white with a speck a blank after the heading "Description"
    // of its table, whose column rule parts the heading from the rest of its line: read again
    // apart, the heading came back "Description." and took the place of the page's reading.
    const int variant = 96418;
    const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(variant, true), variant);
    const auto [ours, alone] = bothReadings(*page.Image, page.Resolution);
    ASSERT_EQ(wordsIn(alone)["Description"], 1);
    EXPECT_EQ(wordsIn(ours)["Description"], 1);
}

// The printed words of generated `page` that the recogniser alone reads right and the analysis
// does not, each as "`name` word".
std::vector<std::string> wordsLostOn(const PageGen::CSamplePage& page, const std::string& name)
{
    std::vector<std::string> lost;
    const auto [ours, alone] = bothReadings(*page.Image, page.Resolution);
    std::map<std::string, int> ourWords = wordsIn(ours), aloneWords = wordsIn(alone), printed = printedWords(page.Truth);
    for (const auto& [w, n] : printed)
        if (std::min(n, ourWords[w]) < std::min(n, aloneWords[w]))
            lost.push_back(name + " " + w);
    return lost;
}

// The printed words of black-and-white office pages `variants` that the recogniser alone reads
// right and the analysis does not, each as "variant word".
std::vector<std::string> wordsLostOnBlackAndWhiteOfficePages(std::initializer_list<int> variants)
{
    std::vector<std::string> lost;
    for (const int variant : variants) {
        const PageGen::CSamplePage office = PageGen::MakeCoarseOfficePage(variant);
        EXPECT_EQ(office.Image->BitsPerPixel(), 1) << "office " << variant;
        const std::vector<std::string> here = wordsLostOn(office, std::to_string(variant));
        lost.insert(lost.end(), here.begin(), here.end());
    }
    return lost;
}

TEST(ReadingAlone, ASkewedCoarseBlackAndWhitePageLosesNoWordsToTheShearsSteps)
{
    // Office letters and invoices scanned askew at 100 and 120 dpi in black and white, read
    // enlarged: turned straight by shearing before they were enlarged, their one-pixel strokes
    // carried the shear's steps, and words the recogniser alone reads right off the page as given
    // came out changed ("long" read "tong", "per" "pet", "Meridian" "Metidian", "Our" "Gur").
    // A page's coin flips between two readings of unlike images remain (a word or two a page):
    // the three pages are judged together.
    const std::vector<std::string> lost = wordsLostOnBlackAndWhiteOfficePages({96009, 96010, 96019});
    // Sheared, the three lost ten.
    EXPECT_LE(lost.size(), 7u) << ::testing::PrintToString(lost);
}

TEST(ReadingAlone, ABlackAndWhiteInvoiceAt150DpiKeepsItsAmountsAndCodes)
{
    // Invoices scanned askew at 150 dpi in black and white, letters of 14 pixels: read at their
    // own size off our page turned straight by shearing, they lost amounts, codes and words the
    // recogniser alone reads right ("179.00", "12.90", "C101001", "INVOICE"), nine on the two pages.
    const std::vector<std::string> lost = wordsLostOnBlackAndWhiteOfficePages({96290, 96416});
    EXPECT_LE(lost.size(), 2u) << ::testing::PrintToString(lost);
}

TEST(ReadingAlone, TheFloorOfASkewedCoarseBlackAndWhitePageReadsItWithoutTheShearsSteps)
{
    // Coarse black-and-white pages turned by half a degree and more: read again off our page
    // turned straight by shearing, whose steps run through the letters, the floor kept a misread
    // word where the recogniser alone, reading the page as given, reads it right: five on the
    // three pages.
    const std::vector<std::string> lost = wordsLostOnBlackAndWhiteOfficePages({96019, 96209, 96262});
    EXPECT_LE(lost.size(), 1u) << ::testing::PrintToString(lost);
}

TEST(ReadingAlone, TheGrainOfATintedRowIsNoLightInk)
{
    // Styled invoices in grey at 300 and 200 dpi whose table rows are tinted nearly as dark as the
    // cut for light print: the tint broke up into grains that passed for light letters, laid over
    // the rows' words ("649,.659,18" for 649.659,18, "transfer“" for transfer), and the floor's
    // reading of the line read the same ink.
    std::vector<std::string> lost;
    for (const int variant : {97626, 97633}) {
        const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, true), variant);
        const std::vector<std::string> here = wordsLostOn(page.Page, std::to_string(variant));
        lost.insert(lost.end(), here.begin(), here.end());
    }
    EXPECT_EQ(lost, std::vector<std::string>{});
}

TEST(ReadingAlone, TheFloorWeighsAReceiptAgainstTheRecognisersOwnReadingOfItAsGiven)
{
    // Receipts in colour and grey at 150 to 200 dpi, read enlarged: the floor weighed every line
    // against a whole reading of our grey turned straight, which read otherwise than the
    // recogniser alone at one place in nine ("x37 582" for 1 x 37.82); where the analysis misread
    // a word the recogniser alone reads right, that reading often misread it too, and the word
    // was lost: a quantity and two amounts on the three pages.
    std::vector<std::string> lost;
    for (const int variant : {97102, 97137, 97144}) {
        PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
        receipt.Page.Resolution = receipt.FileResolution;
        const std::vector<std::string> here = wordsLostOn(receipt.Page, std::to_string(variant));
        lost.insert(lost.end(), here.begin(), here.end());
    }
    EXPECT_TRUE(lost.empty()) << ::testing::PrintToString(lost);
}

TEST(ReadingAlone, TheFloorReadsItsCropsOffThePageAsGivenAsOneColumn)
{
    // Invoices whose doubtful stretches the floor read again as crops of our grey or black and
    // white turned straight, set one under another and read as a page of columns: a crop of one
    // amount alone in its stretch of an item row went unread, "Customer ID:" came out joined and
    // "139.00" as "139.00.", where the recogniser alone reads the page as given right.
    expectInvoiceWordsReadAsAlone({{97320, "77.88"}, {97326, "Customer"}, {97336, "ID:"}, {97346, "139.00"}});
}
