/*
 * Implements the five property pages of a table element: columns, column order, header, footer and
 * row search. Each page reads the engine's values into its own members, lets the user change
 * those, and writes them back in OnApply once the base class has accepted the page. Two changes
 * skip this path and go to the engine at once: choosing the table block and switching a column on
 * or off. After either, CommitImmediateChange has the sheet's pages read the engine again.
 * DoUpdateUI enables controls by the current checks, selections and the presence of a block.
 */
#include "Dialogs/Tables/TableProperties.h"

#include <algorithm>
#include <climits>

#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Editors/CSelectBlockDialog.h"
#include "Dialogs/Tables/ColumnPropertyDialog.h"
#include "Dialogs/Tables/SelectColumnsDialog.h"
#include "Shell/IStudioShell.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/TableBlockChoice.h"
#include "ostra/CDataExchange.h"
#include "ostra/ControlNotifications.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

// Columns page.
constexpr UINT IDC_BLOCK_NAME = 1318;
constexpr UINT IDC_CHOOSE_BLOCK = 1319;
constexpr UINT IDC_COLUMN_LIST = 1332;
constexpr UINT IDC_EDIT_COLUMN = 1333;
constexpr UINT IDC_TOGGLE_COLUMN = 1342;
// Columns-order page.
constexpr UINT IDC_FIXED_SETS = 1310;
constexpr UINT IDC_ORDER_RULES = 1311;
constexpr UINT IDC_SET_LIST = 1309;
constexpr UINT IDC_ADD_SET = 1312;
constexpr UINT IDC_EDIT_SET = 1327;
constexpr UINT IDC_DELETE_SET = 1313;
constexpr UINT IDC_RULE_LIST = 1308;
constexpr UINT IDC_ADD_RULE = 1263;
constexpr UINT IDC_EDIT_RULE = 1326;
constexpr UINT IDC_DELETE_RULE = 1264;
constexpr UINT IDC_USE_PREVIOUS = 1576;
// Header page.
constexpr UINT IDC_SEARCH_HEADER = 1274;
constexpr UINT IDC_HEADER_OPTIONAL = 1275;
constexpr UINT IDC_HEADER_NULL_QUALITY = 1278;
// The footer page uses this id too, for the label in its own template.
constexpr UINT IDC_NULL_QUALITY_LABEL = 1063;
constexpr UINT IDC_MAX_HEADER_HYPOTHESES = 1276;
constexpr UINT IDC_MAX_HEADER_HYPOTHESES_LABEL = 1462;
constexpr UINT IDC_HEADER_ON_EACH_PAGE = 1373;
constexpr UINT IDC_HAS_HEADER_AREA = 1336;
constexpr UINT IDC_HEADER_AREA = 1277;
// Footer page.
constexpr UINT IDC_SEARCH_FOOTER = 1279;
constexpr UINT IDC_FOOTER_OPTIONAL = 1281;
constexpr UINT IDC_FOOTER_NULL_QUALITY = 1282;
constexpr UINT IDC_FOOTER_BY_ELEMENT = 1285;
constexpr UINT IDC_FOOTER_BY_KEYWORDS = 1283;
constexpr UINT IDC_FOOTER_ELEMENT = 1287;
constexpr UINT IDC_CHOOSE_FOOTER_ELEMENT = 1286;
constexpr UINT IDC_FOOTER_KEYWORDS = 1284;
constexpr UINT IDC_FOOTER_WHOLE_WORDS = 1344;
constexpr UINT IDC_HAS_FOOTER_AREA = 1335;
constexpr UINT IDC_FOOTER_AREA = 1280;
constexpr UINT IDC_FOOTER_ON_EACH_PAGE = 1374;
// Row-search page.
constexpr UINT IDC_BY_COLUMNS = 1290;
constexpr UINT IDC_AUTOMATICALLY = 1288;
constexpr UINT IDC_ROW_IS_LINE = 1289;
constexpr UINT IDC_DETECTION_COLUMNS = 1291;
constexpr UINT IDC_CHOOSE_COLUMNS = 1334;
constexpr UINT IDC_ROW_IS_LINE_BY_COLUMNS = 1292;
constexpr UINT IDC_ALIGNMENT = 1574;
constexpr UINT IDC_ALIGNMENT_LABEL = 1575;
constexpr UINT IDC_STOP_WORDS = 1293;

// The number is stored as item data of the combo box and exchanged by DDX_CBItemData, so the order
// of the entries does not matter for the stored value.
const struct {
    const char* Text;
    int Alignment;
} Alignments[] = {{"MSG_SH_PROPERTY_MASTER_COLUMN_TEXT_ALIGNMENT_TOP", 0}, {"MSG_SH_PROEPRTY_MASTER_COLUMN_TEXT_ALIGNMENT_BOTTOM", 1}};

