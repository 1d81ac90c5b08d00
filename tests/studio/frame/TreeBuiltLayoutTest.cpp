// A layout built as a user builds it, through the objects tree's commands and the element
// sheets only: a title, a date and an amount right of their labels, a table of three columns;
// matched on the generated invoice scans, saved, and opened again to the same tree.
#include <filesystem>

#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "Dialogs/Relations/Relations.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "ProjectFrameFixture.h"
#include "Project/CBatch.h"
#include "Project/CPage.h"
#include "Project/CPageItem.h"
#include "Project/CProject.h"
#include "Project/RelationPictures.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CPropertySheet.h"
#include "ostra/testing/WidgetTestSupport.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CUnicodeString;

namespace {

// Commands of the tree.
enum : UINT { ID_ADD_STATIC_TEXT = 40154, ID_ADD_DATE = 40162, ID_ADD_CURRENCY = 40257, ID_ADD_TABLE = 40189,
    ID_ADD_TABLE_BLOCK = 40153, ID_MATCH_ALTERNATIVE = 40556 };

class TreeBuiltLayoutTest : public ProjectFrameFixture {
protected:
    // The command as the tree receives it from its menus and keys.
    void Command(UINT id)
    {
        tree->SetFocus();
        ASSERT_TRUE(tree->GetCommands().GetState(static_cast<int>(id)).Enabled) << id;
        tree->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0));
        OstraTest::ProcessEvents();
    }
    // Adds with `id` beside or into the selection, names the new node as a label edit would
    // and closes the sheet the new node opened.
    CTemplateObjectPres* Add(UINT id, const char16_t* name)
    {
        Command(id);
        CTemplateObjectPres* made = tree->GetSelectedPresentation();
        EXPECT_TRUE(tree->RenameItem(made, name));
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
        return made;
    }
    void Select(CTemplateObjectPres* node)
    {
        tree->SetFocus();
        tree->SelectItem(node);
        OstraTest::ProcessEvents();
    }
    // The element's sheet on its relations page: three relations that keep `element` on the
    // line of `label`, right of it, each chosen by picture.
    void RelateBesideLabel(CTemplateObjectPres* element, const CUnicodeString& label)
    {
        CPropertySheet* sheet = frame->ShowPropertiesDialog(element);
        OstraTest::ProcessEvents();
        ASSERT_NE(sheet, nullptr);
        CRelationsPP* page = nullptr;
        for (int i = 0; i < sheet->GetPageCount() && page == nullptr; i++) page = dynamic_cast<CRelationsPP*>(sheet->GetPage(i));
        ASSERT_NE(page, nullptr);
        sheet->SetActivePage(page);
        OstraTest::ProcessEvents();
        struct CWanted {
            int Type;
            int Row;
            const char16_t* Offset;
        };
        for (const CWanted& wanted : {CWanted{RT_RightOf, RPR_SameSide, u"0"}, CWanted{RT_Below, RPR_OppositeSide, u"-30"},
                 CWanted{RT_Above, RPR_OppositeSide, u"-30"}}) {
            CRelationEditor* adding = page->OpenAddEditor();
            adding->SetDlgItemText(IDC_RELATION_REFERENCE, label);
            adding->SetDlgItemText(IDC_RELATION_OFFSET, wanted.Offset);
            OstraTest::RunSoon([wanted] {
                CChooseRelationByPictureDialog* chooser = CChooseRelationByPictureDialog::GetOpenChooser();
                ASSERT_NE(chooser, nullptr);
                chooser->SetActivePage(chooser->FindPage(wanted.Type));
                OstraTest::ProcessEvents();
                chooser->SetRelation(wanted.Type, wanted.Row);
                chooser->PressButton(IDOK);
            });
            adding->OnChooseByPicture();
            OstraTest::ClickButton(adding, IDOK);
            OstraTest::ProcessEvents();
        }
        sheet->PressButton(IDOK);
        OstraTest::ProcessEvents();
        EXPECT_EQ(element->GetElement()->GetRelations()->GetCount(), 3);
    }
    // The value the matched layout of page `index` read for the element of `name`; empty without.
    CUnicodeString MatchedValue(int index, const CUnicodeString& name)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        IPage* page = batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
        IPageLayout* matched = page ? page->GetMatchedLayout() : nullptr;
        if (matched == nullptr) return {};
        IBoxes* boxes = matched->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++) {
            IBox* box = boxes->GetAt(i);
            const ITemplateObject* object = box->GetTemplateObject();
            if (object == nullptr || object->GetName() != name || box->GetExtraProperties() == nullptr) continue;
            for (const CBoxProperty& property : *box->GetExtraProperties())
                if (property.Name == u"Value") return property.Value;
        }
        return {};
    }
    // The tree below `node` as indented lines of name and type.
    static std::string Shape(CTemplateObjectPres* node, int depth = 0)
    {
        std::string shape(static_cast<size_t>(depth) * 2, ' ');
        shape.append(node->GetText().ToUtf8()).append(" ").append(std::to_string(node->GetObjectType()));
        if (node->GetObjectType() == TOT_Element) shape.append("/").append(std::to_string(node->GetElementType()));
        shape.append("\n");
        for (int i = 0; i < node->GetChildCount(); i++) shape.append(Shape(node->GetChildPres(i), depth + 1));
        return shape;
    }
    void Settle()
    {
        OstraTest::ProcessEvents();
        CImageView* view = frame->GetImageView();
        for (int i = 0; view && i < 20 && view->DoIdleStep(); i++) {}
        if (view) view->Invalidate();
        OstraTest::ProcessEvents();
    }

    StudioProjects::CScratchFolder folder;
    CObjectsTreeView* tree = nullptr;
};

} // namespace

