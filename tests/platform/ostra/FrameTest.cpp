#include <chrono>
#include <thread>

#include "DemoFixture.h"
#include "ostra/CReBarCtrl.h"
#include "ostra/CWaitCursor.h"
#include "teppaobj/CException.h"
#include "ostra/CWinApp.h"

using namespace Ostra;

TEST_F(DemoFrameTest, MenuCommandsReachTheirHandlers)
{
    OstraTest::ChooseMenuCommand(frame.get(), ID_OPEN);
    EXPECT_EQ(frame->openCount, 1);

    // A range entry gets the id that was chosen, from the menu or sent directly.
    frame->recentFiles = {u"a.zqm", u"b.zqm", u"c.wvk"};
    OstraTest::ProcessEvents();
    OstraTest::ChooseMenuCommand(frame.get(), 40171);
    frame->SendMessage(WM_COMMAND, ID_RECENT_LAST, 0);
    EXPECT_EQ(frame->recentOpened, (std::vector<UINT>{40171, ID_RECENT_LAST}));

    // A command the frame's map lacks travels through the virtual OnCmdMsg to the receiver pane.
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_RECEIVER_COMMAND, 0), 1);
    EXPECT_EQ(frame->paneB.commands, std::vector<UINT>{ID_RECEIVER_COMMAND});
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_NO_HANDLER, 0), 0);
}

TEST_F(DemoFrameTest, UpdateUiEnablesChecksAndRenamesMenuItems)
{
    OstraTest::ProcessEvents();
    EXPECT_FALSE(menu().IsItemEnabled(ID_CLOSE));
    EXPECT_TRUE(menu().IsItemEnabled(ID_OPEN));
    EXPECT_FALSE(menu().IsItemEnabled(ID_NO_HANDLER)); // nobody handles it
    EXPECT_TRUE(menu().IsItemChecked(ID_STATUS_BAR));
    EXPECT_FALSE(menu().IsItemEnabled(ID_TRAINING));
    EXPECT_EQ(menu().GetItemText(ID_RECENT_FIRST), TObj::CUnicodeString(u"(no recent files)"));
    EXPECT_FALSE(menu().IsItemEnabled(ID_RECENT_FIRST));

    OstraTest::ChooseMenuCommand(frame.get(), ID_OPEN);
    frame->training = true;
    frame->recentFiles = {u"alpha.zqm"};
    OstraTest::ProcessEvents();
    EXPECT_TRUE(menu().IsItemEnabled(ID_CLOSE));
    EXPECT_TRUE(menu().IsItemEnabled(ID_TRAINING));
    EXPECT_TRUE(menu().IsItemChecked(ID_TRAINING));
    EXPECT_EQ(menu().GetItemText(ID_RECENT_FIRST), TObj::CUnicodeString(u"1 alpha.zqm"));
    EXPECT_TRUE(menu().IsItemEnabled(ID_RECENT_FIRST));
    EXPECT_FALSE(menu().IsItemEnabled(40171));

    // Hiding the status bar gives its room to the work area.
    const int workHeight = frame->splitter.GetClientRect().Height();
    OstraTest::ChooseMenuCommand(frame.get(), ID_STATUS_BAR);
    // The toolkit lays the frame out again at its next frame tick.
    for (int i = 0; i < 50 && frame->splitter.GetClientRect().Height() == workHeight; i++) {
        OstraTest::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(frame->statusBar.IsWindowVisible());
    EXPECT_FALSE(menu().IsItemChecked(ID_STATUS_BAR));
    EXPECT_GT(frame->splitter.GetClientRect().Height(), workHeight);
}

TEST_F(DemoFrameTest, StatusPanesFollowTheUpdatePassAndTheWaitCursor)
{
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->statusBar.GetPaneText(frame->statusBar.CommandToIndex(ID_PANE_UNITS)), TObj::CUnicodeString(u"mm"));
    EXPECT_EQ(frame->statusBar.GetPaneText(0), TObj::CUnicodeString(u"Ready"));
    {
        CWaitCursor wait(u"Opening the project...", frame.get());
        EXPECT_EQ(frame->statusBar.GetPaneText(0), TObj::CUnicodeString(u"Opening the project..."));
        EXPECT_EQ(CWaitCursor::GetActiveCount(), 1);
    }
    EXPECT_EQ(frame->statusBar.GetPaneText(0), TObj::CUnicodeString(u"Ready"));
    EXPECT_EQ(CWaitCursor::GetActiveCount(), 0);
}

