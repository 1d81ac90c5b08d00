/*
 * Edits a private copy of the run's preprocessing choices. The constructor copies them in, the
 * exchange moves the copy to and from the controls, and only an exchange in the Save state writes
 * it back. The page-count spin is enabled only while the assemble button is checked.
 */
#include "Dialogs/Files/CImagePreprocessingDialog.h"

#include "CommandIds.h"
#include "ostra/CDataExchange.h"
#include "Dialogs/Controls/IntValueExchange.h"
#include "Project/ImageFileSupport.h"
#include "Shared/NumericEntry.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CImagePreprocessingDialog, CDialog)
    ON_BN_CLICKED(IDC_PREPROCESS_SEPARATE, &CImagePreprocessingDialog::OnDocumentKind)
    ON_BN_CLICKED(IDC_PREPROCESS_ASSEMBLE, &CImagePreprocessingDialog::OnDocumentKind)
    ON_EN_CHANGE(IDC_PREPROCESS_PAGES, &CImagePreprocessingDialog::OnPagesChanged)
END_MESSAGE_MAP()

CImagePreprocessingDialog::CImagePreprocessingDialog(CWindow* parent) : CDialog("IDD_SH_IMAGE_PREPROCESING", parent)
{
    InitialisePreprocessingSwitches();
    const CImagePreprocessingChoices& choices = GetImagePreprocessingChoices();
    m_assemble = choices.AssembleDocuments;
    m_pages = choices.PagesPerDocument;
    // m_switches has four elements, so PS_Count must not exceed four; the loops in DoDataExchange
    // rely on the same bound.
    for (int i = 0; i < PS_Count; i++) m_switches[i] = choices.Switches[i];
}

bool CImagePreprocessingDialog::OnInitDialog()
{
    // Attached ahead of the base call, because the fill made there can raise the edit's change
    // note, which OnPagesChanged hands to this spin.
    m_pagesSpin.Attach(this, IDC_PREPROCESS_PAGES, IDC_PREPROCESS_PAGES_SPIN, 1, MaxPagesPerDocument);
    const bool result = CDialog::OnInitDialog();
    // Gives the starting state; later changes come through OnDocumentKind.
    m_pagesSpin.Enable(m_assemble);
    return result;
}

void CImagePreprocessingDialog::OnDocumentKind() { m_pagesSpin.Enable(IsDlgButtonChecked(IDC_PREPROCESS_ASSEMBLE) != 0); }

void CImagePreprocessingDialog::OnPagesChanged()
{
    // An empty text counts as 0; other text is left for the exchange to refuse.
    m_pagesSpin.OnTextChanged(
        [](const CUnicodeString& text, int& value) { return ClampTypedCount(text, 1, MaxPagesPerDocument, value); });
}

void CImagePreprocessingDialog::DoDataExchange(CDataExchange* dx)
{
    // The radio group is exchanged as an index: 0 is separate, 1 is assemble.
    int kind = m_assemble ? 1 : 0;
    DDX_Radio(dx, IDC_PREPROCESS_SEPARATE, kind);
    m_assemble = kind == 1;
    DDX_IntValue(dx, IDC_PREPROCESS_PAGES, m_pages);
    for (int i = 0; i < PS_Count; i++) DDX_Check(dx, IDC_PREPROCESS_SWITCH_FIRST + i, m_switches[i]);
    if (dx->GetStatus() == CDataExchange::Save) {
        CImagePreprocessingChoices& choices = GetImagePreprocessingChoices();
        choices.AssembleDocuments = m_assemble;
        // DDX_IntValue checks no range, so the bound is applied here: 0 is stored as 1, and 12000
        // as 9999.
        choices.PagesPerDocument = std::clamp(m_pages, 1, MaxPagesPerDocument);
        for (int i = 0; i < PS_Count; i++) choices.Switches[i] = m_switches[i];
    }
}
