/*
 * Selects the whole text on Ctrl+A without passing the key on; other keys go to the base edit.
 */
#include "Dialogs/Controls/CTextEdit.h"

#include "ostra/CAccelTable.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CTextEdit, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CTextEdit::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        SetSel(0, -1);
        return;
    }
    CEdit::OnKeyDown(key, repeat, flags);
}
