/*
 * Edits the comment of one project beneath its description, details and batch path. OnInitDialog
 * loads the comment into m_comment, the exchange passes it to and from the edit, and OnApply
 * stores it in the project. Change notes count as edits only while m_filling is clear.
 */
#include "Dialogs/Files/CProjectProperties.h"

#include "CommandIds.h"
#include "MorvathStudio/IBatch.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CProjectProperties, CPropertyPage)
    ON_EN_CHANGE(IDC_PROPERTIES_COMMENT, &CProjectProperties::OnCommentChanged)
END_MESSAGE_MAP()

CProjectProperties::CProjectProperties(MorvathStudio::IProject* project)
    : CPropertyPage("IPP_SH_PROJECT"), m_project(project)
{
    if (project == nullptr) TOBJ_INTERNAL_ERROR();
}

bool CProjectProperties::OnInitDialog()
{
    m_filling = true;
    m_commentEdit.SubclassDlgItem(IDC_PROPERTIES_COMMENT, this);
    // Read before the base call, whose fill copies m_comment into the edit.
    m_comment = m_project->GetComment();
    CPropertyPage::OnInitDialog();
    m_filling = false;
    // The comment is what the page edits; the facts above it are only shown.
    GotoDlgCtrl(&m_commentEdit);
    return false;
}

void CProjectProperties::DoDataExchange(CDataExchange* dx)
{
    // Remembered and restored, so that a fill made within OnInitDialog does not clear the flag too
    // early.
    const bool filling = m_filling;
    m_filling = m_filling || dx->IsFilling();
    DDX_Text(dx, IDC_PROPERTIES_COMMENT, m_comment, 0, -1, TM_Both);
    if (dx->IsFilling()) {
        SetDlgItemText(IDC_PROJECT_DESCRIPTION, m_project->GetDescription());
        SetDlgItemText(IDC_PROJECT_DETAILS, m_project->GetDetails());
        const MorvathStudio::IBatch* batch = m_project->GetBatch();
        // A project without a batch shows an empty path.
        SetDlgItemText(IDC_PROJECT_BATCH_PATH, batch ? batch->GetPath() : CUnicodeString());
    }
    m_filling = filling;
}

void CProjectProperties::OnCommentChanged()
{
    if (!m_filling) SetModified(true);
}

bool CProjectProperties::OnApply()
{
    // A refusal by the base leaves the project's comment as it was.
    if (!CPropertyPage::OnApply()) return false;
    m_project->SetComment(m_comment);
    return true;
}
