// The classification log's rules over page items made up in the test and layout names of a real
// classifier model: when the lines of a page are written and under which header, page groups,
// copying and exporting; the percentages and outcome counts of the statistics; and what the
// batch's classification commands leave behind when they are dropped or fail.
#include <gtest/gtest.h>

#include <map>

#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CClassificationLog.h"
#include "Project/CClassificationResultPres.h"
#include "Project/CProject.h"
#include "Project/TemplateObjectRows.h"
#include "Shared/CShellSettings.h"
#include "Project/PropertyTexts.h"
#include "FakePageItem.h"
#include "ObjectsTreeSupport.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

using CFakePage = CFakePageItem;

class CRecordingDisplay : public IClassificationLogDisplay {
public:
    int Refreshes = 0, Clears = 0;
    bool Timer = false;
    void RefreshLog() override { Refreshes++; }
    void OnLogCleared() override { Clears++; }
    void SetRefreshTimer(bool run) override { Timer = run; }
};

// A classifier model with layout names "A", "B", "C" and one class, and fake pages by number.
class ClassificationLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StudioProjects::RegisterEngineModules();
        SetResourceText("MSG_SH_PART_OF_ALL", u"%1 of %2 (%3 %)");
        SetResourceText("MSG_SH_CLASSIFICATION_LOG_PAGE_CLASSIFIED_HEADER", u"Page %1: %2 (reference: %3)");
        SetResourceText("MSG_SH_CLASSIFICATION_LOG_PAGE_NOT_CLASSIFIED_HEADER", u"Page %1: not classified (reference: %2)");
        SetResourceText("MSG_SH_PAGE_LABEL", u"page %1");
        SetResourceText("MSG_SH_PAGES_LABEL", u"pages %1");
        m_project = CreateEngineObject<IProject>(ON_Project);
        m_project->Create(m_folder.File("log.wvk"), PT_Classifier);
        m_tree = m_project->GetClassificationTree();
        auto* names = dynamic_cast<IClassificationPraxelNames*>(m_tree->GetPraxelNames());
        for (const char16_t* name : {u"B", u"A", u"C"}) {
            auto* object = dynamic_cast<ITemplateObject*>(names->CreateName(-1));
            object->SetName(name);
            m_names[name] = object;
        }
        m_node = m_tree->GetRootNode()->CreateChildNode(0);
        m_log.SetDisplay(&m_display);
        m_log.SetPageFinder([this](int number) -> IPageItem* {
            auto found = m_pages.find(number);
            return found == m_pages.end() ? nullptr : found->second.Ptr();
        });
    }
    void TearDown() override { m_project->Close(0); }

    ITemplateObject* Name(const char16_t* name) { return m_names.at(name); }
    CFakePage& Page(int number, ITemplateObject* reference, std::initializer_list<ITemplateObject*> results)
    {
        CPtr<CFakePage> page(new CFakePage);
        page->Number = number;
        page->ReferenceObject = reference;
        for (ITemplateObject* result : results) page->Results.Add(CPtr<ITemplateObject>(result));
        m_pages[number] = page;
        return *page;
    }
    std::vector<CUnicodeString> Texts() const
    {
        std::vector<CUnicodeString> texts;
        for (const auto& line : m_log.GetLines()) texts.push_back(line.Text);
        return texts;
    }

    StudioProjects::CScratchFolder m_folder;
    CPtr<IProject> m_project;
    IClassificationTree* m_tree = nullptr;
    IClassificationNode* m_node = nullptr;
    std::map<std::u16string, ITemplateObject*> m_names;
    std::map<int, CPtr<CFakePage>> m_pages;
    CRecordingDisplay m_display;
    CClassificationLog m_log;
};

} // namespace

