#pragma once
// Numbers in small print read again larger. On a page scanned below 300 dpi the strokes of
// digits are a pixel or two wide, and the recogniser, reading the page as a whole, takes one
// digit for another now and then ("23.12.1999" read "93.12.1999", "BK-52246" read "BK-82246",
// "6432" read "643?"), and is then less sure of the word than of the numbers around it. Such
// doubtful numbers are read again, each cut out with a margin, on one sheet that the recogniser
// sees enlarged as if printed at a finer resolution, in one extra call. The second reading takes
// the word's place only where the recogniser is surer of it. Pages of 300 dpi and more, and pages
// without doubtful numbers, cost nothing.
#include <functional>
#include <string>
#include <vector>

#include "CTextRecognizer.h"

namespace FormLayout {

// How many times larger numbers of a page of `resolution` dpi are read again; 1 (not read
// again) where the page is fine enough.
double SmallPrintEnlargement(int resolution);

// Whether `word` is mostly digits (a number, date, amount, phone number or code with a prefix)
// that the recogniser is not sure of.
bool IsDoubtfulNumber(const CAnalysisWord& word);

// Reads again, off `text` (the page as the recogniser read it) enlarged, the doubtful numbers of
// `page`, and puts a second reading in a word's place where it is surer and reads no letter or
// digit fewer and none of its digits as another, or else is all but certain.
void ReadSmallNumbersLarger(PIX* text, int resolution, const std::vector<std::string>& languages, int recognitionMode,
    const std::function<bool(int)>& progress, CRecognizedText& page);

} // namespace FormLayout
