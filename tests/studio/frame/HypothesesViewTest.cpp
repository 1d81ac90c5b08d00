// The hypothesis pane over a copy of the sample project matched from the main frame: the graph
// with its best path, a node picked with the mouse and keys, its rows in the properties pane,
// going into the table and back, and the elements pane beside the graph.
#include "ProjectFrameFixture.h"

#include <filesystem>

#include "CommandIds.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CProject.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"

using namespace Ostra;

namespace {

class HypothesesViewTest : public ProjectFrameFixture {
protected:
    TObj::CUnicodeString CopySample()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        return TObj::CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string());
    }
    static LPARAM At(CPoint p) { return MAKELPARAM(p.x, p.y); }
    // The client point of a node of the graph window.
    static CPoint ClientPointOf(const CHypothesesWnd& wnd, const CHypothesisNode& node)
    {
        const CPoint scroll = wnd.GetScrollPosition();
        return CPoint(node.Position.x - scroll.x, node.Position.y - scroll.y);
    }
    static const CPropertyRow* FindRow(const CPropertyRowList& rows, const TObj::CUnicodeString& name)
    {
        for (const CPropertyRow& row : rows.GetRows())
            if (row.Name == name) return &row;
        return nullptr;
    }

    StudioProjects::CScratchFolder folder;
};

TEST_F(HypothesesViewTest, TheMatchedPageShowsItsGraphAndTheSelectedHypothesisInTheProperties)
{
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    // A taller hypothesis pane, so that the whole graph shows in the screenshot.
    settings.SetImageFrameSplitRatio(TObj::rational(1, 2));
    // The whole screen, so that the properties pane has room for the hypothesis's rows.
    frame->MoveWindow(CRect(0, 0, 1600, 1000));
    frame->OpenProject(CopySample(), false, true);
    OstraTest::ProcessEvents();
    // Any amount of the page after the date: several hypotheses, each continued by the rest of
    // the layout, so that the graph branches.
    auto* root = dynamic_cast<MorvathStudio::ICompoundElement*>(
        frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0));
    root->CreateSubElement(MorvathStudio::ET_Currency, false, u"AnyAmount", 4)->SetMaxHypothesesCount(3);
    OstraTest::ProcessEvents();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
    OstraTest::ProcessEvents();

    CHypothesisView* view = frame->GetHypothesisView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsWindowVisible());
    ASSERT_TRUE(view->HasMatchingResult());
    CHypothesesWnd& wnd = view->GetHypothesesWnd();
    CHypothesesGraph& graph = wnd.GetGraph();
    ASSERT_GE(graph.GetRowCount(), 5);
    EXPECT_GT(wnd.GetNodeImages().GetImageCount(), 73);
    // The caption names the matched alternative; the first node is selected and current.
    CPropertyPresentation* current = frame->GetProject()->GetCurrentPresentation();
    ASSERT_NE(dynamic_cast<CHypothesisPresentation*>(current), nullptr);
    EXPECT_EQ(view->GetWindowText().ToUtf8().rfind("Hypotheses - ", 0), 0u) << view->GetWindowText().ToUtf8();

    // A click on the invoice number's best node selects it; the properties pane shows it.
    auto rowOf = [&](const char16_t* name) {
        for (int i = 0; i < graph.GetRowCount(); i++)
            if (dynamic_cast<MorvathStudio::ITemplateObject*>(graph.GetRow(i)->Element)->GetName() == name) return graph.GetRow(i);
        return static_cast<CHypothesesRow*>(nullptr);
    };
    const CHypothesesRow* numberRow = rowOf(u"InvoiceNumber");
    ASSERT_NE(numberRow, nullptr);
    CHypothesisNode* number = CHypothesesGraph::GetBestNodeOfRow(*numberRow);
    ASSERT_NE(number, nullptr);
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(ClientPointOf(wnd, *number)));
    wnd.SendMessage(WM_LBUTTONUP, 0, At(ClientPointOf(wnd, *number)));
    OstraTest::ProcessEvents();
    ASSERT_EQ(graph.GetSelectedNode(), number);
    EXPECT_EQ(graph.GetSelectedRow(), numberRow);
    EXPECT_EQ(graph.GetCurrentRow().size(), numberRow->Nodes.size());
    auto* presentation = dynamic_cast<CHypothesisPresentation*>(frame->GetProject()->GetCurrentPresentation());
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->GetHypothesis(), number->Hypothesis);
    const CPropertyRowList& rows = frame->GetPropertiesView()->GetShownRows();
    EXPECT_EQ(rows.Title, TObj::CMessage("MSG_SH_PROPERTY_HYPOTHESIS_OBJECT_TYPE").UnicodeStr());
    ASSERT_NE(FindRow(rows, u"Value"), nullptr);
    EXPECT_FALSE(FindRow(rows, u"Value")->Value.IsEmpty());
    ASSERT_NE(FindRow(rows, TObj::CMessage("MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY").UnicodeStr()), nullptr);
    EXPECT_NE(FindRow(rows, TObj::CMessage("MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT").UnicodeStr()), nullptr);

    // The chain quality's row focused, the list scrolled to the qualities.
    CPropertiesView* properties = frame->GetPropertiesView();
    for (int i = 0; i < rows.Size(); i++)
        if (rows[i].Name == TObj::CMessage("MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY").UnicodeStr()) {
            properties->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            properties->EnsureVisible(rows.Size() - 1, false);
        }
    OstraTest::ProcessEvents();

    // The elements pane shows the selected node's row in bold beside the graph; the screenshot
    // shows the tree, the green best path and the ring around the node.
    view->Invalidate();
    view->UpdateWindow();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("hypotheses-graph-branching").empty());

    // Keys: up goes to the parent, down back to the first visible child.
    wnd.SetFocus();
    wnd.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(graph.GetSelectedNode(), number->Parent);
    wnd.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(graph.GetSelectedNode(), number->Parent->GetFirstVisibleChild());

    // Clicking a line of the elements pane selects the best node of that row.
    CElementsWnd& elements = view->GetElementsWnd();
    const CPoint line(40, numberRow->Index * 24 + 12 - wnd.GetScrollPosition().y);
    elements.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(line));
    elements.SendMessage(WM_LBUTTONUP, 0, At(line));
    EXPECT_EQ(graph.GetSelectedNode(), number);

    // A double click on the table goes into it; the back command returns to the table node.
    const CHypothesesRow* itemsRow = rowOf(u"Items");
    ASSERT_NE(itemsRow, nullptr);
    CHypothesisNode* table = CHypothesesGraph::GetBestNodeOfRow(*itemsRow);
    MorvathStudio::IHypothesis* tableHypothesis = table->Hypothesis;
    wnd.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(ClientPointOf(wnd, *table)));
    OstraTest::ProcessEvents();
    EXPECT_EQ(graph.GetDepth(), 1);
    EXPECT_NE(view->GetWindowText().ToUtf8().find("Items"), std::string::npos);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HYPOTHESES_NAVIGATE_BACK, 0));
    EXPECT_EQ(graph.GetDepth(), 0);
    ASSERT_NE(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetSelectedNode()->Hypothesis, tableHypothesis);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // Closing the project leaves no hypothesis behind.
    frame->CloseProject(false);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(view->HasMatchingResult());
}

