#pragma once
// Image objects and white gaps on a page. The image objects are the analysis's connected
// components (letters, marks, pictures, inverted print, check boxes) with the separators and
// barcodes as objects of their own kinds. A white gap is a band free of every object it may
// not cross, with objects on both sides of it.
#include <vector>

#include "CPageContent.h"

namespace MorvathStudio::Matching {

// Every image object of the page. A page without letter components (made by hand, or an
// analysis that kept none) has its words as text objects.
std::vector<CImageObject> PageImageObjects(const CPageContent& page);

struct CImageObjectFilter {
    int Kinds = 4;                   // TImageObjectType bits
    int MinHeight = 0;
    int MaxHeight = 2147483647;      // 2147483647: unlimited
    int MinWidth = 0;
    int MaxWidth = 2147483647;
};

// The objects of the kinds and sizes asked that lie in `area`, in reading order.
std::vector<CImageObject> FindImageObjects(const std::vector<CImageObject>& objects, const CImageObjectFilter& filter,
    const TObj::CRect& area);

struct CWhiteGapOptions {
    bool Vertical = true;            // a band running down the page (between columns)
    int CrossableKinds = 2;          // TImageObjectType bits of objects the gap may run through
    int MinBreadth = 30;             // across the band, dots
    int MinLength = 30;              // along the band, dots
    double MinRelativeLength = 0;    // along the band, share of the area's extent that way
    int MaxLength = 2147483647;      // 2147483647: unlimited
};

struct CWhiteGap {
    TObj::CRect Box;
    double Quality = 1;              // 0.9 .. 1, the longer the better
};

// The widest free bands in `area`: each band is as long as it can be at its breadth, and no
// band found lies inside another. A band lies between objects: on each side of it there is
// an object, or the edge of an area that stops short of the page's edge (`page`), so the
// page's blank margins are no gaps. Bands are looked for in steps of 10 dots along their
// length.
std::vector<CWhiteGap> FindWhiteGaps(const std::vector<CImageObject>& objects, const CWhiteGapOptions& options,
    const TObj::CRect& area, const TObj::CRect& page);

} // namespace MorvathStudio::Matching
