#pragma once
// Small print read again larger. The recogniser reads best when letters are some 20 to 30 pixels
// high; a page scanned at 200 dpi gives ordinary print half that, and its doubtful words come out
// misread ("Bristal", "Booleng", "93.12.1999"). Reading the whole page larger would cost several
// times the recogniser's time; so only the words it was unsure of and that are small are read
// again, twice as large, all in one call of their own, and a word read again with more
// confidence takes the place of the first reading.
#include <vector>

#include "CTextRecognizer.h"
#include "teppaobj/CRect.h"

namespace FormLayout {

// Reads the doubtful small words of `page` again at twice the size, off `grey` (the page in grey,
// null for a page scanned in black and white) without the rules of `lineMask`, else off `text`
// (1-bit, the page as the recogniser read it), and takes each second reading that is one word
// and surer.
void RereadSmallWords(PIX* text, PIX* grey, PIX* lineMask, int resolution, const std::vector<std::string>& languages, int recognitionMode,
    const std::function<bool(int)>& progress, CRecognizedText& page);

} // namespace FormLayout
