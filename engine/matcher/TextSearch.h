#pragma once
// Fuzzy search of a fixed text among the words of a page, tolerant of what recognition gets
// wrong: letters it confuses (O and 0, l and 1, S and 5 …) cost half an error, a space it adds
// or drops costs a third of one, and case is ignored unless asked for. Also the runs of
// neighbouring words that the value recognisers read.
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "CPageContent.h"

namespace MorvathStudio::Matching {

struct CTextSearchOptions {
    std::u16string Text;
    bool MatchCase = false;
    bool WholeWords = true;
    bool HasMaxErrorCount = false;
    int MaxErrorCount = 0;
    double MaxErrorPart = 0.2;
    int MaxGapInLine = 90;           // dots; 0 or less: no limit
    bool MultilineAllowed = false;
    double LineBreakPenalty = 0.1;
    bool WordOmissionAllowed = false;
    double WordOmissionPenalty = 0.1;
};

// Words found together: their indices, their bounding box, the text read there.
struct CWordRun {
    std::vector<int> Words;
    TObj::CRect Box;
    std::u16string Text;
    int LineCount = 1;
};

struct CTextMatch {
    CWordRun Run;
    double Errors = 0;               // weighted edit operations
    double Quality = 0;              // 0..1
};

// The cost of turning `a` into `b` when both are already folded as the options say.
double SubstitutionCost(char16_t a, char16_t b);
// Weighted edit distance of two texts (whole against whole).
double EditDistance(std::u16string_view a, std::u16string_view b);
// Folds case (unless `matchCase`) and collapses runs of white space to one space.
std::u16string FoldText(std::u16string_view text, bool matchCase);

// Where `options.Text` stands on the page, best first; `accept` filters by position (the
// search area). Overlapping finds keep only the best.
std::vector<CTextMatch> FindText(const CPageContent& page, const CTextSearchOptions& options,
    const std::function<bool(const TObj::CRect&)>& accept);

// Calls `visit` for every run of 1..maxWords consecutive words of a line whose gaps stay
// within `maxGap` (0 or less: no limit) and whose box `accept` takes.
// The word next to `run` on its line into which the run's number goes on: before it, a word
// ending in a digit (or in a group mark after one) when the run starts with a digit or a mark;
// after it, a word starting with a digit or a mark when the run ends with a digit. Either stands
// within a word space. The recogniser splits "31,666.27" so at times. -1 when there is none.
int NumberGoesOn(const CPageContent& page, const CWordRun& run);

// The text of `run` with its words told apart by the gaps between its letters instead of the
// recogniser's spaces: a gap of at least `minSpace` dots is a space, a narrower one none. A word
// whose letters are not known counts as one letter. Gives the text and its number of words.
std::pair<std::u16string, int> SpacedByGaps(const CPageContent& page, const CWordRun& run, int minSpace);

void ForEachWordRun(const CPageContent& page, int maxWords, int maxGap,
    const std::function<bool(const TObj::CRect&)>& accept, const std::function<void(const CWordRun&)>& visit);

// Calls `visit` with every part of the run's text (its words joined by spaces) that begins in its
// first word and ends in its last, with the place of its first and last character: a value
// printed glued to its label ("n\u00b0562044387") is read from a part of a word.
void ForEachPartOfRun(const CPageContent& page, const CWordRun& run,
    const std::function<void(std::u16string_view part, int first, int last)>& visit);
// The box of characters first..last of the run's text: whole words between, a word cut at either
// end by the boxes of its letters kept (when known), else by their share of its width.
TObj::CRect PartOfRunBox(const CPageContent& page, const CWordRun& run, int first, int last);

// Keeps the best of runs that share words: `runs` sorted best first is thinned in place.
template <class T, class GetRun>
void KeepDisjoint(std::vector<T>& items, GetRun run)
{
    std::vector<T> kept;
    std::unordered_set<int> used;
    for (auto& item : items) {
        bool clash = false;
        for (int w : run(item).Words)
            clash = clash || used.count(w);
        if (clash)
            continue;
        used.insert(run(item).Words.begin(), run(item).Words.end());
        kept.push_back(std::move(item));
    }
    items = std::move(kept);
}

} // namespace MorvathStudio::Matching
