// The recogniser's own reading as a floor: what looks like a printed token, which of two readings
// of a place is kept, coarse scans weighed line by line against the recogniser's whole reading,
// a worn receipt on which a rule damaged an amount the recogniser alone reads as printed, and a
// faint date read letter by letter over its readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Amounts.h"
#include "CTextRecognizer.h"
#include "DateLetters.h"
#include "FormLayout/PageAnalysis.h"
#include "PixHandle.h"
#include "ReadingFloor.h"
#include "FieldPages.h"
#include "ReceiptPages.h"
#include "SamplePages.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;

namespace {

// Words side by side on one line, each with the given text and confidence.
std::vector<CAnalysisWord> floorWords(const std::vector<std::pair<const char16_t*, int>>& texts)
{
    std::vector<CAnalysisWord> words;
    int left = 10;
    for (const auto& [text, confidence] : texts) {
        CAnalysisWord w;
        w.Text = TObj::CUnicodeString(text);
        w.Confidence = confidence;
        w.Box = TObj::CRect(left, 10, left + 40, 30);
        w.Line = 0;
        left += 50;
        words.push_back(std::move(w));
    }
    return words;
}

// A place of one word on its line: the line as read, the word's index on it, the word as the
// analysis (`Ours`) and the second reading (`Theirs`) read it, the rest of the line read alike,
// and how the two should weigh.
struct CWordInLine {
    std::vector<std::pair<const char16_t*, int>> Line;
    size_t At;
    const char16_t* Ours;
    const char16_t* Theirs;
    TWeighed Weighed;
};

// Each place weighed as expected, on a page whose language is English.
void expectWeighedInLine(const std::vector<CWordInLine>& cases)
{
    const CRecognizerDictionary english({"eng"});
    const CPageVocabulary page(floorWords({{u"the", 90}}), &english);
    for (const CWordInLine& c : cases) {
        CPlaceContext place;
        place.OursLine = floorWords(c.Line);
        place.TheirsLine = place.OursLine;
        place.OursLine[c.At].Text = TObj::CUnicodeString(c.Ours);
        place.TheirsLine[c.At].Text = TObj::CUnicodeString(c.Theirs);
        EXPECT_EQ(WeighReadings({place.OursLine[c.At]}, {place.TheirsLine[c.At]}, page, place), c.Weighed)
            << TObj::CUnicodeString(c.Ours).ToUtf8() << " / " << TObj::CUnicodeString(c.Theirs).ToUtf8();
    }
}

std::vector<std::string> wordsRead(const std::vector<CAnalysisWord>& words)
{
    std::vector<std::string> texts;
    for (const CAnalysisWord& w : words)
        texts.push_back(w.Text.ToUtf8());
    return texts;
}

} // namespace

TEST(ReadingFloor, TokensAreJudgedByTheirShape)
{
    const struct {
        const char16_t* Text;
        TTokenShape Shape;
    } cases[] = {
        {u"37.11", TTokenShape::Structured}, {u"RM-0.02", TTokenShape::Structured}, {u"25/12/2018", TTokenShape::Structured},
        {u"17:40", TTokenShape::Structured}, {u"(05-9500)", TTokenShape::Structured}, {u"TOTAL:", TTokenShape::Plain},
        {u"Total", TTokenShape::Plain}, {u"3711", TTokenShape::Plain}, {u"CS945000", TTokenShape::Plain}, {u"2x", TTokenShape::Plain},
        {u"1.5L", TTokenShape::Plain}, {u"NO.53,", TTokenShape::Plain}, {u"&", TTokenShape::Plain}, {u"2ut8", TTokenShape::Doubtful},
        {u"16-03-2ut8", TTokenShape::Doubtful}, {u"1u/05/18", TTokenShape::Doubtful}, {u"Q2.12.2023", TTokenShape::Doubtful},
        {u"o2", TTokenShape::Doubtful}, {u"souP", TTokenShape::Doubtful}, {u"slight!y", TTokenShape::Doubtful}, {u"don’t", TTokenShape::Plain},
        {u"25/1.", TTokenShape::Structured}, {u"25//1", TTokenShape::Doubtful}, {u"-", TTokenShape::Garbage}, {u"»:", TTokenShape::Garbage},
        // An amount with a thousands mark prints the other mark before its decimals; a date parts
        // groups of one or two digits with one mark.
        {u"24.344,09", TTokenShape::Structured}, {u"20,985.22", TTokenShape::Structured}, {u"€8.102,89", TTokenShape::Structured},
        {u"12.03.26", TTokenShape::Structured}, {u"1,234,567", TTokenShape::Structured}, {u"17,123,42", TTokenShape::Doubtful},
        {u"4.574.23", TTokenShape::Doubtful}, {u"$1,234,567,89", TTokenShape::Doubtful}, {u"4,007.470,41", TTokenShape::Doubtful},
        {u"4.007.470,41", TTokenShape::Structured}, {u"4,007,470.41", TTokenShape::Structured},
        // A colon parts a time's minutes and seconds, under sixty; a scale's ratio is no time.
        {u"12:90", TTokenShape::Doubtful}, {u"102:63", TTokenShape::Doubtful}, {u"17:40:75", TTokenShape::Doubtful},
        {u"23:59:59", TTokenShape::Structured}, {u"1:100", TTokenShape::Structured},
        // A date with a year of four digits makes a day and a month of its other parts, in either
        // order; a short year or no year tells nothing.
        {u"46/11/2024", TTokenShape::Doubtful}, {u"16/11/2024", TTokenShape::Structured}, {u"11/16/2024", TTokenShape::Structured},
        {u"16/16/2024", TTokenShape::Doubtful}, {u"00.11.2024", TTokenShape::Doubtful}, {u"2024-11-46", TTokenShape::Doubtful},
        {u"2024-11-16", TTokenShape::Structured}, {u"46/11/24", TTokenShape::Structured}, {u"46.11.2024.", TTokenShape::Doubtful},
        {u"46/11-2024", TTokenShape::Structured}, {u"4611.2024", TTokenShape::Structured},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShapeOfToken(TObj::CUnicodeString(c.Text)), c.Shape) << TObj::CUnicodeString(c.Text).ToUtf8();
}

