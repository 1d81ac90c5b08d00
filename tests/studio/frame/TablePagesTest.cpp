// The table pages in real windows over a project the test makes: a table block's columns built
// through its page, a table element bound to it and set up through its five pages, saved and
// read back; the footer reference that cannot block Apply, and the column switches that ask
// only when the user clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XdotoolSupport.h"
#include "Dialogs/Elements/CPropertiesDialog.h"
#include "Dialogs/Tables/AddTableColumnDialog.h"
#include "Dialogs/Editors/CSelectBlockDialog.h"
#include "Dialogs/Tables/ColumnPropertyDialog.h"
#include "Dialogs/Tables/SelectColumnsDialog.h"
#include "Dialogs/Tables/TableBlockProperties.h"
#include "Dialogs/Tables/TableProperties.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/EngineAccess.h"
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"
#include "ostra/CComboBox.h"
#include "ostra/CListCtrl.h"
#include "ostra/CPropertySheet.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// Runs `action` on the dialog of type T once it is up (found among the modal windows, not by
// the focus, which a window manager may withhold from a window no real input opened), then
// presses OK.
template <class T>
void InDialog(const std::function<void(T&)>& action, bool* done)
{
    OstraTest::WhenDialogUp<T>([action, done](T* dialog) {
        action(*dialog);
        *done = true;
        OstraTest::ClickButton(dialog, IDOK);
        // A dialog that refused OK is still running: it is cancelled.
        if (dialog->GetResult() != IDOK) OstraTest::ClickButton(dialog, IDCANCEL);
    });
}

void SelectRow(CListCtrl* list, int row)
{
    for (int i = 0; i < list->GetItemCount(); i++) list->SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The page enables its buttons at the next idle turn.
    OstraTest::ProcessEvents();
}

CListCtrl* ListOf(CWindow* window, UINT id) { return dynamic_cast<CListCtrl*>(window->GetDlgItem(id)); }

// The ids of the enabled controls of `window` (the labels given too, the other texts left out).
std::vector<UINT> EnabledControls(CWindow* window, std::initializer_list<UINT> labels = {})
{
    std::vector<UINT> enabled;
    for (int i = 0; i < window->GetChildCount(); i++) {
        CWindow* child = window->GetChildAt(i);
        // Group boxes and other unnamed controls have no id of their own.
        if (int(child->GetDlgCtrlId()) <= 0 || child->GetDlgCtrlId() == 0xffff) continue;
        const bool label = std::string(child->GetClassName()) == "Static";
        if (label && std::find(labels.begin(), labels.end(), child->GetDlgCtrlId()) == labels.end()) continue;
        if (child->IsWindowEnabled()) enabled.push_back(child->GetDlgCtrlId());
    }
    return enabled;
}

template <class T>
T* PageOf(CPropertySheet* sheet)
{
    for (int i = 0; i < sheet->GetPageCount(); i++)
        if (auto* page = dynamic_cast<T*>(sheet->GetPage(i))) {
            sheet->SetActivePage(i);
            OstraTest::ProcessEvents();
            for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << "while changing pages: " << message.ToUtf8();
            EXPECT_NE(page->GetSafeHwnd(), nullptr) << "the page did not come up";
            return page;
        }
    ADD_FAILURE() << "no such page";
    return nullptr;
}

std::string Names(const ITemplateObject* object)
{
    std::string names;
    const ITemplateObjects* items = object->GetChildren();
    for (int i = 0; i < items->GetCount(); i++) names += (i ? "," : "") + items->GetItem(i)->GetName().ToUtf8();
    return names;
}

// Answers the questions the pages ask, and counts them.
class CAnswer : public TObj::CMessageHandler {
public:
    explicit CAnswer(int answer) : Answer(answer), m_switch(this) {}
    int ShowMessage(const CUnicodeString&, unsigned flags) override
    {
        Asked++;
        Flags = flags;
        return Answer;
    }
    int Answer;
    int Asked = 0;
    unsigned Flags = 0;

private:
    TObj::CMessageHandlerSwitcher m_switch;
};

