// The main frame over a copy of the sample project as a new user meets it: the View menu's pane
// commands, the layout's sheet, the title, commands that cannot act, the properties pane
// following the batch row clicked, the hypothesis view following the page shown, the engine's
// idle work, and a project opened before the event loop runs.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "CommandIds.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Dialogs/Program/CProcessDialog.h"
#include "Frame/CImageTabView.h"
#include "Layout/CImageObjectsLayout.h"
#include "Layout/CPagePresentation.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CBatchProcess.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CObjectTreePres.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CMenu.h"
#include "ostra/CWinApp.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace Ostra;

namespace {

constexpr UINT ID_SHOW_PRERECOGNITION_AREAS = 40910;

bool isInside(CWindow* window, CWindow* pane)
{
    for (; window != nullptr; window = window->GetParent())
        if (window == pane) return true;
    return false;
}

// Every hypothesis of the best path with a page, at any depth: the pages it lies on.
void bestPathPages(MorvathStudio::IHypothesisSet* set, std::set<int>& pages, int depth = 0)
{
    for (int i = 0; set && depth < 40 && i < set->GetCount(); i++) {
        MorvathStudio::IHypothesis* h = set->GetHypothesis(i);
        if (!h || !h->IsFromBestPath()) continue;
        if (!h->IsNullHypothesis() && h->GetFirstPage() > 0)
            for (int page = h->GetFirstPage(); page <= h->GetLastPage(); page++) pages.insert(page);
        bestPathPages(h->GetSubHypotheses(), pages, depth + 1);
        bestPathPages(h->GetNextSet(), pages, depth + 1);
    }
}

class ShellCommandsTest : public ProjectFrameFixture {
protected:
    // A copy of the sample project, so that saving leaves the build's sample alone.
    CUnicodeString CopySample()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        return CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string());
    }
    void OpenSampleCopy()
    {
        frame->OpenProject(CopySample(), false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        OstraTest::ProcessEvents();
    }
    bool Enabled(UINT id)
    {
        OstraTest::ProcessEvents();
        return frame->GetMenu()->IsItemEnabled(id);
    }
    StudioProjects::CScratchFolder folder;
};

TEST_F(ShellCommandsTest, TheViewMenuBringsEachPaneOfTheProjectUp)
{
    const UINT panes[] = {ID_VIEW_BATCH, ID_VIEW_TEMPLATE, ID_VIEW_IMAGE, ID_VIEW_HYPOTHESES, ID_VIEW_PROPERTIES};
    for (UINT id : panes) EXPECT_FALSE(Enabled(id)) << id << " without a project";
    OpenSampleCopy();
    const struct {
        UINT id;
        CWindow* pane;
    } cases[] = {
        {ID_VIEW_IMAGE, frame->GetImageView()},
        {ID_VIEW_BATCH, frame->GetBatchView()},
        {ID_VIEW_TEMPLATE, frame->GetObjectsTreeView()},
        {ID_VIEW_PROPERTIES, frame->GetPropertiesView()->GetParent()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Enabled(c.id)) << c.id;
        OstraTest::ChooseMenuCommand(frame, c.id);
        OstraTest::ProcessEvents();
        EXPECT_TRUE(isInside(CWindow::GetFocus(), c.pane)) << c.id;
    }
    // The hypothesis view only once a page has a result to show.
    EXPECT_FALSE(Enabled(ID_VIEW_HYPOTHESES));
    OstraTest::ChooseMenuCommand(frame, ID_MATCH_LAYOUT);
    OstraTest::ProcessEvents();
    ASSERT_TRUE(Enabled(ID_VIEW_HYPOTHESES));
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_HYPOTHESES);
    EXPECT_TRUE(isInside(CWindow::GetFocus(), frame->GetHypothesisView()));
    // A layout project has no classification log.
    EXPECT_FALSE(Enabled(ID_VIEW_CLASSIFICATION_LOG));
}

