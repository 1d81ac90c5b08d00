// Connection strings of someone else's layout, read the way the driver manager and the SQLite
// driver read them: what smuggles a key past the check is refused, a data source's entry is
// checked too, no SQLite connection of the process loads a library, and queries end.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "ConnectionStringReading.h"
#include "ado/Command.h"
#include "ado/Recordset.h"
#include "support/LockingProcess.h"
#include "support/TestDatabases.h"
#include "teppaobj/CMessage.h"

using namespace ADODB;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// The driver manager keeps the folder of its configuration from its first use: the test's own
// is made before any test runs, with data sources whose entries load or name a library.
class CConfiguration : public ::testing::Environment {
public:
    static inline std::filesystem::path Folder;
    static inline std::unique_ptr<PraxelTest::COdbcConfiguration> Odbc;

    void SetUp() override
    {
        Folder = std::filesystem::temp_directory_path() / ("praxel-connection-strings-" + std::to_string(getpid()));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        Odbc = std::make_unique<PraxelTest::COdbcConfiguration>(Folder.string());
        const std::string database = (Folder / "words.db").string();
        std::ofstream(Folder / "user-odbc.ini", std::ios::app)
            << "\n[Loads]\nDriver=SQLite3\nDatabase=" << database << "\nLoadExt=" << PRAXEL_FAKE_DRIVER << "\n"
            << "\n[Traces]\nDriver=SQLite3\nDatabase=" << database << "\nTracefile=" << (Folder / "trace.txt").string() << "\n"
            << "\n[ByPath]\nDriver=" << Odbc->DriverLibrary() << "\nDatabase=" << database << "\n"
            << "\n[Journal]\nDriver=SQLite3\nDatabase=" << database << "\nJournalMode=WAL\n"
            << "\n[Unknown]\nDriver=SQLite3\nDatabase=" << database << "\nSomethingElse=1\n";
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        sqlite3_exec(db, "create table words(word text); insert into words values ('Subtotal')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Relative file names of the strings the differential test sends are made here.
        std::filesystem::create_directories(Folder / "work");
        std::filesystem::current_path(Folder / "work");
        PraxelTest::LoadDatabaseTexts();
    }
    void TearDown() override
    {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        Odbc.reset();
        std::filesystem::remove_all(Folder);
    }
};
const auto* const configuration = ::testing::AddGlobalTestEnvironment(new CConfiguration);

std::string Database() { return (CConfiguration::Folder / "words.db").string(); }
CUnicodeString Sqlite() { return u"Driver={SQLite3};Database=" + CUnicodeString::FromUtf8(Database()) + u";"; }

// The library that leaves a mark when something loads it.
struct CMarkedLibrary {
    std::filesystem::path Mark = CConfiguration::Folder / "library-loaded";
    CUnicodeString Path = CUnicodeString::FromUtf8(PRAXEL_FAKE_DRIVER);
    CMarkedLibrary()
    {
        std::filesystem::remove(Mark);
        ::setenv("PRAXEL_FAKE_DRIVER_MARK", Mark.c_str(), 1);
    }
    ~CMarkedLibrary() { ::unsetenv("PRAXEL_FAKE_DRIVER_MARK"); }
    bool Loaded() const { return std::filesystem::exists(Mark); }
};

// The journal mode byte of a database file's header: 2 once it was switched to a write-ahead log.
int JournalVersion(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char header[20] = {};
    file.read(header, sizeof header);
    return header[18];
}

TEST(ConnectionStringTest, WhatReadersCouldTakeDifferentlyOrThatLoadsOrWritesIsRefused)
{
    const CMarkedLibrary library;
    const CUnicodeString lib = library.Path;
    const CUnicodeString created = CUnicodeString::FromUtf8((CConfiguration::Folder / "created.db").string());
    const CUnicodeString trace = CUnicodeString::FromUtf8((CConfiguration::Folder / "trace.txt").string());
    const struct {
        CUnicodeString Connection;
        TCallError Error;
    } cases[] = {
        // A value in braces or quotes holding ';' or '=' hides a key from a reader that knows no braces.
        {Sqlite() + u"Timeout={1;LoadExt=" + lib + u";}", CE_Unclear},
        {Sqlite() + u"Timeout=\"1;LoadExt=" + lib + u";\"", CE_Unclear},
        {Sqlite() + u"Timeout='1;LoadExt=" + lib + u"'", CE_Unclear},
        {Sqlite() + u"UID={me;LoadExt=" + lib + u"}", CE_Unclear},
        {u"Provider=MSDASQL;Extended Properties=\"" + Sqlite() + u"UID={me;LoadExt=" + lib + u"}\"", CE_Unclear},
        {Sqlite() + u"Timeout={1;Tracefile=" + trace + u"}", CE_Unclear},
        {Sqlite() + u"Tracefile=" + trace, CE_KeyNotAllowed},
        {Sqlite() + u"UID={me;Database=" + created + u";NoCreat=0}", CE_Unclear},
        {Sqlite() + u"Timeout={a=b}", CE_Unclear},
        {Sqlite() + u"Timeout={1}LoadExt=" + lib, CE_Unclear},
        // The driver manager keeps the low byte of a wide character: U+0144 is its 'D', U+013B
        // its ';', U+013D its '='.
        {u"\u0144river={SQLite3};Database=" + CUnicodeString::FromUtf8(Database()) + u";LoadExt=" + lib, CE_Unclear},
        {u"\u0144river=" + lib, CE_Unclear},
        {Sqlite() + u"UID=me\u013B\u0144river\u013D" + lib, CE_Unclear},
        // An item without '=' runs into the next key for both readers.
        {u"x;" + Sqlite(), CE_Unclear},
        {Sqlite() + u"Timeout=1;timeout=2", CE_Unclear},
        {Sqlite() + u"Time out=1", CE_Unclear},
        {u"Database=" + CUnicodeString::FromUtf8(Database()), CE_NotInstalled},
        {Sqlite() + u"DSN=PraxelWords", CE_Unclear},
        {Sqlite() + u"JournalMode=WAL", CE_KeyNotAllowed},
        {Sqlite() + u"LoadExt=" + lib, CE_KeyNotAllowed},
        // A data source's entry is read the way its driver reads it.
        {u"DSN=Loads", CE_KeyNotAllowed},
        {u"DSN=Traces", CE_KeyNotAllowed},
        {u"DSN=Journal", CE_KeyNotAllowed},
        {u"DSN=Unknown", CE_KeyNotAllowed},
        {u"DSN=ByPath", CE_DriverFile},
    };
    for (const bool reading : {false, true})
        for (const auto& c : cases) {
            CPtr<Connection> connection = new Connection;
            if (reading) connection->PutMode(adModeRead);
            try {
                connection->Open(c.Connection);
                ADD_FAILURE() << c.Connection.ToUtf8() << " opened";
            } catch (const CCallException& e) {
                EXPECT_EQ(e.Error(), c.Error) << c.Connection.ToUtf8() << ": " << e.GetText().ToUtf8();
                EXPECT_FALSE(e.GetText().IsEmpty());
            }
        }
    EXPECT_FALSE(library.Loaded()) << "a library was loaded";
    EXPECT_FALSE(std::filesystem::exists(created.ToUtf8()));
    EXPECT_FALSE(std::filesystem::exists(trace.ToUtf8()));
    EXPECT_NE(JournalVersion(Database()), 2);
}

// What is taken reaches the driver as it was read: braces and spaces the SQLite driver does not
// know are gone from the string it gets, and a data source's own entry still opens.
TEST(ConnectionStringTest, WhatIsTakenIsWhatTheDriverGets)
{
    for (const CUnicodeString& connection : {u" Driver = {SQLite3} ; Database = {" + CUnicodeString::FromUtf8(Database()) + u"} ;Timeout={5};",
             CUnicodeString(u"DSN=PraxelWords;Database=") + CUnicodeString::FromUtf8(Database())}) {
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        reader->Open(connection);
        EXPECT_GE(reader->ConnectionString().Find(u"Database=" + CUnicodeString::FromUtf8(Database()) + u";"), 0)
            << reader->ConnectionString().ToUtf8();
        CPtr<Command> command = new Command;
        command->PutActiveConnection(reader);
        command->CommandText = u"select word from words";
        EXPECT_EQ(command->Execute()->GetField(CVariant(0))->Value().ToText(), CUnicodeString(u"Subtotal"));
    }
}

// No SQLite connection of the process loads a library, not even the driver's own loader
// reached past our check, nor SQLite's interface with loading switched on.
TEST(ConnectionStringTest, NoSqliteConnectionOfTheProcessLoadsALibrary)
{
    const CMarkedLibrary library;
    SqliteGuard::Install();
    const PraxelTest::CDriverReading reading =
        PraxelTest::ReadThroughDriver(u"Driver=SQLite3;Database=" + CUnicodeString::FromUtf8(Database()) + u";LoadExt=" + library.Path + u";");
    EXPECT_TRUE(reading.Connected);
    EXPECT_FALSE(library.Loaded()) << "the driver's loader loaded the library";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_enable_load_extension(db, 1);
    char* error = nullptr;
    EXPECT_NE(sqlite3_load_extension(db, library.Path.ToUtf8().c_str(), nullptr, &error), SQLITE_OK);
    sqlite3_free(error);
    EXPECT_NE(sqlite3_exec(db, ("select load_extension('" + library.Path.ToUtf8() + "')").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(library.Loaded()) << "SQLite loaded the library";
}

// Strings made of the pieces that readers take differently: braces, quotes, doubled braces,
// spaces, empty items, signs inside values, wide characters whose low byte is a sign, keys the
// SQLite driver reads and keys given twice. Each one our parser takes is read by the driver
// manager and the SQLite driver as we read it, written anew and as given.
TEST(ConnectionStringTest, OurReadingIsTheDriverManagersAndTheSqliteDrivers)
{
    const std::string database = Database();
    const std::vector<std::u16string> keys = {u"Driver", u"DRIVER", u"\u0144river", u" Driver", u"Database", u"database ", u"Timeout",
        u"StepAPI", u"LoadExt", u"Tracefile", u"JournalMode", u"NoCreat", u"PWD", u"UID", u"x"};
    const std::vector<std::u16string> values = {u"SQLite3", u"{SQLite3}", u" SQLite3 ", CUnicodeString::FromUtf8(database).Str(),
        u"{" + CUnicodeString::FromUtf8(database).Str() + u"}", u"1", u"{1}", u"{1;LoadExt=x}", u"\"1;Timeout=7\"", u"'a'", u"{a=b}",
        u"a=b", u"x}", u"{x}}y}", u"{{x}", u"a\u013Bb", u"a\u013Db", u"t.db", u"", u"\"q\"", u"{", u"}", std::u16string(31, u'7'),
        std::u16string(32, u'7'), std::u16string(500, u'n'), std::u16string(501, u'n')};
    const std::vector<std::u16string> separators = {u";", u";;", u" ; ", u"", u"="};
    // The cases of the issue, then generated ones (the same ones on every run).
    std::vector<CUnicodeString> strings = {
        Sqlite() + u"Timeout={1;LoadExt=/x.so;}",
        Sqlite() + u"Timeout=\"1;LoadExt=/x.so;\"",
        Sqlite() + u"UID={a;LoadExt=/x.so}",
        Sqlite() + u"Timeout={1;Tracefile=trace.txt}",
        Sqlite() + u"UID={a;Database=new.db;NoCreat=0}",
        u"\u0144river={SQLite3};Database=" + CUnicodeString::FromUtf8(database) + u";LoadExt=/x.so",
        u"Driver=SQLite3;Database=" + CUnicodeString::FromUtf8(database) + u";Timeout={5};StepAPI=1",
        // Found by fuzzing: the driver keeps the spaces around an option's value in the length it cuts at.
        Sqlite() + u"StepAPI= 6C=st 1 nowchg|D  = 6C=st 1 g|D  ;    ;    ;",
        Sqlite() + u"StepAPI= 0=    DUnqqqqqqqqqqqqqqqqqqqqq1;",
    };
    std::mt19937 random(80);
    auto pick = [&](const std::vector<std::u16string>& from) { return from[random() % from.size()]; };
    for (int i = 0; i < 400; i++) {
        std::u16string text = u"Driver=SQLite3;Database=" + CUnicodeString::FromUtf8(database).Str() + u";";
        if (random() % 4 == 0) text.clear();
        const int items = 1 + static_cast<int>(random() % 4);
        for (int item = 0; item < items; item++) text += pick(keys) + u"=" + pick(values) + pick(separators);
        strings.emplace_back(text);
    }
    int taken = 0;
    for (const CUnicodeString& text : strings) {
        const std::string differs = PraxelTest::CompareReadings(text);
        EXPECT_TRUE(differs.empty()) << text.ToUtf8() << ": " << differs;
        try {
            Odbc::ParseConnectionString(text);
            taken++;
        } catch (const CCallException&) {
        }
    }
    // Both sides of the comparison are exercised.
    EXPECT_GT(taken, 50);
    EXPECT_LT(taken, static_cast<int>(strings.size()) - 50);
}

// Statements end at their time-out and soon after their caller asks them to stop, whatever the
// driver makes of the time-out it is given.
TEST(ConnectionStringTest, AQueryWithoutEndStopsAtItsTimeOutOrWhenAskedTo)
{
    const CUnicodeString endless = u"with recursive r(n) as (select 1 union all select n + 1 from r) select n from r where n < 0";
    using Clock = std::chrono::steady_clock;
    for (const bool cancel : {false, true}) {
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        const Clock::time_point start = Clock::now();
        if (cancel) reader->PutCancelCheck([&] { return Clock::now() - start > std::chrono::milliseconds(500); });
        reader->Open(Sqlite());
        CPtr<Command> command = new Command;
        command->PutActiveConnection(reader);
        command->CommandText = endless;
        command->CommandTimeout = cancel ? 30 : 1;
        try {
            command->Execute();
            ADD_FAILURE() << "the query ended by itself";
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), cancel ? CE_Cancelled : CE_TimedOut) << e.GetText().ToUtf8();
        }
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(cancel ? 1500 : 2000)) << (cancel ? "cancelled" : "timed out");
    }
}