// Gives the topmost selected row, or -1 when nothing is selected.
int firstSelected(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

// Expects the header of an LVN_KEYDOWN notification; for another notification the cast would read
// the wrong structure.
bool isDeleteKey(NMHDR* header) { return reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_DELETE; }

// Asks whether a change that cannot be cancelled may go to the engine now (No is the default).
bool confirmImmediateChange()
{
    return TObj::ShowMessage(CMessage("MSG_SH_TABLE_ELEMENT_NO_CHANGE_TABLE_BLOCK_WARNING").UnicodeStr(),
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

} // namespace

// ---- shared

BEGIN_MESSAGE_MAP(CTablePageBase, CTemplateObjectPP)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CTablePageBase::OnQuerySiblings)
END_MESSAGE_MAP()

CTablePageBase::CTablePageBase(CPresentationHolder* holder, const char* templateKey) : CTemplateObjectPP(holder, templateKey)
{
    // The result is dropped: the call only tries the cast to a table element while the page is
    // being built.
    GetTableElement();
}

ITableElement* CTablePageBase::GetTableElement() const
{
    return EngineObjectAs<ITableElement>(GetTemplateObject());
}

LRESULT CTablePageBase::OnQuerySiblings(WPARAM wParam, LPARAM)
{
    // A wParam of 1 is the request to read the engine again. Pages without a window have no
    // controls to refresh, so they are passed over. The members are read before Reload, which only
    // shows what they hold.
    if (wParam == 1 && GetSafeHwnd() != nullptr) {
        ReadEngine();
        Reload();
    }
    // The property sheet stops passing PSM_QUERYSIBLINGS on at the first page that returns
    // something other than zero, so 0 is needed for the rest to get it.
    return 0;
}

// Pages with lists override this: they fill their lists from the members first and then call this
// version for the other controls.
void CTablePageBase::Reload() { LoadData(); }

// An id in `governed` but not in `enabled` is disabled. An id that stands only in `enabled` is not
// touched, so callers have to name each control they manage in `governed`.
void CTablePageBase::EnableControls(std::initializer_list<UINT> governed, const std::vector<UINT>& enabled)
{
    for (UINT id : governed)
        if (CWindow* control = GetDlgItem(id)) control->EnableWindow(std::find(enabled.begin(), enabled.end(), id) != enabled.end());
}

void CTablePageBase::CommitImmediateChange()
{
    // The change is already in the engine and Cancel cannot take it back. CancelToClose shows this
    // by disabling Cancel and turning OK into Close.
    if (CPropertySheet* sheet = GetSheet()) sheet->CancelToClose();
    // Every table page of the sheet with a window reads the engine again, this one too.
    SendMessage(PSM_QUERYSIBLINGS, 1, 0);
    QuerySiblings(1, 0);
    // The page has just read the engine again, so nothing is left on it to apply.
    SetModified(false);
    if (CPropertiesDialogWithErrors* sheet = GetErrorsSheet()) sheet->RefreshAfterApply();
}

// ---- columns

BEGIN_MESSAGE_MAP(CTableColumnsPP, CTablePageBase)
    ON_BN_CLICKED(IDC_CHOOSE_BLOCK, &CTableColumnsPP::OnChooseBlock)
    ON_BN_CLICKED(IDC_EDIT_COLUMN, &CTableColumnsPP::OnEditColumn)
    ON_BN_CLICKED(IDC_TOGGLE_COLUMN, &CTableColumnsPP::OnToggleColumn)
    ON_NOTIFY(NM_DBLCLK, IDC_COLUMN_LIST, &CTableColumnsPP::OnDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_COLUMN_LIST, &CTableColumnsPP::OnItemChanged)
    // A column's check box is no pending edit: OnItemChanged writes it at once or puts it back.
    ON_CONTROL(OCN_CHANGED, IDC_COLUMN_LIST, &CTableColumnsPP::OnColumnCheckChanged)
END_MESSAGE_MAP()

CTableColumnsPP::CTableColumnsPP(CPresentationHolder* holder) : CTablePageBase(holder, "IPP_SH_TABLE_COLUMNS") {}

// The block and the column settings are read together, because the settings belong to the columns
// of that block.
void CTableColumnsPP::LoadColumns()
{
    m_block = GetTableElement()->GetTableBlock();
    m_params.Load(GetTableElement());
}

bool CTableColumnsPP::OnInitDialog()
{
    LoadColumns();
    if (!m_list.SubclassDlgItem(IDC_COLUMN_LIST, this)) TOBJ_INTERNAL_ERROR();
    // The check box of a row shows whether its column is enabled, the opposite of the Disabled
    // flag.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, m_list.GetClientRect().Width());
    FillList();
    return CTablePageBase::OnInitDialog();
}

void CTableColumnsPP::Reload()
{
    // The rows are built from m_params, which must have been read again before this call;
    // OnQuerySiblings keeps that order.
    FillList();
    CTablePageBase::Reload();
}

void CTableColumnsPP::FillList()
{
    // The selection is kept by row number, not by column. If fewer rows come back, a selection
    // past the end is dropped.
    const int selected = m_list.GetSafeHwnd() ? selectedRow() : -1;
    // Inserting rows and setting checks raises LVN_ITEMCHANGED. Without the flag, OnItemChanged
    // would take a freshly inserted, still unchecked row of an enabled column for the user's click
    // and ask to disable it.
    m_fillingList = true;
    m_list.DeleteAllItems();
    for (int i = 0; i < m_params.GetCount(); i++) {
        // The item data is the index into m_params; the handlers go through it to get from a row
        // to its settings.
        m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, m_params[i].GetName(), 0, 0, -1, LPARAM(i));
        m_list.SetCheck(i, !m_params[i].Disabled);
    }
    if (selected >= 0 && selected < m_list.GetItemCount())
        m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_fillingList = false;
}

int CTableColumnsPP::selectedRow() const { return firstSelected(m_list); }

bool CTableColumnsPP::OnApply()
{
    if (!CTablePageBase::OnApply()) return false;
    // Without a block, or with one no longer in the layout, there is nothing to write to.
    if (!m_block || EngineObjectAs<ITemplateObject>(m_block.Ptr())->IsReadOnly()) return true;
    // Settings of columns that went meanwhile stay out of the layout.
    const CTableColumns* known = GetTableElement()->GetColumnParameters();
    auto* element = EngineObjectAs<IElement>(GetTemplateObject());
    for (int i = 0; i < m_params.GetCount(); i++)
        if (known->Find(m_params[i].Column) >= 0) m_params[i].Save(element);
    return true;
}

void CTableColumnsPP::OnIdleUpdate()
{
    CTablePageBase::OnIdleUpdate();
    // The block's name follows renames, also while the page is read-only.
    if (GetSafeHwnd() && m_block) {
        CUnicodeString name;
        EngineObjectAs<ITemplateObject>(m_block.Ptr())->GetFullName(name);
        // Idle passes are frequent, so the text is set only when it differs.
        if (GetDlgItemText(IDC_BLOCK_NAME) != name) ShowComputedText(IDC_BLOCK_NAME, name);
    }
}

void CTableColumnsPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    const int row = selectedRow();
    GetDlgItem(IDC_EDIT_COLUMN)->EnableWindow(row >= 0);
    GetDlgItem(IDC_TOGGLE_COLUMN)->EnableWindow(row >= 0);
    // The caption names what a click would do: a disabled column offers to enable it. Without a
    // selection the button reads as disabling.
    const CUnicodeString caption =
        CMessage(row >= 0 && m_params[int(m_list.GetItemData(row))].Disabled ? "MSG_SH_ENABLE_COLUMN" : "MSG_SH_DISABLE_COLUMN").UnicodeStr();
    if (GetDlgItemText(IDC_TOGGLE_COLUMN) != caption) SetDlgItemText(IDC_TOGGLE_COLUMN, caption);
}

