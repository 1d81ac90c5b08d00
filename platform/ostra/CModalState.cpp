/*
 * Disables one window and later undoes exactly that, keeping handles instead of CWindow pointers
 * so that End can check which windows still exist.
 */
#include "ostra/CModalState.h"

#include "ostra/CWindow.h"

namespace Ostra {

void CModalState::Begin(CWindow* dialog, CWindow* parent)
{
    End();
    m_dialog = dialog ? dialog->GetSafeHwnd() : nullptr;
    m_parent = parent ? parent->GetSafeHwnd() : nullptr;
    m_active = true;
    // Read before the disable below, which would take the focus away.
    CWindow* focus = CWindow::GetFocus();
    m_focus = focus ? focus->GetSafeHwnd() : nullptr;
    CWindow* held = CWindow::FromHandle(m_parent);
    // Stays false for a parent already disabled, so End leaves it disabled.
    m_reenable = held && held->IsWindowEnabled();
    if (m_reenable) held->EnableWindow(false);
}

void CModalState::End()
{
    if (!m_active) return;
    m_active = false;
    // The held window may be gone by now; only a live one is enabled again.
    if (m_reenable && CWindow::IsWindow(m_parent)) CWindow::FromHandle(m_parent)->EnableWindow(true);
    m_reenable = false;
    // Must follow the re-enable: a held window that had the focus itself would otherwise fail the
    // IsWindowEnabled test.
    if (m_focus && CWindow::IsWindow(m_focus)) {
        CWindow* focus = CWindow::FromHandle(m_focus);
        CWindow* top = focus->GetTopLevelParent();
        if (top && top->IsWindowVisible() && focus->IsWindowEnabled()) {
            top->BringWindowToTop();
            focus->SetFocus();
        }
    }
    m_parent = m_dialog = m_focus = nullptr;
}

} // namespace Ostra
