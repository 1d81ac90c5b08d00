#pragma once
// A combo box control of a dialog (subclassed by id), with items that carry data.
#include "ostra/CWindow.h"

namespace Ostra {

class CComboBox : public CWindow {
public:
    int AddString(const TObj::CUnicodeString& text);
    int InsertString(int index, const TObj::CUnicodeString& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    TObj::CUnicodeString GetLBText(int index) const;
    // The first item from `start` + 1 whose text equals `text` (case-insensitive); -1 when none.
    int FindStringExact(int start, const TObj::CUnicodeString& text) const;
};

} // namespace Ostra
