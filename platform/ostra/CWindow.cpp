/*
 * Turns wxWidgets events into window messages and runs them through CWindow objects that are
 * attached to native windows. An event goes from its binding to DispatchNative, which finds the
 * object in a shared map and calls WindowProc; that tries the message map first and DefWindowProc
 * last, and the answer decides whether the toolkit still does its own work. The map, the list of
 * live windows, the set of bound windows and the capture owner are shared by the process.
 * Destruction has a fixed order: WM_DESTROY down the tree, detaching the objects, destroying the
 * native window, then releasing the objects.
 */
#include "ostra/CWindow.h"

#include <cstring>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include "ostra/CDC.h"
#include "ostra/CFont.h"
#include "ostra/CScrolling.h"
#include "ostra/Controls.h"
#include "ostra/internal/ControlKinds.h"
#include "ostra/internal/DisplayServer.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include "ostra/internal/NativeDraw.h"
#include "ostra/internal/KeyState.h"
#include "teppaobj/CException.h"
#include "ostra/ControlNotifications.h"

namespace Ostra {

namespace {

// Maps a native window to its one attached object. AttachHandle adds the entry and
// UnsubclassWindow removes it, so a failed lookup after a handler has run tells callers that the
// object has let go. The static inside the function is built on first use, which makes it
// independent of the initialisation order of other globals.
std::unordered_map<const wxWindow*, CWindow*>& windowMap()
{
    static std::unordered_map<const wxWindow*, CWindow*> map;
    return map;
}

// Attached objects in the order they were attached, wrappers made by FromHandle included. It
// changes together with windowMap.
std::vector<CWindow*>& liveWindows()
{
    static std::vector<CWindow*> list;
    return list;
}

// The native windows whose events are bound to the framework. The bindings reach whichever
// object the window has at the time, so they are made once per native window.
std::unordered_set<const wxWindow*>& boundWindows()
{
    static std::unordered_set<const wxWindow*> set;
    return set;
}

// The object that holds the mouse, not owned. It is cleared when that object detaches, when the
// toolkit reports the capture lost, and in ReleaseCapture, so that GetCapture does not return an
// object without a window.
CWindow* g_capture = nullptr;

// Posted messages travel as this event to the window's handler.
class CPostedMessageEvent : public wxEvent {
public:
    CPostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : wxEvent(0, Type()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
    wxEvent* Clone() const override { return new CPostedMessageEvent(*this); }
    // The event type is allocated at the first call and kept for the process. Posting and binding
    // must both go through this function, or the posted event would carry a type that nobody
    // listens to.
    static const wxEventTypeTag<CPostedMessageEvent>& Type()
    {
        static const wxEventTypeTag<CPostedMessageEvent> type(wxNewEventType());
        return type;
    }
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// The timer of one window and id; fires WM_TIMER.
class CWindowTimer : public wxTimer {
public:
    // Holds the native window and not the object, so a tick goes to whichever object is attached
    // at that moment. detachTree stops the timers before DestroyWindow destroys the native window,
    // which keeps this pointer from being used afterwards.
    CWindowTimer(wxWindow* w, UINT_PTR id) : m_window(w), m_id(id) {}
    void Notify() override { DispatchNative(m_window, WM_TIMER, m_id, 0); }

private:
    wxWindow* m_window;
    UINT_PTR m_id;
};

UINT mouseFlags(const wxMouseState& m)
{
    UINT flags = 0;
    if (m.LeftIsDown()) flags |= MK_LBUTTON;
    if (m.RightIsDown()) flags |= MK_RBUTTON;
    if (m.MiddleIsDown()) flags |= MK_MBUTTON;
    if (m.ShiftDown()) flags |= MK_SHIFT;
    if (m.ControlDown()) flags |= MK_CONTROL;
    return flags;
}

// Packs both coordinates into 16-bit halves. Negative values survive as their low 16 bits: -1
// travels as 0xffff, so whoever unpacks the point must read each half as a signed short.
LPARAM pointParam(int x, int y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

bool isTextControl(const wxWindow* w) { return dynamic_cast<const wxTextCtrl*>(w) != nullptr; }
bool isComboControl(const wxWindow* w)
{
    return dynamic_cast<const wxComboBox*>(w) != nullptr || dynamic_cast<const wxChoice*>(w) != nullptr;
}

// WM_COMMAND from a child control to its parent window.
void notifyParentOfControl(wxWindow* control, UINT code)
{
    wxWindow* parent = control->GetParent();
    if (parent == nullptr || LookupWindow(parent) == nullptr) return;
    const UINT id = controlId(control);
    DispatchNative(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(ToHandle(control)));
}

// A command event that a child control sent; the parent it belongs to turns it into WM_COMMAND.
void onControlCommand(wxWindow* w, wxCommandEvent& e, UINT code)
{
    auto* source = dynamic_cast<wxWindow*>(e.GetEventObject());
    if (source == nullptr || source == w || source->GetParent() != w) {
        e.Skip();
        return;
    }
    const UINT id = controlId(source);
    // A text change is reported twice, as EN_UPDATE and then as EN_CHANGE. The first handler may
    // destroy the window, so the second message is sent only while an object is still attached.
    if (e.GetEventType() == wxEVT_TEXT) {
        DispatchNative(w, WM_COMMAND, MAKEWPARAM(id, EN_UPDATE), reinterpret_cast<LPARAM>(ToHandle(source)));
        if (LookupWindow(w) == nullptr) return;
    }
    if (!DispatchNative(w, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(ToHandle(source)))) e.Skip();
}

void bindMouse(wxWindow* w, const wxEventTypeTag<wxMouseEvent>& type, UINT message)
{
    w->Bind(type, [w, message](wxMouseEvent& e) {
        UINT m = message;
        // A window whose class takes no double clicks sees a second press instead.
        if (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK) {
            CWindow* window = LookupWindow(w);
            // The double-click messages lie two above their presses, so subtracting 2 gives the
            // press: WM_LBUTTONDBLCLK 0x203 becomes WM_LBUTTONDOWN 0x201, and 0x206 becomes 0x204
            // for the right button.
            if (window && !(window->State().classStyle & CS_DBLCLKS)) m -= 2;
        }
        if (!DispatchNative(w, m, mouseFlags(e), pointParam(e.GetX(), e.GetY()))) e.Skip();
    });
}

// What RegisterWindowClass remembers under a class name and CreateEx applies to a new window. A
// negative background means that the class paints none; otherwise it is an index for GetSysColor.
struct CWindowClass {
    UINT style;
    HCURSOR cursor;
    int background;
};

std::map<std::string, CWindowClass>& windowClasses()
{
    static std::map<std::string, CWindowClass> classes;
    return classes;
}

// Pairs the system colour indices with the toolkit's colours. GetSysColor searches it from the
// front, and an index that is not listed gives 0, which is black.
const std::pair<int, wxSystemColour> systemColours[] = {
    {COLOR_SCROLLBAR, wxSYS_COLOUR_SCROLLBAR}, {COLOR_BACKGROUND, wxSYS_COLOUR_DESKTOP},
    {COLOR_ACTIVECAPTION, wxSYS_COLOUR_ACTIVECAPTION}, {COLOR_INACTIVECAPTION, wxSYS_COLOUR_INACTIVECAPTION},
    {COLOR_MENU, wxSYS_COLOUR_MENU}, {COLOR_WINDOW, wxSYS_COLOUR_WINDOW}, {COLOR_WINDOWFRAME, wxSYS_COLOUR_WINDOWFRAME},
    {COLOR_MENUTEXT, wxSYS_COLOUR_MENUTEXT}, {COLOR_WINDOWTEXT, wxSYS_COLOUR_WINDOWTEXT},
    {COLOR_CAPTIONTEXT, wxSYS_COLOUR_CAPTIONTEXT}, {COLOR_ACTIVEBORDER, wxSYS_COLOUR_ACTIVEBORDER},
    {COLOR_INACTIVEBORDER, wxSYS_COLOUR_INACTIVEBORDER}, {COLOR_APPWORKSPACE, wxSYS_COLOUR_APPWORKSPACE},
    {COLOR_HIGHLIGHT, wxSYS_COLOUR_HIGHLIGHT}, {COLOR_HIGHLIGHTTEXT, wxSYS_COLOUR_HIGHLIGHTTEXT},
    {COLOR_BTNFACE, wxSYS_COLOUR_BTNFACE}, {COLOR_BTNSHADOW, wxSYS_COLOUR_BTNSHADOW},
    {COLOR_GRAYTEXT, wxSYS_COLOUR_GRAYTEXT}, {COLOR_BTNTEXT, wxSYS_COLOUR_BTNTEXT},
    {COLOR_INACTIVECAPTIONTEXT, wxSYS_COLOUR_INACTIVECAPTIONTEXT}, {COLOR_BTNHIGHLIGHT, wxSYS_COLOUR_BTNHIGHLIGHT},
    {COLOR_3DDKSHADOW, wxSYS_COLOUR_3DDKSHADOW}, {COLOR_3DLIGHT, wxSYS_COLOUR_3DLIGHT},
    {COLOR_INFOTEXT, wxSYS_COLOUR_INFOTEXT}, {COLOR_INFOBK, wxSYS_COLOUR_INFOBK}, {COLOR_HOTLIGHT, wxSYS_COLOUR_HOTLIGHT},
    {COLOR_GRADIENTACTIVECAPTION, wxSYS_COLOUR_GRADIENTACTIVECAPTION},
    {COLOR_GRADIENTINACTIVECAPTION, wxSYS_COLOUR_GRADIENTINACTIVECAPTION}, {COLOR_MENUHILIGHT, wxSYS_COLOUR_MENUHILIGHT},
    {COLOR_MENUBAR, wxSYS_COLOUR_MENUBAR},
};

} // namespace

void NotifyControlChanged(wxWindow* control)
{
    if (control != nullptr) notifyParentOfControl(control, OCN_CHANGED);
}

// Without a name the class gets one from the number of classes so far: "Ostra:1" while the table
// is empty. Registering a name again replaces its settings for windows created later. The returned
// pointer is the text of the map's own key, which stays where it is when other classes are added,
// so callers may keep it.
const char* RegisterWindowClass(UINT classStyle, HCURSOR cursor, int backgroundColor, const char* name)
{
    std::string key = name ? name : "Ostra:" + std::to_string(windowClasses().size() + 1);
    auto& classes = windowClasses();
    classes[key] = {classStyle, cursor, backgroundColor};
    return classes.find(key)->first.c_str();
}

// The toolkit may report no resolution; 96 then stands in, so that callers can divide by the
// result or scale with it.
int GetScreenDpi()
{
    const int dpi = wxGetDisplayPPI().x;
    return dpi > 0 ? dpi : 96;
}

// Answers just the two metrics listed here; any other index gives 0. The toolkit returns a value
// of zero or below for a metric it cannot tell, which is why both cases carry a fallback.
int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXVSCROLL: {
        const int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
        return width > 0 ? width : 16;
    }
    case SM_CYCAPTION: {
        // Window managers draw the title bar; without one to ask, a title bar is about two
        // lines of the interface font.
        const int height = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y);
        return height > 0 ? height : 2 * wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPixelSize().y;
    }
    default:
        return 0;
    }
}

COLORREF GetSysColor(int index)
{
    for (const auto& [i, colour] : systemColours) {
        if (i == index) {
            const wxColour c = wxSystemSettings::GetColour(colour);
            return TObj::RGB(c.Red(), c.Green(), c.Blue());
        }
    }
    return 0;
}

CWindow* LookupWindow(const wxWindow* w)
{
    auto it = windowMap().find(w);
    return it == windowMap().end() ? nullptr : it->second;
}

// This is the list itself, not a copy. A handler that creates or destroys a window changes it, so
// a caller that runs handlers while going through it must copy it first and look each window up
// again, as CWinApp::OnIdle does.
const std::vector<CWindow*>& LiveWindows() { return liveWindows(); }

// Native ids end below 0x7fff: 0x7ffe is passed on as it is, while 0x8003 becomes wxID_ANY and the
// toolkit chooses a negative id. The wanted id must then be kept elsewhere for controlId to find
// it.
wxWindowID WxId(UINT id) { return id >= 0x7fff ? wxID_ANY : static_cast<wxWindowID>(id); }

// The way back from WxId. An id too high for the toolkit comes from the attached object first,
// then from the number behind the prefix in the native window's name, which also works for a
// control without an object. A negative native id with neither of them gives 0xffff, meaning no
// id.
UINT controlId(const wxWindow* w)
{
    if (CWindow* window = LookupWindow(w); window && window->State().highId) return window->State().highId;
    if (w->GetId() < 0) {
        unsigned long high = 0;
        const wxString name = w->GetName();
        if (name.StartsWith(HighIdNamePrefix) && name.Mid(std::strlen(HighIdNamePrefix)).ToULong(&high)) return static_cast<UINT>(high);
    }
    return w->GetId() < 0 ? 0xffff : static_cast<UINT>(w->GetId());
}

// Of the border styles the sunken edges win over WS_BORDER. The case without a border is stated
// outright, because the toolkit would otherwise choose a border of its own.
long WxStyleFromWindowStyle(DWORD style, DWORD exStyle)
{
    long wx = wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE;
    if (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) wx |= wxBORDER_THEME;
    else if (style & WS_BORDER) wx |= wxBORDER_SIMPLE;
    else wx |= wxBORDER_NONE;
    if (style & WS_VSCROLL) wx |= wxVSCROLL;
    if (style & WS_HSCROLL) wx |= wxHSCROLL;
    if (style & WS_TABSTOP) wx |= wxTAB_TRAVERSAL;
    return wx;
}

// Runs one native event as a message and returns whether the window dealt with it; callers skip
// the event on false, which lets the toolkit do its default work. The call is put on the window's
// stack so that DefWindowProc can recognise it and set defaultRequested. That default work
// therefore starts after the handler has returned, not inside Default().
bool DispatchNative(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWindow* window = LookupWindow(w);
    if (window == nullptr) return false;
    CNativeCall call{window, message, wParam, lParam, false};
    auto& calls = window->State().calls;
    calls.push_back(&call);
    LRESULT r = 0;
    try {
        r = window->WindowProc(message, wParam, lParam);
    } catch (const TObj::CException& ex) {
        // An exception that reaches the message loop is shown once, where it would be lost.
        if (LookupWindow(w) == window) {
            auto& c = window->State().calls;
            c.erase(std::remove(c.begin(), c.end(), &call), c.end());
        }
        TObj::Warning(ex);
        return true;
    }
    // The handler may have destroyed the window and deleted its object. The stack is touched only
    // if the map still leads from the native window to the same object. The entry is removed by
    // address and not simply popped, so only this call's own entry goes.
    if (LookupWindow(w) == window) {
        auto& c = window->State().calls;
        c.erase(std::remove(c.begin(), c.end(), &call), c.end());
    }
    if (result) *result = r;
    return !call.defaultRequested;
}

void NativeWindowDestroyed(wxWindow* w)
{
    if (CWindow* window = LookupWindow(w)) window->OnNativeDestroyed();
}

// The bindings capture the native window and look up the object at each event. Input events are
// skipped only when DispatchNative returns false. Size, move, show, focus, enter and leave are
// skipped in any case, because the toolkit needs them for its own bookkeeping whatever the handler
// answered.
void BindNativeEvents(wxWindow* w)
{
    w->Bind(wxEVT_PAINT, [w](wxPaintEvent& e) {
        if (!DispatchNative(w, WM_PAINT, 0, 0)) e.Skip();
    });
    // The device context lives on this stack frame and its address travels in wParam, where
    // MapDetail::CallDC reads it. A handler must not keep it beyond the message.
    w->Bind(wxEVT_ERASE_BACKGROUND, [w](wxEraseEvent& e) {
        CDC dc;
        AttachDC(dc, e.GetDC());
        if (!DispatchNative(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0)) e.Skip();
    });
    bindMouse(w, wxEVT_MOTION, WM_MOUSEMOVE);
    bindMouse(w, wxEVT_LEFT_DOWN, WM_LBUTTONDOWN);
    bindMouse(w, wxEVT_LEFT_UP, WM_LBUTTONUP);
    bindMouse(w, wxEVT_LEFT_DCLICK, WM_LBUTTONDBLCLK);
    w->Bind(wxEVT_RIGHT_DOWN, [w](wxMouseEvent& e) {
        if (!DispatchNative(w, WM_RBUTTONDOWN, mouseFlags(e), pointParam(e.GetX(), e.GetY()))) {
            e.Skip();
            return;
        }
        // The toolkit asks for the context menu only after a press that the window let through;
        // a window that handled the press itself (selecting the node under the mouse) still gets
        // the menu of its right button, as a release of the button brings it elsewhere.
        if (LookupWindow(w)) w->WXSendContextMenuEvent(w->ClientToScreen(e.GetPosition()));
    });
    bindMouse(w, wxEVT_RIGHT_UP, WM_RBUTTONUP);
    bindMouse(w, wxEVT_RIGHT_DCLICK, WM_RBUTTONDBLCLK);
    bindMouse(w, wxEVT_MIDDLE_DOWN, WM_MBUTTONDOWN);
    bindMouse(w, wxEVT_MIDDLE_UP, WM_MBUTTONUP);
    bindMouse(w, wxEVT_MIDDLE_DCLICK, WM_MBUTTONDBLCLK);
    w->Bind(wxEVT_MOUSEWHEEL, [w](wxMouseEvent& e) {
        // Scales the rotation to units of WHEEL_DELTA, 120 for a notch. A device that reports a
        // rotation of -1 with a delta of 1 gives -120, stored in the high word as 0xff88. A wheel
        // delta of 0 gives 0 instead of a division by zero.
        const int delta = e.GetWheelDelta() ? e.GetWheelRotation() * WHEEL_DELTA / e.GetWheelDelta() : 0;
        // Wheel messages carry screen coordinates, unlike the other mouse messages, which carry
        // client coordinates.
        const wxPoint screen = w->ClientToScreen(e.GetPosition());
        if (!DispatchNative(w, WM_MOUSEWHEEL, MAKEWPARAM(mouseFlags(e), static_cast<unsigned>(delta)),
                pointParam(screen.x, screen.y)))
            e.Skip();
    });
    w->Bind(wxEVT_ENTER_WINDOW, [w](wxMouseEvent& e) {
        // The cursor question of WM_SETCURSOR; the default shows the window's own cursor.
        DispatchNative(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(ToHandle(w)), MAKELPARAM(1, WM_MOUSEMOVE));
        e.Skip();
    });
    w->Bind(wxEVT_LEAVE_WINDOW, [w](wxMouseEvent& e) {
        DispatchNative(w, WM_MOUSELEAVE, 0, 0);
        e.Skip();
    });
    w->Bind(wxEVT_KEY_DOWN, [w](wxKeyEvent& e) {
        // The scope object lives until the lambda ends, so the modifiers taken from this event
        // hold for as long as the handlers run. Key up and character events do the same.
        CKeyModifierScope modifiers({e.ControlDown(), e.ShiftDown(), e.AltDown()});
        const UINT vk = VirtualKeyFromWx(e.GetKeyCode());
        const UINT message = e.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN;
        // A key without a virtual key code is not dispatched at all; it is skipped and stays with
        // the toolkit.
        if (vk == 0 || !DispatchNative(w, message, vk, MAKELPARAM(1, 0))) e.Skip();
    });
    w->Bind(wxEVT_KEY_UP, [w](wxKeyEvent& e) {
        CKeyModifierScope modifiers({e.ControlDown(), e.ShiftDown(), e.AltDown()});
        const UINT vk = VirtualKeyFromWx(e.GetKeyCode());
        if (vk == 0 || !DispatchNative(w, WM_KEYUP, vk, MAKELPARAM(1, 0))) e.Skip();
    });
    w->Bind(wxEVT_CHAR, [w](wxKeyEvent& e) {
        CKeyModifierScope modifiers({e.ControlDown(), e.ShiftDown(), e.AltDown()});
        const wxChar ch = e.GetUnicodeKey();
        if (ch == WXK_NONE || !DispatchNative(w, WM_CHAR, static_cast<WPARAM>(ch), MAKELPARAM(1, 0))) e.Skip();
    });
    w->Bind(wxEVT_SIZE, [w](wxSizeEvent& e) {
        // The message carries the size of the client area, so the event's own size, which is that
        // of the whole window, is not used.
        const wxSize size = w->GetClientSize();
        UINT kind = SIZE_RESTORED;
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w)) {
            if (tlw->IsIconized()) kind = SIZE_MINIMIZED;
            else if (tlw->IsMaximized()) kind = SIZE_MAXIMIZED;
        }
        DispatchNative(w, WM_SIZE, kind, MAKELPARAM(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y)));
        e.Skip();
    });
    w->Bind(wxEVT_MOVE, [w](wxMoveEvent& e) {
        const wxPoint p = w->GetPosition();
        DispatchNative(w, WM_MOVE, 0, pointParam(p.x, p.y));
        e.Skip();
    });
    w->Bind(wxEVT_SHOW, [w](wxShowEvent& e) {
        if (e.GetEventObject() == w) DispatchNative(w, WM_SHOWWINDOW, e.IsShown() ? 1 : 0, 0);
        e.Skip();
    });
    w->Bind(wxEVT_SET_FOCUS, [w](wxFocusEvent& e) {
        DispatchNative(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(ToHandle(e.GetWindow())), 0);
        // The WM_SETFOCUS handler may have detached or destroyed the window; its parent is told
        // only while an object is still attached. Losing the focus is handled in the same way.
        if (LookupWindow(w)) {
            if (isTextControl(w)) notifyParentOfControl(w, EN_SETFOCUS);
            else if (isComboControl(w)) notifyParentOfControl(w, CBN_SETFOCUS);
        }
        e.Skip();
    });
    w->Bind(wxEVT_KILL_FOCUS, [w](wxFocusEvent& e) {
        DispatchNative(w, WM_KILLFOCUS, reinterpret_cast<WPARAM>(ToHandle(e.GetWindow())), 0);
        if (LookupWindow(w)) {
            if (isTextControl(w)) notifyParentOfControl(w, EN_KILLFOCUS);
            else if (isComboControl(w)) notifyParentOfControl(w, CBN_KILLFOCUS);
        }
        e.Skip();
    });
    w->Bind(wxEVT_CONTEXT_MENU, [w](wxContextMenuEvent& e) {
        wxPoint p = e.GetPosition();
        if (p == wxDefaultPosition) p = wxPoint(-1, -1);
        if (!DispatchNative(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ToHandle(w)), pointParam(p.x, p.y))) e.Skip();
    });
    w->Bind(wxEVT_MOUSE_CAPTURE_LOST, [w](wxMouseCaptureLostEvent&) {
        // The owner is cleared before the message goes out, so a handler that asks GetCapture
        // already finds that nobody has the mouse. The event is not skipped, since the toolkit
        // treats a lost capture that nobody handles as an error.
        if (g_capture && Native(g_capture) == w) g_capture = nullptr;
        DispatchNative(w, WM_CAPTURECHANGED, 0, 0);
    });
    auto scroll = [w](wxScrollWinEvent& e) {
        // The types bound below are the ones tested here, so SB_ENDSCROLL remains only as the
        // starting value. A thumb release becomes SB_THUMBPOSITION, while dragging sends
        // SB_THUMBTRACK.
        UINT code = SB_ENDSCROLL;
        const wxEventType t = e.GetEventType();
        if (t == wxEVT_SCROLLWIN_LINEUP) code = SB_LINEUP;
        else if (t == wxEVT_SCROLLWIN_LINEDOWN) code = SB_LINEDOWN;
        else if (t == wxEVT_SCROLLWIN_PAGEUP) code = SB_PAGEUP;
        else if (t == wxEVT_SCROLLWIN_PAGEDOWN) code = SB_PAGEDOWN;
        else if (t == wxEVT_SCROLLWIN_THUMBTRACK) code = SB_THUMBTRACK;
        else if (t == wxEVT_SCROLLWIN_THUMBRELEASE) code = SB_THUMBPOSITION;
        else if (t == wxEVT_SCROLLWIN_TOP) code = SB_TOP;
        else if (t == wxEVT_SCROLLWIN_BOTTOM) code = SB_BOTTOM;
        const UINT message = e.GetOrientation() == wxHORIZONTAL ? WM_HSCROLL : WM_VSCROLL;
        if (!DispatchNative(w, message, MAKEWPARAM(code, static_cast<unsigned>(e.GetPosition())), 0)) e.Skip();
    };
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
             wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
             wxEVT_SCROLLWIN_THUMBRELEASE})
        w->Bind(type, scroll);
    w->Bind(CPostedMessageEvent::Type(), [w](CPostedMessageEvent& posted) {
        DispatchNative(w, posted.m_message, posted.m_wParam, posted.m_lParam);
    });
    // Child controls report to their parent as WM_COMMAND.
    w->Bind(wxEVT_BUTTON, [w](wxCommandEvent& e) { onControlCommand(w, e, BN_CLICKED); });
    w->Bind(wxEVT_CHECKBOX, [w](wxCommandEvent& e) { onControlCommand(w, e, BN_CLICKED); });
    w->Bind(wxEVT_RADIOBUTTON, [w](wxCommandEvent& e) {
        // A click that IsClickOnChosenRadio picks out sends no message, and as it is not skipped
        // either, it goes no further up.
        if (!IsClickOnChosenRadio(e.GetEventObject())) onControlCommand(w, e, BN_CLICKED);
    });
    w->Bind(wxEVT_TEXT, [w](wxCommandEvent& e) { onControlCommand(w, e, EN_CHANGE); });
    w->Bind(wxEVT_COMBOBOX, [w](wxCommandEvent& e) { onControlCommand(w, e, CBN_SELCHANGE); });
    w->Bind(wxEVT_CHOICE, [w](wxCommandEvent& e) { onControlCommand(w, e, CBN_SELCHANGE); });
    w->Bind(wxEVT_LISTBOX, [w](wxCommandEvent& e) { onControlCommand(w, e, LBN_SELCHANGE); });
    w->Bind(wxEVT_LISTBOX_DCLICK, [w](wxCommandEvent& e) { onControlCommand(w, e, LBN_DBLCLK); });
    // A changed check mark gives two messages: CLBN_CHKCHANGE, then OCN_CHANGED through
    // NotifyControlChanged. The source is read before the first one, and the second is sent only
    // by the direct parent and only while that still has its object.
    w->Bind(wxEVT_CHECKLISTBOX, [w](wxCommandEvent& e) {
        auto* source = dynamic_cast<wxWindow*>(e.GetEventObject());
        onControlCommand(w, e, CLBN_CHKCHANGE);
        if (source != nullptr && source != w && source->GetParent() == w && LookupWindow(w) != nullptr)
            NotifyControlChanged(source);
    });
    // Menu commands (the frame's menu bar, popup menus shown by the window) and toolbar buttons.
    w->Bind(wxEVT_MENU, [w](wxCommandEvent& e) {
        wxObject* source = e.GetEventObject();
        auto* tool = dynamic_cast<wxWindow*>(source);
        // Accepts commands from a menu, from a direct child such as a toolbar, or without a
        // source. Others are skipped so that they climb to the window they belong to. Command
        // messages sent from here have an lParam of 0, by which OnCommand and OnWndMsg tell them
        // from control notifications.
        if (source != nullptr && dynamic_cast<wxMenu*>(source) == nullptr && !(tool && tool->GetParent() == w)) {
            e.Skip();
            return;
        }
        const UINT command = CommandFromWxMenuId(e.GetId());
        if (!DispatchNative(w, WM_COMMAND, MAKEWPARAM(command, 0), 0)) e.Skip();
    });
    w->Bind(wxEVT_DESTROY, [w](wxWindowDestroyEvent& e) {
        // Destroy events climb from children to their parents, so the event's object must be
        // compared. The window also leaves the bound set: a later native window may get the same
        // address and would otherwise receive no bindings.
        if (e.GetEventObject() == w) {
            NativeWindowDestroyed(w);
            boundWindows().erase(w);
        }
        e.Skip();
    });
}

