#include <gtest/gtest.h>

#include "MainFrameFixture.h"
#include "Frame/CMainFrame.h"
#include "Frame/CMainSplitter.h"
#include "Shared/CShellSettings.h"
#include "ostra/CTabbedMdiHeader.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;

namespace {

class PaneTreeTest : public MainFrameFixture {
protected:
    void open()
    {
        frame->CreateMainSplitter(PK_Layout);
        OstraTest::ProcessEvents();
    }
    CMainSplitter& splitter() { return *frame->GetMainSplitter(); }
    CTreeTabView& tree() { return splitter().GetTreeTabView(); }
    CImageTabView& image() { return splitter().GetImageTab(); }
    CWindow* browser() { return &splitter().GetElementBrowserFrame().GetView(); }
    // The leaf of the tree tab view that holds a pane.
    CTabbedMdiFrame* leafOf(CWindow* window) { return tree().FindFrameOfWindow(window); }
};

} // namespace

TEST_F(PaneTreeTest, LeftPaneFollowsTheStoredLayoutAndLocksTheProperties)
{
    open();
    // Three strips, each a third of the height.
    ASSERT_TRUE(tree().IsSplit());
    EXPECT_EQ(tree().GetSplitRatio(), rational(2, 3));
    EXPECT_EQ(tree().GetFirstPane()->GetSplitRatio(), rational(1, 2));
    CTabbedMdiFrame* batch = leafOf(&tree().GetBatchView());
    CTabbedMdiFrame* objects = leafOf(&tree().GetObjectsTreeView());
    CTabbedMdiFrame* properties = leafOf(&tree().GetPropertiesPane());
    ASSERT_TRUE(batch && objects && properties);
    const int third = tree().GetClientRect().Height() / 3;
    for (CTabbedMdiFrame* strip : {batch, objects, properties})
        EXPECT_NEAR(strip->GetWindowRect().Height(), third, 8) << strip->GetChild(0)->GetWindowText().ToUtf8();
    EXPECT_EQ(batch->GetHeader()->GetLayout().tabs[0].title, u"Batch");

    // Nothing closes from a strip of the left pane; the properties strip is one fixed tab.
    for (CTabbedMdiFrame* strip : {batch, objects, properties}) EXPECT_TRUE(strip->GetFrameStyle() & TMF_NO_CLOSE);
    EXPECT_EQ(properties->GetFrameStyle() & (TMF_SINGLE_TAB | TMF_NO_DRAG), TMF_SINGLE_TAB | TMF_NO_DRAG);
    EXPECT_TRUE(properties->GetHeader()->GetLayout().IsSingleTab());
    EXPECT_FALSE(batch->GetFrameStyle() & TMF_NO_DRAG);

    // Training mode puts the training pane in the objects tree's place, and back at the end.
    tree().RemoveChild(&tree().GetObjectsTreeView());
    batch->AddChild(&tree().GetObjectsTreeView());
    tree().GetFirstPane()->GetNode().MergeCollapsedTree();
    batch = leafOf(&tree().GetBatchView());
    frame->SetTrainingMode(true);
    EXPECT_EQ(leafOf(&tree().GetTrainingPane()), batch);
    EXPECT_FALSE(tree().ContainsChild(&tree().GetObjectsTreeView()));
    frame->SetTrainingMode(false);
    EXPECT_EQ(batch->GetChild(batch->GetTabCount() - 1), &tree().GetObjectsTreeView());
    EXPECT_FALSE(tree().ContainsChild(&tree().GetTrainingPane()));

    // Closing the project stores the arrangement.
    frame->DestroyMainSplitter();
    EXPECT_EQ(settings.TreeTabs.ToString().ToUtf8(), "1*2/3*0*0;1*0*2*");
}

TEST_F(PaneTreeTest, LayoutThatDoesNotFitStillGetsItsStyles)
{
    // A layout naming the training pane (never a created tab) fails half-way.
    ASSERT_TRUE(settings.TreeTabs.FromString(u"1*1/2*0*7*0*0;1;2*"));
    open();
    for (CWindow* pane : std::initializer_list<CWindow*>{&tree().GetBatchView(), &tree().GetObjectsTreeView(), &tree().GetPropertiesPane()})
        EXPECT_TRUE(tree().ContainsChild(pane));
    // The styles are set anyway: no strip of the left pane offers to close.
    CTabbedMdiFrame* batch = leafOf(&tree().GetBatchView());
    EXPECT_TRUE(batch->GetFrameStyle() & TMF_NO_CLOSE);
    CTabbedMdiHeader* strip = batch->GetHeader();
    EXPECT_FALSE(strip->GetLayout().IsEnabled(CTabStripLayout::HitClose, !(batch->GetFrameStyle() & TMF_NO_CLOSE)));
    const CPoint close = strip->GetLayout().GetCloseRect().CenterPoint();
    OstraTest::SendMouse(strip, WM_LBUTTONDOWN, close, MK_LBUTTON);
    OstraTest::SendMouse(strip, WM_LBUTTONUP, close, 0);
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetTreeTabView(), nullptr);

    // A close request answers at once and never destroys the strip that asked while it asks.
    static const UINT closeTab = RegisterWindowMessage("WMF_CLOSETAB");
    EXPECT_EQ(tree().SendMessage(closeTab, reinterpret_cast<WPARAM>(&tree().GetBatchView()), 0), 1);
    EXPECT_NE(strip->GetSafeHwnd(), nullptr);
    OstraTest::ProcessEvents();
}

