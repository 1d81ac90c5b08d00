#include "ostra/CModalFrame.h"

#include "ostra/internal/Native.h"

namespace Ostra {

int CModalFrame::RunModal()
{
    CModalLoopState loop;
    m_loop = &loop;
    if (m_modal && Native(this)) RunModalLoop(this, loop);
    m_loop = nullptr;
    m_modal = false;
    const int result = m_result;
    if (GetSafeHwnd()) DestroyWindow();
    FinishModalLoop(loop);
    return result;
}

bool CModalFrame::DestroyWindow()
{
    if (m_loop && m_loop->running && GetSafeHwnd()) {
        if (m_modal) EndDialog(-1);
        return true;
    }
    return CFrameWindow::DestroyWindow();
}

HWND CModalFrame::UnsubclassWindow()
{
    // The window goes with its owner while the modal loop runs: the loop ends.
    if (m_loop && m_loop->running) {
        if (m_modal) EndDialog(-1);
        LeaveOwnerInModalLoop(this, *m_loop);
    }
    return CFrameWindow::UnsubclassWindow();
}

} // namespace Ostra
