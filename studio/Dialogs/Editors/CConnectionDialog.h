#pragma once
// The connection of a static text's query: the data sources and drivers installed on this
// machine, of which a click puts one into the connection string, the string itself, and a test
// of it. OK takes the string only when it connects (or is empty); a failing string is never
// handed back, so the caller's current one stays.
#include <vector>

#include "ado/DataSources.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"

class CConnectionDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CConnectionDialog(const TObj::CUnicodeString& connection, Ostra::CWindow* parent);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

    // Tests the string shown and says how it went beside the button.
    void OnTestConnection();
    void OnDataSourceChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnDriverChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);

    const std::vector<ADODB::DataSourceInfo>& GetDataSources() const { return m_dataSources; }
    const std::vector<ADODB::DriverInfo>& GetDrivers() const { return m_drivers; }

    TObj::CUnicodeString m_connection;

private:
    Ostra::CListCtrl m_sourceList, m_driverList;
    std::vector<ADODB::DataSourceInfo> m_dataSources;
    std::vector<ADODB::DriverInfo> m_drivers;

    void fillLists();
    // The row that has just become selected in a list change, or -1.
    static int newlySelected(Ostra::NMHDR* header);
};
