// The property sheets of pages, page images and the project over real project files, and loading
// a layout description into the open project.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../StudioProjectSupport.h"
#include "../StudioTestSupport.h"
#include "CommandIds.h"
#include "Dialogs/Files/CImageProperties.h"
#include "Dialogs/Files/CPageProperties.h"
#include "Dialogs/Files/CProjectProperties.h"
#include "ProjectFrameFixture.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CObjectTreePres.h"
#include "Shared/CShellSettings.h"
#include "Views/CBatchView.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace Ostra;

namespace {

class ProjectSheetsTest : public ProjectFrameFixture {
protected:
    void TearDown() override
    {
        if (GetMainFrame()) GetMainFrame()->CloseAllPropertySheets();
        ProjectFrameFixture::TearDown();
    }

    void OpenProject(int pages)
    {
        path = StudioProjects::MakeProject(folder, "Three.zqm", pages);
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        OstraTest::ProcessEvents();
    }
    CBatch* Batch() { return frame->GetProject()->GetBatch(); }
    MorvathStudio::IPageItem* Item(int row) { return Batch()->GetPageItem(row)->GetEnginePageItem(); }
    void Select(std::initializer_list<int> rows)
    {
        CListCtrl& list = *frame->GetBatchView();
        for (int i = 0; i < list.GetItemCount(); i++) list.SetItemState(i, 0, LVIS_SELECTED);
        for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    template <class T>
    T* SheetPage(CPropertySheet* sheet, int index)
    {
        EXPECT_NE(sheet, nullptr);
        if (sheet == nullptr) return nullptr;
        sheet->SetActivePage(index);
        OstraTest::ProcessEvents();
        return dynamic_cast<T*>(sheet->GetPage(index));
    }
    // Open descriptors of this process on the project file.
    int OpenHandlesOnProject()
    {
        int count = 0;
        const std::string target = std::filesystem::canonical(path.ToUtf8()).string();
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            if (std::filesystem::read_symlink(entry.path(), error).string() == target) count++;
        }
        return count;
    }

