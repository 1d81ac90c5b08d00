#include "Dialogs/Controls/DialogControls.h"

#include "teppaobj/CException.h"

using namespace Ostra;

void EnableDlgItem(CWindow* parent, UINT id, bool enable)
{
    if (CWindow* control = parent->GetDlgItem(id); control && control->IsWindowEnabled() != enable) control->EnableWindow(enable);
}

CRect TakePlaceholder(CWindow* dialog, UINT id)
{
    CWindow* placeholder = dialog->GetDlgItem(id);
    if (placeholder == nullptr) TOBJ_INTERNAL_ERROR();
    CRect rect = placeholder->GetWindowRect();
    dialog->ScreenToClient(&rect);
    placeholder->DestroyWindow();
    return rect;
}
