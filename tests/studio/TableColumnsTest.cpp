// The window-free rules behind the table pages: the column list of a table block (rows bound to
// engine columns through renames, deletions, revivals and moves) and the column chooser, over a
// layout the engine holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/ColumnParamsDataHolder.h"
#include "Project/EngineAccess.h"
#include "Project/TableBlockChoice.h"
#include "Project/TableColumnList.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// The tests here put the column list and the column chooser to work on a real engine layout and
// check both sides of it. The base fixture makes a layout with one table block, and the element
// fixture adds a table element bound to that block. A list test adds engine columns, calls Fill to
// read them into rows, edits the rows and calls Write to carry them to the engine. Rows shows the
// list's side and EngineColumns the engine's, so the same expected texts can be held against
// either, before and after Write.
template <class T, class From>
T* as(From* object)
{
    // A wrong interface comes back as null and marks the test failed, but the test runs on.
    // ASSERT_NE can't be used here, since it leaves with a plain return and this function has to
    // return a pointer.
    T* to = dynamic_cast<T*>(object);
    EXPECT_NE(to, nullptr);
    return to;
}

// A layout with a table block "Lines" whose columns are made by the test.
class TableColumnsFixture : public ::testing::Test {
protected:
    // The layout is the one object held by a CPtr; root, block and table are plain pointers to
    // objects inside it, so they are good only while it lives.
    CPtr<ITemplate> layout;
    ITemplateObject* root = nullptr;
    ITemplateObject* block = nullptr;
    // The same object as block, seen through its table interface.
    ITableBlock* table = nullptr;

    void SetUp() override
    {
        // Has to come first: the engine's objects can be created by name only once its modules are
        // registered.
        StudioProjects::RegisterEngineModules();
        layout = CreateEngineObject<ITemplate>(ON_Template);
        // Makes sure there is an alternative 0, whether or not a new template brings one of its
        // own.
        if (layout->GetAlternativeCount() == 0) as<ICompoundElement>(layout.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        root = layout->GetAlternative(0);
        block = as<ITemplateObject>(as<IBlocks>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1));
        block->SetName(u"Lines");
        table = as<ITableBlock>(block);
    }
    // The tests count on the columns standing in the block in the order of these calls.
    ITableColumn* AddColumn(const char16_t* name, int type = BT_Text)
    {
        ITableColumn* column = table->CreateColumn(type, 1000);
        as<ITemplateObject>(column)->SetName(name);
        return column;
    }
    // The engine's columns as "name:type" texts.
    std::vector<std::string> EngineColumns() const
    {
        // The type is written as its number: 3 is BT_Text, 4 BT_Barcode, 5 BT_Checkmark, 7
        // BT_Picture and 10 BT_Unrecognizable. One comparison thus covers names, types and order.
        std::vector<std::string> columns;
        const ITemplateObjects* items = block->GetChildren();
        for (int i = 0; i < items->GetCount(); i++)
            columns.push_back(items->GetItem(i)->GetName().ToUtf8() + ":" +
                              std::to_string(as<ITableColumn>(items->GetItem(i))->GetColumnType()));
        return columns;
    }
    ITableColumn* EngineColumn(int i) const { return as<ITableColumn>(block->GetChildren()->GetItem(i)); }
    // Uses the same format as EngineColumns. A deleted row is not counted by GetRowCount, so it
    // doesn't show up here even before Write.
    static std::vector<std::string> Rows(const CTableColumnList& list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetRowCount(); i++)
            rows.push_back(list.GetRow(i).Name.ToUtf8() + ":" + std::to_string(list.GetRow(i).ColumnType));
        return rows;
    }
};

