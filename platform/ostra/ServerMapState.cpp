// The display server's own headers define names (None, Bool, Status) that clash with the
// toolkit's: this file stays out of the precompiled header and of the grouped build.
#include "ostra/internal/ServerMapState.h"

#include <X11/Xlib.h>

namespace Ostra {

bool IsViewableOnServer(void* xDisplay, unsigned long xWindow)
{
    XWindowAttributes attributes;
    return xDisplay != nullptr && xWindow != 0 &&
        XGetWindowAttributes(static_cast<Display*>(xDisplay), xWindow, &attributes) != 0 &&
        attributes.map_state == IsViewable;
}

} // namespace Ostra
