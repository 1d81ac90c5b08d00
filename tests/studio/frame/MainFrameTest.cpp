#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "PageMouseSupport.h"
#include "XdotoolSupport.h"
#include "../StudioTestSupport.h"
#include "MainFrameFixture.h"
#include "Dialogs/Editors/CFuzzyEditor.h"
#include "Frame/CFileListMenu.h"
#include "Frame/CMainFrame.h"
#include "Shared/CShellSettings.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CMenu.h"
#include "ostra/CReBarCtrl.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/BarTestSupport.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"

using namespace Ostra;
using namespace TObj;

namespace {

// A pane that takes the tool commands and counts what reaches it.
class CTestPane : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    int Commands = 0;
    int Updates = 0;
    void OnTool() { Commands++; }
    void OnUpdateTool(CCmdUI* ui)
    {
        Updates++;
        ui->Enable(true);
    }
};

BEGIN_MESSAGE_MAP(CTestPane, CWindow)
    ON_COMMAND(40203, &CTestPane::OnTool)
    ON_UPDATE_COMMAND_UI(40203, &CTestPane::OnUpdateTool)
    ON_COMMAND(40165, &CTestPane::OnTool)
END_MESSAGE_MAP()

const UINT PaneCommands[] = {40203, 40165, 0};

// A pane of the image view's kind: it takes the zoom presets.
class CZoomPane : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    UINT Last = 0;
    void OnZoom(UINT id) { Last = id; }
    // No page to zoom.
    void OnUpdateScale(CCmdUI* ui) { ui->Enable(false); }
};

BEGIN_MESSAGE_MAP(CZoomPane, CWindow)
    ON_COMMAND_RANGE(40452, 40461, &CZoomPane::OnZoom)
    ON_UPDATE_COMMAND_UI(40406, &CZoomPane::OnUpdateScale)
END_MESSAGE_MAP()

// The bands from left to right and top to bottom: their numbers, "|" before a band that starts
// a row, hidden bands in brackets.
std::string bandLayout(CReBarCtrl& rebar)
{
    std::string text;
    for (int i = 0; i < rebar.GetBandCount(); i++) {
        CReBarBandInfo info;
        rebar.GetBandInfo(i, info);
        const std::string band = std::to_string(info.Id);
        if (!rebar.IsBandVisible(i)) text += "(" + band + ")";
        else text += (i > 0 && (info.Style & RBBS_BREAK) ? "|" : "") + band;
    }
    return text;
}

class MainFrameTest : public MainFrameFixture {
protected:
    CTestPane* addPane()
    {
        auto* pane = new CTestPane;
        pane->Create({}, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 0);
        return pane;
    }
    bool route(UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
};

TEST_F(MainFrameTest, CommandsReachTheFirstLiveEnabledReceiver)
{
    CTestPane* first = addPane();
    CTestPane* second = addPane();
    frame->RegisterCommandReceiver(first, PaneCommands);
    frame->RegisterCommandReceiver(second, PaneCommands);

    EXPECT_TRUE(route(40203));
    EXPECT_EQ(first->Commands, 1);
    EXPECT_EQ(second->Commands, 0);

    first->EnableWindow(false);
    EXPECT_TRUE(route(40203));
    EXPECT_EQ(second->Commands, 1);

    // Update-UI questions travel the same road.
    CCmdUI ui(40203);
    EXPECT_TRUE(ui.DoUpdate(frame, true));
    EXPECT_EQ(second->Updates, 1);

    // A command the frame handles itself never reaches a pane.
    EXPECT_TRUE(route(40165));
    EXPECT_EQ(first->Commands + second->Commands, 2);

    second->DestroyWindow(); // gone but still registered: skipped
    EXPECT_FALSE(route(40203));
    first->EnableWindow(true);
    EXPECT_TRUE(route(40203));
    EXPECT_EQ(first->Commands, 2);

    frame->UnregisterCommandReceiver(first);
    EXPECT_EQ(frame->FindCommandReceiver(40203), nullptr);
    EXPECT_FALSE(route(40203));
    frame->UnregisterCommandReceiver(second);
}

TEST_F(MainFrameTest, RegistrationScopeAndBadArguments)
{
    CTestPane* pane = addPane();
    {
        CCommandReceiverRegistration registration(pane, PaneCommands);
        EXPECT_EQ(frame->FindCommandReceiver(40203), pane);
    }
    EXPECT_EQ(frame->FindCommandReceiver(40203), nullptr);
    EXPECT_THROW(frame->RegisterCommandReceiver(nullptr, PaneCommands), CInternalException);
    EXPECT_THROW(frame->RegisterCommandReceiver(pane, nullptr), CInternalException);
}

TEST_F(MainFrameTest, TitleAndStatusPanes)
{
    EXPECT_EQ(frame->GetWindowText().ToUtf8(), "Praxel Studio");
    EXPECT_EQ(CMainFrame::FormatTitle(true, u"Invoices", true, u"Praxel Studio").ToUtf8(), "Invoices* - Praxel Studio");
    EXPECT_EQ(CMainFrame::FormatTitle(true, u"Invoices", false, u"Praxel Studio").ToUtf8(), "Invoices - Praxel Studio");
    EXPECT_EQ(CMainFrame::FormatTitle(false, u"Invoices", true, u"Praxel Studio").ToUtf8(), "Praxel Studio");

    settings.UserUnitsType = UUT_Millimeter;
    OstraTest::ProcessEvents();
    CStatusBar& bar = frame->GetStatusBarControl();
    ASSERT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(92)), CMessage("MSG_SH_MM").UnicodeStr());
    EXPECT_TRUE(bar.GetPaneText(bar.CommandToIndex(90)).IsEmpty());
    EXPECT_TRUE(bar.GetPaneText(bar.CommandToIndex(91)).IsEmpty());
    EXPECT_THROW(GetUserUnitsName(5), CInternalException);

    // Commands that need a project are disabled without one; the status bar switch works.
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsItemEnabled(40231));
    EXPECT_TRUE(menu->IsItemEnabled(40165));
    EXPECT_TRUE(menu->IsItemChecked(40165));
    OstraTest::ChooseMenuCommand(frame, 40165);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_FALSE(menu->IsItemChecked(40165));
    OstraTest::ChooseMenuCommand(frame, 40165);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(bar.IsWindowVisible());
}

