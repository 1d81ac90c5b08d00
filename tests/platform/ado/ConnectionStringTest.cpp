// Connection strings of someone else's layout, read the way the driver manager and the SQLite
// driver read them: what smuggles a key past the check is refused, a data source's entry is
// checked too, no SQLite connection of the process loads a library, and queries end.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "ConnectionStringReading.h"
#include "ado/Command.h"
#include "ado/Recordset.h"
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

} // namespace
