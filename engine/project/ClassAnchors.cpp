#include "ClassAnchors.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace MorvathStudio {

namespace {

// Things of one kind count as the same when their centres lie this close (dots; a sixth of an
// inch covers a scanner's shift and a little skew).
const int SameSpot = 50;
// The area an anchor is looked for in reaches this far beyond where it was seen.
const int Margin = 60;

struct CSeen {
    int Page;
    TObj::CRect Box;
    TObj::CUnicodeString Text;
};

struct CCandidate {
    CClassAnchor Anchor;
    TObj::CUnicodeString Key;
    std::vector<CSeen> Seen;
    std::set<int> OtherPages;
};

TObj::CUnicodeString upper(const TObj::CUnicodeString& text)
{
    std::u16string u = text.Str();
    for (char16_t& c : u)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return TObj::CUnicodeString(u);
}

// Words worth looking for: mostly letters, at least three of them (numbers and dates change).
bool telling(const TObj::CUnicodeString& text)
{
    int letters = 0;
    for (char16_t c : text.Str())
        letters += (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0;
    return letters >= 3 && letters * 4 >= static_cast<int>(text.Length()) * 3;
}

TObj::CPoint centre(const TObj::CRect& box)
{
    return TObj::CPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

bool near(const TObj::CRect& a, const TObj::CRect& b, int distance)
{
    const TObj::CPoint p = centre(a), q = centre(b);
    return std::abs(p.x - q.x) <= distance && std::abs(p.y - q.y) <= distance;
}

// Things of a page as (kind key, box, text as printed).
struct CThing {
    TAnchorKind Kind;
    TObj::CUnicodeString Key;
    TObj::CRect Box;
    TObj::CUnicodeString Text;
    bool Vertical = false;
};

std::vector<CThing> thingsOf(const FormLayout::CPageAnalysis& page)
{
    std::vector<CThing> things;
    for (const auto& word : page.Words)
        if (telling(word.Text))
            things.push_back({TAnchorKind::Word, upper(word.Text), word.Box, word.Text});
    for (const auto& barcode : page.Barcodes)
        things.push_back({TAnchorKind::Barcode, barcode.Type, barcode.Box, barcode.Type});
    for (const auto& separator : page.Separators) {
        const int length = separator.Vertical ? separator.Box.Height() : separator.Box.Width();
        // Short rules are table cells and underlines that move with the content.
        if (length * 5 < (separator.Vertical ? page.PageSize.cy : page.PageSize.cx))
            continue;
        things.push_back({TAnchorKind::Separator, separator.Vertical ? u"|" : u"-", separator.Box, {}, separator.Vertical});
    }
    return things;
}

// Whether `thing` shows the anchor: the same kind and key, its centre near the anchor's, and for
// rules a length not much shorter.
bool shows(const CClassAnchor& anchor, const TObj::CPoint& spot, const CThing& thing)
{
    if (thing.Kind != anchor.Kind)
        return false;
    const TObj::CPoint c = centre(thing.Box);
    if (std::abs(c.x - spot.x) > SameSpot * 2 || std::abs(c.y - spot.y) > SameSpot * 2)
        return false;
    switch (anchor.Kind) {
    case TAnchorKind::Word: return upper(thing.Text) == upper(anchor.Text);
    case TAnchorKind::Barcode: return thing.Key == anchor.Text;
    case TAnchorKind::Separator:
        return thing.Vertical == anchor.Vertical && (thing.Vertical ? thing.Box.Height() : thing.Box.Width()) * 10 >= anchor.Length * 7;
    }
    return false;
}

} // namespace

std::vector<CClassAnchor> FindClassAnchors(const std::vector<const FormLayout::CPageAnalysis*>& own,
    const std::vector<const FormLayout::CPageAnalysis*>& others, int limit)
{
    if (own.empty())
        return {};
    // Candidates grow page by page: a thing joins the candidate of its key seen nearby.
    std::vector<CCandidate> candidates;
    for (int p = 0; p < static_cast<int>(own.size()); p++) {
        for (const CThing& thing : thingsOf(*own[p])) {
            CCandidate* joined = nullptr;
            for (CCandidate& candidate : candidates) {
                if (candidate.Anchor.Kind != thing.Kind || !(candidate.Key == thing.Key))
                    continue;
                if (candidate.Seen.back().Page == p || !near(candidate.Seen.front().Box, thing.Box, SameSpot))
                    continue;
                joined = &candidate;
                break;
            }
            if (!joined) {
                candidates.push_back({});
                joined = &candidates.back();
                joined->Anchor.Kind = thing.Kind;
                joined->Anchor.Vertical = thing.Vertical;
                joined->Key = thing.Key;
            }
            joined->Seen.push_back({p, thing.Box, thing.Kind == TAnchorKind::Word ? thing.Text : thing.Key});
        }
    }
    // Kept: what most pages of the class show (all of them when there are few); and, to tell a
    // near twin, what at least half of them show (a title that does not always read).
    const int needed = std::max(1, static_cast<int>(std::ceil(own.size() * 0.8)));
    const int neededToTell = std::min(needed, std::max(2, static_cast<int>(std::ceil(own.size() * 0.5))));
    std::vector<CCandidate> kept;
    for (CCandidate& candidate : candidates) {
        if (static_cast<int>(candidate.Seen.size()) < neededToTell)
            continue;
        CClassAnchor& anchor = candidate.Anchor;
        anchor.Support = static_cast<int>(candidate.Seen.size());
        std::map<std::u16string, int> spellings;
        TObj::CRect area = candidate.Seen.front().Box;
        int shortest = INT32_MAX;
        for (const CSeen& seen : candidate.Seen) {
            spellings[seen.Text.Str()]++;
            area.UnionRect(area, seen.Box);
            shortest = std::min(shortest, static_cast<int>(anchor.Vertical ? seen.Box.Height() : seen.Box.Width()));
        }
        anchor.Text = TObj::CUnicodeString(std::max_element(spellings.begin(), spellings.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; })->first);
        anchor.Length = shortest;
        area.InflateRect(Margin, Margin);
        anchor.Area = area;
        kept.push_back(std::move(candidate));
    }
    for (CCandidate& candidate : kept) {
        const TObj::CPoint spot = centre(candidate.Anchor.Area);
        for (int p = 0; p < static_cast<int>(others.size()); p++)
            for (const CThing& thing : thingsOf(*others[p]))
                if (shows(candidate.Anchor, spot, thing)) {
                    candidate.OtherPages.insert(p);
                    break;
                }
        candidate.Anchor.OthersShowing = static_cast<int>(candidate.OtherPages.size());
    }
    // Greedy: each step takes the anchor that rules out most of the other pages still left,
    // preferring those all pages of the class show, words, and the top of the page. Where no
    // steady anchor rules out the pages left (a near twin: the same layout under another
    // title), one that only some pages of the class show but those pages do not is taken: the
    // class then misses a page now and then rather than claim every page of its twin.
    auto rank = [](const CCandidate& c) {
        return std::make_tuple(-c.Anchor.Support, c.Anchor.Kind == TAnchorKind::Word ? 0 : 1, c.Anchor.Area.top, c.Anchor.Area.left);
    };
    std::sort(kept.begin(), kept.end(), [&](const CCandidate& a, const CCandidate& b) { return rank(a) < rank(b); });
    std::set<int> left;
    for (int p = 0; p < static_cast<int>(others.size()); p++)
        left.insert(p);
    std::vector<CClassAnchor> chosen;
    std::vector<bool> used(kept.size(), false);
    auto pick = [&](bool steady, size_t& bestKept) {
        int best = -1;
        bestKept = SIZE_MAX;
        for (size_t i = 0; i < kept.size(); i++) {
            if (used[i] || (kept[i].Anchor.Support >= needed) != steady)
                continue;
            size_t stillShowing = 0;
            for (int p : kept[i].OtherPages)
                stillShowing += left.count(p);
            // Once no other page is left, one more anchor only makes the layout surer.
            if (stillShowing < bestKept) {
                bestKept = stillShowing;
                best = static_cast<int>(i);
            }
        }
        return best;
    };
    while (static_cast<int>(chosen.size()) < limit) {
        size_t bestKept = SIZE_MAX;
        int best = pick(true, bestKept);
        if (!left.empty() && (best < 0 || bestKept == left.size())) {
            size_t tellingKept = SIZE_MAX;
            const int telling = pick(false, tellingKept);
            if (telling >= 0 && tellingKept < left.size()) {
                best = telling;
                bestKept = tellingKept;
            }
        }
        if (best < 0 || (!chosen.empty() && left.empty() && chosen.size() >= 2))
            break;
        if (!chosen.empty() && !left.empty() && bestKept == left.size())
            break;
        used[static_cast<size_t>(best)] = true;
        chosen.push_back(kept[static_cast<size_t>(best)].Anchor);
        std::set<int> still;
        for (int p : kept[static_cast<size_t>(best)].OtherPages)
            if (left.count(p))
                still.insert(p);
        left = still;
    }
    return chosen;
}

} // namespace MorvathStudio
