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
// The display server's connection and window of the toolkit's top-level `widget`; false when the
// widget has no window on an X server (or the toolkit's calls are missing).
bool GetServerWindow(void* widget, void*& xDisplay, unsigned long& xWindow);
// Asks the window manager to make the top-level `widget` the active window, as a pager or a
// task bar asks on the user's behalf: a manager may refuse the same request from the program
// itself, though the user's own window has just gone.
void AskManagerToActivate(void* widget);

} // namespace Ostra
