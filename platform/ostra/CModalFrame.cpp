#include "ostra/CModalFrame.h"

#include <dlfcn.h>

#include "ostra/internal/DisplayServer.h"
#include "ostra/internal/Native.h"

namespace Ostra {

namespace {

// Whether a window manager that hands the activation out manages the screen. Without one the
// display server gives the keyboard back itself (to the window under the pointer) when a window
// goes, and a window the program activated would keep it from a window shown after. The
// toolkit's headers are not part of the build: its calls are looked up at run time.
bool managerHandsOutActivation()
{
    using DefaultScreen = void* (*)();
    using InternAtom = void* (*)(const char*);
    using SupportsHint = int (*)(void*, void*);
    static const auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    static const auto intern = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "gdk_atom_intern_static_string"));
    static const auto supports = reinterpret_cast<SupportsHint>(dlsym(RTLD_DEFAULT, "gdk_x11_screen_supports_net_wm_hint"));
    void* screen = defaultScreen ? defaultScreen() : nullptr;
    return screen && intern && supports && supports(screen, intern("_NET_ACTIVE_WINDOW"));
}

// xfwm4 gives the activation to the main window once a dialog has gone, and refuses the
// program's own request to activate another (Raise): the request a pager makes is honoured.
void activateWindow(wxWindow* window)
{
    window->Raise();
    AskManagerToActivate(window->GetHandle());
}

// The window to give the keyboard back to once `modal` has gone: `had` (the window that had it
// when `modal` came up) when it is still shown, else the modal window's owner; none when another
// shown window of the program has the activation by now. A window manager need not give it back
// itself: openbox activates nothing when the dialog goes right after another window of the
// program (a question, then a progress window, both from the dialog's OK), and both managers
// activate the modal window's owner (the main window under a sheet that opened a chooser).
wxWindow* keyboardReturnsTo(wxWindow* modal, wxWindow* had)
{
    wxWindow* owner = modal ? modal->GetParent() : nullptr;
    owner = owner ? wxGetTopLevelParent(owner) : nullptr;
    had = had ? wxGetTopLevelParent(had) : nullptr;
    wxWindow* target = had && had != modal && had->IsShown() && !had->IsBeingDeleted() ? had : owner;
    if (target == nullptr || !target->IsShown()) return nullptr;
    wxWindow* active = wxGetActiveWindow();
    active = active ? wxGetTopLevelParent(active) : nullptr;
    // The owner of the modal window, and a window the target stands over (the main window under a
    // sheet), are where the manager puts the activation when the modal window goes: the target
    // takes it back from them.
    bool handedOn = active == nullptr || active == modal || active == target || active == owner || !active->IsShown();
    for (wxWindow* w = target->GetParent(); w && !handedOn; w = w->GetParent()) handedOn = w == active;
    return handedOn ? target : nullptr;
}

} // namespace

CKeyboardReturn::CKeyboardReturn()
{
    // The window the manager made active, as its activation events told: a modal window built
    // but not shown yet may already hold the toolkit's idea of the focus.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top && top->IsShown() && top->IsActive()) m_had = top;
}

void CKeyboardReturn::GiveBack(wxWindow* modal)
{
    if (!managerHandsOutActivation()) return;
    if (wxWindow* target = keyboardReturnsTo(modal, m_had.get())) activateWindow(target);
}

int CModalFrame::RunModal()
{
    CModalLoopState loop;
    m_loop = &loop;
    if (m_modal && Native(this)) {
        CKeyboardReturn keyboard;
        RunModalLoop(this, loop);
        keyboard.GiveBack(Native(this));
    }
    m_loop = nullptr;
    m_modal = false;
    const int result = m_result;
    // The keyboard went back above, to the window that had it: the owner a modeless window gives
    // it to when it goes may be another (the main window under a sheet that opened a chooser).
    if (GetSafeHwnd()) CFrameWindow::DestroyWindow();
    FinishModalLoop(loop);
    return result;
}

bool CModalFrame::DestroyWindow()
{
    if (m_loop && m_loop->running && GetSafeHwnd()) {
        if (m_modal) EndDialog(-1);
        return true;
    }
    // A modeless window that goes with the keyboard gives it to its owner, as a modal one does.
    // Whether it has the keyboard is asked of its activation, not of the focus inside it: a dialog
    // left by its Cancel button clicked is hidden before it goes, and with the button the focus
    // has left it, while the manager has not yet moved the activation on.
    wxWindow* window = Native(this);
    auto* top = window && window->IsTopLevel() ? dynamic_cast<wxTopLevelWindow*>(window) : nullptr;
    wxWindow* active = wxGetActiveWindow();
    const bool hasKeyboard = top && (top->IsActive() || (active && wxGetTopLevelParent(active) == window));
    wxWindow* owner = hasKeyboard && managerHandsOutActivation() ? window->GetParent() : nullptr;
    owner = owner ? wxGetTopLevelParent(owner) : nullptr;
    const bool destroyed = CFrameWindow::DestroyWindow();
    if (owner && owner->IsShown() && !owner->IsBeingDeleted()) activateWindow(owner);
    return destroyed;
}

HWND CModalFrame::UnsubclassWindow()
{
    // The window goes with its owner while the modal loop runs: the loop ends.
    if (m_loop && m_loop->running) {
        if (m_modal) EndDialog(-1);
        LeaveOwnerInModalLoop(this, *m_loop);
    }
    return CFrameWindow::UnsubclassWindow();
}

} // namespace Ostra
