#pragma once
// The cached picture of a window: drawn into a bitmap only when it is out of date, copied to the
// screen on every paint, with the transient feedback drawn over the copy.
#include <functional>

#include "ostra/CBitmap.h"

namespace Ostra {

class CDC;
class CFeedbackOverlay;

class CDoubleBuffer {
public:
    using TDrawPicture = std::function<void(CDC& dc)>;

    // Paints `target` (of `size` pixels from its origin): redraws the picture first when it is
    // out of date or the size changed, then copies it and draws `overlay` over it.
    void Paint(CDC& target, const CSize& size, const TDrawPicture& drawPicture, const CFeedbackOverlay* overlay);
    // The picture must be drawn again at the next paint.
    void Invalidate() { m_valid = false; }
    bool IsValid() const { return m_valid; }

private:
    CBitmap m_picture;
    bool m_valid = false;
};

} // namespace Ostra
