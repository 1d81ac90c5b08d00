#pragma once
// A table of keyboard shortcuts to commands, filled from accelerator resources. Windows hold one
// and offer their keyboard messages to it in PreTranslateMessage, so a local table fires only
// while the focus is in its window.
#include <vector>

#include "ostra/OstraDefs.h"
#include "ostra/ResourceModule.h"

namespace Ostra {

class CWindow;

class CAccelTable {
public:
    // Appends the entries of an accelerator resource; false when no module defines it.
    bool Add(const char* resourceKey);
    bool Add(UINT resourceId);
    void Add(const CAccelEntry& entry) { m_entries.push_back(entry); }
    void RemoveAll() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<CAccelEntry>& GetEntries() const { return m_entries; }

    // The command bound to a WM_KEYDOWN / WM_SYSKEYDOWN with the current modifier keys; 0 when none.
    UINT FindCommand(const MSG* msg) const;
    // For a key of the table: asks `target` whether the command is enabled (update-UI) and, when
    // it is, sends it WM_COMMAND with notification code 1. True when the key belongs to the table
    // (the key is consumed even for a disabled command, as a menu shortcut would be), false as
    // well when `target` has no handler for the command.
    bool TranslateAccelerator(CWindow* target, const MSG* msg) const;
    // The shortcut text of the first key bound to the command ("Ctrl+O"), empty when none.
    TObj::CUnicodeString FindAccelName(UINT command) const;

private:
    std::vector<CAccelEntry> m_entries;
};

// State of a key during the message being handled (0x8000 set while down), Windows style.
short GetKeyState(int virtualKey);

} // namespace Ostra