using Clock = std::chrono::steady_clock;

// What a query through a reading connection ended with, and when.
struct CQueryEnd {
    std::optional<TCallError> Error;
    CUnicodeString Text;
    size_t Rows = 0;
    size_t FirstLength = 0;
    Clock::duration Took{};
};

// Runs `sql` on `database` with time-outs of `timeout` seconds; with `cancelAfter` the caller
// asks the query to stop once that much time has passed.
CQueryEnd RunQuery(const CUnicodeString& sql, long timeout, std::optional<std::chrono::milliseconds> cancelAfter = {},
    const std::string& database = Database())
{
    CQueryEnd end;
    const Clock::time_point start = Clock::now();
    try {
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        reader->PutConnectionTimeout(timeout);
        if (cancelAfter) reader->PutCancelCheck([start, after = *cancelAfter] { return Clock::now() - start > after; });
        reader->Open(u"Driver={SQLite3};Database=" + CUnicodeString::FromUtf8(database) + u";");
        CPtr<Command> command = new Command;
        command->PutActiveConnection(reader);
        command->CommandText = sql;
        command->CommandTimeout = timeout;
        CPtr<Recordset> rows = command->Execute();
        for (; !rows->IsEOF(); rows->MoveNext(), end.Rows++)
            if (end.Rows == 0) end.FirstLength = static_cast<size_t>(rows->GetField(CVariant(0))->Value().ToText().Length());
    } catch (const CCallException& e) {
        end.Error = e.Error();
        end.Text = e.GetText();
    }
    end.Took = Clock::now() - start;
    return end;
}

