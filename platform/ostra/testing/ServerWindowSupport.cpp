/*
 * Asks the X server where the program's top-level windows stand, how they are stacked and which
 * one is active, and sends move requests to the window manager. A CWindow is first turned into the
 * toolkit's own display connection and an X window id by serverWindow; where the decoration
 * counts, frameOf then climbs to the manager's frame. No window state is kept between calls, so
 * two calls in a row may differ while the manager is at work. The drawn activation and a menu's
 * wanted height come from GTK instead, through functions looked up by name at run time.
 */
#include "ostra/testing/ServerWindowSupport.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include <wx/frame.h>
#include <wx/menu.h>

#include "ostra/CFrameWindow.h"
#include "ostra/internal/DisplayServer.h"
#include "ostra/internal/Native.h"

// Last: its macros would clash with names of the toolkit's.
#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace OstraTest {

using namespace Ostra;

namespace {

// Writes the outputs only on success, so a caller's zero values survive a failure. A null `window`
// counts as a failure.
bool serverWindow(CWindow* window, Display** display, Window* id)
{
    wxWindow* top = window ? wxGetTopLevelParent(Native(window)) : nullptr;
    void* connection = nullptr;
    unsigned long xWindow = 0;
    if (top == nullptr || !GetServerWindow(top->GetHandle(), connection, xWindow)) return false;
    *display = static_cast<Display*>(connection);
    *id = xWindow;
    return true;
}

// The child of the root window that holds `id`: the manager's frame, or the window itself.
Window frameOf(Display* display, Window id)
{
    // Climbs one parent a turn. A client 30 inside 20 inside 10, with 10 a child of the root,
    // gives 10; a window straight under the root is returned on the first turn.
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, id, &root, &parent, &children, &count)) return 0;
        // The children are not wanted here, but Xlib allocates the list and leaves it to the
        // caller to free.
        if (children) XFree(children);
        if (parent == root || parent == 0) return id;
        id = parent;
    }
}

} // namespace

CRect GetFramedRectOnServer(CWindow* window)
{
    Display* display = nullptr;
    Window id = 0;
    if (!serverWindow(window, &display, &id)) return CRect();
    XWindowAttributes client{};
    // IsViewable asks that the window and all its ancestors are mapped, so a client inside an
    // unmapped frame gives the empty rectangle too.
    if (!XGetWindowAttributes(display, id, &client) || client.map_state != IsViewable) return CRect();
    XWindowAttributes frame{};
    if (!XGetWindowAttributes(display, frameOf(display, id), &frame)) return CRect();
    // X counts a window's place from its parent, here the root, so x and y are screen coordinates.
    // They name the border's outer corner, while width and height leave the border out: 400x300 at
    // 100,50 with a border of 1 gives 100,50 to 502,352.
    return CRect(frame.x, frame.y, frame.x + frame.width + 2 * frame.border_width, frame.y + frame.height + 2 * frame.border_width);
}

std::optional<CPoint> GetTitleBarCloseButton(CWindow* window)
{
    Display* display = nullptr;
    Window id = 0;
    if (!serverWindow(window, &display, &id)) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // left, right, top and bottom: what the manager's frame adds around the window.
    if (XGetWindowProperty(display, id, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type, &format, &count,
            &left, &data) != Success)
        return std::nullopt;
    long top = 0;
    // Xlib hands items of format 32 over as longs, whatever their size on the machine, so the cast
    // must not be to a 32-bit type. A property that is not set still gives Success, with a count
    // of 0, and leaves `top` at 0.
    if (data != nullptr && format == 32 && count == 4) top = reinterpret_cast<long*>(data)[2];
    if (data != nullptr) XFree(data);
    const CRect framed = GetFramedRectOnServer(window);
    if (top <= 0 || framed.IsRectEmpty()) return std::nullopt;
    // The right edge lies one past the last pixel, hence the 1. A frame from 100,50 to 502,352
    // with a title bar of 24 gives 502 - 1 - 12 = 489 and 50 + 12 = 62.
    return CPoint(framed.right - 1 - static_cast<int>(top) / 2, framed.top + static_cast<int>(top) / 2);
}

unsigned long GetServerWindowId(CWindow* window)
{
    Display* display = nullptr;
    Window id = 0;
    return serverWindow(window, &display, &id) ? id : 0;
}

