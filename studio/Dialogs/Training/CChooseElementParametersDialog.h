#pragma once
// The review of an element's trained parameters: every trainable parameter with its new and old
// value; the checked new values are written into the element on OK (after a question).
#include "Dialogs/Training/CChooseParameterValueList.h"
#include "Project/TrainingResults.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

class CChooseElementParametersDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The copy must outlive the dialog; the tree is marked modified when the dialog writes.
    CChooseElementParametersDialog(MorvathStudio::IElement* element, MorvathStudio::IElement* trained, CObjectTreePres* tree,
        Ostra::CWindow* parent);

    CChooseParameterValueList& GetList() { return m_list; }
    CTrainedElementParametersList& GetParameters() { return m_parameters; }
    Ostra::CComboBox& GetShowMode() { return m_showMode; }

    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    void OnOK() override;
    void OnShowModeChanged();

private:
    CTrainedElementParametersList m_parameters;
    CChooseParameterValueList m_list{m_parameters};
    Ostra::CComboBox m_showMode;
};
