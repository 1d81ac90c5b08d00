// Matching through the batch of a project: pages grouped by document, results kept as page
// data that survive save and reopen, the matching result of the open page, cancel. A stand-in
// page analyser gives each page known words, so the test sees the batch's part alone.
#include "CPageLayout.h"
#include "FormLayout/PageAnalysis.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/Types.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/project/ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>

using namespace MorvathStudio;
using TObj::CPtr;

namespace {

// Words by page width: every page shows "Total" and an amount that tells the page apart.
class CStandInAnalyzer : public FormLayout::IPageAnalyzer {
public:
    static inline std::atomic<int> Calls = 0;   // analyses run on worker threads
    FormLayout::CPageAnalysis Analyze(const Image::CBitmap& page, int xResolution, int yResolution,
        const FormLayout::CPageAnalysisRequest& request, FormLayout::IPageAnalysisProgress*) const override
    {
        Calls++;
        FormLayout::CPageAnalysis a = made(page.Width(), page.Height(), xResolution);
        a.Request = request;
        return a;
    }
    // Kept by number: the bytes name the analysis this process made.
    std::vector<uint8_t> Save(const FormLayout::CPageAnalysis& a) const override
    {
        Kept().push_back(a);
        return {uint8_t(Kept().size() - 1)};
    }
    FormLayout::CPageAnalysis Load(const std::vector<uint8_t>& bytes) const override { return Kept().at(bytes.at(0)); }
    TObj::CPtr<Image::CBitmap> Straighten(const Image::CBitmap&, int, int, bool, bool, bool, int*, double*, FormLayout::IPageAnalysisProgress*) const override
    {
        return nullptr;
    }

private:
    static std::vector<FormLayout::CPageAnalysis>& Kept()
    {
        static std::vector<FormLayout::CPageAnalysis> kept;
        return kept;
    }
    static FormLayout::CPageAnalysis made(int width, int height, int resolution)
    {
        FormLayout::CPageAnalysis a;
        a.ImageSize = TObj::CSize(width, height);
        a.XResolution = resolution;
        a.YResolution = resolution;
        a.PageSize = TObj::CSize(FormLayout::PixelsToDots(width, resolution), FormLayout::PixelsToDots(height, resolution));
        auto word = [&](const char16_t* text, int left) {
            FormLayout::CAnalysisWord w;
            w.Text = text;
            w.Box = TObj::CRect(left, 20, left + 30, 40);
            w.Confidence = 90;
            a.Words.push_back(w);
        };
        word(u"Total", 10);
        word(width == 120 ? u"12.50" : width == 100 ? u"7.25" : u"99.00", 60);
        return a;
    }
};

TOBJ_REGISTER_OBJECT(FormLayout::ON_PageAnalyzer, CStandInAnalyzer);

class CProgress : public IProgressCallback {
public:
    int ContinueCalls = 0;
    int StopAfter = INT_MAX;
    int StopAfterPage = 0;      // cancel once this page is done
    std::vector<int> Processed;
    std::vector<std::string> Messages;
    bool Continue() override { return ++ContinueCalls <= StopAfter; }
    bool SetPercent(int) override { return Continue(); }
    bool SetProgress(int, int) override { return Continue(); }
    void OnPageProcessed(IPageItem* page) override
    {
        Processed.push_back(page->GetPageNumber());
        if (page->GetPageNumber() == StopAfterPage)
            StopAfter = ContinueCalls;
    }
    void ReportPagesError(const CPageItems&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const CPageItems&, const TObj::CUnicodeString& text) override { Messages.push_back(text.ToUtf8()); }
    void OnPageChanged(IPageItem*) override {}
    void OnPageDeleted(IPageItem*) override {}
};

CPtr<Image::IImage> blankPage(int width, int height, int resolution)
{
    Image::CBitmap bitmap(width, height, 1);
    return TObj::CreateObject<Image::IImageServices>(ON_ImageServices)->CreateImage(bitmap, resolution, resolution);
}

void writeImages(const TObj::CUnicodeString& path, int format, const std::vector<CPtr<Image::IImage>>& pages)
{
    CPtr<Image::IImageWriter> writer =
        TObj::CreateObject<Image::IImageServices>(ON_ImageServices)->GetImageFormats()->FindByCode(format)->CreateWriter(path);
    for (const auto& page : pages)
        writer->WriteImage(page);
}

class BatchMatch : public testing::Test {
protected:
    ProjectTest::CScratchFolder folder;
    TObj::CUnicodeString path = folder.File("match.zqm");
    CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
    CProgress progress;
    IElement* amount = nullptr;

