// The user guide's chapter on values as real invoices print them, followed with the real mouse
// on the page the sample ships for it, printed in real fonts: a rectangle around "7. Mai 2014" is offered as a Date first
// and the new date reads German month names; the number of "Facture n°562044387" is read alone
// by a character string whose expression need not match whole words. The chapter's pictures are
// the screenshots taken on the way ("guide-values-...").
#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include "CommandIds.h"
#include "Dialogs/Editors/CSelectElementTypeDlg.h"
#include "Dialogs/Elements/CDateGeneralPP.h"
#include "Dialogs/Elements/CLetterChainGeneralPP.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "Project/CProject.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "ostra/CComboBox.h"
#include "ostra/CPropertySheet.h"
#include "GuidePages.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/FileSystem.h"
#include "engine/training/TrainingTestSupport.h"

using namespace Ostra;
using MorvathStudio::ITemplateObject;

namespace {

class GuidePrintedValuesTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        // The page the sample ships for the chapter, added as the user adds it; the page printed
        // again gives its truth.
        page = PageGen::PrintedValuesPage();
        path = StudioProjects::MakeProjectOfScans(folder, "Values.zqm", SAMPLE_VALUES, std::vector<const char*>{PageGen::PrintedValuesPageFile});
        settings.LayoutScaleType = LST_Width;
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_NE(view->GetCurrentPage(), nullptr);
    }

    // Draws a rectangle around `dots` (grown as a hand draws) with Tools > Create Element; the
    // chooser's first row is taken with OK. Gives the element made and the sheet it opened in,
    // named `name`; `firstOffered` the type the chooser offered first.
    std::pair<ITemplateObject*, CPropertySheet*> Draw(TObj::CRect dots, const char16_t* name, int& firstOffered, const char* shot)
    {
        const TObj::CRect r = TrainingTest::Grown(dots, 12);
        ScrollTo(r);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_CREATE_ELEMENT, 0));
        Settle();
        MorvathStudio::ITemplateObjects* children = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
        const int before = children->GetCount();
        firstOffered = -1;
        OstraTest::WhenDialogUp<CSelectElementTypeDlg>([&](CSelectElementTypeDlg* chooser) {
            if (!chooser->GetRows().empty()) firstOffered = chooser->GetRows().front().Type;
            EXPECT_FALSE(OstraTest::SaveScreenshot(std::string(shot) + "-type").empty());
            OstraTest::ClickButton(chooser, IDOK);
        });
        EXPECT_TRUE(runXdotool(DragPressAndMove(ImagePointOnScreen(view, r.TopLeft()), ImagePointOnScreen(view, r.BottomRight()))));
        EXPECT_TRUE(runXdotool(DragRelease));
        Settle();
        if (children->GetCount() != before + 1) return {};
        // The sheet opens on the name, which is typed over.
        CWindow* edit = CWindow::GetFocus();
        auto* sheet = edit ? dynamic_cast<CPropertySheet*>(edit->GetTopLevelParent()) : nullptr;
        if (!sheet) return {};
        edit->SetWindowText(name);
        Settle();
        return {children->GetItem(before), sheet};
    }
    // The page scrolled so that `image` (a rectangle of its image) stands in the upper part of the view.
    void ScrollTo(const TObj::CRect& image)
    {
        const CPageCoordinates& c = view->GetCurrentPage()->Coordinates();
        view->ScrollToPosition(CPoint(0, std::max(0, c.LayoutToView(c.ImageToLayout(image.TopLeft())).y - 200)));
        Settle();
    }
    // The pointer taken off the sheet, so that no tooltip covers its picture.
    void Shot(const char* name)
    {
        EXPECT_TRUE(runXdotool({"mousemove", "1590", "990", "sleep", "0.2"}));
        Settle();
        EXPECT_FALSE(OstraTest::SaveScreenshot(name).empty());
    }
    void Close(CPropertySheet* sheet)
    {
        OstraTest::ClickButton(sheet, IDOK);
        Settle();
        EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_SELECT, 0));
        Settle();
    }
    // The value and box the matched layout of the page gives `element`.
    std::pair<TObj::CUnicodeString, TObj::CRect> Matched(const ITemplateObject* element)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        MorvathStudio::IPageLayout* matched = batch->GetPageItem(0)->GetEnginePageItem()->GetPage()->GetMatchedLayout();
        for (int i = 0; matched && i < matched->GetElementBoxes()->GetSize(); i++) {
            MorvathStudio::IBox* box = matched->GetElementBoxes()->GetAt(i);
            if (box->GetTemplateObject() != element || !box->GetExtraProperties()) continue;
            for (const MorvathStudio::CBoxProperty& property : *box->GetExtraProperties())
                if (property.Name == u"Value") return {property.Value, box->GetRegion()->GetBoundingRect()};
        }
        return {};
    }
    TObj::CRect Field(const std::string& field) { return TrainingTest::FieldBox(page, field); }

    StudioProjects::CScratchFolder folder;
    PageGen::CSamplePage page;
};

} // namespace