    StudioProjects::CScratchFolder folder;
    CUnicodeString path;
};

TEST_F(ProjectSheetsTest, PageSheetShowsWhatTheSelectedPagesShareAndAppliesTheCommentToAll)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject(3));
    MorvathStudio::CPageItems firstTwo, last;
    firstTwo.Add(Item(0));
    firstTwo.Add(Item(1));
    last.Add(Item(2));
    Batch()->GetEngineBatch()->SetComment(firstTwo, u"Checked");
    Batch()->GetEngineBatch()->SetComment(last, u"Late");

    Select({0, 1, 2});
    CPropertySheet* sheet = frame->ShowPropertiesDialog(Batch()->GetPageItem(1));
    auto* general = SheetPage<CPageProperties>(sheet, 0);
    ASSERT_NE(general, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 1);
    EXPECT_EQ(general->GetPageCount(), 3);
    EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_NUMBERS), CUnicodeString(u"1-3"));
    EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_BATCH_PATH), Batch()->GetEngineBatch()->GetPath());
    // What differs stays empty; the fields kept for one page keep their template texts.
    EXPECT_TRUE(general->GetDlgItemText(IDC_PROPERTIES_COMMENT).IsEmpty());
    EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_SOURCE_PATH), CMessage("MSG_SH_SOURCE_OF_SEVERAL_PAGES").UnicodeStr());
    EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_REFERENCE), CMessage("MSG_SH_NO_REFERENCE").UnicodeStr());
    EXPECT_FALSE(general->IsModified()) << "filling the page is no edit";
    // The comment, which is what the page edits, has the focus.
    CWindow* focus = CWindow::GetFocus();
    EXPECT_EQ(focus ? focus->GetDlgCtrlId() : 0u, IDC_PROPERTIES_COMMENT);

    general->SetDlgItemText(IDC_PROPERTIES_COMMENT, u"  Seen twice ");
    OstraTest::ProcessEvents();
    EXPECT_TRUE(general->IsModified());
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-properties").empty());
    sheet->PressButton(IDOK);
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetPropertySheets().GetOpenPropertySheetCount(), 0);
    const auto& columns = frame->GetBatchView()->GetLayout().Columns();
    int commentColumn = -1;
    for (int i = 0; i < columns.Size(); i++)
        if (columns[i].ColumnId == 6) commentColumn = i;
    for (int row = 0; row < 3; row++) {
        EXPECT_EQ(Item(row)->GetComment(), CUnicodeString(u"Seen twice")) << row;
        // The rows show it once the sheet let go of them.
        EXPECT_EQ(frame->GetBatchView()->GetItemText(row, commentColumn), CUnicodeString(u"Seen twice")) << row;
    }

    // The rows are held in batch order, whatever order they were selected in; a row whose
    // sheet is asked for with nothing selected is edited alone. The reference name shows only
    // when the first page has one and every page has the same.
    MorvathStudio::ITemplateObject* alternative = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0);
    ASSERT_NE(alternative, nullptr);
    MorvathStudio::CPageItems lastTwo;
    lastTwo.Add(Item(1));
    lastTwo.Add(Item(2));
    Batch()->GetEngineBatch()->SetReferenceObject(lastTwo, alternative);
    const CUnicodeString none = CMessage("MSG_SH_NO_REFERENCE").UnicodeStr();
    const struct {
        std::initializer_list<int> Selected;
        int Asked;
        const char16_t* Pages;
        CUnicodeString Reference;
    } selections[] = {{{2, 0}, 0, u"1, 3", none}, {{2, 1}, 1, u"2, 3", alternative->GetName()},
        {{0, 1, 2}, 1, u"1-3", none}, {{}, 2, u"3", alternative->GetName()}};
    for (const auto& s : selections) {
        SCOPED_TRACE(CUnicodeString(s.Pages).ToUtf8());
        Select(s.Selected);
        sheet = frame->ShowPropertiesDialog(Batch()->GetPageItem(s.Asked));
        general = SheetPage<CPageProperties>(sheet, 0);
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_NUMBERS), CUnicodeString(s.Pages));
        EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_REFERENCE), s.Reference);
        for (int i = 1; i < general->GetPageCount(); i++)
            EXPECT_LT(general->GetPage(i - 1)->GetEnginePageItem()->GetPageNumber(), general->GetPage(i)->GetEnginePageItem()->GetPageNumber());
        sheet->PressButton(IDCANCEL);
        OstraTest::ProcessEvents();
    }

    // One page: its own source image and comment.
    Select({1});
    sheet = frame->ShowPropertiesDialog(Batch()->GetPageItem(1));
    general = SheetPage<CPageProperties>(sheet, 0);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_SOURCE_PATH), Item(1)->GetSourcePath());
    EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_NUMBERS), CUnicodeString(u"2"));
    EXPECT_EQ(general->GetDlgItemText(IDC_PROPERTIES_COMMENT), CUnicodeString(u"Seen twice"));
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetPropertySheets().GetOpenPropertySheetCount(), 0);
}

TEST_F(ProjectSheetsTest, OpenedPageShowsItsImageAndDeletingPagesClosesItsSheet)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject(2));
    Select({0, 1});
    CPage* page = Batch()->GetPageObject(Item(0));
    CPropertySheet* sheet = frame->ShowPropertiesDialog(page);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 2);
    auto* image = SheetPage<CImageProperties>(sheet, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDlgItemText(IDC_IMAGE_SIZE), CUnicodeString(u"40x30"));
    EXPECT_EQ(image->GetDlgItemText(IDC_IMAGE_RESOLUTION), CUnicodeString(u"300"));
    // The type of the file the page was added from, not of the picture the project keeps.
    EXPECT_EQ(image->GetDlgItemText(IDC_IMAGE_SOURCE), CMessage("MSG_SH_SOURCE_FILE_TYPE").UnicodeStr() + u"PNG");
    // The page's own row alone, whatever else is selected.
    auto* general = SheetPage<CPageProperties>(sheet, 1);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->GetPageCount(), 1);
    EXPECT_EQ(general->GetDlgItemText(IDC_PAGE_NUMBERS), CUnicodeString(u"1"));

    // An open page sheet would write its comment to a deleted page: deleting closes it first.
    MorvathStudio::CPageItems doomed;
    doomed.Add(Item(0));
    EXPECT_TRUE(Batch()->DeletePages(doomed));
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetPropertySheets().GetOpenPropertySheetCount(), 0);
    EXPECT_EQ(Batch()->GetPageItemCount(), 1);
}

