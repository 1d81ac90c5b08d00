#pragma once
// Mouse and header input for gui tests of controls, delivered as the toolkit delivers it.
#include "ostra/OstraDefs.h"

namespace Ostra {
class CWindow;
}

namespace OstraTest {

// A mouse message (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
// WM_MOUSEMOVE) at a client point of `target`, with MK_ flags for the keys and buttons held.
bool SendMouse(Ostra::CWindow* target, Ostra::UINT message, Ostra::CPoint point, Ostra::UINT flags = 0);
// A click on a column of a list's header.
bool ClickHeaderColumn(Ostra::CWindow* header, int column);

} // namespace OstraTest
