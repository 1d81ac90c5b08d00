// The image view in the main frame, over the sample project: pages at fit width with reference
// boxes drawn, the zoom combo and Ctrl+wheel.
#include "MainFrameFixture.h"

#include "CommandIds.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Shared/DelayLoad.h"
#include "Views/CImageView.h"
#include "ostra/CDC.h"
#include "teppaobj/ObjectFactory.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

namespace {

class ImageViewTest : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        MainFrameFixture::SetUpTestSuite();
        const TObj::CUnicodeString bin(std::getenv("PRAXEL_BIN_DIR"));
        DelayLoad::RegisterProfileModules(*DelayLoad::ReadProfile(TObj::FileSystem::MergePath(bin, u"PraxelStudio.dlp")), bin, false);
    }

    CProject project;
    CArray<CPtr<MorvathStudio::IPage>> pages;
    MorvathStudio::ITemplateObject* element = nullptr;

    // The sample project with one element, "InvoiceNumber", marked on every page.
    void OpenSample()
    {
        project.Open(TObj::CUnicodeString(SAMPLE_PROJECT), false, true, nullptr);
        ASSERT_TRUE(project.IsOpen());
        auto* alternative = dynamic_cast<MorvathStudio::ICompoundElement*>(
            project.GetEngineProject()->GetTemplate()->GetAlternative(0));
        ASSERT_NE(alternative, nullptr);
        element = dynamic_cast<MorvathStudio::ITemplateObject*>(
            alternative->CreateSubElement(MorvathStudio::ET_StaticText, false, u"InvoiceNumber", -1));
        ASSERT_NE(element, nullptr);
        CBatch* batch = project.GetBatch();
        for (int i = 0; i < batch->GetPageItemCount(); i++) {
            MorvathStudio::IPage* page = batch->GetPageObject(batch->GetPageItem(i)->GetEnginePageItem())->GetEnginePage();
            auto* boxes = TObj::CheckedCast<MorvathStudio::ITemplateObjectBoxes>(page->GetReferenceLayout()->GetElementBoxes());
            CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
            region->SetRect(TObj::CRect(1500, 300, 2200, 420));
            boxes->AddBox(element, region, {}, 0);
            pages.Add(CPtr<MorvathStudio::IPage>(page));
        }
        ASSERT_FALSE(pages.IsEmpty());
    }

};

TEST_F(ImageViewTest, SamplePagesAtFitWidthWithTheirBoxesAndZoom)
{
    settings.LayoutShowMode = 3;
    settings.ShouldShowImageInBW = true;
    OpenSample();
    frame->CreateMainSplitter(PK_Layout);
    frame->ShowImageView(true);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    view->SetPages(pages, pages[0]);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SCALE_FIT_WIDTH, 0));
    OstraTest::ProcessEvents();
    for (int i = 0; i < 20 && view->DoIdleStep(); i++) {}
    view->Invalidate();
    view->UpdateWindow();
    OstraTest::ProcessEvents();

    // Fit width: the current page fills the client width but for its margins.
    const TObj::CRect client = view->GetClientRect();
    const TObj::CRect first = view->GetPageRects()[0];
    EXPECT_EQ(view->GetFitType(), 1);
    EXPECT_NEAR(first.Width(), client.Width() - 40, 1);
    EXPECT_EQ(view->GetReportedZoomText().ToUtf8().substr(0, 2), "W ");

    // The element's reference box is built and drawn in the elements colour.
    CPagePresentation* page = view->GetPagePresentation(0);
    EXPECT_TRUE(page->AreLayersBuilt());
    ASSERT_NE(page->GetLayer(CPageLayers::LS_Elements), nullptr);
    ASSERT_EQ(page->GetLayer(CPageLayers::LS_Elements)->GetCount(), 1);
    CBoxPresentation* box = page->GetLayer(CPageLayers::LS_Elements)->GetAt(0);
    EXPECT_TRUE(box->IsVisible());
    const TObj::CRect outline = box->GetViewRegion().GetBoundingRect();
    EXPECT_EQ(box->GetColor(), settings.ElementsColor);
    EXPECT_TRUE(client.PtInRect(outline.TopLeft() - (view->GetScrollPosition() - TObj::CPoint())));
    // The page image was rendered, and painting reported nothing.
    EXPECT_NE(page->Renderer().GetBitmap(), nullptr);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_FALSE(OstraTest::SaveScreenshot("image-view-fit").empty());

    // Ctrl and one wheel notch: one zoom step up from the fitted percent; the fit is given up.
    const int fitted = view->GetZoomPercent();
    OstraTest::SendMouse(view, WM_MOUSEWHEEL, client.CenterPoint(), MK_CONTROL, 120);
    OstraTest::ProcessEvents();
    EXPECT_GT(view->GetZoomPercent(), fitted);
    EXPECT_EQ(view->GetFitType(), 0);
    EXPECT_EQ(settings.LayoutScale, view->GetZoomPercent());
    EXPECT_GT(view->GetPageRects()[0].Width(), first.Width());

    // The combo's 100 % preset.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SCALE_100, 0));
    OstraTest::ProcessEvents();
    EXPECT_EQ(view->GetZoomPercent(), 100);
    view->ZoomIn(1);
    EXPECT_EQ(view->GetZoomPercent(), 125);
    view->UpdateWindow();
    OstraTest::ProcessEvents();
    const TObj::CRect zoomedOutline = box->GetViewRegion().GetBoundingRect();
    EXPECT_GT(zoomedOutline.Width(), outline.Width());
    EXPECT_FALSE(OstraTest::SaveScreenshot("image-view-zoomed").empty());

    // Without Ctrl the wheel scrolls.
    const TObj::CPoint before = view->GetScrollPosition();
    OstraTest::SendMouse(view, WM_MOUSEWHEEL, client.CenterPoint(), 0, -120);
    EXPECT_EQ(view->GetZoomPercent(), 125);
    EXPECT_GT(view->GetScrollPosition().y, before.y);
    view->Clear();
}

} // namespace

namespace {

TEST_F(ImageViewTest, OpeningTheSampleShowsItsPagesAtFitWidth)
{
    settings.LayoutScaleType = LST_Width;
    frame->OpenProject(TObj::CUnicodeString(SAMPLE_PROJECT), false, true);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_GT(view->GetPageCount(), 1);
    EXPECT_EQ(view->GetSelection().GetCurrent(), 0);
    EXPECT_EQ(view->GetFitType(), 1);
    EXPECT_NEAR(view->GetPageRects()[0].Width(), view->GetClientRect().Width() - 40, 1);
    frame->CloseProject(false);
    EXPECT_EQ(view = frame->GetImageView(), nullptr);
}

} // namespace