TEST_F(PaneTreeTest, ImagePaneArrangements)
{
    open();
    EXPECT_EQ(frame->GetImageTabView(), nullptr); // the placeholder fills the right pane
    frame->ShowImageView(true);
    ASSERT_EQ(frame->GetImageTabView(), &image());
    frame->ShowElementBrowser(true);
    OstraTest::ProcessEvents();
    // Image 4/5, browser 1/5.
    ASSERT_TRUE(image().IsSplit());
    EXPECT_EQ(image().GetSplitRatio(), rational(4, 5));
    EXPECT_EQ(image().GetSecondPane()->GetChild(0), browser());

    // The log joins: image 7/15, log 1/3, browser 1/5.
    frame->ShowClassificationLogView(true);
    OstraTest::ProcessEvents();
    EXPECT_EQ(image().GetSplitRatio(), rational(7, 15));
    CTabbedMdiFrame* lower = image().GetSecondPane();
    ASSERT_TRUE(lower->IsSplit());
    EXPECT_EQ(lower->GetSplitRatio(), rational(5, 8));
    EXPECT_EQ(lower->GetFirstPane()->GetChild(0), &image().GetClassificationLogView());

    // The hypotheses go right of the log.
    frame->ShowHypothesisView(true);
    CTabbedMdiFrame* middle = lower->GetFirstPane();
    ASSERT_TRUE(middle->IsSplit() && middle->IsSplitSideBySide());
    EXPECT_EQ(middle->GetFirstPane()->GetChild(0), &image().GetClassificationLogView());
    EXPECT_EQ(middle->GetSecondPane()->GetChild(0), &image().GetHypothesisView());
    // No tab of the image pane moves.
    EXPECT_TRUE(middle->GetFirstPane()->GetFrameStyle() & TMF_NO_DRAG);
    OstraTest::SaveScreenshot("panes");

    // Closing the log's tab clears and hides it, after the strip has returned.
    static const UINT closeTab = RegisterWindowMessage("WMF_CLOSETAB");
    EXPECT_EQ(image().SendMessage(closeTab, reinterpret_cast<WPARAM>(&image().GetClassificationLogView()), 0), 1);
    EXPECT_TRUE(image().IsClassificationLogShown());
    OstraTest::ProcessEvents();
    EXPECT_FALSE(image().IsClassificationLogShown());
    EXPECT_TRUE(image().IsHypothesisViewShown());
    EXPECT_TRUE(image().IsElementBrowserShown());

    // Hiding the image view without the log hands the right pane to the element browser frame.
    frame->ShowImageView(false);
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetImageTabView(), nullptr);
    EXPECT_EQ(splitter().GetSecondPane(), &splitter().GetElementBrowserFrame());
    EXPECT_TRUE(splitter().GetElementBrowserFrame().GetTab().ContainsChild(browser()));
    EXPECT_TRUE(frame->IsElementBrowserShown());
    frame->ShowElementBrowser(false);
    EXPECT_FALSE(frame->IsElementBrowserShown());
    EXPECT_FALSE(splitter().GetElementBrowserFrame().GetTab().ContainsChild(browser()));
}

TEST_F(PaneTreeTest, SmallImageShareStillLeavesAFifth)
{
    settings.SetImageFrameSplitRatio(rational(1, 10));
    settings.SetImageFrameElementBrowserSplitRatio(rational(1, 2));
    open();
    frame->ShowClassificationLogView(true);
    frame->ShowImageView(true);
    EXPECT_EQ(image().GetSplitRatio(), rational(1, 10));
    frame->ShowElementBrowser(true);
    EXPECT_EQ(image().GetSplitRatio(), rational(1, 5));
    // Taking the browser away gives the log its stored share again.
    frame->ShowElementBrowser(false);
    OstraTest::ProcessEvents();
    EXPECT_EQ(image().GetSecondPane()->GetChild(0), &image().GetClassificationLogView());
    EXPECT_FALSE(image().IsElementBrowserShown());
}

TEST_F(PaneTreeTest, ActiveTabIsBoldOnlyInThePaneWithTheFocus)
{
    open();
    frame->ShowImageView(true);
    CTabbedMdiHeader* batchStrip = leafOf(&tree().GetBatchView())->GetHeader();
    CTabbedMdiHeader* imageStrip = image().GetHeader();
    tree().ActivateChild(&tree().GetBatchView());
    tree().GetBatchView().SetFocus();
    OstraTest::ProcessEvents();
    EXPECT_TRUE(batchStrip->GetLayout().emphasis);
    EXPECT_FALSE(imageStrip->GetLayout().emphasis);

    image().GetImageView().SetFocus();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(batchStrip->GetLayout().emphasis);
    EXPECT_TRUE(imageStrip->GetLayout().emphasis);
    // The focus leaves every pane: the one that had it last stays bold.
    frame->GetBars().GetReBar().SetFocus();
    OstraTest::ProcessEvents();
    EXPECT_TRUE(imageStrip->GetLayout().emphasis);
}
