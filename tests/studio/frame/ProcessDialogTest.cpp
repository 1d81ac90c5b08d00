#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "Dialogs/Program/CProcessDialog.h"
#include "../TestProgressListener.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatchProcess.h"
#include "Project/EngineAccess.h"
#include "Shared/DelayLoad.h"
#include "../StudioProjectSupport.h"
#include "../StudioTestSupport.h"
#include "StudioResources.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CWinApp.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CUnicodeString;
using Clock = std::chrono::steady_clock;

namespace {

// Presses a button of a dialog from the message loop, as a user would while the operation runs:
// at the first tick (every `delay` ms) at which `Ready` holds. A loaded machine may take longer
// than any fixed delay to make the progress the test needs before the press.
class CDelayedClick : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CWindow* Dialog = nullptr;
    Clock::time_point Clicked{};
    std::function<bool()> Ready = [] { return true; };
    bool Start(CWindow* parent, UINT delay)
    {
        if (!Create({}, WS_CHILD, CRect(0, 0, 1, 1), parent, 77)) return false;
        m_started = Clock::now();
        SetTimer(1, delay);
        return true;
    }
    void OnTimer(UINT_PTR)
    {
        // Pressed all the same after a generous bound: the test then fails on what is missing.
        if (!Ready() && Clock::now() - m_started < std::chrono::seconds(60)) return;
        KillTimer(1);
        Clicked = Clock::now();
        OstraTest::ClickButton(Dialog, IDCANCEL);
    }

private:
    Clock::time_point m_started{};
};

BEGIN_MESSAGE_MAP(CDelayedClick, CWindow)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class ProcessDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadStudioResources();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(u"Praxel Studio", WS_OVERLAPPEDWINDOW, CRect(40, 40, 900, 640)));
        m_frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&m_frame));
        SetMainWindow(&m_frame);
        SetBatchProcessWindows(&m_windows);
        OstraTest::ProcessEvents();
    }
    void TearDown() override
    {
        SetBatchProcessWindows(nullptr);
        SetMainWindow(nullptr);
        m_frame.DestroyWindow();
    }
    static CProcessDialog* dialogOf(CBatchProcess& process)
    {
        return dynamic_cast<CProcessDialog*>(process.GetDisplay());
    }

    CFrameWindow m_frame;
    CBatchProcessWindows m_windows;
    CTestProgressListener m_engine;
};

} // namespace

TEST_F(ProcessDialogTest, CancelStopsTheEngineLoopWithinASecondAndTheDialogWaitsForClose)
{
    Clock::time_point clicked{};
    Clock::time_point stopped{};
    bool sawClose = false;
    CUnicodeString endText;
    {
        CBatchProcess process(u"Matching pages", TBatchProcessKind::Pages, u"Matching the layout", true);
        CProcessDialog* dialog = dialogOf(process);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsTwoLevel());
        EXPECT_FALSE(m_frame.IsWindowEnabled()); // the frame takes no input meanwhile
        const int compactHeight = dialog->GetWindowRect().Height();

        // The engine's own loop: progress reports, a page message, and a continue query each turn.
        const Clock::time_point start = Clock::now();
        bool screenshot = false;
        for (int turn = 0;; turn++) {
            if (turn == 5) {
                TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>> none;
                m_engine.ReportPagesMessage(none, u"Page 3: the barcode could not be read");
            }
            // The operation's own loop over groups of pages feeds the first line.
            if (turn % 50 == 0) process.SetItemProgress(turn / 50 % 8, 8, true, u"Pages 1-3");
            if (!m_engine.SetProgress(turn % 50, 50) || !m_engine.SetPercent(turn % 101)) break;
            if (!m_engine.Continue()) break;
            // The log shows after the flush timer's first tick (3 s).
            if (!screenshot && dialog->GetDlgItem(1103)->GetWindowText().Length() > 0) {
                screenshot = true;
                EXPECT_GT(dialog->GetWindowRect().Height(), compactHeight);
                EXPECT_FALSE(OstraTest::SaveScreenshot("progress-dialog").empty());
                OstraTest::RunSoon([&] {
                    clicked = Clock::now();
                    OstraTest::ClickButton(dialog, IDCANCEL);
                });
            }
            ASSERT_LT(Clock::now() - start, std::chrono::seconds(20)) << "the log never showed or Cancel never acted";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        stopped = Clock::now();
        EXPECT_TRUE(dialog->IsCancelRequested());
        // At the end the dialog waits for Close; pressing it ends the scope.
        OstraTest::RunSoon([&] {
            sawClose = dialog->IsWaitingForClose() && dialog->GetDlgItem(IDCANCEL)->GetWindowText() == u"Close";
            endText = dialog->GetDlgItemText(1101);
            OstraTest::ClickButton(dialog, IDCANCEL);
        });
    }
    EXPECT_NE(clicked, Clock::time_point{});
    EXPECT_LT(stopped - clicked, std::chrono::seconds(1));
    EXPECT_TRUE(sawClose);
    EXPECT_EQ(endText, TObj::CMessage("MSG_SH_OPERATION_CANCELED").UnicodeStr());
    EXPECT_EQ(CBatchProcess::GetActive(), nullptr);
    EXPECT_TRUE(m_frame.IsWindowEnabled());
}

