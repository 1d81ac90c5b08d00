// The data-access object model over a SQLite file through its ODBC driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ado/CCallException.h"
#include "ado/Command.h"
#include "ado/OdbcSupport.h"
#include "ado/Recordset.h"
#include "support/TestDatabases.h"
#include "teppaobj/CMessage.h"

using namespace ADODB;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Runs the ADODB classes against a real SQLite file: each fixture test gets a folder and database
// of its own with an empty Items table. Run is the usual path: it has MakeCommand tie the SQL to
// m_connection, appends the parameters in the order of the question marks, and returns the
// Recordset that Execute gives, from whose current row Value reads a field. Errors leave as
// CCallException, so tests either expect the throw or catch it to check its code and text. The
// tests outside the fixture need no database and check the driver manager lookup and the
// conversions of CVariant. TearDown must let go of the connection before the folder with its file
// is deleted.
class AdoTest : public ::testing::Test {
protected:
    std::filesystem::path m_folder;
    // Run and MakeCommand use whichever object is here when they are called, so a test can reopen
    // the database in another mode by assigning a new Connection.
    CPtr<Connection> m_connection = new Connection;

    void SetUp() override
    {
        PraxelTest::LoadDatabaseTexts();
        // The process id separates runs going on at once and the test name separates tests of one
        // run, so no two share a database file.
        m_folder = std::filesystem::temp_directory_path() /
            ("praxel-ado-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown; if its process id comes round again, the
        // old test.db would make the create table below fail.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_connection->Open(PraxelTest::SqliteConnectionString((m_folder / "test.db").string()));
        // The tests rely on these columns: Id is the key that batch updates go by, Data and Note
        // hold the long values, and the schema test expects all six names in this order.
        Run(u"create table Items(Id integer primary key, Name varchar(40), Amount double, At timestamp, Data longvarbinary, Note text)");
    }
    void TearDown() override
    {
        m_connection = nullptr;
        std::filesystem::remove_all(m_folder);
    }

    // Leaves the command unexecuted, so that a caller can still change its type, add parameters or
    // hand it to Recordset::Open.
    CPtr<Command> MakeCommand(const CUnicodeString& text)
    {
        CPtr<Command> command = new Command;
        command->PutActiveConnection(m_connection);
        command->CommandText = text;
        return command;
    }
    CPtr<Recordset> Run(const CUnicodeString& text, std::vector<std::pair<long, CVariant>> parameters = {})
    {
        CPtr<Command> command = MakeCommand(text);
        // The parameters are appended without a name and with size 0, so position alone ties each
        // to its question mark: the first pair fills the first one.
        for (const auto& [type, value] : parameters)
            command->GetParameters().Append(command->CreateParameter({}, type, adParamInput, 0, value));
        return command->Execute();
    }
    // Needs a current row: past the last row this throws, which the recordset test depends on.
    CVariant Value(Recordset& rs, const char16_t* field) { return rs.GetField(CVariant(field))->Value(); }
};

// The driver manager is loaded when first called: a function it lacks is refused by name, never
// called through an empty address.
TEST(AdoDriverManagerTest, AFunctionTheDriverManagerLacksIsRefusedByName)
{
    EXPECT_NE(Odbc::DriverManagerFunction("SQLFetch"), nullptr);
    // The exception is caught by hand, here and in later tests, because its code and text are
    // checked too; EXPECT_THROW would check just its type.
    try {
        Odbc::DriverManagerFunction("SQLNoSuchCall");
        FAIL() << "a missing function was handed out";
    } catch (const CCallException& e) {
        EXPECT_EQ(e.Error(), CE_Failed);
        EXPECT_GE(e.Detail().Find(u"SQLNoSuchCall"), 0) << e.Detail().ToUtf8();
    }
}

TEST(AdoVariantTest, ConversionsRefuseWhatDoesNotConvert)
{
    // Spaces around a number in a text are ignored, whereas the trailing letters of "12abc" below
    // make the whole text unconvertible.
    EXPECT_EQ(CVariant(u" 42 ").ToInt32(), 42);
    EXPECT_EQ(CVariant(2.5).ToInt32(), 2); // half to even
    EXPECT_EQ(CVariant(3.5).ToInt32(), 4);
    // True becomes -1, a number with all bits set, as Automation's VARIANT_TRUE has it, and not
    // the 1 a C++ reader may expect.
    EXPECT_EQ(CVariant(true).ToInt32(), -1);
    EXPECT_EQ(CVariant(u"1e3").ToDouble(), 1000.0);
    EXPECT_TRUE(CVariant(u"True").ToBool());
    EXPECT_EQ(CVariant::FromInt64(-7).ToText(), CUnicodeString(u"-7"));
    // Two kinds of refusal are told apart: values that are no number at all are a type mismatch,
    // while 3e10 and 2^40 are numbers beyond the 32-bit limit of 2147483647 and overflow.
    const struct {
        CVariant value;
        TCallError error;
    } refused[] = {
        {CVariant::Null(), CE_TypeMismatch},
        {CVariant(u"12abc"), CE_TypeMismatch},
        {CVariant::FromBytes({1, 2}), CE_TypeMismatch},
        {CVariant(3e10), CE_Overflow},
        {CVariant::FromInt64(int64_t(1) << 40), CE_Overflow},
    };
    for (const auto& c : refused) {
        try {
            // The result is dropped on purpose: reaching the next line already means that the
            // value was wrongly accepted.
            c.value.ToInt32();
            ADD_FAILURE() << "converted a value of type " << c.value.Type();
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), c.error);
        }
    }
}

