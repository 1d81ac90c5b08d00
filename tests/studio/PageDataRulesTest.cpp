// Page data, documents and header and footer marks from the studio's side: what the dialogs'
// boxes stand for, the layers a change redraws, the typed page count, and, over a real project,
// assembling, the header and footer states and their changes, extracting and deleting page data.
#include <gtest/gtest.h>

#include "StudioProjectSupport.h"
#include "StudioTestSupport.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/PageDataRules.h"
#include "Shared/CShellSettings.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

TEST(PageDataRules, ABoxShowsCheckedForAnyOfItsKindsAndSetsOrClearsThemAll)
{
    const struct {
        int Mask, Kinds;
        bool Checked;
        int Set, Cleared;
    } cases[] = {
        {0, 0x14, false, 0x14, 0},
        {0x04, 0x14, true, 0x14, 0},
        {0x10 | 0x01, 0x14, true, 0x15, 0x01},
        {0x08, 0x0A, true, 0x0A, 0},
        {0x3F, 0x20, true, 0x3F, 0x1F},
        {0x1F, 0x01, true, 0x1F, 0x1E},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPageDataBoxChecked(c.Mask, c.Kinds), c.Checked) << c.Mask << " " << c.Kinds;
        EXPECT_EQ(SetPageDataBox(c.Mask, c.Kinds, true), c.Set) << c.Mask << " " << c.Kinds;
        EXPECT_EQ(SetPageDataBox(c.Mask, c.Kinds, false), c.Cleared) << c.Mask << " " << c.Kinds;
    }
}

