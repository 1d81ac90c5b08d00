/*
 * Runs the property pages of a key-value element: the key text to search for, where the value lies
 * relative to it, and what kind of value it is. A page copies its settings from the
 * IKeyValueManager in its constructor, opens an edit with BeginEdit when its window is set up and
 * closes it with EndEdit on destruction. DoDataExchange moves data between controls and member
 * copies in Fill, Validate and Save passes; OnApply then writes what differs and calls
 * ApplyChanges once if something was written. The value page hosts a nested dialog per content
 * type and forwards exchange, UI updates and apply to the one shown.
 */
#include "Dialogs/Elements/KeyValueProperties.h"

#include "Dialogs/Elements/CCurrencyGeneralPP.h"
#include "Dialogs/Elements/CDateGeneralPP.h"
#include "Dialogs/Controls/DialogControls.h"
#include "Dialogs/Controls/ElementPageExchange.h"
#include "Dialogs/Editors/RegexElementMenu.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/Types.h"
#include "Project/ElementPageRules.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
// The controls of a text search.
constexpr UINT IDC_TS_ONE_WORD = 1014;          // IsWordOmissionAllowed
constexpr UINT IDC_TS_ALLOW_SPACES = 1022;
constexpr UINT IDC_TS_TEXT = 1052;
constexpr UINT IDC_TS_MAX_ERROR_COUNT = 1053;
constexpr UINT IDC_TS_MAX_ERROR_PART = 1054;
constexpr UINT IDC_TS_WORD_OMISSION_PENALTY = 1056;
constexpr UINT IDC_TS_MULTILINE = 1057;
constexpr UINT IDC_TS_LINE_BREAK_PENALTY = 1058;
constexpr UINT IDC_TS_WORD_OMISSION_LABEL = 1061;
constexpr UINT IDC_TS_LINE_BREAK_LABEL = 1062;
constexpr UINT IDC_TS_HAS_MAX_ERROR_COUNT = 1087;
constexpr UINT IDC_TS_MAX_GAP_IN_LINE = 1128;
// The message maps take clicks from this id to IDC_TS_MATCH_CASE as one range, so the two must
// keep this order with no other button's id between them.
constexpr UINT IDC_TS_WHOLE_WORDS = 1469;
constexpr UINT IDC_TS_MATCH_CASE = 1470;

CUnicodeString unlimitedText() { return CMessage("MSG_SH_INT_MAX").UnicodeStr(); }

// A three-state box in its indeterminate state reports 2, so it counts as unchecked here.
bool checked(const CWindow* window, UINT id) { return window->IsDlgButtonChecked(id) == 1; }

// A control that the dialog template doesn't contain is skipped, which lets different templates
// share the enabling code.
void enable(CWindow* window, UINT id, bool on)
{
    if (CWindow* control = window->GetDlgItem(id)) control->EnableWindow(on);
}

// The text as it is searched: without blanks unless spaces count.
CUnicodeString searchedText(const CWindow* window)
{
    const CUnicodeString text = window->GetDlgItemText(IDC_TS_TEXT);
    return checked(window, IDC_TS_ALLOW_SPACES) ? text : StripSearchTextBlanks(text);
}
} // namespace

// The way from a page to its settings: template object, then element, then the element's preset
// manager. The page constructors call this in their initializer lists, so it relies on the
// CTemplateObjectPP base being constructed already. The template object must be an element, since
// the cast result is used at once.
IKeyValueManager* GetKeyValueManager(CTemplateObjectPP* page)
{
    auto* element = EngineObjectAs<IElement>(page->GetTemplateObject());
    return EngineObjectAs<IKeyValueManager>(element->GetPresetManager());
}

// Attaches the six edit members to their controls. The chain stops at the first failure and raises
// an internal error, so a template used with this must contain all six ids.
void CTextSearchEdits::Subclass(CWindow* window)
{
    if (!Text.SubclassDlgItem(IDC_TS_TEXT, window) || !MaxErrorCount.SubclassDlgItem(IDC_TS_MAX_ERROR_COUNT, window) ||
        !MaxErrorPart.SubclassDlgItem(IDC_TS_MAX_ERROR_PART, window) ||
        !LineBreakPenalty.SubclassDlgItem(IDC_TS_LINE_BREAK_PENALTY, window) ||
        !WordOmissionPenalty.SubclassDlgItem(IDC_TS_WORD_OMISSION_PENALTY, window) ||
        !MaxGapInLine.SubclassDlgItem(IDC_TS_MAX_GAP_IN_LINE, window))
        TOBJ_INTERNAL_ERROR();
}

