#pragma once
// Page images are stored losslessly at the depth their pixels need: a rendered text page that
// holds only black and white takes a fraction of the room of the same page in colour.
#include "Image/IImageServices.h"

namespace MorvathStudio {

// The image itself when it already has the least depth that holds its pixels, else an equal
// image of 1 bit (only black and white) or 8-bit grey (no colour); properties are kept.
TObj::CPtr<Image::IImage> ReduceToNeededDepth(Image::IImage* image, const Image::IImageServices& services);

} // namespace MorvathStudio