void CTableColumnsPP::OnChooseBlock()
{
    if (IsReadOnly()) return;
    CArray<IBlock*> candidates = GetTableBlockCandidates(GetTemplateObject());
    // With no block to offer, the user gets a message instead of an empty dialog.
    if (candidates.IsEmpty()) {
        TObj::ShowMessage(CMessage("MSG_SH_TABLE_ELEMENT_NO_AVIABLE_BLOCKS").UnicodeStr(), MB_OK);
        return;
    }
    CSelectBlockDialog dialog(&candidates, CMessage("MSG_SH_TABLE_ELEMENT_CHOOSE_BLOCK").UnicodeStr());
    if (dialog.DoModal() != IDOK) return;
    IBlock* chosen = dialog.GetChosenBlock();
    // Choosing the block already in use changes nothing, so neither the question nor the reload
    // follows.
    if (chosen == nullptr || chosen == m_block.Ptr()) return;
    IStudioShell* shell = GetStudioShell();
    if (shell == nullptr) TOBJ_INTERNAL_ERROR();
    shell->CheckTableBlockNotEdited(chosen);
    // The first block of an element is taken without a question; only replacing one has to be
    // confirmed.
    if (m_block && !confirmImmediateChange()) return;
    GetTableElement()->SetTableBlock(chosen);
    m_block = chosen;
    // Columns, sets and rules all depend on the block, which is why every page has to be brought
    // up to date and not just this one.
    CommitImmediateChange();
}

void CTableColumnsPP::OnEditColumn()
{
    const int row = selectedRow();
    if (row < 0) return;
    // A reference into m_params. The dialog works on its own copy, so the settings here change
    // only through the assignment after OK.
    CColumnParams& params = m_params[int(m_list.GetItemData(row))];
    CColumnPropertyDialog dialog(params, GetTableElement(), this);
    // On a read-only page the dialog still opens to show the settings, but its result is dropped.
    if (dialog.DoModal() != IDOK || IsReadOnly()) return;
    params = dialog.GetParams();
    OnControlChanged();
}

void CTableColumnsPP::OnDblClk(NMHDR*, LRESULT* result)
{
    OnEditColumn();
    *result = 0;
}

void CTableColumnsPP::OnToggleColumn()
{
    const int row = selectedRow();
    if (row < 0 || IsReadOnly()) return;
    // The list's change notification asks and writes.
    m_list.SetCheck(row, m_params[int(m_list.GetItemData(row))].Disabled);
    OnControlChanged();
}

void CTableColumnsPP::OnColumnCheckChanged() {}

void CTableColumnsPP::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Changes made by the page's own filling, notifications without a row and changes of something
    // other than the state are ignored.
    if (m_fillingList || change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    // The list view keeps the check box in the state image bits, 0x1000 for unchecked and 0x2000
    // for checked. When neither the old nor the new state has such a bit, the change is one of
    // selection or focus.
    if (!(change->uNewState & LVIS_STATEIMAGEMASK) && !(change->uOldState & LVIS_STATEIMAGEMASK)) return;
    const int index = int(m_list.GetItemData(change->iItem));
    if (index < 0 || index >= m_params.GetCount()) TOBJ_INTERNAL_ERROR();
    CColumnParams& params = m_params[index];
    const bool enabled = m_list.GetCheck(change->iItem);
    // The box already agrees with the settings, so there is nothing to ask or write.
    if (enabled == !params.Disabled) return;
    if (IsReadOnly() || !confirmImmediateChange()) {
        // Putting the check back raises this same notification again; the flag keeps it from being
        // handled as another click.
        m_fillingList = true;
        m_list.SetCheck(change->iItem, !params.Disabled);
        m_fillingList = false;
        return;
    }
    // Only the engine is written here. params.Disabled follows when CommitImmediateChange has the
    // page read again, and `params` must not be used after that, since the settings it refers to
    // may have been replaced.
    params.Column->SetIsDisabled(!enabled);
    CommitImmediateChange();
}

// ---- columns order

BEGIN_MESSAGE_MAP(CTableColumnsOrderPP, CTablePageBase)
    ON_BN_CLICKED(IDC_FIXED_SETS, &CTableColumnsOrderPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ORDER_RULES, &CTableColumnsOrderPP::OnControlChanged)
    ON_BN_CLICKED(IDC_USE_PREVIOUS, &CTableColumnsOrderPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ADD_SET, &CTableColumnsOrderPP::OnAddSet)
    ON_BN_CLICKED(IDC_EDIT_SET, &CTableColumnsOrderPP::OnEditSet)
    ON_BN_CLICKED(IDC_DELETE_SET, &CTableColumnsOrderPP::OnDeleteSet)
    ON_BN_CLICKED(IDC_ADD_RULE, &CTableColumnsOrderPP::OnAddRule)
    ON_BN_CLICKED(IDC_EDIT_RULE, &CTableColumnsOrderPP::OnEditRule)
    ON_BN_CLICKED(IDC_DELETE_RULE, &CTableColumnsOrderPP::OnDeleteRule)
    ON_NOTIFY(NM_DBLCLK, IDC_SET_LIST, &CTableColumnsOrderPP::OnSetsDblClk)
    ON_NOTIFY(NM_DBLCLK, IDC_RULE_LIST, &CTableColumnsOrderPP::OnRulesDblClk)
    ON_NOTIFY(LVN_KEYDOWN, IDC_SET_LIST, &CTableColumnsOrderPP::OnSetsKeyDown)
    ON_NOTIFY(LVN_KEYDOWN, IDC_RULE_LIST, &CTableColumnsOrderPP::OnRulesKeyDown)
END_MESSAGE_MAP()

CTableColumnsOrderPP::CTableColumnsOrderPP(CPresentationHolder* holder) : CTablePageBase(holder, "IPP_SH_TABLE_COLUMNS_ORDER") {}

