/*
 * Drives CPageRenderer against fakes, so that scaling, placement of pieces, caching and recovery
 * can be checked without an image engine. EnsureRendered takes an image modification from the
 * object factory, gives it the scale and passes it to CFakeServices, which sends two strips back
 * through the callback; they reach CRecordingTarget as rectangles. The scale is read back from
 * static fields, and the Renders counter tells whether a call reached the services or was answered
 * from what the renderer already held. The factory entry has to exist before the first rendering,
 * hence the suite-level setup.
 */
#include <gtest/gtest.h>

#include "Layout/CPageRenderer.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;

namespace {

class CFakeImage : public Image::IImage, public Image::IImageInfo {
public:
    CFakeImage(int width, int height) : m_width(width), m_height(height) {}
    Image::IImageInfo* GetInfo() const override { return const_cast<CFakeImage*>(this); }
    // Asking for pixels is an internal error here: the renderer has to get its picture through
    // RenderImage and may use the image's size and resolution alone.
    CPtr<Image::CBitmap> GetBitmap() const override { TOBJ_INTERNAL_ERROR(); }
    Image::TColorType GetLeastColorType(Image::IImageProgress*) const override { TOBJ_INTERNAL_ERROR(); }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    int GetXResolution() const override { return 300; }
    int GetYResolution() const override { return 300; }
    Image::TColorType GetColorType() const override { return {}; }
    Image::IPropertyContainer* GetProperties() const override { return nullptr; }

private:
    int m_width, m_height;
};

class CFakeModification : public Image::IImageModification {
public:
    // Static because the renderer creates its modification through the factory and the test has no
    // pointer to it. The values outlive a test, and RenderImage divides by Denominator, so
    // SetScale must come first.
    static inline int Numerator = 0, Denominator = 0;
    void SetScale(int n, int d) override { Numerator = n, Denominator = d; }
    void GetScale(int& n, int& d) const override { n = Numerator, d = Denominator; }
    void SetOption(int) override {}
    int GetOption() const override { return 0; }
};

// Renders the scaled size as two strips, or throws after the first one.
class CFakeServices : public Image::IImageServices {
public:
    bool Throw = false;
    int Renders = 0;
    Image::TImageFileKind GetImageFileKind(const TObj::CUnicodeString&) const override { return {}; }
    CPtr<Image::IImageDocument> OpenDocument(const TObj::CUnicodeString&, Image::IImagePasswordCallback*) const override { return {}; }
    Image::IImageFormats* GetImageFormats() const override { return nullptr; }
    CPtr<Image::IImage> CreateImage(const Image::CBitmap&, int, int) const override { return {}; }
    CPtr<Image::CBitmap> RenderImage(Image::IImage* image, const CRect*, Image::IImageModification* modification, int pieceMode,
        Image::IGetPictureCallback* callback) const override
    {
        // Counted before anything can throw, so failed and stopped renderings count too.
        const_cast<CFakeServices*>(this)->Renders++;
        EXPECT_EQ(pieceMode, 1);
        int n, d;
        modification->GetScale(n, d);
        // Multiplied in 64 bits before dividing, and rounded down: 2480 * 8 / 25 = 793 and 3508 *
        // 8 / 25 = 1122.
        const int w = static_cast<int>(static_cast<long long>(image->GetInfo()->GetWidth()) * n / d);
        const int h = static_cast<int>(static_cast<long long>(image->GetInfo()->GetHeight()) * n / d);
        callback->OnPicturePiece(CRect(0, 0, w, h / 2), new Image::CBitmap(w, h / 2, 8));
        if (Throw) TObj::GenerateCheck(TObj::CError("ERR_TEST_RENDER"));
        if (!callback->ContinuePicture()) TObj::ThrowUserException();
        // The lower strip takes the odd row when h is odd: 1123 rows would split into 561 and 562.
        callback->OnPicturePiece(CRect(0, h / 2, w, h), new Image::CBitmap(w, h - h / 2, 8));
        return CPtr<Image::CBitmap>(new Image::CBitmap(w, h, 8));
    }
};

class CRecordingTarget : public IPicturePieceTarget {
public:
    CArray<CRect> Pieces;
    bool Stop = false;
    bool KeepDrawing() override { return !Stop; }
    void DrawPiece(const CPoint& at, const Image::CBitmap& piece) override
    {
        // The size comes from the bitmap, not from the rectangle announced with it, so a piece
        // placed correctly but sized wrongly shows up in the comparison.
        Pieces.Add(CRect(at.x, at.y, at.x + piece.Width(), at.y + piece.Height()));
    }
};

class PageRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The registry is shared by the whole process and the suite setup can run again when tests
        // are repeated, so an existing entry is left alone.
        if (!TObj::IsObjectRegistered(MorvathStudio::ON_ImageModification))
            TObj::RegisterObjectCreator(MorvathStudio::ON_ImageModification, [] { return static_cast<TObj::IObject*>(new CFakeModification); });
    }
    CPtr<CFakeServices> services{new CFakeServices};
    CPageCoordinates page{300};
    CRecordingTarget target;

    void SetUp() override
    {
        page.SetScale({96, 300});
        page.SetRect({20, 20, 814, 1143});
    }
};

