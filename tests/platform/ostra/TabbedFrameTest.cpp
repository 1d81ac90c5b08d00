#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ostra/CTabbedMdiFrame.h"
#include "ostra/CTabbedMdiHeader.h"
#include "ostra/testing/GuiTestSupport.h"

using namespace Ostra;

namespace {

// A top frame that answers the strip's registered messages as an owner would.
class COwnerFrame : public CTabbedMdiFrame {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    LRESULT OnCloseTab(WPARAM wParam, LPARAM)
    {
        closeRequests.push_back(reinterpret_cast<CWindow*>(wParam));
        return handleClose ? 1 : 0;
    }
    std::vector<CWindow*> closeRequests;
    bool handleClose = true;
};

BEGIN_MESSAGE_MAP(COwnerFrame, CTabbedMdiFrame)
    ON_REGISTERED_MESSAGE("WMF_CLOSETAB", &COwnerFrame::OnCloseTab)
END_MESSAGE_MAP()

class TabbedFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateFrame(u"Tabs", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        ASSERT_TRUE(frame.CreateFrame(u"Panes", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 800, 600), &host));
        host.SetWorkAreaWindow(&frame);
        host.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&host));
        const char16_t* titles[] = {u"Batch", u"Objects", u"Properties"};
        for (const char16_t* title : titles) {
            auto pane = std::make_unique<CWindow>();
            ASSERT_TRUE(pane->Create(title, WS_CHILD, CRect(0, 0, 10, 10), &frame, 0));
            frame.AddChild(pane.get());
            panes.push_back(std::move(pane));
        }
        OstraTest::ProcessEvents();
    }
    void TearDown() override
    {
        panes.clear();
        frame.DestroyWindow();
        host.DestroyWindow();
        OstraTest::ProcessEvents();
    }
    CWindow* pane(int i) { return panes[static_cast<size_t>(i)].get(); }
    // The centre of a tab of a strip, in its client coordinates.
    static CPoint tabCentre(CTabbedMdiHeader* strip, int tab)
    {
        return strip->GetLayout().tabs[static_cast<size_t>(tab)].tabRect.CenterPoint();
    }
    // Presses on a point of a strip and releases over a point of another window, as a drag.
    static void drag(CTabbedMdiHeader* strip, CPoint from, CWindow* over, CPoint to)
    {
        OstraTest::SendMouse(strip, WM_LBUTTONDOWN, from, MK_LBUTTON);
        CPoint screen = to;
        over->ClientToScreen(&screen);
        strip->ScreenToClient(&screen);
        OstraTest::SendMouse(strip, WM_MOUSEMOVE, {from.x + 20, from.y + 20}, MK_LBUTTON);
        OstraTest::SendMouse(strip, WM_MOUSEMOVE, screen, MK_LBUTTON);
        feedbackDuringDrag = strip->GetDropFeedback();
        OstraTest::SendMouse(strip, WM_LBUTTONUP, screen, 0);
    }

    class CHost : public CFrameWindow, public CDocking {};
    CHost host;
    COwnerFrame frame;
    std::vector<std::unique_ptr<CWindow>> panes;
    static inline CRect feedbackDuringDrag;
};

} // namespace

TEST_F(TabbedFrameTest, StripShowsTheTabsAndClicksActivate)
{
    CTabbedMdiHeader* strip = frame.GetHeader();
    ASSERT_EQ(strip->GetLayout().tabs.size(), 3u);
    EXPECT_EQ(strip->GetLayout().tabs[1].shown, u"Objects");
    EXPECT_TRUE(pane(0)->IsWindowVisible());
    EXPECT_FALSE(pane(1)->IsWindowVisible());
    EXPECT_EQ(frame.GetWindowText(), u"Panes - Batch");

    // Pressing selects at once; the frame follows only when the button comes up on the same tab.
    OstraTest::SendMouse(strip, WM_LBUTTONDOWN, tabCentre(strip, 2), MK_LBUTTON);
    EXPECT_EQ(strip->GetLayout().selected, 2);
    EXPECT_EQ(frame.GetCurrentIndex(), 0);
    OstraTest::SendMouse(strip, WM_LBUTTONUP, tabCentre(strip, 2), 0);
    EXPECT_EQ(frame.GetCurrentIndex(), 2);
    EXPECT_TRUE(pane(2)->IsWindowVisible());
    EXPECT_FALSE(pane(0)->IsWindowVisible());
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame.GetWindowText(), u"Panes - Properties");
    // Releasing over another tab without a drag does nothing.
    const int edge = strip->GetLayout().tabs[0].tabRect.right;
    OstraTest::SendMouse(strip, WM_LBUTTONDOWN, {edge - 2, 5}, MK_LBUTTON);
    OstraTest::SendMouse(strip, WM_LBUTTONUP, {edge + 1, 5}, 0);
    EXPECT_EQ(frame.GetCurrentIndex(), 2);
    OstraTest::ProcessEvents();
    EXPECT_EQ(strip->GetLayout().selected, 2);

    // A changed window text reaches the strip at the next idle.
    pane(1)->SetWindowText(u"Objects tree");
    OstraTest::ProcessEvents();
    EXPECT_EQ(strip->GetLayout().tabs[1].title, u"Objects tree");
}

