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
