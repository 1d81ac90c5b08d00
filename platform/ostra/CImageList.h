#pragma once
// A list of images of one size, added from bitmaps that hold several images side by side and in
// several rows (one icon set in normal, greyed, ... rows). Transparency comes from a mask
// bitmap, a mask colour or the bitmap's own alpha.
#include <memory>

#include "ostra/DrawingDefs.h"

namespace Ostra {

class CBitmap;
class CDC;
class CIcon;
struct CImageListState;

// Creation flags.
enum : UINT { ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLOR4 = 0x4, ILC_COLOR8 = 0x8, ILC_COLOR16 = 0x10,
    ILC_COLOR24 = 0x18, ILC_COLOR32 = 0x20 };
// Drawing styles.
enum : UINT { ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_SELECTED = 0x4, ILD_FOCUS = 0x2 };

class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // `initial` and `grow` are accepted for compatibility; the list grows as needed.
    bool Create(int cx, int cy, UINT flags, int initial, int grow);
    // A bitmap resource cut into images of `cx` width (the height is the bitmap's), white
    // transparent when `maskColor` is given.
    bool Create(UINT bitmapId, int cx, int grow, COLORREF maskColor);
    bool IsValid() const;
    void DeleteImageList();

    // Each adds every image the bitmap holds (row by row) and returns the index of the first,
    // -1 on failure. With a mask bitmap, its white pixels are transparent (the image itself may
    // be its own mask); with a mask colour, pixels of that colour are.
    int Add(const CBitmap* image, const CBitmap* mask);
    int Add(const CBitmap* image, COLORREF maskColor);
    // Keeps the bitmap's alpha channel.
    int AddAlpha(const CBitmap* image);
    bool Remove(int index);
    bool Replace(int index, const CBitmap* image, const CBitmap* mask);

    int GetImageCount() const;
    CSize GetImageSize() const;
    bool HasAlpha() const;
    bool Draw(CDC* dc, int index, CPoint point, UINT style) const;
    // The image at `index` as an icon the caller owns; false for an index outside the list.
    bool GetIcon(int index, CIcon& icon) const;

    CImageListState& State() const { return *m_state; }

private:
    std::unique_ptr<CImageListState> m_state;
};

} // namespace Ostra