TEST(ReadingFloor, ThePlausibleReadingOfAPlaceIsKept)
{
    // The page reads "Northwind" elsewhere too.
    const CPageVocabulary page(floorWords({{u"Northwind", 95}, {u"Northwind", 36}, {u"Harbour", 90}}));
    const struct {
        std::vector<std::pair<const char16_t*, int>> Ours, Theirs;
        bool TheirsKept;
    } cases[] = {
        {{{u"3711", 84}}, {{u"37.11", 80}}, true},                         // a decimal point lost
        {{{u"16-03-2ut8", 90}}, {{u"16-03-2018", 60}}, true},              // a date's digit read as letters
        {{{u"Bx", 5}, {u"o2", 48}, {u"33", 60}}, {{u"3", 70}, {u"x", 70}, {u"32.33", 65}}, true},
        {{{u"guo", 60}}, {{u"9.00", 60}}, true},                           // an amount read as letters
        {{{u"RM33.7", 87}}, {{u"RM33.72", 90}}, true},                    // an amount cut short
        {{{u"youn", 79}}, {{u"your", 91}}, true},                          // alike, and clearly surer
        {{{u"youn", 85}}, {{u"your", 91}}, false},                         // alike, and hardly surer
        {{{u"24.40", 90}}, {{u"24740", 95}}, false},                       // ours keeps its amount
        {{{u"6,135,33", 95}}, {{u"6.135,33", 80}}, true},                   // its decimals parted by the thousands mark
        {{{u"€101732", 90}}, {{u"C101732", 80}}, true},                    // a reference's letter read as a sign
        {{{u"Northwind", 36}}, {{u"Narthwind", 90}}, false},               // ours is a word of the page
        {{{u"+44", 90}, {u"76", 90}}, {{u"+44.76", 90}}, false},           // a telephone number's groups print apart
        {{{u"+44", 90}, {u"76", 90}}, {{u"+4476", 95}}, false},
        {{{u"TOTAL", 90}}, {{u"TOTAL", 99}}, false},                       // the same reading
        {{{u"TOTAL", 40}}, {}, false},                                     // nothing read there
        {{{u"~", 30}, {u"Harbour", 90}}, {{u"Harbour", 90}}, true},         // a speck read as a mark
        {{{u"Narthwind", 90}}, {{u"Northwind", 90}, {u":", 40}}, true},     // a speck beside the page's word
        // Specks tell two readings apart where they are all that one reads more of than the
        // other; beside words of its own that the other does not read they are no mark against them.
        {{{u"RM168", 40}, {u"03", 40}}, {{u"RM168", 90}, {u".", 90}, {u"03", 90}}, false},
        {{{u"1", 40}}, {{u"|", 90}}, false},
        {{{u"=", 60}}, {{u"5", 30}}, true},
        {{{u"~", 95}, {u"17", 95}}, {{u"Harbour", 60}, {u"17", 90}}, true},
        {{{u"Mill", 50}}, {{u"Mill", 90}, {u"Lane", 90}, {u"°", 60}}, true},
        {{{u"ee", 36}}, {{u"Mill", 97}, {u"Lane", 97}, {u"4", 74}, {u"°", 52}}, true},
        {{{u":", 73}, {u"1", 95}}, {{u"ee", 12}}, false},
        // An item line's amount is its quantity times its price, whatever the confidence.
        {{{u"1", 74}, {u"x", 74}, {u"8.40", 95}, {u"8.48.", 25}}, {{u"1", 76}, {u"x", 76}, {u"8.40", 96}, {u"8.40\"", 19}}, true},
        {{{u"axe22,95", 0}, {u"22.95", 96}}, {{u"1", 76}, {u"x", 76}, {u"22.95", 95}, {u"22.95", 94}}, true},
        {{{u"2x", 90}, {u"6.48", 96}, {u"12.96", 70}}, {{u"2x", 90}, {u"6.48", 96}, {u"12.98", 95}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TheirsReadsBetter(floorWords(c.Ours), floorWords(c.Theirs), page), c.TheirsKept)
            << wordsRead(floorWords(c.Ours)).front();

    // As many letters as the ink holds letter shapes there takes the recogniser's reading; fewer
    // or more never holds ours against a clearly surer one (letters touch, or break).
    const struct {
        std::vector<std::pair<const char16_t*, int>> Ours, Theirs;
        int LetterShapes;
        bool TheirsKept;
    } inked[] = {
        {{{u"Work", 96}}, {{u"Works", 96}}, 5, true},                      // a letter left out
        {{{u"490A", 55}}, {{u"4QA", 53}}, 3, true},                        // a letter read twice
        {{{u"Works", 90}}, {{u"Work", 96}}, 5, false},
        {{{u"nee", 16}, {u"that", 97}}, {{u"hope", 83}, {u"that", 62}}, 7, true},
        {{{u"231-315:", 60}}, {{u"231.31", 60}, {u"°", 27}}, 5, true},     // a speck beside the amount
        // A count that neither reading's letters make counts no letters: a bold heading's run
        // together, or marks; nearer to it is no nearer to the print.
        {{{u"INVOICE", 85}}, {{u"INVOIC", 90}}, 1, false},
        {{{u"INVOICE", 85}}, {{u"NIV,e)", 88}, {u"(4", 80}}, 1, false},
        {{{u"Sticky", 80}}, {{u"‘sucky", 86}}, 3, false},
    };
    for (const auto& c : inked) {
        CPlaceContext place;
        place.LetterShapes = c.LetterShapes;
        EXPECT_EQ(TheirsReadsBetter(floorWords(c.Ours), floorWords(c.Theirs), page, place), c.TheirsKept)
            << wordsRead(floorWords(c.Ours)).front();
    }
}

// Two readings alike but for a coin flip of their images are a tie, whatever the tie-breaks lean
// to; a third reading sides with the one it reads the same, or else comes closer to.
TEST(ReadingFloor, AThirdReadingDecidesWhereOnlyATieBreakToldTwoReadingsApart)
{
    const CPageVocabulary page(floorWords({{u"Our", 95}, {u"Our", 90}}));
    const struct {
        std::vector<std::pair<const char16_t*, int>> Ours, Theirs;
        TWeighed Weighed;
    } weighed[] = {
        {{{u"pet", 90}}, {{u"per", 91}}, TWeighed::TieOurs},
        {{{u"youn", 79}}, {{u"your", 91}}, TWeighed::TieTheirs},           // clearly surer, yet a tie-break
        {{{u"3711", 84}}, {{u"37.11", 80}}, TWeighed::Theirs},             // a decimal point lost: decided
        {{{u"Gur", 90}}, {{u"Our", 80}}, TWeighed::Theirs},                // a word of the page: decided
        {{{u"per", 90}}, {{u"per", 60}}, TWeighed::Ours},                  // the same reading
        // Readings that part only in spaces hold the same marks, one against its word: no speck
        // tells them apart.
        {{{u"TOTAL.", 90}}, {{u"TOTAL", 90}, {u".", 90}}, TWeighed::TieOurs},
        {{{u"€", 90}, {u"57.444,40", 90}}, {{u"€57.444,40", 90}}, TWeighed::TieOurs},
    };
    for (const auto& c : weighed)
        EXPECT_EQ(WeighReadings(floorWords(c.Ours), floorWords(c.Theirs), page), c.Weighed) << wordsRead(floorWords(c.Ours)).front();

    const struct {
        std::vector<std::pair<const char16_t*, int>> Ours, Theirs, Third;
        TWeighed Side;
    } votes[] = {
        {{{u"pet", 90}}, {{u"per", 91}}, {{u"per", 60}}, TWeighed::Theirs},
        {{{u"Metidian", 90}}, {{u"Meridian", 88}}, {{u"Metidian", 95}}, TWeighed::Ours},
        {{{u"2", 80}, {u"x", 80}}, {{u"2x", 90}}, {{u"2x", 70}}, TWeighed::TieOurs},                   // word spaces are no vote
        {{{u"forward", 80}, {u"to", 80}}, {{u"forward", 90}}, {{u"forward", 70}, {u"to", 70}}, TWeighed::Ours},
        {{{u"“INV-3627797", 80}}, {{u"INV-3627797", 90}}, {{u"“INV-3627797", 70}}, TWeighed::TieOurs}, // nor quotes around
        {{{u"it.", 80}}, {{u"it", 90}}, {{u"it.", 70}}, TWeighed::Ours},                               // a point after counts
        {{{u"18.99", 80}}, {{u"16.99", 90}}, {{u"16.99", 70}}, TWeighed::TieOurs},                     // nor an amount's digits
        {{{u"8.40.", 80}}, {{u"8.40", 90}}, {{u"8.40", 70}}, TWeighed::Theirs},                        // but a mark beside them
        {{{u"37-04-00,", 80}}, {{u"37-04-00.", 90}}, {{u"37-04-00.", 70}, {u"°", 40}}, TWeighed::Theirs},
        {{{u"44.40", 80}}, {{u"44:40", 90}}, {{u"44:40", 70}}, TWeighed::TieOurs},                     // yet not one between
        {{{u"52.35", 80}}, {{u"52.35.", 90}}, {{u"32.300.", 70}}, TWeighed::TieOurs},                  // nor a third misread
        {{{u"C100733", 80}}, {{u"100733", 90}}, {{u"C100733", 70}}, TWeighed::Ours},                   // a code's do
        {{{u"C100911", 80}}, {{u"100911", 90}}, {{u"€100911", 70}}, TWeighed::TieOurs},                // a letter read as a sign
        {{{u"€100945", 80}}, {{u"C100945", 90}}, {{u"©100945", 70}}, TWeighed::TieOurs},
        // A digit read as the letter it looks like, or a letter as a sign, is a blur the third
        // shares: no vote for it, but for the digit or the letter.
        {{{u"25", 80}}, {{u"2S", 90}}, {{u"2S", 70}}, TWeighed::TieOurs},
        {{{u"6HA", 80}}, {{u"GHA", 90}}, {{u"GHA", 70}}, TWeighed::TieOurs},
        {{{u"YO1", 80}}, {{u"YOI", 90}}, {{u"YOI", 70}}, TWeighed::TieOurs},
        {{{u"GHA", 80}}, {{u"6HA", 90}}, {{u"6HA", 70}}, TWeighed::Theirs},
        // However many digits a blur reads as letters, it is one shape read two ways, not unlike things.
        {{{u"SOO", 80}}, {{u"500", 90}}, {{u"500", 70}}, TWeighed::Theirs},
        {{{u"SOO", 80}}, {{u"500", 90}}, {{u"SOO", 70}}, TWeighed::TieOurs},
        {{{u"2S", 80}}, {{u"25", 90}}, {{u"25", 70}}, TWeighed::Theirs},
        {{{u"C100911", 80}}, {{u"€100911", 90}}, {{u"€100911", 70}}, TWeighed::TieOurs},              // a letter as a sign
        {{{u"6NH", 80}}, {{u"SNH", 90}}, {{u"SNH", 70}}, TWeighed::TieOurs},
        // A zero is a capital O's shape: read as O among digits it is a blur, but beside a letter
        // or alone it is as often the letter, and the third votes.
        {{{u"4012", 80}}, {{u"4O12", 90}}, {{u"4O12", 70}}, TWeighed::TieOurs},
        {{{u"Y024", 80}}, {{u"YO24", 90}}, {{u"YO24", 70}}, TWeighed::Theirs},
        {{{u"0", 80}}, {{u"O", 90}}, {{u"O", 70}}, TWeighed::Theirs},
        {{{u"Gctober,", 70}}, {{u"October,", 75}}, {{u"Octaber,", 50}}, TWeighed::Theirs},             // closer by letters
        {{{u"tong", 80}}, {{u"long", 82}}, {{u"fong", 80}}, TWeighed::TieOurs},                        // as close to either
        {{{u"tong", 80}}, {{u"long", 82}}, {}, TWeighed::TieOurs},                                     // nothing read there
        {{{u"Mill", 80}, {u"Leeds", 80}, {u"Lane", 80}}, {{u"cee", 90}, {u"is", 90}}, {{u"cee", 70}, {u"is", 70}},
            TWeighed::TieOurs},   // readings of unlike things are no coin flip
    };
    for (const auto& c : votes)
        EXPECT_EQ(ThirdReadingSides(floorWords(c.Ours), floorWords(c.Theirs), floorWords(c.Third)), c.Side)
            << wordsRead(floorWords(c.Ours)).front();
}

namespace {

// A word whose letters, `width` pixels wide each, stand side by side from `left`, or as given
// by `letterLefts` where they overlap or leave a gap; its box spans `left` to `right`.
CAnalysisWord wordOfLetters(const char16_t* text, int left, int right, std::vector<int> letterLefts = {}, int width = 10)
{
    CAnalysisWord w;
    w.Text = TObj::CUnicodeString(text);
    w.Confidence = 90;
    w.Box = TObj::CRect(left, 10, right, 30);
    const std::u16string_view letters(text);
    for (size_t i = 0; i < letters.size(); i++) {
        CAnalysisLetter letter;
        letter.Text = TObj::CUnicodeString(std::u16string(1, letters[i]));
        const int at = i < letterLefts.size() ? letterLefts[i] : left + static_cast<int>(i) * width;
        letter.Box = TObj::CRect(at, 12, at + width, 28);
        w.Letters.push_back(letter);
    }
    return w;
}

} // namespace

// A word lying within another word of its reading, its letters on that word's letters, is the
// same ink read twice: the reading without it is kept. A word's box that reaches over the next
// word while its letters do not, a wide last letter reaching into the next word, or a letter set
// under the word before it, is no such.
TEST(ReadingFloor, AWordReadOnTheLettersOfAnotherIsTheSameInkReadTwice)
{
    const CPageVocabulary page(floorWords({{u"the", 90}}));
    const CAnalysisWord adjustable = wordOfLetters(u"adjustable", 100, 200), adj = wordOfLetters(u"adj", 100, 130);
    const CAnalysisWord meets = wordOfLetters(u"meets", 300, 350), stroke = wordOfLetters(u"tt", 300, 320, {302, 312}, 3);
    const CAnalysisWord paper = wordOfLetters(u"paper", 240, 312, {240, 250, 260, 270, 280});
    CAnalysisWord wideR = paper;
    wideR.Letters.back().Box.right = 308;   // its "r" reaching into "meets"
    const CAnalysisWord lane = wordOfLetters(u"Lane", 100, 150);
    const CAnalysisWord four = wordOfLetters(u"4", 144, 150, {144}, 6);
    const struct {
        std::vector<CAnalysisWord> Ours, Theirs;
        TWeighed Weighed;
    } cases[] = {
        {{adjustable, adj}, {adjustable}, TWeighed::Theirs},
        {{adjustable}, {adjustable, adj}, TWeighed::Ours},
        {{paper, stroke, meets}, {wideR, meets}, TWeighed::Theirs},
        {{wideR, meets}, {wordOfLetters(u"pager", 240, 290), meets}, TWeighed::TieOurs},
        {{lane, four}, {lane}, TWeighed::TieOurs},
        // an italic "a" set under the "f" before it, past that word's end
        {{wordOfLetters(u"of", 100, 120), wordOfLetters(u"a", 116, 128, {116}, 12)},
            {wordOfLetters(u"of", 100, 120), wordOfLetters(u"e", 121, 129, {121}, 8)}, TWeighed::TieOurs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeighReadings(c.Ours, c.Theirs, page), c.Weighed) << wordsRead(c.Ours).size() << " words against " << wordsRead(c.Theirs).size();
}

// The recogniser's dictionary answers for words of three letters or more, in any of the page's
// languages; the page's decimal mark is the one most of its amounts print.
TEST(ReadingFloor, APageKnowsTheWordsOfItsLanguagesAndTheDecimalMarkOfItsAmounts)
{
    const CRecognizerDictionary english({"eng"}), both({"eng", "deu"});
    const CPageVocabulary page(floorWords({{u"Total", 90}}), &english), german(floorWords({}), &both);
    const struct {
        const CPageVocabulary* Page;
        const char16_t* Text;
        int InDictionary;
    } words[] = {
        {&page, u"Bristol", 1}, {&page, u"(Bristol),", 1}, {&page, u"don't", 1},
        {&page, u"Bristot", -1}, {&page, u"Bristo]", -1}, {&page, u"Septernber", -1}, {&page, u"wrile", -1},
        {&page, u"Rechnung", -1}, {&german, u"Rechnung", 1}, {&german, u"capitals", 1},
        // Short words, words in capitals, codes and numbers are not judged.
        {&page, u"AH", 0}, {&page, u"BRISTOT", 0}, {&page, u"Bristo1", 0}, {&page, u"LS9", 0}, {&page, u"219.00", 0},
    };
    for (const auto& w : words)
        EXPECT_EQ(w.Page->InDictionary(TObj::CUnicodeString(w.Text)), w.InDictionary) << TObj::CUnicodeString(w.Text).ToUtf8();
    EXPECT_EQ(CPageVocabulary(floorWords({{u"Bristot", 90}})).InDictionary(TObj::CUnicodeString(u"Bristot")), 0)
        << "without a dictionary nothing is judged";

    const CPageVocabulary points(floorWords({{u"12.50", 90}, {u"RM3.20", 90}, {u"1,234.56", 90}, {u"77,88", 90}}));
    const CPageVocabulary commas(floorWords({{u"12,50", 90}, {u"3,20", 90}, {u"1.234,56", 90}}));
    const CPageVocabulary mixed(floorWords({{u"12,50", 90}, {u"3,20", 90}, {u"4,00", 90}, {u"1.50", 90}, {u"2.50", 90}}));
    const struct {
        const CPageVocabulary* Page;
        const char16_t* Text;
        bool Other;
    } amounts[] = {
        {&points, u"219,00", true}, {&points, u"$219,00.", true}, {&points, u"219.00", false}, {&points, u"1,234", false},
        {&points, u"12,03,20", false}, {&points, u"12.03,20", false}, {&points, u"25/12,00", false},
        {&commas, u"219.00", true}, {&commas, u"1.234,56", false}, {&commas, u"12.03.2023", false}, {&commas, u"12.03.20", false},
        {&mixed, u"219,00", false}, {&mixed, u"219.00", false},
    };
    for (const auto& a : amounts)
        EXPECT_EQ(a.Page->OtherDecimalMark(TObj::CUnicodeString(a.Text)), a.Other) << TObj::CUnicodeString(a.Text).ToUtf8();
}

// A word the dictionary does not hold is a misreading where the other reading's is one it holds,
// and an amount with the other mark than the page's amounts print is one where the other reading
// prints the page's, however sure the recogniser was of either.
TEST(ReadingFloor, TheReadingOfDictionaryWordsAndOfThePagesDecimalMarkIsKept)
{
    const CRecognizerDictionary english({"eng"});
    const CPageVocabulary page(floorWords({{u"12.50", 90}, {u"3.20", 90}, {u"8.00", 90}}), &english);
    const struct {
        std::vector<std::pair<const char16_t*, int>> Ours, Theirs;
        bool TheirsKept;
    } cases[] = {
        {{{u"Bristot", 90}}, {{u"Bristol", 80}}, true},
        {{{u"Jarger", 91}}, {{u"larger", 85}}, true},
        {{{u"be-grateful", 93}}, {{u"be", 93}, {u"grateful", 90}}, true},
        {{{u"Bristol", 80}}, {{u"Bristot", 95}}, false},
        {{{u"Lindqvist", 85}}, {{u"Lindgvist", 99}}, false},
        {{{u"219,00", 92}}, {{u"219.00", 85}}, true},
        {{{u"219.00", 85}}, {{u"219,00", 99}}, false},
        // A number is no word: the dictionary never takes a word read over one.
        {{{u"78.22", 60}}, {{u"tee", 90}}, false},
        // Where both misread a word, the one that reads more words the dictionary holds; where
        // neither did, a short word it holds is as often a jumble's, and the surer stands.
        {{{u"Accountnumbr", 90}}, {{u"Account", 80}, {u"umper", 80}}, true},
        {{{u"Memiber", 80}, {u"code", 80}}, {{u"Membercode", 90}}, false},
        {{{u"dak", 60}}, {{u"i", 80}, {u"x", 80}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TheirsReadsBetter(floorWords(c.Ours), floorWords(c.Theirs), page), c.TheirsKept) << wordsRead(floorWords(c.Ours)).front();

    // A word the page reads twice is read elsewhere, as a name repeats; but a look-alike of a
    // dictionary word read twice is the same misreading twice.
    const CPageVocabulary twice(floorWords({{u"kecp", 92}, {u"kecp", 90}, {u"Marchetti", 92}, {u"Marchetti", 90}}), &english);
    EXPECT_TRUE(TheirsReadsBetter(floorWords({{u"kecp", 92}}), floorWords({{u"keep", 90}}), twice));
    EXPECT_FALSE(TheirsReadsBetter(floorWords({{u"Marchetti", 92}}), floorWords({{u"Marchctti", 90}}), twice));
}

// A word beginning with a capital inside a sentence, where the other reading is a word the
// dictionary holds in small letters but for its first letter, a different one, is that word read
// with a capital it looks like ("a Jong and" for a long and). At a line's start, after a sentence's
// mark, or where the two part only in the case of the letter (a title, a name) it tells nothing.
TEST(ReadingFloor, ACapitalInsideASentenceIsTheSmallLetterItLooksLike)
{
    expectWeighedInLine({
        {{{u"of", 90}, {u"a", 90}, {u"Jong", 90}, {u"and", 90}}, 2, u"Jong", u"long", TWeighed::Theirs},
        {{{u"of", 90}, {u"a", 90}, {u"long", 90}, {u"and", 90}}, 2, u"long", u"Jong", TWeighed::Ours},
        {{{u"Jong", 90}, {u"and", 90}}, 0, u"Jong", u"long", TWeighed::TieOurs},
        {{{u"it.", 90}, {u"Jong", 90}, {u"and", 90}}, 1, u"Jong", u"long", TWeighed::TieOurs},
        {{{u"Sir", 90}, {u"or", 90}, {u"Madam,", 90}}, 2, u"Madam,", u"madam,", TWeighed::TieOurs},
    });
}

// A short line of a label or an address that is no sentence's opens with a capital, which the
// recogniser reads as the small letter it looks like ("city Sheffield"); a line going on with a
// sentence from above opens as it will.
TEST(ReadingFloor, ALabelOpensWithACapital)
{
    expectWeighedInLine({
        {{{u"city", 96}, {u"Sheffield", 96}}, 0, u"city", u"City", TWeighed::Theirs},
        {{{u"City", 96}, {u"Sheffield", 96}}, 0, u"City", u"city", TWeighed::Ours},
        {{{u"leeds", 96}, {u"LS2", 96}, {u"7EW", 96}}, 0, u"leeds", u"Leeds", TWeighed::Theirs},
        {{{u"share", 96}, {u"them.", 96}}, 0, u"share", u"Share", TWeighed::TieOurs},
        {{{u"and", 96}, {u"never", 96}, {u"share", 96}, {u"them", 96}}, 0, u"and", u"And", TWeighed::TieOurs},
    });
}

// The halves of a code mix capitals and digits alike: beside one, a word of capitals that a digit
// read as its look-alike capital would make a code is in doubt, and the reading with the digit
// wins the tie. A word of capitals beside no code, or with a letter no digit looks like, is left be.
TEST(ReadingFloor, AWordOfCapitalsBesideACodeIsADigitReadAsALetter)
{
    expectWeighedInLine({
        {{{u"Bristol", 95}, {u"BS1", 95}, {u"AQA", 95}}, 2, u"AQA", u"4QA", TWeighed::TieTheirs},
        {{{u"Bristol", 95}, {u"BS1", 95}, {u"4QA", 95}}, 2, u"4QA", u"AQA", TWeighed::TieOurs},
        {{{u"London", 95}, {u"WC2B", 95}, {u"GNH.", 95}}, 2, u"GNH.", u"6NH.", TWeighed::TieTheirs},
        {{{u"AQA", 95}, {u"1BS", 95}}, 0, u"AQA", u"4QA", TWeighed::TieTheirs},
        {{{u"Bristol", 95}, {u"AQA", 95}}, 1, u"AQA", u"4QA", TWeighed::TieOurs},
        {{{u"Bristol", 95}, {u"BS1", 95}, {u"XQA", 95}}, 2, u"XQA", u"4QA", TWeighed::TieOurs},
        {{{u"Bristol", 95}, {u"BS1", 95}, {u"AQA", 95}}, 2, u"AQA", u"4QR", TWeighed::TieOurs},
        // Two capitals are a label; a reference is no half of a code.
        {{{u"Customer", 95}, {u"ID:", 95}, {u"C1014", 95}}, 1, u"ID:", u"1D:", TWeighed::TieOurs},
        {{{u"Customer", 95}, {u"SAB", 95}, {u"C101433", 95}}, 1, u"SAB", u"5AB", TWeighed::TieOurs},
        // A capital with a small letter a 1 looks like: no code holds small letters.
        {{{u"Manchester", 95}, {u"Mi", 95}, {u"3HE", 95}}, 1, u"Mi", u"M1", TWeighed::TieTheirs},
        {{{u"Manchester", 95}, {u"M1", 95}, {u"3HE", 95}}, 1, u"M1", u"Mi", TWeighed::TieOurs},
        {{{u"Manchester", 95}, {u"Mr", 95}, {u"3HE", 95}}, 1, u"Mr", u"M1", TWeighed::TieOurs},
    });
    std::vector<CAnalysisWord> words = floorWords({{u"Bristol", 95}, {u"BS1", 95}, {u"AQA", 95}});
    std::vector<CAnalysisLine> lines(1);
    lines[0].Box = TObj::CRect(10, 10, 150, 30);
    lines[0].WordCount = 3;
    const struct {
        const char16_t *Before, *Word;
        bool Doubtful;
    } cases[] = {{u"BS1", u"AQA", true}, {u"WC2B", u"GNH", true}, {u"BS1", u"4QA", false}, {u"Total", u"AQA", false}, {u"BS1", u"XYZ", false},
        {u"VAT", u"USD", false}, {u"C1014", u"ID", false}, {u"C101433", u"SAB", false}, {u"3HE", u"Mi", true}, {u"3HE", u"Mr", false},
        {u"Total", u"Mi", false},
        // A code's half ends no sentence beside its other half: its point is a speck.
        {u"YO1", u"6HA.", true}, {u"YO1", u"6HA", false}, {u"Total", u"6HA.", false}};
    for (const auto& c : cases) {
        words[1].Text = TObj::CUnicodeString(c.Before);
        words[2].Text = TObj::CUnicodeString(c.Word);
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        EXPECT_EQ(places.size(), c.Doubtful ? 1u : 0u) << TObj::CUnicodeString(c.Word).ToUtf8();
        if (c.Doubtful && places.size() == 1)
            EXPECT_EQ(places[0].Left, 110) << TObj::CUnicodeString(c.Word).ToUtf8();
    }
}

// Two readings that part only in a space between letters are told apart by the gap in the ink:
// half the line's usual space between words or more is a space, less is the gap between two
// letters of one word. The line's words stand 20 pixels apart; each word is given by its left and
// right edges. Where the ink of the word read run together parts at a gap far wider than any
// between its letters, that is a space, though the line's usual space is a field's wide gap or
// the line too short to have one.
TEST(ReadingFloor, AWordReadApartOrTwoReadAsOneAreWeighedByTheGapBetweenThem)
{
    using CPlaced = std::vector<std::tuple<const char16_t*, int, int>>;
    auto placed = [](const CPlaced& texts) {
        std::vector<CAnalysisWord> words;
        for (const auto& [text, left, right] : texts) {
            CAnalysisWord w;
            w.Text = TObj::CUnicodeString(text);
            w.Confidence = 90;
            w.Box = TObj::CRect(left, 10, right, 30);
            words.push_back(std::move(w));
        }
        return words;
    };
    const CPageVocabulary page(floorWords({{u"the", 90}}));
    const struct {
        CPlaced Ours, Theirs, Line;
        TWeighed Weighed;
        bool InkSpaced = false;
    } cases[] = {
        // A word read apart at a gap narrower than a space, and two words read as one.
        {{{u"Sav", 100, 130}, {u"ings,", 132, 180}}, {{u"Savings,", 100, 180}},
            {{u"Harbour", 20, 80}, {u"Sav", 100, 130}, {u"ings,", 132, 180}, {u"account", 200, 260}}, TWeighed::Theirs},
        {{{u"it", 100, 115}, {u"is", 133, 148}}, {{u"itis", 100, 148}},
            {{u"before", 20, 80}, {u"it", 100, 115}, {u"is", 133, 148}, {u"printed.", 168, 240}}, TWeighed::Ours},
        {{{u"BS14QA", 100, 190}}, {{u"BS1", 100, 135}, {u"4QA", 152, 190}},
            {{u"Bristol", 20, 80}, {u"BS14QA", 100, 190}, {u"Harbour", 210, 270}}, TWeighed::Theirs},
        {{{u"ROUNDING", 100, 200}}, {{u"ROUND", 100, 160}, {u"ING", 162, 200}},
            {{u"TOTAL", 20, 80}, {u"ROUNDING", 100, 200}, {u"0.02", 220, 260}}, TWeighed::Ours},
        // Print sets a space after a comma ending a word, though the comma's ink leaves a narrow gap.
        {{{u"yellow,", 100, 160}, {u"12", 163, 180}}, {{u"yellow,12", 100, 180}},
            {{u"notes,", 20, 80}, {u"yellow,", 100, 160}, {u"12", 163, 180}, {u"pads", 200, 240}}, TWeighed::Ours},
        {{{u"yellow,12", 100, 180}}, {{u"yellow,", 100, 160}, {u"12", 163, 180}},
            {{u"notes,", 20, 80}, {u"yellow,12", 100, 180}, {u"pads", 200, 240}}, TWeighed::Theirs},
        // Between two numbers the gap tells nothing, nor on a line without a usual space.
        {{{u"053201", 100, 170}, {u"3000,", 185, 240}}, {{u"0532013000,", 100, 240}},
            {{u"account", 20, 80}, {u"053201", 100, 170}, {u"3000,", 185, 240}, {u"sort", 260, 300}}, TWeighed::TieOurs},
        {{{u"it", 100, 115}, {u"is", 133, 148}}, {{u"itis", 100, 148}}, {{u"it", 100, 115}, {u"is", 133, 148}}, TWeighed::TieOurs},
        // A form's label before its field's boxes: the line's usual space is the field's gap.
        {{{u"First", 115, 185}, {u"name", 196, 282}}, {{u"Firstname", 114, 282}},
            {{u"First", 115, 185}, {u"name", 196, 282}, {u"Erik", 327, 380}}, TWeighed::Ours, true},
        {{{u"Firstname", 114, 282}}, {{u"First", 115, 185}, {u"name", 196, 282}}, {{u"Firstname", 114, 282}, {u"Erik", 327, 380}},
            TWeighed::Theirs, true},
        // A word's box that took in a word it read no letters for ("Paid" over "Paid by"): the
        // ink's gap bears out the reading of a word more, and nothing else does.
        {{{u"Paid", 100, 190}}, {{u"Paid", 100, 150}, {u"by", 165, 190}}, {{u"Paid", 100, 190}, {u"bank", 210, 260}}, TWeighed::Theirs, true},
        {{{u"Paid", 100, 150}, {u"by", 165, 190}}, {{u"Paid", 100, 190}}, {{u"Paid", 100, 150}, {u"by", 165, 190}, {u"bank", 210, 260}},
            TWeighed::Ours, true},
        {{{u"Paid", 100, 190}}, {{u"Paid", 100, 150}, {u"by", 165, 190}}, {{u"Paid", 100, 190}, {u"bank", 210, 260}}, TWeighed::TieOurs},
        {{{u"Paid", 100, 190}}, {{u"Pad", 100, 150}, {u"by", 165, 190}}, {{u"Paid", 100, 190}, {u"bank", 210, 260}}, TWeighed::TieOurs, true},
        // A mail address holds no space, however wide the blank beside its "@".
        {{{u"accounts@", 100, 190}, {u"example.org", 215, 300}}, {{u"accounts@example.org", 100, 300}},
            {{u"Questions:", 0, 80}, {u"accounts@", 100, 190}, {u"example.org", 215, 300}}, TWeighed::Theirs},
        {{{u"accounts@example.org", 100, 300}}, {{u"accounts", 100, 180}, {u"@example.org", 205, 300}},
            {{u"Questions:", 0, 80}, {u"accounts@example.org", 100, 300}}, TWeighed::Ours, true},
    };
    for (const auto& c : cases) {
        CPlaceContext place;
        place.OursLine = placed(c.Line);
        place.WordSpaceInside = c.InkSpaced;
        EXPECT_EQ(WeighReadings(placed(c.Ours), placed(c.Theirs), page, place), c.Weighed) << TObj::CUnicodeString(std::get<0>(c.Ours.front())).ToUtf8();
    }
}

// Marks that print holds nowhere so decide between two readings, however sure the recogniser was:
// a letter read as a bracket that pairs with none on its line, a speck in a word read as a point
// or an apostrophe, a sentence's point before a word in small letters or a comma before one in
// capitals. The place is the word at `At` of its line, read `Ours` or `Theirs`.
TEST(ReadingFloor, MarksThatPrintHoldsNowhereDecideBetweenTwoReadings)
{
    expectWeighedInLine({
        {{{u"your", 90}, {u"general", 93}, {u"terms", 90}}, 1, u"general", u"genera)", TWeighed::Ours},
        {{{u"your", 90}, {u"genera)", 80}, {u"terms", 90}}, 1, u"genera)", u"general", TWeighed::Theirs},
        {{{u"(see", 90}, {u"page", 90}, {u"3)", 80}}, 2, u"3)", u"3", TWeighed::Ours},   // paired on its line
        {{{u"ma", 32}, {u"Payment", 96}}, 0, u"ma", u"(1", TWeighed::TieOurs},           // a tick box: no word's bracket
        // A colon opens what follows it: after a figure ending its line it is a point or a speck.
        {{{u"sort", 90}, {u"code", 90}, {u"37-04-00:", 95}}, 2, u"37-04-00:", u"37-04-00.", TWeighed::Theirs},
        {{{u"sort", 90}, {u"code", 90}, {u"37-04-00.", 90}}, 2, u"37-04-00.", u"37-04-00:", TWeighed::Ours},
        {{{u"their", 90}, {u"stationery.", 87}, {u"A", 90}, {u"delivery", 90}}, 1, u"stationery.", u"stationery,", TWeighed::Ours},
        {{{u"Harbour", 90}, {u"Savings.", 95}, {u"account", 90}}, 1, u"Savings.", u"Savings,", TWeighed::Theirs},
        // A comma after a word in capitals stands before any word: the quotation mark decides.
        {{{u"THANK", 90}, {u"YOU,", 90}, {u"PLEASE", 90}}, 1, u"YOU,", u"YOU,”", TWeighed::Ours},
        {{{u"THANK", 90}, {u"YOU,”", 90}, {u"PLEASE", 90}}, 1, u"YOU,”", u"YOU,", TWeighed::Theirs},
        {{{u"the", 90}, {u"price.per", 90}, {u"tonne", 90}}, 1, u"price.per", u"price,per", TWeighed::TieOurs},   // alike
        {{{u"are", 90}, {u"they.re", 95}, {u"here", 90}}, 1, u"they.re", u"they're", TWeighed::Theirs},
        {{{u"City", 90}, {u"T.eeds", 95}}, 1, u"T.eeds", u"Leeds", TWeighed::Theirs},
        {{{u"to", 90}, {u"Finch’s", 80}, {u"office", 90}}, 1, u"Finch’s", u"Finch,s", TWeighed::Ours},
        // A quotation mark its line pairs with nothing is a speck beside the word.
        {{{u"hearing", 90}, {u"from", 90}, {u"you", 90}}, 1, u"from", u"‘from", TWeighed::Ours},
        {{{u"hearing", 90}, {u"‘from", 90}, {u"you", 90}}, 1, u"‘from", u"from", TWeighed::Theirs},
        {{{u"heavy", 90}, {u"duty”", 90}}, 1, u"duty”", u"duty", TWeighed::Theirs},
        {{{u"a", 90}, {u"“so", 90}, {u"called”", 90}, {u"fee", 90}}, 1, u"“so", u"so", TWeighed::Ours},     // paired on its line
        {{{u"(“so", 90}, {u"called”),", 90}}, 0, u"(“so", u"so", TWeighed::Ours},
        {{{u"the", 90}, {u"suppliers’", 90}, {u"office", 90}}, 1, u"suppliers’", u"suppliers", TWeighed::TieOurs},   // an apostrophe
        {{{u"Invoice", 90}, {u"No;", 95}, {u"INV-3621211", 90}}, 1, u"No;", u"No:", TWeighed::Theirs},
        {{{u"black", 90}, {u"2:", 95}, {u"89.50", 90}, {u"180.00", 90}}, 1, u"2:", u"2", TWeighed::Theirs},
        {{{u"Time", 90}, {u"was:", 95}, {u"12:30", 90}}, 1, u"was:", u"was", TWeighed::TieOurs},   // a label's colon
        // A comma after a figure before a figure or at the line's end.
        {{{u"Subtotal", 90}, {u"12.50,", 95}, {u"8.40", 90}}, 1, u"12.50,", u"12.50", TWeighed::Theirs},
        {{{u"Phone", 90}, {u"4361", 90}, {u"1355,", 95}}, 2, u"1355,", u"1355", TWeighed::Theirs},
        {{{u"March", 90}, {u"12,", 95}, {u"2026", 90}}, 1, u"12,", u"12", TWeighed::TieOurs},
        // A capital opening a size or a figure read with a letter opens no clause a comma is against.
        {{{u"paper", 90}, {u"white,", 90}, {u"S00", 90}, {u"sheets", 90}}, 1, u"white,", u"white", TWeighed::TieOurs},
        {{{u"Copier", 90}, {u"paper,", 90}, {u"A4", 90}}, 1, u"paper,", u"paper", TWeighed::TieOurs},
        // Where two readings end a word in different marks, a point before a comma (a speck under a
        // point gives it a tail), a comma before a semicolon, one mark before two; a mark one reading
        // holds and the other not is left to the tie-breaks.
        {{{u"sort", 90}, {u"code", 90}, {u"37-04-00,", 95}}, 2, u"37-04-00,", u"37-04-00.", TWeighed::Theirs},
        {{{u"business", 90}, {u"relationship.", 80}}, 1, u"relationship.", u"relationship,", TWeighed::Ours},
        {{{u"Sir", 90}, {u"or", 90}, {u"Madam;", 95}}, 2, u"Madam;", u"Madam,", TWeighed::Theirs},
        {{{u"September", 90}, {u"and", 90}, {u"October,.", 95}}, 2, u"October,.", u"October,", TWeighed::Theirs},
        {{{u"7", 90}, {u"STATION,", 95}, {u"ROAD", 90}}, 1, u"STATION,", u"STATION", TWeighed::TieOurs},
        // No word ends in a colon and a point after it: a speck beside the label's colon.
        {{{u"Billed", 90}, {u"to:.", 95}, {u"Booking", 90}}, 1, u"to:.", u"to:", TWeighed::Theirs},
        // A point one reading holds after a word of small letters: before a capital on a
        // sentence's line it ends the sentence, before a figure after a word the dictionary holds
        // it is a speck; a label's word before its field, or a short word, tells nothing.
        {{{u"sent", 90}, {u"with", 90}, {u"it", 90}, {u"We", 90}, {u"have", 90}}, 2, u"it", u"it.", TWeighed::Theirs},
        {{{u"sent", 90}, {u"with", 90}, {u"it.", 90}, {u"We", 90}, {u"have", 90}}, 2, u"it.", u"it", TWeighed::Ours},
        {{{u"First", 90}, {u"name", 90}, {u"Chidi", 90}}, 1, u"name", u"name.", TWeighed::TieOurs},
        {{{u"three", 90}, {u"drawers", 90}, {u"1", 90}, {u"219.00", 90}, {u"219.00", 90}}, 1, u"drawers", u"drawers.", TWeighed::Ours},
        {{{u"three", 90}, {u"drawers.", 90}, {u"1", 90}, {u"219.00", 90}, {u"219.00", 90}}, 1, u"drawers.", u"drawers", TWeighed::Theirs},
        // There, against a comma, the point is a comma that lost its tail.
        {{{u"paper,", 90}, {u"white.", 90}, {u"500", 90}, {u"sheets", 90}}, 1, u"white.", u"white,", TWeighed::Theirs},
        {{{u"paper,", 90}, {u"white,", 90}, {u"500", 90}, {u"sheets", 90}}, 1, u"white,", u"white.", TWeighed::Ours},
        {{{u"Invoice", 90}, {u"no", 90}, {u"12", 90}}, 1, u"no", u"no.", TWeighed::TieOurs},
        // A point after a count within its line before a word in small letters is a speck; one
        // numbering a list's item, or ending a sentence before a capital, is print.
        {{{u"yellow,", 90}, {u"12.", 95}, {u"pads", 90}}, 1, u"12.", u"12", TWeighed::Theirs},
        {{{u"1.", 95}, {u"apples", 90}}, 0, u"1.", u"1", TWeighed::TieOurs},
        {{{u"page", 90}, {u"12.", 95}, {u"The", 90}}, 1, u"12.", u"12", TWeighed::TieOurs},
        // A heading, a line of capitals, ends on no point.
        {{{u"APPLICATION", 90}, {u"FOR", 90}, {u"MEMBERSHIP.", 95}}, 2, u"MEMBERSHIP.", u"MEMBERSHIP", TWeighed::Theirs},
        {{{u"APPLICATION", 90}, {u"FOR", 90}, {u"MEMBERSHIP", 90}}, 2, u"MEMBERSHIP", u"MEMBERSHIP.", TWeighed::Ours},
    });
    // A speck read as an apostrophe joined two words, where the analysis read the words apart, one
    // of them with a printer's apostrophe that is no contraction either.
    const CRecognizerDictionary english({"eng"});
    const CPageVocabulary page(floorWords({{u"the", 90}}), &english);
    EXPECT_EQ(WeighReadings(floorWords({{u"for’y", 50}, {u"your", 96}}), floorWords({{u"for'your", 45}}), page), TWeighed::Ours);
    // A point between a word and a figure is a speck in their word space, but after a short
    // abbreviation.
    EXPECT_EQ(WeighReadings(floorWords({{u"Road.17,", 90}}), floorWords({{u"Road", 90}, {u"17,", 90}}), page), TWeighed::Theirs);
    EXPECT_EQ(WeighReadings(floorWords({{u"Road", 90}, {u"17,", 90}}), floorWords({{u"Road.17,", 90}}), page), TWeighed::Ours);
    EXPECT_EQ(WeighReadings(floorWords({{u"No.5", 90}}), floorWords({{u"No", 90}, {u"5", 90}}), page), TWeighed::TieOurs);
}

TEST(ReadingFloor, AnItemLinesAmountIsItsQuantityTimesItsPrice)
{
    const struct {
        std::vector<std::pair<const char16_t*, int>> Line;
        TItemSum Sum;
    } cases[] = {
        {{{u"2", 90}, {u"x", 90}, {u"37.80", 90}, {u"75.60", 90}}, TItemSum::Holds},
        {{{u"3x", 90}, {u"10.46", 90}, {u"31,38", 90}}, TItemSum::Holds},       // the space and the point went
        {{{u"1", 90}, {u"X", 90}, {u"RM8.40", 90}, {u"RM8.40.", 90}}, TItemSum::Holds},
        {{{u"2", 90}, {u"x", 90}, {u"-", 20}, {u"38.53", 90}, {u"77.66", 90}}, TItemSum::Fails},
        {{{u"1", 90}, {u"x", 90}, {u"8.40", 90}, {u"8.48.", 90}}, TItemSum::Fails},
        {{{u"2", 90}, {u"x", 90}, {u"13", 90}, {u"Sis", 90}}, TItemSum::NoItem},
        {{{u"SUB", 90}, {u"TOTAL", 90}, {u"288.85", 90}}, TItemSum::NoItem},
        {{{u"GST", 90}, {u"6%", 90}, {u"17.33", 90}}, TItemSum::NoItem},
        // An invoice's columns of quantity, price and amount, with no times sign.
        {{{u"sheets", 90}, {u"12", 90}, {u"6.49", 90}, {u"77.88", 90}}, TItemSum::Holds},
        {{{u"8]", 90}, {u":", 30}, {u"7.45", 90}, {u"59.60", 90}}, TItemSum::Holds},   // a speck beside the quantity
        {{{u"20", 90}, {u"215", 90}, {u"43.00", 90}}, TItemSum::Fails},                 // the price's point lost
        {{{u"20", 90}, {u"2:15", 90}, {u"43.00", 90}}, TItemSum::Fails},
        {{{u"2", 90}, {u"18.99", 90}, {u"94.95", 90}}, TItemSum::Fails},
        {{{u"Ranges", 90}, {u"6.49", 90}, {u"77.88", 90}}, TItemSum::Fails},            // the quantity read as letters
        {{{u"duty", 90}, {u"18.99", 90}, {u"94.95", 90}}, TItemSum::Fails},             // or lost
        {{{u"Total", 90}, {u"due:", 90}, {u"572.53", 90}}, TItemSum::NoItem},
        {{{u"Net", 90}, {u"100.00", 90}, {u"VAT", 90}, {u"20.00", 90}}, TItemSum::NoItem},
        {{{u"sort", 90}, {u"code", 90}, {u"37-04-00.", 90}}, TItemSum::NoItem},
        {{{u"Subtotal", 90}, {u"12.50", 90}, {u"8.40", 90}}, TItemSum::NoItem},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemSum(floorWords(c.Line)), c.Sum) << wordsRead(floorWords(c.Line))[2];
}

// A line is read again where something on it is in doubt, and over that stretch only: a long
// line read whole costs as much as a page's second reading.
TEST(ReadingFloor, DoubtfulPlacesSpanWhatIsInDoubtOnTheirLine)
{
    // Three words at 10-50, 60-100 and 110-150.
    std::vector<CAnalysisWord> words = floorWords({{u"3x", 96}, {u"12.37", 95}, {u"37.11", 95}});
    std::vector<CAnalysisLine> lines(1);
    lines[0].Box = TObj::CRect(10, 10, 150, 30);
    lines[0].WordCount = 3;
    auto expectPlace = [&](const std::vector<CAnalysisComponent>& components, int left, int right, const char* what) {
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, components, CPageVocabulary(words));
        ASSERT_EQ(places.size(), 1u) << what;
        EXPECT_EQ(places[0].Line, 0u) << what;
        EXPECT_EQ(places[0].Left, left) << what;
        EXPECT_EQ(places[0].Right, right) << what;
    };
    EXPECT_TRUE(DoubtfulPlaces(words, lines, {}, CPageVocabulary(words)).empty()) << "a sure line is not read again";
    // Jumbled, an amount of one decimal: the word; digits right of an amount: both.
    const struct {
        const char16_t* Text;
        int Left, Right;
    } cases[] = {{u"2ut8", 110, 150}, {u"37.1", 110, 150}, {u"3711", 60, 150}};
    for (const auto& c : cases) {
        words[2].Text = TObj::CUnicodeString(c.Text);
        expectPlace({}, c.Left, c.Right, TObj::CUnicodeString(c.Text).ToUtf8().c_str());
    }
    // Digits left of the amounts are a quantity; a mark or a tick box read as a letter is no word.
    // An item row's quantity, price and amount whose sum fails are in doubt, all three.
    const struct {
        const char16_t* First;
        int Confidence;
        const char16_t *Price, *Amount;
        bool Doubtful;
    } rows[] = {{u"100", 95, u"12.37", u"1237.00", false}, {u"-", 10, u"12.37", u"37.11", false}, {u"V", 20, u"12.37", u"37.12", false},
        {u"20", 95, u"215", u"43.00", true}, {u"12", 95, u"6.49", u"77.83", true}, {u"Ranges", 95, u"6.49", u"77.88", true},
        // A price whose digits read as letters, the amount a whole number of cents the quantity times.
        {u"8", 95, u"7AS", u"59.60", true}, {u"8", 95, u"7AS", u"59.61", false}};
    for (const auto& r : rows) {
        words[0].Text = TObj::CUnicodeString(r.First);
        words[0].Confidence = r.Confidence;
        words[1].Text = TObj::CUnicodeString(r.Price);
        words[2].Text = TObj::CUnicodeString(r.Amount);
        if (r.Doubtful)
            expectPlace({}, 10, 150, TObj::CUnicodeString(r.First).ToUtf8().c_str());
        else
            EXPECT_TRUE(DoubtfulPlaces(words, lines, {}, CPageVocabulary(words)).empty()) << TObj::CUnicodeString(r.First).ToUtf8();
    }
    words[1].Text = TObj::CUnicodeString(u"12.37");
    words[2].Text = TObj::CUnicodeString(u"37.11");
    words[0].Text = TObj::CUnicodeString(u"3x");
    words[0].Confidence = 96;
    words[1].Text = TObj::CUnicodeString(u"Total");
    words[1].Confidence = 40;
    expectPlace({}, 60, 100, "a word read with little confidence");
    // A letter shape beside the line that no word reaches: a word dropped.
    words[1].Confidence = 95;
    CAnalysisComponent dropped;
    dropped.Box = TObj::CRect(170, 12, 180, 29);
    dropped.Class = IOC_Text;
    expectPlace({dropped}, 170, 180, "a word dropped");

    // A word the dictionary does not hold, unless the page reads it elsewhere too (a name) or the
    // recogniser is sure of one with a capital, but not where a letter read as its look-alike would
    // make a word ("kecp" misread alike twice, a sure "Piease"); an amount with the other mark than
    // the page's amounts print.
    const CRecognizerDictionary english({"eng"});
    const CPageVocabulary page(
        floorWords({{u"Oduya", 90}, {u"Oduya", 90}, {u"kecp", 96}, {u"kecp", 96}, {u"1.50", 90}, {u"2.50", 90}, {u"3.50", 90}}), &english);
    const struct {
        const char16_t* Text;
        int Confidence;
        bool Doubtful;
    } judged[] = {{u"wrile", 90, true}, {u"Septernber", 80, true}, {u"37,11", 95, true}, {u"write", 90, false}, {u"Oduya", 90, false},
        {u"Kandar", 95, false}, {u"KANDAR", 85, false}, {u"price.per", 95, true}, {u"they're", 95, false}, {u"sart", 96, true},
        {u"cade", 96, false}, {u"oduya", 96, false}, {u"kecp", 96, true}, {u"Piease", 95, true}, {u"Marchetti", 95, false},
        // A t read as an i, an o as an a, in a sure word with a capital.
        {u"Sireet", 95, true}, {u"Subiotal", 95, true}, {u"Manday", 95, true},
        // A point after a lone capital joins no abbreviation to small letters: a speck on a letter.
        {u"T.eeds", 95, true}, {u"J.Smith", 95, false}, {u"e.g", 95, false},
        // A reference's letter read as a sign as wide as it; an amount after its sign.
        {u"\u20AC102577", 95, true}, {u"\u20AC12.50", 95, false}, {u"\u20AC250", 95, false}};
    // Between words that make no item row, whose sum would put the row in doubt.
    words[0].Text = TObj::CUnicodeString(u"Pens");
    words[2].Text = TObj::CUnicodeString(u"8.00");
    for (const auto& c : judged) {
        words[1].Text = TObj::CUnicodeString(c.Text);
        words[1].Confidence = c.Confidence;
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, page);
        EXPECT_EQ(places.size(), c.Doubtful ? 1u : 0u) << TObj::CUnicodeString(c.Text).ToUtf8();
        if (c.Doubtful && places.size() == 1)
            EXPECT_EQ(places[0].Left, 60) << TObj::CUnicodeString(c.Text).ToUtf8();
    }

    // A sure word whose mark at the end is at odds with the word after it: a speck beside it read as
    // the mark.
    const struct {
        const char16_t *Text, *Next;
        bool Doubtful;
    } marks[] = {{u"days,", u"Bank:", true}, {u"days.", u"Bank:", false}, {u"Savings,", u"account", false}, {u"it.", u"we", true},
        {u"No;", u"INV-3621211", true}, {u"No;", u"123", true}, {u"here;", u"then", false}, {u"2:", u"89.50", true}, {u"12:", u"Total", false},
        {u"Date:", u"27", false}, {u"No:", u"INV-3621211", false}, {u"YOU,", u"PLEASE", false}, {u"YOU;", u"PLEASE", true},   // a line in capitals
        // A comma after a figure before a figure; not after a day before its year, nor before a word.
        {u"2.15,", u"43.10", true}, {u"37-04-00,", u"1", true}, {u"12,", u"2026", false}, {u"17,", u"Bristol", false},
        // A mark after a label's colon or a comma; a point then a mark ends an abbreviation.
        {u"to:.", u"Booking", true}, {u"October,.", u"We", true}, {u"etc.,", u"and", false}};
    words[0].Text = TObj::CUnicodeString(u"Please");
    for (const auto& c : marks) {
        words[1].Text = TObj::CUnicodeString(c.Text);
        words[1].Confidence = 95;
        words[2].Text = TObj::CUnicodeString(c.Next);
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        EXPECT_EQ(places.size(), c.Doubtful ? 1u : 0u) << TObj::CUnicodeString(c.Text).ToUtf8();
        if (c.Doubtful && places.size() == 1)
            EXPECT_EQ(places[0].Left, 60) << TObj::CUnicodeString(c.Text).ToUtf8();
    }
    // A comma after a figure that ends its line: no clause goes on after it.
    words = floorWords({{u"Phone", 95}, {u"4361", 95}, {u"1355,", 95}});
    expectPlace({}, 110, 150, "a comma ending a line after a figure");
    words[2].Text = TObj::CUnicodeString(u"1355");
    EXPECT_TRUE(DoubtfulPlaces(words, lines, {}, CPageVocabulary(words)).empty()) << "the figure without it";

    // Two words that, joined by a hyphen, make a reference the page reads elsewhere: both.
    words = floorWords({{u"Paid", 95}, {u"INV", 95}, {u"3634605", 95}});
    std::vector<CAnalysisWord> onPage = words;
    onPage.push_back(floorWords({{u"INV-3634605", 95}})[0]);
    ASSERT_EQ(DoubtfulPlaces(words, lines, {}, CPageVocabulary(onPage)).size(), 1u) << "a reference read apart";
    EXPECT_EQ(DoubtfulPlaces(words, lines, {}, CPageVocabulary(onPage))[0].Left, 60);
    EXPECT_TRUE(DoubtfulPlaces(words, lines, {}, CPageVocabulary(words)).empty()) << "a reference read apart nowhere else";
    // Its hyphen read as a word of its own: the reference's words and the hyphen between them.
    words = floorWords({{u"INV", 95}, {u"-", 95}, {u"3634605", 95}});
    onPage = words;
    onPage.push_back(floorWords({{u"INV-3634605", 95}})[0]);
    ASSERT_EQ(DoubtfulPlaces(words, lines, {}, CPageVocabulary(onPage)).size(), 1u) << "a reference read apart at its hyphen";
    EXPECT_EQ(DoubtfulPlaces(words, lines, {}, CPageVocabulary(onPage))[0].Left, 10);
    EXPECT_EQ(DoubtfulPlaces(words, lines, {}, CPageVocabulary(onPage))[0].Right, 150);
    EXPECT_TRUE(DoubtfulPlaces(words, lines, {}, CPageVocabulary(words)).empty()) << "a reference read so nowhere else";
    words = floorWords({{u"Grand", 95}, {u"Subtotal", 95}, {u"€", 95}});
    EXPECT_TRUE(DoubtfulPlaces(words, lines, {}, CPageVocabulary(words)).empty()) << "a word and a sign after it";

    // Two sure words of letters that joined make a word the dictionary holds, a gap narrower than
    // the line's usual space apart: one word read in two. Set a space apart they are two words.
    const struct {
        const char16_t *First, *Second;
        int Gap;
        bool Doubtful;
    } parted[] = {{u"Break", u"fast", 3, true}, {u"Break", u"fast", 20, false}, {u"Meeting", u"room", 3, false}};
    lines[0].WordCount = 4;
    for (const auto& c : parted) {
        words = floorWords({{c.First, 95}, {c.Second, 95}, {u"buffet", 95}, {u"23.50", 95}});
        words[1].Box.OffsetRect(c.Gap - 10, 0);
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, page);
        EXPECT_EQ(places.size(), c.Doubtful ? 1u : 0u) << TObj::CUnicodeString(c.First).ToUtf8() << " " << c.Gap;
        if (c.Doubtful && places.size() == 1)
            EXPECT_EQ(places[0].Right, words[1].Box.right);
    }
}

// An item row whose quantity read as letters, or not at all, where its amount is a whole number of
// prices, is read again whole, its description too; one whose quantity read as a figure, or read
// before a speck read as a letter, only over its quantity, price and amount.
TEST(ReadingFloor, AnItemRowWhoseQuantityReadAsLettersIsReadAgainWhole)
{
    const struct {
        std::vector<std::pair<const char16_t*, int>> Row;
        size_t From;   // the first word read again
    } cases[] = {
        {{{u"Desk", 95}, {u"lamp", 95}, {u"a", 95}, {u"34.75", 95}, {u"139.00", 95}}, 0},
        {{{u"Stapler", 95}, {u"duty", 95}, {u"18.99", 95}, {u"94.95", 95}}, 0},
        {{{u"Archive", 95}, {u"boxes", 95}, {u"20", 95}, {u"215", 95}, {u"43.00", 95}}, 2},
        {{{u"Archive", 95}, {u"boxes", 95}, {u"20", 95}, {u"R", 95}, {u"2.15", 95}, {u"43.00", 95}}, 3},
    };
    for (const auto& c : cases) {
        const std::vector<CAnalysisWord> words = floorWords(c.Row);
        std::vector<CAnalysisLine> lines(1);
        lines[0].Box = words.front().Box | words.back().Box;
        lines[0].WordCount = static_cast<int>(words.size());
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        ASSERT_EQ(places.size(), 1u) << wordsRead(words)[c.From];
        EXPECT_EQ(places[0].Left, words[c.From].Box.left) << wordsRead(words)[c.From];
        EXPECT_EQ(places[0].Right, words.back().Box.right) << wordsRead(words)[c.From];
    }
}

// Print almost never ends a paragraph on a comma: a sure comma ending the last line of a block of
// text is a sentence's point read as one. Inside a paragraph, or after a letter's greeting or
// close, a comma at a line's end is printed.
TEST(ReadingFloor, ACommaEndingTheLastSentenceOfABlockIsInDoubt)
{
    const struct {
        const char* What;
        std::vector<std::pair<const char16_t*, int>> Sentence;
        TObj::CRect Below;   // the next line's box
        bool Doubtful;
    } cases[] = {
        {"the next line far below", {{u"Please", 95}, {u"keep", 95}, {u"inside", 95}, {u"the", 95}, {u"boxes,", 95}}, {10, 60, 250, 80}, true},
        {"the next line beside the block", {{u"Please", 95}, {u"keep", 95}, {u"inside", 95}, {u"the", 95}, {u"boxes,", 95}}, {300, 36, 400, 56}, true},
        {"inside a paragraph", {{u"Please", 95}, {u"keep", 95}, {u"inside", 95}, {u"the", 95}, {u"boxes,", 95}}, {10, 36, 250, 56}, false},
        {"a point", {{u"Please", 95}, {u"keep", 95}, {u"inside", 95}, {u"the", 95}, {u"boxes.", 95}}, {10, 60, 250, 80}, false},
        {"a greeting", {{u"Dear", 95}, {u"Sir", 95}, {u"or", 95}, {u"Madam,", 95}}, {10, 60, 250, 80}, false},
    };
    for (const auto& c : cases) {
        std::vector<CAnalysisWord> words = floorWords(c.Sentence);
        std::vector<CAnalysisLine> lines(2);
        lines[0].Box = TObj::CRect(10, 10, words.back().Box.right, 30);
        lines[0].WordCount = static_cast<int>(words.size());
        lines[1].Box = c.Below;
        lines[1].FirstWord = lines[0].WordCount;
        lines[1].WordCount = 1;
        CAnalysisWord below = floorWords({{u"Surname", 95}})[0];
        below.Box = c.Below;
        below.Line = 1;
        words.push_back(below);
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        const bool onTheSentence = places.size() == 1 && places[0].Line == 0;
        EXPECT_EQ(onTheSentence, c.Doubtful) << c.What;
        if (onTheSentence) {
            EXPECT_EQ(places[0].Left, 210) << c.What;
        }
    }
}

// A line of capitals alone is a heading, which print ends on no point: a point after its last
// word is a speck read as one, however sure.
TEST(ReadingFloor, AHeadingEndingOnAPointIsInDoubt)
{
    const struct {
        std::vector<std::pair<const char16_t*, int>> Line;
        bool Doubtful;
    } cases[] = {
        {{{u"APPLICATION", 96}, {u"FOR", 96}, {u"MEMBERSHIP.", 96}}, true},
        {{{u"APPLICATION", 96}, {u"FOR", 96}, {u"MEMBERSHIP", 96}}, false},
        {{{u"Application", 96}, {u"for", 96}, {u"membership.", 96}}, false},
        {{{u"ROOM", 96}, {u"12.", 96}}, false},
    };
    for (const auto& c : cases) {
        const std::vector<CAnalysisWord> words = floorWords(c.Line);
        std::vector<CAnalysisLine> lines(1);
        lines[0].Box = TObj::CRect(10, 10, words.back().Box.right, 30);
        lines[0].WordCount = static_cast<int>(words.size());
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        ASSERT_EQ(places.size(), c.Doubtful ? 1u : 0u) << TObj::CUnicodeString(c.Line.back().first).ToUtf8();
        if (c.Doubtful)
            EXPECT_EQ(places[0].Left, words.back().Box.left);
    }
}

// Two words read run together where the ink parts at a word's space inside them, a short line
// of a label or an address opening with a small letter, and a semicolon among an item's words are
// in doubt, whatever the recogniser's confidence; a word whose letters the ink parts evenly, a
// line going on with a sentence, and a semicolon in prose are not.
TEST(ReadingFloor, WordsRunTogetherLabelsInSmallLettersAndAnItemsSemicolonAreInDoubt)
{
    // The ink of the second word (at 60-100), seven letters a pixel apart, with `gap` between its
    // fourth letter and its fifth.
    auto letters = [](int gap) {
        std::vector<CAnalysisComponent> ink;
        for (int i = 0, left = 61; i < 7; i++) {
            CAnalysisComponent c;
            c.Box = TObj::CRect(left, 12, left + 3, 28);
            ink.push_back(c);
            left += 3 + (i == 3 ? gap : 1);
        }
        return ink;
    };
    const struct {
        const char* What;
        std::vector<std::pair<const char16_t*, int>> Line;
        int Gap;          // inside the second word, as above
        int Left, Right;  // the place in doubt; none where Left is 0
    } cases[] = {
        {"a word's space inside a word", {{u"Invoice", 95}, {u"Billto:", 96}, {u"No:", 95}}, 9, 60, 100},
        {"letters evenly apart", {{u"Invoice", 95}, {u"Billto:", 96}, {u"No:", 95}}, 2, 0, 0},
        {"a label in small letters", {{u"city", 96}, {u"Sheffield", 96}}, 1, 10, 50},
        {"an address in small letters", {{u"leeds", 96}, {u"LS2", 96}, {u"7EW", 96}}, 1, 10, 50},
        {"a label", {{u"City", 96}, {u"Sheffield", 96}}, 1, 0, 0},
        {"a sentence's end", {{u"share", 96}, {u"them.", 96}}, 1, 0, 0},
        {"a sentence going on", {{u"and", 96}, {u"never", 96}, {u"share", 96}, {u"them", 96}}, 1, 0, 0},
        {"a semicolon in an item", {{u"Whiteboard", 95}, {u"markers;", 96}, {u"set", 95}, {u"6", 95}, {u"11.20", 95}, {u"67.20", 95}}, 1, 60, 100},
        {"a semicolon in prose", {{u"Whiteboard", 95}, {u"markers;", 96}, {u"set", 95}, {u"apart", 95}}, 1, 0, 0},
        {"a word's space inside figures", {{u"Phone", 95}, {u"+4459", 90}, {u"2556", 95}}, 9, 60, 100},
        {"a word's space after a currency", {{u"Total", 95}, {u"$127,200.58", 90}}, 9, 60, 100},
        {"figures evenly apart", {{u"Phone", 95}, {u"+4459", 90}, {u"2556", 95}}, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const std::vector<CAnalysisWord> words = floorWords(c.Line);
        std::vector<CAnalysisLine> lines(1);
        lines[0].Box = TObj::CRect(10, 10, words.back().Box.right, 30);
        lines[0].WordCount = static_cast<int>(words.size());
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, letters(c.Gap), CPageVocabulary(words));
        EXPECT_EQ(places.size(), c.Left == 0 ? 0u : 1u) << c.What;
        if (c.Left != 0 && places.size() == 1) {
            EXPECT_EQ(places[0].Left, c.Left) << c.What;
            EXPECT_EQ(places[0].Right, c.Right) << c.What;
        }
    }
}

// Inside a sentence, a word opening with a capital that the dictionary does not hold is in doubt
// ("Desk Jamp with"), however sure: a small letter read as the capital it looks like. A word the
// dictionary holds, and one before a word with a capital (a name), are not.
TEST(ReadingFloor, ACapitalAmidSmallLettersThatNoDictionaryHoldsIsInDoubt)
{
    const CRecognizerDictionary english({"eng"});
    const struct {
        std::vector<std::pair<const char16_t*, int>> Line;
        bool Doubtful;   // over the second word
    } cases[] = {
        {{{u"Desk", 95}, {u"Jamp", 95}, {u"with", 95}}, true},
        {{{u"Desk", 95}, {u"Lamp", 95}, {u"with", 95}}, false},
        {{{u"Mill", 95}, {u"Jamp", 95}, {u"Road", 95}}, false},
    };
    for (const auto& c : cases) {
        const std::vector<CAnalysisWord> words = floorWords(c.Line);
        std::vector<CAnalysisLine> lines(1);
        lines[0].Box = words.front().Box | words.back().Box;
        lines[0].WordCount = static_cast<int>(words.size());
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words, &english));
        ASSERT_EQ(places.size(), c.Doubtful ? 1u : 0u) << wordsRead(words)[0] << " " << wordsRead(words)[1];
        if (c.Doubtful) {
            EXPECT_EQ(places[0].Left, 60);
            EXPECT_EQ(places[0].Right, 100);
        }
    }
}