    void SetUp() override
    {
        // A two-page document and a page of its own.
        writeImages(folder.File("two.tif"), Image::IFF_Tiff, {blankPage(120, 80, 300), blankPage(100, 90, 300)});
        writeImages(folder.File("one.png"), Image::IFF_Png, {blankPage(200, 100, 150)});
        project->Create(path, PT_Layout);
        project->SetProgressCallback(&progress);
        for (const char* name : {"two.tif", "one.png"}) {
            CPageItems added;
            batch()->AddFiles({folder.File(name)}, added, nullptr, nullptr);
            batch()->JoinIntoDocument(added, 0, 0);
        }
        auto* root = dynamic_cast<ICompoundElement*>(project->GetTemplate()->GetAlternative(0));
        IElement* label = root->CreateSubElement(ET_StaticText, false, u"Label", -1);
        dynamic_cast<IStaticTextElement*>(label)->SetText(u"Total");
        amount = root->CreateSubElement(ET_Currency, false, u"Amount", -1);
    }
    IBatch* batch() const { return project->GetBatch(); }
    CPageItems all() const
    {
        CPageItems pages;
        for (int n = 1; n <= batch()->GetPageItems()->GetCount(); n++)
            pages.Add(CPtr<IPageItem>(batch()->GetPageItem(n)));
        return pages;
    }
    // The value read for the amount on page `number`, from its matched layout.
    std::string amountOn(int number)
    {
        IPageLayout* layout = batch()->GetPage(batch()->GetPageItem(number))->GetMatchedLayout();
        if (!layout)
            return "";
        IBoxes* boxes = layout->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++)
            if (boxes->GetAt(i)->GetTemplateObject() == dynamic_cast<ITemplateObject*>(amount)) {
                EXPECT_TRUE(dynamic_cast<IBoxWithSearchArea*>(boxes->GetAt(i)));
                for (const CBoxProperty& p : *boxes->GetAt(i)->GetExtraProperties())
                    if (p.Name == u"Value")
                        return p.Value.ToUtf8();
            }
        return "";
    }
    void reopen()
    {
        project->Close(0);
        project = TObj::CreateObject<IProject>(ON_Project);
        TObj::CArray<TObj::CPtr<IError>> errors;
        project->Open(path, errors);
        ASSERT_TRUE(errors.IsEmpty());
        project->SetProgressCallback(&progress);
        amount = dynamic_cast<IElement*>(project->GetTemplate()->FindElement(u"Amount"));
    }
};

} // namespace