// The sets and rules are copied, so edits stay on the page until OnApply. The engine is expected
// to hold both arrays even when they are empty; a null pointer is an internal error.
void CTableColumnsOrderPP::LoadOrder()
{
    const ITableElement* element = GetTableElement();
    m_fixedOrder = element->GetIsFixedColumnOrder();
    const auto* sets = element->GetFixedColumnSets();
    const auto* rules = element->GetColumnOrderRules();
    if (sets == nullptr || rules == nullptr) TOBJ_INTERNAL_ERROR();
    m_sets = *sets;
    m_rules = *rules;
    // Decides only whether the box for previous instances can be used; the stored value is read in
    // either case.
    m_previousInstancesApply = IsInsideRepeatableElement(GetTemplateObject());
    m_usePreviousInstances = element->GetUsePreviousInstances();
}

bool CTableColumnsOrderPP::OnInitDialog()
{
    LoadOrder();
    if (!m_setList.SubclassDlgItem(IDC_SET_LIST, this) || !m_ruleList.SubclassDlgItem(IDC_RULE_LIST, this)) TOBJ_INTERNAL_ERROR();
    for (CListCtrl* list : {&m_setList, &m_ruleList}) list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const int setWidth = m_setList.GetClientRect().Width() * 3 / 7;
    m_setList.InsertColumn(0, CMessage("MSG_SH_TABLE_FIXED_COLUMN_ORDER_NAME").UnicodeStr(), LVCFMT_LEFT, setWidth);
    m_setList.InsertColumn(1, CMessage("MSG_SH_TABLE_FIXED_COLUMN_SET_NAME").UnicodeStr(), LVCFMT_LEFT, setWidth);
    // The single column takes nine tenths of the list: 180 of a width of 200.
    m_ruleList.InsertColumn(0, CMessage("MSG_SH_TABLE_ORDER_RULES_RULE_NAME").UnicodeStr(), LVCFMT_LEFT,
        m_ruleList.GetClientRect().Width() * 9 / 10);
    FillLists();
    const bool result = CTablePageBase::OnInitDialog();
    AddToolTip(IDC_USE_PREVIOUS, "MSG_SH_PROPERTY_TABLE_USE_PREV_INSTANCES_HINT");
    return result;
}

void CTableColumnsOrderPP::Reload()
{
    FillLists();
    CTablePageBase::Reload();
}

void CTableColumnsOrderPP::DoDataExchange(CDataExchange* dx)
{
    // Button 0 of the group stands for the fixed sets, button 1 for the order rules.
    int order = m_fixedOrder ? 0 : 1;
    DDX_Radio(dx, IDC_FIXED_SETS, order);
    if (dx->GetStatus() == CDataExchange::Save) m_fixedOrder = order == 0;
    DDX_Check(dx, IDC_USE_PREVIOUS, m_usePreviousInstances);
}

bool CTableColumnsOrderPP::OnApply()
{
    if (!CTablePageBase::OnApply()) return false;
    ITableElement* element = GetTableElement();
    // Columns deleted since the page read them are left out.
    CArray<CTableColumnSet> sets;
    // KeepElementColumns filters into local arrays, so m_sets and m_rules keep what the page
    // shows. Both arrays are ready before the first setter is called.
    for (const CTableColumnSet& set : m_sets) sets.Add({set.Name, KeepElementColumns(element, set.Columns)});
    CArray<CTableColumns> rules;
    for (const CTableColumns& rule : m_rules) rules.Add(KeepElementColumns(element, rule));
    element->SetIsFixedColumnOrder(m_fixedOrder);
    element->SetFixedColumnSets(sets);
    element->SetColumnOrderRules(rules);
    element->SetUsePreviousInstances(m_usePreviousInstances);
    return true;
}

int CTableColumnsOrderPP::columnCount() const
{
    const CTableColumns* columns = GetTableElement()->GetColumnParameters();
    // No parameter array counts as no columns, which keeps both Add buttons disabled.
    return columns ? columns->Size() : 0;
}

void CTableColumnsOrderPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    const bool block = HasTableBlock();
    std::vector<UINT> enabled;
    // Without a table block `enabled` stays empty, and the whole page is disabled.
    if (block) {
        enabled = {IDC_FIXED_SETS, IDC_ORDER_RULES};
        if (IsChecked(IDC_FIXED_SETS)) {
            enabled.push_back(IDC_SET_LIST);
            // One column is enough for a fixed set, but a rule states an order and so needs at
            // least two to choose from.
            if (columnCount() >= 1) enabled.push_back(IDC_ADD_SET);
            if (m_setList.GetSelectedCount() == 1) enabled.push_back(IDC_EDIT_SET);
            if (m_setList.GetSelectedCount() > 0) enabled.push_back(IDC_DELETE_SET);
        }
        if (IsChecked(IDC_ORDER_RULES)) {
            enabled.push_back(IDC_RULE_LIST);
            if (columnCount() >= 2) enabled.push_back(IDC_ADD_RULE);
            if (m_ruleList.GetSelectedCount() == 1) enabled.push_back(IDC_EDIT_RULE);
            if (m_ruleList.GetSelectedCount() > 0) enabled.push_back(IDC_DELETE_RULE);
        }
        // This box depends on neither radio button, just on the element lying inside a repeatable
        // one.
        if (m_previousInstancesApply) enabled.push_back(IDC_USE_PREVIOUS);
    }
    EnableControls({IDC_FIXED_SETS, IDC_ORDER_RULES, IDC_SET_LIST, IDC_ADD_SET, IDC_EDIT_SET, IDC_DELETE_SET, IDC_RULE_LIST,
                       IDC_ADD_RULE, IDC_EDIT_RULE, IDC_DELETE_RULE, IDC_USE_PREVIOUS},
        enabled);
}

