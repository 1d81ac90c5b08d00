#pragma once
// The native controls a dialog template can name, by kind. Controls of later areas register
// their kinds here (RegisterControlKind) from their own source file.
#include <functional>
#include <string>

#include "ostra/ResourceModule.h"
#include "ostra/internal/OstraWx.h"

namespace Ostra {

// Makes the native control for a template entry at `rect` (pixels) inside `parent`.
using TControlFactory = std::function<wxWindow*(wxWindow* parent, const CControlTemplate& control, const wxRect& rect)>;

void RegisterControlKind(const std::string& kind, TControlFactory factory);
// Null for an unknown kind.
wxWindow* CreateTemplateControl(wxWindow* parent, const CControlTemplate& control, const wxRect& rect);
// Tells the control's parent that the user changed the control's value (WM_COMMAND OCN_CHANGED).
void NotifyControlChanged(wxWindow* control);
// A radio button reports a click on it when it was chosen already, which changes nothing: the
// button remembers whether it was chosen when pressed, and that click is not reported.
void TrackRadioPresses(wxRadioButton* radio);
// True (once) for the report of a click on a radio button that was chosen already.
bool IsClickOnChosenRadio(const wxObject* source);

} // namespace Ostra