// A database file of the test's folder made by `sql`, straight through SQLite.
std::string MadeDatabase(const char* name, const char* sql)
{
    const std::string path = (CConfiguration::Folder / name).string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// A text of `count` characters made by printf, and one of `count` digits (even) made without.
CUnicodeString Characters(long count) { return u"printf('%.*c', " + CUnicodeString::FromInt(count) + u", 'x')"; }
CUnicodeString Digits(long count) { return u"hex(zeroblob(" + CUnicodeString::FromInt(count / 2) + u"))"; }

// A value is read whole up to the longest one may be; a longer one, made by the query or kept in
// the database, is refused at once, saying why, while the statement's time-out watches (it once
// cancelled the driver under the read of a long value, which crashed).
TEST(ConnectionStringTest, ALongValueIsReadOrRefusedAtOnce)
{
    const std::string stored = MadeDatabase("long.db", "create table t(v text); insert into t values (printf('%.*c', 20000000, 'x'))");
    const struct {
        CUnicodeString Value;
        long Length; // 0: refused
    } cases[] = {{Digits(10000), 10000}, {Digits(LongestValue - 2), LongestValue - 2}, {Characters(LongestValue), LongestValue},
        {Digits(LongestValue + 2), 0}, {Characters(LongestValue + 1), 0}, {Characters(17000000), 0}, {Characters(20000000), 0},
        {Characters(100000000), 0}, {Characters(900000000), 0}, {u"printf('%s%s', " + Digits(LongestValue) + u", 'x')", 0},
        {u"printf('%900000000d', 1)", 0}, {u"format('%.*c', 900000000, 'x')", 0}, {u"printf('%*d', -9223372036854775808, 1)", 0}};
    for (const auto& c : cases) {
        const CQueryEnd end = RunQuery(u"select " + c.Value, 1);
        if (c.Length) {
            EXPECT_FALSE(end.Error) << c.Value.ToUtf8() << ": " << end.Text.ToUtf8();
            EXPECT_EQ(end.FirstLength, static_cast<size_t>(c.Length)) << c.Value.ToUtf8();
        } else {
            EXPECT_EQ(end.Error, std::optional(CE_ValueTooLong)) << c.Value.ToUtf8() << ": " << end.Text.ToUtf8();
            EXPECT_NE(end.Text.Find(CUnicodeString::FromInt(LongestValue / 1024)), -1) << end.Text.ToUtf8();
        }
    }
    const CQueryEnd kept = RunQuery(u"select v from t", 1, {}, stored);
    EXPECT_EQ(kept.Error, std::optional(CE_ValueTooLong)) << kept.Text.ToUtf8();
    // Three values no step may build: refused, never waited for.
    const CQueryEnd three = RunQuery(u"select length(" + Characters(900000000) + u"), length(" + Characters(900000000) + u"), length(" +
                                     Characters(900000000) + u")", 30, std::chrono::milliseconds(500));
    EXPECT_EQ(three.Error, std::optional(CE_ValueTooLong)) << three.Text.ToUtf8();
    EXPECT_LT(three.Took, std::chrono::seconds(2));
}

// What SQLite's own printf makes of `call`, on a connection of its own.
std::string SqliteAnswer(const std::string& call)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, ("select " + call).c_str(), -1, &statement, nullptr);
    std::string answer = "(error)";
    if (sqlite3_step(statement) == SQLITE_ROW)
        answer = sqlite3_column_type(statement, 0) == SQLITE_NULL ? "(null)" : reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

