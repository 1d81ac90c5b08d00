/*
 * Turns relations, absolute areas and found boxes into plain rectangle arithmetic, with y growing
 * downwards. Before a search, ApplyRelation and AbsoluteAreasOnPage narrow where an element may
 * lie; afterwards RelationHolds and LiesIn test a found box, and LevelDistance with
 * NearnessFactors grade how well it fits. The functions keep no state, so they can be called in
 * whatever order the search needs.
 */
#include "SearchGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "teppaobj/CException.h"

namespace MorvathStudio::Matching {

TObj::CRect ApplyRelation(const TObj::CRect& area, const TObj::CRect& reference, const CRelation& relation)
{
    TOBJ_PRESUME(relation.Type >= RT_LeftOf && relation.Type <= RT_Below);
    // The area stands for the page: moving its side and cutting with it never widens it.
    return RelationRect(area, reference, relation.Type, relation.Part, relation.Offset);
}

bool RelationHolds(const TObj::CRect& box, const TObj::CRect& reference, const CRelation& relation, int slack)
{
    // Held in 64 bits, so adding the slack to a bound near the int limits cannot overflow.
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
        // In a document on pages 5 to 8, page 6 is tested as place 2 of 4.
        if (!PageSetContains(area, index, last - first + 1))
            continue;
        if (area.Rects.IsEmpty())
            rects.push_back(pageRect);
        // A rectangle off the page adds nothing, as in the union the layout language builds.
        for (const TObj::CRect& r : area.Rects)
            if (const TObj::CRect onPage = r & pageRect; !onPage.IsRectEmpty())
                rects.push_back(onPage);
    }
    return rects;
}

bool BandAroundLine(const std::vector<CRelation>& relations, const TObj::CRect& reference)
{
    // INT_MIN and INT_MAX stand for a side no relation has bounded; both must have been replaced
    // for a band.
    long long top = INT_MIN, bottom = INT_MAX;
    for (const CRelation& r : relations) {
        if (r.Offset == INT_MIN || r.Offset == INT_MAX)
            continue;  // the side stays open
        // Of several bounds on one side the tightest wins: the greatest top, the least bottom.
        if (r.Type == RT_Below)
            top = std::max<long long>(top, RelationBound(reference, r.Type, r.Part, r.Offset));
        else if (r.Type == RT_Above)
            bottom = std::min<long long>(bottom, RelationBound(reference, r.Type, r.Part, r.Offset));
    }
    const int middle = reference.CenterPoint().y;
    return top > INT_MIN && bottom < INT_MAX && top <= middle && middle <= bottom;
}

double LevelDistance(const TObj::CRect& box, const TObj::CRect& reference, double slope)
{
    // With a slope of 0.01, a box 300 dots to the right is expected 3 dots lower.
    const double drop = slope * (box.CenterPoint().x - reference.CenterPoint().x);
    const double centre = std::abs(box.CenterPoint().y - (reference.CenterPoint().y + drop));
    const double baseline = std::abs(box.bottom - (reference.bottom + drop));
    // For a reference 40 dots high, a box 12 dots off gives 2, and one 8 dots off gives 0.
    return std::max(0.0, std::min(centre, baseline) - reference.Height() / 4.0);
}

std::vector<double> NearnessFactors(const std::vector<double>& distances, double scale)
{
    double least = -1;
    for (double d : distances)
        if (d >= 0 && (least < 0 || d < least))
            least = d;
    std::vector<double> factors(distances.size(), 1.0);
    // Distances 5 and 15 with a scale of 10 give 1 and 0.5. `scale` must be above 0.
    for (size_t k = 0; k < distances.size(); k++)
        if (distances[k] >= 0)
            factors[k] = 1.0 / (1.0 + (distances[k] - least) / scale);
    return factors;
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
    // A box without area has no half to measure, so its centre alone decides.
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
