/*
 * Gathers the objects of a page into one list, filters such a list by kind, size and place, and
 * finds blank bands between objects. The band search cuts the area into rows of 10 dots and
 * carries open spans from row to row; a span that narrows or ends is emitted as a band, and bands
 * inside a larger one are dropped at the end. Horizontal bands run through the same code with the
 * axes swapped. The functions work on their arguments alone and keep nothing between calls.
 */
#include "ImageObjectSearch.h"

#include <algorithm>
#include <map>

#include "MorvathStudio/Types.h"
#include "SearchGeometry.h"

namespace MorvathStudio::Matching {

namespace {

const int Unlimited = 2147483647;

// A rectangle with its axes swapped, so that horizontal bands are found as vertical ones.
TObj::CRect swapped(const TObj::CRect& r)
{
    return TObj::CRect(r.top, r.left, r.bottom, r.right);
}

struct TSpan {
    int From = 0;
    int To = 0;      // exclusive
    int Width() const { return To - From; }
};

// The parts of [from, to) that no span of `taken` covers.
std::vector<TSpan> freeSpans(std::vector<TSpan> taken, int from, int to)
{
    // The order by From lets one sweep do the work, with x as the end of what is covered so far.
    // From 0 to 100 with [20, 40) and [30, 60) taken, the result is [0, 20) and [60, 100).
    std::sort(taken.begin(), taken.end(), [](const TSpan& a, const TSpan& b) { return a.From < b.From; });
    std::vector<TSpan> free;
    int x = from;
    for (const TSpan& t : taken) {
        if (t.From > x)
            free.push_back({x, std::min(t.From, to)});
        x = std::max(x, t.To);
        if (x >= to)
            break;
    }
    if (x < to)
        free.push_back({x, to});
    return free;
}

} // namespace

std::vector<CImageObject> PageImageObjects(const CPageContent& page)
{
    std::vector<CImageObject> objects;
    bool letters = false;
    for (const CImageObject& o : page.ImageObjects) {
        // A ruling line is a separator; the analysis may also keep it as a picture.
        bool rule = false;
        for (const CSeparatorLine& s : page.Separators) {
            // Grown by 6 dots, 1/50 inch, so that a picture slightly larger than the separator
            // still counts as the same line. The intersection equals the picture's box only when
            // the picture lies wholly inside.
            TObj::CRect grown = s.Box;
            grown.InflateRect(6, 6);
            rule = rule || (o.Kind == IOT_Picture && (o.Box & grown) == o.Box);
        }
        if (rule)
            continue;
        letters = letters || o.Kind == IOT_Text;
        objects.push_back(o);
    }
    for (const CSeparatorLine& s : page.Separators)
        objects.push_back({s.Box, IOT_Separator});
    for (const CFoundBarcode& b : page.Barcodes)
        objects.push_back({b.Box, IOT_Barcode});
    // Words stand in only when no text component was kept; adding both would list the same print
    // twice.
    if (!letters)
        for (const CWord& w : page.Words)
            objects.push_back({w.Box, IOT_Text});
    return objects;
}

std::vector<CImageObject> FindImageObjects(const std::vector<CImageObject>& objects, const CImageObjectFilter& filter,
    const TObj::CRect& area)
{
    std::vector<CImageObject> found;
    for (const CImageObject& o : objects) {
        if (!(o.Kind & filter.Kinds) || !LiesIn(o.Box, area))
            continue;
        const int h = o.Box.Height(), w = o.Box.Width();
        if (h < filter.MinHeight || (filter.MaxHeight != Unlimited && h > filter.MaxHeight))
            continue;
        if (w < filter.MinWidth || (filter.MaxWidth != Unlimited && w > filter.MaxWidth))
            continue;
        found.push_back(o);
    }
    // The order goes by the exact top edge, so an object one dot higher comes first even when it
    // stands further right.
    std::stable_sort(found.begin(), found.end(), [](const CImageObject& a, const CImageObject& b) {
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
    return found;
}

std::vector<CWhiteGap> FindWhiteGaps(const std::vector<CImageObject>& objects, const CWhiteGapOptions& options,
    const TObj::CRect& areaIn, const TObj::CRect& pageIn)
{
    // Everything is worked out for a vertical band: x across it, y along it.
    const TObj::CRect area = options.Vertical ? areaIn : swapped(areaIn);
    const TObj::CRect page = options.Vertical ? pageIn : swapped(pageIn);
    // An area edge inside the page stands for what bounded the area there.
    const bool leftClosed = area.left > page.left + 30, rightClosed = area.right < page.right - 30;
    if (area.IsRectEmpty())
        return {};
    std::vector<TObj::CRect> obstacles;
    for (const CImageObject& o : objects) {
        if (o.Kind & options.CrossableKinds)
            continue;
        const TObj::CRect box = (options.Vertical ? o.Box : swapped(o.Box)) & area;
        if (!box.IsRectEmpty())
            obstacles.push_back(box);
    }
    const int step = 10;
    // Rounded up, so a height of 95 gives 10 rows, the last one 5 dots high; emit clips the bottom
    // of a band to the area for that reason.
    const int rows = (area.Height() + step - 1) / step;
    std::vector<std::vector<TSpan>> taken(rows);
    // Marks each row an obstacle touches: one from 25 to 41 below the area's top takes rows 2, 3
    // and 4. The boxes were clipped to the area, so the first row is never negative.
    for (const TObj::CRect& o : obstacles)
        for (int r = (o.top - area.top) / step; r < rows && area.top + r * step < o.bottom; r++)
            taken[r].push_back({o.left, o.right});
    const int needed = std::max<int>(options.MinLength, int(options.MinRelativeLength * area.Height()));
    std::vector<TObj::CRect> bands;
    // A band is kept only with ink on both sides of it somewhere along its length.
    auto emit = [&](const TSpan& span, int fromRow, int toRow) {
        const int top = area.top + fromRow * step, bottom = std::min<int>(area.bottom, area.top + toRow * step);
        const int length = bottom - top;
        if (length < needed || (options.MaxLength != Unlimited && length > options.MaxLength))
            return;
        // A closed area edge bounds a band without any ink. An edge within 30 dots of the page's
        // edge is not closed, and as no obstacle can lie beyond it, a band touching it is dropped.
        bool left = leftClosed && span.From == area.left, right = rightClosed && span.To == area.right;
        // The two sides may be bounded by ink in different rows.
        for (int r = fromRow; r < toRow && !(left && right); r++)
            for (const TSpan& t : taken[r]) {
                left = left || t.To <= span.From;
                right = right || t.From >= span.To;
            }
        if (left && right)
            bands.push_back(TObj::CRect(span.From, top, span.To, bottom));
    };
    // Open bands, by their span across, with the row each opened at.
    std::map<std::pair<int, int>, int> open;
    // Runs one row past the end with no free spans, which forces out the bands still open at the
    // bottom of the area.
    for (int r = 0; r <= rows; r++) {
        const std::vector<TSpan> free = r < rows ? freeSpans(taken[r], area.left, area.right) : std::vector<TSpan>();
        std::map<std::pair<int, int>, int> next;
        auto keep = [&](const TSpan& s, int from) {
            // Two open bands can narrow to the same span; the earlier opening row is kept so that
            // the band has its full length.
            auto [it, added] = next.emplace(std::make_pair(s.From, s.To), from);
            if (!added)
                it->second = std::min(it->second, from);
        };
        // With MinBreadth 30, a band [0, 100) open since row 0 meets an object at [40, 50) in row
        // 5: [0, 40) and [50, 100) go on with row 0 as their start, and [0, 100) is emitted for
        // rows 0 to 4.
        for (const auto& [span, from] : open) {
            bool same = false;
            for (const TSpan& f : free) {
                const TSpan cut{std::max(span.first, f.From), std::min(span.second, f.To)};
                if (cut.Width() < options.MinBreadth)
                    continue;
                same = same || (cut.From == span.first && cut.To == span.second);
                keep(cut, from);
            }
            // A band that narrows or ends here is as long as it gets at its breadth.
            if (!same)
                emit({span.first, span.second}, from, r);
        }
        // Each wide enough free span also opens a band at this row; if the same span already runs
        // from above, keep retains the older start.
        for (const TSpan& f : free)
            if (f.Width() >= options.MinBreadth)
                keep(f, r);
        // A page of noise must not make the open bands grow without bound: the narrowest go.
        if (next.size() > 4000) {
            // Bands cut here are dropped without being emitted, so on such a page narrow gaps can
            // be absent from the result.
            std::vector<std::pair<std::pair<int, int>, int>> widest(next.begin(), next.end());
            std::stable_sort(widest.begin(), widest.end(), [](const auto& a, const auto& b) {
                return a.first.second - a.first.first > b.first.second - b.first.first;
            });
            widest.resize(4000);
            next = std::map<std::pair<int, int>, int>(widest.begin(), widest.end());
        }
        open = std::move(next);
    }
    // No band inside another.
    std::sort(bands.begin(), bands.end(), [](const TObj::CRect& a, const TObj::CRect& b) {
        const long long sa = (long long)a.Width() * a.Height(), sb = (long long)b.Width() * b.Height();
        return sa != sb ? sa > sb : (a.top != b.top ? a.top < b.top : a.left < b.left);
    });
    std::vector<CWhiteGap> gaps;
    // Larger bands come first, so an inner band is tested after the one around it; in another
    // order both could be returned.
    for (const TObj::CRect& b : bands) {
        bool inside = false;
        for (const CWhiteGap& g : gaps) {
            const TObj::CRect kept = options.Vertical ? g.Box : swapped(g.Box);
            inside = inside || (kept & b) == b;
        }
        if (inside)
            continue;
        CWhiteGap gap;
        gap.Box = options.Vertical ? b : swapped(b);
        // b is still in the vertical frame, so its height is the length in both directions: half
        // of the area gives 0.95, all of it 1.
        gap.Quality = 0.9 + 0.1 * std::min(1.0, double(b.Height()) / std::max(1, area.Height()));
        gaps.push_back(gap);
    }
    return gaps;
}

} // namespace MorvathStudio::Matching