// printf on a connection for reading, which refuses what would pass the longest value, makes
// every shorter text as SQLite's own does.
TEST(ConnectionStringTest, PrintfWithinTheBoundIsSqlitesOwn)
{
    for (const char* call : {"printf('%d-%s-%5.2f|%-4s|%04d', 3, 'a', 1.5, 'b', 7)", "printf('%q %Q %w', 'it''s', NULL, 'x\"y')",
             "format('%!.3s%%%c', 'abcdef', 'zq')", "printf('%*d|%-*d|%.*s', 6, 42, 4, 7, 2, 'xyz')", "printf('plain')", "printf(NULL, 1)",
             "printf('%s', NULL)", "printf('%lld %x %o %e', 9007199254740993, 255, 8, 12345.678)", "printf('%.*c', 65535, 'x') = " 
             "printf('%.*c', 65535, 'x')", "printf('%s %s', 1)", "printf('%', 1)", "printf('%5', 1)"}) {
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        reader->Open(Sqlite());
        CPtr<Command> command = new Command;
        command->PutActiveConnection(reader);
        command->CommandText = CUnicodeString(u"select ") + CUnicodeString::FromUtf8(call);
        std::string answer = "(error)";
        try {
            const CVariant value = command->Execute()->GetField(CVariant(0))->Value();
            answer = value.IsNull() ? "(null)" : value.ToText().ToUtf8();
        } catch (const CCallException&) {
        }
        EXPECT_EQ(answer, SqliteAnswer(call)) << call;
    }
}

