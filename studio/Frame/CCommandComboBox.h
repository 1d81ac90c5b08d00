#pragma once
// The combo boxes on the main frame's toolbars: each item stands for a command (its data), which
// the combo sends to its parent when the user chooses the item. The image view handles the
// commands; the frame keeps them in the settings while there is none.
#include "Shared/CToolbarBands.h"
#include "ostra/CUnicodeComboBox.h"

class CCommandComboBox : public Ostra::CUnicodeComboBox {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Creates the combo (80 wide, a read-only edit field, the list 70 wide) with the items.
    bool Create(Ostra::CWindow* parent, Ostra::UINT id, const TObj::CArray<ToolbarBands::CComboItem>& items);
    // The item whose data is the command; -1 for none.
    int FindCommand(unsigned command) const;
    void OnSelEndOk() override;
};

// Zoom presets of the image view.
class CScaleComboBox : public CCommandComboBox {
public:
    bool Create(Ostra::CWindow* parent, Ostra::UINT id) { return CCommandComboBox::Create(parent, id, ToolbarBands::GetScaleItems()); }
};

// What the image view shows: all boxes, blocks, elements or the selected object only.
class CLayoutModeComboBox : public CCommandComboBox {
public:
    bool Create(Ostra::CWindow* parent, Ostra::UINT id) { return CCommandComboBox::Create(parent, id, ToolbarBands::GetLayoutModeItems()); }
};