TEST_F(BatchMatch, ResultsArePageDataThatSurviveSaveAndReopen)
{
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    EXPECT_EQ(progress.Processed, (std::vector<int>{1, 2, 3}));
    for (int n = 1; n <= 3; n++) {
        EXPECT_TRUE(batch()->GetPageItem(n)->HasPageData(PDK_MatchingResult)) << n;
        EXPECT_TRUE(batch()->GetPageItem(n)->HasPageData(PDK_MatchingResultData)) << n;
    }
    // The document's pages were matched together: the amount is found once, on its first page.
    EXPECT_EQ(amountOn(1), "12.50");
    EXPECT_EQ(amountOn(2), "");
    EXPECT_EQ(amountOn(3), "99.00");
    // The open page's hypotheses are the alternative's; the page knows what it matched.
    batch()->GetPage(batch()->GetPageItem(3));
    IHypothesisSet* result = batch()->GetMatchingResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(dynamic_cast<ITemplateObject*>(result->GetElement()), project->GetTemplate()->GetAlternative(0));
    TObj::CArray<CPtr<ITemplateObject>> results;
    batch()->GetPageItem(3)->GetResults(results);
    ASSERT_EQ(results.Size(), 1);
    EXPECT_EQ(results[0].Ptr(), project->GetTemplate()->GetAlternative(0));

    project->Save();
    reopen();
    EXPECT_EQ(amountOn(1), "12.50");
    EXPECT_EQ(amountOn(3), "99.00");
    batch()->GetPage(batch()->GetPageItem(1));
    result = batch()->GetMatchingResult();
    ASSERT_TRUE(result);
    IHypothesisSet* first = result->GetInnerSet();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetElement(), dynamic_cast<IElement*>(project->GetTemplate()->FindElement(u"Label")));
    EXPECT_EQ(first->GetHypothesis(0)->GetNextSet()->GetElement(), amount);
    // The analyses made for the match are kept: matching again reads them instead.
    EXPECT_TRUE(batch()->GetPageItem(1)->HasPageData(PDK_ImageObjects));
    CStandInAnalyzer::Calls = 0;
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    EXPECT_EQ(CStandInAnalyzer::Calls, 0);
    EXPECT_EQ(amountOn(3), "99.00");
    // Deleting the results removes both kinds.
    batch()->DeletePageData(all(), PDK_MatchingResult | PDK_MatchingResultData);
    EXPECT_FALSE(batch()->GetPageItem(1)->HasPageData(PDK_MatchingResultData));
    EXPECT_EQ(batch()->GetMatchingResult(), nullptr);
}

// The open page's hypotheses are read against the layout as it is now: while they fit it they
// name its objects, and once the layout changed so that they no longer fit, there are none.
TEST_F(BatchMatch, TheOpenPagesResultFollowsAChangedLayout)
{
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    batch()->GetPage(batch()->GetPageItem(1));
    auto* root = dynamic_cast<ICompoundElement*>(project->GetTemplate()->GetAlternative(0));
    // The element of the first row of the open page's hypotheses; null without hypotheses.
    auto first = [&]() -> ITemplateObject* {
        IHypothesisSet* result = batch()->GetMatchingResult();
        return result && result->GetInnerSet() ? dynamic_cast<ITemplateObject*>(result->GetInnerSet()->GetElement()) : nullptr;
    };
    ASSERT_EQ(first(), project->GetTemplate()->FindElement(u"Label"));

    // An element between the two: the label is no longer followed by the amount.
    auto* between = dynamic_cast<ITemplateObject*>(root->CreateSubElement(ET_StaticText, false, u"Between", 1));
    EXPECT_EQ(first(), nullptr);
    // Switched off, it is passed over.
    between->SetDisabled(true);
    EXPECT_EQ(first(), project->GetTemplate()->FindElement(u"Label"));
    // The label deleted: the hypotheses name an element that is gone.
    project->GetTemplate()->FindElement(u"Label")->Delete();
    EXPECT_EQ(first(), nullptr);
    // A label made in its place, first again: the hypotheses name the new one.
    IElement* again = root->CreateSubElement(ET_StaticText, false, u"Label", 0);
    dynamic_cast<IStaticTextElement*>(again)->SetText(u"Total");
    EXPECT_EQ(first(), dynamic_cast<ITemplateObject*>(again));
}

