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
    // Black and white as the page analysis binarises a grey or colour page: the paper brought
    // to white tile by tile before the cut that dark print sets, and print lighter than that
    // cut (grey and coloured labels) kept where it has the size of letters. What the analysis
    // reads stays visible, where one threshold for the whole page drops light print and turns
    // a coloured area darker than it into a slab. A black-and-white image comes back as an
    // equal copy.
    virtual TObj::CPtr<IImage> BinarizeAsAnalysed(IImage* image) const = 0;
};

} // namespace Image
