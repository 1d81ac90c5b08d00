#pragma once
// Phrases put on the wrong line. Where two columns print lines at nearly one height (an address
// on the left, "Date: 20 October 2026" on the right), and more so on a page scanned askew, the
// recogniser at times makes two lines of them that cross: one holds the left column's line and a
// word of the right one ("Meridian Office Supplies October"), the other the rest of the right one
// ("Date: 20 2026"). The value is then split over two lines and lost. A phrase of a line that
// stands across a column-wide blank from the rest of it, and right beside the words of another
// line at its height, belongs to that line and is moved there.
#include "CTextRecognizer.h"

namespace FormLayout {

// Moves every stray phrase of `page` to the line it continues; lines keep their order, and
// their words run left to right.
void RejoinStrayPhrases(CRecognizedText& page);

// One printed line read as several. Where the page's columns of text line up (an item table
// whose rules were taken out, a caption under a barcode that was taken out), the recogniser reads
// the page as blocks side by side, and the words of one printed line land on lines of different
// blocks, far apart in the reading: a value printed across the blank is lost. Lines on one
// baseline, each the other's nearest, with nothing between them but blank become one, in the
// place of the first of them in the reading, its words left to right; a frame's side
// (`frameSides`) between them keeps them apart, as a form's boxes part their phrases.
void JoinLinesOfOneBaseline(CRecognizedText& page, const std::vector<TObj::CRect>& frameSides);

// An amount's decimals put on a line of their own. In a column of amounts printed in a
// monospaced font the points lie one under another, and once the page is straightened the
// recogniser takes the blank column they leave for a gap between two columns: "102.96" is read
// "102" on its line and "96" (or ".96") on a line of the column after. Decimals (one to three
// digits, alone or after their point) right after a number of another line at its height join
// it again, with the point or comma whose ink lies between them (`components`) when neither
// read it. They join before stray
// phrases move (RejoinStrayPhrases): decimals right beside their whole of another line are such
// a phrase, and moved onto the whole's line they no longer join it ("RM23." "46").
// A code read apart at its hyphen within its line, the hyphen's blank taken for a word space,
// joins again: "INV-" and "3572445", or "INV" and "-3609371", no more than half their height
// apart, digits after the hyphen; or "INV", "-" and "3633865", the hyphen read alone and one
// (see IsHyphenBetweenWords).
void RejoinSplitNumbers(CRecognizedText& page, const std::vector<CAnalysisComponent>& components);

// Whether `mark`, a word read as a hyphen alone, is one printed between `before` and `after`,
// the words either side of it on its line, rather than a speck read as a mark: a short stroke,
// wider than tall and no wider than their letters are tall, at the middle height of their
// letters, no more than half a letter's height from either. The recogniser reads a code's hyphen
// in a monospaced font as a word of its own, the blank of the hyphen's cell either side taken
// for word spaces.
bool IsHyphenBetweenWords(const CAnalysisWord& before, const CAnalysisWord& mark, const CAnalysisWord& after);

} // namespace FormLayout
