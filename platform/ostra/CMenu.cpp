/*
 * Wraps wxWidgets menus and menu bars behind command ids and positions, and builds them from menu
 * templates. A menu object refers to either a bar or a single menu, and deletes the native menu
 * only when it loaded it itself. Command ids are translated on the way into the toolkit and back
 * again, so both directions must go through the same pair of maps. Lookups by id find the native
 * item afresh on each call, and a missing item gives a false or empty answer or is ignored.
 */
#include "ostra/CMenu.h"

#include <dlfcn.h>

#include <map>

#include "ostra/internal/Native.h"
#include "ostra/internal/NativeMenu.h"

namespace Ostra {

namespace {

// Searches submenus as well, as the toolkit's FindItem does. Null when the id is absent or nothing
// is attached.
wxMenuItem* findItem(const CMenuState& s, UINT id)
{
    if (s.bar) return s.bar->FindItem(WxMenuId(id));
    if (s.menu) return s.menu->FindItem(WxMenuId(id));
    return nullptr;
}

// Both the first command that needs translating and the first id handed out, so translated ids
// can't collide with commands that pass through unchanged.
constexpr UINT firstMappedCommand = 0x6000;

std::map<UINT, int>& mappedIds()
{
    static std::map<UINT, int> map;
    return map;
}

std::map<int, UINT>& mappedCommands()
{
    static std::map<int, UINT> map;
    return map;
}

} // namespace

int WxMenuId(UINT command)
{
    if (command < firstMappedCommand) return static_cast<int>(command);
    // Ids are given in order of first use: if the first large command is 0xE100 it gets 0x6000,
    // and the next new one 0x6001. Entries are not removed, so a command keeps its id and the map
    // size always gives the next free one.
    auto [it, added] = mappedIds().try_emplace(command, static_cast<int>(firstMappedCommand + mappedIds().size()));
    if (added) mappedCommands()[it->second] = command;
    return it->second;
}

UINT CommandFromWxMenuId(int id)
{
    // Negative ids are the toolkit's own, such as separators, and match no command. Other ids
    // without a mapping stand for themselves.
    if (id < 0) return 0xffff;
    auto it = mappedCommands().find(id);
    return it == mappedCommands().end() ? static_cast<UINT>(id) : it->second;
}

void ShowAsRadio(wxMenuItem* item)
{
    // The toolkit's own radio items keep one item of every group (consecutive radio items, a
    // separator starting a new one) checked whatever the program says. A radio item is a check
    // item drawn with a radio mark, so that it shows exactly the mark its update gives.
#ifdef __WXGTK__
    using TDrawAsRadio = void (*)(void*, int);
    // Looked up once among the libraries already loaded in the process; when the function isn't
    // found, the item keeps its check mark look.
    static const auto drawAsRadio = reinterpret_cast<TDrawAsRadio>(dlsym(RTLD_DEFAULT, "gtk_check_menu_item_set_draw_as_radio"));
    if (item && item->GetMenuItem() && drawAsRadio) drawAsRadio(item->GetMenuItem(), 1);
#else
    (void)item;
#endif
}

// The toolkit takes what follows the tab as the shortcut, so "Open" with "Ctrl+O" becomes
// "Open\tCtrl+O".
wxString MenuLabel(const wxString& text, const TObj::CUnicodeString& shortcut)
{
    return shortcut.IsEmpty() ? text : text + "\t" + ToWx(shortcut);
}

// Appends the template items in order and fills each popup by recursion before attaching it. The
// parent menu then owns the submenu. `shortcut` may be empty, as it is from LoadMenu, so it is
// tested before being called.
void BuildMenu(wxMenu* menu, const std::vector<CMenuItemTemplate>& items, const TShortcutText& shortcut)
{
    for (const CMenuItemTemplate& item : items) {
        switch (item.kind) {
        case CMenuItemTemplate::Separator:
            menu->AppendSeparator();
            break;
        case CMenuItemTemplate::Popup: {
            auto* sub = new wxMenu;
            BuildMenu(sub, item.children, shortcut);
            menu->AppendSubMenu(sub, ToWx(item.text.Resolve()));
            break;
        }
        case CMenuItemTemplate::Item: {
            // Whether an item can be checked is fixed here, at creation; CheckItem later ignores
            // the plain ones. The radio look is applied after appending, when the native item
            // exists.
            wxMenuItem* added = menu->Append(WxMenuId(item.id),
                MenuLabel(ToWx(item.text.Resolve()), shortcut ? shortcut(item.id) : TObj::CUnicodeString()), wxEmptyString,
                item.radio || item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
            if (item.radio) ShowAsRadio(added);
            break;
        }
        }
    }
}

wxMenuBar* BuildMenuBar(const CMenuTemplate& menu, const TShortcutText& shortcut, bool withMenus)
{
    auto* bar = new wxMenuBar;
    for (const CMenuItemTemplate& item : menu.items) {
        // Each top-level entry gets a menu, left empty without `withMenus`, so positions in the
        // bar match those in the template.
        auto* sub = new wxMenu;
        if (withMenus && item.kind == CMenuItemTemplate::Popup) BuildMenu(sub, item.children, shortcut);
        bar->Append(sub, ToWx(item.text.Resolve()));
    }
    return bar;
}

// Points the object at another bar or menu that someone else owns. A menu it owned is deleted
// first. The submenu wrappers are keyed by native pointers of the old menu, so they go too, and
// pointers GetSubMenu returned earlier become invalid.
void AttachMenu(CMenu& menu, wxMenuBar* bar, wxMenu* native)
{
    CMenuState& s = menu.State();
    if (s.owned) delete s.menu;
    s.bar = bar;
    s.menu = native;
    s.owned = false;
    s.submenus.clear();
}

CMenu::CMenu() : m_state(std::make_unique<CMenuState>()) {}

CMenu::~CMenu()
{
    if (m_state->owned) delete m_state->menu;
}

bool CMenu::IsValid() const { return m_state->bar || m_state->menu; }
bool CMenu::IsMenuBar() const { return m_state->bar != nullptr; }

bool CMenu::LoadMenu(UINT resourceId)
{
    const CMenuTemplate* t = FindMenuTemplate(resourceId);
    if (t == nullptr) return false;
    auto* menu = new wxMenu;
    BuildMenu(menu, t->items, {});
    AttachMenu(*this, nullptr, menu);
    // Must follow AttachMenu, which resets the flag; otherwise the new menu would not be deleted
    // with this object.
    m_state->owned = true;
    return true;
}

int CMenu::GetMenuItemCount() const
{
    if (m_state->bar) return static_cast<int>(m_state->bar->GetMenuCount());
    return m_state->menu ? static_cast<int>(m_state->menu->GetMenuItemCount()) : 0;
}

// Returns -1 for a submenu and for every valid position in a bar, and 0 for a separator or a
// position out of range. The range check also covers an object with nothing attached, whose count
// is 0.
int CMenu::GetMenuItemID(int index) const
{
    if (index < 0 || index >= GetMenuItemCount()) return 0;
    if (m_state->bar) return -1;
    wxMenuItem* item = m_state->menu->FindItemByPosition(static_cast<size_t>(index));
    if (item->IsSubMenu()) return -1;
    if (item->IsSeparator()) return 0;
    return static_cast<int>(CommandFromWxMenuId(item->GetId()));
}

CMenu* CMenu::GetSubMenu(int index) const
{
    if (index < 0 || index >= GetMenuItemCount()) return nullptr;
    wxMenu* sub = nullptr;
    if (m_state->bar) sub = m_state->bar->GetMenu(static_cast<size_t>(index));
    else sub = m_state->menu->FindItemByPosition(static_cast<size_t>(index))->GetSubMenu();
    if (sub == nullptr) return nullptr;
    // One wrapper is kept per native submenu, so repeated calls return the same pointer. This
    // object owns the wrapper, while the native submenu still belongs to its parent menu.
    auto& slot = m_state->submenus[sub];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        AttachMenu(*slot, nullptr, sub);
    }
    return slot.get();
}

// The plain text, without mnemonic marks or shortcut; GetMenuLabel keeps both.
TObj::CUnicodeString CMenu::GetMenuString(int index) const
{
    if (index < 0 || index >= GetMenuItemCount()) return {};
    if (m_state->bar) return FromWx(m_state->bar->GetMenuLabelText(static_cast<size_t>(index)));
    return FromWx(m_state->menu->FindItemByPosition(static_cast<size_t>(index))->GetItemLabelText());
}

TObj::CUnicodeString CMenu::GetMenuLabel(int index) const
{
    if (index < 0 || index >= GetMenuItemCount()) return {};
    if (m_state->bar) return FromWx(m_state->bar->GetMenuLabel(static_cast<size_t>(index)));
    return FromWx(m_state->menu->FindItemByPosition(static_cast<size_t>(index))->GetItemLabel());
}

bool CMenu::ContainsItem(UINT id) const { return findItem(*m_state, id) != nullptr; }

bool CMenu::IsItemEnabled(UINT id) const
{
    wxMenuItem* item = findItem(*m_state, id);
    return item && item->IsEnabled();
}

bool CMenu::IsItemChecked(UINT id) const
{
    wxMenuItem* item = findItem(*m_state, id);
    // Checkability is tested first because the toolkit expects IsChecked to be asked only of
    // checkable items.
    return item && item->IsCheckable() && item->IsChecked();
}

TObj::CUnicodeString CMenu::GetItemText(UINT id) const
{
    wxMenuItem* item = findItem(*m_state, id);
    return item ? FromWx(item->GetItemLabelText()) : TObj::CUnicodeString();
}

void CMenu::EnableItem(UINT id, bool enable)
{
    wxMenuItem* item = findItem(*m_state, id);
    // The toolkit is called only for a real change, so repeated updates with the same value cost
    // little.
    if (item && item->IsEnabled() != enable) item->Enable(enable);
}

void CMenu::CheckItem(UINT id, bool check)
{
    wxMenuItem* item = findItem(*m_state, id);
    if (item == nullptr) return;
    // Only items the resource made checkable can show a mark.
    if (!item->IsCheckable()) return;
    if (item->IsChecked() != check) item->Check(check);
}

void CMenu::SetItemText(UINT id, const TObj::CUnicodeString& text)
{
    wxMenuItem* item = findItem(*m_state, id);
    if (item == nullptr) return;
    // The shortcut part of the label stays.
    const wxString old = item->GetItemLabel();
    const int tab = old.Find('\t');
    // The old label is kept from the tab on, tab included: "&Save\tCtrl+S" given "Save &all"
    // becomes "Save &all\tCtrl+S".
    const wxString label = ToWx(text) + (tab == wxNOT_FOUND ? wxString() : old.Mid(static_cast<size_t>(tab)));
    if (old != label) item->SetItemLabel(label);
}

TObj::CUnicodeString CMenu::GetItemHint(UINT id) const
{
    wxMenuItem* item = findItem(*m_state, id);
    return item ? FromWx(item->GetHelp()) : TObj::CUnicodeString();
}

void CMenu::SetItemHint(UINT id, const TObj::CUnicodeString& hint)
{
    wxMenuItem* item = findItem(*m_state, id);
    if (item && item->GetHelp() != ToWx(hint)) item->SetHelp(ToWx(hint));
}

bool CMenu::RemoveItem(UINT id, bool withSeparator)
{
    wxMenuItem* item = findItem(*m_state, id);
    if (item == nullptr) return false;
    // The menu that directly holds the item, which may be a nested one; the separator is looked
    // for only there.
    wxMenu* menu = item->GetMenu();
    if (withSeparator) {
        const wxMenuItemList& items = menu->GetMenuItems();
        wxMenuItem* separator = nullptr;
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (*it != item) continue;
            // The separator before the item is preferred, and the one after it is taken only when
            // there is none before. Removing B from A, separator, B, separator, C leaves A,
            // separator, C.
            if (it != items.begin()) {
                auto prev = it;
                --prev;
                if ((*prev)->IsSeparator()) separator = *prev;
            }
            if (separator == nullptr) {
                auto next = it;
                ++next;
                if (next != items.end() && (*next)->IsSeparator()) separator = *next;
            }
            break;
        }
        // Destroyed only after the loop has ended, since this changes the list being walked.
        if (separator) menu->Destroy(separator);
    }
    menu->Destroy(item);
    return true;
}

void CMenu::AppendItem(UINT id, const TObj::CUnicodeString& text)
{
    // Does nothing on a menu bar. The id is translated as in BuildMenu, so that lookups by command
    // find the item.
    if (m_state->menu) m_state->menu->Append(WxMenuId(id), ToWx(text));
}

void CMenu::AppendSeparator()
{
    if (m_state->menu) m_state->menu->AppendSeparator();
}

} // namespace Ostra
