/*
 * Edits a text chain through a copy: the constructor reads the element's properties into the
 * page's members, the exchange moves them to and from the controls, and OnApply writes back those
 * that differ. The alignment and the largest line count decide which other controls may be used. A
 * change of either ends in UpdateAlignmentControls, which takes both from the controls rather than
 * from the members, so it works between two exchanges. The alignment list has to be filled before
 * an exchange can select an entry in it.
 */
#include "Dialogs/Elements/CTextChainGeneralPP.h"

#include <climits>

#include "Project/FuzzyInterval.h"
#include "Shared/CShellSettings.h"
#include "ostra/CComboBox.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using namespace Ostra;
using namespace TObj;

namespace {

// These numbers have to agree with the control ids of the page's dialog template: the exchange,
// the tooltips and the message map find the controls by them alone.
enum : UINT {
    IDC_MAX_GAP_IN_LINE = 1128,
    IDC_FILTER_STAMP = 1161,
    IDC_WHOLE_WORDS = 1469,
    IDC_MAX_INTERLINE_SPACE = 1532,
    IDC_MAX_REL_INTERLINE_SPACE = 1533,
    IDC_IGNORE_SEPARATORS = 1541,
    IDC_ALIGNMENT = 1578,
    IDC_MIN_LINE_HEIGHT = 1591,
    IDC_MAX_LINE_HEIGHT = 1592,
    IDC_MIN_LINE_WIDTH = 1593,
    IDC_MAX_LINE_WIDTH = 1594,
    IDC_MIN_LINE_COUNT = 1595,
    IDC_MAX_LINE_COUNT = 1596,
    IDC_ALLOW_INDENT = 1597,
    IDC_ALLOW_HANGING_LINE = 1598,
    IDC_MAX_ALIGNMENT_ERROR = 1599,
    IDC_INDENT = 1600,
};

// One entry of the alignment list: the message key of its text and the number the element stores,
// which travels with the entry as item data.
struct CAlignmentItem {
    const char* Key;
    int Alignment;
};
// The position in the list is not the stored number: index 0 stands for 1 and index 4 for 0. Code
// has to go through the item data and must not take GetCurSel for an alignment.
// UpdateAlignmentControls and IsMultiLineAligned test for 4 and 0 as plain numbers, so these
// values cannot be changed here alone.
const CAlignmentItem AlignmentItems[] = {
    {"MSG_SH_ALIGNMENT_LEFT", 1},
    {"MSG_SH_ALIGNMENT_RIGHT", 2},
    {"MSG_SH_ALIGNMENT_JUSTIFIED", 3},
    {"MSG_SH_ALIGNMENT_CENTER", 4},
    {"MSG_SH_ALIGNMENT_NONE", 0},
};

struct CTip {
    int Id;
    const char* Key;
};
// OnInitDialog hands each pair to AddToolTip. A control without an entry, such as the alignment
// combo, gets no tooltip from this table.
const CTip Tips[] = {
    {IDC_FILTER_STAMP, "MSG_SH_PROPERTY_SHOULDFILTERSTAMP_TOOLTIP"},
    {IDC_WHOLE_WORDS, "MSG_SH_WHOLE_WORDS_HINT"},
    {IDC_IGNORE_SEPARATORS, "MSG_SH_PROPERTY_IGNORE_SEPARATORS_HINT"},
    {IDC_ALLOW_INDENT, "MSG_SH_PROPERTY_ALLOW_INDENT_HINT"},
    {IDC_ALLOW_HANGING_LINE, "MSG_SH_PROPERTY_ALLOW_HANGING_LINE_HINT"},
    {IDC_MAX_GAP_IN_LINE, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP"},
    {IDC_MAX_INTERLINE_SPACE, "MSG_SH_PROPERTY_MAX_INTERLINE_SPACE_HINT"},
    {IDC_MAX_REL_INTERLINE_SPACE, "MSG_SH_PROPERTY_MAX_REL_INTERLINE_SPACE_HINT"},
    {IDC_MIN_LINE_HEIGHT, "MSG_SH_MIN_LINE_HEIGHT_HINT"},
    {IDC_MAX_LINE_HEIGHT, "MSG_SH_MAX_LINE_HEIGHT_HINT"},
    {IDC_MIN_LINE_WIDTH, "MSG_SH_MIN_LINE_WIDTH_HINT"},
    {IDC_MAX_LINE_WIDTH, "MSG_SH_MAX_LINE_WIDTH_HINT"},
    {IDC_MIN_LINE_COUNT, "MSG_SH_MIN_LINE_COUNT_HINT"},
    {IDC_MAX_LINE_COUNT, "MSG_SH_MAX_LINE_COUNT_HINT"},
    {IDC_MAX_ALIGNMENT_ERROR, "MSG_SH_MAX_ALIGNMENT_ERROR_HINT"},
    {IDC_INDENT, "MSG_SH_PROPERTY_FIRST_LINE_INDENT_HINT"},
};

// Calls the setter only when the value differs from what the engine holds.
template <class T, class TGet, class TSet>
void applyChanged(ITextChainElement* chain, TGet get, TSet set, const T& value)
{
    // Needs only == of the type, and compares doubles exactly. The current value is asked of the
    // element at the moment of applying, not taken from a snapshot of the constructor.
    if (!((chain->*get)() == value)) (chain->*set)(value);
}

} // namespace

// The five flags only report a change. The combo and the largest line count also affect other
// controls, so they have handlers of their own. The count is looked at when its edit loses the
// focus, so typing "12" does not switch the controls for the "1" on the way.
BEGIN_MESSAGE_MAP(CTextChainGeneralPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_FILTER_STAMP, &CTextChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_WHOLE_WORDS, &CTextChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_IGNORE_SEPARATORS, &CTextChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ALLOW_INDENT, &CTextChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ALLOW_HANGING_LINE, &CTextChainGeneralPP::OnControlChanged)
    ON_CBN_SELCHANGE(IDC_ALIGNMENT, &CTextChainGeneralPP::UpdateAlignmentControls)
    ON_EN_KILLFOCUS(IDC_MAX_LINE_COUNT, &CTextChainGeneralPP::OnMaxLineCountKillFocus)
END_MESSAGE_MAP()

CTextChainGeneralPP::CTextChainGeneralPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_TEXTCHAIN_GENERAL")
{
    // The members are filled once here and are what the controls show and change from then on; the
    // element itself is not touched before OnApply.
    const ITextChainElement* chain = GetTextChain();
    MaxGapInLine = chain->GetMaxGapInLine();
    MaxInterlineSpace = chain->GetMaxInterlineSpace();
    MaxRelInterlineSpace = chain->GetMaxRelInterlineSpace();
    MinLineHeight = chain->GetMinLineHeight();
    MaxLineHeight = chain->GetMaxLineHeight();
    MinLineWidth = chain->GetMinLineWidth();
    MaxLineWidth = chain->GetMaxLineWidth();
    MinLineCount = chain->GetMinLineCount();
    MaxLineCount = chain->GetMaxLineCount();
    Alignment = chain->GetAlignment();
    MaxAlignmentError = chain->GetMaxAlignmentError();
    AllowIndent = chain->GetAllowIndent();
    AlignmentIndent = chain->GetAlignmentIndent();
    AllowHangingLine = chain->GetAllowHangingLine();
    ShouldFilterStamp = chain->GetShouldFilterStamp();
    WholeWords = chain->GetWholeWords();
    IgnoreSeparators = chain->GetIgnoreSeparators();
}

// The element is fetched on each call, so the page keeps no pointer to it that could go stale.
ITextChainElement* CTextChainGeneralPP::GetTextChain() const { return CheckedCast<ITextChainElement>(GetTemplateObject()); }

bool CTextChainGeneralPP::OnInitDialog()
{
    struct CSubclass {
        CWindow* Edit;
        UINT Id;
    };
    // Ties each edit member to its control. A failed attachment means that the dialog template and
    // the ids disagree, which is treated as an internal error and not as a user's mistake.
    const CSubclass edits[] = {{&m_maxLineCountEdit, IDC_MAX_LINE_COUNT}, {&m_gapEdit, IDC_MAX_GAP_IN_LINE},
        {&m_interlineEdit, IDC_MAX_INTERLINE_SPACE}, {&m_relInterlineEdit, IDC_MAX_REL_INTERLINE_SPACE},
        {&m_minHeightEdit, IDC_MIN_LINE_HEIGHT}, {&m_maxHeightEdit, IDC_MAX_LINE_HEIGHT},
        {&m_minWidthEdit, IDC_MIN_LINE_WIDTH}, {&m_maxWidthEdit, IDC_MAX_LINE_WIDTH},
        {&m_alignmentErrorEdit, IDC_MAX_ALIGNMENT_ERROR}, {&m_indentEdit, IDC_INDENT}};
    for (const auto& edit : edits)
        if (!edit.Edit->SubclassDlgItem(edit.Id, this)) TOBJ_INTERNAL_ERROR();
    if (!m_alignmentCombo.SubclassDlgItem(IDC_ALIGNMENT, this)) TOBJ_INTERNAL_ERROR();
    for (const auto& item : AlignmentItems) {
        // The index returned by AddString is used for the item data, so the pairing holds wherever
        // the combo places the text. DDX_CBItemData looks for the alignment by this data.
        const int index = m_alignmentCombo.AddString(CMessage(item.Key).UnicodeStr());
        m_alignmentCombo.SetItemData(index, static_cast<DWORD_PTR>(item.Alignment));
    }
    const bool result = CTemplateObjectPP::OnInitDialog();
    for (const auto& tip : Tips) AddToolTip(tip.Id, tip.Key);
    UpdateAlignmentControls();
    return result;
}

// Reads the text of the edit and not MaxLineCount, which may still hold the number from before the
// user's typing.
int CTextChainGeneralPP::readMaxLineCount() const
{
    // An unreadable count counts as one line: nothing multi-line is offered for it.
    int count = 1;
    if (!ParseIntOrUnlimited(GetDlgItemText(IDC_MAX_LINE_COUNT), count)) return 1;
    return count;
}

int CTextChainGeneralPP::chosenAlignment() const
{
    // Without an attached combo, or with nothing selected in it, the member stands in for the
    // choice.
    const int selected = m_alignmentCombo.GetSafeHwnd() ? m_alignmentCombo.GetCurSel() : -1;
    return selected >= 0 ? static_cast<int>(m_alignmentCombo.GetItemData(selected)) : Alignment;
}

// Alignment 2 with at most 3 lines gives true; alignment 0 with 3 lines, or alignment 2 with 1
// line, gives false.
bool CTextChainGeneralPP::IsMultiLineAligned() const { return chosenAlignment() != 0 && readMaxLineCount() > 1; }

// Brings the indent, hanging line and alignment error controls into line with the chosen alignment
// and line count. With alignment 4 and at most 5 lines, the indent box is cleared and disabled
// while the other two stay enabled; with at most 1 line all three are disabled.
void CTextChainGeneralPP::UpdateAlignmentControls()
{
    const int alignment = chosenAlignment();
    const bool multiLine = IsMultiLineAligned();
    // A box is ticked only if its option applies and its member is set. The members are not
    // altered here, so an option cleared because it does not apply can be ticked again from its
    // member when it does.
    CheckDlgButton(IDC_ALLOW_INDENT, alignment != 4 && multiLine && AllowIndent ? 1 : 0);
    CheckDlgButton(IDC_ALLOW_HANGING_LINE, multiLine && AllowHangingLine ? 1 : 0);
    // On a read-only page the ticks are still brought up to date, but no control is enabled, as
    // that would open it for editing.
    if (!IsReadOnly()) {
        GetDlgItem(IDC_ALLOW_INDENT)->EnableWindow(alignment != 4 && multiLine);
        GetDlgItem(IDC_MAX_ALIGNMENT_ERROR)->EnableWindow(multiLine);
        GetDlgItem(IDC_ALLOW_HANGING_LINE)->EnableWindow(multiLine);
    }
    OnControlChanged();
}

void CTextChainGeneralPP::OnMaxLineCountKillFocus()
{
    // Spacing between lines has a meaning only from two lines on, so both spacing edits depend on
    // the count alone, whatever the alignment.
    const bool several = readMaxLineCount() > 1;
    if (!IsReadOnly()) {
        GetDlgItem(IDC_MAX_INTERLINE_SPACE)->EnableWindow(several);
        GetDlgItem(IDC_MAX_REL_INTERLINE_SPACE)->EnableWindow(several);
    }
    UpdateAlignmentControls();
}

// The indent length follows the state of its box on screen, including when UpdateAlignmentControls
// has cleared the box.
void CTextChainGeneralPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    CWindow* indent = GetDlgItem(IDC_INDENT);
    const bool enable = IsDlgButtonChecked(IDC_ALLOW_INDENT) != 0;
    // The present state is compared first, so EnableWindow is called only for a real change.
    if (indent->IsWindowEnabled() != enable) indent->EnableWindow(enable);
}

void CTextChainGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DDX_Check(dx, IDC_FILTER_STAMP, ShouldFilterStamp);
    DDX_Check(dx, IDC_WHOLE_WORDS, WholeWords);
    DDX_Check(dx, IDC_IGNORE_SEPARATORS, IgnoreSeparators);
    DDX_Check(dx, IDC_ALLOW_INDENT, AllowIndent);
    DDX_Check(dx, IDC_ALLOW_HANGING_LINE, AllowHangingLine);
    DDX_UserUnits(dx, IDC_MAX_GAP_IN_LINE, MaxGapInLine, 0, INT_MAX);
    DDX_UserUnits(dx, IDC_MAX_INTERLINE_SPACE, MaxInterlineSpace, 0, INT_MAX);
    DDX_Float(dx, IDC_MAX_REL_INTERLINE_SPACE, MaxRelInterlineSpace, 0, 1000000);
    DDX_UserUnits(dx, IDC_MIN_LINE_HEIGHT, MinLineHeight, 0, INT_MAX);
    DDX_UserUnits(dx, IDC_MAX_LINE_HEIGHT, MaxLineHeight, 0, INT_MAX);
    DDX_UserUnits(dx, IDC_MIN_LINE_WIDTH, MinLineWidth, 0, INT_MAX);
    DDX_UserUnits(dx, IDC_MAX_LINE_WIDTH, MaxLineWidth, 0, INT_MAX);
    DdxIntOrUnlimited(dx, IDC_MIN_LINE_COUNT, MinLineCount, 0, INT_MAX);
    // The largest count starts at 1, while the smallest may be 0.
    DdxIntOrUnlimited(dx, IDC_MAX_LINE_COUNT, MaxLineCount, 1, INT_MAX);
    DDX_UserUnits(dx, IDC_MAX_ALIGNMENT_ERROR, MaxAlignmentError, 0, INT_MAX);
    // The indent is the one length here that may be negative; the others start at 0.
    DDX_UserUnits(dx, IDC_INDENT, AlignmentIndent, INT_MIN, INT_MAX);
    DDX_CBItemData(dx, IDC_ALIGNMENT, Alignment);
    if (dx->GetStatus() != CDataExchange::Validate) return;
    // A minimum above its maximum fails on the minimum. The counts are read as lengths as well:
    // the "unlimited" word is not one, so it skips the check of its pair.
    const CShellSettings& settings = GetShellSettings();
    const UINT pairs[3][2] = {{IDC_MIN_LINE_HEIGHT, IDC_MAX_LINE_HEIGHT}, {IDC_MIN_LINE_WIDTH, IDC_MAX_LINE_WIDTH},
        {IDC_MIN_LINE_COUNT, IDC_MAX_LINE_COUNT}};
    for (const auto& pair : pairs) {
        int low = 0, high = 0;
        // If either text of a pair cannot be read as a length, there is nothing to compare and the
        // next pair is taken.
        if (!settings.ParseUserUnits(GetDlgItemText(pair[0]).Trimmed(), low) ||
            !settings.ParseUserUnits(GetDlgItemText(pair[1]).Trimmed(), high))
            continue;
        // Equal limits pass: 20 and 20 is accepted, 30 and 20 fails.
        if (high < low) dx->FailValue(MSG_OSTRA_INVALID_VALUE.UnicodeStr(), pair[0]);
    }
}

