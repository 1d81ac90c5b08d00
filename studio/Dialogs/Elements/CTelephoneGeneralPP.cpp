/*
 * Edits how a telephone element recognises the phone code: prefixes, digit counts, separators,
 * bracket pairs and the largest gap in a line. The constructor reads the element into m_values
 * with m_written as a second copy, DoDataExchange moves m_values to and from the controls, and
 * OnApply passes both copies on to the setters. Between exchanges the prefix and bracket lists on
 * screen hold the edits; the add, edit and delete handlers change only those lists and report the
 * change, and m_values follows on the next Save.
 */
#include "Dialogs/Elements/CTelephoneGeneralPP.h"

#include "Dialogs/Controls/ElementPageExchange.h"
#include "Dialogs/Editors/ListEntryDialogs.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IValueElements.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_MAX_GAP_IN_LINE = 1128;
constexpr UINT IDC_MINIMUM_DIGITS = 1258;
constexpr UINT IDC_MAXIMUM_DIGITS = 1259;
constexpr UINT IDC_PREFIXES = 1260;
constexpr UINT IDC_ADD_PREFIX = 1261;
constexpr UINT IDC_DELETE_PREFIX = 1262;
constexpr UINT IDC_EDIT_PREFIX = 1263;
constexpr UINT IDC_CAN_OMIT_BRACKETS = 1264;
constexpr UINT IDC_BRACKETS = 1265;
constexpr UINT IDC_ADD_BRACKETS = 1266;
constexpr UINT IDC_DELETE_BRACKETS = 1267;
constexpr UINT IDC_EDIT_BRACKETS = 1268;
constexpr UINT IDC_SEPARATORS = 1269;
constexpr UINT IDC_PREFIX_OMISSION_PENALTY = 1270;

ITelephoneElement* phoneOf(CTemplateObjectPP* page) { return EngineObjectAs<ITelephoneElement>(page->GetTemplateObject()); }

CUnicodeString character(char16_t ch) { return CUnicodeString(ch, 1); }

// A pair packs two UTF-16 units into one number, the opening character in the low 16 bits and the
// closing one in the high 16. For 0x00290028 the low half 0x28 puts "(" in column 0 and the high
// half 0x29 puts ")" in column 1. The row must exist already.
void setBracketRow(CListCtrl& list, int row, TBracketPair pair)
{
    list.SetItemText(row, 0, character(static_cast<char16_t>(pair & 0xffff)));
    list.SetItemText(row, 1, character(static_cast<char16_t>(pair >> 16)));
}

// Asks for a pair, starting from the given one in edit mode and from empty strings otherwise. The
// strings are read back after OK; on any other ending the pair is left untouched and the answer is
// false, so callers can simply return.
bool askBrackets(CWindow* parent, TBracketPair& pair, bool editMode)
{
    CUnicodeString opening, closing;
    if (editMode) {
        opening = character(static_cast<char16_t>(pair & 0xffff));
        closing = character(static_cast<char16_t>(pair >> 16));
    }
    CAddPhoneCodeBracketsDialog dialog(opening, closing, parent, editMode);
    if (dialog.DoModal() != IDOK) return false;
    pair = MakeBracketPair(opening[0], closing[0]);
    return true;
}

bool askPrefix(CWindow* parent, CUnicodeString& prefix, bool editMode)
{
    CAddPhonePrefixDialog dialog(prefix, parent, editMode);
    return dialog.DoModal() == IDOK;
}

// The reverse of setBracketRow: the first character of each column goes back into its half of the
// pair. An empty cell counts as the character 0, because an empty string has no first character to
// read.
TBracketPair rowPair(const CListCtrl& list, int row)
{
    const CUnicodeString opening = list.GetItemText(row, 0), closing = list.GetItemText(row, 1);
    return MakeBracketPair(opening.IsEmpty() ? u'\0' : opening[0], closing.IsEmpty() ? u'\0' : closing[0]);
}
} // namespace