TEST_F(ShellCommandsTest, TheLayoutsSheetOpensAndTheTitleNamesTheProject)
{
    const CUnicodeString studio = CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr();
    OpenSampleCopy();
    EXPECT_EQ(frame->GetWindowText(), u"Invoices - " + studio);

    ASSERT_TRUE(Enabled(ID_LAYOUT_PROPERTIES));
    OstraTest::TakeMessages();
    OstraTest::ChooseMenuCommand(frame, ID_LAYOUT_PROPERTIES);
    EXPECT_TRUE(OstraTest::TakeMessages().empty()) << "no \"not available yet\"";
    CTemplateObjectPres* root = frame->GetProject()->GetObjectTree()->GetRootPresentation();
    EXPECT_NE(frame->FindPropertySheet(root), nullptr);
    frame->CloseAllPropertySheets();

    // A change shows as the asterisk after the name.
    frame->GetProject()->GetEngineProject()->GetTemplate()->SetComment(u"changed");
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetWindowText(), u"Invoices* - " + studio);
}

TEST_F(ShellCommandsTest, CommandsThatCannotActAreOff)
{
    OpenSampleCopy();
    // Loading a description stays on with a project open, whatever its setting (which the
    // command itself asks); exporting classes is for classifier projects only.
    EXPECT_TRUE(Enabled(ID_LOAD_FROM_TEXT));
    EXPECT_FALSE(Enabled(ID_EXPORT_CLASSES));
}

// Runs `inDialog` once the file dialog of the command is up, then cancels it.
void inFileDialog(std::function<void()> inDialog, int attempts = 300)
{
    OstraTest::RunSoon([inDialog, attempts] {
        if (OstraTest::GetFileDialogFolder().IsEmpty() && attempts > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            inFileDialog(inDialog, attempts - 1);
            return;
        }
        inDialog();
        OstraTest::CancelFileDialog();
    });
}

TEST_F(ShellCommandsTest, FileDialogsStartInTheProjectsFolderAndExportOffersTheLayoutsName)
{
    OpenSampleCopy();
    const std::string projectFolder = (folder.Path() / "Invoices").string();
    CUnicodeString shownFolder;
    inFileDialog([&] { shownFolder = OstraTest::GetFileDialogFolder(); });
    OstraTest::ChooseMenuCommand(frame, ID_ADD_IMAGES);
    EXPECT_EQ(std::filesystem::path(shownFolder.ToUtf8() + "/").lexically_normal(), std::filesystem::path(projectFolder + "/").lexically_normal());

    CUnicodeString offered;
    inFileDialog([&] { offered = OstraTest::GetFileDialogFileName(); });
    OstraTest::ChooseMenuCommand(frame, ID_EXPORT);
    auto* layout = dynamic_cast<MorvathStudio::ITemplateObject*>(frame->GetProject()->GetEngineProject()->GetTemplate());
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(offered.IsEmpty());
    EXPECT_EQ(offered.Find(layout->GetName()), 0) << offered.ToUtf8();
    OstraTest::TakeMessages();
}

TEST_F(ShellCommandsTest, ABatchRowClickedShowsThatPageInThePropertiesPane)
{
    OpenSampleCopy();
    // The layout's rows while the objects tree has the focus.
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_TEMPLATE);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    EXPECT_NE(dynamic_cast<CTemplateObjectPres*>(project->GetCurrentPresentation()), nullptr);

    OstraTest::ChooseMenuCommand(frame, ID_VIEW_BATCH);
    CBatchView* list = frame->GetBatchView();
    CRect row;
    list->GetItemRect(2, &row, LVIR_BOUNDS);
    ASSERT_TRUE(OstraTest::SendMouse(list, WM_LBUTTONDOWN, CPoint(row.left + 40, row.CenterPoint().y), MK_LBUTTON));
    OstraTest::SendMouse(list, WM_LBUTTONUP, CPoint(row.left + 40, row.CenterPoint().y));
    OstraTest::ProcessEvents();
    CPageItem* clicked = list->GetFocusedPageRow();
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(project->GetCurrentPresentation(), clicked);
    CPropertyRowList expected;
    clicked->FillPropertyList(expected);
    EXPECT_EQ(frame->GetPropertiesView()->GetShownRows().Size(), expected.Size());
}