// Rows of long values end the query once they come to more than one query may read, rather
// than filling memory until the time-out.
TEST(ConnectionStringTest, AQueryReadsNoMoreThanItsBound)
{
    const CUnicodeString rows = u"with recursive r(n) as (select 1 union all select n + 1 from r limit 100000) select " + Digits(LongestValue - 2) + u" from r";
    const CQueryEnd end = RunQuery(rows, 30);
    EXPECT_EQ(end.Error, std::optional(CE_ResultTooLarge)) << end.Text.ToUtf8();
    EXPECT_NE(end.Text.Find(CUnicodeString::FromInt(static_cast<long>(LargestResult / (1024 * 1024)))), -1) << end.Text.ToUtf8();
    // A result just under the bound is read whole.
    const long fitting = static_cast<long>(LargestResult / (2 * LongestValue)) - 1;
    const CQueryEnd whole = RunQuery(u"with recursive r(n) as (select 1 union all select n + 1 from r limit " + CUnicodeString::FromInt(fitting) +
                                     u") select " + Digits(LongestValue - 2) + u" from r", 30);
    EXPECT_FALSE(whole.Error) << whole.Text.ToUtf8();
    EXPECT_EQ(whole.Rows, static_cast<size_t>(fitting));
}

// Neither a step that computes long nor a database another program keeps locked holds a query
// past its time-out, or more than a moment after its caller asks it to stop.
TEST(ConnectionStringTest, NoStepAndNoLockHoldsAQueryPastItsTimeOutOrACancel)
{
    const std::string locked = MadeDatabase("locked.db", "create table words(word text); insert into words values ('Total')");
    const PraxelTest::CLockingProcess holder(locked);
    ASSERT_TRUE(holder.Locked());
    // Each step compares two long texts at every place of one of them.
    const CUnicodeString heavySteps = u"with recursive r(n) as (select 1 union all select n + 1 from r) select n from r where instr(" +
                                      Digits(LongestValue - 16) + u" || n, " + Digits(LongestValue / 2) + u" || 'y') > 0";
    const struct {
        const char* What;
        CUnicodeString Sql;
        std::string Database;
        TCallError AtTimeOut;
    } cases[] = {{"heavy steps", heavySteps, Database(), CE_TimedOut}, {"locked database", u"select word from words", locked, CE_Locked}};
    for (const auto& c : cases) {
        const CQueryEnd timedOut = RunQuery(c.Sql, 1, {}, c.Database);
        EXPECT_EQ(timedOut.Error, std::optional(c.AtTimeOut)) << c.What << ": " << timedOut.Text.ToUtf8();
        EXPECT_LT(timedOut.Took, std::chrono::seconds(3)) << c.What;
        const CQueryEnd cancelled = RunQuery(c.Sql, 30, std::chrono::milliseconds(500), c.Database);
        EXPECT_EQ(cancelled.Error, std::optional(CE_Cancelled)) << c.What << ": " << cancelled.Text.ToUtf8();
        EXPECT_LT(cancelled.Took, std::chrono::milliseconds(1500)) << c.What;
    }
}

