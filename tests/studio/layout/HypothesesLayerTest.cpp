// The hypotheses layer of a page: which boxes a list of hypotheses gives on one page and in what
// order, the search area behind them, table parts, activation, and the boxes' own rules.
#include <gtest/gtest.h>

#include "MorvathStudio/IPage.h"
#include "../StudioProjectSupport.h"
#include "FakeHypotheses.h"
#include "Layout/CHypothesesLayout.h"
#include "Layout/CPagePresentation.h"
#include "Project/ShownHypotheses.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"

using MorvathStudio::IHypothesis;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {

// A 300-dpi page number 2 (a layout dot is an image pixel) at a zoom of 1.
class HypothesesLayerTest : public ::testing::Test {
protected:
    // Runs once, before the first SetUp, because SetUp already asks the engine for a template
    // object.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        // The global settings point at this fixture's own member, so TearDown has to clear the
        // pointer before the fixture goes.
        SetShellSettings(&settings);
        page.SetImageRect({0, 0, 2000, 3000});
        page.SetRect({0, 0, 2000, 3000});
        // The page owns the layer once it is in the slot. The member is only a borrowed pointer,
        // dead as soon as the slot gets another layer.
        layer = new CHypothesesLayout(&page, 0x112233);
        page.SetLayer(CPageLayers::LS_Hypotheses, layer);
        layout = CreateEngineObject<MorvathStudio::ITemplate>(MorvathStudio::ON_Template);
        auto* root = dynamic_cast<MorvathStudio::ICompoundElement*>(layout.Ptr());
        auto* group = dynamic_cast<MorvathStudio::ICompoundElement*>(root->CreateSubElement(MorvathStudio::ET_And, false, u"Layout", 0));
        // The table and the text element are raw pointers into the template's tree, valid only
        // while the layout member holds the template.
        table = group->CreateSubElement(MorvathStudio::ET_Table, false, u"Items", 1000);
        text = dynamic_cast<MorvathStudio::ITemplateObject*>(group->CreateSubElement(MorvathStudio::ET_StaticText, false, u"Total", 1000));
    }
    void TearDown() override
    {
        // The page is a member and outlives TearDown, so its layer is removed here, while the
        // settings are still in place.
        page.SetLayer(CPageLayers::LS_Hypotheses, nullptr);
        SetShellSettings(nullptr);
    }
    // A leaf hypothesis of the text element with a box on the page.
    CPtr<CFakeHypothesis> Leaf(const CRect& rect, int pageNumber = 2)
    {
        // No sub-hypotheses are set, which makes it a leaf. The default page number matches the
        // fixture's page; another number makes a hypothesis that should give no box there.
        CPtr<CFakeHypothesis> h(new CFakeHypothesis);
        h->PlaceOn(pageNumber, new CFakeBox({rect}, text));
        return h;
    }
    CArray<int> Kinds() const
    {
        // Comparing the whole list checks the number of boxes, their kinds and their order at
        // once.
        CArray<int> kinds;
        for (int i = 0; i < layer->GetCount(); i++) kinds.Add(layer->GetAt(i)->GetKind());
        return kinds;
    }

    CShellSettings settings;
    CFakeHypothesisPage page{300, 2};
    CHypothesesLayout* layer = nullptr;
    CPtr<MorvathStudio::ITemplate> layout;
    MorvathStudio::IElement* table = nullptr;
    MorvathStudio::ITemplateObject* text = nullptr;
};