// Commands kept enabled whatever the state: the About box opens; those whose windows do not
// exist yet say so instead of doing nothing; those that need a project stay disabled.
TEST_F(MainFrameTest, AlwaysEnabledCommandsAnswer)
{
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    OstraTest::ProcessEvents();
    // Loading a layout description has no update rule: it does nothing until a project is open
    // and its setting allows it.
    for (UINT id : {40010u, 40491u, 40505u, 40108u, 40168u, 40256u}) EXPECT_TRUE(menu->IsItemEnabled(id)) << id;
    // Exporting classes cannot act without a project: it is off, not silent.
    for (UINT id : {40034u, 40109u, 40231u, 40113u, 40504u, 40538u, 40937u, 40186u, 40145u, 41275u})
        EXPECT_FALSE(menu->IsItemEnabled(id)) << id;

    OstraTest::TakeMessages();
    // The fuzzy-interval editor opens as a free-standing window, once.
    OstraTest::ChooseMenuCommand(frame, 40505);
    CFuzzyEditor* fuzzyEditor = GetFuzzyEditorTool();
    ASSERT_NE(fuzzyEditor, nullptr);
    OstraTest::ChooseMenuCommand(frame, 40505);
    EXPECT_EQ(GetFuzzyEditorTool(), fuzzyEditor);
    fuzzyEditor->DestroyWindow();
    EXPECT_EQ(GetFuzzyEditorTool(), nullptr);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // The About box runs modally over the frame and closes with OK.
    bool opened = false;
    OstraTest::RunSoon([&] {
        CWindow* focus = CWindow::GetFocus();
        opened = focus != nullptr && focus->GetDlgCtrlId() == IDOK;
        if (focus) OstraTest::ClickButton(focus->GetParent(), IDOK);
    });
    OstraTest::ChooseMenuCommand(frame, 40010);
    EXPECT_TRUE(opened);
}

TEST_F(MainFrameTest, ShortcutsOfTheFrameAndOfThePanes)
{
    EXPECT_EQ(frame->FindAccelName(40108).ToUtf8(), "Ctrl+O");
    // The panes' own tables answer where the frame's has none, so menus show them too.
    EXPECT_EQ(frame->FindAccelName(40130).ToUtf8(), "Delete");
    EXPECT_TRUE(frame->FindAccelName(40010).IsEmpty());
}