class TablePagesTest : public ProjectFrameFixture {
protected:
    StudioProjects::CScratchFolder folder;
    CUnicodeString path;

    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        path = StudioProjects::MakeProject(folder, "Tables.zqm", 1);
        frame->OpenProject(path, false, true);
        ASSERT_NE(GetCurrentProject(), nullptr);
    }
    CTemplateObjectPres* Root() { return GetCurrentProject()->GetObjectTree()->GetRootPresentation(); }
    CTemplateObjectPres* Blocks() { return Root()->GetChildPres(0); }
    CTemplateObjectPres* Layout() { return Root()->GetChildPres(1); }
    ITemplate* Template() { return GetCurrentProject()->GetEngineProject()->GetTemplate(); }

    void AddColumn(CTableBlockPP* page, const char16_t* name, int type)
    {
        bool done = false;
        InDialog<CAddTableColumnDialog>(
            [&](CAddTableColumnDialog& dialog) {
                dialog.SetDlgItemText(1315, name);
                auto* types = dynamic_cast<CComboBox*>(dialog.GetDlgItem(1619));
                ASSERT_NE(types, nullptr);
                for (int i = 0; i < types->GetCount(); i++)
                    if (int(types->GetItemData(i)) == type) types->SetCurSel(i);
            },
            &done);
        OstraTest::ClickButton(page, 1314);
        EXPECT_TRUE(done);
    }
    // A new table block, as the objects tree makes it: its region comes from its expression, so
    // its general page lets the sheet go to the other pages.
    CTemplateObjectPres* NewTableBlock() { return Blocks()->CreateBlock(BT_Table, false, nullptr); }
    // A table block "Lines" with the columns Item, Qty, Price, and a table element "Items".
    CTemplateObjectPres* blockPres = nullptr;
    CTemplateObjectPres* MakeBoundTable()
    {
        blockPres = NewTableBlock();
        ITemplateObject* block = blockPres->GetObject();
        block->SetName(u"Lines");
        for (const char16_t* name : {u"Item", u"Qty", u"Price"})
            EngineObjectAs<ITemplateObject>(EngineObjectAs<ITableBlock>(block)->CreateColumn(BT_Text, 1000))->SetName(name);
        CTemplateObjectPres* table = Layout()->CreateChildElement(ET_Table, u"Items", nullptr);
        EngineObjectAs<ITableElement>(table->GetObject())->SetTableBlock(EngineObjectAs<IBlock>(block));
        return table;
    }
};

