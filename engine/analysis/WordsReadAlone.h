#pragma once
// Words read again on their own, each in a crop just around it, all in one recogniser call, and
// taken when the recogniser is surer of them. Read within their line, beside the label, some
// words come out as other letters:
// - Words written on an underline. Taking the rule out leaves the letters that stood on it
//   ragged at the bottom (a serif or a foot lay in the rule's rows): "Norwich" read "Notwich",
//   "Cardiff" "Carditt".
// - Words with specks of dust glued to them. A speck beside or over a word, apart from its
//   letters, is read into it, as a mark or into a letter's box, and the letter reads as another
//   ("-Brik" for "Erik", the speck over the E making it a B). Such words are read with the
//   specks wiped.
#include <vector>

#include "CTextRecognizer.h"
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Words without letters (a comb's characters, read box by box) are never read again.

// Whether the horizontal rule `rule` (pixels) runs under the letters of `word`: it lies in the
// lower half of the word, at most `slack` pixels below its letters, under half its width or more.
bool StandsOnRule(const CAnalysisWord& word, const TObj::CRect& rule, int slack);

// Indexes into `words` of the words the recogniser is not sure of whose letters stand on one of
// the horizontal `separators` (pixels): the rule lies in the lower half of the word, at most a
// few dots below its letters.
std::vector<size_t> DoubtfulUnderlinedWords(const std::vector<CAnalysisWord>& words,
    const std::vector<CAnalysisSeparator>& separators, int resolution);

// The specks of `text` inside the box of `word`: shapes much smaller than its letters that lie
// apart from every letter shape (an i's dot, a point or a comma lies close to one).
std::vector<TObj::CRect> SpecksInWord(PIX* text, const CAnalysisWord& word);

// Reads again off `text` (the page as the recogniser read it, rules taken out) the doubtful
// underlined words of `page` and the words it is far from sure of that hold specks, each on its
// own and the specks wiped, and takes the second reading of a word when the recogniser is surer
// of it, and sure. One recogniser call, none when there is no such word.
void ReadWordsAloneAgain(PIX* text, const std::vector<CAnalysisSeparator>& separators, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page);

} // namespace FormLayout