TEST_F(HypothesesLayerTest, TheShownHypothesisAreaComesFirstThenTheLeavesOfTheListOnThisPage)
{
    CPtr<CFakeHypothesis> shown = Leaf({10, 10, 50, 20});
    shown->Area = new CFakeSearchArea;
    // The area spans pages 1 to 3, so page 2 lies within it, and the box added next is the part on
    // page 2.
    shown->Area->First = 1, shown->Area->Last = 3;
    shown->Area->Boxes.Add({2, CPtr<MorvathStudio::IBox>(new CFakeBox({{0, 0, 500, 400}}))});
    // The shown hypothesis is not in the list built below, so its area box can only come from the
    // page.
    page.Shown = shown.Ptr();
    // A compound hypothesis stands for its leaves; one with an empty collection is a leaf.
    CPtr<CFakeHypothesis> compound(new CFakeHypothesis);
    compound->Subs = new CFakeHypothesisSet;
    compound->Subs->Items = {CPtr<IHypothesis>(Leaf({100, 100, 150, 120})), CPtr<IHypothesis>(Leaf({200, 100, 250, 120}))};
    // The compound has a box of its own on this page, yet four boxes are expected, not five: the
    // area, two leaves and the empty compound.
    compound->PlaceOn(2, new CFakeBox({{90, 90, 260, 130}}, text));
    CPtr<CFakeHypothesis> emptyCompound = Leaf({300, 300, 310, 310});
    emptyCompound->Subs = new CFakeHypothesisSet;
    CPtr<CFakeHypothesis> elsewhere = Leaf({400, 400, 410, 410}, 5);

    layer->BuildForPage({CPtr<IHypothesis>(compound), CPtr<IHypothesis>(elsewhere), CPtr<IHypothesis>(emptyCompound)});

    EXPECT_EQ(Kinds(), (CArray<int>{BK_HypothesisArea, BK_Hypothesis, BK_Hypothesis, BK_Hypothesis}));
    EXPECT_EQ(layer->GetAt(1)->GetImageRegion().GetBoundingRect(), CRect(100, 100, 150, 120));
    // The kinds checked above justify the cast. Index 3 also shows that the hypothesis on page 5,
    // listed before this one, left no box.
    EXPECT_EQ(static_cast<CHypothesisBox*>(layer->GetAt(3))->GetHypothesis(), emptyCompound.Ptr());

    // An empty list adds nothing, not even the area.
    page.SetLayer(CPageLayers::LS_Hypotheses, layer = new CHypothesesLayout(&page, 0));
    // The page still has its shown hypothesis with an area on page 2, so a count of zero comes
    // from the empty list alone.
    layer->BuildForPage({});
    EXPECT_EQ(layer->GetCount(), 0);
}

TEST_F(HypothesesLayerTest, TablesComeApartIntoHeaderPartsAndBodyCellsBeforeTheirOwnBox)
{
    auto* tableObject = dynamic_cast<MorvathStudio::ITemplateObject*>(table);
    CArray<CPtr<TObj::IObject>> columns;
    for (int i = 0; i < 3; i++) columns.Add(CPtr<TObj::IObject>(new CFakeObject(MorvathStudio::TOT_Hidden, nullptr)));
    // The separators at 600 and 700 cut the height 500 to 800 into three rows, which with three
    // columns makes nine cells.
    CPtr<CFakeTableBody> body(new CFakeTableBody({100, 500, 700, 800}, tableObject, columns, {600, 700}));
    CPtr<CFakeHypothesis> bodyHypothesis(new CFakeHypothesis);
    bodyHypothesis->Element = table;
    bodyHypothesis->PlaceOn(2, body);
    CPtr<CFakeTableHeader> header(new CFakeTableHeader({100, 400, 700, 500}, tableObject));
    header->Parts->Boxes.Add(CPtr<CFakeBox>(new CFakeBox({{100, 400, 300, 500}}, tableObject)));
    header->Parts->Boxes.Add(CPtr<CFakeBox>(new CFakeBox({{300, 400, 700, 500}})));
    CPtr<CFakeHypothesis> headerHypothesis(new CFakeHypothesis);
    headerHypothesis->Element = table;
    headerHypothesis->PlaceOn(2, header);

    layer->BuildForPage({CPtr<IHypothesis>(bodyHypothesis), CPtr<IHypothesis>(headerHypothesis)});

    // Three columns of three cells, column by column, top to bottom; then the body; the header's
    // parts (one of the table, one of no object), then the header.
    CArray<int> expected;
    for (int i = 0; i < 9; i++) expected.Add(BK_HypothesisTableBodyCell);
    expected.Add({BK_HypothesisTableBody, BK_Hypothesis, BK_HypothesisTableChild, BK_HypothesisTableChild});
    // An assertion that stops the test, because the fixed indexes and the cast below rely on this
    // exact order: cells at 0 to 8, the body at 9.
    ASSERT_EQ(Kinds(), expected);
    // With three cells a column, index 1 is one step down the first column and index 3 is the top
    // of the second.
    EXPECT_EQ(layer->GetAt(1)->GetEngineBox(), body->Cells()[1].Ptr());
    EXPECT_EQ(layer->GetAt(3)->GetEngineBox(), body->Cells()[3].Ptr());
    // Cells and header parts start hidden; ShowAll makes them visible.
    EXPECT_FALSE(layer->GetAt(0)->IsVisible());
    EXPECT_TRUE(layer->GetAt(9)->IsVisible());
    layer->ShowAll(true);
    EXPECT_TRUE(layer->GetAt(0)->IsVisible());

    // The captions stand a full text line above the body: its bounding rectangle reaches them.
    auto* bodyBox = static_cast<CHypothesisTableBodyBox*>(layer->GetAt(9));
    CArray<CHypothesisTableBodyBox::CCaption> captions;
    bodyBox->GetColumnCaptions(captions);
    ASSERT_EQ(captions.Size(), 3);
    // The body is 600 wide, so each of three equal columns takes 200 and the first runs from 100
    // to 300. The caption's bottom is the body's top.
    EXPECT_EQ(captions[0].Rect, CRect(100, 500 - CBoxPresentation::GetTextLineHeight(), 300, 500));
    // Activity can change the pen width, so both states are checked. With a pen of 1 the left
    // bound must be 98 or less, with a pen of 2, 97 or less.
    for (bool active : {false, true}) {
        bodyBox->SetActive(active);
        const CRect bounds = bodyBox->GetBoundingRect();
        EXPECT_LT(bounds.top, captions[0].Rect.top - bodyBox->GetPenWidth()) << active;
        EXPECT_LE(bounds.left, 100 - 1 - bodyBox->GetPenWidth()) << active;
    }
}

