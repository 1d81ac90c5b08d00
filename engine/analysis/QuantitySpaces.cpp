#include "QuantitySpaces.h"
#include "WordShapes.h"

#include <algorithm>

namespace FormLayout {

namespace {

// An amount as a receipt prints it: digits, a decimal point or comma, two decimals ("33.14").
bool isAmount(std::u16string_view s)
{
    const size_t n = s.size();
    return n >= 4 && (s[n - 3] == u'.' || s[n - 3] == u',') && IsDigit(s[n - 2]) && IsDigit(s[n - 1])
        && std::all_of(s.begin(), s.end() - 3, IsDigit);
}

// A line's text: the texts of `words` from `first` to `end`, a space apart.
TObj::CUnicodeString lineText(const std::vector<CAnalysisWord>& words, size_t first, size_t end)
{
    TObj::CUnicodeString text;
    for (size_t i = first; i < end; i++)
        text = text.IsEmpty() ? words[i].Text : text + u" " + words[i].Text;
    return text;
}

bool isQuote(char16_t c)
{
    return c == u'"' || c == u'\'' || c == u'\u201C' || c == u'\u201D' || c == u'\u201E' || c == u'\u2018' || c == u'\u2019';
}

// Where the times sign stands in `text`, a quantity joined to it ("2x", "12X"), alone or with a
// price joined after it ("3x2.56"); 0 for anything else.
size_t timesAt(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    size_t at = 0;
    while (at < s.size() && IsDigit(s[at]))
        at++;
    if (at == 0 || at > 3 || at >= s.size() || (s[at] != u'x' && s[at] != u'X'))
        return 0;
    const std::u16string_view price = std::u16string_view(s).substr(at + 1);
    return price.empty() || isAmount(price) ? at : 0;
}

// The shapes of `components` whose middle `box` holds, left to right: letters, and with
// `marks` points and commas too.
std::vector<TObj::CRect> shapesIn(const TObj::CRect& box, const std::vector<CAnalysisComponent>& components, bool marks)
{
    std::vector<TObj::CRect> shapes;
    for (const CAnalysisComponent& c : components)
        if ((c.Class == IOC_Text || (marks && c.Class == IOC_Punctuation)) && box.PtInRect(c.Box.CenterPoint()))
            shapes.push_back(c.Box);
    std::sort(shapes.begin(), shapes.end(), [](const TObj::CRect& a, const TObj::CRect& b) { return a.left < b.left; });
    return shapes;
}

// `word` from `left` up to `right` (page pixels), with the letters whose middle lies there.
CAnalysisWord pieceOf(const CAnalysisWord& word, const TObj::CUnicodeString& text, int left, int right)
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

// The widest blank between shapes side by side, left to right; 0 for fewer than two.
int widestBlank(const std::vector<TObj::CRect>& shapes)
{
    int widest = 0, right = shapes.empty() ? 0 : shapes.front().right;
    for (size_t i = 1; i < shapes.size(); i++) {
        widest = std::max(widest, shapes[i].left - right);
        right = std::max(right, shapes[i].right);
    }
    return widest;
}

// The times sign `sign`, read alone after a quantity (the last of `before`, from `first` on its
// line), as its shape reads beside the quantity's digits (see TimesSign): either reading of the
// strip makes a coin flip of "x" and "X", and the floor's tie keeps whichever the analysis read.
// As read where the shapes are not one a character.
CAnalysisWord signAfterQuantity(const CAnalysisWord& sign, const std::vector<CAnalysisWord>& before, int first,
    const std::vector<CAnalysisComponent>& components)
{
    if (static_cast<int>(before.size()) <= first)
        return sign;
    const CAnalysisWord& quantity = before.back();
    const std::u16string& digits = quantity.Text.Str();
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return sign;
    std::vector<TObj::CRect> shapes = shapesIn(quantity.Box, components, false);
    const std::vector<TObj::CRect> signShapes = shapesIn(sign.Box, components, false);
    if (shapes.size() != digits.size() || signShapes.size() != 1)
        return sign;
    shapes.push_back(signShapes.front());
    CAnalysisWord read = sign;
    read.Text = TObj::CUnicodeString(std::u16string(1, TimesSign(shapes)));
    if (read.Letters.size() == 1)
        read.Letters.front().Text = read.Text;
    return read;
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
            const std::u16string& s = word.Text.Str();
            if (s == u"x" || s == u"X") {
                parted.push_back(signAfterQuantity(word, parted, first, components));
                continue;
            }
            const size_t times = timesAt(word.Text);
            // A price after the sign within the word, or the next word of the line.
            const bool priced = times > 0 && times + 1 < s.size();
            const bool followed = priced || (i + 1 < line.FirstWord + line.WordCount && i + 1 < static_cast<int>(words.size()));
            std::vector<TObj::CRect> shapes;
            if (times > 0 && followed) {
                shapes = shapesIn(word.Box, components, priced);
                // Faint print loses a letter's shape to our black and white: the recogniser's boxes
                // of the letters it read there stand in.
                if (shapes.size() != s.size() && word.Letters.size() == s.size()) {
                    shapes.clear();
                    for (const CAnalysisLetter& l : word.Letters)
                        shapes.push_back(l.Box);
                }
            }
            // One shape a character: a digit broken in two, or two touching, tells no blank. A
            // price read joined holds together: its blanks well narrower than the one before it.
            const std::vector<TObj::CRect> quantity(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(std::min(shapes.size(), times + 1)));
            const std::vector<TObj::CRect> price(shapes.begin() + static_cast<std::ptrdiff_t>(std::min(shapes.size(), times + 1)), shapes.end());
            const int nextLeft = priced ? (price.empty() ? 0 : price.front().left) : words[std::min(words.size() - 1, static_cast<size_t>(i) + 1)].Box.left;
            if (shapes.size() != s.size() || !TimesStandsApart(quantity, nextLeft)
                || (priced && 2 * widestBlank(price) >= nextLeft - quantity.back().right)) {
                parted.push_back(word);
                continue;
            }
            const TObj::CRect& sign = quantity.back();
            int digitsRight = word.Box.left;
            for (size_t k = 0; k < times; k++)
                digitsRight = std::max(digitsRight, shapes[k].right);
            parted.push_back(pieceOf(word, TObj::CUnicodeString(s.substr(0, times)), word.Box.left, digitsRight));
            parted.push_back(pieceOf(word, TObj::CUnicodeString(std::u16string(1, TimesSign(quantity))), sign.left,
                priced ? sign.right : std::max(sign.right, word.Box.right)));
            if (priced)
                parted.push_back(pieceOf(word, TObj::CUnicodeString(s.substr(times + 1)), nextLeft, word.Box.right));
        }
        line.FirstWord = first;
        line.WordCount = static_cast<int>(parted.size()) - first;
        for (size_t i = static_cast<size_t>(first); i < parted.size(); i++)
            parted[i].Line = static_cast<int>(l);
        line.Text = lineText(parted, static_cast<size_t>(first), parted.size());
    }
    words = std::move(parted);
}

