#pragma once
#include <functional>
#include <map>
#include <memory>

#include "ostra/CMenu.h"
#include "ostra/internal/OstraWx.h"

namespace Ostra {

struct CMenuState {
    wxMenuBar* bar = nullptr;
    wxMenu* menu = nullptr;
    bool owned = false;
    mutable std::map<wxMenu*, std::unique_ptr<CMenu>> submenus;
};

// The shortcut text shown beside a command, empty for none.
using TShortcutText = std::function<TObj::CUnicodeString(UINT)>;
// Fills a native menu from resource items.
void BuildMenu(wxMenu* menu, const std::vector<CMenuItemTemplate>& items, const TShortcutText& shortcut);
// The bar's titles, with the menus under them built or left empty.
wxMenuBar* BuildMenuBar(const CMenuTemplate& menu, const TShortcutText& shortcut, bool withMenus = true);
// Makes `menu` refer to a native bar or menu it does not own.
void AttachMenu(CMenu& menu, wxMenuBar* bar, wxMenu* native);
// A check item that draws its mark as a radio mark: radio items are made so.
void ShowAsRadio(wxMenuItem* item);
// While `menu` is open, the status bar of the frame around `window` shows in its message line
// the hint of the menu's first greyed item that has one: the toolkit lets no greyed entry be
// highlighted, so its reason is shown as its menu opens.
void ShowMenuHint(CWindow* window, wxMenu* menu);
// The message line as it was before, once `menu` (any menu for nullptr) that showed a hint closes.
void HideMenuHint(wxMenu* menu);
// The label a menu item shows: text, then the shortcut after a tab.
wxString MenuLabel(const wxString& text, const TObj::CUnicodeString& shortcut);

} // namespace Ostra