TEST_F(HypothesesViewTest, AnElementTestShowsTheBestHypothesesOfItsOneRowOnThePage)
{
    frame->OpenProject(CopySample(), false, true);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    auto* root = dynamic_cast<MorvathStudio::ITemplateObject*>(project->GetEngineProject()->GetTemplate()->GetAlternative(0));
    MorvathStudio::IElement* date = nullptr;
    for (int i = 0; i < root->GetItems()->GetCount(); i++)
        if (root->GetItems()->GetItem(i)->GetName() == u"InvoiceDate")
            date = dynamic_cast<MorvathStudio::IElement*>(root->GetItems()->GetItem(i));
    ASSERT_NE(date, nullptr);
    MorvathStudio::IPageItem* shown = frame->GetImageView()->GetCurrentPage()->GetPage()->GetPageItem();
    MorvathStudio::CPageItems pages;
    pages.Add(TObj::CPtr<MorvathStudio::IPageItem>(shown));
    project->GetBatch()->MatchElement(date, pages);
    OstraTest::ProcessEvents();

    // One row of the element; in the element test its best node is selected and the row is the
    // one the pages draw.
    ASSERT_EQ(frame->GetImageView()->GetViewMode(), 3);
    const CHypothesesGraph& graph = frame->GetHypothesisView()->GetHypothesesWnd().GetGraph();
    ASSERT_EQ(graph.GetRowCount(), 1);
    EXPECT_EQ(graph.GetRow(0)->Element, date);
    ASSERT_NE(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetSelectedNode(), CHypothesesGraph::GetBestNodeOfRow(*graph.GetRow(0)));
    ASSERT_EQ(GetShownHypothesesSource(), &graph);
    TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>> drawn;
    GetShownHypothesesSource()->GetShownHypotheses(drawn);
    ASSERT_EQ(drawn.Size(), graph.GetRow(0)->GetNodeCount());
    EXPECT_EQ(drawn[0].Ptr(), graph.GetRow(0)->GetNode(0)->Hypothesis);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}

TEST_F(HypothesesViewTest, TheCaptionAddsEachTextThatIsNotEmpty)
{
    const struct {
        const char16_t *First, *Second, *Caption;
    } cases[] = {
        {u"", u"", u"Hypotheses"},
        {u"", u"failed", u"Hypotheses - failed"},
        {u"Layout", u"", u"Hypotheses - Layout"},
        {u"Layout", u"failed", u"Hypotheses - Layout - failed"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetHypothesisViewCaption(c.First, c.Second), c.Caption);
}

} // namespace
