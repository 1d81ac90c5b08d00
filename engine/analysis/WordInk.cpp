#include "WordInk.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "Amounts.h"
#include "CTextRecognizer.h"
#include "Median.h"
#include "NoiseBesideWords.h"

namespace FormLayout {

int UsualSpace(std::vector<CAnalysisWord> line)
{
    SortLeftToRight(line);
    std::vector<int> gaps;
    for (size_t i = 1; i < line.size(); i++)
        if (const int gap = line[i].Box.left - line[i - 1].Box.right; gap > 0)
            gaps.push_back(gap);
    return line.size() < 3 || gaps.empty() ? 0 : MedianOf(std::move(gaps));
}

namespace {

// The narrowest gap in a word's ink, in pixels, that may be a word's space.
constexpr int MinWordSpace = 4;

// The shapes of `components` whose middle lies within the word `w`.
std::vector<const CAnalysisComponent*> inkOf(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    std::vector<const CAnalysisComponent*> within;
    for (const CAnalysisComponent& c : components) {
        const int x = (c.Box.left + c.Box.right) / 2, y = (c.Box.top + c.Box.bottom) / 2;
        if (x >= w.Box.left && x < w.Box.right && y >= w.Box.top && y < w.Box.bottom)
            within.push_back(&c);
    }
    return within;
}

// The baseline of a word's letters, `ink` its shapes: the middle bottom of its letter shapes, a
// descender's aside; INT_MAX where it has none.
int baselineOf(const std::vector<const CAnalysisComponent*>& ink)
{
    std::vector<int> bottoms;
    for (const CAnalysisComponent* c : ink)
        if (c->Class == IOC_Text)
            bottoms.push_back(c->Box.bottom);
    return MedianOf(std::move(bottoms), INT_MAX);
}

// Where the ink of the word `w` of letters parts somewhere inside it at a gap far wider than any
// other between its letters, the middle of that gap: a word's space, two words read run together
// ("Billto:"), or a short word's box taking in a word the recogniser read no letters for ("Paid"
// over the ink of "Paid by"). A word with figures is weighed alike: a telephone number's groups,
// or a currency's sign and its amount, read as one ("+4459", "$127,200.58"), where print sets a
// figure's digits evenly apart. Words of capitals alone are left alone: a receipt's type sets them as far
// apart as words, a heading's widely spaced, and a code's or an abbreviation's letters have no
// word in them. The ink is the shapes of `components` whose middle lies within the word, a dot
// over its letter and all; a letter broken in two parts at a gap no wider than those between
// letters. A word of fewer than five letters is weighed only where its ink holds five runs or
// more: among few gaps, one is far wider than the others by chance. Far wider is two and a half
// times as wide as the next widest gap, and some pixels: beside touching letters, a pixel is far
// wider than none. Where two readings of the word already part only in that space, twice as wide
// is enough to tell which of them the ink bears out (`halves` the width in halves of the next
// widest gap).
std::optional<int> inkSpaceInside(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, int halves = 5)
{
    const std::u16string_view s = w.Text.Str();
    if (std::none_of(s.begin(), s.end(), IsDigit) && std::none_of(s.begin(), s.end(), IsLower))
        return std::nullopt;
    // A speck wholly under the letters' baseline is no mark print sets (a comma or a point
    // starts above it): it would part a word's space in two.
    const std::vector<const CAnalysisComponent*> within = inkOf(w, components);
    const int baseline = baselineOf(within);
    std::vector<std::pair<int, int>> ink;
    for (const CAnalysisComponent* c : within)
        if (c->Class == IOC_Text || c->Box.top < baseline)
            ink.emplace_back(c->Box.left, c->Box.right);
    // The ink's runs from left to right, shapes one over another (a colon's points) as one.
    std::sort(ink.begin(), ink.end());
    std::vector<std::pair<int, int>> runs;
    for (const auto& [left, right] : ink)
        if (runs.empty() || left > runs.back().second)
            runs.emplace_back(left, right);
        else
            runs.back().second = std::max(runs.back().second, right);
    // The marks after the word stand apart from its letters as they are set.
    for (size_t m = s.size(); m > 0 && !IsLetter(s[m - 1]) && !IsDigit(s[m - 1]) && !runs.empty(); m--)
        runs.pop_back();
    if (std::max(LetterCount(w.Text), static_cast<int>(runs.size())) < 5)
        return std::nullopt;
    std::vector<int> gaps;
    size_t widest = 0;
    for (size_t i = 1; i < runs.size(); i++) {
        gaps.push_back(runs[i].first - runs[i - 1].second);
        if (gaps.back() > gaps[widest])
            widest = gaps.size() - 1;
    }
    if (gaps.size() < 2)
        return std::nullopt;
    const int middle = (runs[widest].second + runs[widest + 1].first) / 2;
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    if (gaps[0] < MinWordSpace || 2 * gaps[0] < halves * gaps[1])
        return std::nullopt;
    return middle;
}

} // namespace

bool WordSpaceInside(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, int halves)
{
    return inkSpaceInside(w, components, halves).has_value();
}

std::vector<CAnalysisWord> PartedAtInkSpace(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page)
{
    const std::optional<int> space = inkSpaceInside(w, components, 4);
    if (!space)
        return {w};
    size_t at = 0;
    while (at < w.Letters.size() && (w.Letters[at].Box.left + w.Letters[at].Box.right) / 2 < *space)
        at++;
    if (at == 0 || at == w.Letters.size())
        return {w};
    const CAnalysisWord before = WordOfLetters(w, 0, at), after = WordOfLetters(w, at, w.Letters.size());
    const std::u16string_view a = before.Text.Str(), b = after.Text.Str();
    if (before.Text + after.Text != w.Text || a.empty() || b.empty() || !IsLetter(a.back()) || !IsLetter(b.front()))
        return {w};
    const bool capitalAfterSmall = IsLower(a.back()) && IsUpper(b.front()) && WordSpaceInside(w, components);
    const bool wordsApart = page.InDictionary(w.Text) < 0 && (page.InDictionary(before.Text) > 0 || page.InDictionary(after.Text) > 0);
    return capitalAfterSmall || wordsApart ? std::vector<CAnalysisWord>{before, after} : std::vector<CAnalysisWord>{w};
}

char16_t DecimalMarkInk(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    const size_t digits = static_cast<size_t>(std::count_if(s.begin(), s.end(), IsDigit));
    if (digits < 3 || (digits != s.size() && (digits + 1 != s.size() || DecimalMark(w.Text) == 0)))
        return 0;
    std::vector<const CAnalysisComponent*> shapes, marks;
    for (const CAnalysisComponent* c : inkOf(w, components))
        (c->Class == IOC_Text ? shapes : marks).push_back(c);
    if (shapes.size() != digits)
        return 0;
    std::sort(shapes.begin(), shapes.end(), [](const CAnalysisComponent* a, const CAnalysisComponent* b) { return a->Box.left < b->Box.left; });
    std::vector<int> heights;
    for (const CAnalysisComponent* c : shapes)
        heights.push_back(c->Box.Height());
    const int height = MedianOf(std::move(heights), 0), baseline = baselineOf(shapes);
    const int from = shapes[digits - 3]->Box.right, to = shapes[digits - 2]->Box.left;
    // Shapes of the word between any other two digits are specks a mark reads off as well.
    const auto between = [&](const CAnalysisComponent* c) { return c->Box.left >= from && c->Box.right <= to; };
    if (height <= 0 || from >= to || marks.size() != 1 || !between(marks.front()))
        return 0;
    const TObj::CRect& m = marks.front()->Box;
    if (3 * m.Height() > height || 3 * m.Width() > height)
        return 0;
    const int below = m.bottom - baseline;
    if (2 * m.Height() <= 3 * m.Width() && 8 * std::abs(below) <= height)
        return u'.';
    if (m.Height() > m.Width() && m.top < baseline && 8 * below > height)
        return u',';
    return 0;
}

bool CommaOffASpeck(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 3 || s.back() != u',' || !IsLetter(s[s.size() - 2]))
        return false;
    const std::vector<const CAnalysisComponent*> ink = inkOf(w, components);
    int lettersEnd = INT_MIN;
    for (const CAnalysisComponent* c : ink)
        if (c->Class == IOC_Text)
            lettersEnd = std::max(lettersEnd, c->Box.right);
    std::vector<const CAnalysisComponent*> after;
    std::copy_if(ink.begin(), ink.end(), std::back_inserter(after), [&](const CAnalysisComponent* c) { return c->Box.left >= lettersEnd; });
    return lettersEnd != INT_MIN && after.size() == 1 && after.front()->Class != IOC_Text && after.front()->Box.top > baselineOf(ink);
}

