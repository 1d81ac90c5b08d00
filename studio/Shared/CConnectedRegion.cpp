/*
 * Keeps a set of grid cells as rectangles ordered from top to bottom and does set operations,
 * shears, scaling and outline repair on them. Right and bottom edges are exclusive, and the walks
 * rely on bands being non-empty, in order and free of overlap. Unions and intersections step
 * through both lists from the top, move on with FindBand and write through AppendBand into a
 * region that is neither input; MoveTo hands a temporary result back. Because a row holds a single
 * interval, a union fills the columns between two separate pieces, and Inflate, Scale and ShearY
 * inherit this by building on Union.
 */
#include "Shared/CConnectedRegion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CTextStream.h"

using TObj::CRect;

namespace {
// Integer rounding of n/d for a positive d, exact on 64-bit values.
long long FloorDiv(long long n, long long d)
{
    // The sign moves to the numerator because the rounding below needs a positive divisor;
    // shearRect divides by a slope that may be negative.
    if (d < 0) n = -n, d = -d;
    // C++ division truncates toward zero, so a negative n is negated and rounded up instead: -7/3
    // gives -((3 + 7 - 1) / 3) = -3.
    return n >= 0 ? n / d : -((d - n - 1) / d);
}
long long CeilDiv(long long n, long long d) { return -FloorDiv(-n, d); }
long long NearestDiv(long long n, long long d)
{
    if (d < 0) n = -n, d = -d;
    // Halves go up, toward positive infinity: 3/2 gives 2 and -3/2 gives -1.
    return FloorDiv(n + d / 2, d);
}
int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
} // namespace

void CConnectedRegion::Assign(const CRect& rect)
{
    m_bands.DeleteAll();
    if (!rect.IsRectEmpty()) m_bands.Add(rect);
}

void CConnectedRegion::MoveTo(CConnectedRegion& target)
{
    // Without this, the DeleteAll below would empty a region moved onto itself.
    if (&target == this) return;
    target.m_bands = std::move(m_bands);
    m_bands.DeleteAll();
}

CRect CConnectedRegion::GetBoundingRect() const
{
    if (IsEmpty()) return {};
    // Band order gives the top and bottom directly; the columns need the scan, since a middle band
    // can be the widest.
    CRect r(m_bands[0].left, m_bands[0].top, m_bands[0].right, m_bands.Last().bottom);
    for (const CRect& b : m_bands) {
        r.left = std::min(r.left, b.left);
        r.right = std::max(r.right, b.right);
    }
    return r;
}

// Skips bands that end at or above row y, so the band found may start below y. With bands on rows
// 0-4 and 8-9, y = 5 gives index 1, which FindBandContaining turns into the count, 2. The merge
// walks pass their current index as start to avoid searching from the top again.
int CConnectedRegion::FindBand(int start, int y) const
{
    int i = std::max(start, 0);
    while (i < GetCount() && m_bands[i].bottom <= y) i++;
    return std::max(i, start);
}

int CConnectedRegion::FindBandContaining(int start, int y) const
{
    const int i = FindBand(start, y);
    return i < GetCount() && m_bands[i].top <= y ? i : GetCount();
}

bool CConnectedRegion::Contains(const CRect& rect) const
{
    // An empty rectangle counts as contained, even in an empty region.
    if (rect.IsRectEmpty()) return true;
    const int c = FindBandContaining(0, rect.top);
    if (c >= GetCount()) return false;
    // The bottom edge is exclusive, so the last row to find is bottom - 1. Bands c to d must then
    // be wide enough and touch each other, as a gap between them would leave rows uncovered.
    const int d = FindBandContaining(c, rect.bottom - 1);
    if (d >= GetCount()) return false;
    for (int i = c; i <= d; i++) {
        if (m_bands[i].left > rect.left || m_bands[i].right < rect.right) return false;
        if (i < d && m_bands[i].bottom != m_bands[i + 1].top) return false;
    }
    return true;
}

bool CConnectedRegion::Contains(const CConnectedRegion& region) const
{
    for (const CRect& b : region.m_bands)
        if (!Contains(b)) return false;
    return true;
}

