/*
 * Works out where on a page an element may be sought, by set arithmetic on lists of rectangles.
 * SearchAreaFromSettings starts from the page or from the absolute areas in force on it, cuts that
 * by one RelationRect for each found relation, and puts the outcome in normal form. Between those
 * steps a region may hold overlapping rectangles; NormalizedRegion makes them disjoint, and
 * SameRegion relies on that form to compare regions.
 */
#include "SearchAreaGeometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

using TObj::CRect;

int CenterOf(int a, int b)
{
    return static_cast<int>((static_cast<int64_t>(a) + b) / 2);
}

int RelationBound(const CRect& r, int type, int part, int offset)
{
    // This guard also keeps the index into byType in range: RT_LeftOf to RT_Below must be numbered
    // 0 to 3 in the order of that table.
    if (type < RT_LeftOf || type > RT_Below) return 0;
    int reference = 0;
    switch (part) {
    case RP_Whole: {
        const int byType[] = {r.left, r.right, r.top, r.bottom};
        reference = byType[type];
        break;
    }
    case RP_Left: reference = r.left; break;
    case RP_Right: reference = r.right; break;
    case RP_Top: reference = r.top; break;
    case RP_Bottom: reference = r.bottom; break;
    case RP_XCenter: reference = CenterOf(r.left, r.right); break;
    case RP_YCenter: reference = CenterOf(r.top, r.bottom); break;
    default: return 0;
    }
    // With left 100 and right 200, an offset of 10 from the whole rectangle gives 90 for LeftOf
    // and 210 for RightOf. A negative offset moves the bound the other way.
    const bool adds = type == RT_RightOf || type == RT_Below;
    int64_t signedOffset;
    // The extremes are mapped by direction: for RightOf, INT_MIN puts the bound far to the left,
    // which lifts the restriction, and INT_MAX far to the right, which leaves nothing of an
    // ordinary page.
    if (offset == INT_MAX || offset == INT_MIN)
        signedOffset = (offset > 0) == adds ? INT_MAX : INT_MIN;
    else
        signedOffset = adds ? offset : -static_cast<int64_t>(offset);
    // Mixed signs cannot overflow; equal signs saturate at the end they run to.
    const int64_t sum = reference + signedOffset;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

CRect RelationRect(const CRect& page, const CRect& reference, int type, int part, int offset)
{
    CRect allowed = page;
    const int bound = RelationBound(reference, type, part, offset);
    switch (type) {
    case RT_LeftOf: allowed.right = bound; break;
    case RT_RightOf: allowed.left = bound; break;
    case RT_Above: allowed.bottom = bound; break;
    case RT_Below: allowed.top = bound; break;
    default: return CRect();
    }
    CRect result;
    result.IntersectRect(allowed, page);
    return result;
}

CRegionRects RegionWithoutEmpty(const CRegionRects& region)
{
    CRegionRects result;
    for (const CRect& r : region)
        if (!r.IsRectEmpty()) result.Add(r);
    return result;
}

CRegionRects RegionUnion(const CRegionRects& a, const CRegionRects& b)
{
    // The lists are joined, not merged: overlapping rectangles stay as they are.
    CRegionRects result = RegionWithoutEmpty(a);
    result.Add(RegionWithoutEmpty(b));
    return result;
}

CRegionRects RegionIntersection(const CRegionRects& a, const CRegionRects& b)
{
    CRegionRects result;
    RegionIntersection(a, b, INT_MAX, result);
    return result;
}

bool RegionIntersection(const CRegionRects& a, const CRegionRects& b, int limit, CRegionRects& result)
{
    // The result is emptied before a and b are read, so it must be neither of them. When the limit
    // stops the work, it keeps the rectangles found so far.
    result.DeleteAll();
    for (const CRect& x : a)
        for (const CRect& y : b) {
            CRect common;
            if (!common.IntersectRect(x, y)) continue;
            if (result.Size() >= limit) return false;
            result.Add(common);
        }
    return true;
}

namespace {

// The parts of `a` outside `b`: at most four rectangles.
void subtract(const CRect& a, const CRect& b, CRegionRects& out)
{
    CRect common;
    if (!common.IntersectRect(a, b)) {
        out.Add(a);
        return;
    }
    // The strips above and below take the full width of a, those at the sides only the height of
    // the common part, so the pieces never overlap. Cutting (4,4,6,6) out of (0,0,10,10) gives
    // (0,0,10,4), (0,6,10,10), (0,4,4,6) and (6,4,10,6).
    if (a.top < common.top) out.Add(CRect(a.left, a.top, a.right, common.top));
    if (common.bottom < a.bottom) out.Add(CRect(a.left, common.bottom, a.right, a.bottom));
    if (a.left < common.left) out.Add(CRect(a.left, common.top, common.left, common.bottom));
    if (common.right < a.right) out.Add(CRect(common.right, common.top, a.right, common.bottom));
}

} // namespace

CRegionRects RegionDifference(const CRegionRects& a, const CRegionRects& b)
{
    CRegionRects result;
    RegionDifference(a, b, INT_MAX, result);
    return result;
}

bool RegionDifference(const CRegionRects& a, const CRegionRects& b, int limit, CRegionRects& result)
{
    // Each cut works on the pieces the earlier cuts left, so the result must not be b. On false it
    // holds the pieces as they were before the cut that went over the limit.
    result = RegionWithoutEmpty(a);
    for (const CRect& cut : b) {
        if (cut.IsRectEmpty()) continue;
        CRegionRects next;
        for (const CRect& r : result) {
            subtract(r, cut, next);
            if (next.Size() > limit) return false;
        }
        result = next;
    }
    return true;
}

CRect RegionBounds(const CRegionRects& region)
{
    CRect bounds;
    for (const CRect& r : region) bounds.UnionRect(bounds, r);
    return bounds;
}

// Cuts the region at each top and bottom edge and joins the spans within each band. (0,0,10,10)
// with (5,5,20,15) has the edges 0, 5, 10 and 15 and gives (0,0,10,5), (0,5,20,10) and
// (5,10,20,15).
CRegionRects NormalizedRegion(const CRegionRects& region)
{
    CRegionRects rects = RegionWithoutEmpty(region);
    rects.QuickSort([](const CRect& a, const CRect& b) { return a.top < b.top; });
    std::vector<int> ys;
    for (const CRect& r : rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // A sweep from the top: the rectangles that cover each band between two edges.
    CRegionRects result;
    std::vector<CRect> active;
    int added = 0;
    std::vector<std::pair<int, int>> previous; // spans of the band above, when it touches
    int previousBottom = INT_MIN;
    int previousFirst = -1;                    // index in result of the band above
    for (size_t i = 0; i + 1 < ys.size(); i++) {
        const int top = ys[i], bottom = ys[i + 1];
        while (added < rects.Size() && rects[added].top <= top) active.push_back(rects[added++]);
        // Every edge is in ys, so a rectangle still active here covers the whole height of the
        // band.
        active.erase(std::remove_if(active.begin(), active.end(), [top](const CRect& r) { return r.bottom <= top; }), active.end());
        std::vector<std::pair<int, int>> spans;
        for (const CRect& r : active) spans.emplace_back(r.left, r.right);
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<int, int>> merged;
        for (const auto& span : spans) {
            // Spans that merely touch are joined too; otherwise the result would depend on how the
            // region was cut up.
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        if (merged.empty()) {
            previous.clear();
            continue;
        }
        if (merged == previous && previousBottom == top) {
            // The same spans go on: stretch the band above.
            for (int k = 0; k < static_cast<int>(merged.size()); k++) result[previousFirst + k].bottom = bottom;
        } else {
            previousFirst = result.Size();
            for (const auto& span : merged) result.Add(CRect(span.first, top, span.second, bottom));
        }
        previous = merged;
        previousBottom = bottom;
    }
    return result;
}

bool SameRegion(const CRegionRects& a, const CRegionRects& b)
{
    const CRegionRects x = NormalizedRegion(a), y = NormalizedRegion(b);
    if (x.Size() != y.Size()) return false;
    for (int i = 0; i < x.Size(); i++)
        if (!(x[i] == y[i])) return false;
    return true;
}

bool PageSetContains(const CAbsoluteSearchArea& area, int pageNumber, int pageCount)
{
    switch (area.PageSet) {
    case PS_All: return true;
    case PS_Even: return pageNumber % 2 == 0;
    case PS_Odd: return pageNumber % 2 != 0;
    // Page numbers count from 1, or the last page would not equal the page count.
    case PS_Last: return pageNumber == pageCount;
    case PS_Range: return area.Pages.Has(pageNumber);
    default: return false;
    }
}

CRegionRects SearchAreaFromSettings(const CRect& page, int pageNumber, int pageCount, bool useAbsoluteAreas,
    const TObj::CArray<CAbsoluteSearchArea>& areas, const TObj::CArray<CResolvedRelation>& relations)
{
    CRegionRects area;
    if (useAbsoluteAreas) {
        for (const CAbsoluteSearchArea& absolute : areas) {
            if (!PageSetContains(absolute, pageNumber, pageCount)) continue;
            // Only a list with no rectangles at all means the whole page; one whose rectangles are
            // all empty adds nothing.
            if (absolute.Rects.IsEmpty())
                area.Add(page);
            else
                area = RegionUnion(area, RegionIntersection(absolute.Rects, CRegionRects{page}));
        }
    } else {
        area.Add(page);
    }
    // Relations can only narrow the area: if no absolute area applies to this page, it stays
    // empty.
    for (const CResolvedRelation& relation : relations) {
        if (!relation.Found) continue;
        area = RegionIntersection(area, CRegionRects{RelationRect(page, relation.Reference, relation.Type, relation.Part, relation.Offset)});
    }
    return NormalizedRegion(area);
}
