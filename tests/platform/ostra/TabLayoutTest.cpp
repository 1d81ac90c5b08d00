#include <gtest/gtest.h>

#include <cstdint>

#include "ostra/TabLayout.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::CTabFrameInfo;
using TObj::rational;

namespace {

CWindow* W(int n) { return reinterpret_cast<CWindow*>(static_cast<std::uintptr_t>(0x1000 + 16 * n)); }
// Windows 0, 1 and 2 exist (the batch, the objects tree, the properties pane).
CWindow* windowOf(int id) { return id >= 0 && id <= 2 ? W(id) : nullptr; }
int idOf(CWindow* window) { return static_cast<int>((reinterpret_cast<std::uintptr_t>(window) - 0x1000) / 16); }

CTabFrameInfo threeStrips()
{
    return CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(2, 3),
        CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(1, 2), CTabFrameInfo::Leaf({0}), CTabFrameInfo::Leaf({1})),
        CTabFrameInfo::Leaf({2}));
}

} // namespace

TEST(TabLayout, BuildAndStoreRoundTrip)
{
    CTabFrameNode top;
    TabLayout::Build(top, threeStrips(), windowOf);
    ASSERT_TRUE(top.IsSplit());
    EXPECT_FALSE(top.IsSplitSideBySide());
    EXPECT_EQ(top.GetSplitRatio(), rational(2, 3));
    EXPECT_EQ(top.GetFirstPane()->GetFirstPane()->GetChild(0), W(0));
    EXPECT_EQ(top.GetFirstPane()->GetSecondPane()->GetChild(0), W(1));
    EXPECT_EQ(top.GetSecondPane()->GetChild(0), W(2));
    CTabFrameInfo stored;
    TabLayout::Store(top, stored, idOf);
    EXPECT_EQ(stored, threeStrips());

    // The objects tree dragged into the batch strip: one strip with both above the properties.
    CTabFrameNode* upper = top.GetFirstPane();
    upper->GetFirstPane()->InsertChild(upper->GetSecondPane()->RemoveChildAt(0), -1);
    upper->MergeIfCollapsed();
    TabLayout::Store(top, stored, idOf);
    EXPECT_EQ(stored.ToString().ToUtf8(), "1*2/3*0*0;1*0*2*");

    // A leaf without windows is kept as one.
    CTabFrameNode empty;
    TabLayout::Store(empty, stored, idOf);
    EXPECT_EQ(stored.ToString().ToUtf8(), "0**");
}

TEST(TabLayout, LayoutThatDoesNotFitLeavesWindowsToAttach)
{
    // The second strip names the training pane, which is not among the windows.
    const CTabFrameInfo stored = CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(2, 3),
        CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(1, 2), CTabFrameInfo::Leaf({0}), CTabFrameInfo::Leaf({7})),
        CTabFrameInfo::Leaf({2}));
    CTabFrameNode top;
    EXPECT_THROW(TabLayout::Build(top, stored, windowOf), TObj::CUserException);
    // What was built stays; attaching puts every window somewhere, none twice.
    ASSERT_TRUE(top.GetFirstPane()->IsSplit());
    EXPECT_EQ(top.GetChildCount(), 1);
    TabLayout::Attach(top, {W(0), W(1), W(2)});
    EXPECT_EQ(top.GetChildCount(), 3);
    for (int id = 0; id <= 2; id++) EXPECT_TRUE(top.ContainsChild(W(id))) << id;

    CTabFrameNode other;
    EXPECT_THROW(TabLayout::Build(other, CTabFrameInfo::Split(5, rational(1, 2), CTabFrameInfo(), CTabFrameInfo()), windowOf),
        TObj::CInternalException);
}
