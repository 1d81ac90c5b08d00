// Popup menus made and changed at run time, radio items, and popups tracked at the mouse.
#include "ostra/CCmdUI.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CImageList.h"
#include "ostra/CMenu.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDraw.h"
#include "ostra/internal/NativeMenu.h"
#include "teppaobj/CException.h"

#include <dlfcn.h>

#include <map>
#include <vector>

namespace Ostra {

struct CMenuImages::CState {
    std::vector<std::unique_ptr<CImageList>> lists;
    std::map<UINT, std::pair<int, int>> commands;
};

CMenuImages::CMenuImages() : m_state(std::make_unique<CState>()) {}
CMenuImages::~CMenuImages() = default;

int CMenuImages::AddImageList(std::unique_ptr<CImageList> list)
{
    m_state->lists.push_back(std::move(list));
    return static_cast<int>(m_state->lists.size()) - 1;
}

void CMenuImages::MapCommand(UINT id, int list, int image)
{
    if (list < 0 || list >= static_cast<int>(m_state->lists.size()) || image < 0 ||
        image >= m_state->lists[static_cast<size_t>(list)]->GetImageCount())
        TOBJ_INTERNAL_ERROR();
    m_state->commands[id] = {list, image};
}

bool CMenuImages::HasImage(UINT id) const { return m_state->commands.count(id) != 0; }

bool CMenuImages::FindImage(UINT id, const CImageList*& list, int& image) const
{
    const auto found = m_state->commands.find(id);
    if (found == m_state->commands.end()) return false;
    list = m_state->lists[static_cast<size_t>(found->second.first)].get();
    image = found->second.second;
    return true;
}

CMenuImages& GetMenuImages()
{
    static CMenuImages images;
    return images;
}

namespace {

// GTK 3 shows pictures in menus only while its "gtk-menu-images" setting is on, and the toolkit
// offers no way to ask for them per item: the setting is switched on, once, through the GTK the
// program already runs on.
void showMenuImages()
{
    static bool done = false;
    if (done) return;
    done = true;
    using TGetSettings = void* (*)();
    using TObjectSet = void (*)(void*, const char*, ...);
    auto getSettings = reinterpret_cast<TGetSettings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto objectSet = reinterpret_cast<TObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    if (getSettings == nullptr || objectSet == nullptr) return;
    if (void* settings = getSettings()) objectSet(settings, "gtk-menu-images", 1, nullptr);
}

// Gives the plain items of commands with a picture their picture. The toolkit takes a picture
// only as an item is put in, so each such item is taken out and put back with it.
void applyMenuImages(wxMenu* menu)
{
    showMenuImages();
    const CMenuImages& images = GetMenuImages();
    const wxMenuItemList items = menu->GetMenuItems();
    size_t position = 0;
    for (wxMenuItem* item : items) {
        if (wxMenu* sub = item->GetSubMenu()) applyMenuImages(sub);
        const CImageList* list = nullptr;
        int image = 0;
        if (item->GetKind() == wxITEM_NORMAL && !item->GetSubMenu() && !item->GetBitmap().IsOk() &&
            images.FindImage(CommandFromWxMenuId(item->GetId()), list, image) && list->State().list) {
            const bool enabled = item->IsEnabled();
            menu->Remove(item);
            item->SetBitmap(list->State().list->GetBitmap(image));
            menu->Insert(position, item);
            item->Enable(enabled);
        }
        position++;
    }
}
// Update-UI of one menu item.
class CMenuItemCmdUI : public CCmdUI {
public:
    CMenuItemCmdUI(CMenu* menu, UINT id) : CCmdUI(id), m_menu(menu) {}
    void Enable(bool on) override
    {
        CCmdUI::Enable(on);
        m_menu->EnableItem(m_nID, on);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        m_menu->CheckItem(m_nID, check != 0);
    }
    void SetRadio(bool on) override
    {
        CCmdUI::SetRadio(on);
        m_menu->CheckItem(m_nID, on);
    }
    void SetText(const TObj::CUnicodeString& text) override
    {
        CCmdUI::SetText(text);
        m_menu->SetItemText(m_nID, text);
    }

private:
    CMenu* m_menu;
};

// The frame a window lies in, when that is not the window itself.
CFrameWindow* frameAround(CWindow* owner)
{
    auto* frame = owner ? dynamic_cast<CFrameWindow*>(owner->GetTopLevelParent()) : nullptr;
    return frame == owner ? nullptr : frame;
}

bool takesCommand(CWindow* window, UINT id)
{
    CCmdHandlerInfo info;
    return window && window->GetSafeHwnd() && window->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
}

size_t positionFor(wxMenu* menu, int position)
{
    const size_t count = menu->GetMenuItemCount();
    return position < 0 || static_cast<size_t>(position) > count ? count : static_cast<size_t>(position);
}
} // namespace

void CMenu::UpdateItems(CWindow* owner)
{
    CFrameWindow* frame = frameAround(owner);
    const int count = GetMenuItemCount();
    for (int i = 0; i < count && owner->GetSafeHwnd(); i++) {
        const int id = GetMenuItemID(i);
        if (id == -1) {
            if (CMenu* sub = GetSubMenu(i)) sub->UpdateItems(owner);
        } else if (id > 0) {
            CMenuItemCmdUI ui(this, static_cast<UINT>(id));
            ui.m_nIndex = static_cast<UINT>(i);
            ui.DoUpdate({owner, frame});
            // Written after every update, so that a hint goes when its handler gives none.
            SetItemHint(static_cast<UINT>(id), ui.GetHint());
        }
    }
}

CWindow* CMenu::CommandTarget(CWindow* owner, UINT id)
{
    CFrameWindow* frame = frameAround(owner);
    return !takesCommand(owner, id) && takesCommand(frame, id) ? frame : owner;
}

bool CMenu::CreatePopupMenu()
{
    AttachMenu(*this, nullptr, new wxMenu);
    m_state->owned = true;
    return true;
}

bool CMenu::InsertItem(int position, UINT id, const TObj::CUnicodeString& text, UINT flags)
{
    wxMenu* menu = m_state->menu;
    if (menu == nullptr || m_state->bar) return false;
    if (flags & MF_SEPARATOR) return InsertSeparator(position);
    const bool radio = flags & MFT_RADIOCHECK;
    const wxItemKind kind = radio || (flags & (MF_CHECKED | MF_CHECKABLE)) ? wxITEM_CHECK : wxITEM_NORMAL;
    wxMenuItem* item = menu->Insert(positionFor(menu, position), WxMenuId(id), ToWx(text), wxEmptyString, kind);
    if (item == nullptr) return false;
    if (radio) ShowAsRadio(item);
    if (kind != wxITEM_NORMAL) item->Check((flags & MF_CHECKED) != 0);
    if (flags & (MF_GRAYED | MF_DISABLED)) item->Enable(false);
    return true;
}

bool CMenu::InsertSubMenu(int position, CMenu* sub, const TObj::CUnicodeString& text)
{
    wxMenu* menu = m_state->menu;
    if (sub == nullptr || sub == this || sub->m_state->menu == nullptr || sub->m_state->bar) return false;
    wxMenu* native = sub->m_state->menu;
    if (m_state->bar) {
        if (!m_state->bar->Insert(positionFor(menu ? menu : native, position), native, ToWx(text))) return false;
    } else if (menu) {
        menu->Insert(positionFor(menu, position), wxID_ANY, ToWx(text), native);
    } else {
        return false;
    }
    // The parent owns the native submenu now.
    sub->m_state->owned = false;
    return true;
}

bool CMenu::InsertSeparator(int position)
{
    wxMenu* menu = m_state->menu;
    if (menu == nullptr || m_state->bar) return false;
    menu->InsertSeparator(positionFor(menu, position));
    return true;
}

bool CMenu::RemoveAt(int position)
{
    if (position < 0 || position >= GetMenuItemCount()) return false;
    if (m_state->bar) {
        wxMenu* removed = m_state->bar->Remove(static_cast<size_t>(position));
        m_state->submenus.erase(removed);
        delete removed;
        return true;
    }
    wxMenuItem* item = m_state->menu->FindItemByPosition(static_cast<size_t>(position));
    if (item->IsSubMenu()) m_state->submenus.erase(item->GetSubMenu());
    m_state->menu->Destroy(item);
    return true;
}

bool CMenu::CheckRadioItem(UINT first, UINT last, UINT id)
{
    bool found = false;
    for (UINT i = first; i <= last; i++) {
        wxMenuItem* item = m_state->bar ? m_state->bar->FindItem(WxMenuId(i)) : m_state->menu ? m_state->menu->FindItem(WxMenuId(i)) : nullptr;
        if (item == nullptr || !item->IsCheckable()) continue;
        if (i == id) found = true;
        if (item->IsChecked() != (i == id)) item->Check(i == id);
    }
    return found;
}

namespace {
int g_popupMenusShown = 0;
int g_popupMenuCount = 0;
CPoint g_popupMenuPoint;
// The menus of TrackPopupMenu on screen, innermost last.
std::vector<wxMenu*> g_shownMenus;
}

bool CMenu::IsPopupMenuShown() { return g_popupMenusShown > 0; }

int CMenu::GetPopupMenuCount() { return g_popupMenuCount; }

CPoint CMenu::GetPopupMenuPoint() { return g_popupMenuPoint; }

CMenu* CMenu::GetShownMenu()
{
    static CMenu shown;
    if (g_shownMenus.empty()) return nullptr;
    AttachMenu(shown, nullptr, g_shownMenus.back());
    return &shown;
}

bool CMenu::EndMenu()
{
    if (g_shownMenus.empty()) return false;
    // The toolkit's loop for the menu ends once the menu is hidden. Looked up at run time, as
    // the toolkit is ours only through the widget library.
    using Popdown = void (*)(void*);
    static const auto popdown = reinterpret_cast<Popdown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
    void* native = g_shownMenus.back()->m_menu;
    if (popdown == nullptr || native == nullptr) return false;
    popdown(native);
    return true;
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWindow* owner)
{
    wxWindow* w = Native(owner);
    wxMenu* menu = m_state->menu;
    if (w == nullptr || menu == nullptr || m_state->bar) return 0;
    // Each menu that opens (this one before it is shown, its submenus as they open) is
    // announced to the owner and to the frame around it, which adds and removes items as for
    // its own menus, and then its items are updated as the frame updates its own.
    CFrameWindow* frame = frameAround(owner);
    auto announce = [owner, frame](wxMenu* native) {
        CMenu opened;
        AttachMenu(opened, nullptr, native);
        if (owner->GetSafeHwnd()) owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(&opened), 0);
        if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(&opened), 0);
        if (owner->GetSafeHwnd()) opened.UpdateItems(owner);
        if (owner->GetSafeHwnd()) ShowMenuHint(owner, native);
    };
    bool shown = false;
    auto onOpen = [menu, &shown, &announce, x, y](wxMenuEvent& e) {
        if (e.GetMenu() == menu && !shown) {
            shown = true;
            g_shownMenus.push_back(menu);
            g_popupMenusShown++;
            g_popupMenuCount++;
            g_popupMenuPoint = CPoint(x, y);
        }
        if (e.GetMenu() && e.GetMenu() != menu) announce(e.GetMenu());
    };
    // A submenu (the usual GetSubMenu(0) of a loaded menu) is lent out of its parent while it
    // is shown: the toolkit pops up top-level menus only.
    wxMenu* parent = menu->GetParent();
    wxMenuItem* holder = nullptr;
    size_t holderPosition = 0;
    if (parent) {
        for (wxMenuItem* item : parent->GetMenuItems()) {
            if (item->GetSubMenu() == menu) {
                holder = item;
                break;
            }
            holderPosition++;
        }
        if (holder == nullptr) return 0;
        parent->Remove(holder);
        holder->SetSubMenu(nullptr);
        menu->SetParent(nullptr);
    }
    announce(menu);
    if (!owner->GetSafeHwnd()) {
        HideMenuHint(menu);
        if (parent) {
            holder->SetSubMenu(menu);
            parent->Insert(holderPosition, holder);
        }
        return 0;
    }
    applyMenuImages(menu);
    menu->Bind(wxEVT_MENU_OPEN, onOpen);
    const wxPoint at = w->ScreenToClient(wxPoint(x, y));
    const int chosen = w->GetPopupMenuSelectionFromUser(*menu, at);
    menu->Unbind(wxEVT_MENU_OPEN, onOpen);
    HideMenuHint(nullptr);
    if (shown) {
        g_popupMenusShown--;
        std::erase(g_shownMenus, menu);
    }
    if (parent) {
        holder->SetSubMenu(menu);
        parent->Insert(holderPosition, holder);
    }
    if (chosen == wxID_NONE || chosen == wxID_ANY) return 0;
    const UINT command = CommandFromWxMenuId(chosen);
    if (flags & TPM_RETURNCMD) return command;
    if (CWindow* target = CommandTarget(owner, command); target->GetSafeHwnd())
        target->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return 1;
}

} // namespace Ostra
