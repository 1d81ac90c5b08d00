// The analysis on what real documents print: labels and titles lighter than mid-grey are read
// like black text while tinted rows add no words; frames, comb walls and underlines give no
// words and leave the text in them whole; combs are read a character per box; and every barcode
// a whole-page pass reads is read, while two or five add-on digits read alone (off the strokes
// of text) are no symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "AnalysisTestSupport.h"
#include "BarcodeReader.h"
#include "CombFields.h"
#include "FieldPages.h"
#include "NoiseBesideWords.h"
#include "FormLayout/PageAnalysis.h"
#include "LayoutObjects.h"
#include "PixHandle.h"
#include "SamplePages.h"
#include "WordsReadAgain.h"
#include "WordsReadAlone.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;

namespace {

CPageAnalysis analyse(const PageGen::CSamplePage& page)
{
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    return analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
}

PageGen::CScanSettings scan(int resolution, double skew, double noise, bool colour, bool blackWhite, uint64_t seed)
{
    PageGen::CScanSettings s;
    s.Resolution = resolution;
    s.Skew = skew;
    s.Noise = noise;
    s.Colour = colour;
    s.BlackWhite = blackWhite;
    s.Seed = seed;
    return s;
}

using AnalysisTest::Letters;

// What the separator search takes out of `pix` when it finds one rule there; none otherwise.
CPix maskOfOneRule(PIX* pix)
{
    CPix mask;
    const std::vector<CAnalysisSeparator> rules = FindSeparators(pix, 300, mask, TSeparatorSearch::WholePage);
    return rules.size() == 1 ? std::move(mask) : CPix();
}

// Where `field` is printed on `page`: the box around all its words.
TObj::CRect fieldBox(const PageGen::CSamplePage& page, const std::string& field)
{
    TObj::CRect box;
    for (const PageGen::CTruthItem& t : page.Truth)
        if (t.Field == field)
            box = box.IsRectEmpty() ? t.Box : (box | t.Box);
    return box;
}

// The words read over `box`, left to right as the recogniser gave them, `between` each two.
std::string wordsOver(const CPageAnalysis& a, const TObj::CRect& box, const std::string& between = "")
{
    std::string read;
    for (const CAnalysisWord& w : a.Words) {
        TObj::CRect overlap;
        if (overlap.IntersectRect(w.Box, box))
            read += (read.empty() ? "" : between) + w.Text.ToUtf8();
    }
    return read;
}

bool maskedAt(const CPix& mask, int x, int y)
{
    l_uint32 bit = 0;
    pixGetPixel(mask.get(), x, y, &bit);
    return bit != 0;
}

} // namespace

TEST(FieldPageAnalysis, LightLabelsAreReadAndTintedRowsGiveNoWords)
{
    // The last two: grain at 200 dpi makes a few pixels of light bold labels dark ("Grand Total"
    // was read "Crand Tctat"), and specks of dust lie beside light words.
    for (const auto& [settings, variant] : {std::pair{scan(300, 1.0, 0.3, true, false, 11), 3},
             std::pair{scan(200, -1.5, 0.4, false, false, 12), 6}, std::pair{scan(300, 0.0, 0.2, false, false, 13), 1},
             std::pair{scan(200, 0.4, 0.6, false, false, 3003), 2003}, std::pair{scan(200, 1.4, 0.2, false, false, 4005), 3005}}) {
        const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(settings, variant);
        const CPageAnalysis a = analyse(page.Page);
        int table = 0, tableBottom = 0;
        for (const PageGen::CTruthItem& item : page.Page.Truth) {
            if (item.Text == "Description")
                table = item.Box.top;
            if (item.Field == "SubtotalLabel")
                tableBottom = item.Box.top;
            static const std::set<std::string> light{"Title", "BookingLabel", "DateLabel", "SubtotalLabel", "TotalLabel"};
            if (!light.count(item.Field))
                continue;
            // Each light word read where it is printed.
            const bool read = std::any_of(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) {
                TObj::CRect overlap;
                return Letters(w.Text.ToUtf8()) == Letters(item.Text) && overlap.IntersectRect(w.Box, item.Box);
            });
            EXPECT_TRUE(read) << item.Text << " (" << item.Field << ") at " << settings.Resolution << " dpi, variant " << variant;
        }
        // Between the headings and the totals every word read is one printed (a speck read as
        // a mark aside: tints would give words of letters).
        for (const CAnalysisWord& w : a.Words) {
            if (w.Box.top < table || w.Box.bottom > tableBottom || Letters(w.Text.ToUtf8()).size() < 2)
                continue;
            const bool printed = std::any_of(page.Page.Truth.begin(), page.Page.Truth.end(), [&](const PageGen::CTruthItem& t) {
                TObj::CRect overlap;
                return t.Kind == PageGen::TItemKind::Word && overlap.IntersectRect(t.Box, w.Box);
            });
            EXPECT_TRUE(printed) << "\"" << w.Text.ToUtf8() << "\" in the tinted rows at " << settings.Resolution << " dpi";
        }
    }
}

