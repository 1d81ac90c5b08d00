#pragma once
// Words and lines of a page through the recogniser (Tesseract). Recognisers are costly to start,
// so started ones are kept by language set and lent to one analysis at a time; several pages
// may be recognised side by side, each with its own.
#include <functional>
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// The recogniser's language codes for the languages asked for, and warnings for those whose
// data is missing or that are unknown. Never empty: English stands in when nothing is left.
std::vector<std::string> RecognizerLanguages(const std::vector<TObj::CUnicodeString>& languages,
    std::vector<TObj::CUnicodeString>& warnings);

// The folder of the recogniser's language data.
std::string RecognizerDataPath();

struct CRecognizedText {
    std::vector<CAnalysisWord> Words;     // boxes in pixels of the image given
    std::vector<CAnalysisLine> Lines;
};

// Whether `text` holds a letter of Latin, Greek or Cyrillic, a digit, or a currency sign (a "$" or
// "€" standing alone); other marks (©, dashes, quotes) are what specks and rules read as.
bool HasLetterOrDigit(const TObj::CUnicodeString& text);

// How many recognisers the process has started (each loads its language data): those given back
// are kept, as many of a language set as were ever in use at once, and lent again.
int StartedRecognizers();

// Recognises the part `area` (pixels) of an 8-bit or 1-bit image of `resolution` dpi. `progress`
// receives 0..100 and answers false to stop, which raises the silent user exception.
CRecognizedText RecognizeText(PIX* image, int resolution, const TObj::CRect& area, const std::vector<std::string>& languages,
    int recognitionMode, const std::function<bool(int)>& progress);

} // namespace FormLayout
