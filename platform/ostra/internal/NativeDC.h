#pragma once
#include <memory>

#include "ostra/CDC.h"
#include "ostra/internal/OstraWx.h"

namespace Ostra {

struct CDCState {
    wxDC* dc = nullptr;
    std::unique_ptr<wxDC> owned;
    CPoint origin;
    COLORREF textColor = 0;
};

// Lets a CDC draw on a device context the native side owns (erasing, printing).
void AttachDC(CDC& dc, wxDC* native);

} // namespace Ostra
