#pragma once
// The dialog that edits the search settings of one column of a table element: how its header
// is found, what its cells must hold and where it may lie. It edits a copy; the caller takes it
// on OK.
#include "Dialogs/NumericEdits.h"
#include "MorvathStudio/ITableElement.h"
#include "Project/ColumnParamsDataHolder.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

class CColumnPropertyDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CColumnPropertyDialog(const CColumnParams& params, MorvathStudio::ITableElement* element, Ostra::CWindow* parent);

    const CColumnParams& GetParams() const { return m_params; }

    bool OnInitDialog() override;
    void OnIdleUpdate() override;

protected:
    void DoDataExchange(Ostra::CDataExchange* dx) override;

private:
    CColumnParams m_params;
    TObj::CPtr<MorvathStudio::ITableElement> m_element;
    CFloatEdit m_keywordPenalty;
    CFloatEdit m_contentPenalty;
    CUserUnitsEdit m_lowerBound;
    CUserUnitsEdit m_upperBound;
    Ostra::CComboBox m_contentType;

    void exchangeHeaderElement(Ostra::CDataExchange* dx, bool byElement);
    int selectedContentType() const;
    void OnChooseHeaderElement();
    void OnRegexMenu();
};
