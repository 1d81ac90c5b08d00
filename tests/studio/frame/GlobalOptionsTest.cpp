// The global options sheet: its pages by project kind and what applying them changes in the
// shell settings.
#include <functional>

#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "Dialogs/Program/GlobalOptionPages.h"
#include "DialogTestSupport.h"
#include "ProjectFrameFixture.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "Views/CImageView.h"
#include "ostra/CDataExchange.h"
#include "ostra/CPropertySheet.h"
#include "ostra/Controls.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace Ostra;

namespace {

// Tests the options sheet by working it from inside its own modal loop. Each test puts known
// values into the shared `settings`, and RunOptions then opens the sheet through the menu command
// and hands it to a callback. The callback fetches pages by index with Page, clicks controls by
// their numeric ids and closes the sheet with OK or Cancel. What reached `settings` is compared
// once the sheet is gone, and in some tests also while it is still open.
class GlobalOptionsTest : public ProjectFrameFixture {
protected:
    void TearDown() override
    {
        // The prepared colour answers are kept outside the fixture, so they are reset here or one
        // test's answers could reach the next.
        OstraTest::ResetColorDialogs();
        ProjectFrameFixture::TearDown();
    }

    // Runs the options command; `drive` gets the modal sheet once it is up and must end it.
    void RunOptions(const std::function<void(CPropertySheet&)>& drive)
    {
        // An ASSERT inside the callback leaves only the callback, not RunOptions. The flag stays
        // false if no sheet was found or the callback did not run, and the check at the end
        // reports that.
        bool driven = false;
        // Queued before the command is chosen, because the command does not return until the modal
        // sheet has ended. Queued afterwards, nothing would be there to work the sheet or close
        // it.
        OstraTest::RunSoon([&] {
            CPropertySheet* sheet = FocusedDialog<CPropertySheet>();
            ASSERT_NE(sheet, nullptr);
            driven = true;
            drive(*sheet);
        });
        OstraTest::ChooseMenuCommand(frame, ID_OPTIONS);
        EXPECT_TRUE(driven);
    }
    template <class T>
    static T* Page(CPropertySheet& sheet, int index)
    {
        // The page is made the active one before it is handed out, so that clicks go to the page
        // on display. The cast gives null when the index holds a page of another type, which is
        // why callers check the result.
        sheet.SetActivePage(index);
        OstraTest::ProcessEvents();
        return dynamic_cast<T*>(sheet.GetPage(index));
    }
    // As a member it is destroyed only after TearDown has run, so the project files still exist
    // while the base class tears down.
    StudioProjects::CScratchFolder folder;
};

TEST_F(GlobalOptionsTest, TheTrainingPageIsLeftOutOnlyForClassifierProjects)
{
    // Shared by the three runs and overwritten in each.
    int pages = 0;
    const auto count = [&](CPropertySheet& sheet) {
        pages = sheet.GetPageCount();
        sheet.PressButton(IDCANCEL);
    };
    RunOptions(count);
    EXPECT_EQ(pages, 4);

    frame->OpenProject(StudioProjects::MakeProject(folder, "Sorter.wvk", 1, MorvathStudio::PT_Classifier), false, false);
    ASSERT_NE(frame->GetProject(), nullptr);
    RunOptions(count);
    EXPECT_EQ(pages, 3);
    frame->CloseProject(false);

    frame->OpenProject(StudioProjects::MakeProject(folder, "Invoices.zqm", 1), false, true);
    RunOptions(count);
    EXPECT_EQ(pages, 4);
}

TEST_F(GlobalOptionsTest, ColoursArePickedResetAndStoredOnlyOnApply)
{
    // Both start values differ from the picked colour and from the default expected below, so an
    // early or missing write shows.
    settings.ElementsColor = 0x123456;
    settings.ColorComment = 0x654321;
    RunOptions([&](CPropertySheet& sheet) {
        auto* page = Page<CColorOptions>(sheet, 0);
        ASSERT_NE(page, nullptr);
        // The first entry of each list is selected: a picked colour goes to it, not yet to the settings.
        OstraTest::AnswerColorDialogs(0x00FF00);
        OstraTest::ClickButton(page, 1701);
        EXPECT_EQ(page->GetEntries(CColorOptions::ImageColors)[0].current, 0x00FF00u);
        EXPECT_EQ(settings.ElementsColor, 0x123456u);
        // A cancelled pick changes nothing.
        OstraTest::AnswerColorDialogs(0x0000FF, true);
        OstraTest::ClickButton(page, 1701);
        EXPECT_EQ(page->GetEntries(CColorOptions::ImageColors)[0].current, 0x00FF00u);
        // The code list's defaults all come back; its first entry is the keywords colour.
        OstraTest::ClickButton(page, 1707);
        // Entry 6, not the selected first entry, is checked: this shows that the reset covers more
        // than the selection. It is the entry that OK stores in ColorComment.
        EXPECT_EQ(page->GetEntries(CColorOptions::CodeColors)[6].current, 0x007000u);
        OstraTest::SaveScreenshot("global-options-colours");
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(settings.ElementsColor, 0x00FF00u);
    EXPECT_EQ(settings.ColorComment, 0x007000u);

    // Cancel leaves the settings as they are.
    RunOptions([&](CPropertySheet& sheet) {
        auto* page = Page<CColorOptions>(sheet, 0);
        OstraTest::ClickButton(page, 1702);
        sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(settings.ElementsColor, 0x00FF00u);
}

TEST_F(GlobalOptionsTest, EachApplyOfTheBlackAndWhiteChoiceRedrawsThePagesInIt)
{
    // A grey page, so that its black-and-white image is another image than its source.
    const CUnicodeString path = folder.File("Grey.zqm");
    {
        // The project is built, saved and closed within this block, so the frame later opens the
        // finished file from disk.
        auto project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        project->Create(path, MorvathStudio::PT_Layout);
        auto services = CreateEngineObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
        Image::CBitmap bits(60, 40, 8);
        // Each row is a ramp from 0 to 59 * 4 = 236, which still fits a byte. Rows are stepped by
        // the stride, since it may be larger than the width.
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 60; x++) bits.Bits()[y * bits.Stride() + x] = static_cast<uint8_t>(x * 4);
        const CUnicodeString image = folder.File("Grey.png");
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(services->CreateImage(bits, 300, 300));
        MorvathStudio::CPageItems added;
        TObj::CArray<CUnicodeString> files;
        files.Add(image);
        project->GetBatch()->AddFiles(files, added, nullptr, nullptr);
        project->Save();
        project->Close(0);
    }
    settings.ShouldShowImageInBW = true;
    frame->OpenProject(path, false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    CImageView* view = frame->GetImageView();
    ASSERT_TRUE(view != nullptr && view->GetPageCount() == 1);
    Image::IImageHolder* images = view->GetCurrentPage()->GetPage()->GetImageHolder();
    // If both were the same image, the pointer comparisons below could not tell the two modes
    // apart.
    ASSERT_NE(images->GetSourceImage(), images->GetBlackWhiteImage());
    // The image the page was drawn from last.
    const auto drawn = [&] {
        // UpdateWindow paints at once, but only if something is invalid, so Invalidate has to come
        // first. The renderer then holds the image of this very paint.
        view->Invalidate();
        view->UpdateWindow();
        return view->GetCurrentPage()->Renderer().GetImage();
    };
    EXPECT_EQ(drawn(), images->GetBlackWhiteImage());

    std::vector<Image::IImage*> afterApply;
    RunOptions([&](CPropertySheet& sheet) {
        auto* page = Page<CColorOptions>(sheet, 0);
        ASSERT_NE(page, nullptr);
        // Colour, black and white, colour again: every Apply shows the choice it applied.
        for (int i = 0; i < 3; i++) {
            // The setting starts as true, so three clicks make it false, true, false: source
            // image, black and white, source image.
            OstraTest::ClickButton(page, 1708);
            sheet.PressButton(ID_APPLY_NOW);
            OstraTest::ProcessEvents();
            afterApply.push_back(drawn());
        }
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(afterApply, (std::vector<Image::IImage*>{images->GetSourceImage(), images->GetBlackWhiteImage(), images->GetSourceImage()}));
    EXPECT_FALSE(settings.ShouldShowImageInBW);
}

TEST_F(GlobalOptionsTest, OrientationBoxesKeepTheirBitsWhileDisabled)
{
    settings.CorrectOrientationParams = 7;
    settings.ShouldCorrectOrientation = true;
    RunOptions([&](CPropertySheet& sheet) {
        auto* page = Page<COrientationAndUnitsOptions>(sheet, 1);
        ASSERT_NE(page, nullptr);
        for (UINT id = 1712; id <= 1714; id++) EXPECT_EQ(page->IsDlgButtonChecked(id), BST_CHECKED);
        // Clearing the clockwise box clears its bit only; unchecking the correction disables the
        // three boxes without touching their bits.
        OstraTest::ClickButton(page, 1713);
        // This click comes last because it disables the box cleared just before. The stored value
        // is 7 without bit 0x1, which is 6.
        OstraTest::ClickButton(page, 1711);
        OstraTest::ProcessEvents();
        EXPECT_FALSE(page->GetDlgItem(1712)->IsWindowEnabled());
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(settings.CorrectOrientationParams, 7ul & ~0x1ul);
    EXPECT_FALSE(settings.ShouldCorrectOrientation);
}

TEST_F(GlobalOptionsTest, TheCodeLengthLimitRefusesZero)
{
    settings.MaxAdvancedRaltionsSymbols = 500;
    RunOptions([&](CPropertySheet& sheet) {
        auto* page = Page<COtherOptions>(sheet, 3);
        ASSERT_NE(page, nullptr);
        page->SetDlgItemText(1734, u"0");
        // Empties the list of earlier messages, so that exactly one afterwards means the refusal
        // itself.
        OstraTest::TakeMessages();
        sheet.PressButton(IDOK);
        const auto messages = OstraTest::TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        // Named by the field's label, which the page holds among other numbers.
        EXPECT_EQ(messages[0], CMessage("MSG_OSTRA_FIELD_FAILURE")
                                   .SubstParam(u"Longest code section (characters)", MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN.SubstParam(u"1")));
        // The refused OK left the sheet open, so the same page takes the corrected value and a
        // second OK ends it.
        page->SetDlgItemText(1734, u"20000");
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(settings.MaxAdvancedRaltionsSymbols, 20000);
}

TEST_F(GlobalOptionsTest, TrainingChoicesAreWrittenOnApply)
{
    // Both start values are the opposite of what is expected at the end, so neither check can pass
    // without a write.
    settings.TrainingNavigationMode = TNM_All;
    settings.ShouldPredictTemplate = false;
    RunOptions([&](CPropertySheet& sheet) {
        auto* page = Page<CTrainingProperties>(sheet, 2);
        ASSERT_NE(page, nullptr);
        OstraTest::ClickButton(page, 1720);
        OstraTest::ClickButton(page, 1725);
        sheet.PressButton(IDOK);
    });
    EXPECT_TRUE(settings.ShouldPredictTemplate);
    EXPECT_EQ(settings.TrainingNavigationMode, TNM_References);
}

} // namespace

namespace {

TEST_F(GlobalOptionsTest, SwitchingTabsChangesNothingAndLeavesApplyOff)
{
    std::vector<int> modifiedPages;
    RunOptions([&](CPropertySheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); i++) {
            auto* page = Page<CPropertyPage>(sheet, i);
            ASSERT_NE(page, nullptr);
            // Looks at the page's own flag as well as the Apply button, right after the page was
            // activated. Indexes are collected so that one run covers every page.
            if (page->IsModified() || page->IsButtonEnabled(ID_APPLY_NOW)) modifiedPages.push_back(i);
        }
        sheet.PressButton(IDCANCEL);
    });
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(modifiedPages.empty()) << "first page marked changed: " << modifiedPages.front();
}

} // namespace
