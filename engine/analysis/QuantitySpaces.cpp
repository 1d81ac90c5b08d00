#include "QuantitySpaces.h"

#include <algorithm>

namespace FormLayout {

namespace {

// Digits, then a times sign: "2x", "12X".
bool quantityWithTimes(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    return s.size() >= 2 && s.size() <= 4 && (s.back() == u'x' || s.back() == u'X')
        && std::all_of(s.begin(), s.end() - 1, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The letter shapes of `components` whose middle `box` holds, left to right.
std::vector<TObj::CRect> shapesIn(const TObj::CRect& box, const std::vector<CAnalysisComponent>& components)
{
    std::vector<TObj::CRect> shapes;
    for (const CAnalysisComponent& c : components)
        if (c.Class == IOC_Text && box.PtInRect(c.Box.CenterPoint()))
            shapes.push_back(c.Box);
    std::sort(shapes.begin(), shapes.end(), [](const TObj::CRect& a, const TObj::CRect& b) { return a.left < b.left; });
    return shapes;
}

// `word` from `left` up to `right` (page pixels), with the letters whose middle lies there.
CAnalysisWord partOf(const CAnalysisWord& word, const TObj::CUnicodeString& text, int left, int right)
{
    CAnalysisWord part = word;
    part.Text = text;
    part.Box.left = left;
    part.Box.right = right;
    std::erase_if(part.Letters, [&](const CAnalysisLetter& l) {
        const int middle = (l.Box.left + l.Box.right) / 2;
        return middle < left || middle >= right;
    });
    return part;
}

} // namespace

bool TimesStandsApart(const std::vector<TObj::CRect>& shapes, int nextLeft)
{
    if (shapes.size() < 2)
        return false;
    const TObj::CRect& times = shapes.back();
    int digitsRight = shapes.front().right, height = 0;
    for (size_t i = 0; i + 1 < shapes.size(); i++) {
        digitsRight = std::max(digitsRight, shapes[i].right);
        height = std::max(height, shapes[i].Height());
    }
    const int blank = times.left - digitsRight, toNext = nextLeft - times.right;
    return toNext > 0 && 2 * blank >= toNext && 4 * blank >= height;
}

char16_t TimesSign(const std::vector<TObj::CRect>& shapes)
{
    int height = 0;
    for (size_t i = 0; i + 1 < shapes.size(); i++)
        height = std::max(height, shapes[i].Height());
    // A small letter stands well under the digits' height; a capital as tall as they.
    return 10 * shapes.back().Height() < 9 * height ? u'x' : u'X';
}

void PartQuantitiesFromTheirTimes(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisComponent>& components)
{
    std::vector<CAnalysisWord> parted;
    for (size_t l = 0; l < lines.size(); l++) {
        CAnalysisLine& line = lines[l];
        const int first = static_cast<int>(parted.size());
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++) {
            const CAnalysisWord& word = words[static_cast<size_t>(i)];
            const bool followed = i + 1 < line.FirstWord + line.WordCount && i + 1 < static_cast<int>(words.size());
            const size_t characters = word.Text.Str().size();
            std::vector<TObj::CRect> shapes;
            if (followed && quantityWithTimes(word.Text)) {
                shapes = shapesIn(word.Box, components);
                // Faint print loses a letter's shape to our black and white: the recogniser's boxes
                // of the letters it read there stand in.
                if (shapes.size() != characters && word.Letters.size() == characters) {
                    shapes.clear();
                    for (const CAnalysisLetter& l : word.Letters)
                        shapes.push_back(l.Box);
                }
            }
            // One shape a character: a digit broken in two, or two touching, tells no blank.
            if (shapes.size() != characters || !TimesStandsApart(shapes, words[static_cast<size_t>(i) + 1].Box.left)) {
                parted.push_back(word);
                continue;
            }
            const std::u16string& s = word.Text.Str();
            const TObj::CRect& times = shapes.back();
            int digitsRight = word.Box.left;
            for (size_t k = 0; k + 1 < shapes.size(); k++)
                digitsRight = std::max(digitsRight, shapes[k].right);
            parted.push_back(partOf(word, TObj::CUnicodeString(s.substr(0, s.size() - 1)), word.Box.left, digitsRight));
            parted.push_back(partOf(word, TObj::CUnicodeString(std::u16string(1, TimesSign(shapes))), times.left, std::max(times.right, word.Box.right)));
        }
        line.FirstWord = first;
        line.WordCount = static_cast<int>(parted.size()) - first;
        line.Text = {};
        for (size_t i = static_cast<size_t>(first); i < parted.size(); i++) {
            parted[i].Line = static_cast<int>(l);
            line.Text = line.Text.IsEmpty() ? parted[i].Text : line.Text + u" " + parted[i].Text;
        }
    }
    words = std::move(parted);
}

} // namespace FormLayout
