/*
 * Builds sets of pixels on top of wxRegion and reports their kind with the GDI region codes. The
 * state holds the wxRegion and a valid flag, which the create calls and a successful CombineRgn
 * set. Valid and empty are separate: an empty region is a proper operand, while one that is not
 * valid makes CombineRgn and GetRgnBox answer RGN_ERROR.
 */
#include "ostra/CRgn.h"

#include <cmath>
#include <vector>

#include "ostra/internal/NativeDraw.h"

namespace Ostra {

CRgn::CRgn() : m_state(std::make_unique<CRgnState>()) {}
CRgn::~CRgn() = default;

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    // Right and bottom lie outside the region. A rectangle with no area gives an empty region that
    // is still valid.
    m_state->region = right > left && bottom > top ? wxRegion(left, top, right - left, bottom - top) : wxRegion();
    m_state->valid = true;
    return true;
}

bool CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    // The pixels whose centres lie inside the ellipse, row by row.
    wxRegion region;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    if (rx > 0 && ry > 0) {
        for (int y = top; y < bottom; y++) {
            const double dy = (y + 0.5 - cy) / ry;
            if (dy * dy > 1) continue;
            const double half = rx * std::sqrt(1 - dy * dy);
            // For (0, 0, 4, 4) the top row has dy -0.75 and half about 1.32, so the centres 1.5
            // and 2.5 are inside and pixels 1 to 2 are added; the next row gets 0 to 3.
            const int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
            const int x1 = static_cast<int>(std::floor(cx + half - 0.5));
            if (x1 >= x0) region.Union(x0, y, x1 - x0 + 1, 1);
        }
    }
    m_state->region = region;
    m_state->valid = true;
    return true;
}

bool CRgn::CreatePolygonRgn(const CPoint* points, int count)
{
    if (points == nullptr || count < 3) return false;
    std::vector<wxPoint> p;
    for (int i = 0; i < count; i++) p.emplace_back(points[i].x, points[i].y);
    // With the odd-even rule a part that the outline winds around twice lies outside.
    m_state->region = wxRegion(p.size(), p.data(), wxODDEVEN_RULE);
    m_state->valid = true;
    return true;
}

int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode)
{
    // Each error returns before the state is written, so this region then keeps its old pixels.
    if (first == nullptr || !first->IsValid()) return RGN_ERROR;
    if (mode != RGN_COPY && (second == nullptr || !second->IsValid())) return RGN_ERROR;
    // wxRegion copies on write, so `first` or `second` may be this region.
    const wxRegion one = first->m_state->region;
    const wxRegion two = mode == RGN_COPY ? wxRegion() : second->m_state->region;
    // Native operations leave an operand unchanged when the other is empty: empties are
    // decided here.
    wxRegion result = one;
    switch (mode) {
    case RGN_AND:
        if (one.IsEmpty() || two.IsEmpty()) result = wxRegion();
        else result.Intersect(two);
        break;
    case RGN_OR:
    case RGN_XOR:
        if (one.IsEmpty()) result = two;
        else if (!two.IsEmpty()) mode == RGN_OR ? result.Union(two) : result.Xor(two);
        break;
    case RGN_DIFF:
        if (!one.IsEmpty() && !two.IsEmpty()) result.Subtract(two);
        break;
    case RGN_COPY: break;
    default: return RGN_ERROR;
    }
    m_state->region = result;
    m_state->valid = true;
    if (result.IsEmpty()) return NULLREGION;
    // One rectangle is SIMPLEREGION; an L shape needs at least two and is COMPLEXREGION.
    int rects = 0;
    for (wxRegionIterator it(result); it; ++it) rects++;
    return rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void CRgn::OffsetRgn(int dx, int dy) { m_state->region.Offset(dx, dy); }

bool CRgn::PtInRegion(int x, int y) const { return m_state->region.Contains(x, y) == wxInRegion; }

int CRgn::GetRgnBox(CRect* rect) const
{
    if (!m_state->valid) return RGN_ERROR;
    const wxRect box = m_state->region.GetBox();
    // The box is optional, for callers that want only the kind. It is written for an empty region
    // too, but not on RGN_ERROR.
    if (rect) *rect = CRect(box.x, box.y, box.x + box.width, box.y + box.height);
    if (m_state->region.IsEmpty()) return NULLREGION;
    int rects = 0;
    for (wxRegionIterator it(m_state->region); it; ++it) rects++;
    return rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool CRgn::IsValid() const { return m_state->valid; }
bool CRgn::IsEmpty() const { return m_state->region.IsEmpty(); }

} // namespace Ostra
