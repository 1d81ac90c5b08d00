/*
 * Edits the settings shared by all elements, holding them in public members between the element
 * and the controls. The constructor reads the members, DoDataExchange moves them to and from the
 * controls, and OnApply writes them back, then refreshes the derived values and reloads the page.
 * DoUpdateUI does more than enable controls: it can change Purpose itself when the element's place
 * rules out the current choice, and it then reports a change to apply. The header state last seen
 * is shared between the exchange and the update, so that the radio group is redrawn only when that
 * state flips.
 */
#include "Dialogs/Elements/CElementGeneralPP.h"

#include <climits>

#include "MorvathStudio/Types.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/ObjectsTreeRules.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

enum : UINT {
    IDC_ELEMENT_NAME = 1050,
    IDC_ELEMENT_COMMENT = 1339,
    IDC_ELEMENT_FULL_NAME = 1059,
    IDC_PURPOSE_REQUIRED = 1486,
    IDC_PURPOSE_OPTIONAL = 1013,
    IDC_PURPOSE_STOP = 1569,
    IDC_NULL_QUALITY = 1051,
    IDC_NULL_QUALITY_LABEL = 1063,
    IDC_MAX_HYPOTHESES = 1116,
    IDC_MIN_SUBELEMENTS = 1572,
    IDC_MIN_SUBELEMENTS_LABEL = 1573,
    IDC_FOOTER_NOTE = 1579,
};

// The radio buttons of the purposes, in the order of their values.
const UINT PurposeButtons[] = {IDC_PURPOSE_REQUIRED, IDC_PURPOSE_OPTIONAL, IDC_PURPOSE_STOP};

} // namespace

BEGIN_MESSAGE_MAP(CElementGeneralPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_PURPOSE_REQUIRED, &CElementGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_PURPOSE_OPTIONAL, &CElementGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_PURPOSE_STOP, &CElementGeneralPP::OnControlChanged)
END_MESSAGE_MAP()

CElementGeneralPP::CElementGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_ELEMENT_GENERAL")
{
    SetNameMenuEdit(IDC_ELEMENT_NAME);
    ITemplateObject* object = GetTemplateObject();
    IElement* element = GetElement();
    const ITemplateObject* owner = object->GetOwner();
    // An element without an owner counts as not owned by a template, so this flag alone does not
    // lock its purpose.
    m_ownerIsTemplate = owner != nullptr && owner->GetType() == TOT_Template;
    Name = object->GetName();
    Comment = element->GetComment();
    Purpose = element->GetPurpose();
    NullHypothesisQuality = element->GetNullHypothesisQuality();
    MaxHypotheses = element->GetMaxHypothesesCount();
    // The count can be edited only for a compound element that is not top-level and whose preset
    // manager, if it has one, reports the preset as applicable. Otherwise MinSubElements stays 0
    // and is neither exchanged nor written, so that 0 never reaches the element.
    if (auto* compound = dynamic_cast<ICompoundElement*>(object); compound != nullptr && !IsTopLevelElement(object)) {
        const IPresetManager* presets = element->GetPresetManager();
        m_minSubElementsEditable = presets == nullptr || presets->IsPresetApplicable();
        if (m_minSubElementsEditable) MinSubElements = compound->GetMinSubElementsCount();
    }
    m_headerSnapshot = element->IsHeaderElement();
    readDerived();
}

IElement* CElementGeneralPP::GetElement() const { return CheckedCast<IElement>(GetTemplateObject()); }

// Reads what the page shows or tests but does not edit directly. It runs again after each apply,
// because the new name and qualities can change both results.
void CElementGeneralPP::readDerived()
{
    GetTemplateObject()->GetFullName(m_fullName);
    const IElement* element = GetElement();
    m_qualitiesEqual = element->GetNullHypothesisQuality() == element->GetNullHypothesisCrQuality();
}