TEST_F(DemoFrameTest, RegisteredMessageClimbsFromTheFocusUntilAnswered)
{
    // Pane A answers for its inner child, which does not handle the message.
    frame->paneA.inner.SetFocus();
    frame->updateActiveCount = 0;
    OstraTest::ProcessEvents();
    EXPECT_GE(frame->paneA.updateActiveCount, 1);
    EXPECT_EQ(frame->updateActiveCount, 0);

    // Pane B answers 0, so the question goes on to the frame.
    frame->paneB.inner.SetFocus();
    const int before = frame->paneB.updateActiveCount;
    OstraTest::ProcessEvents();
    EXPECT_GT(frame->paneB.updateActiveCount, before);
    EXPECT_GE(frame->updateActiveCount, 1);
}

TEST_F(DemoFrameTest, IdleTurnsReachEveryLiveWindow)
{
    const int frameBefore = frame->idleCount;
    const int paneBefore = frame->paneB.idleCount;
    OstraTest::ProcessEvents();
    EXPECT_GT(frame->idleCount, frameBefore);
    EXPECT_GT(frame->paneB.idleCount, paneBefore);
}

TEST_F(DemoFrameTest, LocalAcceleratorsFireOnlyInTheirWindow)
{
    CDemoPane& a = frame->paneA;
    CDemoPane& b = frame->paneB;
    EXPECT_FALSE(OstraTest::PressKey(&b, VK_DELETE));
    EXPECT_FALSE(OstraTest::PressKey(&a.inner, VK_DELETE)); // a child of the pane is not the pane
    EXPECT_TRUE(a.commands.empty());

    EXPECT_TRUE(OstraTest::PressKey(&a, VK_DELETE));
    EXPECT_TRUE(OstraTest::PressKey(&a, 'L', true));
    EXPECT_EQ(a.commands, (std::vector<UINT>{ID_PANE_DELETE, ID_PANE_LOCATE}));
    // Without Ctrl the letter is just a letter.
    OstraTest::PressKey(&a, 'L');
    EXPECT_EQ(a.commands.size(), 2u);

    // The frame's own shortcuts work from any pane; a disabled command eats its key and does nothing.
    EXPECT_TRUE(OstraTest::PressKey(&b, 'W', true));
    EXPECT_EQ(frame->openCount, 0);
    EXPECT_TRUE(OstraTest::PressKey(&a.inner, 'O', true));
    EXPECT_EQ(frame->openCount, 1);
    EXPECT_TRUE(frame->projectOpen);
    EXPECT_TRUE(OstraTest::PressKey(&b, 'W', true));
    EXPECT_FALSE(frame->projectOpen);
}

TEST_F(DemoFrameTest, MenusShowTheMainShortcuts)
{
    EXPECT_EQ(frame->FindAccelName(ID_OPEN), TObj::CUnicodeString(u"Ctrl+O"));
    EXPECT_EQ(frame->FindAccelName(ID_RECENT_FIRST), TObj::CUnicodeString());
    // The update pass renames an item without losing its shortcut.
    frame->recentFiles = {u"x.zqm"};
    OstraTest::ProcessEvents();
    EXPECT_EQ(menu().GetItemText(ID_RECENT_FIRST), TObj::CUnicodeString(u"1 x.zqm"));
}

TEST_F(DemoFrameTest, ARebarHigherThanItsFrameIsLaidOutWithoutEnd)
{
    // Two rows of bands make the rebar higher than the frame's client: the frame squeezes it, the
    // rebar grows back to its rows and asks the frame to lay out again, which squeezes it again.
    // A window manager that sizes the frame while it comes up makes the same squeeze.
    CReBarCtrl rebar;
    ASSERT_TRUE(rebar.Create(WS_VISIBLE, CRect(0, 0, 600, 0), frame.get(), 0x7100));
    CWindow bands[2];
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(bands[i].Create({}, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 40), &rebar, 0x7101 + i));
        ASSERT_TRUE(rebar.InsertBand(-1, {static_cast<UINT>(i + 1), &bands[i], RBBS_BREAK, -1}));
    }
    const int rows = rebar.GetClientRect().Height();
    ASSERT_GE(rows, 80);
    frame->AddDockedPane(&rebar, CDocking::DockTop);
    const CRect normal = frame->GetWindowRect();
    const int chrome = normal.Height() - frame->GetClientRect().Height();
    frame->MoveWindow(CRect(normal.left, normal.top, normal.right, normal.top + chrome + rows / 2), true);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame.get()));
    frame->RecalcLayout();
    OstraTest::ProcessEvents();
    EXPECT_EQ(rebar.GetRowCount(), 2);

    // Room again: the rebar has its rows and the work area starts below them.
    frame->MoveWindow(normal, true);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame.get()));
    frame->RecalcLayout();
    EXPECT_EQ(rebar.GetWindowRect().Height(), rows);
    EXPECT_EQ(frame->splitter.GetRectInParent().top, rows);
    frame->RemoveDockedPane(&rebar);
}