TEST(FieldPageAnalysis, FramesCombsAndUnderlinesGiveNoWords)
{
    // The last two: the recogniser's boxes over comb characters left a character out, and a
    // speck of dust beside a value was read as a mark.
    for (const auto& [settings, variant] : {std::pair{scan(300, -1.0, 0.2, false, true, 21), 5},
             std::pair{scan(200, 1.2, 0.3, false, false, 22), 115}, std::pair{scan(300, 0.0, 0.4, false, false, 3004), 2004},
             std::pair{scan(200, 1.4, 0.2, false, true, 4005), 3005}}) {
        const PageGen::CFieldPage page = PageGen::MakeBoxedFormPage(settings, variant);
        const CPageAnalysis a = analyse(page.Page);
        // The words over the characters of a comb reach its first and last character, within a
        // millimetre.
        for (const char* field : {"AccountNumber", "MemberCode"}) {
            const auto truth = std::find_if(page.Page.Truth.begin(), page.Page.Truth.end(), [&](const PageGen::CTruthItem& t) { return t.Field == field; });
            ASSERT_NE(truth, page.Page.Truth.end());
            TObj::CRect covered;
            for (const CAnalysisWord& w : a.Words) {
                TObj::CRect overlap;
                if (overlap.IntersectRect(w.Box, truth->Box))
                    covered = covered.IsRectEmpty() ? w.Box : (covered | w.Box);
            }
            EXPECT_LE(covered.left, truth->Box.left + 12) << field << " at " << settings.Resolution << " dpi, variant " << variant;
            EXPECT_GE(covered.right, truth->Box.right - 12) << field << " at " << settings.Resolution << " dpi, variant " << variant;
        }
        // Every word stands on something printed: specks and frames give none.
        for (const CAnalysisWord& w : a.Words) {
            const bool printed = std::any_of(page.Page.Truth.begin(), page.Page.Truth.end(), [&](const PageGen::CTruthItem& t) {
                TObj::CRect overlap;
                return t.Kind == PageGen::TItemKind::Word && overlap.IntersectRect(t.Box, w.Box);
            });
            EXPECT_TRUE(printed) << "\"" << w.Text.ToUtf8() << "\" at " << w.Box.left << "," << w.Box.top << " (" << settings.Resolution
                                 << " dpi, variant " << variant << ")";
        }
        for (const PageGen::CTruthItem& item : page.Page.Truth) {
            if (item.Kind != PageGen::TItemKind::Separator || !item.Vertical || item.Box.Height() > 150)
                continue;
            // A frame's side or a comb's wall: no narrow word stands on it.
            const int x = item.Box.CenterPoint().x;
            for (const CAnalysisWord& w : a.Words)
                EXPECT_FALSE(w.Box.Width() < 40 && std::abs(w.Box.CenterPoint().x - x) < 12 && w.Box.top < item.Box.bottom &&
                    w.Box.bottom > item.Box.top)
                    << "\"" << w.Text.ToUtf8() << "\" on the stroke at " << x << " (" << settings.Resolution << " dpi)";
        }
        // The values in frames and on underlines are read whole.
        for (const char* field : {"Surname", "FirstName", "City"}) {
            const std::string value = Letters(page.Values.at(field));
            const bool read = std::any_of(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) { return Letters(w.Text.ToUtf8()) == value; });
            EXPECT_TRUE(read) << field << " \"" << value << "\" at " << settings.Resolution << " dpi";
        }
    }
}

TEST(FieldPageAnalysis, CombValuesAreReadOneCharacterPerBox)
{
    // Read with the page, these combs gained a character ("31864415" for 318641 5), marks between
    // the boxes ("B-H", "2.6") or letters ("T1i506/7").
    for (int variant : {2012, 4006, 4009, 4018}) {
        const PageGen::CFieldPage page = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
        const CPageAnalysis a = analyse(page.Page);
        for (const char* field : {"AccountNumber", "MemberCode"}) {
            const TObj::CRect truth = fieldBox(page.Page, field);
            ASSERT_FALSE(truth.IsRectEmpty());
            EXPECT_EQ(wordsOver(a, truth), page.Values.at(field)) << field << ", variant " << variant;
        }
    }
}

