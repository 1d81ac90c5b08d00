/*
 * Keeps a box outline as one cyclic list of numbers, x at even places and y at odd ones. Edge k
 * lies at coordinate k + 1 and runs from coordinate k to k + 2, so one number moves a whole edge
 * and its neighbours stretch with it. Hit tests and drags use the list directly; intersection
 * tests and cuts turn it into bands, rectangles stacked from top to bottom, and FromBands turns
 * bands into a list. The walk down the left and right chains yields the bands and also decides
 * whether an outline is valid.
 */
#include "Layout/CBoxRegion.h"

#include <climits>
#include <cstdlib>

#include "Image/IRegion.h"
#include "Shared/CConnectedRegion.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

// The clearance an edge keeps from an opposite side it overlaps.
static constexpr int EDGE_CLEARANCE = 3;

CBoxRegion& CBoxRegion::operator=(CBoxRegion&& other) noexcept
{
    // The source is emptied after the move, so without this test an assignment to itself would
    // lose the outline.
    if (&other != this) {
        m_c = std::move(other.m_c);
        other.m_c.DeleteAll();
    }
    return *this;
}

CPoint CBoxRegion::GetVertex(int k) const
{
    // Neighbouring vertices share a coordinate. In 0, 0, 10, 20 vertex 0 is (0, 0), vertex 1 is
    // (10, 0), vertex 2 is (10, 20), and vertex 3 wraps round to (0, 20).
    return k % 2 == 0 ? CPoint(at(k), at(k + 1)) : CPoint(at(k + 1), at(k));
}

CSize CBoxRegion::GetEdgeVector(int k) const
{
    return GetVertex(k + 1) - GetVertex(k);
}

int CBoxRegion::GetEdgeDirection(int k) const
{
    // Outlines run clockwise on the screen, so the direction of an edge tells its side: growing x
    // means a top side, growing y a right side.
    if (k % 2 == 0) return at(k + 2) > at(k) ? ED_Top : ED_Bottom;
    return at(k + 2) > at(k) ? ED_Right : ED_Left;
}

int CBoxRegion::GetTopLeftIndex() const
{
    TOBJ_PRESUME(GetCount() >= 2);
    int best = 0;
    // Even vertices suffice: each horizontal edge starts at one, and in a clockwise outline the
    // leftmost end of the top edge is its start.
    for (int k = 2; k < GetCount(); k += 2) {
        const CPoint v = GetVertex(k), b = GetVertex(best);
        if (v.y < b.y || (v.y == b.y && v.x < b.x)) best = k;
    }
    return best;
}

namespace {
// Walks an outline from its top-left vertex down both chains at once: the left chain backwards,
// the right one forwards, always the chain whose next vertex is higher (the right one on ties).
template <class Step>
bool WalkChains(const CBoxRegion& region, Step step)
{
    const int n = region.GetCount();
    const int k = region.GetTopLeftIndex();
    int left = k, right = k;
    int y = region.GetVertex(k).y;
    for (int s = 0; s < n - 1; s++) {
        const CPoint nl = region.GetVertex(left - 1 + n), nr = region.GetVertex(right + 1);
        const bool takeRight = nr.y <= nl.y;
        const CPoint v = takeRight ? nr : nl;
        if (takeRight) right = (right + 1) % n;
        else left = (left - 1 + n) % n;
        // A chain that turns back up cannot be cut into stacked rectangles, one for each height,
        // so the outline is refused.
        if (v.y < y) return false;
        step(takeRight, v, y);
        y = v.y;
    }
    return true;
}
} // namespace

bool CBoxRegion::IsValid() const
{
    if (IsEmpty()) return true;
    // An outline needs as many x as y values and at least two of each; an empty one counts as
    // valid.
    TOBJ_PRESUME(GetCount() % 2 == 0 && GetCount() >= 4);
    TOBJ_PRESUME(GetTopLeftIndex() % 2 == 0);
    return WalkChains(*this, [](bool, CPoint, int) {});
}

CRect CBoxRegion::GetBoundingRect() const
{
    if (IsEmpty()) return {};
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int k = 0; k < GetCount(); k++) {
        if (k % 2 == 0) {
            r.left = std::min(r.left, m_c[k]);
            r.right = std::max(r.right, m_c[k]);
        } else {
            r.top = std::min(r.top, m_c[k]);
            r.bottom = std::max(r.bottom, m_c[k]);
        }
    }
    return r;
}

