#pragma once
// Integer geometry in the Windows layout: a rectangle holds left, top, right and bottom;
// right and bottom are exclusive.
#include <algorithm>
#include <limits>

namespace TObj {

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int w, int h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    CPoint& operator+=(const CSize& s) { x += s.cx; y += s.cy; return *this; }
    CPoint& operator-=(const CSize& s) { x -= s.cx; y -= s.cy; return *this; }
    friend constexpr CPoint operator+(CPoint p, CSize s) { return {p.x + s.cx, p.y + s.cy}; }
    friend constexpr CPoint operator-(CPoint p, CSize s) { return {p.x - s.cx, p.y - s.cy}; }
    friend constexpr CSize operator-(CPoint a, CPoint b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
    constexpr CRect(CPoint topLeft, CPoint bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    // Sides apart, stopping at the ends of the range of int: a rectangle may span all of it.
    constexpr int Width() const { return clamped(static_cast<long long>(right) - left); }
    constexpr int Height() const { return clamped(static_cast<long long>(bottom) - top); }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Halfway, computed wide: the sum of two coordinates may leave the range of int.
    constexpr CPoint CenterPoint() const
    {
        return {static_cast<int>((static_cast<long long>(left) + right) / 2), static_cast<int>((static_cast<long long>(top) + bottom) / 2)};
    }
    // Empty when it has no area.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(CSize s) { OffsetRect(s.cx, s.cy); }
    void OffsetRect(CPoint p) { OffsetRect(p.x, p.y); }
    // Sides stop at the ends of the range of int rather than wrap round to the other end.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(int l, int t, int r, int b)
    {
        left = clamped(static_cast<long long>(left) - l);
        top = clamped(static_cast<long long>(top) - t);
        right = clamped(static_cast<long long>(right) + r);
        bottom = clamped(static_cast<long long>(bottom) + b);
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Intersection; false (and an empty rectangle) when the two don't overlap.
    bool IntersectRect(const CRect& a, const CRect& b)
    {
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) { SetRectEmpty(); return false; }
        *this = r;
        return true;
    }
    // Union; an empty operand does not widen the result.
    bool UnionRect(const CRect& a, const CRect& b)
    {
        if (a.IsRectEmpty()) { *this = b.IsRectEmpty() ? CRect() : b; return !IsRectEmpty(); }
        if (b.IsRectEmpty()) { *this = a; return true; }
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
        return true;
    }
    CRect& operator&=(const CRect& r) { IntersectRect(*this, r); return *this; }
    CRect& operator|=(const CRect& r) { UnionRect(*this, r); return *this; }
    friend CRect operator&(CRect a, const CRect& b) { a &= b; return a; }
    friend CRect operator|(CRect a, const CRect& b) { a |= b; return a; }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;

private:
    static constexpr int clamped(long long value)
    {
        return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
};

} // namespace TObj