TEST(FieldPageAnalysis, UnderlinedValuesEndWhereTheirLettersEnd)
{
    // At 200 dpi the underline's start before a value, or its run on after it, stayed joined to
    // the first or last letter: read as "_Sheffield", or a word box reaching 3 mm past "Chester".
    for (int variant : {2003, 2007, 2015, 3017}) {
        const PageGen::CFieldPage page = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
        const CPageAnalysis a = analyse(page.Page);
        const auto truth = std::find_if(page.Page.Truth.begin(), page.Page.Truth.end(), [&](const PageGen::CTruthItem& t) { return t.Field == "City"; });
        ASSERT_NE(truth, page.Page.Truth.end());
        const auto word = std::find_if(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) {
            TObj::CRect overlap;
            return overlap.IntersectRect(w.Box, truth->Box);
        });
        ASSERT_NE(word, a.Words.end()) << variant;
        EXPECT_EQ(word->Text.ToUtf8(), page.Values.at("City")) << variant;
        EXPECT_NEAR(word->Box.left, truth->Box.left, 12) << variant;
        EXPECT_NEAR(word->Box.right, truth->Box.right, 12) << variant;
    }
}

TEST(FieldPageAnalysis, OnlyRowsOfCharacterSizedBoxesAreCombs)
{
    // Walls 90 pixels tall from one rule to the next, at the lefts given.
    auto walls = [](std::initializer_list<int> lefts, int top = 100) {
        std::vector<TObj::CRect> found;
        for (int left : lefts)
            found.emplace_back(left, top, left + 3, top + 90);
        return found;
    };
    struct CCase {
        const char* What;
        std::vector<TObj::CRect> Walls;
        std::vector<size_t> Cells;   // of each comb found
    };
    std::vector<TObj::CRect> twoRows = walls({100, 160, 220, 280});
    for (const TObj::CRect& w : walls({100, 160, 220, 280}, 400))
        twoRows.push_back(w);
    const CCase cases[] = {
        {"a comb of five boxes", walls({100, 160, 220, 280, 340, 400}), {5}},
        {"two combs, one above the other", twoRows, {3, 3}},
        {"a frame", walls({100, 700}), {}},
        {"two boxes", walls({100, 160, 220}), {}},
        {"table columns wider than tall", walls({100, 300, 500, 700}), {}},
        {"boxes of uneven widths", walls({100, 160, 250, 290, 380}), {}},
        {"a comb, then a frame beside it", walls({100, 160, 220, 280, 340, 900}), {4}},
    };
    for (const CCase& c : cases) {
        const std::vector<CCombField> combs = FindCombFields(c.Walls, 300);
        std::vector<size_t> cells;
        for (const CCombField& comb : combs) {
            cells.push_back(comb.Cells.size());
            for (const TObj::CRect& cell : comb.Cells)
                EXPECT_TRUE(comb.Box.PtInRect(cell.CenterPoint())) << c.What;
        }
        EXPECT_EQ(cells, c.Cells) << c.What;
    }
}

TEST(FieldPageAnalysis, FrameStrokesRunFromRuleToRule)
{
    // A frame, a comb of three boxes, and a lone underline with a letter standing on it.
    CPix pix(pixCreate(1200, 600, 1));
    auto ink = [&](int x, int y, int w, int h) { pixRasterop(pix.get(), x, y, w, h, PIX_SET, nullptr, 0, 0); };
    ink(100, 100, 600, 4), ink(100, 186, 600, 4), ink(100, 100, 4, 90), ink(696, 100, 4, 90);   // the frame
    ink(140, 120, 5, 50);                                                                            // an l inside it
    ink(100, 300, 304, 3), ink(100, 380, 304, 3);                                                    // the comb
    for (int i = 0; i <= 3; i++)
        ink(100 + i * 100, 300, 3, 83);
    ink(100, 500, 600, 3), ink(150, 450, 5, 52);                                                     // the underline
    // A frame worn by the scan: its top rule stops short of its right side, which breaks here
    // and there.
    ink(750, 100, 390, 4), ink(750, 186, 400, 4), ink(750, 100, 4, 90);
    for (int y = 100; y < 190; y++)
        if (y % 9 != 0)
            ink(1146, y, 4, 1);
    CPix mask;
    const std::vector<CAnalysisSeparator> rules = FindSeparators(pix.get(), 300, mask, TSeparatorSearch::WholePage);
    std::vector<TObj::CRect> strokes = FrameStrokes(pix.get(), rules, 300);
    std::sort(strokes.begin(), strokes.end(), [](const auto& a, const auto& b) { return std::tie(a.top, a.left) < std::tie(b.top, b.left); });
    std::vector<int> lefts;
    for (const TObj::CRect& s : strokes)
        lefts.push_back(s.left);
    EXPECT_EQ(lefts, (std::vector<int>{100, 696, 750, 1146, 100, 200, 300, 400}));
    // The sides are in the mask; the letters are not.
    l_uint32 bit = 0;
    pixGetPixel(mask.get(), 102, 140, &bit);
    EXPECT_EQ(bit, 1u);
    pixGetPixel(mask.get(), 142, 140, &bit);
    EXPECT_EQ(bit, 0u);
    pixGetPixel(mask.get(), 152, 470, &bit);
    EXPECT_EQ(bit, 0u);
}

