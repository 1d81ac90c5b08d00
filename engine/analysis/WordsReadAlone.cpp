#include "WordsReadAlone.h"

#include <algorithm>

#include "AnalysisCancel.h"
#include "Median.h"
#include "PixHandle.h"
#include "WordsReadAgain.h"

namespace FormLayout {

namespace {

// Below this confidence a word on a rule is read again, and a second reading is taken only from
// here up: read alone, a word loses its neighbours' help, and a garbled second reading of one
// ("leeds" read "Teeds") can still be surer than the first.
constexpr int SureWord = 90;
// Below this one a word holding specks is: one the recogniser is far from sure of. Noise leaves
// specks in many words it reads well enough; a lone digit that took in a speck of its table's
// blank came out as two letters or digits it was unsure of ("12" for 1, at 25).
constexpr int DoubtfulWord = 40;

// The median height of the letters and digits of `word`, which a speck glued into one of them
// does not move; its box's height when it has no letters.
int letterHeight(const CAnalysisWord& word)
{
    std::vector<int> heights;
    for (const CAnalysisLetter& l : word.Letters)
        if (HasLetterOrDigit(l.Text))
            heights.push_back(l.Box.Height());
    return MedianOf(std::move(heights), word.Box.Height());
}

} // namespace

bool StandsOnRule(const CAnalysisWord& word, const TObj::CRect& rule, int slack)
{
    // A speck the word took in below its letters moves its box's bottom, not its letters'.
    std::vector<int> bottoms;
    for (const CAnalysisLetter& l : word.Letters)
        bottoms.push_back(l.Box.bottom);
    const int bottom = std::min(word.Box.bottom, MedianOf(std::move(bottoms), word.Box.bottom));
    const int middle = (word.Box.top + bottom) / 2;
    const int across = std::min(word.Box.right, rule.right) - std::max(word.Box.left, rule.left);
    // The rule's box grows with what is left of the skew; its middle rows hold the rule.
    const int row = (rule.top + rule.bottom) / 2;
    return across * 2 >= word.Box.Width() && row > middle && row <= bottom + slack;
}

std::vector<size_t> DoubtfulUnderlinedWords(const std::vector<CAnalysisWord>& words,
    const std::vector<CAnalysisSeparator>& separators, int resolution)
{
    std::vector<size_t> result;
    const int slack = std::max(2, DotsToPixels(6, resolution));
    for (size_t w = 0; w < words.size(); w++)
        if (words[w].Confidence < SureWord && !words[w].Letters.empty()
            && std::any_of(separators.begin(), separators.end(),
                [&](const CAnalysisSeparator& s) { return !s.Vertical && StandsOnRule(words[w], s.Box, slack); }))
            result.push_back(w);
    return result;
}

std::vector<TObj::CRect> SpecksInWord(PIX* text, const CAnalysisWord& word)
{
    std::vector<TObj::CRect> specks;
    const TObj::CRect area = word.Box & TObj::CRect(0, 0, pixGetWidth(text), pixGetHeight(text));
    if (area.IsRectEmpty())
        return specks;
    const CPix part = ClipOf(text, area);
    if (!part)
        return specks;
    CBoxa boxes(pixConnComp(part.get(), nullptr, 8));
    if (!boxes)
        return specks;
    const int height = letterHeight(word), apart = std::max(2, height / 4);
    std::vector<TObj::CRect> letters, small;
    for (int i = 0; i < boxaGetCount(boxes.get()); i++) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        const TObj::CRect r(area.left + x, area.top + y, area.left + x + w, area.top + y + h);
        if (h * 5 >= height * 2)
            letters.push_back(r);
        else if (w * 6 <= height && h * 6 <= height)
            small.push_back(r);
    }
    for (const TObj::CRect& s : small) {
        const bool nearLetter = std::any_of(letters.begin(), letters.end(), [&](const TObj::CRect& l) {
            return std::max({l.left - s.right, s.left - l.right, l.top - s.bottom, s.top - l.bottom}) <= apart;
        });
        if (!nearLetter)
            specks.push_back(s);
    }
    return specks;
}

void ReadWordsAloneAgain(PIX* text, const std::vector<CAnalysisSeparator>& separators, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page)
{
    std::vector<size_t> alone = DoubtfulUnderlinedWords(page.Words, separators, resolution);
    std::vector<TObj::CRect> specks;
    for (size_t w = 0; w < page.Words.size(); w++) {
        if (page.Words[w].Confidence >= DoubtfulWord || page.Words[w].Letters.empty()
            || std::find(alone.begin(), alone.end(), w) != alone.end())
            continue;
        const std::vector<TObj::CRect> in = SpecksInWord(text, page.Words[w]);
        if (in.empty())
            continue;
        alone.push_back(w);
        specks.insert(specks.end(), in.begin(), in.end());
    }
    if (alone.empty())
        return;
    CheckAnalysisCancel();
    CPix wiped;
    if (!specks.empty()) {
        wiped = CPix(Checked(pixCopy(nullptr, text)));
        for (const TObj::CRect& s : specks)
            pixRasterop(wiped.get(), s.left, s.top, s.Width(), s.Height(), PIX_CLR, nullptr, 0, 0);
    }
    // Just around the word: its neighbours on the line, cut at the crop's edge, would be read
    // into it.
    const TObj::CRect pageRect(0, 0, pixGetWidth(text), pixGetHeight(text));
    std::vector<TObj::CRect> crops;
    for (size_t w : alone) {
        TObj::CRect crop = page.Words[w].Box;
        crop.InflateRect(std::max(2, crop.Height() / 8), crop.Height() / 4);
        crops.push_back(crop & pageRect);
    }
    // Each crop is read as one block: looking for columns, the recogniser takes a lone digit or a
    // short word alone in its crop for noise and reads nothing there.
    const std::vector<std::vector<CAnalysisWord>> read =
        ReadCrops(wiped ? wiped.get() : text, crops, resolution, languages, recognitionMode, progress, 1.0, TLineLayout::Rows);
    for (size_t j = 0; j < alone.size(); j++) {
        CAnalysisWord& old = page.Words[alone[j]];
        if (read[j].size() != 1 || read[j].front().Confidence <= old.Confidence || read[j].front().Confidence < SureWord)
            continue;
        const int line = old.Line;
        old = read[j].front();
        old.Line = line;
    }
}

} // namespace FormLayout