void CBoxRegion::GetVertices(CArray<CPoint>& points) const
{
    points.DeleteAll();
    for (int k = 0; k < GetCount(); k++) {
        const CPoint v = GetVertex(k);
        // Zero-length edges, such as those InsertVertex makes, would repeat a point here. The last
        // point is not compared with the first.
        if (points.IsEmpty() || !(points.Last() == v)) points.Add(v);
    }
}

void CBoxRegion::GetBands(CArray<CRect>& bands) const
{
    bands.DeleteAll();
    if (IsEmpty()) return;
    const int k = GetTopLeftIndex();
    TOBJ_PRESUME(k % 2 == 0);
    int leftX = GetVertex(k).x, rightX = leftX;
    // A chain's x changes only along a horizontal edge, where y stays: each band gets the x
    // values that hold over its whole height.
    const bool ok = WalkChains(*this, [&](bool right, CPoint v, int y) {
        (right ? rightX : leftX) = v.x;
        // The band closes only when the walk gets lower. For 0, 0, 10, 20 the step to (10, 0) sets
        // the right side, and the step to (10, 20) adds the band (0, 0, 10, 20).
        if (v.y != y) bands.Add(CRect(leftX, y, rightX, v.y));
    });
    TOBJ_PRESUME(ok);
}

bool CBoxRegion::Intersects(const CRect& rect) const
{
    CArray<CRect> bands;
    GetBands(bands);
    CConnectedRegion region;
    for (const CRect& b : bands) region.AppendBand(b);
    return region.Intersects(rect);
}

bool CBoxRegion::Intersects(const CArray<CRect>& rects) const
{
    for (const CRect& r : rects)
        if (Intersects(r)) return true;
    return false;
}

// Expects bands from top to bottom that touch each other. It goes down the right sides and back up
// the left ones, adding a step where a side changes. Bands (0, 0, 10, 10) and (5, 10, 20, 20) give
// 0, 0, 10, 10, 20, 20, 5, 10; the final left side is not added, because the list wraps round to
// its first number.
void CBoxRegion::FromBands(const CArray<CRect>& b)
{
    m_c.DeleteAll();
    const int m = b.Size();
    if (m == 0) return;
    m_c.Add(b[0].left);
    m_c.Add(b[0].top);
    m_c.Add(b[0].right);
    for (int i = 1; i < m; i++) {
        if (b[i].right != b[i - 1].right) {
            m_c.Add(b[i].top);
            m_c.Add(b[i].right);
        }
    }
    m_c.Add(b[m - 1].bottom);
    if (m > 1) m_c.Add(b[m - 1].left);
    for (int k = m - 2; k >= 0; k--) {
        if (b[k].left != b[k + 1].left) {
            m_c.Add(b[k].bottom);
            if (k > 0) m_c.Add(b[k].left);
        } else if (k == 0) {
            // The left side never changed on the way up to the first band, so the x added last
            // would repeat the first number and make the count odd.
            m_c.DeleteLast();
        }
    }
}

void CBoxRegion::FromEngineRegion(const Image::IRegion& region)
{
    m_c.DeleteAll();
    if (region.IsEmpty()) return;
    CArray<CRect> rects;
    region.GetRects(rects);
    // The engine may hand over several intervals a row, or bands with gaps between them; neither
    // is an outline, and reading them as one would draw a wrong box.
    CConnectedRegion check;
    for (const CRect& r : rects) {
        TOBJ_PRESUME(check.IsEmpty() || r.top >= check.GetBottom());
        check.AppendBand(r);
    }
    TOBJ_PRESUME(check.IsConnected());
    FromBands(check.GetBands());
}

