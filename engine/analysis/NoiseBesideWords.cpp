#include "NoiseBesideWords.h"

#include <algorithm>

#include "CTextRecognizer.h"
#include "PixelLoops.h"
#include "WordShapes.h"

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

bool HasInk(PIX* binary, const TObj::CRect& box, int speck)
{
    // A box of no width or height, or off the page, holds nothing: the recogniser gives one to
    // garbage at times, and the image library cannot crop it.
    TObj::CRect on;
    if (!on.IntersectRect(box, TObj::CRect(0, 0, pixGetWidth(binary), pixGetHeight(binary))))
        return false;
    BOX* b = boxCreate(on.left, on.top, on.Width(), on.Height());
    l_int32 count = 0;
    const bool counted = b && pixCountPixelsInRect(binary, b, &count, nullptr) == 0;
    boxDestroy(&b);
    return !counted || count >= speck * speck;
}

CPix InkSeenInGrey(PIX* grey, PIX* binary, int speck, int reach)
{
    // Clearly darker than the grain of a scan's paper, a shadow's slope or a crease's fold.
    const int contrast = 50;
    // The paper under ink is the grey the page closes to over a window wider than a stroke.
    const int side = 2 * std::max(1, reach) + 1;
    CPix depth(Checked(pixTophat(grey, side, side, L_TOPHAT_BLACK)));
    CPix ink(Checked(pixThresholdToBinary(depth.get(), contrast)));
    pixInvert(ink.get(), ink.get());
    CPix seen(Checked(ShapesBySize(ink.get(), speck, speck, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GT)));
    pixOr(seen.get(), seen.get(), binary);
    return seen;
}