BEGIN_MESSAGE_MAP(CTelephoneGeneralPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_ADD_PREFIX, &CTelephoneGeneralPP::OnAddPrefix)
    ON_BN_CLICKED(IDC_EDIT_PREFIX, &CTelephoneGeneralPP::OnEditPrefix)
    ON_BN_CLICKED(IDC_DELETE_PREFIX, &CTelephoneGeneralPP::OnDeletePrefix)
    ON_BN_CLICKED(IDC_ADD_BRACKETS, &CTelephoneGeneralPP::OnAddBrackets)
    ON_BN_CLICKED(IDC_EDIT_BRACKETS, &CTelephoneGeneralPP::OnEditBrackets)
    ON_BN_CLICKED(IDC_DELETE_BRACKETS, &CTelephoneGeneralPP::OnDeleteBrackets)
    ON_BN_CLICKED(IDC_CAN_OMIT_BRACKETS, &CTelephoneGeneralPP::OnCanOmitBracketsClicked)
    ON_LBN_DBLCLK(IDC_PREFIXES, &CTelephoneGeneralPP::OnPrefixDoubleClick)
    ON_NOTIFY(NM_DBLCLK, IDC_BRACKETS, &CTelephoneGeneralPP::OnBracketsDoubleClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_BRACKETS, &CTelephoneGeneralPP::OnBracketsKeyDown)
END_MESSAGE_MAP()

CTelephoneGeneralPP::CTelephoneGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_TELEPHONE_GENERAL")
{
    ITelephoneElement* phone = phoneOf(this);
    // The pointer wrapper holds the returned list until the copy is done; the page then works on
    // its own array and not on the element's list.
    CopyStringList(m_values.Prefixes, CPtr<IStringList>(phone->GetPhoneCodePrefix()));
    m_values.PrefixOmissionPenalty = phone->GetPhoneCodePrefixOmissionPenalty();
    m_values.MinimumDigits = phone->GetPhoneCodeMinimumDigits();
    m_values.MaximumDigits = phone->GetPhoneCodeMaximumDigits();
    phone->GetPhoneCodePossibleSeparators(m_values.Separators);
    m_values.CanOmitBrackets = phone->GetPhoneCodeCanOmitBrackets();
    CopyIntList(m_values.Brackets, CPtr<IBracketPairs>(phone->GetPhoneCodeBracketsList()));
    m_values.MaxGapInLine = phone->GetMaxGapInLine();
    // Must follow the last read, since the snapshot is what OnApply measures changes against.
    m_written = m_values;
    // The Delete key in the prefix list thus takes the same path as the Delete button, including
    // the report of a change.
    m_prefixes.OnDeleteKey = [this] { OnDeletePrefix(); };
}

