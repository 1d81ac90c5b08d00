#pragma once
// The recent-files list in the File menu: numbered items in the place of the resource item
// 40170.
#include "Shared/CFileList.h"

namespace Ostra {
class CMenu;
class CCmdUI;
} // namespace Ostra

namespace CFileListMenu {

// Rebuilds the recent-file items of the menu that holds item 40170 (searched through its
// submenus): the entries, or the placeholder while the list is empty. The first call takes the
// placeholder from the item's resource text when the list has none.
void UpdateMenu(CFileList& list, Ostra::CMenu& menu);
// While the list is empty the item shows the placeholder and is disabled.
void UpdateCommandUI(const CFileList& list, Ostra::CCmdUI* ui);

} // namespace CFileListMenu
