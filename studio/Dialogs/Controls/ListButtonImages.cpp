#include "Dialogs/Controls/ListButtonImages.h"

#include "ostra/Controls.h"
#include "teppaobj/CException.h"

using namespace Ostra;

namespace {

constexpr UINT ArrowsBitmap = 255;
constexpr int ImageSize = 16;

int channel(COLORREF color, int shift) { return int((color >> shift) & 0xFF); }

} // namespace

void CListButtonImages::Set(CWindow* parent, const std::vector<std::pair<UINT, int>>& buttons)
{
    Release();
    CBitmap strip;
    if (!strip.LoadAlphaBitmap(ArrowsBitmap)) TOBJ_INTERNAL_ERROR();
    // Buttons show plain pictures: the transparent parts take the colour of the button face.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const auto& [id, image] : buttons) {
        if (image < 0 || (image + 1) * ImageSize > strip.GetSize().cx) TOBJ_INTERNAL_ERROR();
        std::vector<unsigned char> pixels(ImageSize * ImageSize * 3);
        for (int y = 0; y < ImageSize; y++)
            for (int x = 0; x < ImageSize; x++) {
                const COLORREF color = strip.GetPixel(image * ImageSize + x, y);
                const int alpha = strip.GetAlpha(image * ImageSize + x, y);
                unsigned char* pixel = &pixels[size_t((y * ImageSize + x) * 3)];
                for (int c = 0; c < 3; c++)
                    pixel[c] = static_cast<unsigned char>((channel(color, 8 * c) * alpha + channel(face, 8 * c) * (255 - alpha)) / 255);
            }
        auto bitmap = std::make_unique<CBitmap>();
        if (!bitmap->CreateFromPixels(ImageSize, ImageSize, 24, pixels.data(), ImageSize * 3)) TOBJ_INTERNAL_ERROR();
        auto button = std::make_unique<CButton>();
        if (!button->SubclassDlgItem(id, parent)) TOBJ_INTERNAL_ERROR();
        button->SetBitmap(bitmap.get());
        m_buttons.push_back(std::move(button));
        m_bitmaps.push_back(std::move(bitmap));
    }
}

void CListButtonImages::Release()
{
    for (const auto& button : m_buttons) {
        if (button->GetSafeHwnd() == nullptr) continue;
        button->SetBitmap(nullptr);
        button->UnsubclassWindow();
    }
    m_buttons.clear();
    m_bitmaps.clear();
}
