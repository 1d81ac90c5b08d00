#pragma once
// Words with a swallowed letter. The recogniser reads a line that runs across columns as one,
// over the wide blank between them, and the first letters after such a blank come out garbled:
// a round capital and the digit after it read as one "1" ("C14912" read "14912"), with little
// confidence, and the word covers more letter shapes than it reads letters. Such words are read again with only
// their own phrase of the line (the words up to the next wide blank either side), all of them
// on one small sheet in one call; a word read again with more confidence takes the new read.
#include <vector>

#include "CTextRecognizer.h"
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Whether `word`, read with little confidence, covers more letter shapes of `components` (text
// shapes at least two fifths of its height tall) than it reads letters.
bool HasSwallowedLetter(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components);

// Reads again, off `text` (the page as the recogniser read it), the words of `page` with a
// swallowed letter, each in its own phrase, and puts in what the second read gives with more
// confidence. Costs no call when no word has a swallowed letter.
void ReadAgainSwallowedLetters(PIX* text, const std::vector<CAnalysisComponent>& components, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page);

} // namespace FormLayout