// A new bar shows its titles at once and builds the menus under them at the first idle time,
// pruned for the studio's state; keys reach the accelerators before that.
TEST_F(MainFrameTest, MenusAreBuiltAtTheFirstIdleTimeAndKeysWorkBefore)
{
    frame->RebuildMenus();
    EXPECT_FALSE(frame->AreMenusBuilt());
    // The frame's accelerators take Ctrl+T with no menu built.
    EXPECT_TRUE(OstraTest::PressKey(frame, 'T', true));
    EXPECT_FALSE(frame->AreMenusBuilt());
    OstraTest::ProcessEvents();
    EXPECT_TRUE(frame->AreMenusBuilt());
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->ContainsItem(40190));
    EXPECT_TRUE(menu->ContainsItem(40556));
    EXPECT_FALSE(menu->ContainsItem(40914)); // pruned in the layout state
    // Asked for before any idle time, the menus are built there and then.
    frame->RebuildMenus();
    EXPECT_TRUE(frame->GetMenu()->ContainsItem(40190));
    EXPECT_TRUE(frame->AreMenusBuilt());
}

TEST_F(MainFrameTest, MenusLoseTheItemsThatDoNotApply)
{
    // The popup of menu 101 that holds the marker, as loaded from the resource module and pruned
    // for one state of the studio.
    auto pruned = [](bool training, TProjectKind kind, UINT marker) {
        auto menu = std::make_unique<CMenu>();
        EXPECT_TRUE(menu->LoadMenu(101));
        for (int i = 0; i < menu->GetMenuItemCount(); i++) {
            CMenu* popup = menu->GetSubMenu(i);
            if (popup == nullptr || popup->GetMenuItemID(0) != static_cast<int>(marker)) continue;
            CMainFrame::PruneMenu(*popup, training, kind);
            std::set<int> ids;
            for (int k = 0; k < popup->GetMenuItemCount(); k++) ids.insert(popup->GetMenuItemID(k));
            return ids;
        }
        ADD_FAILURE() << "no popup begins with " << marker;
        return std::set<int>();
    };
    const std::set<int> layout = pruned(false, PK_Layout, 40190);
    EXPECT_FALSE(layout.count(40914));
    EXPECT_FALSE(layout.count(40920));
    EXPECT_TRUE(layout.count(40556)); // the layout rule ends the popup's rules
    EXPECT_TRUE(layout.count(40426));

    const std::set<int> classifier = pruned(false, PK_Classifier, 40190);
    EXPECT_TRUE(classifier.count(40920));
    EXPECT_FALSE(classifier.count(40556));
    EXPECT_FALSE(classifier.count(40435));
    EXPECT_TRUE(classifier.count(40919));

    const std::set<int> training = pruned(true, PK_Layout, 40190);
    EXPECT_TRUE(training.count(40914));
    EXPECT_FALSE(training.count(40919));
    EXPECT_FALSE(training.count(40556));

    const std::set<int> image = pruned(true, PK_Layout, 40191);
    EXPECT_FALSE(image.count(40191));
    EXPECT_FALSE(image.count(40390));
    EXPECT_TRUE(image.count(40914));

    EXPECT_FALSE(pruned(false, PK_Classifier, 40203).count(40265));
    EXPECT_FALSE(pruned(false, PK_Classifier, 40203).count(40205));
    EXPECT_TRUE(pruned(false, PK_Classifier, 40203).count(40404));
    EXPECT_TRUE(pruned(false, PK_Layout, 40203).count(40265));
    EXPECT_FALSE(pruned(true, PK_Layout, 40203).count(40265));

    EXPECT_FALSE(pruned(false, PK_Layout, 40236).count(40579));
    EXPECT_TRUE(pruned(false, PK_Layout, 40236).count(40239));
    EXPECT_FALSE(pruned(true, PK_Classifier, 40236).count(40239));

    // The frame's own menus are pruned before they first open, so no popup is measured with
    // items it then loses.
    CMenu* bar = frame->GetMenu();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->ContainsItem(40236));
    EXPECT_FALSE(bar->ContainsItem(40579));
}