// Shared by the key page and the fixed variants dialog; the window comes from dx, so the same ids
// work in both. The manager is needed just for the Validate pass, to judge the text.
void ExchangeTextSearchParams(CDataExchange* dx, CTextSearchParams& params, const IKeyValueManager* manager)
{
    CWindow* window = dx->GetWindow();
    switch (dx->GetStatus()) {
    case CDataExchange::Fill: window->SetDlgItemText(IDC_TS_TEXT, params.Text); break;
    case CDataExchange::Validate:
        // Text made of blanks fails whichever way the spaces box is set: with spaces off it is
        // stripped to nothing, with spaces on Trimmed empties it. Both checks use the text in its
        // searched form, the same form that Save stores.
        if (searchedText(window).Trimmed().IsEmpty()) dx->FailValue(MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr(), IDC_TS_TEXT);
        if (!manager->IsSearchTextValid(searchedText(window), checked(window, IDC_TS_ALLOW_SPACES)))
            dx->Fail(CMessage("MSG_SH_SEARCH_TEXT_NOT_VALID").UnicodeStr(), IDC_TS_TEXT);
        break;
    case CDataExchange::Save:
        // With spaces off, "Total sum" is stored as "Totalsum", and the edit box is then rewritten
        // to match. The comparison avoids setting the text again when nothing was stripped.
        params.Text = searchedText(window);
        // The user sees the text as it is stored.
        if (window->GetDlgItemText(IDC_TS_TEXT) != params.Text) window->SetDlgItemText(IDC_TS_TEXT, params.Text);
        break;
    }
    DDX_Check(dx, IDC_TS_HAS_MAX_ERROR_COUNT, params.HasMaxErrorCount);
    // The count has three cases. When filling, or when the box is ticked, it goes through the
    // normal exchange with its range check. With the box clear, Validate does nothing, so leftover
    // text in the greyed field can't block the user, and Save hands that text to
    // ReadUncheckedErrorCount. The test reads the box in the window and not the params, so it
    // follows what the user sees in every pass.
    if (dx->IsFilling() || checked(window, IDC_TS_HAS_MAX_ERROR_COUNT))
        DdxIntOrUnlimited(dx, IDC_TS_MAX_ERROR_COUNT, params.MaxErrorCount, 0, INT32_MAX);
    else if (dx->GetStatus() == CDataExchange::Save)
        ReadUncheckedErrorCount(window->GetDlgItemText(IDC_TS_MAX_ERROR_COUNT), unlimitedText(), params.MaxErrorCount);
    // From here on values are exchanged whether or not their controls are enabled. Clearing the
    // multiline box, for example, doesn't reset the line break penalty.
    DdxPercent(dx, IDC_TS_MAX_ERROR_PART, params.MaxErrorPart);
    DDX_Check(dx, IDC_TS_ALLOW_SPACES, params.AllowForSpaces);
    DDX_Check(dx, IDC_TS_MULTILINE, params.IsMultilineAllowed);
    DDX_Float(dx, IDC_TS_LINE_BREAK_PENALTY, params.LineBreakPenalty, 0, 1);
    DDX_Check(dx, IDC_TS_ONE_WORD, params.IsWordOmissionAllowed);
    DDX_Float(dx, IDC_TS_WORD_OMISSION_PENALTY, params.WordOmissionPenalty, 0, 1);
    DDX_UserUnits(dx, IDC_TS_MAX_GAP_IN_LINE, params.MaxGapInLine, 0, INT32_MAX);
    DDX_Check(dx, IDC_TS_WHOLE_WORDS, params.WholeWords);
    DDX_Check(dx, IDC_TS_MATCH_CASE, params.MatchCase);
}

// Sets the enabled state from the boxes as they stand in the window. Word omission and multiline
// depend on spaces being allowed, and their penalties and labels depend on both. With spaces off
// and multiline ticked, multiline is false here, so the box, its penalty and its label are all
// greyed. The tick itself is left alone and takes effect again once spaces are allowed.
void EnableTextSearchControls(CWindow* window)
{
    const bool spaces = checked(window, IDC_TS_ALLOW_SPACES);
    const bool omission = spaces && checked(window, IDC_TS_ONE_WORD);
    const bool multiline = spaces && checked(window, IDC_TS_MULTILINE);
    enable(window, IDC_TS_ONE_WORD, spaces);
    enable(window, IDC_TS_MULTILINE, spaces);
    enable(window, IDC_TS_WORD_OMISSION_PENALTY, omission);
    enable(window, IDC_TS_WORD_OMISSION_LABEL, omission);
    enable(window, IDC_TS_LINE_BREAK_PENALTY, multiline);
    enable(window, IDC_TS_LINE_BREAK_LABEL, multiline);
    // The error count follows its own box and is independent of the spaces setting.
    enable(window, IDC_TS_MAX_ERROR_COUNT, checked(window, IDC_TS_HAS_MAX_ERROR_COUNT));
}

namespace {
// A control id with the message key of its tooltip. The table below serves both the key page and
// the fixed variants dialog, which have separate AddToolTip methods.
struct CToolTipOf {
    UINT Id;
    const char* Key;
};
// The tooltips of a text search's controls besides the text's own.
constexpr CToolTipOf TextSearchToolTips[] = {{IDC_TS_MAX_ERROR_COUNT, "MSG_SH_PROPERTY_MAXERRORCOUNT_TOOLTIP"},
    {IDC_TS_MAX_ERROR_PART, "MSG_SH_PROPERTY_MAXERRORPART_TOOLTIP"},
    {IDC_TS_MULTILINE, "MSG_SH_PROPERTY_ISMULTILINEALLOWED_TOOLTIP"},
    {IDC_TS_LINE_BREAK_PENALTY, "MSG_SH_PROPERTY_LINEBREAKPENALTY_TOOLTIP"},
    {IDC_TS_ONE_WORD, "MSG_SH_PROPERTY_ISWORDOMISSIONALLOWED_TOOLTIP"},
    {IDC_TS_WORD_OMISSION_PENALTY, "MSG_SH_PROPERTY_WORDOMISSIONPENALTY_TOOLTIP"},
    {IDC_TS_MAX_GAP_IN_LINE, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP"},
    {IDC_TS_WHOLE_WORDS, "MSG_SH_PROPERTY_WHOLEWORDS_TOOLTIP"}};
} // namespace

void AddTextSearchToolTips(CTemplateObjectPP* page)
{
    for (const CToolTipOf& tip : TextSearchToolTips) page->AddToolTip(tip.Id, tip.Key);
}

// ---- key page

BEGIN_MESSAGE_MAP(CKeyValueKeyPage, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_HAS_MAX_ERROR_COUNT, IDC_TS_HAS_MAX_ERROR_COUNT, &CKeyValueKeyPage::OnBoxClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_ONE_WORD, IDC_TS_ONE_WORD, &CKeyValueKeyPage::OnBoxClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_MULTILINE, IDC_TS_MULTILINE, &CKeyValueKeyPage::OnBoxClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_ALLOW_SPACES, IDC_TS_ALLOW_SPACES, &CKeyValueKeyPage::OnBoxClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_WHOLE_WORDS, IDC_TS_MATCH_CASE, &CKeyValueKeyPage::OnBoxClicked)
    ON_EN_SETFOCUS(IDC_TS_TEXT, &CKeyValueKeyPage::OnKeyTextSetFocus)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKeyValueKeyPage::CKeyValueKeyPage(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_KEY_VALUE_KEY_PARAMS"), m_manager(GetKeyValueManager(this))
{
    // The key is copied into two members: m_key is what the controls edit, m_writtenKey is what
    // the manager last got. They start equal, so an apply without edits writes nothing.
    const CTextSearchParams* key = m_manager->GetKeyText();
    if (key == nullptr) TOBJ_INTERNAL_ERROR();
    m_key = m_writtenKey = *key;
}

// BeginEdit comes first and m_editing records it, so that OnDestroy can pair it with exactly one
// EndEdit. The edit members are attached before the base class sets up the dialog.
bool CKeyValueKeyPage::OnInitDialog()
{
    m_manager->BeginEdit();
    m_editing = true;
    m_edits.Subclass(this);
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddTextSearchToolTips(this);
    return result;
}

void CKeyValueKeyPage::OnDestroy()
{
    // The flag is tested because a window can be destroyed without OnInitDialog having run;
    // clearing it keeps EndEdit from being called twice for one BeginEdit.
    if (m_editing) m_manager->EndEdit();
    m_editing = false;
    CTemplateObjectPP::OnDestroy();
}

void CKeyValueKeyPage::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    ExchangeTextSearchParams(dx, m_key, m_manager);
}

// Leaves the controls alone on a read-only page, where enabling them by the boxes would open them
// for input, and while there is no window to ask.
void CKeyValueKeyPage::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    if (!IsReadOnly() && GetSafeHwnd()) EnableTextSearchControls(this);
}

