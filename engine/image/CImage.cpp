/*
 * Answers questions about one page image straight from its PIX. The constructor admits just depths
 * 1, 8 and 32 without a palette, and the colour type getters rely on that.
 */
#include "CImage.h"

#include <leptonica/allheaders.h>

#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace Image {

TOBJ_REGISTER_OBJECT("Image.ImageHolder", CImageHolder);

CImage::CImage(CPixPtr pix, TObj::CPtr<CPropertyContainer> properties)
    : m_pix(std::move(pix)), m_properties(std::move(properties))
{
    TOBJ_PRESUME(m_pix);
    const int depth = pixGetDepth(m_pix.get());
    TOBJ_PRESUME(depth == 1 || depth == 8 || depth == 32);
    // Depth alone would let through an 8-bit palette image, whose pixels are indexes, not greys.
    TOBJ_PRESUME(!pixGetColormap(m_pix.get()));
    if (!m_properties)
        m_properties = new CPropertyContainer;
}

TObj::CPtr<CBitmap> CImage::GetBitmap() const
{
    return PixToBitmap(m_pix.get());
}

TColorType CImage::GetLeastColorType(IImageProgress* progress) const
{
    int depth = m_leastDepth.load();
    // Threads may race here and scan twice; the atomic keeps the stored depth whole. A 32-bit page
    // whose scan returns 8 gives CT_Gray here, yet CT_Color from GetColorType.
    if (depth == 0) {
        depth = LeastPixDepth(m_pix.get(), progress);
        m_leastDepth = depth;
    }
    return depth == 1 ? CT_BlackWhite : depth == 8 ? CT_Gray : CT_Color;
}

int CImage::GetWidth() const
{
    return pixGetWidth(m_pix.get());
}

int CImage::GetHeight() const
{
    return pixGetHeight(m_pix.get());
}

int CImage::GetXResolution() const
{
    l_int32 xres = 0, yres = 0;
    pixGetResolution(m_pix.get(), &xres, &yres);
    return xres;
}

int CImage::GetYResolution() const
{
    l_int32 xres = 0, yres = 0;
    pixGetResolution(m_pix.get(), &xres, &yres);
    return yres;
}

TColorType CImage::GetColorType() const
{
    switch (pixGetDepth(m_pix.get())) {
    case 1:
        return CT_BlackWhite;
    case 8:
        return CT_Gray;
    // Just depth 32 gets here, by the constructor's check.
    default:
        return CT_Color;
    }
}

CImage* CImage::FromInterface(IImage* image)
{
    TOBJ_PRESUME(image);
    return TObj::CheckedCast<CImage>(image);
}

} // namespace Image