namespace MapDetail {
CWindow* WindowFromHandle(WPARAM handle) { return CWindow::FromHandle(reinterpret_cast<HWND>(handle)); }
CDC* CallDC(const CMessageCall& call) { return reinterpret_cast<CDC*>(call.wParam); }
} // namespace MapDetail

BEGIN_MESSAGE_MAP(CWindow, CCmdTarget)
END_MESSAGE_MAP()

CWindow::CWindow() : m_state(std::make_unique<CWindowState>()) {}

// By now the derived part of the object is gone, so virtual calls made from here reach CWindow's
// own versions. A derived class that needs its WM_DESTROY handler or its PostNcDestroy must
// destroy the window before this destructor runs.
CWindow::~CWindow()
{
    if (m_hWnd == nullptr) return;
    if (!m_state->destroying) {
        CWindow::DestroyWindow();
        return;
    }
    // Deleted by a WM_DESTROY handler while its window goes with a parent: the object lets go
    // now, the native window goes with the parent's.
    std::vector<CWindow*> gone;
    detachTree(gone);
    // detachTree puts this object last. It is taken off the list because it is being deleted
    // already; only its descendants are left to release.
    gone.pop_back();
    finishDestroy(gone);
}

// Joins object and native window one to one; neither may have a partner yet. `permanent` says who
// ends the object: a permanent one gets PostNcDestroy, while a passing wrapper is deleted by
// finishDestroy.
void CWindow::AttachHandle(HWND hwnd, bool permanent)
{
    TOBJ_PRESUME(m_hWnd == nullptr && hwnd != nullptr);
    wxWindow* w = ToWx(hwnd);
    TOBJ_PRESUME(windowMap().count(w) == 0);
    m_hWnd = hwnd;
    m_state->permanent = permanent;
    windowMap()[w] = this;
    liveWindows().push_back(this);
    // The set remembers native windows across a change of object. Binding again after
    // UnsubclassWindow and a new attachment would deliver every event twice.
    if (boundWindows().insert(w).second) BindNativeEvents(w);
}

