#pragma once
// Where an element may lie: the bound a relation puts on one side of the search area, the
// rectangles of absolute search areas on a page, and how a found box counts as inside an
// area. Trained offsets mean exactly what RelationBound (shared with the layout language) reads.
#include <vector>

#include "MorvathStudio/LayoutRecords.h"
#include "SearchAreaGeometry.h"
#include "teppaobj/CRect.h"

namespace MorvathStudio::Matching {

// `area` with the one side the relation bounds replaced by RelationBound (a left-of relation
// bounds the right side, right-of the left side, above the bottom, below the top), never
// widening it; several relations tighten one side each in turn. An unknown type is an
// internal error.
TObj::CRect ApplyRelation(const TObj::CRect& area, const TObj::CRect& reference, const CRelation& relation);

// Whether the relation holds for a box already found: its side lies on the allowed side of
// the bound, within `slack` dots.
bool RelationHolds(const TObj::CRect& box, const TObj::CRect& reference, const CRelation& relation, int slack);

// The rectangles of the areas that apply to page `page` of a document of pages
// `first`..`last`, cut to `pageRect`; empty when none applies or none reaches the page. An area
// without rectangles is the whole `pageRect`.
std::vector<TObj::CRect> AbsoluteAreasOnPage(const std::vector<CAbsoluteSearchArea>& areas, int page, int first, int last,
    const TObj::CRect& pageRect);

// A box lies in an area when its centre does and at least half of it does.
bool LiesIn(const TObj::CRect& box, const TObj::CRect& area);
bool LiesIn(const TObj::CRect& box, const std::vector<TObj::CRect>& areas);

// Whether `relations` (all to one found box, `reference`) bound both the top and the bottom of
// an area, around the reference's line: a band of tolerance beside it, holding its centre.
bool BandAroundLine(const std::vector<CRelation>& relations, const TObj::CRect& reference);

// How far `box` lies off the line of `reference`, in dots: the distance of its centre or of its
// bottom (the baseline of its print), whichever is nearer, to the reference's, along a line
// falling by `slope` (dots down per dot right), less a quarter of the reference's height, which
// still counts as level.
double LevelDistance(const TObj::CRect& box, const TObj::CRect& reference, double slope);

// The factor of each distance: 1 / (1 + (d - d_min) / scale), d_min the least of them; a
// negative distance (nothing to measure from) gives 1.
std::vector<double> NearnessFactors(const std::vector<double>& distances, double scale);

// Area of the overlap of two boxes.
long long OverlapArea(const TObj::CRect& a, const TObj::CRect& b);

} // namespace MorvathStudio::Matching
