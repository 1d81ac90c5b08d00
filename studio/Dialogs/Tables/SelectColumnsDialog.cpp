/*
 * Lets the user move columns between a list of available ones and an ordered list of chosen ones.
 * A command reads the selected rows, changes m_model and has fillLists rebuild both lists from it,
 * so row numbers and model indices stay the same thing. The mode decides the caption, whether a
 * name is asked for and which check OK makes. The caller's array seeds the model at construction
 * and is written again only in OnOK.
 */
#include "Dialogs/Tables/SelectColumnsDialog.h"

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

constexpr UINT IDC_SET_NAME_LABEL = 1659;
constexpr UINT IDC_SET_NAME = 1320;
constexpr UINT IDC_AVAILABLE = 1321;
constexpr UINT IDC_CHOSEN = 1147;
constexpr UINT IDC_CHOOSE = 1322;
constexpr UINT IDC_CHOOSE_ALL = 1323;
constexpr UINT IDC_UNCHOOSE = 1324;
constexpr UINT IDC_UNCHOOSE_ALL = 1325;
constexpr UINT IDC_UP = 1146;
constexpr UINT IDC_DOWN = 1145;

// Indexed by m_mode, so the order must follow TSelectColumnsMode. The constructor's range check
// keeps the index inside the array.
const char* const Captions[] = {"MSG_SH_ADD_FIXED_COLUMNS_SET_DIALOG_EDIT_CAPTION", "MSG_SH_ADD_COLUMN_ORDER_RULE_DIALOG_EDIT_RULE_CAPTION",
    "MSG_SH_ADD_COLUMN_ORDER_RULE_DIALOG_EDIT_COLUMN_FOR_DETECT_CAPTION"};

// The name is read from the table column behind the element's column on each call; no copy of it
// is kept here.
CUnicodeString ColumnName(const ITableElementColumn* column)
{
    return EngineObjectAs<ITemplateObject>(column->GetTableColumn())->GetName();
}

} // namespace

BEGIN_MESSAGE_MAP(CSelectColumnsDialog, CDialog)
    ON_BN_CLICKED(IDC_CHOOSE, &CSelectColumnsDialog::OnChoose)
    ON_BN_CLICKED(IDC_CHOOSE_ALL, &CSelectColumnsDialog::OnChooseAll)
    ON_BN_CLICKED(IDC_UNCHOOSE, &CSelectColumnsDialog::OnUnchoose)
    ON_BN_CLICKED(IDC_UNCHOOSE_ALL, &CSelectColumnsDialog::OnUnchooseAll)
    ON_BN_CLICKED(IDC_UP, &CSelectColumnsDialog::OnUp)
    ON_BN_CLICKED(IDC_DOWN, &CSelectColumnsDialog::OnDown)
    ON_NOTIFY(NM_DBLCLK, IDC_AVAILABLE, &CSelectColumnsDialog::OnDblClkAvailable)
    ON_NOTIFY(NM_DBLCLK, IDC_CHOSEN, &CSelectColumnsDialog::OnDblClkChosen)
    ON_NOTIFY(LVN_KEYDOWN, IDC_CHOSEN, &CSelectColumnsDialog::OnKeyDownChosen)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSelectColumnsDialog::CSelectColumnsDialog(ITableElement* element, CWindow* parent, CTableColumns& columns, int mode,
    const CUnicodeString& name)
    : CDialog("IDD_SH_ADD_FIXED_COLUMN_SET", parent), m_element(element), m_columns(columns), m_mode(mode), m_name(name),
      m_model(element, columns)
{
    if (mode < SCM_FixedSet || mode > SCM_RowDetection || element == nullptr) TOBJ_INTERNAL_ERROR();
}

CSelectColumnsDialog::~CSelectColumnsDialog() = default;

const CUnicodeString& CSelectColumnsDialog::GetName() const
{
    if (m_mode != SCM_FixedSet) TOBJ_INTERNAL_ERROR();
    return m_name;
}

bool CSelectColumnsDialog::OnInitDialog()
{
    SetWindowText(CMessage(Captions[m_mode]).UnicodeStr());
    // Each list gets a single column without a caption, as wide as the list itself.
    for (auto [list, id] : {std::pair{&m_available, IDC_AVAILABLE}, std::pair{&m_chosen, IDC_CHOSEN}}) {
        if (!list->SubclassDlgItem(id, this)) TOBJ_INTERNAL_ERROR();
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, list->GetClientRect().Width());
    }
    // Only a fixed set has a name. DoDataExchange leaves the edit out in the same modes, so the
    // hidden, empty field cannot refuse OK.
    if (m_mode != SCM_FixedSet)
        for (UINT id : {IDC_SET_NAME_LABEL, IDC_SET_NAME}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    fillLists();
    m_images.Set(this, {{IDC_CHOOSE, LBI_OneAcross}, {IDC_CHOOSE_ALL, LBI_AllAcross}, {IDC_UNCHOOSE, LBI_OneBack},
                           {IDC_UNCHOOSE_ALL, LBI_AllBack}, {IDC_UP, LBI_Up}, {IDC_DOWN, LBI_Down}});
    return CDialog::OnInitDialog();
}

void CSelectColumnsDialog::OnDestroy()
{
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the buttons still
    // exist while their images are released.
    m_images.Release();
    CDialog::OnDestroy();
}

void CSelectColumnsDialog::DoDataExchange(CDataExchange* dx)
{
    // The name must have 1 to 256 characters.
    if (m_mode == SCM_FixedSet) DDX_Text(dx, IDC_SET_NAME, m_name, 1, 256, TM_Both);
}