TEST(FieldPageAnalysis, LettersOnASlopingUnderlineKeepTheirFeet)
{
    // An underline that sinks a row every 250 pixels (a page not quite straight), a letter at
    // each end whose foot rests on it, and a stroke crossing it.
    CPix pix(pixCreate(1200, 400, 1));
    auto ink = [&](int x, int y, int w, int h) { pixRasterop(pix.get(), x, y, w, h, PIX_SET, nullptr, 0, 0); };
    for (int step = 0; step < 4; step++)
        ink(100 + step * 250, 200 + step, 250, 3);
    ink(150, 150, 5, 46), ink(150, 196, 30, 4);       // an L on the high end
    ink(1000, 150, 5, 49), ink(1000, 199, 30, 4);     // and one on the low end
    ink(600, 170, 4, 70);                             // a stroke through the rule
    ink(180, 199, 64, 1);                             // the rule's edge roughened past the first L
    const CPix mask = maskOfOneRule(pix.get());
    ASSERT_TRUE(mask);
    auto masked = [&](int x, int y) { return maskedAt(mask, x, y); };
    // The rule goes where it runs, its whole thickness.
    for (const auto& [x, top] : {std::pair{120, 200}, std::pair{400, 201}, std::pair{700, 202}, std::pair{1090, 203}})
        for (int y = top; y < top + 3; y++)
            EXPECT_TRUE(masked(x, y)) << x << "," << y;
    // The feet stay, though they lie inside the rule's box.
    for (int x : {160, 175})
        for (int y = 196; y < 200; y++)
            EXPECT_FALSE(masked(x, y)) << x << "," << y;
    for (int x : {1010, 1025})
        for (int y = 199; y < 203; y++)
            EXPECT_FALSE(masked(x, y)) << x << "," << y;
    // The stroke stays joined across the rule.
    EXPECT_FALSE(masked(601, 203));
    // Past a foot the rule runs on as a rule, rough edge and all: no bit of it stays to be read
    // as "_".
    for (int x : {195, 205, 215, 240})
        for (int y = 199; y < 203; y++)
            EXPECT_TRUE(masked(x, y)) << x << "," << y;
}

TEST(FieldPageAnalysis, AnUnderlineKeepsBowlsClosedAndLettersApart)
{
    // A rule 4 pixels thick; a ring (an O) whose bottom lies in the rule's rows; and two strokes
    // standing on the rule 20 pixels apart, the rule a pixel thicker between them (the scan's
    // grain).
    CPix pix(pixCreate(1200, 400, 1));
    auto ink = [&](int x, int y, int w, int h, int op = PIX_SET) { pixRasterop(pix.get(), x, y, w, h, op, nullptr, 0, 0); };
    ink(100, 200, 1000, 4);
    ink(300, 169, 30, 35), ink(305, 174, 20, 26, PIX_CLR);   // the ring
    ink(300, 200, 30, 4);
    ink(600, 160, 5, 40), ink(625, 160, 5, 40);               // the strokes
    ink(605, 199, 20, 1);
    const CPix mask = maskOfOneRule(pix.get());
    ASSERT_TRUE(mask);
    auto masked = [&](int x, int y) { return maskedAt(mask, x, y); };
    // The ring's bottom keeps the rule's upper half, so the O stays closed.
    for (int x : {306, 315, 324})
        EXPECT_FALSE(masked(x, 200)) << x;
    // Between the strokes the rule goes whole, a serif's width from each: nothing joins them
    // along the rule.
    for (int x : {613, 615, 617})
        for (int y = 200; y < 204; y++)
            EXPECT_TRUE(masked(x, y)) << x << "," << y;
}

TEST(FieldPageAnalysis, UnderlinedDigitsAreReadWhole)
{
    // The rule under a phone number joined its digits ("9894 83" one shape) or opened the bowl
    // of a 0 sinking into it (read "20)").
    for (int variant : {1009, 10006, 10114}) {
        const PageGen::CFieldPage page = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
        const CPageAnalysis a = analyse(page.Page);
        const TObj::CRect truth = fieldBox(page.Page, "Phone");
        ASSERT_FALSE(truth.IsRectEmpty());
        EXPECT_EQ(wordsOver(a, truth, " "), page.Values.at("Phone")) << variant;
    }
}

TEST(FieldPageAnalysis, ValuesOnRulesAndBesideSpecksAreReadAsPrinted)
{
    const std::pair<int, const char*> cases[] = {
        // With the underline taken out, the letters that stood on it are ragged at the bottom,
        // and read within their line they came out as other letters: "Notwich" (200 dpi, black
        // and white) and "Carditt" (200 dpi, grey).
        {5003, "City"},
        {5005, "City"},
        // Read alone, the L that lost its foot in the rule read "Teeds", surer than "leeds".
        {12005, "City"},
        // Framed first names with specks of dust beside and over them (200 dpi, black and
        // white): "Erik" read with the E's box on the blank before its ink and the E's ink in the
        // r's box, so that the E, with no ink of its own, went as a stray letter; and "-Brik",
        // the speck before it read as a mark, the one over the E glued into its box.
        {11003, "FirstName"},
        {12011, "FirstName"},
    };
    for (const auto& [variant, field] : cases) {
        const PageGen::CFieldPage page = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
        const CPageAnalysis a = analyse(page.Page);
        const TObj::CRect truth = fieldBox(page.Page, field);
        ASSERT_FALSE(truth.IsRectEmpty());
        EXPECT_EQ(Letters(wordsOver(a, truth, " ")), Letters(page.Values.at(field))) << variant;
    }
}

