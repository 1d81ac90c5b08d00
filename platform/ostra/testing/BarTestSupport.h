#pragma once
// Choices in combo boxes and clicks on toolbar buttons for gui tests, delivered as the toolkit
// delivers them.
#include "ostra/OstraDefs.h"

namespace Ostra {
class CWindow;
} // namespace Ostra

namespace OstraTest {

// The user picks item `index` from a combo box's list (a drop-down list too); false when the
// window is no combo box.
bool ChooseComboItem(Ostra::CWindow* combo, int index);
// A click on a toolbar button, or on its drop-down arrow; false when the window is no toolbar.
bool ClickToolButton(Ostra::CWindow* toolbar, Ostra::UINT id, bool arrow = false);

} // namespace OstraTest