bool AskWindowManagerToMove(CWindow* window, CPoint topLeft)
{
    Display* display = nullptr;
    Window id = 0;
    if (!serverWindow(window, &display, &id)) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    e.xclient.format = 32;
    // North-west gravity places the frame's corner; x and y given; asked for by the user's tools.
    e.xclient.data.l[0] = NorthWestGravity | 1 << 8 | 1 << 9 | 2 << 12;
    // Width and height, l[3] and l[4], stay zero and their flag bits are not set, so the size is
    // left alone.
    e.xclient.data.l[1] = topLeft.x;
    e.xclient.data.l[2] = topLeft.y;
    // The message goes to the root window with both substructure masks, which is how it reaches
    // the window manager.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // XSendEvent only puts the request in Xlib's buffer; unflushed, it could wait there while the
    // caller sleeps.
    XFlush(display);
    return true;
}

bool MoveByWindowManagerUnread(CWindow* window, CPoint topLeft, unsigned timeoutMs)
{
    if (!AskWindowManagerToMove(window, topLeft)) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Only the server is asked meanwhile: its events wait unread for the toolkit's loop.
    while (GetFramedRectOnServer(window).TopLeft() != topLeft) {
        // Tested after the position, so the server is asked at least once even with a timeout of
        // 0.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool IsStackedAbove(CWindow* upper, CWindow* lower)
{
    Display* display = nullptr;
    Window upperId = 0, lowerId = 0;
    if (!serverWindow(upper, &display, &upperId) || !serverWindow(lower, &display, &lowerId)) return false;
    // Stacking order holds among siblings, so both windows are first replaced by the root's
    // children that hold them.
    upperId = frameOf(display, upperId);
    lowerId = frameOf(display, lowerId);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    // The root's children come bottom first.
    int upperAt = -1, lowerAt = -1;
    for (unsigned i = 0; i < count; i++) {
        if (children[i] == upperId) upperAt = static_cast<int>(i);
        if (children[i] == lowerId) lowerAt = static_cast<int>(i);
    }
    if (children) XFree(children);
    // An index of -1 means the window was not among the root's children, and the answer is then
    // false. So it is when both arguments lie in the same top-level window, as the indices are
    // equal.
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

bool IsActiveOnServer(CWindow* window)
{
    Display* display = nullptr;
    Window id = 0;
    if (!serverWindow(window, &display, &id)) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, AnyPropertyType, &type, &format, &count, &left, &data) != Success)
        return false;
    // The manager names the client window, not its frame, so the id is compared without frameOf.
    const bool named = data && format == 32 && count == 1 && *reinterpret_cast<unsigned long*>(data) == id;
    if (data) XFree(data);
    return named;
}

bool IsDrawnActive(CWindow* window)
{
    // The toolkit draws a window without the activation in its "backdrop" state.
    using StateFlags = int (*)(void*);
    // Looked up once among the libraries already loaded, which spares the GTK headers; if it is
    // not found, the function answers false.
    static const auto stateFlags = reinterpret_cast<StateFlags>(dlsym(RTLD_DEFAULT, "gtk_widget_get_state_flags"));
    // GTK's GTK_STATE_FLAG_BACKDROP.
    constexpr int backdrop = 1 << 6;
    wxWindow* top = window ? wxGetTopLevelParent(Native(window)) : nullptr;
    if (top == nullptr || top->GetHandle() == nullptr || stateFlags == nullptr) return false;
    return (stateFlags(top->GetHandle()) & backdrop) == 0;
}

std::optional<CMenuHeights> GetShownBarMenuHeights(CFrameWindow* frame, int index)
{
    using Toplevel = void* (*)(void*);
    using PreferredHeight = void (*)(void*, int*, int*);
    static const auto toplevel = reinterpret_cast<Toplevel>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static const auto preferredHeight = reinterpret_cast<PreferredHeight>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    auto* native = frame ? dynamic_cast<wxFrame*>(Native(frame)) : nullptr;
    wxMenuBar* bar = native ? native->GetMenuBar() : nullptr;
    if (!toplevel || !preferredHeight || bar == nullptr || index < 0 || static_cast<size_t>(index) >= bar->GetMenuCount())
        return std::nullopt;
    void* menu = bar->GetMenu(static_cast<size_t>(index))->m_menu;
    void* connection = nullptr;
    unsigned long id = 0;
    // GTK puts a menu in a popup window of its own, so the toplevel of the menu widget is that
    // popup and not the frame.
    if (menu == nullptr || !GetServerWindow(toplevel(menu), connection, id)) return std::nullopt;
    auto* display = static_cast<Display*>(connection);
    XWindowAttributes shown{};
    if (!XGetWindowAttributes(display, id, &shown) || shown.map_state != IsViewable) return std::nullopt;
    int minimum = 0, natural = 0;
    preferredHeight(menu, &minimum, &natural);
    // The natural height is what shows all entries without scrolling: 120 shown and 180 needed
    // means a menu cut short.
    return CMenuHeights{shown.height, natural};
}

} // namespace OstraTest