// A row of two columns read as one line ("Bill to:" and "invoice No: INV-3642782"): the column
// after the blank opens a label as a line does, with a capital, and a small letter opening it is
// in doubt and loses to the capital. Without the blank the words are one line going on.
TEST(ReadingFloor, ALabelOpeningTheColumnOfARowOpensWithACapital)
{
    const CRecognizerDictionary english({"eng"});
    const CPageVocabulary page(floorWords({{u"the", 90}}), &english);
    for (const int blank : {0, 300}) {
        std::vector<CAnalysisWord> words = floorWords({{u"Bill", 96}, {u"to:", 96}, {u"invoice", 96}, {u"No:", 96}, {u"INV-3642782", 96}});
        for (size_t i = 2; i < words.size(); i++)
            words[i].Box.OffsetRect(blank, 0);
        std::vector<CAnalysisLine> lines(1);
        lines[0].Box = words.front().Box | words.back().Box;
        lines[0].WordCount = static_cast<int>(words.size());
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words, &english));
        CPlaceContext place;
        place.OursLine = words;
        place.TheirsLine = words;
        place.TheirsLine[2].Text = TObj::CUnicodeString(u"Invoice");
        const TWeighed weighed = WeighReadings({place.OursLine[2]}, {place.TheirsLine[2]}, page, place);
        if (blank == 0) {
            EXPECT_TRUE(places.empty());
            EXPECT_EQ(weighed, TWeighed::TieOurs);
        } else {
            ASSERT_EQ(places.size(), 1u);
            EXPECT_EQ(places[0].Left, words[2].Box.left);
            EXPECT_EQ(places[0].Right, words[2].Box.right);
            EXPECT_EQ(weighed, TWeighed::Theirs);
        }
    }
}

