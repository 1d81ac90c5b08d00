#pragma once
// The scaled image of one page, asked from the image services and received in pieces: each
// finished piece goes at once to whatever paints (the target), so a large page shows strip by
// strip. The target is set only while a rendering runs and is cleared on every way out, so a
// page whose rendering failed can always render again.
#include "Image/IImageServices.h"
#include "Shared/PageCoordinates.h"

// Where rendered pieces go while a rendering runs: the view's drawing surface.
class IPicturePieceTarget {
public:
    // piece: part of the scaled image whose top-left lies at `at` (document pixels).
    virtual void DrawPiece(const TObj::CPoint& at, const Image::CBitmap& piece) = 0;
    // Asked between pieces: false stops the rendering, and the page shows no image until its
    // bitmap is dropped (a new zoom).
    virtual bool KeepDrawing() { return true; }

protected:
    ~IPicturePieceTarget() = default;
};

class CPageRenderer : public Image::IGetPictureCallback {
public:
    CPageRenderer(Image::IImageServices* services, Image::IImage* image);

    // Renders when the bitmap is stale, sending the pieces to the target; nothing while a
    // rendering runs already, or when there is nothing to show.
    void EnsureRendered(IPicturePieceTarget* target, const CPageCoordinates& page);
    // The whole scaled image of the last rendering, or null.
    Image::CBitmap* GetBitmap() const { return m_bitmap; }
    bool IsRendered() const { return m_rendered; }
    // Makes the next paint render again (new zoom or a changed image).
    void DropBitmap();
    Image::IImage* GetImage() const { return m_image; }
    // Renders another image of the page from now on (the bitmap goes when it differs).
    void SetImage(Image::IImage* image);
    bool IsRendering() const { return m_target != nullptr; }

    void OnPicturePiece(const TObj::CRect& rect, Image::CBitmap* piece) override;
    bool ContinuePicture() override { return !m_target || m_target->KeepDrawing(); }

private:
    TObj::CPtr<Image::IImageServices> m_services;
    TObj::CPtr<Image::IImage> m_image;
    IPicturePieceTarget* m_target = nullptr;
    TObj::CPoint m_origin;
    bool m_rendered = false;
    TObj::CPtr<Image::CBitmap> m_bitmap;
};
