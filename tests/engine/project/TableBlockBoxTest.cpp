// A table block's reference box: its columns placed and taken out, its splitters added, moved and
// deleted, and all of it kept in the page data the reference layout saves.
#include <gtest/gtest.h>

#include "CPageLayout.h"
#include "CTemplate.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

// Writes each column as "name:left-right " in the order GetColumns returns them, so one string
// comparison checks names, edges and order together. Every entry ends in a space, which is why the
// expected strings below do too.
std::string Columns(const ITableBodyBox& body)
{
    TObj::CArray<CTableBoxColumn> columns;
    body.GetColumns(columns);
    std::string text;
    for (const CTableBoxColumn& c : columns)
        text += dynamic_cast<ITemplateObject*>(c.Column.Ptr())->GetName().ToUtf8() + ":" + std::to_string(c.Left) + "-" +
            std::to_string(c.Right) + " ";
    return text;
}

// Copies the positions into a std::vector, so that EXPECT_EQ can compare them with a plain list,
// order included.
std::vector<int> Splitters(const ITableBlockBox& block)
{
    TObj::CArray<int> splitters;
    block.GetVerticalSplitters(splitters);
    return {splitters.begin(), splitters.end()};
}

TEST(TableBlockReferenceBox, EditsAreKeptInThePageData)
{
    TObj::CPtr<CTemplate> layout(new CTemplate);
    IBlock* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    ASSERT_TRUE(block);
    auto* table = dynamic_cast<ITableBlock*>(block);
    // Only the columns at index 0 and 2 are placed later; the middle one stays without a place and
    // must not turn up in the box's column list.
    for (int c = 0; c < 3; c++) table->CreateColumn(BT_Text, -1);
    ITemplateObject* object = dynamic_cast<ITemplateObject*>(block);
    ITemplateObjects* columns = object->GetItems();
    ASSERT_EQ(columns->GetCount(), 3);

    CPageLayout reference(true);
    auto region = TObj::CreateObject<Image::IRegion>(ON_Region);
    // Left, top, right, bottom: columns and vertical splitters have 100 to 700 to lie in,
    // horizontal splitters 100 to 500.
    region->SetRect({100, 100, 700, 500});
    IBox* box = dynamic_cast<ITemplateObjectBoxes*>(reference.GetBlockBoxes())->AddBox(object, region, {}, 0);
    auto* edited = dynamic_cast<ITableBlockBox*>(box);
    auto* body = dynamic_cast<ITableBodyBox*>(box);
    ASSERT_TRUE(edited && body);

    edited->PlaceColumn(columns->GetItem(0), 100, 300);
    edited->PlaceColumn(columns->GetItem(2), 300, 450);
    // 600 lies in the free space between the last column's edge at 450 and the box's edge at 700,
    // so this splitter is kept.
    edited->AddVerticalSplitter(600);
    // A splitter on a column's edge or inside it says nothing new.
    edited->AddVerticalSplitter(450);
    // 200 falls within the first column, 100-300.
    edited->AddVerticalSplitter(200);
    EXPECT_EQ(Splitters(*edited), std::vector<int>{600});
    edited->AddHorizontalSplitter(250);
    // Placing a column again moves it; edges are clipped to the box.
    edited->PlaceColumn(columns->GetItem(2), 300, 900);
    const std::string c0 = columns->GetItem(0)->GetName().ToUtf8(), c2 = columns->GetItem(2)->GetName().ToUtf8();
    EXPECT_EQ(Columns(*body), c0 + ":100-300 " + c2 + ":300-700 ");
    EXPECT_TRUE(reference.IsChanged());
    // At 300-700 the column spans 600, so it is narrowed to 450 again before the splitter is set
    // there for the save.
    edited->PlaceColumn(columns->GetItem(2), 300, 450);
    edited->AddVerticalSplitter(600);

    CPageLayout reopened(true);
    // The callback turns each saved object path back into an object of the same template, so the
    // template must outlive the load.
    reopened.Load(reference.Save(), [&](const TObj::CUnicodeString& path) { return CPageLayout::FindObject(dynamic_cast<ITemplateObject*>(layout.Ptr()), path); });
    ASSERT_EQ(reopened.GetBlockBoxes()->GetSize(), 1);
    IBox* back = reopened.GetBlockBoxes()->GetAt(0);
    ASSERT_TRUE(dynamic_cast<ITableBlockBox*>(back));
    EXPECT_EQ(Columns(*dynamic_cast<ITableBodyBox*>(back)), c0 + ":100-300 " + c2 + ":300-450 ");
    EXPECT_EQ(Splitters(*dynamic_cast<ITableBlockBox*>(back)), std::vector<int>{600});
    TObj::CArray<int> rows;
    dynamic_cast<ITableBodyBox*>(back)->GetRowSeparators(rows);
    // The one row separator is the horizontal splitter added at 250.
    EXPECT_EQ(rows.Size(), 1);

    // Moving the block moves everything in it; a column no longer in the block is refused.
    dynamic_cast<ITableBlockBox*>(back)->Move({10, 20});
    EXPECT_EQ(back->GetRegion()->GetBoundingRect(), TObj::CRect(110, 120, 710, 520));
    // Only the horizontal shift of 10 shows in columns and vertical splitters: 300-450 becomes
    // 310-460, and 600 becomes 610.
    EXPECT_EQ(Columns(*dynamic_cast<ITableBodyBox*>(back)), c0 + ":110-310 " + c2 + ":310-460 ");
    EXPECT_EQ(Splitters(*dynamic_cast<ITableBlockBox*>(back)), std::vector<int>{610});
    // The argument is the table block itself, which is not one of its own columns. The range
    // 120-200 fits the moved box, so the position is not what is refused.
    EXPECT_THROW(dynamic_cast<ITableBlockBox*>(back)->PlaceColumn(object, 120, 200), TObj::CInternalException);
}

} // namespace