// While the key still holds the default text, entering the field selects all of it, so that the
// first typed character replaces it. A text of the user's own keeps its normal caret position.
void CKeyValueKeyPage::OnKeyTextSetFocus()
{
    if (m_edits.Text.GetWindowText().Trimmed() == CMessage("MSG_KVT_DEFAULT_STATIC_TEXT_DEFAULT_TEXT").UnicodeStr())
        m_edits.Text.SetSel(0, -1);
}

// The base call comes first, and if it fails nothing is written to the manager. The written flag
// is set inside the lambda, so ApplyChanges runs only when SetKeyText was really called.
bool CKeyValueKeyPage::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    bool written = false;
    WriteIfChanged(m_writtenKey, m_key, [&](const CTextSearchParams& key) {
        m_manager->SetKeyText(key);
        written = true;
    });
    if (written) m_manager->ApplyChanges();
    return true;
}

// ---- position page

namespace {
constexpr UINT IDC_DETECT_INDENT = 1501;
constexpr UINT IDC_VALUE_POSITION = 1503;
constexpr UINT IDC_MIN_VALUE_INDENT = 1066;
constexpr UINT IDC_SEARCH_AREA_WIDTH = 1517;
constexpr UINT IDC_SEARCH_AREA_HEIGHT = 1519;
constexpr UINT IDC_VALUE_ALIGNMENT = 1527;

// Stores the value of a choice as item data on the row it belongs to. The index comes from
// AddString and not from a loop counter, since a sorting combo box may insert the row elsewhere.
// The rest of the code reads item data and so doesn't depend on row order.
void addItems(CComboBox& combo, const CArray<CComboChoice>& items)
{
    for (const CComboChoice& item : items)
        combo.SetItemData(combo.AddString(CMessage(item.Key).UnicodeStr()), static_cast<DWORD_PTR>(item.Data));
}
} // namespace

