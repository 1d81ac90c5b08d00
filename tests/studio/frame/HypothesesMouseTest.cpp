// The hypotheses graph with the real mouse and keys (xdotool) under a window manager: the tip of
// a node leaves the nodes around it free to click, and the keyboard opens the graph's menu by the
// selected node, and a right click on an element's name opens it for its row.
#include <filesystem>

#include "ProjectFrameFixture.h"
#include "RealInputSupport.h"

#include "CommandIds.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CProject.h"
#include "Views/CHypothesisView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/MessageBox.h"

using namespace Ostra;

namespace {

std::string str(int value) { return std::to_string(value); }

class HypothesesMouseTest : public ProjectFrameFixture {
protected:
    // The sample matched, with a currency element of several hypotheses after the date, so that
    // the graph branches into columns of nodes.
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        settings.SetImageFrameSplitRatio(TObj::rational(1, 2));
        frame->MoveWindow(CRect(0, 0, 1500, 960));
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        frame->OpenProject(TObj::CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string()), false, true);
        Settle();
        ASSERT_NE(frame->GetProject(), nullptr);
        auto* root = dynamic_cast<MorvathStudio::ICompoundElement*>(
            frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0));
        root->CreateSubElement(MorvathStudio::ET_Currency, false, u"AnyAmount", 4)->SetMaxHypothesesCount(3);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
        Settle();
        CHypothesisView* view = frame->GetHypothesisView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->HasMatchingResult());
        wnd = &view->GetHypothesesWnd();
    }

    void Settle()
    {
        for (int i = 0; i < 10; i++) {
            OstraTest::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool Xdotool(const std::vector<std::string>& args)
    {
        const bool done = runXdotool(args);
        Settle();
        return done;
    }
    // A node's centre on the screen.
    CPoint Screen(const CHypothesisNode& node) const
    {
        const CPoint scroll = wnd->GetScrollPosition();
        CPoint at(node.Position.x - scroll.x, node.Position.y - scroll.y);
        wnd->ClientToScreen(&at);
        return at;
    }
    // The cell of every node in sight, on the screen.
    std::vector<CRect> CellsInSight() const
    {
        const CPoint scroll = wnd->GetScrollPosition();
        CRect visible = wnd->GetClientRect();
        visible.OffsetRect(scroll.x, scroll.y);
        std::vector<CRect> cells = wnd->GetGraph().GetNodeCellsIn(visible);
        for (CRect& cell : cells) {
            cell.OffsetRect(-scroll.x, -scroll.y);
            wnd->ClientToScreen(&cell);
        }
        return cells;
    }
    // A node, not selected, whose first child sits right below it: where a tip under the mouse
    // would lie.
    CHypothesisNode* NodeAboveAnother()
    {
        const CHypothesesGraph& graph = wnd->GetGraph();
        for (int i = graph.GetRowCount() / 2; i + 1 < graph.GetRowCount(); i++)
            for (const auto& node : graph.GetRow(i)->Nodes) {
                const CHypothesisNode* child = node->GetFirstVisibleChild();
                if (node->IsVisible() && !node->Selected && child && !child->Selected && child->Position.x == node->Position.x)
                    return node.get();
            }
        return nullptr;
    }
    // Shift+F10 and the menu key open the graph's menu near `at` (screen).
    void KeysOpenMenuNear(CPoint at)
    {
        CRect near(at, at);
        near.InflateRect(HYPOTHESES_CELL, HYPOTHESES_CELL);
        for (const char* key : {"shift+F10", "Menu"}) {
            SCOPED_TRACE(key);
            const std::optional<CPoint> menu = PopupMenuFrom({"key", key});
            ASSERT_TRUE(menu.has_value()) << "no menu";
            EXPECT_TRUE(near.PtInRect(*menu)) << menu->x << "," << menu->y << " not by " << at.x << "," << at.y;
        }
    }

    StudioProjects::CScratchFolder folder;
    CHypothesesWnd* wnd = nullptr;
};

TEST_F(HypothesesMouseTest, TheTipOfANodeLeavesTheNextNodeFreeToClick)
{
    CHypothesisNode* hovered = NodeAboveAnother();
    ASSERT_NE(hovered, nullptr);
    CHypothesisNode* next = hovered->GetFirstVisibleChild();
    const CPoint over = Screen(*hovered);
    // Rests on the node as a reader of the tip does, a pixel's wobble included.
    ASSERT_TRUE(Xdotool({"mousemove", str(over.x - 3), str(over.y), "sleep", "0.1", "mousemove", str(over.x), str(over.y), "sleep", "1.5"}));
    ASSERT_TRUE(wnd->IsToolTipShown());
    EXPECT_FALSE(wnd->GetToolTipText().IsEmpty());
    EXPECT_FALSE(OstraTest::SaveScreenshot("hypotheses-tip").empty());
    const CRect tip = wnd->GetToolTipRect();
    for (const CRect& cell : CellsInSight()) {
        CRect common;
        EXPECT_FALSE(common.IntersectRect(tip, cell)) << "the tip covers the node at " << cell.left << "," << cell.top;
    }

    // The next node takes the click at once, and the tip goes.
    const CPoint below = Screen(*next);
    ASSERT_TRUE(Xdotool({"mousemove", str(below.x), str(below.y), "click", "1", "sleep", "0.3"}));
    EXPECT_EQ(wnd->GetGraph().GetSelectedNode(), next);
    EXPECT_FALSE(wnd->IsToolTipShown());

    // A press on the node under a shown tip takes the tip away, and it stays away while the mouse
    // stays on that node.
    ASSERT_TRUE(Xdotool({"mousemove", str(over.x), str(over.y), "sleep", "1.5"}));
    ASSERT_TRUE(wnd->IsToolTipShown());
    ASSERT_TRUE(Xdotool({"click", "1", "sleep", "1.0"}));
    EXPECT_EQ(wnd->GetGraph().GetSelectedNode(), hovered);
    EXPECT_FALSE(wnd->IsToolTipShown());
}

// A double click on the table's node goes into the table and Backspace comes back to it; a click
// on an element's line selects its best node; the arrows go up to a node's parent and down to
// its first child.
TEST_F(HypothesesMouseTest, ADoubleClickGoesIntoATableAndTheKeysComeBack)
{
    CHypothesesGraph& graph = wnd->GetGraph();
    auto bestNodeOf = [&](const char16_t* name) {
        for (int i = 0; i < graph.GetRowCount(); i++)
            if (dynamic_cast<MorvathStudio::ITemplateObject*>(graph.GetRow(i)->Element)->GetName() == name)
                return CHypothesesGraph::GetBestNodeOfRow(*graph.GetRow(i));
        return static_cast<CHypothesisNode*>(nullptr);
    };
    CHypothesisNode* table = bestNodeOf(u"Items");
    ASSERT_NE(table, nullptr);
    MorvathStudio::IHypothesis* tableHypothesis = table->Hypothesis;
    const CPoint at = Screen(*table);
    ASSERT_TRUE(wnd->GetWindowRect().PtInRect(at)) << "the table's node is out of sight";
    DoubleClickAt("Hypotheses: a double click on the table's node", at);
    Settle();
    EXPECT_EQ(graph.GetDepth(), 1);
    GiveInput("Hypotheses: Backspace", {"key", "BackSpace"});
    Settle();
    EXPECT_EQ(graph.GetDepth(), 0);
    ASSERT_NE(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetSelectedNode()->Hypothesis, tableHypothesis);

    // A click on the element's line in the elements column selects its best node.
    CHypothesisNode* number = bestNodeOf(u"InvoiceNumber");
    ASSERT_NE(number, nullptr);
    CWindow& elements = frame->GetHypothesisView()->GetElementsWnd();
    CPoint line(40, number->Row->Index * 24 + 12 - wnd->GetScrollPosition().y);
    elements.ClientToScreen(&line);
    ClickAt("Hypotheses: the element's line", line);
    ASSERT_EQ(graph.GetSelectedNode(), number);
    wnd->SetFocus();
    // The keyboard stays in the graph after each arrow, so the next one moves from there.
    GiveInput("Hypotheses: Up", {"key", "Up"});
    ASSERT_EQ(graph.GetSelectedNode(), number->Parent);
    EXPECT_EQ(CWindow::GetFocus(), wnd);
    CHypothesisNode* child = number->Parent->GetFirstVisibleChild();
    GiveInput("Hypotheses: Down", {"key", "Down"});
    EXPECT_EQ(graph.GetSelectedNode(), child);
    EXPECT_EQ(CWindow::GetFocus(), wnd);
}

TEST_F(HypothesesMouseTest, TheMenuKeysOpenTheGraphsMenuByTheSelectedNode)
{
    CHypothesisNode* node = NodeAboveAnother();
    ASSERT_NE(node, nullptr);
    const CPoint at = Screen(*node);
    ASSERT_TRUE(Xdotool({"mousemove", str(at.x), str(at.y), "click", "1", "sleep", "0.3"}));
    ASSERT_EQ(wnd->GetGraph().GetSelectedNode(), node);
    // The mouse goes aside: the keys' menu follows the selection, not the mouse.
    ASSERT_TRUE(Xdotool({"mousemove", "5", "5", "sleep", "0.2"}));
    KeysOpenMenuNear(at);

    // Without a selected node the menu opens in the middle of the graph.
    wnd->GetGraph().SelectNode(nullptr);
    CPoint middle = wnd->GetClientRect().CenterPoint();
    wnd->ClientToScreen(&middle);
    KeysOpenMenuNear(middle);

    // A selected node scrolled out of sight gets the menu at the edge of the graph nearest to it.
    CRect shown = wnd->GetRectInParent();
    shown.bottom = shown.top + 3 * HYPOTHESES_CELL;
    wnd->MoveWindow(shown);
    Settle();
    CHypothesisNode* first = CHypothesesGraph::GetBestNodeOfRow(*wnd->GetGraph().GetRow(0));
    wnd->GetGraph().SelectNode(first);
    wnd->OnScrollBy(CSize(0, 5 * HYPOTHESES_CELL));
    Settle();
    ASSERT_GT(wnd->GetScrollPosition().y, first->GetCell().bottom);
    CPoint edge(first->Position.x - wnd->GetScrollPosition().x, 0);
    wnd->ClientToScreen(&edge);
    KeysOpenMenuNear(edge);
}

} // namespace

