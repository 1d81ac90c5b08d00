/*
 * Asks for the name and type of a table column, either a new one with a proposed name or an
 * existing one being edited. The constructors set the starting values, OnInitDialog fills the type
 * list, and DoDataExchange moves the values and, when validating, checks the name against the
 * column list.
 */
#include "Dialogs/Tables/AddTableColumnDialog.h"

#include "Project/PropertyTexts.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

constexpr UINT IDC_COLUMN_NAME = 1315;
constexpr UINT IDC_COLUMN_TYPE = 1619;

} // namespace

CAddTableColumnDialog::CAddTableColumnDialog(const CTableColumnList& columns, CWindow* parent)
    : CDialog("IDD_SH_ADD_TABLE_COLUMN", parent), m_columns(columns), m_name(MakeDefaultName(columns)),
      m_columnType(TCT_Text), m_editing(false)
{
}

// The starting name is kept apart from m_name, which the exchange overwrites, so DoDataExchange
// can still recognise the column's own name.
CAddTableColumnDialog::CAddTableColumnDialog(const CUnicodeString& name, int columnType, const CTableColumnList& columns,
    CWindow* parent)
    : CDialog("IDD_SH_ADD_TABLE_COLUMN", parent), m_columns(columns), m_name(name), m_startName(name),
      m_columnType(columnType), m_editing(true)
{
}

CUnicodeString CAddTableColumnDialog::MakeDefaultName(const CTableColumnList& columns)
{
    return columns.MakeDefaultName(CMessage("MSG_SH_TABLE_COLUMN_NAME_PREFIX").UnicodeStr());
}

bool CAddTableColumnDialog::OnInitDialog()
{
    if (m_editing) SetWindowText(CMessage("MSG_SH_ADD_TABLE_COLUMN_DIALOG_EDIT_CAPTION").UnicodeStr());
    if (!m_types.SubclassDlgItem(IDC_COLUMN_TYPE, this)) TOBJ_INTERNAL_ERROR();
    // Each row carries its type as item data, so the exchange goes by type and not by row
    // position.
    for (TTableColumnType type : TableColumnTypes)
        m_types.SetItemData(m_types.AddString(GetBlockTypeText(type, false)), DWORD_PTR(type));
    return CDialog::OnInitDialog();
}

void CAddTableColumnDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_COLUMN_NAME, m_name, 1, 256, TM_Both);
    DDX_CBItemData(dx, IDC_COLUMN_TYPE, m_columnType);
    // The name checks below are only for the validating pass; filling the controls ends here.
    if (dx->GetStatus() != CDataExchange::Validate) return;
    const CUnicodeString name = GetDlgItemText(IDC_COLUMN_NAME).Trimmed();
    // A change of letter case alone keeps the name; it is not checked again.
    if (m_columns.GetBlock()->AreColumnNamesEqual(name, m_startName)) return;
    CUnicodeString error;
    if (!m_columns.CheckName(name, error)) dx->Fail(error, IDC_COLUMN_NAME);
    if (m_columns.IsColumnNameUsed(name)) dx->Fail(CMessage("MSG_COLUMN_NAME_ALREADY_EXITS").SubstParam(name), IDC_COLUMN_NAME);
}
