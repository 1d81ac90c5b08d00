// The database wrappers against real data sources: a SQLite file through its ODBC driver and
// a PostgreSQL server of the test's own.
#include <gtest/gtest.h>

#include "Shared/AdoBinaryData.h"
#include "Shared/CAdoConnection.h"
#include "StudioTestSupport.h"
#include "support/TestDatabases.h"

using ADODB::CVariant;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

// The parameter of the suite: each TEST_P below runs once for each of these values.
enum TSource { SRC_SQLite, SRC_PostgreSQL };

// Gives each test an open connection to the data source named by its parameter, with the empty
// tables Orders and Log. The folder is declared before the connection, so the connection is
// destroyed first, while the folder that holds its SQLite file still exists.
class AdoDataSourceTest : public ::testing::TestWithParam<TSource> {
protected:
    CScratchFolder m_folder;
    CAdoConnection m_db;

    void SetUp() override
    {
        PraxelTest::LoadDatabaseTexts();
        // The text behind the key that a trigger raises in one of the tests; %1 and %2 take the
        // parameters sent with the key.
        TObj::SetResourceText("MSG_SQL_ORDER_CLOSED", u"Order %1 was closed by %2.");
        if (IsPostgres()) {
            const PraxelTest::CPostgresServer& server = PraxelTest::CPostgresServer::Get();
            // A text from Missing() skips the test, while one from Error() fails it. Both leave
            // SetUp before a connection is opened.
            if (!server.Missing().empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << server.Missing();
            ASSERT_TRUE(server.Error().empty()) << server.Error();
        }
        m_db.Open(ConnectionString(), ADODB::adUseClient);
        // Every test starts from the same tables (PostgreSQL keeps one database for all).
        if (IsPostgres()) {
            // Cascade also takes the functions and triggers that an earlier test created, not just
            // its tables, so names such as echo are free again.
            m_db.ExecuteSql(u"drop schema if exists public cascade");
            m_db.ExecuteSql(u"create schema public");
        }
        // Only the name of the binary type differs between the two systems. SQLite accepts any
        // declared type name, and its ODBC driver derives the type of the column from it.
        const CUnicodeString blobType = IsPostgres() ? u"bytea" : u"longvarbinary";
        m_db.ExecuteSql(u"create table Orders(Id integer primary key, Customer varchar(40), Total double precision, "
                        u"Placed timestamp, Closed integer, Note text, Scan " + blobType + u")");
        m_db.ExecuteSql(u"create table Log(Line varchar(100))");
    }

    bool IsPostgres() const { return GetParam() == SRC_PostgreSQL; }
    CUnicodeString ConnectionString()
    {
        if (!IsPostgres()) return CUnicodeString(PraxelTest::SqliteConnectionString(m_folder / "test.db"));
        return CUnicodeString(PraxelTest::CPostgresServer::Get().ConnectionString());
    }
    // Writes a file of the given size and returns its path. The product i * 31 alone would repeat
    // every 256 bytes; the added i / 251 shifts the pattern, so a block that is repeated or
    // misplaced shows. Byte 0 is 0, while byte 256 is 7936 + 1, which is 1 in eight bits.
    std::string File(const std::string& name, size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; i++) bytes[i] = static_cast<char>(i * 31 + i / 251);
        return m_folder.Write(name, bytes);
    }
    // The table name goes into the statement as it stands, so pass plain names only. The alias N
    // gives the count a field name that is the same on both systems.
    int Count(const CUnicodeString& table) { return m_db.ExecuteSql(u"select count(*) as N from " + table).GetInt(CVariant(u"N")); }
    // A function that logs its call and returns its arguments (PostgreSQL has procedures).
    void CreateEchoFunction()
    {
        // A call leaves two traces: the row it returns, which shows how the arguments arrived, and
        // a row in Log, which shows whether it ran at all.
        m_db.ExecuteSql(u"create function echo(n integer, t text, d double precision, w timestamp) "
                        u"returns table(n integer, t text, d double precision, w timestamp) as $$ "
                        u"insert into Log values ('called'); select n, t, d, w $$ language sql");
    }
};

