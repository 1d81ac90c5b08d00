#pragma once
// Colour-mode conversions of page images.
#include "Image/IImage.h"
#include "teppaobj/IObject.h"

namespace Image {

class IImageTransformationServices : public virtual TObj::IObject {
public:
    // Black and white: grey values below the threshold (0..255) become black. Colour is taken
    // by its luminance first. A black-and-white image comes back as an equal copy.
    virtual TObj::CPtr<IImage> Binarize(IImage* image, int threshold) const = 0;
    virtual TObj::CPtr<IImage> ConvertToGray(IImage* image) const = 0;
    virtual TObj::CPtr<IImage> ConvertToColor(IImage* image) const = 0;
};

} // namespace Image
