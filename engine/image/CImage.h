#pragma once
// A page image: a normalised Leptonica PIX (1-bit black and white, 8-bit grey or 32-bit colour)
// with its resolution and properties. Images never change once made.
#include <atomic>

#include "CPropertyContainer.h"
#include "Image/IImage.h"
#include "PixSupport.h"
#include "PngBands.h"

namespace Image {

class CImage : public IImage, public IImageInfo {
public:
    // Takes over a normalised PIX whose resolution is set; the properties are shared.
    CImage(CPixPtr pix, TObj::CPtr<CPropertyContainer> properties);

    // IImage
    IImageInfo* GetInfo() const override { return const_cast<CImage*>(this); }
    TObj::CPtr<CBitmap> GetBitmap() const override;
    TColorType GetLeastColorType(IImageProgress* progress) const override;

    // IImageInfo
    int GetWidth() const override;
    int GetHeight() const override;
    int GetXResolution() const override;
    int GetYResolution() const override;
    TColorType GetColorType() const override;
    IPropertyContainer* GetProperties() const override { return m_properties; }

    Pix* GetPix() const { return m_pix.get(); }
    CPropertyContainer* GetPropertyContainer() const { return m_properties; }

    // The CImage behind an interface; images made elsewhere are an internal error.
    static CImage* FromInterface(IImage* image);

private:
    CPixPtr m_pix;
    TObj::CPtr<CPropertyContainer> m_properties;
    // The least depth of the pixels once a scan found it (0: not yet).
    mutable std::atomic<int> m_leastDepth{0};
};

// The images of one page.
class CImageHolder : public IImageHolder {
public:
    IImage* GetSourceImage() const override { return m_source; }
    IImage* GetBlackWhiteImage() const override { return m_blackWhite; }
    void SetSourceImage(IImage* image) override { m_source = image; }
    void SetBlackWhiteImage(IImage* image) override { m_blackWhite = image; }

private:
    TObj::CPtr<IImage> m_source;
    TObj::CPtr<IImage> m_blackWhite;
};

} // namespace Image
