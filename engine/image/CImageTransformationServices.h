/*
 * Declares the service that turns an image into a new binary, grey or colour one; its constructor
 * prepares the image libraries before any conversion.
 */
#pragma once
// "Image.ImageTransformationServices": colour-mode conversions.
#include "Image/IImageTransformationServices.h"

namespace Image {

class CImageTransformationServices : public IImageTransformationServices {
public:
    CImageTransformationServices();
    TObj::CPtr<IImage> Binarize(IImage* image, int threshold) const override;
    TObj::CPtr<IImage> ConvertToGray(IImage* image) const override;
    TObj::CPtr<IImage> ConvertToColor(IImage* image) const override;
};

} // namespace Image
