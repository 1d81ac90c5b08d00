#include "StrayPhrases.h"

#include <algorithm>
#include <cstdlib>

#include "Median.h"
#include "WordShapes.h"

namespace FormLayout {

namespace {

// Words this many times their height apart, or closer, follow one another on a line.
constexpr int WordGapInHeights = 2;

// A run of a line's words with no column-wide blank between them (indexes into the page's words).
struct CPhrase {
    int Line = -1;
    size_t First = 0, Last = 0;
    TObj::CRect Box;
};

int rowsShared(const TObj::CRect& a, const TObj::CRect& b)
{
    return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
}

int blankBetween(const TObj::CRect& a, const TObj::CRect& b)
{
    return std::max(a.left - b.right, b.left - a.right);
}

// The lines of `page` again after words moved to the lines `lineOf` gives them (-1: the word
// goes), in their order, each with its words left to right; a line left without words goes.
void regroup(CRecognizedText& page, const std::vector<int>& lineOf)
{
    std::vector<std::vector<size_t>> wordsOf(page.Lines.size());
    for (size_t w = 0; w < page.Words.size(); w++)
        if (lineOf[w] >= 0)
            wordsOf[static_cast<size_t>(lineOf[w])].push_back(w);
    std::vector<CAnalysisWord> words;
    std::vector<CAnalysisLine> lines;
    for (size_t l = 0; l < page.Lines.size(); l++) {
        std::vector<size_t>& own = wordsOf[l];
        if (own.empty())
            continue;
        std::stable_sort(own.begin(), own.end(), [&](size_t a, size_t b) { return page.Words[a].Box.left < page.Words[b].Box.left; });
        const bool changed = std::any_of(own.begin(), own.end(), [&](size_t w) { return page.Words[w].Line != static_cast<int>(l); })
            || static_cast<int>(own.size()) != page.Lines[l].WordCount;
        CAnalysisLine line = page.Lines[l];
        line.FirstWord = static_cast<int>(words.size());
        line.WordCount = 0;
        line.Text = TObj::CUnicodeString();
        if (changed)
            line.Box = TObj::CRect();
        for (size_t w : own) {
            CAnalysisWord word = page.Words[w];
            word.Line = static_cast<int>(lines.size());
            line.Text = line.WordCount == 0 ? word.Text : line.Text + u" " + word.Text;
            line.WordCount++;
            if (changed)
                line.Box = line.Box.IsRectEmpty() ? word.Box : (line.Box | word.Box);
            words.push_back(std::move(word));
        }
        lines.push_back(std::move(line));
    }
    page.Words = std::move(words);
    page.Lines = std::move(lines);
}
} // namespace

void RejoinStrayPhrases(CRecognizedText& page)
{
    std::vector<CPhrase> phrases;
    std::vector<int> phrasesOfLine(page.Lines.size(), 0);
    for (size_t w = 0; w < page.Words.size(); w++) {
        const CAnalysisWord& word = page.Words[w];
        if (word.Line < 0 || word.Line >= static_cast<int>(page.Lines.size()))
            return;
        if (!phrases.empty() && phrases.back().Line == word.Line) {
            CPhrase& last = phrases.back();
            const TObj::CRect& before = page.Words[last.Last].Box;
            if (word.Box.left - before.right <= ColumnGapInHeights * std::max(before.Height(), word.Box.Height())) {
                last.Last = w;
                last.Box |= word.Box;
                continue;
            }
        }
        phrases.push_back({word.Line, w, w, word.Box});
        phrasesOfLine[static_cast<size_t>(word.Line)]++;
    }

    // A phrase apart from the rest of its line, right beside a word of another line at its
    // height, goes to that line when it lies level with that line's other phrases rather than
    // with its own line's others. (Of two such phrases beside each other, the one that strayed
    // goes: the other lies level with its own line.)
    std::vector<size_t> phraseOf(page.Words.size());
    for (size_t p = 0; p < phrases.size(); p++)
        for (size_t w = phrases[p].First; w <= phrases[p].Last; w++)
            phraseOf[w] = p;
    auto middle = [](const TObj::CRect& r) { return (r.top + r.bottom) / 2; };
    // How far off the level of `line`'s phrases other than `phrase` and `besides` the phrase lies.
    auto offLevel = [&](size_t phrase, int line, size_t besides) {
        int off = -1;
        for (size_t q = 0; q < phrases.size(); q++)
            if (phrases[q].Line == line && q != phrase && q != besides) {
                const int d = std::abs(middle(phrases[q].Box) - middle(phrases[phrase].Box));
                off = off < 0 ? d : std::min(off, d);
            }
        return off < 0 ? std::abs(middle(phrases[besides].Box) - middle(phrases[phrase].Box)) : off;
    };
    std::vector<int> lineOf(page.Words.size());
    for (size_t w = 0; w < page.Words.size(); w++)
        lineOf[w] = page.Words[w].Line;
    bool moved = false;
    for (size_t p = 0; p < phrases.size(); p++) {
        const CPhrase& phrase = phrases[p];
        if (phrasesOfLine[static_cast<size_t>(phrase.Line)] < 2)
            continue;
        const int height = phrase.Box.Height();
        int beside = -1, nearest = 0;
        for (size_t i = 0; i < page.Words.size(); i++) {
            const CAnalysisWord& w = page.Words[i];
            if (w.Line == phrase.Line)
                continue;
            const int lower = std::min(height, w.Box.Height());
            const int gap = blankBetween(phrase.Box, w.Box);
            if (lower <= 0 || rowsShared(phrase.Box, w.Box) * 2 < lower || gap > WordGapInHeights * lower
                || (beside >= 0 && gap >= nearest))
                continue;
            beside = static_cast<int>(i);
            nearest = gap;
        }
        if (beside < 0)
            continue;
        const int target = page.Words[static_cast<size_t>(beside)].Line;
        if (offLevel(p, target, phraseOf[static_cast<size_t>(beside)]) >= offLevel(p, phrase.Line, p))
            continue;
        for (size_t w = phrase.First; w <= phrase.Last; w++)
            lineOf[w] = target;
        moved = true;
    }
    if (!moved)
        return;

    regroup(page, lineOf);
}

void JoinLinesOfOneBaseline(CRecognizedText& page, const std::vector<TObj::CRect>& frameSides)
{
    const size_t count = page.Lines.size();
    std::vector<TObj::CRect> boxes(count);
    // Each line's baseline and letter height: the middle of its letters' bottoms and heights, which
    // a descender or a speck the recogniser boxed with a letter does not move.
    std::vector<std::vector<int>> bottoms(count), heights(count);
    // Lines holding a word of three letters or more without digits. Two such lines side by side
    // are columns of text (two columns of a letter, a grid of addresses): the recogniser reads
    // those apart alone too. A row the blank parts has figures or codes on one side at least: an
    // item's quantity, price and amount, a caption.
    std::vector<bool> wordy(count, false);
    for (const CAnalysisWord& w : page.Words) {
        if (w.Line < 0 || w.Line >= static_cast<int>(count))
            return;
        const size_t line = static_cast<size_t>(w.Line);
        boxes[line] = boxes[line].IsRectEmpty() ? w.Box : (boxes[line] | w.Box);
        const std::u16string_view t = w.Text.Str();
        if (LetterCount(w.Text) >= 3 && std::none_of(t.begin(), t.end(), IsDigit))
            wordy[line] = true;
        for (const CAnalysisLetter& l : w.Letters) {
            bottoms[line].push_back(l.Box.bottom);
            heights[line].push_back(l.Box.Height());
        }
        if (w.Letters.empty()) {
            bottoms[line].push_back(w.Box.bottom);
            heights[line].push_back(w.Box.Height());
        }
    }
    std::vector<int> baseline(count), size(count);
    for (size_t l = 0; l < count; l++) {
        baseline[l] = MedianOf(std::move(bottoms[l]));
        size[l] = MedianOf(std::move(heights[l]));
    }
    // Level: one baseline, within a quarter of a letter, and letters no more than twice as tall
    // (a line of small letters beside one of capitals and digits is still one line).
    auto level = [&](size_t a, size_t b) {
        const int lower = std::min(size[a], size[b]), higher = std::max(size[a], size[b]);
        return lower > 0 && higher <= 2 * lower && 4 * std::abs(baseline[a] - baseline[b]) <= higher;
    };
    // Whether anything stands in the blank between `a` and `b` (left to right) on their rows: a
    // word of another line, or a frame's side across it.
    auto nothingBetween = [&](size_t a, size_t b) {
        const TObj::CRect gap(boxes[a].right, std::min(baseline[a], baseline[b]) - std::min(size[a], size[b]), boxes[b].left,
            std::max(baseline[a], baseline[b]));
        for (const CAnalysisWord& w : page.Words) {
            const size_t line = static_cast<size_t>(w.Line);
            if (line != a && line != b && w.Box.right > gap.left && w.Box.left < gap.right && 2 * rowsShared(w.Box, gap) > std::min(w.Box.Height(), gap.Height()))
                return false;
        }
        return std::none_of(frameSides.begin(), frameSides.end(), [&gap](const TObj::CRect& side) {
            return side.right > gap.left && side.left < gap.right && side.top < gap.bottom && side.bottom > gap.top;
        });
    };
    // Each line's nearest level line to its right; two lines join when each is the other's nearest.
    std::vector<int> right(count, -1), left(count, -1);
    for (size_t a = 0; a < count; a++)
        for (size_t b = 0; b < count; b++) {
            if (a == b || boxes[a].IsRectEmpty() || boxes[b].IsRectEmpty() || boxes[b].left < boxes[a].right || !level(a, b))
                continue;
            if (right[a] < 0 || boxes[b].left < boxes[static_cast<size_t>(right[a])].left)
                right[a] = static_cast<int>(b);
            if (left[b] < 0 || boxes[a].right > boxes[static_cast<size_t>(left[b])].right)
                left[b] = static_cast<int>(a);
        }
    std::vector<int> joinedTo(count);
    for (size_t l = 0; l < count; l++)
        joinedTo[l] = static_cast<int>(l);
    bool joined = false;
    // Left to right along each row: a line takes the line its left neighbour went to.
    std::vector<size_t> order(count);
    for (size_t l = 0; l < count; l++)
        order[l] = l;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].left < boxes[b].left; });
    for (size_t b : order) {
        const int a = left[b];
        if (a < 0 || right[static_cast<size_t>(a)] != static_cast<int>(b) || (wordy[static_cast<size_t>(a)] && wordy[b])
            || !nothingBetween(static_cast<size_t>(a), b))
            continue;
        joinedTo[b] = joinedTo[static_cast<size_t>(a)];
        joined = true;
    }
    if (!joined)
        return;
    // The row stands where the first of its lines in the reading stood.
    std::vector<int> first(count, -1);
    for (size_t l = 0; l < count; l++) {
        int& f = first[static_cast<size_t>(joinedTo[l])];
        if (f < 0)
            f = static_cast<int>(l);
    }
    std::vector<int> lineOf(page.Words.size());
    for (size_t w = 0; w < page.Words.size(); w++)
        lineOf[w] = first[static_cast<size_t>(joinedTo[static_cast<size_t>(page.Words[w].Line)])];
    regroup(page, lineOf);
}

