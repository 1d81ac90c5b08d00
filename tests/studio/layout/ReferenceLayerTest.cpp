// The editable layer of reference boxes: which boxes it makes, edits written into the engine box,
// and deletion from the page's reference layout.
#include <gtest/gtest.h>

#include "FakeEngineBoxes.h"
#include "Layout/CAlterableTemplateObjectBox.h"
#include "Layout/CAlterableTemplateObjectsLayout.h"
#include "Layout/CPageLayers.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/Types.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;
using TObj::CSize;

namespace {

class CFakeWhiteGap : public CFakeObject, public MorvathStudio::IWhiteGapElement {
public:
    CFakeWhiteGap() : CFakeObject(MorvathStudio::TOT_Element, nullptr) {}
    int GetDirection() const override { return 1; }
    void SetDirection(int) override {}
    double GetRelGapLevel() const override { return 0; }
    void SetRelGapLevel(double) override {}
    int GetMaxGapLevel() const override { return 0; }
    void SetMaxGapLevel(int) override {}
    int GetMinGapLevel() const override { return 0; }
    void SetMinGapLevel(int) override {}
    int GetMinGapBreadth() const override { return 0; }
    void SetMinGapBreadth(int) override {}
    int GetImageObjectType() const override { return 0; }
    void SetImageObjectType(int) override {}
};

// A 150-dpi page (a layout dot is half an image pixel) at a zoom of 1, at (0, 0).
class ReferenceLayerFixture : public ::testing::Test {
protected:
    CShellSettings settings;
    CPageLayers page{150};
    CPtr<CFakeObject> element{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
    CPtr<CFakeObject> container{new CFakeObject(MorvathStudio::TOT_Blocks, nullptr)};
    CPtr<CFakeWhiteGap> gap{new CFakeWhiteGap};
    CPtr<CFakeBoxes> boxes{new CFakeBoxes};
    CAlterableTemplateObjectsLayout* layer = nullptr;

    void SetUp() override
    {
        SetShellSettings(&settings);
        page.SetImageRect({0, 0, 1000, 1000});
        page.SetRect({0, 0, 2000, 2000});
        boxes->Boxes.Add(CPtr<CFakeBox>(new CFakeBox({{0, 0, 1000, 1000}}, container)));
        boxes->Boxes.Add(CPtr<CFakeBox>(new CFakeBox({{100, 100, 200, 150}}, element)));
        boxes->Boxes.Add(CPtr<CFakeBox>(new CFakeBox({{300, 400, 500, 420}}, gap)));
        boxes->Boxes[2]->SearchArea = new CListRegion;
        boxes->Boxes[2]->SearchArea->Rects = {{250, 380, 600, 440}};
        boxes->Boxes[2]->Direction = 1;
        layer = new CAlterableTemplateObjectsLayout(&page, 0x00ff00);
        page.SetLayer(CPageLayers::LS_Elements, layer);
        layer->Build(boxes);
    }
    void TearDown() override
    {
        page.SetLayer(CPageLayers::LS_Elements, nullptr);
        SetShellSettings(nullptr);
    }
    CFakeBox& Engine(int i) { return *boxes->Boxes[i]; }
    CArray<CRect> EngineRects(int i) { return static_cast<CListRegion*>(Engine(i).GetRegion())->Rects; }
};

TEST_F(ReferenceLayerFixture, EveryReferenceBoxButTheBlocksContainersIsEditable)
{
    ASSERT_EQ(layer->GetCount(), 2);
    EXPECT_FALSE(layer->GetAt(0)->IsReadOnly());
    EXPECT_EQ(layer->GetAt(0)->GetEngineBox(), &Engine(1));
    EXPECT_NE(dynamic_cast<CAlterableWhiteGapBox*>(layer->GetAt(1)), nullptr);
    EXPECT_EQ(layer->FindBoxIndex(&Engine(0)), -1);
    EXPECT_EQ(layer->FindBoxIndex(&Engine(2)), 1);

    CPtr<CFakeBox> added(new CFakeBox({{10, 10, 20, 20}}, element));
    layer->AddBoxAndSelect(added);
    EXPECT_TRUE(layer->GetAt(2)->IsActive());
    layer->AddBoxAndSelect(&Engine(0));  // skipped: nothing more happens
    EXPECT_EQ(layer->GetCount(), 3);
}

TEST_F(ReferenceLayerFixture, EditsGoIntoTheEngineBoxAndComeBackFromIt)
{
    CBoxPresentation* box = layer->GetAt(0);
    box->Move(CSize(10, -5));
    EXPECT_EQ(EngineRects(1), (CArray<CRect>{{110, 95, 210, 145}}));
    EXPECT_EQ(box->GetImageRegion().GetBoundingRect(), CRect(110, 95, 210, 145));
    box->SetRegion({{0, 0, 100, 50}, {0, 50, 40, 100}});  // layout dots: halved into image pixels
    EXPECT_EQ(EngineRects(1), (CArray<CRect>{{0, 0, 50, 25}, {0, 25, 20, 50}}));
    EXPECT_EQ(box->GetLayoutRegion().GetBoundingRect(), CRect(0, 0, 100, 100));

    // A corner only where the outline is; the engine hears of it with the next change.
    const int writes = Engine(1).RegionWrites;
    EXPECT_FALSE(box->InsertVertex(CPoint(30, 30), CSize(1, 1)));
    EXPECT_FALSE(box->IsActive());
    box->SetVisible(true);
    EXPECT_TRUE(box->InsertVertex(CPoint(10, 0), CSize(1, 1)));
    EXPECT_TRUE(box->IsActive());
    EXPECT_EQ(box->GetImageRegion().GetCount(), 8);
    EXPECT_EQ(Engine(1).RegionWrites, writes);
}

TEST_F(ReferenceLayerFixture, DeletingRemovesTheBoxFromTheReferenceLayout)
{
    CBoxPresentation* box = layer->GetAt(0);
    box->SetVisible(true);
    box->SetActive(true);
    box->Delete();
    EXPECT_EQ(page.GetActiveBoxCount(), 0);
    ASSERT_EQ(layer->GetCount(), 1);
    // The engine's own index counts the container's box the layer skips.
    ASSERT_EQ(boxes->Boxes.Size(), 2);
    EXPECT_EQ(boxes->Boxes[0]->GetTemplateObject(), container.Ptr());
    EXPECT_EQ(boxes->Boxes[1]->GetTemplateObject(), gap.Ptr());
}

TEST_F(ReferenceLayerFixture, WhiteGapAreaFollowsTheGap)
{
    auto* box = static_cast<CAlterableWhiteGapBox*>(layer->GetAt(1));
    box->Move(CSize(10, 10));
    EXPECT_EQ(box->GetSearchAreaRect(), CRect(260, 390, 610, 450));
    // Horizontal: the area spans exactly the gap's left and right, at least its top and bottom.
    box->SetImageRegion({{200, 300, 700, 500}});
    EXPECT_EQ(box->GetSearchAreaRect(), CRect(200, 300, 700, 500));
    box->SetImageRegion({{300, 400, 500, 420}});
    EXPECT_EQ(box->GetSearchAreaRect(), CRect(300, 300, 500, 500));
    // Margins above and below become margins left and right, and back.
    box->ToggleDirection();
    EXPECT_EQ(box->GetDirection(), 0);
    EXPECT_EQ(Engine(2).Direction, 0);
    EXPECT_EQ(box->GetSearchAreaRect(), CRect(200, 400, 580, 420));
    box->ToggleDirection();
    EXPECT_EQ(box->GetSearchAreaRect(), CRect(300, 300, 500, 500));
    // Edges in layout dots (twice the image pixels): a horizontal gap is dragged by top and bottom.
    EXPECT_EQ(box->HitTestSearchAreaEdge(CPoint(800, 600), CSize(2, 2)), CAlterableWhiteGapBox::AE_Top);
    EXPECT_EQ(box->HitTestSearchAreaEdge(CPoint(800, 1001), CSize(2, 2)), CAlterableWhiteGapBox::AE_Bottom);
    EXPECT_EQ(box->HitTestSearchAreaEdge(CPoint(600, 800), CSize(2, 2)), CAlterableWhiteGapBox::AE_None);
}

} // namespace