TEST_F(TableColumnsFixture, RenamesThatCrossKeepEachNameOnItsEngineColumn)
{
    ITableColumn* a = AddColumn(u"A");
    ITableColumn* b = AddColumn(u"B");
    CTableColumnList list(table);
    list.Fill();
    // Row 1 now shows C, but its engine column b is still called B until Write, which is what
    // makes the next rename cross it.
    EXPECT_EQ(list.Edit(1, u"C", BT_Text), 1);
    // A -> B: the name B belongs to the engine column of the row now showing C, so the two rows
    // exchange columns instead of one column taking a name another still holds.
    EXPECT_EQ(list.Edit(0, u"B", BT_Barcode), 0);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"B:4", "C:3"}));
    EXPECT_EQ(list.GetRow(0).Column.Ptr(), b);
    EXPECT_EQ(list.GetRow(1).Column.Ptr(), a);
    // Write also puts the engine's columns in row order: b was second and is now first, because
    // its row is first.
    list.Write();
    EXPECT_EQ(EngineColumns(), (std::vector<std::string>{"B:4", "C:3"}));
    EXPECT_EQ(EngineColumn(0), b);
    EXPECT_EQ(EngineColumn(1), a);
    EXPECT_EQ(list.GetRow(1).Column.Ptr(), a) << "the list is rebuilt from the engine";
}

TEST_F(TableColumnsFixture, ADeletedColumnIsRevivedWhenItsNameComesBack)
{
    AddColumn(u"A");
    ITableColumn* b = AddColumn(u"B");
    AddColumn(u"C");
    CTableColumnList list(table);
    list.Fill();
    // Of A, B and C the middle one goes, and C moves up to index 1.
    EXPECT_EQ(list.Delete(1), 1) << "the row that took the deleted one's place is selected";
    CUnicodeString error;
    EXPECT_TRUE(list.CheckName(u"b", error)) << "the engine still has B, but only this list's deleted row holds it";
    // Asked in lower case on purpose: names that differ only in case count as the same.
    EXPECT_TRUE(list.IsColumnNameUsed(u"c")) << "C is another live row's name";
    EXPECT_FALSE(list.IsColumnNameUsed(u"B"));
    // The revived column goes to the end of the list, not back between A and C, and takes the new
    // type 7 while staying the same engine object.
    EXPECT_EQ(list.Add(u"B", BT_Picture), 2);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"A:3", "C:3", "B:7"}));
    EXPECT_EQ(list.GetRow(2).Column.Ptr(), b);
    list.Write();
    EXPECT_EQ(EngineColumns(), (std::vector<std::string>{"A:3", "C:3", "B:7"}));
    EXPECT_EQ(EngineColumn(2), b);

    // Renaming a row to a deleted row's name brings that column back in the edited row's place,
    // and the edited row's own column goes.
    list.Delete(0);
    // The live rows are C and B at this point, so index 1 is B's row; it becomes A with the old
    // column of A behind it.
    EXPECT_EQ(list.Edit(1, u"A", BT_Text), 1);
    list.Write();
    EXPECT_EQ(EngineColumns(), (std::vector<std::string>{"C:3", "A:3"}));
    // No row holds b any more, so Write deletes it in the engine. The object can still be asked
    // for its state through the pointer.
    EXPECT_TRUE(as<ITemplateObject>(b)->IsDeleted());
}

TEST_F(TableColumnsFixture, AddingTheNameOfALiveRenamedColumnHandsItThatColumn)
{
    ITableColumn* a = AddColumn(u"A");
    CTableColumnList list(table);
    list.Fill();
    list.Edit(0, u"X", BT_Text);
    // Row X still holds the column the engine calls A, so adding A takes it away from that row. X
    // is left with a null column until Write makes a new one for it.
    EXPECT_EQ(list.Add(u"A", BT_Checkmark), 1);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"X:3", "A:5"}));
    EXPECT_EQ(list.GetRow(0).Column.Ptr(), nullptr);
    EXPECT_EQ(list.GetRow(1).Column.Ptr(), a);
    list.Write();
    EXPECT_EQ(EngineColumns(), (std::vector<std::string>{"X:3", "A:5"}));
    // The old column is now second, so the one named X in front of it is the newly made one.
    EXPECT_EQ(EngineColumn(1), a);
}