bool CConnectedRegion::Intersects(const CRect& rect) const
{
    if (rect.IsRectEmpty() || IsEmpty() || GetTop() >= rect.bottom || rect.top >= GetBottom()) return false;
    // Bands are in order, so the scan can stop at the first one that starts at or past the
    // rectangle's bottom.
    for (int i = FindBand(0, rect.top); i < GetCount() && m_bands[i].top < rect.bottom; i++)
        if (m_bands[i].left < rect.right && rect.left < m_bands[i].right) return true;
    return false;
}

bool CConnectedRegion::Intersects(const CConnectedRegion& region) const
{
    for (const CRect& b : region.m_bands)
        if (Intersects(b)) return true;
    return false;
}

void CConnectedRegion::CropRows(int top, int bottom)
{
    if (IsEmpty() || GetTop() >= bottom || GetBottom() <= top) {
        m_bands.DeleteAll();
        return;
    }
    // d is the first band to keep and e the first one ending past bottom. The tail is cut before
    // the head so that both indexes stay valid. Cropping rows 0-9, 10-19 and 20-29 to top 5 and
    // bottom 25 gives d = 0 and e = 2; band 2 then ends at 25 and band 0 starts at 5.
    const int d = FindBand(0, top);
    const int e = FindBand(d, bottom);
    if (e < GetCount()) {
        if (m_bands[e].top < bottom) {
            m_bands[e].bottom = bottom;
            m_bands.DeleteAt(e + 1, GetCount() - e - 1);
        } else {
            m_bands.DeleteAt(e, GetCount() - e);
        }
    }
    m_bands.DeleteAt(0, d);
    // Nothing is left when the requested rows fall inside a gap, hence the check.
    if (!IsEmpty() && m_bands[0].top < top) m_bands[0].top = top;
}

void CConnectedRegion::IntersectRect(const CRect& rect)
{
    // CropRows needs top to be less than bottom, so an empty rectangle is dealt with first.
    if (rect.IsRectEmpty()) {
        m_bands.DeleteAll();
        return;
    }
    if (IsEmpty()) return;
    CropRows(rect.top, rect.bottom);
    // Going from the bottom up keeps the indexes still to visit valid after a deletion, and band i
    // + 1 is already clipped. Clipping can make neighbours equal: columns [0, 10) above [0, 20),
    // both cut to [0, 8), become one band if they touch.
    for (int i = GetCount() - 1; i >= 0; i--) {
        CRect& b = m_bands[i];
        b.left = std::max(b.left, rect.left);
        b.right = std::min(b.right, rect.right);
        if (b.IsRectEmpty()) {
            m_bands.DeleteAt(i);
        } else if (i + 1 < GetCount() && m_bands[i + 1].left == b.left && m_bands[i + 1].right == b.right
                   && m_bands[i + 1].top == b.bottom) {
            b.bottom = m_bands[i + 1].bottom;
            m_bands.DeleteAt(i + 1);
        }
    }
}

// One merge walk over both band lists from the first row both reach.
void CConnectedRegion::intersect(const CConnectedRegion& a, const CConnectedRegion& b, CConnectedRegion& result)
{
    int y = std::max(a.GetTop(), b.GetTop());
    int i = a.FindBand(0, y), j = b.FindBand(0, y);
    while (i < a.GetCount() && j < b.GetCount()) {
        const CRect& ba = a.m_bands[i];
        const CRect& bb = b.m_bands[j];
        // Row y lies in a gap of at least one region, so jump to where both current bands have
        // started. FindBand below then drops a band that ends before that row.
        if (y < ba.top || y < bb.top) {
            y = std::max(ba.top, bb.top);
        } else {
            // Both bands hold row y here, so the shared interval lasts until the nearer bottom.
            // Columns [0, 10) on rows 0-9 and [5, 15) on rows 4-7 start at y = 4 and give [5, 10)
            // on rows 4-7.
            const CRect band(std::max(ba.left, bb.left), y, std::min(ba.right, bb.right), std::min(ba.bottom, bb.bottom));
            if (band.left < band.right) result.AppendBand(band);
            y = band.bottom;
        }
        i = a.FindBand(i, y);
        j = b.FindBand(j, y);
    }
}

