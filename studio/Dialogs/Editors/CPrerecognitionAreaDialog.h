#pragma once
// Edits a pre-recognition area: for each side the page edge it is measured from and its offset,
// typed in user units. The dialog works on a copy; after OK the caller takes the copy with
// GetRestrictionRect and copies it into its own area.
#include "Dialogs/Controls/NumericEdits.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

class CPrerecognitionAreaDialog : public Ostra::CDialog {
public:
    CPrerecognitionAreaDialog(const VozeVuzeduva::IRestrictionRect* area, Ostra::CWindow* parent);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnOK() override;
    VozeVuzeduva::IRestrictionRect* GetRestrictionRect() const { return m_area; }

private:
    TObj::CPtr<VozeVuzeduva::IRestrictionRect> m_area;
    int m_anchors[4];  // left, top, right, bottom
    int m_offsets[4];  // dots, in the same order
    Ostra::CComboBox m_anchorCombos[4];
    CUserUnitsEdit m_offsetEdits[4];
};

// The name of an anchor ("PageLeft" ...); another value is an internal error.
TObj::CUnicodeString GetAnchorName(int anchor);
