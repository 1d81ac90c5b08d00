#pragma once
// Specks glued to words, and letters read where the page holds none. The recogniser takes a speck of dust just before or after a word into
// the box of its first or last letter, and the word's box grows by the blank between them.
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"
#include "PixHandle.h"

namespace FormLayout {

// Whether `shape` is a speck beside a letter of a word `height` tall: much smaller than any
// letter or mark of such a word.
bool IsSpeckBeside(const TObj::CRect& shape, int height);

// Whether `mark`, a letter of a word `height` tall that is no letter or digit, is made of
// nothing but specks of `components` (or of no shape at all): the recogniser reads a speck near
// a word as a dash, a tilde or a quote. Points, commas, colons and semicolons are speck-sized
// by nature and never count as such.
bool IsMarkOfSpecks(const CAnalysisLetter& mark, int height, const std::vector<CAnalysisComponent>& components);

// The first and last letters of `words` give up the specks of `components` that lie apart from
// their letter shapes, on the word's outer side; the words' boxes shrink with them.
void TrimSpecksBesideWords(std::vector<CAnalysisWord>& words, const std::vector<CAnalysisComponent>& components);

// `words` with those that hold a mark made of specks (see IsMarkOfSpecks) between two letters,
// in the blank of a word space, split there and the mark gone: a speck in the space between a
// day and its month is read as a degree sign that joins them ("19°March").
std::vector<CAnalysisWord> SplitAtSpeckMarks(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisComponent>& components);

// The word of letters `first` up to (not including) `end` of `word`, on its line, with their
// text and a box across them.
CAnalysisWord WordOfLetters(const CAnalysisWord& word, size_t first, size_t end);

// Whether `box` of `binary` holds at least a speck (`speck` x `speck` pixels) of ink.
bool HasInk(PIX* binary, const TObj::CRect& box, int speck);

// The ink the recogniser sees where it reads `grey`, a page in grey, rather than our `binary`
// page: faded print, or a letter beside the shadow at a receipt's edge, can be lost to the
// binarisation and yet plain in the grey. Every pixel clearly darker than the paper around it
// (within `reach` pixels) is ink, save for shapes no larger than a `speck` (as on `binary`), and
// so is all the ink of `binary`.
CPix InkSeenInGrey(PIX* grey, PIX* binary, int speck, int reach);

// The recogniser at times reads into a word letters that the page does not hold: marks and
// letters on the blank or the speck beside it. Its letters tell: at either end, letters with no
// ink of their own go, and so do marks made of specks alone, marks lying over their neighbour
// letter, marks of no width and small marks standing apart from the rest; where `components`
// are the shapes of the very ink the recogniser read (`shapesOfItsInk`: a black-and-white page's,
// on which every printed point makes a shape), so do points beside the letters whose ink makes
// none. A word with nothing
// of this stays as read; one with nothing else goes. `text` is the ink of the page the
// recogniser read, `speck` the side of a speck in pixels, `specks` (if given) the specks taken off
// `text`. In words under CoarseLetters pixels high, a point, comma or colon with ink in either
// stays.
inline constexpr int CoarseLetters = 16;
std::vector<CAnalysisWord> WithoutStrayLetters(const CAnalysisWord& word, PIX* text, int speck,
    const std::vector<CAnalysisComponent>& components, PIX* specks = nullptr, bool shapesOfItsInk = false);

} // namespace FormLayout