namespace {

// The texts of the lines the analysis reads on generated receipt `variant`.
std::vector<std::string> receiptLines(int variant)
{
    const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(variant);
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    const CPageAnalysis analysis =
        analyzer->Analyze(*receipt.Page.Image, receipt.FileResolution, receipt.FileResolution, CPageAnalysisRequest(), nullptr);
    std::vector<std::string> lines;
    for (const CAnalysisLine& line : analysis.Lines)
        lines.push_back(line.Text.ToUtf8());
    return lines;
}

// Each of `printed` is read on the coarse office page `variant` as often as it is printed there.
void expectReadAsPrinted(int variant, const std::vector<std::string>& printed)
{
    const PageGen::CSamplePage page = PageGen::MakeCoarseOfficePage(variant);
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    const CPageAnalysis analysis = analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
    const std::vector<std::string> words = wordsRead(analysis.Words);
    for (const std::string& word : printed) {
        const auto times = std::count_if(page.Truth.begin(), page.Truth.end(),
            [&](const PageGen::CTruthItem& item) { return item.Kind == PageGen::TItemKind::Word && item.Text == word; });
        ASSERT_GT(times, 0) << word;
        EXPECT_EQ(std::count(words.begin(), words.end(), word), times) << variant << ": " << word;
    }
}

// Each page of a table, as above.
void expectReadAsPrinted(const std::vector<std::pair<int, std::vector<std::string>>>& pages)
{
    for (const auto& [variant, printed] : pages)
        expectReadAsPrinted(variant, printed);
}

} // namespace

