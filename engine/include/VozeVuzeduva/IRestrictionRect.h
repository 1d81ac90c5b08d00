#pragma once
// A rectangle of the page given by its four sides, each an offset (in inches) from an anchor
// edge of the page. Used for the pre-recognition area.
#include "teppaobj/CRect.h"
#include "teppaobj/IObject.h"
#include "teppaobj/Rational.h"

namespace VozeVuzeduva {

// The page edge a side is measured from.
enum TRestrictionAnchor {
    RA_PageLeft = 0,
    RA_PageTop = 1,
    RA_PageRight = 2,
    RA_PageBottom = 3
};

class IRestrictionRect : public virtual TObj::IObject {
public:
    virtual TObj::CPtr<IRestrictionRect> Clone() const = 0;                          // slot 0
    virtual int GetLeftAnchor() const = 0;
    virtual void SetLeftAnchor(int anchor) = 0;
    virtual TObj::rational GetLeftOffset() const = 0;                                // inches
    virtual void SetLeftOffset(const TObj::rational& offset) = 0;                    
    virtual int GetTopAnchor() const = 0;
    virtual void SetTopAnchor(int anchor) = 0;
    virtual TObj::rational GetTopOffset() const = 0;
    virtual void SetTopOffset(const TObj::rational& offset) = 0;
    virtual int GetRightAnchor() const = 0;
    virtual void SetRightAnchor(int anchor) = 0;
    virtual TObj::rational GetRightOffset() const = 0;
    virtual void SetRightOffset(const TObj::rational& offset) = 0;
    virtual int GetBottomAnchor() const = 0;
    virtual void SetBottomAnchor(int anchor) = 0;
    virtual TObj::rational GetBottomOffset() const = 0;
    virtual void SetBottomOffset(const TObj::rational& offset) = 0;
    // The rectangle in pixels on an image of `imageRect` scanned at `resolution` dots per inch;
    // sides that cross are clipped to an empty rectangle.
    virtual TObj::CRect GetRect(const TObj::CRect& imageRect, int resolution) const = 0;
};

} // namespace VozeVuzeduva