TEST(AdoVariantTest, OleDatesKeepMillisecondsAndCountBackwardDatesForward)
{
    using TObj::CTime;
    // An OLE date counts days from 1899-12-30, with the time of day as its fraction: 36526.75 is
    // day 36526 plus 0.75 * 24 = 18 hours. Before that day the fraction still counts forward from
    // midnight, so -1.25 is day -1 at 06:00; plain subtraction of 1.25 days would give 18:00 on
    // the 28th.
    const struct {
        CTime time;
        double ole;
    } cases[] = {
        {CTime(2000, 1, 1, 18), 36526.75},
        {CTime(1899, 12, 30), 0.0},
        {CTime(1899, 12, 29, 6), -1.25}, // the day before the epoch, 06:00
        {CTime(1900, 1, 1), 2.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TimeToOleDate(c.time), c.ole);
        EXPECT_EQ(OleDateToTime(c.ole), c.time);
    }
    // Every millisecond of a day survives the round trip through a double.
    for (int64_t ms = 0; ms < 86400000; ms += 86399 * 7) {
        // The step is 604793 ms, which samples 143 instants of the day. As it is no whole number
        // of seconds, the millisecond part changes from one to the next: 0, 793, 586 and so on.
        const CTime t = CTime(2024, 2, 29) + TObj::CTimeSpan::FromMicroseconds(ms * 1000);
        ASSERT_EQ(OleDateToTime(TimeToOleDate(t)), t);
    }
    EXPECT_EQ(CVariant::FromDate(36526.75).ToText(), CUnicodeString(u"2000-01-01 18:00:00"));
    EXPECT_DOUBLE_EQ(CVariant(u"2000-01-01 18:00").ToDate(), 36526.75);
    // Milliseconds appear in the text when there are some, filled up to three digits (.5 becomes
    // .500); the whole second two checks above is written without them.
    EXPECT_EQ(CVariant::FromDate(CVariant(u"2000-01-01 18:00:00.5").ToDate()).ToText(), CUnicodeString(u"2000-01-01 18:00:00.500"));
    // 2023 is no leap year, so the day must be refused and not carried over into 1 March.
    EXPECT_THROW(CVariant(u"2023-02-29").ToDate(), CCallException);
    // A billion days is some 2.7 million years, far outside the dates that can be converted.
    EXPECT_THROW(OleDateToTime(1e9), CCallException);
}

