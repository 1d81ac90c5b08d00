/*
 * Finds the least depth that holds an image's pixels without loss and rebuilds the image when that
 * is below its present depth. A first scan classes the pixels as black and white, grey or colour;
 * a second writes the 1-bit or 8-bit copy, which then gets the source's resolutions and
 * properties. An image that is shallow enough already comes back as the same object, not as a
 * copy.
 */
#include "PageImageDepth.h"

#include "teppaobj/CException.h"

namespace MorvathStudio {

namespace {

// 0: only black and white, 1: grey, 2: colour.
int neededDepthClass(const Image::CBitmap& bitmap)
{
    // One-bit images leave here first, because the byte step below would be 0 for them.
    const int bpp = bitmap.BitsPerPixel();
    if (bpp == 1)
        return 0;
    int needed = 0;
    const int step = bpp / 8;
    for (int y = 0; y < bitmap.Height(); y++) {
        const uint8_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); x++) {
            const uint8_t* p = row + static_cast<size_t>(x) * step;
            // A single coloured pixel settles the answer, while a grey one does not, since colour
            // may still follow.
            if (step >= 3 && (p[0] != p[1] || p[1] != p[2]))
                return 2;
            if (p[0] != 0 && p[0] != 255)
                needed = 1;
        }
    }
    return needed;
}

void copyProperties(const Image::IImage& from, Image::IImage& to)
{
    const Image::IPropertyContainer* source = from.GetInfo()->GetProperties();
    Image::IPropertyContainer* target = to.GetInfo()->GetProperties();
    if (!source || !target)
        return;
    TObj::CArray<TObj::CUnicodeString> names;
    source->GetPropertyNames(names);
    for (int i = 0; i < names.Size(); i++) {
        int64_t number = 0;
        TObj::CUnicodeString text;
        // Tried as a number first, then as text; a property that reads as neither is left out.
        if (source->GetIntProperty(names[i], number))
            target->SetIntProperty(names[i], number);
        else if (source->GetStringProperty(names[i], text))
            target->SetStringProperty(names[i], text);
    }
}

} // namespace

TObj::CPtr<Image::IImage> ReduceToNeededDepth(Image::IImage* image, const Image::IImageServices& services)
{
    TOBJ_PRESUME(image != nullptr);
    // Nothing is less than one bit: no copy of the pixels is needed to know.
    if (image->GetInfo()->GetColorType() == Image::CT_BlackWhite)
        return TObj::CPtr<Image::IImage>(image);
    const TObj::CPtr<Image::CBitmap> bitmap = image->GetBitmap();
    const int bpp = bitmap->BitsPerPixel();
    const int needed = neededDepthClass(*bitmap);
    const int neededBpp = needed == 0 ? 1 : needed == 1 ? 8 : bpp;
    // An 8-bit page with greys needs 8 and is returned as it is; a 24-bit page with the same greys
    // goes on to an 8-bit copy.
    if (neededBpp >= bpp)
        return TObj::CPtr<Image::IImage>(image);
    Image::CBitmap reduced(bitmap->Width(), bitmap->Height(), neededBpp);
    const int step = bpp / 8;
    for (int y = 0; y < bitmap->Height(); y++) {
        const uint8_t* in = bitmap->Row(y);
        uint8_t* out = reduced.Row(y);
        for (int x = 0; x < bitmap->Width(); x++) {
            // The first byte stands for the whole pixel: colour was ruled out above, so the three
            // channels are equal.
            const uint8_t value = in[static_cast<size_t>(x) * step];
            if (neededBpp == 8)
                out[x] = value;
            else if (value == 0)
                out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); // a set bit is ink
        }
    }
    const Image::IImageInfo* info = image->GetInfo();
    TObj::CPtr<Image::IImage> result = services.CreateImage(reduced, info->GetXResolution(), info->GetYResolution());
    copyProperties(*image, *result);
    return result;
}

} // namespace MorvathStudio
