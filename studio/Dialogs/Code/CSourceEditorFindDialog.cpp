#include "Dialogs/Code/CSourceEditorFindDialog.h"

#include "Dialogs/Code/CSourceEditor.h"
#include "Dialogs/Code/SourceEditorIds.h"
#include "ostra/Controls.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CSourceEditorFindDialog, CDialog)
    ON_BN_CLICKED(IDC_FIND_NEXT, &CSourceEditorFindDialog::OnFindNext)
    ON_BN_CLICKED(IDC_FIND_REPLACE, &CSourceEditorFindDialog::OnReplace)
    ON_BN_CLICKED(IDC_FIND_REPLACE_ALL, &CSourceEditorFindDialog::OnReplaceAll)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr int NoPosition = -2147483647 - 1;
}

bool CSourceEditorFindDialog::Create()
{
    if (m_owner == nullptr) TOBJ_INTERNAL_ERROR();
    return CDialog::Create("IDD_SH_FIND_REPLACE", m_owner);
}

void CSourceEditorFindDialog::SetFindText(const CUnicodeString& text)
{
    if (GetSafeHwnd() == nullptr) TOBJ_INTERNAL_ERROR();
    SetDlgItemText(IDC_FIND_TEXT, text);
    GotoDlgCtrl(&m_findEdit);
    m_findEdit.SetSel(0, -1);
}

bool CSourceEditorFindDialog::OnInitDialog()
{
    m_findEdit.SubclassDlgItem(IDC_FIND_TEXT, this);
    CDialog::OnInitDialog();
    const CRect own = GetWindowRect();
    if (m_lastPosition.x == NoPosition && m_lastPosition.y == NoPosition) {
        const CRect owner = m_owner->GetWindowRect();
        MoveWindow((owner.left + owner.right) / 2 - own.Width() / 2, (owner.top + owner.bottom) / 2 - own.Height() / 2,
            own.Width(), own.Height());
    } else {
        MoveWindow(m_lastPosition.x, m_lastPosition.y, own.Width(), own.Height());
    }
    CheckDlgButton(IDC_FIND_DOWN, BST_CHECKED);
    return true;
}

void CSourceEditorFindDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    const bool any = !GetDlgItemText(IDC_FIND_TEXT).IsEmpty();
    for (UINT id : {IDC_FIND_NEXT, IDC_FIND_REPLACE, IDC_FIND_REPLACE_ALL})
        if (CWindow* button = GetDlgItem(id); button && button->IsWindowEnabled() != any) button->EnableWindow(any);
}

void CSourceEditorFindDialog::OnCancel() { DestroyWindow(); }

void CSourceEditorFindDialog::report(bool found)
{
    if (!found) Ostra::MessageBox(this, CMessage("MSG_SH_TEXT_NOT_FOUND").UnicodeStr(), {}, MB_ICONINFORMATION | MB_OK);
}

void CSourceEditorFindDialog::OnFindNext()
{
    report(m_owner->FindNext(GetDlgItemText(IDC_FIND_TEXT), IsDlgButtonChecked(IDC_FIND_MATCH_CASE) != 0,
        IsDlgButtonChecked(IDC_FIND_DOWN) != 0));
}

void CSourceEditorFindDialog::OnReplace()
{
    report(m_owner->Replace(GetDlgItemText(IDC_FIND_TEXT), GetDlgItemText(IDC_FIND_REPLACE_TEXT),
        IsDlgButtonChecked(IDC_FIND_MATCH_CASE) != 0, IsDlgButtonChecked(IDC_FIND_DOWN) != 0));
}

void CSourceEditorFindDialog::OnReplaceAll()
{
    // Always the whole text from its start, whatever the direction.
    report(m_owner->ReplaceAll(GetDlgItemText(IDC_FIND_TEXT), GetDlgItemText(IDC_FIND_REPLACE_TEXT),
        IsDlgButtonChecked(IDC_FIND_MATCH_CASE) != 0));
}

void CSourceEditorFindDialog::OnDestroy()
{
    const CRect own = GetWindowRect();
    m_lastPosition = own.TopLeft();
    m_findEdit.UnsubclassWindow();
    CDialog::OnDestroy();
}