TEST_F(AdoTest, ConnectionStringsAreCheckedAndReportedWithoutPasswords)
{
    CPtr<Connection> other = new Connection;
    try {
        other->Open(u"Provider=SQLOLEDB;Data Source=x");
        FAIL();
    } catch (const CCallException& e) {
        EXPECT_EQ(e.Error(), CE_NoProvider);
        EXPECT_NE(e.GetText().Find(u"SQLOLEDB"), -1);
    }
    try {
        other->Open(u"Driver={No Such Driver};Database=x");
        FAIL();
    } catch (const CCallException& e) {
        EXPECT_EQ(e.Error(), CE_NotInstalled);
        EXPECT_NE(e.GetText().Find(u"No Such Driver"), -1);
    }
    // A failed Open leaves the object closed but usable: the same object is opened successfully
    // below.
    EXPECT_EQ(other->State(), adStateClosed);

    const CUnicodeString path = CUnicodeString((m_folder / "second.db").string());
    // The ODBC string travels inside the quotes of Extended Properties. The password is given as
    // an argument of its own, so the checks below can tell whether it turns up in the reported
    // string.
    other->Open(u"Provider=MSDASQL;Extended Properties=\"Driver={SQLite3};Database=" + path + u"\"", {}, u"secret");
    EXPECT_EQ(other->State(), adStateOpen);
    EXPECT_TRUE(other->ConnectionString().StartsWith(u"Provider=MSDASQL"));
    EXPECT_NE(other->ConnectionString().Find(path), -1);
    EXPECT_EQ(other->ConnectionString().Find(u"secret"), -1);
    EXPECT_EQ(other->GetProperty(u"DBMS Name").ToText(), CUnicodeString(u"SQLite"));

    // The errors are those of the last call: a later call that succeeds leaves none behind.
    EXPECT_THROW(Run(u"select * from Missing"), CCallException);
    // The failed statement ran through Run on m_connection, so its errors are collected there and
    // not on the other connection.
    EXPECT_GE(m_connection->GetErrors().Count(), 1);
    Run(u"select 1");
    EXPECT_EQ(m_connection->GetErrors().Count(), 0);
}

// Someone else's layout must not make us load a library of theirs: a driver named by its file, a
// file data source (which names its driver file) or a name the system has not installed is
// refused before the driver manager sees it; what the configuration holds still opens.
TEST_F(AdoTest, OnlyInstalledDriversAndDataSourcesAreLoaded)
{
    const std::string library = PRAXEL_FAKE_DRIVER;
    // The library is expected to create this file when it is loaded. SetUp emptied the folder, so
    // if the file exists, a load happened during this test.
    const std::string mark = (m_folder / "driver-loaded").string();
    ::setenv("PRAXEL_FAKE_DRIVER_MARK", mark.c_str(), 1);
    const std::string fileSource = (m_folder / "hostile.dsn").string();
    {
        // The inner block closes the stream, which puts the text on disk before a connection
        // string names the file.
        std::ofstream dsn(fileSource);
        dsn << "[ODBC]\nDRIVER=" << library << "\nDatabase=x\n";
    }
    const CUnicodeString lib = CUnicodeString::FromUtf8(library);
    // The same library is named bare, in braces and nested in Extended Properties, since each form
    // takes another way through the parsing. The last row pairs a data source with a driver that
    // is not installed, and must fail for the driver.
    const struct {
        CUnicodeString Connection;
        TCallError Error;
    } refused[] = {
        {u"Driver=" + lib + u";Database=x", CE_DriverFile},
        {u"Driver={" + lib + u"};Database=x", CE_DriverFile},
        {u"Provider=MSDASQL;Extended Properties=\"Driver=" + lib + u"\"", CE_DriverFile},
        {u"Driver=libsqlite3odbc.so;Database=x", CE_DriverFile},
        {u"FILEDSN=" + CUnicodeString::FromUtf8(fileSource), CE_DriverFile},
        {u"DSN=No Such Source", CE_NotInstalled},
        {u"DSN=PraxelWords;Driver={Not Installed}", CE_NotInstalled},
    };
    for (const auto& c : refused) {
        // A new object for each string keeps the state of one refusal from influencing the next.
        CPtr<Connection> other = new Connection;
        try {
            other->Open(c.Connection);
            ADD_FAILURE() << c.Connection.ToUtf8() << " opened";
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), c.Error) << c.Connection.ToUtf8();
            EXPECT_FALSE(e.GetText().IsEmpty());
        }
        // Checked after each string, so that a failure names the one that caused the load.
        EXPECT_FALSE(std::filesystem::exists(mark)) << c.Connection.ToUtf8() << " loaded the library";
    }
    ::unsetenv("PRAXEL_FAKE_DRIVER_MARK");
    // The counterpart of the refusals: without it, a check that turned down every string would
    // pass this test.
    CPtr<Connection> installed = new Connection;
    installed->Open(PraxelTest::SqliteConnectionString((m_folder / "third.db").string()));
    EXPECT_EQ(installed->State(), adStateOpen);
}