// An item row whose quantity and price the analysis read as a line apart from its description
// and its amount is summed over its whole band: the price that makes it hold is kept ("18.99"
// against 13.59 before 94.95), on a coarse scan too.
TEST(ReadingFloor, AnItemRowReadAsLinesApartIsSummedOverItsBand)
{
    const CPageVocabulary page(floorWords({{u"the", 90}}));
    const std::vector<CAnalysisWord> row = floorWords({{u"duty", 90}, {u"5", 90}, {u"13.59", 90}, {u"94.95", 90}});
    CPlaceContext place;
    place.OursLine = {row[1], row[2]};
    place.TheirsLine = place.OursLine;
    place.TheirsLine[1].Text = TObj::CUnicodeString(u"18.99");
    place.Row = {row[0], row[3]};
    EXPECT_EQ(WeighReadings({place.OursLine[1]}, {place.TheirsLine[1]}, page, place), TWeighed::Theirs);
    // 96954: 100 dpi, black and white
    expectReadAsPrinted(96954, {"18.99"});
}

// Coarse office scans whose words the analysis read with a letter left out, read twice, or as
// another word, and which the recogniser reads as printed: "Work", "490A", "sack"; or as a word no
// dictionary holds, read surely enough to leave its line undoubted: "papér", "mects", "be-grateful".
TEST(ReadingFloor, WordsACoarseScanLostKeepTheRecognisersReading)
{
    const struct {
        int Variant;
        const char* Printed;
    } cases[] = {{97004, "Works"}, {97005, "4QA"}, {97002, "pack"}, {97003, "paper"}, {97009, "meets"}, {97013, "grateful"}};
    for (const auto& c : cases) {
        const PageGen::CSamplePage page = PageGen::MakeCoarseOfficePage(c.Variant);
        auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
        const CPageAnalysis analysis = analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
        const std::vector<std::string> words = wordsRead(analysis.Words);
        EXPECT_TRUE(std::find(words.begin(), words.end(), c.Printed) != words.end()) << c.Printed;
    }
}

// Coarse office scans, read enlarged, on which the analysis lost words of lines it read in no
// doubt ("Gur" for Our, "milf" for mill, "fortwo"), or the crop of a doubtful line, read out of
// the page's context, misread a code ("101725" for C101725, "sot" for sort): every line is weighed
// against the recogniser's whole reading of the page, which reads them as printed in context.
TEST(ReadingFloor, EveryLineOfAPageReadEnlargedIsWeighedAgainstTheRecognisersWholeReading)
{
    // 97009: 120 dpi, black and white; 97014: 100 dpi, colour
    expectReadAsPrinted({
        {97009, {"Our", "mill", "two", "carefully"}},
        {97014, {"C101725", "INV-3609778", "sort"}},
    });
}

// A coarse office page on which the analysis read a stroke as a word of its own lying in the word
// it crosses, "Paper tt meets" against the whole reading's "paper meets": the ink read twice
// loses.
TEST(ReadingFloor, AWordReadOnTheLettersOfAnotherLosesToTheWholeReading)
{
    // 97637: 150 dpi, colour
    expectReadAsPrinted(97637, {"paper"});
}

// A coarse office page of lines set so close that the recogniser's box of a word grazes a word of
// the line above ("tell" under "February"): the word is weighed on its own line.
TEST(ReadingFloor, AWordOfTheWholeReadingGrazingTheLineAboveIsWeighedOnItsOwn)
{
    // 97647: 100 dpi, black and white
    expectReadAsPrinted(97647, {"tell"});
}

// A styled invoice's amount that the analysis read apart at a narrow 1 ("71 1,976.16"): the same
// digits as the recogniser's whole reading, a coin flip of the two images, and the recogniser's
// reading stands.
TEST(ReadingFloor, AnAmountReadApartOnlyAtASpaceKeepsTheRecognisersWholeReading)
{
    // 96414: 300 dpi, grey
    const PageGen::CFieldPage styled = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(96414, true), 96414);
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    const CPageAnalysis analysis =
        analyzer->Analyze(*styled.Page.Image, styled.Page.Resolution, styled.Page.Resolution, CPageAnalysisRequest(), nullptr);
    const std::vector<std::string> words = wordsRead(analysis.Words);
    EXPECT_TRUE(std::find(words.begin(), words.end(), "711,976.16") != words.end());
}

// Coarse office pages whose two readings of a word differed by a coin flip of their images, which
// the count of letter shapes and the confidence settled the wrong way ("unit" for Unit, "days,"
// for days., "it" for it., the whole reading's "Lane" for Lane 4 as its letters fit the ink): the
// page as given, read at a third size, votes for the printed one.
TEST(ReadingFloor, WhereOnlyATieBreakToldTwoReadingsApartAThirdReadingVotes)
{
    // 97012, 96952: 120 dpi, grey and colour; 97013: 150 dpi, grey
    expectReadAsPrinted({
        {97012, {"Unit", "days."}},
        {97013, {"it."}},
        {96952, {"4"}},
    });
}

// Coarse office pages read enlarged, whose words the analysis and the recogniser's whole reading
// read apart by a coin flip of their images ("1GHA" for 6HA, "Sav ings," for Savings,), which no
// test told apart and the third reading sided with ours or with neither: the recogniser's own
// reading stands. Where its whole reading joined two words ("BS14QA"), the gap between them
// keeps the analysis' space.
TEST(ReadingFloor, WhereNoTestToldTheWholeReadingApartTheRecognisersOwnStands)
{
    // 96508: 120 dpi, grey; 96546, 96204: 100 dpi, colour
    expectReadAsPrinted({
        {96508, {"6HA"}},
        {96546, {"Savings,"}},
        {96204, {"BS1", "4QA"}},
    });
}

// Pages read enlarged whose analysis misread a letter as its look-alike ("pf" for of, a receipt's
// "0" for O), where the third reading shared the misreading less surely than the recogniser read
// the print: the recogniser's own reading stands against that vote.
TEST(ReadingFloor, AThirdReadingForOursCountsWithHowSureItIs)
{
    // 97419: 100 dpi, colour
    expectReadAsPrinted(97419, {"of"});
    // 96465: 154 dpi, grey
    const std::vector<std::string> lines = receiptLines(96465);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "COFFEE O") != lines.end());
}

// Coarse office pages on which the page as given, read at its own size and at the third's, blurred
// a digit into the letter it looks like ("2S" for 25, "GHA" for 6HA, "SNH" for 6NH) or a letter
// into a sign ("€100911" for C100911), where the analysis read them as printed: the third reading
// sided with the blur it shares with the second.
TEST(ReadingFloor, AThirdReadingHasNoVoteForABlurItSharesWithTheSecond)
{
    // 96207, 96279: 100 dpi; 96217: 120 dpi; 96200: 150 dpi; all black and white
    expectReadAsPrinted({
        {96207, {"25"}},
        {96217, {"6HA"}},
        {96279, {"6NH"}},
        {96200, {"C100911"}},
    });
}

// A coarse office page whose whole reading read a speck before a word as an opening quotation
// mark ("‘from") that nothing on its line closes, surer than the analysis' reading of the word.
TEST(ReadingFloor, AQuotationMarkItsLinePairsWithNothingIsASpeck)
{
    expectReadAsPrinted(96241, {"from"});
}

// A coarse office page on which the analysis read marks where print holds none, or none where it
// holds one, and the recogniser as printed: "genera)" and "busiest-months" (a speck in the word
// space, read as a hyphen, the words then weighed as a whole against "busiest munths"), the
// point of "stationery." read as a comma before "A delivery", "for'your" for "for your"; and the
// point of "days." read as a comma before "Bank:" on a line the analysis read in no other doubt;
// and a speck the recogniser read as a mark beside "paper", which held "the reer" against it.
TEST(ReadingFloor, MarksWherePrintHoldsNoneKeepTheRecognisersReading)
{
    // 96019: 120 dpi, black and white; 96033: 100 dpi, colour; 96001: 120 dpi, black and white;
    // 96224: 150 dpi, colour; 96201: 100 dpi, grey
    expectReadAsPrinted({
        {96019, {"general", "busiest", "months"}},
        {96033, {"stationery."}},
        {96001, {"your"}},
        {96224, {"days."}},
        {96201, {"paper"}},
    });
}

// Receipts whose item lines are wider than long lines: read again in part, or with the paper's
// edge or a shadow beside them, or with too little paper around them, the lines came back worse
// than the recogniser reads them on the whole page ("axe22,95 22.95", "2 x 37.13 Sis", "2.X.38.31").
TEST(ReadingFloor, AReceiptsItemLinesAreReadAgainWholeWithinItsColumnOfText)
{
    const struct {
        int Variant;   // 97013: grey, 178 dpi, a shadow along the left edge; 97006: colour, 156 dpi
        std::vector<const char*> Printed;
    } cases[] = {
        {97013, {"1 x 22.95 22.95", "1 x 37.13 37.13", "2 x 33.53 67.06", "2 x 33.57 67.14"}},
        {97006, {"2 x 38.31 76.62"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = receiptLines(c.Variant);
        for (const char* printed : c.Printed)
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), printed) != lines.end()) << c.Variant << ": " << printed;
    }
}

// A grey receipt at 151 dpi whose amounts all print a point: the analysis read one item's amount
// with a comma ("94,92"), which the recogniser reads with the point.
TEST(ReadingFloor, AnAmountReadWithTheOtherMarkThanThePagesKeepsTheRecognisersReading)
{
    const std::vector<std::string> lines = receiptLines(97001);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "3 x 31.64 94.92") != lines.end());
}

// A colour receipt at 173 dpi whose rounding is printed "-0.02": the minus, a stroke two pixels
// high, was taken for specks beside the amount and dropped, and the floor's tie kept "0.02".
TEST(ReadingFloor, AMinusBeforeAnAmountIsNoSpeck)
{
    const std::vector<std::string> lines = receiptLines(97266);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "ROUNDING -0.02") != lines.end());
}

