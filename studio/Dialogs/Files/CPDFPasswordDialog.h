#pragma once
// Asks for the password of one protected document. OK gives the password typed, Skip adds the
// document without one (it is then refused), Cancel stops the whole adding run.
#include "Project/CPDFPasswordCallback.h"
#include "ostra/CDialog.h"

class CPDFPasswordDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // documentName: the document's path or name; only its file name with extension is shown.
    CPDFPasswordDialog(const TObj::CUnicodeString& documentName, bool owner, Ostra::CWindow* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSkip();
    void OnPasswordChanged();

    // TPasswordAnswer; PA_Cancel until a button ends the dialog.
    int GetResultCode() const { return m_result; }
    const TObj::CUnicodeString& GetPassword() const { return m_password; }

private:
    TObj::CUnicodeString m_documentName;
    bool m_owner;
    int m_result = PA_Cancel;
    TObj::CUnicodeString m_password;
};

// Shows the password dialog over the main frame for the batch's adding runs.
class CPasswordDialogAsker : public IPasswordAsker {
public:
    int AskPassword(const TObj::CUnicodeString& documentName, bool owner, TObj::CUnicodeString& password) override;
};