TEST(ClassificationStatistics, RoundPercentRoundsHalvesDown)
{
    const struct {
        int Count, Total, Percent;
    } cases[] = {{1, 8, 12}, {0, 0, 0}, {3, 3, 100}, {1, 3, 33}, {2, 3, 67}, {1, 200, 0}, {101, 200, 50}, {102, 200, 51},
        {2147483647, 2147483647, 100}};
    for (const auto& c : cases) EXPECT_EQ(RoundPercent(c.Count, c.Total), c.Percent) << c.Count << " of " << c.Total;
    EXPECT_THROW(RoundPercent(-1, 5), CInternalException);
    EXPECT_THROW(RoundPercent(6, 5), CInternalException);
    SetResourceText("MSG_SH_PART_OF_ALL", u"%1 of %2 (%3 %)");
    EXPECT_EQ(FormatPartOfAll(3, 3), CUnicodeString(u"3 of 3 (100 %)"));
}

TEST_F(ClassificationLogTest, RunStatisticsCountEachPageOnce)
{
    ITemplateObject *a = Name(u"A"), *b = Name(u"B");
    const struct {
        ITemplateObject* Reference;
        std::vector<ITemplateObject*> Results;
        int CClassificationRunStatistics::*Counter;
    } cases[] = {
        {a, {a}, &CClassificationRunStatistics::Unique},
        {a, {b, a}, &CClassificationRunStatistics::Several},
        {a, {b}, &CClassificationRunStatistics::Wrong},
        {a, {}, &CClassificationRunStatistics::NotClassified},
        // Without a reference nothing tells right from wrong, whatever was found.
        {nullptr, {b}, &CClassificationRunStatistics::NoReference},
        {nullptr, {}, &CClassificationRunStatistics::NoReference},
    };
    for (const auto& c : cases) {
        CClassificationRunStatistics stats;
        CArray<CPtr<ITemplateObject>> results;
        for (ITemplateObject* r : c.Results) results.Add(CPtr<ITemplateObject>(r));
        stats.AddPage(c.Reference, results);
        EXPECT_EQ(stats.*c.Counter, 1);
        EXPECT_EQ(stats.Total() + stats.NoReference, 1);
    }
}

TEST_F(ClassificationLogTest, PageLinesWaitForTheNextPageAndGoUnderItsHeader)
{
    Page(1, Name(u"A"), {Name(u"A")});
    Page(2, Name(u"B"), {});
    Page(3, nullptr, {});
    m_log.AddLine(u"start", true);
    m_log.SetCurrentPage(1);
    m_log.NodeChecked(m_node, true);
    m_log.AutoClassified(true, {CPtr<ITemplateObject>(Name(u"A"))});
    // The same page again writes nothing yet.
    m_log.SetCurrentPage(1);
    EXPECT_EQ(m_log.GetPendingCount(), 2);
    EXPECT_EQ(m_log.GetLineCount(), 1);
    m_log.SetCurrentPage(2);
    ASSERT_EQ(m_log.GetLineCount(), 4);
    EXPECT_EQ(m_log.GetLine(1).Icon, CLI_Succeeded);
    EXPECT_EQ(m_log.GetLine(1).Page, 1);
    EXPECT_NE(m_log.GetLine(1).Text.Find(u"1"), -1);
    EXPECT_TRUE(m_log.GetLine(2).Node);
    EXPECT_EQ(m_log.GetLine(2).Depth, 1) << "a top-level class lies under the root class";
    EXPECT_EQ(m_log.GetLine(3).Depth, 1);
    // A page without lines of its own gets no header.
    m_log.SetCurrentPage(3);
    EXPECT_EQ(m_log.GetLineCount(), 4);
    m_log.AutoClassified(false, {});
    m_log.StartFlushTimer();
    EXPECT_TRUE(m_display.Timer);
    m_log.StopFlushTimer(CClassificationLog::FlushTimerId);
    EXPECT_FALSE(m_display.Timer);
    ASSERT_EQ(m_log.GetLineCount(), 6);
    EXPECT_EQ(m_log.GetLine(4).Icon, -1);  // no reference and no result: nothing to compare
    EXPECT_EQ(m_log.GetPendingCount(), 0);
}

