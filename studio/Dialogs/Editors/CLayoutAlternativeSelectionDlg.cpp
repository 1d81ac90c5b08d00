/*
 * Lists the alternatives of a template and leaves the index of the chosen one in m_selected.
 * DoDataExchange() does this in passes: Fill builds the rows, Validate refuses a missing
 * selection, and Save relies on that refusal when it reads the current row. OnIdleUpdate() and
 * OnDoubleClick() make the same test before OK.
 */
#include "Dialogs/Editors/CLayoutAlternativeSelectionDlg.h"

#include "CommandIds.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Shell/IStudioShell.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CLayoutAlternativeSelectionDlg, CDialog)
    ON_LBN_DBLCLK(IDC_ALTERNATIVE_LIST, &CLayoutAlternativeSelectionDlg::OnDoubleClick)
END_MESSAGE_MAP()

namespace {

// Called from the initialiser list, so a null pointer is caught before m_template takes it.
MorvathStudio::ITemplate* checkedTemplate(MorvathStudio::ITemplate* layout)
{
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    return layout;
}

} // namespace

CLayoutAlternativeSelectionDlg::CLayoutAlternativeSelectionDlg(MorvathStudio::ITemplate* layout)
    : CDialog("IDD_SH_LAYOUT_ALTERNATIVE_SELECTION", GetShellWindow()), m_template(checkedTemplate(layout))
{
}

bool CLayoutAlternativeSelectionDlg::OnInitDialog()
{
    // Attached before the base class call, so that m_list is usable if that call fills the dialog.
    if (!m_list.SubclassDlgItem(IDC_ALTERNATIVE_LIST, this)) TOBJ_INTERNAL_ERROR();
    return CDialog::OnInitDialog();
}

void CLayoutAlternativeSelectionDlg::DoDataExchange(CDataExchange* dx)
{
    switch (dx->GetStatus()) {
    case CDataExchange::Fill:
        m_list.ResetContent();
        for (int i = 0; i < m_template->GetAlternativeCount(); i++) {
            MorvathStudio::ITemplateObject* alternative = m_template->GetAlternative(i);
            // A null alternative still gets a row, with an empty name.
            const int row = m_list.AddString(alternative ? alternative->GetName() : CUnicodeString());
            // The row carries its index, so Save does not depend on the order of the rows.
            m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
        }
        if (m_list.GetCount() > 0) m_list.SetCurSel(0);
        break;
    case CDataExchange::Validate:
        if (m_list.GetCurSel() < 0) dx->Fail(CUnicodeString(), IDC_ALTERNATIVE_LIST);
        break;
    case CDataExchange::Save:
        m_selected = static_cast<int>(m_list.GetItemData(m_list.GetCurSel()));
        break;
    }
}

void CLayoutAlternativeSelectionDlg::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    if (CWindow* ok = GetDlgItem(IDOK); ok && m_list.GetSafeHwnd()) ok->EnableWindow(m_list.GetCurSel() >= 0);
}

void CLayoutAlternativeSelectionDlg::OnDoubleClick()
{
    if (m_list.GetCurSel() >= 0) OnOK();
}
