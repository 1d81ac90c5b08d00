/*
 * Set algebra on pixel regions works by cutting the plane at every row where either operand
 * changes and solving each row range as a one-dimensional problem on column intervals. Unite,
 * Subtract, AddRect and Offset go through Combine, while rectangle lists, Scale and foreign
 * regions go through the sweep in SetRects. Both builders join touching bands with equal
 * intervals, so equal sets end up with equal band lists. They also build their result apart and
 * assign it last, so an exception from the size check leaves m_bands untouched.
 */
#include "CRegion.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "ImageErrors.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace Image {

TOBJ_REGISTER_OBJECT("Image.Region", CRegion);

namespace {

// Callers compute in 64 bits first, so a coordinate that leaves the int range sticks at its end
// instead of wrapping round.
int clampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Division in C++ truncates toward zero, so a negative inexact quotient is lowered by one: -3 / 2
// gives -1, and this returns -2. Scaling then rounds the same way on both sides of the origin. The
// divisor must not be zero.
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The column intervals of one row range from two interval lists.
std::vector<int> combineIntervals(const std::vector<int>& a, const std::vector<int>& b, CRegion::TOperation operation)
{
    // The bounds of both lists, sorted and without duplicates, cut the row into stretches inside
    // which neither list changes. Testing the left end of a stretch therefore decides the whole of
    // it. For a = {0, 10} and b = {5, 15} the points are 0, 5, 10, 15; union gives {0, 15} and
    // difference {0, 5}.
    std::vector<int> points;
    points.reserve(a.size() + b.size());
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(points));
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::vector<int> out;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < points.size(); k++) {
        const int x = points[k];
        // Intervals are half-open, so one that ends at x no longer covers it. The points ascend,
        // so ia and ib only move forward, two entries at a time.
        while (ia < a.size() && a[ia + 1] <= x)
            ia += 2;
        while (ib < b.size() && b[ib + 1] <= x)
            ib += 2;
        const bool inA = ia < a.size() && a[ia] <= x;
        const bool inB = ib < b.size() && b[ib] <= x;
        const bool in = operation == CRegion::OP_Union ? (inA || inB) : (inA && !inB);
        if (!in)
            continue;
        // A stretch that begins where the last interval ended extends it, which keeps the
        // intervals from touching and the form unique.
        if (!out.empty() && out.back() == x)
            out.back() = points[k + 1];
        else {
            out.push_back(x);
            out.push_back(points[k + 1]);
        }
    }
    return out;
}

// An empty rectangle gives no band at all, because a band must have rows and at least one
// interval.
CRegion::CBands bandsOfRect(const TObj::CRect& rect)
{
    if (rect.IsRectEmpty())
        return {};
    return {CRegion::CBand{rect.top, rect.bottom, {rect.left, rect.right}}};
}

} // namespace

// Rows 0 to 10 with columns {0, 10} united with rows 5 to 15 with columns {5, 15} are cut at 0, 5,
// 10 and 15. The result is three bands: 0 to 5 {0, 10}, 5 to 10 {0, 15}, 10 to 15 {5, 15}. Both
// inputs must be sorted from top to bottom without overlaps.
CRegion::CBands CRegion::Combine(const CBands& a, const CBands& b, TOperation operation)
{
    std::vector<int> ys;
    for (const CBands* bands : {&a, &b})
        for (const CBand& band : *bands) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Stands in for an operand with no band in the current rows; it is static so that the
    // references below bind to it without copying a vector.
    static const std::vector<int> none;
    CBands out;
    size_t intervals = 0;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < ys.size(); k++) {
        const int y0 = ys[k], y1 = ys[k + 1];
        // Every band edge is among the cuts, so a band that holds y0 reaches at least to y1.
        while (ia < a.size() && a[ia].bottom <= y0)
            ia++;
        while (ib < b.size() && b[ib].bottom <= y0)
            ib++;
        const std::vector<int>& xa = ia < a.size() && a[ia].top <= y0 ? a[ia].xs : none;
        const std::vector<int>& xb = ib < b.size() && b[ib].top <= y0 ? b[ib].xs : none;
        std::vector<int> xs = combineIntervals(xa, xb, operation);
        if (xs.empty())
            continue;
        // Bands merge only when they touch: an empty row range between them leaves the last bottom
        // above y0.
        if (!out.empty() && out.back().bottom == y0 && out.back().xs == xs) {
            out.back().bottom = y1;
            continue;
        }
        // Counted after the merge test, so a band that only grows taller adds nothing to the
        // total.
        intervals += xs.size() / 2;
        if (intervals > MaxIntervals)
            TObj::GenerateCheck(ERR_IMG_REGION_TOO_COMPLEX, TObj::CUnicodeString(std::to_string(MaxIntervals)));
        out.push_back({y0, y1, std::move(xs)});
    }
    return out;
}

