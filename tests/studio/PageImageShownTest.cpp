// The page image the studio shows, by default in black and white, over a real project: a colour
// invoice whose labels are printed in light grey or colour keeps their ink in the black-and-white
// version, as the page analysis reads them.
#include <gtest/gtest.h>

#include "FieldPages.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Layout/CPagePresentation.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "Shared/CShellSettings.h"
#include "StudioProjectSupport.h"

using TObj::CPtr;

namespace {

class PageImageShownTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override { SetShellSettings(&settings); }
    void TearDown() override { SetShellSettings(nullptr); }

    CShellSettings settings;
    StudioProjects::CScratchFolder folder;
};

// The share of ink in `box` (pixels of a 1-bit page).
double InkShare(const Image::CBitmap& page, const TObj::CRect& box)
{
    int ink = 0, all = 0;
    for (int y = std::max(0, box.top); y < std::min(page.Height(), box.bottom); y++)
        for (int x = std::max(0, box.left); x < std::min(page.Width(), box.right); x++, all++)
            if (page.Row(y)[x / 8] & (0x80 >> (x % 8))) ink++;
    return all ? static_cast<double>(ink) / all : 0;
}

} // namespace

TEST_F(PageImageShownTest, LightLabelsOfAColourPageKeepTheirInkInBlackAndWhite)
{
    ASSERT_TRUE(settings.ShouldShowImageInBW) << "black and white is the default";
    // Colour scans whose labels are printed in grey 0.68 (200 dpi) and in orange (300 dpi).
    for (const int variant : {9, 2}) {
        SCOPED_TRACE(variant);
        const PageGen::CScanSettings scan = PageGen::FieldPageScan(variant, false);
        ASSERT_TRUE(scan.Colour);
        const PageGen::CFieldPage made = PageGen::MakeStyledInvoicePage(scan, variant);
        auto services = CreateEngineObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
        const TObj::CUnicodeString file = folder.File("styled" + std::to_string(variant) + ".png");
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(file)->WriteImage(
            services->CreateImage(*made.Page.Image, made.Page.Resolution, made.Page.Resolution));

        auto project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        project->Create(folder.File("styled" + std::to_string(variant) + ".zqm"), MorvathStudio::PT_Layout);
        MorvathStudio::CPageItems added;
        project->GetBatch()->AddFiles({file}, added, nullptr, nullptr);
        ASSERT_EQ(added.Size(), 1);
        CPtr<MorvathStudio::IPage> page(project->GetBatch()->GetPage(added[0]));

        // What the image view draws the page from.
        Image::IImage* shown = CPagePresentation::GetImage(page);
        ASSERT_EQ(shown->GetInfo()->GetColorType(), Image::CT_BlackWhite);
        const CPtr<Image::CBitmap> pixels = shown->GetBitmap();
        ASSERT_EQ(pixels->BitsPerPixel(), 1);
        const int resolution = made.Page.Resolution;
        int labels = 0;
        for (const PageGen::CTruthItem& item : made.Page.Truth) {
            if (item.Field.size() < 5 || item.Field.compare(item.Field.size() - 5, 5, "Label") != 0) continue;
            const TObj::CRect box(item.Box.left * resolution / 300, item.Box.top * resolution / 300,
                item.Box.right * resolution / 300, item.Box.bottom * resolution / 300);
            EXPECT_GT(InkShare(*pixels, box), 0.08) << item.Field << " \"" << item.Text << "\"";
            labels++;
        }
        EXPECT_GE(labels, 4);
        // The paper stays paper: a page of ink would keep every label too.
        EXPECT_LT(InkShare(*pixels, TObj::CRect(0, 0, pixels->Width(), pixels->Height())), 0.1);
        page.Release();
        project->Close(0);
    }
}
