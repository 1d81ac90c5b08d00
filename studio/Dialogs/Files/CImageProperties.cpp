/*
 * Shows the size, resolution and source texts of one image, made from its information object
 * whenever the page is filled.
 */
#include "Dialogs/Files/CImageProperties.h"

#include "CommandIds.h"
#include "Project/CPage.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

CImageProperties::CImageProperties(Image::IImageInfo* info) : CPropertyPage("IPP_SH_IMAGE"), m_info(info)
{
    if (info == nullptr) TOBJ_INTERNAL_ERROR();
}

void CImageProperties::DoDataExchange(Ostra::CDataExchange* dx)
{
    // Validating and saving have nothing to read back, so they leave at once.
    if (!dx->IsFilling()) return;
    SetDlgItemText(IDC_IMAGE_SIZE, GetImageSizeText(m_info));
    SetDlgItemText(IDC_IMAGE_RESOLUTION, GetImageResolutionText(m_info));
    SetDlgItemText(IDC_IMAGE_SOURCE, GetImageSourceInfoText(m_info));
}
