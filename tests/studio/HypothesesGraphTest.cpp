// The hypotheses graph and the hypothesis presentation over a real matching result: the sample
// layout matched on the first document of a copy of the sample project, without windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "StudioProjectSupport.h"
#include "StudioTestSupport.h"
#include "Image/IRegion.h"
#include "Layout/CHypothesesGraph.h"
#include "Shared/PageCoordinates.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CBatch.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CProject.h"
#include "Project/CPropertyRowList.h"
#include "Project/PropertyTexts.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// What the graph told its window.
class CRecordingView : public IHypothesesGraphView {
public:
    void SetCaption(const CUnicodeString& first, const CUnicodeString& second) override { Caption = {first, second}; }
    void RepaintSelection(const CHypothesisNode&) override {}
    void ScrollIntoView(const CHypothesisNode& node) override { Scrolled = &node; }
    void RepaintElements() override {}
    void OnRelayout() override { ++Relayouts; }
    void RepaintGraph() override {}

    std::pair<CUnicodeString, CUnicodeString> Caption;
    const CHypothesisNode* Scrolled = nullptr;
    int Relayouts = 0;
};

// Hypotheses and sets that hand over exactly what a test built, over real layout elements: for
// the shapes the sample's match does not make (groups that found nothing, repeatable groups).
class CFakeHypothesis : public IHypothesis {
public:
    CFakeHypothesis(IElement* element, bool best) : Element(element), Best(best) {}
    IElement* GetElement() const override { return Element; }
    IHypothesisSet* GetSubHypotheses() const override { return nullptr; }
    IHypothesisSearchArea* GetSearchArea() const override { return nullptr; }
    bool IsNullHypothesis() const override { return false; }
    double GetParametersQuality() const override { return 1; }
    double GetRelationsQuality() const override { return 1; }
    double GetChainQuality() const override { return Best ? 0.9 : 0.5; }
    bool IsFromBestPath() const override { return Best; }
    CUnicodeString GetPostSearchPrint() const override { return {}; }
    int GetFirstPage() const override { return -1; }
    int GetLastPage() const override { return -1; }
    const CArray<CPageBox>* GetPageBoxes() const override { return nullptr; }
    IHypothesisSet* GetNextSet() const override { return Next; }

    IElement* Element;
    bool Best;
    CPtr<IHypothesisSet> Next;
};

class CFakeSet : public IHypothesisSet {
public:
    explicit CFakeSet(IElement* element) : Element(element) {}
    int GetCount() const override { return Items.Size(); }
    IHypothesis* GetHypothesis(int index) const override { return Items[index]; }
    IElement* GetElement() const override { return Element; }
    IHypothesisSet* GetInnerSet() const override { return Inner; }
    // Adds a hypothesis of the set's element and returns it.
    CFakeHypothesis* Add(bool best)
    {
        Items.Add(CPtr<CFakeHypothesis>(new CFakeHypothesis(Element, best)));
        return Items.Last();
    }

    IElement* Element;
    CArray<CPtr<CFakeHypothesis>> Items;
    CPtr<IHypothesisSet> Inner;
};

CPtr<CFakeSet> setOf(IElement* element) { return CPtr<CFakeSet>(new CFakeSet(element)); }

CUnicodeString nameOf(IElement* element) { return dynamic_cast<ITemplateObject*>(element)->GetName(); }