TEST_F(HypothesesLayerTest, SearchAreasFollowTheSettingAndActivationSkipsThem)
{
    CPtr<CFakeHypothesis> shown = Leaf({10, 10, 50, 20});
    shown->Area = new CFakeSearchArea;
    shown->Area->First = shown->Area->Last = 2;
    shown->Area->Boxes.Add({2, CPtr<MorvathStudio::IBox>(new CFakeBox({{0, 0, 500, 400}}))});
    CPtr<CFakeHypothesis> parent(new CFakeHypothesis);
    parent->Subs = new CFakeHypothesisSet;
    parent->Subs->Items = {CPtr<IHypothesis>(shown), CPtr<IHypothesis>(Leaf({60, 60, 70, 70}))};
    CPtr<CFakeHypothesis> other = Leaf({80, 80, 90, 90});
    page.Shown = shown.Ptr();
    layer->BuildForPage({CPtr<IHypothesis>(parent), CPtr<IHypothesis>(other)});
    // The order is the area, the shown hypothesis, its sibling, then the other one; the indexes
    // below depend on it.
    ASSERT_EQ(layer->GetCount(), 4);

    // The setting takes effect through the ShowAll call that follows it. The loop ends with the
    // area visible, so its staying inactive below is not just a hidden box refusing activation.
    for (bool on : {false, true}) {
        settings.ShouldShowSearchArea = on;
        layer->ShowAll(true);
        EXPECT_EQ(layer->GetAt(0)->IsVisible(), on);
        EXPECT_TRUE(layer->GetAt(1)->IsVisible());
    }
    // The parent's boxes are those of its sub-hypotheses.
    layer->ActivateHypothesisBoxes(parent);
    EXPECT_FALSE(layer->GetAt(0)->IsActive());
    EXPECT_TRUE(layer->GetAt(1)->IsActive());
    EXPECT_TRUE(layer->GetAt(2)->IsActive());
    EXPECT_FALSE(layer->GetAt(3)->IsActive());
    // The fourth box, left out by the parent's activation, now joins in, while the search area is
    // still skipped.
    layer->ActivateAllBoxes();
    EXPECT_TRUE(layer->GetAt(3)->IsActive());
    EXPECT_FALSE(layer->GetAt(0)->IsActive());
}

TEST_F(HypothesesLayerTest, ABoxKeepsItsHypothesisAliveWhenTheResultGoes)
{
    bool freed = false;
    {
        // The fake reports its destruction through the flag. When this block ends the test's own
        // reference is gone, and only the layer's box can keep the hypothesis alive.
        CPtr<CFakeHypothesis> h(new CFakeHypothesis(&freed));
        h->PlaceOn(2, new CFakeBox({{10, 10, 50, 20}}, text));
        layer->BuildForPage({CPtr<IHypothesis>(h)});
    }
    ASSERT_EQ(layer->GetCount(), 1);
    EXPECT_FALSE(freed);
    // The properties pane may read the box after the matching result was replaced.
    CPropertyRowList rows;
    layer->GetAt(0)->FillPropertyList(rows);
    EXPECT_FALSE(rows.GetRows().IsEmpty());
    // Removing the layer deletes its box and with it the last reference. The member is cleared in
    // the same step so that it does not dangle.
    page.SetLayer(CPageLayers::LS_Hypotheses, layer = nullptr);
    EXPECT_TRUE(freed);
}