TEST_P(AdoDataSourceTest, OpensTellsTheSystemAndLoadsTheDataSourceRules)
{
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_EQ(m_db.GetDbmsType(), DBMS_Unknown); // neither system is one the wrappers tell apart
    EXPECT_FALSE(m_db.GetProviderTypes().IsEmpty());
    CUnicodeString prefix, suffix, separator;
    m_db.GetQuoteChars(prefix, suffix);
    EXPECT_EQ(prefix, CUnicodeString(u"\""));
    EXPECT_EQ(suffix, CUnicodeString(u"\""));
    // SQLite is expected to report no separator, PostgreSQL to have one.
    EXPECT_EQ(m_db.GetSchemaSeparator(separator), IsPostgres());
    CAdoLiteralInfo info;
    m_db.GetLiteralInfo(info);
    EXPECT_GT(info.tableName.maxLength, 0);
    CAdoTypeInfo type;
    EXPECT_TRUE(m_db.FindIntegerType(type));
    EXPECT_TRUE(m_db.FindLongBinaryType(type));
    EXPECT_TRUE(m_db.FindVarCharType(type, 40));
    // The name "bytea" is known to PostgreSQL only, so here and below it tells whose list of types
    // is loaded.
    EXPECT_EQ(m_db.FindTypeByName(u"bytea", type), IsPostgres());

    // Opening again lets the first connection go and loads the new data source's types.
    CAdoConnection reopened;
    reopened.Open(CUnicodeString(PraxelTest::SqliteConnectionString(m_folder / "other.db")), ADODB::adUseServer);
    // In the PostgreSQL run the next Open changes from SQLite to another system, so a list of
    // types left over from the first would still lack "bytea".
    EXPECT_FALSE(reopened.FindTypeByName(u"bytea", type));
    reopened.Open(ConnectionString(), ADODB::adUseServer);
    EXPECT_EQ(reopened.FindTypeByName(u"bytea", type), IsPostgres());

    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_TRUE(m_db.GetProviderTypes().IsEmpty());
    // A closed connection refuses these calls with CInternalException, which sets a wrong use of
    // the wrapper apart from an error of the driver, a CAdoException.
    EXPECT_THROW(m_db.SetCommandTimeout(5), TObj::CInternalException);
    EXPECT_THROW(m_db.ExecuteSql(u"select 1"), TObj::CInternalException);
}

TEST_P(AdoDataSourceTest, RefusedConnectionsAndSqlErrorsCarryTheDriverTextsAndKeyedMessages)
{
    if (HasFatalFailure() || IsSkipped()) return;
    CAdoConnection other;
    const struct {
        CUnicodeString connection;
        const char16_t* expected; // a piece of the text
    } refused[] = {
        {u"Driver={No Such Driver};Database=x", u"No Such Driver"},
        {u"Provider=SQLOLEDB;Data Source=server", u"SQLOLEDB"},
        // A key given twice is refused before any driver sees it: the database is replaced.
        {IsPostgres() ? [&] {
             CUnicodeString elsewhere = ConnectionString();
             // Should the connection string not contain "Database=postgres;", nothing is replaced,
             // Open succeeds and the test reports it.
             elsewhere.Replace(u"Database=postgres;", u"Database=nowhere;");
             return elsewhere;
         }()
                      : CUnicodeString(u"Driver={SQLite3};Database=/nonexistent/dir/x.db;NoCreat=1;"),
            IsPostgres() ? u"nowhere" : u"connect failed"},
    };
    for (const auto& c : refused) {
        try {
            // One object is used for all the attempts, so a refused Open must also leave it fit
            // for the next one.
            other.Open(c.connection, ADODB::adUseClient);
            ADD_FAILURE() << "opened " << c.connection.ToUtf8();
        } catch (const CAdoException& e) {
            // Find returns a position, so 0 or more means found. Only a piece is compared because
            // the rest of the wording belongs to the driver.
            EXPECT_GE(e.GetText().Find(c.expected), 0) << e.GetText().ToUtf8();
        }
        EXPECT_FALSE(other.IsOpen());
    }

    try {
        m_db.ExecuteSql(u"select * from NoSuchTable");
        FAIL();
    } catch (const CAdoException& e) {
        // PostgreSQL turns unquoted names into small letters and names the table that way in its
        // message, so case is ignored.
        EXPECT_GE(e.GetText().FindNoCase(u"NoSuchTable"), 0) << e.GetText().ToUtf8();
    }
    // A trigger raises a keyed message with parameters.
    if (IsPostgres()) {
        // The two "%" are filled from the row being deleted, which makes the raised text
        // "MSG_SQL_ORDER_CLOSED;42;Anna;".
        m_db.ExecuteSql(u"create function closed() returns trigger as $$ begin "
                        u"raise exception 'MSG_SQL_ORDER_CLOSED;%;%;', old.Id, old.Customer; end $$ language plpgsql");
        m_db.ExecuteSql(u"create trigger closed before delete on Orders for each row when (old.Closed = 1) execute function closed()");
    } else {
        // Here the message is a fixed literal, so 42 and Anna must agree with the row inserted
        // below.
        m_db.ExecuteSql(u"create trigger closed before delete on Orders when old.Closed = 1 begin "
                        u"select raise(abort, 'MSG_SQL_ORDER_CLOSED;42;Anna;'); end");
    }
    m_db.ExecuteSql(u"insert into Orders(Id, Customer, Closed) values (42, 'Anna', 1)");
    try {
        m_db.ExecuteSql(u"delete from Orders");
        FAIL();
    } catch (const CAdoException& e) {
        // The raised text was split at its semicolons: the key found the registered text, and 42
        // and Anna took the places of %1 and %2.
        EXPECT_EQ(e.GetText(), CUnicodeString(u"Order 42 was closed by Anna."));
    }
    // The error also undid the delete, so the row is still there.
    EXPECT_EQ(Count(u"Orders"), 1);
}

