#pragma once
// A combo box the program creates itself (not from a dialog template), for instance to sit on
// a toolbar. A selection the user ends in the list comes to the combo itself (OnSelEndOk)
// instead of its parent.
#include "ostra/CComboBox.h"

namespace Ostra {

// Combo box styles.
enum : DWORD { CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3 };

class CUnicodeComboBox : public CComboBox {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The height of `rect` includes the dropped list; the control takes the toolkit's height.
    bool Create(DWORD style, const CRect& rect, CWindow* parent, UINT id);
    // The edit field shows `text`; whether the user may type into it.
    void SetEditText(const TObj::CUnicodeString& text);
    TObj::CUnicodeString GetEditText() const;
    void SetEditReadOnly(bool readOnly);
    void SetDroppedWidth(int width) { m_droppedWidth = width; }
    int GetDroppedWidth() const { return m_droppedWidth; }

    // The user chose an item from the list.
    virtual void OnSelEndOk() {}

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    int m_droppedWidth = 0;
};

} // namespace Ostra
