/*
 * Turns pairs of boxes, one pair per page, into relations that bound an element against its
 * reference. RelationsThatHold picks a reference edge for each of four sides and has
 * OffsetThatHolds measure the offset, which takes the tightest room over the pairs and lowers it
 * by a margin. Spread works apart from these, on the top left corners alone.
 */
#include "RelationLearning.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "SearchAreaGeometry.h"

namespace MorvathStudio::Training {

namespace {

// A margin even pages that agree exactly get: about a letter's height.
constexpr int MinSpreadForMargin = 100;

// How far the element's box stays on the allowed side of the bound of offset 0: the largest
// offset that still holds on the page.
int room(int type, int part, const CBoxPair& p)
{
    const int base = RelationBound(p.Reference, type, part, 0);
    switch (type) {
    case RT_RightOf: return p.Element.left - base;
    case RT_Below: return p.Element.top - base;
    case RT_LeftOf: return base - p.Element.right;
    default: return base - p.Element.bottom;
    }
}

bool allPairs(const std::vector<CBoxPair>& pairs, bool (*holds)(const CBoxPair&))
{
    return std::all_of(pairs.begin(), pairs.end(), holds);
}

} // namespace

int OffsetThatHolds(int type, int part, const std::vector<CBoxPair>& pairs, double flex)
{
    int least = INT_MAX, most = INT_MIN;
    for (const CBoxPair& p : pairs) {
        least = std::min(least, room(type, part, p));
        most = std::max(most, room(type, part, p));
    }
    // Must come before the margin: with no pairs the two limits still hold their start values, and
    // their difference would overflow.
    if (pairs.empty())
        return 0;
    // Rooms of 30 and 250 with flex 0.5 give a margin of 110 and an offset of -80; rounding the
    // margin up can only loosen the bound.
    const double margin = std::clamp(flex, 0.0, 1.0) * std::max(most - least, MinSpreadForMargin);
    return least - int(std::ceil(margin));
}

TObj::CArray<CRelation> RelationsThatHold(const CElementReference& reference, const std::vector<CBoxPair>& pairs, double flex)
{
    TObj::CArray<CRelation> relations;
    // all_of is true for an empty list, so without this return all four flags below would be set
    // at once.
    if (pairs.empty())
        return relations;
    // Touching edges count as clear, and a single overlapping page clears the flag for all pairs.
    const bool rightOf = allPairs(pairs, [](const CBoxPair& p) { return p.Element.left >= p.Reference.right; });
    const bool leftOf = allPairs(pairs, [](const CBoxPair& p) { return p.Element.right <= p.Reference.left; });
    const bool below = allPairs(pairs, [](const CBoxPair& p) { return p.Element.top >= p.Reference.bottom; });
    const bool above = allPairs(pairs, [](const CBoxPair& p) { return p.Element.bottom <= p.Reference.top; });
    const struct {
        int Type;
        int Part;
    } sides[] = {
        {RT_RightOf, rightOf ? RP_Right : RP_Left},
        {RT_LeftOf, leftOf ? RP_Left : RP_Right},
        {RT_Below, below ? RP_Bottom : RP_Top},
        {RT_Above, above ? RP_Top : RP_Bottom},
    };
    for (const auto& side : sides) {
        CRelation r;
        r.Type = side.Type;
        r.Part = side.Part;
        r.Reference = reference;
        r.Offset = OffsetThatHolds(side.Type, side.Part, pairs, flex);
        relations.Add(r);
    }
    return relations;
}

int Spread(const std::vector<CBoxPair>& pairs)
{
    if (pairs.size() < 2)
        return 0;
    int dx[2] = {INT_MAX, INT_MIN}, dy[2] = {INT_MAX, INT_MIN};
    for (const CBoxPair& p : pairs) {
        const int x = p.Element.left - p.Reference.left, y = p.Element.top - p.Reference.top;
        dx[0] = std::min(dx[0], x);
        dx[1] = std::max(dx[1], x);
        dy[0] = std::min(dy[0], y);
        dy[1] = std::max(dy[1], y);
    }
    return std::max(dx[1] - dx[0], dy[1] - dy[0]);
}

} // namespace MorvathStudio::Training
