#pragma once
// Templates are sized in dialog units for another toolkit's font and control metrics: a label,
// check box, radio button or button can come out narrower than its text here. The fitted layout
// widens such a control to its text and makes room for it by moving what stands to its right
// (and widening what spans the place), so the dialog grows with it and nothing overlaps.
#include <vector>

#include "ostra/ResourceModule.h"
#include "ostra/internal/OstraWx.h"

namespace Ostra {

struct CFittedTemplate {
    std::vector<wxRect> controls; // pixels, one a template control, in the template's order
    wxSize size;                  // the client size
};

// The template laid out in `measure`'s dialog units and font, each text control as wide as its
// text. Kept per template for the process: the font of dialogs does not change while it runs.
const CFittedTemplate& FitTemplate(wxWindow* measure, const CDialogTemplate& t);
// The width `control` needs to show its whole text, measured on the control itself; 0 for
// controls that show no text of their own to fit (edits, lists, pictures).
int NeededTextWidth(wxWindow* control);
// Creates the template's controls in `window` at their fitted places; returns the fitted
// client size.
wxSize CreateFittedControls(wxWindow* window, const CDialogTemplate& t, const std::string& key);

} // namespace Ostra
