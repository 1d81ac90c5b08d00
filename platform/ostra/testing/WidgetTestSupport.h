#pragma once
// Mouse and header input for gui tests of controls, delivered as the toolkit delivers it.
#include "ostra/OstraDefs.h"

namespace Ostra {
class COleDataSource;
class CWindow;
} // namespace Ostra

namespace OstraTest {

// A mouse message (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
// WM_MOUSEMOVE) at a client point of `target`, with MK_ flags for the keys and buttons held.
bool SendMouse(Ostra::CWindow* target, Ostra::UINT message, Ostra::CPoint point, Ostra::UINT flags = 0);
// A click on a column of a list's header.
bool ClickHeaderColumn(Ostra::CWindow* header, int column);
// Drags `source` onto a window with a drop target and drops it at a client point, through the
// target's enter, over and drop steps; true when the target took the drop.
bool DropData(Ostra::CWindow* target, Ostra::COleDataSource& source, Ostra::CPoint point, uint32_t effect);

} // namespace OstraTest
