#include <gtest/gtest.h>

#include <cstdint>

#include "ostra/CTabFrameNode.h"
#include "ostra/CTabStripLayout.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::CUnicodeString;
using TObj::rational;

namespace {

CWindow* W(int n) { return reinterpret_cast<CWindow*>(static_cast<std::uintptr_t>(0x1000 + 16 * n)); }

// Every character 10 pixels wide, 12 in bold; text 16 high, average width 5, caption 20: the
// strip is 20 high with a margin of 2, and the text margin p is 10.
int measure(const CUnicodeString& text, bool bold) { return text.Length() * (bold ? 12 : 10); }

CTabStripLayout strip(int width, std::initializer_list<const char16_t*> titles)
{
    CTabStripLayout layout;
    layout.SetMetrics({16, 5, 20, 1}, measure);
    layout.SetClientWidth(width);
    for (const char16_t* title : titles) layout.tabs.push_back({title, {}, {}, {}});
    layout.selected = 0;
    layout.EnsureSelectedVisible();
    return layout;
}

} // namespace

TEST(TabStripLayout, AbbreviationKeepsTheLastPathPart)
{
    const struct {
        const char16_t* title;
        int k;
        const char16_t* shown;
    } cases[] = {
        {u"AB\\CDEFG", 7, u"A...\\CDEFG"},
        {u"AB\\CDEFG", 6, u"...\\CDEFG"},
        {u"AB\\CDEFG", 5, u"...CDEFG"},
        {u"AB\\CDEFG", 4, u"...CDEF..."},
        {u"ABCDEFGH", 3, u"ABC..."},
        {u"\\ABCDEF\\", 3, u"\\AB..."}, // a backslash first or last does not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTabStripLayout::Abbreviate(c.title, c.k), c.shown) << CUnicodeString(c.title).ToUtf8() << " " << c.k;
    EXPECT_THROW(CTabStripLayout::Abbreviate(u"ABC", 0), TObj::CInternalException);
    EXPECT_THROW(CTabStripLayout::Abbreviate(u"ABC", 3), TObj::CInternalException);
}

TEST(TabStripLayout, FittingFindsTheLongestAbbreviationThatFits)
{
    const auto width = [](const CUnicodeString& text) { return text.Length() * 10; };
    CUnicodeString shown;
    EXPECT_EQ(CTabStripLayout::FitText(u"ABCDEFGH", 81, width, shown), 80);
    EXPECT_EQ(shown, u"ABCDEFGH");
    // A title exactly as wide as the room is abbreviated (an abbreviation may fill it).
    EXPECT_EQ(CTabStripLayout::FitText(u"ABCDEFGH", 80, width, shown), 80);
    EXPECT_EQ(shown.ToUtf8(), "ABCDE...");
    EXPECT_EQ(CTabStripLayout::FitText(u"W", 3, width, shown), 10);
    EXPECT_EQ(shown, u"W");
    // From a first guess that is too long, down to the shortest form.
    EXPECT_EQ(CTabStripLayout::FitText(u"ABCDEFGH", 5, width, shown), 40);
    EXPECT_EQ(shown, u"A...");
    CTabStripLayout::FitText(u"C:\\Projects\\Invoices.zqm", 160, width, shown);
    EXPECT_EQ(shown.ToUtf8(), "...\\Invoices.zqm");
    CTabStripLayout::FitText(u"C:\\Projects\\Invoices.zqm", 150, width, shown);
    EXPECT_EQ(shown.ToUtf8(), "...Invoices.zqm");
}

TEST(TabStripLayout, TabsButtonsAndScrolling)
{
    // Width 300: close 283..299, right scroll 264..280, left scroll 247..263; tabs end at 237.
    // Text width max(100, 237/4 - 20) = 100.
    CTabStripLayout layout = strip(300, {u"One", u"Two", u"Three", u"A rather long title"});
    EXPECT_EQ(layout.GetHeight(), 20);
    EXPECT_EQ(layout.GetCloseRect(), CRect(283, 2, 299, 18));
    EXPECT_EQ(layout.tabs[0].tabRect, CRect(0, 0, 50, 20));
    EXPECT_EQ(layout.tabs[0].textRect, CRect(10, 2, 40, 18));
    EXPECT_EQ(layout.tabs[1].tabRect, CRect(50, 0, 100, 20));
    EXPECT_EQ(layout.tabs[2].tabRect, CRect(100, 0, 170, 20));
    // The fourth starts at 170, is fitted to 100 and cut at 237.
    EXPECT_EQ(layout.tabs[3].shown, u"A rathe...");
    EXPECT_EQ(layout.tabs[3].tabRect, CRect(170, 0, 237, 20));
    EXPECT_EQ(layout.tabs[3].textRect, CRect(180, 2, 235, 18));
    EXPECT_EQ(layout.GetLastVisible(), 3);
    EXPECT_TRUE(layout.IsLastClipped());

    const struct {
        int item;
        bool enabled;
    } items[] = {{CTabStripLayout::HitScrollLeft, false}, {CTabStripLayout::HitScrollRight, true},
        {CTabStripLayout::HitClose, true}, {2, true}};
    for (const auto& i : items) EXPECT_EQ(layout.IsEnabled(i.item, true), i.enabled) << i.item;
    EXPECT_FALSE(layout.IsEnabled(CTabStripLayout::HitClose, false)); // the frame does not allow closing

    EXPECT_EQ(layout.HitTest({290, 10}), CTabStripLayout::HitClose);
    EXPECT_EQ(layout.HitTest({270, 10}), CTabStripLayout::HitScrollRight);
    EXPECT_EQ(layout.HitTest({250, 10}), CTabStripLayout::HitScrollLeft);
    EXPECT_EQ(layout.HitTest({60, 10}), 1);
    EXPECT_EQ(layout.HitTest({240, 10}), CTabStripLayout::HitNone);

    // The clipped last tab and the buttons get tooltips.
    const std::vector<CTabStripTip> tips = layout.GetTips();
    ASSERT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips[0].id, 4u);
    EXPECT_EQ(tips[0].text, u"A rather long title");
    EXPECT_STREQ(tips[3].textKey, "MSG_OSTRA_TMHTT_CLOSEBUTTON");
    EXPECT_EQ(tips[3].id, 7u);

    // Selecting the clipped tab scrolls until it is whole; scrolling back stops at the start.
    layout.selected = 3;
    layout.EnsureSelectedVisible();
    EXPECT_EQ(layout.GetFirstVisible(), 2);
    EXPECT_FALSE(layout.IsLastClipped());
    EXPECT_TRUE(layout.IsEnabled(CTabStripLayout::HitScrollLeft, true));
    EXPECT_FALSE(layout.IsEnabled(CTabStripLayout::HitScrollRight, true));
    layout.ScrollLeft();
    layout.ScrollLeft();
    EXPECT_THROW(layout.ScrollLeft(), TObj::CInternalException);
}

