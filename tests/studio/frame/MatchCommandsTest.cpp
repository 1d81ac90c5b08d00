// The match commands of the main frame over a copy of the sample project: the layout matched
// on every page, the image view showing the matched layout and the hypotheses beside it.
#include "MainFrameFixture.h"

#include <filesystem>

#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IPage.h"
#include "Project/CProject.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"

using namespace Ostra;
using TObj::CPtr;

namespace {

class MatchCommandsTest : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        MainFrameFixture::SetUpTestSuite();
        StudioProjects::RegisterEngineModules();
    }
    // A copy of the sample project, so that matching changes nothing the other tests read.
    TObj::CUnicodeString CopySample()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        return TObj::CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string());
    }
    // The values the page's matched layout read, one per element box that has one.
    static int CountValues(MorvathStudio::IPage* page)
    {
        MorvathStudio::IPageLayout* matched = page->GetMatchedLayout();
        if (matched == nullptr) return 0;
        int values = 0;
        MorvathStudio::IBoxes* boxes = matched->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++)
            if (const auto* properties = boxes->GetAt(i)->GetExtraProperties())
                for (const MorvathStudio::CBoxProperty& property : *properties)
                    if (property.Name == u"Value" && !property.Value.IsEmpty()) {
                        values++;
                        break;
                    }
        return values;
    }

    StudioProjects::CScratchFolder folder;
};

TEST_F(MatchCommandsTest, MatchLayoutFindsTheFieldsOnEveryPageAndShowsThem)
{
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    frame->OpenProject(CopySample(), false, true);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->GetPageCount(), 0);
    CBatch* batch = frame->GetProject()->GetBatch();
    const int pages = batch->GetPageItemCount();
    ASSERT_GE(pages, 6);

    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
    OstraTest::ProcessEvents();

    // Every page holds a matched layout whose boxes carry the values read.
    for (int i = 0; i < pages; i++) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        MorvathStudio::IPageItem* item = batch->GetPageItem(i)->GetEnginePageItem();
        EXPECT_TRUE(item->HasPageData(4));
        EXPECT_TRUE(item->HasPageData(16));
        EXPECT_GE(CountValues(batch->GetPageObject(item)->GetEnginePage()), 4);
    }
    // The image view shows the matched layout, the hypothesis view the current page's result.
    EXPECT_EQ(view->GetViewMode(), 0);
    EXPECT_EQ(view->GetWindowText().ToUtf8().substr(view->GetWindowText().ToUtf8().rfind(" - ")), " - Matched layout");
    CHypothesisView* hypotheses = frame->GetHypothesisView();
    ASSERT_NE(hypotheses, nullptr);
    EXPECT_TRUE(hypotheses->HasMatchingResult());
    EXPECT_TRUE(hypotheses->IsWindowVisible());
    for (int i = 0; i < 20 && view->DoIdleStep(); i++) {}
    view->Invalidate();
    view->UpdateWindow();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("matched").empty());
    CPagePresentation* current = view->GetCurrentPage();
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(current->AreLayersBuilt());
    ASSERT_NE(current->GetLayer(CPageLayers::LS_Elements), nullptr);
    EXPECT_GE(current->GetLayer(CPageLayers::LS_Elements)->GetCount(), 4);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // Matching again replaces the results and keeps the view in the matched layout.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_PAGE, 0));
    OstraTest::ProcessEvents();
    EXPECT_EQ(view->GetViewMode(), 0);
    EXPECT_TRUE(hypotheses->HasMatchingResult());

    // A changed layout makes the shown result stale: it goes, with the pages opened for it.
    frame->GetProject()->GetEngineProject()->GetTemplate()->SetComment(u"Changed after matching");
    OstraTest::ProcessEvents();
    EXPECT_FALSE(hypotheses->HasMatchingResult());
    EXPECT_FALSE(batch->HasOpenedPages());
    frame->CloseProject(false);
}

} // namespace
