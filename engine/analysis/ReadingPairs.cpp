/*
 * Compares two readings of the same stretch of page, each a list of words with text and boxes. One
 * group of functions goes by place: a box overlap test pairs words across the readings, and on it
 * rests the parting of hyphenated words, while the sharing out of a whole reading among lines
 * measures overlap by height instead. The other group ignores boxes and compares texts, either run
 * together without spaces or word by word in list order. No state is kept between calls, and only
 * the hyphen parting changes its input.
 */
#include "ReadingPairs.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "CTextRecognizer.h"

namespace FormLayout {

TObj::CUnicodeString Joined(const std::vector<CAnalysisWord>& words)
{
    TObj::CUnicodeString text;
    for (const CAnalysisWord& w : words)
        text = text.IsEmpty() ? w.Text : text + u" " + w.Text;
    return text;
}

// Any shared height is enough, but the width is measured: against a narrower box 30 dots wide, 10
// shared dots fail (30 > 30) and 11 pass.
bool OnEachOther(const TObj::CRect& a, const TObj::CRect& b)
{
    const int across = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return down > 0 && across > 0 && across * 3 > std::min(a.Width(), b.Width());
}

// Place alone decides and the texts are not compared, so two different readings of one printed
// word still pair.
bool SameWord(const CAnalysisWord& a, const CAnalysisWord& b)
{
    return OnEachOther(a.Box, b.Box);
}

void PartAtSpeckHyphens(std::vector<CAnalysisWord>& joining, const std::vector<CAnalysisWord>& parting,
    const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page)
{
    std::vector<CAnalysisWord> parted;
    for (CAnalysisWord& w : joining) {
        const std::u16string_view s = w.Text.Str();
        std::vector<std::u16string_view> parts;
        // A text without a hyphen gives one part, and a hyphen at either end gives an empty part,
        // which rules the word out below.
        for (size_t from = 0;;) {
            const size_t hyphen = s.find(u'-', from);
            parts.push_back(s.substr(from, hyphen == std::u16string_view::npos ? std::u16string_view::npos : hyphen - from));
            if (hyphen == std::u16string_view::npos)
                break;
            from = hyphen + 1;
        }
        std::vector<const CAnalysisWord*> over;
        for (const CAnalysisWord& o : parting)
            if (SameWord(w, o))
                over.push_back(&o);
        // The parts run left to right, so the words over them must too: from here on part j is
        // paired with word j.
        std::sort(over.begin(), over.end(), [](const CAnalysisWord* a, const CAnalysisWord* b) { return a->Box.left < b->Box.left; });
        // Letters either side of each hyphen.
        const bool joinsWords = parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [](std::u16string_view part) {
            return !part.empty() && std::any_of(part.begin(), part.end(), IsLetter);
        }) && std::all_of(parts.begin(), parts.end() - 1, [](std::u16string_view part) { return IsLetter(part.back()); })
            && std::all_of(parts.begin() + 1, parts.end(), [](std::u16string_view part) { return IsLetter(part.front()); });
        // The counts must match for that pairing to hold, and a hyphen in the other reading's
        // words is taken as a sign that one is printed.
        bool speck = joinsWords && over.size() == parts.size() && page.Count(w.Text) <= 1 && page.InDictionary(w.Text) <= 0
            && std::none_of(over.begin(), over.end(), [](const CAnalysisWord* o) { return o->Text.Str().find(u'-') != std::u16string::npos; });
        // One component centred in a gap, within the word's height and wider than tall, counts as
        // a hyphen's ink and keeps the whole word joined.
        for (size_t j = 0; speck && j + 1 < over.size(); j++)
            speck = std::none_of(components.begin(), components.end(), [&](const CAnalysisComponent& c) {
                const TObj::CPoint centre = c.Box.CenterPoint();
                return centre.x >= over[j]->Box.right && centre.x < over[j + 1]->Box.left && centre.y >= w.Box.top
                    && centre.y < w.Box.bottom && c.Box.Width() > c.Box.Height();
            });
        if (!speck) {
            parted.push_back(std::move(w));
            continue;
        }
        // The outer edges stay those of the joined word and only the inner ones come from the
        // other reading. The parts' texts are views into the text of `w`, so `w` is copied for
        // each part and not moved.
        for (size_t j = 0; j < parts.size(); j++) {
            CAnalysisWord part = w;
            part.Text = TObj::CUnicodeString(std::u16string(parts[j]));
            part.Box.left = j == 0 ? w.Box.left : over[j]->Box.left;
            part.Box.right = j + 1 == parts.size() ? w.Box.right : over[j]->Box.right;
            // Each part starts with all the letters of the joined word and keeps those centred in
            // its own box, less the hyphens.
            std::erase_if(part.Letters, [&](const CAnalysisLetter& l) {
                const int centre = (l.Box.left + l.Box.right) / 2;
                return l.Text == TObj::CUnicodeString(u"-") || centre < part.Box.left || centre >= part.Box.right;
            });
            parted.push_back(std::move(part));
        }
    }
    joining = std::move(parted);
}

