// Invoice values the recogniser garbles on noisy and skewed scans, read as printed: a light line
// it left unread, a speck in a word space read as a mark that joins two words, a letter put on a
// speck while its ink went to the next word, a shape read as two letters, a first letter
// swallowed by the next in a sure read, a mark read off a speck that kept a word from being
// taken when read again, and a number read again that left its first reading beside it.
#include <gtest/gtest.h>

#include <string>

#include "FieldPages.h"
#include "FormLayout/PageAnalysis.h"
#include "SamplePages.h"
#include "NoiseBesideWords.h"
#include "WordsReadAgain.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;

namespace misreads {

// The sample invoice or the styled invoice of `variant`, scanned as the field evaluation scans
// it.
PageGen::CSamplePage invoicePage(int variant, bool styled)
{
    if (styled)
        return PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant).Page;
    PageGen::CScanSettings settings = PageGen::FieldPageScan(variant, true);
    settings.Colour = false;
    return PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, variant);
}

// The words the analysis of `page` reads over the printed `field`, a space between each two,
// and the box they cover.
std::pair<std::string, TObj::CRect> readOver(const PageGen::CSamplePage& page, const std::string& field)
{
    TObj::CRect printed;
    for (const PageGen::CTruthItem& t : page.Truth)
        if (t.Field == field)
            printed = printed.IsRectEmpty() ? t.Box : (printed | t.Box);
    const CPageAnalysis a =
        TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer)->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
    std::string read;
    TObj::CRect covered;
    for (const CAnalysisWord& w : a.Words) {
        TObj::CRect overlap;
        if (overlap.IntersectRect(w.Box, printed)) {
            read += (read.empty() ? "" : " ") + w.Text.ToUtf8();
            covered = covered.IsRectEmpty() ? w.Box : (covered | w.Box);
        }
    }
    return {read, covered};
}

CAnalysisWord wordOf(const std::u16string& text, const std::vector<TObj::CRect>& letters, int line = 0)
{
    CAnalysisWord w;
    w.Text = text;
    w.Line = line;
    w.Confidence = 90;
    for (size_t k = 0; k < letters.size(); k++) {
        w.Letters.push_back({letters[k], TObj::CUnicodeString(text.substr(k, 1)), 90});
        w.Box = k == 0 ? letters[k] : (w.Box | letters[k]);
    }
    return w;
}

} // namespace misreads

TEST(InvoiceMisreads, ValuesAreReadAsPrinted)
{
    const struct {
        int Variant;
        bool Styled;
        const char* Field;
        const char* Read;
    } cases[] = {
        // A light line on a skewed page the recogniser left unread: "Booking ID" and its value
        // were missing.
        {5002, true, "BookingLabel", "Booking ID"},
        {5002, true, "BookingId", "BK-85553"},
        // A speck after the day read as a degree sign: "19°March".
        {2016, false, "InvoiceDate", "19 March 2026"},
        // The day put on a speck far before it, its ink given to "March"; the page as given
        // reads the date as printed where ours read "6-March".
        {6003, false, "InvoiceDate", "6 March 2026"},
        // The last digit read as two: "INV-2797414".
        {7013, false, "InvoiceNumber", "INV-279741"},
        // Read again, the total came back whole, but a comma read off a speck beside it kept
        // it from being taken: "25.53".
        {4013, false, "Total", "625.53"},
        // The customer id after a wide blank read surely as "15214,", its "C" and "1" as one
        // wide "1"; read again, the line above crept into the crop.
        {10503, false, "CustomerId", "C15214"},
        // An amount read in two doubtful pieces, each read again whole: "2,118,373.86" came
        // back twice.
        {4005, true, "Subtotal", "2,118,373.86 USD"},
    };
    for (const auto& c : cases) {
        const PageGen::CSamplePage page = misreads::invoicePage(c.Variant, c.Styled);
        TObj::CRect printed;
        for (const PageGen::CTruthItem& t : page.Truth)
            if (t.Field == c.Field)
                printed = printed.IsRectEmpty() ? t.Box : (printed | t.Box);
        const auto [read, covered] = misreads::readOver(page, c.Field);
        EXPECT_EQ(read, c.Read) << c.Field << ", variant " << c.Variant;
        EXPECT_NEAR(covered.left, printed.left, 12) << c.Field << ", variant " << c.Variant;
        EXPECT_NEAR(covered.right, printed.right, 12) << c.Field << ", variant " << c.Variant;
    }
}