TEST_F(ClassificationLogTest, HeadersTellClassifiedFromNotClassified)
{
    Page(4, Name(u"A"), {Name(u"B"), Name(u"C")});
    Page(5, Name(u"A"), {});
    for (int page : {4, 5}) {
        m_log.SetCurrentPage(page);
        m_log.AutoClassified(false, {});
    }
    m_log.SetCurrentPage(-1);
    ASSERT_EQ(m_log.GetLineCount(), 4);
    const CUnicodeString classified = m_log.GetLine(0).Text, notClassified = m_log.GetLine(2).Text;
    EXPECT_NE(classified.Find(u"B, C"), -1) << classified.ToUtf8();
    EXPECT_EQ(m_log.GetLine(0).Icon, CLI_Wrong);
    EXPECT_EQ(notClassified.Find(u"B"), -1) << notClassified.ToUtf8();
    EXPECT_EQ(m_log.GetLine(2).Icon, CLI_NotClassified);
}

TEST_F(ClassificationLogTest, ClearAndAbandonLeaveNothingForTheNextRun)
{
    Page(1, Name(u"A"), {Name(u"A")});
    m_log.SetCurrentPage(1);
    m_log.NodeChecked(m_node, false);
    m_log.Clear();
    EXPECT_EQ(m_log.GetPendingCount(), 0);
    EXPECT_EQ(m_log.GetCurrentPage(), -1);
    m_log.SetCurrentPage(1);
    m_log.SetCurrentPage(-1);
    EXPECT_EQ(m_log.GetLineCount(), 0);

    // A run that failed on a page the batch no longer has: the lines go, nothing raises.
    m_log.StartFlushTimer();
    m_log.SetCurrentPage(9);
    m_log.AutoClassified(false, {});
    m_log.AbandonRun();
    EXPECT_FALSE(m_display.Timer);
    EXPECT_EQ(m_log.GetPendingCount(), 0);
    EXPECT_EQ(m_log.GetCurrentPage(), -1);
    EXPECT_THROW(m_log.FlushPageLines(), CInternalException);
}

TEST_F(ClassificationLogTest, PageGroupsNoReferenceFirstThenByName)
{
    m_log.PageText({}, u"only text");
    EXPECT_EQ(m_log.GetLineCount(), 1);
    CPageItems pages;
    const struct {
        int Number;
        const char16_t* Reference;
    } made[] = {{6, u"C"}, {2, u"A"}, {5, nullptr}, {1, u"C"}, {3, u"B"}, {4, u"A"}};
    for (const auto& m : made) pages.Add(CPtr<IPageItem>(&Page(m.Number, m.Reference ? Name(m.Reference) : nullptr, {})));
    m_log.PageText(pages, u"grouped");
    const std::vector<CUnicodeString> texts = Texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[2].Find(u"\""), -1) << texts[2].ToUtf8();
    EXPECT_EQ(texts[3].Find(u"\"A\": "), 0) << texts[3].ToUtf8();
    EXPECT_NE(texts[3].Find(u"2"), -1);
    EXPECT_NE(texts[3].Find(u"4"), -1);
    EXPECT_EQ(texts[4].Find(u"\"B\": "), 0);
    EXPECT_EQ(texts[5].Find(u"\"C\": "), 0);
    EXPECT_LT(texts[5].Find(u"1"), texts[5].Find(u"6"));
    EXPECT_EQ(m_log.GetLine(5).Depth, 1);
}

TEST_F(ClassificationLogTest, CopyAndExportWriteLevelsAsTabs)
{
    m_log.AddLine(u"first", false);
    m_log.PageText({CPtr<IPageItem>(&Page(1, Name(u"A"), {}))}, u"second");
    // Selected bottom-up, copied top-down.
    EXPECT_EQ(m_log.GetLinesText(2, 0), CUnicodeString(u"first\r\nsecond\r\n\t") + m_log.GetLine(2).Text + u"\r\n");
    EXPECT_THROW(m_log.GetLinesText(0, 3), CInternalException);
    const CArray<CUnicodeString> exported = m_log.GetExportLines(u"now");
    EXPECT_EQ(exported.Size(), m_log.GetLineCount() + 1);
    EXPECT_EQ(exported[3][0], u'\t');
}