// The item data are indices into m_sets and m_rules. They go stale as soon as an entry is added or
// deleted, so the commands refill the lists after each change.
void CTableColumnsOrderPP::FillLists()
{
    m_setList.DeleteAllItems();
    for (int i = 0; i < m_sets.Size(); i++) {
        m_setList.InsertItem(LVIF_TEXT | LVIF_PARAM, i, m_sets[i].Name, 0, 0, -1, LPARAM(i));
        m_setList.SetItemText(i, 1, JoinColumnNames(m_sets[i].Columns, u"; "));
    }
    m_ruleList.DeleteAllItems();
    // A rule has no name and is shown by its columns: Date followed by Sum reads "Date<<Sum".
    for (int i = 0; i < m_rules.Size(); i++)
        m_ruleList.InsertItem(LVIF_TEXT | LVIF_PARAM, i, JoinColumnNames(m_rules[i], u"<<"), 0, 0, -1, LPARAM(i));
}

void CTableColumnsOrderPP::OnAddSet()
{
    if (IsReadOnly() || !HasTableBlock()) return;
    // Starts with no columns chosen. The dialog fills the array only on OK, so Cancel adds
    // nothing.
    CTableColumns columns;
    CSelectColumnsDialog dialog(GetTableElement(), this, columns, SCM_FixedSet);
    if (dialog.DoModal() != IDOK) return;
    m_sets.Add({dialog.GetName(), columns});
    FillLists();
    OnControlChanged();
}

void CTableColumnsOrderPP::OnEditSet()
{
    const int row = firstSelected(m_setList);
    if (IsReadOnly() || row < 0) return;
    CTableColumnSet& set = m_sets[int(m_setList.GetItemData(row))];
    // set.Columns is handed over by reference and written by the dialog itself on OK. Only the
    // name has to be fetched afterwards.
    CSelectColumnsDialog dialog(GetTableElement(), this, set.Columns, SCM_FixedSet, set.Name);
    if (dialog.DoModal() != IDOK) return;
    set.Name = dialog.GetName();
    FillLists();
    OnControlChanged();
}

void CTableColumnsOrderPP::OnDeleteSet()
{
    const int row = firstSelected(m_setList);
    if (IsReadOnly() || row < 0) return;
    // Just the first selected set is deleted, also when several are selected.
    m_sets.DeleteAt(int(m_setList.GetItemData(row)));
    FillLists();
    OnControlChanged();
}

void CTableColumnsOrderPP::OnAddRule()
{
    if (IsReadOnly() || !HasTableBlock()) return;
    CTableColumns columns;
    // In this mode the dialog hides the name, and calling GetName would be an internal error.
    CSelectColumnsDialog dialog(GetTableElement(), this, columns, SCM_OrderRule);
    if (dialog.DoModal() != IDOK) return;
    m_rules.Add(columns);
    FillLists();
    OnControlChanged();
}

void CTableColumnsOrderPP::OnEditRule()
{
    const int row = firstSelected(m_ruleList);
    if (IsReadOnly() || row < 0) return;
    // The dialog writes straight into the entry of m_rules on OK, so there is no assignment here.
    CSelectColumnsDialog dialog(GetTableElement(), this, m_rules[int(m_ruleList.GetItemData(row))], SCM_OrderRule);
    if (dialog.DoModal() != IDOK) return;
    FillLists();
    OnControlChanged();
}

void CTableColumnsOrderPP::OnDeleteRule()
{
    const int row = firstSelected(m_ruleList);
    if (IsReadOnly() || row < 0) return;
    m_rules.DeleteAt(int(m_ruleList.GetItemData(row)));
    FillLists();
    OnControlChanged();
}

void CTableColumnsOrderPP::OnSetsDblClk(NMHDR*, LRESULT* result)
{
    // A double click edits only when one row is selected, the same condition that enables the Edit
    // button.
    if (m_setList.GetSelectedCount() == 1) OnEditSet();
    *result = 0;
}

void CTableColumnsOrderPP::OnRulesDblClk(NMHDR*, LRESULT* result)
{
    if (m_ruleList.GetSelectedCount() == 1) OnEditRule();
    *result = 0;
}

void CTableColumnsOrderPP::OnSetsKeyDown(NMHDR* header, LRESULT* result)
{
    // OnDeleteSet does not look at the radio buttons, so the key is let through only while the
    // fixed sets are the chosen way.
    if (isDeleteKey(header) && IsChecked(IDC_FIXED_SETS)) OnDeleteSet();
    *result = 0;
}

void CTableColumnsOrderPP::OnRulesKeyDown(NMHDR* header, LRESULT* result)
{
    if (isDeleteKey(header) && IsChecked(IDC_ORDER_RULES)) OnDeleteRule();
    *result = 0;
}

// ---- header

BEGIN_MESSAGE_MAP(CTableHeaderPP, CTablePageBase)
    ON_BN_CLICKED(IDC_SEARCH_HEADER, &CTableHeaderPP::OnControlChanged)
    ON_BN_CLICKED(IDC_HEADER_OPTIONAL, &CTableHeaderPP::OnControlChanged)
    ON_BN_CLICKED(IDC_HAS_HEADER_AREA, &CTableHeaderPP::OnControlChanged)
    ON_BN_CLICKED(IDC_HEADER_ON_EACH_PAGE, &CTableHeaderPP::OnControlChanged)
END_MESSAGE_MAP()

CTableHeaderPP::CTableHeaderPP(CPresentationHolder* holder) : CTablePageBase(holder, "IPP_SH_TABLE_HEADER") {}

// Runs once before the controls are first filled and again whenever a sibling page asks for a
// reload, replacing what the members held.
void CTableHeaderPP::ReadEngine()
{
    const ITableElement* element = GetTableElement();
    m_searchHeader = element->GetSearchHeader();
    m_optional = element->GetIsHeaderOptional();
    m_nullQuality = element->GetNullHeaderHypothesisQuality();
    m_maxHypotheses = element->GetMaxHeaderHypothesis();
    m_onEachPage = element->GetIsHeaderOnEachPage();
    m_hasArea = element->GetHasHeaderSearchArea();
    m_area = element->GetHeaderSearchArea();
}

bool CTableHeaderPP::OnInitDialog()
{
    // The members have to be read, and the quality edit attached, before the base class sets the
    // page up.
    ReadEngine();
    if (!m_nullQualityEdit.SubclassDlgItem(IDC_HEADER_NULL_QUALITY, this)) TOBJ_INTERNAL_ERROR();
    return CTablePageBase::OnInitDialog();
}

