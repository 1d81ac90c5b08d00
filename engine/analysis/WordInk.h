#pragma once
// What the ink under a word tells of its reading: the gaps between its letter shapes, and the
// marks the ink holds or lacks beside it; and the spaces between the words of a line.
#include <optional>
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "WordShapes.h"

namespace FormLayout {

// The usual space between the words of `line`: the median of the gaps between them; 0 on a line
// too short to have one.
int UsualSpace(std::vector<CAnalysisWord> line);

// A gap half as wide as a line's usual space between words or wider is a space; a narrower one
// lies between two letters of a word.
inline bool SpaceWide(int gap, int usual) { return gap * 2 >= usual; }

bool WordSpaceInside(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, int halves = 5);

// `w` parted at the word space its ink shows inside it (see inkSpaceInside), where the dictionary
// holds no such word run together but holds one of the two parted ("Membercode"), or where a
// capital follows a small letter there ("CustomerID:", which the dictionary takes for a word):
// read out of their page's context, a field's label beside its frame and a bold label's narrow
// word space read run together in the crop as in our reading, where the recogniser alone reads the
// page's spacing. Else, or where its letters are not known, `w` alone. Where the dictionary bears
// the parting out, a gap twice as wide as the next is enough ("Totaldue:", its bold letters' gaps
// uneven); a capital after a small letter alone tells less (a name: "McKenzie").
std::vector<CAnalysisWord> PartedAtInkSpace(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page);

// The mark the ink of `w`, an amount read with a mark between its whole and its two decimals or
// as digits alone ("215", "11,20"), prints before its last two digits: a point, a small shape
// sitting on the digits' baseline (within an eighth of their height), or a comma, taller than
// wide and reaching below it by more; 0 where the ink holds no such shape there alone, or its
// digits are not one shape each. A crop of the row drops a point between digits, or reads it as a
// comma, as often as the analysis did, though its shape on the page is plain.
char16_t DecimalMarkInk(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components);

// Whether the comma ending the word `w` of letters was read off a speck: the one small shape
// after its letters lies wholly under their baseline, apart from it, where print's comma starts
// above it. A shape that starts right at the baseline is a comma's tail whose head a coarse scan
// lost into the line ("Envelopes,").
bool CommaOffASpeck(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components);

// Whether a comma's shape stands right after the word `w` of letters, in the blank before the
// word after it, and no word of `line` reaches it: the word's comma, left out of its reading
// ("paper" where the ink holds "paper,"). A comma is taller than wide and reaches from above its
// letters' baseline to below it; a point or a speck sits on it or lies wholly above or below it,
// and is as often a speck the page took in.
bool CommaLeftOut(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line, const std::vector<CAnalysisComponent>& components);

// Whether the point the word `w` ends with, after a letter or a digit, stands where the ink holds
// no point: past the middle of its last letter shape the ink holds only specks clear of its
// letters' baseline, where a printed point sits ("CS484237." over a speck beside the 7's stem), or
// nothing where the word's box reaches a mark's width beyond that shape ("MEMBERSHIP." over the
// blank after a heading). A point touching the letter before it is one shape with the letter, and
// tells nothing.
bool PointWithoutInk(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components);

// Whether the ink over the words `bare` and `marked`, the one read with marks after it, holds no
// shape past the last of the word's letters where each of them is one shape: the marks stand on
// no ink of ours. A letter touching a mark after it is one shape with it, and tells nothing.
bool MarksOffNoInk(const CAnalysisWord& bare, const CAnalysisWord& marked, const std::vector<CAnalysisComponent>& components);

} // namespace FormLayout
