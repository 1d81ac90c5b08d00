#include "CImageTransformationServices.h"

#include <algorithm>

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

// Lengths are given in dots of 1/300 inch, as the analysis gives them.
int dotsToPixels(int dots, int resolution) { return (dots * resolution + 150) / 300; }

// The paper: the commonest of the lighter greys.
int paperGrey(Pix* grey)
{
    NUMA* histogram = pixGetGrayHistogram(grey, 4);
    if (!histogram)
        return 255;
    int paper = 255;
    l_float32 most = -1;
    for (int value = 128; value < 256; value++) {
        l_float32 count = 0;
        numaGetFValue(histogram, value, &count);
        if (count > most)
            most = count, paper = value;
    }
    numaDestroy(&histogram);
    return paper;
}

// The dark print: the paper normalised in tiles of 10 x 15 pixels from its pixels lighter than
// 100 (a coloured area that light is paper to it), then cut where the greys of the normalised
// page split. Null when the page cannot be normalised.
Pix* darkInk(Pix* grey)
{
    CPixPtr normalised(pixBackgroundNorm(grey, nullptr, nullptr, 10, 15, 100, 50, 255, 2, 2));
    if (!normalised)
        return nullptr;
    NUMA* histogram = pixGetGrayHistogram(normalised.get(), 1);
    l_int32 split = 0;
    const bool found =
        histogram && numaSplitDistribution(histogram, 0.1f, &split, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
    numaDestroy(&histogram);
    return found ? pixThresholdToBinary(normalised.get(), split) : nullptr;
}

// Print lighter than that cut: on the paper normalised in tiles of a few letters, what is
// clearly darker than the paper and no larger than a word (tints behind rows and frames are
// larger, specks smaller). Null when there is none or the page is too dark to tell.
Pix* lightLetters(Pix* grey, int resolution)
{
    const int paper = paperGrey(grey);
    const int contrast = 40;
    if (paper - contrast < 100 || pixGetWidth(grey) < 64 || pixGetHeight(grey) < 64)
        return nullptr;
    const int tile = std::max(8, dotsToPixels(50, resolution));
    CPixPtr normalised(pixBackgroundNorm(grey, nullptr, nullptr, tile, tile, paper - contrast, tile * tile / 4, 255, 2, 2));
    if (!normalised)
        return nullptr;
    CPixPtr light(pixThresholdToBinary(normalised.get(), 255 - contrast));
    if (!light)
        return nullptr;
    CPixPtr words(pixSelectBySize(light.get(), dotsToPixels(400, resolution), dotsToPixels(150, resolution), 8,
        L_SELECT_IF_BOTH, L_SELECT_IF_LTE, nullptr));
    if (!words)
        return nullptr;
    const int speck = std::max(1, dotsToPixels(3, resolution));
    return pixSelectBySize(words.get(), speck, speck, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GT, nullptr);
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
    if (pixGetDepth(pix) == 1)
        return derive(source, pixCopy(nullptr, pix));
    CPixPtr grey = checkedGrey(pix);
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

TObj::CPtr<IImage> CImageTransformationServices::BinarizeAsAnalysed(IImage* image) const
{
    const CImage* source = CImage::FromInterface(image);
    Pix* pix = source->GetPix();
    if (pixGetDepth(pix) == 1)
        return derive(source, pixCopy(nullptr, pix));
    CPixPtr grey = checkedGrey(pix);
    // Too small to normalise: the plain cut, as the analysis makes it.
    CPixPtr dark(pixGetWidth(grey.get()) >= 64 && pixGetHeight(grey.get()) >= 64 ? darkInk(grey.get()) : nullptr);
    if (!dark)
        return derive(source, pixThresholdToBinary(grey.get(), 128));
    l_int32 xres = 0, yres = 0;
    pixGetResolution(pix, &xres, &yres);
    if (CPixPtr light{lightLetters(grey.get(), std::max<int>({xres, yres, 1}))})
        pixOr(dark.get(), dark.get(), light.get());
    return derive(source, dark.release());
}

} // namespace Image
