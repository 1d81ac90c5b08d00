/*
 * Edits the columns of a table block in a working list, m_columns, which OnApply writes to the
 * engine. A command changes the working list, has fillList show the rows again with the proper one
 * selected, and reports the page as changed. Adding, editing and deleting first make sure that no
 * table element using the block is being edited. Buttons follow the selection in DoUpdateUI, but
 * double clicks and the Delete key do not pass through them, so the handlers test the page's state
 * themselves.
 */
#include "Dialogs/Tables/TableBlockProperties.h"

#include "Dialogs/Tables/AddTableColumnDialog.h"
#include "Frame/CMainFrame.h"
#include "MorvathStudio/IBlock.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CMessage;

namespace {

constexpr UINT IDC_COLUMNS = 1304;
constexpr UINT IDC_ADD = 1314;
constexpr UINT IDC_EDIT = 1316;
constexpr UINT IDC_DELETE = 1317;
constexpr UINT IDC_UP = 1146;
constexpr UINT IDC_DOWN = 1145;

} // namespace

BEGIN_MESSAGE_MAP(CTableBlockPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_ADD, &CTableBlockPP::OnAddColumn)
    ON_BN_CLICKED(IDC_EDIT, &CTableBlockPP::OnEditColumn)
    ON_BN_CLICKED(IDC_DELETE, &CTableBlockPP::OnDeleteColumn)
    ON_BN_CLICKED(IDC_UP, &CTableBlockPP::OnMoveUp)
    ON_BN_CLICKED(IDC_DOWN, &CTableBlockPP::OnMoveDown)
    ON_NOTIFY(NM_DBLCLK, IDC_COLUMNS, &CTableBlockPP::OnDblClk)
    ON_NOTIFY(LVN_KEYDOWN, IDC_COLUMNS, &CTableBlockPP::OnKeyDown)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTableBlockPP::CTableBlockPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_TABLE_BLOCK"), m_columns(std::make_unique<CTableColumnList>(GetTableBlock()))
{
}

CTableBlockPP::~CTableBlockPP() = default;

ITableBlock* CTableBlockPP::GetTableBlock() const
{
    return EngineObjectAs<ITableBlock>(GetTemplateObject());
}

bool CTableBlockPP::OnInitDialog()
{
    if (!m_list.SubclassDlgItem(IDC_COLUMNS, this)) TOBJ_INTERNAL_ERROR();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Two columns of 3/7 leave a seventh of the width free: a client width of 350 gives 150 for
    // each and 50 to spare.
    const int width = m_list.GetClientRect().Width() * 3 / 7;
    m_list.InsertColumn(0, CMessage("MSG_SH_TABLE_COLUMN_NAME").UnicodeStr(), LVCFMT_LEFT, width);
    m_list.InsertColumn(1, CMessage("MSG_SH_TABLE_COLUMN_DATYPE").UnicodeStr(), LVCFMT_LEFT, width);
    // The rows go in after both list columns exist, because fillList also sets the text of column
    // 1.
    FillColumns();
    m_images.Set(this, {{IDC_UP, LBI_Up}, {IDC_DOWN, LBI_Down}});
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_COLUMNS, "MSG_SH_PROPERTY_TABLE_BLOCK_COLUMNS_NAMES_LIST_TOOLTIP");
    return result;
}

void CTableBlockPP::OnDestroy()
{
    // The buttons' images go first, while the button windows still exist.
    m_images.Release();
    CTemplateObjectPP::OnDestroy();
}

void CTableBlockPP::FillColumns()
{
    m_columns->FillColumns();
    fillList(-1);
}

// Row numbers equal indices in m_columns, so a selected row can be passed to it directly. A
// `select` outside the list selects nothing.
void CTableBlockPP::fillList(int select)
{
    m_list.DeleteAllItems();
    for (int row = 0; row < m_columns->GetRowCount(); row++) {
        const auto& node = m_columns->GetRow(row);
        m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, row, node.Name, 0, 0, -1, LPARAM(row));
        m_list.SetItemText(row, 1, GetBlockTypeText(node.ColumnType, false));
    }
    if (select >= 0 && select < m_list.GetItemCount()) {
        m_list.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The selection mark is where a range selection with Shift starts; without this it would
        // not follow the row selected by code.
        m_list.SetSelectionMark(select);
        m_list.EnsureVisible(select, false);
    }
}