TEST_P(AdoDataSourceTest, SchemaQueriesListTablesColumnsAndProcedures)
{
    if (HasFatalFailure() || IsSkipped()) return;
    CArray<CUnicodeString> names;
    m_db.GetTableNames(names, {}, {});
    // The tables come back as "Orders" or "orders" depending on the system, and in an order of its
    // own, so both are evened out before comparing.
    for (CUnicodeString& name : names) name.MakeLower();
    names.QuickSort([](const CUnicodeString& a, const CUnicodeString& b) { return a < b; });
    EXPECT_EQ(names, (CArray<CUnicodeString>{u"log", u"orders"}));
    EXPECT_TRUE(m_db.HasTable(IsPostgres() ? u"orders" : u"ORDERS", {}));
    // In catalog searches "_" stands for any one character, so "order_" would match "orders" as a
    // pattern. HasTable must compare the whole name.
    EXPECT_FALSE(m_db.HasTable(u"order_", {}));

    // PostgreSQL stored the unquoted name in small letters, so the catalog has to be asked for it
    // in that form.
    m_db.GetColumnNames(IsPostgres() ? u"orders" : u"Orders", names, {});
    EXPECT_EQ(names.Size(), 7);
    CArray<CAdoColumnInfo> columns;
    m_db.GetColumns(IsPostgres() ? u"orders" : u"Orders", columns, IsPostgres() ? u"public" : u"");
    ASSERT_EQ(columns.Size(), 7);
    EXPECT_TRUE(columns[0].name.EqualsNoCase(u"Id"));
    EXPECT_EQ(columns[0].dataType, ADODB::adInteger);
    EXPECT_FALSE(columns[0].typeNames.IsEmpty());
    EXPECT_FALSE(columns[1].isLong);
    EXPECT_TRUE(columns[6].isLong); // the scan
    if (IsPostgres()) {
        m_db.GetSchemaNames(names);
        EXPECT_TRUE(names.Has(u"public"));
        // The schema is found although its case differs from the stored name.
        EXPECT_TRUE(m_db.HasSchema(u"PUBLIC"));
    }

    if (IsPostgres()) CreateEchoFunction();
    // Without any procedure the list is empty; SQLite raises no error here.
    m_db.GetProcedureNames(names, {}, u"echo");
    EXPECT_EQ(names.Size(), IsPostgres() ? 1 : 0);
    EXPECT_EQ(m_db.HasProcedure(u"echo", {}), IsPostgres());
    EXPECT_FALSE(m_db.HasProcedure(u"echo;1", {})); // restricted by "echo", compared whole
    if (IsPostgres()) {
        m_db.GetProcedureInputParameterNames(u"echo", names, {});
        // The columns of the returned table have the same four names, and they must not turn up
        // here as further parameters.
        EXPECT_EQ(names, (CArray<CUnicodeString>{u"n", u"t", u"d", u"w"}));
        CArray<CAdoParameterInfo> parameters;
        m_db.GetProcedureParameters(u"echo", parameters, u"public");
        ASSERT_EQ(parameters.Size(), 4);
        EXPECT_EQ(parameters[0].dataType, ADODB::adInteger);
        EXPECT_EQ(parameters[0].parameterType, ADODB::DBPARAMTYPE_INPUT);
    }
    CAdoRecordset types = m_db.OpenSchemaRecordset(ADODB::adSchemaProviderTypes);
    EXPECT_GT(types.GetRecordCount(), 5);
    EXPECT_THROW(m_db.OpenSchemaRecordset(9999), CAdoException);
}