// The path for a native window that the toolkit destroys without DestroyWindow. When DestroyWindow
// did the work, the object has detached before the native window goes and the lookup finds
// nothing. The state is tested again after each message, because a handler may have finished or
// started the destruction itself.
void CWindow::OnNativeDestroyed()
{
    if (m_hWnd == nullptr || m_state->destroying) return;
    notifyParent(WM_DESTROY);
    if (m_hWnd == nullptr || m_state->destroying) return;
    sendDestroyToTree();
    if (m_hWnd == nullptr) return;
    std::vector<CWindow*> gone;
    detachTree(gone);
    finishDestroy(gone);
}

void CWindow::sendDestroyToTree()
{
    // Parent first, then the children, all while every native window is still there. A handler
    // may destroy or make children meanwhile: the children are looked at afresh each turn.
    m_state->destroying = true;
    WindowProc(WM_DESTROY, 0, 0);
    for (;;) {
        wxWindow* w = ToWx(m_hWnd);
        if (w == nullptr) return;
        CWindow* next = nullptr;
        // Looks for the first child whose object has not had WM_DESTROY yet. The destroying flag
        // marks those that are done, so the search moves on by one child each turn and ends when
        // none is left. Children without an object are passed over.
        for (wxWindow* child : w->GetChildren()) {
            CWindow* c = LookupWindow(child);
            if (c && !c->m_state->destroying) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return;
        next->sendDestroyToTree();
    }
}

// Cuts the objects of the tree loose and lists them in `gone`, children before their parent and
// this object last. It needs an attached window. After it, native events find no object, timers
// are stopped and the capture is free, so the native windows can go without calling back into the
// objects.
void CWindow::detachTree(std::vector<CWindow*>& gone)
{
    wxWindow* w = ToWx(m_hWnd);
    // A copy: an object may move its window out of the tree as it lets go of it.
    const wxWindowList children = w->GetChildren();
    for (wxWindow* child : children)
        if (CWindow* c = LookupWindow(child)) c->detachTree(gone);
    for (auto& [id, timer] : m_state->timers) timer->Stop();
    m_state->timers.clear();
    if (g_capture == this) {
        g_capture = nullptr;
        if (w->HasCapture()) w->ReleaseMouse();
    }
    // The entry in the map goes here, which is why the native pointer was fetched at the start.
    // NoteWindowDestroyed follows, and ends the program if this was the main window.
    UnsubclassWindow();
    m_state->destroying = false;
    NoteWindowDestroyed(this);
    gone.push_back(this);
}

// Nothing may touch the objects in the list after this: wrappers are deleted here, and a permanent
// object may delete itself in PostNcDestroy.
void CWindow::finishDestroy(const std::vector<CWindow*>& gone)
{
    // Children before their parents: a parent deleting itself takes its member windows along.
    for (CWindow* window : gone) {
        if (window->m_state->permanent) window->PostNcDestroy();
        else delete window;
    }
}

// The plain window is a panel and needs a parent; without one the result is null and CreateEx
// fails. Derived classes override this to make another native control. With the paint background
// style the toolkit does not erase the panel, so WM_PAINT has to cover the whole area unless
// CreateEx sets a class background.
HWND CWindow::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    auto* panel = new OstraPanel(parent, WxId(cs.id), wxPoint(cs.x, cs.y), wxSize(cs.cx, cs.cy),
        WxStyleFromWindowStyle(cs.style, cs.exStyle));
    panel->SetLabel(ToWx(text));
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    return ToHandle(panel);
}