TEST_F(ClassificationLogTest, StatisticsBlockFlushesTheLastPageFirst)
{
    Page(1, Name(u"A"), {Name(u"A")});
    m_log.SetCurrentPage(1);
    m_log.AutoClassified(true, {CPtr<ITemplateObject>(Name(u"A"))});
    CClassificationRunStatistics stats;
    stats.AddPage(Name(u"A"), {CPtr<ITemplateObject>(Name(u"A"))});
    m_log.AddStatistics(stats);
    ASSERT_EQ(m_log.GetLineCount(), 7);
    EXPECT_EQ(m_log.GetLine(0).Page, 1);
    EXPECT_NE(m_log.GetLine(3).Text.Find(u"100"), -1);
}

TEST_F(ClassificationLogTest, ResultRowsGroupPagesClassifiedOtherwise)
{
    ITemplateObject *a = Name(u"A"), *b = Name(u"B"), *c = Name(u"C");
    const struct {
        ITemplateObject* Reference;
        std::vector<ITemplateObject*> Results;
    } made[] = {
        {a, {a}},        // right: no row
        {a, {}},         // not classified: no row
        {a, {b, c}}, {a, {b, c}},  // one row of two pages
        {a, {c, b}},     // another order: a row of its own
        {b, {a}},        // another class's page given A
        {nullptr, {a}},  // no reference: not among the pages given A
    };
    CArray<CPageClassification> pages;
    for (const auto& m : made) {
        CPageClassification page;
        page.Reference = m.Reference;
        for (ITemplateObject* r : m.Results) page.Results.Add(CPtr<ITemplateObject>(r));
        pages.Add(page);
    }
    auto texts = [](const CClassificationResultRows& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows)
            out.push_back(row->GetColumnText(0).ToUtf8() + ">" + row->GetColumnText(1).ToUtf8() + ":" + row->GetColumnText(2).ToUtf8());
        return out;
    };
    EXPECT_EQ(texts(MakeClassificationResultRows(pages, a, true)),
        (std::vector<std::string>{"A>B, C:2", "A>C, B:1", "B>A:1"}));
    EXPECT_EQ(texts(MakeClassificationResultRows(pages, m_tree->GetPraxelNames(), false)),
        (std::vector<std::string>{"B>A:1", "A>B, C:2", "A>C, B:1"}));
    EXPECT_THROW(MakeClassificationResultRows(pages, dynamic_cast<ITemplateObject*>(m_node), true), CInternalException);
    // Page counts sort as numbers.
    const CClassificationResultRows rows = MakeClassificationResultRows(pages, a, true);
    for (int i = 0; i < 9; i++) rows[1]->AddPage();
    EXPECT_GT(CompareResultRows(*rows[1], *rows[0], 2, true), 0);
    EXPECT_LT(CompareResultRows(*rows[1], *rows[0], 2, false), 0);
}