bool CTelephoneGeneralPP::OnInitDialog()
{
    // DdxBracketPairs casts the control to CListCtrl, which works only once the list is attached
    // here.
    if (!m_prefixes.SubclassDlgItem(IDC_PREFIXES, this) || !m_penalty.SubclassDlgItem(IDC_PREFIX_OMISSION_PENALTY, this) ||
        !m_canOmitBrackets.SubclassDlgItem(IDC_CAN_OMIT_BRACKETS, this) || !m_brackets.SubclassDlgItem(IDC_BRACKETS, this) ||
        !m_maxGap.SubclassDlgItem(IDC_MAX_GAP_IN_LINE, this))
        TOBJ_INTERNAL_ERROR();
    // Lets a click on the closing character select the row too; without it only the first column
    // reacts. The styles already set are kept.
    m_brackets.SetExtendedStyle(m_brackets.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Each column takes three sevenths of the width: of 210 pixels each gets 90, and 30 stay free
    // at the right.
    const int width = m_brackets.GetClientRect().Width() * 3 / 7;
    // The columns are made before the base initialisation, because filling a row writes to both of
    // them.
    m_brackets.InsertColumn(0, CMessage("MSG_SH_PROPERTY_TELEPHONE_CODE_BRACKETS_OPEN_SYMBOL").UnicodeStr(), LVCFMT_LEFT, width);
    m_brackets.InsertColumn(1, CMessage("MSG_SH_PROPERTY_TELEPHONE_CODE_BRACKETS_CLOSE_SYMBOL").UnicodeStr(), LVCFMT_LEFT, width);
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_PREFIXES, "MSG_SH_PROPERTY_PHONE_CODE_PREFIX_TOOLTIP");
    AddToolTip(IDC_PREFIX_OMISSION_PENALTY, "MSG_SH_PROPERTY_PHONE_CODE_PREFIX_OMISSION_PENALTY_TOOLTIP");
    AddToolTip(IDC_MINIMUM_DIGITS, "MSG_SH_PROPERTY_PHONE_CODE_MINIMUM_DIGITS_TOOLTIP");
    AddToolTip(IDC_MAXIMUM_DIGITS, "MSG_SH_PROPERTY_PHONE_CODE_MAXIMUM_DIGITS_TOOLTIP");
    AddToolTip(IDC_SEPARATORS, "MSG_SH_PROPERTY_PHONE_CODE_POSSIBLE_SEPARATORS_TOOLTIP");
    AddToolTip(IDC_BRACKETS, "MSG_SH_PROPERTY_PHONE_CODE_BRACKETS_LIST_TOOLTIP");
    AddToolTip(IDC_MAX_GAP_IN_LINE, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP");
    return result;
}

// Exchanges the whole list of pairs in one go. The order of rows is the order of the array in both
// directions.
void CTelephoneGeneralPP::DdxBracketPairs(CDataExchange* dx, UINT id, CArray<TBracketPair>& pairs)
{
    auto* list = dynamic_cast<CListCtrl*>(dx->GetControl(id));
    if (list == nullptr) TOBJ_INTERNAL_ERROR();
    switch (dx->GetStatus()) {
    case CDataExchange::Fill:
        // Cleared first, so that a second fill doesn't show each pair twice.
        list->DeleteAllItems();
        for (TBracketPair pair : pairs) setBracketRow(*list, list->InsertItem(list->GetItemCount(), CUnicodeString()), pair);
        break;
    // Nothing to check here, as rows are not typed in place but come from the stored pairs or the
    // brackets dialog.
    case CDataExchange::Validate: break;
    case CDataExchange::Save:
        // The array is rebuilt from the rows, so pairs deleted on screen disappear from it as
        // well.
        pairs.DeleteAll();
        for (int row = 0; row < list->GetItemCount(); row++) pairs.Add(rowPair(*list, row));
        break;
    default: TOBJ_INTERNAL_ERROR();
    }
}

void CTelephoneGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxStringList(dx, IDC_PREFIXES, m_values.Prefixes);
    DDX_Float(dx, IDC_PREFIX_OMISSION_PENALTY, m_values.PrefixOmissionPenalty, 0, 1);
    DdxIntOrUnlimited(dx, IDC_MINIMUM_DIGITS, m_values.MinimumDigits, 1, INT32_MAX);
    DdxIntOrUnlimited(dx, IDC_MAXIMUM_DIGITS, m_values.MaximumDigits, 1, INT32_MAX);
    DDX_Text(dx, IDC_SEPARATORS, m_values.Separators, 1);
    DDX_Check(dx, IDC_CAN_OMIT_BRACKETS, m_values.CanOmitBrackets);
    DdxBracketPairs(dx, IDC_BRACKETS, m_values.Brackets);
    DDX_UserUnits(dx, IDC_MAX_GAP_IN_LINE, m_values.MaxGapInLine, 0, INT32_MAX);
}

void CTelephoneGeneralPP::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    // The window check covers calls that come before the controls are attached, when the buttons
    // below can't be reached yet.
    if (IsReadOnly() || m_prefixes.GetSafeHwnd() == nullptr) return;
    const bool prefix = m_prefixes.HasSelection();
    GetDlgItem(IDC_DELETE_PREFIX)->EnableWindow(prefix);
    GetDlgItem(IDC_EDIT_PREFIX)->EnableWindow(prefix);
    // With the box off the list and its buttons are disabled but the rows stay, so they are still
    // saved and come back when the box is ticked again.
    const bool brackets = m_canOmitBrackets.GetCheck() == 1;
    const UINT selected = m_brackets.GetSelectedCount();
    GetDlgItem(IDC_ADD_BRACKETS)->EnableWindow(brackets);
    m_brackets.EnableWindow(brackets);
    GetDlgItem(IDC_DELETE_BRACKETS)->EnableWindow(brackets && selected >= 1);
    // Editing needs one definite row, so it is off when several are selected.
    GetDlgItem(IDC_EDIT_BRACKETS)->EnableWindow(brackets && selected == 1);
}

