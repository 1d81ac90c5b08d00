#pragma once
// Relations learnt from where an element and a reference element lie on pages: each bound is
// measured through the matcher's own relation bound, so that an offset means on the page what
// the matcher reads from it, and holds for the element's whole box on every page seen, with a
// margin of the flex value times the spread of what was measured.
#include <vector>

#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CRect.h"

namespace MorvathStudio::Training {

// Where an element and its reference lie on one page, in dots.
struct CBoxPair {
    TObj::CRect Element;
    TObj::CRect Reference;
};

// The offset of a relation of `type` from `part` of the reference that holds on every pair.
int OffsetThatHolds(int type, int part, const std::vector<CBoxPair>& pairs, double flex);

// Four relations that hold on every pair and bound the element on each side: right of and left
// of, below and above the reference, each from the reference's edge the element keeps clear of
// on every page, else from its far edge.
TObj::CArray<CRelation> RelationsThatHold(const CElementReference& reference, const std::vector<CBoxPair>& pairs, double flex);

// How much the element moves against the reference from page to page (the larger spread of the
// two axes); 0 for fewer than two pairs.
int Spread(const std::vector<CBoxPair>& pairs);

} // namespace MorvathStudio::Training