TEST(InvoiceMisreads, OnlyRowsOfLetterShapesNoWordReachesAreUnread)
{
    auto shape = [](int left, int top, int height = 30) { return CAnalysisComponent{TObj::CRect(left, top, left + 20, top + height), IOC_Text}; };
    const std::vector<CAnalysisComponent> components = {
        shape(100, 100), shape(125, 100), shape(150, 102), shape(175, 100),   // a row of four, unread
        shape(100, 300), shape(125, 300), shape(150, 300),                     // read: a word reaches into it
        shape(100, 500), shape(125, 500),                                      // two shapes: noise or a mark
        shape(100, 700), shape(160, 700), shape(220, 700),                     // too far apart for a row
        shape(1000, 100), shape(1025, 100), shape(1050, 100),                  // outside the area
        {TObj::CRect(100, 900, 110, 908), IOC_Punctuation}, {TObj::CRect(120, 900, 130, 908), IOC_Punctuation},
        {TObj::CRect(140, 900, 150, 908), IOC_Punctuation}};
    const std::vector<CAnalysisWord> words = {misreads::wordOf(u"ab", {TObj::CRect(90, 295, 110, 330), TObj::CRect(110, 295, 130, 330)})};
    EXPECT_EQ(UnreadRows(words, components, TObj::CRect(0, 0, 900, 1000)), (std::vector<TObj::CRect>{TObj::CRect(100, 100, 195, 132)}));
}