TEST_F(ProcessDialogTest, AQuietOperationClosesItsDialogByItself)
{
    HWND window = nullptr;
    {
        CBatchProcess process(u"Saving", TBatchProcessKind::Plain);
        CProcessDialog* dialog = dialogOf(process);
        ASSERT_NE(dialog, nullptr);
        window = dialog->GetSafeHwnd();
        EXPECT_FALSE(dialog->IsTwoLevel());
        EXPECT_FALSE(dialog->GetDlgItem(1104)->IsWindowVisible());
        for (int i = 0; i <= 10; i++) ASSERT_TRUE(m_engine.SetProgress(i, 10));
    }
    EXPECT_FALSE(CWindow::IsWindow(window));
    EXPECT_TRUE(m_frame.IsWindowEnabled());
}

TEST_F(ProcessDialogTest, AQuestionDuringTheOperationIsLoggedAnsweredNoAndKeepsTheDialogOpen)
{
    int answer = 0;
    CUnicodeString log, endText;
    {
        CBatchProcess process(u"Adding images", TBatchProcessKind::Files);
        CProcessDialog* dialog = dialogOf(process);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsTwoLevel()); // files always show both lines
        process.SetItemProgress(1, 2, true, u"scan.tif");
        answer = TObj::ShowMessage(u"Replace the existing\r\nimage?", MB_YESNO | MB_ICONQUESTION);
        OstraTest::RunSoon([&] {
            log = dialog->GetDlgItemText(1103);
            endText = dialog->GetDlgItemText(1101);
            OstraTest::ClickButton(dialog, IDCANCEL);
        });
    }
    EXPECT_EQ(answer, IDNO);
    EXPECT_NE(log.Find(u"Replace the existing  image?"), -1);
    EXPECT_EQ(endText, TObj::CMessage("MSG_SH_COMPLETE").UnicodeStr());
    EXPECT_TRUE(OstraTest::TakeMessages().empty()); // no box was shown
}

// An operation that logged an error (a damaged file not added) does not end under "Complete.".
TEST_F(ProcessDialogTest, AnOperationThatLoggedAnErrorDoesNotSayItIsComplete)
{
    CUnicodeString endText;
    {
        CBatchProcess process(u"Adding images", TBatchProcessKind::Files);
        CProcessDialog* dialog = dialogOf(process);
        ASSERT_NE(dialog, nullptr);
        process.SetItemProgress(1, 1, true, u"damaged.tif");
        process.AddLogLine(u"Error: the file damaged.tif cannot be read.", true);
        OstraTest::RunSoon([&] {
            endText = dialog->GetDlgItemText(1101);
            OstraTest::ClickButton(dialog, IDCANCEL);
        });
    }
    EXPECT_EQ(endText, TObj::CMessage("MSG_SH_COMPLETE_WITH_ERRORS").UnicodeStr());
}

TEST_F(ProcessDialogTest, CancelStopsTheEngineAddingImagesWithinASecond)
{
    StudioProjects::RegisterEngineModules();

    CScratchFolder folder;
    auto project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
    project->Create(CUnicodeString(folder / "cancel.zqm"), MorvathStudio::PT_Layout);
    const CUnicodeString image(folder / "page.png");
    {
        auto services = CreateEngineObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
        Image::CBitmap bits(40, 30, 1);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(
            services->CreateImage(bits, 300, 300));
    }
    // Far more images than the engine adds before the click.
    TObj::CArray<CUnicodeString> paths;
    for (int i = 0; i < 20000; i++) paths.Add(image);
    MorvathStudio::IBatch* batch = project->GetBatch();
    batch->SetProgressCallback(&m_engine);

    MorvathStudio::CPageItems added;
    CDelayedClick click;
    Clock::time_point stopped{};
    {
        CBatchProcess process(u"Adding images", TBatchProcessKind::Files);
        click.Dialog = dialogOf(process);
        ASSERT_NE(click.Dialog, nullptr);
        // Cancel once the engine has added some of the images (it adds them on this thread, whose
        // message loop it runs while it asks whether to go on).
        click.Ready = [&] { return added.Size() > 0; };
        ASSERT_TRUE(click.Start(&m_frame, 100));
        batch->AddFiles(paths, added, nullptr, nullptr);
        stopped = Clock::now();
        OstraTest::RunSoon([&] { OstraTest::ClickButton(click.Dialog, IDCANCEL); });
    }
    batch->SetProgressCallback(nullptr);
    project->Close(0);
    ASSERT_NE(click.Clicked, Clock::time_point{});
    EXPECT_LT(stopped - click.Clicked, std::chrono::seconds(1));
    EXPECT_GT(added.Size(), 0);
    EXPECT_LT(added.Size(), paths.Size());
}