TEST(TabStripLayout, SingleTabSpansTheStrip)
{
    CTabStripLayout layout;
    layout.SetMetrics({16, 5, 20, 1}, measure);
    layout.SetClientWidth(200);
    layout.SetSingleTab(true);
    layout.tabs.push_back({u"Properties", {}, {}, {}});
    layout.emphasis = true;
    layout.Layout();
    EXPECT_EQ(layout.tabs[0].tabRect, CRect(0, 0, 200, 20));
    EXPECT_EQ(layout.tabs[0].textRect, CRect(10, 2, 130, 18)); // bold width
    EXPECT_EQ(layout.HitTest({195, 10}), 0);                  // no buttons to hit
    layout.tabs.push_back({u"More", {}, {}, {}});
    EXPECT_THROW(layout.Layout(), TObj::CInternalException);
}

namespace {

// top: [A(1,2) | B(3)], each a leaf.
struct CTree {
    CTabFrameNode top;
    CTabFrameNode* a;
    CTabFrameNode* b;
    CTree()
    {
        for (int i = 1; i <= 3; i++) top.InsertChild(W(i), -1);
        top.Split(true, rational(1, 2), 0);
        top.GetSecondPane()->InsertChild(top.GetFirstPane()->RemoveChildAt(2), -1);
        a = top.GetFirstPane();
        b = top.GetSecondPane();
    }
};

} // namespace

