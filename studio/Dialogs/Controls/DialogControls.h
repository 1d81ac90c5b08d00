#pragma once
// Small helpers for the controls of dialogs and pages.
#include <functional>

#include "ostra/CWindow.h"
#include "ostra/Controls.h"

// Enables or disables a control of `parent` when its state differs (a missing id is ignored).
void EnableDlgItem(Ostra::CWindow* parent, Ostra::UINT id, bool enable);
// Destroys the placeholder control `id` of a dialog and returns its rectangle in the dialog's
// client coordinates, for a window of the program's own to take its place. A missing
// placeholder is an internal error.
Ostra::CRect TakePlaceholder(Ostra::CWindow* dialog, Ostra::UINT id);

// A count in an edit with a spin button beside it. The spin writes the count back as plain
// digits (no thousands separators, which the exchange of the number would refuse); a text the
// owner's rule refuses while it is typed is replaced at once by the value the rule gives.
class CCountSpin {
public:
    // What the rule says of a typed text: true, with the value to put back, when it must change.
    using TClampRule = std::function<bool(const TObj::CUnicodeString& text, int& value)>;

    // Binds the dialog's edit and spin button (a missing spin button is an internal error).
    void Attach(Ostra::CWindow* dialog, Ostra::UINT editId, Ostra::UINT spinId, int lower, int upper);
    void Enable(bool enable);
    // For the edit's change notification.
    void OnTextChanged(const TClampRule& rule);

private:
    Ostra::CWindow* m_dialog = nullptr;
    Ostra::UINT m_editId = 0;
    Ostra::UINT m_spinId = 0;
    Ostra::CSpinButtonCtrl m_spin;
    // Set while a value is put back, so that its own change is not judged again.
    bool m_clamping = false;
};
