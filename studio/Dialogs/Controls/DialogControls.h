#pragma once
// Small helpers for the controls of dialogs and pages.
#include "ostra/CWindow.h"

// Enables or disables a control of `parent` when its state differs (a missing id is ignored).
void EnableDlgItem(Ostra::CWindow* parent, Ostra::UINT id, bool enable);
// Destroys the placeholder control `id` of a dialog and returns its rectangle in the dialog's
// client coordinates, for a window of the program's own to take its place. A missing
// placeholder is an internal error.
Ostra::CRect TakePlaceholder(Ostra::CWindow* dialog, Ostra::UINT id);
