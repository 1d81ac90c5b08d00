#pragma once
// Comb fields: a value printed one character to a box, in a row of boxes of one width. Read as
// the page shows it, the wide room between the characters and what is left of the walls between
// the boxes make the recogniser add marks and letters ("7.2", "B-H", "41") or split the value
// anywhere. The characters of every comb are set side by side at a letter's spacing, read in one
// call of their own, and each read character goes back to its box.
#include <vector>

#include "CTextRecognizer.h"
#include "FormLayout/PageAnalysis.h"
#include "PixHandle.h"
#include "teppaobj/CRect.h"

namespace FormLayout {

struct CCombField {
    TObj::CRect Box;                 // pixels: from the first wall to the last, rule to rule
    std::vector<TObj::CRect> Cells;  // the room inside each box, left to right
};

// Rows of at least three boxes of one width between walls that run from one rule to the next:
// `walls` are upright strokes and rules (pixels). A box is no wider than one and a half times
// its height, as a character's box is; the columns of a table are not combs.
std::vector<CCombField> FindCombFields(const std::vector<TObj::CRect>& walls, int resolution);

// Reads the characters in the boxes of `combs` off `text` (the page as the recogniser reads it,
// rules taken out) and puts them in place of the words `page` read there: one word per run of
// filled boxes. A comb whose read does not give one character per filled box is left as the
// page read it.
void ReadCombFields(PIX* text, const std::vector<CCombField>& combs, int resolution, const std::vector<std::string>& languages,
    int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page);

} // namespace FormLayout
