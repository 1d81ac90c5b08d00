#pragma once
// A list box of texts that the user adds, edits and deletes through a small dialog (currency
// names, phone code prefixes): the Delete key and a double click reach the owner's callbacks.
#include <functional>

#include "ostra/Controls.h"

class CEntryListBox : public Ostra::CListBox {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Asks the user for a text (the current one given); true on OK.
    using TAsk = std::function<bool(TObj::CUnicodeString& text)>;

    std::function<void()> OnDeleteKey;

    // Appends what the user typed; true when something was added.
    bool AddEntry(const TAsk& ask);
    // Lets the user change the selected text in place; true when it changed.
    bool EditSelected(const TAsk& ask);
    // Deletes the selected text; with `selectNext` the entry now at its place (or the last one)
    // becomes selected. True when something was deleted.
    bool DeleteSelected(bool selectNext);
    bool HasSelection() const { return GetSafeHwnd() != nullptr && GetCurSel() >= 0; }

    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
};
