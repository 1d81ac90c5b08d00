#pragma once
// The outline of a box: a closed polygon of alternating horizontal and vertical edges, kept as one
// coordinate per edge. Even positions hold x values, odd ones y values: vertex k is (c[k], c[k+1])
// for even k and (c[k+1], c[k]) for odd k, indices modulo the length. The rectangle (l, t, r, b)
// is [l, t, r, b], clockwise on the screen. Every row meets the inside in at most one interval,
// so the outline always cuts into bands stacked top to bottom.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

namespace Image {
class IRegion;
}

class CBoxRegion {
public:
    // Part codes of HitTest and DragOutline.
    enum TPart { BP_HorizontalEdge = 0, BP_VerticalEdge = 1, BP_CornerMain = 2, BP_CornerCross = 3, BP_None = 4 };
    // Edge directions in a clockwise outline.
    enum TDirection { ED_Top = 0, ED_Bottom = 1, ED_Left = 2, ED_Right = 3 };

    CBoxRegion() = default;
    explicit CBoxRegion(const TObj::CArray<int>& coordinates) : m_c(coordinates) {}
    CBoxRegion(const CBoxRegion&) = default;
    CBoxRegion& operator=(const CBoxRegion&) = default;
    CBoxRegion(CBoxRegion&& other) noexcept : m_c(std::move(other.m_c)) { other.m_c.DeleteAll(); }
    CBoxRegion& operator=(CBoxRegion&& other) noexcept;

    const TObj::CArray<int>& GetCoordinates() const { return m_c; }
    int GetCount() const { return m_c.Size(); }
    bool IsEmpty() const { return m_c.IsEmpty(); }
    TObj::CPoint GetVertex(int k) const;
    TObj::CSize GetEdgeVector(int k) const;
    int GetEdgeDirection(int k) const;
    int GetTopLeftIndex() const;
    bool IsValid() const;
    TObj::CRect GetBoundingRect() const;
    // Vertices in order, without repeats of the vertex just before.
    void GetVertices(TObj::CArray<TObj::CPoint>& points) const;
    void GetBands(TObj::CArray<TObj::CRect>& bands) const;
    bool Intersects(const TObj::CRect& rect) const;
    bool Intersects(const TObj::CArray<TObj::CRect>& rects) const;

    // Bands sorted top to bottom, each touching the one above.
    void FromBands(const TObj::CArray<TObj::CRect>& bands);
    // An engine region whose bands do not form one outline is an internal error.
    void FromEngineRegion(const Image::IRegion& region);

    int HitTest(TObj::CPoint point, TObj::CSize tolerance) const;
    // Moves edge k towards target as far as the outline stays valid; returns the shortfall.
    int MoveEdge(int k, int target);
    int DragOutline(TObj::CPoint point, TObj::CSize tolerance, TObj::CPoint target);
    bool InsertVertex(TObj::CPoint point, TObj::CSize tolerance);
    bool CutRect(const TObj::CRect& rect);

    friend bool operator==(const CBoxRegion& a, const CBoxRegion& b) { return a.m_c == b.m_c; }

private:
    TObj::CArray<int> m_c;

    // Coordinates wrap round: the last edge (the left side, back to vertex 0) has its position
    // in the first coordinate.
    int wrap(int k) const { return ((k % GetCount()) + GetCount()) % GetCount(); }
    int at(int k) const { return m_c[wrap(k)]; }
    void findEdges(TObj::CPoint point, TObj::CSize tolerance, int& vertical, int& horizontal) const;
    int partCode(int vertical, int horizontal) const;
};
