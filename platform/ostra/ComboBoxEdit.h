#pragma once
// The edit field of a combo box that has one (a drop-down, not a drop-down list).
#include "ostra/CComboBox.h"

namespace Ostra {

// The selected characters of the edit field, [start, end); both 0 without an edit field.
void GetComboEditSel(const CComboBox& combo, int& start, int& end);
// Selects [start, end) in the edit field; an end of -1 selects to the end.
void SetComboEditSel(CComboBox& combo, int start, int end);
// Copies the edit field's selection to the clipboard; nothing without a selection.
void CopyComboEditSel(CComboBox& combo);

} // namespace Ostra