TEST_P(AdoDataSourceTest, StoredProceduresTakeTypedValuesAndRefuseAnOpenTransaction)
{
    if (HasFatalFailure() || IsSkipped()) return;
    if (!IsPostgres()) {
        // SQLite has no stored procedures: the driver's refusal reaches the caller.
        EXPECT_THROW(m_db.OpenProcedureReadOnly(u"echo", "i", 1), CAdoException);
        return;
    }
    CreateEchoFunction();
    // The last part is not zero, so a time cut to whole seconds would not compare equal.
    const TObj::CTime when(2021, 5, 6, 7, 8, 9, 120);
    // Each letter tells the kind of the next parameter: i an integer, W a text, D a double, T a
    // time. The text holds quotes and a drop statement to show that it travels as a value and is
    // never read as SQL.
    CAdoRecordset rs = m_db.OpenProcedureReadOnly(u"echo", "iWDT", 5, u"it's \"quoted\"; drop table Orders", 2.5, when);
    ASSERT_EQ(rs.GetRecordCount(), 1);
    EXPECT_EQ(rs.GetInt(CVariant(u"n")), 5);
    EXPECT_EQ(rs.GetString(CVariant(u"t")), CUnicodeString(u"it's \"quoted\"; drop table Orders"));
    EXPECT_EQ(rs.GetDouble(CVariant(u"d")), 2.5);
    EXPECT_EQ(rs.GetTime(CVariant(u"w")), when);

    // -1 is NULL for I, a number for i; null texts and the empty time are NULL; N takes no value.
    rs = m_db.OpenProcedureReadOnly(u"echo", "INNT", -1, TObj::ZeroTime);
    EXPECT_TRUE(rs.IsNull(CVariant(u"n")) && rs.IsNull(CVariant(u"t")) && rs.IsNull(CVariant(u"d")) && rs.IsNull(CVariant(u"w")));
    rs = m_db.OpenProcedureReadOnly(u"echo", "iWdN", -1, nullptr, 1.0);
    EXPECT_EQ(rs.GetIntOrMinusOne(CVariant(u"n")), -1);
    EXPECT_FALSE(rs.IsNull(CVariant(u"n")));
    EXPECT_TRUE(rs.IsNull(CVariant(u"t")));
    // A letter without a meaning is a mistake of the caller and raises CInternalException.
    EXPECT_THROW(m_db.OpenProcedureReadOnly(u"echo", "iXdN", 1, 2.0), TObj::CInternalException);
    EXPECT_THROW(m_db.OpenProcedureReadOnly(u"echo(1); drop table Orders; --", ""), CAdoException);
    // Orders never had a row in this test; the count proves that the table still exists, because
    // the query would throw without it.
    EXPECT_EQ(Count(u"Orders"), 0);

    const int calls = Count(u"Log");
    // Begun on the connection itself, so the wrapper has to find out about the open transaction
    // before it runs a procedure.
    m_db.GetConnection()->BeginTrans();
    for (bool update : {false, true}) {
        try {
            if (update)
                m_db.OpenProcedureForUpdate(u"echo", "iWDT", 1, u"x", 1.0, when);
            else
                m_db.OpenProcedureReadOnly(u"echo", "iWDT", 1, u"x", 1.0, when);
            ADD_FAILURE() << "ran inside a transaction";
        } catch (const TObj::CCheckException& e) {
            EXPECT_EQ(e.Error().Key(), "ERR_TRANCOUNT_IS_NONZERO");
        }
    }
    // Counted before the rollback on purpose: afterwards a row written by a call that did run
    // would be gone and the check would prove nothing. Plain SQL, unlike a procedure, is still
    // accepted inside the transaction.
    EXPECT_EQ(Count(u"Log"), calls); // nothing ran
    m_db.GetConnection()->RollbackTrans();
    // With the transaction ended the same call goes through, so the refusals above were due to the
    // transaction alone.
    m_db.OpenProcedureForUpdate(u"echo", "iWDT", 1, u"x", 1.0, when);
    EXPECT_EQ(Count(u"Log"), calls + 1);
}

