#pragma once
// A date printed faint, read letter by letter over several readings. On worn thermal paper the
// thin strokes of a date's separators fade first, and each reading of the place loses a different
// one: the analysis reads "2703/2018", a crop "27/032018", the page whole "21/03/2018". No reading
// holds the date, but together they do: where the readings agree in their digits, a separator
// that any of them saw was printed.
#include <optional>
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Where `kept`, the words a place keeps, reads as a date of six or eight digits that lost a
// separator (or parts its digits where no date does), the date that `readings` of its line (each
// one reading's words, the one `kept` came from among them) make together: each digit as more
// than half of the readings that read as many digits there read it, a separator wherever any of
// them read one. None where the digits find no such majority, or where the result is no day,
// month and year. The word spans `kept`'s words, with their surest confidence.
std::optional<CAnalysisWord> DateReadLetterByLetter(const std::vector<CAnalysisWord>& kept,
    const std::vector<std::vector<CAnalysisWord>>& readings);

} // namespace FormLayout
