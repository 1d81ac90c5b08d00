#pragma once
// Geometry of search areas in dots: regions as unions of rectangles, the bound a relation puts
// on one side of an element's search area, and the search area an element's settings give.
// Pure functions shared by the matcher and the layout language, so that both read a trained
// offset and a page set the same way.
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

using CRegionRects = TObj::CArray<TObj::CRect>;

// The middle of two coordinates as a rectangle's centre has it, (a + b) / 2 rounded toward zero,
// without overflowing.
int CenterOf(int a, int b);

// The coordinate a relation of `type` measured from `part` of the reference rectangle `r`
// bounds, moved by `offset` away from the reference: LeftOf and Above subtract, RightOf and
// Below add. An offset of INT_MAX or INT_MIN is an unbounded distance, and a result that
// would overflow saturates. An unknown type or part gives 0.
int RelationBound(const TObj::CRect& r, int type, int part, int offset);

// The part of `page` a relation allows: the page with the side the relation bounds (LeftOf
// the right side, RightOf the left, Above the bottom, Below the top) moved to RelationBound,
// intersected with the page. Empty for an unknown type.
TObj::CRect RelationRect(const TObj::CRect& page, const TObj::CRect& reference, int type, int part, int offset);

// The rectangles of `region` that have an area.
CRegionRects RegionWithoutEmpty(const CRegionRects& region);
CRegionRects RegionUnion(const CRegionRects& a, const CRegionRects& b);
CRegionRects RegionIntersection(const CRegionRects& a, const CRegionRects& b);
CRegionRects RegionDifference(const CRegionRects& a, const CRegionRects& b);
// The same, giving up (false) once the result would hold more than `limit` rectangles.
bool RegionIntersection(const CRegionRects& a, const CRegionRects& b, int limit, CRegionRects& result);
bool RegionDifference(const CRegionRects& a, const CRegionRects& b, int limit, CRegionRects& result);
// The smallest rectangle holding the region; empty for an empty region.
TObj::CRect RegionBounds(const CRegionRects& region);
// The region as disjoint rectangles in horizontal bands, top to bottom and left to right
// within a band, with bands of equal extent merged: two regions covering the same points give
// the same rectangles.
CRegionRects NormalizedRegion(const CRegionRects& region);
bool SameRegion(const CRegionRects& a, const CRegionRects& b);

// Whether the page `pageNumber` of a document of `pageCount` pages is in the page set of an
// absolute search area.
bool PageSetContains(const CAbsoluteSearchArea& area, int pageNumber, int pageCount);

// A relation with its reference resolved: the bounding box of what the referenced element was
// found at, or not found (its bound is left out).
struct CResolvedRelation {
    int Type = RT_LeftOf;
    int Part = RP_Whole;
    int Offset = 0;
    bool Found = false;
    TObj::CRect Reference;
};

// The search area an element's settings give on one page: the page, or, while the absolute
// search areas are in force, the union of the areas whose page set holds the page (an area
// without rectangles is the whole page; no such area: nothing), narrowed by the bound of every
// enabled relation whose element was found.
CRegionRects SearchAreaFromSettings(const TObj::CRect& page, int pageNumber, int pageCount, bool useAbsoluteAreas,
    const TObj::CArray<CAbsoluteSearchArea>& areas, const TObj::CArray<CResolvedRelation>& relations);