TEST(TabDrop, TabsStayInsideFramesThatAllowDragging)
{
    CTree tree;
    CTabFrameNode other;
    EXPECT_TRUE(TabDrop::CanMove(tree.a, tree.b));
    EXPECT_TRUE(TabDrop::CanMove(tree.a, tree.a));
    EXPECT_FALSE(TabDrop::CanMove(tree.a, &other)); // never out of the tree
    tree.b->ModifyStyle(0, TMF_NO_DRAG, false);
    EXPECT_FALSE(TabDrop::CanMove(tree.a, tree.b)); // b takes none
    EXPECT_FALSE(TabDrop::CanMove(tree.b, tree.a)); // nor gives
    EXPECT_FALSE(TabDrop::CanMove(tree.b, tree.b)); // nor reorders
    EXPECT_TRUE(TabDrop::CanMove(tree.a, tree.a));
    tree.b->ModifyStyle(TMF_NO_DRAG, 0, false);
    tree.top.ModifyStyle(0, TMF_NO_DRAG, false); // the frame where the ways meet
    EXPECT_FALSE(TabDrop::CanMove(tree.a, tree.b));
    EXPECT_TRUE(TabDrop::CanMove(tree.a, tree.a));
    EXPECT_FALSE(TabDrop::CanMove(&tree.top, &tree.top));
}

TEST(TabDrop, EdgesSplitAndBodiesAppend)
{
    CTree tree;
    CTabStripLayout bStrip = strip(400, {u"Three"});
    const CRect work(0, 20, 400, 420); // b's work area, below its strip
    const CRect client(0, 0, 400, 20);
    const auto find = [&](CTabFrameNode* source, int tab, CPoint cursor) {
        return TabDrop::Find(source, tab, tree.b, bStrip, false, {}, client, work, cursor);
    };
    const struct {
        CPoint cursor;
        CTabDropTarget::TKind kind;
        bool sideBySide, newSecond;
    } cases[] = {
        {{10, 200}, CTabDropTarget::Split, true, false},  // left edge
        {{395, 200}, CTabDropTarget::Split, true, true},  // right edge
        {{200, 25}, CTabDropTarget::Split, false, false}, // top
        {{200, 410}, CTabDropTarget::Split, false, true}, // bottom
        {{200, 200}, CTabDropTarget::Insert, false, false}, // the body: append
        {{60, 200}, CTabDropTarget::Insert, false, false},  // 60 is not under 400/8
    };
    for (const auto& c : cases) {
        const CTabDropTarget drop = find(tree.a, 0, c.cursor);
        EXPECT_EQ(drop.kind, c.kind) << c.cursor.x << "," << c.cursor.y;
        if (drop.kind == CTabDropTarget::Split) {
            EXPECT_EQ(drop.sideBySide, c.sideBySide);
            EXPECT_EQ(drop.newSecond, c.newSecond);
        } else {
            EXPECT_EQ(drop.position, -1);
        }
    }
    // The only tab of a frame never splits its own frame; on its own body it goes nowhere.
    EXPECT_EQ(find(tree.b, 0, {10, 200}).kind, CTabDropTarget::None);
    EXPECT_EQ(find(tree.b, 0, {200, 200}).kind, CTabDropTarget::None);
    // A split target or a pressed item that is not a tab gives nothing.
    EXPECT_EQ(TabDrop::Find(tree.a, 2, tree.b, bStrip, false, {}, client, work, {200, 200}).kind, CTabDropTarget::None);
    EXPECT_EQ(TabDrop::Find(tree.a, 0, &tree.top, bStrip, false, {}, client, work, {200, 200}).kind,
        CTabDropTarget::None);

    // The feedback: the half a split fills, the whole work area for an append.
    EXPECT_EQ(TabDrop::FeedbackRect(find(tree.a, 0, {395, 200}), bStrip, client, work, 4), CRect(200, 20, 400, 420));
    EXPECT_EQ(TabDrop::FeedbackRect(find(tree.a, 0, {200, 25}), bStrip, client, work, 4), CRect(0, 20, 400, 220));
    EXPECT_EQ(TabDrop::FeedbackRect(find(tree.a, 0, {200, 200}), bStrip, client, work, 4), work);
}