bool CWindow::Create(const TObj::CUnicodeString& text, DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    return CreateEx(0, nullptr, text, style, rect, parent, id);
}

// Builds the native window hidden, attaches the object, applies the class and sends WM_CREATE, and
// only then shows it, so that the user does not see a window whose children are still being made.
// The id and styles are stored before CreateNativeWindow, since controlId and notifyParent read
// them from the state.
bool CWindow::CreateEx(DWORD exStyle, const char* className, const TObj::CUnicodeString& text, DWORD style,
    const CRect& rect, CWindow* parent, UINT id)
{
    TOBJ_PRESUME(m_hWnd == nullptr);
    CREATESTRUCT cs;
    cs.hwndParent = parent ? parent->GetSafeHwnd() : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.style = style;
    cs.exStyle = exStyle;
    cs.id = id;
    m_state->style = style;
    m_state->exStyle = exStyle;
    m_state->className = className ? className : "";
    // Keeps an id the toolkit cannot hold: 0x8003 is stored, 100 is not needed here and gives 0,
    // and 0xffff means no id and is not kept either.
    m_state->highId = id >= 0x7fff && id != 0xffff ? id : 0;
    HWND hwnd = CreateNativeWindow(cs, text);
    if (hwnd == nullptr) return false;
    wxWindow* w = ToWx(hwnd);
    if (!(style & WS_VISIBLE)) w->Hide();
    if (style & WS_DISABLED) w->Disable();
    AttachHandle(hwnd, true);
    if (auto it = windowClasses().find(m_state->className); it != windowClasses().end()) {
        m_state->classStyle = it->second.style;
        if (it->second.cursor) SetCursor(it->second.cursor);
        // Top-level windows keep their background. For others the erase style replaces the paint
        // style, as the toolkit fills in the colour only with the former.
        if (it->second.background >= 0 && !w->IsTopLevel()) {
            w->SetBackgroundStyle(wxBG_STYLE_ERASE);
            w->SetBackgroundColour(ToWxColour(GetSysColor(it->second.background)));
        }
    }
    // A WM_CREATE handler refuses the window with -1. The creation structure lies on this stack
    // and is valid only during the message.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return false;
    }
    if (style & WS_VISIBLE) w->Show();
    notifyParent(WM_CREATE);
    return true;
}

