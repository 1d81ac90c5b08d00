#include "CEnginePage.h"

#include "CEngineBatch.h"
#include "Image/IImageTransformationServices.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

Image::IImageHolder* CEnginePage::GetImageHolder() const
{
    if (!m_holder && m_item->Batch()) {
        TObj::CPtr<Image::IImage> source = m_item->Batch()->ReadPageImage(m_item);
        TObj::CPtr<Image::IImageHolder> holder = TObj::CreateObject<Image::IImageHolder>("Image.ImageHolder");
        holder->SetSourceImage(source);
        if (source->GetInfo()->GetColorType() == Image::CT_BlackWhite) {
            holder->SetBlackWhiteImage(source);
        } else {
            auto transform = TObj::CreateObject<Image::IImageTransformationServices>(ON_ImageTransformationServices);
            holder->SetBlackWhiteImage(transform->Binarize(source, 128));
        }
        m_holder = holder;
    }
    return m_holder;
}

} // namespace MorvathStudio