void CTelephoneGeneralPP::OnAddPrefix()
{
    // The list runs the callback to get the new prefix, and a change is reported only when it says
    // that an entry was added.
    if (m_prefixes.AddEntry([this](CUnicodeString& prefix) { return askPrefix(this, prefix, false); })) OnControlChanged();
}

void CTelephoneGeneralPP::OnEditPrefix()
{
    if (m_prefixes.EditSelected([this](CUnicodeString& prefix) { return askPrefix(this, prefix, true); })) OnControlChanged();
}

void CTelephoneGeneralPP::OnDeletePrefix()
{
    if (m_prefixes.DeleteSelected(false)) OnControlChanged();
}

void CTelephoneGeneralPP::OnPrefixDoubleClick()
{
    // A double click may land on the empty part of the list, where there is nothing to edit.
    if (m_prefixes.HasSelection()) OnEditPrefix();
}

void CTelephoneGeneralPP::OnAddBrackets()
{
    TBracketPair pair = 0;
    if (!askBrackets(this, pair, false)) return;
    OnControlChanged();
    setBracketRow(m_brackets, m_brackets.InsertItem(m_brackets.GetItemCount(), CUnicodeString()), pair);
}

void CTelephoneGeneralPP::OnEditBrackets()
{
    const int row = m_brackets.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    TBracketPair pair = rowPair(m_brackets, row);
    if (!askBrackets(this, pair, true)) return;
    // The row is replaced at its own index, so the order stays: row 2 of 4 is removed and the new
    // pair goes in as row 2 again.
    m_brackets.DeleteItem(row);
    setBracketRow(m_brackets, m_brackets.InsertItem(row, CUnicodeString()), pair);
    OnControlChanged();
}

void CTelephoneGeneralPP::OnDeleteBrackets()
{
    const int row = m_brackets.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) m_brackets.DeleteItem(row);
    OnControlChanged();
}

void CTelephoneGeneralPP::OnBracketsDoubleClick(NMHDR*, LRESULT*)
{
    // Same condition as for the Edit button, so the mouse can't reach an edit that the button
    // refuses.
    if (m_brackets.GetSelectedCount() == 1) OnEditBrackets();
}

void CTelephoneGeneralPP::OnBracketsKeyDown(NMHDR* header, LRESULT*)
{
    // For this notification the header is the first member of the larger key structure, which is
    // why the cast is valid; the handler must stay bound to LVN_KEYDOWN alone.
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
    if (key->wVKey == VK_DELETE && m_brackets.GetSelectedCount() > 0) OnDeleteBrackets();
}

bool CTelephoneGeneralPP::OnApply()
{
    // A refusal by the base leaves both the element and m_written as they were.
    if (!CTemplateObjectPP::OnApply()) return false;
    ITelephoneElement* phone = phoneOf(this);
    CTelephoneElementFields& w = m_written;
    const CTelephoneElementFields& v = m_values;
    // The setter gets the complete array, not the single prefixes that changed; the bracket pairs
    // below are handed over in the same way.
    WriteIfChanged(w.Prefixes, v.Prefixes, [&](const CArray<CUnicodeString>& x) { phone->SetPhoneCodePrefix(x); });
    WriteIfChanged(w.PrefixOmissionPenalty, v.PrefixOmissionPenalty, [&](double x) { phone->SetPhoneCodePrefixOmissionPenalty(x); });
    WriteIfChanged(w.MinimumDigits, v.MinimumDigits, [&](int x) { phone->SetPhoneCodeMinimumDigits(x); });
    WriteIfChanged(w.MaximumDigits, v.MaximumDigits, [&](int x) { phone->SetPhoneCodeMaximumDigits(x); });
    WriteIfChanged(w.Separators, v.Separators, [&](const CUnicodeString& x) { phone->SetPhoneCodePossibleSeparators(x); });
    WriteIfChanged(w.CanOmitBrackets, v.CanOmitBrackets, [&](bool x) { phone->SetPhoneCodeCanOmitBrackets(x); });
    WriteIfChanged(w.Brackets, v.Brackets, [&](const CArray<TBracketPair>& x) { phone->SetPhoneCodeBracketsList(x); });
    WriteIfChanged(w.MaxGapInLine, v.MaxGapInLine, [&](int x) { phone->SetMaxGapInLine(x); });
    return true;
}