TEST_F(ProjectSheetsTest, ProjectPropertiesCommandEditsTheProjectComment)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject(3));
    MorvathStudio::IProject* engine = frame->GetProject()->GetEngineProject();
    engine->SetComment(u"First batch");
    OstraTest::ChooseMenuCommand(frame, ID_PROJECT_PROPERTIES);
    OstraTest::ProcessEvents();
    CPropertySheet* sheet = frame->FindPropertySheet(Batch());
    auto* page = SheetPage<CProjectProperties>(sheet, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDlgItemText(IDC_PROJECT_DESCRIPTION), engine->GetDescription());
    EXPECT_EQ(page->GetDlgItemText(IDC_PROJECT_DETAILS), engine->GetDetails());
    EXPECT_FALSE(engine->GetDetails().IsEmpty());
    EXPECT_EQ(page->GetDlgItemText(IDC_PROJECT_BATCH_PATH), engine->GetBatch()->GetPath());
    EXPECT_EQ(page->GetDlgItemText(IDC_PROPERTIES_COMMENT), CUnicodeString(u"First batch"));
    EXPECT_FALSE(page->IsModified());

    // The command again brings the same sheet forward.
    OstraTest::ChooseMenuCommand(frame, ID_PROJECT_PROPERTIES);
    EXPECT_EQ(frame->GetPropertySheets().GetOpenPropertySheetCount(), 1);

    page->SetDlgItemText(IDC_PROPERTIES_COMMENT, u"Second batch");
    OstraTest::ProcessEvents();
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(engine->GetComment(), CUnicodeString(u"Second batch"));
    EXPECT_TRUE(frame->GetProject()->IsModified());
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetPropertySheets().GetOpenPropertySheetCount(), 0);
}

TEST_F(ProjectSheetsTest, ClosingAsksAboutChangesASheetHasNotApplied)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject(3));
    CPropertySheet* sheet = nullptr;
    auto edit = [&](const char16_t* comment) {
        OstraTest::ChooseMenuCommand(frame, ID_PROJECT_PROPERTIES);
        OstraTest::ProcessEvents();
        sheet = frame->FindPropertySheet(Batch());
        auto* page = SheetPage<CProjectProperties>(sheet, 0);
        ASSERT_NE(page, nullptr);
        page->SetDlgItemText(IDC_PROPERTIES_COMMENT, comment);
        OstraTest::ProcessEvents();
        ASSERT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    };
    auto comment = [&] { return frame->GetProject()->GetEngineProject()->GetComment(); };
    ASSERT_NO_FATAL_FAILURE(edit(u"Second batch"));

    // Cancel: Close Project and closing the window (Ctrl+Q) leave the project and the sheet
    // with its change as they were.
    for (bool command : {true, false}) {
        CRecordedAnswers answers(IDCANCEL);
        CMessageHandlerSwitcher use(&answers);
        if (command) OstraTest::ChooseMenuCommand(frame, ID_CLOSE_PROJECT);
        else frame->SendMessage(WM_CLOSE);
        OstraTest::ProcessEvents();
        EXPECT_EQ(answers.Asked.size(), 1u);
        ASSERT_NE(frame->GetProject(), nullptr);
        EXPECT_EQ(frame->FindPropertySheet(Batch()), sheet);
        EXPECT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    }

    // Yes applies the change, which the project's own question then saves; No gives the next
    // change up, and the project has nothing to save.
    const struct {
        const char16_t* Edit;
        int Answer;
        size_t Questions;
    } closes[] = {{nullptr, IDYES, 2}, {u"Third batch", IDNO, 1}};
    for (const auto& c : closes) {
        SCOPED_TRACE(c.Answer);
        if (c.Edit) ASSERT_NO_FATAL_FAILURE(edit(c.Edit));
        {
            CRecordedAnswers answers(c.Answer);
            CMessageHandlerSwitcher use(&answers);
            OstraTest::ChooseMenuCommand(frame, ID_CLOSE_PROJECT);
            EXPECT_EQ(answers.Asked.size(), c.Questions);
        }
        OstraTest::ProcessEvents();
        EXPECT_EQ(frame->GetProject(), nullptr);
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        OstraTest::ProcessEvents();
        EXPECT_EQ(comment(), CUnicodeString(u"Second batch"));
    }
}

