#pragma once

namespace Ostra {

// Whether the display server shows the window `xWindow` of the connection `xDisplay` now (it and
// every window above it mapped), asked of the server itself.
bool IsViewableOnServer(void* xDisplay, unsigned long xWindow);

} // namespace Ostra