TEST_F(TabbedFrameTest, CloseButtonAsksTheOwnerFirst)
{
    CTabbedMdiHeader* strip = frame.GetHeader();
    const CPoint close = strip->GetLayout().GetCloseRect().CenterPoint();
    OstraTest::SendMouse(strip, WM_LBUTTONDOWN, close, MK_LBUTTON);
    OstraTest::SendMouse(strip, WM_LBUTTONUP, close, 0);
    EXPECT_EQ(frame.closeRequests, std::vector<CWindow*>{pane(0)});
    EXPECT_EQ(frame.GetChildCount(), 3); // the owner took care of it

    // Nobody answers: the window gets WM_CLOSE, is destroyed and leaves the list.
    frame.handleClose = false;
    OstraTest::SendMouse(strip, WM_LBUTTONDOWN, close, MK_LBUTTON);
    OstraTest::SendMouse(strip, WM_LBUTTONUP, close, 0);
    EXPECT_EQ(frame.GetChildCount(), 2);
    EXPECT_EQ(pane(0)->GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame.GetCurrentWindow(), pane(1));

    // A frame that does not allow closing disables the button.
    frame.ModifyFrameStyle(0, TMF_NO_CLOSE, true);
    OstraTest::SendMouse(strip, WM_LBUTTONDOWN, close, MK_LBUTTON);
    OstraTest::SendMouse(strip, WM_LBUTTONUP, close, 0);
    EXPECT_EQ(frame.closeRequests.size(), 2u);
    EXPECT_FALSE(OstraTest::PressKey(pane(1), VK_F4, true));
    EXPECT_EQ(frame.GetChildCount(), 2);
}

TEST_F(TabbedFrameTest, KeysCycleAndClose)
{
    frame.Split(true, TObj::rational(1, 2), 0);
    frame.GetFirstPane()->RemoveChild(pane(2));
    frame.AddChild(pane(2));
    frame.ActivateChild(pane(0));
    OstraTest::ProcessEvents();
    std::vector<CWindow*> visited;
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(OstraTest::PressKey(pane(0), VK_TAB, true));
        visited.push_back(frame.GetActiveChild());
    }
    EXPECT_EQ(visited, (std::vector<CWindow*>{pane(1), pane(2), pane(0)}));
    EXPECT_TRUE(OstraTest::PressKey(pane(0), VK_F6, true, true));
    EXPECT_EQ(frame.GetActiveChild(), pane(2));
    EXPECT_FALSE(OstraTest::PressKey(pane(2), VK_F4, true, true)); // Ctrl+Shift+F4 passes on
    EXPECT_TRUE(OstraTest::PressKey(pane(2), VK_F4, true));
    EXPECT_EQ(pane(2)->GetSafeHwnd(), nullptr);
    // The emptied right pane goes at the next idle; its sibling's windows come back.
    OstraTest::ProcessEvents();
    EXPECT_FALSE(frame.IsSplit());
    EXPECT_EQ(frame.GetTabCount(), 2);
    EXPECT_TRUE(frame.GetHeader()->IsWindowVisible());
}

TEST_F(TabbedFrameTest, DraggingATabSplitsAndInserts)
{
    CTabbedMdiHeader* strip = frame.GetHeader();
    // Onto the right edge of the frame's own work area: a new pane on the right.
    const CRect client = frame.GetClientRect();
    drag(strip, tabCentre(strip, 1), &frame, CPoint(client.right - 5, client.Height() / 2));
    EXPECT_FALSE(feedbackDuringDrag.IsRectEmpty());
    EXPECT_TRUE(strip->GetDropFeedback().IsRectEmpty()); // nothing left once the press ends
    ASSERT_TRUE(frame.IsSplit());
    EXPECT_TRUE(frame.IsSplitSideBySide());
    CTabbedMdiFrame* left = frame.GetFirstPane();
    CTabbedMdiFrame* right = frame.GetSecondPane();
    EXPECT_EQ(left->GetTabCount(), 2);
    EXPECT_EQ(right->GetChild(0), pane(1));
    EXPECT_EQ(frame.GetActiveChild(), pane(1));
    EXPECT_FALSE(strip->IsWindowVisible());

    // The left strip's first tab onto the right strip, before its tab.
    OstraTest::ProcessEvents();
    CTabbedMdiHeader* leftStrip = left->GetHeader();
    CTabbedMdiHeader* rightStrip = right->GetHeader();
    drag(leftStrip, tabCentre(leftStrip, 0), rightStrip, tabCentre(rightStrip, 0) - CSize(10, 0));
    EXPECT_EQ(right->GetTabCount(), 2);
    EXPECT_EQ(right->GetChild(0), pane(0));
    // With a tab-fixed frame nothing moves.
    frame.ModifyFrameStyle(0, TMF_NO_DRAG, true);
    OstraTest::ProcessEvents();
    drag(rightStrip, tabCentre(rightStrip, 0), leftStrip, tabCentre(leftStrip, 0));
    EXPECT_TRUE(feedbackDuringDrag.IsRectEmpty());
    EXPECT_EQ(right->GetTabCount(), 2);
}
