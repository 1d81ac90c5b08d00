#include "NoiseBesideWords.h"

#include <algorithm>

#include "CTextRecognizer.h"

namespace FormLayout {

bool IsSpeckBeside(const TObj::CRect& shape, int height)
{
    return shape.Width() * 6 <= height && shape.Height() * 6 <= height;
}

bool IsMarkOfSpecks(const CAnalysisLetter& mark, int height, const std::vector<CAnalysisComponent>& components)
{
    if (HasLetterOrDigit(mark.Text) || mark.Text.Str().find_first_of(u".,:;") != std::u16string::npos)
        return false;
    // The mark's own shapes are those whose middle lies across it: a neighbour letter's shape
    // that its box reaches over is not.
    for (const CAnalysisComponent& c : components) {
        TObj::CRect overlap;
        const int middle = (c.Box.left + c.Box.right) / 2;
        if (c.Class != IOC_Picture && overlap.IntersectRect(c.Box, mark.Box) && middle >= mark.Box.left && middle < mark.Box.right
            && !IsSpeckBeside(c.Box, height))
            return false;
    }
    return true;
}

void TrimSpecksBesideWords(std::vector<CAnalysisWord>& words, const std::vector<CAnalysisComponent>& components)
{
    for (CAnalysisWord& word : words) {
        if (word.Letters.empty())
            continue;
        const int height = word.Box.Height(), gap = std::max(1, height / 10);
        bool trimmed = false;
        for (const bool first : {true, false}) {
            CAnalysisLetter& letter = first ? word.Letters.front() : word.Letters.back();
            if (!HasLetterOrDigit(letter.Text))
                continue;
            // How far out the letter's own shapes reach; a speck lies a gap beyond them.
            std::vector<TObj::CRect> shapes;
            int letterEdge = first ? letter.Box.right : letter.Box.left;
            bool hasLetterShape = false;
            for (const CAnalysisComponent& c : components) {
                TObj::CRect overlap;
                if (c.Class == IOC_Picture || !overlap.IntersectRect(c.Box, letter.Box))
                    continue;
                shapes.push_back(c.Box);
                if (!IsSpeckBeside(c.Box, height)) {
                    hasLetterShape = true;
                    letterEdge = first ? std::min(letterEdge, c.Box.left) : std::max(letterEdge, c.Box.right);
                }
            }
            if (!hasLetterShape)
                continue;
            // Outward from the letter's shapes, the ink that is not a speck apart from them.
            int edge = letterEdge;
            bool speck = false;
            for (const TObj::CRect& s : shapes) {
                const bool apart = IsSpeckBeside(s, height) && (first ? s.right + gap <= letterEdge : s.left >= letterEdge + gap);
                speck = speck || apart;
                if (!apart)
                    edge = first ? std::min(edge, s.left) : std::max(edge, s.right);
            }
            if (!speck)
                continue;
            if (first && edge > letter.Box.left) {
                letter.Box.left = std::min(edge, letter.Box.right - 1);
                trimmed = true;
            } else if (!first && edge < letter.Box.right) {
                letter.Box.right = std::max(edge, letter.Box.left + 1);
                trimmed = true;
            }
        }
        if (!trimmed)
            continue;
        word.Box.left = word.Letters.front().Box.left;
        word.Box.right = word.Letters.front().Box.right;
        for (const CAnalysisLetter& l : word.Letters) {
            word.Box.left = std::min(word.Box.left, l.Box.left);
            word.Box.right = std::max(word.Box.right, l.Box.right);
        }
    }
}

std::vector<CAnalysisWord> SplitAtSpeckMarks(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisComponent>& components)
{
    std::vector<CAnalysisWord> split;
    for (const CAnalysisWord& word : words) {
        const int height = word.Box.Height();
        size_t start = 0;
        for (size_t k = 1; k + 1 < word.Letters.size(); k++) {
            const CAnalysisLetter& mark = word.Letters[k];
            // Dashes join the parts of codes and dates, and a thin one is as small as a speck.
            const bool dash = mark.Text.Str().find_first_of(u"-\u2010\u2011\u2012\u2013\u2014_~/") != std::u16string::npos;
            if (dash || word.Letters[k + 1].Box.left - word.Letters[k - 1].Box.right < std::max(1, height / 4)
                || !IsMarkOfSpecks(mark, height, components))
                continue;
            if (k > start)
                split.push_back(WordOfLetters(word, start, k));
            start = k + 1;
        }
        split.push_back(start == 0 ? word : WordOfLetters(word, start, word.Letters.size()));
    }
    return split;
}

CAnalysisWord WordOfLetters(const CAnalysisWord& word, size_t first, size_t end)
{
    CAnalysisWord part = word;
    part.Letters.assign(word.Letters.begin() + static_cast<std::ptrdiff_t>(first), word.Letters.begin() + static_cast<std::ptrdiff_t>(end));
    part.Text = {};
    for (const CAnalysisLetter& l : part.Letters)
        part.Text = part.Text + l.Text;
    part.Box.left = part.Letters.front().Box.left;
    part.Box.right = part.Letters.front().Box.right;
    for (const CAnalysisLetter& l : part.Letters) {
        part.Box.left = std::min(part.Box.left, l.Box.left);
        part.Box.right = std::max(part.Box.right, l.Box.right);
    }
    return part;
}

} // namespace FormLayout
