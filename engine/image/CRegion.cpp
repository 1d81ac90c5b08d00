#include "CRegion.h"

#include <algorithm>
#include <climits>

#include "ImageErrors.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace Image {

TOBJ_REGISTER_OBJECT("Image.Region", CRegion);

namespace {

int clampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The column intervals of one row range from two interval lists.
std::vector<int> combineIntervals(const std::vector<int>& a, const std::vector<int>& b, CRegion::TOperation operation)
{
    std::vector<int> points;
    points.reserve(a.size() + b.size());
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(points));
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::vector<int> out;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < points.size(); k++) {
        const int x = points[k];
        while (ia < a.size() && a[ia + 1] <= x)
            ia += 2;
        while (ib < b.size() && b[ib + 1] <= x)
            ib += 2;
        const bool inA = ia < a.size() && a[ia] <= x;
        const bool inB = ib < b.size() && b[ib] <= x;
        const bool in = operation == CRegion::OP_Union ? (inA || inB) : (inA && !inB);
        if (!in)
            continue;
        if (!out.empty() && out.back() == x)
            out.back() = points[k + 1];
        else {
            out.push_back(x);
            out.push_back(points[k + 1]);
        }
    }
    return out;
}

CRegion::CBands bandsOfRect(const TObj::CRect& rect)
{
    if (rect.IsRectEmpty())
        return {};
    return {CRegion::CBand{rect.top, rect.bottom, {rect.left, rect.right}}};
}

} // namespace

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
    static const std::vector<int> none;
    CBands out;
    size_t intervals = 0;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < ys.size(); k++) {
        const int y0 = ys[k], y1 = ys[k + 1];
        while (ia < a.size() && a[ia].bottom <= y0)
            ia++;
        while (ib < b.size() && b[ib].bottom <= y0)
            ib++;
        const std::vector<int>& xa = ia < a.size() && a[ia].top <= y0 ? a[ia].xs : none;
        const std::vector<int>& xb = ib < b.size() && b[ib].top <= y0 ? b[ib].xs : none;
        std::vector<int> xs = combineIntervals(xa, xb, operation);
        if (xs.empty())
            continue;
        if (!out.empty() && out.back().bottom == y0 && out.back().xs == xs) {
            out.back().bottom = y1;
            continue;
        }
        intervals += xs.size() / 2;
        if (intervals > MaxIntervals)
            TObj::GenerateCheck(ERR_IMG_REGION_TOO_COMPLEX, TObj::CUnicodeString(std::to_string(MaxIntervals)));
        out.push_back({y0, y1, std::move(xs)});
    }
    return out;
}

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
    // Pairwise merging keeps the work near n log n for long lists.
    std::vector<CBands> parts;
    for (const TObj::CRect& rect : rects)
        if (!rect.IsRectEmpty())
            parts.push_back(bandsOfRect(rect));
    while (parts.size() > 1) {
        std::vector<CBands> merged;
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            merged.push_back(Combine(parts[i], parts[i + 1], OP_Union));
        if (parts.size() % 2)
            merged.push_back(std::move(parts.back()));
        parts = std::move(merged);
    }
    m_bands = parts.empty() ? CBands() : std::move(parts.front());
}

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
    rects.DeleteAll();
    for (const CBand& band : m_bands)
        for (size_t i = 0; i < band.xs.size(); i += 2)
            rects.Add(TObj::CRect(band.xs[i], band.top, band.xs[i + 1], band.bottom));
}

TObj::CRect CRegion::GetBoundingRect() const
{
    if (m_bands.empty())
        return {};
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
    SetRects(rects);
}

void CRegion::Unite(const IRegion* other)
{
    if (other != this)
        m_bands = Combine(m_bands, bandsOf(other), OP_Union);
}

void CRegion::Subtract(const IRegion* other)
{
    m_bands = other == this ? CBands() : Combine(m_bands, bandsOf(other), OP_Difference);
}

} // namespace Image
