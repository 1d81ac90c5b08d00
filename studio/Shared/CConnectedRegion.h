#pragma once
// A set of grid cells kept as horizontal bands, one rectangle each, top to bottom. Every row holds
// at most one interval of columns, so a box outline maps onto it one band per run of equal rows.
// Units are the caller's: the same operations serve image pixels, layout dots and view pixels.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

namespace TObj {
class CTextStream;
}

class CConnectedRegion {
public:
    CConnectedRegion() = default;
    explicit CConnectedRegion(const TObj::CRect& rect) { Assign(rect); }
    // Regions are values: copies own their bands.
    CConnectedRegion(const CConnectedRegion&) = default;
    CConnectedRegion& operator=(const CConnectedRegion& region) { Assign(region); return *this; }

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
    int GetMinLeft() const;
    TObj::CRect GetBoundingRect() const;
    TObj::CRect GetUnionBoundingRect(const TObj::CRect& rect) const;
    TObj::CRect GetUnionBoundingRect(const CConnectedRegion& region) const;
    // The bounding rectangle of what this region shares with the argument.
    TObj::CRect GetIntersectionBoundingRect(const TObj::CRect& rect) const;
    TObj::CRect GetIntersectionBoundingRect(const CConnectedRegion& region) const;
    // Greatest left / least right over the bands covering rows top to bottom - 1 without a gap;
    // INT_MAX / INT_MIN when those rows are not all covered.
    int GetCommonLeft(int top, int bottom) const;
    int GetCommonRight(int top, int bottom) const;
    // {greatest left, top, least right, bottom}: the columns every band covers. {0, 0, 0, 0} when
    // there are none; {INT_MIN, 0, INT_MAX, 0} for an empty region.
    TObj::CRect GetInnerRect() const;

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
    // this := a ∩ b; either may be this region.
    void SetIntersection(const CConnectedRegion& a, const CConnectedRegion& b);
    void SetIntersection(const CConnectedRegion& a, const TObj::CRect& rect);
    // Each row of a union is the hull of the two rows' intervals.
    void Union(const TObj::CRect& rect);
    void Union(const CConnectedRegion& region);
    // this := a ∪ b; either may be this region.
    void SetUnion(const CConnectedRegion& a, const CConnectedRegion& b);
    void SetUnion(const CConnectedRegion& a, const TObj::CRect& rect);
    // Appends below the last band; a touching band with equal columns is merged into it.
    void AppendBand(const TObj::CRect& rect);
    void Offset(int dx, int dy);
    // Grows (positive) or shrinks (negative) the region sideways by dx and vertically by dy. An
    // empty region stays empty.
    void Inflate(int dx, int dy);
    // Keeps only the rows top to bottom - 1.
    void CropRows(int top, int bottom);
    void RemoveEmptyBands();
    // Each band with the same columns as the band above joins it, across any gap between them.
    void MergeEqualBands();
    // Removes runs of bands at the top and at the bottom at most width wide and height high.
    void TrimThinEnds(int width, int height);
    // Adds the fewest cells that make consecutive bands touch and share a column.
    void MakeConnected();
    // Raises short indentations of the left and right edges (at most `height` rows) to the nearer
    // neighbour's level; CutProtrusions cuts short protrusions back the same way.
    void FillNotches(int height);
    void CutProtrusions(int height);
    // this := source with each row moved right by a/b of its distance below the source's top
    // (b positive); the source may be this.
    void ShearX(const CConnectedRegion& source, int a, int b);
    // this := source with each column moved up by a/b of its distance right of the source's least
    // left (b positive); the source may be this.
    void ShearY(const CConnectedRegion& source, int a, int b);
    // x scaled by a/b and y by c/d (b and d positive); every band keeps at least one cell.
    void Scale(int a, int b, int c, int d);
    // The bands as text, for diagnostics.
    void Dump(TObj::CTextStream& stream) const;
    // Every band non-empty, in order, never overlapping the next one.
    bool IsValid() const;
    // IsValid, and every band touches the next one and shares a column with it: an outline.
    bool IsConnected() const;

    friend bool operator==(const CConnectedRegion& a, const CConnectedRegion& b) { return a.m_bands == b.m_bands; }

private:
    TObj::CArray<TObj::CRect> m_bands;

    static void unite(const CConnectedRegion& a, const CConnectedRegion& b, CConnectedRegion& result);
    static void intersect(const CConnectedRegion& a, const CConnectedRegion& b, CConnectedRegion& result);
    void shearXInto(CConnectedRegion& target, int a, int b) const;
    const CConnectedRegion* prepareShear(const CConnectedRegion& source, int a, int b, CConnectedRegion& moved);
    static void shearRect(const TObj::CRect& rect, int a, int b, CConnectedRegion& target);
    int commonEdge(int top, int bottom, bool left) const;
    void outlinePass(int height, bool cut);
    void appendTail(const CConnectedRegion& source, int index, int y);
};