BEGIN_MESSAGE_MAP(CKeyValuePositionPage, CTemplateObjectPP)
    ON_CBN_SELCHANGE(IDC_VALUE_POSITION, &CKeyValuePositionPage::OnValuePositionChanged)
    ON_CBN_SELCHANGE(IDC_VALUE_ALIGNMENT, &CKeyValuePositionPage::OnChanged)
    ON_BN_CLICKED(IDC_DETECT_INDENT, &CKeyValuePositionPage::OnChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKeyValuePositionPage::CKeyValuePositionPage(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_KEY_VALUE_POSITION"), m_manager(GetKeyValueManager(this))
{
    // The settings are gathered in m_values and copied to m_written as the base for later
    // comparison. The search area is a single size in the manager but two separate fields here.
    m_values.Position = m_manager->GetValuePosition();
    m_values.Alignment = m_manager->GetValueAlignment();
    m_values.DetectIndent = m_manager->GetDetectIndent();
    m_values.MinValueIndent = m_manager->GetMinValueIndent();
    const CSize area = m_manager->GetSearchAreaSize();
    m_values.Width = area.cx;
    m_values.Height = area.cy;
    m_written = m_values;
    // Remembers the position whose orientation the alignment list shows. FillCombos and
    // OnValuePositionChanged rely on it, so it must be set before the combo boxes are filled.
    m_shownPosition = m_values.Position;
}

bool CKeyValuePositionPage::OnInitDialog()
{
    m_manager->BeginEdit();
    m_editing = true;
    if (!m_positions.SubclassDlgItem(IDC_VALUE_POSITION, this) || !m_alignments.SubclassDlgItem(IDC_VALUE_ALIGNMENT, this) ||
        !m_indent.SubclassDlgItem(IDC_MIN_VALUE_INDENT, this) || !m_width.SubclassDlgItem(IDC_SEARCH_AREA_WIDTH, this) ||
        !m_height.SubclassDlgItem(IDC_SEARCH_AREA_HEIGHT, this))
        TOBJ_INTERNAL_ERROR();
    // Rows must exist before the values are put into the controls, because DDX_CBItemData selects
    // a row by its item data.
    FillCombos();
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_VALUE_POSITION, "MSG_SH_PROPERTY_KV_VALUE_POSITION_HINT");
    AddToolTip(IDC_VALUE_ALIGNMENT, "MSG_SH_PROPERTY_KV_VALUE_ALIGNMENT_HINT");
    AddToolTip(IDC_DETECT_INDENT, "MSG_SH_PROPERTY_KV_DETECT_INDENT_HINT");
    AddToolTip(IDC_MIN_VALUE_INDENT, "MSG_SH_PROPERTY_KV_MIN_VALUE_INDENT_HINT");
    AddToolTip(IDC_SEARCH_AREA_WIDTH, "MSG_SH_PROPERTY_KV_SEARCH_AREA_WIDTH_HINT");
    AddToolTip(IDC_SEARCH_AREA_HEIGHT, "MSG_SH_PROPERTY_KV_SEARCH_AREA_HEIGHT_HINT");
    return result;
}

void CKeyValuePositionPage::OnDestroy()
{
    if (m_editing) m_manager->EndEdit();
    m_editing = false;
    CTemplateObjectPP::OnDestroy();
}

void CKeyValuePositionPage::FillCombos()
{
    addItems(m_positions, GetValuePositionItems());
    fillAlignments(IsVerticalValuePosition(m_shownPosition));
}

// Rebuilds the alignment rows for a horizontal or vertical position. The loop runs backwards
// because DeleteString moves the later rows down by one. From centre, left, right it deletes row
// 2, then row 1, and leaves the centre. On the first fill the list is empty and the loop does
// nothing.
void CKeyValuePositionPage::fillAlignments(bool vertical)
{
    // The centre stays; the two other items take the captions of the orientation.
    for (int i = m_alignments.GetCount() - 1; i >= 0; i--)
        if (m_alignments.GetItemData(i) == VA_LeftOrTop || m_alignments.GetItemData(i) == VA_RightOrBottom)
            m_alignments.DeleteString(i);
    // The centre is added only while the list is empty. On a first fill GetValueAlignmentItems
    // must therefore return it ahead of the others, or it would be left out; on a refill it is
    // already there and is skipped.
    const CArray<CComboChoice> items = GetValueAlignmentItems(vertical);
    for (const CComboChoice& item : items)
        if (item.Data != VA_Center || m_alignments.GetCount() == 0)
            m_alignments.SetItemData(m_alignments.AddString(CMessage(item.Key).UnicodeStr()), static_cast<DWORD_PTR>(item.Data));
}

// Keeps the alignment captions in step with the chosen position. A move between two positions of
// the same orientation leaves the alignment list as it is.
void CKeyValuePositionPage::OnValuePositionChanged()
{
    const int selected = m_positions.GetCurSel();
    if (selected < 0) return;
    const int position = static_cast<int>(m_positions.GetItemData(selected));
    if (IsVerticalValuePosition(position) != IsVerticalValuePosition(m_shownPosition)) {
        // The selected alignment is saved by value before the rebuild, since its row may be
        // deleted. It is then selected again by the same value: VA_LeftOrTop stays VA_LeftOrTop
        // and just gets the caption of the new orientation. If nothing was selected, the centre is
        // taken.
        const int alignmentIndex = m_alignments.GetCurSel();
        const DWORD_PTR alignment = alignmentIndex >= 0 ? m_alignments.GetItemData(alignmentIndex) : DWORD_PTR(VA_Center);
        fillAlignments(IsVerticalValuePosition(position));
        for (int i = 0; i < m_alignments.GetCount(); i++)
            if (m_alignments.GetItemData(i) == alignment) m_alignments.SetCurSel(i);
    }
    // Updated after the comparison above, which needs the previous position. It must be set even
    // when the orientation stays the same, so that the next change is compared with the right one.
    m_shownPosition = position;
    OnControlChanged();
}

// The indent and both sides of the search area accept 0 and up; negative lengths are outside the
// range given to the exchange.
void CKeyValuePositionPage::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DDX_CBItemData(dx, IDC_VALUE_POSITION, m_values.Position);
    DDX_CBItemData(dx, IDC_VALUE_ALIGNMENT, m_values.Alignment);
    DDX_Check(dx, IDC_DETECT_INDENT, m_values.DetectIndent);
    DDX_UserUnits(dx, IDC_MIN_VALUE_INDENT, m_values.MinValueIndent, 0, INT32_MAX);
    DDX_UserUnits(dx, IDC_SEARCH_AREA_WIDTH, m_values.Width, 0, INT32_MAX);
    DDX_UserUnits(dx, IDC_SEARCH_AREA_HEIGHT, m_values.Height, 0, INT32_MAX);
}

bool CKeyValuePositionPage::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;

    // Returning here when nothing differs avoids an ApplyChanges call without a change. Past this
    // line at least one field is new, so ApplyChanges can run without a flag.
    if (m_values == m_written) return true;
    CFields& w = m_written;
    const CFields& v = m_values;
    WriteIfChanged(w.Position, v.Position, [&](int x) { m_manager->SetValuePosition(x); });
    WriteIfChanged(w.Alignment, v.Alignment, [&](int x) { m_manager->SetValueAlignment(x); });
    WriteIfChanged(w.DetectIndent, v.DetectIndent, [&](bool x) { m_manager->SetDetectIndent(x); });
    WriteIfChanged(w.MinValueIndent, v.MinValueIndent, [&](int x) { m_manager->SetMinValueIndent(x); });
    // The manager takes width and height together, so a change of one writes both. If the width
    // goes from 100 to 120 and the height stays 50, the size is set to 120 by 50. The written
    // copies are then updated by hand, or the next apply would set the size again.
    if (w.Width != v.Width || w.Height != v.Height) {
        m_manager->SetSearchAreaSize(CSize(v.Width, v.Height));
        w.Width = v.Width;
        w.Height = v.Height;
    }
    m_manager->ApplyChanges();
    return true;
}

// ---- nested dialogs of the value page

