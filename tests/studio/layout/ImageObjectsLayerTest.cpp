// The layer of objects the page analysis found: colours by kind and visibility by the kind mask.
#include <gtest/gtest.h>

#include "FakeEngineBoxes.h"
#include "Layout/CImageObjectsLayout.h"
#include "Layout/CPageLayers.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using TObj::CPtr;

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

} // namespace