void CTableHeaderPP::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_SEARCH_HEADER, m_searchHeader);
    DDX_Check(dx, IDC_HEADER_OPTIONAL, m_optional);
    DDX_Float(dx, IDC_HEADER_NULL_QUALITY, m_nullQuality, 0, 1);
    // The limits are the full range of int, so they rule out no number by themselves.
    DdxIntOrUnlimited(dx, IDC_MAX_HEADER_HYPOTHESES, m_maxHypotheses, INT_MIN, INT_MAX);
    DDX_Check(dx, IDC_HEADER_ON_EACH_PAGE, m_onEachPage);
    DDX_Check(dx, IDC_HAS_HEADER_AREA, m_hasArea);
    // A text the user cannot edit now never blocks Apply: it shows the stored area again.
    DDX_UserUnitsRect(dx, IDC_HEADER_AREA, m_area, HasTableBlock() && IsChecked(IDC_SEARCH_HEADER) && IsChecked(IDC_HAS_HEADER_AREA));
}

bool CTableHeaderPP::OnApply()
{
    // The base class goes first: if it refuses the page, no setting reaches the engine and the
    // Apply fails as a whole.
    if (!CTablePageBase::OnApply()) return false;
    ITableElement* element = GetTableElement();
    element->SetSearchHeader(m_searchHeader);
    element->SetIsHeaderOptional(m_optional);
    element->SetNullHeaderHypothesisQuality(m_nullQuality);
    element->SetMaxHeaderHypothesis(m_maxHypotheses);
    element->SetHeaderSearchArea(m_area);
    element->SetHasHeaderSearchArea(m_hasArea);
    element->SetIsHeaderOnEachPage(m_onEachPage);
    return true;
}

void CTableHeaderPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    std::vector<UINT> enabled;
    // The conditions are nested: a block enables the search box, the search box the options, and
    // an option its own edit. With the header searched but not optional, the number of hypotheses
    // can be edited and the null quality cannot.
    if (HasTableBlock()) {
        enabled.push_back(IDC_SEARCH_HEADER);
        if (IsChecked(IDC_SEARCH_HEADER)) {
            enabled.insert(enabled.end(), {IDC_HEADER_OPTIONAL, IDC_MAX_HEADER_HYPOTHESES, IDC_MAX_HEADER_HYPOTHESES_LABEL,
                                              IDC_HEADER_ON_EACH_PAGE, IDC_HAS_HEADER_AREA});
            if (IsChecked(IDC_HEADER_OPTIONAL)) enabled.insert(enabled.end(), {IDC_HEADER_NULL_QUALITY, IDC_NULL_QUALITY_LABEL});
            if (IsChecked(IDC_HAS_HEADER_AREA)) enabled.push_back(IDC_HEADER_AREA);
        }
    }
    // Each id that can get into `enabled` above has to stand here as well, or its control would
    // not be switched.
    EnableControls({IDC_SEARCH_HEADER, IDC_HEADER_OPTIONAL, IDC_HEADER_NULL_QUALITY, IDC_NULL_QUALITY_LABEL, IDC_MAX_HEADER_HYPOTHESES,
                       IDC_MAX_HEADER_HYPOTHESES_LABEL, IDC_HEADER_ON_EACH_PAGE, IDC_HAS_HEADER_AREA, IDC_HEADER_AREA},
        enabled);
}

// ---- footer

BEGIN_MESSAGE_MAP(CTableFooterPP, CTablePageBase)
    ON_BN_CLICKED(IDC_SEARCH_FOOTER, &CTableFooterPP::OnControlChanged)
    ON_BN_CLICKED(IDC_FOOTER_OPTIONAL, &CTableFooterPP::OnControlChanged)
    ON_BN_CLICKED(IDC_FOOTER_BY_KEYWORDS, &CTableFooterPP::OnControlChanged)
    ON_BN_CLICKED(IDC_FOOTER_BY_ELEMENT, &CTableFooterPP::OnControlChanged)
    ON_BN_CLICKED(IDC_HAS_FOOTER_AREA, &CTableFooterPP::OnControlChanged)
    ON_BN_CLICKED(IDC_FOOTER_WHOLE_WORDS, &CTableFooterPP::OnControlChanged)
    ON_BN_CLICKED(IDC_FOOTER_ON_EACH_PAGE, &CTableFooterPP::OnControlChanged)
    ON_BN_CLICKED(IDC_CHOOSE_FOOTER_ELEMENT, &CTableFooterPP::OnChooseElement)
END_MESSAGE_MAP()

CTableFooterPP::CTableFooterPP(CPresentationHolder* holder) : CTablePageBase(holder, "IPP_SH_TABLE_FOOTER") {}

void CTableFooterPP::ReadEngine()
{
    const ITableElement* element = GetTableElement();
    m_searchFooter = element->GetSearchFooter();
    m_optional = element->GetIsFooterOptional();
    m_nullQuality = element->GetNullFooterHypothesisQuality();
    m_byElement = element->GetIsFooterElement();
    m_element = element->GetFooterElement();
    // The keywords come through an output argument; the other values are returned.
    element->GetFooterKeywords(m_keywords);
    m_wholeWords = element->GetFooterWholeWordMode();
    m_hasArea = element->GetHasFooterSearchArea();
    m_area = element->GetFooterSearchArea();
    m_onEachPage = element->GetIsFooterOnEachPage();
}

bool CTableFooterPP::OnInitDialog()
{
    ReadEngine();
    if (!m_nullQualityEdit.SubclassDlgItem(IDC_FOOTER_NULL_QUALITY, this)) TOBJ_INTERNAL_ERROR();
    return CTablePageBase::OnInitDialog();
}

