#pragma once
// The choice of one alternative of a template, by name in template order, the first selected at
// first. OK, or a double click on a name, takes the selected one.
#include "MorvathStudio/ITemplate.h"
#include "ostra/CDialog.h"
#include "ostra/Controls.h"

class CLayoutAlternativeSelectionDlg : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A null template is an internal error; the dialog's parent is the main window.
    explicit CLayoutAlternativeSelectionDlg(MorvathStudio::ITemplate* layout);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;
    void OnDoubleClick();

    // After OK: the index of the chosen alternative.
    int GetSelected() const { return m_selected; }
    Ostra::CListBox& GetList() { return m_list; }

private:
    TObj::CPtr<MorvathStudio::ITemplate> m_template;
    int m_selected = 0;
    Ostra::CListBox m_list;
};
