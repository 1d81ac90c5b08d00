#pragma once
// Words and lines of a page through the recogniser (Tesseract). Recognisers are costly to start,
// so started ones are kept by language set and lent to one analysis at a time; several pages
// may be recognised side by side, each with its own.
#include <functional>
#include <map>
#include <string>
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

// How many letters and digits (as HasLetterOrDigit counts them) `text` reads: how many
// letter-sized shapes a word should cover.
int LetterCount(const TObj::CUnicodeString& text);

// The recogniser's own dictionary of the languages a page is read in: whether a word is one of
// theirs, as written ("TOTAL", "Total" and "total" alike) or with punctuation around it. Each word
// is looked up once; a lookup borrows an idle recogniser of one language, which holds the list.
class CRecognizerDictionary {
public:
    explicit CRecognizerDictionary(std::vector<std::string> languages) : m_languages(std::move(languages)) {}
    bool Holds(const TObj::CUnicodeString& word) const;

private:
    std::vector<std::string> m_languages;
    mutable std::map<std::u16string, bool> m_known;
};

// How many recognisers the process has started (each loads its language data): those given back
// are kept, as many of a language set as were ever in use at once, and lent again.
int StartedRecognizers();

// How the recogniser finds the lines of a part: looking for columns and blocks of text
// (`Columns`), as one column of blocks (`OneColumn`), or as one block whose lines run across
// the whole part (`Rows`).
enum class TLineLayout { Columns, OneColumn, Rows };

// Recognises the part `area` (pixels) of an 8-bit or 1-bit image of `resolution` dpi. `progress`
// receives 0..100 and answers false to stop, which raises the silent user exception. With
// `enlarge` above 1 the recogniser reads the part that much larger, in grey; the boxes come back
// in the image's pixels. With `enlargedAlready`, `image` is the page already made `enlarge` times
// larger, while `area`, `resolution` and the boxes that come back stay in the page's pixels.
CRecognizedText RecognizeText(PIX* image, int resolution, const TObj::CRect& area, const std::vector<std::string>& languages,
    int recognitionMode, const std::function<bool(int)>& progress, double enlarge = 1.0,
    TLineLayout layout = TLineLayout::Columns, bool enlargedAlready = false);

// Whether the recogniser read text side by side as lines of their own: two lines of letters or
// digits at the same height, apart from each other. In a part read as one column, that is a
// column of amounts (or a number at a line's end) read apart from the lines it belongs to.
bool LinesReadSideBySide(const std::vector<CAnalysisLine>& lines);

// Whether the recogniser made a line of something that runs down most of a part `height` tall:
// no printed line does; a band it saw down the page (a shadow along a strip's side) does, and the
// print it took into the band is lost.
bool ALineRunsDownThePage(const std::vector<CAnalysisLine>& lines, int height);

} // namespace FormLayout