namespace {
// The log the batch writes to.
class CLogHost : public IBatchHost {
public:
    CClassificationLog Log;
    void ClosePagePropertySheets() override {}
    CClassificationLog* ShowClassificationLog() override { return &Log; }
};

// An open classifier project of `pages` blank pages, current, whose batch writes to `Host`.
class ClassificationCommands : public ::testing::Test {
protected:
    // Before the fixture's project object is made.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void Open(int pages)
    {
        SetResourceText("MSG_SH_PART_OF_ALL", u"%1 of %2 (%3 %)");
        SetResourceText("MSG_SH_CLASSIFICATION_STAT_NO_REFERENCE", u"no reference: %1 of %2");
        SetShellSettings(&m_settings);
        Project.Open(StudioProjects::MakeProject(m_folder, "classifier.wvk", pages, PT_Classifier), false, false, nullptr);
        SetCurrentProject(&Project);
        SetBatchHost(&Host);
        for (int i = 0; i < Batch().GetPageItemCount(); i++)
            Pages.Add(CPtr<IPageItem>(Batch().GetPageItem(i)->GetEnginePageItem()));
    }
    void TearDown() override
    {
        SetBatchHost(nullptr);
        SetCurrentProject(nullptr);
        Project.Close(nullptr);
        SetShellSettings(nullptr);
    }
    CBatch& Batch() { return *Project.GetBatch(); }
    // Classified by the tree: one class that gives its one name, which every page matches.
    ITemplateObject* ClassEveryPageMatches()
    {
        auto* tree = EngineObjectAs<IClassificationTree>(Project.GetObjectTree()->GetRoot());
        tree->SetClassificationMode(CM_Tree);
        auto* name = dynamic_cast<IClassificationPraxelNames*>(tree->GetPraxelNames())->CreateName(-1);
        tree->GetRootNode()->CreateChildNode(0)->SetPraxelName(name);
        return dynamic_cast<ITemplateObject*>(name);
    }
    // The statistics lines of the log's last run, after their heading.
    std::vector<std::string> StatisticsLines()
    {
        const CClassificationLog& log = Host.Log;
        std::vector<std::string> lines;
        for (int i = 0; i < log.GetLineCount(); i++)
            if (log.GetLine(i).Text == CMessage("MSG_SH_CLASSIFICATION_STAT").UnicodeStr()) lines.clear(), lines.push_back("");
            else if (!lines.empty()) lines.push_back(log.GetLine(i).Text.ToUtf8());
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }

    StudioProjects::CScratchFolder m_folder;
    CShellSettings m_settings;
    CProject Project;
    CLogHost Host;
    CPageItems Pages;
};
} // namespace

TEST_F(ClassificationCommands, ADroppedOrFailedRunLeavesTheLogClean)
{
    Open(2);
    CRecordingDisplay display;
    CClassificationLog& log = Host.Log;
    log.SetDisplay(&display);
    CBatch& batch = Batch();

    // Started inside another batch command: dropped before the running log is touched.
    log.AddLine(u"running", false);
    log.StartFlushTimer();
    {
        CBatchOperationGuard running;
        EXPECT_THROW(batch.ClassifyPages(Pages, true), CUserException);
        EXPECT_THROW(batch.Classify(Pages, true), CUserException);
    }
    EXPECT_EQ(log.GetLineCount(), 1);
    EXPECT_TRUE(display.Timer);

    // The classifier has no layout names: the engine refuses, and the run still ends cleanly.
    EXPECT_THROW(batch.Classify(Pages, true), CException);
    EXPECT_FALSE(batch.IsClassificationRunning());
    EXPECT_FALSE(display.Timer);
    EXPECT_EQ(log.GetCurrentPage(), -1);
    ASSERT_EQ(log.GetLineCount(), 2);
    EXPECT_EQ(log.GetLine(1).Text, CMessage("MSG_SH_DONE").UnicodeStr());
    EXPECT_FALSE(CBatchOperationGuard::IsActive());

    // No page has a reference class: the engine refuses to build the tree, whose nodes come back.
    CObjectTreePres* tree = Project.GetObjectTree();
    CRecordingTreeView rows;
    tree->AttachView(&rows);
    const int children = tree->GetRootPresentation()->GetChildCount();
    ASSERT_GT(children, 0);
    EXPECT_THROW(batch.InitializeTreeByAutoClassifier(Pages, true, true), CException);
    EXPECT_EQ(tree->GetRootPresentation()->GetChildCount(), children);
    rows.ExpectRowsMatch(tree->GetRootPresentation());
    EXPECT_TRUE(tree->IsModified());
    EXPECT_FALSE(display.Timer);
    tree->DetachView();
    log.SetDisplay(nullptr);
}

