#include <gtest/gtest.h>

#include "FakeEngineBoxes.h"
#include "Layout/CPageLayers.h"
#include "Layout/CTemplateObjectBox.h"
#include "Layout/CTemplateObjectsLayout.h"
#include "MorvathStudio/Types.h"
#include "MorvathStudio/LayoutRecords.h"
#include <climits>
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {

// A block with two elements, and a second block; the page is 300 dpi at a zoom of 1/2 at (10, 10).
class TemplateObjectsFixture : public ::testing::Test {
protected:
    CShellSettings settings;
    CPageLayers page{300};
    CPtr<CFakeObject> block{new CFakeObject(MorvathStudio::TOT_Block, nullptr)};
    CPtr<CFakeObject> first{new CFakeObject(MorvathStudio::TOT_Element, block)};
    CPtr<CFakeObject> second{new CFakeObject(MorvathStudio::TOT_Element, block)};
    CPtr<CFakeObject> other{new CFakeObject(MorvathStudio::TOT_Block, nullptr)};
    CPtr<CFakeBoxes> boxes{new CFakeBoxes};
    CTemplateObjectsLayout* layer = nullptr;

    void SetUp() override
    {
        SetShellSettings(&settings);
        page.Coordinates().SetScale({1, 2});
        page.SetRect({10, 10, 1000, 1000});
        for (CFakeObject* o : {block.Ptr(), first.Ptr(), second.Ptr(), other.Ptr()})
            boxes->Boxes.Add(CPtr<CFakeBox>(new CFakeBox({{0, 0, 100, 100}}, o)));
        boxes->Boxes[1]->SearchArea = new CListRegion;
        boxes->Boxes[1]->SearchArea->Rects = {{0, 0, 200, 40}};
        boxes->Boxes[2]->NotPresent = true;
        layer = new CTemplateObjectsLayout(&page, 0x123456);
        layer->Build(boxes);
        page.SetLayer(CPageLayers::LS_Elements, layer);
    }
    void TearDown() override
    {
        page.SetLayer(CPageLayers::LS_Elements, nullptr);
        SetShellSettings(nullptr);
    }
    CTemplateObjectBox* Box(int i) { return static_cast<CTemplateObjectBox*>(layer->GetAt(i)); }
};

TEST_F(TemplateObjectsFixture, BuildGivesColoursAndSearchAreasInViewPixels)
{
    ASSERT_EQ(layer->GetCount(), 4);
    EXPECT_EQ(Box(0)->GetKind(), BK_TemplateObject);
    EXPECT_EQ(Box(0)->GetColor(), 0x123456u);
    EXPECT_EQ(Box(2)->GetColor(), settings.NotFoundHypothesisColor);
    EXPECT_EQ(Box(0)->GetSearchArea(), nullptr);  // a block
    ASSERT_NE(Box(1)->GetSearchArea(), nullptr);
    CArray<CRect> rects;
    Box(1)->GetSearchArea()->GetRects(rects);
    EXPECT_EQ(rects, (CArray<CRect>{{10, 10, 110, 30}}));
    EXPECT_FALSE(Box(1)->IsSearchAreaShown());
    settings.ShouldShowSearchArea = true;
    EXPECT_TRUE(Box(1)->IsSearchAreaShown());

    // A zoom change converts the engine's area afresh.
    page.Coordinates().SetScale({1, 1});
    page.SetRect({0, 0, 2000, 2000});
    Box(1)->GetSearchArea()->GetRects(rects);
    EXPECT_EQ(rects, (CArray<CRect>{{0, 0, 200, 40}}));
}

TEST_F(TemplateObjectsFixture, ShowingAnObjectShowsItsDescendantsAndSkipsDeletedOnes)
{
    second->Deleted = true;
    layer->ShowTemplateObject(block, true, true);
    EXPECT_TRUE(Box(0)->IsActive());
    EXPECT_TRUE(Box(1)->IsActive());
    EXPECT_FALSE(Box(2)->IsVisible());  // deleted, though below the block
    EXPECT_FALSE(Box(3)->IsVisible());  // another object keeps its state
    EXPECT_EQ(page.GetActiveBoxCount(), 2);

    layer->ShowTemplateObject(first, false, false);
    EXPECT_FALSE(Box(1)->IsVisible());
    EXPECT_TRUE(Box(0)->IsActive());

    layer->ActivateAll(false);  // visible boxes stay visible, only inactive
    EXPECT_TRUE(Box(0)->IsVisible());
    EXPECT_EQ(page.GetActiveBoxCount(), 0);
    layer->ActivateAll(true);
    EXPECT_EQ(page.GetActiveBoxCount(), 3);
    EXPECT_FALSE(Box(2)->IsVisible());
    layer->ShowAll(false);
    EXPECT_EQ(page.GetActiveBoxCount(), 0);
    EXPECT_THROW(layer->ShowTemplateObject(nullptr, true, true), TObj::CInternalException);
}

TEST(TemplateObjectsLayer, EmptyLayoutAndBoxesOfNoObject)
{
    CPageLayers page(300);
    CTemplateObjectsLayout layer(&page, 0);
    CPtr<CFakeBoxes> none(new CFakeBoxes);
    layer.Build(none);
    layer.ShowAll(true);
    layer.ActivateAll(true);
    EXPECT_EQ(layer.GetCount(), 0);
    EXPECT_THROW(layer.Build(nullptr), TObj::CInternalException);
}

} // namespace

