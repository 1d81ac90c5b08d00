#pragma once
// The type page of a barcode element: the barcode types it accepts (a check list) and the
// orientations it reads them in.
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "ostra/Controls.h"

class CBarcodeGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CBarcodeGeneralPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    // The check list's exchange: fill checks the entries whose flag is in the mask, validation
    // fails with `message` (when not empty) while nothing is checked, save makes the mask the
    // checked flags.
    static void ExchangeBarcodeTypes(
        Ostra::CDataExchange* dx, Ostra::UINT id, unsigned& mask, const TObj::CUnicodeString& message);

private:
    void OnTypeCheckChanged();
    void OnOrientationClicked(Ostra::UINT) { OnControlChanged(); }
    void OnCheckAll();
    void OnUncheckAll();
    void checkAll(bool check);
    void enableType(int index, bool enable);

    Ostra::CCheckListBox m_types;
    unsigned m_barcodeTypes, m_writtenTypes;
    int m_orientations, m_writtenOrientations;
};
