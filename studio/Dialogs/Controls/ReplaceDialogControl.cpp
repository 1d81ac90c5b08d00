/*
 * The window takes over the placeholder's rectangle, tab position and id, in an order that
 * matters: the neighbour in the tab order is looked up while the placeholder still exists, and the
 * id is handed over once it is gone.
 */
#include "Dialogs/Controls/ReplaceDialogControl.h"

#include "Dialogs/Controls/DialogControls.h"
#include "ostra/CWindow.h"
#include "teppaobj/CException.h"

using namespace Ostra;

void ReplaceDialogControl(CWindow* dialog, UINT controlId, CWindow* window)
{
    if (dialog == nullptr || window == nullptr) TOBJ_INTERNAL_ERROR();
    CWindow* placeholder = dialog->GetDlgItem(controlId);
    if (placeholder == nullptr) TOBJ_INTERNAL_ERROR();
    // The window before the placeholder in the tab order, if any.
    CWindow* previous = nullptr;
    // Children are walked in order up to the placeholder; `previous` stays null when the
    // placeholder is the first child.
    for (int i = 0; i < dialog->GetChildCount(); i++) {
        if (dialog->GetChildAt(i)->GetSafeHwnd() == placeholder->GetSafeHwnd()) break;
        previous = dialog->GetChildAt(i);
    }
    const HWND previousHandle = previous ? previous->GetSafeHwnd() : nullptr;
    window->MoveWindow(TakePlaceholder(dialog, controlId));
    if (previousHandle) {
        // The window goes directly behind its predecessor; the flags keep the rectangle just set
        // and leave activation alone.
        window->SetWindowPos(CWindow::FromHandle(previousHandle), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (CWindow* first = dialog->GetChildAt(0); first && first->GetSafeHwnd() != window->GetSafeHwnd()) {
        // First in the tab order: behind the first window, then that one behind it.
        window->SetWindowPos(first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        first->SetWindowPos(window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    window->SetDlgCtrlId(controlId);
}