#ifdef SAMPLE_PROJECT
TEST_F(TreeBuiltLayoutTest, ALayoutBuiltThroughTheTreeFindsTheInvoiceFieldsAndComesBackAfterSaving)
{
    settings.UserUnitsType = UUT_Dot;
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    const CUnicodeString path = folder.File("Built/Built.zqm");
    frame->OpenProject(path, true, true);
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetProject(), nullptr);
    // The generated invoice scans the sample project was made from.
    TObj::CArray<CUnicodeString> scans;
    const std::filesystem::path scanFolder = std::filesystem::path(SAMPLE_PROJECT).parent_path() / "Scans";
    for (int i = 1; i <= 6; i++) scans.Add(CUnicodeString((scanFolder / ("invoice-" + std::to_string(i) + ".tif")).string()));
    frame->AddImageFilesToBatch(scans);
    Settle();
    tree = frame->GetObjectsTreeView();
    ASSERT_NE(tree, nullptr);
    tree->ActivateTab();
    CTemplateObjectPres* root = tree->GetTreePresentation()->GetRootPresentation();
    CTemplateObjectPres* layout = root->GetChildPres(1);
    ASSERT_NE(layout, nullptr);
    Select(layout);

    // The title, and the date and the amount beside their labels.
    CTemplateObjectPres* title = Add(ID_ADD_STATIC_TEXT, u"Title");
    dynamic_cast<IStaticTextElement*>(title->GetElement())->SetText(u"INVOICE");
    CTemplateObjectPres* dateLabel = Add(ID_ADD_STATIC_TEXT, u"DateLabel");
    dynamic_cast<IStaticTextElement*>(dateLabel->GetElement())->SetText(u"Date");
    CTemplateObjectPres* date = Add(ID_ADD_DATE, u"InvoiceDate");
    EXPECT_EQ(layout->IndexOfChild(date), 2) << "each new element follows the selected one";
    CTemplateObjectPres* totalLabel = Add(ID_ADD_STATIC_TEXT, u"TotalLabel");
    dynamic_cast<IStaticTextElement*>(totalLabel->GetElement())->SetText(u"Total due");
    CTemplateObjectPres* total = Add(ID_ADD_CURRENCY, u"Total");
    dynamic_cast<IDateElement*>(date->GetElement())->SetMonthFormat(MF_NoLeadingZero | MF_LeadingZero | MF_Word);
    RelateBesideLabel(date, u"DateLabel");
    RelateBesideLabel(total, u"TotalLabel");

    Select(date);
    // The date's context menu, its add-element popup open.
    CRect label;
    ASSERT_TRUE(tree->GetItemRect(tree->FindNode(date), &label, true));
    CPoint at(label.left + 10, label.bottom);
    tree->ClientToScreen(&at);
    OstraTest::WhenPopupMenuShown([] {
        // Disabled items are passed over: Properties, Rename, Add Element.
        OstraTest::TypeKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT});
        EXPECT_FALSE(OstraTest::SaveScreenshot("tree-context-menu").empty());
        OstraTest::TypeKeys({VK_ESCAPE, VK_ESCAPE});
    });
    tree->ShowContextMenu(tree->GetContextMenuId(date), at);
    OstraTest::ProcessEvents();

    // The table: a table block of three columns, filled by a table element found by its header.
    Select(root->GetChildPres(0));
    CTemplateObjectPres* block = Add(ID_ADD_TABLE_BLOCK, u"ItemsBlock");
    auto* tableBlock = dynamic_cast<ITableBlock*>(block->GetObject());
    ASSERT_NE(tableBlock, nullptr);
    for (int c = 0; c < 3; c++) tableBlock->CreateColumn(BT_Text, -1);
    Select(total);
    CTemplateObjectPres* items = Add(ID_ADD_TABLE, u"Items");
    auto* table = dynamic_cast<ITableElement*>(items->GetElement());
    ASSERT_NE(table, nullptr);
    table->SetTableBlock(dynamic_cast<IBlock*>(block->GetObject()));
    const char16_t* headers[] = {u"Description", u"Quantity", u"Amount"};
    for (int c = 0; c < 3; c++) (*table->GetColumnParameters())[c]->SetHeaderKeywords({CUnicodeString(headers[c])});
    table->SetSearchHeader(true);
    table->SetSearchFooter(true);
    table->SetFooterKeywords({CUnicodeString(u"Total due")});
    table->SetDetectRowsByColumns(true);
    table->SetRowDetectionColumns({(*table->GetColumnParameters())[2]});
    EXPECT_EQ(layout->GetChildCount(), 6);

    // Matched through the tree's match command.
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    const int pages = frame->GetProject()->GetBatch()->GetPageItemCount();
    ASSERT_EQ(pages, 6);
    // Each invoice alone: the page selected in the image view is the command's target.
    for (int i = 0; i < pages; i++) {
        view->SelectPage(i, 0);
        Select(layout);
        Command(ID_MATCH_ALTERNATIVE);
    }
    Settle();
    int dates = 0, totals = 0;
    for (int i = 0; i < pages; i++) {
        dates += MatchedValue(i, u"InvoiceDate").IsEmpty() ? 0 : 1;
        totals += MatchedValue(i, u"Total").IsEmpty() ? 0 : 1;
    }
    EXPECT_GE(dates, 5);
    EXPECT_GE(totals, 5);
    EXPECT_FALSE(MatchedValue(0, u"Total").IsEmpty());

    for (CTemplateObjectPres* node : {root, layout, root->GetChildPres(0)}) tree->ExpandItem(node);
    tree->EnsureVisible(tree->FindNode(root));
    Select(date);
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("tree-built-layout").empty());

    // Saved and opened again: the same tree.
    const std::string shape = Shape(root);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAVE_PROJECT, 0));
    OstraTest::ProcessEvents();
    frame->CloseProject(false);
    OstraTest::ProcessEvents();
    frame->OpenProject(path, false, true);
    OstraTest::ProcessEvents();
    tree = frame->GetObjectsTreeView();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Shape(tree->GetTreePresentation()->GetRootPresentation()), shape);
    CTemplateObjectPres* reopenedDate = tree->GetTreePresentation()->GetRootPresentation()->GetChildPres(1)->GetChildPres(2);
    ASSERT_NE(reopenedDate, nullptr);
    EXPECT_EQ(reopenedDate->GetText(), CUnicodeString(u"InvoiceDate"));
    EXPECT_EQ(reopenedDate->GetElement()->GetRelations()->GetCount(), 3);
}
#endif
