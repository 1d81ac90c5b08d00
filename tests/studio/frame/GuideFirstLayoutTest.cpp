// The user guide's first chapter followed as a new user follows it, with the real mouse: a new
// layout project made through its dialog, the sample scans added, the invoice number drawn with
// the create-element tool, the pages matched, and every page read. The chapter's pictures are
// the screenshots taken on the way ("guide-...").
#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"
#include "NewProjectThroughDialog.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include <filesystem>

#include "CommandIds.h"
#include "Dialogs/Editors/CSelectElementTypeDlg.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CProject.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"

using namespace Ostra;

namespace {

std::string str(int value) { return std::to_string(value); }

class GuideFirstLayoutTest : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        MainFrameFixture::SetUpTestSuite();
        StudioProjects::RegisterEngineModules();
    }
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        frame->MoveWindow(CRect(0, 0, 1500, 960));
    }
    void TearDown() override
    {
        if (frame && frame->GetProject()) frame->CloseProject(false);
        MainFrameFixture::TearDown();
    }
    void Settle()
    {
        for (int i = 0; i < 10; i++) {
            OstraTest::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (CImageView* view = frame->GetImageView()) {
            for (int i = 0; i < 30 && view->DoIdleStep(); i++) {}
            view->UpdateWindow();
        }
        OstraTest::ProcessEvents();
    }
    // The value the matched layout of page `index` read for `element`; empty without.
    TObj::CUnicodeString MatchedValue(int index, const MorvathStudio::ITemplateObject* element)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        MorvathStudio::IPage* page = batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
        MorvathStudio::IPageLayout* matched = page ? page->GetMatchedLayout() : nullptr;
        MorvathStudio::IBoxes* boxes = matched ? matched->GetElementBoxes() : nullptr;
        for (int i = 0; boxes && i < boxes->GetSize(); i++) {
            MorvathStudio::IBox* box = boxes->GetAt(i);
            if (box->GetTemplateObject() != element || box->GetExtraProperties() == nullptr) continue;
            for (const MorvathStudio::CBoxProperty& property : *box->GetExtraProperties())
                if (property.Name == u"Value") return property.Value;
        }
        return {};
    }

    StudioProjects::CScratchFolder folder;
};

} // namespace

TEST_F(GuideFirstLayoutTest, AFreshProjectToMatchedValuesWithTheMouse)
{
    settings.LayoutScaleType = LST_Width;
    // File > New Project: a layout project named "Invoices".
    CreateProjectThroughDialog(frame, TObj::CUnicodeString(folder.Path().string()), u"Invoices", 0, "guide-new-project");
    Settle();
    ASSERT_NE(frame->GetProject(), nullptr);
    ASSERT_FALSE(frame->GetProject()->IsClassifier());

    // File > Add Images: the six scans of the sample.
    const std::filesystem::path scans = std::filesystem::path(SAMPLE_PROJECT).parent_path() / "Scans";
    TObj::CArray<TObj::CUnicodeString> files;
    for (int i = 1; i <= 6; i++) files.Add(TObj::CUnicodeString((scans / ("invoice-" + str(i) + ".tif")).string()));
    CBatch* batch = frame->GetProject()->GetBatch();
    batch->AddImageFiles(files, false, 1, nullptr);
    Settle();
    ASSERT_EQ(batch->GetPageItemCount(), 6);
    CBatchView* list = frame->GetBatchView();
    ASSERT_NE(list, nullptr);
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCurrentPage(), nullptr);
    while (view->GetCurrentPage()->GetPageNumber() > 1) {
        list->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIOUS_PAGE, 0));
        Settle();
    }
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-pages-added").empty());

    // The create-element tool: a rectangle dragged around the invoice number on the first page.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_CREATE_ELEMENT, 0));
    Settle();
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_CREATE_ELEMENT));
    MorvathStudio::ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
    const int before = layout->GetAlternative(0)->GetChildren()->GetCount();
    const CRect image = view->GetCurrentPage()->GetImageRect();
    auto part = [&](double left, double top, double right, double bottom) {
        return CRect(int(image.Width() * left), int(image.Height() * top), int(image.Width() * right), int(image.Height() * bottom));
    };
    const CRect number = part(0.755, 0.165, 0.87, 0.188);
    std::vector<CElementTypeRow> offered;
    OstraTest::WhenDialogUp<CSelectElementTypeDlg>([&](CSelectElementTypeDlg* chooser) {
        offered = chooser->GetRows();
        EXPECT_FALSE(OstraTest::SaveScreenshot("guide-element-type").empty());
        OstraTest::ClickButton(chooser, IDOK);
    });
    ASSERT_TRUE(runXdotool(DragPressAndMove(ImagePointOnScreen(view, number.TopLeft()), ImagePointOnScreen(view, number.BottomRight()))));
    ASSERT_TRUE(runXdotool(DragRelease));
    Settle();
    ASSERT_FALSE(offered.empty());
    ASSERT_EQ(layout->GetAlternative(0)->GetChildren()->GetCount(), before + 1);
    MorvathStudio::ITemplateObject* element = layout->GetAlternative(0)->GetChildren()->GetItem(before);
    // Its sheet opens on its name, which is typed over, and OK closes it.
    CWindow* name = CWindow::GetFocus();
    ASSERT_NE(name, nullptr);
    CWindow* sheet = name->GetTopLevelParent();
    ASSERT_NE(sheet, frame);
    name->SetWindowText(u"InvoiceNumber");
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-element-made").empty());
    OstraTest::ClickButton(sheet, IDOK);
    Settle();
    EXPECT_EQ(element->GetName(), TObj::CUnicodeString(u"InvoiceNumber"));
    EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_SELECT, 0));
    Settle();

    // Pages > Match over every page of the batch list (Ctrl+A, F5).
    list->SetFocus();
    list->SelectAll(true);
    list->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROCESS_PAGES, 0));
    Settle();
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(MatchedValue(0, element), TObj::CUnicodeString(u"INV-20260"));
    // The pages printed as the first give their numbers; the chapter on relations takes the
    // others, which print the number elsewhere.
    int read = 0;
    for (int i = 0; i < batch->GetPageItemCount(); i++) {
        const TObj::CUnicodeString value = MatchedValue(i, element);
        if (value.IsEmpty()) continue;
        EXPECT_EQ(value.Find(u"INV-"), 0) << value.ToUtf8();
        read++;
    }
    EXPECT_GE(read, 4);
    // Every box shown, and a click on the number's box shows what was read there.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_MODE_ALL_BOXES, 0));
    Settle();
    const CPoint at = ImagePointOnScreen(view, number.CenterPoint());
    ASSERT_TRUE(runXdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-matched").empty());
}