TEST(FieldPageAnalysis, AWordsBoxHoldsTheWholeOfItsFirstLetter)
{
    // On a noisy grey scan the recogniser's box of "Oduya" began in the middle of the O, so the
    // field was found a millimetre and a half right of where it is printed.
    const int variant = 6018;
    const PageGen::CFieldPage page = PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(variant, true), variant);
    const CPageAnalysis a = analyse(page.Page);
    const TObj::CRect truth = fieldBox(page.Page, "Surname");
    const auto word = std::find_if(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) { return w.Text == u"Oduya"; });
    ASSERT_NE(word, a.Words.end());
    EXPECT_NEAR(word->Box.left, truth.left, 6);
    EXPECT_NEAR(word->Box.right, truth.right, 6);
}

TEST(FieldPageAnalysis, SpecksInAWordAreThoseApartFromItsLetters)
{
    // Two letters 24 pixels tall, an i with its dot, a point after it, and a speck over the
    // word: only the speck is one.
    CPix pix(pixCreate(200, 60, 1));
    auto ink = [&](int x, int y, int w, int h) { pixRasterop(pix.get(), x, y, w, h, PIX_SET, nullptr, 0, 0); };
    ink(20, 20, 8, 24), ink(40, 20, 8, 24);
    ink(60, 28, 4, 16), ink(60, 21, 4, 4);   // the i
    ink(69, 40, 4, 4);                       // the point
    ink(100, 4, 3, 3);                       // the speck
    CAnalysisWord word;
    word.Box = TObj::CRect(15, 2, 110, 46);
    for (int x : {20, 40}) {
        CAnalysisLetter l;
        l.Text = TObj::CUnicodeString(u"H");
        l.Box = TObj::CRect(x, 20, x + 8, 44);
        word.Letters.push_back(l);
    }
    const std::vector<TObj::CRect> specks = SpecksInWord(pix.get(), word);
    ASSERT_EQ(specks.size(), 1u);
    EXPECT_EQ(specks.front(), TObj::CRect(100, 4, 103, 7));
}

TEST(FieldPageAnalysis, EveryBarcodeAWholePagePassReadsIsRead)
{
    // Noisy sheets on which candidate places alone lost a symbol that reads on a few scan
    // lines only, and a black-and-white sheet at 200 dpi whose tall bars passed for rules.
    for (const auto& [settings, variant, turned] : {std::tuple{scan(300, -0.8, 0.3, false, false, 1120), 120, false},
             std::tuple{scan(200, -2.0, 0.6, true, false, 1123), 123, true}, std::tuple{scan(300, 0.9, 0.6, false, false, 1126), 126, true},
             std::tuple{scan(200, 1.5, 0.3, false, true, 14019), 13019, false}}) {
        const PageGen::CSamplePage page = PageGen::MakeBarcodeSheetPage(settings, variant, turned);
        const CPix image = page.Image->BitsPerPixel() == 1 ? BinaryPixOf(*page.Image) : GreyPixOf(*page.Image);
        const std::vector<CAnalysisBarcode> whole =
            ReadBarcodes(image.get(), {TObj::CRect(0, 0, page.Image->Width(), page.Image->Height())}, false);
        const CPageAnalysis a = analyse(page);
        int read = 0;
        for (const CAnalysisBarcode& b : whole) {
            if (b.Type == u"EAN-2" || b.Type == u"EAN-5")
                continue;   // add-on digits read alone off other symbols' bars
            read++;
            const bool found = std::any_of(a.Barcodes.begin(), a.Barcodes.end(),
                [&](const CAnalysisBarcode& f) { return f.Type == b.Type && f.Text == b.Text; });
            EXPECT_TRUE(found) << b.Type.ToUtf8() << " " << b.Text.ToUtf8() << " on sheet " << variant;
        }
        EXPECT_GT(read, 2) << variant;
    }
}

