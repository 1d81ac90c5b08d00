#pragma once
// Words read again, each in a crop of its own, all crops on one small sheet in one recogniser
// call. Reading the page as a whole, the recogniser at times garbles words where its lines go
// wrong; read apart from the rest, they read as printed.
//
// Swallowed letters: a line that runs across columns is read as one, over the wide blank between
// them, and the first letters after the blank come out garbled: a round capital and the digit
// after it read as one "1" ("C14912" read "14912"), with little confidence, and the word covers
// more letter shapes than it reads letters. Such a word is read again with its own phrase of the
// line (the words up to the next wide blank either side), and so is a word of such a line that
// the recogniser is far from sure of ("13" read "ws").
//
// Tangled lines: where a line of one column lies half a line lower than a line of the next, the
// recogniser may make one line of the tops of the one and the other: the ink of a word is read
// twice, on two lines ("Date:" and "ate"), or a word is split between them ("10.02.202" and "6").
// Words of two lines that overlap or touch are read again together.
#include <vector>

#include "CTextRecognizer.h"
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Whether `word`, read with little confidence, covers more letter shapes of `components` (text
// shapes at least two fifths of its height tall) than it reads letters.
bool HasSwallowedLetter(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components);

// Groups of words (indexes into `words`) of different lines whose boxes overlap or touch, side
// by side at one height: the ink of one word read twice, or one word split over two lines.
std::vector<std::vector<size_t>> TangledWords(const std::vector<CAnalysisWord>& words);

// The words read in each of `crops` (pixels of `text`), in the page's frame: the crops are set
// one under another on one sheet, with a blank around each as tall as the crop, and read in one
// call.
std::vector<std::vector<CAnalysisWord>> ReadCrops(PIX* text, const std::vector<TObj::CRect>& crops, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress);

// Reads again, off `text` (the page as the recogniser read it), the words of `page` with a
// swallowed letter and the doubtful words of lines across columns, each in its own phrase, and
// the groups of tangled words. A word with a
// swallowed letter, or a doubtful one on a line across columns, takes the second read when that
// is surer, not doubtful, and reads as many letters as it covers; a group of tangled words gives way to what the second read finds in it. Costs no call
// when no word is garbled so.
void ReadGarbledWordsAgain(PIX* text, const std::vector<CAnalysisComponent>& components, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page);

} // namespace FormLayout