TEST_P(AdoDataSourceTest, BinaryFieldsLargerThanAChunkTravelThroughFiles)
{
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string input = File("in.bin", 20000);
    // The files fill the "?" of the statement in their order. The next statement has none and
    // takes an empty list.
    m_db.ExecuteSqlWithFiles(u"insert into Orders(Id, Scan) values (1, ?)", CArray<CUnicodeString>{CUnicodeString(input)});
    m_db.ExecuteSqlWithFiles(u"insert into Orders(Id) values (2)", {});
    // The order matters, since the rows are walked: first the one with the scan, then the one
    // where it is NULL.
    CAdoRecordset rs = m_db.ExecuteSql(u"select Id, Scan, Customer from Orders order by Id");
    const CUnicodeString output = CUnicodeString(m_folder / "out.bin");
    rs.SaveFieldToFile(CVariant(u"Scan"), output);
    EXPECT_EQ(TObj::CFile::ReadBytes(output), TObj::CFile::ReadBytes(CUnicodeString(input)));
    // Not a long field: refused before a file is made.
    const CUnicodeString other = CUnicodeString(m_folder / "other.bin");
    EXPECT_THROW(rs.SaveFieldToFile(CVariant(u"Customer"), other), TObj::CInternalException);
    EXPECT_FALSE(std::filesystem::exists(other.ToUtf8()));
    rs.MoveNext();
    // Fields can also be named by their position from 0, so 1 is Scan. The output file still holds
    // the 20000 bytes of the first row, and its being empty afterwards shows that old content is
    // replaced.
    rs.SaveFieldToFile(CVariant(1), output); // NULL: an empty file
    EXPECT_TRUE(TObj::CFile::ReadBytes(output).empty());

    // Through the field of an updatable result: a file and a long text in chunks.
    TObj::CPtr<ADODB::Command> command = m_db.CreateCommand();
    command->CommandText = u"select Id, Note, Scan from Orders where Id = 2";
    TObj::CPtr<ADODB::Recordset> recordset = m_db.CreateRecordset();
    // Batch locking keeps changes in the recordset until UpdateBatch sends them to the database.
    recordset->Open(command, CVariant::Missing(), ADODB::adOpenStatic, ADODB::adLockBatchOptimistic, -1);
    // 16385 bytes are two blocks of 8192 and one byte more, so a loop that loses a short last
    // piece would be noticed.
    const std::string second = File("second.bin", 8192 * 2 + 1);
    const CUnicodeString secondName(second);
    LoadFieldFromFile(recordset->GetField(CVariant(u"Scan")), &secondName);
    // Of the 131 characters 130 take two bytes in UTF-8, so mixing up bytes and characters would
    // spoil the text. The "!" shows that its end arrives.
    const CUnicodeString note = CUnicodeString(u'\u00e9', 130) + u"!";
    SaveTextToField(recordset->GetField(CVariant(u"Note")), note);
    // The wrapper takes over the recordset whose fields were just filled, so one UpdateBatch
    // writes both of them.
    CAdoRecordset updatable(m_db.GetConnection(), recordset);
    updatable.UpdateBatch();
    // Asked for again with a new query, to see what the database stored and not what the recordset
    // still holds.
    rs = m_db.ExecuteSql(u"select Note, Scan from Orders where Id = 2");
    EXPECT_EQ(rs.GetString(CVariant(u"Note")), note);
    rs.SaveFieldToFile(CVariant(u"Scan"), output);
    EXPECT_EQ(TObj::CFile::ReadBytes(output), TObj::CFile::ReadBytes(secondName));
}

