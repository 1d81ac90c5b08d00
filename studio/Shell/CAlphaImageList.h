#pragma once
// An image list of 32-bit pictures that keep their alpha channel, filled from bitmap resources
// that hold several pictures side by side. The toolkit draws alpha everywhere, so the masked
// 24-bit form older systems needed is not offered.
#include "ostra/CIcon.h"
#include "ostra/CImageList.h"

class CAlphaImageList {
public:
    // Pictures of `cx` by `cy`; `initial` and `grow` as the framework takes them.
    void Create(int cx, int cy, int initial, int grow);
    // Adds every picture of the bitmap resource; a missing resource is an internal error.
    void AddBitmap(Ostra::UINT bitmapId);
    // The picture at `index` as an icon the caller owns. A list not created yet, or an index
    // outside it, is an internal error.
    Ostra::CIcon GetIcon(int index) const;
    Ostra::CImageList& GetImageList() { return m_images; }
    const Ostra::CImageList& GetImageList() const { return m_images; }

private:
    Ostra::CImageList m_images;
};
