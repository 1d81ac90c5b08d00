// The batch list's page commands without the list: a recording host stands in for the window
// over a real project of five pages, and the commands are asked which of them are on, and run.
#include <gtest/gtest.h>

#include <algorithm>

#include "../StudioProjectSupport.h"
#include "../StudioTestSupport.h"
#include "CommandIds.h"
#include "MorvathStudio/IPage.h"
#include "Project/BatchViewRules.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/PageDataRules.h"
#include "Shared/CShellSettings.h"
#include "Views/CBatchCommands.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Commands of the list without a name in the shared table.
constexpr unsigned ID_CHECK_PAGES = 40948, ID_UNCHECK_PAGES = 40949, ID_CHECK_ONLY_SELECTED = 41256;

// The list as the commands see it: rows in an order of the test's choosing, a selection, and a
// record of what the commands asked of it.
class CRecordingList : public IBatchCommandsHost {
public:
    CBatch* GetBatch() const override { return Batch; }
    std::vector<CPageItem*> GetSelectedRows() const override { return Selected; }
    std::vector<CPageItem*> GetRowsInViewOrder() const override { return Rows; }
    CPageItem* GetFocusedPageRow() const override { return Selected.empty() ? nullptr : Selected.front(); }
    void OpenPage(CPageItem* row) override { Opened.push_back(row); }
    void ShowSelectedPages(CPageItem* current) override { Shown.push_back(current); }
    void DeleteSelectedRows() override { Deletes++; }
    void DocumentsChanged() override { DocumentChanges++; }
    bool IsImageViewShown() const override { return false; }
    Ostra::CWindow* GetCommandWindow() override { return nullptr; }

    CBatch* Batch = nullptr;
    std::vector<CPageItem*> Rows, Selected, Opened, Shown;
    int Deletes = 0, DocumentChanges = 0;
};

class BatchCommandsTest : public ::testing::Test {
protected:
    // Before the fixture's project object is made.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        SetShellSettings(&settings);
        project.Open(StudioProjects::MakeProject(folder, "Pages.zqm", 5), false, true, nullptr);
        ASSERT_TRUE(project.IsOpen());
        SetCurrentProject(&project);
        list.Batch = project.GetBatch();
        for (int i = 0; i < list.Batch->GetPageItemCount(); i++) list.Rows.push_back(list.Batch->GetPageItem(i));
        // The list sorted by page number, descending.
        std::sort(list.Rows.begin(), list.Rows.end(),
            [](CPageItem* a, CPageItem* b) { return Number(a) > Number(b); });
    }
    void TearDown() override
    {
        SetCurrentProject(nullptr);
        project.Close(nullptr);
        SetShellSettings(nullptr);
    }
    static int Number(const CPageItem* row) { return row->GetEnginePageItem()->GetPageNumber(); }
    CPageItem* Row(int number) const
    {
        for (CPageItem* row : list.Rows)
            if (Number(row) == number) return row;
        return nullptr;
    }
    void Select(std::initializer_list<int> numbers)
    {
        list.Selected.clear();
        for (int n : numbers) list.Selected.push_back(Row(n));
    }
    std::vector<int> Checked() const
    {
        CPageItems pages;
        list.Batch->GetCheckedPageItems(pages);
        std::vector<int> numbers;
        for (const auto& page : pages) numbers.push_back(page->GetPageNumber());
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    StudioProjects::CScratchFolder folder;
    CScratchSettings scratch;
    CShellSettings settings;
    CProject project;
    CRecordingList list;
    CBatchCommands commands{list};
};

