/*
 * Exercises the tree of tab frames, in which a leaf holds windows as tabs and a split frame holds
 * two panes. Tests build a tree with InsertChild, AddChild and Split, then check tab order, the
 * current window of each leaf and the active branch. Emptied panes stay until a merge is
 * requested, so removal and merging are checked as separate steps. A recording site at the end
 * logs the hooks to fix the order in which they arrive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ostra/CTabFrameNode.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::rational;

namespace {

// Windows are only carried by the tree, so distinct addresses stand in for them.
CWindow* W(int n) { return reinterpret_cast<CWindow*>(static_cast<std::uintptr_t>(0x1000 + 16 * n)); }

// Windows come in tree order, the first pane before the second, so comparing the vectors also
// checks where each window sits.
std::vector<CWindow*> all(const CTabFrameNode& node)
{
    TObj::CArray<CWindow*> windows;
    node.GetAllChildren(windows);
    return windows.Vector();
}

// A leaf holding the windows 1..count, the first current.
void fill(CTabFrameNode& leaf, int from, int count)
{
    // Position -1 appends, which keeps the tabs in the order of their numbers.
    for (int i = from; i < from + count; i++) leaf.InsertChild(W(i), -1);
}

} // namespace

TEST(TabFrameNode, CurrentWindowFollowsInsertAndRemove)
{
    CTabFrameNode leaf;
    fill(leaf, 1, 3);
    EXPECT_EQ(leaf.GetCurrentWindow(), W(1)); // later windows stay hidden
    leaf.InsertChild(W(4), 0);
    // The tabs are now 4 1 2 3: inserting in front moved W(1) from index 0 to 1, and the current
    // index follows the window.
    EXPECT_EQ(leaf.GetCurrentIndex(), 1);
    EXPECT_EQ(leaf.GetCurrentWindow(), W(1));

    leaf.SetActiveChildIndex(3); // W(3), the last
    EXPECT_EQ(leaf.RemoveChildAt(3), W(3));
    // With 4 1 2 left there is no tab after the removed one, so the choice falls back to its left
    // neighbour.
    EXPECT_EQ(leaf.GetCurrentWindow(), W(2)); // the previous one
    leaf.SetActiveChildIndex(0);
    leaf.RemoveChildAt(0);
    EXPECT_EQ(leaf.GetCurrentWindow(), W(1)); // the next one
    EXPECT_TRUE(leaf.RemoveChild(W(1)));
    // A window that is not in the frame is an ordinary false here, while RemoveChildAt throws for
    // an index out of range.
    EXPECT_FALSE(leaf.RemoveChild(W(9)));
    leaf.RemoveChildAt(0);
    EXPECT_EQ(leaf.GetCurrentWindow(), nullptr); // background shows
    EXPECT_EQ(leaf.GetCurrentIndex(), -1);
}

TEST(TabFrameNode, BrokenPreconditionsAreInternalErrors)
{
    CTabFrameNode top;
    fill(top, 1, 2);
    EXPECT_THROW(top.InsertChild(nullptr, -1), TObj::CInternalException);
    EXPECT_THROW(top.InsertChild(W(1), -1), TObj::CInternalException); // already a tab
    // With two tabs position 3 lies beyond the end; appending is asked for with -1.
    EXPECT_THROW(top.InsertChild(W(3), 3), TObj::CInternalException);
    EXPECT_THROW(top.RemoveChildAt(2), TObj::CInternalException);
    EXPECT_THROW(top.ActivateChild(W(7)), TObj::CInternalException);
    EXPECT_THROW(top.GetFirstPane(), TObj::CInternalException);
    // Being a sub-frame follows from the place in the tree, so a caller may not set that bit on a
    // top frame.
    EXPECT_THROW(top.ModifyStyle(0, TMF_SUBFRAME, false), TObj::CInternalException);

    top.Split(true, rational(1, 2), 0);
    EXPECT_THROW(top.InsertChild(W(3), -1), TObj::CInternalException); // leaf only
    // A window may occur once in the whole tree, not just once per leaf: the split moved W(1) to
    // the first pane, so the second must refuse it.
    EXPECT_THROW(top.GetSecondPane()->InsertChild(W(1), -1), TObj::CInternalException); // twice in one tree
    EXPECT_THROW(top.SetActiveChildIndex(0), TObj::CInternalException);
    CTabFrameNode stranger;
    EXPECT_THROW(top.SetActivePane(&stranger), TObj::CInternalException);
}

TEST(TabFrameNode, SplittingMovesEverythingIntoTheFirstPane)
{
    CTabFrameNode top;
    fill(top, 1, 3);
    top.SetActiveChildIndex(1);
    top.Split(false, rational(2, 3), 0x20);

    ASSERT_TRUE(top.IsSplit());
    EXPECT_FALSE(top.IsSplitSideBySide());
    // Split adds the lowest bit itself, so 0x20 is passed and 0x21 read back.
    EXPECT_EQ(top.GetSplitterFlags(), 0x21u);
    EXPECT_EQ(top.GetSplitRatio(), rational(2, 3));
    CTabFrameNode* first = top.GetFirstPane();
    CTabFrameNode* second = top.GetSecondPane();
    // New panes get the collapse bit, which makes them candidates for merging once they are empty.
    EXPECT_EQ(first->GetStyle(), TMF_SUBFRAME | TMF_COLLAPSE);
    EXPECT_EQ(first->GetTabCount(), 3);
    EXPECT_EQ(first->GetCurrentWindow(), W(2));
    EXPECT_EQ(second->GetTabCount(), 0);
    EXPECT_EQ(top.GetTabCount(), 0);

    // A split frame passes the window to the pane with fewer tabs. The counts are 3 and 0 now, and
    // 3 and 1 for W(5), so both go to the second pane.
    top.AddChild(W(4)); // the emptier side
    EXPECT_EQ(second->GetCurrentWindow(), W(4));
    top.AddChild(W(5));
    EXPECT_EQ(second->GetTabCount(), 2);

    // On a split frame: a ratio of -1 changes only the flags.
    top.Split(true, rational(-1), 0);
    EXPECT_TRUE(top.IsSplitSideBySide());
    EXPECT_EQ(top.GetSplitRatio(), rational(2, 3));
    top.Split(true, rational(1, 4), 0);
    EXPECT_EQ(top.GetSplitRatio(), rational(1, 4));
}

TEST(TabFrameNode, EmptiedCollapsingPaneMergesAtIdle)
{
    CTabFrameNode top;
    fill(top, 1, 2);
    top.Split(true, rational(1, 2), 0);
    top.AddChild(W(3));
    EXPECT_FALSE(top.MergeIfCollapsed());

    // The first pane empties; the second pane's current window stays current after the merge.
    top.GetFirstPane()->SetActiveChildIndex(1);
    top.RemoveChild(W(1));
    top.RemoveChild(W(2));
    // Removing the last tab does not merge anything by itself. The emptied first pane is still
    // there and, with 0 tabs against 1, receives W(4).
    top.AddChild(W(4));
    EXPECT_EQ(top.GetFirstPane()->GetCurrentWindow(), W(4));
    top.RemoveChild(W(4));
    top.GetSecondPane()->InsertChild(W(5), -1);
    top.GetSecondPane()->SetActiveChildIndex(1);
    ASSERT_TRUE(top.MergeIfCollapsed());
    EXPECT_FALSE(top.IsSplit());
    EXPECT_EQ(all(top), (std::vector<CWindow*>{W(3), W(5)}));
    EXPECT_EQ(top.GetCurrentWindow(), W(5));

    // A pane without the collapse bit may stay empty.
    CTabFrameNode frame;
    fill(frame, 1, 1);
    frame.Split(false, rational(1, 2), 0);
    // ModifyStyle takes the bits to clear first and the bits to set second. Both panes lose the
    // bit, so neither can trigger the merge.
    frame.GetSecondPane()->ModifyStyle(TMF_COLLAPSE, 0, false);
    frame.GetFirstPane()->ModifyStyle(TMF_COLLAPSE, 0, false);
    frame.RemoveChild(W(1));
    EXPECT_FALSE(frame.MergeIfCollapsed());
}

TEST(TabFrameNode, MergeHandsOnASplitSiblingsShape)
{
    // top: [1 | (2 / 3)], the right pane active; emptying the left pane merges and the top frame
    // takes the right pane's shape, windows and active pane.
    CTabFrameNode top;
    fill(top, 1, 2);
    top.Split(true, rational(1, 3), 0);
    CTabFrameNode* right = top.GetSecondPane();
    // The window has to leave the first pane before it enters the right one, since a tree refuses
    // a window it already holds. The argument is evaluated first, which gives that order.
    right->InsertChild(top.GetFirstPane()->RemoveChildAt(1), -1);
    right->InsertChild(W(3), -1);
    right->Split(false, rational(3, 4), 0);
    right->GetSecondPane()->InsertChild(right->GetFirstPane()->RemoveChildAt(1), -1);
    // Activating a window marks the active pane on every level down to its leaf, which the merge
    // below must preserve.
    top.ActivateChild(W(3));
    EXPECT_EQ(top.GetActiveChild(), W(3));

    top.RemoveChild(W(1));
    ASSERT_TRUE(top.MergeIfCollapsed());
    ASSERT_TRUE(top.IsSplit());
    EXPECT_FALSE(top.IsSplitSideBySide());
    EXPECT_EQ(top.GetSplitRatio(), rational(3, 4));
    EXPECT_EQ(all(top), (std::vector<CWindow*>{W(2), W(3)}));
    // Panes are fetched from top again, because the merge changed which nodes lie below it.
    EXPECT_EQ(top.GetActivePane(), top.GetSecondPane());
    EXPECT_EQ(top.GetActiveChild(), W(3));

    // Merging into a frame that already holds windows appends the active side first.
    CTabFrameNode frame;
    fill(frame, 1, 2);
    frame.Split(true, rational(1, 2), 0);
    frame.AddChild(W(3));
    frame.ActivateChild(W(3));
    // Merge does not ask for an empty pane. Both sides still hold windows here, a state in which
    // MergeIfCollapsed does nothing.
    frame.Merge();
    EXPECT_EQ(all(frame), (std::vector<CWindow*>{W(3), W(1), W(2)}));
    EXPECT_EQ(frame.GetCurrentWindow(), W(3));
}

TEST(TabFrameNode, ActiveBranchAndNextChildCrossAllLeaves)
{
    CTabFrameNode top;
    top.ActivateNextChild(true); // no windows: nothing happens
    EXPECT_EQ(top.GetActiveChild(), nullptr);
    fill(top, 1, 1);
    top.ActivateNextChild(true);
    EXPECT_EQ(top.GetActiveChild(), W(1));

    fill(top, 2, 2);
    top.Split(true, rational(1, 2), 0);
    top.AddChild(W(4));
    top.GetSecondPane()->Split(false, rational(1, 2), 0);
    // The choice of the emptier side repeats on each level: 3 against 1 leads to the second pane,
    // then 1 against 0 to its lower half.
    top.AddChild(W(5));
    // Tree order: 1 2 3 | (4 / 5).
    EXPECT_EQ(all(top), (std::vector<CWindow*>{W(1), W(2), W(3), W(4), W(5)}));
    top.ActivateChild(W(1));
    std::vector<CWindow*> visited;
    // Five steps from W(1) pass through all three leaves and wrap around to W(1) again.
    for (int i = 0; i < 5; i++) {
        top.ActivateNextChild(true);
        visited.push_back(top.GetActiveChild());
    }
    EXPECT_EQ(visited, (std::vector<CWindow*>{W(2), W(3), W(4), W(5), W(1)}));
    // Going back from the first window wraps to the last one.
    top.ActivateNextChild(false);
    EXPECT_EQ(top.GetActiveChild(), W(5));
    EXPECT_EQ(top.GetFirstPane()->GetCurrentWindow(), W(1)); // a leaf keeps its own current window

    // Only frames on the active branch have an active child.
    CTabFrameNode* lower = top.GetSecondPane()->GetSecondPane();
    EXPECT_TRUE(lower->IsOnActiveBranch());
    EXPECT_EQ(lower->GetActiveChild(), W(5));
    EXPECT_FALSE(top.GetFirstPane()->IsOnActiveBranch());
    EXPECT_EQ(top.GetFirstPane()->GetActiveChild(), nullptr);
    EXPECT_EQ(top.GetFirstPane()->GetCurrentWindow(), W(1));

    // Interchanging keeps the same pane active.
    top.Interchange();
    // The pane holding W(5) was the second and is now the first: the active mark moves with the
    // pane and does not stay at its position.
    EXPECT_EQ(top.GetActivePane(), top.GetFirstPane());
    EXPECT_EQ(top.GetActiveChild(), W(5));
}

TEST(TabFrameNode, NavigationKeys)
{
    CTabFrameNode top;
    fill(top, 1, 1);
    top.Split(true, rational(1, 2), 0);
    CTabFrameNode* sub = top.GetFirstPane();
    struct Case {
        const CTabFrameNode* frame;
        UINT key;
        bool ctrl, shift, alt;
        CTabFrameNode::TNavigation expected;
    };
    // Cycling needs Ctrl, and Shift reverses it. Closing needs Ctrl alone with F4; an added Shift
    // or Alt cancels it.
    const Case cases[] = {
        {&top, VK_TAB, true, false, false, CTabFrameNode::NavNext},
        {&top, VK_F6, true, false, false, CTabFrameNode::NavNext},
        {&top, VK_TAB, true, true, false, CTabFrameNode::NavPrevious},
        {&top, VK_TAB, false, false, false, CTabFrameNode::NavNone},
        {sub, VK_TAB, true, false, false, CTabFrameNode::NavNone}, // only top frames cycle
        {sub, VK_F4, true, false, false, CTabFrameNode::NavClose},
        {sub, VK_F4, true, true, false, CTabFrameNode::NavNone},
        {sub, VK_F4, true, false, true, CTabFrameNode::NavNone},
        {sub, VK_F4, false, false, false, CTabFrameNode::NavNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame->GetNavigationKey(c.key, c.ctrl, c.shift, c.alt), c.expected) << c.key << c.shift << c.alt;
    // The last argument hands the change down to the sub-frames, so sub gains the bit beside its
    // own and stops answering Ctrl+F4.
    top.ModifyStyle(0, TMF_NO_CLOSE, true);
    EXPECT_EQ(sub->GetStyle(), TMF_SUBFRAME | TMF_COLLAPSE | TMF_NO_CLOSE);
    EXPECT_EQ(sub->GetNavigationKey(VK_F4, true, false, false), CTabFrameNode::NavNone);
}

TEST(TabFrameNode, Caption)
{
    // The flag decides whether the tab title is appended; without it the first text stands alone.
    EXPECT_EQ(CTabFrameNode::ComposeCaption(u"P", true, u"T"), u"P - T");
    EXPECT_EQ(CTabFrameNode::ComposeCaption(u"P", false, u"T"), u"P");
}

namespace {

// Records the hooks of a node and gives each new sub-frame a recorder of its own.
class CRecordingSite : public ITabFrameSite {
public:
    // The log and the node are held by reference and must outlive the recorder. Registering in the
    // constructor means hooks are recorded from then on.
    CRecordingSite(std::vector<std::string>& log, std::string name, CTabFrameNode& node)
        : m_log(log), m_name(std::move(name)), m_node(node)
    {
        node.SetSite(this);
    }
    void OnWindowInserted(CWindow*) override { note("inserted"); }
    void OnWindowRemoved(CWindow*) override { note("removed"); }
    // A null window means that nothing is current any more, logged as "none".
    void OnCurrentChanged(CWindow*, CWindow* now) override { note(now ? "current" : "none"); }
    void OnTabsChanged() override {}
    void OnSplitting() override
    {
        note("splitting");
        // Both panes must already exist when this hook runs, yet still be empty, so that the new
        // recorders see the windows arrive. Names grow by a digit per level: "t" gets "t1" and
        // "t2".
        m_first = std::make_unique<CRecordingSite>(m_log, m_name + "1", *m_node.GetFirstPane());
        m_second = std::make_unique<CRecordingSite>(m_log, m_name + "2", *m_node.GetSecondPane());
    }
    void OnSplitDone() override { note("split"); }
    void OnSplitChanged() override { note("changed"); }
    void OnMerging() override { note("merging"); }
    void OnMerged() override { note("merged"); }
    void OnActivePaneChanged() override { note("active"); }
    void OnInterchanged() override { note("interchanged"); }
    bool QuerySplitState(rational&, int&) override { return false; }

private:
    void note(const char* what) { m_log.push_back(m_name + " " + what); }
    std::vector<std::string>& m_log;
    std::string m_name;
    CTabFrameNode& m_node;
    // Empty until the node splits; each recorder owns those of its panes, so the recorders form a
    // tree like the frames.
    std::unique_ptr<CRecordingSite> m_first, m_second;
};

} // namespace

TEST(TabFrameNode, SiteSeesSubFramesBeforeWindowsMoveIn)
{
    std::vector<std::string> log;
    CTabFrameNode top;
    CRecordingSite site(log, "t", top);
    top.InsertChild(W(1), -1);
    top.Split(true, rational(1, 2), 0);
    // A window stops being current before it is removed and becomes current only after it is
    // inserted. The split is reported as done last, when the first pane is already filled.
    EXPECT_EQ(log, (std::vector<std::string>{"t inserted", "t current", "t splitting", "t none", "t removed",
                       "t1 inserted", "t1 current", "t split"}));
    log.clear();
    top.RemoveChild(W(1));
    top.MergeIfCollapsed();
    // The removal is reported by the pane that held the window, not by the top frame. No insertion
    // follows the merge, as both panes were empty.
    EXPECT_EQ(log, (std::vector<std::string>{"t1 none", "t1 removed", "t merging", "t merged"}));
}
