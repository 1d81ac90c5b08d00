/*
 * Wraps a framework image list of 32-bit depth; Create has to succeed before AddBitmap or GetIcon
 * is called, and a failed step ends in an internal error instead of a result to check.
 */
#include "Shell/CAlphaImageList.h"

#include "ostra/CBitmap.h"
#include "teppaobj/CException.h"

void CAlphaImageList::Create(int cx, int cy, int initial, int grow)
{
    if (!m_images.Create(cx, cy, Ostra::ILC_COLOR32, initial, grow)) TOBJ_INTERNAL_ERROR();
}

void CAlphaImageList::AddBitmap(Ostra::UINT bitmapId)
{
    if (!m_images.IsValid()) TOBJ_INTERNAL_ERROR();
    Ostra::CBitmap bitmap;
    if (!bitmap.LoadAlphaBitmap(bitmapId)) TOBJ_INTERNAL_ERROR();
    if (m_images.AddAlpha(&bitmap) < 0) TOBJ_INTERNAL_ERROR();
}

Ostra::CIcon CAlphaImageList::GetIcon(int index) const
{
    // With 3 pictures the valid indexes are 0 to 2.
    if (!m_images.IsValid() || index < 0 || index >= m_images.GetImageCount()) TOBJ_INTERNAL_ERROR();
    Ostra::CIcon icon;
    if (!m_images.GetIcon(index, icon)) TOBJ_INTERNAL_ERROR();
    return icon;
}
