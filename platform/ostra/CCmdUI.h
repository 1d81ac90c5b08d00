#pragma once
// The update-UI question for one command: handlers enable, check or rename the item that
// carries the command (a menu item, a status pane, a toolbar button, a dialog control).
#include <initializer_list>

#include "ostra/CCmdTarget.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CCmdUI {
public:
    CCmdUI() = default;
    explicit CCmdUI(UINT id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    UINT GetId() const { return m_nID; }

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    // A check drawn as a radio mark.
    virtual void SetRadio(bool on = true);
    virtual void SetText(const TObj::CUnicodeString& text);
    // Why the item is as it is (a greyed entry's reason), shown while its menu is open.
    virtual void SetHint(const TObj::CUnicodeString& hint);
    // Lets the request go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = true; }

    // Asks `target` to update the item. With disableIfNoHandler, an item whose command
    // nobody handles is disabled. True when a handler answered.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);
    // Asks the targets in order, as a command would go to them: the first update handler
    // answers; without one, the item is enabled when one of them handles the command.
    void DoUpdate(std::initializer_list<CCmdTarget*> targets);

    // What the last handler set; kept so that tests and callers can read the outcome.
    bool IsEnabled() const { return m_enabled; }
    int GetCheck() const { return m_check; }
    bool IsRadio() const { return m_radio; }
    bool HasText() const { return m_hasText; }
    const TObj::CUnicodeString& GetText() const { return m_text; }
    const TObj::CUnicodeString& GetHint() const { return m_hint; }

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;

private:
    bool m_enabled = true;
    int m_check = 0;
    bool m_radio = false;
    bool m_hasText = false;
    TObj::CUnicodeString m_text;
    TObj::CUnicodeString m_hint;
};

} // namespace Ostra
