#pragma once
// The recogniser's own reading as a floor under the analysis. Our binarisation, the rules taken
// out, the specks wiped and the words read again each help most pages and damage some word on
// many: a decimal point lost ("3711" for 37.11), a date's digit read as a letter ("16-03-2ut8"),
// a word dropped. Where the analysis read a doubtful line, that line is read again off the page
// as the recogniser alone would see it (its own grey, rules and specks left in, at the page's
// resolution), and at each place the two readings differ the more plausible one is kept, judged
// without knowing what was printed: a number, date or amount kept whole against a broken one,
// letters against a jumble of letters and digits, the surer reading where both look alike. Only
// doubtful lines are read again, in one recogniser call, so that a page read cleanly costs no
// second reading; a page read enlarged or in grey, whose reading costs well more than a second
// one, is read again whole as well, and every line weighed. Where two readings look alike, a third
// one of the place votes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// How plausible a word's text is as printed, knowing no dictionary.
enum class TTokenShape {
    Garbage,      // no letter or digit: marks alone
    Doubtful,     // letters and digits jumbled ("2ut8", "o2", "Q2.12.2023", "souP")
    Plain,        // a word of letters, a number of digits, a code of capitals and digits
    Structured,   // digits parted by separators: an amount, a date, a time, a telephone number
};

// The shape of `text`, quotes and brackets around it, a currency or sign before it and
// punctuation after it aside.
TTokenShape ShapeOfToken(const TObj::CUnicodeString& text);

// Whether a line reads as an item line, a quantity, a times sign, a price and an amount
// ("2 x 37.80 75.60"), or one ending in columns of quantity, price and amount ("12 6.49 77.88"),
// and whether its amount is then the quantity times the price. A row whose price is no amount
// ("215"), or whose quantity is no number while the amount is a whole number of prices, fails.
enum class TItemSum { NoItem, Holds, Fails };
TItemSum ItemSum(const std::vector<CAnalysisWord>& line);

// An amount whose one digit read otherwise makes a sum of a column of amounts hold: the amount
// `Word` of line `Line` (indexes into the lines given) would read `Wanted`, in the amount's
// units of its last digit.
struct CSumMisfit {
    size_t Line = 0;
    size_t Word = 0;
    long long Wanted = 0;
};

// The ways of mending, each by one digit of one amount, the sums of `lines` (the page's words,
// line by line) that fail. Each line's last amount stands in the column, top to bottom; a total
// is the sum of the amounts right above it (a subtotal of its items, a grand total of the
// subtotal and the tax). A sum that fails is weighed only where it shares an amount with a sum
// that holds on the page, and the amounts of sums that hold are not mended: a page whose totals
// all fail is no table of sums, and among small amounts a sum fails by one digit by chance. One
// group for each sum that fails, of the amounts that may be the misread one.
std::vector<std::vector<CSumMisfit>> AmountsBreakingASum(const std::vector<std::vector<CAnalysisWord>>& lines);

class CRecognizerDictionary;

// What a page's own reading tells of a word: how often each word of three letters or more is read
// on it, case and marks around it aside; whether the dictionary of the page's languages holds a
// word of letters; and the mark its amounts print between whole and decimals.
class CPageVocabulary {
public:
    explicit CPageVocabulary(const std::vector<CAnalysisWord>& words, const CRecognizerDictionary* dictionary = nullptr);
    int Count(const TObj::CUnicodeString& text) const;
    // For a word of three letters or more (marks around it aside), +1 where the dictionary holds
    // it and -1 where it does not; 0 for anything else, or without a dictionary.
    int InDictionary(const TObj::CUnicodeString& text) const;
    // Whether `text` is an amount printed with the other mark than the one most of the page's
    // amounts print ("219,00" among amounts with points).
    bool OtherDecimalMark(const TObj::CUnicodeString& text) const;

private:
    std::map<std::u16string, int> m_count;
    const CRecognizerDictionary* m_dictionary = nullptr;
    char16_t m_mark = 0;
};

// What is known of a place beyond its words: its whole line read either way (the place alone
// where empty), over which an item line's sum is judged, and the letter shapes the page's ink
// holds there (-1 where not counted).
struct CPlaceContext {
    std::vector<CAnalysisWord> OursLine, TheirsLine;
    // The whole line as the second reading reads it wherever it read (ours elsewhere): where
    // neither line above makes an item row's sum hold (its price misread by us too), the sum over
    // it with the place read either way tells.
    std::vector<CAnalysisWord> SecondLine;
    // The words of other lines beside the line, in its band: the columns of an item row that the
    // analysis read as lines of their own ("5 13.59" apart from its amount), over which the row's
    // sum is judged with either line.
    std::vector<CAnalysisWord> Row;
    int LetterShapes = -1;
    // Whether, where the two readings part only in spaces or the one reads a word more beside
    // the other's letters, the ink of a word the other reads run together parts at a gap far
    // wider than any between its letters: a word's space.
    bool WordSpaceInside = false;
    // Whether the ink holds a comma's shape right after a word of the first reading that no word
    // of its line reaches: a comma left out of that reading.
    bool CommaLeftOut = false;
    // Whether a word of the first reading ends in a point that the other reads without, where the
    // ink holds no point's shape: a speck or a blank read as one.
    bool PointWithoutInk = false;
    // Whether the two readings part only in marks after one word, which the one reads and the
    // other not, where each of the word's letters is one shape of the ink and none stands past
    // its last: the marks were read off the blank after it, or off a frame's edge our page lost.
    bool MarksWithoutInk = false;
};

