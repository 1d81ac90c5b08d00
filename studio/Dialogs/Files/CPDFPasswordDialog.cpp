/*
 * Puts one modal password question and turns the button that ended it into an answer code.
 * CPasswordDialogAsker builds the dialog, runs it and reads the code from GetResultCode, not from
 * DoModal's return value. Each closing handler therefore sets m_result before it ends the dialog.
 */
#include "Dialogs/Files/CPDFPasswordDialog.h"

#include "CommandIds.h"
#include "ostra/CDataExchange.h"
#include "Frame/CMainFrame.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CPDFPasswordDialog, CDialog)
    ON_BN_CLICKED(IDC_PASSWORD_SKIP, &CPDFPasswordDialog::OnSkip)
    ON_EN_CHANGE(IDC_PASSWORD_EDIT, &CPDFPasswordDialog::OnPasswordChanged)
END_MESSAGE_MAP()

CPDFPasswordDialog::CPDFPasswordDialog(const CUnicodeString& documentName, bool owner, CWindow* parent)
    : CDialog("IDD_SH_PDF_PASSWORD", parent), m_documentName(documentName), m_owner(owner)
{
}

bool CPDFPasswordDialog::OnInitDialog()
{
    SetWindowText(CMessage(m_owner ? "MSG_SH_OWNER_PASSWORD_TITLE" : "MSG_SH_PASSWORD_TITLE").UnicodeStr());
    SetDlgItemText(IDC_PASSWORD_MESSAGE,
        CMessage(m_owner ? "MSG_SH_PASSWORD_MESSAGE_OWNER" : "MSG_SH_PASSWORD_MESSAGE").SubstParam(FileSystem::GetNameExt(m_documentName)));
    const bool result = CDialog::OnInitDialog();
    // The exchange never fills the edit, so the starting state of OK is worked out here from the
    // edit's text.
    OnPasswordChanged();
    if (CWindow* edit = GetDlgItem(IDC_PASSWORD_EDIT)) edit->SetFocus();
    (void)result;
    // False says that the focus was set here, so the dialog's default control does not take it.
    return false;
}

void CPDFPasswordDialog::OnPasswordChanged() { GetDlgItem(IDOK)->EnableWindow(!GetDlgItemText(IDC_PASSWORD_EDIT).IsEmpty()); }

void CPDFPasswordDialog::DoDataExchange(CDataExchange* dx)
{
    // The password goes one way, from the edit to m_password.
    if (dx->GetStatus() == CDataExchange::Fill) return;
    DDX_Text(dx, IDC_PASSWORD_EDIT, m_password, 0, -1, TM_Both);
}

void CPDFPasswordDialog::OnOK()
{
    // OK is disabled while the edit is empty; Enter must not get past that either.
    if (GetDlgItemText(IDC_PASSWORD_EDIT).IsEmpty()) return;
    m_result = PA_Ok;
    CDialog::OnOK();
}

void CPDFPasswordDialog::OnCancel()
{
    m_result = PA_Cancel;
    CDialog::OnCancel();
}

void CPDFPasswordDialog::OnSkip()
{
    m_result = PA_Skip;
    // Goes straight to EndDialog, past OnOK, so skipping works with an empty edit.
    EndDialog(IDC_PASSWORD_SKIP);
}

int CPasswordDialogAsker::AskPassword(const CUnicodeString& documentName, bool owner, CUnicodeString& password)
{
    CPDFPasswordDialog dialog(documentName, owner, GetMainFrame());
    dialog.DoModal();
    // After Skip or Cancel the caller's password string is left as it was.
    if (dialog.GetResultCode() == PA_Ok) password = dialog.GetPassword();
    return dialog.GetResultCode();
}