void CConnectedRegion::Intersect(const CConnectedRegion& region)
{
    if (&region == this) return;
    if (region.IsEmpty()) {
        m_bands.DeleteAll();
        return;
    }
    if (IsEmpty()) return;
    if (region.GetTop() < GetBottom() && GetTop() < region.GetBottom()) {
        // The walk reads this region's bands while it runs, so it cannot write into them.
        CConnectedRegion result;
        intersect(*this, region, result);
        result.MoveTo(*this);
    } else {
        m_bands.DeleteAll();
    }
}

void CConnectedRegion::SetIntersection(const CConnectedRegion& a, const CConnectedRegion& b)
{
    // Emptying this region first would destroy an operand that is the same object, so such calls
    // go to the in-place versions.
    if (&a == this) return Intersect(b);
    if (&b == this) return Intersect(a);
    m_bands.DeleteAll();
    if (!a.IsEmpty() && !b.IsEmpty()) intersect(a, b, *this);
}

void CConnectedRegion::SetIntersection(const CConnectedRegion& a, const CRect& rect)
{
    if (&a != this) {
        if (a.IsEmpty() || rect.IsRectEmpty()) {
            m_bands.DeleteAll();
            return;
        }
        m_bands = a.m_bands;
    }
    IntersectRect(rect);
}

// Merging here keeps the splits made by the walks from piling up as bands with equal columns.
// Order and emptiness are not checked: the rectangle must be non-empty and start at or below the
// last bottom.
void CConnectedRegion::AppendBand(const CRect& rect)
{
    if (!IsEmpty()) {
        CRect& last = m_bands.Last();
        if (last.bottom == rect.top && last.left == rect.left && last.right == rect.right) {
            last.bottom = rect.bottom;
            return;
        }
    }
    m_bands.Add(rect);
}

void CConnectedRegion::appendTail(const CConnectedRegion& source, int index, int y)
{
    for (int i = index; i < source.GetCount(); i++) {
        CRect band = source.m_bands[i];
        // The walk in unite may already have used the upper rows of this band, so just the rows
        // from y on are added.
        if (i == index) band.top = std::max(band.top, y);
        if (!band.IsRectEmpty()) AppendBand(band);
    }
}

// One merge walk over both band lists; rows covered by neither stay a gap.
void CConnectedRegion::unite(const CConnectedRegion& a, const CConnectedRegion& b, CConnectedRegion& result)
{
    int y = std::min(a.GetTop(), b.GetTop());
    int i = 0, j = 0;
    while (i < a.GetCount() && j < b.GetCount()) {
        const CRect& ba = a.m_bands[i];
        const CRect& bb = b.m_bands[j];
        // Both current bands end past y, so one whose top is not past y covers that row.
        const bool aActive = ba.top <= y, bActive = bb.top <= y;
        CRect band;
        if (!aActive && !bActive) {
            y = std::min(ba.top, bb.top);
            continue;
        }
        // A lone band may run no further than the other one's top, because from there the hull of
        // both is due. The hull also takes in the columns between separate intervals: [0, 5) and
        // [10, 15) give [0, 15).
        if (!aActive)
            band = CRect(bb.left, y, bb.right, std::min(ba.top, bb.bottom));
        else if (!bActive)
            band = CRect(ba.left, y, ba.right, std::min(ba.bottom, bb.top));
        else
            band = CRect(std::min(ba.left, bb.left), y, std::max(ba.right, bb.right), std::min(ba.bottom, bb.bottom));
        result.AppendBand(band);
        y = band.bottom;
        i = a.FindBand(i, y);
        j = b.FindBand(j, y);
    }
    if (i < a.GetCount()) result.appendTail(a, i, y);
    if (j < b.GetCount()) result.appendTail(b, j, y);
}

void CConnectedRegion::Union(const CRect& rect)
{
    if (rect.IsRectEmpty()) return;
    // The rectangle shares no row with the region and lies below it, so appending is enough and
    // the walk is skipped.
    if (IsEmpty() || rect.top >= GetBottom()) {
        AppendBand(rect);
        return;
    }
    CConnectedRegion result;
    unite(*this, CConnectedRegion(rect), result);
    result.MoveTo(*this);
}

