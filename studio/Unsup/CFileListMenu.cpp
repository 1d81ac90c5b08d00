// The recent-files list in the File menu: numbered items in the place of the resource item
// 40170.
#include "Unsup/CFileList.h"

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
        // An id of -1 may be a submenu, which is searched to its full depth before the next item.
        if (itemId == -1) {
            if (Ostra::CMenu* sub = menu.GetSubMenu(i))
                if (Ostra::CMenu* holder = findHolder(*sub, id)) return holder;
        }
    }
    return nullptr;
}

} // namespace

void CFileList::UpdateMenu(Ostra::CMenu& menu)
{
    Ostra::CMenu* holder = findHolder(menu, FirstCommandId);
    if (holder == nullptr) TOBJ_INTERNAL_ERROR();
    if (GetCount() > m_listSize || m_listSize > 16) TOBJ_INTERNAL_ERROR();
    if (m_listSize == 0) return;
    // Saved before the first removal, because afterwards the item with this id can carry a file
    // name.
    if (m_placeholder.IsEmpty()) m_placeholder = holder->GetItemText(FirstCommandId);

    // Removes what an earlier update inserted. FirstCommandId stays for now, since it marks where
    // the list belongs.
    for (unsigned id = FirstCommandId + 1; id <= LastCommandId; id++) holder->RemoveItem(id);
    int position = 0;
    while (holder->GetMenuItemID(position) != static_cast<int>(FirstCommandId)) position++;
    holder->RemoveAt(position);

    if (GetCount() == 0) {
        holder->InsertItem(position, FirstCommandId, m_placeholder);
        return;
    }
    // File i gets the id FirstCommandId - 1 + i: the third one sits at position + 2 with
    // FirstCommandId + 2. The bound of 16 checked above limits how far the ids run.
    for (int i = 1; i <= GetCount(); i++) {
        if (GetPath(i - 1).IsEmpty()) break;
        holder->InsertItem(position + i - 1, FirstCommandId - 1 + static_cast<unsigned>(i), FormatMenuText(i, GetDisplayName(i - 1)));
    }
}

void CFileList::UpdateCommandUI(Ostra::CCmdUI* ui) const
{
    // With files in the list the items stay as UpdateMenu made them.
    if (GetCount() > 0) return;
    if (!m_placeholder.IsEmpty()) ui->SetText(m_placeholder);
    ui->Enable(false);
}