bool IsHyphenBetweenWords(const CAnalysisWord& before, const CAnalysisWord& mark, const CAnalysisWord& after)
{
    if (mark.Text.Str() != u"-" || before.Line != mark.Line || after.Line != mark.Line || !HasLetterOrDigit(before.Text)
        || !HasLetterOrDigit(after.Text))
        return false;
    const int height = std::min(before.Box.Height(), after.Box.Height());
    const int gapBefore = mark.Box.left - before.Box.right, gapAfter = after.Box.left - mark.Box.right;
    const int middle = (mark.Box.top + mark.Box.bottom) / 2;
    auto atMiddleOf = [middle](const TObj::CRect& letters) {
        const int quarter = letters.Height() / 4;
        return middle > letters.top + quarter && middle < letters.bottom - quarter;
    };
    return height > 0 && mark.Box.Width() >= 2 * std::max(1, mark.Box.Height()) && mark.Box.Width() <= height && gapBefore >= 0
        && gapAfter >= 0 && gapBefore * 2 <= height && gapAfter * 2 <= height && atMiddleOf(before.Box) && atMiddleOf(after.Box);
}

void RejoinSplitNumbers(CRecognizedText& page, const std::vector<CAnalysisComponent>& components)
{
    auto digits = [](const std::u16string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), IsDigit);
    };
    std::vector<int> lineOf(page.Words.size());
    for (size_t w = 0; w < page.Words.size(); w++)
        lineOf[w] = page.Words[w].Line;
    bool joined = false;
    for (size_t v = 0; v < page.Words.size(); v++) {
        const CAnalysisWord& decimals = page.Words[v];
        const std::u16string& tail = decimals.Text.Str();
        // The decimals alone ("46" beside "RM23."), or with their point (".00" beside "RM210").
        const bool pointed = tail.size() >= 2 && (tail[0] == u'.' || tail[0] == u',');
        if (lineOf[v] < 0 || tail.size() > (pointed ? 4u : 3u) || !digits(pointed ? tail.substr(1) : tail))
            continue;
        // Or read apart at the point within their line ("RM98. 01", "RM210 .00", "37. 77"):
        // the recogniser takes a monospace point's blank for a word space, and at times boxes
        // the point over the decimals.
        for (size_t w = 0; w < page.Words.size(); w++) {
            CAnalysisWord& number = page.Words[w];
            const std::u16string& head = number.Text.Str();
            const int height = std::min(number.Box.Height(), decimals.Box.Height());
            const int gap = decimals.Box.left - number.Box.right;
            const bool cutAtItsPoint = w + 1 == v && tail.size() == (pointed ? 3u : 2u) && head.size() >= 2
                && (pointed ? digits(head.substr(head.size() - 1))
                            : (head.back() == u'.' || head.back() == u',') && digits(head.substr(head.size() - 2, 1)));
            if (w == v || lineOf[w] < 0 || (number.Line == decimals.Line && !cutAtItsPoint) || head.empty() || height <= 0
                || rowsShared(number.Box, decimals.Box) * 2 < height || (gap < -1 && !cutAtItsPoint) || gap > height
                || !(head.back() == u'.' || head.back() == u',' || IsDigit(head.back()))
                || (pointed && !IsDigit(head.back())))
                continue;
            // Digits on both sides need the point's (or the comma's) ink between them.
            std::u16string mark;
            if (!pointed && IsDigit(head.back())) {
                for (const CAnalysisComponent& c : components) {
                    const TObj::CPoint m = c.Box.CenterPoint();
                    if (c.Class == IOC_Text && c.Box.Height() * 2 <= height && c.Box.Width() * 2 <= height && m.x >= number.Box.right - 1
                        && m.x <= decimals.Box.left + 1 && m.y > (number.Box.top + number.Box.bottom) / 2 && m.y <= number.Box.bottom + height / 3) {
                        mark = c.Box.bottom > number.Box.bottom + height / 8 ? u"," : u".";
                        CAnalysisLetter point;
                        point.Text = TObj::CUnicodeString(mark);
                        point.Box = c.Box;
                        point.Confidence = decimals.Confidence;
                        number.Letters.push_back(point);
                        break;
                    }
                }
                if (mark.empty())
                    continue;
            }
            number.Text = TObj::CUnicodeString(head + mark + tail);
            number.Box |= decimals.Box;
            number.Confidence = std::min(number.Confidence, decimals.Confidence);
            number.Letters.insert(number.Letters.end(), decimals.Letters.begin(), decimals.Letters.end());
            lineOf[v] = -1;
            joined = true;
            break;
        }
    }
    // A code read apart at its hyphen within its line ("INV-" "3572445", "INV" "-3609371"): the
    // recogniser takes the narrow blank beside a hyphen for a word space. Only digits follow the
    // hyphen: a word of letters after one ("pre- and") is prose, and a signed amount after a label
    // ("TOTAL -12.30") has its decimal mark.
    auto letterOrDigit = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    auto codeLetters = [](const std::u16string& t) {
        return t.size() >= 2 && std::all_of(t.begin(), t.end(), IsCapitalOrDigit);
    };
    // Or the hyphen read as a word of its own between them ("INV" "-" "3633865"), here, before
    // marks read alone are weighed: the recogniser is often so unsure of such a hyphen that it
    // passes for a speck read as a mark, and the code came out "INV 3633865".
    auto level = [](const CAnalysisWord& left, const CAnalysisWord& right) {
        const int height = std::min(left.Box.Height(), right.Box.Height());
        return left.Line == right.Line && height > 0 && rowsShared(left.Box, right.Box) * 2 >= height;
    };
    auto joins = [&](const CAnalysisWord& left, const CAnalysisWord& right) {
        const int gap = right.Box.left - left.Box.right;
        return level(left, right) && gap >= 0 && gap * 2 <= std::min(left.Box.Height(), right.Box.Height());
    };
    for (size_t w = 0; w + 1 < page.Words.size(); w++) {
        CAnalysisWord& code = page.Words[w];
        const bool hyphenAlone = w + 2 < page.Words.size() && page.Words[w + 1].Text.Str() == u"-" && lineOf[w + 2] >= 0;
        const size_t last = hyphenAlone ? w + 2 : w + 1;
        const CAnalysisWord& rest = page.Words[last];
        const std::u16string& head = code.Text.Str();
        const std::u16string tail = hyphenAlone ? u"-" + rest.Text.Str() : rest.Text.Str();
        if (lineOf[w] < 0 || lineOf[w + 1] < 0 || code.Line != rest.Line || head.size() < 2 || tail.size() < 2)
            continue;
        const bool hyphenEnds = head.back() == u'-' && letterOrDigit(head[head.size() - 2]) && digits(tail);
        const bool hyphenBegins = tail.front() == u'-' && codeLetters(head) && tail.size() >= 4 && digits(tail.substr(1));
        if (!(hyphenEnds || hyphenBegins)
            || !(hyphenAlone ? level(code, rest) && IsHyphenBetweenWords(code, page.Words[w + 1], rest) : joins(code, rest)))
            continue;
        code.Text = TObj::CUnicodeString(head + tail);
        code.Confidence = std::min(code.Confidence, rest.Confidence);
        for (size_t k = w + 1; k <= last; k++) {
            code.Box |= page.Words[k].Box;
            code.Letters.insert(code.Letters.end(), page.Words[k].Letters.begin(), page.Words[k].Letters.end());
            lineOf[k] = -1;
        }
        joined = true;
        w = last;
    }
    if (joined)
        regroup(page, lineOf);
}

} // namespace FormLayout