TEST_F(TablePagesTest, ATableBuiltThroughThePagesIsSavedAndReadBack)
{
    // The block's three columns, with a rename on the way.
    CTemplateObjectPres* blockPres = NewTableBlock();
    CPropertySheet* sheet = frame->ShowPropertiesDialog(blockPres);
    ASSERT_NE(sheet, nullptr);
    auto* blockPage = PageOf<CTableBlockPP>(sheet);
    ASSERT_NE(blockPage, nullptr);
    AddColumn(blockPage, u"Item", BT_Text);
    AddColumn(blockPage, u"Count", BT_Barcode);
    AddColumn(blockPage, u"Price", BT_Text);
    SelectRow(ListOf(blockPage, 1304), 1);
    bool renamed = false;
    InDialog<CAddTableColumnDialog>([](CAddTableColumnDialog& dialog) { dialog.SetDlgItemText(1315, u"Qty"); }, &renamed);
    OstraTest::ClickButton(blockPage, 1316);
    EXPECT_TRUE(renamed);
    EXPECT_EQ(ListOf(blockPage, 1304)->GetItemText(1, 0), u"Qty");
    ITemplateObject* block = blockPres->GetObject();
    EXPECT_EQ(Names(block), "") << "nothing reaches the engine before Apply";
    EXPECT_TRUE(blockPage->IsModified());
    // The picture without a tip the pointer may raise over the list.
    blockPage->GetToolTips().Activate(false);
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-table-block").empty());
    blockPage->GetToolTips().Activate(true);
    sheet->PressButton(IDOK);
    OstraTest::ProcessEvents();
    EXPECT_EQ(Names(block), "Item,Qty,Price");
    EXPECT_EQ(EngineObjectAs<ITableColumn>(block->GetChildren()->GetItem(1))->GetColumnType(), BT_Barcode);

    // The element: bound to the block through the columns page, then set up page by page.
    CTemplateObjectPres* tablePres = Layout()->CreateChildElement(ET_Table, u"Items", nullptr);
    auto* table = EngineObjectAs<ITableElement>(tablePres->GetObject());
    sheet = frame->ShowPropertiesDialog(tablePres);
    ASSERT_NE(sheet, nullptr);
    auto* columnsPage = PageOf<CTableColumnsPP>(sheet);
    ASSERT_NE(columnsPage, nullptr);
    bool chosen = false;
    InDialog<CSelectBlockDialog>([](CSelectBlockDialog&) {}, &chosen);
    OstraTest::ClickButton(columnsPage, 1319);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(table->GetTableBlock(), EngineObjectAs<IBlock>(block)) << "the block is bound at once";
    CListCtrl* columns = ListOf(columnsPage, 1332);
    ASSERT_EQ(columns->GetItemCount(), 3);
    EXPECT_TRUE(columns->GetCheck(2));
    SelectRow(columns, 0);
    bool edited = false;
    InDialog<CColumnPropertyDialog>(
        [](CColumnPropertyDialog& dialog) {
            OstraTest::ClickButton(&dialog, 1294);
            dialog.SetDlgItemText(1297, u"Item\r\nArticle");
            // Content checked as a regular expression, its first element from the insertion
            // menu: the sixth item, a digit.
            OstraTest::ClickButton(&dialog, 1303);
            auto* types = dynamic_cast<CComboBox*>(dialog.GetDlgItem(1301));
            for (int i = 0; i < types->GetCount(); i++)
                if (types->GetItemData(i) == 3) types->SetCurSel(i);
            OstraTest::ProcessEvents();
            EXPECT_TRUE(dialog.GetDlgItem(1717)->IsWindowEnabled());
            dialog.SetDlgItemText(1337, u"");
            std::vector<UINT> keys(6, VK_DOWN);
            keys.push_back(VK_RETURN);
            OstraTest::WhenPopupMenuShown([keys] { OstraTest::TypeKeys(keys); });
            OstraTest::ClickButton(&dialog, 1717);
            OstraTest::ProcessEvents();
            EXPECT_EQ(dialog.GetDlgItemText(1337), u"N");
            EXPECT_FALSE(OstraTest::SaveScreenshot("dialog-table-column").empty());
        },
        &edited);
    OstraTest::ClickButton(columnsPage, 1333);
    EXPECT_TRUE(edited);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-table-columns").empty());

    auto* orderPage = PageOf<CTableColumnsOrderPP>(sheet);
    ASSERT_NE(orderPage, nullptr);
    OstraTest::ClickButton(orderPage, 1311);
    OstraTest::ProcessEvents();
    bool ruled = false;
    InDialog<CSelectColumnsDialog>(
        [](CSelectColumnsDialog& dialog) {
            CListCtrl* available = ListOf(&dialog, 1321);
            available->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            available->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
            OstraTest::ClickButton(&dialog, 1322);
            OstraTest::ProcessEvents();
            EXPECT_FALSE(OstraTest::SaveScreenshot("dialog-table-select-columns").empty());
        },
        &ruled);
    OstraTest::ClickButton(orderPage, 1263);
    EXPECT_TRUE(ruled);
    OstraTest::ClickButton(orderPage, 1310);
    OstraTest::ProcessEvents();
    bool set = false;
    InDialog<CSelectColumnsDialog>(
        [](CSelectColumnsDialog& dialog) {
            dialog.SetDlgItemText(1320, u"Full");
            OstraTest::ClickButton(&dialog, 1323);
        },
        &set);
    OstraTest::ClickButton(orderPage, 1312);
    EXPECT_TRUE(set);
    EXPECT_EQ(ListOf(orderPage, 1308)->GetItemText(0, 0), u"Item<<Price");
    EXPECT_EQ(ListOf(orderPage, 1309)->GetItemText(0, 1), u"Item; Qty; Price");
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-table-columns-order").empty());

    auto* rowsPage = PageOf<CTableSearchRowsPP>(sheet);
    ASSERT_NE(rowsPage, nullptr);
    OstraTest::ClickButton(rowsPage, 1290);
    OstraTest::ProcessEvents();
    bool detecting = false;
    InDialog<CSelectColumnsDialog>(
        [](CSelectColumnsDialog& dialog) {
            EXPECT_FALSE(dialog.GetDlgItem(1320)->IsWindowVisible()) << "no name for detection columns";
            EXPECT_EQ(dialog.GetWindowText(), TObj::CMessage("MSG_SH_ADD_COLUMN_ORDER_RULE_DIALOG_EDIT_COLUMN_FOR_DETECT_CAPTION").UnicodeStr());
            ListOf(&dialog, 1321)->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            OstraTest::ClickButton(&dialog, 1322);
        },
        &detecting);
    OstraTest::ClickButton(rowsPage, 1334);
    EXPECT_TRUE(detecting);
    rowsPage->SetDlgItemText(1293, u"Total\r\nCarried over");
    auto* headerPage = PageOf<CTableHeaderPP>(sheet);
    ASSERT_NE(headerPage, nullptr);
    headerPage->SetDlgItemText(1276, u"4");
    sheet->PressButton(IDOK);
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);

    GetCurrentProject()->Save();
    frame->CloseProject(false);
    frame->OpenProject(path, false, true);
    ASSERT_NE(GetCurrentProject(), nullptr);
    ITemplateObject* items = nullptr;
    const ITemplateObjects* elements = EngineObjectAs<ITemplateObject>(Template()->GetAlternative(0))->GetItems();
    for (int i = 0; i < elements->GetCount(); i++)
        if (elements->GetItem(i)->GetName() == u"Items") items = elements->GetItem(i);
    ASSERT_NE(items, nullptr);
    table = EngineObjectAs<ITableElement>(items);
    ASSERT_NE(table->GetTableBlock(), nullptr);
    EXPECT_EQ(Names(EngineObjectAs<ITemplateObject>(table->GetTableBlock())), "Item,Qty,Price");
    TObj::CArray<CUnicodeString> keywords;
    (*table->GetColumnParameters())[0]->GetHeaderKeywords(keywords);
    ASSERT_EQ(keywords.Size(), 2);
    EXPECT_EQ(keywords[1], u"Article");
    EXPECT_TRUE((*table->GetColumnParameters())[0]->GetCheckContent());
    EXPECT_EQ((*table->GetColumnParameters())[0]->GetContentType(), 3);
    EXPECT_EQ((*table->GetColumnParameters())[0]->GetRegularExpression(), u"N");
    EXPECT_TRUE(table->GetIsFixedColumnOrder());
    ASSERT_EQ(table->GetFixedColumnSets()->Size(), 1);
    EXPECT_EQ((*table->GetFixedColumnSets())[0].Name, u"Full");
    EXPECT_EQ((*table->GetFixedColumnSets())[0].Columns.Size(), 3);
    ASSERT_EQ(table->GetColumnOrderRules()->Size(), 1);
    EXPECT_EQ((*table->GetColumnOrderRules())[0].Size(), 2);
    EXPECT_TRUE(table->GetDetectRowsByColumns());
    ASSERT_EQ(table->GetRowDetectionColumns()->Size(), 1);
    EXPECT_EQ(EngineObjectAs<ITemplateObject>((*table->GetRowDetectionColumns())[0]->GetTableColumn())->GetName(), u"Qty");
    EXPECT_EQ(table->GetMaxHeaderHypothesis(), 4);
    const std::string text = Template()->GetTextForm().ToUtf8();
    for (const char* expected : {"\"Article\"", "FixedColumnSet", "\"Full\"", "ColumnOrderRule", "RowDetectionColumns", "\"Carried over\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(TablePagesTest, AFooterReferenceTheUserCannotEditNeverBlocksApply)
{
    CTemplateObjectPres* tablePres = MakeBoundTable();
    auto* table = EngineObjectAs<ITableElement>(tablePres->GetObject());
    table->SetSearchFooter(true);
    table->SetIsFooterElement(true);
    CPropertySheet* sheet = frame->ShowPropertiesDialog(tablePres);
    ASSERT_NE(sheet, nullptr);
    auto* footer = PageOf<CTableFooterPP>(sheet);
    ASSERT_NE(footer, nullptr);
    footer->SetDlgItemText(1287, u"No.Such.Element");
    // While the footer is searched by element the leftover is refused...
    EXPECT_FALSE(sheet->OnApply());
    OstraTest::TakeMessages();
    // ...once the footer is not searched its edit is disabled, and the text is dropped.
    OstraTest::ClickButton(footer, 1279);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(footer->GetDlgItem(1287)->IsWindowEnabled());
    EXPECT_TRUE(sheet->OnApply());
    EXPECT_EQ(footer->GetDlgItemText(1287), u"");
    EXPECT_FALSE(table->GetSearchFooter());
    EXPECT_FALSE(table->GetIsFooterElement()) << "by element is stored only while the footer is searched";
    EXPECT_TRUE(table->GetFooterElement().IsEmpty());

    // The same holds for a header search area while the header has none.
    auto* header = PageOf<CTableHeaderPP>(sheet);
    ASSERT_NE(header, nullptr);
    ASSERT_FALSE(header->IsDlgButtonChecked(1336));
    const CUnicodeString stored = header->GetDlgItemText(1277);
    header->SetDlgItemText(1277, u"somewhere");
    EXPECT_TRUE(sheet->OnApply());
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(header->GetDlgItemText(1277), stored);
    sheet->PressButton(IDCANCEL);
}

TEST_F(TablePagesTest, TheBlockKeepsItsColumnsWhileATableElementThatUsesItIsEdited)
{
    CPropertySheet* elementSheet = frame->ShowPropertiesDialog(MakeBoundTable());
    ASSERT_NE(elementSheet, nullptr);
    CPropertySheet* blockSheet = frame->ShowPropertiesDialog(blockPres);
    ASSERT_NE(blockSheet, nullptr);
    auto* page = PageOf<CTableBlockPP>(blockSheet);
    ASSERT_NE(page, nullptr);
    OstraTest::TakeMessages();
    // A column dialog that came up anyway is cancelled, so that the test goes on to fail. The
    // watch ends with the click, also when the click throws, and after a bounded number of turns.
    auto opened = std::make_shared<bool>(false);
    auto returned = std::make_shared<bool>(false);
    auto turns = std::make_shared<int>(0);
    auto watch = std::make_shared<std::function<void()>>();
    *watch = [=] {
        CAddTableColumnDialog* dialog = nullptr;
        for (CWindow* shown : OstraTest::GetShownTopLevelWindows())
            if (auto* column = dynamic_cast<CAddTableColumnDialog*>(shown)) dialog = column;
        if (dialog != nullptr) {
            *opened = true;
            OstraTest::ClickButton(dialog, IDCANCEL);
        } else if (!*returned && ++*turns < 2000)
            OstraTest::RunSoon(*watch);
    };
    struct CEndWatch {
        std::shared_ptr<bool> Returned;
        ~CEndWatch() { *Returned = true; }
    };
    {
        CEndWatch end{returned};
        OstraTest::RunSoon(*watch);
        OstraTest::ClickButton(page, 1314);
    }
    OstraTest::ProcessEvents();
    EXPECT_FALSE(*opened);
    const auto messages = OstraTest::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].ToUtf8().find("table elements"), std::string::npos) << messages[0].ToUtf8();
    EXPECT_EQ(ListOf(page, 1304)->GetItemCount(), 3);
    EXPECT_FALSE(page->IsModified());
    // Moves stay possible: they change nothing a table element holds.
    SelectRow(ListOf(page, 1304), 2);
    OstraTest::ClickButton(page, 1146);
    EXPECT_EQ(ListOf(page, 1304)->GetItemText(1, 0), u"Price");
    blockSheet->PressButton(IDCANCEL);
    elementSheet->PressButton(IDCANCEL);
}