TEST_F(PageRendererTest, PiecesArriveAtThePageAndTheBitmapIsKept)
{
    CPtr<CFakeImage> a4(new CFakeImage(2480, 3508));
    CPageRenderer renderer(services, a4);
    renderer.EnsureRendered(&target, page);
    EXPECT_EQ(CFakeModification::Numerator, 8);   // 300 * 96/300 / 300 = 8/25
    EXPECT_EQ(CFakeModification::Denominator, 25);
    // The page's corner (20, 20) is added to each strip: 793 x 1122 splits at row 561, giving 20 +
    // 561 = 581 and 20 + 1122 = 1142.
    EXPECT_EQ(target.Pieces, (CArray<CRect>{{20, 20, 813, 581}, {20, 581, 813, 1142}}));
    ASSERT_NE(renderer.GetBitmap(), nullptr);
    EXPECT_FALSE(renderer.IsRendering());
    renderer.EnsureRendered(&target, page);  // up to date: nothing asked
    EXPECT_EQ(services->Renders, 1);
    // Dropping the bitmap makes the page stale, so the next call renders again.
    renderer.DropBitmap();
    renderer.EnsureRendered(&target, page);
    EXPECT_EQ(services->Renders, 2);
}

TEST_F(PageRendererTest, AFailedRenderingCanBeRepeated)
{
    CPtr<CFakeImage> a4(new CFakeImage(2480, 3508));
    CPageRenderer renderer(services, a4);
    services->Throw = true;
    // The error reaches the caller, but the renderer must first leave its rendering state and stay
    // unrendered, or the retry below would be refused or skipped.
    EXPECT_THROW(renderer.EnsureRendered(&target, page), TObj::CCheckException);
    EXPECT_FALSE(renderer.IsRendering());
    EXPECT_FALSE(renderer.IsRendered());
    services->Throw = false;
    renderer.EnsureRendered(&target, page);
    EXPECT_TRUE(renderer.IsRendered());
    EXPECT_EQ(services->Renders, 2);

    // An empty image asks nothing and leaves no target behind.
    CPtr<CFakeImage> empty(new CFakeImage(0, 100));
    CPageRenderer nothing(services, empty);
    nothing.EnsureRendered(&target, page);
    EXPECT_FALSE(nothing.IsRendering());
    // Still the two renderings of the first renderer: both share one services object.
    EXPECT_EQ(services->Renders, 2);
    // A piece outside a rendering is a broken rule.
    EXPECT_THROW(nothing.OnPicturePiece(CRect(0, 0, 1, 1), new Image::CBitmap(1, 1, 8)), TObj::CInternalException);
}

TEST_F(PageRendererTest, AZoomBeyondTheRendererIsAClearError)
{
    CPtr<CFakeImage> wide(new CFakeImage(40000, 100));
    CPageRenderer renderer(services, wide);
    // The scale becomes 768/300 = 2.56, so the image would be 102400 pixels wide. It is refused
    // before the services are called.
    page.SetScale({96 * 8, 300});
    EXPECT_THROW(renderer.EnsureRendered(&target, page), TObj::CCheckException);
    EXPECT_EQ(services->Renders, 0);
    EXPECT_FALSE(renderer.IsRendering());
}

} // namespace

// The view stops a long rendering (Escape held down): the page keeps no image and is not rendered
// again on every paint, only once it is made stale (a new zoom).
TEST_F(PageRendererTest, ARenderingTheTargetStopsLeavesThePageWithoutImageUntilStale)
{
    CPtr<CFakeImage> a4(new CFakeImage(2480, 3508));
    CPageRenderer renderer(services, a4);
    target.Stop = true;
    EXPECT_NO_THROW(renderer.EnsureRendered(&target, page));
    EXPECT_EQ(target.Pieces.Size(), 1);
    EXPECT_EQ(renderer.GetBitmap(), nullptr);
    // Rendered means up to date here, not that a bitmap exists; callers have to check GetBitmap
    // for null.
    EXPECT_TRUE(renderer.IsRendered());
    EXPECT_FALSE(renderer.IsRendering());
    // Stop is still set, but this call does not get as far as the services, so the count stays at
    // 1.
    renderer.EnsureRendered(&target, page);
    EXPECT_EQ(services->Renders, 1);
    target.Stop = false;
    renderer.DropBitmap();
    renderer.EnsureRendered(&target, page);
    EXPECT_NE(renderer.GetBitmap(), nullptr);
}