TEST_F(HypothesesLayerTest, PrintRowsAppearOnlyWithText)
{
    CPtr<CFakeHypothesis> h = Leaf({10, 10, 50, 20});
    // The page has no shown hypothesis here, so this area adds no box and index 0 is the leaf
    // itself.
    h->Area = new CFakeSearchArea;
    h->Area->Print = u"before";
    layer->BuildForPage({CPtr<IHypothesis>(h)});
    // Rows are collected afresh on each call, so a text set after the layer was built shows up
    // without a rebuild.
    const auto names = [&] {
        CPropertyRowList rows;
        layer->GetAt(0)->FillPropertyList(rows);
        CArray<TObj::CUnicodeString> list;
        for (const CPropertyRow& row : rows.GetRows()) list.Add(row.Name);
        return list;
    };
    const TObj::CUnicodeString pre = TObj::CMessage("MSG_SH_PROPERTY_HYPOTHESIS_PRESEARCH_PRINT").UnicodeStr();
    const TObj::CUnicodeString post = TObj::CMessage("MSG_SH_PROPERTY_HYPOTHESIS_POSTSEARCH_PRINT").UnicodeStr();
    EXPECT_TRUE(names().Has(pre));
    EXPECT_FALSE(names().Has(post));
    h->PostPrint = u"after";
    EXPECT_EQ(names().Last(), post);
}

// The graph's current row, as the hypotheses graph hands it over.
class CFakeGraphRow : public IShownHypothesesSource {
public:
    CArray<CPtr<IHypothesis>> Row;
    IHypothesis* Selected = nullptr;
    // Replaces what the caller's list held instead of adding to it.
    void GetShownHypotheses(CArray<CPtr<IHypothesis>>& hypotheses) const override { hypotheses = Row; }
    void SelectHypothesis(IHypothesis* hypothesis) override { Selected = hypothesis; }
};

TEST_F(HypothesesLayerTest, TheElementTestDrawsTheGraphRowUnlessATableIsUnderTest)
{
    CFakeGraphRow graph;
    graph.Row = {CPtr<IHypothesis>(Leaf({1, 1, 2, 2})), CPtr<IHypothesis>(Leaf({3, 3, 4, 4}))};
    // The source is registered globally but lives on this test's stack, so it must be unregistered
    // before the test returns.
    SetShownHypothesesSource(&graph);
    CPtr<CFakeHypothesis> shown = Leaf({5, 5, 6, 6});
    CArray<CPtr<IHypothesis>> list;
    // Without a shown hypothesis the list stays empty, even though the graph has a row to offer.
    CPagePresentation::GetHypothesesToShow(3, &page, list);
    EXPECT_TRUE(list.IsEmpty());
    page.Shown = shown.Ptr();
    // Only mode 3 with a shown hypothesis that is not a table's takes the graph's two hypotheses;
    // the other cases give the shown one alone.
    const struct {
        int mode;
        bool table;
        CArray<CPtr<IHypothesis>> expected;
    } cases[] = {{0, false, {CPtr<IHypothesis>(shown)}}, {3, false, graph.Row}, {3, true, {CPtr<IHypothesis>(shown)}}};
    for (const auto& c : cases) {
        shown->Element = c.table ? table : nullptr;
        // The same list is passed each time, so results of one, two and one entries also prove
        // that old content is replaced.
        CPagePresentation::GetHypothesesToShow(c.mode, &page, list);
        EXPECT_EQ(list, c.expected) << c.mode << c.table;
    }
    SetShownHypothesesSource(nullptr);
}

TEST(HypothesisBoxRules, ColoursLightenAndTouchingRectanglesMerge)
{
    // The values fit c / n + 255 × (n − 1) / n per channel, each division truncated by itself. For
    // 0xFF and 8 that is 31 + 223 = 254, so even white loses one step.
    EXPECT_EQ(LightenColor(0x000000, 2), 0x7F7F7Fu);
    EXPECT_EQ(LightenColor(0xFFFFFF, 8), 0xFEFEFEu);
    EXPECT_EQ(LightenColor(0x0000FF, 3), 0xAAAAFFu);

    // The first, third and fourth share full edges at 10 and 20 and become one rectangle in the
    // first's place, though another stands between them in the list. The last starts at 30, five
    // below the merged bottom of 25, and stays apart.
    CArray<CRect> rects = {{0, 0, 10, 10}, {20, 0, 30, 10}, {0, 10, 10, 20}, {0, 20, 10, 25}, {0, 30, 10, 40}};
    MergeTouchingRects(rects);
    EXPECT_EQ(rects, (CArray<CRect>{{0, 0, 10, 25}, {20, 0, 30, 10}, {0, 30, 10, 40}}));
}

} // namespace