// Whether the recogniser's reading `theirs` of a place is to be taken over the analysis' reading
// `ours` of the same place (both lists of the words there, left to right): an item line's sum
// that holds, fewer doubtful words (amounts with the other mark than the page's, and references
// whose letter reads as a sign, among them), fewer
// marks where print holds none (a bracket its line pairs with nothing, a point or an apostrophe
// between a word's letters, a point before a word in small letters, a comma or semicolon before a
// capital, a colon between two numbers, a comma after a figure before another or at the line's
// end, a colon after a figure at the line's end), more whole numbers, fewer amounts cut short, fewer words the dictionary does not hold, a
// small letter where the other reads a capital it looks like inside a sentence ("a Jong and"), a
// capital where the other reads the small letter it looks like opening a short line of a label or
// an address ("city Sheffield"), as
// many letters as the place holds letter shapes, more words that `page` reads elsewhere too, fewer
// quotation marks their line pairs with nothing, fewer marks standing alone (specks), a comma the
// ink holds after our word that no word of ours reaches, no point after our word where the ink
// holds no point's shape, a point after a word of small letters against none or a comma as the
// word after it bears it out (a sentence's before a capital, a speck or a comma's before a
// figure), where both end a word in marks but different ones a point over a comma over a
// semicolon and one mark over two, a word space after a comma or that the gap in the ink bears out (between words that
// are not both numbers, or where one reading reads a word more beside the other's letters; none
// beside a mail address's "@"), where
// both misread as many words more words the dictionary holds, no word lying on the letters of
// another word of its reading (the same ink read twice), then, where both look alike, clearly
// surer.
bool TheirsReadsBetter(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs, const CPageVocabulary& page,
    const CPlaceContext& place = {});

// How two readings of a place weigh against each other: one more plausible by a test (Ours,
// Theirs), or alike, where only the tie-breaks (the count of letter shapes, a reading clearly
// surer) lean to one (TieOurs, TieTheirs) and a third reading is to decide.
enum class TWeighed { Ours, Theirs, TieOurs, TieTheirs };
// `test`, where given, is set to the name of the test that decided ("doubtful", "dictionary", ...).
TWeighed WeighReadings(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs, const CPageVocabulary& page,
    const CPlaceContext& place = {}, const char** test = nullptr);

// Which of two readings `ours` and `theirs` of a place a third reading `third` of it (off
// another image) sides with: the one it reads the same, or else the one closer to it by letters
// (Ours or Theirs); TieOurs where it is as close to either, read nothing there, or where either
// reading holds an amount, a date or a time, or where the two are more than two letters apart, or
// where the one it sides with reads a digit of the other as the letter it looks like, or a letter
// or digit as a sign (a blur of the page read small, which the third shares with the second).
TWeighed ThirdReadingSides(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs,
    const std::vector<CAnalysisWord>& third);

// A stretch of a line the floor reads again: from the left of the first thing in doubt to the
// right of the last, in page pixels.
struct CDoubtfulPlace {
    size_t Line = 0;
    int Left = 0, Right = 0;
};

// The stretches of `lines` whose words the floor reads again, a line at most once, in the order
// of the lines: each spans what is in doubt on its line: a word doubtful in shape or read with
// little confidence, an amount with the other mark than the page's, a word the dictionary does not
// hold that `page` reads nowhere else, a point, comma or apostrophe inside a word of letters that
// no abbreviation or contraction explains, a word of letters whose ink parts inside it at a gap
// far wider than between its letters (two words run together, or a short word's box taking in a
// word it read no letters for), a comma's shape after a word of letters that no word reaches, a
// lone letter in a column of counts (a quantity read as a letter), a word in small letters
// opening a short line that no sentence's mark ends (a label's or an address's capital read small), a
// semicolon after a word on a line holding an amount, a mark at a word's end at odds with the word after it
// (a comma before a capital, a colon between two numbers, a comma after a figure before another
// or at the line's end, a colon after a figure at the line's end), a comma ending a sentence's line that is the last of its block of text,
// digits without a separator beside an amount that has one (both), two words that a hyphen joins
// into a word `page` reads elsewhere (both), an item line's quantity, price and amount whose sum
// fails (the whole row where its quantity read as letters or not at all), digits without a mark
// in a column of amounts of two decimals ("215" for 2.15), an amount of an item row or of a line
// of figures with a mark beside it where print puts none ("219.00."), or letter shapes of
// `components` in the line's band that no word reaches (a word dropped).
std::vector<CDoubtfulPlace> DoubtfulPlaces(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page);

