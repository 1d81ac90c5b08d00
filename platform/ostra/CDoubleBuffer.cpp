/*
 * Keeps a window's picture in a bitmap and redraws it only after Invalidate or a size change; the
 * overlay never enters the bitmap.
 */
#include "ostra/CDoubleBuffer.h"

#include "ostra/CDC.h"
#include "ostra/CFeedbackOverlay.h"

namespace Ostra {

void CDoubleBuffer::Paint(CDC& target, const CSize& size, const TDrawPicture& drawPicture, const CFeedbackOverlay* overlay)
{
    if (size.cx <= 0 || size.cy <= 0) return;
    if (!m_picture.IsValid() || m_picture.GetSize() != size) m_valid = false;
    CDC memory;
    memory.CreateCompatibleDC(&target);
    if (!m_valid) {
        m_picture.CreateBitmap(size.cx, size.cy);
        memory.SelectObject(&m_picture);
        if (drawPicture) drawPicture(memory);
        m_valid = true;
    } else {
        memory.SelectObject(&m_picture);
    }
    target.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    // Deselects the bitmap before the memory DC goes away, leaving it free for the next paint.
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
    if (overlay) overlay->Draw(target);
}

} // namespace Ostra
