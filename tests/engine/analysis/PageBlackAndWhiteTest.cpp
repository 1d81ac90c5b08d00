// The black and white a page of a project is shown in is the one the analysis reads: made by the
// analysis' own binarisation, light print and all, so that the two cannot drift apart.
#include <gtest/gtest.h>

#include "../project/ProjectTestSupport.h"
#include "FieldPages.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "PageImages.h"
#include "PixHandle.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

TEST(PageBlackAndWhiteTest, APageIsShownInTheBlackAndWhiteTheAnalysisReads)
{
    // Colour scans of an invoice whose labels are printed light: grey 0.68 at 200 dpi, orange at 300.
    for (const int variant : {9, 2}) {
        SCOPED_TRACE(variant);
        const PageGen::CFieldPage made = PageGen::MakeStyledInvoicePage(PageGen::FieldPageScan(variant, false), variant);
        ProjectTest::CScratchFolder folder;
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        const TObj::CUnicodeString file = folder.File("styled.png");
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(file)->WriteImage(
            services->CreateImage(*made.Page.Image, made.Page.Resolution, made.Page.Resolution));
        auto project = TObj::CreateObject<IProject>(ON_Project);
        project->Create(folder.File("styled.zqm"), PT_Layout);
        CPageItems added;
        project->GetBatch()->AddFiles({file}, added, nullptr, nullptr);
        ASSERT_EQ(added.Size(), 1);
        TObj::CPtr<IPage> page(project->GetBatch()->GetPage(added[0]));

        Image::IImageHolder* images = page->GetImageHolder();
        const TObj::CPtr<Image::CBitmap> source = images->GetSourceImage()->GetBitmap();
        ASSERT_GE(source->BitsPerPixel(), 24);
        const FormLayout::CPix grey = FormLayout::GreyPixOf(*source);
        const TObj::CPtr<Image::CBitmap> analysed =
            FormLayout::BitmapOf(FormLayout::Binarise(grey.get(), false, made.Page.Resolution, true).get());
        const TObj::CPtr<Image::CBitmap> shown = images->GetBlackWhiteImage()->GetBitmap();
        EXPECT_TRUE(*shown == *analysed);
        page.Release();
        project->Close(0);
    }
}