// What the floor decided at one place of a page: the line it lies on (as the analysis read it
// before), the two readings of the place, the test that decided between them, the third reading
// where one voted, and which reading the page kept. A place without our words is one where the
// second reading found words the analysis has none of ("added" or "not added").
struct CFloorWeighing {
    bool Whole = false;        // weighed against the page's whole reading, not a crop's
    TObj::CRect LineBox, Box;  // the line, and the place: both readings' words
    TObj::CUnicodeString Line;
    std::vector<CAnalysisWord> Ours, Theirs;
    TWeighed Weighed = TWeighed::Ours;
    const char* Test = "";
    int LetterShapes = -1;     // the letter shapes the ink holds there
    bool Voted = false;        // a third reading was asked for: `Third` and `Side`
    std::vector<CAnalysisWord> Third;
    TWeighed Side = TWeighed::TieOurs;
    bool TheirsKept = false;
};

// A record of the floor's decisions on the page analysed on this thread while it lives (one page
// a trace), for the tools that look into why a word read right by the recogniser alone was lost.
// Without one the floor records nothing and costs nothing more. Boxes are in the result's dots
// once the analysis of the page returns.
class CFloorTrace {
public:
    CFloorTrace();
    ~CFloorTrace();
    CFloorTrace(const CFloorTrace&) = delete;
    CFloorTrace& operator=(const CFloorTrace&) = delete;
    // The trace installed on this thread; null when none is.
    static CFloorTrace* Current();

    bool ReadWhole = false;               // the page was read again whole too
    std::vector<TObj::CRect> ReadAgain;   // the crops of the doubtful places read again
    std::vector<CFloorWeighing> Weighings;

private:
    CFloorTrace* m_previous;
};

// Brings the boxes of `trace` from the analysis' frame into the result's.
void MapFloorTrace(CFloorTrace& trace, const std::function<TObj::CRect(const TObj::CRect&)>& map);

// Reads the doubtful lines of the analysis again (`readCrops` reads crops of the analysis' frame
// off the page as given, and gives their words in that frame; with its flag set, each crop as one
// block of rows) and the rows of letters inside `area` that no word reaches, in one call, and
// keeps at each place the more plausible reading (see TheirsReadsBetter); words the second reading
// finds where the analysis has none are added when plausible and sure. Nothing is taken from inside `notText` (barcodes,
// pictures). `lines` keep their words together, in order. Crops that read no letter or digit over
// a word of the analysis that holds some, standing on a letter shape of `components`, are read
// again as blocks, in one more call, and those places take that reading's words.
//
// With `readWhole` (a page the analysis read enlarged or in its own grey, whose reading costs
// well more than the recogniser's alone), `area` is also read once whole, as the recogniser alone
// reads it (`readWhole` gives that reading's words in the analysis' frame), and then every line
// of the analysis is weighed against the words of that reading over it the same way: a crop
// reads otherwise than the page in context, and lines read in no doubt lose words too.
//
// A word one reading joins with a hyphen where the other reads words apart, with no hyphen's ink
// between them, is parted there first, and its parts weighed one by one. On an item row, or a
// line of figures alone, the amounts of both readings lose the marks read after them ("67.20.",
// "5.30]") and the quotes before them: print puts none there, and a speck or a cell's rule
// beside an amount reads as one.
//
// Where only a tie-break tells the two readings of a place apart, `asGiven` (the page as given in
// the analysis' frame: its own grey, or its black and white) is read there a third time, at
// another size than both the recogniser's reading (its own) and the analysis' (`enlarge`), all
// such places of a reading in one call, and the reading the third sides with is kept (see
// ThirdReadingSides); the tie-break still decides where the third sides with neither.
//
// A word of a place in doubt that is still read run together in the end, whose ink parts at a gap
// far wider than any other between its letters, is parted there where a capital follows a small
// letter or where the dictionary holds a part but not the whole ("CustomerID:", "Membercode").
//
// Amounts both readings leave in doubt (the other mark than the page's, digits without a mark in
// a column of amounts, an item row's price or amount whose sum fails) are read a third time off
// `asGiven`, on any page, all in one call, and the third's reading taken where it makes the row's
// sum hold or reads the same digits as amounts in no such doubt.
void KeepTheRecognizersReading(PIX* asGiven, const std::vector<CAnalysisComponent>& components, const std::vector<TObj::CRect>& notText,
    const TObj::CRect& area, int resolution, const std::vector<std::string>& languages, int recognitionMode,
    const std::function<std::vector<std::vector<CAnalysisWord>>(const std::vector<TObj::CRect>&, bool)>& readCrops,
    const std::function<std::vector<CAnalysisWord>()>& readWhole, double enlarge, const std::function<bool(int)>& progress,
    std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines);

} // namespace FormLayout