void CConnectedRegion::Union(const CConnectedRegion& region)
{
    if (&region == this || region.IsEmpty()) return;
    if (IsEmpty()) {
        m_bands = region.m_bands;
        return;
    }
    // If the other region starts above this one's bottom, the rows have to be interleaved;
    // otherwise its bands can be appended without a temporary.
    if (region.GetTop() < GetBottom()) {
        CConnectedRegion result;
        unite(*this, region, result);
        result.MoveTo(*this);
    } else {
        appendTail(region, 0, GetBottom());
    }
}

void CConnectedRegion::SetUnion(const CConnectedRegion& a, const CConnectedRegion& b)
{
    if (&a == this) return Union(b);
    if (&b == this) return Union(a);
    if (!a.IsEmpty() && !b.IsEmpty()) {
        m_bands.DeleteAll();
        unite(a, b, *this);
    } else {
        m_bands = a.IsEmpty() ? b.m_bands : a.m_bands;
    }
}

void CConnectedRegion::SetUnion(const CConnectedRegion& a, const CRect& rect)
{
    if (&a == this) return Union(rect);
    if (a.IsEmpty()) return Assign(rect);
    if (rect.IsRectEmpty()) {
        m_bands = a.m_bands;
        return;
    }
    m_bands.DeleteAll();
    unite(a, CConnectedRegion(rect), *this);
}

void CConnectedRegion::Offset(int dx, int dy)
{
    if (dx == 0 && dy == 0) return;
    for (CRect& b : m_bands) b.OffsetRect(dx, dy);
}

// Gaps between bands are allowed, and an empty region is valid.
bool CConnectedRegion::IsValid() const
{
    for (int i = 0; i < GetCount(); i++) {
        if (m_bands[i].IsRectEmpty()) return false;
        if (i + 1 < GetCount() && m_bands[i].bottom > m_bands[i + 1].top) return false;
    }
    return true;
}

bool CConnectedRegion::IsConnected() const
{
    if (!IsValid()) return false;
    for (int i = 0; i + 1 < GetCount(); i++) {
        const CRect& a = m_bands[i];
        const CRect& b = m_bands[i + 1];
        // Edges are exclusive, so [0, 5) above [5, 9) meet at a corner and share no column. An
        // empty region and a single valid band both pass.
        if (a.bottom != b.top || a.left >= b.right || b.left >= a.right) return false;
    }
    return true;
}

int CConnectedRegion::GetMinLeft() const
{
    if (IsEmpty()) return 0;
    int left = INT_MAX;
    for (const CRect& b : m_bands) left = std::min(left, b.left);
    return left;
}

CRect CConnectedRegion::GetUnionBoundingRect(const CRect& rect) const
{
    CRect r;
    r.UnionRect(GetBoundingRect(), rect);
    return r;
}

CRect CConnectedRegion::GetUnionBoundingRect(const CConnectedRegion& region) const
{
    return GetUnionBoundingRect(region.GetBoundingRect());
}

CRect CConnectedRegion::GetIntersectionBoundingRect(const CRect& rect) const
{
    CRect result;
    if (rect.IsRectEmpty()) return result;
    for (int i = FindBand(0, rect.top); i < GetCount() && m_bands[i].top < rect.bottom; i++) {
        CRect common;
        if (common.IntersectRect(m_bands[i], rect)) result.UnionRect(result, common);
    }
    return result;
}

CRect CConnectedRegion::GetIntersectionBoundingRect(const CConnectedRegion& region) const
{
    CConnectedRegion common;
    common.SetIntersection(*this, region);
    return common.GetBoundingRect();
}

int CConnectedRegion::commonEdge(int top, int bottom, bool left) const
{
    // The running value starts at the opposite extreme from the failure value, so the first band
    // replaces it. Bands [2, 10) on rows 0-4 and [4, 8) on rows 5-8 give left 4 and right 8 for
    // top 3 and bottom 8.
    const int none = left ? INT_MAX : INT_MIN;
    if (top >= bottom) return none;
    const int first = FindBandContaining(0, top);
    if (first >= GetCount()) return none;
    int edge = left ? INT_MIN : INT_MAX;
    for (int i = first; i < GetCount(); i++) {
        const CRect& b = m_bands[i];
        if (i > first && b.top != m_bands[i - 1].bottom) return none;
        edge = left ? std::max(edge, b.left) : std::min(edge, b.right);
        // The last requested row is covered, so lower bands no longer matter.
        if (b.bottom >= bottom) return edge;
    }
    return none;
}