// Tells the parent of a creation or destruction, with the event in the low word and the control's
// id in the high word. Top-level windows, windows with WS_EX_NOPARENTNOTIFY and parents without an
// object are left out.
void CWindow::notifyParent(UINT event)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr || w->IsTopLevel() || (m_state->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    CWindow* parent = LookupWindow(w->GetParent());
    // A parent that is itself going is not told about the children that go with it.
    if (parent == nullptr || parent->m_state->destroying) return;
    parent->SendMessage(WM_PARENTNOTIFY, MAKEWPARAM(event, GetDlgCtrlId()), reinterpret_cast<LPARAM>(m_hWnd));
}

// False only when there was no window at the start. A call made while WM_DESTROY is under way
// returns true without a second pass. The parent's and the window's own handlers may destroy the
// window themselves, so the handle is tested after both steps, and the native pointer is saved
// because detachTree clears the handle.
bool CWindow::DestroyWindow()
{
    if (m_hWnd == nullptr) return false;
    if (m_state->destroying) return true;
    notifyParent(WM_DESTROY);
    if (m_hWnd == nullptr || m_state->destroying) return true;
    wxWindow* w = ToWx(m_hWnd);
    sendDestroyToTree();
    if (m_hWnd == nullptr) return true;
    // The objects let go of the whole tree before the native windows go, so that nothing native
    // reaches them any more; the toolkit then destroys the native children with their parent, in
    // the order that composite controls rely on.
    std::vector<CWindow*> gone;
    detachTree(gone);
    // The toolkit deletes a top-level window at its next idle turn and leaves the last one shown
    // on the screen until then: a destroyed window must be gone from the screen at once, also
    // while the program works on without an idle turn.
    if (w->IsTopLevel() && w->IsShown()) {
        w->Hide();
        FlushToDisplayServer();
    }
    w->Destroy();
    finishDestroy(gone);
    return true;
}

// Returns the attached object or makes a wrapper, which also attaches and binds the window's
// events. The wrapper belongs to the framework: it is deleted with the native window, or earlier
// when SubclassWindow puts a permanent object in its place, so callers should neither delete it
// nor keep it for long.
CWindow* CWindow::FromHandle(HWND hwnd)
{
    wxWindow* w = ToWx(hwnd);
    if (w == nullptr) return nullptr;
    if (CWindow* known = LookupWindow(w)) return known;
    auto* wrapper = new CWindow;
    wrapper->AttachHandle(hwnd, false);
    return wrapper;
}

// Never creates a wrapper, so it also answers whether the program has an object of its own for the
// window.
CWindow* CWindow::FromHandlePermanent(HWND hwnd)
{
    CWindow* w = LookupWindow(ToWx(hwnd));
    return w && w->m_state->permanent ? w : nullptr;
}

// True only while an object is attached. A native window that no CWindow has been attached to yet
// gives false.
bool CWindow::IsWindow(HWND hwnd) { return hwnd && LookupWindow(ToWx(hwnd)) != nullptr; }

bool CWindow::SubclassWindow(HWND hwnd)
{
    TOBJ_PRESUME(m_hWnd == nullptr && hwnd != nullptr);
    wxWindow* w = ToWx(hwnd);
    if (CWindow* existing = LookupWindow(w)) {
        if (existing->m_state->permanent) return false;
        // A passing wrapper makes way.
        existing->UnsubclassWindow();
        delete existing;
    }
    AttachHandle(hwnd, true);
    return true;
}

bool CWindow::SubclassDlgItem(UINT id, CWindow* parent)
{
    TOBJ_PRESUME(parent != nullptr);
    wxWindow* p = Native(parent);
    // The toolkit's search covers all levels below the parent, but the search by kept id that
    // follows looks at direct children only.
    wxWindow* w = p && id < 0x7fff ? p->FindWindow(WxId(id)) : nullptr;
    // The toolkit does not hold ids from 0x7fff on; such a control is found by the id it keeps.
    for (wxWindow* child : p && w == nullptr ? p->GetChildren() : wxWindowList())
        if (controlId(child) == id) w = child;
    return w != nullptr && SubclassWindow(ToHandle(w));
}

// Separates the object from the window without destroying either. The event bindings stay in
// place; until another object is attached, DispatchNative returns false for them and the toolkit
// handles the window alone.
HWND CWindow::UnsubclassWindow()
{
    HWND h = m_hWnd;
    if (h == nullptr) return nullptr;
    windowMap().erase(ToWx(h));
    auto& live = liveWindows();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    m_hWnd = nullptr;
    return h;
}

// Runs the handlers at once, without an entry on the call stack. DefWindowProc then does the
// window's own work for the message, instead of handing it back to the toolkit.
LRESULT CWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd == nullptr) return 0;
    return WindowProc(message, wParam, lParam);
}

// The message waits in the native window's event queue, which takes over the event object. Only
// the two numbers are carried: anything lParam points to must still exist when the message
// arrives. The idle wake-up makes a sleeping loop look at the queue.
bool CWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return false;
    w->GetEventHandler()->QueueEvent(new CPostedMessageEvent(message, wParam, lParam));
    wxWakeUpIdle();
    return true;
}

void CWindow::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool deep)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return;
    // Works on a copy, as handlers may add or remove children. A child that has gone meanwhile is
    // only looked up by its address, not used. After the message the same object must still be
    // attached before the call goes deeper; children without an object are passed over together
    // with what lies below them.
    const wxWindowList children = w->GetChildren();
    for (wxWindow* child : children) {
        CWindow* c = LookupWindow(child);
        if (c == nullptr) continue;
        c->SendMessage(message, wParam, lParam);
        if (deep && LookupWindow(child) == c) c->SendMessageToDescendants(message, wParam, lParam, true);
    }
}

// The order of answers is the message map, then the scrolling part of a window that also derives
// from CScrolling, then the default. A handler for a scroll message therefore takes precedence
// over the built-in scrolling.
LRESULT CWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const bool scrollMessage = message == WM_HSCROLL || message == WM_VSCROLL || message == WM_MOUSEWHEEL;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        auto* scrolling = scrollMessage ? dynamic_cast<CScrolling*>(this) : nullptr;
        if (scrolling && scrolling->HandleScrollMessage(message, wParam, lParam)) result = 0;
        else result = DefWindowProc(message, wParam, lParam);
    }
    // The scroll bars depend on the client size and are updated whether or not a handler took
    // WM_SIZE. The handle is tested because the handler may have destroyed the window.
    if (message == WM_SIZE && m_hWnd) {
        if (auto* scrolling = dynamic_cast<CScrolling*>(this)) scrolling->UpdateScrollBars();
    }
    return result;
}

namespace {
std::function<void(UINT)>& handledCommandObserver()
{
    static std::function<void(UINT)> observer;
    return observer;
}
} // namespace

// There is one observer for the process; a new one replaces the last, and an empty function
// switches it off. OnWndMsg calls it after a command without a control was handled, so
// notifications from controls do not reach it.
void SetHandledCommandObserver(std::function<void(UINT command)> observer) { handledCommandObserver() = std::move(observer); }

// False means that nobody handled the message and WindowProc goes on to the defaults. Commands and
// notifications have routes of their own; other messages are looked up in the message map.
bool CWindow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            if (lParam == 0 && handledCommandObserver()) handledCommandObserver()(LOWORD(wParam));
            return true;
        }
        return false;
    }
    if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
    CMessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    if (!DispatchMapMessage(call)) return false;
    *result = call.result;
    return true;
}

LRESULT CWindow::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the newest native call is compared, and in all three values. If they match, the message
    // came from the toolkit, and setting the flag makes DispatchNative report it as not handled. A
    // message the program sends from inside a handler differs as a rule and goes on to the switch
    // below.
    auto& calls = m_state->calls;
    if (!calls.empty() && calls.back()->message == message && calls.back()->wParam == wParam &&
        calls.back()->lParam == lParam) {
        calls.back()->defaultRequested = true;
        return 0;
    }
    // A message sent by the program: the window's own work for the few that have one.
    switch (message) {
    case WM_SETTEXT:
        if (lParam) setNativeText(*reinterpret_cast<const TObj::CUnicodeString*>(lParam));
        return 1;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETCURSOR:
        if (m_state->cursor) Ostra::SetCursor(m_state->cursor);
        return 0;
    default:
        return 0;
    }
}