// Rebuilding loses the selection, so callers pass the rows to select as they are numbered after
// the change. Row numbers outside a list are skipped.
void CSelectColumnsDialog::fillLists(const std::vector<int>& selectAvailable, const std::vector<int>& selectChosen)
{
    const std::pair<CListCtrl*, const CTableColumns*> lists[] = {{&m_available, &m_model.Available()}, {&m_chosen, &m_model.Chosen()}};
    const std::vector<int>* selections[] = {&selectAvailable, &selectChosen};
    for (int l = 0; l < 2; l++) {
        CListCtrl& list = *lists[l].first;
        list.DeleteAllItems();
        const CTableColumns& columns = *lists[l].second;
        for (int i = 0; i < columns.Size(); i++)
            list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, ColumnName(columns[i]), 0, 0, -1, LPARAM(columns[i].Ptr()));
        for (int row : *selections[l])
            if (row >= 0 && row < list.GetItemCount()) {
                // A list view has one focused item, so with several rows the focus ends on the
                // last of them.
                list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                list.EnsureVisible(row, false);
            }
    }
}

// Rows come in ascending order: with the second and fourth row selected the result is {1, 3}.
// Nothing selected gives an empty vector.
std::vector<int> CSelectColumnsDialog::selectedRows(const CListCtrl& list)
{
    std::vector<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) rows.push_back(row);
    return rows;
}

void CSelectColumnsDialog::OnChoose()
{
    const std::vector<int> rows = selectedRows(m_available);
    if (rows.empty()) return;
    // Relies on Choose appending to the chosen columns. With 2 chosen before and 3 moved, rows 2,
    // 3 and 4 are selected afterwards, ready to be moved back with one click.
    const int first = m_model.Chosen().Size();
    m_model.Choose(rows);
    std::vector<int> moved;
    for (int i = first; i < m_model.Chosen().Size(); i++) moved.push_back(i);
    fillLists({}, moved);
}

void CSelectColumnsDialog::OnChooseAll()
{
    m_model.ChooseAll();
    fillLists();
}

void CSelectColumnsDialog::OnUnchoose()
{
    const std::vector<int> rows = selectedRows(m_chosen);
    if (rows.empty()) return;
    // The same reckoning as in OnChoose, the other way round: returned columns are taken to stand
    // at the end of the available ones.
    const int first = m_model.Available().Size();
    m_model.Unchoose(rows);
    std::vector<int> moved;
    for (int i = first; i < m_model.Available().Size(); i++) moved.push_back(i);
    fillLists(moved, {});
}

void CSelectColumnsDialog::OnUnchooseAll()
{
    m_model.UnchooseAll();
    fillLists();
}

// Moves one row at a time and does nothing for a multiple selection. MoveChosen gives the row to
// select afterwards, so repeated clicks keep moving the same column.
void CSelectColumnsDialog::OnUp()
{
    const std::vector<int> rows = selectedRows(m_chosen);
    if (rows.size() != 1) return;
    fillLists({}, {m_model.MoveChosen(rows[0], true)});
}

void CSelectColumnsDialog::OnDown()
{
    const std::vector<int> rows = selectedRows(m_chosen);
    if (rows.size() != 1) return;
    fillLists({}, {m_model.MoveChosen(rows[0], false)});
}

void CSelectColumnsDialog::OnDblClkAvailable(NMHDR*, LRESULT* result)
{
    // With several rows selected, or none, a double click moves nothing.
    if (m_available.GetSelectedCount() == 1) OnChoose();
    *result = 0;
}

void CSelectColumnsDialog::OnDblClkChosen(NMHDR*, LRESULT* result)
{
    if (m_chosen.GetSelectedCount() == 1) OnUnchoose();
    *result = 0;
}

void CSelectColumnsDialog::OnKeyDownChosen(NMHDR* header, LRESULT* result)
{
    // Unlike a double click, the Delete key takes back all the selected rows, as the button does.
    if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_DELETE) OnUnchoose();
    *result = 0;
}

void CSelectColumnsDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    const UINT chosenSelected = m_chosen.GetSafeHwnd() ? m_chosen.GetSelectedCount() : 0;
    // `single` is -1 unless exactly one row is selected, which disables both move buttons. With
    // three chosen columns, row 0 can only go down and row 2 only up, since 2 + 1 < 3 is false.
    const int single = chosenSelected == 1 ? m_chosen.GetNextItem(-1, LVNI_SELECTED) : -1;
    const struct {
        UINT Id;
        bool Enabled;
    } states[] = {
        {IDC_CHOOSE, m_available.GetSafeHwnd() && m_available.GetSelectedCount() > 0},
        {IDC_CHOOSE_ALL, !m_model.Available().IsEmpty()},
        {IDC_UNCHOOSE, chosenSelected > 0},
        {IDC_UNCHOOSE_ALL, !m_model.Chosen().IsEmpty()},
        {IDC_UP, single > 0},
        {IDC_DOWN, single >= 0 && single + 1 < m_model.Chosen().Size()},
    };
    for (const auto& state : states)
        if (CWindow* button = GetDlgItem(state.Id)) button->EnableWindow(state.Enabled);
}

void CSelectColumnsDialog::OnOK()
{
    // CheckConfirm gives the key of the message that says why the choice is refused, or null when
    // it is accepted. A refusal leaves the dialog open with the choice intact.
    if (const char* refusal = m_model.CheckConfirm(m_mode)) {
        TObj::ShowMessage(CMessage(refusal).UnicodeStr(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The caller's array changes only once the name was taken too: a refused name leaves it as
    // it was for a Cancel that may follow.
    if (!UpdateData(true)) return;
    // m_columns is a reference to the caller's array, so this assignment hands over the result.
    m_columns = m_model.Chosen();
    EndDialog(IDOK);
}
