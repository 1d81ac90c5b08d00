// Static texts that take their words from a query: the words come from a SQLite file through
// its ODBC driver, the element is found where they are printed, and every way the database can
// fail is reported without the element being found (and without running a statement that
// changes data).
#include "CLayoutMatcher.h"
#include "QueryTexts.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/ObjectNames.h"
#include "ado/Command.h"
#include "ado/Recordset.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/MatcherTestPages.h"
#include "engine/project/ProjectTestSupport.h"
#include "support/LockingProcess.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

class CLog : public IMatchReport {
public:
    std::vector<std::string> Messages;
    void Message(const std::u16string& text) override { Messages.push_back(TObj::CUnicodeString(text).ToUtf8()); }
    // Matching is asked to stop from this moment on.
    std::chrono::steady_clock::time_point StopAt = std::chrono::steady_clock::time_point::max();
    bool Continue() override { return std::chrono::steady_clock::now() < StopAt; }
    bool Has(const std::string& part) const
    {
        for (const std::string& m : Messages)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
};

class DatabaseTexts : public testing::Test {
protected:
    ProjectTest::CScratchFolder m_folder;
    TObj::CUnicodeString m_connection = TObj::CUnicodeString::FromUtf8(PraxelTest::SqliteConnectionString(m_folder.Path("words.db")));
    TObj::CPtr<ITemplate> m_layout = TObj::CreateObject<ITemplate>(ON_Template);
    IStaticTextElement* m_text = nullptr;
    CPageContent m_page = MatcherTest::EmptyPage();

    void SetUp() override
    {
        const char* source = std::getenv("PRAXEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(TObj::AddResourceModule(TObj::CUnicodeString(std::string(source) + "/resources/texts/matcher.txt")));
        PraxelTest::LoadDatabaseTexts();
        sql(u"create table words(kind text, word text)");
        sql(u"insert into words values ('label', 'Subtotal'), ('label', NULL), ('label', '  '), ('other', 'Nowhere')");
        auto* root = dynamic_cast<ICompoundElement*>(m_layout->GetAlternative(0));
        m_text = dynamic_cast<IStaticTextElement*>(root->CreateSubElement(ET_StaticText, false, u"Label", -1));
        m_text->SetSearchTextType(TST_Database);
        m_text->SetDbConnectionString(m_connection);
        MatcherTest::AddLine(m_page, 200, 200, u"Invoice 4711");
        MatcherTest::AddLine(m_page, 200, 1000, u"Subtotal 1,100.00");
        m_page.BuildLines();
    }

    int sql(const TObj::CUnicodeString& statement, bool count = false)
    {
        TObj::CPtr<ADODB::Connection> db = new ADODB::Connection;
        db->Open(m_connection);
        TObj::CPtr<ADODB::Command> command = new ADODB::Command;
        command->PutActiveConnection(db);
        command->CommandText = statement;
        TObj::CPtr<ADODB::Recordset> rows = command->Execute();
        return count ? rows->GetField(ADODB::CVariant(0))->Value().ToInt32() : 0;
    }

    // The box the element was found in; empty when it was not.
    TObj::CRect match(CLog& log, const TObj::CUnicodeString& baseFolder = {})
    {
        CLayoutMatcher matcher(m_layout, {&m_page}, &log);
        matcher.SetBaseFolder(baseFolder);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const CMatchedBox& b : result.Boxes)
            if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(m_text))
                return b.Box;
        return {};
    }
};

TEST_F(DatabaseTexts, TheQueryGivesTheWordsTheElementIsFoundBy)
{
    m_text->SetDbQueryString(u"select word from words where kind = 'label'");
    EXPECT_TRUE(m_text->CheckQueryString(u"select word from words where kind = 'label'"));
    CLog log;
    const TObj::CRect found = match(log);
    EXPECT_FALSE(found.IsRectEmpty()) << (log.Messages.empty() ? std::string() : log.Messages.front());
    EXPECT_LT(found.left, 260);
    EXPECT_GT(found.top, 950);
    EXPECT_TRUE(log.Messages.empty()) << log.Messages.front();
}

TEST_F(DatabaseTexts, FailuresAreReportedAndNothingThatChangesDataRuns)
{
    const struct {
        const char* Name;
        TObj::CUnicodeString Connection;
        const char16_t* Query;
        const char* Reported;
        bool QueryChecks; // the query itself is sound; what fails is elsewhere
    } cases[] = {
        // The driver's own reason follows the studio's sentence.
        {"missing table", m_connection, u"select word from lost_words", "Label cannot be read from its database; the element is not searched. [SQLite]no such table: lost_words", false},
        {"no such driver", u"Driver={No Such Driver};Database=x", u"select word from words", "Label cannot be read from its database", false},
        {"foreign provider", u"Provider=SomethingElse;Data Source=x", u"select word from words", "\"SomethingElse\" is not available", false},
        {"no connection", u"", u"select word from words", "The connection string or the query is empty.", false},
        {"no query", m_connection, u"  ", "The connection string or the query is empty.", false},
        {"changes data", m_connection, u"delete from words", "only a statement that returns rows is run", false},
        {"no rows", m_connection, u"select word from words where kind = 'none'", "The query of Label returned no texts", true},
    };
    for (const auto& c : cases) {
        m_text->SetDbConnectionString(c.Connection);
        m_text->SetDbQueryString(c.Query);
        CLog log;
        EXPECT_TRUE(match(log).IsRectEmpty()) << c.Name;
        EXPECT_TRUE(log.Has(c.Reported)) << c.Name << ": " << (log.Messages.empty() ? std::string() : log.Messages.front());
        EXPECT_EQ(m_text->CheckQueryString(c.Query), c.QueryChecks) << c.Name;
    }
    EXPECT_EQ(sql(u"select count(*) from words", true), 4);
}

