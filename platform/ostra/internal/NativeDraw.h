#pragma once
// The native side of regions and bitmaps.
#include <memory>
#include <optional>

#include "ostra/CBitmap.h"
#include "ostra/CRgn.h"
#include "ostra/internal/OstraWxMore.h"

namespace Ostra {

struct CRgnState {
    wxRegion region;
    bool valid = false;
};

struct CBitmapState {
    wxBitmap bitmap;
    CDC* selectedInto = nullptr;
    mutable std::optional<wxImage> pixels; // read back on demand, dropped when drawn into
};

} // namespace Ostra

namespace Ostra {

struct CFontState {
    wxFont font;
};

struct CIconState {
    wxImage image;
};

struct CImageListState {
    std::unique_ptr<wxImageList> list;
    bool alpha = false;
};

} // namespace Ostra