TEST(InvoiceMisreads, APointBetweenUnreadDigitsHoldsTheirRowTogether)
{
    // Monospaced digits 15 tall and 10 wide, "48.52": the point takes a digit's width, so the
    // digits either side of it stand 16 apart, further than their height.
    auto digit = [](int left) { return CAnalysisComponent{TObj::CRect(left, 100, left + 10, 115), IOC_Text}; };
    auto mark = [](int left, int top) { return CAnalysisComponent{TObj::CRect(left, top, left + 3, top + 3), IOC_Punctuation}; };
    const struct {
        const char* What;
        std::vector<CAnalysisComponent> Components;
        size_t Rows;
    } cases[] = {
        {"an amount", {digit(100), digit(112), mark(129, 112), digit(138), digit(150)}, 1},
        {"without its point", {digit(100), digit(112), digit(138), digit(150)}, 0},
        {"a mark above the digits", {digit(100), digit(112), mark(129, 95), digit(138), digit(150)}, 0},
        {"digits too far apart for a point", {digit(100), digit(112), mark(129, 112), digit(148), digit(160)}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnreadRows({}, c.Components, TObj::CRect(0, 0, 900, 1000)).size(), c.Rows) << c.What;
}

TEST(InvoiceMisreads, AMarkOfSpecksInAWordSpaceSplitsTheWord)
{
    // Words of letters 40 tall, 20 wide and 2 apart, each on a line of its own, with a mark
    // after two letters and then a blank of `after`: a speck is at most a sixth of their height.
    std::vector<CAnalysisComponent> components;
    auto withMark = [&](const std::u16string& text, int line, TObj::CRect mark, int after = 12) {
        const int top = 100 * line;
        mark.OffsetRect(0, top);
        std::vector<TObj::CRect> boxes;
        for (int k = 0; k < 2; k++)
            boxes.emplace_back(22 * k, top, 22 * k + 20, top + 40);
        boxes.push_back(mark);
        for (int k = 0; k + 3 < int(text.size()); k++)
            boxes.emplace_back(mark.right + after + 22 * k, top, mark.right + after + 22 * k + 20, top + 40);
        for (size_t k = 0; k < boxes.size(); k++)
            components.push_back({boxes[k], k == 2 ? IOC_Punctuation : IOC_Text});
        return misreads::wordOf(text, boxes, line);
    };
    // A speck in the blank after "19", a degree sign as large as a printed one after "20", a
    // speck-sized hyphen in "B5-77", and a speck in "12'3" with no word space around it.
    const std::vector<CAnalysisWord> words = {withMark(u"19\u00B0March", 0, TObj::CRect(54, 2, 59, 7)),
        withMark(u"20\u00B0C", 1, TObj::CRect(46, 0, 58, 12)), withMark(u"B5-77", 2, TObj::CRect(54, 18, 59, 22)),
        withMark(u"12'3", 3, TObj::CRect(43, 2, 46, 7), 2)};
    std::vector<std::string> read;
    for (const CAnalysisWord& w : SplitAtSpeckMarks(words, components))
        read.push_back(w.Text.ToUtf8() + "@" + std::to_string(w.Box.left) + "-" + std::to_string(w.Box.right));
    EXPECT_EQ(read, (std::vector<std::string>{"19@0-42", "March@71-179", "20\u00B0C@0-90", "B5-77@0-113", "12'3@0-68"}));
}

TEST(InvoiceMisreads, InkReadAgainIsReadOnce)
{
    auto word = [](int line, int left, int right) {
        CAnalysisWord w;
        w.Line = line;
        w.Box = TObj::CRect(left, 0, right, 30);
        return w;
    };
    // "2,118," and "373.86" read again, each as "2,118,373.86"; the label beside them stays, and
    // so does a word of another line at the same place.
    const std::vector<CAnalysisWord> words = {word(0, 0, 100), word(0, 200, 280), word(0, 200, 375), word(0, 290, 375),
        word(0, 200, 375), word(1, 200, 375)};
    EXPECT_EQ(InkReadTwice(words, {0, 0, 1, 0, 1, 0}), (std::vector<char>{0, 1, 0, 1, 1, 0}));
}

TEST(InvoiceMisreads, AnItemRowsAmountIsReadWithoutTheSpeckOrRuleBesideIt)
{
    // Item amounts ours misread ("87.20", "530") and the crop of their row read with a speck
    // or the cell's rule beside them as a mark ("67.20.", "5.30]"); on the colour page both
    // readings took a speck above the amount for a point ("38.70.").
    const struct {
        int Variant;
        const char* Amount;
    } cases[] = {{97661, "67.20"}, {97691, "5.30"}, {97682, "38.70"}};
    for (const auto& c : cases) {
        const PageGen::CSamplePage page =
            PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(c.Variant, true), c.Variant);
        CPageAnalysisRequest request;
        request.Extract2DBarcodes = true;
        const CPageAnalysis a =
            TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer)->Analyze(*page.Image, page.Resolution, page.Resolution, request, nullptr);
        // The amount's column: its truth box, and whatever the analysis read over it.
        std::string read;
        for (const PageGen::CTruthItem& t : page.Truth) {
            if (t.Kind != PageGen::TItemKind::Word || t.Text != c.Amount)
                continue;
            for (const CAnalysisWord& w : a.Words) {
                TObj::CRect overlap;
                if (!overlap.IntersectRect(w.Box, t.Box))
                    continue;
                read += (read.empty() ? "" : " ") + w.Text.ToUtf8();
                // The marks' letters went with them.
                std::string letters;
                for (const CAnalysisLetter& l : w.Letters)
                    letters += l.Text.ToUtf8();
                EXPECT_EQ(letters, w.Text.ToUtf8()) << "variant " << c.Variant;
            }
        }
        EXPECT_EQ(read, c.Amount) << "variant " << c.Variant;
    }
}