// Repeats the native call in progress with its original values. A handler that changed its
// arguments does not alter the default work by it. With no native call running there is nothing to
// repeat, and the result is 0.
LRESULT CWindow::Default()
{
    auto& calls = m_state->calls;
    if (calls.empty()) return 0;
    const CNativeCall* c = calls.back();
    return DefWindowProc(c->message, c->wParam, c->lParam);
}

bool CWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Menu commands (0) and accelerators (1) come without a control and are both plain commands.
    // Codes above 0x7fff are negative ones (OCN_CHANGED) cut to the high word.
    const int code = lParam == 0 ? static_cast<int>(CN_COMMAND) : static_cast<int>(static_cast<short>(HIWORD(wParam)));
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// Searches the message maps from the most derived class to the base, so an entry in a derived
// class hides one for the same code and id further down. The id range includes both ends. The
// first matching entry ends the search and counts as handled.
bool CWindow::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) return false;
    for (const CMessageMap* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const CMessageMapEntry* e = map->entries; e->kind != TMapEntryKind::End; e++) {
            if (e->kind != TMapEntryKind::Notify || e->message != header->code) continue;
            const UINT id = static_cast<UINT>(header->idFrom);
            if (id < e->idFirst || id > e->idLast) continue;
            CMessageCall call;
            call.message = WM_NOTIFY;
            call.id = id;
            call.code = static_cast<int>(header->code);
            call.extra = header;
            e->thunk(this, call);
            *result = call.result;
            return true;
        }
    }
    return false;
}

bool CWindow::PreTranslateMessage(MSG*) { return false; }

// A top-level window has no parent here, even if the toolkit keeps an owner for it. The result may
// be a wrapper made by this call.
CWindow* CWindow::GetParent() const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr || w->IsTopLevel() || w->GetParent() == nullptr) return nullptr;
    return FromHandle(ToHandle(w->GetParent()));
}

// Returns the former parent, also when nothing was moved because the new parent is null or has no
// native window.
CWindow* CWindow::SetParent(CWindow* newParent)
{
    wxWindow* w = ToWx(m_hWnd);
    CWindow* old = GetParent();
    if (w && newParent && Native(newParent)) {
        w->Reparent(Native(newParent));
        // The toolkit hides a moved window until its next idle turn; it shows where it is now.
        w->GTKShowFromOnIdle();
    }
    return old;
}

CWindow* CWindow::GetTopLevelParent() const
{
    wxWindow* w = ToWx(m_hWnd);
    return w ? FromHandle(ToHandle(wxGetTopLevelParent(w))) : nullptr;
}

// Searches direct children only and returns the first with this id. SetDlgItemText, GetDlgItemText
// and the button functions rely on it, so controls nested in a panel must be asked for through
// that panel.
CWindow* CWindow::GetDlgItem(UINT id) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return nullptr;
    for (wxWindow* child : w->GetChildren())
        if (controlId(child) == id) return FromHandle(ToHandle(child));
    return nullptr;
}

UINT CWindow::GetDlgCtrlId() const
{
    wxWindow* w = ToWx(m_hWnd);
    return w ? controlId(w) : 0;
}

void CWindow::SetDlgCtrlId(UINT id)
{
    // Both places change together. controlId reads the kept id first, so an old high id left here
    // would hide a new low one.
    m_state->highId = id >= 0x7fff && id != 0xffff ? id : 0;
    if (wxWindow* w = ToWx(m_hWnd)) w->SetId(WxId(id));
}

bool CWindow::IsChild(const CWindow* window) const
{
    return window != this && IsDescendant(this, window);
}

// With `firstChild` the start of the window's child list, otherwise the next sibling; null at the
// end of the list. Calling the first form once and then the second walks through the children.
CWindow* CWindow::GetWindow(bool firstChild) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return nullptr;
    if (firstChild) return w->GetChildren().empty() ? nullptr : FromHandle(ToHandle(w->GetChildren().front()));
    wxWindow* next = w->GetNextSibling();
    return next ? FromHandle(ToHandle(next)) : nullptr;
}

int CWindow::GetChildCount() const
{
    wxWindow* w = ToWx(m_hWnd);
    return w ? static_cast<int>(w->GetChildren().size()) : 0;
}

CWindow* CWindow::GetChildAt(int index) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr || index < 0 || index >= static_cast<int>(w->GetChildren().size())) return nullptr;
    return FromHandle(ToHandle(w->GetChildren()[static_cast<size_t>(index)]));
}

TObj::CUnicodeString CWindow::GetWindowText() const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return {};
    // The order of the tests matters. The toolkit's GTK combo box is also a wxChoice, and text
    // fields and combo boxes are text entries too, so the specific kinds are asked before the
    // general ones. A plain label is the last resort.
    if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return FromWx(text->GetValue());
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) return FromWx(combo->GetValue());
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return FromWx(choice->GetStringSelection());
    if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w)) return FromWx(tlw->GetTitle());
    // Other text entries (the code editor).
    if (auto* entry = dynamic_cast<wxTextEntryBase*>(w)) return FromWx(entry->GetValue());
    return FromWx(w->GetLabel());
}

void CWindow::SetWindowText(const TObj::CUnicodeString& text)
{
    // Goes through WM_SETTEXT so that a window with a handler for it can react to the new text.
    // The message holds the address of the caller's string, valid only until this call returns.
    if (m_hWnd) SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

void CWindow::setNativeText(const TObj::CUnicodeString& text)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
        // The native limit would cut a longer text (even when set afterwards): it applies again
        // only while the text fits.
        if (m_state->textLimit > 0) edit->SetMaxLength(0);
        // Setting the value raises the toolkit's text event, so the parent gets EN_UPDATE and
        // EN_CHANGE for the program's own changes too. With a limit of 10, a text of 8 characters
        // gets the limit back, while one of 12 leaves it off.
        edit->SetValue(ToWx(text));
        if (m_state->textLimit > 0 && text.Length() <= m_state->textLimit)
            edit->SetMaxLength(static_cast<unsigned long>(m_state->textLimit));
    }
    else if (auto* combo = dynamic_cast<wxComboBox*>(w)) combo->SetValue(ToWx(text));
    else if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w)) tlw->SetTitle(ToWx(text));
    else if (dynamic_cast<wxControl*>(w)) w->SetLabel(ToWx(text));
    else {
        w->SetLabel(ToWx(text));
        w->Refresh();
    }
}

TObj::CUnicodeString CWindow::GetDlgItemText(UINT id) const
{
    CWindow* item = GetDlgItem(id);
    return item ? item->GetWindowText() : TObj::CUnicodeString();
}

void CWindow::SetDlgItemText(UINT id, const TObj::CUnicodeString& text)
{
    if (CWindow* item = GetDlgItem(id)) item->SetWindowText(text);
}

// Takes 0, 1 or 2. The third state exists only for a box made with three states; elsewhere 2
// counts as checked like any other value but 0.
void CWindow::CheckDlgButton(UINT id, int check)
{
    CWindow* item = GetDlgItem(id);
    wxWindow* w = Native(item);
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        if (box->Is3State()) box->Set3StateValue(check == 2 ? wxCHK_UNDETERMINED : check ? wxCHK_CHECKED : wxCHK_UNCHECKED);
        else box->SetValue(check != 0);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        radio->SetValue(check != 0);
    } else if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) {
        // A check box that looks like a push button (BS_PUSHLIKE, or "pushcheck" in a template).
        toggle->SetValue(check != 0);
    }
}

int CWindow::IsDlgButtonChecked(UINT id) const
{
    CWindow* item = GetDlgItem(id);
    wxWindow* w = Native(item);
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        if (box->Is3State()) {
            const auto state = box->Get3StateValue();
            return state == wxCHK_UNDETERMINED ? 2 : state == wxCHK_CHECKED ? 1 : 0;
        }
        return box->GetValue() ? 1 : 0;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue() ? 1 : 0;
    if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) return toggle->GetValue() ? 1 : 0;
    return 0;
}

// Starts from the stored style and corrects the bits the native window knows better. Visible and
// disabled describe the window itself, not its ancestors, unlike IsWindowVisible and
// IsWindowEnabled.
DWORD CWindow::GetStyle() const
{
    DWORD style = m_state->style;
    wxWindow* w = ToWx(m_hWnd);
    if (w) {
        style = w->IsShown() ? (style | WS_VISIBLE) : (style & ~static_cast<DWORD>(WS_VISIBLE));
        style = w->IsThisEnabled() ? (style & ~static_cast<DWORD>(WS_DISABLED)) : (style | WS_DISABLED);
        if (!w->IsTopLevel()) style |= WS_CHILD;
    }
    return style;
}

