/*
 * Cuts single pictures out of an alpha bitmap strip, blends each with the button face colour and
 * puts it on a subclassed button. The button wrappers and their pictures are kept in two parallel
 * vectors until Release, which Set also calls first, so a repeated Set starts afresh.
 */
#include "Dialogs/Controls/ListButtonImages.h"

#include "ostra/Controls.h"
#include "teppaobj/CException.h"

using namespace Ostra;

namespace {

int channel(COLORREF color, int shift) { return int((color >> shift) & 0xFF); }

} // namespace

void CListButtonImages::Set(CWindow* parent, const std::vector<std::pair<UINT, int>>& buttons, UINT bitmap, TObj::CSize imageSize)
{
    Release();
    CBitmap strip;
    if (!strip.LoadAlphaBitmap(bitmap)) TOBJ_INTERNAL_ERROR();
    const int width = imageSize.cx, height = imageSize.cy;
    if (width <= 0 || height > strip.GetSize().cy) TOBJ_INTERNAL_ERROR();
    // Buttons show plain pictures: the transparent parts take the colour of the button face.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const auto& [id, image] : buttons) {
        // The picture must lie wholly inside the strip: index 5 at a width of 16 needs a strip at
        // least 96 wide.
        if (image < 0 || (image + 1) * width > strip.GetSize().cx) TOBJ_INTERNAL_ERROR();
        std::vector<unsigned char> pixels(size_t(width * height * 3));
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                const COLORREF color = strip.GetPixel(image * width + x, y);
                const int alpha = strip.GetAlpha(image * width + x, y);
                unsigned char* pixel = &pixels[size_t((y * width + x) * 3)];
                // Shifts of 0, 8 and 16 pick the three channels. Alpha 255 keeps the picture's
                // colour and 0 gives the face; a channel of 200 over a face of 100 at alpha 128
                // gives 38300 / 255 = 150.
                for (int c = 0; c < 3; c++)
                    pixel[c] = static_cast<unsigned char>((channel(color, 8 * c) * alpha + channel(face, 8 * c) * (255 - alpha)) / 255);
            }
        auto picture = std::make_unique<CBitmap>();
        if (!picture->CreateFromPixels(width, height, 24, pixels.data(), width * 3)) TOBJ_INTERNAL_ERROR();
        auto button = std::make_unique<CButton>();
        if (!button->SubclassDlgItem(id, parent)) TOBJ_INTERNAL_ERROR();
        button->SetBitmap(picture.get());
        m_buttons.push_back(std::move(button));
        m_bitmaps.push_back(std::move(picture));
    }
}

void CListButtonImages::Release()
{
    for (const auto& button : m_buttons) {
        // A button whose window is already gone has nothing to restore.
        if (button->GetSafeHwnd() == nullptr) continue;
        button->SetBitmap(nullptr);
        button->UnsubclassWindow();
    }
    m_buttons.clear();
    // The pictures go last, after no button refers to them.
    m_bitmaps.clear();
}