// Eleven pages all given the class they belong to, four of them without a reference class: the
// run's statistics share the seven referenced pages out as right, and count the four apart
// instead of as wrong.
TEST_F(ClassificationCommands, PagesWithoutAReferenceClassAreNeitherRightNorWrong)
{
    Open(1);
    ITemplateObject* name = ClassEveryPageMatches();
    // Eleven pages given the class they belong to, four of them without a reference class.
    auto report = [&](int referenced) {
        CPageItems pages;
        for (int i = 0; i < 11; i++) {
            CPtr<CFakePage> page(new CFakePage);
            page->Number = i + 1;
            page->ReferenceObject = i < referenced ? name : nullptr;
            page->Results.Add(CPtr<ITemplateObject>(name));
            pages.Add(CPtr<IPageItem>(page.Ptr()));
        }
        Batch().ReportClassificationStatistics(pages);
        return StatisticsLines();
    };
    std::vector<std::string> lines = report(7);
    ASSERT_EQ(lines.size(), 5u);
    const struct {
        size_t Line;
        const char* Text;
    } expected[] = {{0, "7 of 7 (100 %)"}, {1, "0 of 7 (0 %)"}, {2, "0 of 7 (0 %)"}, {3, "0 of 7 (0 %)"}, {4, "no reference: 4 of 11"}};
    for (const auto& e : expected) EXPECT_NE(lines[e.Line].find(e.Text), std::string::npos) << lines[e.Line];
    // With every page referenced the line of pages without one is left out.
    lines = report(11);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("11 of 11 (100 %)"), std::string::npos) << lines[0];
}

namespace {
// A progress dialog whose Cancel is pressed once the log's current page reaches `CancelAt`.
class CCancellingDisplay : public IProcessDisplay {
public:
    CCancellingDisplay(const CClassificationLog& log, int cancelAt) : m_log(log), m_cancelAt(cancelAt) {}
    bool IsWindowAlive() const override { return true; }
    bool IsInModalState() const override { return false; }
    void SetProgressPercent(int) override {}
    void SetItemPercent(int) override {}
    void SetStepText(const CUnicodeString&) override {}
    void SetItemText(const CUnicodeString&) override {}
    void AddLogLine(const CUnicodeString&, bool) override {}
    bool Continue() override { return m_log.GetCurrentPage() < m_cancelAt; }
    void Finish() override {}

private:
    const CClassificationLog& m_log;
    int m_cancelAt;
};
class CCancellingWindows : public IBatchProcessWindows {
public:
    CCancellingWindows(const CClassificationLog& log, int cancelAt) : m_log(log), m_cancelAt(cancelAt) {}
    std::unique_ptr<IProcessDisplay> CreateProcessDisplay(const CUnicodeString&, const CUnicodeString&, bool) override
    {
        return std::make_unique<CCancellingDisplay>(m_log, m_cancelAt);
    }
    std::unique_ptr<IWaitIndicator> CreateWaitCursor(const CUnicodeString&) override
    {
        return std::make_unique<IWaitIndicator>();
    }
    bool PumpMessages() override { return true; }

private:
    const CClassificationLog& m_log;
    int m_cancelAt;
};
} // namespace

TEST_F(ClassificationCommands, StatisticsAfterACancelCountOnlyThePagesDone)
{
    Open(4);
    CClassificationLog& log = Host.Log;
    ClassEveryPageMatches();
    CCancellingWindows windows(log, 2);
    SetBatchProcessWindows(&windows);

    Batch().ClassifyPages(Pages, true);

    SetBatchProcessWindows(nullptr);
    // No page has a reference class: the pages done are counted on the line of such pages.
    const std::vector<std::string> lines = StatisticsLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("0 of 0 (0 %)"), std::string::npos) << lines[0];
    const int total = std::stoi(lines[4].substr(lines[4].rfind(" of ") + 4));
    // Page 1, and page 2 when it ended before the cancel was seen: never the pages not started.
    EXPECT_GE(total, 1);
    EXPECT_LE(total, 2);
    EXPECT_FALSE(Batch().IsClassificationRunning());
}