// A driver is given only the items it needs: SQLite's driver would load the library named by
// its extension item, and its SQL function that loads one stays refused on every connection,
// whatever the statement says.
TEST_F(AdoTest, NoConnectionOrStatementLoadsALibrary)
{
    const std::string library = PRAXEL_FAKE_DRIVER;
    const std::string mark = (m_folder / "library-loaded").string();
    ::setenv("PRAXEL_FAKE_DRIVER_MARK", mark.c_str(), 1);
    const CUnicodeString lib = CUnicodeString::FromUtf8(library);
    const CUnicodeString sqlite = PraxelTest::SqliteConnectionString((m_folder / "test.db").string());
    // The key is tried in another case and with a braced value. Attach has nothing to do with
    // LoadExt, yet gets the same error, so the refusal is not tied to that one name. Appending
    // like this needs the helper's string to end in a semicolon.
    for (const CUnicodeString& connection : {sqlite + u"LoadExt=" + lib + u";", sqlite + u"loadext={" + lib + u"};",
             sqlite + u"Attach=x;"}) {
        CPtr<Connection> other = new Connection;
        try {
            other->Open(connection);
            ADD_FAILURE() << connection.ToUtf8() << " opened";
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), CE_KeyNotAllowed) << connection.ToUtf8();
        }
    }
    // The function name is varied by case, by quoting and by an extra argument, and is put behind
    // a harmless first statement, so that comparing the start or the exact spelling of the text
    // would not be enough.
    for (const CUnicodeString& statement : {u"select load_extension('" + lib + u"')", u"select LOAD_EXTENSION('" + lib + u"', 'x')",
             u"select \"load_extension\"('" + lib + u"')", u"select 1; select load_extension('" + lib + u"')"})
        EXPECT_THROW(Run(statement), CCallException) << statement.ToUtf8();
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the library was loaded";
    ::unsetenv("PRAXEL_FAKE_DRIVER_MARK");
}

// Opened for reading only, a connection names an existing database and changes nothing in it
// or beside it: no new file, no attached one, no statement that writes.
TEST_F(AdoTest, AConnectionForReadingNeitherCreatesNorChangesAFile)
{
    // Written while the fixture's connection may still write; the reading connection below has to
    // find this row and leave it as it is.
    Run(u"insert into Items(Id, Name) values (1, 'kept')");
    const std::filesystem::path created = m_folder / "new.db";
    const std::filesystem::path attached = m_folder / "attached.db";
    // None of the three is an existing database file: one is missing, one is a folder and one
    // would live in memory.
    for (const CUnicodeString& path : {CUnicodeString(created.string()), CUnicodeString(m_folder.string()), CUnicodeString(u":memory:")}) {
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        try {
            // NoCreat=0 asks the driver to allow a new file; the read mode, set before Open, has
            // to win over it.
            reader->Open(CUnicodeString::FromUtf8(PraxelTest::SqliteConnectionString(path.ToUtf8())) + u"NoCreat=0;");
            ADD_FAILURE() << path.ToUtf8() << " opened";
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), CE_NoDatabase) << path.ToUtf8();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(created));

    // From here on Run goes through the reading connection, because it looks up m_connection at
    // each call.
    m_connection = new Connection;
    m_connection->PutMode(adModeRead);
    m_connection->Open(PraxelTest::SqliteConnectionString((m_folder / "test.db").string()));
    EXPECT_EQ(Run(u"select Name from Items")->GetField(CVariant(0))->Value().ToText(), CUnicodeString(u"kept"));
    for (const CUnicodeString& statement : {CUnicodeString(u"insert into Items(Id, Name) values (2, 'added')"),
             CUnicodeString(u"update Items set Name = 'changed'"), CUnicodeString(u"delete from Items"),
             CUnicodeString(u"create table More(x)"), CUnicodeString(u"pragma query_only = 0"),
             u"attach '" + CUnicodeString(attached.string()) + u"' as other", u"vacuum into '" + CUnicodeString(attached.string()) + u"'",
             CUnicodeString(u"select 1; delete from Items")})
        EXPECT_THROW(Run(statement), CCallException) << statement.ToUtf8();
    EXPECT_FALSE(std::filesystem::exists(attached));
    m_connection = new Connection;
    m_connection->Open(PraxelTest::SqliteConnectionString((m_folder / "test.db").string()));
    // One row of totals shows each kind of damage: an insert would make the count 2, a delete 0,
    // and an update would change the name.
    CPtr<Recordset> rows = Run(u"select count(*), min(Name) from Items");
    EXPECT_EQ(rows->GetField(CVariant(0))->Value().ToInt32(), 1);
    EXPECT_EQ(rows->GetField(CVariant(1))->Value().ToText(), CUnicodeString(u"kept"));
}

