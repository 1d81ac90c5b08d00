/*
 * Collects how selected pages are to be split into documents, keeping the answers in members that
 * the caller reads after OK. The page count of the constructor bounds the spin, the typed text and
 * the saved number alike. The spin is enabled only while the fixed-count button is checked.
 */
#include "Dialogs/Pages/CAssemblingDialog.h"

#include <algorithm>

#include "CommandIds.h"
#include "Dialogs/Controls/IntValueExchange.h"
#include "Project/PageDataRules.h"
#include "ostra/CDataExchange.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CAssemblingDialog, CDialog)
    ON_BN_CLICKED(IDC_ASSEMBLE_BY_SOURCE, &CAssemblingDialog::OnDocumentKind)
    ON_BN_CLICKED(IDC_ASSEMBLE_BY_COUNT, &CAssemblingDialog::OnDocumentKind)
    ON_EN_CHANGE(IDC_ASSEMBLE_PAGES, &CAssemblingDialog::OnPagesChanged)
END_MESSAGE_MAP()

CAssemblingDialog::CAssemblingDialog(CWindow* parent, int pageCount)
    : CDialog("IDD_SH_ASSEMBLING_SETTINGS", parent), m_pageCount(std::max(pageCount, 1))
{
}

bool CAssemblingDialog::OnInitDialog()
{
    // The constructor raises the page count to at least 1, so the range is never empty, even for a
    // count of 0.
    m_pagesSpin.Attach(this, IDC_ASSEMBLE_PAGES, IDC_ASSEMBLE_PAGES_SPIN, 1, m_pageCount);
    const bool result = CDialog::OnInitDialog();
    m_pagesSpin.Enable(m_byPageCount);
    return result;
}

void CAssemblingDialog::OnDocumentKind() { m_pagesSpin.Enable(IsDlgButtonChecked(IDC_ASSEMBLE_BY_COUNT) != 0); }

void CAssemblingDialog::OnPagesChanged()
{
    m_pagesSpin.OnTextChanged(
        [this](const TObj::CUnicodeString& text, int& value) { return ClampAssemblingPageCount(text, m_pageCount, value); });
}

void CAssemblingDialog::DoDataExchange(CDataExchange* dx)
{
    // The first button stands for documents as the pages came, the second for a fixed count.
    int kind = m_byPageCount ? 1 : 0;
    DDX_Radio(dx, IDC_ASSEMBLE_BY_SOURCE, kind);
    m_byPageCount = kind == 1;
    // Exchanged whichever button is checked, so the edit must hold a number even while the spin is
    // disabled.
    DDX_IntValue(dx, IDC_ASSEMBLE_PAGES, m_pagesPerDocument);
    DDX_Check(dx, IDC_ASSEMBLE_KEEP_HEADERS, m_keepHeaders);
    DDX_Check(dx, IDC_ASSEMBLE_KEEP_FOOTERS, m_keepFooters);
    // With 8 selected pages, 20 is saved as 8 and 0 as 1.
    if (dx->GetStatus() == CDataExchange::Save) m_pagesPerDocument = std::clamp(m_pagesPerDocument, 1, m_pageCount);
}