class HypothesesGraphTest : public ::testing::Test {
protected:
    // One match for the whole suite: the first document of the sample, the project kept open.
    static void SetUpTestSuite()
    {
        StudioProjects::RegisterEngineModules();
        scratch = new CScratchSettings;
        settings = new CShellSettings;
        SetShellSettings(settings);
        folder = new StudioProjects::CScratchFolder;
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder->Path() / "Invoices", std::filesystem::copy_options::recursive);
        project = new CProject;
        project->Open(CUnicodeString((folder->Path() / "Invoices" / sample.filename()).string()), false, true, nullptr);
        SetCurrentProject(project);
        // Any amount of the page after the date: several hypotheses, each continued by the rest
        // of the layout, so that the graph branches.
        auto* root = dynamic_cast<ICompoundElement*>(project->GetEngineProject()->GetTemplate()->GetAlternative(0));
        root->CreateSubElement(ET_Currency, false, u"AnyAmount", 4)->SetMaxHypothesesCount(3);
        // The third page, at 200 dots per inch.
        CBatch* batch = project->GetBatch();
        CPageItems pages;
        pages.Add(CPtr<IPageItem>(batch->GetEngineBatch()->GetPageItem(3)));
        batch->MatchTemplate(pages);
        batch->GetEngineBatch()->GetPage(pages[0]);
        result = batch->GetEngineBatch()->GetMatchingResult();
    }
    static void TearDownTestSuite()
    {
        result = nullptr;
        SetCurrentProject(nullptr);
        project->Close(nullptr);
        delete project;
        delete folder;
        SetShellSettings(nullptr);
        delete settings;
        delete scratch;
    }
    void SetUp() override
    {
        ASSERT_TRUE(result);
        graph.SetView(&view);
        graph.SetMatchingResult(result);
        ASSERT_GT(graph.GetRowCount(), 0);
    }
    CHypothesesRow* rowOf(const char16_t* name) const
    {
        for (int i = 0; i < graph.GetRowCount(); i++)
            if (nameOf(graph.GetRow(i)->Element) == name) return graph.GetRow(i);
        return nullptr;
    }
    static std::vector<CPropertyRow> rowsOf(IHypothesis* hypothesis, IElement* element, const IBatch* batch)
    {
        CPropertyRowList rows;
        CHypothesisPresentation::FillRows(rows, hypothesis, element, batch);
        return {rows.GetRows().begin(), rows.GetRows().end()};
    }

    static CScratchSettings* scratch;
    static CShellSettings* settings;
    static StudioProjects::CScratchFolder* folder;
    static CProject* project;
    static CPtr<IHypothesisSet> result;
    CRecordingView view;
    CHypothesesGraph graph;
};

CScratchSettings* HypothesesGraphTest::scratch = nullptr;
CShellSettings* HypothesesGraphTest::settings = nullptr;
StudioProjects::CScratchFolder* HypothesesGraphTest::folder = nullptr;
CProject* HypothesesGraphTest::project = nullptr;
CPtr<IHypothesisSet> HypothesesGraphTest::result;

