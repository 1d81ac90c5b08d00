// The project and its batch over the real engine, without windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakePageItem.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CPageItem.h"
#include "StudioProjectSupport.h"
#include "Project/CBatchProcess.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CPropertyRowList.h"
#include "Project/ShownHypotheses.h"
#include "layout/FakeHypotheses.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Answers every question with a fixed answer and counts them.
class CAnswering : public CMessageHandler {
public:
    explicit CAnswering(int answer) : m_answer(answer) {}
    int ShowMessage(const CUnicodeString&, unsigned) override { ++Asked; return m_answer; }
    int Asked = 0;

private:
    int m_answer;
};

// Counts the requests to close the page property sheets, so a test can tell a refused deletion,
// which must leave them open, from one that goes ahead.
class CSheetsHost : public IBatchHost {
public:
    void ClosePagePropertySheets() override { ++Closed; }
    int Closed = 0;
};

// The engine modules are registered once for the suite, while each test gets its own scratch
// folder. Hosts, views and the current project are registered globally as plain pointers to a
// test's locals, so the tests set them back to null before those locals go.
class ProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    CUnicodeString File(const std::string& name) const { return m_folder.File(name); }
    CUnicodeString MakeProject(const std::string& name, int pages) { return StudioProjects::MakeProject(m_folder, name, pages); }

    StudioProjects::CScratchFolder m_folder;
};

TEST_F(ProjectTest, CreateSaveCloseAndReopenKeepPagesAndCase)
{
    const CUnicodeString path = File("New Folder/Mixed Case.zqm");
    std::filesystem::create_directories(m_folder.Path() / "New Folder");
    {
        CProject project;
        // The second argument asks for a new project and the third for a layout project, so true,
        // false makes a new classifier. The kind comes from this flag and not from the file name,
        // which ends in .zqm here.
        project.Open(path, true, false, nullptr);
        EXPECT_TRUE(project.IsClassifier());
        EXPECT_EQ(project.GetBatch()->GetPageItemCount(), 0);
        project.Save();
        project.Close(nullptr);
        EXPECT_FALSE(project.IsOpen());
    }
    // The path keeps its letters as typed.
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "New Folder" / "Mixed Case.zqm"));
    // A second create at the same place refuses instead of replacing the saved project.
    CProject again;
    EXPECT_THROW(again.Open(path, true, true, nullptr), CCheckException);
    again.Close(nullptr);

    const CUnicodeString withPages = MakeProject("three.zqm", 3);
    CProject reopened;
    reopened.Open(withPages, false, true, nullptr);
    CBatch* batch = reopened.GetBatch();
    ASSERT_EQ(batch->GetPageItemCount(), 3);
    for (int i = 0; i < 3; i++) {
        // Rows count from 0 and page names from 1, so row 0 is named "1".
        EXPECT_EQ(batch->GetPageItem(i)->GetName(), CUnicodeString::FromInt(i + 1));
        EXPECT_NE(batch->GetPageItem(i)->GetColumnText(7).Find(u"Page"), -1) << "source path keeps its case";
    }
    reopened.Close(nullptr);
}

TEST_F(ProjectTest, FailedOpensLeaveNothingOpen)
{
    // Damaged, foreign and missing files give the open error and no batch.
    const CUnicodeString damaged = File("damaged.zqm");
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // disk before Open reads the file.
    std::ofstream(damaged.ToUtf8()) << "not a project at all";
    for (const CUnicodeString& path : {damaged, File("missing.zqm")}) {
        CProject project;
        EXPECT_THROW(project.Open(path, false, true, nullptr), CException) << path.ToUtf8();
        EXPECT_EQ(project.GetBatch(), nullptr);
        // Closing a project that never opened still releases everything.
        project.Close(nullptr);
        EXPECT_EQ(project.GetEngineProject(), nullptr);
    }
}

