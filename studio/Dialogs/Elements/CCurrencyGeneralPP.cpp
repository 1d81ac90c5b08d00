/*
 * Edits the general properties of a currency element through two sets of fields: m_values, which
 * the controls exchange with, and m_written, the state the element is known to have. The
 * constructor loads both from the element, DoDataExchange moves and checks the values, and OnApply
 * passes the differences to the element's setters. The list of names is changed directly in its
 * control by the button handlers, and joins the other fields through the exchange.
 */
#include "Dialogs/Elements/CCurrencyGeneralPP.h"

#include <cfloat>

#include "Dialogs/Controls/ElementPageExchange.h"
#include "Dialogs/Editors/ListEntryDialogs.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_DELETE_NAME = 1239;
constexpr UINT IDC_ADD_NAME = 1240;
constexpr UINT IDC_NAMES = 1241;
constexpr UINT IDC_EDIT_NAME = 1242;
constexpr UINT IDC_MINIMAL_VALUE = 1243;
constexpr UINT IDC_MAXIMAL_VALUE = 1244;
// The message map covers this id and the next as one range, so the two must stay adjacent and in
// this order.
constexpr UINT IDC_CAN_OMIT_SEPARATOR = 1245;
constexpr UINT IDC_CAN_OMIT_FRACTION = 1246;
constexpr UINT IDC_MISSING_NAME_PENALTY = 1249;
constexpr UINT IDC_SEPARATORS = 1253;
// Left and right also form a range in the message map; an id placed between them would be caught
// by the same handler.
constexpr UINT IDC_NAME_LEFT = 1254;
constexpr UINT IDC_NAME_RIGHT = 1255;
constexpr UINT IDC_MAX_GAP_IN_LINE = 1128;

ICurrencyElement* currencyOf(CTemplateObjectPP* page) { return EngineObjectAs<ICurrencyElement>(page->GetTemplateObject()); }
} // namespace

// `name` goes to the dialog by reference and serves as both its input and its result. False means
// the user cancelled, and the list handlers then leave the page unmarked.
bool AskCurrencyName(CWindow* parent, CUnicodeString& name, bool editMode)
{
    CAddCurrencyNameDialog dialog(name, parent, editMode);
    return dialog.DoModal() == IDOK;
}

BEGIN_MESSAGE_MAP(CCurrencyGeneralPP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CAN_OMIT_SEPARATOR, IDC_CAN_OMIT_FRACTION, &CCurrencyGeneralPP::OnBoxClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_LEFT, IDC_NAME_RIGHT, &CCurrencyGeneralPP::OnBoxClicked)
    ON_BN_CLICKED(IDC_ADD_NAME, &CCurrencyGeneralPP::OnAddName)
    ON_BN_CLICKED(IDC_EDIT_NAME, &CCurrencyGeneralPP::OnEditName)
    ON_BN_CLICKED(IDC_DELETE_NAME, &CCurrencyGeneralPP::OnDeleteName)
    ON_LBN_DBLCLK(IDC_NAMES, &CCurrencyGeneralPP::OnNameDoubleClick)
END_MESSAGE_MAP()

CCurrencyGeneralPP::CCurrencyGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_CURRENCY_GENERAL")
{
    const ICurrencyElement* currency = currencyOf(this);
    // All fields are read here, before any window exists, so the first exchange can fill the
    // controls from m_values.
    m_values.MissingNamePenalty = currency->GetMissingNamePenalty();
    m_values.MinimalValue = currency->GetMinimalCurrencyValue();
    m_values.MaximalValue = currency->GetMaximalCurrencyValue();
    m_values.Position = currency->GetCurrencyPositionType();
    m_values.CanOmitSeparator = currency->GetCanOmitSeparator();
    m_values.CanOmitFractionalPart = currency->GetCanOmitFractionalPart();
    currency->GetPossibleSeparators(m_values.Separators);
    CopyStringList(m_values.Names, CPtr<IStringList>(currency->GetCurrencyNames()));
    m_values.MaxGapInLine = currency->GetMaxGapInLine();
    // Both sets start out equal, so applying an untouched page finds no differences to write.
    m_written = m_values;
    // The Delete key takes the same path as the button. Capturing `this` is fine because m_names
    // is a member and ends with the page.
    m_names.OnDeleteKey = [this] { OnDeleteName(); };
}

bool CCurrencyGeneralPP::OnInitDialog()
{
    // The controls are attached before the base class initialises the page; one that can't be
    // attached is an internal error.
    if (!m_penalty.SubclassDlgItem(IDC_MISSING_NAME_PENALTY, this) || !m_minimal.SubclassDlgItem(IDC_MINIMAL_VALUE, this) ||
        !m_maximal.SubclassDlgItem(IDC_MAXIMAL_VALUE, this) || !m_names.SubclassDlgItem(IDC_NAMES, this) ||
        !m_maxGap.SubclassDlgItem(IDC_MAX_GAP_IN_LINE, this))
        TOBJ_INTERNAL_ERROR();
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_MISSING_NAME_PENALTY, "MSG_SH_PROPERTY_MISSING_NAME_PENALTY_TOOLTIP");
    AddToolTip(IDC_MINIMAL_VALUE, "MSG_SH_PROPERTY_MINIMAL_CURRENCY_VALUE_TOOLTIP");
    AddToolTip(IDC_MAXIMAL_VALUE, "MSG_SH_PROPERTY_MAXIMAL_CURRENCY_VALUE_TOOLTIP");
    AddToolTip(IDC_SEPARATORS, "MSG_SH_PROPERTY_POSIBLE_SEPARATORS_TOOLTIP");
    AddToolTip(IDC_NAMES, "MSG_SH_PROPERTY_CURRENCY_NAMES_TOOLTIP");
    AddToolTip(IDC_MAX_GAP_IN_LINE, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP");
    return result;
}

void CCurrencyGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    // The penalty is a fraction from 0 to 1, while the two amounts only have to be non-negative,
    // DBL_MAX being the largest double.
    DDX_Float(dx, IDC_MISSING_NAME_PENALTY, m_values.MissingNamePenalty, 0, 1);
    DDX_Float(dx, IDC_MINIMAL_VALUE, m_values.MinimalValue, 0, DBL_MAX);
    DDX_Float(dx, IDC_MAXIMAL_VALUE, m_values.MaximalValue, 0, DBL_MAX);
    // Position is a bit mask with one box for each side, so ticking both means CP_Left | CP_Right.
    DdxMaskBit(dx, IDC_NAME_LEFT, m_values.Position, CP_Left);
    DdxMaskBit(dx, IDC_NAME_RIGHT, m_values.Position, CP_Right);
    DDX_Check(dx, IDC_CAN_OMIT_SEPARATOR, m_values.CanOmitSeparator);
    DDX_Check(dx, IDC_CAN_OMIT_FRACTION, m_values.CanOmitFractionalPart);
    DDX_Text(dx, IDC_SEPARATORS, m_values.Separators, 1);
    DdxStringList(dx, IDC_NAMES, m_values.Names);
    // The gap is held as an int, which is why INT32_MAX is its upper limit.
    DDX_UserUnits(dx, IDC_MAX_GAP_IN_LINE, m_values.MaxGapInLine, 0, INT32_MAX);
    // At least one side must be ticked. The test asks the boxes themselves and runs only when
    // validating, so an element without any position can still be shown.
    if (dx->GetStatus() == CDataExchange::Validate && IsDlgButtonChecked(IDC_NAME_LEFT) != 1 &&
        IsDlgButtonChecked(IDC_NAME_RIGHT) != 1)
        dx->Fail(CMessage("MSG_SH_NO_CURENNCY_POSITION").UnicodeStr(), IDC_NAME_LEFT);
}

void CCurrencyGeneralPP::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    // The update may come before the list is attached, when there is no selection to ask for.
    if (IsReadOnly() || m_names.GetSafeHwnd() == nullptr) return;
    const bool selected = m_names.HasSelection();
    GetDlgItem(IDC_DELETE_NAME)->EnableWindow(selected);
    GetDlgItem(IDC_EDIT_NAME)->EnableWindow(selected);
}

void CCurrencyGeneralPP::OnAddName()
{
    // The page counts as changed only when an entry was really added; a cancelled dialog has no
    // effect.
    if (m_names.AddEntry([this](CUnicodeString& name) { return AskCurrencyName(this, name, false); })) OnControlChanged();
}

void CCurrencyGeneralPP::OnEditName()
{
    // The same dialog as for adding, but in edit mode; again only a completed edit marks the page.
    if (m_names.EditSelected([this](CUnicodeString& name) { return AskCurrencyName(this, name, true); })) OnControlChanged();
}

void CCurrencyGeneralPP::OnDeleteName()
{
    if (m_names.DeleteSelected(true)) OnControlChanged();
}

void CCurrencyGeneralPP::OnNameDoubleClick()
{
    // A double click on the empty part of the list has no entry to edit.
    if (m_names.HasSelection()) OnEditName();
}

bool CCurrencyGeneralPP::OnApply()
{
    // If the base class refuses, no setter is called and m_written stays as it was.
    if (!CTemplateObjectPP::OnApply()) return false;
    ICurrencyElement* currency = currencyOf(this);
    CCurrencyElementFields& w = m_written;
    const CCurrencyElementFields& v = m_values;
    // Each field is compared with its counterpart in m_written, and the setter gets the new value
    // only if they differ. If just the penalty went from 0.5 to 0.3, SetMissingNamePenalty(0.3) is
    // the one call made. A new field needs its line here as well as in the constructor and in
    // DoDataExchange.
    WriteIfChanged(w.MissingNamePenalty, v.MissingNamePenalty, [&](double x) { currency->SetMissingNamePenalty(x); });
    WriteIfChanged(w.MinimalValue, v.MinimalValue, [&](double x) { currency->SetMinimalCurrencyValue(x); });
    WriteIfChanged(w.MaximalValue, v.MaximalValue, [&](double x) { currency->SetMaximalCurrencyValue(x); });
    WriteIfChanged(w.Position, v.Position, [&](int x) { currency->SetCurrencyPositionType(x); });
    WriteIfChanged(w.CanOmitSeparator, v.CanOmitSeparator, [&](bool x) { currency->SetCanOmitSeparator(x); });
    WriteIfChanged(w.CanOmitFractionalPart, v.CanOmitFractionalPart, [&](bool x) { currency->SetCanOmitFractionalPart(x); });
    WriteIfChanged(w.Separators, v.Separators, [&](const CUnicodeString& x) { currency->SetPossibleSeparators(x); });
    WriteIfChanged(w.Names, v.Names, [&](const CArray<CUnicodeString>& x) { currency->SetCurrencyNames(x); });
    WriteIfChanged(w.MaxGapInLine, v.MaxGapInLine, [&](int x) { currency->SetMaxGapInLine(x); });
    return true;
}