TEST_F(TableColumnsFixture, ACaseOnlyRenameKeepsTheNameAndTakesTheType)
{
    AddColumn(u"Price");
    CTableColumnList list(table);
    list.Fill();
    // PRICE and Price are the same name to the list, so the engine keeps its spelling and only the
    // type changes, to 10.
    list.Edit(0, u"PRICE", BT_Unrecognizable);
    list.Write();
    EXPECT_EQ(EngineColumns(), (std::vector<std::string>{"Price:10"}));
}

TEST_F(TableColumnsFixture, MovesSkipDeletedRowsAndStopAtTheEnds)
{
    ITableColumn* a = AddColumn(u"A");
    AddColumn(u"B");
    ITableColumn* c = AddColumn(u"C");
    CTableColumnList list(table);
    list.Fill();
    list.Delete(1);
    // With B deleted the live rows are A and C, so index 1 is C. Moving it up has to pass the
    // hidden row of B as well, or A and C would not change places.
    list.Move(1, true);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"C:3", "A:3"}));
    // A move past either end is the caller's error and throws, so a page must check the row's
    // position before it asks for one.
    EXPECT_THROW(list.Move(0, true), TObj::CInternalException);
    EXPECT_THROW(list.Move(1, false), TObj::CInternalException);
    list.Add(u"D", BT_Text);
    // The rows are C, A, D here; moving A down gives C, D, A, and Write makes a new column for D
    // between the two old ones.
    list.Move(1, false);
    list.Write();
    EXPECT_EQ(EngineColumns(), (std::vector<std::string>{"C:3", "D:3", "A:3"}));
    EXPECT_EQ(EngineColumn(0), c);
    EXPECT_EQ(EngineColumn(2), a);
}

TEST_F(TableColumnsFixture, DefaultNamesAndDeletingTheLastRow)
{
    CTableColumnList list(table);
    list.Fill();
    EXPECT_EQ(list.MakeDefaultName(u"Column"), u"Column");
    list.Add(u"Column", BT_Text);
    list.Add(u"column3", BT_Text);
    // The bare name is taken, so numbering starts at 2. Once Column2 is taken too, 3 is passed
    // over because column3 counts in spite of its case, which leaves Column4.
    EXPECT_EQ(list.MakeDefaultName(u"Column"), u"Column2");
    list.Add(u"Column2", BT_Text);
    EXPECT_EQ(list.MakeDefaultName(u"Column"), u"Column4");
    // Deleting the last row selects the one before it, deleting an earlier row selects the one
    // that moves into its place, and -1 says that no row is left.
    EXPECT_EQ(list.Delete(2), 1);
    EXPECT_EQ(list.Delete(0), 0);
    EXPECT_EQ(list.Delete(0), -1);
    CUnicodeString error;
    // A name that starts with a digit is refused, and the reason comes back in the text.
    EXPECT_FALSE(list.CheckName(u"1st", error));
    EXPECT_FALSE(error.IsEmpty());
}

// A table element "Table" over the block with the columns "Item" and "Price".
class TableElementFixture : public TableColumnsFixture {
protected:
    ITableElement* element = nullptr;
    ITableColumn* item = nullptr;
    ITableColumn* price = nullptr;

    void SetUp() override
    {
        // The base has to run first, as the columns and the element are made in its block and
        // root.
        TableColumnsFixture::SetUp();
        item = AddColumn(u"Item");
        price = AddColumn(u"Price");
        element = as<ITableElement>(as<ICompoundElement>(root)->CreateSubElement(ET_Table, false, u"Table", 1000));
        element->SetTableBlock(as<IBlock>(block));
    }
    // Settings stand in the order of the block's columns: 0 is Item and 1 is Price.
    ITableElementColumn* Setting(int i) { return (*element->GetColumnParameters())[i]; }
};