TEST_F(AdoTest, ParametersOfEachTypeTravelBoundAndComeBackUnchanged)
{
    std::vector<uint8_t> blob(100000);
    // i * 7 alone repeats every 256 bytes, and as 8192 is a multiple of 256, all full chunks read
    // below would look alike. Adding i / 300 sets them apart: byte 0 is 0 and byte 8192 is 27, so
    // a chunk from the wrong place is noticed.
    for (size_t i = 0; i < blob.size(); i++) blob[i] = static_cast<uint8_t>(i * 7 + i / 300);
    // Quotes, a semicolon, a comment sign and non-ASCII letters would break or alter the statement
    // if the value were pasted into its text; bound, it has to come back letter for letter.
    const CUnicodeString hostile = u"O'Brien\"; drop table Items; -- \u00e9\u4e2d";
    const double when = TimeToOleDate(TObj::CTime(2023, 7, 14, 9, 30, 15, 250));
    Run(u"insert into Items(Id, Name, Amount, At, Data, Note) values (?, ?, ?, ?, ?, ?)",
        {{adInteger, CVariant(7)}, {adVarWChar, CVariant(hostile)}, {adDouble, CVariant(0.1)}, {adDate, CVariant::FromDate(when)},
            {adLongVarBinary, CVariant::FromBytes(blob)}, {adLongVarWChar, CVariant::Null()}});
    // The value is a text but the parameter is declared an integer, so finding the row also shows
    // that it is converted on the way.
    CPtr<Recordset> rs = Run(u"select * from Items where Id = ?", {{adInteger, CVariant(u"7")}});
    ASSERT_EQ(rs->RecordCount(), 1);
    // Asked for in lower case although the column is called Name: field names are matched without
    // regard to case.
    EXPECT_EQ(Value(*rs, u"name").ToText(), hostile);
    EXPECT_EQ(Value(*rs, u"Amount").ToDouble(), 0.1);
    EXPECT_EQ(Value(*rs, u"At").ToDate(), when);
    EXPECT_EQ(Value(*rs, u"Data").Bytes(), blob);
    EXPECT_TRUE(Value(*rs, u"Note").IsNull());
    CPtr<Field> data = rs->GetField(CVariant(u"Data"));
    EXPECT_TRUE(data->Attributes() & adFldLong);
    EXPECT_EQ(data->ActualSize(), 100000);
    // Chunks come in the size asked for, then NULL past the end.
    size_t total = 0;
    // Each call goes on where the last one stopped: 12 chunks of 8192 bytes make 98304, the 13th
    // brings the remaining 1696, and the next is NULL and ends the loop.
    for (CVariant chunk = data->GetChunk(8192); !chunk.IsNull(); chunk = data->GetChunk(8192)) {
        ASSERT_LE(chunk.Bytes().size(), 8192u);
        EXPECT_TRUE(std::equal(chunk.Bytes().begin(), chunk.Bytes().end(), blob.begin() + static_cast<long>(total)));
        total += chunk.Bytes().size();
    }
    // A NULL that came too early would end the loop without any failure, so the sum is compared as
    // well.
    EXPECT_EQ(total, blob.size());
}

