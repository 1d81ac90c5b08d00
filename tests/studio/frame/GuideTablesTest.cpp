// The user guide's chapter on tables followed from a fresh project: invoices with a row of column
// headings and invoices without one; a table block with its columns, a table element bound to it
// with the headings, rows found by the amount column one line each and ended at the total, the
// block filled from the table; then the columns given their bounds and the header made optional
// for the invoices without headings. Every row and cell of every page is read as printed. The
// pages are those the sample ships for the chapter; its pictures are the screenshots taken on the
// way ("guide-tables-...").
#include "../StudioProjectSupport.h"
#include "DialogTestSupport.h"
#include "PageMouseSupport.h"
#include "RelationTestSupport.h"

#include <algorithm>
#include <cstdlib>

#include "CommandIds.h"
#include "Dialogs/Editors/CSelectBlockDialog.h"
#include "Dialogs/Elements/CBlockPP.h"
#include "Dialogs/Elements/CStaticTextGeneralPP.h"
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "Dialogs/Relations/Relations.h"
#include "Dialogs/Relations/SearchConstraintsProperties.h"
#include "Project/RelationPictures.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Dialogs/Tables/AddTableColumnDialog.h"
#include "Dialogs/Tables/ColumnPropertyDialog.h"
#include "Dialogs/Tables/SelectColumnsDialog.h"
#include "Dialogs/Tables/TableBlockProperties.h"
#include "Dialogs/Tables/TableProperties.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "ostra/CComboBox.h"
#include "ostra/CListCtrl.h"
#include "ostra/CPropertySheet.h"
#include "GuidePages.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

const char* const ItemFields[] = {"ItemDescription", "ItemQuantity", "ItemPrice", "ItemAmount"};
// Where the columns of the generated invoices lie, in dots: their edges left to right.
const int ColumnEdges[] = {150, 1250, 1550, 1950, 2330};

// The items printed on a page, one row each: its four cells, each the words of the field.
std::vector<std::string> PrintedRows(const PageGen::CSamplePage& page)
{
    // A row for each amount; each word goes to the row whose amount stands nearest its middle.
    std::vector<int> middles;
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Kind == PageGen::TItemKind::Word && item.Field == ItemFields[3]) middles.push_back(item.Box.CenterPoint().y);
    std::sort(middles.begin(), middles.end());
    std::vector<std::vector<std::string>> cells(middles.size(), std::vector<std::string>(4));
    for (const PageGen::CTruthItem& item : page.Truth)
        for (int c = 0; c < 4; c++)
            if (item.Kind == PageGen::TItemKind::Word && item.Field == ItemFields[c] && !middles.empty()) {
                size_t row = 0;
                for (size_t r = 1; r < middles.size(); r++)
                    if (std::abs(middles[r] - item.Box.CenterPoint().y) < std::abs(middles[row] - item.Box.CenterPoint().y)) row = r;
                cells[row][c] += (cells[row][c].empty() ? "" : " ") + item.Text;
            }
    std::vector<std::string> out;
    for (const auto& row : cells) out.push_back(row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3]);
    return out;
}

// Runs `action` on the dialog of type T once it is up, then presses OK; `done` tells it ran.
template <class T>
void ThenOK(const std::function<void(T&)>& action, bool* done)
{
    WhenDialogIsUp<T>([action, done](T& dialog) {
        action(dialog);
        *done = true;
        OstraTest::ClickButton(&dialog, IDOK);
    });
}

void SelectRow(CListCtrl* list, int row)
{
    for (int i = 0; i < list->GetItemCount(); i++) list->SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    OstraTest::ProcessEvents();
}

class GuideTablesTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        // The four invoices the sample ships for the chapter, two with a row of column headings
        // and two without, added as the user adds them; the pages printed again give their truth.
        pages = PageGen::MakeTableGuidePages();
        path = StudioProjects::MakeProjectOfScans(folder, "Tables.zqm", SAMPLE_TABLES, PageGen::TableGuidePageFiles);
    }
    CTemplateObjectPres* Root() { return frame->GetProject()->GetObjectTree()->GetRootPresentation(); }
    // The text the matched table read on page `index`: a line per row, its cells parted by tabs.
    std::string TableText(int index, const MorvathStudio::ITemplateObject* table)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        MorvathStudio::IPage* page = batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
        MorvathStudio::IPageLayout* matched = page ? page->GetMatchedLayout() : nullptr;
        MorvathStudio::IBoxes* boxes = matched ? matched->GetElementBoxes() : nullptr;
        for (int i = 0; boxes && i < boxes->GetSize(); i++)
            if (boxes->GetAt(i)->GetTemplateObject() == table && boxes->GetAt(i)->GetExtraProperties())
                for (const MorvathStudio::CBoxProperty& property : *boxes->GetAt(i)->GetExtraProperties())
                    if (property.Name == u"Text") return property.Value.ToUtf8();
        return {};
    }
    // Every row and cell of page `index` as printed.
    void ExpectRowsAsPrinted(int index, const MorvathStudio::ITemplateObject* table)
    {
        SCOPED_TRACE("page " + std::to_string(index + 1));
        std::string printed;
        for (const std::string& row : PrintedRows(pages[index])) printed += (printed.empty() ? "" : "\n") + row;
        EXPECT_EQ(TableText(index, table), printed);
    }
    // The column dialog of row `c` of the Columns tab, `action` run in it and OK pressed.
    void EditColumn(CTableColumnsPP* columns, int c, const std::function<void(CColumnPropertyDialog&)>& action)
    {
        SelectRow(dynamic_cast<CListCtrl*>(columns->GetDlgItem(1332)), c);
        bool edited = false;
        ThenOK<CColumnPropertyDialog>(action, &edited);
        OstraTest::ClickButton(columns, 1333);
        EXPECT_TRUE(edited) << "column " << c;
    }
    void Shot(const char* name)
    {
        Settle();
        EXPECT_FALSE(OstraTest::SaveScreenshot(std::string("guide-tables-") + name).empty());
    }

    // The project's folder, whose path the Properties pane shows as the page's batch folder in the
    // last picture: a reader's own, as the first chapter's.
    StudioProjects::CScratchFolder folder{StudioProjects::ReadersProjectsFolder(SAMPLE_TABLES)};
    std::vector<PageGen::CSamplePage> pages;
};

} // namespace