TEST(FieldPageAnalysis, LinearSymbolsThatScanGrainHidesAreRead)
{
    // Grey invoices whose Code 128 a whole-page pass over the grey page does not read: the grain
    // breaks the reader's edges on every line, while the symbol reads at once in black and white.
    for (const PageGen::CScanSettings& settings : {scan(300, 0.0, 0.4, false, false, 3004), scan(200, 1.2, 0.5, false, false, 3001)}) {
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, int(settings.Seed) - 1000);
        const CPageAnalysis a = analyse(page);
        int printed = 0;
        for (const PageGen::CTruthItem& item : page.Truth) {
            if (item.Kind != PageGen::TItemKind::Barcode || item.Symbology != "CODE-128")
                continue;
            printed++;
            const bool found = std::any_of(a.Barcodes.begin(), a.Barcodes.end(), [&](const CAnalysisBarcode& b) {
                return b.Type == u"CODE-128" && b.Text == TObj::CUnicodeString::FromUtf8(item.Text);
            });
            EXPECT_TRUE(found) << item.Text << " at " << settings.Resolution << " dpi";
        }
        EXPECT_EQ(printed, 1);
    }
}

TEST(FieldPageAnalysis, AddOnDigitsAloneAreNoSymbolAndEraseNoWords)
{
    // A colour invoice at 300 dpi on which the reader took the strokes of the descriptions for
    // the bars of a two-digit add-on: its box, cleared for the recogniser, cut every description
    // short from "Desk lamp with" down ("Envelopes, wind", "Printer paper, wl").
    const int variant = 97448;
    const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(variant, true), variant);
    CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;
    const CPageAnalysis a = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer)->Analyze(*page.Image, page.Resolution, page.Resolution, request, nullptr);
    for (const CAnalysisBarcode& b : a.Barcodes)
        EXPECT_TRUE(b.Type != u"EAN-2" && b.Type != u"EAN-5") << b.Type.ToUtf8() << " " << b.Text.ToUtf8();
    for (const char* word : {"adjustable", "arm", "duty", "window,", "pack", "markers,", "three", "drawers", "yellow,", "pads", "white,", "sheets"}) {
        const bool read = std::any_of(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) { return w.Text.ToUtf8() == word; });
        EXPECT_TRUE(read) << word;
    }
}

TEST(FieldPageAnalysis, WordsKeepTheirLettersAndLoseStrayOnes)
{
    // Invoices on which the recogniser read marks and a letter onto the blank and the speck
    // before the invoice number ("——sINV-94704").
    for (const PageGen::CScanSettings& settings : {scan(300, 0.9, 0.3, false, false, 3012), scan(300, -0.6, 0.2, false, true, 4010)}) {
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, int(settings.Seed) - 1000);
        const CPageAnalysis a = analyse(page);
        std::string number;
        for (const PageGen::CTruthItem& item : page.Truth)
            if (item.Field == "InvoiceNumber")
                number = item.Text;
        const auto word = std::find_if(a.Words.begin(), a.Words.end(), [](const CAnalysisWord& w) { return w.Text.Str().find(u"INV-") != std::u16string::npos && w.Box.top < 1000; });
        ASSERT_NE(word, a.Words.end()) << settings.Seed;
        EXPECT_EQ(word->Text.ToUtf8(), number) << settings.Seed;
        // Every word is made of its letters, each inside it and sure of itself.
        for (const CAnalysisWord& w : a.Words) {
            ASSERT_FALSE(w.Letters.empty()) << w.Text.ToUtf8();
            TObj::CUnicodeString text;
            for (const CAnalysisLetter& l : w.Letters) {
                text = text + l.Text;
                EXPECT_TRUE(l.Box.left >= w.Box.left - 2 && l.Box.right <= w.Box.right + 2) << w.Text.ToUtf8() << " " << l.Text.ToUtf8();
                EXPECT_TRUE(l.Confidence >= 0 && l.Confidence <= 100);
            }
            EXPECT_EQ(text, w.Text);
        }
    }
}

TEST(FieldPageAnalysis, ValuesAfterAWideBlankAreReadAsPrinted)
{
    // The customer id's line runs across the address column: read as one line over the blank,
    // "C14912" lost its "C" into the "1" (10201, 10213) or gained marks read over the C
    // ("—_C14913", 10202).
    for (int variant : {10201, 10202, 10213}) {
        PageGen::CScanSettings settings = PageGen::FieldPageScan(variant, true);
        settings.Colour = false;
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, variant);
        const auto truth = std::find_if(page.Truth.begin(), page.Truth.end(), [](const PageGen::CTruthItem& t) { return t.Field == "CustomerId"; });
        ASSERT_NE(truth, page.Truth.end());
        const CPageAnalysis a = analyse(page);
        const auto word = std::find_if(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) {
            TObj::CRect overlap;
            return overlap.IntersectRect(w.Box, truth->Box);
        });
        ASSERT_NE(word, a.Words.end()) << variant;
        EXPECT_EQ(word->Text.ToUtf8(), truth->Text) << variant;
        EXPECT_NEAR(word->Box.left, truth->Box.left, 12) << variant;
    }
    // The date after "Date:" across the page from the address, read "ws" for "13" with little
    // confidence.
    const int variant = 10315;
    const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant);
    const auto truth = std::find_if(page.Page.Truth.begin(), page.Page.Truth.end(), [](const PageGen::CTruthItem& t) { return t.Field == "InvoiceDate"; });
    ASSERT_NE(truth, page.Page.Truth.end());
    const CPageAnalysis a = analyse(page.Page);
    std::string read;
    for (const CAnalysisWord& w : a.Words) {
        TObj::CRect overlap;
        if (overlap.IntersectRect(w.Box, truth->Box))
            read += (read.empty() ? "" : " ") + w.Text.ToUtf8();
    }
    EXPECT_EQ(read, truth->Text);
}