TEST_F(AdoTest, RecordsetMovesFindsAndTurnsRowsIntoText)
{
    for (int i = 1; i <= 3; i++)
        Run(u"insert into Items(Id, Name, Amount) values (?, ?, ?)",
            {{adInteger, CVariant(i)}, {adVarWChar, CVariant(u"n" + CUnicodeString::FromInt(i))}, {adDouble, CVariant(i * 1.5)}});
    CPtr<Recordset> rs = Run(u"select Id, Name, Note from Items order by Id");
    EXPECT_FALSE(rs->IsBOF());
    // With 0 rows to skip, the search starts at the current row itself; the next search skips 1
    // and so begins behind the row just found.
    rs->Find(u"Name = 'n2'", 0, adSearchForward, CVariant::Missing());
    EXPECT_EQ(Value(*rs, u"Id").ToInt32(), 2);
    rs->Find(u"Id >= 3", 1, adSearchForward, CVariant::Missing());
    EXPECT_EQ(Value(*rs, u"Id").ToInt32(), 3);
    // A search without a match leaves the recordset past its last row, the state in which the next
    // two calls must throw.
    rs->Find(u"Name LIKE 'x*'", 0, adSearchForward, CVariant::Missing());
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_THROW(rs->MoveNext(), CCallException);
    EXPECT_THROW(Value(*rs, u"Id"), CCallException);
    rs->MoveFirst();
    rs->MoveNext();
    // Reads from the current row, here the second, to the end (-1 sets no limit). The texts given
    // separate columns, end each row including the last, and stand in for NULL, which is what Note
    // holds.
    EXPECT_EQ(rs->GetString(adClipString, -1, u",", u";", u"-"), CUnicodeString(u"2,n2,-;3,n3,-;"));
    EXPECT_TRUE(rs->IsEOF());
    // Bookmarks count rows from 1, and setting one brings the recordset back from beyond its end.
    rs->PutBookmark(CVariant(1));
    EXPECT_EQ(Value(*rs, u"Id").ToInt32(), 1);
    EXPECT_THROW(rs->GetField(CVariant(u"Missing")), CCallException);
    EXPECT_THROW(rs->Find(u"Name = 'unclosed", 0, adSearchForward, CVariant::Missing()), CCallException);
}

TEST_F(AdoTest, UpdateBatchWritesChangedRowsBackByKeyAndNoticesConflicts)
{
    Run(u"insert into Items(Id, Name) values (1, 'a'), (2, 'b')");
    // What Execute returns cannot be edited; changing rows takes a Recordset opened with a lock
    // type for it, as below.
    CPtr<Recordset> readOnly = Run(u"select Id, Name from Items");
    EXPECT_THROW(readOnly->GetField(CVariant(u"Name"))->PutValue(CVariant(u"x")), CCallException);

    // Id has to be among the selected columns, as the changed row is found again by its key.
    CPtr<Command> select = MakeCommand(u"select Id, Name, Note from Items order by Id");
    CPtr<Recordset> rs = new Recordset;
    rs->PutCursorLocation(adUseClient);
    // No connection is passed because the command brings its own. The batch lock keeps edits in
    // the recordset until UpdateBatch writes them.
    rs->Open(select, CVariant::Missing(), adOpenStatic, adLockBatchOptimistic, -1);
    rs->GetField(CVariant(u"Name"))->PutValue(CVariant(u"it's new"));
    // The first chunk starts the value anew in place of the NULL, and the second is joined to it.
    rs->GetField(CVariant(u"Note"))->AppendChunk(CVariant(u"first "));
    rs->GetField(CVariant(u"Note"))->AppendChunk(CVariant(u"second"));
    rs->UpdateBatch();
    // Read through a fresh query, since rs would show its own edited values even if nothing had
    // been stored.
    CPtr<Recordset> check = Run(u"select Name, Note from Items where Id = 1");
    EXPECT_EQ(Value(*check, u"Name").ToText(), CUnicodeString(u"it's new"));
    EXPECT_EQ(Value(*check, u"Note").ToText(), CUnicodeString(u"first second"));

    // Someone else deletes the second row before it is saved.
    rs->MoveNext();
    // The edit comes before the delete, so the recordset still believes in row 2; UpdateBatch then
    // finds no row with that key and must report it instead of succeeding without a change.
    rs->GetField(CVariant(u"Name"))->PutValue(CVariant(u"late"));
    Run(u"delete from Items where Id = 2");
    try {
        rs->UpdateBatch();
        FAIL();
    } catch (const CCallException& e) {
        EXPECT_EQ(e.Error(), CE_RowChanged);
    }
}