// With several rows selected this is the topmost one; -1 means none.
int CTableBlockPP::selectedRow() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

bool CTableBlockPP::OnApply()
{
    // When the base class refuses, the working list is not written and the rows keep their
    // selection.
    if (!CTemplateObjectPP::OnApply()) return false;
    m_columns->WriteColumns();
    fillList(-1);
    return true;
}

void CTableBlockPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    const UINT selected = m_list.GetSelectedCount();
    const int row = selectedRow();
    // Deleting accepts any selection, whereas editing and moving need exactly one row.
    GetDlgItem(IDC_DELETE)->EnableWindow(selected > 0);
    GetDlgItem(IDC_EDIT)->EnableWindow(selected == 1);
    GetDlgItem(IDC_UP)->EnableWindow(selected == 1 && row > 0);
    GetDlgItem(IDC_DOWN)->EnableWindow(selected == 1 && row + 1 < m_list.GetItemCount());
}

void CTableBlockPP::checkNoTableElementEdited()
{
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr) TOBJ_INTERNAL_ERROR();
    // Nothing is returned to the caller: when this call comes back, the command may go on.
    frame->CheckTableElementNotEdited(EngineObjectAs<IBlock>(GetTemplateObject()));
}

void CTableBlockPP::OnAddColumn()
{
    if (IsReadOnly()) return;
    checkNoTableElementEdited();
    CAddTableColumnDialog dialog(*m_columns, this);
    if (dialog.DoModal() != IDOK) return;
    fillList(m_columns->Add(dialog.GetName(), dialog.GetColumnType()));
    OnControlChanged();
}

void CTableBlockPP::OnEditColumn()
{
    if (IsReadOnly() || m_list.GetSelectedCount() != 1) return;
    checkNoTableElementEdited();
    const int row = selectedRow();
    const auto& node = m_columns->GetRow(row);
    CAddTableColumnDialog dialog(node.Name, node.ColumnType, *m_columns, this);
    if (dialog.DoModal() != IDOK) return;
    // The block itself decides whether two names are equal. A new spelling that it treats as the
    // same name, with the type unchanged, is dropped and does not mark the page as changed.
    const bool renamed = !GetTableBlock()->AreColumnNamesEqual(dialog.GetName(), node.Name);
    if (!renamed && dialog.GetColumnType() == node.ColumnType) return;
    fillList(m_columns->Edit(row, dialog.GetName(), dialog.GetColumnType()));
    OnControlChanged();
}

void CTableBlockPP::OnDeleteColumn()
{
    const int row = selectedRow();
    if (IsReadOnly() || row < 0) return;
    checkNoTableElementEdited();
    // Only the first selected row goes, also when several are selected.
    fillList(m_columns->Delete(row));
    OnControlChanged();
}

void CTableBlockPP::move(bool up)
{
    const int row = selectedRow();
    if (IsReadOnly() || row < 0) return;
    m_columns->Move(row, up);
    // The selection follows the moved column: row 2 moved up is selected as row 1.
    fillList(up ? row - 1 : row + 1);
    OnControlChanged();
}

void CTableBlockPP::OnMoveUp() { move(true); }

void CTableBlockPP::OnMoveDown() { move(false); }

void CTableBlockPP::OnDblClk(NMHDR*, LRESULT* result)
{
    if (m_list.GetSelectedCount() == 1) OnEditColumn();
    *result = 0;
}

void CTableBlockPP::OnKeyDown(NMHDR* header, LRESULT* result)
{
    // Read-only pages are sorted out in OnDeleteColumn, since the key works whatever the state of
    // the button.
    if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_DELETE && selectedRow() >= 0) OnDeleteColumn();
    *result = 0;
}
