// Key codes between wx and the Windows vocabulary, and the pre-translation walk of key messages.
#include "ostra/CFrameWindow.h"
#include "ostra/CWinApp.h"
#include "ostra/CWindow.h"
#include "ostra/internal/KeyState.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {

// Translates key codes both ways and offers each key press to the windows and the application
// before normal handling. One table serves both directions for keys outside the letter, digit,
// function key and numpad digit ranges. Both lookups take the first match, so where several wx
// codes share a virtual key, the row order decides the way back: VK_RETURN gives WXK_RETURN, not
// WXK_NUMPAD_ENTER. PreTranslateKey builds a message from the translated key and stops at the
// first taker.
const std::pair<int, UINT> keyTable[] = {
    {WXK_BACK, VK_BACK}, {WXK_TAB, VK_TAB}, {WXK_RETURN, VK_RETURN}, {WXK_ESCAPE, VK_ESCAPE},
    {WXK_SPACE, VK_SPACE}, {WXK_DELETE, VK_DELETE}, {WXK_SHIFT, VK_SHIFT}, {WXK_ALT, VK_MENU},
    {WXK_CONTROL, VK_CONTROL}, {WXK_RAW_CONTROL, VK_CONTROL}, {WXK_PAUSE, VK_PAUSE}, {WXK_CAPITAL, VK_CAPITAL},
    {WXK_END, VK_END}, {WXK_HOME, VK_HOME}, {WXK_LEFT, VK_LEFT}, {WXK_UP, VK_UP}, {WXK_RIGHT, VK_RIGHT},
    {WXK_DOWN, VK_DOWN}, {WXK_INSERT, VK_INSERT}, {WXK_PAGEUP, VK_PRIOR}, {WXK_PAGEDOWN, VK_NEXT},
    {WXK_HELP, VK_HELP}, {WXK_MENU, VK_APPS}, {WXK_WINDOWS_MENU, VK_APPS}, {WXK_NUMLOCK, VK_NUMLOCK},
    {WXK_SCROLL, VK_SCROLL}, {WXK_MULTIPLY, VK_MULTIPLY}, {WXK_ADD, VK_ADD}, {WXK_SUBTRACT, VK_SUBTRACT},
    {WXK_DECIMAL, VK_DECIMAL}, {WXK_DIVIDE, VK_DIVIDE}, {WXK_NUMPAD_MULTIPLY, VK_MULTIPLY},
    {WXK_NUMPAD_ADD, VK_ADD}, {WXK_NUMPAD_SUBTRACT, VK_SUBTRACT}, {WXK_NUMPAD_DECIMAL, VK_DECIMAL},
    {WXK_NUMPAD_DIVIDE, VK_DIVIDE}, {WXK_NUMPAD_ENTER, VK_RETURN}, {WXK_NUMPAD_DELETE, VK_DELETE},
    {WXK_NUMPAD_INSERT, VK_INSERT}, {WXK_NUMPAD_HOME, VK_HOME}, {WXK_NUMPAD_END, VK_END},
    {WXK_NUMPAD_LEFT, VK_LEFT}, {WXK_NUMPAD_RIGHT, VK_RIGHT}, {WXK_NUMPAD_UP, VK_UP},
    {WXK_NUMPAD_DOWN, VK_DOWN}, {WXK_NUMPAD_PAGEUP, VK_PRIOR}, {WXK_NUMPAD_PAGEDOWN, VK_NEXT},
    {WXK_NUMPAD_SPACE, VK_SPACE}, {WXK_NUMPAD_TAB, VK_TAB}, {WXK_SNAPSHOT, VK_SNAPSHOT},
    {WXK_WINDOWS_LEFT, VK_LWIN}, {WXK_WINDOWS_RIGHT, VK_RWIN},
    {'+', VK_OEM_PLUS}, {'=', VK_OEM_PLUS}, {'-', VK_OEM_MINUS}, {',', VK_OEM_COMMA}, {'.', VK_OEM_PERIOD},
    {';', VK_OEM_1}, {'/', VK_OEM_2}, {'`', VK_OEM_3}, {'[', VK_OEM_4}, {'\\', VK_OEM_5}, {']', VK_OEM_6},
    {'\'', VK_OEM_7},
};

} // namespace

