#pragma once
// Holds a window (the main frame) in a modal state while a modeless window (a progress dialog)
// runs a long operation: the held window takes no input until End.
#include "ostra/OstraDefs.h"

namespace Ostra {

class CWindow;

class CModalState {
public:
    CModalState() = default;
    ~CModalState() { End(); }
    CModalState(const CModalState&) = delete;
    CModalState& operator=(const CModalState&) = delete;

    // Disables `parent` (when it is enabled) for as long as `dialog` runs; a second Begin ends
    // the first.
    void Begin(CWindow* dialog, CWindow* parent);
    void End();
    bool IsActive() const { return m_active; }

private:
    HWND m_parent = nullptr;
    HWND m_dialog = nullptr;
    bool m_reenable = false;
    bool m_active = false;
};

} // namespace Ostra