// A layout may be someone else's: neither checking its query nor matching a page with it loads
// a library (the test library leaves a mark when loaded) or creates a database file.
TEST_F(DatabaseTexts, ALayoutsConnectionLoadsNoLibraryAndCreatesNoFile)
{
    const std::string mark = m_folder.Path("library-loaded");
    ::setenv("PRAXEL_FAKE_DRIVER_MARK", mark.c_str(), 1);
    const TObj::CUnicodeString library = TObj::CUnicodeString::FromUtf8(PRAXEL_FAKE_DRIVER);
    const TObj::CUnicodeString created = m_folder.File("created.db");
    const struct {
        TObj::CUnicodeString Connection;
        TObj::CUnicodeString Query;
    } cases[] = {
        {m_connection + u"LoadExt=" + library + u";", u"select word from words"},
        {m_connection, u"select load_extension('" + library + u"')"},
        {m_connection, u"select word from words where load_extension('" + library + u"') is null"},
        {TObj::CUnicodeString::FromUtf8(PraxelTest::SqliteConnectionString(created.ToUtf8())), u"select 1"},
    };
    for (const auto& c : cases) {
        m_text->SetDbConnectionString(c.Connection);
        m_text->SetDbQueryString(c.Query);
        EXPECT_FALSE(m_text->CheckQueryString(c.Query)) << c.Query.ToUtf8();
        CLog log;
        EXPECT_TRUE(match(log).IsRectEmpty()) << c.Query.ToUtf8();
        EXPECT_FALSE(log.Messages.empty()) << c.Query.ToUtf8();
    }
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the library was loaded";
    EXPECT_FALSE(std::filesystem::exists(created.ToUtf8()));
    ::unsetenv("PRAXEL_FAKE_DRIVER_MARK");
}

// A query without end is stopped at its time-out, and a match within a second of being asked
// to stop, whatever the driver makes of the time-out it is given.
TEST_F(DatabaseTexts, AQueryWithoutEndStopsAtItsTimeOutAndWhenMatchingStops)
{
    using Clock = std::chrono::steady_clock;
    const TObj::CUnicodeString endless = u"with recursive r(n) as (select 1 union all select n + 1 from r) select 'Subtotal' from r where n < 0";
    Clock::time_point start = Clock::now();
    const CQueryTexts read = ReadQueryTexts(m_connection, endless, {}, 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(read.Texts.empty());
    EXPECT_NE(TObj::CUnicodeString(read.Error).Find(u"time-out"), -1) << TObj::CUnicodeString(read.Error).ToUtf8();

    m_text->SetDbQueryString(endless);
    CLog log;
    log.StopAt = Clock::now() + std::chrono::seconds(1);
    EXPECT_TRUE(match(log).IsRectEmpty());
    EXPECT_LT(Clock::now() - log.StopAt, std::chrono::seconds(1));
}

// A query that makes a value longer than one may be says so; one on a database another program
// keeps locked ends at its time-out saying the database is locked (its connection once waited
// out the time-out and the query then waited again), and a match within a second of being
// asked to stop.
TEST_F(DatabaseTexts, ALongValueOrALockedDatabaseEndsTheQueryWithItsReason)
{
    using Clock = std::chrono::steady_clock;
    const CQueryTexts tooLong = ReadQueryTexts(m_connection, u"select printf('%.*c', 20000000, 'x')", {}, 1);
    EXPECT_TRUE(tooLong.Texts.empty());
    EXPECT_NE(TObj::CUnicodeString(tooLong.Error).Find(TObj::CUnicodeString::FromInt(ADODB::LongestValue / 1024) + u" KB"), -1)
        << TObj::CUnicodeString(tooLong.Error).ToUtf8();

    const PraxelTest::CLockingProcess holder(m_folder.Path("words.db"));
    ASSERT_TRUE(holder.Locked());
    const Clock::time_point start = Clock::now();
    const CQueryTexts locked = ReadQueryTexts(m_connection, u"select word from words", {}, 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(locked.Texts.empty());
    EXPECT_EQ(TObj::CUnicodeString(locked.Error), TObj::CError("ERR_ADO_LOCKED").SubstParam(u"1")) << TObj::CUnicodeString(locked.Error).ToUtf8();

    m_text->SetDbQueryString(u"select word from words");
    CLog log;
    log.StopAt = Clock::now() + std::chrono::milliseconds(500);
    EXPECT_TRUE(match(log).IsRectEmpty());
    EXPECT_LT(Clock::now() - log.StopAt, std::chrono::seconds(1));
}

// The page stores a text file's name as typed and looks a relative one up in the project's
// folder; the match must read the same file, wherever the studio was started from.
TEST_F(DatabaseTexts, ARelativeTextFileIsReadFromTheBaseFolder)
{
    {
        std::ofstream(m_folder.Path("labels.txt")) << "Nowhere\n\nSubtotal\n";
    }
    m_text->SetSearchTextType(TST_File);
    m_text->SetFileName(u"labels.txt");
    CLog elsewhere;
    EXPECT_TRUE(match(elsewhere).IsRectEmpty());
    EXPECT_TRUE(elsewhere.Has("labels.txt")) << (elsewhere.Messages.empty() ? std::string() : elsewhere.Messages.front());
    CLog log;
    EXPECT_FALSE(match(log, m_folder.File("")).IsRectEmpty()) << (log.Messages.empty() ? std::string() : log.Messages.front());
    // An absolute name is read as it stands.
    m_text->SetFileName(m_folder.File("labels.txt"));
    CLog absolute;
    EXPECT_FALSE(match(absolute, u"/nonexistent").IsRectEmpty());
}

} // namespace
