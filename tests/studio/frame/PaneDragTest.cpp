// Dragging a tab of the left pane with the real mouse (xdotool), and the arrangement coming back
// at the next start. The two tests run as two processes, in order, on one settings folder: a
// setting is read once per process, as at a real start.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Frame/CMainFrame.h"
#include "XdotoolSupport.h"
#include "Frame/CMainSplitter.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDocking.h"
#include "ostra/CTabbedMdiHeader.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CRegistry.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;

namespace {

// The left pane after the drag: the layout view and the batch side by side above the properties.
const char* const DraggedLayout = "1*2/3*2*1/2*0*1*0*0*0*2*";

class PaneDragTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* bin = std::getenv("PRAXEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ASSERT_TRUE(LoadResourceModule(FileSystem::MergePath(CUnicodeString(bin), u"PraxelStudioRes.res")));
        SetRegistryRoot(u"Software\\Orvane\\PraxelStudio\\10.0");
    }
    void start()
    {
        ResetSettingsRegistry();
        settings.Load();
        SetShellSettings(&settings);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create());
        frame->MoveWindow(CRect(0, 0, 1200, 800));
        frame->ShowWindow(SW_SHOWNORMAL);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
        frame->CreateMainSplitter(PK_Layout);
        for (int i = 0; i < 10; i++) {
            OstraTest::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    void TearDown() override
    {
        if (GetMainFrame()) GetMainFrame()->DestroyWindow();
        OstraTest::ProcessEvents();
        SetShellSettings(nullptr);
    }
    CTreeTabView& tree() { return frame->GetMainSplitter()->GetTreeTabView(); }
    CTabbedMdiFrame* leafOf(CWindow* window) { return tree().FindFrameOfWindow(window); }

    CShellSettings settings;
    CMainFrame* frame = nullptr;
};

std::string str(int value) { return std::to_string(value); }

} // namespace

TEST_F(PaneDragTest, DraggingTheBatchTabOntoTheLayoutViewsEdgeSplitsIt)
{
    // A fresh installation.
    std::filesystem::remove_all(std::getenv("PRAXEL_SETTINGS_DIR"));
    start();
    CTabbedMdiFrame* batch = leafOf(&tree().GetBatchView());
    CTabbedMdiFrame* objects = leafOf(&tree().GetObjectsTreeView());
    ASSERT_NE(batch, objects);

    // From the batch tab to the right edge of the layout view's area.
    CPoint from = batch->GetHeader()->GetLayout().tabs[0].tabRect.CenterPoint();
    batch->GetHeader()->ClientToScreen(&from);
    CRect area = tree().GetObjectsTreeView().GetWindowRect();
    const CPoint to(area.right - 6, (area.top + area.bottom) / 2);
    CTabbedMdiHeader* strip = batch->GetHeader();
    CRect feedback;
    bool shot = false;
    ASSERT_TRUE(runXdotool({"mousemove", str(from.x), str(from.y), "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                               "mousemove", str(from.x + 20), str(from.y + 20), "sleep", "0.2", "mousemove",
                               str(to.x - 20), str(to.y), "sleep", "0.2", "mousemove", str(to.x), str(to.y), "sleep",
                               "0.5", "mouseup", "1", "sleep", "0.2"},
        [&] {
            if (!strip->IsDragging() || strip->GetDropFeedback().IsRectEmpty()) return;
            feedback = strip->GetDropFeedback();
            if (!shot && feedback.left > area.left) shot = !OstraTest::SaveScreenshot("panes-drag").empty();
        }));
    // While the tab was over the edge, the right half of the layout view's area was marked.
    EXPECT_GE(feedback.left, area.left + area.Width() / 3);
    EXPECT_LE(std::abs(feedback.right - area.right), 4);

    for (int i = 0; i < 5; i++) OstraTest::ProcessEvents();
    // The emptied batch strip went; the layout view's strip is split with the batch on the right.
    CTabbedMdiFrame* upper = tree().GetFirstPane();
    ASSERT_TRUE(upper->IsSplit());
    EXPECT_TRUE(upper->IsSplitSideBySide());
    EXPECT_EQ(upper->GetFirstPane()->GetChild(0), &tree().GetObjectsTreeView());
    EXPECT_EQ(upper->GetSecondPane()->GetChild(0), &tree().GetBatchView());
    OstraTest::SaveScreenshot("panes-dragged");

    // The project closes and the studio exits: the arrangement reaches the registry.
    frame->DestroyMainSplitter();
    EXPECT_EQ(settings.TreeTabs.ToString().ToUtf8(), DraggedLayout);
    settings.Save();
}