TEST(ReadingFloor, AnAmountARuleDamagedKeepsTheRecognisersReading)
{
    // A worn grey receipt at 165 dpi: read larger and in grey, the analysis lost the point of the
    // amount 37.11 ("3711"), which the recogniser alone reads off the page as given.
    const PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(95001);
    const int resolution = receipt.FileResolution;
    const Image::CBitmap& image = *receipt.Page.Image;
    const CPix pix = image.BitsPerPixel() == 8 ? GreyPixOf(image) : ColourPixOf(image);
    std::vector<TObj::CUnicodeString> warnings;
    const CRecognizedText alone = RecognizeText(pix.get(), resolution, TObj::CRect(0, 0, image.Width(), image.Height()),
        RecognizerLanguages({TObj::CUnicodeString(u"English")}, warnings), CPageAnalysisRequest().RecognitionMode, nullptr);
    auto holds = [](const std::vector<CAnalysisWord>& words, const char16_t* text) {
        return std::any_of(words.begin(), words.end(), [&](const CAnalysisWord& w) { return w.Text == TObj::CUnicodeString(text); });
    };
    ASSERT_TRUE(holds(alone.Words, u"37.11"));
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    const CPageAnalysis analysis = analyzer->Analyze(image, resolution, resolution, CPageAnalysisRequest(), nullptr);
    EXPECT_TRUE(holds(analysis.Words, u"37.11"));
    EXPECT_FALSE(holds(analysis.Words, u"3711"));
    // Lines keep their words together, and their texts are their words'.
    for (const CAnalysisLine& line : analysis.Lines) {
        TObj::CUnicodeString text;
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount; i++)
            text = text.IsEmpty() ? analysis.Words[static_cast<size_t>(i)].Text : text + u" " + analysis.Words[static_cast<size_t>(i)].Text;
        EXPECT_EQ(line.Text.ToUtf8(), text.ToUtf8());
    }
}

// A grey receipt at 178 dpi on which the analysis read a speck after an item's amount as a point
// ("8.40."): both readings hold the same digits, and the third reading sides with the one
// without the point.
TEST(ReadingFloor, AThirdReadingVotesBetweenAmountsThatPartOnlyInAMark)
{
    const std::vector<std::string> lines = receiptLines(97013);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "1 x 8.40 8.40") != lines.end());
}

// A coarse office scan whose heading's bold letters run together into one shape: the crop read
// "NIV,e) (4", fewer letters and so nearer to that one shape than the analysis' INVOICE.
TEST(ReadingFloor, ACountOfLetterShapesThatNeitherReadingMakesTellsNothing)
{
    expectReadAsPrinted(96006, {"INVOICE"});
}

// Coarse office scans whose analysis read a speck beside a figure as a comma, before the item
// row's amount ("2.15, 43.00") or ending the line ("37-04-00,"), surely enough to leave the line
// undoubted: the lines are read again, and the recogniser's reading kept.
TEST(ReadingFloor, ACommaAfterAFigureBeforeAnotherOrEndingItsLineSendsTheLineToTheFloor)
{
    expectReadAsPrinted({{96710, {"2.15"}}, {96716, {"37-04-00."}}});
}

// A trace installed around a page's analysis records each place the floor weighed, in the result's
// dots, with the test that decided and the reading kept, and changes nothing of the reading: on a
// coarse office scan the analysis read "befare" where the page as given reads before (in a crop or
// whole, as the page's doubtful lines fall).
TEST(ReadingFloor, ATraceRecordsWhereAndWhyTheFloorKeptAReading)
{
    const PageGen::CSamplePage page = PageGen::MakeCoarseOfficePage(97009);
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    const CPageAnalysis untraced = analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
    EXPECT_EQ(CFloorTrace::Current(), nullptr);
    CFloorTrace trace;
    const CPageAnalysis analysis = analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
    EXPECT_EQ(wordsRead(analysis.Words), wordsRead(untraced.Words));
    EXPECT_TRUE(trace.ReadWhole);
    EXPECT_FALSE(trace.ReadAgain.empty());
    const auto weighed = std::find_if(trace.Weighings.begin(), trace.Weighings.end(), [&](const CFloorWeighing& w) {
        return wordsRead(w.Ours) == std::vector<std::string>{"befare"} && wordsRead(w.Theirs) == std::vector<std::string>{"before"};
    });
    ASSERT_NE(weighed, trace.Weighings.end());
    EXPECT_EQ(weighed->Weighed, TWeighed::Theirs);
    EXPECT_EQ(std::string(weighed->Test), "dictionary");
    EXPECT_TRUE(weighed->TheirsKept);
    TObj::CRect overlap;
    EXPECT_TRUE(std::any_of(analysis.Words.begin(), analysis.Words.end(), [&](const CAnalysisWord& w) {
        return w.Text == TObj::CUnicodeString(u"before") && overlap.IntersectRect(weighed->Box, w.Box);
    }));
}

// A worn receipt's date, whose readings each lose a different separator or digit, read letter by
// letter over them: together they hold the date as printed.
TEST(ReadingFloor, AFaintDateIsReadLetterByLetterOverItsReadings)
{
    const struct {
        const char* Why;
        std::vector<std::vector<const char16_t*>> Readings;   // the first is the one the place keeps
        const char* Date;                                     // "" where the kept reading stays
    } cases[] = {
        {"each reading lost another separator", {{u"2703/2018"}, {u"_-.27/032018._"}, {u"21/03/2018"}}, "27/03/2018"},
        {"two readings with the same digits", {{u"2703/2018"}, {u"27/032018"}}, "27/03/2018"},
        {"a separator lost to a space", {{u"27/03", u"2018"}, {u"2703/2018"}}, "27/03/2018"},
        {"year first", {{u"2018/0327"}, {u"201803/27"}}, "2018/03/27"},
        {"a short year", {{u"2703-18"}, {u"27-0318"}}, "27-03-18"},
        {"marks as often either way: the kept one's", {{u"2703/2018"}, {u"27-032018"}}, "27/03/2018"},
        {"a kept date that reads whole stays", {{u"21/03/2018"}, {u"27/03/2018"}, {u"27/03/2018"}}, ""},
        {"digits no majority reads alike", {{u"2703/2018"}, {u"21/032018"}}, ""},
        {"a reading with a letter has no say", {{u"2703/2018"}, {u"27/O3/2018"}}, ""},
        {"a number without any mark is no date", {{u"27032018"}, {u"27/03/2018"}}, ""},
        {"no day and month", {{u"1234/5678"}, {u"12/34/5678"}}, ""},
        {"a mark where no date has one", {{u"2703/2018"}, {u"2/7/03/2018"}}, ""},
        {"a time is no date", {{u"12:3045"}, {u"12:30:45"}}, ""},
        {"an amount is no date", {{u"1270.30"}, {u"12.70.30"}}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<CAnalysisWord>> readings;
        for (const std::vector<const char16_t*>& texts : c.Readings)
            {
            std::vector<std::pair<const char16_t*, int>> read;
            for (const char16_t* text : texts)
                read.emplace_back(text, 40);
            readings.push_back(floorWords(read));
        }
        const std::optional<CAnalysisWord> date = DateReadLetterByLetter(readings.front(), readings);
        EXPECT_EQ(date ? date->Text.ToUtf8() : std::string(), c.Date) << c.Why;
        if (date)
            EXPECT_EQ(date->Box, (readings.front().front().Box | readings.front().back().Box)) << c.Why;
    }
}

namespace {

// A word of the one line (0) from 50 to 80 down the page.
CAnalysisWord wordOnTheLine(const char16_t* text, int left, int right, int confidence)
{
    CAnalysisWord w;
    w.Text = TObj::CUnicodeString(text);
    w.Box = TObj::CRect(left, 50, right, 80);
    w.Confidence = confidence;
    w.Line = 0;
    return w;
}

// The line `words` make, with box `band`, once the floor has weighed it on a blank page of
// `ink`, every crop reading it as the analysis did.
std::string lineKept(std::vector<CAnalysisWord> words, const TObj::CRect& band, const std::vector<CAnalysisComponent>& ink)
{
    CPix page(pixCreate(1000, 200, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 1000, 200);
    CAnalysisLine line;
    line.Box = band;
    line.WordCount = static_cast<int>(words.size());
    std::vector<CAnalysisLine> lines = {line};
    const std::vector<CAnalysisWord> read = words;
    auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) { return std::vector<std::vector<CAnalysisWord>>(crops.size(), read); };
    KeepTheRecognizersReading(page.get(), ink, {}, area, 300, {"eng"}, 0, readCrops, {}, 1.0, [](int) { return true; }, words, lines);
    return lines.size() == 1 ? lines[0].Text.ToUtf8() : "";
}

} // namespace

// The floor on a blank page, its two readings given: the analysis reads the date's first
// separator as nothing, the crop of the doubtful line the second, and the page read whole a digit
// as another. Each weighing alone keeps a wrong date; the page keeps the printed one.
TEST(ReadingFloor, TheFloorKeepsTheDateItsReadingsHoldTogether)
{
    CPix page(pixCreate(800, 200, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 800, 200);
    const auto place = wordOnTheLine;
    std::vector<CAnalysisWord> words = {place(u"2703/2018", 100, 280, 32), place(u"No", 320, 360, 90)};
    CAnalysisLine line;
    line.Box = TObj::CRect(100, 50, 360, 80);
    line.WordCount = 2;
    std::vector<CAnalysisLine> lines = {line};
    auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) {
        return std::vector<std::vector<CAnalysisWord>>(crops.size(), {place(u"_27/032018.", 98, 282, 0), place(u"No", 320, 360, 88)});
    };
    auto readWhole = [&]() { return std::vector<CAnalysisWord>{place(u"21/03/2018", 101, 279, 0), place(u"No", 320, 360, 91)}; };
    KeepTheRecognizersReading(page.get(), {}, {}, area, 300, {"eng"}, 0, readCrops, readWhole, 2.0, [](int) { return true; },
        words, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Text.ToUtf8(), "27/03/2018 No");
}

// A date whose day and month the analysis read as no day and month in either order ("45-11-21"),
// which the page read whole reads as one ("15-11-21"): a digit of ours was misread, and the
// recogniser's reading stands. A date of ours that makes a day and a month, or a code in pairs
// of digits that no reading makes a date of, keeps ours.
TEST(ReadingFloor, ADateWhoseDayCannotBeKeepsTheRecognisersReading)
{
    const struct {
        const char16_t *Ours, *Whole;
        const char* Kept;
    } cases[] = {
        {u"45-11-21", u"15-11-21", "15-11-21 16:58"},
        {u"15-11-21", u"45-11-21", "15-11-21 16:58"},
        {u"13/13/21", u"13/12/21", "13/12/21 16:58"},
        {u"47-04-00", u"37-04-00", "47-04-00 16:58"},
    };
    for (const auto& c : cases) {
        CPix page(pixCreate(800, 200, 8));
        pixSetAllArbitrary(page.get(), 255);
        const TObj::CRect area(0, 0, 800, 200);
        const auto place = wordOnTheLine;
        std::vector<CAnalysisWord> words = {place(c.Ours, 100, 260, 95), place(u"16:58", 300, 380, 95)};
        CAnalysisLine line;
        line.Box = TObj::CRect(100, 50, 380, 80);
        line.WordCount = 2;
        std::vector<CAnalysisLine> lines = {line};
        const std::vector<CAnalysisWord> read = words;
        auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) { return std::vector<std::vector<CAnalysisWord>>(crops.size(), read); };
        auto readWhole = [&]() { return std::vector<CAnalysisWord>{place(c.Whole, 101, 259, 90), place(u"16:58", 300, 380, 91)}; };
        KeepTheRecognizersReading(page.get(), {}, {}, area, 300, {"eng"}, 0, readCrops, readWhole, 1.0, [](int) { return true; },
            words, lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Text.ToUtf8(), c.Kept) << TObj::CUnicodeString(c.Ours).ToUtf8();
    }
}

// A long line whose one word in doubt stands in its column far from the others: a lone letter or
// figure is read again with the whole word either side of it, across the column's blanks; a
// wider word only from the middle of the blank before it to the middle of the one after.
TEST(ReadingFloor, AShortStretchInDoubtIsReadWithItsNeighbours)
{
    CPix page(pixCreate(2000, 200, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 2000, 200);
    const auto word = wordOnTheLine;
    const struct {
        const char16_t* Doubtful;
        int Left, Right;
        int CropLeft, CropRight;   // the crop reaches at least this far either side
    } cases[] = {
        {u"Tt", 800, 830, 350, 1040},   // reaches the whole of "duty" and of "Leeds"
        {u"1T2", 780, 836, 600, 893},   // wider than the line's height and a half: the blanks' middles
    };
    for (const auto& c : cases) {
        std::vector<CAnalysisWord> words = {word(u"Stapler", 100, 220, 95), word(u"heavy", 240, 330, 95),
            word(u"duty", 350, 420, 95), word(c.Doubtful, c.Left, c.Right, 30), word(u"Leeds", 950, 1040, 95),
            word(u"York", 1100, 1190, 95)};
        CAnalysisLine line;
        line.Box = TObj::CRect(100, 50, 1190, 80);
        line.WordCount = static_cast<int>(words.size());
        std::vector<CAnalysisLine> lines = {line};
        std::vector<TObj::CRect> read;
        auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) {
            read = crops;
            return std::vector<std::vector<CAnalysisWord>>(crops.size());
        };
        KeepTheRecognizersReading(page.get(), {}, {}, area, 300, {"eng"}, 0, readCrops, {}, 1.0, [](int) { return true; }, words, lines);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_LE(read[0].left, c.CropLeft);
        EXPECT_GE(read[0].right, c.CropRight);
        // Never beyond the next words out.
        EXPECT_GT(read[0].left, 330);
        EXPECT_LT(read[0].right, 1100);
    }
}

// An item row whose quantity, a lone figure between its cell's rules, the analysis read as letters:
// where the crop, read as a column, reads no letter or digit over it (it took the figure for noise,
// or read it and the rule beside it as one bar), the crop is read again as one block of rows, and
// the place takes that reading's words; the rest of the row keeps the first reading's. A crop that
// read the place is read once, and so is one that read nothing over a word read off specks.
TEST(ReadingFloor, APlaceTheCropReadNothingOfIsReadAgainAsABlock)
{
    CPix page(pixCreate(1200, 200, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 1200, 200);
    const auto word = wordOnTheLine;
    const std::vector<CAnalysisWord> row = {word(u"Printer", 100, 220, 96), word(u"6.49", 800, 880, 96), word(u"77.88", 950, 1040, 96)};
    const struct {
        const char* What;
        std::vector<CAnalysisWord> Column, Block;
        bool OnSpecks;   // "Pe" was read off specks, not off a letter
        const char* Kept;
        size_t BlockReads;
    } cases[] = {
        {"read as nothing", row,
            {word(u"Prlnter", 100, 220, 60), word(u"12", 598, 632, 96), word(u"6.49", 800, 880, 96), word(u"77.88", 950, 1040, 96)}, false,
            "Printer 12 6.49 77.88", 1},
        {"read with its rule as a bar",
            {word(u"Printer", 100, 220, 96), word(u"|", 596, 650, 0), word(u"6.49", 800, 880, 96), word(u"77.88", 950, 1040, 96)},
            {word(u"12", 598, 632, 96), word(u"|", 646, 650, 90)}, false, "Printer 12 6.49 77.88", 1},
        {"read", {word(u"Printer", 100, 220, 96), word(u"12", 598, 632, 80), word(u"6.49", 800, 880, 96), word(u"77.88", 950, 1040, 96)},
            {word(u"72", 598, 632, 96)}, false, "Printer 12 6.49 77.88", 0},
        {"specks", row, {word(u"12", 598, 632, 96)}, true, "Printer Pe 6.49 77.88", 0},
    };
    for (const auto& c : cases) {
        std::vector<CAnalysisWord> words = {word(u"Printer", 100, 220, 96), word(u"Pe", 600, 630, 40), word(u"6.49", 800, 880, 96),
            word(u"77.88", 950, 1040, 96)};
        // Each word's ink as one shape as tall as the line; specks a few pixels wide.
        std::vector<CAnalysisComponent> ink;
        for (const CAnalysisWord& w : words) {
            CAnalysisComponent shape;
            shape.Box = c.OnSpecks && w.Text == TObj::CUnicodeString(u"Pe") ? TObj::CRect(612, 62, 616, 66) : w.Box;
            ink.push_back(shape);
        }
        CAnalysisLine line;
        line.Box = TObj::CRect(100, 50, 1040, 80);
        line.WordCount = static_cast<int>(words.size());
        std::vector<CAnalysisLine> lines = {line};
        std::vector<std::vector<TObj::CRect>> asBlocks;
        auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool blocks) {
            if (blocks)
                asBlocks.push_back(crops);
            return std::vector<std::vector<CAnalysisWord>>(crops.size(), blocks ? c.Block : c.Column);
        };
        KeepTheRecognizersReading(page.get(), ink, {}, area, 300, {"eng"}, 0, readCrops, {}, 1.0, [](int) { return true; }, words, lines);
        ASSERT_EQ(lines.size(), 1u) << c.What;
        EXPECT_EQ(lines[0].Text.ToUtf8(), c.Kept) << c.What;
        EXPECT_EQ(asBlocks.size(), c.BlockReads) << c.What;
        for (const std::vector<TObj::CRect>& crops : asBlocks)
            EXPECT_EQ(crops.size(), 1u) << c.What;
    }
}