// Creating the frame builds each shown toolbar's native buttons once, however many changes the
// bar takes on the way (resource, styles, pictures, tooltips, padding, combos). The bars of
// hidden bands are built when they first show, in time for the rebar to lay them out.
TEST_F(MainFrameTest, EachToolbarIsBuiltOnce)
{
    CMainFrameBars& bars = frame->GetBars();
    for (int band : {2, 3, 4, 7, 8}) EXPECT_EQ(bars.GetToolbar(band).GetRebuildCount(), 1) << band;
    for (int band : {5, 6}) EXPECT_EQ(bars.GetToolbar(band).GetRebuildCount(), 0) << band;
    // Later changes outside a batch rebuild a shown bar as before; a hidden one keeps them.
    bars.UpdateToolbarImages(false);
    EXPECT_EQ(bars.GetToolbar(4).GetRebuildCount(), 2);
    EXPECT_EQ(bars.GetToolbar(5).GetRebuildCount(), 0);
    CReBarCtrl& rebar = bars.GetReBar();
    ASSERT_TRUE(rebar.ShowBand(rebar.IDToIndex(5), true));
    CZemToolBar& shown = bars.GetToolbar(5);
    EXPECT_EQ(shown.GetRebuildCount(), 1);
    const CSize ideal = shown.GetIdealSize();
    EXPECT_GT(ideal.cx, 5 * shown.GetBitmapSize().cx);
    EXPECT_EQ(shown.GetClientRect().Size(), ideal);
    EXPECT_GE(rebar.GetBandRect(rebar.IDToIndex(5)).Width(), ideal.cx);
    EXPECT_GE(rebar.GetBandRect(rebar.IDToIndex(5)).Height(), ideal.cy);
}

// The menu bar is a view of the full menu: what one project kind removes comes back with the
// other, and back again.
TEST_F(MainFrameTest, PrunedItemsComeBackWhenTheStateChanges)
{
    struct {
        TProjectKind Kind;
        std::vector<UINT> Shown;
        std::vector<UINT> Hidden;
    } const steps[] = {
        {PK_Layout, {40556, 40236, 40564, 40918}, {40920, 40952, 40579, 40541}},
        {PK_Classifier, {40920, 40952, 40579, 40541, 40580}, {40918, 40205, 40212}},
        {PK_Layout, {40556, 40918, 40205}, {40920, 40952, 40579, 40541}},
    };
    for (const auto& step : steps) {
        frame->SetProjectKind(step.Kind);
        EXPECT_EQ(frame->GetProjectKind(), step.Kind);
        CMenu* bar = frame->GetMenu();
        ASSERT_NE(bar, nullptr);
        for (UINT id : step.Shown) EXPECT_TRUE(bar->ContainsItem(id)) << step.Kind << " " << id;
        for (UINT id : step.Hidden) EXPECT_FALSE(bar->ContainsItem(id)) << step.Kind << " " << id;
    }
}

TEST_F(MainFrameTest, RecentFilesInTheFileMenu)
{
    CFileList list;
    list.SetLimits(10, 60);
    list.Add(u"/forms/second & last.zqm");
    list.Add(u"/forms/first.zqm");
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(101));
    CFileListMenu::UpdateMenu(list, menu);
    // The menu shows the texts without their mnemonic marks.
    EXPECT_EQ(menu.GetItemText(40170).ToUtf8(), "1 /forms/first.zqm");
    EXPECT_EQ(menu.GetItemText(40171).ToUtf8(), "2 /forms/second & last.zqm");
    EXPECT_FALSE(menu.ContainsItem(40172));
    // The entries stand in File's own items, where the resource item was, before Exit.
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    std::vector<int> tail;
    for (int i = file->GetMenuItemCount() - 5; i < file->GetMenuItemCount(); i++) tail.push_back(file->GetMenuItemID(i));
    EXPECT_EQ(tail, (std::vector<int>{0, 40170, 40171, 0, 40003}));

    // Emptied, the menu shows the placeholder the resource gave the item, disabled.
    list.Remove(0);
    list.Remove(0);
    CFileListMenu::UpdateMenu(list, menu);
    EXPECT_EQ(menu.GetItemText(40170), CMessage("MSG_SH_MENU_RECENT_FILES").UnicodeStr());
    EXPECT_FALSE(menu.ContainsItem(40171));
    CCmdUI ui(40170);
    CFileListMenu::UpdateCommandUI(list, &ui);
    EXPECT_FALSE(ui.IsEnabled());
}

TEST_F(MainFrameTest, ClosingStoresPlacementAndBars)
{
    frame->MoveWindow(CRect(40, 50, 840, 650));
    // A window manager answers the move and size a moment later.
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->GetWindowRect().Width() == 800; }, 3000));
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    frame->SendMessage(WM_CLOSE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(GetMainFrame(), nullptr);
    EXPECT_FALSE(settings.IsMainFrameMaximized);
    EXPECT_EQ(settings.MainFrameRect.Width(), 800);
    EXPECT_EQ(settings.MainFrameRect.Height(), 600);
    EXPECT_EQ(CSetup<CUnicodeString>(u"Shell", u"StatusBarIsVisible", CUnicodeString()).Get().ToUtf8(), "true");
}

