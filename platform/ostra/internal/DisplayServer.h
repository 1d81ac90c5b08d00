#pragma once

namespace Ostra {

// Whether the display server shows the window `xWindow` of the connection `xDisplay` now (it and
// every window above it mapped), asked of the server itself.
bool IsViewableOnServer(void* xDisplay, unsigned long xWindow);
// Sends the requests waiting in the program's buffer to the display server, which would
// otherwise get them only at the next event pass.
void FlushToDisplayServer();
// Sends the waiting requests and waits until the server has carried them out: a round trip, after
// which what another program reads of the screen (a screenshot) holds them.
void SyncWithDisplayServer();

} // namespace Ostra
