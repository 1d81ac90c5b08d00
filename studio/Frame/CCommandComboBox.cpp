/*
 * Fills a drop-down with command items and turns the user's choice into a WM_COMMAND for the
 * parent window. Create stores each command as item data, which FindCommand and OnSelEndOk later
 * read back.
 */
#include "Frame/CCommandComboBox.h"

#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CCommandComboBox, CUnicodeComboBox)
END_MESSAGE_MAP()

bool CCommandComboBox::Create(CWindow* parent, UINT id, const CArray<ToolbarBands::CComboItem>& items)
{
    if (!CUnicodeComboBox::Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 80, 200), parent, id)) return false;
    SetDroppedWidth(70);
    SetEditReadOnly(true);
    for (const ToolbarBands::CComboItem& item : items) {
        const int index = AddString(CMessage(item.TextKey).UnicodeStr());
        // Using the index AddString returned keeps text and command paired wherever the item
        // lands.
        SetItemData(index, item.Command);
    }
    return true;
}

int CCommandComboBox::FindCommand(unsigned command) const
{
    for (int i = 0; i < GetCount(); i++)
        if (GetItemData(i) == command) return i;
    return -1;
}

void CCommandComboBox::OnSelEndOk()
{
    // No selection is mapped to the same all-ones value GetItemData gives on failure, so one check
    // covers both.
    const int index = GetCurSel();
    const DWORD_PTR command = index < 0 ? static_cast<DWORD_PTR>(-1) : GetItemData(index);
    if (command == static_cast<DWORD_PTR>(-1)) TOBJ_INTERNAL_ERROR();
    // By the item's data, not the control id: both combos have the id 40406.
    if (CWindow* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(command), 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}