TEST_F(TableElementFixture, ColumnSettingsFollowTheirColumnAndGoWithIt)
{
    Setting(0)->SetHeaderKeywords({u"Article"});
    Setting(1)->SetHeaderKeywords({u"Amount"});
    CTableColumnList list(table);
    list.Fill();
    list.Edit(0, u"Goods", BT_Text);
    list.Delete(1);
    // Item is renamed and Price deleted in the engine only here, so the holder below is loaded
    // afterwards to see what the element has kept.
    list.Write();

    CColumnParamsDataHolder holder;
    holder.Load(element);
    ASSERT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(holder[0].GetName(), u"Goods");
    ASSERT_EQ(holder[0].HeaderKeywords.Size(), 1);
    EXPECT_EQ(holder[0].HeaderKeywords[0], u"Article") << "a renamed column keeps the element's settings";
    const std::string text = layout->GetTextForm().ToUtf8();
    // The quotes are part of the searched text, so a longer word that merely contains the name
    // can't match.
    EXPECT_NE(text.find("\"Article\""), std::string::npos);
    EXPECT_EQ(text.find("\"Amount\""), std::string::npos) << "settings of a deleted column are not saved";
    EXPECT_EQ(text.find("\"Price\""), std::string::npos);
}

TEST_F(TableElementFixture, SettingsHeldForADeletedColumnAreNotWrittenBack)
{
    // A page that read the element before a column went still holds its column object.
    const CTableColumns before = *element->GetColumnParameters();
    // Loaded while Price still exists, so the holder has an entry 1 that outlives its column.
    CColumnParamsDataHolder holder;
    holder.Load(element);
    as<ITemplateObject>(price)->Delete();
    holder[1].HeaderKeywords = {u"Stale"};
    holder.Save(as<IElement>(element));
    // The copy still lists both columns. KeepElementColumns drops the one that is gone, so a
    // single column reaches the rule and the row detection.
    element->SetColumnOrderRules({KeepElementColumns(element, before)});
    element->SetRowDetectionColumns(KeepElementColumns(element, before));
    EXPECT_EQ(element->GetRowDetectionColumns()->Size(), 1);
    EXPECT_EQ(layout->GetTextForm().ToUtf8().find("Stale"), std::string::npos);
}

TEST_F(TableElementFixture, TheChooserMovesColumnsInOrderAndEnforcesMinimaWhileColumnsAreLeft)
{
    AddColumn(u"Total");
    // Total was added after the element was bound to the block, yet it has a setting of its own at
    // index 2.
    ITableElementColumn* disabled = Setting(2);
    disabled->SetIsDisabled(true);
    CSelectColumnsModel model(element, {});
    ASSERT_EQ(model.Available().Size(), 2) << "a switched-off column is not offered";
    // The answer is the id of a message, or null when the choice may be confirmed. A fixed set
    // needs one column and an order rule two, while row detection accepts none.
    EXPECT_STREQ(model.CheckConfirm(SCM_FixedSet), "MSG_SH_TABLE_ELEMENT_FIXED_ORDER_MUST_CONSIT_OF_NO_LESS_ONE_COLUMN");
    EXPECT_EQ(model.CheckConfirm(SCM_RowDetection), nullptr);
    model.Choose({0});
    EXPECT_EQ(model.CheckConfirm(SCM_FixedSet), nullptr);
    EXPECT_STREQ(model.CheckConfirm(SCM_OrderRule), "MSG_SH_TABLE_ELEMENT_COLUMN_ORDER_RULE_MUST_CONSIT_OF_NO_LESS_TWO_COLUMNS");
    model.ChooseAll();
    EXPECT_EQ(model.CheckConfirm(SCM_OrderRule), nullptr) << "nothing left to choose: a rule of what there is";
    EXPECT_EQ(JoinColumnNames(model.Chosen(), u"<<"), u"Item<<Price");
    EXPECT_EQ(model.MoveChosen(1, true), 0);
    EXPECT_EQ(JoinColumnNames(model.Chosen(), u"; "), u"Price; Item");
    EXPECT_THROW(model.MoveChosen(0, true), TObj::CInternalException);
    // Both indexes count from the list as it was before the call. The columns return in their
    // chosen order, Price before Item, not in the block's order.
    model.Unchoose({0, 1});
    EXPECT_EQ(JoinColumnNames(model.Available(), u","), u"Price,Item");
    EXPECT_TRUE(model.Chosen().IsEmpty());

    CSelectColumnsModel preset(element, {Setting(1)});
    EXPECT_EQ(JoinColumnNames(preset.Available(), u","), u"Item");
    EXPECT_THROW(preset.Choose({0, 0}), TObj::CInternalException) << "a column already chosen";
}