#ifdef SAMPLE_PROJECT
TEST_F(ProjectSheetsTest, ProjectPropertiesOverTheSampleScreenshot)
{
    // A copy, so that the build's sample stays as it was made.
    const std::filesystem::path sample(SAMPLE_PROJECT);
    std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
    frame->OpenProject(folder.File("Invoices/" + sample.filename().string()), false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    frame->GetProject()->GetEngineProject()->SetComment(u"Invoices of the spring delivery round, checked by the accounts team.");
    OstraTest::ProcessEvents();
    OstraTest::ChooseMenuCommand(frame, ID_PROJECT_PROPERTIES);
    CPropertySheet* sheet = frame->FindPropertySheet(Batch());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(OstraTest::SaveScreenshot("project-properties").empty());
    sheet->PressButton(IDCANCEL);
}
#endif

TEST_F(ProjectSheetsTest, LoadingALayoutDescriptionReopensTheProjectWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject(3));
    MorvathStudio::ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
    layout->SetComment(u"From the description");
    const CUnicodeString description = folder.File("layout.txt");
    std::ofstream(description.ToUtf8()) << layout->GetTextForm().ToUtf8();
    layout->SetComment(u"As saved");
    frame->GetProject()->Save();
    const int handles = OpenHandlesOnProject();

    // A description that does not read and one that is not there: the project comes back as it
    // was saved, the failure is raised for the user, and nothing else holds the project file.
    const CUnicodeString faulty = folder.File("faulty.txt");
    std::ofstream(faulty.ToUtf8()) << "This is no layout description.\n";
    for (const CUnicodeString& file : {faulty, folder.File("missing.txt")}) {
        SCOPED_TRACE(file.ToUtf8());
        try {
            frame->LoadTemplateFromFile(file, 1);
            ADD_FAILURE() << "loaded";
        } catch (const CUserException&) {
            ADD_FAILURE() << "a silent abort";
        } catch (const CException& e) {
            EXPECT_EQ(dynamic_cast<const CInternalException*>(&e), nullptr) << e.GetText().ToUtf8();
            EXPECT_NE(e.GetText().Find(u" "), -1) << e.GetText().ToUtf8();
        }
        ASSERT_NE(frame->GetProject(), nullptr);
        EXPECT_NE(frame->GetMainSplitter(), nullptr);
        EXPECT_EQ(Batch()->GetPageItemCount(), 3);
        EXPECT_EQ(frame->GetProject()->GetEngineProject()->GetTemplate()->GetComment(), CUnicodeString(u"As saved"));
        EXPECT_EQ(OpenHandlesOnProject(), handles);
    }

    OstraTest::TakeMessages();
    frame->LoadTemplateFromFile(description, 1);
    // The replace question was asked (and answered Yes by the test's message handler).
    const std::vector<CUnicodeString> messages = OstraTest::TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), CMessage("MSG_SH_REPLACE_BLOCKS").UnicodeStr());
    ASSERT_NE(frame->GetProject(), nullptr);
    EXPECT_EQ(Batch()->GetPageItemCount(), 3);
    EXPECT_EQ(frame->GetProject()->GetEngineProject()->GetTemplate()->GetComment(), CUnicodeString(u"From the description"));
    EXPECT_FALSE(frame->GetProject()->IsModified()) << "the loaded layout is saved";
    EXPECT_EQ(OpenHandlesOnProject(), handles);
}

TEST_F(ProjectSheetsTest, ExportingTheLayoutWritesItAsksBeforeReplacingAndRaisesTheVersion)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject(3));
    CObjectTreePres* tree = frame->GetProject()->GetObjectTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->BuildAndCheck());
    MorvathStudio::ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
    const int version = layout->GetVersion();
    GetShellSettings().ShouldAutoIncrementVersion = true;
    const CUnicodeString exported = folder.File("out.bxr");

    OstraTest::TakeMessages();
    ASSERT_TRUE(frame->ExportObjectTree(exported, 0));
    EXPECT_TRUE(std::filesystem::exists(exported.ToUtf8()));
    EXPECT_TRUE(OstraTest::TakeMessages().empty()) << "nothing to replace, nothing asked";
    EXPECT_EQ(layout->GetVersion(), version + 1);
    EXPECT_TRUE(frame->GetProject()->IsModified());

    // Written again over the file (built again, as the raised version changed the layout): the
    // user is asked first (the test's handler answers Yes).
    ASSERT_TRUE(tree->BuildAndCheck());
    ASSERT_TRUE(frame->ExportObjectTree(exported, 0));
    const std::vector<CUnicodeString> messages = OstraTest::TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().Find(exported), -1) << messages.front().ToUtf8();
    EXPECT_EQ(layout->GetVersion(), version + 2);

    // The text form is offered only where the settings allow it: otherwise nothing is written.
    const CUnicodeString text = folder.File("out.txt");
    EXPECT_FALSE(frame->ExportObjectTree(text, 1));
    EXPECT_FALSE(std::filesystem::exists(text.ToUtf8()));
    GetShellSettings().ShouldAutoIncrementVersion = false;
}

} // namespace
