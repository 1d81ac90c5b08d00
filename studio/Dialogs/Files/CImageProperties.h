#pragma once
// The page of a page image's size, resolution and source; nothing on it is edited.
#include "Image/IImage.h"
#include "ostra/CPropertyPage.h"

class CImageProperties : public Ostra::CPropertyPage {
public:
    // A null information object is an internal error.
    explicit CImageProperties(Image::IImageInfo* info);
    void DoDataExchange(Ostra::CDataExchange* dx) override;

private:
    TObj::CPtr<Image::IImageInfo> m_info;
};