void CBoxRegion::findEdges(CPoint p, CSize tol, int& vertical, int& horizontal) const
{
    vertical = horizontal = -1;
    int bestV = INT_MAX, bestH = INT_MAX;
    for (int k = 0; k < GetCount(); k++) {
        const int pos = at(k + 1);
        const int lo = std::min(at(k), at(k + 2)), hi = std::max(at(k), at(k + 2));
        const bool isVertical = k % 2 == 1;
        const int along = isVertical ? p.y : p.x;
        const int across = isVertical ? p.x : p.y;
        // The larger of the distance across the edge and the overshoot past its ends, so a point
        // beyond an end can still hit within the tolerance. On equal distances the edge met first
        // stays.
        const int distance = std::max(std::abs(across - pos), std::max(lo - along, along - hi));
        if (isVertical) {
            if (distance <= tol.cx && distance < bestV) { bestV = distance; vertical = k; }
        } else {
            if (distance <= tol.cy && distance < bestH) { bestH = distance; horizontal = k; }
        }
    }
    if (vertical >= 0 && horizontal >= 0) {
        const int n = GetCount();
        // Two edges together mean a corner only if they are neighbours in the list. Otherwise, as
        // in a thin box or a narrow step, the nearer one is kept, and the horizontal one on a tie.
        const bool adjacent = (vertical + 1) % n == horizontal || (horizontal + 1) % n == vertical;
        if (!adjacent) {
            if (bestV < bestH) horizontal = -1;
            else vertical = -1;
        }
    }
}

int CBoxRegion::partCode(int vertical, int horizontal) const
{
    if (vertical < 0 && horizontal < 0) return BP_None;
    if (horizontal < 0) return BP_VerticalEdge;
    if (vertical < 0) return BP_HorizontalEdge;
    const int n = GetCount();
    const int in = (horizontal + 1) % n == vertical ? horizontal : vertical;
    const int out = in == horizontal ? vertical : horizontal;
    const CSize eIn = GetEdgeVector(in), eOut = GetEdgeVector(out);
    // The sign tells an outer corner (positive) from an inner one, and the direction of the
    // outgoing edge tells which diagonal it is on. On a plain rectangle the top-left and
    // bottom-right corners give BP_CornerMain, the other two BP_CornerCross; at an inner corner
    // the answers swap.
    const long long cross = static_cast<long long>(eOut.cy) * eIn.cx - static_cast<long long>(eIn.cy) * eOut.cx;
    return (cross <= 0) == (eOut.cy == 0) ? BP_CornerCross : BP_CornerMain;
}

int CBoxRegion::HitTest(CPoint point, CSize tolerance) const
{
    int v, h;
    findEdges(point, tolerance, v, h);
    return partCode(v, h);
}

// Moves edge k towards target and returns how far from it the edge ended. Edges of the opposite
// side that share part of its span limit the move: a right side pulled to 50 past a left side at
// 100 stops at 103 and returns 53.
int CBoxRegion::MoveEdge(int k, int target)
{
    const int direction = GetEdgeDirection(k);
    const bool lower = direction == ED_Right || direction == ED_Bottom;
    const int opposite = direction == ED_Right ? ED_Left : direction == ED_Left ? ED_Right
        : direction == ED_Top ? ED_Bottom : ED_Top;
    const int lo = std::min(at(k), at(k + 2)), hi = std::max(at(k), at(k + 2));
    const int posAt = wrap(k + 1);
    const int pos = m_c[posAt];
    long long limit = lower ? INT_MIN : INT_MAX;
    for (int j = k % 2; j < GetCount(); j += 2) {
        if (j == k || GetEdgeDirection(j) != opposite) continue;
        const int jlo = std::min(at(j), at(j + 2)), jhi = std::max(at(j), at(j + 2));
        const int jpos = at(j + 1);
        bool overlaps = jhi >= lo && jlo <= hi;
        // For horizontal edges only an opposite side lying on the inner side of this edge counts;
        // one behind it, at another step of the outline, must not hold it back.
        if (direction == ED_Top) overlaps = overlaps && jpos > pos;
        if (direction == ED_Bottom) overlaps = overlaps && jpos < pos;
        if (!overlaps) continue;
        if (lower && jpos > limit) limit = static_cast<long long>(jpos) + EDGE_CLEARANCE;
        if (!lower && jpos < limit) limit = static_cast<long long>(jpos) - EDGE_CLEARANCE;
    }
    long long limited = target;
    if (lower) limited = std::max(limited, limit);
    else limited = std::min(limited, limit);
    const int old = pos;
    m_c[posAt] = static_cast<int>(limited);
    if (IsValid()) return static_cast<int>(std::llabs(limited - target));
    // The outline must have been valid before the call. Halving the gap between the old position
    // and the refused one ends at a valid position right beside an invalid one.
    int good = old, bad = static_cast<int>(limited);
    while (std::abs(static_cast<long long>(bad) - good) > 1) {
        const int mid = static_cast<int>((static_cast<long long>(good) + bad) / 2);
        m_c[posAt] = mid;
        (IsValid() ? good : bad) = mid;
    }
    m_c[posAt] = good;
    return static_cast<int>(std::llabs(static_cast<long long>(good) - target));
}