std::vector<CAnalysisWord> WithoutStrayLetters(const CAnalysisWord& word, PIX* text, int speck, const std::vector<CAnalysisComponent>& components,
    PIX* specks, bool shapesOfItsInk)
{
    std::vector<CAnalysisLetter> letters = word.Letters;
    const int height = word.Box.Height();
    // A letter of no width can be a true one whose ink the recogniser placed beside it (a
    // letter alone in a comb's box); a mark of no width is not, nor a letter of no width among
    // such marks.
    bool noWidthMarks[2] = {false, false};
    // Marks with no ink of their own or read off specks count among the marks of no width.
    // In letters under CoarseLetters pixels (a coarse scan) a point or a comma is a pixel wide,
    // and no larger than the specks taken off the page: with ink there, it is one.
    // The recogniser may give it a box of no width at its ink's edge: its ink is then the
    // pixel either side.
    auto isPoint = [](const CAnalysisLetter& l) {
        return !HasLetterOrDigit(l.Text) && l.Text.Str().find_first_not_of(u".,:;") == std::u16string::npos;
    };
    auto pointWithInk = [&](const CAnalysisLetter& l) {
        TObj::CRect box = l.Box;
        if (box.Width() <= 0 && box.Height() > 0)
            box.InflateRect(1, 0);
        return isPoint(l) && !box.IsRectEmpty() && (HasInk(text, box, 1) || (specks && HasInk(specks, box, 1)));
    };
    auto coarsePoint = [&](const CAnalysisLetter& l) { return height < CoarseLetters && pointWithInk(l); };
    // In finer print too the recogniser may box a point a pixel wide beside the shape of a
    // point: that shape is its own.
    auto pointOnItsShape = [&](const CAnalysisLetter& l) {
        return isPoint(l) && std::any_of(components.begin(), components.end(), [&](const CAnalysisComponent& c) {
            const TObj::CPoint middle = c.Box.CenterPoint();
            return c.Class == IOC_Punctuation && middle.x >= l.Box.left - 1 && middle.x <= l.Box.right + 1 && middle.y >= word.Box.top
                && middle.y <= word.Box.bottom;
        });
    };
    // A point beside its word whose ink makes no shape among the page's (a speck smaller than
    // any printed dot) and reaches into none is a speck the recogniser read as a full stop
    // ("paid." off a speck under the word's baseline, which the page as given reads "paid"). A
    // point under a letter's box may be that letter's shape, and is left to the tests below. Not
    // where the recogniser read other ink than the shapes': a faint point of a grey page read in
    // its grey makes no shape in our black and white ("NO:" and "YOU," on receipts).
    auto pointOfDust = [&](const CAnalysisLetter& l) {
        TObj::CRect around = l.Box, overlap;
        around.InflateRect(1, 1);
        return shapesOfItsInk && isPoint(l)
            && std::none_of(word.Letters.begin(), word.Letters.end(),
                [&](const CAnalysisLetter& other) { return HasLetterOrDigit(other.Text) && overlap.IntersectRect(other.Box, l.Box); })
            && std::none_of(components.begin(), components.end(),
                [&](const CAnalysisComponent& c) { return c.Class != IOC_Picture && overlap.IntersectRect(c.Box, around); });
    };
    auto stray = [&](const CAnalysisLetter& l, int end) {
        if (coarsePoint(l) || pointOnItsShape(l))
            return false;
        const bool noInk = !l.Box.IsRectEmpty() && !HasInk(text, l.Box, speck);
        if (!HasLetterOrDigit(l.Text) && (noInk || l.Box.Width() <= 1 || IsMarkOfSpecks(l, height, components) || pointOfDust(l))) {
            noWidthMarks[end] = true;
            return true;
        }
        return noInk || (l.Box.Width() <= 1 && noWidthMarks[end]);
    };
    // The recogniser at times gives a letter's ink to the letter after it and leaves the letter
    // a box of no width beside its ink ("Erik" with the E's box on the blank before it): such a
    // letter has no ink of its own, but its neighbour's box holds two letter shapes.
    auto inkInNeighbour = [&](const CAnalysisLetter& l, const CAnalysisLetter& next) {
        if (l.Box.Width() > 1 || !HasLetterOrDigit(l.Text) || !HasLetterOrDigit(next.Text))
            return false;
        int shapes = 0;
        for (const CAnalysisComponent& c : components)
            shapes += c.Class == IOC_Text && c.Box.Height() * 5 >= height * 2 && next.Box.PtInRect(c.Box.CenterPoint());
        return shapes >= 2;
    };
    // Or it gives a letter a box of no width beside the letter's ink, which then lies under no
    // letter's box, between the letter and its neighbour or up to a letter's height outside
    // ("of" read with the o's box a pixel wide at the f, the word's box leaving out the o's
    // ink, in page context only): that shape is the letter's own.
    auto inkBeside = [&](const CAnalysisLetter& l, const CAnalysisLetter& neighbour) {
        if (!HasLetterOrDigit(l.Text))
            return false;
        const bool first = l.Box.left <= neighbour.Box.left;
        const int from = first ? l.Box.left - height : neighbour.Box.right, to = first ? neighbour.Box.left : l.Box.right + height;
        for (const CAnalysisComponent& c : components) {
            const TObj::CPoint middle = c.Box.CenterPoint();
            if (c.Class != IOC_Text || c.Box.Height() * 5 < height * 2 || middle.x < from || middle.x > to
                || middle.y < word.Box.top || middle.y > word.Box.bottom)
                continue;
            if (std::none_of(word.Letters.begin(), word.Letters.end(), [&](const CAnalysisLetter& other) { return other.Box.PtInRect(middle); }))
                return true;
        }
        return false;
    };
    auto strayAt = [&](size_t i, size_t next, int end) {
        return stray(letters[i], end)
            && !(letters.size() > 1 && (inkInNeighbour(letters[i], letters[next]) || inkBeside(letters[i], letters[next])));
    };
    // A small mark a blank apart from its word is a speck the recogniser took into the word; a
    // point, comma or colon with ink of its own within two thirds of a letter's height is not:
    // a monospace font prints it in the middle of a letter's width, that far from the letter
    // before it ("YOU," "NO:").
    auto smallMarkApart = [&](const CAnalysisLetter& mark, const CAnalysisLetter& neighbour) {
        const int gap = std::max(mark.Box.left - neighbour.Box.right, neighbour.Box.left - mark.Box.right);
        return !HasLetterOrDigit(mark.Text) && mark.Box.Width() * 3 <= height && mark.Box.Height() * 3 <= height && gap * 3 >= height
            && !(gap * 3 < height * 2 && pointWithInk(mark));
    };
    // A mark lying across its neighbour letter is that letter's ink read twice (a "_" or "—"
    // before a round capital that follows a wide blank on its line). A point, comma or colon
    // that ends a word read surely is not: the box of the letter before it often reaches over
    // it on a coarse scan ("it." with the t's box across the point). A speck after a word read
    // as a comma leaves the recogniser unsure of the word.
    auto overLetter = [&](const CAnalysisLetter& mark, const CAnalysisLetter& letter) {
        return !HasLetterOrDigit(mark.Text) && HasLetterOrDigit(letter.Text) && mark.Box.left >= letter.Box.left
            && mark.Box.right <= letter.Box.right && !(letter.Box.left < mark.Box.left && isPoint(mark) && word.Confidence >= 50);
    };
    // A minus before an amount ("ROUNDING -0.02") is a stroke no taller than a speck, but wider
    // than tall and at the middle height of the digit after it, with ink of its own.
    auto minusBeforeDigit = [&](const CAnalysisLetter& mark, const CAnalysisLetter& digit) {
        const std::u16string_view after = digit.Text.Str();
        const int middle = (mark.Box.top + mark.Box.bottom) / 2, quarter = digit.Box.Height() / 4;
        return mark.Text.Str() == u"-" && !after.empty() && IsDigit(after.front())
            && mark.Box.Width() >= 2 * std::max(1, mark.Box.Height()) && middle > digit.Box.top + quarter
            && middle < digit.Box.bottom - quarter && HasInk(text, mark.Box, 1);
    };
    bool changed = false;
    while (!letters.empty()) {
        const size_t n = letters.size();
        if ((strayAt(0, 1, 0) && !(n > 1 && minusBeforeDigit(letters[0], letters[1]))) || (n > 1 && smallMarkApart(letters[0], letters[1])) || (n > 1 && overLetter(letters[0], letters[1])))
            letters.erase(letters.begin());
        else if (strayAt(n - 1, n - 2, 1) || (n > 1 && smallMarkApart(letters[n - 1], letters[n - 2]))
            || (n > 1 && overLetter(letters[n - 1], letters[n - 2])))
            letters.pop_back();
        else
            break;
        changed = true;
    }
    if (letters.empty())
        return changed ? std::vector<CAnalysisWord>() : std::vector<CAnalysisWord>{word};
    if (!changed)
        return {word};
    CAnalysisWord kept = word;
    kept.Text = {};
    for (const CAnalysisLetter& l : letters)
        kept.Text = kept.Text + l.Text;
    kept.Box.left = letters.front().Box.left;
    kept.Box.right = letters.front().Box.right;
    for (const CAnalysisLetter& l : letters)
        kept.Box.right = std::max(kept.Box.right, l.Box.right);
    kept.Letters = std::move(letters);
    return {kept};
}

} // namespace FormLayout
