// The layer of objects the page analysis found: colours by kind and visibility by the kind mask.
#include <gtest/gtest.h>

#include "FakeEngineBoxes.h"
#include "Layout/CImageObjectsLayout.h"
#include "Layout/CPageLayers.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using TObj::CPtr;
using TObj::CRect;

namespace {

class CFakeFoundObject : public CFakeBox, public MorvathStudio::IExtractedImageObject {
public:
    explicit CFakeFoundObject(int kind) : CFakeBox({{0, 0, 10, 10}}), Kind(kind) {}
    int Kind;
    int GetKind() const override { return Kind; }
};

TEST(ImageObjectsLayer, KindsColourTheBoxesAndTheMaskShowsThem)
{
    CShellSettings settings;
    SetShellSettings(&settings);
    CPageLayers page(300);
    CPtr<CFakeBoxes> found(new CFakeBoxes);
    for (int kind = 0; kind <= 4; kind++) found->Boxes.Add(CPtr<CFakeBox>(new CFakeFoundObject(kind)));
    CImageObjectsLayout layer(&page, 0);
    layer.Build(found);
    ASSERT_EQ(layer.GetCount(), 5);
    EXPECT_EQ(layer.GetAt(0)->GetColor(), settings.TextObjectColor);
    EXPECT_EQ(layer.GetAt(4)->GetColor(), settings.BarcodeColor);
    EXPECT_EQ(layer.GetAt(2)->GetKind(), BK_ImageObject);
    EXPECT_FALSE(layer.GetAt(2)->CanBeHidden());
    EXPECT_FALSE(layer.GetAt(0)->IsVisible());  // boxes start hidden

    // 12: recognition lines and separators only; 0 hides them all.
    layer.ApplyObjectKindMask(12);
    for (int kind = 0; kind <= 4; kind++) EXPECT_EQ(layer.GetAt(kind)->IsVisible(), kind == 1 || kind == 2) << kind;
    layer.ApplyObjectKindMask(0);
    EXPECT_EQ(layer.FirstVisibleBox(), nullptr);

    CImageObjectsLayout none(&page, 0);
    none.Build(nullptr);  // a page not analysed
    EXPECT_EQ(none.GetCount(), 0);
    CPtr<CFakeBoxes> odd(new CFakeBoxes);
    odd->Boxes.Add(CPtr<CFakeBox>(new CFakeFoundObject(7)));
    EXPECT_THROW(none.Build(odd), TObj::CInternalException);
    SetShellSettings(nullptr);
}

// Over a black-and-white page a found object is a thin frame over its tint (stronger while
// active); over a colour page it is a frame only, one pixel wider while active.
TEST(ImageObjectsLayer, AnObjectsFrameAndTintFollowThePageColoursAndActivity)
{
    CShellSettings settings;
    SetShellSettings(&settings);
    settings.TextObjectColor = 0xF00000;
    CPageLayers page(300);
    CPtr<CFakeBoxes> found(new CFakeBoxes);
    found->Boxes.Add(CPtr<CFakeBox>(new CFakeFoundObject(0)));
    CImageObjectsLayout layer(&page, 0);
    layer.Build(found);
    auto* box = dynamic_cast<CImageObjectBox*>(layer.GetAt(0));
    ASSERT_NE(box, nullptr);
    box->SetVisible(true);
    const struct {
        bool BlackAndWhite, Active;
        int Width;
        bool Filled;
        TObj::COLORREF Fill;
    } cases[] = {
        {true, false, 1, true, 0xFDDFDF},
        {true, true, 1, true, 0xF77F7F},
        {false, false, 1, false, 0},
        {false, true, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.BlackAndWhite << c.Active);
        box->SetActive(c.Active);
        const CImageObjectOutline outline = box->GetOutline(c.BlackAndWhite);
        EXPECT_EQ(outline.PenWidth, c.Width);
        EXPECT_EQ(outline.PenColor, 0xF00000u);
        EXPECT_EQ(outline.Filled, c.Filled);
        if (c.Filled) {
            EXPECT_EQ(outline.Fill, c.Fill);
        }
        EXPECT_EQ(outline.Rect, box->GetViewRegion().GetBoundingRect());
        EXPECT_FALSE(outline.Rect.IsRectEmpty());
    }
    SetShellSettings(nullptr);
}

class CFakeArea : public CFakeBox, public MorvathStudio::IPrerecognitionAreaBox {
public:
    CFakeArea() : CFakeBox({}) {}
    CPtr<CListRegion> Read{new CListRegion}, Runtime{new CListRegion};
    Image::IRegion* GetPrerecognizedArea() const override { return Read; }
    Image::IRegion* GetRuntimePrerecognizedArea() const override { return Runtime; }
};

// A 150-dpi page: an image pixel is two layout dots, shown in dots.
TEST(ImageObjectsLayer, ThePrerecognitionAreaFollowsItsSettingAndListsItsAreasInLayoutUnits)
{
    CShellSettings settings;
    SetShellSettings(&settings);
    settings.UserUnitsType = UUT_Dot;
    CPageLayers page(150);
    page.SetImageRect({0, 0, 1000, 1000});
    page.SetRect({0, 0, 2000, 2000});
    CPtr<CFakeArea> area(new CFakeArea);
    area->Read->Rects = {{0, 0, 100, 50}, {0, 50, 100, 80}};
    CImageObjectsLayout layer(&page, 0);
    layer.Build(nullptr, area, {500, 500, 600, 700});  // a page without objects still has its area
    ASSERT_EQ(layer.GetCount(), 1);
    auto* box = dynamic_cast<CPrerecognitionAreaBox*>(layer.GetAt(0));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->CanBeHidden());
    // The outline covers all three areas; each is kept in view pixels for painting.
    EXPECT_EQ(box->GetImageRegion().GetBoundingRect(), CRect(0, 0, 600, 700));
    EXPECT_EQ(box->GetViewRects(CPrerecognitionAreaBox::PA_ToBePrerecognized)[0], CRect(1000, 1000, 1200, 1400));

    // Only the setting decides, never the kind mask.
    layer.ApplyObjectKindMask(62);
    EXPECT_FALSE(box->IsVisible());
    settings.ShouldShowPrerecognitionArea = true;
    layer.ApplyObjectKindMask(0);
    EXPECT_TRUE(box->IsVisible());

    CPropertyRowList rows;
    box->FillPropertyList(rows);
    TObj::CArray<TObj::CUnicodeString> values;
    for (const CPropertyRow& row : rows.GetRows()) values.Add(row.Value);
    // Stacked rectangles joined, in dots; the empty run-time area has no size rows.
    ASSERT_EQ(values.Size(), 7);
    EXPECT_EQ(values[0], u"[0, 0, 200, 160]");
    EXPECT_EQ(values[1], settings.FormatUserUnits(200, true));
    EXPECT_EQ(values[2], settings.FormatUserUnits(160, true));
    EXPECT_EQ(values[3], TObj::CMessage("MSG_SH_PROPERTY_EMPTY_AREA").UnicodeStr());
    EXPECT_EQ(values[4], u"[1000, 1000, 1200, 1400]");
    SetShellSettings(nullptr);
}

} // namespace