TEST_P(AdoDataSourceTest, RecordsetsReadNullsSearchWriteBackAndWalkResults)
{
    if (HasFatalFailure() || IsSkipped()) return;
    CAdoRecordset empty = m_db.ExecuteSql(u"select Id from Orders");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetRecordCount(), 0);
    // A search in an empty result answers false and does not throw.
    EXPECT_FALSE(empty.Find(u"Id = 1"));

    const TObj::CTime placed(2020, 2, 29, 10, 0, 1, 500);
    TObj::CPtr<ADODB::Command> insert = m_db.CreateCommand();
    insert->CommandText = u"insert into Orders(Id, Customer, Total, Placed) values (?, ?, ?, ?)";
    for (int id = 1; id <= 3; id++) {
        // The command is used three times. Without this the parameters of each round would pile up
        // behind those of the one before and no longer fit the four "?".
        insert->GetParameters().Clear();
        insert->GetParameters().Append(CreateIntParameter(insert, id, false));
        // Narrow text is taken as UTF-8: the bytes c3 a9 are the one letter that the search for
        // the second customer below expects.
        insert->GetParameters().Append(CreateAnsiTextParameter(insert, id == 2 ? "B\xc3\xa9la" : "c"));
        insert->GetParameters().Append(CreateDoubleParameter(insert, id * 0.1));
        // The empty time is stored as NULL, which gives the third row a Placed without a value.
        insert->GetParameters().Append(CreateTimeParameter(insert, id == 3 ? TObj::ZeroTime : placed));
        insert->Execute();
    }
    CAdoRecordset rs = m_db.ExecuteSql(u"select * from Orders order by Id");
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetTime(CVariant(u"Placed")), placed); // seconds and fractions kept
    rs.MoveLast();
    // On the last row Closed, Note and Placed are NULL. The readers answer with the empty value of
    // their type: 0, an empty text, false or 0.0. GetIntOrMinusOne sets NULL apart from a stored
    // 0, and GetTime has no such value to give and throws.
    EXPECT_EQ(rs.GetInt(CVariant(u"Closed")), 0);
    EXPECT_EQ(rs.GetIntOrMinusOne(CVariant(u"Closed")), -1);
    EXPECT_EQ(rs.GetString(CVariant(u"Note")), CUnicodeString());
    EXPECT_FALSE(rs.GetBool(CVariant(u"Closed")));
    EXPECT_EQ(rs.GetDouble(CVariant(u"Closed")), 0.0);
    EXPECT_THROW(rs.GetTime(CVariant(u"Placed")), CAdoException); // NULL is no time
    EXPECT_THROW(rs.GetInt(CVariant(u"Nope")), CAdoException);
    // A question about an unknown field is answered with false, while reading its value throws.
    EXPECT_FALSE(rs.IsAutoIncrement(CVariant(u"Nope")));
    m_db.ExecuteSql(IsPostgres() ? u"create table Seq(Id serial primary key, N integer)"
                                 : u"create table Seq(Id integer primary key autoincrement, N integer)");
    CAdoRecordset seq = m_db.ExecuteSql(u"select Id, N from Seq");
    EXPECT_TRUE(seq.IsAutoIncrement(CVariant(u"Id")));
    EXPECT_FALSE(seq.IsAutoIncrement(CVariant(1)));
    EXPECT_EQ(rs.GetFieldKind(u"Id"), 0);
    EXPECT_EQ(rs.GetFieldKind(u"Placed"), 2);
    // HasField compares the exact spelling that the system reports, small letters in PostgreSQL.
    // Reading a value is less strict, since GetInt finds "Id" on both systems.
    EXPECT_TRUE(rs.HasField(IsPostgres() ? u"customer" : u"Customer"));
    EXPECT_FALSE(rs.HasField(u"CUSTOMER"));
    // Past the last row the count is 0 although the result holds three rows, so read it before
    // walking through them.
    rs.MoveNext();
    EXPECT_EQ(rs.GetRecordCount(), 0); // after the last row

    rs.MoveFirst();
    // Find starts with the row after the current one, and a search without a hit goes back to the
    // first row. A row just reached is therefore not found again without moving away from it.
    EXPECT_FALSE(rs.Find(u"Id = 1")); // the current row is skipped
    EXPECT_EQ(rs.GetInt(CVariant(u"Id")), 1);
    EXPECT_TRUE(rs.Find(u"Customer = 'B\u00e9la'"));
    EXPECT_EQ(rs.GetInt(CVariant(u"Id")), 2);
    EXPECT_FALSE(rs.Find(u"Customer = 'nobody'"));
    EXPECT_EQ(rs.GetInt(CVariant(u"Id")), 1); // back on the first row
    // The search starts from row 1, where the failed one left off, so row 3 lies ahead of it.
    EXPECT_TRUE(rs.FindInt(u"Id", 3));
    EXPECT_FALSE(rs.FindInt(u"Id", 9));

    // Writing through a result opened for update.
    TObj::CPtr<ADODB::Command> select = m_db.CreateCommand();
    select->CommandText = u"select Id, Customer, Closed, Placed from Orders order by Id";
    TObj::CPtr<ADODB::Recordset> recordset = m_db.CreateRecordset();
    recordset->Open(select, CVariant::Missing(), ADODB::adOpenStatic, ADODB::adLockBatchOptimistic, -1);
    CAdoRecordset edit(m_db.GetConnection(), recordset);
    edit.SetString(u"Customer", u"Dora");
    // SetInt writes -1 as NULL, and SetTime does the same with the empty time, as the checks below
    // confirm. A real -1 cannot be stored this way.
    edit.SetInt(u"Closed", -1);
    edit.SetTime(u"Placed", TObj::ZeroTime);
    // Moving on keeps the changes of the first row pending; the single UpdateBatch below sends
    // those of both rows.
    edit.MoveNext();
    edit.SetInt(u"Closed", 7);
    edit.SetTime(u"Placed", TObj::CTime(1999, 12, 31, 23, 59, 59));
    edit.UpdateBatch();
    rs = m_db.ExecuteSql(u"select Customer, Closed, Placed from Orders order by Id");
    EXPECT_EQ(rs.GetString(CVariant(u"Customer")), CUnicodeString(u"Dora"));
    EXPECT_TRUE(rs.IsNull(CVariant(u"Closed")) && rs.IsNull(CVariant(u"Placed")));
    rs.MoveNext();
    EXPECT_EQ(rs.GetInt(CVariant(u"Closed")), 7);
    EXPECT_EQ(rs.GetTime(CVariant(u"Placed")), TObj::CTime(1999, 12, 31, 23, 59, 59));

    // A batch of results: the empty first one adds nothing, the rows of the second follow
    // one row delimiter. SQLite's driver runs one statement per call.
    if (IsPostgres()) {
        CAdoRecordset batch = m_db.ExecuteSql(u"select Id from Orders where Id < 0; select Id, Customer from Orders where Id >= 2 order by Id");
        CUnicodeString text;
        batch.GetAllText(text, u",", u";");
        EXPECT_EQ(text, CUnicodeString(u";2,B\u00e9la;3,c;"));
        // Reading all the text uses up the batch, so afterwards there is either no recordset or a
        // closed one.
        EXPECT_TRUE(batch.IsNullRecordset() || !batch.GetRecordset()->State());
        CAdoRecordset skipped = m_db.ExecuteSql(u"select 1; select 2; select 3");
        CAdoRecordset copy = skipped;
        skipped.SkipRecordsets();
        EXPECT_FALSE(copy.IsOpen()); // every holder sees the results used up
        // Asking for a further result after the last one gives a null recordset, not an error.
        EXPECT_TRUE(copy.NextRecordset().IsNullRecordset());
    }
}

