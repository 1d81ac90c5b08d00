// Page analysis through the batch, as the studio asks for it: image objects of pages extracted
// and kept as page data, orientation and skew corrected as page operations and while adding.
#include <gtest/gtest.h>

#include <filesystem>

#include "AnalysisTestSupport.h"
#include "CEngineBatch.h"
#include "CEnginePageItem.h"
#include "../project/ProjectTestSupport.h"
#include "FormLayout/IPageAnalysisParams.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IImagePreprocessingParams.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "VozeVuzeduva/IDocumentAnalyzerCallback.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using AnalysisTest::CPageKey;
using PageGen::TSampleKind;

namespace {

// Records what the project reports during a test. Apart from a set StopAfter, it lets everything
// go on, so a test sees the batch's own behaviour and can read the counts afterwards.
class CCallback : public IProgressCallback {
public:
    // Negative means never stop; zero refuses at the very first question.
    int StopAfter = -1;
    int Continues = 0;
    int Percents = 0;
    std::vector<std::pair<std::string, bool>> Reports;   // text, warning

    // With StopAfter at 2, the questions compare 0, 1 and 2 with it: two are answered "go on", the
    // third "stop", and so is each one after it. While StopAfter is negative the count is not
    // touched, so a test may set it late and still count from zero.
    bool Continue() override { return StopAfter < 0 || Continues++ < StopAfter; }
    // Only counted, never refused: a count that stays at zero tells a test that no analysis
    // reported its progress here.
    bool SetPercent(int) override { Percents++; return true; }
    bool SetProgress(int, int) override { return true; }
    void OnPageProcessed(IPageItem*) override {}
    void ReportPagesError(const CPageItems&, const TObj::CUnicodeString& text, bool warning) override
    {
        // The flag is kept beside the text because a warning and an error arrive through the same
        // call and the tests must tell them apart.
        Reports.emplace_back(text.ToUtf8(), warning);
    }
    void ReportPagesMessage(const CPageItems&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(IPageItem*) override {}
    void OnPageDeleted(IPageItem*) override {}
};

TObj::CPtr<Image::IImageServices> services()
{
    return TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
}

// The resolution is given for both axes along with the pixels, since the tests reckon areas in
// inches on the page once it has been added.
void writePng(const TObj::CUnicodeString& path, const Image::CBitmap& bitmap, int resolution)
{
    TObj::CPtr<Image::IImageWriter> writer = services()->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(path);
    writer->WriteImage(services()->CreateImage(bitmap, resolution, resolution));
}

// A new layout project in a scratch folder, with its callback already set. Folder is declared
// first, so it is made before Project and outlives it; the project's file and the page images lie
// inside it.
struct CBatchFixture {
    ProjectTest::CScratchFolder Folder;
    TObj::CPtr<IProject> Project = TObj::CreateObject<IProject>(ON_Project);
    CCallback Callback;