// Under a window manager: the normal placement and the maximised state are kept apart, and a
// frame started maximised goes back to the normal size it had when it is un-maximised. A manager
// may move the frame and change its own frame around it (xfwm4 drops the borders) before it
// reports the frame maximised: none of that is the normal placement.
TEST_F(MainFrameTest, MaximisedStateAndNormalSizeAreKeptApart)
{
    auto settle = [&](bool zoomed) {
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->IsZoomed() == zoomed; }));
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    };
    frame->MoveWindow(CRect(60, 50, 960, 750));
    settle(false);
    // The user maximises a while after placing the frame, as a person does.
    const auto placed = std::chrono::steady_clock::now();
    OstraTest::WaitUntil([&] { return std::chrono::steady_clock::now() - placed > std::chrono::seconds(1); });
    const CRect normal = frame->GetWindowRect();
    ASSERT_EQ(normal.Size(), CSize(900, 700));
    frame->ShowWindow(SW_MAXIMIZE);
    settle(true);
    ASSERT_GT(frame->GetWindowRect().Width(), 900);
    frame->SendMessage(WM_CLOSE);
    OstraTest::ProcessEvents();
    ASSERT_EQ(GetMainFrame(), nullptr);
    EXPECT_TRUE(settings.IsMainFrameMaximized);
    const CRect& stored = settings.MainFrameRect;
    EXPECT_EQ(stored, normal) << stored.left << "," << stored.top << " " << stored.Width() << "x" << stored.Height();

    // The next start, as the application shows its frame.
    frame = new CMainFrame;
    ASSERT_TRUE(frame->Create());
    frame->ShowWindow(settings.IsMainFrameMaximized ? SW_MAXIMIZE : SW_SHOWNORMAL);
    settle(true);
    frame->ShowWindow(SW_RESTORE);
    settle(false);
    // Within what the toolkit's guess of the manager's frame, made before it framed the window,
    // may be off by.
    const auto nearNormal = [&] {
        const CRect r = frame->GetWindowRect();
        return std::abs(r.Width() - 900) <= 10 && std::abs(r.Height() - 700) <= 10;
    };
    EXPECT_TRUE(OstraTest::WaitUntil(nearNormal, 3000)) << frame->GetWindowRect().Width() << "x" << frame->GetWindowRect().Height();
}

// Two monitors side by side: the primary with a panel at its top, a taller secondary right of it.
TEST_F(MainFrameTest, StoredPlacementStaysOnItsMonitorUnlessItIsOffTheDesktop)
{
    const std::vector<CRect> monitors = {CRect(0, 30, 1600, 1000), CRect(1600, 0, 3520, 1080)};
    struct {
        CRect Stored;
        CRect Expected;
    } const cases[] = {
        {CRect(), CRect(200, 151, 1400, 878)},                        // nothing stored: centred on the primary
        {CRect(100, 100, 900, 700), CRect(100, 100, 900, 700)},       // on the primary: kept
        {CRect(2000, 200, 2800, 800), CRect(2000, 200, 2800, 800)},   // on the secondary: kept, not cut
        {CRect(1200, 100, 2200, 700), CRect(1200, 100, 2200, 700)},   // across both
        {CRect(3000, 100, 4000, 700), CRect(3000, 100, 4000, 700)},   // partly off the desktop
        {CRect(4000, 200, 4800, 800), CRect(2720, 200, 3520, 800)},   // a monitor right of the secondary is gone
        {CRect(-900, -500, -100, 100), CRect(0, 30, 800, 630)},       // left of and above the primary
        {CRect(-5000, 0, -1000, 3000), CRect(0, 30, 1600, 1000)},     // off and larger than its nearest monitor
    };
    for (const auto& c : cases) {
        const CRect rect = CMainFrame::GetInitialRect(c.Stored, monitors);
        EXPECT_EQ(rect, c.Expected) << c.Stored.left << "," << c.Stored.top;
    }
    // With the secondary monitor gone, a frame stored on it comes back onto the primary.
    EXPECT_EQ(CMainFrame::GetInitialRect(CRect(2000, 200, 2800, 800), {monitors[0]}), CRect(800, 200, 1600, 800));
    EXPECT_EQ(CMainFrame::GetInitialRect(CRect(5, 5, 50, 50), {}), CRect(5, 5, 50, 50));
}

