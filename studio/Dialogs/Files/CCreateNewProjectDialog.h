#pragma once
// Asks for the kind, folder and name of a new project and creates and opens it: the project
// goes into a subfolder of the chosen folder named after it. The dialog stays open when the
// creation fails, so that the user can correct the name or folder.
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

class CCreateNewProjectDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CCreateNewProjectDialog(Ostra::CWindow* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    // The folder a new dialog starts in: the one used last, else the user's documents folder.
    static TObj::CUnicodeString GetStartFolder();
    Ostra::CComboBox& GetKindCombo() { return m_kinds; }

private:
    Ostra::CComboBox m_kinds;
};