namespace {

// A view that shows a mode and a list of edited relations.
class CRelationsView : public IPageView {
public:
    int Mode = 0;
    TObj::CArray<CRelation> Edited;
    void InvalidateDocumentRect(const CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation*) override {}
    int GetViewMode() const override { return Mode; }
    const TObj::CArray<CRelation>* GetHighlightedRelations() const override { return &Edited; }
};

CRelation RelationTo(MorvathStudio::ITemplateObject* object, int type, int offset)
{
    CRelation r;
    r.Type = type;
    r.Reference = CElementReference(object);
    r.Offset = offset;
    return r;
}

// At 300 dpi and a zoom of 1/2 at (10, 10) the page spans layout dots 0..1980; the first
// element's box is 0..100 in both directions.
TEST_F(TemplateObjectsFixture, RelationBandsHandlesAndDraggedOffsets)
{
    CRelationsView view;
    page.AttachView(&view);
    view.Edited.Add(RelationTo(first, RT_LeftOf, 50));   // right side bounded at 0 - 50
    view.Edited.Add(RelationTo(first, RT_Below, 20));    // top side bounded at 100 + 20
    view.Edited.Add(RelationTo(second, RT_Above, 0));    // another box's relation
    CTemplateObjectBox* box = Box(1);
    box->SetVisible(true);
    CArray<const CRelation*> shown;
    box->GetShownRelations(shown);
    EXPECT_EQ(shown.Size(), 2);
    EXPECT_EQ(box->GetRelationBand(view.Edited[1]), CRect(0, 120, 1980, 1980));
    EXPECT_EQ(box->GetRelationBand(view.Edited[0]), CRect());  // nothing of the page left of -50

    // Inactive: anywhere in a band (grown by the tolerance) hits; active: only its moving edge.
    EXPECT_TRUE(box->HitTest({900, 900}, {2, 2}));
    box->SetActive(true);
    EXPECT_FALSE(box->HitTest({900, 900}, {2, 2}));
    EXPECT_EQ(box->HitTestRelation({900, 121}, {2, 2}), 1);
    EXPECT_TRUE(box->HitTest({900, 121}, {2, 2}));
    // Only the matched and reference modes show relation parts.
    view.Mode = 2;
    box->SetActive(false);
    EXPECT_FALSE(box->HitTest({900, 900}, {2, 2}));
    view.Mode = 1;

    // Dragging the moving edge: right edge of a left-of band 10 to the left raises the offset by
    // 10, the top edge of a below band 10 lower raises it by 10; an untouched edge keeps an
    // unbounded offset unbounded.
    const CRect r = box->GetRelationBand(view.Edited[1]);
    EXPECT_EQ(box->ApplyRelationRect(view.Edited[1], CRect(r.left, r.top + 10, r.right, r.bottom)), 30);
    const CRelation leftOf = RelationTo(first, RT_LeftOf, -500);
    EXPECT_EQ(box->GetRelationBand(leftOf).right, 500);
    EXPECT_EQ(box->ApplyRelationRect(leftOf, CRect(0, 0, 490, 1980)), -490);
    const CRelation rightOf = RelationTo(first, RT_RightOf, 300);
    EXPECT_EQ(box->GetRelationBand(rightOf).left, 400);
    EXPECT_EQ(box->ApplyRelationRect(rightOf, CRect(390, 0, 1980, 1980)), 290);
    const CRelation unbounded = RelationTo(first, RT_RightOf, INT_MIN);
    const CRect open = box->GetRelationBand(unbounded);
    EXPECT_EQ(box->ApplyRelationRect(unbounded, CRect(open.left, open.top, open.right - 10, open.bottom)), INT_MIN);
    EXPECT_THROW(box->ApplyRelationRect(view.Edited[2], r), TObj::CInternalException);

    // Together the relations tighten the sides they bound: below 120 and left of 500. One that
    // leaves nothing of the page leaves nothing of the area.
    view.Edited = {RelationTo(first, RT_Below, 20), RelationTo(second, RT_Above, 0), leftOf};
    EXPECT_EQ(page.GetRelationArea(), CRect(0, 120, 500, 1980));
    view.Edited.InsertAt(0, RelationTo(first, RT_LeftOf, 50));
    EXPECT_TRUE(page.GetRelationArea().IsRectEmpty());
    view.Edited.DeleteAll();
    EXPECT_EQ(page.GetRelationArea(), CRect());
    page.DetachView();
}

} // namespace
