#include <climits>

#include <gtest/gtest.h>

#include "FakeEngineBoxes.h"
#include "Layout/CPageLayers.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;
using TObj::CSize;

namespace {

class CRecordingView : public IPageView {
public:
    CArray<CRect> Invalidated;
    int ActiveChanges = 0;
    void InvalidateDocumentRect(const CRect& rect) override { Invalidated.Add(rect); }
    void OnBoxActiveChanged(CBoxPresentation*) override { ActiveChanges++; }
};

// A 150-dpi page laid out at (100, 50) with one view pixel per two layout dots.
class PageFixture : public ::testing::Test {
protected:
    CPageLayers page{150};
    CRecordingView view;

    void SetUp() override
    {
        page.Coordinates().SetScale({1, 2});
        page.SetRect({100, 50, 1100, 1450});
        page.AttachView(&view);
    }

    CLayoutPresentation* AddLayer(CPageLayers::TSlot slot, std::initializer_list<std::initializer_list<CRect>> boxes)
    {
        auto* layer = new CLayoutPresentation(&page, 0xff);
        for (const auto& rects : boxes) {
            CPtr<CFakeBox> engine(new CFakeBox(rects));
            layer->AddBox(new CBoxPresentation(engine, layer));
        }
        page.SetLayer(slot, layer);
        return layer;
    }
};

TEST_F(PageFixture, BoxesKeepTheirOutlineInThreeSystems)
{
    CLayoutPresentation* layer = AddLayer(CPageLayers::LS_Elements, {{{10, 10, 60, 20}, {10, 20, 30, 40}}, {}});
    CBoxPresentation* box = layer->GetAt(0);
    EXPECT_EQ(box->GetImageRegion().GetCoordinates(), (CArray<int>{10, 10, 60, 20, 30, 40}));
    EXPECT_EQ(box->GetLayoutRegion().GetCoordinates(), (CArray<int>{20, 20, 120, 40, 60, 80}));
    EXPECT_EQ(box->GetViewRegion().GetCoordinates(), (CArray<int>{110, 60, 160, 70, 130, 90}));
    EXPECT_EQ(box->GetViewArea(), 50 * 10 + 20 * 20);
    EXPECT_EQ(box->GetBoundingRect(), CRect(105, 55, 165, 95));  // 1 + pen 1 + half handle 3

    // A zoom change moves the page: the view outline follows, the others stay.
    page.Coordinates().SetScale({1, 1});
    page.SetRect({0, 0, 2000, 2800});
    EXPECT_EQ(box->GetViewRegion().GetCoordinates(), (CArray<int>{20, 20, 120, 40, 60, 80}));

    // An empty engine region: nothing to draw or hit.
    CBoxPresentation* empty = layer->GetAt(1);
    empty->SetVisible(true);
    EXPECT_TRUE(empty->GetBoundingRect().IsRectEmpty());
    EXPECT_FALSE(empty->HitTest({0, 0}, {5, 5}));
}

TEST_F(PageFixture, VisibilityActivationAndTheActiveCount)
{
    CLayoutPresentation* layer = AddLayer(CPageLayers::LS_Elements, {{{10, 10, 60, 20}}, {{0, 0, 5, 5}}});
    CBoxPresentation* box = layer->GetAt(0);
    EXPECT_FALSE(layer->IsVisible());
    box->SetActive(true);  // hidden: refused
    EXPECT_FALSE(box->IsActive());
    layer->ActivateAll(true);
    EXPECT_EQ(page.GetActiveBoxCount(), 0);

    box->SetVisible(true);
    EXPECT_TRUE(layer->IsVisible());  // one shown box shows the layer
    box->SetActive(true);
    EXPECT_EQ(page.GetActiveBoxCount(), 1);
    EXPECT_TRUE(page.IsBusy());
    EXPECT_EQ(box->GetBoundingRect(), CRect(104, 54, 166, 76));  // active pen is 2: grown by 6
    EXPECT_EQ(view.ActiveChanges, 1);
    box->SetVisible(false);  // hiding deactivates
    EXPECT_FALSE(box->IsActive());
    EXPECT_EQ(page.GetActiveBoxCount(), 0);
    EXPECT_TRUE(layer->IsVisible());  // the layer stays shown
    EXPECT_FALSE(view.Invalidated.IsEmpty());

    box->SetVisible(true);
    box->SetActive(true);
    page.DropLayers(LF_All);  // deleting the layer deactivates its boxes first
    EXPECT_EQ(page.GetActiveBoxCount(), 0);
    EXPECT_EQ(page.GetLayer(CPageLayers::LS_Elements), nullptr);
}

TEST_F(PageFixture, HitTestingPrefersOutlinesThenTheSmallestBox)
{
    // Layout dots: big (0, 0, 400, 400), small (100, 100, 200, 200), twin equal to small.
    CLayoutPresentation* layer =
        AddLayer(CPageLayers::LS_Elements, {{{0, 0, 200, 200}}, {{50, 50, 100, 100}}, {{50, 50, 100, 100}}});
    layer->ShowAll(true);
    const CSize tolerance(2, 2);
    EXPECT_EQ(page.FindBoxAt({300, 300}, tolerance, LF_Elements), layer->GetAt(0));  // one hit
    EXPECT_EQ(page.FindBoxAt({150, 150}, tolerance, LF_Elements), layer->GetAt(2));  // smallest, later of equals
    EXPECT_EQ(page.FindBoxAt({399, 150}, tolerance, LF_Elements), layer->GetAt(0));
    EXPECT_EQ(page.FindBoxAt({150, 150}, tolerance, LF_Blocks), nullptr);
    EXPECT_EQ(page.FindBoxAt({500, 500}, tolerance, LF_Elements), nullptr);
    // Near the big box's outline but inside the small ones: the outline within 6 wins.
    EXPECT_EQ(page.FindBoxAt({104, 150}, {10, 10}, LF_Elements), layer->GetAt(1));

    CArray<CPtr<CBoxPresentation>> boxes;
    page.CollectBoxes(boxes, LF_Elements | LF_Blocks);
    EXPECT_EQ(boxes.Size(), 3);
}

TEST_F(PageFixture, KeyboardWalkVisitsEachShownLayerOnce)
{
    CLayoutPresentation* elements = AddLayer(CPageLayers::LS_Elements, {{{0, 0, 10, 10}}, {{20, 0, 30, 10}}});
    CLayoutPresentation* blocks = AddLayer(CPageLayers::LS_Blocks, {{{0, 20, 10, 30}}});
    CLayoutPresentation* objects = AddLayer(CPageLayers::LS_ImageObjects, {{{0, 40, 10, 50}}});
    elements->SetVisibleAll(true);
    blocks->SetVisibleAll(true);
    objects->SetVisibleAll(true);
    const CBoxPresentation* order[] = {elements->GetAt(0), elements->GetAt(1), blocks->GetAt(0), objects->GetAt(0)};
    EXPECT_EQ(page.FirstVisibleBox(), order[0]);
    EXPECT_EQ(page.LastVisibleBox(), order[3]);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(page.NextVisibleBox(order[i]), order[(i + 1) % 4]) << i;
        EXPECT_EQ(page.PrevVisibleBox(order[(i + 1) % 4]), order[i]) << i;
    }

