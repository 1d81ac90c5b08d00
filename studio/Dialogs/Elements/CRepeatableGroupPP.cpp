/*
 * Edits the repetition limits of a repeatable element, one pair for the whole document and one
 * pair per page. The constructor reads the element into m_values and copies that to m_written;
 * DoDataExchange moves m_values to and from the controls, and OnApply hands both copies to the
 * setters so that edits reach the element. The two radio buttons decide which pair is enabled and
 * has its order checked, yet both pairs are exchanged and kept whichever mode is chosen.
 */
#include "Dialogs/Elements/CRepeatableGroupPP.h"

#include "Dialogs/Controls/ElementPageExchange.h"
#include "MorvathStudio/IElement.h"
#include "Project/ElementPageRules.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_MIN_REPETITIONS = 1441;
constexpr UINT IDC_MAX_REPETITIONS = 1442;
constexpr UINT IDC_PER_PAGE = 1443;
constexpr UINT IDC_MIN_PER_PAGE = 1444;
constexpr UINT IDC_MAX_PER_PAGE = 1445;
constexpr UINT IDC_WHOLE_DOCUMENT = 1506;
// The controls of each mode's group, enabled while its mode is chosen.
constexpr UINT PerPageControls[] = {1444, 1445, 1446, 1447};
constexpr UINT WholeDocumentControls[] = {1441, 1442, 1507, 1508};
// OnInitDialog attaches m_limits[i] to LimitIds[i], so this array and m_limits must keep the same
// length.
constexpr UINT LimitIds[4] = {IDC_MIN_REPETITIONS, IDC_MAX_REPETITIONS, IDC_MIN_PER_PAGE, IDC_MAX_PER_PAGE};

IRepeatableElement* repeatableOf(CTemplateObjectPP* page)
{
    return EngineObjectAs<IRepeatableElement>(page->GetTemplateObject());
}
} // namespace

BEGIN_MESSAGE_MAP(CRepeatableGroupPP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PER_PAGE, IDC_PER_PAGE, &CRepeatableGroupPP::OnModeClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_WHOLE_DOCUMENT, IDC_WHOLE_DOCUMENT, &CRepeatableGroupPP::OnModeClicked)
END_MESSAGE_MAP()

CRepeatableGroupPP::CRepeatableGroupPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_REPEATABLE_GENERAL")
{
    const IRepeatableElement* group = repeatableOf(this);
    m_values.MinRepetitions = group->GetMinRepetitions();
    m_values.MaxRepetitions = group->GetMaxRepetitions();
    m_values.PerPage = group->HasMinRepetitionsPerPage();
    m_values.MinRepetitionsPerPage = group->GetMinRepetitionsPerPage();
    m_values.MaxRepetitionsPerPage = group->GetMaxRepetitionsPerPage();
    // Both copies start equal, so a field the user leaves alone shows no difference in OnApply.
    m_written = m_values;
}

bool CRepeatableGroupPP::OnInitDialog()
{
    // The edits are attached ahead of the base call, so the base initialisation already finds them
    // in place.
    for (int i = 0; i < 4; i++)
        if (!m_limits[i].SubclassDlgItem(LimitIds[i], this)) TOBJ_INTERNAL_ERROR();
    return CTemplateObjectPP::OnInitDialog();
}

void CRepeatableGroupPP::DoDataExchange(CDataExchange* dx)
{
    DdxIntOrUnlimited(dx, IDC_MIN_REPETITIONS, m_values.MinRepetitions, 0, INT32_MAX);
    DdxIntOrUnlimited(dx, IDC_MAX_REPETITIONS, m_values.MaxRepetitions, 0, INT32_MAX);
    DdxIntOrUnlimited(dx, IDC_MIN_PER_PAGE, m_values.MinRepetitionsPerPage, 0, INT32_MAX);
    DdxIntOrUnlimited(dx, IDC_MAX_PER_PAGE, m_values.MaxRepetitionsPerPage, 0, INT32_MAX);
    if (dx->IsFilling()) {
        CheckDlgButton(IDC_PER_PAGE, m_values.PerPage ? 1 : 0);
        CheckDlgButton(IDC_WHOLE_DOCUMENT, m_values.PerPage ? 0 : 1);
        return;
    }
    // The button is read instead of m_values.PerPage, because during validation that member still
    // holds the mode saved before.
    const bool perPage = IsDlgButtonChecked(IDC_PER_PAGE) == 1;
    if (dx->GetStatus() == CDataExchange::Save) m_values.PerPage = perPage;
    if (dx->GetStatus() != CDataExchange::Validate) return;
    // The disabled pair is left out of the order check, so a leftover mismatch there can't block
    // the page.
    const UINT minId = perPage ? IDC_MIN_PER_PAGE : IDC_MIN_REPETITIONS;
    const UINT maxId = perPage ? IDC_MAX_PER_PAGE : IDC_MAX_REPETITIONS;
    // The control texts are compared because the members take new values only when saving. A
    // minimum of 5 with a maximum of 3 is reported at the minimum field.
    if (IsUpperBelowLowerText(GetDlgItemText(minId), GetDlgItemText(maxId)))
        dx->Fail(CMessage("MSG_SH_REPEATABLE_GROUP_MIN_MAX_WARNING").UnicodeStr(), minId);
}

void CRepeatableGroupPP::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    if (IsReadOnly() || GetSafeHwnd() == nullptr) return;
    const bool perPage = IsDlgButtonChecked(IDC_PER_PAGE) == 1;
    for (UINT id : PerPageControls)
        if (CWindow* control = GetDlgItem(id)) control->EnableWindow(perPage);
    for (UINT id : WholeDocumentControls)
        if (CWindow* control = GetDlgItem(id)) control->EnableWindow(IsDlgButtonChecked(IDC_WHOLE_DOCUMENT) == 1);
}

// With PerPage stored as false, a click on the per page button gives true != false and reports a
// change, while a click on the whole document button gives false != false and reports nothing.
void CRepeatableGroupPP::OnModeClicked(UINT id)
{
    // Either radio button is a change of mode when it differs from the mode stored.
    if ((id == IDC_PER_PAGE) != m_values.PerPage) OnControlChanged();
}

bool CRepeatableGroupPP::OnApply()
{
    // When the base refuses to apply, nothing is written and m_written keeps its old values.
    if (!CTemplateObjectPP::OnApply()) return false;
    IRepeatableElement* r = repeatableOf(this);
    CRepeatableGroupFields& w = m_written;
    const CRepeatableGroupFields& v = m_values;
    WriteIfChanged(w.MinRepetitions, v.MinRepetitions, [&](int x) { r->SetMinRepetitions(x); });
    WriteIfChanged(w.MaxRepetitions, v.MaxRepetitions, [&](int x) { r->SetMaxRepetitions(x); });
    WriteIfChanged(w.PerPage, v.PerPage, [&](bool x) { r->SetHasMinRepetitionsPerPage(x); });
    WriteIfChanged(w.MinRepetitionsPerPage, v.MinRepetitionsPerPage, [&](int x) { r->SetMinRepetitionsPerPage(x); });
    WriteIfChanged(w.MaxRepetitionsPerPage, v.MaxRepetitionsPerPage, [&](int x) { r->SetMaxRepetitionsPerPage(x); });
    return true;
}
