#pragma once
// A menu bar or popup menu built from a menu resource. A CMenu made by LoadMenu owns its native
// menu until it is given to a frame; the frame's menu bar object only refers to the frame's bar.
#include <memory>

#include "ostra/OstraDefs.h"
#include "ostra/ResourceModule.h"
#include "teppaobj/CUnicodeString.h"

// Flags of menu items and TrackPopupMenu.
enum : unsigned {
    MF_ENABLED = 0x0, MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10, MFT_RADIOCHECK = 0x200,
    MF_SEPARATOR = 0x800, MF_CHECKABLE = 0x10000,
    TPM_LEFTALIGN = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100,
};

namespace Ostra {

class CWindow;
class CImageList;
struct CMenuState;

// Pictures beside the items of given commands in the popup menus tracked from then on: image
// lists, and which image of which list a command shows.
class CMenuImages {
public:
    CMenuImages();
    ~CMenuImages();
    CMenuImages(const CMenuImages&) = delete;
    CMenuImages& operator=(const CMenuImages&) = delete;

    // Takes the list over; its number for MapCommand.
    int AddImageList(std::unique_ptr<CImageList> list);
    // A list number or image index outside the lists is an internal error.
    void MapCommand(UINT id, int list, int image);
    bool HasImage(UINT id) const;
    // The list and image of a command; false when it has none.
    bool FindImage(UINT id, const CImageList*& list, int& image) const;

private:
    struct CState;
    std::unique_ptr<CState> m_state;
};

// The pictures of the application's popup menus.
CMenuImages& GetMenuImages();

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
    // The same as written, its mnemonic marked with '&' (a separator's is empty).
    TObj::CUnicodeString GetMenuLabel(int index) const;

    // Items by command id, searched through the submenus.
    bool ContainsItem(UINT id) const;
    bool IsItemEnabled(UINT id) const;
    bool IsItemChecked(UINT id) const;
    TObj::CUnicodeString GetItemText(UINT id) const;
    void EnableItem(UINT id, bool enable);
    void CheckItem(UINT id, bool check);
    void SetItemText(UINT id, const TObj::CUnicodeString& text);
    // The hint an update gave the item (empty for none).
    TObj::CUnicodeString GetItemHint(UINT id) const;
    void SetItemHint(UINT id, const TObj::CUnicodeString& hint);
    // Removes the item; with the separator flag also the separator before it (or, at the top,
    // the one after it). False when the menu has no such item.
    bool RemoveItem(UINT id, bool withSeparator = false);
    void AppendItem(UINT id, const TObj::CUnicodeString& text);
    void AppendSeparator();

    // An empty popup menu, owned by this object until it becomes a submenu.
    bool CreatePopupMenu();
    // An item at a position (-1 appends). MF_CHECKED makes a check item (checked),
    // MF_CHECKABLE an unchecked one, MFT_RADIOCHECK a radio item; MF_GRAYED disables it.
    bool InsertItem(int position, UINT id, const TObj::CUnicodeString& text, UINT flags = 0);
    // Makes `sub` (made by LoadMenu or CreatePopupMenu) a submenu at a position (-1 appends);
    // this menu takes its native menu over, and `sub` keeps referring to it.
    bool InsertSubMenu(int position, CMenu* sub, const TObj::CUnicodeString& text);
    bool AppendSubMenu(CMenu* sub, const TObj::CUnicodeString& text) { return InsertSubMenu(-1, sub, text); }
    bool InsertSeparator(int position);
    // Removes the item (or submenu) at a position.
    bool RemoveAt(int position);
    // Checks `id` and unchecks the other check or radio items with ids first..last.
    bool CheckRadioItem(UINT first, UINT last, UINT id);
    // The update-UI pass over every item, submenus included, of a menu shown for `owner`: the
    // owner and then the frame it lies in answer (CCmdUI::DoUpdate with both), as a command
    // chosen in the menu goes to them. A frame's own menus are asked of the frame alone.
    void UpdateItems(CWindow* owner);
    // Where a command chosen in a menu shown for `owner` goes: the owner when it takes the
    // command, else the frame it lies in when that does, else the owner.
    static CWindow* CommandTarget(CWindow* owner, UINT id);
    // Shows the popup at a screen point. WM_INITMENUPOPUP goes to the owner, and to the frame it
    // lies in, as each menu opens (this one before it is shown), and then its items are
    // updated (UpdateItems): a pane's menu shows its items as the main menu would. With
    // TPM_RETURNCMD the chosen command is returned (0 for none); otherwise it is sent as
    // WM_COMMAND to its CommandTarget and the answer is nonzero when one was chosen.
    UINT TrackPopupMenu(UINT flags, int x, int y, CWindow* owner);
    // True while a menu of TrackPopupMenu is on screen (keys typed then go to it).
    static bool IsPopupMenuShown();
    // How many menus of TrackPopupMenu came on screen so far, and where the last one was asked
    // to open (screen point).
    static int GetPopupMenuCount();
    static CPoint GetPopupMenuPoint();
    // The innermost menu of TrackPopupMenu on screen, as it shows its items; null when none.
    // Valid until the next call or until the menu closes.
    static CMenu* GetShownMenu();
    // Takes the innermost shown menu of TrackPopupMenu off the screen as Escape would, for a
    // caller that cannot count on a key reaching it; false when none is shown.
    static bool EndMenu();

    CMenuState& State() const { return *m_state; }

private:
    std::unique_ptr<CMenuState> m_state;
};

} // namespace Ostra