// The same drag of band 3 by its gripper, with the real mouse.
TEST_F(MainFrameTest, ABandDraggedByItsGripperWithTheRealMouse)
{
    CReBarCtrl& rebar = frame->GetBars().GetReBar();
    ASSERT_TRUE(OstraTest::WaitForWindowSize(frame));
    ASSERT_EQ(bandLayout(rebar), "247|38(6)(5)");
    const CRect first = rebar.GetBandRect(rebar.IDToIndex(2));
    const CRect moved = rebar.GetBandRect(rebar.IDToIndex(3));
    CPoint from(moved.left + 3, moved.top + 5), to(first.left + 2, first.top + 2);
    rebar.ClientToScreen(&from);
    rebar.ClientToScreen(&to);
    ASSERT_TRUE(runXdotool(DragPressAndMove(from, to)));
    ASSERT_TRUE(runXdotool(DragRelease));
    EXPECT_EQ(bandLayout(rebar), "3247|8(6)(5)");
}

TEST_F(MainFrameTest, BandLayoutAndPlacementComeBackAtTheNextStart)
{
    CReBarCtrl& rebar = frame->GetBars().GetReBar();
    EXPECT_EQ(bandLayout(rebar), "247|38(6)(5)");
    EXPECT_EQ(rebar.GetRowCount(), 2);
    EXPECT_EQ(rebar.GetBandRow(rebar.IDToIndex(8)), 1);

    // The user drags band 3 by its gripper to the front of the first row: band 8 starts the
    // second row in its place.
    const CRect first = rebar.GetBandRect(rebar.IDToIndex(2));
    const CRect moved = rebar.GetBandRect(rebar.IDToIndex(3));
    ASSERT_TRUE(OstraTest::SendMouse(&rebar, WM_LBUTTONDOWN, CPoint(moved.left + 3, moved.top + 5), MK_LBUTTON));
    ASSERT_TRUE(OstraTest::SendMouse(&rebar, WM_MOUSEMOVE, CPoint(first.left + 20, first.top + 5), MK_LBUTTON));
    ASSERT_TRUE(OstraTest::SendMouse(&rebar, WM_LBUTTONUP, CPoint(first.left + 2, first.top + 2)));
    EXPECT_EQ(bandLayout(rebar), "3247|8(6)(5)");
    frame->MoveWindow(CRect(30, 40, 930, 740));
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->GetWindowRect().Width() == 900; }, 3000));
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    frame->SendMessage(WM_CLOSE);
    OstraTest::ProcessEvents();
    ASSERT_EQ(GetMainFrame(), nullptr);
    EXPECT_EQ(CSetup<CUnicodeString>(u"Shell\\Frames\\Toolbar", u"Index 3", CUnicodeString()).Get().ToUtf8(), "1");

    frame = new CMainFrame;
    ASSERT_TRUE(frame->Create());
    frame->ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    EXPECT_EQ(bandLayout(frame->GetBars().GetReBar()), "3247|8(6)(5)");
    const CRect placed = frame->GetWindowRect();
    EXPECT_EQ(placed.Width(), 900);
    EXPECT_EQ(placed.Height(), 700);

    // Dropped inside a row, a band goes before the band whose middle lies right of the point;
    // below the last row, it starts a row of its own.
    CReBarCtrl& again = frame->GetBars().GetReBar();
    const CRect tools = again.GetBandRect(again.IDToIndex(4));
    again.DragBand(again.IDToIndex(7), CPoint(tools.left + 5, tools.top + 5));
    EXPECT_EQ(bandLayout(again), "3274|8(6)(5)");
    again.DragBand(again.IDToIndex(7), CPoint(5, again.GetClientRect().bottom + 20));
    EXPECT_EQ(bandLayout(again), "324|8|7(6)(5)");
    EXPECT_EQ(again.GetRowCount(), 3);
}

