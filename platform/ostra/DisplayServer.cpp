// The display server's own headers define names (None, Bool, Status) that clash with the
// toolkit's: this file stays out of the precompiled header and of the grouped build.
#include "ostra/internal/DisplayServer.h"

#include <dlfcn.h>

#include <X11/Xlib.h>

namespace Ostra {

namespace {

// The toolkit's headers are not part of the build, so its calls on its display are looked up at
// run time; without them there is nothing to send.
void onDefaultDisplay(const char* call)
{
    using DefaultDisplay = void* (*)();
    using Call = void (*)(void*);
    static const auto defaultDisplay = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    const auto function = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, call));
    if (defaultDisplay && function)
        if (void* display = defaultDisplay()) function(display);
}

} // namespace

bool GetServerWindow(void* widget, void*& xDisplay, unsigned long& xWindow)
{
    using Get = void* (*)(void*);
    using WindowId = unsigned long (*)(void*);
    static const auto widgetWindow = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowDisplay = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gdk_window_get_display"));
    static const auto serverDisplay = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
    static const auto windowId = reinterpret_cast<WindowId>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!widgetWindow || !windowDisplay || !serverDisplay || !windowId || widget == nullptr) return false;
    void* native = widgetWindow(widget);
    if (native == nullptr) return false;
    xDisplay = serverDisplay(windowDisplay(native));
    xWindow = windowId(native);
    return xDisplay != nullptr && xWindow != 0;
}

void AskManagerToActivate(void* widget)
{
    void* connection = nullptr;
    unsigned long window = 0;
    if (!GetServerWindow(widget, connection, window)) return;
    auto* display = static_cast<Display*>(connection);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // the request comes from a pager, on the user's behalf
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

bool IsViewableOnServer(void* xDisplay, unsigned long xWindow)
{
    XWindowAttributes attributes;
    return xDisplay != nullptr && xWindow != 0 &&
        XGetWindowAttributes(static_cast<Display*>(xDisplay), xWindow, &attributes) != 0 &&
        attributes.map_state == IsViewable;
}

void FlushToDisplayServer()
{
    onDefaultDisplay("gdk_display_flush");
}

void SyncWithDisplayServer()
{
    onDefaultDisplay("gdk_display_sync");
}

} // namespace Ostra
