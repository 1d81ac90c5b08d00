#pragma once
// Where doubt lies on the lines of a page as the analysis read it: the stretches the reading floor
// reads again.
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "WordShapes.h"

namespace FormLayout {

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


// Words read with less confidence than this are doubtful: the recogniser gives most words it
// reads as printed far more.
constexpr int DoubtfulConfidence = 70;

} // namespace FormLayout
