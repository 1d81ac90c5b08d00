/*
 * Runs the dialog in which trained parameter values are compared and accepted. m_parameters holds
 * the rows and their check state, m_list draws them, and the combo box switches between changed
 * rows and all rows through a shell setting that outlives the dialog. The idle turn keeps the OK
 * button in step with the check boxes, and OnOK hands the writing to m_parameters.
 */
#include "Dialogs/Training/CChooseElementParametersDialog.h"

#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/TypeChoices.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

enum : UINT { IDC_FULL_NAME = 1050, IDC_TYPE_NAME = 1678, IDC_PARAMETERS = 1681, IDC_SHOW_MODE = 1683 };
// Item data of the show-mode entries.
enum : DWORD_PTR { SHOW_CHANGED = 1684, SHOW_ALL = 1685 };

} // namespace

BEGIN_MESSAGE_MAP(CChooseElementParametersDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_SHOW_MODE, &CChooseElementParametersDialog::OnShowModeChanged)
END_MESSAGE_MAP()

CChooseElementParametersDialog::CChooseElementParametersDialog(MorvathStudio::IElement* element, MorvathStudio::IElement* trained,
    CObjectTreePres* tree, CWindow* parent)
    : m_parameters(element, trained, tree)
{
    SetTemplate("IDD_SH_CHOOSE_ELEMENT_PARAMETERS", parent);
}

bool CChooseElementParametersDialog::OnInitDialog()
{
    const bool showAll = GetShellSettings().ShouldShowAllTrainedParameters;
    m_list.Initialize(IDC_PARAMETERS, this);
    // Follows Initialize because it refills the list, which needs the control attached and the
    // columns made.
    m_list.SetChangedOnly(!showAll);
    if (!m_showMode.SubclassDlgItem(IDC_SHOW_MODE, this)) TOBJ_INTERNAL_ERROR();
    m_showMode.SetItemData(m_showMode.AddString(TObj::CMessage("MSG_SH_SHOW_CHANGED_PARAMETERS").UnicodeStr()), SHOW_CHANGED);
    m_showMode.SetItemData(m_showMode.AddString(TObj::CMessage("MSG_SH_SHOW_ALL_PARAMETERS").UnicodeStr()), SHOW_ALL);
    // Takes a position, not item data: 0 is the changed-only entry and 1 the full one, in the
    // order they were added above.
    m_showMode.SetCurSel(showAll ? 1 : 0);
    MorvathStudio::IElement* element = m_parameters.GetElement();
    CUnicodeString fullName;
    EngineObjectAs<MorvathStudio::ITemplateObject>(element)->GetFullName(fullName);
    SetDlgItemText(IDC_FULL_NAME, fullName);
    SetDlgItemText(IDC_TYPE_NAME, GetElementTypeName(element->GetElementType()));
    return CDialog::OnInitDialog();
}

void CChooseElementParametersDialog::OnShowModeChanged()
{
    const int chosen = m_showMode.GetCurSel();
    // With no entry chosen GetCurSel gives a negative index; the item data is then not read and
    // the list falls back to changed rows.
    const bool showAll = chosen >= 0 && m_showMode.GetItemData(chosen) == SHOW_ALL;
    m_list.SetChangedOnly(!showAll);
    GetShellSettings().ShouldShowAllTrainedParameters = showAll;
    m_list.SetFocus();
}

void CChooseElementParametersDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    // The window may be gone after the base class's idle turn, so the handle is tested before the
    // list is touched.
    if (!GetSafeHwnd()) return;
    m_list.UpdateReviewDialog(this);
}

void CChooseElementParametersDialog::OnOK()
{
    // Enter reaches here while OK is disabled: nothing is checked, nothing to write.
    if (m_list.GetHeaderCheckState() == HCS_None) return;
    // When Apply returns false the dialog stays open with its check marks as they are.
    if (m_parameters.Apply()) EndDialog(IDOK);
}
