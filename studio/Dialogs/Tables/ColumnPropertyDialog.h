#pragma once
// The dialog that edits the search settings of one column of a table element: how its header
// is found, what its cells must hold and where it may lie. It edits a copy; the caller takes it
// on OK.
#include "Dialogs/Controls/NumericEdits.h"
#include "MorvathStudio/ITableElement.h"
#include "Project/ColumnParamsDataHolder.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

// The reference of an edit that is checked only while `strict` (the user can edit it now):
// filling shows the reference's text; with `strict` validation and saving are those of
// DdxElementReference; otherwise saving keeps the reference the text names when `owner` may
// refer to it, and clears both reference and edit when not.
void DdxOptionalElementReference(Ostra::CDataExchange* dx, Ostra::UINT id, CElementReference& reference,
    MorvathStudio::ITemplateObject* owner, bool strict);
// Lets the user choose the element `owner` refers to, starting from the text of edit `editId`;
// on OK the reference and the edit take the choice and the result is true.
bool ChooseElementReference(Ostra::CWindow* parent, MorvathStudio::ITemplateObject* owner, Ostra::UINT editId,
    CElementReference& reference);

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

    int selectedContentType() const;
    void OnChooseHeaderElement();
    // The menu of regular-expression elements (button 1717) and the insertion of its commands
    // into the expression's edit at its caret.
    void OnRegexMenu();
    void OnInsertRegexElement(Ostra::UINT command);
};