void CValueParamsNestedDialog::Create(CTemplateObjectPP* page, const CPoint& topLeft)
{
    // The page is stored before the window is created, because OnInitDialog runs during creation
    // and MarkPageModified needs the page. A template without the child style is refused, since
    // the dialog has to sit inside the page.
    if (page == nullptr) TOBJ_INTERNAL_ERROR();
    m_page = page;
    if (!CreateChild(m_templateKey, page) || !(GetStyle() & WS_CHILD)) TOBJ_INTERNAL_ERROR();
    // Moves the dialog only: the zero width and height are ignored because of SWP_NOSIZE.
    SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Order matters here. Controls are attached and the tooltip window exists before the base call
// fills the dialog, and AddToolTips needs that window. m_filling covers the fill because putting
// text into edit boxes sends EN_CHANGE, which would otherwise mark the page as modified just by
// opening it.
bool CValueParamsNestedDialog::OnInitDialog()
{
    SubclassControls();
    m_toolTip.Create(this);
    m_filling = true;
    const bool result = CDialog::OnInitDialog();
    m_filling = false;
    AddToolTips();
    return result;
}

// Ids that the template lacks are skipped, so a shared tooltip table can be used with any nested
// dialog.
void CValueParamsNestedDialog::AddToolTip(UINT id, const char* key)
{
    if (CWindow* control = GetDlgItem(id)) m_toolTip.AddTool(control, CMessage(key).UnicodeStr());
}

// The one way for a nested dialog to report an edit to its page. It demands a live window whose
// parent is the page given to Create; during the first fill the call is accepted but ignored.
void CValueParamsNestedDialog::MarkPageModified()
{
    if (GetSafeHwnd() == nullptr || m_page == nullptr || GetParent() != m_page) TOBJ_INTERNAL_ERROR();
    if (!m_filling) m_page->OnControlChanged();
}

// Fixed variants.

BEGIN_MESSAGE_MAP(CFixedVariantsValueDialog, CValueParamsNestedDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_ONE_WORD, IDC_TS_ONE_WORD, &CFixedVariantsValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_ALLOW_SPACES, IDC_TS_ALLOW_SPACES, &CFixedVariantsValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_MULTILINE, IDC_TS_MULTILINE, &CFixedVariantsValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_HAS_MAX_ERROR_COUNT, IDC_TS_HAS_MAX_ERROR_COUNT, &CFixedVariantsValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TS_WHOLE_WORDS, IDC_TS_MATCH_CASE, &CFixedVariantsValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(EN_CHANGE, 1, 0xffff, &CFixedVariantsValueDialog::OnControlChangedRange)
END_MESSAGE_MAP()

CFixedVariantsValueDialog::CFixedVariantsValueDialog(IKeyValueManager* manager)
    : CValueParamsNestedDialog("IPP_SH_KEY_VALUE_FV_EXT"), m_manager(manager)
{
    // The dialog edits its own copy; the manager's variants stay untouched until Apply.
    const CTextSearchParams* variants = manager->GetFixedVariants();
    if (variants == nullptr) TOBJ_INTERNAL_ERROR();
    m_params = *variants;
}

void CFixedVariantsValueDialog::AddToolTips()
{
    AddToolTip(IDC_TS_TEXT, "MSG_SH_KEYVALUE_VALUE_VARIANTS_TOOLTIP");
    for (const CToolTipOf& tip : TextSearchToolTips) AddToolTip(tip.Id, tip.Key);
}

void CFixedVariantsValueDialog::DoDataExchange(CDataExchange* dx) { ExchangeTextSearchParams(dx, m_params, m_manager); }

// Returns true only if something was written, which tells the value page to call ApplyChanges. The
// comparison is with the manager's present value, so no separate written copy is kept. The Apply
// methods of the other nested dialogs follow the same contract.
bool CFixedVariantsValueDialog::Apply(IKeyValueManager* manager)
{
    if (*manager->GetFixedVariants() == m_params) return false;
    manager->SetFixedVariants(m_params);
    return true;
}

// Number, phone and regular expression: two counts, the second not below the first.

namespace {
// Exchanges a pair of counts, each with its own lowest value, then checks them against each other
// in the Validate pass. That check reads the texts in the window, since the ints passed in are the
// stored values and need not match what was typed. A lower bound of 5 with an upper bound of 3
// fails, and the error is tied to the upper field.
void exchangeBounds(CDataExchange* dx, UINT lowerId, int& lower, int lowest, UINT upperId, int& upper, int upperLowest)
{
    DdxIntOrUnlimited(dx, lowerId, lower, lowest, INT32_MAX);
    DdxIntOrUnlimited(dx, upperId, upper, upperLowest, INT32_MAX);
    CWindow* window = dx->GetWindow();
    if (dx->GetStatus() == CDataExchange::Validate &&
        IsUpperBelowLowerText(window->GetDlgItemText(lowerId), window->GetDlgItemText(upperId)))
        dx->FailValue(MSG_OSTRA_INVALID_VALUE.UnicodeStr(), upperId);
}

// The number bounds are neighbouring ids, as are the phone bounds, so a single EN_CHANGE range
// catches both. The regular expression bounds aren't, and the maximum has the lower id, so that
// message map lists them one by one.
constexpr UINT IDC_NUMBER_LOWER = 1524;
constexpr UINT IDC_NUMBER_UPPER = 1525;
constexpr UINT IDC_NUMBER_FLAG = 1526;
constexpr UINT IDC_PHONE_MINIMUM = 1258;
constexpr UINT IDC_PHONE_MAXIMUM = 1259;
constexpr UINT IDC_REGEX_MINIMUM = 1086;
constexpr UINT IDC_REGEX_MAXIMUM = 1081;
constexpr UINT IDC_REGEX_TEXT = 1138;
constexpr UINT IDC_REGEX_MENU = 1717;
} // namespace

BEGIN_MESSAGE_MAP(CNumberValueDialog, CValueParamsNestedDialog)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_NUMBER_LOWER, IDC_NUMBER_UPPER, &CNumberValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_TS_MAX_ERROR_PART, IDC_TS_MAX_ERROR_PART, &CNumberValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUMBER_FLAG, IDC_NUMBER_FLAG, &CNumberValueDialog::OnControlChangedRange)
END_MESSAGE_MAP()

CNumberValueDialog::CNumberValueDialog(const IKeyValueManager* manager) : CValueParamsNestedDialog("IPP_SH_KEY_VALUE_NUM_EXT")
{
    const CNumberValueParams* params = manager->GetNumberParams();
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    m_params = *params;
}

void CNumberValueDialog::SubclassControls()
{
    if (!m_lower.SubclassDlgItem(IDC_NUMBER_LOWER, this) || !m_upper.SubclassDlgItem(IDC_NUMBER_UPPER, this) ||
        !m_maxErrorPart.SubclassDlgItem(IDC_TS_MAX_ERROR_PART, this))
        TOBJ_INTERNAL_ERROR();
}

// The upper limit starts at 1, so 0 and 1 is the smallest pair that is accepted.
void CNumberValueDialog::DoDataExchange(CDataExchange* dx)
{
    // A new value's lower limit is 0, so 0 is accepted for it.
    exchangeBounds(dx, IDC_NUMBER_LOWER, m_params.LowerLimit, 0, IDC_NUMBER_UPPER, m_params.UpperLimit, 1);
    DdxPercent(dx, IDC_TS_MAX_ERROR_PART, m_params.MaxErrorPart);
    DDX_Check(dx, IDC_NUMBER_FLAG, m_params.AllowSeparators);
}

bool CNumberValueDialog::Apply(IKeyValueManager* manager)
{
    if (*manager->GetNumberParams() == m_params) return false;
    manager->SetNumberParams(m_params);
    return true;
}

BEGIN_MESSAGE_MAP(CPhoneValueDialog, CValueParamsNestedDialog)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_PHONE_MINIMUM, IDC_PHONE_MAXIMUM, &CPhoneValueDialog::OnControlChangedRange)
END_MESSAGE_MAP()

