/*
 * Implements the set operations of a region by walking its band list, which they rely on being
 * non-empty bands ordered top to bottom without overlap. Edges are half-open: a band covers rows
 * top to bottom - 1, so two bands touch when one's bottom equals the next one's top. FindBand is
 * the shared way into the list for queries, cropping and merging. Intersect and the overlapping
 * unions build a separate result through AppendBand, which joins equal neighbours, and hand it
 * over with MoveTo, so the inputs stay intact while they are read.
 */
#include "Layout/CConnectedRegion.h"

#include <algorithm>

using TObj::CRect;

void CConnectedRegion::Assign(const CRect& rect)
{
    m_bands.DeleteAll();
    if (!rect.IsRectEmpty()) m_bands.Add(rect);
}

void CConnectedRegion::MoveTo(CConnectedRegion& target)
{
    // Without this check a move onto itself would end in DeleteAll and lose the bands.
    if (&target == this) return;
    target.m_bands = std::move(m_bands);
    m_bands.DeleteAll();
}

CRect CConnectedRegion::GetBoundingRect() const
{
    if (IsEmpty()) return {};
    // Band order gives top and bottom directly; left and right can come from any band, so those
    // need the scan.
    CRect r(m_bands[0].left, m_bands[0].top, m_bands[0].right, m_bands.Last().bottom);
    for (const CRect& b : m_bands) {
        r.left = std::min(r.left, b.left);
        r.right = std::max(r.right, b.right);
    }
    return r;
}

int CConnectedRegion::FindBand(int start, int y) const
{
    // A linear scan that callers resume from an earlier result. A band ending at y does not hold
    // row y: with bands 0-4 and 4-8, y = 4 gives index 1.
    int i = std::max(start, 0);
    while (i < GetCount() && m_bands[i].bottom <= y) i++;
    return std::max(i, start);
}

int CConnectedRegion::FindBandContaining(int start, int y) const
{
    const int i = FindBand(start, y);
    // The band found ends below y but may also start below it, which means that y lies in a gap.
    return i < GetCount() && m_bands[i].top <= y ? i : GetCount();
}

