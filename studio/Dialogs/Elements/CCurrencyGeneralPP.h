#pragma once
// The type page of a currency (amount) element: the range of amounts, where the currency name
// stands, the currency names with the penalty for a missing one, the separators and what may
// be left out.
#include "Dialogs/Controls/CEntryListBox.h"
#include "Dialogs/Controls/NumericEdits.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"

struct CCurrencyElementFields {
    double MissingNamePenalty = 0, MinimalValue = 0, MaximalValue = 0;
    int Position = 0; // TCurrencyPosition bits
    bool CanOmitSeparator = false, CanOmitFractionalPart = false;
    TObj::CUnicodeString Separators;
    TObj::CArray<TObj::CUnicodeString> Names;
    int MaxGapInLine = 0;
};

class CCurrencyGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CCurrencyGeneralPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    void OnAddName();
    void OnEditName();
    void OnDeleteName();

private:
    void OnBoxClicked(Ostra::UINT) { OnControlChanged(); }
    void OnNameDoubleClick();

    CCurrencyElementFields m_values, m_written;
    CEntryListBox m_names;
    CFloatEdit m_penalty, m_minimal, m_maximal;
    CUserUnitsEdit m_maxGap;
};

// Runs the currency name dialog over `parent` on `name`; true on OK.
bool AskCurrencyName(Ostra::CWindow* parent, TObj::CUnicodeString& name, bool editMode);
