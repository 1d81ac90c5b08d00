#pragma once
// The chooser of the type of a block made from a rectangle (see CSelectElementTypeDlg.h).
#include "Dialogs/Editors/CSelectElementTypeDlg.h"

class CSelectBlockTypeDialog : public CTypeChoiceDialog {
public:
    CSelectBlockTypeDialog(Ostra::CWindow* parent, const TObj::CArray<int>& blockTypes);

    // After OK: the chosen block type.
    int GetResultType() const { return m_resultType; }
    void DoDataExchange(Ostra::CDataExchange* dx) override;

private:
    TObj::CArray<int> m_types;
    int m_resultType = 3;
};
