#include "SearchGeometry.h"

#include <algorithm>
#include <climits>

#include "teppaobj/CException.h"

namespace MorvathStudio::Matching {

int RelationBound(const TObj::CRect& r, int type, int part, int offset)
{
    int reference = 0;
    switch (part) {
    case RP_Whole:
        switch (type) {
        case RT_LeftOf: reference = r.left; break;
        case RT_RightOf: reference = r.right; break;
        case RT_Above: reference = r.top; break;
        case RT_Below: reference = r.bottom; break;
        default: TOBJ_INTERNAL_ERROR();
        }
        break;
    case RP_Left: reference = r.left; break;
    case RP_Right: reference = r.right; break;
    case RP_Top: reference = r.top; break;
    case RP_Bottom: reference = r.bottom; break;
    case RP_XCenter: reference = r.CenterPoint().x; break;
    case RP_YCenter: reference = r.CenterPoint().y; break;
    default: TOBJ_INTERNAL_ERROR();
    }
    const bool forward = type == RT_RightOf || type == RT_Below;
    int signedOffset;
    if (offset == INT_MAX || offset == INT_MIN)
        signedOffset = (offset > 0) == forward ? INT_MAX : INT_MIN;
    else
        signedOffset = forward ? offset : -offset;
    if (reference > 0 && signedOffset > 0 && reference >= INT_MAX - signedOffset)
        return INT_MAX;
    if (reference < 0 && signedOffset < 0 && INT_MIN - signedOffset >= reference)
        return INT_MIN;
    return reference + signedOffset;
}

TObj::CRect ApplyRelation(const TObj::CRect& area, const TObj::CRect& reference, const CRelation& relation)
{
    const int bound = RelationBound(reference, relation.Type, relation.Part, relation.Offset);
    TObj::CRect result = area;
    switch (relation.Type) {
    case RT_LeftOf: result.right = std::min(result.right, bound); break;
    case RT_RightOf: result.left = std::max(result.left, bound); break;
    case RT_Above: result.bottom = std::min(result.bottom, bound); break;
    case RT_Below: result.top = std::max(result.top, bound); break;
    default: TOBJ_INTERNAL_ERROR();
    }
    if (result.IsRectEmpty())
        result = TObj::CRect(result.left, result.top, result.left, result.top);
    return result;
}

bool RelationHolds(const TObj::CRect& box, const TObj::CRect& reference, const CRelation& relation, int slack)
{
    const long long bound = RelationBound(reference, relation.Type, relation.Part, relation.Offset);
    switch (relation.Type) {
    case RT_LeftOf: return box.right <= bound + slack;
    case RT_RightOf: return box.left >= bound - slack;
    case RT_Above: return box.bottom <= bound + slack;
    case RT_Below: return box.top >= bound - slack;
    default: TOBJ_INTERNAL_ERROR();
    }
    return false;
}

std::vector<TObj::CRect> AbsoluteAreasOnPage(const std::vector<CAbsoluteSearchArea>& areas, int page, int first, int last,
    const TObj::CRect& pageRect)
{
    std::vector<TObj::CRect> rects;
    const int index = page - first + 1;  // place of the page in its document, from 1
    for (const CAbsoluteSearchArea& area : areas) {
        bool applies = false;
        switch (area.PageSet) {
        case PS_All: applies = true; break;
        case PS_Even: applies = index % 2 == 0; break;
        case PS_Odd: applies = index % 2 == 1; break;
        case PS_Last: applies = page == last; break;
        case PS_Range:
            for (int p : area.Pages)
                applies = applies || p == index;
            break;
        default: break;
        }
        if (!applies)
            continue;
        if (area.Rects.IsEmpty())
            rects.push_back(pageRect);
        for (const TObj::CRect& r : area.Rects)
            rects.push_back(r & pageRect);
    }
    return rects;
}

long long OverlapArea(const TObj::CRect& a, const TObj::CRect& b)
{
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

bool LiesIn(const TObj::CRect& box, const TObj::CRect& area)
{
    if (area.IsRectEmpty())
        return false;
    const TObj::CPoint c = box.CenterPoint();
    if (c.x < area.left || c.x > area.right || c.y < area.top || c.y > area.bottom)
        return false;
    const long long own = std::max<long long>(1, (long long)std::max(1, box.Width()) * std::max(1, box.Height()));
    return box.IsRectEmpty() || 2 * OverlapArea(box, area) >= own;
}

bool LiesIn(const TObj::CRect& box, const std::vector<TObj::CRect>& areas)
{
    for (const TObj::CRect& a : areas)
        if (LiesIn(box, a))
            return true;
    return false;
}

} // namespace MorvathStudio::Matching
