/*
 * Helpers for dialog controls: enabling by id, swapping a placeholder for its rectangle, and an
 * edit with a spin button whose value a caller's rule limits. CCountSpin needs Attach before
 * Enable.
 */
#include "Dialogs/Controls/DialogControls.h"

#include "teppaobj/CException.h"

using namespace Ostra;

void EnableDlgItem(CWindow* parent, UINT id, bool enable)
{
    // Missing controls are skipped, and unchanged ones are not redrawn.
    if (CWindow* control = parent->GetDlgItem(id); control && control->IsWindowEnabled() != enable) control->EnableWindow(enable);
}

CRect TakePlaceholder(CWindow* dialog, UINT id)
{
    CWindow* placeholder = dialog->GetDlgItem(id);
    if (placeholder == nullptr) TOBJ_INTERNAL_ERROR();
    // Read before the window is destroyed.
    const CRect rect = placeholder->GetRectInParent();
    placeholder->DestroyWindow();
    return rect;
}

void CCountSpin::Attach(CWindow* dialog, UINT editId, UINT spinId, int lower, int upper)
{
    if (dialog == nullptr || !m_spin.SubclassDlgItem(spinId, dialog)) TOBJ_INTERNAL_ERROR();
    m_dialog = dialog;
    m_editId = editId;
    m_spinId = spinId;
    m_spin.SetBuddy(dialog->GetDlgItem(editId));
    m_spin.SetRange(lower, upper);
}

void CCountSpin::Enable(bool enable)
{
    m_dialog->GetDlgItem(m_editId)->EnableWindow(enable);
    m_dialog->GetDlgItem(m_spinId)->EnableWindow(enable);
}

void CCountSpin::OnTextChanged(const TClampRule& rule)
{
    // SetPos rewrites the buddy edit, which reports a change again; the flag stops that recursion.
    if (m_clamping || m_dialog == nullptr) return;
    int value = 0;
    if (!rule(m_dialog->GetDlgItemText(m_editId), value)) return;
    m_clamping = true;
    m_spin.SetPos(value);
    m_clamping = false;
}
