#pragma once
// Words written on an underline. Taking the rule out leaves the letters that stood on it ragged
// at the bottom (a serif or a foot lay in the rule's rows), and read within their line, beside
// the label, the recogniser then misreads them: "Norwich" reads "Notwich", "Cardiff" "Carditt".
// Read on their own, each in a crop just around it, they read as printed.
#include <vector>

#include "CTextRecognizer.h"
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Indexes into `words` of the words the recogniser is not sure of whose letters stand on one of
// the horizontal `separators` (pixels): the rule lies in the lower half of the word, at most a
// few dots below its letters.
std::vector<size_t> DoubtfulUnderlinedWords(const std::vector<CAnalysisWord>& words,
    const std::vector<CAnalysisSeparator>& separators, int resolution);

// Reads the doubtful underlined words of `page` again off `text` (the page as the recogniser
// read it, rules taken out), each on its own, and takes the second reading of a word when the
// recogniser is surer of it. One recogniser call, none when there is no such word.
void ReadUnderlinedWordsAgain(PIX* text, const std::vector<CAnalysisSeparator>& separators, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page);

} // namespace FormLayout