CPhoneValueDialog::CPhoneValueDialog(const IKeyValueManager* manager) : CValueParamsNestedDialog("IPP_SH_KEY_VALUE_PHONE_EXT")
{
    const CPhoneValueParams* params = manager->GetPhoneParams();
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    m_params = *params;
}

void CPhoneValueDialog::DoDataExchange(CDataExchange* dx)
{
    // A new value's minimum is 0 digits, so 0 is accepted for it.
    exchangeBounds(dx, IDC_PHONE_MINIMUM, m_params.MinimumDigits, 0, IDC_PHONE_MAXIMUM, m_params.MaximumDigits, 1);
}

bool CPhoneValueDialog::Apply(IKeyValueManager* manager)
{
    if (*manager->GetPhoneParams() == m_params) return false;
    manager->SetPhoneParams(m_params);
    return true;
}

BEGIN_MESSAGE_MAP(CRegularExpressionValueDialog, CValueParamsNestedDialog)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_REGEX_MAXIMUM, IDC_REGEX_MAXIMUM, &CRegularExpressionValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_REGEX_MINIMUM, IDC_REGEX_MINIMUM, &CRegularExpressionValueDialog::OnControlChangedRange)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_REGEX_TEXT, IDC_REGEX_TEXT, &CRegularExpressionValueDialog::OnControlChangedRange)
    ON_BN_CLICKED(IDC_REGEX_MENU, &CRegularExpressionValueDialog::OnInsertRegexElementMenu)
    ON_REGEX_ELEMENT_COMMANDS(&CRegularExpressionValueDialog::OnInsertRegexElement)
END_MESSAGE_MAP()

CRegularExpressionValueDialog::CRegularExpressionValueDialog(IKeyValueManager* manager)
    : CValueParamsNestedDialog("IPP_SH_KEY_VALUE_REG_EXT"), m_manager(manager)
{
    const CRegularExpressionValueParams* params = manager->GetRegularExpressionParams();
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    m_params = *params;
}

void CRegularExpressionValueDialog::SubclassControls()
{
    if (!m_minLength.SubclassDlgItem(IDC_REGEX_MINIMUM, this) || !m_maxLength.SubclassDlgItem(IDC_REGEX_MAXIMUM, this) ||
        !m_expression.SubclassDlgItem(IDC_REGEX_TEXT, this))
        TOBJ_INTERNAL_ERROR();
}

// Here both length bounds may be 0, unlike the upper bounds for numbers and phones. Filling ends
// early, as there is nothing to check or store.
void CRegularExpressionValueDialog::DoDataExchange(CDataExchange* dx)
{
    exchangeBounds(dx, IDC_REGEX_MINIMUM, m_params.MinimumLength, 0, IDC_REGEX_MAXIMUM, m_params.MaximumLength, 0);
    if (dx->IsFilling()) {
        SetDlgItemText(IDC_REGEX_TEXT, m_params.Expression);
        return;
    }
    // Outer blanks are cut once, before both the check and the save, so the expression that is
    // stored is exactly the one that was validated.
    const CUnicodeString expression = GetDlgItemText(IDC_REGEX_TEXT).Trimmed();
    if (dx->GetStatus() == CDataExchange::Validate && !m_manager->IsRegularExpressionValid(expression))
        dx->Fail(CMessage("MSG_SH_REGULAR_EXPRESSION_NOT_VALID").UnicodeStr(), IDC_REGEX_TEXT);
    if (dx->GetStatus() == CDataExchange::Save) m_params.Expression = expression;
}

// Opens the menu at its button. The chosen command comes back through ON_REGEX_ELEMENT_COMMANDS to
// OnInsertRegexElement, which puts the element into the expression field.
void CRegularExpressionValueDialog::OnInsertRegexElementMenu() { TrackRegexElementMenu(this, IDC_REGEX_MENU); }

void CRegularExpressionValueDialog::OnInsertRegexElement(UINT command) { InsertRegexElement(&m_expression, command); }

bool CRegularExpressionValueDialog::Apply(IKeyValueManager* manager)
{
    if (*manager->GetRegularExpressionParams() == m_params) return false;
    manager->SetRegularExpressionParams(m_params);
    return true;
}

// Date.

namespace {
constexpr UINT IDC_DATE_MIN = 1186;
constexpr UINT IDC_DATE_MAX = 1187;
// Has the same number as IDC_TS_MAX_GAP_IN_LINE. They don't collide, because control ids are
// looked up within one dialog and the two are used in different ones.
constexpr UINT IDC_DATE_MAX_GAP = 1128;
} // namespace