TEST_F(BatchCommandsTest, WhichCommandsAreOnFollowsTheSelectionAndTheProject)
{
    const struct {
        unsigned Id;
        bool None, One, Two;
    } cases[] = {
        {ID_PROCESS_PAGES, false, true, true},
        {ID_MATCH_DOCUMENTS, false, true, true},
        {ID_SAVE_AS_REFERENCE, false, true, true},
        {ID_BATCH_OPEN_PAGE, false, true, false},
        {ID_BATCH_GO_TO_PAGE, true, true, true},
        {ID_ASSEMBLE, false, true, true},
        // Nothing assembled yet: no document to take apart, no document edge to mark.
        {ID_DISASSEMBLE, false, false, false},
        {ID_HEADER_FOOTER, false, false, false},
        // Layout projects have no classifier; no drafts, no training.
        {ID_TRAIN_CLASSIFIER, false, false, false},
        {ID_CREATE_LAYOUT_NAMES, false, false, false},
        {ID_CHECK_FIRST_DRAFT_PAGES, false, false, false},
        {ID_PREDICT_TEMPLATE, false, false, false},
        // With no current page the steps start at either end of the list.
        {ID_NEXT_PAGE, true, true, true},
        {ID_PREVIOUS_PAGE, true, true, true},
    };
    for (const auto& c : cases) {
        Select({});
        EXPECT_EQ(commands.IsEnabled(c.Id), c.None) << c.Id;
        Select({2});
        EXPECT_EQ(commands.IsEnabled(c.Id), c.One) << c.Id;
        Select({2, 4});
        EXPECT_EQ(commands.IsEnabled(c.Id), c.Two) << c.Id;
    }
    // Without a batch nothing is on, and a command that is off does nothing.
    list.Batch = nullptr;
    EXPECT_FALSE(commands.IsEnabled(ID_BATCH_GO_TO_PAGE));
    commands.Run(ID_BATCH_DELETE);
    EXPECT_EQ(list.Deletes, 0);
}

TEST_F(BatchCommandsTest, OtherPanesCommandsInTheRangeAreNotTheLists)
{
    EXPECT_TRUE(CBatchCommands::IsBatchCommand(ID_NEXT_PAGE));
    EXPECT_TRUE(CBatchCommands::IsBatchCommand(ID_REFERENCE_NONE));
    EXPECT_TRUE(CBatchCommands::IsBatchCommand(CBatchCommands::LastId));
    EXPECT_FALSE(CBatchCommands::IsBatchCommand(ID_LAYOUT_PROPERTIES));
    EXPECT_FALSE(CBatchCommands::IsBatchCommand(ID_VIEW_STATUS_BAR));
}

TEST_F(BatchCommandsTest, CheckCommandsMarkTheSelectedPagesOrExactlyThem)
{
    Select({1, 2});
    commands.Run(ID_CHECK_PAGES);
    EXPECT_EQ(Checked(), (std::vector<int>{1, 2}));
    Select({2, 3, 4});
    commands.Run(ID_CHECK_ONLY_SELECTED);
    EXPECT_EQ(Checked(), (std::vector<int>{2, 3, 4}));
    Select({3});
    commands.Run(ID_UNCHECK_PAGES);
    EXPECT_EQ(Checked(), (std::vector<int>{2, 4}));
}

TEST_F(BatchCommandsTest, StepsAndOpeningFollowTheListsOrder)
{
    // Descending rows: the first step goes to the highest page number.
    commands.Run(ID_NEXT_PAGE);
    commands.Run(ID_PREVIOUS_PAGE);
    ASSERT_EQ(list.Opened.size(), 2u);
    EXPECT_EQ(Number(list.Opened[0]), 5);
    EXPECT_EQ(Number(list.Opened[1]), 1);
    // From a current page the next step is the row below it.
    list.Batch->SetCurrentPage(list.Batch->GetPageObject(Row(4)->GetEnginePageItem()));
    EXPECT_EQ(Number(commands.GetNextPage()), 3);
    EXPECT_EQ(Number(commands.GetPreviousPage()), 5);
    list.Batch->SetCurrentPage(list.Batch->GetPageObject(Row(1)->GetEnginePageItem()));
    EXPECT_EQ(commands.GetNextPage(), nullptr);
    EXPECT_FALSE(commands.IsEnabled(ID_NEXT_PAGE));

    Select({3});
    commands.Run(ID_BATCH_OPEN_PAGE);
    ASSERT_EQ(list.Opened.size(), 3u);
    EXPECT_EQ(list.Opened[2], Row(3));
    commands.Run(ID_BATCH_DELETE);
    EXPECT_EQ(list.Deletes, 1);
}

TEST_F(BatchCommandsTest, TakingDocumentsApartTellsTheListAndTurnsTheCommandOff)
{
    CPageItems all;
    for (int n = 1; n <= 5; n++) all.Add(CPtr<IPageItem>(Row(n)->GetEnginePageItem()));
    AssemblePages(*list.Batch->GetEngineBatch(), all, true, 2, false, false);
    Select({3, 4});
    ASSERT_TRUE(commands.IsEnabled(ID_DISASSEMBLE));
    commands.Run(ID_DISASSEMBLE);
    EXPECT_EQ(list.DocumentChanges, 1);
    EXPECT_FALSE(commands.IsEnabled(ID_DISASSEMBLE));
}

} // namespace