TEST_F(MainFrameTest, ToolBandsSwapForTheStudiosState)
{
    CReBarCtrl& rebar = frame->GetBars().GetReBar();
    auto widthOf = [&](UINT band) {
        CReBarBandInfo info;
        rebar.GetBandInfo(rebar.IDToIndex(band), info);
        return info.Width;
    };
    bool nextBreak = false;
    // Training mode on: band 5 takes band 4's place; the layout-mode band goes.
    CMainFrameBars::ApplyBandSwitch(rebar, {4, 5}, false, nextBreak);
    EXPECT_EQ(bandLayout(rebar), "25(4)7|3(8)(6)");
    CReBarBandInfo training;
    rebar.GetBandInfo(rebar.IDToIndex(5), training);
    rebar.SetBandInfo(rebar.IDToIndex(5), training.Style, 150); // the user widened it
    // Off again: band 4 comes back with band 5's width.
    CMainFrameBars::ApplyBandSwitch(rebar, {5, 4}, true, nextBreak);
    EXPECT_EQ(bandLayout(rebar), "24(5)7|38(6)");
    EXPECT_EQ(widthOf(4), 150);

    // The layout-mode band starts the second row, band 3 after it.
    rebar.MoveBand(rebar.IDToIndex(8), rebar.IDToIndex(3));
    rebar.SetBandInfo(rebar.IDToIndex(8), RBBS_BREAK | RBBS_GRIPPERALWAYS, -1);
    rebar.SetBandInfo(rebar.IDToIndex(3), RBBS_GRIPPERALWAYS, -1);
    EXPECT_EQ(bandLayout(rebar), "24(5)7|83(6)");
    // A classifier project: band 6 for band 4, and band 3 starts the row band 8 leaves.
    CMainFrameBars::ApplyBandSwitch(rebar, {4, 6}, false, nextBreak);
    EXPECT_EQ(bandLayout(rebar), "26(4)(5)7(8)|3");
    // Closed again: both rows as before.
    CMainFrameBars::ApplyBandSwitch(rebar, {6, 4}, true, nextBreak);
    EXPECT_EQ(bandLayout(rebar), "24(6)(5)7|83");
}

TEST_F(MainFrameTest, CombosSendTheirItemsCommands)
{
    // The bands are laid out once the window manager has given the frame its size.
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    CScaleComboBox& scale = frame->GetBars().GetScaleComboBox();
    CLayoutModeComboBox& mode = frame->GetBars().GetLayoutModeComboBox();
    // Both combos carry the id 40406; their items' data tell the commands apart.
    EXPECT_EQ(scale.GetDlgCtrlId(), 40406u);
    EXPECT_EQ(mode.GetDlgCtrlId(), 40406u);
    EXPECT_EQ(scale.GetParent(), &frame->GetBars().GetToolbar(7));
    EXPECT_EQ(mode.GetParent(), &frame->GetBars().GetToolbar(8));
    // The box filter says what it filters, in a label before it on its band, whole.
    Ostra::CStatic& label = frame->GetBars().GetLayoutModeLabel();
    EXPECT_EQ(label.GetParent(), &frame->GetBars().GetToolbar(8));
    EXPECT_EQ(label.GetWindowText(), CMessage("MSG_SH_LAYOUT_MODE_LABEL").UnicodeStr());
    EXPECT_LE(label.GetWindowRect().right, mode.GetWindowRect().left);
    EXPECT_GE(label.GetWindowRect().Width(), CClientDC(&label).GetTextExtent(label.GetWindowText()).cx);
    // The settings' defaults: 50 % and the blocks.
    EXPECT_EQ(scale.GetEditText().ToUtf8(), "50%");
    EXPECT_EQ(mode.GetLBText(mode.GetCurSel()), CMessage("MSG_SH_LAYOUT_MODE_BLOCKS").UnicodeStr());

    // Without an image view the frame keeps the choice in the settings.
    ASSERT_TRUE(OstraTest::ChooseComboItem(&scale, scale.FindCommand(40459)));
    EXPECT_EQ(settings.LayoutScaleType, LST_Width);
    EXPECT_EQ(settings.LayoutScale, 50); // a fit mode keeps the last percent, never 0
    ASSERT_TRUE(OstraTest::ChooseComboItem(&scale, scale.FindCommand(40453)));
    EXPECT_EQ(settings.LayoutScaleType, LST_Normal);
    EXPECT_EQ(settings.LayoutScale, 400);
    ASSERT_TRUE(OstraTest::ChooseComboItem(&mode, mode.FindCommand(40519)));
    EXPECT_EQ(settings.LayoutShowMode, 2u);
    ASSERT_TRUE(OstraTest::ChooseComboItem(&mode, mode.FindCommand(40521)));
    EXPECT_EQ(settings.LayoutShowMode, 0u);

    // A pane that takes the zoom commands gets them, and the settings stay.
    auto* pane = new CZoomPane;
    pane->Create({}, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 0);
    const UINT zoomCommands[] = {40455, 40406, 0};
    frame->RegisterCommandReceiver(pane, zoomCommands);
    ASSERT_TRUE(OstraTest::ChooseComboItem(&scale, scale.FindCommand(40455)));
    EXPECT_EQ(pane->Last, 40455u);
    EXPECT_EQ(settings.LayoutScale, 400);
    // The combo in the button's place follows the pane's update; the layout-mode combo, whose
    // button 41266 nobody updates, stays usable.
    EXPECT_TRUE(scale.IsWindowEnabled());
    frame->GetBars().UpdateToolbarButtons();
    EXPECT_FALSE(scale.IsWindowEnabled());
    EXPECT_TRUE(mode.IsWindowEnabled());
    frame->UnregisterCommandReceiver(pane);
    pane->DestroyWindow();
    delete pane;

    frame->GetBars().SelectLayoutMode(3);
    EXPECT_EQ(mode.GetItemData(mode.GetCurSel()), 40520u);
    EXPECT_THROW(frame->GetBars().SelectLayoutMode(4), CInternalException);
    frame->GetBars().SetScaleText(u"137%");
    EXPECT_EQ(scale.GetEditText().ToUtf8(), "137%");
}