TEST(TabDrop, InsertPositionsOnAStrip)
{
    CTree tree;
    CTabStripLayout aStrip = strip(400, {u"One", u"Two"}); // tabs 0..50, 50..100
    const CRect client(0, 0, 400, 20);
    const auto find = [&](CTabFrameNode* source, int tab, CPoint point) {
        return TabDrop::Find(source, tab, tree.a, aStrip, true, point, client, CRect(0, 20, 400, 400), point);
    };
    const struct {
        CTabFrameNode* source;
        int tab;
        CPoint point;
        CTabDropTarget::TKind kind;
        int position;
        CRect feedback;
    } cases[] = {
        {tree.b, 0, {60, 10}, CTabDropTarget::Insert, 1, CRect(48, 0, 52, 20)},
        {tree.b, 0, {300, 10}, CTabDropTarget::Insert, 2, CRect(98, 0, 102, 20)}, // after the last
        {tree.b, 0, {10, 10}, CTabDropTarget::Insert, 0, CRect(0, 0, 4, 20)},     // kept inside the strip
        {tree.b, 0, {10, 30}, CTabDropTarget::None, -1, CRect()},                 // off the strip's client
        {tree.a, 0, {300, 10}, CTabDropTarget::Insert, 2, CRect(98, 0, 102, 20)}, // reordering
    };
    for (const auto& c : cases) {
        const CTabDropTarget drop = find(c.source, c.tab, c.point);
        EXPECT_EQ(drop.kind, c.kind) << c.point.x;
        EXPECT_EQ(drop.position, c.position) << c.point.x;
        EXPECT_EQ(TabDrop::FeedbackRect(drop, aStrip, client, CRect(), 4), c.feedback) << c.point.x;
    }
}

TEST(TabDrop, DroppingMovesTheWindow)
{
    CTree tree;
    // Reorder within a: the first tab after the second.
    CTabDropTarget drop{CTabDropTarget::Insert, tree.a, 0, tree.a, 2, false, false};
    EXPECT_EQ(TabDrop::Apply(drop), W(1));
    EXPECT_EQ(tree.a->GetChild(0), W(2));
    EXPECT_EQ(tree.a->GetChild(1), W(1));
    EXPECT_EQ(tree.top.GetActiveChild(), W(1));
    drop.position = 1; // in front of itself: nothing moves
    EXPECT_EQ(TabDrop::Apply(drop), nullptr);

    // Into b at its front.
    drop = {CTabDropTarget::Insert, tree.a, 1, tree.b, 0, false, false};
    TabDrop::Apply(drop);
    EXPECT_EQ(tree.b->GetChild(0), W(1));
    EXPECT_EQ(tree.top.GetActiveChild(), W(1));

    // Onto b's top edge: b splits, the window on top, b's other windows below.
    drop = {CTabDropTarget::Split, tree.a, 0, tree.b, -1, false, false};
    EXPECT_EQ(TabDrop::Apply(drop), W(2));
    ASSERT_TRUE(tree.b->IsSplit());
    EXPECT_FALSE(tree.b->IsSplitSideBySide());
    EXPECT_EQ(tree.b->GetFirstPane()->GetChild(0), W(2));
    EXPECT_EQ(tree.b->GetSecondPane()->GetTabCount(), 2);
    EXPECT_EQ(tree.top.GetActiveChild(), W(2));
    // a is empty now and goes at the next idle; b's shape moves up.
    ASSERT_TRUE(tree.top.MergeIfCollapsed());
    EXPECT_FALSE(tree.top.IsSplitSideBySide());
    EXPECT_EQ(tree.top.GetActiveChild(), W(2));
}
