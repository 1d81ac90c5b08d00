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
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CProject.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"

using namespace Ostra;

namespace {

std::string str(int value) { return std::to_string(value); }

} // namespace

class GuideFirstLayoutTest : public PageMouseFixture {
protected:
    // The box the matched layout of page `index` has for `element`; null when it was not found.
    MorvathStudio::IBox* MatchedBox(int index, const MorvathStudio::ITemplateObject* element)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        MorvathStudio::IPage* page = batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
        MorvathStudio::IPageLayout* matched = page ? page->GetMatchedLayout() : nullptr;
        MorvathStudio::IBoxes* boxes = matched ? matched->GetElementBoxes() : nullptr;
        for (int i = 0; boxes && i < boxes->GetSize(); i++)
            if (boxes->GetAt(i)->GetTemplateObject() == element) return boxes->GetAt(i);
        return nullptr;
    }
    // The value the matched layout of page `index` read for `element`; empty without.
    TObj::CUnicodeString MatchedValue(int index, const MorvathStudio::ITemplateObject* element)
    {
        MorvathStudio::IBox* box = MatchedBox(index, element);
        if (box == nullptr || box->GetExtraProperties() == nullptr) return {};
        for (const MorvathStudio::CBoxProperty& property : *box->GetExtraProperties())
            if (property.Name == u"Value") return property.Value;
        return {};
    }

    // Draws a rectangle with the create-element tool, takes the first kind offered and names the
    // element in the sheet that opens; the element made, null when none was. `anywhere` (the
    // name of its screenshot): on its Search area tab, the element is let go of the place where
    // it was drawn.
    MorvathStudio::ITemplateObject* DrawElement(
        CImageView* view, const CRect& rect, const char16_t* name, const char* shot, const char* anywhere = nullptr)
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_CREATE_ELEMENT, 0));
        Settle();
        EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_CREATE_ELEMENT));
        MorvathStudio::ITemplateObjects* children = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
        const int before = children->GetCount();
        bool chosen = false;
        OstraTest::WhenDialogUp<CSelectElementTypeDlg>([&](CSelectElementTypeDlg* chooser) {
            chosen = !chooser->GetRows().empty();
            if (shot) {
                EXPECT_FALSE(OstraTest::SaveScreenshot(std::string(shot) + "-type").empty());
            }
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
        if (shot) {
            EXPECT_FALSE(OstraTest::SaveScreenshot(std::string(shot) + "-made").empty());
        }
        if (anywhere) {
            auto* tabs = dynamic_cast<CPropertySheet*>(sheet);
            auto* area = tabs ? ShowTab<CSearchConstraintsPP>(tabs) : nullptr;
            if (area == nullptr || !area->IsDlgButtonChecked(IDC_USE_ABSOLUTE_AREAS)) return nullptr;
            OstraTest::ClickButton(area, IDC_USE_ABSOLUTE_AREAS);
            Settle();
            EXPECT_FALSE(area->IsDlgButtonChecked(IDC_USE_ABSOLUTE_AREAS));
            EXPECT_FALSE(OstraTest::SaveScreenshot(anywhere).empty());
        }
        OstraTest::ClickButton(sheet, IDOK);
        Settle();
        EXPECT_EQ(element->GetName(), TObj::CUnicodeString(name));
        EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_SELECT, 0));
        Settle();
        return element;
    }

    // The new project's folder, which the New Project dialog's picture shows: beside the samples
    // in the build folder, as a reader's own folder would be, not in a temporary one.
    StudioProjects::CScratchFolder folder{StudioProjects::ReadersProjectsFolder(SAMPLE_PROJECT)};
};