    // A shown but empty draft layer is a chain of its own. From the image objects the walk goes
    // to the first shown layer, the draft layer, which never leads back: it ends there and wraps
    // inside its own layer instead of going round for ever.
    CLayoutPresentation* draft = AddLayer(CPageLayers::LS_Draft, {});
    draft->SetVisibleAll(true);
    elements->SetVisibleAll(false);
    blocks->SetVisibleAll(false);
    EXPECT_EQ(page.NextVisibleBox(order[3]), order[3]);
    EXPECT_EQ(page.FirstVisibleBox(), nullptr);  // starts at the empty draft layer
    EXPECT_EQ(page.LastVisibleBox(), order[3]);
    objects->SetVisibleAll(false);
    EXPECT_EQ(page.LastVisibleBox(), nullptr);
}

TEST(RelationGeometry, BoundsAndDraggedOffsets)
{
    const CRect r(100, 100, 200, 200);
    const struct {
        CRelationGeometry relation;
        int bound;
    } cases[] = {
        {{0, 0, 50}, 50}, {{1, 5, 20}, 170}, {{1, 0, INT_MAX}, INT_MAX}, {{0, 0, INT_MAX}, 100 + INT_MIN},
        {{3, 4, -10}, 190}, {{2, 6, 30}, 120},
    };
    for (const auto& c : cases) EXPECT_EQ(GetRelationBound(r, c.relation), c.bound) << c.relation.Type << c.relation.Part;
    EXPECT_THROW(GetRelationBound(r, {0, 7, 0}), TObj::CInternalException);

    // Dragging the band's edge measures the new offset from the reference; an edge left in place
    // keeps an unbounded offset unbounded.
    EXPECT_EQ(RelationOffsetForEdge(r, {1, 0, INT_MAX}, 1000, 1000), INT_MAX);
    EXPECT_EQ(RelationOffsetForEdge(r, {1, 0, INT_MAX}, 1000, 260), 60);
    EXPECT_EQ(RelationOffsetForEdge(r, {0, 0, 50}, 50, 80), 20);
    EXPECT_EQ(RelationOffsetForEdge(r, {2, 3, INT_MIN}, 0, 40), 60);
}

TEST_F(PageFixture, RelationRectangleIsClippedToThePage)
{
    // Page in layout dots: (0, 0, 2000, 2800). A box below the page's bottom leaves nothing below it.
    CLayoutPresentation* layer = AddLayer(CPageLayers::LS_Elements, {{{10, 1390, 60, 1500}}});
    CBoxPresentation* box = layer->GetAt(0);
    EXPECT_TRUE(box->GetRelationRect({3, 0, 0}).IsRectEmpty());
    EXPECT_EQ(box->GetRelationRect({0, 0, 10}), CRect(0, 0, 10, 2800));
}

} // namespace