// Nothing is written when the base class refuses. Otherwise each property goes through
// applyChanged by itself, so changing one limit leaves the setters of the others uncalled.
bool CTextChainGeneralPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    ITextChainElement* c = GetTextChain();
    using E = ITextChainElement;
    applyChanged(c, &E::GetMaxGapInLine, &E::SetMaxGapInLine, MaxGapInLine);
    applyChanged(c, &E::GetMaxInterlineSpace, &E::SetMaxInterlineSpace, MaxInterlineSpace);
    applyChanged(c, &E::GetMaxRelInterlineSpace, &E::SetMaxRelInterlineSpace, MaxRelInterlineSpace);
    applyChanged(c, &E::GetMinLineHeight, &E::SetMinLineHeight, MinLineHeight);
    applyChanged(c, &E::GetMaxLineHeight, &E::SetMaxLineHeight, MaxLineHeight);
    applyChanged(c, &E::GetMinLineWidth, &E::SetMinLineWidth, MinLineWidth);
    applyChanged(c, &E::GetMaxLineWidth, &E::SetMaxLineWidth, MaxLineWidth);
    applyChanged(c, &E::GetMinLineCount, &E::SetMinLineCount, MinLineCount);
    applyChanged(c, &E::GetMaxLineCount, &E::SetMaxLineCount, MaxLineCount);
    applyChanged(c, &E::GetAlignment, &E::SetAlignment, Alignment);
    applyChanged(c, &E::GetMaxAlignmentError, &E::SetMaxAlignmentError, MaxAlignmentError);
    applyChanged(c, &E::GetAlignmentIndent, &E::SetAlignmentIndent, AlignmentIndent);
    applyChanged(c, &E::GetAllowIndent, &E::SetAllowIndent, AllowIndent);
    applyChanged(c, &E::GetAllowHangingLine, &E::SetAllowHangingLine, AllowHangingLine);
    applyChanged(c, &E::GetWholeWords, &E::SetWholeWords, WholeWords);
    applyChanged(c, &E::GetIgnoreSeparators, &E::SetIgnoreSeparators, IgnoreSeparators);
    applyChanged(c, &E::GetShouldFilterStamp, &E::SetShouldFilterStamp, ShouldFilterStamp);
    LoadData();
    return true;
}