int CConnectedRegion::GetCommonLeft(int top, int bottom) const { return commonEdge(top, bottom, true); }
int CConnectedRegion::GetCommonRight(int top, int bottom) const { return commonEdge(top, bottom, false); }

CRect CConnectedRegion::GetInnerRect() const
{
    if (IsEmpty()) return {INT_MIN, 0, INT_MAX, 0};
    CRect r(INT_MIN, GetTop(), INT_MAX, GetBottom());
    for (const CRect& b : m_bands) {
        r.left = std::max(r.left, b.left);
        r.right = std::min(r.right, b.right);
    }
    return r.left < r.right ? r : CRect();
}

void CConnectedRegion::RemoveEmptyBands()
{
    for (int i = GetCount() - 1; i >= 0; i--)
        if (m_bands[i].IsRectEmpty()) m_bands.DeleteAt(i);
}

void CConnectedRegion::MergeEqualBands()
{
    // Working upward, a run of equal bands collapses step by step into its topmost one.
    for (int i = GetCount() - 1; i > 0; i--) {
        CRect& above = m_bands[i - 1];
        if (above.left == m_bands[i].left && above.right == m_bands[i].right) {
            above.bottom = m_bands[i].bottom;
            m_bands.DeleteAt(i);
        }
    }
}

void CConnectedRegion::Inflate(int dx, int dy)
{
    if (IsEmpty()) return;
    if (GetCount() == 1) {
        // A copy is needed, as Assign empties the list before it reads its argument.
        CRect r = m_bands[0];
        r.InflateRect(dx, dy);
        Assign(r);
        return;
    }
    if (dx > 0) {
        for (CRect& b : m_bands) b.InflateRect(dx, 0);
    } else if (dx < 0) {
        for (CRect& b : m_bands) b.InflateRect(dx, 0);
        // Bands narrower than the shrinkage are now inside out and must go before the vertical
        // step, which expects non-empty bands.
        RemoveEmptyBands();
    }
    if (dy > 0) {
        CConnectedRegion source;
        // Bands grown up and down can overlap their neighbours, so the region is rebuilt through
        // Union, which gives shared rows the hull. MoveTo leaves this region empty for that.
        MoveTo(source);
        for (CRect b : source.m_bands) {
            b.InflateRect(0, dy);
            Union(b);
        }
    } else if (dy < 0) {
        // Row y keeps the columns found in both row y + dy and row y - dy. With dy = -3, rows 0-19
        // become -3 to 16 and 3 to 22, which share 3 to 16.
        CConnectedRegion up(*this), down(*this);
        up.Offset(0, dy);
        down.Offset(0, -dy);
        SetIntersection(up, down);
    }
}

void CConnectedRegion::TrimThinEnds(int width, int height)
{
    // A run from one end whose bounding rectangle stays within width; it goes when it is low enough.
    auto thinRun = [&](int from, int step) {
        int left = INT_MAX, right = INT_MIN, count = 0;
        // The break skips the step expression, so the band that makes the run too wide is not
        // counted.
        for (int i = from; i >= 0 && i < GetCount(); i += step, count++) {
            left = std::min(left, m_bands[i].left);
            right = std::max(right, m_bands[i].right);
            if (static_cast<long long>(right) - left > width) break;
        }
        // The first band is too wide, or the region is empty, as it is when the top run took
        // everything and from is -1.
        if (count == 0) return 0;
        const int last = from + step * (count - 1);
        const long long high = static_cast<long long>(std::max(m_bands[from].bottom, m_bands[last].bottom))
            - std::min(m_bands[from].top, m_bands[last].top);
        // The run goes whole or not at all: with height 5, a thin run 6 rows high stays even if
        // its first band alone would fit.
        return high <= height ? count : 0;
    };
    if (const int top = thinRun(0, 1)) m_bands.DeleteAt(0, top);
    if (const int bottom = thinRun(GetCount() - 1, -1)) m_bands.DeleteAt(GetCount() - bottom, bottom);
}