TEST_F(TablePagesTest, ColumnSwitchesAskOnlyWhenTheUserChangesThem)
{
    CTemplateObjectPres* tablePres = MakeBoundTable();
    auto* table = EngineObjectAs<ITableElement>(tablePres->GetObject());
    CAnswer answer(IDYES);
    CPropertySheet* sheet = frame->ShowPropertiesDialog(tablePres);
    ASSERT_NE(sheet, nullptr);
    auto* columnsPage = PageOf<CTableColumnsPP>(sheet);
    ASSERT_NE(columnsPage, nullptr);
    // Filling and reloading the list set its check boxes without a question.
    columnsPage->SendMessage(PSM_QUERYSIBLINGS, 1, 0);
    OstraTest::ProcessEvents();
    EXPECT_EQ(answer.Asked, 0);
    EXPECT_FALSE((*table->GetColumnParameters())[1]->GetIsDisabled());

    // The user's switch asks, and Yes writes it at once; the sheet can then only close.
    SelectRow(ListOf(columnsPage, 1332), 1);
    OstraTest::ClickButton(columnsPage, 1342);
    OstraTest::ProcessEvents();
    EXPECT_EQ(answer.Asked, 1);
    EXPECT_EQ(answer.Flags & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2));
    EXPECT_TRUE((*table->GetColumnParameters())[1]->GetIsDisabled());
    EXPECT_FALSE(ListOf(columnsPage, 1332)->GetCheck(1));
    EXPECT_EQ(sheet->GetDlgItemText(IDCANCEL), u"Close");

    // The user's own box (Space on the focused row) asks the same way, and what went to the
    // engine at once leaves nothing pending on the page.
    CListCtrl* list = ListOf(columnsPage, 1332);
    list->SetFocus();
    SelectRow(list, 0);
    OstraTest::PressKey(list, VK_SPACE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(answer.Asked, 2);
    EXPECT_TRUE((*table->GetColumnParameters())[0]->GetIsDisabled());
    EXPECT_FALSE(columnsPage->IsModified());
    OstraTest::PressKey(list, VK_SPACE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(answer.Asked, 3);
    EXPECT_FALSE((*table->GetColumnParameters())[0]->GetIsDisabled());
    // Space pressed on the keyboard, the list having it, does the same.
    ASSERT_TRUE(OstraTest::WaitForWindowSize(sheet));
    WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
    ASSERT_EQ(CWindow::GetFocus(), list);
    ASSERT_TRUE(runXdotool({"key", "space", "sleep", "0.2"}));
    EXPECT_EQ(answer.Asked, 4);
    EXPECT_TRUE((*table->GetColumnParameters())[0]->GetIsDisabled());
    ASSERT_TRUE(runXdotool({"key", "space", "sleep", "0.2"}));
    EXPECT_EQ(answer.Asked, 5);
    EXPECT_FALSE((*table->GetColumnParameters())[0]->GetIsDisabled());

    // No leaves the box and the engine as they were.
    answer.Answer = IDNO;
    SelectRow(ListOf(columnsPage, 1332), 1);
    OstraTest::ClickButton(columnsPage, 1342);
    OstraTest::ProcessEvents();
    EXPECT_EQ(answer.Asked, 6);
    EXPECT_TRUE((*table->GetColumnParameters())[1]->GetIsDisabled());
    EXPECT_FALSE(ListOf(columnsPage, 1332)->GetCheck(1));
    sheet->PressButton(IDCANCEL);
}

TEST_F(TablePagesTest, WithoutATableBlockTheTablePagesOnlyShowTheirValues)
{
    CTemplateObjectPres* tablePres = Layout()->CreateChildElement(ET_Table, u"Loose", nullptr);
    CPropertySheet* sheet = frame->ShowPropertiesDialog(tablePres);
    ASSERT_NE(sheet, nullptr);
    auto* order = PageOf<CTableColumnsOrderPP>(sheet);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(EnabledControls(order), std::vector<UINT>{});
    auto* header = PageOf<CTableHeaderPP>(sheet);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(EnabledControls(header, {1063, 1462}), std::vector<UINT>{});
    auto* footer = PageOf<CTableFooterPP>(sheet);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(EnabledControls(footer, {1063}), std::vector<UINT>{});
    auto* rows = PageOf<CTableSearchRowsPP>(sheet);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(EnabledControls(rows, {1575}), std::vector<UINT>{});
    // The columns page still offers the block choice.
    auto* columns = PageOf<CTableColumnsPP>(sheet);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(EnabledControls(columns), (std::vector<UINT>{1318, 1319, 1332}));
    sheet->PressButton(IDCANCEL);
}

TEST_F(TablePagesTest, AnotherBlockIsBoundAtOnceAfterTheQuestionAndThePagesReadTheEngineAgain)
{
    CTemplateObjectPres* tablePres = MakeBoundTable();
    auto* table = EngineObjectAs<ITableElement>(tablePres->GetObject());
    table->SetMaxHeaderHypothesis(2);
    CTemplateObjectPres* otherPres = NewTableBlock();
    ITemplateObject* other = otherPres->GetObject();
    other->SetName(u"Totals");
    EngineObjectAs<ITemplateObject>(EngineObjectAs<ITableBlock>(other)->CreateColumn(BT_Text, 0))->SetName(u"Sum");
    CPropertySheet* sheet = frame->ShowPropertiesDialog(tablePres);
    ASSERT_NE(sheet, nullptr);
    auto* header = PageOf<CTableHeaderPP>(sheet);
    ASSERT_NE(header, nullptr);
    header->SetDlgItemText(1276, u"7");
    auto* columns = PageOf<CTableColumnsPP>(sheet);
    ASSERT_NE(columns, nullptr);
    const CUnicodeString cancel = sheet->GetDlgItemText(IDCANCEL);

    // Not while the block's own sheet holds changes that are not applied.
    CPropertySheet* otherSheet = frame->ShowPropertiesDialog(otherPres);
    ASSERT_NE(otherSheet, nullptr);
    auto* otherPage = PageOf<CTableBlockPP>(otherSheet);
    ASSERT_NE(otherPage, nullptr);
    otherPage->SetModified(true);
    bool refused = false;
    InDialog<CSelectBlockDialog>([](CSelectBlockDialog& dialog) { SelectRow(ListOf(&dialog, 1460), 1); }, &refused);
    OstraTest::ClickButton(columns, 1319);
    EXPECT_TRUE(refused);
    EXPECT_EQ(OstraTest::TakeMessages(),
        std::vector<CUnicodeString>{TObj::CMessage("MSG_SH_WARN_APPLY_THIS_TABLE_BLOCK_ON_THAT_REFERS_TABLE_ELEMENT").UnicodeStr()})
        << "refused before the question";
    EXPECT_EQ(table->GetTableBlock(), EngineObjectAs<IBlock>(blockPres->GetObject()));
    otherSheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();

    CAnswer answer(IDNO);
    for (int yes : {0, 1}) {
        answer.Answer = yes ? IDYES : IDNO;
        bool chosen = false;
        InDialog<CSelectBlockDialog>([](CSelectBlockDialog& dialog) { SelectRow(ListOf(&dialog, 1460), 1); }, &chosen);
        OstraTest::ClickButton(columns, 1319);
        EXPECT_TRUE(chosen);
        EXPECT_EQ(answer.Asked, yes + 1) << "replacing a block asks first";
        EXPECT_EQ(table->GetTableBlock(), EngineObjectAs<IBlock>(yes ? other : blockPres->GetObject()));
        EXPECT_EQ(sheet->GetDlgItemText(IDCANCEL), yes ? CUnicodeString(u"Close") : cancel);
    }
    ASSERT_EQ(ListOf(columns, 1332)->GetItemCount(), 1);
    EXPECT_EQ(ListOf(columns, 1332)->GetItemText(0, 0), u"Sum");
    EXPECT_EQ(header->GetDlgItemText(1276), u"2") << "what was typed and not applied gives way to the engine";
    EXPECT_FALSE(columns->IsModified());
    sheet->PressButton(IDCANCEL);
}

TEST_F(TablePagesTest, TheColumnDialogChecksWhatItsSwitchesLetTheUserEdit)
{
    CTemplateObjectPres* tablePres = MakeBoundTable();
    auto* table = EngineObjectAs<ITableElement>(tablePres->GetObject());
    (*table->GetColumnParameters())[2]->SetIsDisabled(true);
    CPropertySheet* sheet = frame->ShowPropertiesDialog(tablePres);
    ASSERT_NE(sheet, nullptr);
    auto* columns = PageOf<CTableColumnsPP>(sheet);
    ASSERT_NE(columns, nullptr);
    const CUnicodeString invalidExpression = TObj::CMessage("MSG_SH_REGULAR_EXPRESSION_NOT_VALID").UnicodeStr();
    struct CCase {
        bool checkContent;
        int contentType;
        const char16_t* lower;
        const char16_t* upper;
        bool refusedExpression;
        bool refusedBound;
    } cases[] = {
        // An expression the engine refuses matters only while it is what the cells must match.
        {false, 3, u"0", u"0", false, false},
        {true, 0, u"0", u"0", false, false},
        {true, 3, u"0", u"0", true, false},
        // The second bound starts at the first as typed.
        {false, 0, u"50", u"40", false, true},
        {false, 0, u"50", u"50", false, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.checkContent << " " << c.contentType << " " << CUnicodeString(c.lower).ToUtf8());
        SelectRow(ListOf(columns, 1332), 0);
        bool edited = false;
        InDialog<CColumnPropertyDialog>(
            [&](CColumnPropertyDialog& dialog) {
                dialog.CheckDlgButton(1303, c.checkContent);
                auto* types = dynamic_cast<CComboBox*>(dialog.GetDlgItem(1301));
                for (int i = 0; i < types->GetCount(); i++)
                    if (int(types->GetItemData(i)) == c.contentType) types->SetCurSel(i);
                dialog.SetDlgItemText(1337, u"([");
                dialog.CheckDlgButton(1341, true);
                dialog.SetDlgItemText(1300, c.lower);
                dialog.SetDlgItemText(1305, c.upper);
            },
            &edited);
        OstraTest::ClickButton(columns, 1333);
        EXPECT_TRUE(edited);
        const auto messages = OstraTest::TakeMessages();
        EXPECT_EQ(!messages.empty() && messages[0] == invalidExpression, c.refusedExpression);
        EXPECT_EQ(!messages.empty() && messages[0] != invalidExpression, c.refusedBound);
    }

    // A switched-off column opens with every control disabled.
    SelectRow(ListOf(columns, 1332), 2);
    std::vector<UINT> enabled;
    bool shown = false;
    InDialog<CColumnPropertyDialog>(
        [&](CColumnPropertyDialog& dialog) {
            OstraTest::ProcessEvents();
            enabled = EnabledControls(&dialog, {1449, 1450, 1451, 1452, 1453, 1454});
        },
        &shown);
    OstraTest::ClickButton(columns, 1333);
    EXPECT_TRUE(shown);
    EXPECT_EQ(enabled, (std::vector<UINT>{IDOK, IDCANCEL}));
    sheet->PressButton(IDCANCEL);
}

} // namespace