bool CElementGeneralPP::OnInitDialog()
{
    m_nameEdit.SubclassDlgItem(IDC_ELEMENT_NAME, this);
    m_commentEdit.SubclassDlgItem(IDC_ELEMENT_COMMENT, this);
    m_qualityEdit.SubclassDlgItem(IDC_NULL_QUALITY, this);
    m_maxHypothesesEdit.SubclassDlgItem(IDC_MAX_HYPOTHESES, this);
    m_minSubElementsEdit.SubclassDlgItem(IDC_MIN_SUBELEMENTS, this);
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_ELEMENT_NAME, "MSG_SH_PROPERTY_ELEMENT_NAME_TOOLTIP");
    AddToolTip(IDC_ELEMENT_FULL_NAME, "MSG_SH_PROPERTY_FULLNAME_TOOLTIP");
    AddToolTip(IDC_PURPOSE_REQUIRED, "MSG_SH_PROPERTY_REQUIRED_TOOLTIP");
    // The tip is chosen once, at initialisation, from whether the element is a footer at that
    // moment.
    AddToolTip(IDC_PURPOSE_OPTIONAL, GetElement()->IsFooterElement() ? "MSG_SH_PROPERTY_FOOTER_OPTIONAL_TOOLTIP"
                                                                      : "MSG_SH_PROPERTY_OPTIONAL_TOOLTIP");
    AddToolTip(IDC_PURPOSE_STOP, "MSG_SH_PROPERTY_STOP_TOOLTIP");
    AddToolTip(IDC_NULL_QUALITY, "MSG_SH_PROPERTY_NULHYPQUALITY_TOOLTIP");
    AddToolTip(IDC_MAX_HYPOTHESES, "MSG_SH_PROPERTY_MAXHYPCOUNT_TOOLTIP");
    AddToolTip(IDC_MIN_SUBELEMENTS, "MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT_TOOLTIP");
    return result;
}

void CElementGeneralPP::DoDataExchange(CDataExchange* dx)
{
    DdxObjectName(dx, IDC_ELEMENT_NAME);
    DDX_Text(dx, IDC_ELEMENT_COMMENT, Comment, 0, -1, TM_Both);
    DDX_Text(dx, IDC_ELEMENT_NAME, Name, 1, -1, TM_Both);
    // The quality is bounded to 0.0 to 1.0. Of the two counts below, the hypotheses start at 1
    // while the sub-elements may be 0.
    DDX_Float(dx, IDC_NULL_QUALITY, NullHypothesisQuality, 0.0, 1.0);
    DdxIntOrUnlimited(dx, IDC_MAX_HYPOTHESES, MaxHypotheses, 1, INT_MAX);
    DDX_Text(dx, IDC_ELEMENT_FULL_NAME, m_fullName, 0, -1, TM_Both);
    // Skipped when the count is not editable; DoUpdateUI hides the control in that case, and its
    // content must not replace the member.
    if (m_minSubElementsEditable) DdxIntOrUnlimited(dx, IDC_MIN_SUBELEMENTS, MinSubElements, 0, INT_MAX);
    exchangePurpose(dx);
}

void CElementGeneralPP::exchangePurpose(CDataExchange* dx)
{
    const IElement* element = GetElement();
    m_headerSnapshot = element->IsHeaderElement();
    // A header element shows the engine's purpose for headers; what the group shows then is
    // never stored.
    if (m_headerSnapshot) {
        // A local copy keeps the header's purpose out of Purpose, which still holds the element's
        // own value. On saving, the function returns without reading the buttons.
        int headerPurpose = element->GetHeaderPurpose();
        if (dx->IsFilling()) DDX_Radio(dx, IDC_PURPOSE_REQUIRED, headerPurpose);
        return;
    }
    // The exchange works on a copy, so a negative result for an empty group cannot overwrite
    // Purpose.
    int purpose = Purpose;
    DDX_Radio(dx, IDC_PURPOSE_REQUIRED, purpose);
    // No button checked keeps the purpose read.
    if (purpose >= 0) Purpose = purpose;
}

void CElementGeneralPP::showPurpose(int purpose)
{
    // Sets all three buttons explicitly, so the old choice is cleared as the new one appears.
    // Purpose 1 checks only the optional button; a value outside 0 to 2 leaves none checked.
    for (int i = 0; i < 3; i++) CheckDlgButton(PurposeButtons[i], i == purpose ? 1 : 0);
}

