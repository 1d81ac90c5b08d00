#pragma once
// A set of pixels made of rectangles, kept as horizontal bands from top to bottom.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/IObject.h"

namespace Image {

class IRegion : public virtual TObj::IObject {
public:
    // Replaces the region by one rectangle (nothing for an empty one).
    virtual void SetRect(const TObj::CRect& rect) = 0;
    // Replaces the region by the union of the rectangles.
    virtual void SetRects(const TObj::CArray<TObj::CRect>& rects) = 0;
    // Makes this a copy of another region (null empties it).
    virtual void Assign(const IRegion* source) = 0;
    // Adds a rectangle to the region.
    virtual void AddRect(const TObj::CRect& rect) = 0;
    virtual TObj::CPtr<IRegion> Clone() const = 0;
    // The region as bands from top to bottom: each band a run of rows with the same columns,
    // given as one rectangle per column interval, left to right. Bands that touch never have
    // the same intervals (they are merged). Where every row holds one interval this is one
    // rectangle a band.
    virtual void GetRects(TObj::CArray<TObj::CRect>& rects) const = 0;
    // (0, 0, 0, 0) for the empty region.
    virtual TObj::CRect GetBoundingRect() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual void Offset(int dx, int dy) = 0;
    // Every rectangle's edges become floor(edge * num / den) on each axis, kept at least one
    // pixel wide and high; the results are united. Numerators and denominators are positive.
    virtual void Scale(int xNumerator, int xDenominator, int yNumerator, int yDenominator) = 0;
    virtual void Unite(const IRegion* other) = 0;
    virtual void Subtract(const IRegion* other) = 0;
};

} // namespace Image
