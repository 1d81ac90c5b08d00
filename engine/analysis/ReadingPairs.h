#pragma once
// Pairing the words of two readings of a page: which words lie on each other, which line a word
// of a whole reading lies over, and how two readings of a place part (only in spaces, a mark
// more, a word more).
#include <numeric>
#include <string>
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "WordShapes.h"

namespace FormLayout {

TObj::CUnicodeString Joined(const std::vector<CAnalysisWord>& words);

// Disjoint sets over indexes, for grouping the words of the two readings that overlap.
struct CSets {
    std::vector<size_t> Parent;
    explicit CSets(size_t n) : Parent(n) { std::iota(Parent.begin(), Parent.end(), size_t(0)); }
    size_t Find(size_t i) { return Parent[i] == i ? i : Parent[i] = Find(Parent[i]); }
    void Join(size_t a, size_t b) { Parent[Find(a)] = Find(b); }
};

// Whether two boxes lie on each other: across more than a third of the narrower one's width.
bool OnEachOther(const TObj::CRect& a, const TObj::CRect& b);

bool SameWord(const CAnalysisWord& a, const CAnalysisWord& b);

// Where `joining` reads words joined by a hyphen ("busiest-months") that `parting` reads apart
// with word spaces, and the ink between those words holds no hyphen (a speck in the word space,
// no wider than tall, read as one), the joined word is parted at its hyphens, each part over the
// other reading's word, so that the two readings are weighed word by word ("months" against
// "munths") and not as a whole against a whole. A compound the page reads elsewhere, or that the
// dictionary holds, keeps its hyphen.
void PartAtSpeckHyphens(std::vector<CAnalysisWord>& joining, const std::vector<CAnalysisWord>& parting,
    const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page);

// The words of a whole reading of the page that lie over each line: over the line's words, or
// else, over none, within its crop (`crops`, one a line) and with their middle in its band, over
// the nearest such line. A word over the words of two lines is neither's. A word that reaches
// into another line's words by less than a quarter of their height lies over none of them: on a
// page of lines set close, the recogniser's box of a word with ascenders grazes the descenders
// of the line above ("tell" under "February").
std::vector<std::vector<CAnalysisWord>> WordsOverLines(const std::vector<CAnalysisWord>& read, const std::vector<TObj::CRect>& crops,
    const std::vector<CAnalysisLine>& lines, const std::vector<std::vector<CAnalysisWord>>& lineWords);

// Whether two readings of a place part only in the spaces between their words ("TOTAL." and
// "TOTAL .", "€ 57.444,40" and "€57.444,40").
bool PartOnlyInSpaces(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs);

// Whether `apart` reads in more words all the letters `together` reads, in their order, and
// more: a word the other's box took in without a letter read for it ("Paid" over the ink of
// "Paid by").
bool ReadsAWordMore(const std::vector<CAnalysisWord>& apart, const std::vector<CAnalysisWord>& together);

// Whether `marked` reads each word of `bare` alike but for the mark `mark` after some of them
// ("paper," for paper), and at least one such.
bool MarkAfterWordRead(const std::vector<CAnalysisWord>& marked, const std::vector<CAnalysisWord>& bare, char16_t mark = u',');

// The word of `marked` that reads as the word of `bare` at the same place but for marks after
// its last letter or digit ("City’" for City, "20]" for 20), the rest of the two reading alike;
// -1 where they part otherwise.
int MarkedWord(const std::vector<CAnalysisWord>& marked, const std::vector<CAnalysisWord>& bare);

// Whether `other` reads each word of `words` too, the marks around them and specks aside.
bool WordsReadBy(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& other);

} // namespace FormLayout