// Looking through a sheet and confirming it changes nothing: no page fills itself into Apply, and
// OK writes nothing and leaves the project unchanged; a change the user types does both.
TEST_F(TablePagesTest, SheetsLookedThroughAndConfirmedLeaveTheProjectUnchanged)
{
    CTemplateObjectPres* tablePres = MakeBoundTable();
    GetCurrentProject()->Save();
    ASSERT_FALSE(GetCurrentProject()->IsModified());
    auto applyEnabled = [](CPropertySheet* sheet) {
        CWindow* apply = sheet->GetDlgItem(ID_APPLY_NOW);
        return apply != nullptr && apply->IsWindowEnabled();
    };
    for (CTemplateObjectPres* presentation : {Root(), tablePres}) {
        SCOPED_TRACE(presentation->GetObject()->GetName().ToUtf8());
        auto* sheet = dynamic_cast<CPropertiesDialog*>(frame->ShowPropertiesDialog(presentation));
        ASSERT_NE(sheet, nullptr);
        // Every page shown, and idle turns for what pages show of their own.
        for (int i = 0; i < sheet->GetPageCount(); i++) {
            sheet->SetActivePage(i);
            for (int turn = 0; turn < 3; turn++) OstraTest::ProcessEvents();
            EXPECT_FALSE(sheet->GetPage(i)->IsModified()) << "page " << i;
        }
        for (int i = 0; i < sheet->GetPageCount(); i++)
            EXPECT_FALSE(sheet->GetPage(i)->IsModified()) << "page " << i << " after the others were shown: " << typeid(*sheet->GetPage(i)).name();
        EXPECT_FALSE(applyEnabled(sheet));
        EXPECT_FALSE(sheet->HasPendingChanges());
        sheet->PressButton(IDOK);
        OstraTest::ProcessEvents();
        EXPECT_EQ(frame->FindPropertySheet(presentation), nullptr);
        EXPECT_FALSE(GetCurrentProject()->IsModified());
    }
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // The user's own edit enables Apply, and OK then marks the project.
    auto* sheet = frame->ShowPropertiesDialog(Root());
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    OstraTest::ProcessEvents();
    CWindow* comment = sheet->GetActivePage()->GetDlgItem(1340);
    ASSERT_NE(comment, nullptr);
    comment->SetFocus();
    ASSERT_TRUE(runXdotool({"type", "--delay", "30", "checked"}));
    OstraTest::ProcessEvents();
    EXPECT_EQ(comment->GetWindowText(), CUnicodeString(u"checked")) << sheet->GetActivePage()->GetWindowText().ToUtf8();
    EXPECT_TRUE(applyEnabled(sheet));
    sheet->PressButton(IDOK);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(GetCurrentProject()->IsModified());
    EXPECT_EQ(EngineObjectAs<ITemplate>(Root()->GetObject())->GetComment(), CUnicodeString(u"checked"));
}

