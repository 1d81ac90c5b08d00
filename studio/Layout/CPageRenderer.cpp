#include "Layout/CPageRenderer.h"

#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using TObj::CPtr;

CPageRenderer::CPageRenderer(Image::IImageServices* services, Image::IImage* image) : m_services(services), m_image(image)
{
    TOBJ_PRESUME(services);
}

void CPageRenderer::DropBitmap()
{
    m_bitmap = nullptr;
    m_rendered = false;
}

void CPageRenderer::SetImage(Image::IImage* image)
{
    if (image == m_image) return;
    m_image = image;
    DropBitmap();
}

void CPageRenderer::EnsureRendered(IPicturePieceTarget* target, const CPageCoordinates& page)
{
    TOBJ_PRESUME(target);
    if (m_target || m_rendered || !m_image) return;
    m_bitmap = nullptr;
    Image::IImageInfo* info = m_image->GetInfo();
    TOBJ_PRESUME(info);
    const TObj::CSize size(info->GetWidth(), info->GetHeight());
    if (size.cx <= 0 || size.cy <= 0) return;

    // A zoom whose bitmap the services cannot make is refused here, before anything is asked.
    page.GetRenderSize(size);
    const TObj::rational scale = page.GetRenderScale();
    TOBJ_PRESUME(scale.Numerator() <= INT32_MAX && scale.Denominator() <= INT32_MAX);
    CPtr<Image::IImageModification> modification = TObj::CreateObject<Image::IImageModification>(MorvathStudio::ON_ImageModification);
    modification->SetScale(static_cast<int>(scale.Numerator()), static_cast<int>(scale.Denominator()));
    modification->SetOption(Image::IImageModification::RO_Smooth);

    struct CTargetScope {
        IPicturePieceTarget*& target;
        ~CTargetScope() { target = nullptr; }
    } scope{m_target};
    m_target = target;
    m_origin = page.GetRect().TopLeft();
    try {
        m_bitmap = m_services->RenderImage(m_image, nullptr, modification, 1, this);
    } catch (const TObj::CUserException&) {
        m_bitmap = nullptr;   // stopped by the target: drawing it again would take as long
    }
    // Also without a bitmap: the page then shows no image until it is made stale again.
    m_rendered = true;
}

void CPageRenderer::OnPicturePiece(const TObj::CRect& rect, Image::CBitmap* piece)
{
    // The piece is ours to free, also when it came at the wrong time.
    CPtr<Image::CBitmap> keep(piece);
    TOBJ_PRESUME(piece && m_target);
    m_target->DrawPiece(TObj::CPoint(m_origin.x + rect.left, m_origin.y + rect.top), *piece);
}
