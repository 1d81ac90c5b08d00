// The user guide's chapter on hypotheses followed as a reader follows it, on the sample project
// as it is shipped: the pages matched, the Hypotheses pane brought forward, a dot clicked with the
// real mouse, its qualities in the Properties pane and its search area on the page. The
// chapter's pictures are the screenshots taken on the way.
#include "../StudioProjectSupport.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include <filesystem>

#include "CommandIds.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Layout/CHypothesesGraph.h"
#include "Layout/CHypothesesLayout.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CProject.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

class GuideHypothesesTest : public PageMouseFixture {
protected:
    StudioProjects::CScratchFolder folder;
};

TEST_F(GuideHypothesesTest, TheSamplesHypothesesShowTheBestPathAndTheQualitiesOfAClickedDot)
{
    // The frame as the studio opens it, the sample opened as File > Open Project opens it.
    ShowAsTheStudioOpens();
    CopySample(folder.Path() / "Invoices");
    Open();
    MatchAllPages();
    // View > Hypotheses, on the first page.
    CBatchView* list = frame->GetBatchView();
    while (view->GetCurrentPage()->GetPageNumber() > 1) {
        list->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIOUS_PAGE, 0));
        Settle();
    }
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_HYPOTHESES);
    Settle();
    CHypothesisView* pane = frame->GetHypothesisView();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->HasMatchingResult());
    CHypothesesWnd& wnd = pane->GetHypothesesWnd();
    CHypothesesGraph& graph = wnd.GetGraph();

    // As shipped, the sample's layout finds one hypothesis for each of its elements, on the best
    // path: a green dot a row.
    ASSERT_GE(graph.GetRowCount(), 8);
    CHypothesisNode* number = nullptr;
    CHypothesisNode* label = nullptr;
    for (int i = 0; i < graph.GetRowCount(); i++) {
        const CHypothesesRow& row = *graph.GetRow(i);
        const TObj::CUnicodeString name = dynamic_cast<MorvathStudio::ITemplateObject*>(row.Element)->GetName();
        SCOPED_TRACE(name.ToUtf8());
        CHypothesisNode* best = CHypothesesGraph::GetBestNodeOfRow(row);
        ASSERT_NE(best, nullptr);
        EXPECT_TRUE(best->IsOnBestPath());
        EXPECT_EQ(row.Nodes.size(), 1u);
        if (name == u"InvoiceNumber") number = best;
        if (name == u"NumberLabel") label = best;
    }
    ASSERT_NE(number, nullptr);
    ASSERT_NE(label, nullptr);
    // The number's search area is the strip right of its label, on the label's line.
    auto boxOf = [](const TObj::CArray<MorvathStudio::CPageBox>* boxes) {
        return boxes && boxes->Size() > 0 ? (*boxes)[0].Box->GetRegion()->GetBoundingRect() : TObj::CRect();
    };
    const TObj::CRect labelBox = boxOf(label->Hypothesis->GetPageBoxes());
    const TObj::CRect area = boxOf(number->Hypothesis->GetSearchArea()->GetPageBoxes());
    ASSERT_FALSE(labelBox.IsRectEmpty());
    ASSERT_FALSE(area.IsRectEmpty());
    EXPECT_GE(area.left, labelBox.right - 2);
    EXPECT_LT(area.top, labelBox.bottom);
    EXPECT_GT(area.bottom, labelBox.top);
    EXPECT_LT(area.Height(), 3 * labelBox.Height());

    // A click on the invoice number's dot: its box and search area on the page, its qualities in
    // the Properties pane.
    const CPoint scroll = wnd.GetScrollPosition();
    CPoint at(number->Position.x - scroll.x, number->Position.y - scroll.y);
    wnd.ClientToScreen(&at);
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
    Settle();
    ASSERT_EQ(graph.GetSelectedNode(), number);
    const CPropertyRowList& rows = frame->GetPropertiesView()->GetShownRows();
    auto valueOf = [&](const char* key) {
        const TObj::CUnicodeString name = TObj::CMessage(key).UnicodeStr();
        for (const CPropertyRow& row : rows.GetRows())
            if (row.Name == name) return row.Value;
        ADD_FAILURE() << key << " is not shown";
        return TObj::CUnicodeString();
    };
    for (const char* quality : {"MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND", "MSG_SH_PROPERTY_HYPOTHESIS_IS_FROM_BEST_PATH",
             "MSG_SH_PROPERTY_HYPOTHESIS_PARAMETERS_QUALITY", "MSG_SH_PROPERTY_HYPOTHESIS_RELATIONS_QUALITY",
             "MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY"})
        EXPECT_FALSE(valueOf(quality).IsEmpty()) << quality;
    bool valueShown = false;
    for (const CPropertyRow& row : rows.GetRows())
        valueShown = valueShown || (row.Name == u"Value" && row.Value.Find(u"INV-") == 0);
    EXPECT_TRUE(valueShown);
    EXPECT_FALSE(OstraTest::SaveScreenshot("hypotheses-graph").empty());
    // Image > Show Search Areas: the area the number was looked for in, behind its box.
    ASSERT_EQ(view->GetShownHypothesis(), number->Hypothesis);
    CLayoutPresentation* layer = view->GetCurrentPage()->GetLayer(CPageLayers::LS_Hypotheses);
    ASSERT_NE(layer, nullptr);
    ASSERT_GE(layer->GetCount(), 2);
    EXPECT_EQ(layer->GetAt(0)->GetKind(), BK_HypothesisArea);
    OstraTest::ChooseMenuCommand(frame, ID_SHOW_SEARCH_AREAS);
    Settle();
    layer = view->GetCurrentPage()->GetLayer(CPageLayers::LS_Hypotheses);
    ASSERT_TRUE(layer != nullptr && layer->GetCount() >= 2);
    EXPECT_EQ(layer->GetAt(0)->GetKind(), BK_HypothesisArea);
    EXPECT_TRUE(layer->GetAt(0)->IsVisible());
    EXPECT_FALSE(OstraTest::SaveScreenshot("hypothesis").empty());
}
