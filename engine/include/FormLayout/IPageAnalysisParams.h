#pragma once
// How pages are analysed before matching. A fresh object is made by the name
// "Ellisar.PageAnalysisParams" for every request.
#include "teppaobj/IObject.h"

namespace FormLayout {

class IPageAnalysisParams : public virtual TObj::IObject {
public:
    // Detect pages turned by 90 degrees.
    virtual bool GetDetectRotation() const = 0;
    virtual void SetDetectRotation(bool detect) = 0;
    // Detect pages turned upside down.
    virtual bool GetDetectUpsideDown() const = 0;
    virtual void SetDetectUpsideDown(bool detect) = 0;
    // Straighten slightly skewed pages.
    virtual bool GetDeskew() const = 0;
    virtual void SetDeskew(bool deskew) = 0;
};

} // namespace FormLayout
