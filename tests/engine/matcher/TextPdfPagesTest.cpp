// Pages of a PDF printed by a program are stored at the depth they need: text and rules at one
// bit whatever their ink, so that no light-grey or coloured label vanishes, and pages with
// pictures as they were drawn.
// Matching finds on them what it finds on the same pages drawn smoothly, as they were stored
// before.
#include "CEngineBatch.h"
#include "CEnginePageItem.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "TextPdf.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/QuietProgress.h"
#include "engine/matcher/SampleInvoiceLayout.h"
#include "engine/project/ProjectTestSupport.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <map>
#include <memory>

using namespace MorvathStudio;
using TObj::CPtr;

namespace {

// The pages drawn smoothly at 300 dpi in colour, as PNG files: how such pages were kept before.
std::vector<std::string> smoothPages(const std::string& pdf, const ProjectTest::CScratchFolder& folder)
{
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf));
    std::vector<std::string> files;
    for (int i = 0; document && i < document->pages(); i++) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        poppler::page_renderer renderer;
        renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
        renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
        renderer.set_image_format(poppler::image::format_argb32);
        const poppler::image picture = renderer.render_page(page.get(), 300, 300);
        PIX* pix = pixCreate(picture.width(), picture.height(), 32);
        for (int y = 0; y < picture.height(); y++) {
            const auto* row = reinterpret_cast<const uint32_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
            for (int x = 0; x < picture.width(); x++) {
                l_uint32 rgb = 0;
                composeRGBPixel((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF, &rgb);
                pixSetPixel(pix, x, y, rgb);
            }
        }
        pixSetSpp(pix, 3);
        pixSetResolution(pix, 300, 300);
        files.push_back(folder.Path("smooth" + std::to_string(i) + ".png"));
        pixWrite(files.back().c_str(), pix, IFF_PNG);
        pixDestroy(&pix);
    }
    return files;
}

struct CPdfFixture {
    ProjectTest::CScratchFolder Folder;
    CPtr<IProject> Project = TObj::CreateObject<IProject>(ON_Project);
    MatcherTest::CQuietProgress Progress;
    std::map<std::string, IElement*> Fields;

    CPdfFixture()
    {
        Project->Create(Folder.File("pdf.zqm"), PT_Layout);
        Project->SetProgressCallback(&Progress);
        Fields = MatcherTest::BuildSampleInvoiceLayout(Project->GetTemplate());
    }
    CPageItems Add(const std::vector<std::string>& files)
    {
        TObj::CArray<TObj::CUnicodeString> paths;
        for (const std::string& file : files)
            paths.Add(TObj::CUnicodeString(file));
        CPageItems added;
        Project->GetBatch()->AddFiles(paths, added, nullptr, nullptr);
        return added;
    }
    CPtr<Image::IImage> Stored(IPageItem* item) const
    {
        auto* batch = dynamic_cast<CEngineBatch*>(Project->GetBatch());
        return batch->ReadPageImage(dynamic_cast<CEnginePageItem*>(item));
    }
    // Ink pixels of a page stored at one bit.
    int64_t Ink(IPageItem* item) const
    {
        const CPtr<Image::CBitmap> bitmap = Stored(item)->GetBitmap();
        int64_t ink = 0;
        for (int y = 0; y < bitmap->Height(); y++)
            for (int x = 0; x < bitmap->Width(); x++)
                ink += (bitmap->Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
        return ink;
    }
    // The values matched on a page, by field.
    std::map<std::string, std::string> Values(IPageItem* item)
    {
        std::map<std::string, std::string> values;
        IBoxes* boxes = Project->GetBatch()->GetPage(item)->GetMatchedLayout()->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++)
            for (const auto& [field, element] : Fields)
                if (boxes->GetAt(i)->GetTemplateObject() == dynamic_cast<ITemplateObject*>(element))
                    for (const CBoxProperty& p : *boxes->GetAt(i)->GetExtraProperties())
                        if (p.Name == u"Value")
                            values[field] = p.Value.ToUtf8();
        return values;
    }
};

} // namespace

