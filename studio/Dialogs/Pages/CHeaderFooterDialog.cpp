#include "Dialogs/Pages/CHeaderFooterDialog.h"

#include <tuple>

#include "CommandIds.h"
#include "Project/PageDataRules.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

using namespace Ostra;

namespace {

void exchangeState(CDataExchange* dx, UINT id, int& state)
{
    // A box that concerns no page is disabled and keeps what it had.
    if (state == HFS_NotConcerned) return;
    int check = GetHeaderFooterCheck(state);
    DDX_Check(dx, id, check);
    if (dx->GetStatus() == CDataExchange::Save) state = GetHeaderFooterState(check, state);
}

} // namespace

CHeaderFooterDialog::CHeaderFooterDialog(CWindow* parent, int header, int footer)
    : CDialog("IDD_SH_HEADER_FOOTER", parent), m_header(header), m_footer(footer)
{
}

bool CHeaderFooterDialog::OnInitDialog()
{
    // The styles come first, so that the fill shows a mixed state as indeterminate.
    const std::tuple<UINT, CButton*, int> boxes[] = {{IDC_HEADER_MARK, &m_headerBox, m_header}, {IDC_FOOTER_MARK, &m_footerBox, m_footer}};
    for (const auto& [id, box, state] : boxes) {
        if (!box->SubclassDlgItem(id, this)) TOBJ_INTERNAL_ERROR();
        box->SetButtonStyle(state == HFS_Mixed ? BS_AUTO3STATE : BS_AUTOCHECKBOX);
        if (state == HFS_NotConcerned) box->EnableWindow(false);
    }
    return CDialog::OnInitDialog();
}

void CHeaderFooterDialog::DoDataExchange(CDataExchange* dx)
{
    exchangeState(dx, IDC_HEADER_MARK, m_header);
    exchangeState(dx, IDC_FOOTER_MARK, m_footer);
}
