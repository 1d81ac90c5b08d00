// Static texts that take their words from a query: the words come from a SQLite file through
// its ODBC driver, the element is found where they are printed, and every way the database can
// fail is reported without the element being found (and without running a statement that
// changes data).
#include "CLayoutMatcher.h"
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
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

class CLog : public IMatchReport {
public:
    std::vector<std::string> Messages;
    void Message(const std::u16string& text) override { Messages.push_back(TObj::CUnicodeString(text).ToUtf8()); }
    bool Continue() override { return true; }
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
    TObj::CRect match(CLog& log)
    {
        CLayoutMatcher matcher(m_layout, {&m_page}, &log);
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

} // namespace
