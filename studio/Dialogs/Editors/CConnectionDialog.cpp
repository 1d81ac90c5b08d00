/*
 * Lists the installed data sources and drivers in two report lists and turns a click on a row into
 * a change of the connection string in the edit. The edit holds the working text; m_connection
 * exchanges its value with it in DoDataExchange. The test button and the validate pass both send
 * the trimmed text to CheckDatabase, the one to show the outcome in the dialog, the other to
 * refuse a string that does not connect. The click handlers use a row number as an index into
 * m_dataSources or m_drivers, so lists and vectors must stay in the same order.
 */
#include "Dialogs/Editors/CConnectionDialog.h"

#include "Dialogs/Elements/CStaticTextGeneralPP.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

enum : UINT {
    IDC_DATA_SOURCES = 1810,
    IDC_DRIVERS = 1811,
    IDC_CONNECTION_STRING = 1812,
    IDC_TEST_CONNECTION = 1813,
    IDC_TEST_RESULT = 1814,
};

struct CColumn {
    const char* Key;
    int Share; // of the list's width, in percent
};
// The shares of each table add up to 100, so the columns together fill the width that addColumns
// works out.
const CColumn SourceColumns[] = {{"MSG_SH_CONNECTION_SOURCE_NAME", 35}, {"MSG_SH_CONNECTION_SOURCE_DRIVER", 45}, {"MSG_SH_CONNECTION_SOURCE_KIND", 20}};
const CColumn DriverColumns[] = {{"MSG_SH_CONNECTION_DRIVER_NAME", 45}, {"MSG_SH_CONNECTION_DRIVER_DESCRIPTION", 55}};

template <size_t N>
void addColumns(CListCtrl& list, const CColumn (&columns)[N])
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The width of a vertical scroll bar is left out, so that one appearing later does not cover
    // the last column. With 400 pixels left, the source columns get 140, 180 and 80; the floor of
    // 100 keeps the widths positive in a very narrow list.
    const int width = std::max(100, list.GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL));
    for (size_t i = 0; i < N; i++)
        list.InsertColumn(static_cast<int>(i), CMessage(columns[i].Key).UnicodeStr(), LVCFMT_LEFT, width * columns[i].Share / 100);
}

// Compares names without regard to case and takes the first match; a driver without the attribute
// gives an empty string and so an empty cell.
CUnicodeString attribute(const ADODB::DriverInfo& driver, const char16_t* name)
{
    for (const auto& [key, value] : driver.Attributes)
        if (key.EqualsNoCase(name)) return value;
    return {};
}

} // namespace

BEGIN_MESSAGE_MAP(CConnectionDialog, CDialog)
    ON_BN_CLICKED(IDC_TEST_CONNECTION, &CConnectionDialog::OnTestConnection)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DATA_SOURCES, &CConnectionDialog::OnDataSourceChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DRIVERS, &CConnectionDialog::OnDriverChanged)
END_MESSAGE_MAP()

CConnectionDialog::CConnectionDialog(const CUnicodeString& connection, CWindow* parent)
    : CDialog("IDD_SH_CONNECTION", parent), m_connection(connection)
{
}

bool CConnectionDialog::OnInitDialog()
{
    if (!m_sourceList.SubclassDlgItem(IDC_DATA_SOURCES, this) || !m_driverList.SubclassDlgItem(IDC_DRIVERS, this))
        TOBJ_INTERNAL_ERROR();
    addColumns(m_sourceList, SourceColumns);
    addColumns(m_driverList, DriverColumns);
    fillLists();
    return CDialog::OnInitDialog();
}

void CConnectionDialog::fillLists()
{
    // The driver manager reads its lists from its configuration each time: what is installed now.
    m_dataSources = ADODB::InstalledDataSources();
    m_drivers = ADODB::InstalledDrivers();
    const CUnicodeString user = CMessage("MSG_SH_CONNECTION_USER_SOURCE").UnicodeStr();
    const CUnicodeString system = CMessage("MSG_SH_CONNECTION_SYSTEM_SOURCE").UnicodeStr();
    // Row i shows element i of the vector. Sorting the rows without the vector would make a click
    // pick the wrong name.
    for (size_t i = 0; i < m_dataSources.size(); i++) {
        const int row = m_sourceList.InsertItem(static_cast<int>(i), m_dataSources[i].Name);
        m_sourceList.SetItemText(row, 1, m_dataSources[i].Description);
        m_sourceList.SetItemText(row, 2, m_dataSources[i].System ? system : user);
    }
    for (size_t i = 0; i < m_drivers.size(); i++) {
        const int row = m_driverList.InsertItem(static_cast<int>(i), m_drivers[i].Name);
        m_driverList.SetItemText(row, 1, attribute(m_drivers[i], u"Description"));
    }
}

void CConnectionDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_CONNECTION_STRING, m_connection, 0, -1, TM_Both);
    // The database is tried in the validate pass alone, so filling the dialog or saving the string
    // opens no connection.
    if (dx->GetStatus() != CDataExchange::Validate) return;
    // An empty string is taken as it is: the element then has no connection.
    const CUnicodeString typed = GetDlgItemText(IDC_CONNECTION_STRING).Trimmed();
    if (typed.IsEmpty()) return;
    const CDatabaseCheck check = CheckDatabase(typed, nullptr, this);
    // A cancelled test has told nothing: the dialog stays as it is.
    if (check.Result == CDatabaseCheck::Cancelled) dx->Fail(CUnicodeString(), IDC_CONNECTION_STRING);
    else if (check.Result != CDatabaseCheck::Works) dx->Fail(CMessage("MSG_SH_CONNECTION_REFUSED").SubstParam(check.Error), IDC_CONNECTION_STRING);
}

void CConnectionDialog::OnTestConnection()
{
    // Reads the edit and not m_connection, which may lag behind what has been typed or clicked
    // since the last exchange.
    const CUnicodeString connection = GetDlgItemText(IDC_CONNECTION_STRING).Trimmed();
    if (connection.IsEmpty()) {
        SetDlgItemText(IDC_TEST_RESULT, CMessage("MSG_SH_CONNECTION_EMPTY").UnicodeStr());
        return;
    }
    const CDatabaseCheck check = CheckDatabase(connection, nullptr, this);
    switch (check.Result) {
    case CDatabaseCheck::Works: SetDlgItemText(IDC_TEST_RESULT, CMessage("MSG_SH_CONNECTION_WORKS").UnicodeStr()); break;
    case CDatabaseCheck::Cancelled: SetDlgItemText(IDC_TEST_RESULT, CMessage("MSG_SH_CONNECTION_TEST_CANCELLED").UnicodeStr()); break;
    default: SetDlgItemText(IDC_TEST_RESULT, CMessage("MSG_SH_CONNECTION_FAILS").SubstParam(check.Error)); break;
    }
}

// One click can send several item changes: for the row that loses the selection, for the focus and
// for the row that gains it. Only a step from unselected to selected counts, so the string is
// rewritten once.
int CConnectionDialog::newlySelected(NMHDR* header)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE) || change->iItem < 0) return -1;
    const bool now = (change->uNewState & LVIS_SELECTED) != 0;
    const bool before = (change->uOldState & LVIS_SELECTED) != 0;
    return now && !before ? change->iItem : -1;
}

void CConnectionDialog::OnDataSourceChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = newlySelected(header);
    // Drops the -1 of a change that selects nothing, as well as a row beyond the vector.
    if (row < 0 || row >= static_cast<int>(m_dataSources.size())) return;
    // The name is worked into the text now in the edit, including what was typed by hand. The test
    // result is then cleared, because it spoke of the previous string.
    SetDlgItemText(IDC_CONNECTION_STRING, ADODB::WithDataSource(GetDlgItemText(IDC_CONNECTION_STRING), m_dataSources[row].Name));
    SetDlgItemText(IDC_TEST_RESULT, CUnicodeString());
}

void CConnectionDialog::OnDriverChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = newlySelected(header);
    if (row < 0 || row >= static_cast<int>(m_drivers.size())) return;
    SetDlgItemText(IDC_CONNECTION_STRING, ADODB::WithDriver(GetDlgItemText(IDC_CONNECTION_STRING), m_drivers[row].Name));
    SetDlgItemText(IDC_TEST_RESULT, CUnicodeString());
}
