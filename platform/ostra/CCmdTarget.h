#pragma once
// Objects that receive commands through a static message map. Each class with a map declares
// OSTRA_DECLARE_MESSAGE_MAP() and defines it between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP (see
// MessageMap.h); lookups walk from the class's map to its base's, so derived entries win.
#include "ostra/OstraDefs.h"

namespace Ostra {

class CCmdTarget;
class CCmdUI;

enum class TMapEntryKind : unsigned char {
    End,
    Message,       // a window message by id
    Registered,    // a registered message by name
    Command,       // WM_COMMAND with a control notification code (0 for menus and buttons), id range
    UpdateUI,      // the update-UI question for a command id range
    Notify,        // WM_NOTIFY with a notification code, id range
};

// What a map handler is called with. `result` is what SendMessage returns.
struct CMessageCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;        // command or control id for commands, update-UI and notifications
    int code = 0;       // notification code
    void* extra = nullptr; // CCmdUI* for update-UI, NMHDR* for notifications
    LRESULT result = 0;
};

using TMapThunk = void (*)(CCmdTarget* target, CMessageCall& call);

struct CMessageMapEntry {
    TMapEntryKind kind = TMapEntryKind::End;
    UINT message = 0;          // message id, or the notification code for Command and Notify
    const char* name = nullptr; // registered message name
    UINT idFirst = 0;
    UINT idLast = 0;
    TMapThunk thunk = nullptr;
};

struct CMessageMap {
    const CMessageMap* (*baseMap)();
    const CMessageMapEntry* entries;
};

// Filled when OnCmdMsg is asked only whether a handler exists.
struct CCmdHandlerInfo {
    CCmdTarget* target = nullptr;
};

// The id of a message registered by name; the same name always gives the same id (0xC000 and up).
UINT RegisterWindowMessage(const char* name);

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    virtual const CMessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const CMessageMap* GetThisMessageMap();

    // Routes a command (CN_COMMAND or a control notification code) or an update-UI request
    // (CN_UPDATE_COMMAND_UI, extra = CCmdUI*) through this object's map. With handlerInfo set,
    // only tells whether a handler exists and calls nothing. True when handled.
    virtual bool OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo);

    // Finds the first entry of the map chain that takes the message (window messages and
    // registered messages) and calls it; false when none does.
    bool DispatchMapMessage(CMessageCall& call);
};

} // namespace Ostra