DWORD CWindow::GetExStyle() const { return m_state->exStyle; }

// Only WS_THICKFRAME on a top-level window changes the native window. Other bits are just
// recorded: adding WS_VISIBLE does not show a hidden window, and GetStyle takes that bit off
// again. The result tells whether any bit changed.
bool CWindow::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD old = GetStyle();
    const DWORD now = (old & ~remove) | add;
    m_state->style = now;
    wxWindow* w = ToWx(m_hWnd);
    if (w && ((old ^ now) & WS_THICKFRAME) && w->IsTopLevel()) {
        long s = w->GetWindowStyleFlag();
        w->SetWindowStyleFlag((now & WS_THICKFRAME) ? (s | wxRESIZE_BORDER) : (s & ~static_cast<long>(wxRESIZE_BORDER)));
    }
    return old != now;
}

bool CWindow::ModifyStyleEx(DWORD remove, DWORD add)
{
    const DWORD old = m_state->exStyle;
    m_state->exStyle = (old & ~remove) | add;
    return old != m_state->exStyle;
}

// The name given to CreateEx comes first. That pointer belongs to the object's state, so it must
// not be used after the object is gone.
const char* CWindow::GetClassName() const
{
    if (!m_state->className.empty()) return m_state->className.c_str();
    // Controls of dialog templates answer the class names of the standard controls, so that code
    // can treat them by kind (labels, edits, buttons, lists) without knowing the toolkit.
    const wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return "";
    if (dynamic_cast<const wxStaticText*>(w) || dynamic_cast<const wxStaticLine*>(w) ||
        dynamic_cast<const wxStaticBitmap*>(w))
        return "Static";
    if (dynamic_cast<const wxTextCtrl*>(w)) return "Edit";
    if (dynamic_cast<const wxButton*>(w) || dynamic_cast<const wxCheckBox*>(w) ||
        dynamic_cast<const wxRadioButton*>(w) || dynamic_cast<const wxStaticBox*>(w))
        return "Button";
    if (dynamic_cast<const wxComboBox*>(w) || dynamic_cast<const wxChoice*>(w)) return "ComboBox";
    if (dynamic_cast<const wxListBox*>(w)) return "ListBox";
    return "";
}

// Returns whether the window was shown before, not whether the call succeeded. Minimising and
// maximising apply to top-level windows; another window is simply shown for those commands.
bool CWindow::ShowWindow(int showCommand)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return false;
    const bool wasVisible = w->IsShown();
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(w);
    switch (showCommand) {
    case SW_HIDE:
        w->Hide();
        break;
    case SW_SHOWMAXIMIZED:
        if (tlw) tlw->Maximize(true);
        w->Show();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (tlw) tlw->Iconize(true);
        w->Show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // Both states are undone, so the window ends neither minimised nor maximised.
        if (tlw) {
            if (tlw->IsIconized()) tlw->Iconize(false);
            if (tlw->IsMaximized()) tlw->Maximize(false);
        }
        w->Show();
        break;
    default:
        w->Show();
        break;
    }
    // A window the toolkit moved to another parent waits for an idle turn to show; it shows now.
    if (w->IsShown()) w->GTKShowFromOnIdle();
    return wasVisible;
}

bool CWindow::IsWindowVisible() const
{
    wxWindow* w = ToWx(m_hWnd);
    return w && w->IsShownOnScreen();
}

bool CWindow::EnableWindow(bool enable)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return false;
    // Looks at the window's own flag, so a window that is blocked only by a disabled parent does
    // not count as disabled here. IsWindowEnabled takes the parents into account.
    const bool wasDisabled = !w->IsThisEnabled();
    w->Enable(enable);
    return wasDisabled;
}

bool CWindow::IsWindowEnabled() const
{
    wxWindow* w = ToWx(m_hWnd);
    return w && w->IsEnabled();
}

bool CWindow::IsIconic() const
{
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(ToWx(m_hWnd));
    return tlw && tlw->IsIconized();
}

bool CWindow::IsZoomed() const
{
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(ToWx(m_hWnd));
    return tlw && tlw->IsMaximized();
}

namespace {

// A window the user cannot size keeps its client area's size request, which the toolkit holds
// above a smaller outer size: such a window (a dialog folding a part away) is sized through its
// client area, or it would never shrink on screen.
void placeWindow(wxWindow* w, int x, int y, int width, int height)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(w);
    if (top == nullptr || top->HasFlag(wxRESIZE_BORDER)) {
        // The flag makes a coordinate of -1 a real position; the toolkit would otherwise take it
        // as "leave unchanged".
        w->SetSize(x, y, width, height, wxSIZE_ALLOW_MINUS_ONE);
        return;
    }
    // The frame is what the outer size has beyond the client area. With 400 x 300 outside and 390
    // x 270 inside it is 10 x 30, so a wanted outer size of 300 x 200 sets a client area of 290 x
    // 170.
    const wxSize frame = top->GetSize() - top->GetClientSize();
    top->Move(x, y, wxSIZE_ALLOW_MINUS_ONE);
    top->SetClientSize(std::max(0, width - frame.x), std::max(0, height - frame.y));
}

} // namespace

void CWindow::MoveWindow(const CRect& rect, bool repaint)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return;
    // A layout squeezed below nothing (a pane smaller than its docked strip) gives no size at all.
    placeWindow(w, rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    if (repaint) w->Refresh();
}

void CWindow::BringWindowToTop()
{
    if (wxWindow* w = ToWx(m_hWnd)) w->Raise();
}

void CWindow::CenterWindow()
{
    if (auto* w = dynamic_cast<wxTopLevelWindow*>(ToWx(m_hWnd))) CentreOnOwner(w);
}

// Order, place and visibility are changed in that sequence, so a window being shown appears where
// it belongs. A null `insertAfter` or one with another parent leaves the order alone.
bool CWindow::SetWindowPos(const CWindow* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return false;
    // The z-order of siblings is their tab order: placed right behind `insertAfter`.
    wxWindow* after = Native(insertAfter);
    if (!(flags & SWP_NOZORDER) && after && after != w && after->GetParent() == w->GetParent()) w->MoveAfterInTabOrder(after);
    const wxPoint pos = w->GetPosition();
    const wxSize size = w->GetSize();
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        // The toolkit sets position and size in one step; whichever part the flags exclude is
        // filled with its present value.
        placeWindow(w, (flags & SWP_NOMOVE) ? pos.x : x, (flags & SWP_NOMOVE) ? pos.y : y,
            (flags & SWP_NOSIZE) ? size.x : cx, (flags & SWP_NOSIZE) ? size.y : cy);
    }
    if (flags & SWP_SHOWWINDOW) w->Show();
    if (flags & SWP_HIDEWINDOW) w->Hide();
    if (!(flags & SWP_NOREDRAW)) w->Refresh();
    return true;
}

void CWindow::GetWindowRect(CRect* rect) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) {
        *rect = CRect();
        return;
    }
    wxRect r = w->GetScreenRect();
    *rect = FromWx(r);
}

void CWindow::GetClientRect(CRect* rect) const
{
    wxWindow* w = ToWx(m_hWnd);
    const wxSize size = w ? w->GetClientSize() : wxSize(0, 0);
    *rect = CRect(0, 0, size.x, size.y);
}

void CWindow::ClientToScreen(CPoint* point) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return;
    const wxPoint p = w->ClientToScreen(wxPoint(point->x, point->y));
    *point = CPoint(p.x, p.y);
}

void CWindow::ClientToScreen(CRect* rect) const
{
    // The two corners are converted as points, which moves the rectangle and keeps its size.
    // Without a native window the points, and so the rectangle, stay as they are.
    CPoint a = rect->TopLeft(), b = rect->BottomRight();
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = CRect(a, b);
}

void CWindow::ScreenToClient(CPoint* point) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return;
    const wxPoint p = w->ScreenToClient(wxPoint(point->x, point->y));
    *point = CPoint(p.x, p.y);
}

void CWindow::ScreenToClient(CRect* rect) const
{
    CPoint a = rect->TopLeft(), b = rect->BottomRight();
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = CRect(a, b);
}

bool CWindow::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr || placement == nullptr) return false;
    // Hidden is tested first, so a hidden window reports SW_HIDE even when it is minimised or
    // maximised as well.
    placement->showCmd = !w->IsShown() ? SW_HIDE : IsIconic() ? SW_SHOWMINIMIZED : IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // Screen coordinates for a top-level window, coordinates within the parent for any other.
    // GetRectInParent relies on the second form.
    wxRect r = w->IsTopLevel() ? w->GetScreenRect() : w->GetRect();
    if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w); tlw && tlw->IsMaximized()) {
        // The restored rectangle is what a later start shows unmaximised.
        wxPoint p = tlw->GetPosition();
        r = wxRect(p, tlw->GetSize());
    }
    placement->rcNormalPosition = FromWx(r);
    return true;
}

