/*
 * Keeps the entries solely as list box strings; a refused question leaves the list untouched.
 */
#include "Dialogs/Controls/CEntryListBox.h"

#include "ostra/OstraDefs.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CEntryListBox, CListBox)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

bool CEntryListBox::AddEntry(const TAsk& ask)
{
    CUnicodeString text;
    if (!ask(text)) return false;
    AddString(text);
    return true;
}

bool CEntryListBox::EditSelected(const TAsk& ask)
{
    const int index = GetCurSel();
    if (index < 0) return false;
    CUnicodeString text = GetText(index);
    if (!ask(text)) return false;
    // Replacing means deleting and inserting at the same index, so the selection has to be set
    // again.
    DeleteString(index);
    InsertString(index, text);
    SetCurSel(index);
    return true;
}

bool CEntryListBox::DeleteSelected(bool selectNext)
{
    const int index = GetCurSel();
    if (index < 0) return false;
    DeleteString(index);
    const int count = GetCount();
    // Deleting row 2 of three leaves two, so row 1 is selected; -1 selects nothing.
    SetCurSel(selectNext && count > 0 ? (index < count ? index : count - 1) : -1);
    return true;
}

void CEntryListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_DELETE && OnDeleteKey) {
        OnDeleteKey();
        return;
    }
    CListBox::OnKeyDown(key, repeat, flags);
}