// A database another program keeps locked is told of as locked once the wait for it is over,
// whichever wait ended it: the login time-out (the driver connects all the same, having read
// nothing), the connection's own longest wait (the string's Timeout), or a statement's time-out
// on a connection made before the lock was taken.
TEST(ConnectionStringTest, ALockedDatabaseIsToldOfAsLocked)
{
    const std::string locked = MadeDatabase("held.db", "create table words(word text); insert into words values ('Total')");
    const CUnicodeString lockedString = u"Driver=SQLite3;Database=" + CUnicodeString::FromUtf8(locked) + u";";
    CPtr<Connection> early = new Connection;
    early->PutMode(adModeRead);
    early->Open(lockedString);
    const PraxelTest::CLockingProcess holder(locked);
    ASSERT_TRUE(holder.Locked());
    const struct {
        const char* What;
        CUnicodeString Extra;
        long LoginTimeout;
        long Seconds; // told in the message
    } opens[] = {{"login time-out", u"", 1, 1}, {"the string's Timeout", u"Timeout=300;", 30, 1}};
    for (const auto& c : opens) {
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        reader->PutConnectionTimeout(c.LoginTimeout);
        try {
            reader->Open(lockedString + c.Extra);
            ADD_FAILURE() << c.What << ": a locked database was connected to";
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), CE_Locked) << c.What << ": " << e.GetText().ToUtf8();
            EXPECT_EQ(e.GetText(), TObj::CError("ERR_ADO_LOCKED").SubstParam(CUnicodeString::FromInt(c.Seconds))) << c.What;
        }
        EXPECT_EQ(reader->State(), adStateClosed) << c.What;
    }
    CPtr<Command> command = new Command;
    command->PutActiveConnection(early);
    command->CommandText = u"select word from words";
    command->CommandTimeout = 1;
    try {
        command->Execute();
        ADD_FAILURE() << "a locked database was read";
    } catch (const CCallException& e) {
        EXPECT_EQ(e.Error(), CE_Locked) << e.GetText().ToUtf8();
    }
}

