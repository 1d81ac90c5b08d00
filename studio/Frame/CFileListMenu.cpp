// The recent-files list in the File menu: numbered items in the place of the resource item
// 40170.
#include "Shared/CFileList.h"

#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"

using namespace TObj;

namespace {

// The menu or submenu whose own items include `id`.
Ostra::CMenu* findHolder(Ostra::CMenu& menu, unsigned id)
{
    for (int i = 0; i < menu.GetMenuItemCount(); i++) {
        const int itemId = menu.GetMenuItemID(i);
        if (itemId == static_cast<int>(id)) return &menu;
        // An id of -1 marks an item that opens a submenu, which is searched before the items after
        // it.
        if (itemId == -1) {
            if (Ostra::CMenu* sub = menu.GetSubMenu(i))
                if (Ostra::CMenu* holder = findHolder(*sub, id)) return holder;
        }
    }
    return nullptr;
}

} // namespace

namespace CFileListMenu {

void UpdateMenu(CFileList& list, Ostra::CMenu& menu)
{
    const unsigned FirstCommandId = CFileList::FirstCommandId;
    const unsigned LastCommandId = CFileList::LastCommandId;
    Ostra::CMenu* holder = findHolder(menu, FirstCommandId);
    if (holder == nullptr) TOBJ_INTERNAL_ERROR();
    if (list.GetCount() > list.GetListSize() || list.GetListSize() > 16) TOBJ_INTERNAL_ERROR();
    if (list.GetListSize() == 0) return;
    // The text has to be read before the item is removed below; after a rebuild the same id can
    // carry a file name instead.
    if (list.GetPlaceholderText().IsEmpty()) list.SetPlaceholderText(holder->GetItemText(FirstCommandId));

    // Entries of an earlier rebuild go first. The item with the first id stays a little longer,
    // because its position is where the new entries start.
    for (unsigned id = FirstCommandId + 1; id <= LastCommandId; id++) holder->RemoveItem(id);
    // The search needs no upper bound, as findHolder chose this menu for holding that id.
    int position = 0;
    while (holder->GetMenuItemID(position) != static_cast<int>(FirstCommandId)) position++;
    holder->RemoveAt(position);

    if (list.GetCount() == 0) {
        holder->InsertItem(position, FirstCommandId, list.GetPlaceholderText());
        return;
    }
    for (int i = 1; i <= list.GetCount(); i++) {
        if (list.GetPath(i - 1).IsEmpty()) break;
        // With position 5, entry 1 goes to place 5 with the first id and entry 3 to place 7 with
        // the first id plus 2.
        holder->InsertItem(position + i - 1, FirstCommandId - 1 + static_cast<unsigned>(i),
            CFileList::FormatMenuText(i, list.GetDisplayName(i - 1)));
    }
}

void UpdateCommandUI(const CFileList& list, Ostra::CCmdUI* ui)
{
    if (list.GetCount() > 0) return;
    if (!list.GetPlaceholderText().IsEmpty()) ui->SetText(list.GetPlaceholderText());
    ui->Enable(false);
}

} // namespace CFileListMenu