// `crops` and `lineWords` are indexed as `lines` is, one entry a line, and so is the result.
std::vector<std::vector<CAnalysisWord>> WordsOverLines(const std::vector<CAnalysisWord>& read, const std::vector<TObj::CRect>& crops,
    const std::vector<CAnalysisLine>& lines, const std::vector<std::vector<CAnalysisWord>>& lineWords)
{
    std::vector<std::vector<CAnalysisWord>> over(lines.size());
    for (const CAnalysisWord& w : read) {
        const TObj::CPoint centre = w.Box.CenterPoint();
        const int middle = (w.Box.top + w.Box.bottom) / 2;
        std::vector<size_t> under;
        TObj::CRect overlap;
        // The intersection must come first, as it fills `overlap`. Of a line's word 20 dots high,
        // 5 dots covered count and 4 do not.
        auto lies = [&](const CAnalysisWord& o) { return overlap.IntersectRect(o.Box, w.Box) && overlap.Height() * 4 >= o.Box.Height(); };
        for (size_t l = 0; l < lineWords.size(); l++)
            if (std::any_of(lineWords[l].begin(), lineWords[l].end(), lies))
                under.push_back(l);
        size_t best = lines.size();
        int distance = INT_MAX;
        // With two or more lines under the word the loop never runs, `best` stays past the end and
        // the word is dropped. With one, only that line is tried, and it must still pass the crop
        // and band tests.
        for (size_t l = 0; l < lines.size() && under.size() < 2; l++) {
            const TObj::CRect& band = lines[l].Box;
            if ((under.size() == 1 && under.front() != l) || !crops[l].PtInRect(centre) || middle < band.top || middle >= band.bottom)
                continue;
            // Bands may overlap, so the nearest middle wins; at equal distance the earlier line
            // keeps the word.
            if (const int d = std::abs((band.top + band.bottom) / 2 - middle); d < distance) {
                best = l;
                distance = d;
            }
        }
        if (best < lines.size())
            over[best].push_back(w);
    }
    return over;
}

namespace {

// The text of `words` without the spaces between them.
std::u16string unspaced(const std::vector<CAnalysisWord>& words)
{
    std::u16string text;
    for (const CAnalysisWord& w : words)
        text += w.Text.Str();
    return text;
}

} // namespace

// The number of words must differ, so identical readings fail, and so does a space merely moved,
// as in "ab c" against "a bc".
bool PartOnlyInSpaces(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs)
{
    return ours.size() != theirs.size() && unspaced(ours) == unspaced(theirs);
}

// The shorter text must stand unbroken in the longer: "Paidby" holds "Paid", but "axb" does not
// hold "ab".
bool ReadsAWordMore(const std::vector<CAnalysisWord>& apart, const std::vector<CAnalysisWord>& together)
{
    const std::u16string a = unspaced(apart), t = unspaced(together);
    return apart.size() > together.size() && a.size() > t.size() && a.find(t) != std::u16string::npos;
}

bool MarkAfterWordRead(const std::vector<CAnalysisWord>& marked, const std::vector<CAnalysisWord>& bare, char16_t mark)
{
    if (marked.size() != bare.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < marked.size(); i++) {
        const std::u16string_view m = marked[i].Text.Str(), b = bare[i].Text.Str();
        // The length test comes first, so `back` is never called on an empty text; it also allows
        // one added mark a word, no more.
        const bool more = m.size() == b.size() + 1 && m.back() == mark && m.substr(0, b.size()) == b;
        if (m != b && !more)
            return false;
        any = any || more;
    }
    return any;
}

int MarkedWord(const std::vector<CAnalysisWord>& marked, const std::vector<CAnalysisWord>& bare)
{
    if (marked.size() != bare.size())
        return -1;
    int found = -1;
    for (size_t i = 0; i < marked.size(); i++) {
        const std::u16string_view m = marked[i].Text.Str(), b = bare[i].Text.Str();
        if (m == b)
            continue;
        // A second differing word ends the search, as does a letter or digit after the shared
        // start: "20]" passes against "20", "20]1" does not. Identical readings leave -1 as well.
        if (found >= 0 || b.empty() || !(IsLetter(b.back()) || IsDigit(b.back())) || m.size() <= b.size() || m.substr(0, b.size()) != b
            || std::any_of(m.begin() + static_cast<std::ptrdiff_t>(b.size()), m.end(), [](char16_t c) { return IsLetter(c) || IsDigit(c); }))
            return -1;
        found = static_cast<int>(i);
    }
    return found;
}

bool WordsReadBy(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& other)
{
    std::vector<std::u16string_view> left = CoresOf(other);
    for (const std::u16string_view w : CoresOf(words)) {
        const auto at = std::find(left.begin(), left.end(), w);
        if (at == left.end())
            return false;
        // Each match is used up, so a word read twice must be found twice in the other reading;
        // order does not matter.
        left.erase(at);
    }
    return true;
}

} // namespace FormLayout
