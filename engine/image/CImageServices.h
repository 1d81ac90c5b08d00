/*
 * Declares the service that opens and renders images, the holder of scale and option that
 * rendering reads, and the manager that prepares the image formats. A modification is filled first
 * and then passed to RenderImage, which only reads it.
 */
#pragma once
// "Image.ImageServices", "Image.ImageModification" and "Image.ExtensionsManager".
#include "Image/IExtensionsManager.h"
#include "Image/IImageServices.h"

namespace Image {

class CImageModification : public IImageModification {
public:
    void SetScale(int numerator, int denominator) override;
    void GetScale(int& numerator, int& denominator) const override;
    void SetOption(int option) override;
    int GetOption() const override { return m_option; }

private:
    // Until it is changed, a modification means full size, 1/1, with smooth scaling. SetScale
    // accepts only positive values, so the denominator cannot become zero.
    int m_numerator = 1;
    int m_denominator = 1;
    int m_option = RO_Smooth;
};

class CImageServices : public IImageServices {
public:
    CImageServices();

    TImageFileKind GetImageFileKind(const TObj::CUnicodeString& path) const override;
    TObj::CPtr<IImageDocument> OpenDocument(const TObj::CUnicodeString& path,
        IImagePasswordCallback* passwordCallback) const override;
    IImageFormats* GetImageFormats() const override;
    TObj::CPtr<IImage> CreateImage(const CBitmap& pixels, int xResolution, int yResolution) const override;
    TObj::CPtr<CBitmap> RenderImage(IImage* image, const TObj::CRect* area, IImageModification* modification,
        int pieceMode, IGetPictureCallback* callback) const override;

    // Rows of a piece: about this many pixels, and never fewer than MinPieceRows rows.
    static constexpr int PiecePixels = 1 << 17;
    // The minimum wins for wide targets: above 8192 columns, 131072 pixels would make fewer than
    // 16 rows.
    static constexpr int MinPieceRows = 16;
};

class CExtensionsManager : public IExtensionsManager {
public:
    int Initialize() override;
};

} // namespace Image