// A word in doubt whose ink parts at a gap far wider than any other between its letters, which
// the crop read run together as the analysis did, is parted there where a capital follows a small
// letter ("CustomerID:") or where the dictionary holds a part but not the whole ("Membercode"). A
// word the dictionary holds whose capital stands apart ("Invoice"), and letters as evenly apart as
// a word's, stay whole. Twice as wide as the others is wide enough where the dictionary holds a
// part ("Totaldue:"), not where a capital after a small letter is all that tells.
TEST(ReadingFloor, AWordEveryReadingRanTogetherIsPartedWhereItsInkShowsASpace)
{
    const struct {
        const char16_t* Word;
        size_t Apart;   // the letter after the wide gap
        int Gap;        // that gap; the others are 2 pixels
        const char* Kept;
    } cases[] = {
        {u"CustomerID:", 8, 12, "Station Customer ID: C101714"},
        {u"Membercode", 6, 12, "Station Member code C101714"},
        {u"Invoice", 1, 12, "Station Invoice C101714"},
        {u"Membercode", 6, 3, "Station Membercode C101714"},
        {u"Totaldue:", 5, 4, "Station Total due: C101714"},
        {u"CustomerID:", 8, 4, "Station CustomerID: C101714"},
    };
    for (const auto& c : cases) {
        // The word from 300, its letters 12 pixels wide, a colon's points as narrow as a point.
        CAnalysisWord inked = wordOnTheLine(c.Word, 300, 300, 90);
        std::vector<CAnalysisComponent> ink;
        int left = 300;
        const std::u16string text = c.Word;
        for (size_t i = 0; i < text.size(); i++) {
            left += i == 0 ? 0 : i == c.Apart ? c.Gap : 2;
            const int width = text[i] == u':' ? 3 : 12;
            CAnalysisLetter letter;
            letter.Text = TObj::CUnicodeString(text.substr(i, 1));
            letter.Box = TObj::CRect(left, 52, left + width, 78);
            inked.Letters.push_back(letter);
            CAnalysisComponent shape;
            shape.Box = letter.Box;
            ink.push_back(shape);
            left += width;
        }
        inked.Box.right = left;
        const std::vector<CAnalysisWord> words = {wordOnTheLine(u"Station", 100, 200, 96), inked, wordOnTheLine(u"C101714", left + 40, left + 160, 96)};
        EXPECT_EQ(lineKept(words, TObj::CRect(100, 50, left + 160, 80), ink), c.Kept);
    }
}

// A speck or a cell's rule beside an item row's amount reads as a point or a bracket after it, or
// a quote before it, in the crop of the row more often than on the page, and so does one beside an amount read on a
// line of its own; on a line of words, a point after an amount may end a sentence. Each case: the
// line as the analysis read it, the crop's reading of it, and the line the floor keeps.
TEST(ReadingFloor, AnItemRowsAmountsKeepNoMarkBesideThem)
{
    CPix page(pixCreate(800, 200, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 800, 200);
    // Words side by side on one line, the last one read with little confidence (in doubt).
    auto row = [](std::vector<const char16_t*> texts) {
        std::vector<CAnalysisWord> words;
        for (size_t i = 0; i < texts.size(); i++) {
            CAnalysisWord w;
            w.Text = TObj::CUnicodeString(texts[i]);
            w.Box = TObj::CRect(100 + 120 * static_cast<int>(i), 50, 180 + 120 * static_cast<int>(i), 80);
            w.Confidence = i + 1 == texts.size() ? 40 : 90;
            w.Line = 0;
            words.push_back(std::move(w));
        }
        return words;
    };
    const struct {
        std::vector<const char16_t*> Ours, Crop;
        const char* Kept;
    } cases[] = {
        {{u"Markers", u"6", u"11.20", u"87.20"}, {u"Markers", u"6", u"11.20", u"67.20."}, "Markers 6 11.20 67.20"},
        {{u"Notes", u"10", u"530", u"53.00"}, {u"Notes", u"10", u"5.30]", u"53.00"}, "Notes 10 5.30 53.00"},
        {{u"Envelopes", u"8", u"7.46", u"59.60"}, {u"Envelopes", u"8", u"\u20187.45", u"59.60"}, "Envelopes 8 7.45 59.60"},
        {{u"Boxes", u"20", u"2.15", u"43.00."}, {u"Boxes", u"20", u"2.15", u"43.00."}, "Boxes 20 2.15 43.00"},
        // The quantity, a lone figure, keeps no mark either.
        {{u"Toner", u"a)", u"89.50", u"179.00"}, {u"Toner", u"\u201C2", u"89.50", u"179.00"}, "Toner 2 89.50 179.00"},
        // A row whose price we misread too: the crop's reading of the row makes the sum hold, and
        // its quantity is the printed one, however plausible our word there.
        {{u"Envelopes", u"Bag", u"7.A5", u"59.60"}, {u"Envelopes", u"8", u"7.45", u"59.60"}, "Envelopes 8 7.45 59.60"},
        {{u"38.70."}, {u"38.70."}, "38.70"},   // an amount read apart from its row
        // A sentence's point and an amount's trailing minus are printed.
        {{u"Please", u"pay", u"the", u"38.70."}, {u"Please", u"pay", u"the", u"38.70."}, "Please pay the 38.70."},
        {{u"Refund", u"1", u"12.50", u"12.50-"}, {u"Refund", u"1", u"12.50", u"12.50-"}, "Refund 1 12.50 12.50-"},
    };
    for (const auto& c : cases) {
        std::vector<CAnalysisWord> words = row(c.Ours);
        CAnalysisLine line;
        line.Box = TObj::CRect(100, 50, 540, 80);
        line.WordCount = static_cast<int>(words.size());
        std::vector<CAnalysisLine> lines = {line};
        auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) {
            return std::vector<std::vector<CAnalysisWord>>(crops.size(), row(c.Crop));
        };
        KeepTheRecognizersReading(page.get(), {}, {}, area, 300, {"eng"}, 0, readCrops, {}, 1.0, [](int) { return true; }, words, lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Text.ToUtf8(), c.Kept);
    }
}

namespace {

// Three lines of a quantity at 10-50 and a price at 60-100, 40 pixels apart; the prices as given.
std::pair<std::vector<CAnalysisWord>, std::vector<CAnalysisLine>> column(const char16_t* above, const char16_t* price, const char16_t* below)
{
    std::vector<CAnalysisWord> words;
    std::vector<CAnalysisLine> lines(3);
    const char16_t* prices[] = {above, price, below};
    for (size_t l = 0; l < 3; l++) {
        const int top = 10 + 40 * static_cast<int>(l);
        for (const auto& [text, left] : {std::pair<const char16_t*, int>{u"4", 10}, {prices[l], 60}}) {
            CAnalysisWord w;
            w.Text = TObj::CUnicodeString(text);
            w.Confidence = 95;
            w.Box = TObj::CRect(left, top, left + 40, top + 20);
            w.Line = static_cast<int>(l);
            words.push_back(std::move(w));
        }
        lines[l].Box = TObj::CRect(10, top, 100, top + 20);
        lines[l].FirstWord = static_cast<int>(2 * l);
        lines[l].WordCount = 2;
    }
    return std::make_pair(words, lines);
}

// The column's three prices, and whether the floor puts the middle one in doubt.
struct CColumnCase {
    const char16_t *Above, *Middle, *Below;
    bool Doubtful;
};

void expectMiddleInDoubt(const std::vector<CColumnCase>& cases)
{
    for (const CColumnCase& c : cases) {
        const auto [words, lines] = column(c.Above, c.Middle, c.Below);
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        const bool middle = std::any_of(places.begin(), places.end(), [](const CDoubtfulPlace& p) { return p.Line == 1 && p.Left == 60; });
        EXPECT_EQ(middle, c.Doubtful) << TObj::CUnicodeString(c.Above).ToUtf8() << " " << TObj::CUnicodeString(c.Middle).ToUtf8() << " "
                                      << TObj::CUnicodeString(c.Below).ToUtf8();
    }
}

} // namespace

// A price read without its point ("215" for 2.15) in a column of amounts of two decimals, read
// apart from its row's amount so that no sum tells of it; and an item row's amount, or a line of
// figures, read with a mark beside it ("219.00."): both are in doubt. Digits among quantities or
// codes, or too few to be an amount, are not, nor a sentence's point after an amount.
TEST(ReadingFloor, DigitsInAColumnOfAmountsAndMarksBesideAnAmountAreInDoubt)
{
    expectMiddleInDoubt({
        {u"89.50", u"215", u"34.75", true},
        {u"Price", u"215", u"34,75", true},    // under the column's heading
        {u"89.50", u"2:15", u"34.75", true},   // the point read as a colon
        {u"10:30", u"2:15", u"12:45", false},  // a column of times
        {u"89.50", u"215", u"12", false},      // a figure below that is no amount
        {u"Price", u"215", u"Total", false},   // no amount in the column
        {u"89.50", u"21", u"34.75", false},    // too few digits
        {u"89.50", u"C215", u"34.75", false},  // a code
        {u"$2.00", u"100100000008", u"$2.70", false},   // a receipt's item code among its prices
    });

    // One line of three words at 10-50, 60-100 and 110-150.
    const struct {
        const char16_t *First, *Second, *Third;
        bool Doubtful;
    } marks[] = {
        {u"1", u"219.00", u"219.00.", true}, {u"1", u"219.00", u"\u2018219.00", true}, {u"38.70", u"43.00", u"219.00]", true},
        {u"1", u"219.00", u"219.00", false}, {u"Please", u"pay", u"219.00.", false}, {u"Total", u"due:", u"219.00.", false},
    };
    std::vector<CAnalysisLine> lines(1);
    lines[0].Box = TObj::CRect(10, 10, 150, 30);
    lines[0].WordCount = 3;
    for (const auto& c : marks) {
        const std::vector<CAnalysisWord> words = floorWords({{c.First, 95}, {c.Second, 95}, {c.Third, 95}});
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        EXPECT_EQ(places.size(), c.Doubtful ? 1u : 0u) << TObj::CUnicodeString(c.Third).ToUtf8();
        if (c.Doubtful && places.size() == 1)
            EXPECT_EQ(places[0].Right, 150) << TObj::CUnicodeString(c.Third).ToUtf8();
    }
}

// A column of amounts whose items add up to their subtotal and the subtotal and tax to the grand
// total: where one digit of one amount read otherwise breaks a sum, the amounts whose one digit
// mends it are named with what they would read. The amounts of a sum that holds are not, and a
// page on which no sum holds is no table of sums.
TEST(ReadingFloor, AnAmountWhoseOneDigitBreaksAColumnsSumIsNamed)
{
    using CMisfits = std::vector<std::tuple<size_t, size_t, long long>>;
    auto column = [](const std::vector<const char16_t*>& amounts) {
        std::vector<std::vector<CAnalysisWord>> lines;
        for (size_t l = 0; l < amounts.size(); l++) {
            std::vector<CAnalysisWord> line = floorWords({{u"Item", 95}, {amounts[l], 95}});
            for (CAnalysisWord& w : line)
                w.Box.OffsetRect(0, 40 * static_cast<int>(l));
            lines.push_back(std::move(line));
        }
        return lines;
    };
    auto misfits = [](const std::vector<std::vector<CAnalysisWord>>& lines) {
        std::vector<CMisfits> groups;
        for (const std::vector<CSumMisfit>& group : AmountsBreakingASum(lines)) {
            groups.emplace_back();
            for (const CSumMisfit& m : group)
                groups.back().emplace_back(m.Line, m.Word, m.Wanted);
        }
        return groups;
    };
    const struct {
        const char* What;
        std::vector<const char16_t*> Amounts;
        std::vector<CMisfits> Expected;
    } cases[] = {
        {"every sum holds", {u"273,563.23", u"554,729.15", u"828,292.38", u"165,658.48", u"993,950.86"}, {}},
        {"an item misread", {u"273,563.23", u"954,729.15", u"828,292.38", u"165,658.48", u"993,950.86"}, {{{1, 1, 55472915}}}},
        {"two items that may be misread", {u"673,563.23", u"554,729.15", u"828,292.38", u"165,658.48", u"993,950.86"},
            {{{0, 1, 27356323}, {1, 1, 15472915}}}},
        {"the grand total misread", {u"273,563.23", u"554,729.15", u"828,292.38", u"165,658.48", u"993,950.36"}, {{{4, 1, 99395086}}}},
        {"no sum holds", {u"273,563.23", u"954,729.15", u"828,292.38", u"165,658.48", u"993,950.36"}, {}},
        {"a sum failing by more than a digit", {u"273,563.23", u"964,729.15", u"828,292.38", u"165,658.48", u"993,950.86"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(misfits(column(c.Amounts)), c.Expected) << c.What;
}

// An item's quantity read as the letter its shape is like ("q." for 1) is a lone letter in a
// column of counts: in doubt, however unsure (a tick box read as a letter is as unsure, and
// stands in no column of figures). A word, or a letter among amounts or codes, is not.
TEST(ReadingFloor, ALoneLetterInAColumnOfCountsIsInDoubt)
{
    expectMiddleInDoubt({
        {u"6", u"q.", u"10", true},
        {u"Quantity", u"q", u"10", true},   // under the column's heading
        {u"6", u"of", u"10", false},
        {u"6.49", u"q.", u"11.20", false},
        {u"6", u"q.", u"C101739", false},
        {u"Paid", u"V", u"Payment", false},
        {u"2", u"x", u"1", false},   // a receipt's times sign
    });
}

// A column of counts with a figure on one side only (a heading above, a total's label below): the
// side without one counts as a count. The rule asked at once, as the floor's other rules may.
TEST(ReadingFloor, ALoneLetterWithACountOnOneSideIsAmongCounts)
{
    const CColumnCase cases[] = {
        {u"Quantity", u"q", u"10", true},
        {u"6", u"q.", u"Total", true},
        {u"Quantity", u"q", u"Total", false},   // no figure in the column
        {u"Price", u"q", u"6.49", false},
    };
    for (const CColumnCase& c : cases) {
        const std::vector<CAnalysisWord> words = column(c.Above, c.Middle, c.Below).first;
        EXPECT_EQ(LetterAmongCounts(words[3], words), c.Doubtful) << TObj::CUnicodeString(c.Above).ToUtf8() << " "
                                                                << TObj::CUnicodeString(c.Below).ToUtf8();
    }
}

// Ink no word of the analysis read: a word's box that took in the next word ("Paid" over the ink
// of "Paid by", a speck under the line in the word space), and a comma after a word that no word
// reaches ("paper" before the comma's ink), or a sign printed as a word ("&" between two names).
// The line is in doubt and the crop's reading of the word more, of the comma or of the sign, is
// kept. A point's shape there (as often a speck) tells nothing; a point the analysis read where
// the ink holds none, or only a speck above the baseline, is dropped for the crop's bare word.
TEST(ReadingFloor, InkTheAnalysisReadNoLetterForKeepsTheCropsReading)
{
    CPix page(pixCreate(800, 200, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 800, 200);
    const auto word = wordOnTheLine;
    // Shapes of letters from 55 to 75 on the line (50 to 80) at each span, and marks.
    auto shapes = [](std::vector<std::pair<int, int>> letters, std::vector<TObj::CRect> marks) {
        std::vector<CAnalysisComponent> ink;
        for (const auto& [left, right] : letters)
            ink.push_back({TObj::CRect(left, 55, right, 75), IOC_Text, 100});
        for (const TObj::CRect& m : marks)
            ink.push_back({m, IOC_Punctuation, 10});
        return ink;
    };
    const std::vector<std::pair<int, int>> paidBy = {{100, 125}, {131, 156}, {162, 177}, {183, 208}, {238, 263}, {269, 290}};
    const std::vector<std::pair<int, int>> paper = {{215, 228}, {230, 243}, {245, 258}, {260, 273}, {275, 288}};
    const struct {
        std::vector<CAnalysisWord> Ours, Crop;
        std::vector<CAnalysisComponent> Ink;
        const char* Kept;
    } cases[] = {
        {{word(u"Paid", 100, 290, 96), word(u"bank", 310, 390, 96)},
            {word(u"Paid", 100, 208, 96), word(u"by", 238, 290, 96), word(u"bank", 310, 390, 96)},
            shapes(paidBy, {TObj::CRect(221, 77, 225, 80)}), "Paid by bank"},
        {{word(u"Printer", 100, 200, 96), word(u"paper", 215, 288, 96), word(u"white,", 310, 390, 96)},
            {word(u"Printer", 100, 200, 96), word(u"paper,", 215, 295, 96), word(u"white,", 310, 390, 96)},
            shapes(paper, {TObj::CRect(290, 70, 293, 79)}), "Printer paper, white,"},
        {{word(u"Printer", 100, 200, 96), word(u"paper", 215, 288, 96), word(u"white,", 310, 390, 96)},
            {word(u"Printer", 100, 200, 96), word(u"paper,", 215, 295, 96), word(u"white,", 310, 390, 96)},
            shapes(paper, {TObj::CRect(290, 72, 293, 75)}), "Printer paper white,"},
        {{word(u"Alder", 100, 200, 96), word(u"Finch", 245, 320, 60)},
            {word(u"Alder", 100, 200, 96), word(u"&", 215, 230, 92), word(u"Finch", 245, 320, 96)},
            shapes({{215, 230}}, {}), "Alder & Finch"},
        {{word(u"FOR", 100, 200, 96), word(u"MEMBERSHIP.", 215, 300, 60)}, {word(u"FOR", 100, 200, 96), word(u"MEMBERSHIP", 215, 288, 60)},
            shapes(paper, {}), "FOR MEMBERSHIP"},
        {{word(u"FOR", 100, 200, 96), word(u"MEMBERSHIP.", 215, 291, 60)}, {word(u"FOR", 100, 200, 96), word(u"MEMBERSHIP", 215, 288, 60)},
            shapes(paper, {TObj::CRect(286, 63, 290, 67)}), "FOR MEMBERSHIP"},
        {{word(u"MEMBERSHIP.", 215, 295, 60)}, {word(u"MEMBERSHIP", 215, 288, 60)}, shapes(paper, {TObj::CRect(291, 72, 294, 75)}),
            "MEMBERSHIP."},
    };
    for (const auto& c : cases) {
        std::vector<CAnalysisWord> words = c.Ours;
        CAnalysisLine line;
        line.Box = TObj::CRect(100, 50, 390, 80);
        line.WordCount = static_cast<int>(words.size());
        std::vector<CAnalysisLine> lines = {line};
        auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) { return std::vector<std::vector<CAnalysisWord>>(crops.size(), c.Crop); };
        KeepTheRecognizersReading(page.get(), c.Ink, {}, area, 300, {"eng"}, 0, readCrops, {}, 1.0, [](int) { return true; }, words, lines);
        std::string kept;
        for (const std::string& w : wordsRead(words))
            kept += (kept.empty() ? "" : " ") + w;
        EXPECT_EQ(kept, c.Kept);
    }
}

namespace {

// The words the analysis reads on generated invoice `variant`, scanned as the bench scans it.
std::vector<std::string> invoiceWords(int variant)
{
    const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(variant, true), variant);
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    return wordsRead(analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr).Words);
}

} // namespace

// Invoices whose item amounts the analysis read without their point, or with a comma among
// amounts all printed with a point, where the recogniser alone reads them as printed: "215" for
// 2.15 in a column of prices (a colour page at 300 dpi), "139,00" that the crop read nothing of
// (black and white, 200 dpi), "219.00." with a speck read as a point after it (colour, 300 dpi).
TEST(ReadingFloor, AnInvoicesAmountsKeepTheirPoint)
{
    const struct {
        int Variant;
        const char *Printed, *Misread;
    } cases[] = {{97754, "2.15", "215"}, {97763, "139.00", "139,00"}, {97766, "219.00", "219.00."}};
    for (const auto& c : cases) {
        const std::vector<std::string> words = invoiceWords(c.Variant);
        EXPECT_TRUE(std::find(words.begin(), words.end(), c.Printed) != words.end()) << c.Variant << ": " << c.Printed;
        EXPECT_TRUE(std::find(words.begin(), words.end(), c.Misread) == words.end()) << c.Variant << ": " << c.Misread;
    }
}

// A grey page read at its own size, and a black-and-white one scanned at 200 dpi, are read once
// more whole as given, and every line weighed: on this 200-dpi grey invoice no doubt reached the
// item row our reading made "y: 6.49 77 88" of (its barcodes read as well), and on this 200-dpi
// black-and-white invoice none reached the total our reading made "$17,251.21", where the
// recogniser alone reads them as printed.
TEST(ReadingFloor, PagesAtTheirOwnSizeAreWeighedWhole)
{
    const struct {
        PageGen::CSamplePage Page;
        std::vector<std::string> Row;
    } cases[] = {
        {PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(96205, true), 96205), {"sheets", "12", "6.49", "77.88"}},
        {PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(96431, true), 96431).Page, {"$", "17,251.21"}},
    };
    for (const auto& c : cases) {
        auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
        CPageAnalysisRequest request;
        request.Extract2DBarcodes = true;
        CFloorTrace trace;
        const std::vector<std::string> words = wordsRead(analyzer->Analyze(*c.Page.Image, c.Page.Resolution, c.Page.Resolution, request, nullptr).Words);
        EXPECT_TRUE(trace.ReadWhole) << c.Row.back();
        EXPECT_NE(std::search(words.begin(), words.end(), c.Row.begin(), c.Row.end()), words.end()) << c.Row.back();
    }
}

