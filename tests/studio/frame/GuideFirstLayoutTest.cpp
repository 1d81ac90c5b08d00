// The user guide's first chapter followed as a new user follows it, with the real mouse: a new
// layout project made through its dialog, the sample scans added, the invoice number drawn with
// the create-element tool, the pages matched, and every page read. The chapter's pictures are
// the screenshots taken on the way ("guide-...").
#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"
#include "Dialogs/Files/CCreateNewProjectDialog.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include <filesystem>

#include "CommandIds.h"
#include "Dialogs/Editors/CSelectElementTypeDlg.h"
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "Dialogs/Relations/Relations.h"
#include "Dialogs/Relations/SearchConstraintsProperties.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/CObjectTreePres.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/RelationPictures.h"
#include "ostra/CPropertySheet.h"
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

class GuideFirstLayoutTest : public PageMouseFixture {
protected:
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

    // Draws a rectangle with the create-element tool, takes the first kind offered and names the
    // element in the sheet that opens; the element made, null when none was.
    MorvathStudio::ITemplateObject* DrawElement(CImageView* view, const CRect& rect, const char16_t* name, const char* shot)
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_CREATE_ELEMENT, 0));
        Settle();
        EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_CREATE_ELEMENT));
        MorvathStudio::ITemplateObjects* children = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
        const int before = children->GetCount();
        bool chosen = false;
        OstraTest::WhenDialogUp<CSelectElementTypeDlg>([&](CSelectElementTypeDlg* chooser) {
            chosen = !chooser->GetRows().empty();
            if (shot) EXPECT_FALSE(OstraTest::SaveScreenshot(std::string(shot) + "-type").empty());
            OstraTest::ClickButton(chooser, IDOK);
        });
        EXPECT_TRUE(runXdotool(DragPressAndMove(ImagePointOnScreen(view, rect.TopLeft()), ImagePointOnScreen(view, rect.BottomRight()))));
        EXPECT_TRUE(runXdotool(DragRelease));
        Settle();
        if (!chosen || children->GetCount() != before + 1) return nullptr;
        MorvathStudio::ITemplateObject* element = children->GetItem(before);
        // Its sheet opens on its name, which is typed over, and OK closes it.
        CWindow* edit = CWindow::GetFocus();
        CWindow* sheet = edit ? edit->GetTopLevelParent() : nullptr;
        if (sheet == nullptr || sheet == frame) return nullptr;
        edit->SetWindowText(name);
        Settle();
        if (shot) EXPECT_FALSE(OstraTest::SaveScreenshot(std::string(shot) + "-made").empty());
        OstraTest::ClickButton(sheet, IDOK);
        Settle();
        EXPECT_EQ(element->GetName(), TObj::CUnicodeString(name));
        EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_SELECT, 0));
        Settle();
        return element;
    }

    StudioProjects::CScratchFolder folder;
};

} // namespace

TEST_F(GuideFirstLayoutTest, AFreshProjectToMatchedValuesWithTheMouse)
{
    settings.LayoutScaleType = LST_Width;
    // File > New Project: a layout project named "Invoices". The dialog is waited for as long as
    // it takes a window manager to show it.
    OstraTest::WhenDialogUp<CCreateNewProjectDialog>([&](CCreateNewProjectDialog* dialog) {
        dialog->SetDlgItemText(IDC_NEW_PROJECT_FOLDER, TObj::CUnicodeString(folder.Path().string()));
        dialog->SetDlgItemText(IDC_NEW_PROJECT_NAME, u"Invoices");
        dialog->GetKindCombo().SetCurSel(0);
        EXPECT_FALSE(OstraTest::SaveScreenshot("guide-new-project").empty());
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ChooseMenuCommand(frame, ID_NEW_PROJECT);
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
    const CRect image = view->GetCurrentPage()->GetImageRect();
    auto part = [&](double left, double top, double right, double bottom) {
        return CRect(int(image.Width() * left), int(image.Height() * top), int(image.Width() * right), int(image.Height() * bottom));
    };
    const CRect number = part(0.755, 0.165, 0.87, 0.188);
    MorvathStudio::ITemplateObject* element = DrawElement(view, number, u"InvoiceNumber", "guide-element");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(dynamic_cast<MorvathStudio::IElement*>(element)->GetElementType(), MorvathStudio::ET_LetterChain);

    MatchAllPages();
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

    // Relations: the label drawn too, and the number found to the right of it on every page.
    const CRect label = part(0.595, 0.165, 0.705, 0.188);
    MorvathStudio::ITemplateObject* caption = DrawElement(view, label, u"InvoiceNoLabel", nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(dynamic_cast<MorvathStudio::IElement*>(caption)->GetElementType(), MorvathStudio::ET_StaticText);
    CPropertySheet* sheet = frame->ShowPropertiesDialog(frame->GetProject()->GetObjectTree()->FindPresentation(element));
    ASSERT_NE(sheet, nullptr);
    Settle();
    // The Search area tab: the number is no longer looked for only where it was drawn.
    CSearchConstraintsPP* area = nullptr;
    for (int i = 0; i < sheet->GetPageCount() && !area; i++)
        if ((area = dynamic_cast<CSearchConstraintsPP*>(sheet->GetPage(i)))) sheet->SetActivePage(area);
    ASSERT_NE(area, nullptr);
    Settle();
    ASSERT_TRUE(area->IsDlgButtonChecked(1210));
    OstraTest::ClickButton(area, 1210);
    Settle();
    EXPECT_FALSE(area->IsDlgButtonChecked(1210));
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-search-area").empty());
    CRelationsPP* relations = nullptr;
    for (int i = 0; i < sheet->GetPageCount() && !relations; i++)
        if ((relations = dynamic_cast<CRelationsPP*>(sheet->GetPage(i)))) sheet->SetActivePage(relations);
    ASSERT_NE(relations, nullptr);
    Settle();
    CRelationEditor* adding = relations->OpenAddEditor();
    adding->SetDlgItemText(IDC_RELATION_REFERENCE, u"InvoiceNoLabel");
    OstraTest::RunSoon([&] {
        CChooseRelationByPictureDialog* chooser = CChooseRelationByPictureDialog::GetOpenChooser();
        ASSERT_NE(chooser, nullptr);
        chooser->SetActivePage(chooser->FindPage(RT_RightOf));
        OstraTest::ProcessEvents();
        chooser->SetRelation(RT_RightOf, RPR_SameSide);
        EXPECT_FALSE(OstraTest::SaveScreenshot("guide-relation-picture").empty());
        chooser->PressButton(IDOK);
    });
    adding->OnChooseByPicture();
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-relation-editor").empty());
    OstraTest::ClickButton(adding, IDOK);
    Settle();
    ASSERT_EQ(relations->GetList().GetItemCount(), 1);
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-relations").empty());
    OstraTest::ClickButton(sheet, IDOK);
    Settle();
    ASSERT_EQ(frame->GetOpenPropertySheetCount(), 0);

    MatchAllPages();
    for (int i = 0; i < batch->GetPageItemCount(); i++) {
        const TObj::CUnicodeString value = MatchedValue(i, element);
        EXPECT_EQ(value.Find(u"INV-"), 0) << "page " << i + 1 << ": " << value.ToUtf8();
    }
}