TEST(TextPdfPages, StoredAtTheDepthTheyNeedAndMatchedAsWhenDrawnSmoothly)
{
    using PageGen::TLabelInk;
    using PageGen::TPdfPicture;
    // Text and rules in any ink go to one bit; pictures keep their tones. Light labels stay ink
    // (as much of it as black labels give) and tints behind rows or the whole page stay paper.
    const struct {
        TLabelInk Labels;
        PageGen::CPdfExtras Extras;
        int Depth;
    } cases[] = {
        {TLabelInk::Black, {}, Image::CT_BlackWhite},
        {TLabelInk::LightGrey, {}, Image::CT_BlackWhite},
        {TLabelInk::Blue, {}, Image::CT_BlackWhite},
        {TLabelInk::LightGrey, {true, TPdfPicture::None}, Image::CT_BlackWhite},
        {TLabelInk::LightGrey, {false, TPdfPicture::None, true}, Image::CT_BlackWhite},
        {TLabelInk::Black, {false, TPdfPicture::Grey}, Image::CT_Gray},
        {TLabelInk::Black, {false, TPdfPicture::Colour}, Image::CT_Color},
    };
    int64_t blackInk = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("labels " + std::to_string(static_cast<int>(c.Labels)) + (c.Extras.ShadedRows ? ", shaded rows" : "") +
            (c.Extras.TintedPanel ? ", tinted panel" : "") + ", picture " + std::to_string(static_cast<int>(c.Extras.Picture)));
        CPdfFixture f;
        const std::string pdf = f.Folder.Path("invoices.pdf");
        PageGen::WriteInvoicePdf(pdf, 1, 5, c.Labels, c.Extras);
        CPageItems stored = f.Add({pdf});
        CPageItems smooth = f.Add(smoothPages(pdf, f.Folder));
        ASSERT_EQ(stored.Size(), 1);
        ASSERT_EQ(smooth.Size(), 1);
        CPageItems all = stored;
        for (const auto& page : smooth)
            all.Add(page);
        f.Project->GetBatch()->Match(all, f.Project->GetTemplate(), -1, nullptr);
        EXPECT_EQ(f.Stored(stored[0])->GetInfo()->GetColorType(), c.Depth);
        const std::map<std::string, std::string> values = f.Values(stored[0]);
        EXPECT_EQ(values, f.Values(smooth[0]));
        // Labels in any ink are read: every field is found beside its label.
        for (const char* field : {"InvoiceNumber", "InvoiceDate", "CustomerId", "Total"})
            EXPECT_FALSE(values.count(field) == 0 || values.at(field).empty()) << field;
        if (c.Depth != Image::CT_BlackWhite)
            continue;
        const int64_t ink = f.Ink(stored[0]);
        if (blackInk == 0)
            blackInk = ink;
        EXPECT_NEAR(static_cast<double>(ink) / static_cast<double>(blackInk), 1.0, 0.005);
    }
}

namespace {

// Ink pixels of a page stored at one bit, and its specks: bits of ink or paper of a few pixels
// alone, as the dots a tone drawn at one bit breaks into (a full stop or the hole of an "e" in
// small print is larger).
struct CInkAndSpecks {
    int64_t Ink = 0;
    int Specks = 0;
};

int specksOf(PIX* pix)
{
    PIXA* pieces = nullptr;
    BOXA* boxes = pixConnComp(pix, &pieces, 4);
    boxaDestroy(&boxes);
    int specks = 0;
    for (int i = 0; i < pixaGetCount(pieces); i++) {
        PIX* piece = pixaGetPix(pieces, i, L_CLONE);
        l_int32 pixels = 0;
        pixCountPixels(piece, &pixels, nullptr);
        specks += pixels <= 6;
        pixDestroy(&piece);
    }
    pixaDestroy(&pieces);
    return specks;
}

CInkAndSpecks inkAndSpecks(const Image::CBitmap& bitmap)
{
    PIX* pix = pixCreate(bitmap.Width(), bitmap.Height(), 1);
    CInkAndSpecks found;
    for (int y = 0; y < bitmap.Height(); y++)
        for (int x = 0; x < bitmap.Width(); x++)
            if ((bitmap.Row(y)[x >> 3] >> (7 - (x & 7))) & 1) {
                pixSetPixel(pix, x, y, 1);
                found.Ink++;
            }
    found.Specks = specksOf(pix);
    pixInvert(pix, pix);
    found.Specks += specksOf(pix);
    pixDestroy(&pix);
    return found;
}

} // namespace

TEST(TextPdfPages, LabelsInAnyInkAreSolidAtEveryPlaceAndResolution)
{
    // Labels in light grey or blue stand wherever they are on a page, at the resolution pages are
    // kept at and below it, as solid as black ones: no part of them is left as the dots Poppler
    // draws a tone with at one bit.
    using PageGen::TLabelInk;
    ProjectTest::CScratchFolder folder;
    const int pages = 6;
    std::map<TLabelInk, std::string> files;
    for (const TLabelInk ink : {TLabelInk::Black, TLabelInk::LightGrey, TLabelInk::Blue}) {
        files[ink] = folder.Path("labels" + std::to_string(static_cast<int>(ink)) + ".pdf");
        PageGen::WriteInvoicePdf(files[ink], pages, 3, ink);
    }
    auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
    for (const int dpi : {300, 200}) {
        std::map<TLabelInk, CPtr<Image::IImageDocument>> documents;
        for (const auto& [ink, file] : files) {
            documents[ink] = services->OpenDocument(TObj::CUnicodeString(file), nullptr);
            documents[ink]->SetRenderResolution(dpi);
        }
        for (int page = 0; page < pages; page++) {
            const CInkAndSpecks black = inkAndSpecks(*documents[TLabelInk::Black]->GetPage(page)->GetBitmap());
            for (const TLabelInk ink : {TLabelInk::LightGrey, TLabelInk::Blue}) {
                SCOPED_TRACE(testing::Message() << dpi << " dpi, page " << page << ", labels " << static_cast<int>(ink));
                const CPtr<Image::IImage> image = documents[ink]->GetPage(page);
                ASSERT_EQ(image->GetInfo()->GetColorType(), Image::CT_BlackWhite);
                const CInkAndSpecks labels = inkAndSpecks(*image->GetBitmap());
                EXPECT_LE(labels.Specks, black.Specks);
                EXPECT_NEAR(static_cast<double>(labels.Ink) / static_cast<double>(black.Ink), 1.0, 0.005);
            }
        }
    }
}