void CConnectedRegion::MakeConnected()
{
    for (int i = GetCount() - 2; i >= 0; i--) {
        // These are copies because InsertAt changes the array they come from.
        const CRect upper = m_bands[i], lower = m_bands[i + 1];
        if (lower.top <= upper.bottom) continue;
        // Bands that share columns get a filler of just those columns. For [0, 5) above [8, 12),
        // left is 8 and right is 5, swapped to [5, 8); this filler meets both bands at corners,
        // which the second pass repairs. For [0, 5) above [5, 9) both are 5, and left-- gives the
        // one-column filler [4, 5).
        int left = std::max(upper.left, lower.left), right = std::min(upper.right, lower.right);
        // Bands side by side: the filling band spans the columns between them.
        if (left > right) std::swap(left, right);
        else if (left == right) left--;
        m_bands.InsertAt(i + 1, CRect(left, upper.bottom, right, lower.top));
    }
    for (int i = 0; i + 1 < GetCount(); i++) {
        CRect& a = m_bands[i];
        const CRect b = m_bands[i + 1];
        // The first pass closed the gaps, so a pair that still does not touch must overlap, which
        // breaks the ordering rule.
        if (a.bottom != b.top) TOBJ_INTERNAL_ERROR();
        if (a.left < b.right && b.left < a.right) continue;
        const bool toRight = b.left >= a.right;
        // A single row has none to spare for a bridge, so it is itself widened to b's far edge.
        if (a.Height() == 1) {
            (toRight ? a.right : a.left) = toRight ? b.right : b.left;
            continue;
        }
        // The last row of a is split off and widened to b's far edge: [0, 5) on rows 0-3 above [5,
        // 8) becomes [0, 5) on rows 0-2 and the bridge [0, 8) on row 3.
        a.bottom--;
        const CRect bridge = toRight ? CRect(a.left, a.bottom, b.right, a.bottom + 1) : CRect(b.left, a.bottom, a.right, a.bottom + 1);
        m_bands.InsertAt(i + 1, bridge);
        // The bridge already covers b's columns, so the next pair to check starts at b.
        i++;
    }
}

// One pass along one edge of the outline. Each entry stands for a band with x its edge, signed so
// that a notch (or a protrusion) is a smaller x than its neighbours'; a run of such entries no
// more than `height` rows high is raised to the lower of its two neighbours.
void CConnectedRegion::outlinePass(int height, bool cut)
{
    struct CEntry {
        int top, bottom;
        long long x;
    };
    for (int side = 0; side < 2; side++) {
        std::vector<CEntry> e;
        const bool leftEdge = (side == 0) == cut;  // fill: right then left; cut: left then right
        // For either edge a larger value lies further outward. Cutting reverses the sign when the
        // entries are built, so the same loop serves both jobs.
        auto xOf = [&](const CRect& b) { return leftEdge ? -static_cast<long long>(b.left) : b.right; };
        // These outer entries give the first and last band two neighbours, so they can be cut as
        // well; when filling, the end bands stay as they are. INT_MAX makes the real neighbour
        // decide the level.
        if (cut) e.push_back({GetTop() - 1, GetTop(), INT_MAX});
        for (const CRect& b : m_bands) e.push_back({b.top, b.bottom, cut ? -xOf(b) : xOf(b)});
        if (cut) e.push_back({GetBottom(), GetBottom() + 1, INT_MAX});
        const int n = static_cast<int>(e.size());
        auto gap = [&](int upper, int lower) { return static_cast<long long>(e[lower].top) - e[upper].bottom; };
        int i = 1;
        while (i <= n - 2) {
            // The gap takes in all rows between the two neighbours, so empty rows beside the band
            // count toward the height.
            if (gap(i - 1, i + 1) > height || e[i].x > std::min(e[i - 1].x, e[i + 1].x)) {
                i++;
                continue;
            }
            int lo = i, hi = i;
            // Growing one way changes the neighbour the other way is compared with, so both are
            // retried until neither moves. Right edges 20, 12, 15, 20 first select 12, then take
            // in 15, and both rise to 20 if together they are within height.
            for (bool grew = true; grew;) {
                grew = false;
                while (hi + 2 <= n - 1 && gap(lo - 1, hi + 2) <= height && e[hi + 1].x <= std::min(e[lo - 1].x, e[hi + 2].x))
                    hi++, grew = true;
                while (lo - 2 >= 0 && gap(lo - 2, hi + 1) <= height && e[lo - 1].x <= std::min(e[lo - 2].x, e[hi + 1].x))
                    lo--, grew = true;
            }
            // An entry joins the run when it is no higher than the neighbours at that moment, so
            // the final level lowers none of them.
            const long long level = std::min(e[lo - 1].x, e[hi + 1].x);
            if (level > e[i].x)
                for (int k = lo; k <= hi; k++) e[k].x = level;
            i = hi + 2;
        }
        const int first = cut ? 1 : 0;
        for (int k = 0; k < GetCount(); k++) {
            const long long x = cut ? -e[k + first].x : e[k + first].x;
            if (leftEdge) m_bands[k].left = ClampInt(-x);
            else m_bands[k].right = ClampInt(x);
        }
    }
    // The two edges are moved independently and can cross when cutting, which leaves a band
    // without columns.
    RemoveEmptyBands();
}