void CTableFooterPP::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_SEARCH_FOOTER, m_searchFooter);
    DDX_Check(dx, IDC_FOOTER_OPTIONAL, m_optional);
    DDX_Float(dx, IDC_FOOTER_NULL_QUALITY, m_nullQuality, 0, 1);
    // The group begins with the element here: 0 is by element, 1 is by keywords. The column dialog
    // numbers the same two ways the other way round.
    int way = m_byElement ? 0 : 1;
    DDX_Radio(dx, IDC_FOOTER_BY_ELEMENT, way);
    // Taken from the control and not from the member, so that it reflects what the user sees in a
    // validation pass as well. While filling it depends on DDX_Check having set the box first, so
    // it must stay below that call.
    const bool search = IsChecked(IDC_SEARCH_FOOTER);

    // The reference is checked only while its edit can be edited: the element has a block and
    // both boxes that enable the edit are checked. Otherwise a leftover text never blocks Apply.
    DdxOptionalElementReference(dx, IDC_FOOTER_ELEMENT, m_element, GetTemplateObject(),
        HasTableBlock() && search && IsChecked(IDC_FOOTER_BY_ELEMENT));
    // By element only while the footer is searched, and never without an element to search by
    // (a stored reference that no longer resolves on a page without a block).
    if (dx->GetStatus() == CDataExchange::Save) m_byElement = way == 0 && search && !m_element.IsEmpty();

    // The list is edited as one text, a keyword to a line. The local copy is split back into the
    // list only on Save.
    CUnicodeString keywords = JoinLines(m_keywords);
    DDX_Text(dx, IDC_FOOTER_KEYWORDS, keywords, 0, -1, TM_Both);
    if (dx->GetStatus() == CDataExchange::Save) m_keywords = SplitLines(keywords);
    DDX_Check(dx, IDC_FOOTER_WHOLE_WORDS, m_wholeWords);
    DDX_Check(dx, IDC_HAS_FOOTER_AREA, m_hasArea);
    DDX_UserUnitsRect(dx, IDC_FOOTER_AREA, m_area, HasTableBlock() && search && IsChecked(IDC_HAS_FOOTER_AREA));
    DDX_Check(dx, IDC_FOOTER_ON_EACH_PAGE, m_onEachPage);
}

bool CTableFooterPP::OnApply()
{
    if (!CTablePageBase::OnApply()) return false;
    ITableElement* element = GetTableElement();
    // DoDataExchange has already turned the element way off when the reference is empty, so a bad
    // reference here is an internal error. The test stands before the first setter, so nothing is
    // half written.
    if (m_byElement && (m_element.IsEmpty() || !EngineObjectAs<IElement>(GetTemplateObject())->IsValidReference(m_element)))
        TOBJ_INTERNAL_ERROR();
    element->SetSearchFooter(m_searchFooter);
    element->SetFooterWholeWordMode(m_wholeWords);
    element->SetIsFooterOptional(m_optional);
    element->SetNullFooterHypothesisQuality(m_nullQuality);
    element->SetFooterSearchArea(m_area);
    element->SetFooterKeywords(m_keywords);
    element->SetFooterElement(m_element);
    element->SetIsFooterElement(m_byElement);
    element->SetHasFooterSearchArea(m_hasArea);
    element->SetIsFooterOnEachPage(m_onEachPage);
    return true;
}

void CTableFooterPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    std::vector<UINT> enabled;
    if (HasTableBlock()) {
        enabled.push_back(IDC_SEARCH_FOOTER);
        if (IsChecked(IDC_SEARCH_FOOTER)) {
            enabled.insert(enabled.end(), {IDC_FOOTER_OPTIONAL, IDC_FOOTER_BY_ELEMENT, IDC_FOOTER_BY_KEYWORDS, IDC_HAS_FOOTER_AREA,
                                              IDC_FOOTER_ON_EACH_PAGE});
            if (IsChecked(IDC_FOOTER_OPTIONAL)) enabled.insert(enabled.end(), {IDC_FOOTER_NULL_QUALITY, IDC_NULL_QUALITY_LABEL});
            // The two radio buttons exclude each other, so either the element controls or the
            // keyword controls can be used, not both.
            if (IsChecked(IDC_FOOTER_BY_ELEMENT)) enabled.insert(enabled.end(), {IDC_FOOTER_ELEMENT, IDC_CHOOSE_FOOTER_ELEMENT});
            if (IsChecked(IDC_FOOTER_BY_KEYWORDS)) enabled.insert(enabled.end(), {IDC_FOOTER_KEYWORDS, IDC_FOOTER_WHOLE_WORDS});
            if (IsChecked(IDC_HAS_FOOTER_AREA)) enabled.push_back(IDC_FOOTER_AREA);
        }
    }
    EnableControls({IDC_SEARCH_FOOTER, IDC_FOOTER_OPTIONAL, IDC_FOOTER_NULL_QUALITY, IDC_NULL_QUALITY_LABEL, IDC_FOOTER_BY_ELEMENT,
                       IDC_FOOTER_BY_KEYWORDS, IDC_FOOTER_ELEMENT, IDC_CHOOSE_FOOTER_ELEMENT, IDC_FOOTER_KEYWORDS,
                       IDC_FOOTER_WHOLE_WORDS, IDC_HAS_FOOTER_AREA, IDC_FOOTER_AREA, IDC_FOOTER_ON_EACH_PAGE},
        enabled);
}

void CTableFooterPP::OnChooseElement()
{
    // The read-only test comes first, so the dialog does not even open on such a page. On OK
    // m_element has the choice at once, but the engine gets it on Apply.
    if (!IsReadOnly() && ChooseElementReference(this, GetTemplateObject(), IDC_FOOTER_ELEMENT, m_element)) OnControlChanged();
}

// ---- row search

BEGIN_MESSAGE_MAP(CTableSearchRowsPP, CTablePageBase)
    ON_BN_CLICKED(IDC_BY_COLUMNS, &CTableSearchRowsPP::OnControlChanged)
    ON_BN_CLICKED(IDC_AUTOMATICALLY, &CTableSearchRowsPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ROW_IS_LINE, &CTableSearchRowsPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ROW_IS_LINE_BY_COLUMNS, &CTableSearchRowsPP::OnControlChanged)
    ON_CBN_SELCHANGE(IDC_ALIGNMENT, &CTableSearchRowsPP::OnControlChanged)
    ON_BN_CLICKED(IDC_CHOOSE_COLUMNS, &CTableSearchRowsPP::OnChooseColumns)
END_MESSAGE_MAP()

CTableSearchRowsPP::CTableSearchRowsPP(CPresentationHolder* holder) : CTablePageBase(holder, "IPP_SH_TABLE_SEARCH_ROWS") {}