int CBoxRegion::DragOutline(CPoint point, CSize tolerance, CPoint target)
{
    int v, h;
    findEdges(point, tolerance, v, h);
    const int code = partCode(v, h);
    if (v >= 0 && h >= 0) {
        // A corner moves both of its edges on two separate copies, and the copy whose edges ended
        // nearer to the target in total is kept, the second on a tie.
        CBoxRegion first(*this), second(*this);
        const int s1 = first.MoveEdge(h, target.y) + first.MoveEdge(v, target.x);
        const int s2 = second.MoveEdge(v, target.x) + second.MoveEdge(h, target.y);
        *this = s1 < s2 ? std::move(first) : std::move(second);
    } else if (v >= 0) {
        MoveEdge(v, target.x);
    } else if (h >= 0) {
        MoveEdge(h, target.y);
    }
    return code;
}

bool CBoxRegion::InsertVertex(CPoint point, CSize tolerance)
{
    int v, h;
    findEdges(point, tolerance, v, h);
    // Exactly one edge must be hit: a corner already has its vertex, and a miss has no edge to
    // split.
    if ((v >= 0) == (h >= 0)) return false;
    const int k = v >= 0 ? v : h;
    const int pos = at(k + 1);
    const int split = v >= 0 ? point.y : point.x;
    // Splitting edge k by a zero-length edge across it: ..., c[k], pos, split, pos, c[k+2], ...
    m_c.InsertAt(k + 1, split);
    // Splitting the top of 0, 0, 10, 20 at x = 4 gives 0, 0, 4, 0, 10, 20. The shape is the same,
    // but the two halves can now be moved apart. Until one is moved, a rebuild from bands drops
    // the new vertex.
    m_c.InsertAt(k + 1, pos);
    return true;
}

bool CBoxRegion::CutRect(const CRect& r)
{
    CArray<CRect> bandList;
    GetBands(bandList);
    CConnectedRegion bands;
    for (const CRect& b : bandList) bands.AppendBand(b);
    if (!bands.Intersects(r)) return false;
    const auto inside = [&](int x, int y) {
        const int i = bands.FindBandContaining(0, y);
        return i < bands.GetCount() && bands.GetBands()[i].left <= x && x < bands.GetBands()[i].right;
    };
    // A cut from above or below would leave two pieces side by side; the right one is given up.
    const bool dropRight = (inside(r.left, r.top) && inside(r.right, r.top))
        || (inside(r.left, r.bottom) && inside(r.right, r.bottom));
    // What stays is the union of the parts above, below, left and right of r. Cutting (40, -10,
    // 60, 50) out of (0, 0, 100, 100) keeps the left 40 columns down to y = 50 and the full width
    // below; the piece at the top right goes as well.
    const CRect pieces[4] = {
        {INT_MIN, INT_MIN, INT_MAX, r.top},
        {INT_MIN, r.bottom, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, r.left, INT_MAX},
        dropRight ? CRect() : CRect(r.right, INT_MIN, INT_MAX, INT_MAX),
    };
    CConnectedRegion united;
    for (const CRect& clip : pieces) {
        CConnectedRegion piece(bands);
        piece.IntersectRect(clip);
        united.Union(piece);
    }
    if (united == bands) return false;
    bands.Intersect(united);
    // A cut that leaves nothing or separate pieces is refused. The work so far was done on local
    // regions, so the outline is unchanged then.
    if (bands.IsEmpty() || !bands.IsConnected()) return false;
    FromBands(bands.GetBands());
    return true;
}