// The click range 1172 to 1177 has to cover the ids in DateFormatBoxes. A format box outside it
// would still be exchanged, but ticking it would not mark the page as modified.
BEGIN_MESSAGE_MAP(CDateValueDialog, CValueParamsNestedDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 1172, 1177, &CDateValueDialog::OnControlChangedRange)
    ON_NOTIFY_RANGE(DTN_DATETIMECHANGE, IDC_DATE_MIN, IDC_DATE_MAX, &CDateValueDialog::OnDateChanged)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_DATE_MAX_GAP, IDC_DATE_MAX_GAP, &CDateValueDialog::OnControlChangedRange)
END_MESSAGE_MAP()

CDateValueDialog::CDateValueDialog(const IKeyValueManager* manager) : CValueParamsNestedDialog("IPP_SH_KEY_VALUE_DATE_EXT")
{
    const CDateValueParams* params = manager->GetDateParams();
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    m_params = *params;
}

void CDateValueDialog::SubclassControls()
{
    if (!m_minDate.SubclassDlgItem(IDC_DATE_MIN, this) || !m_maxDate.SubclassDlgItem(IDC_DATE_MAX, this) ||
        !m_maxGap.SubclassDlgItem(IDC_DATE_MAX_GAP, this))
        TOBJ_INTERNAL_ERROR();
}