void DropQuotesOpeningAmounts(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines)
{
    for (CAnalysisLine& line : lines) {
        const int end = std::min(line.FirstWord + line.WordCount, static_cast<int>(words.size()));
        bool changed = false;
        for (int i = line.FirstWord; i < end; i++) {
            CAnalysisWord& word = words[static_cast<size_t>(i)];
            const std::u16string& s = word.Text.Str();
            if (s.size() < 2 || !isQuote(s.front()) || !isAmount(std::u16string_view(s).substr(1)))
                continue;
            // A quote closed further on the line quotes what it opens.
            bool closed = false;
            for (int k = i + 1; k < end && !closed; k++) {
                const std::u16string& after = words[static_cast<size_t>(k)].Text.Str();
                closed = std::any_of(after.begin(), after.end(), isQuote);
            }
            if (closed)
                continue;
            // The mark's letter goes with it, and the box starts at the amount's first digit.
            if (word.Letters.size() == s.size()) {
                word.Letters.erase(word.Letters.begin());
                word.Box.left = std::max(word.Box.left, word.Letters.front().Box.left);
            }
            word.Text = TObj::CUnicodeString(s.substr(1));
            changed = true;
        }
        if (!changed)
            continue;
        line.Text = lineText(words, static_cast<size_t>(line.FirstWord), static_cast<size_t>(end));
    }
}

} // namespace FormLayout