CRect CWindow::GetRectInParent() const
{
    WINDOWPLACEMENT placement{};
    return GetWindowPlacement(&placement) ? CRect(placement.rcNormalPosition) : CRect();
}

bool CWindow::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr || placement == nullptr) return false;
    // The rectangle is set before the show command, so that minimising or maximising starts from
    // the stored place.
    MoveWindow(placement->rcNormalPosition, true);
    ShowWindow(static_cast<int>(placement->showCmd));
    return true;
}

// Climbs from the native window under the point to the nearest one with an object, so an inner
// part of a composite control answers as the control. The climb stops at the top-level window,
// which gets a wrapper if it has no object.
CWindow* CWindow::WindowFromPoint(CPoint screenPoint)
{
    wxWindow* w = wxFindWindowAtPoint(wxPoint(screenPoint.x, screenPoint.y));
    while (w && LookupWindow(w) == nullptr && !w->IsTopLevel()) w = w->GetParent();
    return w ? FromHandle(ToHandle(w)) : nullptr;
}

CWindow* CWindow::SetFocus()
{
    CWindow* old = GetFocus();
    if (wxWindow* w = ToWx(m_hWnd)) w->SetFocus();
    return old;
}

CWindow* CWindow::GetFocus()
{
    wxWindow* w = wxWindow::FindFocus();
    return w ? FromHandle(ToHandle(w)) : nullptr;
}

// Returns the former owner, or null. Capturing again by the same window does nothing, because the
// toolkit counts nested captures and would want a release for each.
CWindow* CWindow::SetCapture()
{
    CWindow* old = g_capture;
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr || old == this) return old;
    if (old && Native(old) && Native(old)->HasCapture()) {
        // The old owner loses its entry before the native release and is then told, with the new
        // owner's handle in lParam. It therefore no longer counts as the owner when its handler
        // runs.
        g_capture = nullptr;
        Native(old)->ReleaseMouse();
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    }
    w->CaptureMouse();
    g_capture = this;
    return old;
}

bool CWindow::ReleaseCapture()
{
    CWindow* old = g_capture;
    if (old == nullptr) return true;
    // Cleared first, so the WM_CAPTURECHANGED handler finds the mouse free. The message is sent
    // even if the native capture had already ended.
    g_capture = nullptr;
    if (wxWindow* w = Native(old); w && w->HasCapture()) w->ReleaseMouse();
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return true;
}

CWindow* CWindow::GetCapture() { return g_capture; }

void CWindow::SetCursor(HCURSOR cursor)
{
    // Stored for the default answer to a WM_SETCURSOR sent by the program as well as set on the
    // native window. Null gives the window back the toolkit's cursor.
    m_state->cursor = cursor;
    if (wxWindow* w = ToWx(m_hWnd)) w->SetCursor(cursor ? *reinterpret_cast<wxCursor*>(cursor) : wxNullCursor);
}

void CWindow::SetFont(const CFont& font)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr || !font.IsValid()) return;
    w->SetFont(font.State().font);
    w->Refresh();
}

// Does nothing for a window created without the scroll style of that direction.
void CWindow::SetScrollBar(int bar, int position, int page, int maximum)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return;
    const int orient = bar == SB_HORZ ? wxHORIZONTAL : wxVERTICAL;
    if (!w->HasFlag(orient == wxHORIZONTAL ? wxHSCROLL : wxVSCROLL)) return;
    w->AlwaysShowScrollbars(w->HasFlag(wxHSCROLL), w->HasFlag(wxVSCROLL));
    // `maximum` is the last position, so the range has one more: maximum 99 and page 10 give a
    // range of 100 and a thumb of 10. The position is then held between 0 and 90, so 95 becomes
    // 90. A maximum of -1 still gives a range of 1, which keeps the limits of the clamps in order.
    const int range = std::max(1, maximum + 1);
    const int thumb = std::clamp(page, 1, range);
    w->SetScrollbar(orient, std::clamp(position, 0, range - thumb), thumb, range);
}

int CWindow::GetScrollPos(int bar) const
{
    wxWindow* w = ToWx(m_hWnd);
    return w ? w->GetScrollPos(bar == SB_HORZ ? wxHORIZONTAL : wxVERTICAL) : 0;
}

UINT_PTR CWindow::SetTimer(UINT_PTR id, UINT elapse)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return 0;
    // An id already in use keeps its timer object and starts again with the new interval. An
    // interval of 0 is raised to 1 millisecond.
    auto& timer = m_state->timers[id];
    if (!timer) timer = std::make_unique<CWindowTimer>(w, id);
    timer->Start(static_cast<int>(std::max(1u, elapse)));
    return id;
}

bool CWindow::KillTimer(UINT_PTR id)
{
    auto it = m_state->timers.find(id);
    if (it == m_state->timers.end()) return false;
    it->second->Stop();
    m_state->timers.erase(it);
    return true;
}

void CWindow::Invalidate(bool erase)
{
    if (wxWindow* w = ToWx(m_hWnd)) w->Refresh(erase);
}

void CWindow::InvalidateRect(const CRect* rect, bool erase)
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return;
    if (rect == nullptr) w->Refresh(erase);
    else {
        const wxRect r = ToWx(*rect);
        w->Refresh(erase, &r);
    }
}

void CWindow::UpdateWindow()
{
    if (wxWindow* w = ToWx(m_hWnd)) w->Update();
}

CRect CWindow::MapDialogRect(const CRect& rect) const
{
    wxWindow* w = ToWx(m_hWnd);
    if (w == nullptr) return rect;
    // Converts the corners from dialog units to pixels. Width and height come from the difference
    // of the converted corners, so neighbouring rectangles that share an edge still share it
    // afterwards.
    const wxPoint a = w->ConvertDialogToPixels(wxPoint(rect.left, rect.top));
    const wxPoint b = w->ConvertDialogToPixels(wxPoint(rect.right, rect.bottom));
    return CRect(a.x, a.y, b.x, b.y);
}

// The base versions of the message handlers. A derived handler calls them to ask for the default
// work; apart from OnCreate they pass through Default(), which ignores the arguments and uses the
// native call in progress. OnCreate accepts the window with 0, since WM_CREATE is sent by CreateEx
// and has no native call behind it.
int CWindow::OnCreate(LPCREATESTRUCT) { return 0; }
void CWindow::OnDestroy() { Default(); }
void CWindow::OnClose() { Default(); }
void CWindow::OnPaint() { Default(); }
BOOL CWindow::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWindow::OnSize(UINT, int, int) { Default(); }
void CWindow::OnMove(int, int) { Default(); }
void CWindow::OnShowWindow(bool, UINT) { Default(); }
void CWindow::OnSetFocus(CWindow*) { Default(); }
void CWindow::OnKillFocus(CWindow*) { Default(); }
void CWindow::OnTimer(UINT_PTR) { Default(); }
void CWindow::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWindow::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWindow::OnChar(UINT, UINT, UINT) { Default(); }
void CWindow::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWindow::OnMouseMove(UINT, CPoint) { Default(); }
void CWindow::OnLButtonDown(UINT, CPoint) { Default(); }
void CWindow::OnLButtonUp(UINT, CPoint) { Default(); }
void CWindow::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWindow::OnRButtonDown(UINT, CPoint) { Default(); }
void CWindow::OnRButtonUp(UINT, CPoint) { Default(); }
void CWindow::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWindow::OnMButtonDown(UINT, CPoint) { Default(); }
void CWindow::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWindow::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWindow::OnContextMenu(CWindow*, CPoint) { Default(); }
void CWindow::OnHScroll(UINT, UINT, CWindow*) { Default(); }
void CWindow::OnVScroll(UINT, UINT, CWindow*) { Default(); }
BOOL CWindow::OnSetCursor(CWindow*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWindow::OnCaptureChanged(CWindow*) { Default(); }
void CWindow::OnCancelMode() { Default(); }
void CWindow::OnParentNotify(UINT, LPARAM) { Default(); }

// Asks the window itself through WM_GETMINMAXINFO; a handler fills in the structure on this stack.
// Negative answers are raised to 0, and a window that does not exist gives an empty size.
CSize GetMinimumWindowSize(CWindow* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return {};
    MINMAXINFO info;
    window->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return CSize(std::max(0, info.ptMinTrackSize.x), std::max(0, info.ptMinTrackSize.y));
}

// A window counts as its own descendant here, which IsChild rules out. The climb ends at a
// top-level window, so a dialog is not a descendant of the window that owns it.
bool IsDescendant(const CWindow* ancestor, const CWindow* window)
{
    wxWindow* a = Native(ancestor);
    for (wxWindow* w = Native(window); w && a; w = w->IsTopLevel() ? nullptr : w->GetParent())
        if (w == a) return true;
    return false;
}

} // namespace Ostra