TEST_F(DemoFrameTest, SplitterKeepsRatioFixedSizeAndInterchanges)
{
    CSplitterWindow& s = frame->splitter;
    s.MoveWindow(CRect(0, 0, 605, 300));
    s.SetSplitRatio(TObj::rational(1, 3));
    EXPECT_EQ(frame->paneA.GetClientRect().Width(), 200);
    EXPECT_EQ(frame->paneB.GetClientRect().Width(), 400);

    s.Interchange();
    EXPECT_EQ(s.GetFirstPane(), &frame->paneB);
    EXPECT_EQ(frame->paneB.GetClientRect().Width(), 400);
    EXPECT_EQ(frame->paneA.GetClientRect().Width(), 200);

    // One above the other with a fixed second pane: resizing gives the change to the first.
    s.SetFlags(SPLIT_ONE_ABOVE_OTHER | SPLIT_FIXED_SECOND);
    s.SetSecondSize(40);
    s.MoveWindow(CRect(0, 0, 605, 405));
    EXPECT_EQ(frame->paneA.GetClientRect().Height(), 40);
    EXPECT_EQ(frame->paneB.GetClientRect().Height(), 360);

    // A hidden pane leaves the whole area to the other.
    frame->paneA.ShowWindow(SW_HIDE);
    s.RecalcLayout();
    EXPECT_EQ(frame->paneB.GetClientRect().Height(), 405);

    EXPECT_THROW(s.SetSplitRatio(TObj::rational(3, 2)), TObj::CInternalException);
}

// A pane's least size bends the ratio while the room holds both panes' least; the splitter asks
// its own parent for the sum along the split.
TEST_F(DemoFrameTest, SplitterGivesAPaneTheLeastSizeItAsksFor)
{
    CSplitterWindow& s = frame->splitter;
    s.MoveWindow(CRect(0, 0, 605, 300));
    s.SetSplitRatio(TObj::rational(1, 3));
    struct {
        int leastA, leastB, widthA;
    } cases[] = {{0, 0, 200}, {0, 500, 100}, {260, 0, 260}, {260, 300, 260}, {400, 300, 200}};
    for (const auto& c : cases) {
        frame->paneA.least = CSize(c.leastA, 0);
        frame->paneB.least = CSize(c.leastB, 0);
        s.RecalcLayout();
        EXPECT_EQ(frame->paneA.GetClientRect().Width(), c.widthA) << c.leastA << " and " << c.leastB;
        EXPECT_EQ(frame->paneB.GetClientRect().Width(), 600 - c.widthA) << c.leastA << " and " << c.leastB;
        EXPECT_EQ(s.GetSplitRatio(), TObj::rational(1, 3));
    }
    frame->paneA.least = CSize(120, 40);
    frame->paneB.least = CSize(0, 70);
    EXPECT_EQ(GetMinimumWindowSize(&s), CSize(120 + CSplitterWindow::GetSashSize(), 70));
    frame->paneA.least = frame->paneB.least = CSize();
    EXPECT_EQ(GetMinimumWindowSize(&s), CSize());
    s.RecalcLayout();
}

TEST_F(DemoFrameTest, DraggingTheSashChangesTheRatio)
{
    CSplitterWindow& s = frame->splitter;
    s.MoveWindow(CRect(0, 0, 605, 300));
    s.SetSplitRatio(TObj::rational(1, 2));
    // The sash lies at 300..305; a press beside it does nothing.
    OstraTest::SendMouse(&s, WM_LBUTTONDOWN, CPoint(100, 50), MK_LBUTTON);
    OstraTest::SendMouse(&s, WM_MOUSEMOVE, CPoint(150, 50), MK_LBUTTON);
    EXPECT_EQ(s.GetSplitRatio(), TObj::rational(1, 2));
    OstraTest::SendMouse(&s, WM_LBUTTONUP, CPoint(150, 50));

    OstraTest::SendMouse(&s, WM_LBUTTONDOWN, CPoint(302, 50), MK_LBUTTON);
    EXPECT_EQ(CWindow::GetCapture(), &s);
    OstraTest::SendMouse(&s, WM_MOUSEMOVE, CPoint(122, 50), MK_LBUTTON);
    OstraTest::SendMouse(&s, WM_LBUTTONUP, CPoint(122, 50));
    EXPECT_EQ(CWindow::GetCapture(), nullptr);
    EXPECT_EQ(s.GetSplitRatio(), TObj::rational(120, 600));
    EXPECT_EQ(frame->paneA.GetClientRect().Width(), 120);
}