TEST_F(MainFrameTest, ToolbarButtonsFollowUpdateAndReachReceivers)
{
    CZemToolBar& tools = frame->GetBars().GetToolbar(4);
    frame->OnIdleUpdate();
    // Nobody takes the select tool yet: its button is disabled.
    EXPECT_FALSE(tools.IsButtonEnabled(40203));
    CTestPane* pane = addPane();
    frame->RegisterCommandReceiver(pane, PaneCommands);
    frame->GetBars().UpdateToolbarButtons();
    EXPECT_TRUE(tools.IsButtonEnabled(40203));
    ASSERT_TRUE(OstraTest::ClickToolButton(&tools, 40203));
    EXPECT_EQ(pane->Commands, 1);
    frame->UnregisterCommandReceiver(pane);

    // The create-element button has an arrow on the tool bands; its tooltip tells the state.
    EXPECT_TRUE(tools.GetButtonStyle(tools.CommandToIndex(40559)) & BTNS_DROPDOWN);
    EXPECT_TRUE(frame->GetBars().GetToolbar(5).GetButtonStyle(frame->GetBars().GetToolbar(5).CommandToIndex(40559)) & BTNS_DROPDOWN);
    EXPECT_FALSE(frame->GetBars().GetToolbar(2).GetButtonStyle(0) & BTNS_DROPDOWN);
    // The drop-down menu opens under the button: its place in the bar is known.
    const CRect select = tools.GetItemRect(tools.CommandToIndex(40203));
    const CRect create = tools.GetItemRect(tools.CommandToIndex(40559));
    EXPECT_FALSE(create.IsRectEmpty());
    EXPECT_GT(create.left, select.right - 1);
    frame->GetBars().UpdateCreateElementToolTip(true);
    EXPECT_EQ(tools.GetButtonToolTip(40559), CMessage("MSG_SH_TOOL_CREATE_ELEMENT_ACTIVE").UnicodeStr());
    EXPECT_NE(frame->GetBars().GetToolbar(5).GetButtonToolTip(40559), tools.GetButtonToolTip(40559));
    // Other buttons show their menu text with the shortcut.
    EXPECT_EQ(frame->GetBars().GetToolbar(2).GetButtonToolTip(40108).ToUtf8(), "Open Project... (Ctrl+O)");

    // Small buttons when the user asked for them, read as the frame is made.
    const int large = frame->GetBars().GetToolbar(2).GetButtonSize().cy;
    frame->DestroyWindow();
    OstraTest::ProcessEvents();
    settings.ShouldUseLargeTollbars = false;
    frame = new CMainFrame;
    ASSERT_TRUE(frame->Create());
    EXPECT_FALSE(frame->GetBars().IsLargeToolbars());
    EXPECT_LT(frame->GetBars().GetToolbar(2).GetButtonSize().cy, large);
}

TEST_F(MainFrameTest, Screenshot)
{
    // Maximised, as a user would have it, once the window manager has answered.
    frame->ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->GetWindowRect().Width() > 1500; }, 5000));
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    EXPECT_FALSE(OstraTest::SaveScreenshot("studio-main-frame-test").empty());
}

} // namespace