// A right click on an element's name selects the row's best node and opens the graph's menu there.
TEST_F(HypothesesMouseTest, TheElementsColumnOpensTheGraphsMenuForItsRow)
{
    CElementsWnd& names = frame->GetHypothesisView()->GetElementsWnd();
    const int rowIndex = wnd->GetGraph().GetRowCount() / 2;
    ASSERT_GT(rowIndex, 0);
    CHypothesesRow* row = wnd->GetGraph().GetRow(rowIndex);
    CPoint at(40, rowIndex * HYPOTHESES_CELL + HYPOTHESES_CELL / 2 - wnd->GetScrollPosition().y);
    names.ClientToScreen(&at);
    const std::optional<CPoint> menu = PopupMenuFrom({"mousemove", str(at.x), str(at.y), "sleep", "0.2", "click", "3"});
    ASSERT_TRUE(menu.has_value()) << "no menu";
    EXPECT_LE(std::abs(menu->x - at.x), 4);
    EXPECT_LE(std::abs(menu->y - at.y), 4);
    EXPECT_EQ(wnd->GetGraph().GetSelectedRow(), row);
}

// A question that comes up while the tip is shown (the focus elsewhere, the mouse still on the
// node) takes the tip away: it never stands over the question.
TEST_F(HypothesesMouseTest, AQuestionThatOpensTakesTheTipAway)
{
    CHypothesisNode* hovered = NodeAboveAnother();
    ASSERT_NE(hovered, nullptr);
    frame->GetObjectsTreeView()->SetFocus();
    Settle();
    const CPoint over = Screen(*hovered);
    ASSERT_TRUE(Xdotool({"mousemove", str(over.x - 3), str(over.y), "sleep", "0.1", "mousemove", str(over.x), str(over.y), "sleep", "1.5"}));
    ASSERT_TRUE(wnd->IsToolTipShown());
    bool shownWhileAsked = true;
    OstraTest::AnswerNextMessageBox(u"OK", nullptr, nullptr, [&] {
        for (int i = 0; i < 3; i++) OstraTest::ProcessEvents();
        shownWhileAsked = wnd->IsToolTipShown();
        OstraTest::SaveScreenshot("hypotheses-tip-question");
    });
    Ostra::MessageBox(frame, u"Replace the boxes already on the page?", {}, MB_OK);
    EXPECT_FALSE(shownWhileAsked);
}
