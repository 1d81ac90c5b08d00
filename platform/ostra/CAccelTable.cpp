/*
 * Turns key messages into commands through a list of key entries, and supplies the key state those
 * lookups rely on. TranslateAccelerator gets the command from FindCommand, puts the update-UI
 * question to the target window, and only then sends WM_COMMAND. FindCommand reads the modifiers
 * through GetKeyState below, which prefers those of the innermost CKeyModifierScope over the live
 * keyboard.
 */
#include "ostra/CAccelTable.h"

#include "ostra/CCmdUI.h"
#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/KeyState.h"

namespace Ostra {

bool CAccelTable::Add(const char* resourceKey)
{
    const CAccelTemplate* t = FindAccelTemplate(resourceKey ? resourceKey : "");
    if (t == nullptr) return false;
    m_entries.insert(m_entries.end(), t->entries.begin(), t->entries.end());
    return true;
}

bool CAccelTable::Add(UINT resourceId)
{
    // Numeric ids share the string lookup as decimal text, so 128 is searched for as "128".
    return Add(std::to_string(resourceId).c_str());
}

UINT CAccelTable::FindCommand(const MSG* msg) const
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const CAccelEntry& e : m_entries) {
        // Modifiers must match exactly: with Ctrl+Shift held, an entry for Ctrl alone is passed
        // over. Among duplicates the entry added first wins.
        if (e.key == msg->wParam && e.ctrl == ctrl && e.shift == shift && e.alt == alt) return e.command;
    }
    return 0;
}

bool CAccelTable::TranslateAccelerator(CWindow* target, const MSG* msg) const
{
    const UINT command = FindCommand(msg);
    if (command == 0 || target == nullptr || target->GetSafeHwnd() == nullptr) return false;
    CCmdUI ui(command);
    if (!ui.DoUpdate(target, false)) {
        // A command the window has no handler for at all leaves the key to the windows around
        // it and to the menus' shortcuts, as if the table did not name it.
        CCmdHandlerInfo info;
        if (!target->OnCmdMsg(command, CN_COMMAND, nullptr, &info)) return false;
    }
    // A disabled command sends nothing, yet the key still counts as used.
    if (ui.IsEnabled()) target->SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return true;
}

TObj::CUnicodeString CAccelTable::FindAccelName(UINT command) const
{
    for (const CAccelEntry& e : m_entries)
        if (e.command == command) return TObj::CUnicodeString::FromUtf8(FormatAccelKey(e));
    return {};
}

namespace {
CKeyModifiers* g_currentModifiers = nullptr;
}

// Scopes nest by remembering the previous pointer, so they must end in reverse order of their
// creation.
CKeyModifierScope::CKeyModifierScope(const CKeyModifiers& modifiers) : m_modifiers(modifiers), m_previous(g_currentModifiers)
{
    g_currentModifiers = &m_modifiers;
}

CKeyModifierScope::~CKeyModifierScope() { g_currentModifiers = m_previous; }

short GetKeyState(int virtualKey)
{
    bool down = false;
    if (g_currentModifiers && (virtualKey == VK_CONTROL || virtualKey == VK_SHIFT || virtualKey == VK_MENU)) {
        down = virtualKey == VK_CONTROL ? g_currentModifiers->ctrl
            : virtualKey == VK_SHIFT   ? g_currentModifiers->shift
                                       : g_currentModifiers->alt;
    } else {
        const int key = WxKeyFromVirtualKey(static_cast<UINT>(virtualKey));
        if (key == WXK_NONE) return 0;
        if (virtualKey == VK_LBUTTON) down = wxGetMouseState().LeftIsDown();
        else if (virtualKey == VK_RBUTTON) down = wxGetMouseState().RightIsDown();
        else if (virtualKey == VK_MBUTTON) down = wxGetMouseState().MiddleIsDown();
        else down = wxGetKeyState(static_cast<wxKeyCode>(key));
    }
    // As a short, 0x8000 is negative, which is why callers test for a value below 0.
    return down ? static_cast<short>(0x8000) : 0;
}

} // namespace Ostra