TEST_F(AdoTest, SchemaRestrictionsAreExactNamesNotPatterns)
{
    // As a search pattern, the underscore in a_b stands for any one character and would match axb
    // too, so this pair of tables shows whether names are taken literally.
    Run(u"create table a_b(x integer)");
    Run(u"create table axb(y integer)");
    auto tableNames = [&](const CUnicodeString& name) {
        // The restrictions go by position: catalog, schema, table name and table type. An empty
        // CVariant leaves its position open, which is different from an empty text.
        CPtr<Recordset> rs = m_connection->OpenSchema(adSchemaTables,
            CVariant::FromArray({CVariant(), CVariant(), CVariant(name), CVariant(u"TABLE")}));
        std::vector<CUnicodeString> names;
        for (; !rs->IsEOF(); rs->MoveNext()) names.push_back(Value(*rs, u"TABLE_NAME").ToText());
        return names;
    };
    EXPECT_EQ(tableNames(u"a_b"), std::vector<CUnicodeString>{u"a_b"});
    EXPECT_EQ(tableNames(u"a%"), std::vector<CUnicodeString>{});
    EXPECT_EQ(tableNames(u"").size(), 0u); // an empty text restricts to an empty name

    CPtr<Recordset> columns = m_connection->OpenSchema(adSchemaColumns,
        CVariant::FromArray({CVariant(), CVariant(), CVariant(u"Items"), CVariant()}));
    std::vector<CUnicodeString> names;
    for (; !columns->IsEOF(); columns->MoveNext()) {
        names.push_back(Value(*columns, u"COLUMN_NAME").ToText());
        // Data is declared longvarbinary, so its flags must mark it as long.
        if (names.back() == u"Data") {
            EXPECT_TRUE(Value(*columns, u"COLUMN_FLAGS").ToInt32() & DBCOLUMNFLAGS_ISLONG);
        }
    }
    EXPECT_EQ(names, (std::vector<CUnicodeString>{u"Id", u"Name", u"Amount", u"At", u"Data", u"Note"}));
    EXPECT_THROW(m_connection->OpenSchema(12345), CCallException);
}

TEST_F(AdoTest, ProcedureNamesMustBeIdentifiers)
{
    // The text stays empty here because each case below sets its own name on the same command.
    CPtr<Command> command = MakeCommand({});
    command->CommandType = adCmdStoredProc;
    // One parameter accounts for the single question mark in each expected call.
    command->GetParameters().Append(command->CreateParameter({}, adInteger, adParamInput, 0, CVariant(1)));
    // Names may have parts joined by dots, a dollar sign, and quoted parts in which a doubled
    // quote stands for one. Anything that could end the name and begin other SQL, an empty part or
    // an open quote is refused.
    const struct {
        const char16_t* name;
        const char16_t* text; // null: refused
    } cases[] = {
        {u"Proc", u"{call Proc(?)}"},
        {u"dbo.Get_Orders$2", u"{call dbo.Get_Orders$2(?)}"},
        {u"\"odd \"\"name\".x", u"{call \"odd \"\"name\".x(?)}"},
        {u"p(); drop table Items", nullptr},
        {u"p;1", nullptr},
        {u"a..b", nullptr},
        {u"\"unclosed", nullptr},
    };
    for (const auto& c : cases) {
        // The statement is built and compared but never executed, so none of these procedures has
        // to exist in the database.
        command->CommandText = c.name;
        if (c.text)
            EXPECT_EQ(command->StatementText(), CUnicodeString(c.text));
        else
            EXPECT_THROW(command->StatementText(), CCallException) << CUnicodeString(c.name).ToUtf8();
    }
}

} // namespace