void CConnectedRegion::FillNotches(int height) { outlinePass(height, false); }

void CConnectedRegion::CutProtrusions(int height)
{
    if (GetCount() > 2) outlinePass(height, true);
}

// Rows are re-evaluated only every `step` rows after the shift changes: over that many rows the
// shift can grow by at most one column.
void CConnectedRegion::shearXInto(CConnectedRegion& target, int a, int b) const
{
    if (&target == this || !target.IsEmpty()) TOBJ_INTERNAL_ERROR();
    // prepareShear has ruled out a == 0. For slope 1/4 the step is 4: a band [0, 5) on rows 0-9
    // from the region's top becomes [0, 5) on rows 0-3, [1, 6) on rows 4-7 and [2, 7) on rows 8-9.
    const long long step = std::max<long long>(std::llabs(static_cast<long long>(b)) / std::llabs(static_cast<long long>(a)), 1);
    const long long top0 = GetTop();
    long long next = top0 + step;
    int shift = 0;
    auto shiftAt = [&](long long y) { return ClampInt(NearestDiv((y - top0) * a, b)); };
    for (const CRect& band : m_bands) {
        // A band starting at or past the check row, for instance after a gap, takes the shift of
        // its own top row.
        if (band.top >= next) {
            shift = shiftAt(band.top);
            next = band.top + step;
        }
        CRect moved = band;
        moved.OffsetRect(shift, 0);
        target.AppendBand(moved);
        while (next < band.bottom) {
            const int s = shiftAt(next);
            if (s == shift) {
                next++;
                continue;
            }
            // The band added last reaches down to band.bottom, so it is cut at next and the
            // remaining rows are added with the new shift.
            target.m_bands.Last().bottom = static_cast<int>(next);
            target.AppendBand(CRect(band.left + s, static_cast<int>(next), band.right + s, band.bottom));
            shift = s;
            next += step;
        }
    }
}

// What both shears do first: a zero slope copies, an empty source empties; otherwise this is
// emptied and the source to read is returned (this region's own bands, moved aside, when the
// source is this).
const CConnectedRegion* CConnectedRegion::prepareShear(const CConnectedRegion& source, int a, int b, CConnectedRegion& moved)
{
    TOBJ_PRESUME(b > 0);
    if (a == 0) {
        Assign(source);
        return nullptr;
    }
    if (source.IsEmpty()) {
        m_bands.DeleteAll();
        return nullptr;
    }
    if (&source != this) {
        m_bands.DeleteAll();
        return &source;
    }
    // The returned pointer refers to moved, so the caller must keep that object alive while it
    // fills this region.
    MoveTo(moved);
    return &moved;
}

