#pragma once
// The decision between two readings of a place: an ordered table of tests, the first that tells
// the readings apart decides; and the vote of a third reading where only a tie-break told them.
#include <string>
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "WordShapes.h"

namespace FormLayout {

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


// Where both readings look alike, the recogniser's is taken only when it is this much surer.
constexpr int SurerBy = 10;

int MeanConfidence(const std::vector<CAnalysisWord>& words);

// Whether `blurred` reads as `sharp` does but for some of its digits read as the letters they
// look like ("2S" for 25, "GHA" for 6HA, "YOI" for YO1), or its letters and digits read as signs
// ("€100911" for C100911), and at least one such. A zero and a capital O are one shape in most
// type: a 0 read as O is a blur only among digits, with a digit and no letter beside it; beside a
// letter or standing alone it is as often the letter ("Y024" for YO24, a receipt's "COFFEE O").
bool BlurredReading(std::u16string_view sharp, std::u16string_view blurred);

// What the page as given reads alike at any size is no vote: the marks around words but a
// point or a comma after them (specks beside a word read as quotes, colons or brackets:
// "“INV-3627797", "8,664.14:"; a sentence's point or comma is printed: "it." for it), and the
// spaces between words (a receipt's narrow one in "2 x" read "2x").
// A sign as wide and tall as a letter before a figure ("€100911", "©100945") is no speck but
// a letter's ink: it stays, and a third that reads one there sides with neither a reading
// without the letter nor one with it.
std::u16string VotedForm(const std::vector<CAnalysisWord>& words);

// Whether two readings of a place part by more than a coin flip of their images: in the digits
// of an amount, a date or a time, which the page as given misreads alike at every size ("16.99"
// for 18.99 read so twice), or by more than two letters, where they read unlike things (two lines
// the analysis read as one, against a crop's jumble of them). Digits the one reads as the letters
// they look like ("SOO" for 500) are one shape read two ways however many they are: a coin flip.
bool PartBeyondACoinFlip(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs);

// Whether `ours` reads a date of day, month and year in two digits each whose first two parts
// make no day and month in either order ("45-11-21"), where `theirs` reads the same but for its
// digits, and a day and a month there ("15-11-21"): a digit of ours was misread. Such digits
// of a date are no coin flip that the analysis' sharper reading is to win.
bool DayThatCannotBe(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs);

} // namespace FormLayout