// Against the page's whole reading, a tie the recogniser's reading won by being clearly surer
// stands whatever a third reading says: no third reading is asked for it, while ties a third
// reading can still turn are voted on. Of these two colour invoices read whole at their own size,
// one leaves a tie the recogniser won surer ("Paid by bank transfer" beside its check box), the
// other one a third reading votes on.
TEST(ReadingFloor, ATieTheRecognizerWonSurerAsksNoThirdReading)
{
    int standing = 0, voted = 0;
    for (const int variant : {96201, 96206}) {
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, PageGen::FieldPageScan(variant, true), variant);
        auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
        CFloorTrace trace;
        analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
        for (const CFloorWeighing& w : trace.Weighings) {
            if (!w.Whole || w.Weighed != TWeighed::TieTheirs)
                continue;
            const bool stands = std::string_view(w.Test) != "shapes" && std::string_view(w.Test) != "alone";
            standing += stands;
            voted += !stands && w.Voted;
            EXPECT_FALSE(stands && w.Voted) << variant << ": " << w.Line.ToUtf8();
        }
    }
    EXPECT_GT(standing, 0);
    EXPECT_GT(voted, 0);
}

// Marks the page as given reads after a word where our page holds no ink past the word's last
// letter are specks, a blank or a field frame's edge read as marks: our reading stands against
// the whole page's ("City’" beside its field's frame, "MEMBERSHIP:" after a heading, "Subtotal."
// before an amount).
TEST(ReadingFloor, MarksOnNoInkAfterAWordAreNotTaken)
{
    const struct {
        PageGen::CSamplePage Page;
        const char* Word;
    } cases[] = {
        {PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(96225, true), 96225).Page, "City"},
        {PageGen::MakeBoxedFormPage(PageGen::FieldPageScan(96247, true), 96247).Page, "MEMBERSHIP"},
        {PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(96236, true), 96236).Page, "Subtotal"},
    };
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    for (const auto& c : cases) {
        const std::vector<std::string> words =
            wordsRead(analyzer->Analyze(*c.Page.Image, c.Page.Resolution, c.Page.Resolution, CPageAnalysisRequest(), nullptr).Words);
        EXPECT_NE(std::find(words.begin(), words.end(), c.Word), words.end()) << c.Word;
    }
}

// Marks a speck in a word space reads as ("VAT.20%", a point between a reference and a figure),
// a code's capital read as a sign ("$1" beside "2GH") and a letter read as a bracket its line
// pairs with nothing ("(hem.") are in doubt, sure and plain as they read; an abbreviation before
// a figure, an amount's sign and brackets in pairs are not.
TEST(ReadingFloor, MarksInAWordSpaceAndLettersReadAsSignsOrBracketsAreInDoubt)
{
    const struct {
        const char16_t *First, *Second, *Third;
        bool Doubtful;
    } cases[] = {
        {u"Total", u"VAT.20%", u"USD", true},
        {u"Grand", u"USD,2,965.33", u"Total", true},
        {u"Item", u"No.5", u"Leeds", false},
        {u"Paid", u"Rs.500", u"Leeds", false},
        {u"Harbour", u"Road.17,", u"Bristol", true},
        {u"Jalan", u"Tampoi,81200", u"Johor", false},   // a comma printed without its space
        {u"Order", u"ORD-1316262.", u"4,571,108.44", true},
        {u"Order", u"ORD-1316262", u"4,571,108.44", false},
        {u"Order", u"No", u"ORD-1316262.", false},
        {u"yellow,", u"12.", u"pads", true},
        {u"yellow,", u"12.", u"Pads", false},
        {u"Sheffield", u"$1", u"2GH", true},
        {u"Sheffield", u"S1", u"2GH", false},
        {u"Pay", u"$1", u"Leeds", false},
        {u"share", u"(hem.", u"Leeds", true},
        {u"share", u"(them)", u"Leeds", false},
    };
    std::vector<CAnalysisLine> lines(1);
    lines[0].Box = TObj::CRect(10, 10, 150, 30);
    lines[0].WordCount = 3;
    for (const auto& c : cases) {
        const std::vector<CAnalysisWord> words = floorWords({{c.First, 95}, {c.Second, 95}, {c.Third, 95}});
        const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, {}, CPageVocabulary(words));
        const bool second = places.size() == 1 && places[0].Left <= 60 && places[0].Right >= 100;
        EXPECT_EQ(second, c.Doubtful) << TObj::CUnicodeString(c.Second).ToUtf8();
    }
}

// The middle line of three, between two of a label and an amount: each case the line as the
// analysis read it, the crop's reading of it, and the line the floor keeps. An amount set in a
// column of amounts that print no point after them keeps none either; a point the crop reads
// opening the word after a word space is a speck as much as one read inside the word.
TEST(ReadingFloor, MarksInAWordSpaceAndLettersReadAsSignsOrBracketsKeepTheRecognisersReading)
{
    CPix page(pixCreate(800, 300, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 800, 300);
    struct CPlaced {
        const char16_t* Text;
        int Left, Right;
    };
    auto line = [](const std::vector<CPlaced>& placed, int top, int l) {
        std::vector<CAnalysisWord> words;
        for (const CPlaced& p : placed) {
            CAnalysisWord w;
            w.Text = TObj::CUnicodeString(p.Text);
            w.Box = TObj::CRect(p.Left, top, p.Right, top + 30);
            w.Confidence = 90;
            w.Line = l;
            words.push_back(std::move(w));
        }
        return words;
    };
    const struct {
        std::vector<CPlaced> Ours, Crop;
        const char* Kept;
    } cases[] = {
        {{{u"Breakfast", 100, 300}, {u"11,423.81.", 520, 700}}, {{u"Breakfast", 100, 300}, {u"11,423.81", 520, 690}}, "Breakfast 11,423.81"},
        {{{u"Grand", 100, 300}, {u"USD.2,965.33", 460, 700}}, {{u"Grand", 100, 300}, {u"USD", 460, 530}, {u".2,965.33", 540, 700}},
            "Grand USD 2,965.33"},
        {{{u"Meeting.room", 100, 300}, {u"2,965.33", 520, 700}}, {{u"Meeting", 100, 230}, {u".room", 240, 300}, {u"2,965.33", 520, 700}},
            "Meeting room 2,965.33"},
        {{{u"Sheffield", 100, 300}, {u"$1", 320, 360}, {u"2GH", 380, 450}}, {{u"Sheffield", 100, 300}, {u"S1", 320, 360}, {u"2GH", 380, 450}},
            "Sheffield S1 2GH"},
        {{{u"ORD-1316262.", 100, 300}, {u"4,571,108.44", 520, 700}}, {{u"ORD-1316262", 100, 295}, {u"4,571,108.44", 520, 700}},
            "ORD-1316262 4,571,108.44"},
        {{{u"share", 100, 200}, {u"(hem.", 220, 300}}, {{u"share", 100, 200}, {u"them.", 220, 300}}, "share them."},
        // A field's writing line read with what is written on it.
        {{{u"City", 100, 200}, {u"Bristot", 220, 300}}, {{u"City", 100, 200}, {u"_Bristol", 210, 300}}, "City Bristol"},
    };
    for (const auto& c : cases) {
        std::vector<CAnalysisWord> words = line({{u"Room", 100, 300}, {u"2,770.60", 540, 700}}, 50, 0);
        const std::vector<CAnalysisWord> middle = line(c.Ours, 130, 1), below = line({{u"Parking", 100, 300}, {u"8,177.27", 540, 700}}, 210, 2);
        words.insert(words.end(), middle.begin(), middle.end());
        words.insert(words.end(), below.begin(), below.end());
        std::vector<CAnalysisLine> lines(3);
        for (int l = 0; l < 3; l++) {
            lines[l].Box = TObj::CRect(100, 50 + 80 * l, 700, 80 + 80 * l);
            lines[l].FirstWord = l == 0 ? 0 : l == 1 ? 2 : 2 + static_cast<int>(middle.size());
            lines[l].WordCount = l == 1 ? static_cast<int>(middle.size()) : 2;
            std::vector<std::string> texts = wordsRead({words.begin() + lines[l].FirstWord, words.begin() + lines[l].FirstWord + lines[l].WordCount});
            std::string text;
            for (const std::string& t : texts)
                text += (text.empty() ? "" : " ") + t;
            lines[l].Text = TObj::CUnicodeString::FromUtf8(text);
        }
        auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) {
            return std::vector<std::vector<CAnalysisWord>>(crops.size(), line(c.Crop, 130, 1));
        };
        KeepTheRecognizersReading(page.get(), {}, {}, area, 300, {"eng"}, 0, readCrops, {}, 1.0, [](int) { return true; }, words, lines);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].Text.ToUtf8(), c.Kept);
    }
}

// An amount in a column of amounts read as digits alone ("215"), or with the other mark than the
// page's ("11,20" among points), by every reading: the mark its ink shows between the whole and
// the two decimals is written, a point sitting on the digits' baseline or a comma reaching below
// it. A speck elsewhere between the digits, or above the baseline, writes nothing.
TEST(ReadingFloor, AnAmountsMarkIsReadOffItsInkWhereEveryReadingLostIt)
{
    CPix page(pixCreate(800, 300, 8));
    pixSetAllArbitrary(page.get(), 255);
    const TObj::CRect area(0, 0, 800, 300);
    const TObj::CRect point(0, -4, 4, 0), comma(0, -6, 4, 4), raised(0, -16, 4, -12);
    const struct {
        const char16_t* Middle;
        size_t WideAfter;   // the digit after which its gap is wide enough for a mark
        TObj::CRect Mark;   // about the gap's left and the digits' baseline; empty for none
        const char* Kept;
    } cases[] = {
        {u"215", 1, point, "2.15 13.00"},
        {u"215", 1, comma, "2,15 13.00"},
        {u"11,20", 2, point, "11.20 13.00"},
        {u"11,20", 2, comma, "11,20 13.00"},
        {u"215", 1, {}, "215 13.00"},
        {u"215", 2, point, "215 13.00"},
        {u"215", 1, raised, "215 13.00"},
    };
    for (const auto& c : cases) {
        const std::u16string middle = c.Middle;
        std::vector<CAnalysisComponent> ink;
        int left = 300;
        for (size_t i = 0; i < middle.size(); i++) {
            if (middle[i] == u',')
                continue;
            CAnalysisComponent digit;
            digit.Box = TObj::CRect(left, 100, left + 12, 130);
            ink.push_back(digit);
            left += 14;
            if (ink.size() == c.WideAfter) {
                if (!c.Mark.IsRectEmpty()) {
                    CAnalysisComponent mark;
                    mark.Class = IOC_Punctuation;
                    mark.Box = TObj::CRect(left + c.Mark.left, 130 + c.Mark.top, left + c.Mark.right, 130 + c.Mark.bottom);
                    ink.push_back(mark);
                }
                left += 6;
            }
        }
        std::vector<CAnalysisWord> words;
        std::vector<CAnalysisLine> lines;
        const std::u16string column[] = {u"89.50", middle, u"34.75"}, beside[] = {u"12.00", u"13.00", u"14.00"};
        for (int l = 0; l < 3; l++) {
            for (const auto& [text, from, to] : {std::tuple(column[l], 300, l == 1 ? left : 370), std::tuple(beside[l], 500, 570)}) {
                CAnalysisWord w = wordOnTheLine(text.c_str(), from, to, 90);
                w.Box.OffsetRect(0, 50 * l);
                w.Line = l;
                words.push_back(w);
            }
            CAnalysisLine line;
            line.Box = TObj::CRect(300, 50 + 50 * l, 570, 80 + 50 * l);
            line.FirstWord = 2 * l;
            line.WordCount = 2;
            lines.push_back(line);
        }
        const std::vector<CAnalysisWord> read = words;
        auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool) { return std::vector<std::vector<CAnalysisWord>>(crops.size(), read); };
        KeepTheRecognizersReading(page.get(), ink, {}, area, 300, {"eng"}, 0, readCrops, {}, 1.0, [](int) { return true; }, words, lines);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].Text.ToUtf8(), c.Kept) << c.Kept << " " << c.WideAfter;
    }
}

// A word every reading ended on a comma, where the one shape after its letters is a speck wholly
// under the line: print's comma starts above the baseline, and the speck is no mark. A comma's
// shape, and a word without ink after its letters, keep the comma.
TEST(ReadingFloor, ACommaReadOffASpeckUnderTheLineIsDropped)
{
    const struct {
        TObj::CRect After;   // the shape after the word's letters; empty for none
        const char* Kept;
    } cases[] = {
        {TObj::CRect(192, 82, 196, 86), "Meridian Office"},
        {TObj::CRect(192, 74, 196, 84), "Meridian, Office"},
        {TObj::CRect(192, 78, 195, 82), "Meridian, Office"},   // a tail whose head the scan lost
        {TObj::CRect(), "Meridian, Office"},
    };
    for (const auto& c : cases) {
        // The word's box takes in what its comma was read off.
        std::vector<CAnalysisWord> words = {wordOnTheLine(u"Meridian,", 100, 200, 40), wordOnTheLine(u"Office", 215, 280, 96)};
        words[0].Box.bottom = 88;
        std::vector<CAnalysisComponent> ink(2);
        ink[0].Box = TObj::CRect(100, 52, 190, 78);
        ink[1].Box = TObj::CRect(215, 52, 280, 78);
        if (!c.After.IsRectEmpty()) {
            CAnalysisComponent after;
            after.Class = IOC_Punctuation;
            after.Box = c.After;
            ink.push_back(after);
        }
        EXPECT_EQ(lineKept(words, TObj::CRect(100, 50, 280, 80), ink), c.Kept);
    }
}
