#pragma once
// A set of grid cells kept as horizontal bands, one rectangle each, top to bottom. Every row holds
// at most one interval of columns, so a box outline maps onto it one band per run of equal rows.
// Units are the caller's: the same operations serve image pixels, layout dots and view pixels.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

class CConnectedRegion {
public:
    CConnectedRegion() = default;
    explicit CConnectedRegion(const TObj::CRect& rect) { Assign(rect); }

    void Assign(const CConnectedRegion& region) { if (&region != this) m_bands = region.m_bands; }
    // One band equal to the rectangle, or empty for an empty rectangle.
    void Assign(const TObj::CRect& rect);
    // The target takes this region's bands; this becomes empty.
    void MoveTo(CConnectedRegion& target);

    const TObj::CArray<TObj::CRect>& GetBands() const { return m_bands; }
    int GetCount() const { return m_bands.Size(); }
    bool IsEmpty() const { return m_bands.IsEmpty(); }
    int GetTop() const { return IsEmpty() ? 0 : m_bands[0].top; }
    int GetBottom() const { return IsEmpty() ? 0 : m_bands.Last().bottom; }
    TObj::CRect GetBoundingRect() const;

    // First band from `start` whose bottom lies below row y; the count when none.
    int FindBand(int start, int y) const;
    // FindBand, when that band holds row y; else the count.
    int FindBandContaining(int start, int y) const;

    bool Contains(const TObj::CRect& rect) const;
    bool Contains(const CConnectedRegion& region) const;
    bool Intersects(const TObj::CRect& rect) const;
    bool Intersects(const CConnectedRegion& region) const;

    void IntersectRect(const TObj::CRect& rect);
    void Intersect(const CConnectedRegion& region);
    // Each row of a union is the hull of the two rows' intervals.
    void Union(const TObj::CRect& rect);
    void Union(const CConnectedRegion& region);
    // Appends below the last band; a touching band with equal columns is merged into it.
    void AppendBand(const TObj::CRect& rect);
    void Offset(int dx, int dy);
    // Keeps only the rows top to bottom - 1.
    void CropRows(int top, int bottom);
    // Every band non-empty, in order, never overlapping the next one.
    bool IsValid() const;
    // IsValid, and every band touches the next one and shares a column with it: an outline.
    bool IsConnected() const;

    friend bool operator==(const CConnectedRegion& a, const CConnectedRegion& b) { return a.m_bands == b.m_bands; }

private:
    TObj::CArray<TObj::CRect> m_bands;

    static void unite(const CConnectedRegion& a, const CConnectedRegion& b, CConnectedRegion& result);
    void appendTail(const CConnectedRegion& source, int index, int y);
};
