/*
 * Reads, sets and copies the selection in a combo box's text field through the toolkit's text
 * entry interface, doing nothing where the native control has no such field.
 */
#include "ostra/ComboBoxEdit.h"

#include "ostra/internal/Native.h"

namespace Ostra {

namespace {
// A drop-down list is a wxChoice, so the cast gives null.
wxTextEntry* entry(const CComboBox& combo) { return dynamic_cast<wxComboBox*>(Native(&combo)); }
} // namespace

void GetComboEditSel(const CComboBox& combo, int& start, int& end)
{
    start = end = 0;
    if (wxTextEntry* e = entry(combo)) {
        long s = 0, t = 0;
        e->GetSelection(&s, &t);
        start = static_cast<int>(s);
        end = static_cast<int>(t);
    }
}

void SetComboEditSel(CComboBox& combo, int start, int end)
{
    if (wxTextEntry* e = entry(combo)) e->SetSelection(start, end);
}

void CopyComboEditSel(CComboBox& combo)
{
    if (wxTextEntry* e = entry(combo); e && e->CanCopy()) e->Copy();
}

} // namespace Ostra