// The table element's sheet has the most tabs of all (ten with its errors): the sheet is as
// wide as their row, so that each is in sight and a click away, none behind the row's arrows.
TEST_F(TablePagesTest, EveryTabOfTheTableSheetIsInSight)
{
    CTemplateObjectPres* tablePres = MakeBoundTable();
    // Its columns have neither keywords nor places yet: the sheet shows its errors tab too.
    auto* sheet = dynamic_cast<CPropertiesDialog*>(frame->ShowPropertiesDialog(tablePres));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(OstraTest::WaitForWindowSize(sheet));
    OstraTest::ProcessEvents();
    EXPECT_EQ(sheet->GetPageCount(), 10);
    EXPECT_EQ(OstraTest::FindTabsOutOfSight(sheet), std::vector<std::string>{});
    // Still so on every page, whatever width the page itself needs.
    for (int i = 0; i < sheet->GetPageCount(); i++) {
        sheet->SetActivePage(i);
        OstraTest::WaitForWindowSize(sheet);
        OstraTest::ProcessEvents();
        EXPECT_EQ(OstraTest::FindTabsOutOfSight(sheet), std::vector<std::string>{}) << "on page " << i;
    }
    OstraTest::SaveScreenshot("table-sheet-tabs");
    sheet->PressButton(IDCANCEL);
}