bool CommaLeftOut(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 2 || !IsLetter(s.back()))
        return false;
    const CAnalysisWord* next = WordAfter(w, line);
    const int reach = w.Box.Height() / 3;
    int baseline = INT_MIN;
    TObj::CRect overlap;
    return std::any_of(components.begin(), components.end(), [&](const CAnalysisComponent& c) {
        if (c.Class != IOC_Punctuation || c.Box.left < w.Box.right || c.Box.left - w.Box.right > reach || c.Box.Height() <= c.Box.Width()
            || (next != nullptr && c.Box.right > next->Box.left)
            || std::any_of(line.begin(), line.end(), [&](const CAnalysisWord& o) { return overlap.IntersectRect(o.Box, c.Box); }))
            return false;
        if (baseline == INT_MIN)
            baseline = baselineOf(inkOf(w, components));
        return c.Box.top < baseline && c.Box.bottom - 1 > baseline;
    });
}

bool PointWithoutInk(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 2 || s.back() != u'.' || !(IsLetter(s[s.size() - 2]) || IsDigit(s[s.size() - 2])))
        return false;
    const std::vector<const CAnalysisComponent*> ink = inkOf(w, components);
    int tallest = 0;
    for (const CAnalysisComponent* c : ink)
        tallest = std::max(tallest, c->Box.Height());
    const CAnalysisComponent* last = nullptr;
    for (const CAnalysisComponent* c : ink)
        if (c->Class == IOC_Text && c->Box.Height() * 2 > tallest && (last == nullptr || c->Box.right > last->Box.right))
            last = c;
    const int baseline = baselineOf(ink);
    if (last == nullptr || baseline == INT_MAX)
        return false;
    bool beyond = false;
    for (const CAnalysisComponent* c : ink) {
        if (c == last || c->Box.right <= last->Box.right || c->Box.left <= last->Box.CenterPoint().x)
            continue;
        if (c->Box.bottom >= baseline - std::max(1, tallest / 8))
            return false;
        beyond = true;
    }
    return beyond || w.Box.right - last->Box.right >= std::max(2, tallest / 4);
}

bool MarksOffNoInk(const CAnalysisWord& bare, const CAnalysisWord& marked, const std::vector<CAnalysisComponent>& components)
{
    CAnalysisWord both = bare;
    both.Box = bare.Box | marked.Box;
    const std::vector<const CAnalysisComponent*> ink = inkOf(both, components);
    int tallest = 0;
    for (const CAnalysisComponent* c : ink)
        tallest = std::max(tallest, c->Box.Height());
    std::vector<const CAnalysisComponent*> letters;
    std::copy_if(ink.begin(), ink.end(), std::back_inserter(letters),
        [&](const CAnalysisComponent* c) { return c->Class == IOC_Text && c->Box.Height() * 2 > tallest; });
    if (letters.empty() || static_cast<int>(letters.size()) != LetterCount(bare.Text))
        return false;
    const CAnalysisComponent* last = *std::max_element(
        letters.begin(), letters.end(), [](const CAnalysisComponent* a, const CAnalysisComponent* b) { return a->Box.right < b->Box.right; });
    return std::none_of(ink.begin(), ink.end(), [&](const CAnalysisComponent* c) {
        return c != last && c->Box.right > last->Box.right && c->Box.left > last->Box.CenterPoint().x;
    });
}

} // namespace FormLayout