TEST_F(BatchMatch, OneElementAloneAndCancel)
{
    batch()->MatchElement(all(), project->GetTemplate(), amount, nullptr);
    batch()->GetPage(batch()->GetPageItem(3));
    ASSERT_TRUE(batch()->GetMatchingResult());
    EXPECT_EQ(batch()->GetMatchingResult()->GetElement(), amount);
    EXPECT_EQ(amountOn(3), "99.00");

    // A cancel during the second document keeps the first one's results.
    batch()->DeletePageData(all(), PDK_MatchingResult | PDK_MatchingResultData | PDK_ImageObjects);
    progress.Processed.clear();
    CStandInAnalyzer::Calls = 0;
    progress.StopAfterPage = 2;
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    EXPECT_EQ(progress.Processed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(batch()->GetPageItem(1)->HasPageData(PDK_MatchingResult));
    EXPECT_FALSE(batch()->GetPageItem(3)->HasPageData(PDK_MatchingResult));
}

// A match that finds again what was saved leaves the project as saved, however the old results
// went first; one that finds something else marks it, and a save keeps what it found.
TEST_F(BatchMatch, MatchingAgainMarksTheProjectOnlyWhenTheResultsDiffer)
{
    const int results = PDK_MatchingResult | PDK_MatchingResultData;
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    project->Save();
    ASSERT_FALSE(project->IsModified());
    const struct {
        const char* Name;
        std::function<void()> Run;
    } again[] = {
        {"every page", [&] { batch()->Match(all(), project->GetTemplate(), -1, nullptr); }},
        {"after its results were deleted",
            [&] {
                batch()->DeletePageData(all(), results);
                batch()->Match(all(), project->GetTemplate(), -1, nullptr);
            }},
        {"the page of its own alone",
            [&] {
                CPageItems third;
                third.Add(CPtr<IPageItem>(batch()->GetPageItem(3)));
                batch()->DeletePageData(third, results);
                batch()->Match(third, project->GetTemplate(), -1, nullptr);
            }},
    };
    for (const auto& match : again) {
        SCOPED_TRACE(match.Name);
        match.Run();
        EXPECT_FALSE(project->IsModified());
        EXPECT_EQ(amountOn(3), "99.00");
    }

    // An element test finds other results than the layout; again, the same ones.
    batch()->MatchElement(all(), project->GetTemplate(), amount, nullptr);
    EXPECT_TRUE(project->IsModified());
    project->Save();
    batch()->MatchElement(all(), project->GetTemplate(), amount, nullptr);
    EXPECT_FALSE(project->IsModified());

    // A match stopped after the first document leaves the last page without the results the
    // file holds.
    batch()->DeletePageData(all(), results);
    progress.StopAfterPage = 2;
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    progress.StopAfterPage = 0;
    progress.StopAfter = INT_MAX;
    EXPECT_FALSE(batch()->GetPageItem(3)->HasPageData(PDK_MatchingResult));
    EXPECT_TRUE(project->IsModified());
    project->Save();

    // The layout changed and saved, then matched: the label is no longer found. The new results
    // mark the project, and a save keeps them.
    const auto labelFoundOn = [&](int number) {
        const ITemplateObject* label = project->GetTemplate()->FindElement(u"Label");
        IPageLayout* layout = batch()->GetPage(batch()->GetPageItem(number))->GetMatchedLayout();
        IBoxes* boxes = layout ? layout->GetElementBoxes() : nullptr;
        for (int i = 0; boxes && i < boxes->GetSize(); i++)
            if (boxes->GetAt(i)->GetTemplateObject() == label && !boxes->GetAt(i)->IsNotPresent())
                return true;
        return false;
    };
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    project->Save();
    ASSERT_TRUE(labelFoundOn(3));
    dynamic_cast<IStaticTextElement*>(project->GetTemplate()->FindElement(u"Label"))->SetText(u"Subtotal");
    project->Save();
    ASSERT_FALSE(project->IsModified());
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    EXPECT_FALSE(labelFoundOn(3));
    EXPECT_TRUE(project->IsModified());
    project->Save();
    reopen();
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(batch()->GetPageItem(3)->HasPageData(PDK_MatchingResult));
    EXPECT_FALSE(labelFoundOn(3));
}

// Matching reads list parameters (the layout's languages, a letter chain's alphabet parts, a
// currency's names, a telephone number's prefixes and brackets, a logo's names) as lists made for
// it. The binary runs under the leak checker: a list any match leaves behind fails it at its exit.
TEST_F(BatchMatch, ElementsWithListParametersLeaveNothingBehind)
{
    project->GetTemplate()->GetPreRecognitionParams()->SetTextLanguage({u"English", u"German"});
    auto* root = dynamic_cast<ICompoundElement*>(project->GetTemplate()->GetAlternative(0));
    root->CreateSubElement(ET_LetterChain, false, u"Code", -1);
    root->CreateSubElement(ET_Telephone, false, u"Phone", -1);
    root->CreateSubElement(ET_Logo, false, u"Logo", -1);
    batch()->Match(all(), project->GetTemplate(), -1, nullptr);
    EXPECT_EQ(amountOn(1), "12.50");
    EXPECT_EQ(amountOn(3), "99.00");
}

TEST(PageLayoutData, LayoutsStoredBeforeValuesAndAreasStillRead)
{
    CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    ITemplateObject* amount = dynamic_cast<ITemplateObject*>(root->CreateSubElement(ET_Currency, false, u"Amount", -1));
    const auto resolve = [&](const TObj::CUnicodeString& path) { return CPageLayout::FindObject(dynamic_cast<ITemplateObject*>(layout.Ptr()), path); };
    // A matched layout as stored before boxes kept values and search areas.
    TObj::CMemoryFile memory;
    {
        TObj::CArchive ar(memory, TObj::CArchive::Store);
        ar.SerializeVersion(1);
        ar.WriteSmallValue(0);
        ar.WriteSmallValue(1);
        ar.WriteString(CPageLayout::ObjectPath(amount));
        ar.WriteSmallValue(1);
        ar << int32_t(10) << int32_t(20) << int32_t(110) << int32_t(40);
        ar.WriteSmallValue(0);
        ar << false;
        ar.Close();
    }
    CPtr<CPageLayout> old(new CPageLayout(false));
    old->Load(memory.Data(), resolve);
    ASSERT_EQ(old->GetElementBoxes()->GetSize(), 1);
    EXPECT_EQ(old->GetElementBoxes()->GetAt(0)->GetRegion()->GetBoundingRect(), TObj::CRect(10, 20, 110, 40));
    EXPECT_EQ(old->GetElementBoxes()->GetAt(0)->GetExtraProperties(), nullptr);
    EXPECT_EQ(dynamic_cast<IBoxWithSearchArea*>(old->GetElementBoxes()->GetAt(0)), nullptr);
    // Found boxes keep both through their page data, also once copied into an editable layout.
    CPageLayout::CFoundBox found;
    found.Object = amount;
    found.Rects.Add(TObj::CRect(10, 20, 110, 40));
    found.Extras.Properties.Add(CBoxProperty{u"Value", u"12.50"});
    found.Extras.SearchArea.Add(TObj::CRect(0, 0, 500, 100));
    CPtr<CPageLayout> editable(new CPageLayout(true));
    editable->Load(CPageLayout::Compose({}, {found}), resolve);
    IBox* box = editable->GetElementBoxes()->GetAt(0);
    ASSERT_TRUE(box->GetExtraProperties());
    EXPECT_EQ((*box->GetExtraProperties())[0].Value, u"12.50");
    auto* withArea = dynamic_cast<IBoxWithSearchArea*>(box);
    ASSERT_TRUE(withArea);
    CPtr<Image::IRegion> area = TObj::CreateObject<Image::IRegion>(ON_Region);
    area->SetRect(TObj::CRect(0, 0, 300, 60));
    withArea->SetSearchArea(area);
    CPtr<CPageLayout> again(new CPageLayout(false));
    again->Load(editable->Save(), resolve);
    EXPECT_EQ(dynamic_cast<IBoxWithSearchArea*>(again->GetElementBoxes()->GetAt(0))->GetSearchArea()->GetBoundingRect(), TObj::CRect(0, 0, 300, 60));
    EXPECT_EQ((*again->GetElementBoxes()->GetAt(0)->GetExtraProperties())[0].Value, u"12.50");
}

TEST(PageLayoutData, AMatchedTableKeepsItsPartsAndCells)
{
    CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* element = root->CreateSubElement(ET_Table, false, u"Items", -1);
    auto* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    for (int c = 0; c < 2; c++)
        dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
    dynamic_cast<ITableElement*>(element)->SetTableBlock(block);
    const auto resolve = [&](const TObj::CUnicodeString& path) { return CPageLayout::FindObject(dynamic_cast<ITemplateObject*>(layout.Ptr()), path); };

    // Two columns, three rows, a header of two parts, a footer.
    auto table = std::make_shared<CTableBoxLayout>();
    table->Body = TObj::CRect(100, 200, 900, 500);
    table->Columns = {{0, 100, 600}, {1, 600, 900}};
    table->RowSeparators = {300, 400};
    table->Header = TObj::CRect(100, 150, 900, 190);
    table->HeaderParts = {TObj::CRect(110, 150, 300, 190), TObj::CRect(700, 150, 890, 190)};
    table->Footer = TObj::CRect(500, 520, 900, 560);
    CPageLayout::CFoundBox found;
    found.Object = dynamic_cast<ITemplateObject*>(element);
    found.Rects.Add(TObj::CRect(100, 150, 900, 560));
    found.Extras.SearchArea.Add(TObj::CRect(0, 0, 1000, 1000));
    found.Extras.Table = table;
    // The table block filled from the element shows the same grid.
    CPageLayout::CFoundBox filled = found;
    filled.Object = dynamic_cast<ITemplateObject*>(block);
    filled.Extras.SearchArea.DeleteAll();
    CPtr<CPageLayout> matched(new CPageLayout(false));
    matched->Load(CPageLayout::Compose({filled}, {found}), resolve);

    auto* blockBox = dynamic_cast<ITableBodyBox*>(matched->GetBlockBoxes()->GetAt(0));
    ASSERT_TRUE(blockBox && dynamic_cast<ITableBlockBox*>(blockBox));
    TObj::CArray<CTableBoxColumn> blockColumns;
    blockBox->GetColumns(blockColumns);
    ASSERT_EQ(blockColumns.Size(), 2);
    EXPECT_EQ(dynamic_cast<ITemplateObject*>(blockColumns[0].Column.Ptr()), dynamic_cast<ITemplateObject*>(block)->GetItems()->GetItem(0));
    EXPECT_EQ(blockBox->GetCellBox(TObj::CPoint(601, 399))->GetRegion()->GetBoundingRect(), TObj::CRect(600, 300, 900, 400));
    EXPECT_THROW(dynamic_cast<ITableBlockBox*>(blockBox)->AddVerticalSplitter(700), TObj::CInternalException);

    auto* box = dynamic_cast<ITableElementBox*>(matched->GetElementBoxes()->GetAt(0));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->GetBodyBox() && box->GetHeaderBox() && box->GetExtraPartBox());
    EXPECT_EQ(box->GetHeaderBox()->GetPartBoxes()->GetSize(), 2);
    EXPECT_EQ(box->GetExtraPartBox()->GetRegion()->GetBoundingRect(), table->Footer);
    TObj::CArray<CTableBoxColumn> columns;
    box->GetBodyBox()->GetColumns(columns);
    ASSERT_EQ(columns.Size(), 2);
    EXPECT_EQ(dynamic_cast<ITemplateObject*>(columns[1].Column.Ptr()), dynamic_cast<ITemplateObject*>(block)->GetItems()->GetItem(1));
    // The probes of the studio: under each separator and at the bottom, column by column.
    const TObj::CRect expected[] = {{100, 200, 600, 300}, {100, 300, 600, 400}, {100, 400, 600, 500}, {600, 200, 900, 300}};
    const TObj::CPoint probes[] = {{101, 299}, {101, 399}, {101, 499}, {601, 299}};
    for (int i = 0; i < 4; i++) {
        IBox* cell = box->GetBodyBox()->GetCellBox(probes[i]);
        ASSERT_TRUE(dynamic_cast<ICellBox*>(cell)) << i;
        EXPECT_EQ(cell->GetRegion()->GetBoundingRect(), expected[i]) << i;
        EXPECT_EQ(cell->GetTemplateObject(), found.Object);
    }
    EXPECT_EQ(box->GetBodyBox()->GetCellBox(TObj::CPoint(950, 250)), nullptr);
    EXPECT_EQ(dynamic_cast<IBoxWithSearchArea*>(box->GetBodyBox())->GetSearchArea()->GetBoundingRect(), TObj::CRect(0, 0, 1000, 1000));

    // Copied into a reference layout, a table is a plain box; separators out of order are damage.
    CPtr<CPageLayout> editable(new CPageLayout(true));
    editable->Load(matched->Save(), resolve);
    EXPECT_EQ(dynamic_cast<ITableElementBox*>(editable->GetElementBoxes()->GetAt(0)), nullptr);
    table->RowSeparators = {400, 300};
    EXPECT_THROW(matched->Load(CPageLayout::Compose({}, {found}), resolve), TObj::CBadArchiveException);
}