TEST_F(TableColumnsFixture, TableBlockCandidatesSkipDisabledBranches)
{
    auto* blocks = as<IBlocks>(layout->GetBlocks());
    // A table block inside a group must be found as well, so the search has to go down into
    // groups.
    auto* holder = as<ITemplateObject>(blocks->CreateBlock(BT_Group, false, -1));
    as<ITemplateObject>(as<IBlocks>(holder)->CreateBlock(BT_Table, false, -1))->SetName(u"Inner");
    auto* off = as<ITemplateObject>(blocks->CreateBlock(BT_Group, false, -1));
    as<ITemplateObject>(as<IBlocks>(off)->CreateBlock(BT_Table, false, -1))->SetName(u"Hidden");
    // Only the group is switched off. Hidden itself is not, so it is left out because of its
    // parent.
    off->SetDisabled(true);
    auto* disabled = as<ITemplateObject>(blocks->CreateBlock(BT_Table, false, -1));
    disabled->SetName(u"Off");
    disabled->SetDisabled(true);
    ITemplateObject* element = as<ITemplateObject>(as<ICompoundElement>(root)->CreateSubElement(ET_Table, false, u"Table", 1000));
    std::vector<std::string> names;
    for (IBlock* candidate : GetTableBlockCandidates(element)) names.push_back(as<ITemplateObject>(candidate)->GetName().ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"Lines", "Inner"}));
    TObj::CArray<IBlock*> none;
    EXPECT_THROW(CollectTableBlocks(element, none), TObj::CInternalException) << "only block lists are searched";

    EXPECT_FALSE(IsInsideRepeatableElement(element));
    auto* repeated = as<ICompoundElement>(as<ICompoundElement>(root)->CreateSubElement(ET_Repeatable, false, u"Lines", 1000));
    // A repeatable element may come with a child of its own. The row goes into that child if there
    // is one, otherwise straight into the repeatable element.
    auto* group = as<ICompoundElement>(as<ITemplateObject>(repeated)->GetItems()->GetCount() > 0
                                           ? as<ITemplateObject>(repeated)->GetItems()->GetItem(0)
                                           : as<ITemplateObject>(repeated));
    auto* inner = as<ICompoundElement>(as<ITemplateObject>(group->CreateSubElement(ET_And, false, u"Row", 1000)));
    // The table sits below Row, so looking at its direct parent is not enough; the check has to
    // climb further up to the repeatable element.
    auto* nested = as<ITemplateObject>(inner->CreateSubElement(ET_Table, false, u"Nested", 1000));
    EXPECT_TRUE(IsInsideRepeatableElement(nested));
}

TEST(ColumnTexts, LinesSplitAtBreaksAndJoinWithCarriageReturns)
{
    // Covers both kinds of line break, blanks around a word, an empty line in the middle and a
    // break at the end. Words are trimmed and empty lines dropped, which leaves three.
    const auto lines = SplitLines(u" Total \r\nSum\r\n\r\nBalance\n");
    ASSERT_EQ(lines.Size(), 3);
    EXPECT_EQ(lines[0], u"Total");
    EXPECT_EQ(lines[2], u"Balance");
    EXPECT_EQ(JoinLines(lines), u"Total\r\nSum\r\nBalance");
    EXPECT_TRUE(SplitLines(u"").IsEmpty());
}

} // namespace