TEST(PageDataRules, ChangedKindsRedrawTheirLayers)
{
    const struct {
        int Kinds, Layers;
    } cases[] = {
        {0x01, 4}, {0x02, 1}, {0x04, 1}, {0x01 | 0x04, 1 | 4}, {0x08, 2 | 8}, {0x10, 2 | 8},
        {0x14, 1 | 2 | 8}, {0x0A, 1 | 2 | 8}, {0x3F, 15}, {0x20, 0}, {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetLayersOfPageDataKinds(c.Kinds), c.Layers) << c.Kinds;
}

TEST(PageDataRules, TheTypedPageCountStaysWithinOneAndTheSelectedPages)
{
    const struct {
        const char16_t* Text;
        bool Changed;
        int Value;
    } cases[] = {
        {u"9", true, 5}, {u"0", true, 1}, {u"", true, 1}, {u"x2", true, 1}, {u"-3", true, 1},
        {u"99999999999999999999", true, 5}, {u"5", false, 0}, {u"1", false, 0}, {u"3", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(ClampAssemblingPageCount(c.Text, 5, value), c.Changed) << CUnicodeString(c.Text).ToUtf8();
        if (c.Changed) {
            EXPECT_EQ(value, c.Value) << CUnicodeString(c.Text).ToUtf8();
        }
    }
}

TEST(PageDataRules, HeaderAndFooterStatesGoToChecksAndBack)
{
    EXPECT_EQ(GetHeaderFooterCheck(HFS_None), 0);
    EXPECT_EQ(GetHeaderFooterCheck(HFS_Mixed), 2);
    EXPECT_EQ(GetHeaderFooterCheck(HFS_All), 1);
    EXPECT_EQ(GetHeaderFooterState(1, HFS_Mixed), HFS_All);
    EXPECT_EQ(GetHeaderFooterState(2, HFS_Mixed), HFS_Mixed);
    EXPECT_EQ(GetHeaderFooterState(0, HFS_All), HFS_None);
    // A state that concerns no page is kept whatever the box says.
    EXPECT_EQ(GetHeaderFooterState(1, HFS_NotConcerned), HFS_NotConcerned);
}

// A project of seven one-page files opened through the studio's project object.
class PageDataProjectTest : public ::testing::Test {
protected:
    // Before the fixture's project object is made.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        SetShellSettings(&settings);
        project.Open(StudioProjects::MakeProject(folder, "Pages.zqm", 7), false, true, nullptr);
        ASSERT_TRUE(project.IsOpen());
        SetCurrentProject(&project);
    }
    void TearDown() override
    {
        SetCurrentProject(nullptr);
        project.Close(nullptr);
        SetShellSettings(nullptr);
    }
    IBatch& Engine() { return *project.GetBatch()->GetEngineBatch(); }
    CPageItems Pages(std::initializer_list<int> numbers)
    {
        CPageItems pages;
        for (int n : numbers) pages.Add(CPtr<IPageItem>(Engine().GetPageItem(n)));
        return pages;
    }
    // Reference documents as "1-3 H. 4-6 HF": spans with their first page's header mark and
    // their last page's footer mark.
    std::string Documents()
    {
        std::string text;
        for (int n = 1; n <= Engine().GetPageItems()->GetCount(); n++) {
            IPageItem* page = Engine().GetPageItem(n);
            const CPageDocument document = page->GetReferenceDocument();
            if (document.Document == -1 || document.FirstPage != n) continue;
            text += (text.empty() ? "" : " ") + std::to_string(document.FirstPage) + "-" + std::to_string(document.LastPage) +
                    " " + (page->IsReferenceHeaderPage() ? "H" : ".") +
                    (Engine().GetPageItem(document.LastPage)->IsReferenceFooterPage() ? "F" : ".");
        }
        return text;
    }

    StudioProjects::CScratchFolder folder;
    CScratchSettings scratch;
    CShellSettings settings;
    CProject project;
};

TEST_F(PageDataProjectTest, AssemblingByPageCountCutsRunsAndHeaderMarksStartTheDocuments)
{
    const CPageItems all = Pages({1, 2, 3, 4, 5, 6, 7});
    AssemblePages(Engine(), all, true, 3, true, true);
    EXPECT_EQ(Documents(), "1-3 HF 4-6 HF 7-7 HF");
    for (int n : {1, 4, 7}) EXPECT_EQ(Engine().GetPageItem(n)->GetReferencePageType(), 1) << n;
    EXPECT_FALSE(Engine().GetPageItem(2)->IsReferenceHeaderPage());

    // Marks not kept are cleared from the new documents.
    AssemblePages(Engine(), all, true, 4, false, true);
    EXPECT_EQ(Documents(), "1-4 .F 5-7 .F");
    AssemblePages(Engine(), all, true, 7, true, false);
    EXPECT_EQ(Documents(), "1-7 H.");
    // Not by page count: one document per source document (each page came from its own file).
    AssemblePages(Engine(), Pages({2, 3}), false, 5, true, true);
    EXPECT_EQ(Documents(), "1-1 H. 2-2 HF 3-3 HF 4-7 ..");
}

TEST_F(PageDataProjectTest, HeaderAndFooterStatesFollowTheEdgePagesAndChangeOnlyWhenChanged)
{
    AssemblePages(Engine(), Pages({1, 2, 3, 4, 5, 6, 7}), true, 3, true, true);
    // Pages 2 and 5 are in no document's edge: nothing concerns them.
    CHeaderFooterPages inner = GetHeaderFooterPages(Pages({2, 5}));
    EXPECT_EQ(inner.HeaderState, HFS_NotConcerned);
    EXPECT_EQ(inner.FooterState, HFS_NotConcerned);
    EXPECT_FALSE(HasDocumentEdgePage(Pages({2, 5})));

    CHeaderFooterPages edges = GetHeaderFooterPages(Pages({1, 2, 3, 4}));
    EXPECT_EQ(edges.FirstPages.Size(), 2);
    EXPECT_EQ(edges.LastPages.Size(), 1);
    EXPECT_EQ(edges.HeaderState, HFS_All);
    EXPECT_EQ(edges.FooterState, HFS_All);
    // Clearing the headers leaves the footers alone.
    EXPECT_TRUE(ApplyHeaderFooterStates(Engine(), edges, HFS_None, HFS_All));
    EXPECT_EQ(Documents(), "1-3 .F 4-6 .F 7-7 HF");

    // Pages 4 and 7 begin documents, one marked: mixed. Unchanged states ask nothing.
    edges = GetHeaderFooterPages(Pages({4, 7}));
    EXPECT_EQ(edges.HeaderState, HFS_Mixed);
    EXPECT_FALSE(ApplyHeaderFooterStates(Engine(), edges, HFS_Mixed, edges.FooterState));
    EXPECT_EQ(Documents(), "1-3 .F 4-6 .F 7-7 HF");
    EXPECT_TRUE(ApplyHeaderFooterStates(Engine(), edges, HFS_All, edges.FooterState));
    EXPECT_EQ(Documents(), "1-3 .F 4-6 HF 7-7 HF");
}

TEST_F(PageDataProjectTest, ExtractedImageObjectsAreDeletedByTheirKindAlone)
{
    CBatch& batch = *project.GetBatch();
    const CPageItems pages = Pages({2, 3});
    batch.ExtractImageObjects(pages);
    for (int n = 1; n <= 7; n++) EXPECT_EQ(Engine().GetPageItem(n)->HasPageData(PDK_ImageObjects), n == 2 || n == 3) << n;

    // The matching result's box leaves the image objects.
    batch.DeletePageData(pages, PDK_MatchingResult | PDK_MatchingResultData);
    EXPECT_TRUE(Engine().GetPageItem(2)->HasPageData(PDK_ImageObjects));
    batch.DeletePageData(Pages({2}), PDK_ImageObjects);
    EXPECT_FALSE(Engine().GetPageItem(2)->HasPageData(PDK_ImageObjects));
    EXPECT_TRUE(Engine().GetPageItem(3)->HasPageData(PDK_ImageObjects));
    EXPECT_FALSE(CBatchOperationGuard::IsActive());
}

} // namespace