TEST_F(GuideTablesTest, ItemsOfInvoicesWithAndWithoutHeadingsReadRowByRow)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    ASSERT_EQ(frame->GetProject()->GetBatch()->GetPageItemCount(), 4);

    // Layout > Add Element > Static Text: the label "Customer ID:" above the table, which a table
    // without headings needs to start below; it comes before the table in the tree.
    CTemplateObjectPres* labelPres = Root()->GetChildPres(1)->CreateChildElement(MorvathStudio::ET_StaticText, u"CustomerIdLabel", nullptr);
    ASSERT_NE(labelPres, nullptr);
    CPropertySheet* sheet = frame->ShowPropertiesDialog(labelPres);
    ASSERT_NE(sheet, nullptr);
    auto* text = ShowSheetPage<CStaticTextGeneralPP>(sheet);
    ASSERT_NE(text, nullptr);
    text->SetDlgItemText(1052, u"Customer ID:");
    sheet->PressButton(IDOK);
    Settle();
    ASSERT_EQ(frame->GetOpenPropertySheetCount(), 0);
    // Blocks > Add Block > Table: the block names the table's columns on its Table tab.
    CTemplateObjectPres* blockPres = Root()->GetChildPres(0)->CreateBlock(MorvathStudio::BT_Table, false, nullptr);
    ASSERT_NE(blockPres, nullptr);
    MorvathStudio::ITemplateObject* block = blockPres->GetObject();
    sheet = frame->ShowPropertiesDialog(blockPres);
    ASSERT_NE(sheet, nullptr);
    auto* columnsOfBlock = ShowSheetPage<CTableBlockPP>(sheet);
    ASSERT_NE(columnsOfBlock, nullptr);
    for (const char16_t* name : {u"Description", u"Quantity", u"Price", u"Amount"}) {
        bool added = false;
        ThenOK<CAddTableColumnDialog>([&](CAddTableColumnDialog& dialog) { dialog.SetDlgItemText(1315, name); }, &added);
        OstraTest::ClickButton(columnsOfBlock, 1314);
        EXPECT_TRUE(added);
    }
    Shot("block-columns");
    sheet->PressButton(IDOK);
    Settle();
    ASSERT_EQ(block->GetChildren()->GetCount(), 4);

    // Layout > Add Element > Table: bound to the block on its Columns tab, each column found
    // under its heading.
    CTemplateObjectPres* itemsPres = Root()->GetChildPres(1)->CreateChildElement(MorvathStudio::ET_Table, u"Items", nullptr);
    ASSERT_NE(itemsPres, nullptr);
    MorvathStudio::ITemplateObject* items = itemsPres->GetObject();
    auto* table = dynamic_cast<MorvathStudio::ITableElement*>(items);
    sheet = frame->ShowPropertiesDialog(itemsPres);
    ASSERT_NE(sheet, nullptr);
    auto* columns = ShowSheetPage<CTableColumnsPP>(sheet);
    ASSERT_NE(columns, nullptr);
    bool chosen = false;
    ThenOK<CSelectBlockDialog>([](CSelectBlockDialog&) {}, &chosen);
    OstraTest::ClickButton(columns, 1319);
    ASSERT_TRUE(chosen);
    const char16_t* headings[] = {u"Description", u"Quantity", u"Unit Price", u"Amount"};
    for (int c = 0; c < 4; c++)
        EditColumn(columns, c, [&](CColumnPropertyDialog& dialog) {
            OstraTest::ClickButton(&dialog, 1294);
            dialog.SetDlgItemText(1297, headings[c]);
            if (c == 0) Shot("column-heading");
        });
    // Rows: one per line that has an amount; the table ends at the total.
    auto* rows = ShowSheetPage<CTableSearchRowsPP>(sheet);
    ASSERT_NE(rows, nullptr);
    OstraTest::ClickButton(rows, 1290);
    Settle();
    bool detecting = false;
    ThenOK<CSelectColumnsDialog>(
        [](CSelectColumnsDialog& dialog) {
            dynamic_cast<CListCtrl*>(dialog.GetDlgItem(1321))->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
            OstraTest::ClickButton(&dialog, 1322);
        },
        &detecting);
    OstraTest::ClickButton(rows, 1334);
    EXPECT_TRUE(detecting);
    OstraTest::ClickButton(rows, 1292);
    Settle();
    Shot("rows");
    auto* footer = ShowSheetPage<CTableFooterPP>(sheet);
    ASSERT_NE(footer, nullptr);
    OstraTest::ClickButton(footer, 1279);
    Settle();
    OstraTest::ClickButton(footer, 1283);
    Settle();
    footer->SetDlgItemText(1284, u"Total due");
    sheet->PressButton(IDOK);
    Settle();
    ASSERT_EQ(frame->GetOpenPropertySheetCount(), 0);
    EXPECT_TRUE(table->GetDetectRowsByColumns());
    EXPECT_TRUE(table->GetRowCorrespondsLineByColumns());
    EXPECT_TRUE(table->GetSearchFooter());

    // The block takes its region from the table: the table is its source element.
    sheet = frame->ShowPropertiesDialog(blockPres);
    ASSERT_NE(sheet, nullptr);
    auto* general = ShowSheetPage<CBlockPP>(sheet);
    ASSERT_NE(general, nullptr);
    OstraTest::ClickButton(general, 1152);
    Settle();
    general->SetDlgItemText(1149, u"Items");
    Shot("block-source");
    sheet->PressButton(IDOK);
    Settle();
    ASSERT_EQ(frame->GetOpenPropertySheetCount(), 0);
    EXPECT_TRUE(dynamic_cast<MorvathStudio::IBlock*>(block)->GetAlternativeSource(0)->IsSourceElementUsed());

    // Matched: the invoices with headings read row by row; those without are not found yet.
    MatchAllPages();
    for (int i = 0; i < 2; i++) ExpectRowsAsPrinted(i, items);
    for (int i = 2; i < 4; i++) EXPECT_EQ(TableText(i, items), "") << "page " << i + 1;
    view->GoToPage(1);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_MODE_ALL_BOXES, 0));
    view->SelectTemplateObject(items, true);
    view->DeactivateAllBoxes();
    Shot("matched");

    // Each column gets its bounds, the header becomes optional, and the table lies below the label.
    sheet = frame->ShowPropertiesDialog(itemsPres);
    ASSERT_NE(sheet, nullptr);
    auto* relations = ShowSheetPage<CRelationsPP>(sheet);
    ASSERT_NE(relations, nullptr);
    AddRelationByPicture(*relations, u"CustomerIdLabel", RT_Below, RPR_SameSide);
    Settle();
    ASSERT_EQ(relations->GetList().GetItemCount(), 1);
    Shot("relation");
    // The Search area tab: the table is looked for where its relation says, not only in its
    // absolute search area.
    auto* area = ShowSheetPage<CSearchConstraintsPP>(sheet);
    ASSERT_NE(area, nullptr);
    Settle();
    if (area->IsDlgButtonChecked(1210)) OstraTest::ClickButton(area, 1210);
    Settle();
    EXPECT_FALSE(area->IsDlgButtonChecked(1210));
    columns = ShowSheetPage<CTableColumnsPP>(sheet);
    ASSERT_NE(columns, nullptr);
    for (int c = 0; c < 4; c++)
        EditColumn(columns, c, [&](CColumnPropertyDialog& dialog) {
            OstraTest::ClickButton(&dialog, 1341);
            OstraTest::ProcessEvents();
            dialog.SetDlgItemText(1300, CUnicodeString::FromUtf8(std::to_string(ColumnEdges[c])));
            dialog.SetDlgItemText(1305, CUnicodeString::FromUtf8(std::to_string(ColumnEdges[c + 1])));
            if (c == 1) Shot("column-bounds");
        });
    auto* header = ShowSheetPage<CTableHeaderPP>(sheet);
    ASSERT_NE(header, nullptr);
    OstraTest::ClickButton(header, 1275);
    Settle();
    Shot("header-optional");
    sheet->PressButton(IDOK);
    Settle();
    ASSERT_EQ(frame->GetOpenPropertySheetCount(), 0);
    EXPECT_TRUE(table->GetIsHeaderOptional());
    EXPECT_TRUE((*table->GetColumnParameters())[0]->GetHasAbsoluteConstraints());
    EXPECT_EQ((*table->GetColumnParameters())[1]->GetLowerBound(), ColumnEdges[1]);
    EXPECT_TRUE(table->GetDetectRowsByColumns()) << "the rows as set before";
    EXPECT_TRUE(table->GetSearchFooter()) << "the footer as set before";
    EXPECT_EQ(dynamic_cast<MorvathStudio::IElement*>(items)->GetRelations()->GetCount(), 1);

    MatchAllPages();
    for (int i = 0; i < 4; i++) ExpectRowsAsPrinted(i, items);
    view->GoToPage(3);
    view->SelectTemplateObject(items, true);
    view->DeactivateAllBoxes();
    Shot("no-heading");
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}