TEST_F(GuidePrintedValuesTest, AGermanDateAndANumberGluedToItsLabelReadWithTheMouse)
{
    // "7. Mai 2014": a Date first, reading German month names.
    int first = -1;
    auto [date, dateSheet] = Draw(Field(PageGen::PrintedValueField(0)), u"InvoiceDate", first, "guide-values-date");
    ASSERT_NE(dateSheet, nullptr);
    EXPECT_EQ(first, MorvathStudio::ET_Date);
    EXPECT_EQ(dynamic_cast<MorvathStudio::IElement*>(date)->GetElementType(), MorvathStudio::ET_Date);
    auto* datePage = ShowTab<CDateGeneralPP>(dateSheet);
    ASSERT_NE(datePage, nullptr);
    auto* language = dynamic_cast<CComboBox*>(datePage->GetDlgItem(1185));
    ASSERT_NE(language, nullptr);
    ASSERT_GE(language->GetCurSel(), 0);
    EXPECT_EQ(static_cast<int>(language->GetItemData(language->GetCurSel())), 0x0407);
    EXPECT_TRUE(datePage->GetDlgItem(1185)->IsWindowEnabled());
    Shot("guide-values-date-page");
    Close(dateSheet);

    // "Facture n°562044387": a character string of nine digits, not as whole words.
    const TObj::CRect glued = TrainingTest::WordsBox(page, {"n\u00b0562044387"});
    auto [number, numberSheet] = Draw(glued, u"InvoiceNumber", first, "guide-values-glued");
    ASSERT_NE(numberSheet, nullptr);
    EXPECT_EQ(first, MorvathStudio::ET_LetterChain);
    auto* chainPage = ShowTab<CLetterChainGeneralPP>(numberSheet);
    ASSERT_NE(chainPage, nullptr);
    OstraTest::ClickButton(chainPage, 1386);
    chainPage->SetDlgItemText(1138, u"N{9}");
    ASSERT_TRUE(chainPage->IsDlgButtonChecked(1469));
    OstraTest::ClickButton(chainPage, 1469);
    Settle();
    EXPECT_FALSE(chainPage->IsDlgButtonChecked(1469));
    Shot("guide-values-glued-page");
    Close(numberSheet);
    EXPECT_FALSE(dynamic_cast<MorvathStudio::ILetterChainElement*>(number)->GetWholeWords());

    // The page's row clicked in the batch list, and Pages > Match Pages.
    CBatchView* list = frame->GetBatchView();
    CRect row;
    ASSERT_TRUE(list->GetItemRect(0, &row, LVIR_BOUNDS));
    CPoint at = row.CenterPoint();
    list->ClientToScreen(&at);
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
    Settle();
    OstraTest::ChooseMenuCommand(frame, ID_PROCESS_PAGES);
    for (int turn = 0; turn < 600 && Matched(date).first.IsEmpty(); turn++) Settle();
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(Matched(date).first, TObj::CUnicodeString(u"2014-05-07"));
    const auto [value, box] = Matched(number);
    EXPECT_EQ(value, TObj::CUnicodeString(u"562044387"));
    // The box leaves the label's "n°" out.
    EXPECT_GT(box.left, glued.left + glued.Width() / 8);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_MODE_ALL_BOXES, 0));
    ScrollTo(glued);
    at = ImagePointOnScreen(view, box.CenterPoint());
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-values-matched").empty());
}