TEST_F(ShellCommandsTest, AfterMatchingEveryShownPageShowsItsOwnHypotheses)
{
    OpenSampleCopy();
    OstraTest::ChooseMenuCommand(frame, ID_MATCH_LAYOUT);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    CHypothesisView* hypotheses = frame->GetHypothesisView();
    ASSERT_TRUE(hypotheses->HasMatchingResult());
    const int first = view->GetCurrentPage()->GetPageNumber();

    // The tip over a node reads its qualities as a person would, and goes before a sheet comes up.
    CHypothesesWnd& graph = hypotheses->GetHypothesesWnd();
    CPoint over(-1, -1);
    const CRect client = graph.GetClientRect();
    for (int y = 0; y < client.bottom && over.x < 0; y += 4)
        for (int x = 0; x < client.right && over.x < 0; x += 4)
            if (graph.NodeAtClientPoint(CPoint(x, y))) over = CPoint(x, y);
    ASSERT_GE(over.x, 0) << "no node in view";
    OstraTest::SendMouse(&graph, WM_MOUSEMOVE, over);
    const std::string tip = graph.GetToolTipText().ToUtf8();
    EXPECT_FALSE(tip.empty());
    EXPECT_FALSE(std::regex_search(tip, std::regex("[0-9]\\.[0-9]{4}"))) << tip;
    graph.SendMessage(WM_COMMAND, ID_HYPOTHESES_ELEMENT_PROPERTIES, 0);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(graph.GetToolTipText().IsEmpty());
    frame->CloseAllPropertySheets();

    // A hypothesis of the first page is current, as after a click in the graph.
    std::set<int> pages;
    bestPathPages(hypotheses->GetMatchingResult(), pages);
    ASSERT_EQ(pages, std::set<int>{first});
    MorvathStudio::IHypothesisSet* firstResult = hypotheses->GetMatchingResult();
    MorvathStudio::IHypothesis* chosen = firstResult->GetHypothesis(0);
    CPtr<CHypothesisPresentation> presentation(new CHypothesisPresentation(chosen, chosen->GetElement()));
    frame->GetProject()->SetCurrentPresentation(presentation, true);

    for (int number : {4, 2, 6}) {
        SCOPED_TRACE("page " + std::to_string(number));
        view->GoToPage(number);
        OstraTest::ProcessEvents();
        ASSERT_EQ(view->GetCurrentPage()->GetPageNumber(), number);
        ASSERT_TRUE(hypotheses->HasMatchingResult());
        pages.clear();
        bestPathPages(hypotheses->GetMatchingResult(), pages);
        EXPECT_EQ(pages, std::set<int>{number});
        // The properties pane no longer shows the first page's hypothesis.
        EXPECT_NE(frame->GetProject()->GetCurrentPresentation(), presentation.Ptr());
        if (number == 4) {
            for (int i = 0; i < 20 && view->DoIdleStep(); i++) {}
            view->Invalidate();
            view->UpdateWindow();
            EXPECT_FALSE(OstraTest::SaveScreenshot("hypotheses-page-4").empty());
        }
    }
}