// Single steps no cancel reaches are not run on a connection for reading: a check of the whole
// file (one step however large the file) and the compiling of a query text past its bound.
TEST(ConnectionStringTest, StepsNoCancelReachesAreRefusedOnAReadingConnection)
{
    const struct {
        CUnicodeString Sql;
        std::optional<TCallError> Error;
    } cases[] = {
        {u"PRAGMA integrity_check", CE_Failed},
        {u"pragma main.Quick_Check", CE_Failed},
        {u"PRAGMA integrity_check(words)", CE_Failed},
        {u"select * from pragma_integrity_check", CE_Failed},
        {u"select quick_check from pragma_quick_check()", CE_Failed},
        {u"PRAGMA user_version", std::nullopt},
        // A comment fills the text up to and past the bound, in characters of one to three bytes.
        {u"select 1 /*" + CUnicodeString(u'x', static_cast<int>(LongestQuery) - 13) + u"*/", std::nullopt},
        {u"select 1 /*" + CUnicodeString(u'\u20AC', static_cast<int>(LongestQuery) - 13) + u"*/", std::nullopt},
        {u"select 1 /*" + CUnicodeString(u'x', static_cast<int>(LongestQuery) - 12) + u"*/", CE_QueryTooLong},
        {u"select 1 /*" + CUnicodeString(u'x', 15 * 1024 * 1024) + u"*/", CE_QueryTooLong},
    };
    for (const auto& c : cases) {
        const CQueryEnd end = RunQuery(c.Sql, 30);
        EXPECT_EQ(end.Error, c.Error) << c.Sql.Left(60).ToUtf8() << " (" << c.Sql.Length() << "): " << end.Text.ToUtf8();
        if (c.Error == CE_QueryTooLong) EXPECT_NE(end.Text.Find(CUnicodeString::FromInt(LongestQuery)), -1) << end.Text.ToUtf8();
    }
}

// The bound of a result counts what its rows take on the heap, small values included: a million
// rows of one number each are refused, and what a result the bound lets through takes stays
// within the bound.
TEST(ConnectionStringTest, TheResultBoundCountsWhatTheRowsTake)
{
    const CQueryEnd many = RunQuery(u"with recursive r(n) as (select 1 union all select n + 1 from r limit 1000000) select n from r", 60);
    EXPECT_EQ(many.Error, std::optional(CE_ResultTooLarge)) << many.Rows << " rows: " << many.Text.ToUtf8();
    // Rows of a few small values each, as many as the bound lets through.
    const CUnicodeString fewer = u"with recursive r(n) as (select 1 union all select n + 1 from r limit 120000) select n, n * 2, 'w' || n from r";
    CPtr<Connection> reader = new Connection;
    reader->PutMode(adModeRead);
    reader->Open(Sqlite());
    CPtr<Command> command = new Command;
    command->PutActiveConnection(reader);
    command->CommandText = fewer;
    const size_t before = mallinfo2().uordblks;
    CPtr<Recordset> rows = command->Execute();
    const size_t held = mallinfo2().uordblks - before;
    EXPECT_EQ(rows->RecordCount(), 120000);
    EXPECT_LE(held, static_cast<size_t>(LargestResult)) << held / (1024 * 1024) << " MB held";
    // Taken by the same count, more of such rows are refused.
    command->CommandText = u"with recursive r(n) as (select 1 union all select n + 1 from r limit 400000) select n, n * 2, 'w' || n from r";
    try {
        command->Execute();
        ADD_FAILURE() << "400000 rows of three values were read";
    } catch (const CCallException& e) {
        EXPECT_EQ(e.Error(), CE_ResultTooLarge) << e.GetText().ToUtf8();
    }
}

