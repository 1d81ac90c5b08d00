#include "CPageBinarizer.h"

#include <algorithm>

#include "PageImages.h"
#include "PixHandle.h"
#include "teppaobj/ObjectFactory.h"

namespace FormLayout {

TOBJ_REGISTER_OBJECT(ON_PageBinarizer, CPageBinarizer);

TObj::CPtr<Image::CBitmap> CPageBinarizer::Binarize(const Image::CBitmap& page, int xResolution, int yResolution) const
{
    if (page.BitsPerPixel() == 1)
        return BitmapOf(BinaryPixOf(page).get());
    // The page's own pixels, not made square as the analysis makes them: the picture shown is
    // the page as given.
    const CPix grey = GreyPixOf(page);
    const int resolution = std::max({xResolution, yResolution, 1});
    return BitmapOf(Binarise(grey.get(), false, resolution, true).get());
}

} // namespace FormLayout
