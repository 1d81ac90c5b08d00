#pragma once
// A receipt's item line prints its quantity, a times sign and the price apart ("2 x 33.14"). The
// recogniser, reading the strip in one column or enlarged, at times joins the quantity to the
// sign ("2x 33.14") where the recogniser alone, on the page as given, reads them apart, and
// neither reading is more plausible than the other: "2x" is printed too, tight, on other
// receipts. The ink tells them apart: a word space is a blank as wide as the one before the price.
// A strip printed in a narrow font may lose both spaces ("3x2.56").
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Whether the ink of a word read as a quantity joined to its times sign ("2x", "12X"), `shapes`
// its letter shapes left to right (the digits', then the sign's), stands apart by a word space:
// the blank before the sign at least half as wide as the one from the sign to the word after it,
// whose box starts at `nextLeft`, and at least a quarter of the digits' height.
bool TimesStandsApart(const std::vector<TObj::CRect>& shapes, int nextLeft);

// The times sign whose shape is the last of `shapes`, after the digits': "x" where it stands
// well under their height, as a small letter, "X" where it stands as tall as they.
char16_t TimesSign(const std::vector<TObj::CRect>& shapes);

// Parts each word of `words` read as a quantity joined to its times sign, followed on its line by
// another word, into the quantity and the sign where its letter shapes among `components` stand
// apart by a word space (see TimesStandsApart), the sign as its shape reads (see TimesSign); and
// so a quantity, its sign and its price read as one word ("3x2.56"), where the blanks around the
// sign are word spaces and the price's own blanks are well narrower than the one before it. A
// sign read alone after a quantity takes the case its shape reads beside the quantity's digits.
// `lines` keep their words together, in order.
void PartQuantitiesFromTheirTimes(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisComponent>& components);

// Drops the quote mark the recogniser glued before an amount ("\"5.10" for 5.10, off a speck or
// the shade before it) where no quote closes it further on its line: an amount printed on its own
// is never opened by one. Both readings of a place make it, so the floor's weighing cannot tell
// it from the print. `lines` keep their words; their texts follow.
void DropQuotesOpeningAmounts(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines);

} // namespace FormLayout