    // The callback belongs to this one project object: a test that replaces Project with a new one
    // and opens the file again hears nothing from it unless it sets the callback anew.
    CBatchFixture() { Project->Create(Folder.File("pages.zqm"), PT_Layout); Project->SetProgressCallback(&Callback); }
    IBatch* Batch() const { return Project->GetBatch(); }
    // The batch takes pages from files, so the sample is first written under `name`. Use a
    // different name for each page of a test, as they share one folder. Only the items added by
    // this call are returned.
    CPageItems Add(const std::string& name, const PageGen::CSamplePage& page, const IImagePreprocessingParams* params = nullptr)
    {
        writePng(Folder.File(name), *page.Image, page.Resolution);
        CPageItems added;
        Batch()->AddFiles({Folder.File(name)}, added, nullptr, params);
        return added;
    }
    // English alone, so that a test wanting the missing-language warning must set its own list.
    // With `wholePage` the area is left as it was created, which covers the full image.
    TObj::CPtr<IPreRecognitionParams> Params(bool wholePage = true) const
    {
        auto params = TObj::CreateObject<IPreRecognitionParams>(ON_PreRecognitionParams);
        params->SetTextLanguage({TObj::CUnicodeString(u"English")});
        if (!wholePage) {
            // The upper half of the page.
            params->GetPrerecognitionArea()->SetBottomAnchor(VozeVuzeduva::RA_PageTop);
            // The offset counts from the anchor just set: 11/2 inches below the top of the page,
            // row 1100 at 200 dpi.
            params->GetPrerecognitionArea()->SetBottomOffset(TObj::rational(11, 2));
        }
        return params;
    }
};

// Kinds of the page's image objects, and the text of each text object and barcode.
std::map<int, int> kindsOf(IBoxes* boxes)
{
    std::map<int, int> kinds;
    // A page without image objects may give null boxes; the result is then an empty map. A kind
    // that was not found has no entry at all, rather than a zero.
    for (int i = 0; boxes && i < boxes->GetSize(); i++)
        kinds[dynamic_cast<IExtractedImageObject*>(boxes->GetAt(i))->GetKind()]++;
    return kinds;
}

} // namespace

TEST(BatchAnalysisTest, ExtractsImageObjectsOfEveryKindAndKeepsThem)
{
    CBatchFixture f;
    const PageGen::CSamplePage& invoice = AnalysisTest::SamplePage({TSampleKind::Invoice, 200, 0.0, 0.0, true, 1});
    CPageItems pages = f.Add("invoice.png", invoice);
    ASSERT_EQ(pages.Size(), 1);
    auto params = f.Params();
    f.Batch()->ExtractImageObjects(pages, params->GetRecognitionObject(), params->GetPrerecognitionArea(), true);
    EXPECT_TRUE(pages[0]->HasPageData(PDK_ImageObjects));
    EXPECT_TRUE(f.Callback.Reports.empty());

    IPage* page = f.Batch()->GetPage(pages[0]);
    const std::map<int, int> kinds = kindsOf(page->GetImageObjects());
    // Walks the kinds as consecutive numbers from text to barcode, so a kind added between the two
    // must also occur on this sample page. The map is const and `at` throws for a kind not found,
    // hence the count first.
    for (int kind = EOK_Text; kind <= EOK_Barcode; kind++)
        EXPECT_GT(kinds.count(kind) ? kinds.at(kind) : 0, 0) << "kind " << kind;
    EXPECT_EQ(kinds.at(EOK_Barcode), 3);
    // Regions are in image pixels: the total of the invoice, printed at 200 dpi, where it stands.
    bool total = false;
    for (int i = 0; i < page->GetImageObjects()->GetSize(); i++) {
        IBox* box = page->GetImageObjects()->GetAt(i);
        // Null for an object that is not text; it is used only after the kind has been tested
        // below.
        auto* text = dynamic_cast<ITextImageObject*>(box);
        if (dynamic_cast<IExtractedImageObject*>(box)->GetKind() != EOK_Text)
            continue;
        // The printed places are in dots of 300 to the inch and the page is at 200 dpi, so each
        // edge is scaled by 2/3: an edge at 900 is looked for at 600. Sharing 0.7 of the smaller
        // box leaves room for a found box drawn tighter or looser than the printed one.
        for (const PageGen::CTruthItem& item : invoice.Truth)
            if (item.Field == "Total" && text->GetText().ToUtf8() == item.Text)
                total = AnalysisTest::Coverage(box->GetRegion()->GetBoundingRect(),
                            TObj::CRect(item.Box.left * 2 / 3, item.Box.top * 2 / 3, item.Box.right * 2 / 3, item.Box.bottom * 2 / 3)) > 0.7;
    }
    EXPECT_TRUE(total);
    const TObj::CRect area = dynamic_cast<IBox*>(page->GetPrerecognitionAreaBox())->GetRegion()->GetBoundingRect();
    EXPECT_EQ(area, TObj::CRect(0, 0, invoice.Image->Width(), invoice.Image->Height()));
    EXPECT_TRUE(page->GetPrerecognitionAreaBox()->GetRuntimePrerecognizedArea()->IsEmpty());

    // The same request again finds the page analysed; a saved project keeps the objects.
    f.Callback.Percents = 0;
    f.Batch()->ExtractImageObjects(pages, params->GetRecognitionObject(), params->GetPrerecognitionArea(), true);
    // No percent reported is the sign that the second request did not analyse the page again.
    EXPECT_EQ(f.Callback.Percents, 0);
    f.Project->Save();
    // Taken before the project is closed. The file is then opened by a new project object, so the
    // objects compared below can only have come from what was saved.
    const TObj::CUnicodeString path = f.Project->GetFilePath();
    f.Project->Close(0);
    f.Project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    f.Project->Open(path, errors);
    IPage* reopened = f.Project->GetBatch()->GetPage(f.Project->GetBatch()->GetPageItem(1));
    EXPECT_EQ(kindsOf(reopened->GetImageObjects()), kinds);
    // Deleted, the objects leave the page open for display at once.
    f.Project->GetBatch()->DeletePageData(CPageItems{TObj::CPtr<IPageItem>(reopened->GetPageItem())}, PDK_ImageObjects);
    EXPECT_EQ(reopened->GetImageObjects(), nullptr);
}

namespace {

// The listener the studio gives a page it shows.
class CPageListener : public VozeVuzeduva::IDocumentAnalyzerCallback {
public:
    bool Aborted = false;
    int Percents = 0;
    // The one answer by which this listener refuses; Continue and SetPercent agree to everything.
    bool IsAborted() override { return Aborted; }
    bool Continue(int, int) override { return true; }
    bool SetPercent(int) override { Percents++; return true; }
    void ReportMessage(const TObj::CUnicodeString&) override {}
    void OnStage(int, int, int) override {}
};

} // namespace

TEST(BatchAnalysisTest, AShownPageHearsItsOwnAnalysisAndCanRefuseIt)
{
    CBatchFixture f;
    CPageItems pages = f.Add("letter.png", AnalysisTest::SamplePage({TSampleKind::Letter, 200, 0.0, 0.0, true, 0}));
    IPage* page = f.Batch()->GetPage(pages[0]);
    CPageListener listener;
    page->SetAnalysisCallback(&listener);
    // AnalysePage is called on the engine's own classes, and a refusal comes out of it as the user
    // exception. ExtractImageObjects, used by the other tests, returns normally when cancelled.
    auto& batch = dynamic_cast<CEngineBatch&>(*f.Batch());
    auto* item = dynamic_cast<CEnginePageItem*>(pages[0].Ptr());
    FormLayout::CPageAnalysisRequest request;
    request.Recognize = false;
    // Refused first and allowed afterwards, on the same page: the refused run must leave no page
    // data, and must not keep the next one from succeeding.
    listener.Aborted = true;
    EXPECT_THROW(batch.AnalysePage(item, request), TObj::CUserException);
    EXPECT_FALSE(pages[0]->HasPageData(PDK_ImageObjects));
    listener.Aborted = false;
    f.Callback.Percents = 0;
    batch.AnalysePage(item, request);
    EXPECT_TRUE(pages[0]->HasPageData(PDK_ImageObjects));
    EXPECT_GT(listener.Percents, 0);
    // While a page has its own listener, the percents of this analysis go there and not to the
    // project's callback.
    EXPECT_EQ(f.Callback.Percents, 0);
    // The listener is a local declared after the fixture, so it is destroyed while the project
    // still lives; the page must let go of it before that.
    page->SetAnalysisCallback(nullptr);
}

TEST(BatchAnalysisTest, RecognisesInsideTheAreaAndWarnsOfMissingLanguages)
{
    CBatchFixture f;
    CPageItems pages = f.Add("letter.png", AnalysisTest::SamplePage({TSampleKind::Letter, 200, 0.0, 0.0, true, 0}));
    auto params = f.Params(false);
    params->SetTextLanguage({TObj::CUnicodeString(u"English"), TObj::CUnicodeString(u"Greek")});
    f.Batch()->ExtractImageObjects(pages, params->GetRecognitionObject(), params->GetPrerecognitionArea(), false);
    // One warning for the run, and the page is still read with the language that is there. It is
    // asserted, not just expected, because the next line reads the first report.
    ASSERT_EQ(f.Callback.Reports.size(), 1u);
    EXPECT_TRUE(f.Callback.Reports[0].second);
    IPage* page = f.Batch()->GetPage(pages[0]);
    const TObj::CRect area = page->GetPrerecognitionAreaBox()->GetPrerecognizedArea()->GetBoundingRect();
    EXPECT_EQ(area, TObj::CRect(0, 0, 1653, 1100));   // 5.5 inches at 200 dpi
    IBoxes* objects = page->GetImageObjects();
    int words = 0;
    for (int i = 0; i < objects->GetSize(); i++)
        if (dynamic_cast<IExtractedImageObject*>(objects->GetAt(i))->GetKind() == EOK_Text) {
            words++;
            EXPECT_LE(objects->GetAt(i)->GetRegion()->GetBoundingRect().bottom, area.bottom);
        }
    // Without a least number of words the check on their lower edges would also pass on a page
    // where nothing was read.
    EXPECT_GT(words, 30);
}

TEST(BatchAnalysisTest, ReportsPagesThatCannotBeReadAndStopsWhenCancelled)
{
    CBatchFixture f;
    CPageItems pages = f.Add("a.png", AnalysisTest::SamplePage({TSampleKind::Letter, 200, 0.0, 0.0, true, 0}));
    CPageItems more = f.Add("b.png", AnalysisTest::SamplePage({TSampleKind::Letter, 200, 0.0, 0.0, true, 0}));
    pages.Add(more[0]);
    // The first page's image file is damaged after it was added.
    const std::string name = "page" + std::to_string(pages[0]->GetPageId()) + ".";
    int damaged = 0;
    // The dot that ends `name` keeps page 1 from matching the file of page 12.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.Folder.Path("")))
        if (entry.path().filename().string().starts_with(name)) {
            ProjectTest::WriteBytes(entry.path().string(), "not an image");
            damaged++;
        }
    // Exactly one file must have been hit: none would leave the page readable, and the error
    // expected below would never come.
    ASSERT_EQ(damaged, 1);
    auto params = f.Params();
    // The damaged page comes first on purpose: its error, reported with the warning flag off, must
    // not keep the second page from being analysed.
    f.Batch()->ExtractImageObjects(pages, params->GetRecognitionObject(), params->GetPrerecognitionArea(), false);
    ASSERT_EQ(f.Callback.Reports.size(), 1u);
    EXPECT_FALSE(f.Callback.Reports[0].second);
    EXPECT_FALSE(pages[0]->HasPageData(PDK_ImageObjects));
    EXPECT_TRUE(pages[1]->HasPageData(PDK_ImageObjects));

    // Cancelled while the page is analysed: nothing is kept of it.
    f.Batch()->DeletePageData(pages, PDK_ImageObjects);
    // Continues is still zero here, as it is not counted while StopAfter is negative, so the next
    // question is already answered "stop". The objects of the earlier run were deleted above;
    // otherwise the check below would find those.
    f.Callback.StopAfter = 0;
    f.Batch()->ExtractImageObjects(CPageItems{pages[1]}, params->GetRecognitionObject(), params->GetPrerecognitionArea(), false);
    EXPECT_FALSE(pages[1]->HasPageData(PDK_ImageObjects));
}

// Pages scanned skewed or upside down come out straight, by the page operation and while
// being added; what was placed on the old image goes.
TEST(BatchAnalysisTest, StraightensPagesAsAskedAndWhileAdding)
{
    CBatchFixture f;
    const PageGen::CSamplePage& skewed = AnalysisTest::SamplePage({TSampleKind::Letter, 200, 1.5, 0.2, true, 2});
    PageGen::CSamplePage upsideDown = skewed;
    // Two quarter turns make a half turn and give back the original width and height. The turning
    // reads 1-bit rows, which is why the sample is black and white.
    upsideDown.Image = AnalysisTest::TurnClockwise(*AnalysisTest::TurnClockwise(*skewed.Image));
    CPageItems pages = f.Add("skewed.png", skewed);
    pages.Add(f.Add("upside-down.png", upsideDown)[0]);
    auto recognition = f.Params();
    // Gives both pages image objects beforehand, so that finding none after the correction means
    // they were removed.
    f.Batch()->ExtractImageObjects(pages, recognition->GetRecognitionObject(), recognition->GetPrerecognitionArea(), false);

    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);

