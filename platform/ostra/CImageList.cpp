/*
 * Turns bitmaps into 32-bit cells of one fixed size and gives them back for drawing or as icons.
 * Each way of adding ends in addCells: the bitmap becomes an image with an alpha channel, a mask
 * bitmap or mask colour clears the alpha of matching pixels, and the result is cut up. The native
 * list exists from Create to DeleteImageList; without it adding fails and the count is 0.
 */
#include "ostra/CImageList.h"

#include "ostra/CBitmap.h"
#include "ostra/CDC.h"
#include "ostra/CIcon.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include "ostra/internal/NativeDraw.h"

namespace Ostra {

namespace {

// Cuts `image` into cells of the list's size, row by row, and adds them.
int addCells(CImageListState& s, const wxImage& image)
{
    if (!s.list || !image.IsOk()) return -1;
    int cx = 0, cy = 0;
    s.list->GetSize(0, cx, cy);
    if (cx <= 0 || cy <= 0 || image.GetWidth() < cx || image.GetHeight() < cy) return -1;
    const int first = s.list->GetImageCount();
    // Only whole cells are taken: a 50 by 16 bitmap in a 16 by 16 list gives cells at x = 0, 16
    // and 32, and the last 2 pixel columns are dropped.
    for (int y = 0; y + cy <= image.GetHeight(); y += cy)
        for (int x = 0; x + cx <= image.GetWidth(); x += cx) s.list->Add(wxBitmap(image.GetSubImage(wxRect(x, y, cx, cy)), 32));
    return first;
}

wxImage withAlpha(const wxImage& source) 
{
    wxImage image = source.Copy();
    // InitAlpha must not be called on an image that has alpha already. It makes the pixels opaque,
    // except those of the image's own mask colour.
    if (!image.HasAlpha()) image.InitAlpha();
    return image;
}

wxImage masked(const CBitmap* image, const std::function<bool(int, int, const wxImage&)>& transparent, const wxImage* mask)
{
    wxImage out = withAlpha(image->State().bitmap.ConvertToImage());
    // Without a separate mask the test reads the output itself; only alpha is written, so the
    // colours it compares stay as they were.
    const wxImage& m = mask ? *mask : out;
    // Pixels beyond the edge of a smaller mask keep their alpha.
    for (int y = 0; y < out.GetHeight(); y++)
        for (int x = 0; x < out.GetWidth(); x++)
            if (x < m.GetWidth() && y < m.GetHeight() && transparent(x, y, m)) out.SetAlpha(x, y, 0);
    return out;
}

} // namespace

CImageList::CImageList() : m_state(std::make_unique<CImageListState>()) {}
CImageList::~CImageList() = default;

bool CImageList::Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0) return false;
    // A second Create replaces the native list together with its images.
    m_state->list = std::make_unique<wxImageList>(cx, cy, true, 0);
    m_state->alpha = (flags & ILC_COLOR32) == ILC_COLOR32;
    return true;
}

bool CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) return false;
    // The cells are as high as the whole bitmap, so a 64 by 16 resource with `cx` 16 gives one row
    // of four.
    if (!Create(cx, bitmap.GetSize().cy, ILC_COLOR24 | ILC_MASK, 0, grow)) return false;
    return Add(&bitmap, maskColor) >= 0;
}

bool CImageList::IsValid() const { return m_state->list != nullptr; }
void CImageList::DeleteImageList() { m_state->list.reset(); }

int CImageList::Add(const CBitmap* image, const CBitmap* mask)
{
    if (image == nullptr || !image->IsValid()) return -1;
    if (mask == nullptr || !mask->IsValid()) return addCells(*m_state, withAlpha(image->State().bitmap.ConvertToImage()));
    const wxImage m = mask->State().bitmap.ConvertToImage();
    return addCells(*m_state, masked(image, [](int x, int y, const wxImage& mi) {
        return mi.GetRed(x, y) == 255 && mi.GetGreen(x, y) == 255 && mi.GetBlue(x, y) == 255;
    }, &m));
}

int CImageList::Add(const CBitmap* image, COLORREF maskColor)
{
    if (image == nullptr || !image->IsValid()) return -1;
    return addCells(*m_state, masked(image, [maskColor](int x, int y, const wxImage& mi) {
        // The match is exact: a near shade of the mask colour stays visible.
        return RGB(mi.GetRed(x, y), mi.GetGreen(x, y), mi.GetBlue(x, y)) == maskColor;
    }, nullptr));
}

int CImageList::AddAlpha(const CBitmap* image)
{
    if (image == nullptr || !image->IsValid()) return -1;
    // The flag stays set until the next Create.
    m_state->alpha = true;
    return addCells(*m_state, withAlpha(image->State().bitmap.ConvertToImage()));
}

bool CImageList::Remove(int index)
{
    if (!m_state->list) return false;
    if (index == -1) return m_state->list->RemoveAll();
    return index >= 0 && index < GetImageCount() && m_state->list->Remove(index);
}

bool CImageList::Replace(int index, const CBitmap* image, const CBitmap* mask)
{
    if (!m_state->list || index < 0 || index >= GetImageCount() || image == nullptr || !image->IsValid()) return false;
    wxImage picture = withAlpha(image->State().bitmap.ConvertToImage());
    if (mask && mask->IsValid()) {
        const wxImage m = mask->State().bitmap.ConvertToImage();
        picture = masked(image, [](int x, int y, const wxImage& mi) {
            return mi.GetRed(x, y) == 255 && mi.GetGreen(x, y) == 255 && mi.GetBlue(x, y) == 255;
        }, &m);
    }
    // The new picture must be at least one cell large; its top left cell is used and the rest
    // ignored.
    const CSize size = GetImageSize();
    if (picture.GetWidth() < size.cx || picture.GetHeight() < size.cy) return false;
    return m_state->list->Replace(index, wxBitmap(picture.GetSubImage(wxRect(0, 0, size.cx, size.cy)), 32));
}

int CImageList::GetImageCount() const { return m_state->list ? m_state->list->GetImageCount() : 0; }

CSize CImageList::GetImageSize() const
{
    if (!m_state->list) return {};
    int cx = 0, cy = 0;
    m_state->list->GetSize(0, cx, cy);
    return CSize(cx, cy);
}

bool CImageList::HasAlpha() const { return m_state->alpha; }

bool CImageList::Draw(CDC* dc, int index, CPoint point, UINT) const
{
    if (dc == nullptr || !dc->IsValid() || !m_state->list || index < 0 || index >= GetImageCount()) return false;
    const bool ok = m_state->list->Draw(index, *dc->State().dc, point.x, point.y, wxIMAGELIST_DRAW_TRANSPARENT);
    // The draw may have changed the bitmap behind the DC, so its `pixels` from before the draw are
    // dropped.
    if (dc->State().bitmap) dc->State().bitmap->State().pixels.reset();
    return ok;
}

bool CImageList::GetIcon(int index, CIcon& icon) const
{
    if (!m_state->list || index < 0 || index >= GetImageCount()) return false;
    const wxBitmap bitmap = m_state->list->GetBitmap(index);
    if (!bitmap.IsOk()) return false;
    icon.State().image = bitmap.ConvertToImage();
    return icon.IsValid();
}

} // namespace Ostra