// The fuzz harness compares only strings that reach the driver manager: one naming a driver or
// a data source the configuration does not list is refused before it (the harness once
// compared a listed driver beside an unlisted data source, and took the refusal for a crash).
TEST(ConnectionStringTest, StringsRefusedAsNotInstalledAreNotCompared)
{
    const struct {
        CUnicodeString Connection;
        bool Listed;
    } cases[] = {
        {Sqlite() + u"DSN=Nowhere", false},
        {u"DSN=Nowhere;" + Sqlite(), false},
        {u"Driver={No Such};Database=x.db", false},
        {u"DSN=Nowhere", false},
        {Sqlite(), true},
        {u"DSN=PraxelWords", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PraxelTest::NamesUnlistedSource(c.Connection), !c.Listed) << c.Connection.ToUtf8();
        if (c.Listed) continue;
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        try {
            reader->Open(c.Connection);
            ADD_FAILURE() << c.Connection.ToUtf8() << " opened";
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), CE_NotInstalled) << c.Connection.ToUtf8() << ": " << e.GetText().ToUtf8();
        }
    }
}

// The program and each engine module hold a data-access layer of their own, each with a guard
// registered with the one SQLite of the process: a guard that did not connect a connection once
// set its handlers and authorizer over those of the one that did, so that a reading connection
// waited for a lock past its time-out and without its cancel, and took a pragma that lets it
// write.
TEST(ConnectionStringTest, AnotherGuardOfTheProcessLeavesAConnectionItsOwnBounds)
{
    SqliteGuard::Install();
    void* second = dlopen(PRAXEL_SECOND_GUARD, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(second, nullptr) << dlerror();
    const auto install = reinterpret_cast<void (*)()>(dlsym(second, "PraxelInstallSecondGuard"));
    ASSERT_NE(install, nullptr);
    install();

    for (const char* sql : {"PRAGMA query_only = 0", "PRAGMA main.journal_mode = WAL", "PRAGMA integrity_check"}) {
        const CQueryEnd end = RunQuery(CUnicodeString::FromUtf8(sql), 30);
        EXPECT_EQ(end.Error, std::optional(CE_Failed)) << sql << ": " << end.Text.ToUtf8();
    }
    const std::string locked = MadeDatabase("held-twice.db", "create table words(word text); insert into words values ('Total')");
    const PraxelTest::CLockingProcess holder(locked);
    ASSERT_TRUE(holder.Locked());
    const CUnicodeString string = u"Driver=SQLite3;Database=" + CUnicodeString::FromUtf8(locked) + u";Timeout=20000;";
    for (const bool cancel : {false, true}) {
        CPtr<Connection> reader = new Connection;
        reader->PutMode(adModeRead);
        reader->PutConnectionTimeout(cancel ? 30 : 1);
        const Clock::time_point start = Clock::now();
        if (cancel) reader->PutCancelCheck([start] { return Clock::now() - start > std::chrono::milliseconds(300); });
        try {
            reader->Open(string);
            ADD_FAILURE() << "a locked database was connected to";
        } catch (const CCallException& e) {
            EXPECT_EQ(e.Error(), cancel ? CE_Cancelled : CE_Locked) << e.GetText().ToUtf8();
        }
    }
}

} // namespace