void CTableSearchRowsPP::ReadEngine()
{
    const ITableElement* element = GetTableElement();
    m_byColumns = element->GetDetectRowsByColumns();
    m_rowIsLine = element->GetRowCorrespondsLine();
    const CTableColumns* columns = element->GetRowDetectionColumns();
    if (columns == nullptr) TOBJ_INTERNAL_ERROR();
    // A copy, so that choosing other columns changes just the page until Apply.
    m_detectionColumns = *columns;
    m_rowIsLineByColumns = element->GetRowCorrespondsLineByColumns();
    m_alignment = element->GetMasterColumnTextAlignment();
    element->GetStopWords(m_stopWords);
}

bool CTableSearchRowsPP::OnInitDialog()
{
    ReadEngine();
    if (!m_columnList.SubclassDlgItem(IDC_DETECTION_COLUMNS, this) || !m_alignments.SubclassDlgItem(IDC_ALIGNMENT, this))
        TOBJ_INTERNAL_ERROR();
    FillColumnList();
    // The entries must be there before the base class runs, as the exchange finds the stored
    // alignment among their item data.
    for (const auto& alignment : Alignments)
        m_alignments.SetItemData(m_alignments.AddString(CMessage(alignment.Text).UnicodeStr()), DWORD_PTR(alignment.Alignment));
    const bool result = CTablePageBase::OnInitDialog();
    AddToolTip(IDC_STOP_WORDS, "MSG_SH_PROPERTY_TABLE_STOP_WORDS_TOOLTIP");
    return result;
}

void CTableSearchRowsPP::Reload()
{
    FillColumnList();
    CTablePageBase::Reload();
}

// The list is for display only and its rows carry no item data; the columns are changed through
// OnChooseColumns.
void CTableSearchRowsPP::FillColumnList()
{
    m_columnList.ResetContent();
    for (const auto& column : m_detectionColumns)
        m_columnList.AddString(EngineObjectAs<ITemplateObject>(column->GetTableColumn())->GetName());
}

void CTableSearchRowsPP::DoDataExchange(CDataExchange* dx)
{
    // Button 0 is detection by columns, button 1 the automatic way.
    int way = m_byColumns ? 0 : 1;
    DDX_Radio(dx, IDC_BY_COLUMNS, way);
    if (dx->GetStatus() == CDataExchange::Save) m_byColumns = way == 0;
    DDX_Check(dx, IDC_ROW_IS_LINE, m_rowIsLine);
    DDX_Check(dx, IDC_ROW_IS_LINE_BY_COLUMNS, m_rowIsLineByColumns);
    DDX_CBItemData(dx, IDC_ALIGNMENT, m_alignment);
    CUnicodeString words = JoinLines(m_stopWords);
    DDX_Text(dx, IDC_STOP_WORDS, words, 0, -1, TM_Both);
    if (dx->GetStatus() == CDataExchange::Save) m_stopWords = SplitLines(words);
}

bool CTableSearchRowsPP::OnApply()
{
    if (!CTablePageBase::OnApply()) return false;
    ITableElement* element = GetTableElement();
    // Only what differs is written: the element marks its layout changed at every write.
    if (element->GetDetectRowsByColumns() != m_byColumns) element->SetDetectRowsByColumns(m_byColumns);
    if (element->GetRowCorrespondsLine() != m_rowIsLine) element->SetRowCorrespondsLine(m_rowIsLine);
    // The comparisons are made against the engine's values at this moment, not against those read
    // when the page opened.
    CArray<CUnicodeString> stopWords;
    element->GetStopWords(stopWords);
    if (!(stopWords == m_stopWords)) element->SetStopWords(m_stopWords);
    if (element->GetRowCorrespondsLineByColumns() != m_rowIsLineByColumns) element->SetRowCorrespondsLineByColumns(m_rowIsLineByColumns);
    // The columns are filtered before the comparison, so the engine's list is compared with
    // exactly what would be written. A null list counts as different.
    const CTableColumns kept = KeepElementColumns(element, m_detectionColumns);
    const CTableColumns* held = element->GetRowDetectionColumns();
    if (held == nullptr || !(*held == kept)) element->SetRowDetectionColumns(kept);
    if (element->GetMasterColumnTextAlignment() != m_alignment) element->SetMasterColumnTextAlignment(m_alignment);
    return true;
}

void CTableSearchRowsPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    std::vector<UINT> enabled;
    if (HasTableBlock()) {
        enabled = {IDC_BY_COLUMNS, IDC_AUTOMATICALLY, IDC_STOP_WORDS};
        // Everything but the automatic way is treated as detection by columns, so one group of
        // controls or the other is always on offer.
        if (IsChecked(IDC_AUTOMATICALLY)) enabled.push_back(IDC_ROW_IS_LINE);
        else {
            enabled.insert(enabled.end(), {IDC_DETECTION_COLUMNS, IDC_ROW_IS_LINE_BY_COLUMNS, IDC_ALIGNMENT, IDC_ALIGNMENT_LABEL});
            const CTableColumns* columns = GetTableElement()->GetColumnParameters();
            // Choosing makes sense only with at least two columns; the list of those in use stays
            // enabled regardless.
            if (columns != nullptr && columns->Size() >= 2) enabled.push_back(IDC_CHOOSE_COLUMNS);
        }
    }
    EnableControls({IDC_BY_COLUMNS, IDC_AUTOMATICALLY, IDC_ROW_IS_LINE, IDC_DETECTION_COLUMNS, IDC_CHOOSE_COLUMNS,
                       IDC_ROW_IS_LINE_BY_COLUMNS, IDC_ALIGNMENT, IDC_ALIGNMENT_LABEL, IDC_STOP_WORDS},
        enabled);
}

void CTableSearchRowsPP::OnChooseColumns()
{
    if (IsReadOnly() || !HasTableBlock()) return;
    // The dialog receives m_detectionColumns by reference and updates it on OK, so only the list
    // box has to be refilled.
    CSelectColumnsDialog dialog(GetTableElement(), this, m_detectionColumns, SCM_RowDetection);
    if (dialog.DoModal() != IDOK) return;
    FillColumnList();
    OnControlChanged();
}
