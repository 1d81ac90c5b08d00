/*
 * Converts images between black and white, grey and colour, leaving the source untouched. Each
 * operation builds a new pixel buffer, through grey where the depth has to change, and hands it to
 * derive, which adds the source's resolution and a copy of its properties.
 */
#include "CImageTransformationServices.h"

#include <leptonica/allheaders.h>

#include "CImage.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace Image {

TOBJ_REGISTER_OBJECT("Image.ImageTransformationServices", CImageTransformationServices);

namespace {

// A new image of converted pixels with the source's resolution and a copy of its properties.
TObj::CPtr<IImage> derive(const CImage* source, Pix* converted)
{
    // Ownership is taken before the check, so the pixels are freed if a later step throws. Callers
    // may pass a failed conversion straight in, as null becomes the memory error here.
    CPixPtr pix(converted);
    if (!pix)
        TObj::ThrowMemoryException();
    l_int32 xres = 0, yres = 0;
    pixGetResolution(source->GetPix(), &xres, &yres);
    pixSetResolution(pix.get(), xres, yres);
    if (pixGetDepth(pix.get()) == 32)
        pixSetSpp(pix.get(), 3);
    return TObj::CPtr<IImage>(new CImage(std::move(pix), source->GetPropertyContainer()->Copy()));
}

// Grey of any image: ink black, paper white; colour by its luminance.
Pix* toGrey(Pix* pix)
{
    switch (pixGetDepth(pix)) {
    case 1:
        // The two values are for clear and set bits: a clear bit becomes 255 and a set bit, which
        // is ink, becomes 0.
        return pixConvert1To8(nullptr, pix, 255, 0);
    case 8:
        return pixCopy(nullptr, pix);
    default:
        return pixConvertRGBToLuminance(pix);
    }
}

// `toGrey`, raising the memory error when it cannot be made.
CPixPtr checkedGrey(Pix* pix)
{
    CPixPtr grey(toGrey(pix));
    if (!grey)
        TObj::ThrowMemoryException();
    return grey;
}

} // namespace

CImageTransformationServices::CImageTransformationServices()
{
    PrepareImageLibraries();
}

TObj::CPtr<IImage> CImageTransformationServices::Binarize(IImage* image, int threshold) const
{
    TOBJ_PRESUME(threshold >= 0 && threshold <= 255);
    const CImage* source = CImage::FromInterface(image);
    Pix* pix = source->GetPix();
    // A binary source is copied as it is, and the threshold has no effect on it.
    if (pixGetDepth(pix) == 1)
        return derive(source, pixCopy(nullptr, pix));
    CPixPtr grey = checkedGrey(pix);
    // Grey values below the threshold become ink: with 128, 127 turns black and 128 stays white.
    return derive(source, pixThresholdToBinary(grey.get(), threshold));
}

TObj::CPtr<IImage> CImageTransformationServices::ConvertToGray(IImage* image) const
{
    const CImage* source = CImage::FromInterface(image);
    return derive(source, toGrey(source->GetPix()));
}

TObj::CPtr<IImage> CImageTransformationServices::ConvertToColor(IImage* image) const
{
    const CImage* source = CImage::FromInterface(image);
    Pix* pix = source->GetPix();
    if (pixGetDepth(pix) == 32)
        return derive(source, pixCopy(nullptr, pix));
    CPixPtr grey = checkedGrey(pix);
    return derive(source, pixConvert8To32(grey.get()));
}

} // namespace Image
