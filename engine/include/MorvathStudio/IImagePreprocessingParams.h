#pragma once
// What is done to image files as they are added to a batch. A fresh object is made by the name
// "Ellisar.ImagePreprocessingParams".
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IImagePreprocessingParams : public virtual TObj::IObject {
public:
    // Straighten skewed pages.
    virtual bool GetDeskew() const = 0;
    virtual void SetDeskew(bool deskew) = 0;
    // Turn pages scanned sideways or upside down.
    virtual bool GetCorrectOrientation() const = 0;
    virtual void SetCorrectOrientation(bool correct) = 0;
    // Remove specks.
    virtual bool GetRemoveNoise() const = 0;
    virtual void SetRemoveNoise(bool remove) = 0;
    // Leave out pages that hold nothing.
    virtual bool GetSkipBlankPages() const = 0;
    virtual void SetSkipBlankPages(bool skip) = 0;
};

} // namespace MorvathStudio