// Returns a copy, so the caller may overwrite its own bands with a result computed from it. The
// region must not be null.
CRegion::CBands CRegion::bandsOf(const IRegion* region)
{
    TOBJ_PRESUME(region);
    if (const auto* own = dynamic_cast<const CRegion*>(region))
        return own->m_bands;
    // A region of another implementation is taken by its rectangles.
    TObj::CArray<TObj::CRect> rects;
    region->GetRects(rects);
    CRegion copy;
    copy.SetRects(rects);
    return copy.m_bands;
}

void CRegion::SetRect(const TObj::CRect& rect)
{
    m_bands = bandsOfRect(rect);
}

void CRegion::SetRects(const TObj::CArray<TObj::CRect>& rects)
{
    // One sweep from top to bottom over the rectangles' edges. A tree over the distinct column
    // edges counts how often each column stretch is covered and hands out the covered runs of
    // a row range in order, so the work is n log n plus the size of the result, and a result
    // past the bound is refused as soon as it grows past it.
    struct CEdge {
        int y;
        int change; // +1 where a rectangle starts, -1 where it ends
        int left, right;
    };
    std::vector<CEdge> edges;
    std::vector<int> columns;
    for (const TObj::CRect& rect : rects) {
        if (rect.IsRectEmpty())
            continue;
        edges.push_back({rect.top, +1, rect.left, rect.right});
        edges.push_back({rect.bottom, -1, rect.left, rect.right});
        columns.push_back(rect.left);
        columns.push_back(rect.right);
    }
    if (edges.empty()) {
        m_bands.clear();
        return;
    }
    // The order of edges at the same y does not matter, since all of them are applied before
    // anything is collected.
    std::sort(edges.begin(), edges.end(), [](const CEdge& a, const CEdge& b) { return a.y < b.y; });
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    // Gives the index of a bound in columns; every x passed in is present there, so the search
    // finds it exactly.
    const auto column = [&](int x) { return int(std::lower_bound(columns.begin(), columns.end(), x) - columns.begin()); };

    // Node n covers the column stretches [from, to): `cover` counts the rectangles that cover all
    // of it and were not handed down, `any` tells whether anything below it is covered.
    const int stretches = int(columns.size()) - 1;
    // Four slots per stretch are enough for a binary tree whose root is node 1 and whose children
    // are 2n and 2n + 1.
    std::vector<int> cover(size_t(4 * stretches), 0);
    std::vector<char> any(size_t(4 * stretches), 0);
    // Adds change to the nodes that together make up [l, r). An ending rectangle splits into the
    // same nodes as when it started, so each count returns to zero.
    const std::function<void(int, int, int, int, int, int)> update = [&](int node, int from, int to, int l, int r, int change) {
        if (r <= from || to <= l)
            return;
        if (l <= from && to <= r) {
            cover[size_t(node)] += change;
        } else {
            const int middle = (from + to) / 2;
            update(2 * node, from, middle, l, r, change);
            update(2 * node + 1, middle, to, l, r, change);
        }
        // Recomputed on the way back up, after the children are current. The width test keeps a
        // leaf from reading children it does not have.
        any[size_t(node)] = cover[size_t(node)] > 0 ||
            (to - from > 1 && (any[size_t(2 * node)] || any[size_t(2 * node + 1)]));
    };
    std::vector<int> runs;
    const std::function<void(int, int, int)> collect = [&](int node, int from, int to) {
        if (!any[size_t(node)])
            return;
        // A covered node yields its whole span without a descent. A leaf is marked in any only
        // when its own count is positive, so the recursion ends here at the latest.
        if (cover[size_t(node)] > 0) {
            if (!runs.empty() && runs.back() == columns[size_t(from)])
                runs.back() = columns[size_t(to)];
            else {
                runs.push_back(columns[size_t(from)]);
                runs.push_back(columns[size_t(to)]);
            }
            return;
        }
        const int middle = (from + to) / 2;
        collect(2 * node, from, middle);
        collect(2 * node + 1, middle, to);
    };

    // Built apart: a refused region keeps what it held.
    CBands bands;
    size_t intervals = 0;
    for (size_t i = 0; i < edges.size();) {
        const int y = edges[i].y;
        for (; i < edges.size() && edges[i].y == y; i++)
            update(1, 0, stretches, column(edges[i].left), column(edges[i].right), edges[i].change);
        // After the last edge every rectangle has ended, so no covered rows can follow.
        if (i == edges.size())
            break;
        runs.clear();
        collect(1, 0, stretches);
        // Rows between separate rectangles leave a gap and make no band.
        if (runs.empty())
            continue;
        const int next = edges[i].y;
        if (!bands.empty() && bands.back().bottom == y && bands.back().xs == runs) {
            bands.back().bottom = next;
            continue;
        }
        intervals += runs.size() / 2;
        if (intervals > MaxIntervals)
            TObj::GenerateCheck(ERR_IMG_REGION_TOO_COMPLEX, TObj::CUnicodeString(std::to_string(MaxIntervals)));
        bands.push_back({y, next, runs});
    }
    m_bands = std::move(bands);
}