TEST_F(ProjectTest, DeletingPagesClosesPageSheetsAndDropsOnlyTheirRows)
{
    CProject project;
    project.Open(MakeProject("five.zqm", 5), false, true, nullptr);
    CBatch* batch = project.GetBatch();
    CSheetsHost host;
    SetBatchHost(&host);
    // Rows 3 and 1 are the pages numbered 4 and 2, given out of order on purpose. Pages 1, 3 and 5
    // stay and are renumbered, which is why the names read 1, 2 and 3 afterwards.
    CPageItems doomed;
    doomed.Add(batch->GetPageItem(3)->GetEnginePageItem());
    doomed.Add(batch->GetPageItem(1)->GetEnginePageItem());

    {
        // The block ends the switch to the refusing handler before the accepting one is installed.
        // A refusal has to come before any effect: the five rows stay and no sheet is closed.
        CAnswering no(IDNO);
        CMessageHandlerSwitcher switcher(&no);
        EXPECT_FALSE(batch->DeletePages(doomed));
        EXPECT_EQ(no.Asked, 1);
    }
    EXPECT_EQ(batch->GetPageItemCount(), 5);
    EXPECT_EQ(host.Closed, 0);

    CAnswering yes(IDYES);
    CMessageHandlerSwitcher switcher(&yes);
    EXPECT_TRUE(batch->DeletePages(doomed));
    // Once for the whole command, not once for each of the two pages.
    EXPECT_EQ(host.Closed, 1);
    ASSERT_EQ(batch->GetPageItemCount(), 3);
    // Pages that were never shown are not opened just to be dropped.
    EXPECT_EQ(batch->GetOpenedPageCount(), 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(batch->GetPageItem(i)->GetName(), CUnicodeString::FromInt(i + 1));

    // An opened current page that goes is no longer current.
    batch->OpenAllPages();
    CPage* last = batch->GetPageObject(batch->GetPageItem(2)->GetEnginePageItem());
    batch->SetCurrentPage(last);
    CPageItems lastOnly;
    lastOnly.Add(last->GetPageItem()->GetEnginePageItem());
    batch->DeletePages(lastOnly);
    EXPECT_EQ(batch->GetCurrentPage(), nullptr);
    // Three pages were open and one went with its row; the other two stay open.
    EXPECT_EQ(batch->GetOpenedPageCount(), 2);
    SetBatchHost(nullptr);
    project.Close(nullptr);
}

// The image view as the batch drives it: what it was asked, in order.
class CRecordingViews : public IMatchingViews {
public:
    // The page items the view shows, the current one first found by identity.
    std::vector<IPageItem*> Shown;
    // Null while no page is shown. RemovePage leaves it as it is, so it changes only with
    // ShowPages, ClearPages or a test that sets it.
    IPageItem* Current = nullptr;
    std::vector<std::string> Calls;
    bool IsImageViewShown() const override { return true; }
    void RepaintImageView() override {}
    void OnPagesChanged(const CPageItems&) override {}
    // The batch and the project read this through GetViewMode; a test sets it to 3 for the element
    // test.
    int Mode = 1;
    int GetViewMode() const override { return Mode; }
    void SetViewMode(int) override {}
    void RefreshAllPages(int) override {}
    void ShowHypothesisView(bool) override {}
    void SetMatchingResult(IHypothesisSet*) override {}
    IPageItem* GetShownPageItem() const override { return Current; }
    void RefreshPages(const CPageItems&, int) override {}
    void ShowClassificationLogView(bool) override {}
    void SelectTemplateObject(ITemplateObject*) override {}
    void ShowHypothesis(IHypothesis*) override {}
    // Recorded only on request, so that tests comparing the whole list of calls need not account
    // for hypotheses being cleared along the way.
    void ClearShownHypothesis() override
    {
        if (RecordHypotheses) Calls.push_back("clear hypothesis");
    }
    bool RecordHypotheses = false;
    // Without a page to show, the first one becomes current, so the list must not be empty in that
    // case. The recorded number is the page's number at the time of the call, which lets a test
    // see whether renumbering came before showing.
    void ShowPages(const CArray<CPtr<IPage>>& pages, IPage* show) override
    {
        Shown.clear();
        for (const CPtr<IPage>& page : pages) Shown.push_back(page->GetPageItem());
        Current = show ? show->GetPageItem() : Shown.front();
        Calls.push_back("show " + std::to_string(Current->GetPageNumber()));
    }
    void ClearPages() override
    {
        Shown.clear();
        Current = nullptr;
        Calls.push_back("clear");
    }
    void HideImageView() override { Calls.push_back("hide"); }
    // Only a page that is in the view leaves a record; asking for one that is not shown does
    // nothing.
    void RemovePage(IPageItem* item) override
    {
        auto at = std::find(Shown.begin(), Shown.end(), item);
        if (at == Shown.end()) return;
        Calls.push_back("remove");
        Shown.erase(at);
    }
    void DeactivateAllBoxes() override { Calls.push_back("deactivate"); }
};

// Checks the choice by itself. PageShownAfterDeletion is handed the rows, the shown item and a
// predicate, and nothing is deleted here, so one set of rows serves each case. The rule is to keep
// the shown page if it stays, else to go back through the rows to the first that stays, and to
// give null when there is none.
TEST_F(ProjectTest, ThePageShownAfterADeletionIsTheShownOneOrTheNearestEarlierThatStays)
{
    CProject project;
    project.Open(MakeProject("five.zqm", 5), false, true, nullptr);
    CBatch* batch = project.GetBatch();
    std::vector<CPageItem*> rows;
    for (int i = 0; i < 5; i++) rows.push_back(batch->GetPageItem(i));
    // With row 3 shown and rows 1, 2 and 3 deleted, the search passes 2 and 1 and ends at 0. With
    // row 1 shown and rows 0, 1 and 3 deleted, row 2 stays but lies after the shown one, so the
    // answer is none: the search never turns forward.
    const struct {
        const char* Why;
        int Shown; // row index, -1 for none
        std::vector<int> Deleted;
        int Expected; // row index, -1 for none
    } cases[] = {
        {"the shown page stays", 2, {4, 0}, 2},
        {"the row before it", 2, {2}, 1},
        {"over deleted rows", 3, {1, 2, 3}, 0},
        {"none before it", 1, {0, 1, 3}, -1},
        {"every page", 4, {0, 1, 2, 3, 4}, -1},
        {"no page shown", -1, {2}, -1},
    };
    for (const auto& c : cases) {
        // Items are matched by identity and not by number, since numbers change when pages are
        // deleted.
        auto isDeleted = [&](const IPageItem* item) {
            for (int i : c.Deleted)
                if (rows[static_cast<size_t>(i)]->GetEnginePageItem() == item) return true;
            return false;
        };
        IPageItem* shown = c.Shown < 0 ? nullptr : rows[static_cast<size_t>(c.Shown)]->GetEnginePageItem();
        IPageItem* expected = c.Expected < 0 ? nullptr : rows[static_cast<size_t>(c.Expected)]->GetEnginePageItem();
        EXPECT_EQ(PageShownAfterDeletion(rows, shown, isDeleted), expected) << c.Why;
    }
    // Rows in another order than the pages': the row before is the one listed before.
    std::vector<CPageItem*> reversed(rows.rbegin(), rows.rend());
    // The list now runs 5, 4, 3, 2, 1. Page 3 goes, and the row listed before it is page 4, where
    // the order of page numbers would have given page 2.
    EXPECT_EQ(PageShownAfterDeletion(reversed, rows[2]->GetEnginePageItem(), [&](const IPageItem* item) { return item == rows[2]->GetEnginePageItem(); }),
        rows[3]->GetEnginePageItem());
    project.Close(nullptr);
}

TEST_F(ProjectTest, DeletingOrMovingShownPagesShowsTheBatchAgain)
{
    CProject project;
    project.Open(MakeProject("five.zqm", 5), false, true, nullptr);
    CBatch* batch = project.GetBatch();
    CRecordingViews views;
    SetMatchingViews(&views);
    CAnswering yes(IDYES);
    CMessageHandlerSwitcher switcher(&yes);
    // Looks the row up anew at each call, so after a deletion or a move the same index can give
    // another page. A page that has to be followed through a change is kept as a pointer, as with
    // first below.
    auto item = [&](int row) { return batch->GetPageItem(row)->GetEnginePageItem(); };
    auto shownNumbers = [&] {
        std::vector<int> numbers;
        for (IPageItem* shown : views.Shown) numbers.push_back(shown->GetPageNumber());
        return numbers;
    };
    // One page is asked for, but the view gets the whole batch with that page current, and so all
    // five pages are opened.
    batch->ShowPagesInImageView(item(3));
    EXPECT_EQ(shownNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(views.Current, item(3));
    EXPECT_EQ(batch->GetOpenedPageCount(), 5);

    // The shown page and the one before it go: each leaves the view as the engine deletes it,
    // then the pages left come back renumbered with the nearest earlier one current.
    IPageItem* first = item(0);
    CPageItems doomed;
    doomed.Add(item(3));
    doomed.Add(item(2));
    views.Calls.clear();
    ASSERT_TRUE(batch->DeletePages(doomed));
    // Pages 4 and 3 go, so 1, 2 and 5 are left. The nearest earlier page that stays is 2, and the
    // former page 5 becomes 3. Showing comes last, when the rows and numbers are already settled.
    EXPECT_EQ(views.Calls, (std::vector<std::string>{"remove", "remove", "show 2"}));
    EXPECT_EQ(shownNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(views.Current, item(1));
    EXPECT_EQ(batch->GetOpenedPageCount(), 3);

    // Moved pages: the view shows the batch again in its new order, from its first page.
    CPageItems moved;
    moved.Add(first);
    views.Calls.clear();
    // Page 1 moves to place 3, so the former pages 2 and 3 become 1 and 2. No page is removed from
    // the view, so the single call is the new showing.
    batch->RenumberPages(moved, 3);
    EXPECT_EQ(views.Calls, (std::vector<std::string>{"show 1"}));
    ASSERT_EQ(views.Shown.size(), 3u);
    // The numbers read 1, 2, 3 before and after the move, so only the identity of the last page
    // proves that it moved.
    EXPECT_EQ(views.Shown.back(), first);
    EXPECT_EQ(shownNumbers(), (std::vector<int>{1, 2, 3}));

    // Every page gone: the view shows nothing.
    CPageItems all;
    // The items are collected before anything is deleted, because the row indexes shift once pages
    // go.
    for (int i = 0; i < batch->GetPageItemCount(); i++) all.Add(item(i));
    views.Calls.clear();
    ASSERT_TRUE(batch->DeletePages(all));
    EXPECT_EQ(views.Calls, (std::vector<std::string>{"remove", "remove", "remove", "clear"}));
    EXPECT_EQ(batch->GetOpenedPageCount(), 0);
    SetMatchingViews(nullptr);
    project.Close(nullptr);
}

// Closing the page shown keeps a template object or a hypothesis current while the image view
// shows pages; the view only stops showing it.
TEST_F(ProjectTest, ResettingTheCurrentPresentationKeepsWhatTheImageViewShowsPagesOf)
{
    CProject project;
    project.Open(MakeProject("two.zqm", 2), false, true, nullptr);
    CBatch* batch = project.GetBatch();
    CPropertyPresentation* node = project.GetObjectTree()->GetRootPresentation();
    ASSERT_NE(node, nullptr);
    ITemplate* layout = project.GetEngineProject()->GetTemplate();
    // A template without alternatives gets one here, because the hypothesis presentation below
    // needs an element to stand for.
    if (layout->GetAlternativeCount() == 0) dynamic_cast<ICompoundElement*>(layout)->CreateSubElement(ET_And, false, u"Layout", 0);
    auto* element = dynamic_cast<IElement*>(layout->GetAlternative(0));
    ASSERT_NE(element, nullptr);
    // Made with an element but no hypothesis; that is enough here, since the test only looks at
    // whether the presentation stays current.
    CPtr<CHypothesisPresentation> hypothesis(new CHypothesisPresentation(nullptr, element));
    CRecordingViews views;
    views.RecordHypotheses = true;
    SetMatchingViews(&views);
    // A presentation stays only if it is a template object or a hypothesis and pages are shown,
    // and for a template object the element test rules it out as well. What the view is asked
    // depends on the kind: boxes are deactivated for a template object, and the shown hypothesis
    // is cleared for a hypothesis. Where the presentation is dropped, the view is asked nothing.
    const struct {
        const char* Why;
        CPropertyPresentation* Current;
        bool PagesShown;
        int Mode;
        bool Stays;
        const char* Call; // what the view is asked, or null
    } cases[] = {
        {"a template object", node, true, 1, true, "deactivate"},
        {"a template object in the element test", node, true, 3, false, nullptr},
        {"a hypothesis", hypothesis.Ptr(), true, 0, true, "clear hypothesis"},
        {"the batch", batch, true, 1, false, nullptr},
        {"a template object without pages shown", node, false, 1, false, nullptr},
    };
    for (const auto& c : cases) {
        // Each case sets up the view itself, because the one before may have left pages open or
        // closed.
        if (c.PagesShown) batch->ShowPagesInImageView(nullptr);
        else batch->CloseAllPages();
        views.Mode = c.Mode;
        project.SetCurrentPresentation(c.Current, true);
        // Showing the pages and setting the presentation may have called the view too; only the
        // calls made by the reset count.
        views.Calls.clear();
        project.ResetCurrentPresentation();
        EXPECT_EQ(project.GetCurrentPresentation(), c.Stays ? c.Current : nullptr) << c.Why;
        EXPECT_EQ(views.Calls, c.Call ? std::vector<std::string>{c.Call} : std::vector<std::string>{}) << c.Why;
        // The cases share one project, so a presentation that stayed current must not reach into
        // the next case.
        project.Reset();
    }
    // A current presentation that goes away is never kept.
    SetCurrentPresentationOwner(&project);
    // Pages are shown and the mode is still 1 from the last case, conditions under which a reset
    // would keep a hypothesis. It is the end of the object itself that clears it.
    batch->ShowPagesInImageView(nullptr);
    project.SetCurrentPresentation(hypothesis, true);
    // Drops the test's reference, the last one, since being current does not keep a presentation
    // alive. The registered owner is what the dying presentation is cleared from.
    hypothesis.Release();
    EXPECT_EQ(project.GetCurrentPresentation(), nullptr);
    SetCurrentPresentationOwner(nullptr);
    SetMatchingViews(nullptr);
    project.Close(nullptr);
}

// A box on a page standing for a hypothesis, and the graph that is told which one was chosen.
class CFakeHypothesisBox : public CPropertyPresentation, public IHypothesisBox {
public:
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>&) override {}
    void FillPropertyList(CPropertyRowList&) override {}
    IHypothesis* GetHypothesis() const override { return Hypothesis; }
    CPtr<IHypothesis> Hypothesis;
};

// Stands in for the graph and notes each selection in order, so both a missing and a surplus
// selection show up.
class CRecordingGraph : public IShownHypothesesSource {
public:
    void GetShownHypotheses(TObj::CArray<CPtr<IHypothesis>>&) const override {}
    void SelectHypothesis(IHypothesis* hypothesis) override { Selected.push_back(hypothesis); }
    std::vector<IHypothesis*> Selected;
};

TEST_F(ProjectTest, AHypothesisBoxMadeCurrentInTheElementTestSelectsItsNodeInTheGraph)
{
    CProject project;
    project.Open(MakeProject("one.zqm", 1), false, true, nullptr);
    CRecordingViews views;
    SetMatchingViews(&views);
    CRecordingGraph graph;
    SetShownHypothesesSource(&graph);
    CPtr<CFakeHypothesisBox> box(new CFakeHypothesisBox);
    box->Hypothesis = new CFakeHypothesis;
    // The same box is made current in both modes, and only mode 3 may reach the graph. The set is
    // forced, because on the second round the box is already current and setting it again would
    // otherwise count as no change.
    for (int mode : {1, 3}) {
        views.Mode = mode;
        project.SetCurrentPresentation(box, true);
    }
    // Exactly one entry: the round in mode 1 must have added nothing.
    EXPECT_EQ(graph.Selected, std::vector<IHypothesis*>{box->Hypothesis.Ptr()});
    project.Reset();
    SetShownHypothesesSource(nullptr);
    SetMatchingViews(nullptr);
    project.Close(nullptr);
}

TEST_F(ProjectTest, BatchCommandsDoNotNest)
{
    // The first guard lives to the end of the test, so the second one is tried while a command
    // counts as running.
    CBatchOperationGuard running;
    EXPECT_THROW(CBatchOperationGuard(), CUserException);
}

TEST_F(ProjectTest, AnOpenedPageListsItsImageFacts)
{
    CProject project;
    project.Open(MakeProject("one.zqm", 1), false, true, nullptr);
    CPage* page = project.GetBatch()->GetPageObject(project.GetBatch()->GetPageItem(0)->GetEnginePageItem());
    CPropertyRowList rows;
    page->FillPropertyList(rows);
    const auto text = [](const char* key) { return CMessage(key).UnicodeStr(); };
    ASSERT_EQ(rows.Size(), 4);
    EXPECT_EQ(rows[0].Name, text("MSG_SH_SOURCE_IMAGE_PATH"));
    // The source files are numbered from 0, so the page named "1" comes from Page0.PNG.
    EXPECT_NE(rows[0].Value.Find(u"Page0.PNG"), -1);
    EXPECT_EQ(rows[1].Value, u"40x30 " + text("MSG_SH_PROPERTY_PIXELS"));
    EXPECT_EQ(rows[2].Value, u"300 " + text("MSG_SH_PROPERTY_DPI"));
    EXPECT_EQ(rows[3].Name, text("MSG_SH_PROPERTY_IMAGE_TYPE"));
    // The type of the file the page was added from, not of the picture the project keeps.
    EXPECT_EQ(rows[3].Value, CUnicodeString(u"PNG"));
    EXPECT_EQ(rows.Title, text("MSG_SH_PROPERTY_PAGE_TYPENAME"));
    project.Close(nullptr);
}

TEST_F(ProjectTest, APageRowListsThePageFactsOfItsProjectKind)
{
    const auto text = [](const char* key) { return CMessage(key).UnicodeStr(); };
    const auto names = [](const CPropertyRowList& rows) {
        std::vector<CUnicodeString> list;
        for (const CPropertyRow& row : rows.GetRows()) list.push_back(row.Name);
        return list;
    };
    // These seven rows open the list for both kinds of project, so what is particular to a kind
    // starts at index 7.
    const std::vector<CUnicodeString> common = {text("MSG_SH_PAGE_ID"), text("MSG_SH_PAGE_NUMBER"), text("MSG_SH_SOURCE"),
        text("MSG_SH_SOURCE_PAGE_NUMBER"), text("MSG_SH_BATCH_PATH"), text("MSG_SH_PAGE_COMMENT"), text("MSG_SH_PAGE_ERROR")};
    // One fake page serves both projects. Its matched side is filled in below and its reference
    // side is left as made, which is what gives the two unmatched rows.
    CPtr<CFakePageItem> page(new CFakePageItem);
    page->Number = 4;
    page->MatchedType = 2;
    page->MatchedHeader = true;
    // The second page of matched document 3: the row names the document, not the page's place.
    page->Matched = {3, 3, 5};

    // A layout project: page types, documents and the matched layouts; an unmatched side
    // shows as such.
    {
        CProject project;
        project.Open(File("rows.zqm"), true, true, nullptr);
        // The row is built from the page alone, so it learns the kind of project from the current
        // one; this has to be set before the properties are listed.
        SetCurrentProject(&project);
        auto* layout = dynamic_cast<ITemplate*>(project.GetObjectTree()->GetRoot());
        ASSERT_NE(layout, nullptr);
        dynamic_cast<ICompoundElement*>(layout)->CreateSubElement(ET_And, false, u"Second", 1000);
        // Only one alternative was added, so the new layout project came with one of its own. Its
        // name is read from the engine below and not written out.
        ASSERT_EQ(layout->GetAlternativeCount(), 2);
        page->Results.Add(CPtr<ITemplateObject>(layout->GetAlternative(0)));
        page->Results.Add(CPtr<ITemplateObject>(layout->GetAlternative(1)));
        const CUnicodeString matched = layout->GetAlternative(0)->GetName() + u", Second";
        CPtr<CPageItem> row(new CPageItem(page));
        CPropertyRowList rows;
        row->FillPropertyList(rows);
        std::vector<CUnicodeString> expected = common;
        for (const char* key : {"MSG_SH_MATCHEDPAGETYPE", "MSG_SH_MATCHED_DOC_NUM", "MSG_SH_ETALONPAGETYPE", "MSG_SH_ETALON_DOC_NUM",
                 "MSG_SH_PROPERTY_MATCHED_TEMPLATE_NAME"})
            expected.push_back(text(key));
        EXPECT_EQ(names(rows), expected);
        // Seven common rows and five for a layout project.
        ASSERT_EQ(rows.Size(), 12);
        // The page type and the header mark share one value: type 2 followed directly by the
        // header text.
        EXPECT_EQ(rows[7].Value, u"2" + text("MSG_SH_PAGE_TITLE_HEADER"));
        EXPECT_EQ(rows[7].Hint, text("MSG_SH_PROPERTY_MATCHEDPAGETYPE_HINT"));
        // The document's number, 3, and not the page's, which is 4.
        EXPECT_EQ(rows[8].Value, CUnicodeString(u"3"));
        EXPECT_EQ(rows[9].Value, text("MSG_SH_PAGE_TITLE_UNMATCHED"));
        EXPECT_EQ(rows[10].Value, text("MSG_SH_PAGE_TITLE_UNMATCHED"));
        EXPECT_EQ(rows[11].Value, matched);
        EXPECT_EQ(rows.Title, text("MSG_SH_PROPERTY_PAGEITEM_TYPENAME"));
        // The list column and the property row must show the same text for the same results.
        EXPECT_EQ(row->GetColumnText(14), matched);
        SetCurrentProject(nullptr);
        project.Close(nullptr);
    }
    // A classifier: the classes instead, a single class with the similar names it adds.
    {
        CProject project;
        project.Open(File("rows.wvk"), true, false, nullptr);
        SetCurrentProject(&project);
        auto* list = dynamic_cast<IClassificationPraxelNames*>(project.GetEngineProject()->GetClassificationTree()->GetPraxelNames());
        IClassificationPraxelName* invoices = list->CreateName(-1);
        IClassificationPraxelName* bills = list->CreateName(-1);
        dynamic_cast<ITemplateObject*>(invoices)->SetName(u"Invoices");
        dynamic_cast<ITemplateObject*>(bills)->SetName(u"Bills");
        // Bills shows up in brackets after Invoices although the page's only result is Invoices:
        // the name brings its similar names along.
        invoices->SetAddSimilar(true);
        TObj::CArray<CPtr<IClassificationPraxelName>> similar;
        similar.Add(CPtr<IClassificationPraxelName>(bills));
        invoices->SetSimilarNames(similar);
        // The page still holds the layouts of the first project, which must not show up among the
        // classes.
        page->Results.DeleteAll();
        page->Results.Add(CPtr<ITemplateObject>(dynamic_cast<ITemplateObject*>(invoices)));
        CPtr<CPageItem> row(new CPageItem(page));
        CPropertyRowList rows;
        row->FillPropertyList(rows);
        std::vector<CUnicodeString> expected = common;
        expected.push_back(text("MSG_SH_PROPERTY_CLASSIFICATION_RESULT"));
        EXPECT_EQ(names(rows), expected);
        // Seven common rows and the classification result; the rows for page types and documents
        // are absent for a classifier.
        ASSERT_EQ(rows.Size(), 8);
        EXPECT_EQ(rows[7].Value, CUnicodeString(u"Invoices (Bills)"));
        EXPECT_EQ(rows.Title, text("MSG_SH_PROPERTY_PAGEITEM_TYPENAME"));
        EXPECT_EQ(row->GetColumnText(14), CUnicodeString(u"Invoices (Bills)"));
        SetCurrentProject(nullptr);
        project.Close(nullptr);
    }
}

TEST_F(ProjectTest, ImageFactsAsThePagesShowThem)
{
    auto services = CreateEngineObject<Image::IImageServices>(ON_ImageServices);
    const CUnicodeString scanner = CMessage("MSG_SH_SCANNER_INFO").UnicodeStr();
    const CUnicodeString brightness = CMessage("MSG_SH_SCAN_BRIGHTNESS").UnicodeStr();
    const CUnicodeString unknown = CMessage("MSG_SH_SOURCE_INFO_NOT_AVAILABLE").UnicodeStr();
    // The marker -2 belongs to this test and means that the property is never written, which
    // differs from writing -1. Equal resolutions give one number, as 300 by 300 gives "300", and
    // unequal ones give both, "200x100". With scanner "Flatbed 9" and threshold 45, the parts are
    // joined by a comma and the source info puts the scanner label in front.
    const struct {
        int XResolution, YResolution;
        int64_t Format; // -2: not set
        const char16_t* Scanner;
        int64_t Threshold; // -2: not set
        const char16_t* Resolution;
        CUnicodeString ScannerText, SourceInfo;
    } cases[] = {
        {300, 300, 9, nullptr, -2, u"300", u"", CMessage("MSG_SH_SOURCE_FILE_TYPE").UnicodeStr() + u"PNG"},
        {200, 100, -2, u"Flatbed 9", 45, u"200x100", u"Flatbed 9, " + brightness + u"45%", scanner + u"Flatbed 9, " + brightness + u"45%"},
        // -1 is no threshold; a code too large for 32 bits counts as none.
        {300, 300, int64_t(1) << 40, nullptr, -1, u"300", u"", unknown},
        {300, 300, -2, nullptr, 60, u"300", brightness + u"60%", scanner + brightness + u"60%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CUnicodeString(c.Resolution).ToUtf8());
        CPtr<Image::IImage> image(services->CreateImage(Image::CBitmap(40, 30, 1), c.XResolution, c.YResolution));
        Image::IImageInfo* info = image->GetInfo();
        Image::IPropertyContainer* properties = info->GetProperties();
        // Removed first, so that a case without a format really has none, whatever the new image
        // was given.
        properties->RemoveProperty(Image::PROP_SOURCE_FILE_FORMAT);
        if (c.Format != -2) properties->SetIntProperty(Image::PROP_SOURCE_FILE_FORMAT, c.Format);
        if (c.Scanner) properties->SetStringProperty(Image::PROP_SCANNER_INFO, c.Scanner);
        if (c.Threshold != -2) properties->SetIntProperty(Image::PROP_SCAN_THRESHOLD, c.Threshold);
        EXPECT_EQ(GetImageSizeText(info), CUnicodeString(u"40x30"));
        EXPECT_EQ(GetImageResolutionText(info), CUnicodeString(c.Resolution));
        EXPECT_EQ(GetImageScannerText(info), c.ScannerText);
        EXPECT_EQ(GetImageSourceInfoText(info), c.SourceInfo);
    }
    // An image that is not there gives empty texts, not the message for an unknown source.
    EXPECT_TRUE(GetImageSizeText(nullptr).IsEmpty());
    EXPECT_TRUE(GetImageSourceInfoText(nullptr).IsEmpty());
}

TEST(ProjectTexts, FormatNamesAndPaths)
{
    EXPECT_EQ(GetSourceFormatName(10), CUnicodeString(u"TIFF"));
    // Codes without a name give an empty text, negative ones included.
    for (int unknown : {0, 3, 99, -1}) EXPECT_TRUE(GetSourceFormatName(unknown).IsEmpty()) << unknown;
    // Each ampersand is doubled by itself, also where two already stand together, so "&&" becomes
    // four.
    EXPECT_EQ(EscapeAmpersands(u"/a&b/c&&.zqm"), CUnicodeString(u"/a&&b/c&&&&.zqm"));
    // The project gets a folder of its own name inside the chosen one, and the flag picks the
    // extension: .zqm when true, .wvk when false.
    EXPECT_EQ(MakeNewProjectPath(u"/work/Jobs", u"Invoice", true), CUnicodeString(u"/work/Jobs/Invoice/Invoice.zqm"));
    EXPECT_EQ(MakeNewProjectPath(u"/work/Jobs", u"Sort", false), CUnicodeString(u"/work/Jobs/Sort/Sort.wvk"));
}

} // namespace

TEST_F(ProjectTest, AutoClassificationProfilesAreKnownByTheirIds)
{
    TObj::CPtr<MorvathStudio::IAutoClassificationProfileList> profiles = CProject::GetAutoClassificationProfiles();
    // Stops here on an empty list, where the loop below would pass without having checked
    // anything.
    ASSERT_GT(profiles->GetCount(), 0);
    for (int i = 0; i < profiles->GetCount(); i++) EXPECT_TRUE(CProject::HasAutoClassificationProfile(profiles->GetProfile(i)->GetId()));
    EXPECT_FALSE(CProject::HasAutoClassificationProfile(-12345));
}