void CConnectedRegion::ShearX(const CConnectedRegion& source, int a, int b)
{
    CConnectedRegion moved;
    // A null pointer means prepareShear has already produced the result.
    if (const CConnectedRegion* from = prepareShear(source, a, b, moved)) from->shearXInto(*this, a, b);
}

// One rectangle sheared vertically: each row keeps the columns whose moved column still reaches it.
void CConnectedRegion::shearRect(const CRect& rect, int a, int b, CConnectedRegion& target)
{
    const long long L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const long long n = static_cast<long long>(a) * (R - L);
    // The edge shifts by less than one row over the whole width, so no step appears and the
    // rectangle goes in unchanged.
    if (std::llabs(n) < b) {
        target.Union(rect);
        return;
    }
    const long long first = std::min(T, T - CeilDiv(n, b));
    const long long last = std::max(B, B - FloorDiv(n, b));
    CConnectedRegion sheared;
    // h and m are the columns where the top and bottom edges cross row y, and the row keeps what
    // lies between; a negative slope swaps their order. With a = b = 1 and [0, 3) on rows 0-1,
    // rows -3 to 1 give nothing, [2, 3), [1, 3), [0, 2) and [0, 1).
    for (long long y = first; y < last; y++) {
        const long long h = std::clamp(L + FloorDiv(static_cast<long long>(b) * (T - y), a), L, R);
        const long long m = std::clamp(L + FloorDiv(static_cast<long long>(b) * (B - y), a), L, R);
        const int from = static_cast<int>(a > 0 ? h : m), to = static_cast<int>(a > 0 ? m : h);
        if (from >= to) continue;
        if (!sheared.IsEmpty() && sheared.m_bands.Last().left == from && sheared.m_bands.Last().right == to
            && sheared.m_bands.Last().bottom == y)
            sheared.m_bands.Last().bottom++;
        else
            sheared.AppendBand(CRect(from, static_cast<int>(y), to, static_cast<int>(y + 1)));
    }
    target.Union(sheared);
}

void CConnectedRegion::ShearY(const CConnectedRegion& source, int a, int b)
{
    CConnectedRegion moved;
    const CConnectedRegion* from = prepareShear(source, a, b, moved);
    if (!from) return;
    // One reference column for the whole source keeps the bands in step with each other.
    const long long left0 = from->GetMinLeft();
    for (CRect band : from->m_bands) {
        const long long n = static_cast<long long>(a) * (band.left - left0);
        // The top moves by the amount rounded up and the bottom by the amount rounded down, so a
        // fractional move covers both rows it touches. Slope 1/4 at distance 6 is 1.5, which turns
        // rows 10-19 into 8-18. shearRect then adds the slope within the band.
        band.top = ClampInt(band.top - CeilDiv(n, b));
        band.bottom = ClampInt(band.bottom - FloorDiv(n, b));
        shearRect(band, a, b, *this);
    }
}

void CConnectedRegion::Scale(int a, int b, int c, int d)
{
    TOBJ_PRESUME(b > 0 && d > 0);
    if (IsEmpty()) return;
    CConnectedRegion scaled;
    for (const CRect& band : m_bands) {
        // An edge shared by two bands scales to the same number, so touching bands do not drift
        // apart.
        CRect r(ClampInt(FloorDiv(static_cast<long long>(a) * band.left, b)), ClampInt(FloorDiv(static_cast<long long>(c) * band.top, d)),
            ClampInt(FloorDiv(static_cast<long long>(a) * band.right, b)), ClampInt(FloorDiv(static_cast<long long>(c) * band.bottom, d)));
        if (r.right <= r.left) r.right = r.left + 1;
        if (r.bottom <= r.top) r.bottom = r.top + 1;
        // Rounding and the one-cell minimum can put several bands on one row, which Union
        // resolves: at 1/4, rows 0-1 and 2-3 both land on row 0.
        scaled.Union(r);
    }
    scaled.MoveTo(*this);
}

void CConnectedRegion::Dump(TObj::CTextStream& stream) const
{
    stream << "\r\nRegion:\r\n";
    for (const CRect& b : m_bands) stream << "(L " << b.left << ",T " << b.top << ",R " << b.right << ",B " << b.bottom << ") ";
}