TEST_F(ShellCommandsTest, ThePrerecognitionAreaSwitchShowsAndHidesTheAreaOnThePages)
{
    settings.ShouldShowPrerecognitionArea = false;
    OpenSampleCopy();
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view->GetCurrentPage(), nullptr);
    // The area of the shown page's image-objects layer, or null.
    const auto area = [&]() -> CBoxPresentation* {
        CLayoutPresentation* objects = view->GetCurrentPage()->GetLayer(CPageLayers::LS_ImageObjects);
        for (int i = 0; objects && i < objects->GetCount(); i++)
            if (objects->GetAt(i)->GetKind() == BK_PrerecognitionArea) return objects->GetAt(i);
        return nullptr;
    };
    for (bool on : {true, false}) {
        ASSERT_TRUE(Enabled(ID_SHOW_PRERECOGNITION_AREAS));
        OstraTest::ChooseMenuCommand(frame, ID_SHOW_PRERECOGNITION_AREAS);
        OstraTest::ProcessEvents();
        EXPECT_EQ(settings.ShouldShowPrerecognitionArea, on);
        EXPECT_EQ(frame->GetMenu()->IsItemChecked(ID_SHOW_PRERECOGNITION_AREAS), on);
        ASSERT_NE(area(), nullptr);
        EXPECT_EQ(area()->IsVisible(), on);
        EXPECT_FALSE(area()->CanBeHidden());
    }
}

TEST_F(ShellCommandsTest, TheEngineDoesItsIdleWorkWhileTheStudioIdles)
{
    // Pages whose image size was never recorded, as a project copied from elsewhere may hold.
    const CUnicodeString path = CopySample();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.ToUtf8().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE pages SET width = 0, height = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    frame->OpenProject(path, false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    MorvathStudio::IBatch* batch = frame->GetProject()->GetBatch()->GetEngineBatch();
    for (int i = 0; i < 50 && batch->HasIdleWork(); i++) OstraTest::ProcessEvents();
    EXPECT_FALSE(batch->HasIdleWork());
    EXPECT_GT(batch->GetPageImageRect(1).Width(), 0);
}

// Presses Close of the running operation's dialog once it waits for it, from a timer of the
// toolkit: a loop that never dispatches never gets there.
class CCloseWhenWaiting : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Start(CWindow* parent)
    {
        if (!Create({}, WS_CHILD, CRect(0, 0, 1, 1), parent, 78)) return false;
        SetTimer(1, 100);
        return true;
    }
    void OnTimer(UINT_PTR)
    {
        CBatchProcess* process = CBatchProcess::GetActive();
        auto* dialog = process ? dynamic_cast<CProcessDialog*>(process->GetDisplay()) : nullptr;
        if (dialog == nullptr || !dialog->IsWaitingForClose()) return;
        KillTimer(1);
        Closed = true;
        OstraTest::ClickButton(dialog, IDCANCEL);
    }
    bool Closed = false;
};

BEGIN_MESSAGE_MAP(CCloseWhenWaiting, CWindow)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ShellCommandsTest, AProjectOpenedBeforeTheEventLoopWaitsForCloseInALoopOfItsOwn)
{
    // The page images are gone with their folder: the open reports it in its progress dialog,
    // which then waits for Close, all before the program's event loop runs (a project named on
    // the command line).
    const CUnicodeString path = CopySample();
    std::filesystem::remove_all(folder.Path() / "Invoices" / "Invoices_Images");
    CBatchProcessWindows windows;
    SetBatchProcessWindows(&windows);
    SetMainWindow(frame);
    CCloseWhenWaiting closer;
    ASSERT_TRUE(closer.Start(frame));

    // A wait that does not wait would spin here for ever: after a while the test says so and
    // ends the wait through the application's queue, which even a spinning loop empties.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::atomic<bool> spun = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(20), [&] { return finished; })) return;
        spun = true;
        OstraTest::RunSoon([] {
            if (CBatchProcess* process = CBatchProcess::GetActive())
                if (auto* dialog = dynamic_cast<CProcessDialog*>(process->GetDisplay())) OstraTest::ClickButton(dialog, IDCANCEL);
        });
    });
    OstraTest::RunWithoutEventLoop([&] {
        try {
            frame->OpenProject(path, false, true);
        } catch (const CException& e) {
            Warning(e);
        }
    });
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    SetMainWindow(nullptr);
    SetBatchProcessWindows(nullptr);
    EXPECT_FALSE(spun) << "the progress dialog spun instead of waiting";
    EXPECT_TRUE(closer.Closed) << "the open should have waited for Close";
    closer.DestroyWindow();
    OstraTest::TakeMessages();
}

} // namespace
