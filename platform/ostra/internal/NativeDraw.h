#pragma once
// The native side of regions and bitmaps.
#include <optional>

#include "ostra/CBitmap.h"
#include "ostra/CRgn.h"
#include "ostra/internal/OstraWx.h"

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
