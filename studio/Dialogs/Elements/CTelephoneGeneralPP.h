#pragma once
// The type page of a telephone number element: the phone code's prefixes with the penalty for
// a missing one, the number of code digits, the separators, and the brackets around the code.
#include "Dialogs/Controls/CEntryListBox.h"
#include "Dialogs/Controls/NumericEdits.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/CListCtrl.h"

struct CTelephoneElementFields {
    TObj::CArray<TObj::CUnicodeString> Prefixes;
    double PrefixOmissionPenalty = 0;
    int MinimumDigits = 1, MaximumDigits = INT32_MAX;
    TObj::CUnicodeString Separators;
    bool CanOmitBrackets = false;
    TObj::CArray<TBracketPair> Brackets;
    int MaxGapInLine = 0;
};

class CTelephoneGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTelephoneGeneralPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    void OnAddPrefix();
    void OnEditPrefix();
    void OnDeletePrefix();
    void OnAddBrackets();
    void OnEditBrackets();
    void OnDeleteBrackets();

    // One row per pair, opening and closing character in the two columns; saving reads the
    // first character of each cell.
    static void DdxBracketPairs(Ostra::CDataExchange* dx, Ostra::UINT id, TObj::CArray<TBracketPair>& pairs);

private:
    void OnCanOmitBracketsClicked() { OnControlChanged(); }
    void OnPrefixDoubleClick();
    void OnBracketsDoubleClick(Ostra::NMHDR*, Ostra::LRESULT*);
    void OnBracketsKeyDown(Ostra::NMHDR* header, Ostra::LRESULT*);

    CTelephoneElementFields m_values, m_written;
    CEntryListBox m_prefixes;
    CFloatEdit m_penalty;
    Ostra::CListCtrl m_brackets;
    Ostra::CButton m_canOmitBrackets;
    CUserUnitsEdit m_maxGap;
};
