// The data sources and drivers the ODBC driver manager has installed, read from a configuration
// of the test's own, and the connection strings made from them. A binary of its own: the driver
// manager must see the configuration before any other database call of the process.
#include <gtest/gtest.h>

#include <filesystem>

#include "Shared/CAdoConnection.h"
#include "StudioTestSupport.h"
#include "ado/DataSources.h"
#include "support/TestDatabases.h"

using TObj::CUnicodeString;

TEST(AdoInstalledSources, TheManagerListsTheConfiguredSourcesAndDriversWhichThenConnect)
{
    CScratchFolder folder;
    PraxelTest::COdbcConfiguration odbc(folder.Path());
    ASSERT_FALSE(odbc.DriverLibrary().empty()) << "the SQLite ODBC driver (libsqliteodbc) is not installed";

    const std::vector<ADODB::DataSourceInfo> sources = ADODB::InstalledDataSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].Name, CUnicodeString(u"PraxelWords"));
    EXPECT_FALSE(sources[0].System);
    EXPECT_EQ(sources[0].Description, CUnicodeString(u"Praxel SQLite"));
    EXPECT_EQ(sources[1].Name, CUnicodeString(u"PraxelSystemWords"));
    EXPECT_TRUE(sources[1].System);

    const std::vector<ADODB::DriverInfo> drivers = ADODB::InstalledDrivers();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0].Name, CUnicodeString(u"Praxel SQLite"));
    EXPECT_EQ(drivers[1].Name, CUnicodeString(u"SQLite3"));
    bool libraryNamed = false;
    for (const auto& [key, value] : drivers[0].Attributes)
        libraryNamed |= key.EqualsNoCase(u"Driver") && value == CUnicodeString::FromUtf8(odbc.DriverLibrary());
    EXPECT_TRUE(libraryNamed);

    // A listed data source and a listed driver both connect through the strings made of them.
    CAdoConnection byName;
    byName.Open(ADODB::WithDataSource(CUnicodeString(), sources[0].Name), ADODB::adUseClient);
    byName.ExecuteSql(u"create table words(word text)");
    byName.Close();
    EXPECT_TRUE(std::filesystem::exists(odbc.UserDatabase())) << odbc.UserDatabase();
    CAdoConnection byDriver;
    byDriver.Open(ADODB::WithDriver(u"Database=" + CUnicodeString::FromUtf8(odbc.UserDatabase()), drivers[0].Name), ADODB::adUseClient);
    EXPECT_EQ(byDriver.ExecuteSql(u"select count(*) as N from words").GetInt(ADODB::CVariant(u"N")), 0);
}

TEST(AdoInstalledSources, ChoosingASourceReplacesOnlyTheSourceItem)
{
    const struct {
        const char16_t* Current;
        bool Driver;
        const char16_t* Name;
        const char16_t* Expected;
    } cases[] = {
        {u"", false, u"Words", u"DSN=Words;"},
        {u"Driver={SQLite3};Database={/tmp/a;b.db};Timeout=5", false, u"Words", u"DSN=Words;Database={/tmp/a;b.db};Timeout=5;"},
        {u"Provider=MSDASQL;DSN=Old;UID=me", true, u"Odd}Name", u"Driver={Odd}}Name};UID=me;"},
        {u"FILEDSN=/etc/x.dsn;Database={/tmp/x;y}", true, u"SQLite3", u"Driver={SQLite3};Database={/tmp/x;y};"},
    };
    for (const auto& c : cases) {
        const CUnicodeString made = c.Driver ? ADODB::WithDriver(c.Current, c.Name) : ADODB::WithDataSource(c.Current, c.Name);
        EXPECT_EQ(made, CUnicodeString(c.Expected)) << CUnicodeString(c.Current).ToUtf8();
    }
}
