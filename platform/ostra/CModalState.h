#pragma once
// Holds a window (the main frame) in a modal state while a modeless window (a progress dialog)
// runs a long operation: the held window takes no input until End, and the keyboard then goes
// back to the window that had it at Begin.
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
    // Enables the held window again and gives the keyboard back to the window that had it at
    // Begin, with its top-level window made the active one: disabling took the focus out of the
    // held window, and a window manager gives the activation to whichever window it likes once
    // the dialog goes.
    void End();
    bool IsActive() const { return m_active; }

private:
    HWND m_parent = nullptr;
    HWND m_dialog = nullptr;
    HWND m_focus = nullptr;
    bool m_reenable = false;
    bool m_active = false;
};

} // namespace Ostra