TEST_F(GuideFirstLayoutTest, AFreshProjectToMatchedValuesWithTheMouse)
{
    ShowAsTheStudioOpens();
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

    // Relations: the label drawn too, let go of its place so that it is found wherever it is
    // printed, and the number found to the right of it on every page.
    const CRect label = part(0.595, 0.165, 0.705, 0.188);
    MorvathStudio::ITemplateObject* caption = DrawElement(view, label, u"InvoiceNoLabel", nullptr, "guide-label-anywhere");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(dynamic_cast<MorvathStudio::IElement*>(caption)->GetElementType(), MorvathStudio::ET_StaticText);
    // The elements are looked for in the order of the tree: the label is dragged above the
    // number in the Layout pane, so that it is found before the number is looked for beside it.
    CObjectTreePres* tree = frame->GetProject()->GetObjectTree();
    CObjectsTreeView* objects = frame->GetObjectsTreeView();
    ASSERT_NE(objects, nullptr);
    CRect from, onto;
    ASSERT_TRUE(objects->GetItemRect(objects->FindNode(tree->FindPresentation(caption)), &from, true));
    ASSERT_TRUE(objects->GetItemRect(objects->FindNode(tree->FindPresentation(element)), &onto, true));
    CPoint grip(from.left + 6, from.CenterPoint().y), drop(onto.left + 6, onto.top + onto.Height() / 6);
    objects->ClientToScreen(&grip);
    objects->ClientToScreen(&drop);
    ASSERT_TRUE(runXdotool(DragPressAndMove(grip, drop)));
    ASSERT_TRUE(runXdotool(DragRelease));
    Settle();
    MorvathStudio::ITemplateObjects* order = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
    ASSERT_EQ(order->GetItem(0), caption);
    ASSERT_EQ(order->GetItem(1), element);
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-label-first").empty());
    // The number selected in the Layout pane with a click, its sheet opened with Alt+Enter.
    ASSERT_TRUE(objects->GetItemRect(objects->FindNode(tree->FindPresentation(element)), &onto, true));
    CPoint click(onto.left + 6, onto.CenterPoint().y);
    objects->ClientToScreen(&click);
    ASSERT_TRUE(runXdotool({"mousemove", str(click.x), str(click.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
    Settle();
    ASSERT_EQ(objects->GetSelectedPresentation(), tree->FindPresentation(element));
    ASSERT_TRUE(runXdotool({"key", "alt+Return", "sleep", "0.3"}));
    Settle();
    CWindow* focus = CWindow::GetFocus();
    auto* sheet = dynamic_cast<CPropertySheet*>(focus ? focus->GetTopLevelParent() : nullptr);
    ASSERT_NE(sheet, nullptr) << "Alt+Enter opened no sheet";
    ASSERT_TRUE(sheet->GetWindowText().Find(u"InvoiceNumber") >= 0) << sheet->GetWindowText().ToUtf8();
    // The Search area tab: the number is no longer looked for only where it was drawn.
    CSearchConstraintsPP* area = ShowTab<CSearchConstraintsPP>(sheet);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->IsDlgButtonChecked(IDC_USE_ABSOLUTE_AREAS));
    OstraTest::ClickButton(area, IDC_USE_ABSOLUTE_AREAS);
    Settle();
    EXPECT_FALSE(area->IsDlgButtonChecked(IDC_USE_ABSOLUTE_AREAS));
    EXPECT_FALSE(OstraTest::SaveScreenshot("guide-search-area").empty());
    CRelationsPP* relations = ShowTab<CRelationsPP>(sheet);
    ASSERT_NE(relations, nullptr);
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

    // On every page, pages 2 and 5 among them, the label is found first and the number looked
    // for right of it: the number's search area starts at the label's right edge.
    MatchAllPages();
    for (int i = 0; i < batch->GetPageItemCount(); i++) {
        SCOPED_TRACE("page " + str(i + 1));
        MorvathStudio::IBox* found = MatchedBox(i, caption);
        ASSERT_NE(found, nullptr) << "the label is not found";
        const CRect labelBox = found->GetRegion()->GetBoundingRect();
        MorvathStudio::IBox* value = MatchedBox(i, element);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(MatchedValue(i, element).Find(u"INV-"), 0) << MatchedValue(i, element).ToUtf8();
        auto* searched = dynamic_cast<MorvathStudio::IBoxWithSearchArea*>(value);
        ASSERT_TRUE(searched != nullptr && searched->GetSearchArea() != nullptr);
        const CRect where = searched->GetSearchArea()->GetBoundingRect();
        EXPECT_GE(where.left, labelBox.right - 2) << "the number was not looked for right of the label";
        EXPECT_GE(value->GetRegion()->GetBoundingRect().left, labelBox.right - 2);
    }
}
