// The batch list's column layouts in the settings: what a layout saves comes back at the next
// load, for both project kinds, and stored values that make no sense are not taken as they are.
// One binary of its own: the sort column is a cached setting, read once per process.
#include <gtest/gtest.h>

#include "Shared/CColumnsLayout.h"
#include "StudioTestSupport.h"
#include "teppaobj/CSetup.h"

using namespace TObj;

TEST(ColumnLayoutsTest, StoredLayoutsComeBackAndABadSortColumnFallsBackToTheFirst)
{
    CScratchSettings scratch;
    for (bool classifier : {false, true}) {
        SCOPED_TRACE(classifier);
        CBatchColumnsLayout saved(classifier);
        // Before the first load: a sort column past the columns (a layout edited by hand).
        CSetup<int>(saved.GetSection(), u"Sort by", 0).Set(99);
        saved.Load();
        EXPECT_EQ(saved.GetSortColumn(), 0);
        EXPECT_EQ(saved.GetSortColumnInfo().ColumnId, 0);

        const int last = saved.Columns().Size() - 1;
        saved.Columns()[1].Width = 77;
        saved.Columns()[2].DisplayOrder = 1;
        saved.Columns()[last].Type = LCT_Icon;
        saved.Columns()[last].IsSortAscending = false;
        saved.SetSortColumn(last);
        saved.Save();

        CBatchColumnsLayout loaded(classifier);
        loaded.Load();
        EXPECT_EQ(loaded.Columns()[1].Width, 77);
        EXPECT_EQ(loaded.Columns()[2].DisplayOrder, 1);
        EXPECT_EQ(loaded.Columns()[last].Type, LCT_Icon);
        EXPECT_FALSE(loaded.Columns()[last].IsSortAscending);
        EXPECT_EQ(loaded.GetSortColumnInfo().ColumnId, saved.Columns()[last].ColumnId);

        // A stored width of 0 keeps the default width.
        CSetup<int>(loaded.GetSection(), u"Column width " + CUnicodeString::FromInt(loaded.Columns()[1].ColumnId), 0).Set(0);
        CBatchColumnsLayout again(classifier);
        again.Load();
        EXPECT_EQ(again.Columns()[1].Width, 30);
    }
}

TEST(ColumnLayoutsTest, TrainingListLayoutsTakeOnlyValuesTheListsCanShow)
{
    CScratchSettings scratch;
    const CUnicodeString section = u"Shell\\Training";
    // Hand-edited values: a negative and a huge width, orders out of range, a sort column past the columns.
    CSetup<int>(section, u"FieldsDraftView SortBy", 0).Set(9);
    CSetup<int>(section, u"FieldsDraftView ColumnWidth 0", 0).Set(-40);
    CSetup<int>(section, u"FieldsDraftView ColumnWidth 1", 0).Set(1000000);
    CSetup<int>(section, u"FieldsDraftView ColumnOrder 0", 0).Set(7);
    CSetup<int>(section, u"FieldsDraftView ColumnOrder 1", 0).Set(-3);
    CDraftColumnsLayout fields(true);
    fields.Load();
    EXPECT_EQ(fields.GetSortColumn(), 0);
    EXPECT_EQ(fields.Columns()[0].Width, 170);
    EXPECT_EQ(fields.Columns()[1].Width, 30);
    // The stored order is kept as positions: the number column first.
    EXPECT_EQ(fields.Columns()[0].DisplayOrder, 1);
    EXPECT_EQ(fields.Columns()[1].DisplayOrder, 0);

    // Sensible values come back as they were saved.
    CDraftColumnsLayout references(false);
    references.Load();
    references.Columns()[0].Width = 120;
    references.SetSortColumn(1);
    references.Save();
    CDraftColumnsLayout loaded(false);
    loaded.Load();
    EXPECT_EQ(loaded.Columns()[0].Width, 120);
    EXPECT_EQ(loaded.GetSortColumnInfo().ColumnId, 1);
    EXPECT_EQ(loaded.Columns()[0].DisplayOrder, 0);
}