    auto params = TObj::CreateObject<FormLayout::IPageAnalysisParams>(ON_PageAnalysisParams);
    params->SetDeskew(true);
    params->SetDetectUpsideDown(true);
    f.Batch()->CorrectOrientation(pages, params);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(pages[i]->HasPageData(PDK_ImageObjects));
        // The page is closed before it is fetched again, so the image measured is the one the
        // batch kept, not one still open from before.
        f.Batch()->CloseOpenPage();
        TObj::CPtr<Image::IImage> image = f.Batch()->GetPage(pages[i])->GetImageHolder()->GetSourceImage();
        FormLayout::CPageAnalysisRequest request;
        request.Recognize = false;
        const FormLayout::CPageAnalysis analysis = analyzer->Analyze(*image->GetBitmap(), 200, 200, request, nullptr);
        // The corrected image is analysed afresh, independently of what the batch reported. The
        // sample was skewed by 1.5, so a page left unturned falls well outside the 0.2 allowed.
        EXPECT_NEAR(analysis.Skew, 0.0, 0.2);
        EXPECT_EQ(analysis.Orientation, 0);
    }
    // Nothing to change: the page stays as it is.
    f.Callback.Reports.clear();
    f.Batch()->CorrectOrientation(CPageItems{pages[0]}, params);

    // While adding: the same switches of the preprocessing.
    auto preprocessing = TObj::CreateObject<IImagePreprocessingParams>(ON_ImagePreprocessingParams);
    preprocessing->SetDeskew(true);
    preprocessing->SetCorrectOrientation(true);
    // CorrectOrientation is not called for this page: if its image comes out straight and upright,
    // adding it did the work.
    CPageItems added = f.Add("added.png", upsideDown, preprocessing);
    TObj::CPtr<Image::IImage> image = f.Batch()->GetPage(added[0])->GetImageHolder()->GetSourceImage();
    FormLayout::CPageAnalysisRequest request;
    request.Recognize = false;
    const FormLayout::CPageAnalysis analysis = analyzer->Analyze(*image->GetBitmap(), 200, 200, request, nullptr);
    EXPECT_NEAR(analysis.Skew, 0.0, 0.2);
    EXPECT_EQ(analysis.Orientation, 0);
}
