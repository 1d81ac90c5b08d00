#pragma once
// Where the display server has the program's top-level windows, with the window manager's frames
// around them: what a user sees, which may differ from what the toolkit believes.
#include <optional>

#include "ostra/OstraDefs.h"

namespace Ostra {
class CWindow;
class CFrameWindow;
} // namespace Ostra

namespace OstraTest {

// The screen rectangle of the top-level window holding `window`, its manager's frame included
// (the window itself on a bare server), as the server has it now. Empty when it is not mapped.
Ostra::CRect GetFramedRectOnServer(Ostra::CWindow* window);
// The middle of the close button in the title bar the window manager draws above the top-level
// window holding `window`: at the frame's right end, as far in from it as half the title bar's
// height (the manager's frame extents), where openbox and xfwm4 draw it with their own themes.
// None on a bare server or before the window is framed.
std::optional<Ostra::CPoint> GetTitleBarCloseButton(Ostra::CWindow* window);
// The server's id of the top-level window holding `window` (0 when it has none yet), to compare
// with what the window manager names active.
unsigned long GetServerWindowId(Ostra::CWindow* window);
// Asks the window manager to move the top-level window holding `window` (its frame's top-left
// corner to `topLeft`), as a user's drag does, and returns at once: the manager moves it a moment
// later, while the program goes on. False when the server has no such window.
bool AskWindowManagerToMove(Ostra::CWindow* window, Ostra::CPoint topLeft);
// The same, and waits until the server shows it there
// without letting the toolkit read of it: the program has not yet caught up with the move.
// False when the server does not show it there within `timeoutMs` (no window manager).
bool MoveByWindowManagerUnread(Ostra::CWindow* window, Ostra::CPoint topLeft, unsigned timeoutMs = 3000);
// The server stacks the top-level window of `upper` (in its frame) above that of `lower`.
bool IsStackedAbove(Ostra::CWindow* upper, Ostra::CWindow* lower);
// The window manager names the top-level window holding `window` the active one (the root
// window's _NET_ACTIVE_WINDOW), and the toolkit draws it so, not in its inactive look: a window
// may be named active while the toolkit still draws it inactive, or the other way round.
bool IsActiveOnServer(Ostra::CWindow* window);
bool IsDrawnActive(Ostra::CWindow* window);

// The height the server gives the shown menu under the `index`th title of the frame's menu bar,
// and the height its entries ask for: a menu measured before its entries changed is shown
// shorter, scrolled. None while that menu is not shown.
struct CMenuHeights {
    int Shown = 0;
    int Needed = 0;
};
std::optional<CMenuHeights> GetShownBarMenuHeights(Ostra::CFrameWindow* frame, int index);

} // namespace OstraTest