TEST_F(HypothesesGraphTest, RowsFollowTheLayoutsItemsAndEveryNodeContinuesItsParent)
{
    // One row per element of the alternative, in item order, the last one last.
    ITemplateObjects* items = dynamic_cast<ITemplateObject*>(result->GetElement())->GetItems();
    ASSERT_EQ(graph.GetRowCount(), items->GetCount());
    for (int i = 0; i < graph.GetRowCount(); i++) {
        const CHypothesesRow* row = graph.GetRow(i);
        EXPECT_EQ(dynamic_cast<ITemplateObject*>(row->Element), items->GetItem(i));
        EXPECT_EQ(row->Last, i == graph.GetRowCount() - 1);
        EXPECT_EQ(row->GetDisplayName(), items->GetItem(i)->GetName());
        for (const auto& node : row->Nodes) {
            ASSERT_TRUE(node->Hypothesis);
            EXPECT_EQ(node->Hypothesis->GetElement(), row->Element);
            EXPECT_EQ(node->Parent == nullptr, i == 0);
            if (node->Parent) {
                EXPECT_EQ(node->Parent->Hypothesis->GetNextSet(), node->Set);
            }
        }
    }
    // The root selects its first node, which the presentation shows, and the caption names the
    // alternative with no failure text.
    ASSERT_EQ(graph.GetSelectedNode(), graph.GetRow(0)->GetNode(0));
    EXPECT_EQ(graph.GetSelectedRow(), graph.GetRow(0));
    EXPECT_EQ(view.Scrolled, graph.GetSelectedNode());
    ASSERT_TRUE(graph.GetPresentation());
    EXPECT_TRUE(graph.GetPresentation()->IsCurrent());
    EXPECT_EQ(graph.GetPresentation()->GetHypothesis(), graph.GetSelectedNode()->Hypothesis);
    CUnicodeString fullName;
    dynamic_cast<ITemplateObject*>(result->GetElement())->GetFullName(fullName);
    EXPECT_EQ(view.Caption.first, fullName);
    EXPECT_TRUE(view.Caption.second.IsEmpty());

    // The best path runs through every row exactly once, each best node a child of the one above.
    const CHypothesisNode* above = nullptr;
    for (int i = 0; i < graph.GetRowCount(); i++) {
        const CHypothesisNode* best = CHypothesesGraph::GetBestNodeOfRow(*graph.GetRow(i));
        ASSERT_NE(best, nullptr);
        EXPECT_TRUE(best->IsOnBestPath());
        EXPECT_EQ(best->Parent, above);
        above = best;
    }

    // Without a result the graph is empty and asks for a match; nothing stays current.
    graph.SetMatchingResult(nullptr);
    EXPECT_FALSE(graph.HasMatchingResult());
    EXPECT_EQ(graph.GetRowCount(), 0);
    EXPECT_EQ(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(project->GetCurrentPresentation(), nullptr);
    EXPECT_EQ(view.Caption.first, u"MSG_SH_PLEASE_ANALYZE_CURRENT_PAGE_TO_CREATE_HYPOTHESES_TREE");
}

TEST_F(HypothesesGraphTest, LayoutPlacesRowsOnTheGridAndParentsOverTheirChildren)
{
    for (int i = 0; i < graph.GetRowCount(); i++) {
        const CHypothesesRow* row = graph.GetRow(i);
        int previous = 0;
        for (const auto& node : row->Nodes) {
            EXPECT_EQ(node->Position.y, 24 * i + 12);
            // Nodes of a row keep their order, at least one cell apart.
            EXPECT_GE(node->Position.x, previous + 24);
            previous = node->Position.x;
            if (!node->Children.empty()) {
                EXPECT_EQ(node->Position.x, node->GetFirstVisibleChild()->Position.x);
            }
        }
    }
    const CSize total = graph.GetTotalSize();
    EXPECT_EQ(total.cy, 24 * graph.GetRowCount());
    for (int i = 0; i < graph.GetRowCount(); i++) EXPECT_LE(graph.GetRow(i)->GetLastVisibleNode()->Position.x + 24, total.cx);

    // Hit testing by cells: the centre and the cell's left edge hit, its right edge belongs to
    // the next cell; below the last row nothing.
    const CHypothesisNode* first = graph.GetRow(0)->GetNode(0);
    EXPECT_EQ(graph.NodeAt(first->Position), first);
    EXPECT_EQ(graph.NodeAt(CPoint(first->Position.x - 12, first->Position.y + 11)), first);
    EXPECT_NE(graph.NodeAt(CPoint(first->Position.x + 12, first->Position.y)), first);
    EXPECT_EQ(graph.RowAt(total.cy), nullptr);
    EXPECT_EQ(graph.RowAt(total.cy - 1), graph.GetRow(graph.GetRowCount() - 1));
}

TEST_F(HypothesesGraphTest, CollapsingKeepsTheBestPathAndLastRowNodesDoNothing)
{
    // A node with several children on the best path.
    CHypothesisNode* fork = nullptr;
    for (int i = 0; i + 1 < graph.GetRowCount() && fork == nullptr; i++)
        for (const auto& node : graph.GetRow(i)->Nodes)
            if (node->IsOnBestPath() && node->Children.size() > 1) fork = node.get();
    ASSERT_NE(fork, nullptr) << "the sample's match should leave alternatives beside the best path";
    const int before = view.Relayouts;
    ASSERT_TRUE(graph.CanCollapseAll());
    graph.CollapseNode(fork);
    graph.Relayout();
    EXPECT_GT(view.Relayouts, before);
    EXPECT_FALSE(fork->Expanded);
    EXPECT_EQ(fork->GetVisibleChildCount(), 1);
    const CHypothesisNode* kept = fork->GetFirstVisibleChild();
    EXPECT_TRUE(kept->IsOnBestPath());
    // A collapsed node on the best path stays above the child it kept.
    EXPECT_EQ(fork->Position.x, kept->Position.x);
    for (const CHypothesisNode* child : fork->Children)
        if (!child->IsVisible()) {
            EXPECT_EQ(child->Position, CPoint());
        }
    // Collapsed with several children: icon base 0; expanded: 1; on the best path: +20.
    EXPECT_EQ(graph.GetNodeIconIndex(fork) % 40, 0 + 20 + (fork->Hypothesis->IsNullHypothesis() ? 10 : 0));
    graph.ExpandNode(fork);
    EXPECT_EQ(fork->GetVisibleChildCount(), static_cast<int>(fork->Children.size()));
    EXPECT_EQ(graph.GetNodeIconIndex(fork) % 40, 1 + 20 + (fork->Hypothesis->IsNullHypothesis() ? 10 : 0));

    // The last row neither collapses nor expands.
    CHypothesisNode* leaf = graph.GetRow(graph.GetRowCount() - 1)->GetNode(0);
    graph.CollapseNode(leaf);
    EXPECT_TRUE(leaf->Expanded);

    // Collapse all leaves only the best path below the first row's nodes, and selects the first
    // node again when the selection went out of sight; expand all brings everything back.
    CHypothesisNode* hidden = nullptr;
    for (const auto& node : graph.GetRow(graph.GetRowCount() - 1)->Nodes)
        if (!node->IsOnBestPath() && node->Parent && node->Parent->Children.size() > 1) hidden = node.get();
    if (hidden) graph.SelectNode(hidden);
    graph.CollapseAll();
    EXPECT_FALSE(graph.CanCollapseAll());
    EXPECT_TRUE(graph.GetSelectedNode()->IsVisible());
    if (hidden) {
        EXPECT_EQ(graph.GetSelectedNode(), graph.GetRow(0)->GetNode(0));
    }
    graph.ExpandAll();
    EXPECT_FALSE(graph.CanExpandAll());
    for (int i = 0; i < graph.GetRowCount(); i++)
        for (const auto& node : graph.GetRow(i)->Nodes) EXPECT_TRUE(node->IsVisible());
}

TEST_F(HypothesesGraphTest, EdgesCarryArrowsAndTheBestPathIsDrawnLast)
{
    // 24 pixels between rows: the head sits 19 pixels below the parent row.
    EXPECT_EQ(GetArrowHeadPoint(CPoint(48, 12), CPoint(48, 36)), CPoint(48, 31));
    EXPECT_EQ(GetArrowHeadPoint(CPoint(10, 10), CPoint(3, 3)), CPoint(5, 5));

    std::vector<CHypothesesEdge> edges;
    graph.CollectEdges(0, graph.GetRowCount(), 0, 1 << 20, edges);
    ASSERT_FALSE(edges.empty());
    // Per row, the last edges are the best node's, green, ending with its parent segment.
    const CHypothesesRow* lastRow = graph.GetRow(graph.GetRowCount() - 1);
    const CHypothesisNode* best = CHypothesesGraph::GetBestNodeOfRow(*lastRow);
    ASSERT_TRUE(best && best->Parent);
    const CHypothesesEdge& top = edges.back();
    EXPECT_TRUE(top.Highlight);
    EXPECT_FALSE(top.Arrow);
    EXPECT_EQ(top.From, best->Parent->Position);
    EXPECT_EQ(top.To, CPoint(best->Position.x, best->Parent->Position.y));
    const CHypothesesEdge& arrow = edges[edges.size() - 2];
    EXPECT_TRUE(arrow.Arrow && arrow.Highlight);
    EXPECT_EQ(arrow.To, best->Position);
    // Every arrow ends on a visible node; only best-path edges are green.
    int green = 0;
    for (const CHypothesesEdge& e : edges) {
        if (!e.Arrow) continue;
        const CHypothesisNode* node = graph.NodeAt(e.To);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(e.Highlight, node->IsOnBestPath());
        green += e.Highlight;
    }
    EXPECT_GE(green, graph.GetRowCount() - 1);
    // Columns left of every node draw no arrow.
    edges.clear();
    graph.CollectEdges(0, graph.GetRowCount(), -100, 0, edges);
    for (const CHypothesesEdge& e : edges) EXPECT_FALSE(e.Arrow);
}

TEST_F(HypothesesGraphTest, ATableGoesFromPagesToHeaderFooterAndBodyAndBack)
{
    CHypothesesRow* items = rowOf(u"Items");
    ASSERT_NE(items, nullptr);
    CHypothesisNode* table = CHypothesesGraph::GetBestNodeOfRow(*items);
    ASSERT_NE(table, nullptr);
    IHypothesis* tableHypothesis = table->Hypothesis;
    graph.SetCurrentRow(items);
    graph.SelectNode(table);
    ASSERT_TRUE(graph.CanNavigateInto(table));
    EXPECT_FALSE(graph.CanNavigateInto(graph.GetRow(0)->GetNode(0)));

    // First the pages of the table, one row each, named after the table.
    graph.NavigateInto(table->Set);
    EXPECT_EQ(graph.GetDepth(), 1);
    EXPECT_EQ(view.Caption.first, u"Items");
    ASSERT_GE(graph.GetRowCount(), 1);
    EXPECT_EQ(graph.GetRow(0)->Element, table->Set->GetElement());
    EXPECT_NE(graph.GetRow(0)->GetDisplayName(), u"Items");
    EXPECT_TRUE(graph.GetRow(graph.GetRowCount() - 1)->Last);
    CHypothesisNode* page = graph.GetSelectedNode();
    ASSERT_EQ(page, graph.GetRow(0)->GetNode(0));
    EXPECT_EQ(graph.GetCurrentRow().size(), graph.GetRow(0)->Nodes.size());

    // Into the page again: header, footer, body, in that order.
    ASSERT_TRUE(graph.CanNavigateInto(page));
    graph.NavigateInto(page->Set);
    ASSERT_EQ(graph.GetRowCount(), 3);
    const CUnicodeString parts[] = {u"Items" + CMessage("MSG_SH_HYPOTHESES_TREE_TABLE_HEADER").UnicodeStr(),
        u"Items" + CMessage("MSG_SH_HYPOTHESES_TREE_TABLE_FOOTER").UnicodeStr(),
        u"Items" + CMessage("MSG_SH_HYPOTHESES_TREE_TABLE_BODY").UnicodeStr()};
    for (int i = 0; i < 3; i++) EXPECT_EQ(graph.GetRow(i)->GetDisplayName(), parts[i]);
    EXPECT_TRUE(graph.GetRow(2)->Last);

    // Back twice: the root again, the table node selected where the user left it.
    graph.NavigateBack();
    EXPECT_EQ(graph.GetDepth(), 1);
    graph.NavigateBack();
    EXPECT_EQ(graph.GetDepth(), 0);
    ASSERT_NE(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetSelectedNode()->Hypothesis, tableHypothesis);
    EXPECT_EQ(graph.GetSelectedRow(), rowOf(u"Items"));
    graph.NavigateBack();
    EXPECT_EQ(graph.GetDepth(), 0);
}

TEST_F(HypothesesGraphTest, GoingBackRestoresCollapsedNodesAndReselectsTheEntry)
{
    CHypothesisNode* fork = nullptr;
    for (int i = 0; i + 1 < graph.GetRowCount() && fork == nullptr; i++)
        for (const auto& node : graph.GetRow(i)->Nodes)
            if (node->IsOnBestPath() && node->Children.size() > 1) fork = node.get();
    ASSERT_NE(fork, nullptr);
    IHypothesis* forkHypothesis = fork->Hypothesis;
    graph.CollapseNode(fork);
    graph.Relayout();
    CHypothesesRow* items = rowOf(u"Items");
    CHypothesisNode* table = CHypothesesGraph::GetBestNodeOfRow(*items);
    IHypothesis* entry = table->Hypothesis;
    graph.SelectNode(table);
    graph.NavigateInto(table->Set);
    graph.NavigateBack();
    const CHypothesisNode* again = graph.FindHypothesisNode(forkHypothesis, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Expanded);
    ASSERT_NE(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetSelectedNode()->Hypothesis, entry);
}

TEST_F(HypothesesGraphTest, SelectingAHypothesisFromThePageKeepsTheRowsAndThePresentationAside)
{
    CHypothesesRow* last = graph.GetRow(graph.GetRowCount() - 1);
    graph.SetCurrentRow(graph.GetRow(0));
    CHypothesisNode* target = last->GetNode(last->GetNodeCount() - 1);
    project->SetCurrentPresentation(project->GetBatch());
    graph.SelectHypothesis(target->Hypothesis);
    EXPECT_EQ(graph.GetSelectedNode(), target);
    EXPECT_TRUE(target->Selected);
    EXPECT_EQ(graph.GetSelectedRow(), graph.GetRow(0));
    EXPECT_EQ(graph.GetCurrentRow().front(), graph.GetRow(0)->GetNode(0));
    // Re-aimed but not made current: the caller's presentation stays.
    EXPECT_EQ(graph.GetPresentation()->GetHypothesis(), target->Hypothesis);
    EXPECT_EQ(project->GetCurrentPresentation(), project->GetBatch());
    // The shown hypotheses are the current row's.
    CArray<CPtr<IHypothesis>> shown;
    shown.Add(CPtr<IHypothesis>());
    graph.GetShownHypotheses(shown);
    ASSERT_EQ(shown.Size(), graph.GetRow(0)->GetNodeCount());
    EXPECT_EQ(shown[0].Ptr(), graph.GetRow(0)->GetNode(0)->Hypothesis);

    // A hypothesis the graph does not show clears the selection and the rows.
    graph.NavigateInto(rowOf(u"Items")->GetNode(0)->Set);
    graph.SelectHypothesis(result->GetHypothesis(0));
    EXPECT_EQ(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetPresentation(), nullptr);
    EXPECT_TRUE(graph.GetCurrentRow().empty());
}

TEST_F(HypothesesGraphTest, ThePresentationMeasuresBoxesAtTheBatchsRecordedResolution)
{
    const IBatch* batch = project->GetBatch()->GetEngineBatch();
    // The best hypothesis of the invoice number: one box, found.
    const CHypothesesRow* row = rowOf(u"InvoiceNumber");
    ASSERT_NE(row, nullptr);
    IHypothesis* h = CHypothesesGraph::GetBestNodeOfRow(*row)->Hypothesis;
    ASSERT_FALSE(h->IsNullHypothesis());
    const CPageBox& box = (*h->GetPageBoxes())[0];
    const int dpi = batch->GetPageResolution(box.PageNumber);
    ASSERT_NE(dpi, 300) << "a page at another resolution than layout dots shows the conversion";
    const CRect dots = CPageCoordinates(dpi).ImageRectToLayout(box.Box->GetRegion()->GetBoundingRect());

    // No page presentation exists here: the rows come from the batch's record alone.
    const std::vector<CPropertyRow> rows = rowsOf(h, row->Element, batch);
    CUnicodeString fullName;
    dynamic_cast<ITemplateObject*>(row->Element)->GetFullName(fullName);
    const CShellSettings& s = GetShellSettings();
    const std::vector<CPropertyRow> head = {
        CPropertyRow(u"MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME", fullName, u"MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME_HINT"),
        CPropertyRow(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_PAGE"), box.PageNumber, CMessage("MSG_SH_PROPERTY_HYPOTHESIS_PAGE_HINT")),
        CPropertyRow(u"MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT", s.FormatUserUnitsRect(dots, true),
            u"MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT_HINT"),
        CPropertyRow(u"MSG_SH_PROPERTY_WIDTH", s.FormatUserUnits(dots.Width(), true), u"MSG_SH_PROPERTY_WIDTH_HINT"),
        CPropertyRow(u"MSG_SH_PROPERTY_HEIGHT", s.FormatUserUnits(dots.Height(), true), u"MSG_SH_PROPERTY_HEIGHT_HINT"),
    };
    ASSERT_GT(rows.size(), head.size());
    for (size_t i = 0; i < head.size(); i++) EXPECT_EQ(rows[i], head[i]) << i;
    // The value read follows as the box's own row, then the qualities.
    auto find = [&](const std::vector<CPropertyRow>& list, const char16_t* name) {
        for (const CPropertyRow& r : list)
            if (r.Name == name) return &r;
        return static_cast<const CPropertyRow*>(nullptr);
    };
    ASSERT_NE(find(rows, u"Value"), nullptr);
    EXPECT_FALSE(find(rows, u"Value")->Value.IsEmpty());
    EXPECT_EQ(*find(rows, u"MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND"),
        CPropertyRow(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND"), true, CMessage("MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND_HINT")));
    // Qualities read as a person reads them: at most three decimals.
    EXPECT_EQ(*find(rows, u"MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY"),
        CPropertyRow(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY"), FormatQuality(h->GetChainQuality()),
            CMessage("MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY_HINT")));
    // No code printed anything in the sample.
    EXPECT_EQ(find(rows, u"MSG_SH_PROPERTY_HYPOTHESIS_PRESEARCH_PRINT"), nullptr);
    EXPECT_EQ(find(rows, u"MSG_SH_PROPERTY_HYPOTHESIS_POSTSEARCH_PRINT"), nullptr);

    // Without the page's record (a page deleted since) the page and value stay, the measures go.
    const std::vector<CPropertyRow> unmeasured = rowsOf(h, row->Element, nullptr);
    EXPECT_EQ(unmeasured[1], head[1]);
    EXPECT_EQ(find(unmeasured, u"MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT"), nullptr);
    EXPECT_NE(find(unmeasured, u"Value"), nullptr);

    // A placeholder shows only its element under the incomplete-group title.
    CPropertyRowList placeholder;
    CHypothesisPresentation::FillRows(placeholder, nullptr, result->GetElement(), batch);
    EXPECT_EQ(placeholder.Title, u"MSG_SH_PROPERTY_INCOMPLETE_GROUP");
    EXPECT_EQ(placeholder.Size(), 1);

    // The presentation itself fills the same rows through the open project.
    CHypothesisPresentation presentation(h, row->Element);
    CPropertyRowList own;
    presentation.FillPropertyList(own);
    EXPECT_EQ(std::vector<CPropertyRow>(own.GetRows().begin(), own.GetRows().end()), rows);
    EXPECT_EQ(own.Title, u"MSG_SH_PROPERTY_HYPOTHESIS_OBJECT_TYPE");
    EXPECT_THROW(presentation.Retarget(h, nullptr), CInternalException);
}

// A switched-off group at the end of the alternative, so that the sample's own rows stay as they
// are: a repeatable group of a text and an amount (at least 2 instances), then a first-found group.
class FakeResultTest : public HypothesesGraphTest {
protected:
    void SetUp() override
    {
        graph.SetView(&view);
        if (parts == nullptr) {
            auto* root = dynamic_cast<ICompoundElement*>(project->GetEngineProject()->GetTemplate()->GetAlternative(0));
            parts = root->CreateSubElement(ET_And, false, u"Parts", -1);
            dynamic_cast<ITemplateObject*>(parts)->SetDisabled(true);
            auto* group = dynamic_cast<ICompoundElement*>(parts);
            lines = group->CreateSubElement(ET_Repeatable, false, u"Lines", -1);
            dynamic_cast<IRepeatableElement*>(lines)->SetMinRepetitions(2);
            lineText = dynamic_cast<ICompoundElement*>(lines)->CreateSubElement(ET_StaticText, false, u"LineText", -1);
            lineAmount = dynamic_cast<ICompoundElement*>(lines)->CreateSubElement(ET_Currency, false, u"LineAmount", -1);
            choice = group->CreateSubElement(ET_FirstFound, false, u"Choice", -1);
        }
        SetResourceText("MSG_SH_HYPOTHESES_TREE_INSTANCE_NUMBER", u", instance %1");
    }
    void TearDown() override { ClearResources(); }

    static IElement* parts;
    static IElement* lines;
    static IElement* lineText;
    static IElement* lineAmount;
    static IElement* choice;
};

IElement* FakeResultTest::parts = nullptr;
IElement* FakeResultTest::lines = nullptr;
IElement* FakeResultTest::lineText = nullptr;
IElement* FakeResultTest::lineAmount = nullptr;
IElement* FakeResultTest::choice = nullptr;

TEST_F(FakeResultTest, AnEmptyFirstRowSelectsNothingAndAGroupThatFoundNothingStandsAsAPlaceholder)
{
    // Nothing at all for the first part: no selection, the caption says matching failed.
    CPtr<CFakeSet> result = setOf(parts);
    result->Add(true);
    result->Inner = setOf(lines).Ptr();
    graph.SetMatchingResult(result);
    EXPECT_EQ(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(view.Caption.second, u"MSG_SH_MATCHING_FAILED_HYPOTHESES_TREE_IS_EMPTY");
    ASSERT_EQ(graph.GetRowCount(), 2);
    EXPECT_EQ(graph.GetRow(0)->NextElement, choice);
    EXPECT_TRUE(graph.GetRow(1)->Last);

    // The group found nothing although its instances did: a placeholder, a dead end (3 + 5).
    CPtr<CFakeSet> instances = setOf(lines);
    instances->Add(true);
    static_cast<CFakeSet*>(result->Inner.Ptr())->Inner = instances.Ptr();
    graph.SetMatchingResult(result);
    ASSERT_EQ(graph.GetRow(0)->GetNodeCount(), 1);
    CHypothesisNode* placeholder = graph.GetRow(0)->GetNode(0);
    EXPECT_TRUE(placeholder->IsPlaceholder());
    EXPECT_EQ(graph.GetSelectedNode(), placeholder);
    EXPECT_EQ(graph.GetNodeIconIndex(placeholder), 3 + 5 + 40);
    EXPECT_EQ(graph.GetPresentation()->GetHypothesis(), nullptr);
    EXPECT_EQ(graph.FindHypothesisNode(nullptr, placeholder->Set), placeholder);
    EXPECT_TRUE(graph.CanNavigateInto(placeholder));
}

TEST_F(FakeResultTest, ARepeatableGroupShowsItsInstancesThenTheElementsOfOne)
{
    // Instance 1 (two hypotheses, the second ends there), 2, and 3 (two hypotheses, the last).
    CPtr<CFakeSet> first = setOf(lines), second = setOf(lines), third = setOf(lines);
    CFakeHypothesis* one = first->Add(true);
    first->Add(false);
    one->Next = second.Ptr();
    second->Add(true)->Next = third.Ptr();
    third->Add(true);
    CFakeHypothesis* lastButNotBest = third->Add(false);
    // Inside an instance: its text, then its amount.
    CPtr<CFakeSet> texts = setOf(lineText), amounts = setOf(lineAmount);
    texts->Add(true)->Next = amounts.Ptr();
    amounts->Add(true);
    first->Inner = texts.Ptr();
    CPtr<CFakeSet> linesSet = setOf(lines);
    linesSet->Add(true);
    linesSet->Inner = first.Ptr();
    CPtr<CFakeSet> result = setOf(parts);
    result->Add(true);
    result->Inner = linesSet.Ptr();
    graph.SetMatchingResult(result);
    ASSERT_EQ(graph.GetRowCount(), 2);
    ASSERT_TRUE(graph.CanNavigateInto(graph.GetRow(0)->GetNode(0)));

    // The instance level: one row per instance, named after the group.
    graph.NavigateInto(linesSet);
    ASSERT_EQ(graph.GetRowCount(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(graph.GetRow(i)->GetDisplayName(), u"Lines, instance " + CUnicodeString::FromInt(i + 1));
        EXPECT_EQ(graph.GetRow(i)->Last, i == 2);
    }
    // At least two instances: a childless hypothesis of the first row is a dead end, one of the
    // third row is not.
    EXPECT_EQ(graph.GetNodeIconIndex(graph.GetRow(0)->GetNode(1)), 3);
    EXPECT_EQ(graph.GetNodeIconIndex(graph.GetRow(2)->GetNode(1)), 2);
    // A hypothesis of a later instance is found in its own row.
    graph.SelectHypothesis(lastButNotBest);
    ASSERT_NE(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetSelectedNode()->Row, graph.GetRow(2));

    // Into an instance: the group's elements.
    graph.SelectNode(graph.GetRow(0)->GetNode(0));
    graph.NavigateInto(first);
    ASSERT_EQ(graph.GetRowCount(), 2);
    EXPECT_EQ(graph.GetRow(0)->Element, lineText);
    EXPECT_EQ(graph.GetRow(1)->Element, lineAmount);
    EXPECT_TRUE(graph.GetRow(1)->Last);
    graph.NavigateBack();
    EXPECT_EQ(graph.GetRowCount(), 3);
    ASSERT_NE(graph.GetSelectedNode(), nullptr);
    EXPECT_EQ(graph.GetSelectedNode()->Hypothesis, one);
}

TEST_F(FakeResultTest, ACollapsedNodeBecomesALeafAndTheNextParentMovesRightWithItsChild)
{
    // Lines: a side node with two continuations, then the best node with one.
    CPtr<CFakeSet> linesSet = setOf(lines), sideNext = setOf(choice), bestNext = setOf(choice);
    CFakeHypothesis* side = linesSet->Add(false);
    CFakeHypothesis* best = linesSet->Add(true);
    sideNext->Add(false);
    sideNext->Add(false);
    bestNext->Add(true);
    side->Next = sideNext.Ptr();
    best->Next = bestNext.Ptr();
    CPtr<CFakeSet> result = setOf(parts);
    result->Add(true);
    result->Inner = linesSet.Ptr();
    graph.SetMatchingResult(result);
    CHypothesisNode* sideNode = graph.GetRow(0)->GetNode(0);
    CHypothesisNode* bestNode = graph.GetRow(0)->GetNode(1);
    CHypothesisNode* bestChild = graph.GetRow(1)->GetNode(2);
    // Expanded: children side by side, each parent over its first child.
    EXPECT_EQ(bestChild->Position, CPoint(72, 36));
    EXPECT_EQ(bestNode->Position, CPoint(72, 12));
    EXPECT_EQ(graph.GetNodeIconIndex(sideNode), 1 + 40);

    // Collapsed, the side node stands alone at the first column; the best node, pushed by it,
    // takes its child along to the second.
    graph.CollapseNode(sideNode);
    graph.Relayout();
    EXPECT_EQ(sideNode->Position, CPoint(24, 12));
    EXPECT_EQ(bestNode->Position, CPoint(48, 12));
    EXPECT_EQ(bestChild->Position, CPoint(48, 36));
    EXPECT_EQ(graph.GetNodeIconIndex(sideNode), 0 + 40);
    EXPECT_EQ(graph.GetTotalSize(), CSize(72, 48));
    // Only the best child's edges are left below the side node: its parent segment runs from
    // the best node only.
    std::vector<CHypothesesEdge> edges;
    graph.CollectEdges(0, 1, 0, 1000, edges);
    for (const CHypothesesEdge& e : edges) EXPECT_TRUE(e.Highlight);
    // Shift-toggle on the selected node expands it again.
    graph.ToggleSelected();
    EXPECT_TRUE(sideNode->Expanded);
    EXPECT_EQ(graph.GetRow(1)->GetNode(0)->Position, CPoint(24, 36));
}

} // namespace