// Gives 0 for a key without a counterpart. Letters come out as capitals whatever their case: 'c'
// (99) becomes 99 - 97 + 65 = 67, which is 'C'.
UINT VirtualKeyFromWx(int keyCode)
{
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) return static_cast<UINT>(keyCode);
    if (keyCode >= 'a' && keyCode <= 'z') return static_cast<UINT>(keyCode - 'a' + 'A');
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24) return VK_F1 + static_cast<UINT>(keyCode - WXK_F1);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) return VK_NUMPAD0 + static_cast<UINT>(keyCode - WXK_NUMPAD0);
    for (const auto& [wx, vk] : keyTable)
        if (wx == keyCode) return vk;
    return 0;
}

// Not a full inverse: '=' becomes VK_OEM_PLUS but comes back as '+', and the mouse buttons are
// known only in this direction. Unknown keys give WXK_NONE.
int WxKeyFromVirtualKey(UINT vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);
    if (vk >= VK_F1 && vk <= VK_F24) return WXK_F1 + static_cast<int>(vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return WXK_NUMPAD0 + static_cast<int>(vk - VK_NUMPAD0);
    if (vk == VK_LBUTTON) return WXK_LBUTTON;
    if (vk == VK_RBUTTON) return WXK_RBUTTON;
    if (vk == VK_MBUTTON) return WXK_MBUTTON;
    for (const auto& [wx, v] : keyTable)
        if (v == vk) return wx;
    return WXK_NONE;
}

// True means the key is used up and the caller should not process it further. Keys that have no
// virtual key are never offered to anyone.
bool PreTranslateKey(wxWindow* target, const wxKeyEvent& e, UINT message)
{
    const UINT vk = VirtualKeyFromWx(e.GetKeyCode());
    if (vk == 0 || target == nullptr) return false;
    // Lives until the function returns, so the handlers called below run with the modifiers of
    // this event.
    CKeyModifierScope modifiers({e.RawControlDown() || e.ControlDown(), e.ShiftDown(), e.AltDown()});
    MSG msg;
    msg.hwnd = ToHandle(target);
    msg.message = message;
    msg.wParam = vk;
    // Repeat count 1 in the low word; the high word, with scan code and flags, stays zero.
    msg.lParam = MAKELPARAM(1, 0);
    const wxPoint p = wxGetMousePosition();
    msg.pt = CPoint(p.x, p.y);
    // From the window the key is addressed to up to its top-level window, then the application.
    for (wxWindow* w = target; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        // A wx window without a wrapper, or whose wrapper has no handle, is passed over and the
        // walk goes on with its parent.
        CWindow* window = LookupWindow(w);
        if (window == nullptr || window->GetSafeHwnd() == nullptr) continue;
        try {
            if (window->PreTranslateMessage(&msg)) return true;
        } catch (const TObj::CException& ex) {
            // A handler that threw counts as having taken the key, so the exception stays here and
            // no other window acts on the same press.
            TObj::Warning(ex);
            return true;
        }
        // The handler may have closed the window the key was meant for.
        if (LookupWindow(w) != window) return true;
    }
    CWinApp* app = GetApp();
    // The application's accelerators work from its modeless windows (a property sheet, a tool
    // window) as from its main window; not while a modal window holds the main window off.
    auto* main = app ? dynamic_cast<CFrameWindow*>(app->GetMainWindow()) : nullptr;
    wxWindow* mainWindow = main ? Native(main) : nullptr;
    wxWindow* top = wxGetTopLevelParent(target);
    auto* dialog = dynamic_cast<wxDialog*>(top);
    // The main window itself is excluded because the walk above has already gone through it. A
    // disabled main window means something modal holds it off; the dialog test also covers a modal
    // dialog that leaves it enabled.
    if (mainWindow && top && top != mainWindow && mainWindow->IsEnabled() && !(dialog && dialog->IsModal())) {
        try {
            if (main->TranslateFrameAccelerator(&msg)) return true;
        } catch (const TObj::CException& ex) {
            TObj::Warning(ex);
            return true;
        }
    }
    // The application comes last, after the windows and the accelerators declined; without one the
    // key goes on to normal handling.
    return app && app->PreTranslateMessage(&msg);
}

} // namespace Ostra