TEST(FieldPageAnalysis, SpecksBesideWordsStayOutOfTheirBoxes)
{
    // Light titles with a speck of dust before the first letter (10116) or after the last
    // (10108), which the recogniser took into the letter's box.
    for (int variant : {10116, 10108}) {
        const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant);
        const auto truth = std::find_if(page.Page.Truth.begin(), page.Page.Truth.end(), [](const PageGen::CTruthItem& t) { return t.Field == "Title"; });
        ASSERT_NE(truth, page.Page.Truth.end());
        const CPageAnalysis a = analyse(page.Page);
        const auto word = std::find_if(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) { return w.Text.ToUtf8() == truth->Text; });
        ASSERT_NE(word, a.Words.end()) << variant;
        EXPECT_NEAR(word->Box.left, truth->Box.left, 12) << variant;
        EXPECT_NEAR(word->Box.right, truth->Box.right, 12) << variant;
    }
    // A word 40 pixels tall whose first letter's box reaches over a speck 20 pixels before it,
    // and whose last letter is an "i" with its dot, or ends in a point of its own.
    auto word = [](const char16_t* last, TObj::CRect lastBox) {
        CAnalysisWord w;
        w.Text = TObj::CUnicodeString(u"In") + last;
        w.Letters = {{TObj::CRect(70, 0, 110, 40), u"I", 90}, {TObj::CRect(110, 10, 130, 40), u"n", 90}, {lastBox, last, 90}};
        w.Box = TObj::CRect(70, 0, lastBox.right, 40);
        return w;
    };
    const std::vector<CAnalysisComponent> shapes = {{TObj::CRect(72, 20, 77, 25)}, {TObj::CRect(100, 0, 108, 40)},
        {TObj::CRect(112, 10, 128, 40)}, {TObj::CRect(134, 10, 140, 40)}, {TObj::CRect(134, 0, 140, 6)}, {TObj::CRect(150, 34, 155, 40)}};
    std::vector<CAnalysisWord> words = {word(u"i", TObj::CRect(132, 0, 142, 40)), word(u".", TObj::CRect(148, 33, 156, 40))};
    TrimSpecksBesideWords(words, shapes);
    EXPECT_EQ(words[0].Letters[0].Box.left, 100);
    EXPECT_EQ(words[0].Box, TObj::CRect(100, 0, 142, 40));   // the dot over the i stays hers
    EXPECT_EQ(words[1].Box, TObj::CRect(100, 0, 156, 40));   // and a point read as a letter its own
}

TEST(FieldPageAnalysis, SpecksReadAsMarksGo)
{
    // A speck above and before a word read as marks of the word: "——~BK-40742" (10114),
    // "‘Grand" (10208), and "'$" (10207), which as a mark alone of little confidence went.
    for (const auto& [variant, field] : {std::pair{10114, "BookingId"}, std::pair{10208, "TotalLabel"}, std::pair{10207, "Subtotal"}}) {
        const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant);
        const auto truth = std::find_if(page.Page.Truth.begin(), page.Page.Truth.end(), [&](const PageGen::CTruthItem& t) { return t.Field == field; });
        ASSERT_NE(truth, page.Page.Truth.end());
        const CPageAnalysis a = analyse(page.Page);
        const auto word = std::find_if(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) {
            TObj::CRect overlap;
            return overlap.IntersectRect(w.Box, truth->Box);
        });
        ASSERT_NE(word, a.Words.end()) << variant;
        EXPECT_EQ(word->Text.ToUtf8(), truth->Text.substr(0, truth->Text.find(' '))) << variant;
        EXPECT_NEAR(word->Box.left, truth->Box.left, 12) << variant;
    }
    // A speck alone before a date, read as a "-" of its own (a larger speck than dust, but a
    // speck beside the letters of its line).
    const int variant = 10414;
    PageGen::CScanSettings settings = PageGen::FieldPageScan(variant, true);
    settings.Colour = false;
    const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, variant);
    const auto truth = std::find_if(page.Truth.begin(), page.Truth.end(), [](const PageGen::CTruthItem& t) { return t.Field == "InvoiceDate"; });
    ASSERT_NE(truth, page.Truth.end());
    TObj::CRect before = truth->Box;
    before.left -= 36;
    std::string read;
    for (const CAnalysisWord& w : analyse(page).Words) {
        TObj::CRect overlap;
        if (overlap.IntersectRect(w.Box, before))
            read += (read.empty() ? "" : " ") + w.Text.ToUtf8();
    }
    EXPECT_EQ(read, truth->Text);
}