void CDateValueDialog::AddToolTips()
{
    for (const CMaskCheckBox& box : DateFormatBoxes) AddToolTip(box.Id, "MSG_SH_PROPERTY_DATEFORMAT_TOOLTIP");
    AddToolTip(IDC_DATE_MIN, "MSG_SH_PROPERTY_MINDATE_TOOLTIP");
    AddToolTip(IDC_DATE_MAX, "MSG_SH_PROPERTY_MAXDATE_TOOLTIP");
    AddToolTip(IDC_DATE_MAX_GAP, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP");
}

// The format boxes share one mask: each pass of the loop handles the one bit of DateFormat that
// belongs to its box. The check of formats and date range follows the separate fields because it
// concerns them together.
void CDateValueDialog::DoDataExchange(CDataExchange* dx)
{
    for (const CMaskCheckBox& box : DateFormatBoxes) DdxMaskBit(dx, box.Id, m_params.DateFormat, box.Bit);
    DdxDateTime(dx, IDC_DATE_MIN, m_params.MinDate);
    DdxDateTime(dx, IDC_DATE_MAX, m_params.MaxDate);
    ValidateDateFormatAndRange(dx, IDC_DATE_MIN, IDC_DATE_MAX);
    DDX_UserUnits(dx, IDC_DATE_MAX_GAP, m_params.MaxGapInLine, 0, INT32_MAX);
}

bool CDateValueDialog::Apply(IKeyValueManager* manager)
{
    if (*manager->GetDateParams() == m_params) return false;
    manager->SetDateParams(m_params);
    return true;
}

// Currency names.

namespace {
constexpr UINT IDC_CURRENCY_DELETE = 1239;
constexpr UINT IDC_CURRENCY_ADD = 1240;
constexpr UINT IDC_CURRENCY_NAMES = 1241;
constexpr UINT IDC_CURRENCY_EDIT = 1242;
} // namespace

BEGIN_MESSAGE_MAP(CCurrencyValueDialog, CValueParamsNestedDialog)
    ON_BN_CLICKED(IDC_CURRENCY_ADD, &CCurrencyValueDialog::OnAddName)
    ON_BN_CLICKED(IDC_CURRENCY_EDIT, &CCurrencyValueDialog::OnEditName)
    ON_BN_CLICKED(IDC_CURRENCY_DELETE, &CCurrencyValueDialog::OnDeleteName)
    ON_LBN_DBLCLK(IDC_CURRENCY_NAMES, &CCurrencyValueDialog::OnNameDoubleClick)
END_MESSAGE_MAP()

CCurrencyValueDialog::CCurrencyValueDialog(const IKeyValueManager* manager)
    : CValueParamsNestedDialog("IPP_SH_KEY_VALUE_CURR_EXT")
{
    const CArray<CUnicodeString>* names = manager->GetCurrencyNames();
    if (names == nullptr) TOBJ_INTERNAL_ERROR();
    m_names = *names;
    // The Delete key in the list takes the same path as the Delete button, so both mark the page
    // as modified.
    m_list.OnDeleteKey = [this] { OnDeleteName(); };
}

void CCurrencyValueDialog::SubclassControls()
{
    if (!m_list.SubclassDlgItem(IDC_CURRENCY_NAMES, this)) TOBJ_INTERNAL_ERROR();
}

void CCurrencyValueDialog::DoDataExchange(CDataExchange* dx) { DdxStringList(dx, IDC_CURRENCY_NAMES, m_names); }

// Edit and Delete need a selected name. Both buttons must be in the template, as their pointers
// are used without a test.
void CCurrencyValueDialog::DoUpdateUI()
{
    const bool selected = m_list.HasSelection();
    GetDlgItem(IDC_CURRENCY_DELETE)->EnableWindow(selected);
    GetDlgItem(IDC_CURRENCY_EDIT)->EnableWindow(selected);
}

// The page is marked only if the list reports that an entry was really added. The new name lives
// in the list control at first; m_names gets it in the Save pass through DdxStringList. Editing
// and deleting work the same way.
void CCurrencyValueDialog::OnAddName()
{
    if (m_list.AddEntry([this](CUnicodeString& name) { return AskCurrencyName(this, name, false); })) MarkPageModified();
}

void CCurrencyValueDialog::OnEditName()
{
    if (m_list.EditSelected([this](CUnicodeString& name) { return AskCurrencyName(this, name, true); })) MarkPageModified();
}

void CCurrencyValueDialog::OnDeleteName()
{
    if (m_list.DeleteSelected(false)) MarkPageModified();
}

void CCurrencyValueDialog::OnNameDoubleClick()
{
    // A double click with no name selected is ignored.
    if (m_list.HasSelection()) OnEditName();
}

bool CCurrencyValueDialog::Apply(IKeyValueManager* manager)
{
    if (*manager->GetCurrencyNames() == m_names) return false;
    manager->SetCurrencyNames(m_names);
    return true;
}

// ---- value page

namespace {
constexpr UINT IDC_CONTENT_TYPE = 1505;
constexpr UINT IDC_PARAMS_PLACE = 1520;
} // namespace

BEGIN_MESSAGE_MAP(CKeyValueValuePage, CTemplateObjectPP)
    ON_CBN_SELCHANGE(IDC_CONTENT_TYPE, &CKeyValueValuePage::OnContentTypeChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKeyValueValuePage::CKeyValueValuePage(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_KEY_VALUE_VALUE_PARAMS"), m_manager(GetKeyValueManager(this))
{
    m_contentType = m_writtenContentType = m_manager->GetValueContentType();
    // The dialogs are built once for all types and read their parameters from the manager right
    // away, so m_manager must be set before this point.
    m_dialogs.Add(new CFixedVariantsValueDialog(m_manager));
    m_dialogs.Add(new CNumberValueDialog(m_manager));
    m_dialogs.Add(new CDateValueDialog(m_manager));
    m_dialogs.Add(new CCurrencyValueDialog(m_manager));
    m_dialogs.Add(new CPhoneValueDialog(m_manager));
    m_dialogs.Add(new CRegularExpressionValueDialog(m_manager));
    // Runs parallel to the Add calls above: the third dialog is the date dialog, so types[2] is
    // VCT_Date. A new dialog needs an entry at the same place here, otherwise it is mapped to the
    // wrong type or the loop reads past the array.
    const int types[] = {VCT_Static, VCT_Number, VCT_Date, VCT_Currency, VCT_Phone, VCT_RegularExpression};
    for (int i = 0; i < m_dialogs.Size(); i++) m_byType[types[i]] = m_dialogs[i];
}

// Gives null for a content type that has no parameters dialog; callers treat that as nothing to
// show, check or write.
CValueParamsNestedDialog* CKeyValueValuePage::GetParamsDialog(int contentType) const
{
    const auto found = m_byType.find(contentType);
    return found == m_byType.end() ? nullptr : found->second;
}

bool CKeyValueValuePage::OnInitDialog()
{
    m_manager->BeginEdit();
    m_editing = true;
    if (!m_types.SubclassDlgItem(IDC_CONTENT_TYPE, this)) TOBJ_INTERNAL_ERROR();
    addItems(m_types, GetValueContentTypeItems());
    CWindow* place = GetDlgItem(IDC_PARAMS_PLACE);
    if (place == nullptr) TOBJ_INTERNAL_ERROR();
    // The placeholder control marks where the nested dialogs go. Its position is read in page
    // coordinates before it is destroyed, and each dialog gets the same top left corner. All of
    // them are created now, so changing the type later merely hides one and shows another, and
    // what was typed into a dialog survives a switch away and back.
    const CRect rect = place->GetRectInParent();
    for (int i = 0; i < m_dialogs.Size(); i++) m_dialogs[i]->Create(this, rect.TopLeft());
    ShowParamsDialog();
    place->DestroyWindow();
    return CTemplateObjectPP::OnInitDialog();
}

void CKeyValueValuePage::OnDestroy()
{
    if (m_editing) m_manager->EndEdit();
    m_editing = false;
    // Without this reset a window created again would find m_current equal to the wanted dialog,
    // and ShowParamsDialog would return without showing it.
    m_current = nullptr;
    CTemplateObjectPP::OnDestroy();
}

// Swaps the visible dialog for the one that fits m_contentType. If the type has none, the old
// dialog is hidden and m_current becomes null.
void CKeyValueValuePage::ShowParamsDialog()
{
    CValueParamsNestedDialog* shown = GetParamsDialog(m_contentType);
    if (shown == m_current) return;
    if (m_current) {
        m_current->ShowWindow(SW_HIDE);
        m_current->EnableWindow(false);
    }
    m_current = shown;
    if (m_current) {
        // SW_SHOWNA shows the dialog without activating it, so the focus can stay in the type
        // list.
        m_current->EnableWindow(true);
        m_current->ShowWindow(SW_SHOWNA);
    }
}

void CKeyValueValuePage::OnContentTypeChanged()
{
    const int selected = m_types.GetCurSel();
    if (selected < 0) return;
    // The member is set at once and not in the Save pass, because ShowParamsDialog picks the
    // dialog by it. OnApply still sees the change, as it compares with m_writtenContentType.
    m_contentType = static_cast<int>(m_types.GetItemData(selected));
    ShowParamsDialog();
    OnControlChanged();
}

void CKeyValueValuePage::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DDX_CBItemData(dx, IDC_CONTENT_TYPE, m_contentType);
    // Only the parameters of the type shown are checked and kept; each dialog fills itself.
    if (!dx->IsFilling() && m_current) {
        // The nested dialog gets an exchange of its own, since its control ids must be looked up
        // in its own window; the pass stays the same. If number bounds of 5 and 3 were typed and
        // the type was then changed to date, the bad pair is neither checked nor saved.
        CDataExchange nested(m_current, dx->GetStatus());
        m_current->DoDataExchange(&nested);
    }
}

void CKeyValueValuePage::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    if (m_current && !IsReadOnly()) m_current->DoUpdateUI();
}

bool CKeyValueValuePage::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    bool written = false;
    // The content type is written before its parameters, and both are covered by the single
    // ApplyChanges below.
    WriteIfChanged(m_writtenContentType, m_contentType, [&](int type) {
        m_manager->SetValueContentType(type);
        written = true;
    });
    // Only the dialog on view is written, as the exchange has checked and stored the input of no
    // other. Edits left in a hidden dialog don't reach the manager.
    if (CValueParamsNestedDialog* dialog = GetParamsDialog(m_contentType); dialog && dialog == m_current) {
        // Apply stands on the left on purpose: with the operands swapped, a changed type would
        // already make the result true and the parameters would not be written.
        written = dialog->Apply(m_manager) || written;
    }
    if (written) m_manager->ApplyChanges();
    return true;
}