TEST_F(PaneDragTest, StoredArrangementComesBackAtTheNextStart)
{
    start();
    EXPECT_EQ(settings.TreeTabs.ToString().ToUtf8(), DraggedLayout);
    CTabbedMdiFrame* upper = tree().GetFirstPane();
    ASSERT_TRUE(upper->IsSplit());
    EXPECT_TRUE(upper->IsSplitSideBySide());
    EXPECT_EQ(upper->GetFirstPane()->GetChild(0), &tree().GetObjectsTreeView());
    EXPECT_EQ(upper->GetSecondPane()->GetChild(0), &tree().GetBatchView());
    EXPECT_EQ(tree().GetSecondPane()->GetChild(0), &tree().GetPropertiesPane());
}

TEST(TabStripMouse, HoldingAScrollAreaRepeats)
{
    struct CHost : CFrameWindow, CDocking {};
    CHost host;
    ASSERT_TRUE(host.CreateFrame(u"Tabs", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 200)));
    CTabbedMdiFrame frame;
    ASSERT_TRUE(frame.CreateFrame({}, WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 200), &host));
    host.SetWorkAreaWindow(&frame);
    std::vector<std::unique_ptr<CWindow>> pages;
    // Enough pages that the strip cannot reach its end however late a loaded machine delivers
    // the timer's steps: the last check needs room for one step more.
    for (int i = 1; i <= 60; i++) {
        pages.push_back(std::make_unique<CWindow>());
        ASSERT_TRUE(pages.back()->Create(CUnicodeString(u"Page ") + CUnicodeString::FromInt(i), WS_CHILD, CRect(), &frame, 0));
        frame.AddChild(pages.back().get());
    }
    host.ShowWindow(SW_SHOW);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&host));
    for (int i = 0; i < 10; i++) {
        OstraTest::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    CTabbedMdiHeader* strip = frame.GetHeader();
    ASSERT_TRUE(strip->GetLayout().IsEnabled(CTabStripLayout::HitScrollRight, true));
    CPoint over = strip->GetLayout().GetItemRect(CTabStripLayout::HitScrollRight).CenterPoint();
    strip->ClientToScreen(&over);
    const auto first = [&] { return strip->GetLayout().GetFirstVisible(); };
    int soonest = -1;
    // Held over the area: nothing at once, then a step after half a second and more every 125 ms.
    ASSERT_TRUE(runXdotool({"mousemove", str(over.x), str(over.y), "sleep", "0.2", "mousedown", "1", "sleep", "0.3"},
        [&] { if (soonest < 0) soonest = first(); }));
    EXPECT_EQ(soonest, 0);
    EXPECT_EQ(first(), 0);
    ASSERT_TRUE(runXdotool({"sleep", "0.7"}, [] {}));
    EXPECT_GE(first(), 2);
    // Off the area the timer keeps running but does not scroll.
    ASSERT_TRUE(runXdotool({"mousemove", str(over.x), str(over.y + 80), "sleep", "0.2"}, [] {}));
    const int held = first();
    ASSERT_TRUE(runXdotool({"sleep", "0.5"}, [] {}));
    EXPECT_EQ(first(), held);
    // Released over it: one step more.
    ASSERT_TRUE(runXdotool({"mousemove", str(over.x), str(over.y), "sleep", "0.05", "mouseup", "1"}, [] {}));
    EXPECT_GT(first(), held);
    EXPECT_EQ(strip->GetPressedItem(), -1);
    pages.clear();
}