// The command is only built and never run, so a SQLite connection is enough although that system
// has no procedures. Thirteen letters meet twelve arguments, because N takes none.
TEST(AdoProcedureLettersTest, EachLetterMakesItsParameter)
{
    CScratchFolder folder;
    CAdoConnection db;
    db.Open(CUnicodeString(PraxelTest::SqliteConnectionString(folder / "test.db")), ADODB::adUseClient);
    const std::string file = folder.Write("f.bin", std::string(10, 'x'));
    const CUnicodeString fileName(file);
    // As a date value this is 36526.75: 36526 days after 30 December 1899, and 18 of 24 hours as
    // 0.75.
    const TObj::CTime when(2000, 1, 1, 18, 0, 0);
    CAdoArgs args(u"text", -1, 2.5, -1, -1, u"after", nullptr, "narrow", static_cast<const char*>(nullptr), when, TObj::ZeroTime,
        fileName.Ptr());
    TObj::CPtr<ADODB::Command> command = db.CreateProcedureCommand(u"proc", "WIDiINWwCcTtB", args);
    EXPECT_EQ(command->CommandType, ADODB::adCmdStoredProc);
    EXPECT_EQ(command->CommandTimeout, 600);
    // A NULL has type adTinyInt and size 0 whatever its letter, so an integer, a text and a time
    // without a value look alike. For wide texts the size is the number of characters, 5 for
    // "after", and for a file its length of 10 bytes.
    const struct {
        long type;
        long size;
        CVariant value;
    } expected[] = {
        {ADODB::adVarWChar, 5, CVariant(u"text")},
        {ADODB::adTinyInt, 0, CVariant::Null()},
        {ADODB::adDouble, 8, CVariant(2.5)},
        {ADODB::adInteger, 0, CVariant(-1)},
        {ADODB::adTinyInt, 0, CVariant::Null()},
        {ADODB::adTinyInt, 0, CVariant::Null()}, // N takes no value
        {ADODB::adVarWChar, 6, CVariant(u"after")},
        {ADODB::adTinyInt, 0, CVariant::Null()},
        {ADODB::adChar, 0, CVariant(u"narrow")},
        {ADODB::adTinyInt, 0, CVariant::Null()},
        {ADODB::adDate, 0, CVariant::FromDate(36526.75)},
        {ADODB::adTinyInt, 0, CVariant::Null()},
        {ADODB::adLongVarBinary, 10, CVariant::FromBytes(std::vector<uint8_t>(10, 'x'))},
    };
    // Must hold before the loop, which takes an expected row for each parameter of the command.
    ASSERT_EQ(command->GetParameters().Count(), static_cast<long>(std::size(expected)));
    for (long i = 0; i < command->GetParameters().Count(); i++) {
        const TObj::CPtr<ADODB::Parameter> p = command->GetParameters().Item(i);
        EXPECT_EQ(p->Type, expected[i].type) << i;
        EXPECT_EQ(p->Size, expected[i].size) << i;
        EXPECT_EQ(p->Value(), expected[i].value) << i;
        EXPECT_EQ(p->Direction, ADODB::adParamInput);
    }
    // A double where the letter asks for an integer is refused, not converted.
    CAdoArgs wrongKind(1.0);
    EXPECT_THROW(db.CreateProcedureCommand(u"proc", "i", wrongKind), TObj::CInternalException);
    CAdoArgs none;
    // N needs no value, so the empty list does no harm to it and the refusal comes at Z.
    EXPECT_THROW(db.CreateProcedureCommand(u"proc", "NZ", none), TObj::CInternalException);
    EXPECT_THROW(db.ExecuteSql({}), TObj::CInternalException);
    // Without a connection there is nothing to ask.
    EXPECT_THROW(CAdoConnection().GetDbmsType(), ADODB::CCallException);
}

// The function gives each run a readable name, so results end in "SQLite" or "PostgreSQL" and not
// in a number. The names must differ from each other.
INSTANTIATE_TEST_SUITE_P(DataSources, AdoDataSourceTest, ::testing::Values(SRC_SQLite, SRC_PostgreSQL),
    [](const ::testing::TestParamInfo<TSource>& info) { return info.param == SRC_SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
