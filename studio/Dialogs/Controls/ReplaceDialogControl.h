#pragma once
// Puts a window of a page's own (a source editor) where the dialog template has a placeholder
// control: the placeholder's rectangle, its place in the tab order and its control id.
#include "ostra/OstraDefs.h"

namespace Ostra {
class CWindow;
}

// `window` is a child of `dialog` already; a null dialog or a missing placeholder is an internal
// error. The placeholder is destroyed.
void ReplaceDialogControl(Ostra::CWindow* dialog, Ostra::UINT controlId, Ostra::CWindow* window);