void CElementGeneralPP::DoUpdateUI()
{
    const IElement* element = GetElement();
    // There is no matching branch to show these controls again, because the flag is set in the
    // constructor and does not change afterwards.
    if (!m_minSubElementsEditable) {
        GetDlgItem(IDC_MIN_SUBELEMENTS)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_MIN_SUBELEMENTS_LABEL)->ShowWindow(SW_HIDE);
    }
    // The quality edit with its label and the footer note take turns: exactly one of the two sets
    // is shown, and each update sets both, so the page follows an element that becomes or stops
    // being a footer.
    const bool footer = element->IsFooterElement();
    GetDlgItem(IDC_NULL_QUALITY_LABEL)->ShowWindow(footer ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_NULL_QUALITY)->ShowWindow(footer ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_FOOTER_NOTE)->ShowWindow(footer ? SW_SHOW : SW_HIDE);
    // A footer element is never a stop element.
    if (footer && (IsDlgButtonChecked(IDC_PURPOSE_STOP) || Purpose == EP_Stop)) {
        // The member and the buttons are both moved off stop, which makes the condition false on
        // the next update. Changing only one of them would bring every later pass back in here and
        // report a change each time.
        Purpose = EP_Required;
        showPurpose(Purpose);
        OnControlChanged(); // a change to apply
    }
    if (IsReadOnly()) return;

    // The buttons are redrawn only when the header state flips. Redrawing on each update would put
    // back the last saved Purpose over a button the user has just clicked.
    const bool header = element->IsHeaderElement();
    if (header != m_headerSnapshot) {
        m_headerSnapshot = header;
        showPurpose(header ? element->GetHeaderPurpose() : Purpose);
    }
    // Every element under a first-found group is optional.
    bool locked = false;
    const ITemplateObject* owner = GetTemplateObject()->GetOwner();
    if (owner != nullptr && owner->GetType() == TOT_Element) {
        // An owner of element type must have a parent presentation; its absence is an internal
        // error, not a case to skip.
        CTemplateObjectPres* parent = GetPresentation()->GetParentPres();
        if (parent == nullptr) TOBJ_INTERNAL_ERROR();
        if (parent->GetObjectType() == TOT_Element && parent->GetElementType() == ET_FirstFound) {
            locked = true;
            // The member and the button are tested separately because a click can move the button
            // while Purpose is still optional. In that case the button is put back without
            // reporting a change; a change is reported only if the member itself differs.
            if (Purpose != EP_Optional || !IsDlgButtonChecked(IDC_PURPOSE_OPTIONAL)) {
                if (Purpose != EP_Optional) OnControlChanged(); // a change to apply
                Purpose = EP_Optional;
                showPurpose(Purpose);
            }
        }
    }
    // Each of the three conditions alone is enough to disable the whole group. A footer that
    // passes them can still switch between required and optional, but not to stop.
    const bool choosable = !header && !m_ownerIsTemplate && !locked;
    GetDlgItem(IDC_PURPOSE_OPTIONAL)->EnableWindow(choosable);
    GetDlgItem(IDC_PURPOSE_REQUIRED)->EnableWindow(choosable);
    GetDlgItem(IDC_PURPOSE_STOP)->EnableWindow(choosable && !footer);
    // Tests the button and not Purpose, so the quality edit follows a click before it is saved. It
    // must come after the corrections above, which may have changed the checked button.
    const bool quality = IsDlgButtonChecked(IDC_PURPOSE_OPTIONAL) && m_qualitiesEqual;
    GetDlgItem(IDC_NULL_QUALITY)->EnableWindow(quality);
    GetDlgItem(IDC_NULL_QUALITY_LABEL)->EnableWindow(quality);
}

bool CElementGeneralPP::OnApply()
{
    // Nothing is written if the base class refuses. After that, the members go to the element
    // without comparing them to earlier values.
    if (!CTemplateObjectPP::OnApply()) return false;
    IElement* element = GetElement();
    GetTemplateObject()->SetName(Name);
    element->SetComment(Comment);
    // For a header element this is not the purpose on display, since exchangePurpose does not save
    // what the group shows then.
    element->SetPurpose(Purpose);
    element->SetNullHypothesisQuality(NullHypothesisQuality);
    element->SetNullHypothesisCrQuality(NullHypothesisQuality);
    element->SetMaxHypothesesCount(MaxHypotheses);
    // The flag is set only after the constructor found the object to be a compound element, so the
    // checked cast matches that test.
    if (m_minSubElementsEditable) CheckedCast<ICompoundElement>(GetTemplateObject())->SetMinSubElementsCount(MinSubElements);
    // The derived values come first because LoadData fills the full name control from m_fullName;
    // in the other order the page would show the name from before the apply.
    readDerived();
    LoadData();
    return true;
}
