#pragma once
// A menu bar or popup menu built from a menu resource. A CMenu made by LoadMenu owns its native
// menu until it is given to a frame; the frame's menu bar object only refers to the frame's bar.
#include <memory>

#include "ostra/OstraDefs.h"
#include "ostra/ResourceModule.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CWindow;
struct CMenuState;

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    bool IsValid() const;
    bool IsMenuBar() const;

    // Builds a popup menu from a menu resource: the resource's popups become submenus.
    bool LoadMenu(UINT resourceId);

    int GetMenuItemCount() const;
    // The command id of the item at `index`; 0 for a separator, -1 for a submenu.
    int GetMenuItemID(int index) const;
    // The submenu at `index`; null when the item is not a submenu. Valid while this menu lives.
    CMenu* GetSubMenu(int index) const;
    TObj::CUnicodeString GetMenuString(int index) const;

    // Items by command id, searched through the submenus.
    bool ContainsItem(UINT id) const;
    bool IsItemEnabled(UINT id) const;
    bool IsItemChecked(UINT id) const;
    TObj::CUnicodeString GetItemText(UINT id) const;
    void EnableItem(UINT id, bool enable);
    void CheckItem(UINT id, bool check);
    void SetItemText(UINT id, const TObj::CUnicodeString& text);
    // Removes the item; with the separator flag also the separator before it (or, at the top,
    // the one after it). False when the menu has no such item.
    bool RemoveItem(UINT id, bool withSeparator = false);
    void AppendItem(UINT id, const TObj::CUnicodeString& text);
    void AppendSeparator();

    CMenuState& State() const { return *m_state; }

private:
    std::unique_ptr<CMenuState> m_state;
};

} // namespace Ostra