// Null empties the region, and assigning a region to itself changes nothing.
void CRegion::Assign(const IRegion* source)
{
    if (!source) {
        m_bands.clear();
        return;
    }
    if (source != this)
        m_bands = bandsOf(source);
}

void CRegion::AddRect(const TObj::CRect& rect)
{
    if (!rect.IsRectEmpty())
        m_bands = Combine(m_bands, bandsOfRect(rect), OP_Union);
}

TObj::CPtr<IRegion> CRegion::Clone() const
{
    TObj::CPtr<CRegion> copy(new CRegion);
    copy->m_bands = m_bands;
    return TObj::CPtr<IRegion>(copy.Ptr());
}

void CRegion::GetRects(TObj::CArray<TObj::CRect>& rects) const
{
    // The list is replaced, not extended. One rectangle comes out for each interval of each band,
    // from top to bottom and left to right within a band.
    rects.DeleteAll();
    for (const CBand& band : m_bands)
        for (size_t i = 0; i < band.xs.size(); i += 2)
            rects.Add(TObj::CRect(band.xs[i], band.top, band.xs[i + 1], band.bottom));
}

TObj::CRect CRegion::GetBoundingRect() const
{
    if (m_bands.empty())
        return {};
    // The bands are sorted, so the first and last give the vertical extent; the columns need a
    // scan, starting from reversed extremes that the first band replaces.
    TObj::CRect bounds(INT_MAX, m_bands.front().top, INT_MIN, m_bands.back().bottom);
    for (const CBand& band : m_bands) {
        bounds.left = std::min(bounds.left, band.xs.front());
        bounds.right = std::max(bounds.right, band.xs.back());
    }
    return bounds;
}

void CRegion::Offset(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // Coordinates saturate at the ends of the int range; bands squeezed empty there go.
    CBands moved;
    for (const CBand& band : m_bands) {
        CBand shifted{clampToInt(int64_t(band.top) + dy), clampToInt(int64_t(band.bottom) + dy), {}};
        for (size_t i = 0; i < band.xs.size(); i += 2) {
            // With dx = 10, the interval from INT_MAX - 5 to INT_MAX - 1 has both ends land on
            // INT_MAX, so it is dropped.
            const int left = clampToInt(int64_t(band.xs[i]) + dx), right = clampToInt(int64_t(band.xs[i + 1]) + dx);
            if (left < right) {
                shifted.xs.push_back(left);
                shifted.xs.push_back(right);
            }
        }
        if (shifted.top < shifted.bottom && !shifted.xs.empty())
            moved.push_back(std::move(shifted));
    }
    // Saturation may make bands touch or intervals meet: rebuild the unique form.
    m_bands = Combine(moved, {}, OP_Union);
}

// Each edge is scaled by itself, so rectangles that shared an edge still share it: at 1/2, columns
// 0 to 3 and 3 to 7 become 0 to 1 and 1 to 3. The product of two ints fits in 64 bits. All four
// factors must be positive.
void CRegion::Scale(int xNumerator, int xDenominator, int yNumerator, int yDenominator)
{
    TOBJ_PRESUME(xNumerator > 0 && xDenominator > 0 && yNumerator > 0 && yDenominator > 0);
    auto scale = [](int v, int num, int den) { return clampToInt(floorDiv(int64_t(v) * num, den)); };
    TObj::CArray<TObj::CRect> rects;
    GetRects(rects);
    for (TObj::CRect& rect : rects) {
        TObj::CRect scaled(scale(rect.left, xNumerator, xDenominator), scale(rect.top, yNumerator, yDenominator),
            scale(rect.right, xNumerator, xDenominator), scale(rect.bottom, yNumerator, yDenominator));
        // A rectangle never shrinks below one pixel.
        if (scaled.right <= scaled.left)
            scaled.right = clampToInt(int64_t(scaled.left) + 1);
        if (scaled.bottom <= scaled.top)
            scaled.bottom = clampToInt(int64_t(scaled.top) + 1);
        rect = scaled;
    }
    // Rectangles widened to one pixel may now overlap their neighbours, and the sweep accepts
    // overlaps where a plain band list would not.
    SetRects(rects);
}

// A union with itself changes nothing and is skipped.
void CRegion::Unite(const IRegion* other)
{
    if (other != this)
        m_bands = Combine(m_bands, bandsOf(other), OP_Union);
}

void CRegion::Subtract(const IRegion* other)
{
    // A region minus itself is empty, so this needs no sweep.
    m_bands = other == this ? CBands() : Combine(m_bands, bandsOf(other), OP_Difference);
}

} // namespace Image