namespace {

// Choose Table Block, opened with the mouse from the table element's Columns page and left with
// Escape or by its OK clicked, gives the keyboard back to the sheet: its owner is the main window,
// which the window manager activated instead.
TEST_F(TablePagesTest, ChooseTableBlockGivesTheKeyboardBackToTheSheet)
{
    CTemplateObjectPres* block = NewTableBlock();
    EngineObjectAs<ITableBlock>(block->GetObject())->CreateColumn(BT_Text, 1000);
    CTemplateObjectPres* tablePres = Layout()->CreateChildElement(ET_Table, u"Items", nullptr);
    for (const std::string leave : {"Escape", "OK"}) {
        SCOPED_TRACE(leave);
        CPropertySheet* sheet = frame->ShowPropertiesDialog(tablePres);
        ASSERT_NE(sheet, nullptr);
        auto* columnsPage = PageOf<CTableColumnsPP>(sheet);
        ASSERT_NE(columnsPage, nullptr);
        ASSERT_TRUE(OstraTest::WaitForWindowSize(sheet));
        WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
        // The chooser is left from another process once it has the keyboard, while its own loop
        // runs; one that never gets it, or stays, is ended and the test says so.
        auto chooserHadIt = std::make_shared<bool>(false);
        auto ended = std::make_shared<bool>(false);
        auto input = std::make_shared<pid_t>(0);
        const auto since = std::chrono::steady_clock::now();
        OstraTest::RunUntil(
            [chooserHadIt, ended, input, since, leave] {
                CSelectBlockDialog* chooser = nullptr;
                for (CWindow* window : OstraTest::GetShownTopLevelWindows())
                    if (auto* shown = dynamic_cast<CSelectBlockDialog*>(window)) chooser = shown;
                if (chooser == nullptr) return *input != 0;
                if (std::chrono::steady_clock::now() - since > std::chrono::seconds(15)) {
                    *ended = true;
                    chooser->EndDialog(IDCANCEL);
                    return true;
                }
                if (*input != 0 || FocusedWindowName() != chooser->GetWindowText().ToUtf8()) return false;
                *chooserHadIt = true;
                const CPoint ok = chooser->GetDlgItem(IDOK)->GetWindowRect().CenterPoint();
                std::vector<std::string> args = leave == "OK"
                    ? std::vector<std::string>{"xdotool", "mousemove", std::to_string(ok.x), std::to_string(ok.y), "click", "1"}
                    : std::vector<std::string>{"xdotool", "key", "Escape"};
                std::vector<char*> argv;
                for (std::string& arg : args) argv.push_back(arg.data());
                argv.push_back(nullptr);
                if (posix_spawnp(input.get(), "xdotool", nullptr, nullptr, argv.data(), environ) != 0) *input = -1;
                return false;
            },
            50, 30000);
        const CRect choose = columnsPage->GetDlgItem(1319)->GetWindowRect();
        ASSERT_TRUE(runXdotool({"mousemove", std::to_string(choose.CenterPoint().x), std::to_string(choose.CenterPoint().y), "click", "1"}));
        if (*input > 0) waitpid(*input, nullptr, 0);
        EXPECT_TRUE(*chooserHadIt) << "the chooser never had the keyboard";
        EXPECT_FALSE(*ended) << "the chooser stayed";
        EXPECT_EQ(KeyboardWindowName(), sheet->GetWindowText().ToUtf8());
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
    EXPECT_EQ(EngineObjectAs<ITableElement>(tablePres->GetObject())->GetTableBlock(), EngineObjectAs<IBlock>(block->GetObject()))
        << "OK chose the block";
}

} // namespace