TEST(FieldPageAnalysis, LightLabelsKeepTheirPoints)
{
    // At 200 dpi the points of a light colon are speck-sized to the light-ink pass: "Date:" was
    // read "Date".
    const int variant = 10117;
    const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant);
    const auto truth = std::find_if(page.Page.Truth.begin(), page.Page.Truth.end(), [](const PageGen::CTruthItem& t) { return t.Field == "DateLabel"; });
    ASSERT_NE(truth, page.Page.Truth.end());
    const CPageAnalysis a = analyse(page.Page);
    const auto word = std::find_if(a.Words.begin(), a.Words.end(), [&](const CAnalysisWord& w) {
        TObj::CRect overlap;
        return overlap.IntersectRect(w.Box, truth->Box);
    });
    ASSERT_NE(word, a.Words.end());
    EXPECT_EQ(word->Text.ToUtf8(), truth->Text);
    EXPECT_NEAR(word->Box.right, truth->Box.right, 12);
}

TEST(FieldPageAnalysis, WordsOfTangledLinesAreReadAgainTogether)
{
    // The customer's address lies half a line lower than the booking id and the date across the
    // page: the recogniser made lines of the tops of the one and the other, and read "Booking"
    // and "ing", "B" "K-37" "693" (10306), "Date" ":" and "01.04.20" "04.2026" (10316).
    for (const auto& [variant, fields] : {std::pair{10306, std::vector<const char*>{"BookingLabel", "BookingId"}},
             std::pair{10316, std::vector<const char*>{"DateLabel", "InvoiceDate"}}}) {
        const PageGen::CFieldPage page = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant);
        const CPageAnalysis a = analyse(page.Page);
        for (const char* field : fields) {
            const auto truth = std::find_if(page.Page.Truth.begin(), page.Page.Truth.end(), [&](const PageGen::CTruthItem& t) { return t.Field == field; });
            ASSERT_NE(truth, page.Page.Truth.end());
            std::string read;
            TObj::CRect covered;
            for (const CAnalysisWord& w : a.Words) {
                TObj::CRect overlap;
                if (overlap.IntersectRect(w.Box, truth->Box)) {
                    read += (read.empty() ? "" : " ") + w.Text.ToUtf8();
                    covered = covered.IsRectEmpty() ? w.Box : (covered | w.Box);
                }
            }
            EXPECT_EQ(read, truth->Text) << field << ", variant " << variant;
            EXPECT_NEAR(covered.left, truth->Box.left, 12) << field << ", variant " << variant;
            EXPECT_NEAR(covered.right, truth->Box.right, 12) << field << ", variant " << variant;
        }
    }
    // Which words are tangled: boxes of two lines that overlap, or touch side by side at one
    // height; never words of one line, nor lines one above the other.
    auto word = [](int line, TObj::CRect box) {
        CAnalysisWord w;
        w.Line = line;
        w.Box = box;
        return w;
    };
    const std::vector<CAnalysisWord> words = {word(0, TObj::CRect(100, 0, 200, 30)), word(1, TObj::CRect(130, 2, 190, 31)),
        word(0, TObj::CRect(300, 0, 400, 30)), word(1, TObj::CRect(404, 1, 420, 31)), word(1, TObj::CRect(500, 0, 600, 30)),
        word(1, TObj::CRect(610, 0, 700, 30)), word(2, TObj::CRect(500, 40, 600, 70)), word(2, TObj::CRect(720, 5, 800, 35))};
    EXPECT_EQ(TangledWords(words), (std::vector<std::vector<size_t>>{{0, 1}, {2, 3}}));
}

TEST(FieldPageAnalysis, MatrixSymbolsTheirPlaceCutsOffAreRead)
{
    // A grey invoice at 200 dpi whose QR symbol's place, found from its ink, left out the finder
    // patterns along its top: a whole-page pass read it, the analysis did not.
    const int variant = 10017;
    PageGen::CScanSettings settings = PageGen::FieldPageScan(variant, true);
    settings.Colour = false;
    const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, variant);
    CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;
    const CPageAnalysis a = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer)->Analyze(*page.Image, page.Resolution, page.Resolution, request, nullptr);
    int printed = 0;
    for (const PageGen::CTruthItem& item : page.Truth) {
        if (item.Kind != PageGen::TItemKind::Barcode || item.Symbology != "QR-Code")
            continue;
        printed++;
        const bool found = std::any_of(a.Barcodes.begin(), a.Barcodes.end(),
            [&](const CAnalysisBarcode& b) { return b.TwoDimensional && b.Text == TObj::CUnicodeString::FromUtf8(item.Text); });
        EXPECT_TRUE(found) << item.Text;
    }
    EXPECT_EQ(printed, 1);
}