bool CConnectedRegion::Contains(const CRect& rect) const
{
    if (rect.IsRectEmpty()) return true;
    const int c = FindBandContaining(0, rect.top);
    if (c >= GetCount()) return false;
    // The bottom edge is exclusive, so the last row to be covered is bottom - 1.
    const int d = FindBandContaining(c, rect.bottom - 1);
    if (d >= GetCount()) return false;
    for (int i = c; i <= d; i++) {
        if (m_bands[i].left > rect.left || m_bands[i].right < rect.right) return false;
        // A gap between two bands inside the rectangle leaves some of its rows uncovered, even if
        // both bands are wide enough.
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
    // Bands ending at or above the rectangle are skipped and the walk stops at the first one
    // starting below it, so only the columns are left to test.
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
    const int d = FindBand(0, top);
    const int e = FindBand(d, bottom);
    // When e is the count, no band reaches below the crop and the tail stays. Otherwise band e is
    // either cut by the edge or wholly below it.
    if (e < GetCount()) {
        if (m_bands[e].top < bottom) {
            m_bands[e].bottom = bottom;
            m_bands.DeleteAt(e + 1, GetCount() - e - 1);
        } else {
            m_bands.DeleteAt(e, GetCount() - e);
        }
    }
    // The tail goes first because e indexes the uncropped list. With bands 0-4 and 8-12 cropped to
    // 5-7, d and e are both 1: band 1 goes as tail, band 0 here, and nothing is left.
    m_bands.DeleteAt(0, d);
    if (!IsEmpty() && m_bands[0].top < top) m_bands[0].top = top;
}

void CConnectedRegion::IntersectRect(const CRect& rect)
{
    if (rect.IsRectEmpty()) {
        m_bands.DeleteAll();
        return;
    }
    if (IsEmpty()) return;
    CropRows(rect.top, rect.bottom);
    // Going upwards, a deletion shifts only bands already handled, and band i + 1 already has its
    // final columns. Clipping can make neighbours equal: columns 0-20 over 0-30, cut to 0-15,
    // become one band.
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

void CConnectedRegion::Intersect(const CConnectedRegion& region)
{
    if (&region == this) return;
    CConnectedRegion result;
    int j = 0;
    for (const CRect& a : m_bands) {
        // The start only moves forward because the bands of this region descend. The inner loop
        // uses its own index, since one band of the other region can span several bands here.
        j = region.FindBand(j, a.top);
        for (int k = j; k < region.GetCount() && region.m_bands[k].top < a.bottom; k++) {
            const CRect& b = region.m_bands[k];
            const CRect band(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
            if (!band.IsRectEmpty()) result.AppendBand(band);
        }
    }
    result.MoveTo(*this);
}

void CConnectedRegion::AppendBand(const CRect& rect)
{
    if (!IsEmpty()) {
        CRect& last = m_bands.Last();
        if (last.bottom == rect.top && last.left == rect.left && last.right == rect.right) {
            last.bottom = rect.bottom;
            return;
        }
    }
    // Neither order nor emptiness is checked: callers must pass a non-empty band that starts at or
    // below the last bottom.
    m_bands.Add(rect);
}

void CConnectedRegion::appendTail(const CConnectedRegion& source, int index, int y)
{
    for (int i = index; i < source.GetCount(); i++) {
        CRect band = source.m_bands[i];
        // The merge may have consumed the upper rows of the first band already; later bands lie
        // wholly below y.
        if (i == index) band.top = std::max(band.top, y);
        if (!band.IsRectEmpty()) AppendBand(band);
    }
}

// One merge walk over both band lists; rows covered by neither stay a gap.
void CConnectedRegion::unite(const CConnectedRegion& a, const CConnectedRegion& b, CConnectedRegion& result)
{
    // y is the first row not yet emitted, and bands i and j both end below it, so each emitted
    // band has at least one row. For rows 0-10, columns 0-5 and rows 4-12, columns 3-9 the walk
    // emits 0-4 with columns 0-5, then 4-10 with columns 0-9, and the tail adds 10-12 with columns
    // 3-9.
    int y = std::min(a.GetTop(), b.GetTop());
    int i = 0, j = 0;
    while (i < a.GetCount() && j < b.GetCount()) {
        const CRect& ba = a.m_bands[i];
        const CRect& bb = b.m_bands[j];
        const bool aActive = ba.top <= y, bActive = bb.top <= y;
        CRect band;
        if (!aActive && !bActive) {
            // Both lists have a gap at y, so jump to the nearer band without emitting anything.
            y = std::min(ba.top, bb.top);
            continue;
        }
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
    // A rectangle at or below the bottom keeps the order when appended, so no merge walk is
    // needed.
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
    if (region.GetTop() < GetBottom()) {
        CConnectedRegion result;
        unite(*this, region, result);
        result.MoveTo(*this);
    } else {
        // The other region starts at or below this bottom, so the clip in appendTail changes
        // nothing; its first band may still fuse with the last one here.
        appendTail(region, 0, GetBottom());
    }
}

void CConnectedRegion::Offset(int dx, int dy)
{
    if (dx == 0 && dy == 0) return;
    for (CRect& b : m_bands) b.OffsetRect(dx, dy);
}

bool CConnectedRegion::IsValid() const
{
    for (int i = 0; i < GetCount(); i++) {
        if (m_bands[i].IsRectEmpty()) return false;
        // Gaps are allowed here; only overlap or wrong order fails. An empty region is valid.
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
        // Meeting at a corner is not enough: columns 0-5 above 5-9 share no column.
        if (a.bottom != b.top || a.left >= b.right || b.left >= a.right) return false;
    }
    return true;
}
