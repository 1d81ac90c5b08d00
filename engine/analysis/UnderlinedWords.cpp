#include "UnderlinedWords.h"

#include <algorithm>

#include "AnalysisCancel.h"
#include "WordsReadAgain.h"

namespace FormLayout {

namespace {

// Below this confidence a word on a rule is read again.
constexpr int SureWord = 90;

// Whether one of the horizontal `separators` runs under the letters of `word`.
bool standsOnRule(const CAnalysisWord& word, const std::vector<CAnalysisSeparator>& separators, int slack)
{
    // A speck the word took in below its letters moves its box's bottom, not its letters'.
    std::vector<int> bottoms;
    for (const CAnalysisLetter& l : word.Letters)
        bottoms.push_back(l.Box.bottom);
    std::nth_element(bottoms.begin(), bottoms.begin() + static_cast<std::ptrdiff_t>(bottoms.size() / 2), bottoms.end());
    const int bottom = bottoms.empty() ? word.Box.bottom : std::min(word.Box.bottom, bottoms[bottoms.size() / 2]);
    const int middle = (word.Box.top + bottom) / 2;
    return std::any_of(separators.begin(), separators.end(), [&](const CAnalysisSeparator& s) {
        const int across = std::min(word.Box.right, s.Box.right) - std::max(word.Box.left, s.Box.left);
        // The rule's box grows with what is left of the skew; its middle rows hold the rule.
        const int rule = (s.Box.top + s.Box.bottom) / 2;
        return !s.Vertical && across * 2 >= word.Box.Width() && rule > middle && rule <= bottom + slack;
    });
}

} // namespace

std::vector<size_t> DoubtfulUnderlinedWords(const std::vector<CAnalysisWord>& words,
    const std::vector<CAnalysisSeparator>& separators, int resolution)
{
    std::vector<size_t> result;
    const int slack = std::max(2, DotsToPixels(6, resolution));
    for (size_t w = 0; w < words.size(); w++)
        if (words[w].Confidence < SureWord && standsOnRule(words[w], separators, slack))
            result.push_back(w);
    return result;
}

void ReadUnderlinedWordsAgain(PIX* text, const std::vector<CAnalysisSeparator>& separators, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page)
{
    const std::vector<size_t> doubtful = DoubtfulUnderlinedWords(page.Words, separators, resolution);
    if (doubtful.empty())
        return;
    CheckAnalysisCancel();
    // Just around the word: its neighbours on the line, cut at the crop's edge, would be read
    // into it.
    const TObj::CRect pageRect(0, 0, pixGetWidth(text), pixGetHeight(text));
    std::vector<TObj::CRect> crops;
    for (size_t w : doubtful) {
        TObj::CRect crop = page.Words[w].Box;
        crop.InflateRect(std::max(2, crop.Height() / 8), crop.Height() / 4);
        crops.push_back(crop & pageRect);
    }
    const std::vector<std::vector<CAnalysisWord>> read = ReadCrops(text, crops, resolution, languages, recognitionMode, progress);
    for (size_t j = 0; j < doubtful.size(); j++) {
        CAnalysisWord& old = page.Words[doubtful[j]];
        if (read[j].size() != 1 || read[j].front().Confidence <= old.Confidence)
            continue;
        const int line = old.Line;
        old = read[j].front();
        old.Line = line;
    }
}

} // namespace FormLayout
