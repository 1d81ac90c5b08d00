#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Project/PropertiesViewRules.h"
#include "teppaobj/CMessage.h"

using TObj::CUnicodeString;

namespace {

// A list that counts every change made to it.
class CFakeList : public IPropertyListCells {
public:
    std::vector<std::pair<CUnicodeString, CUnicodeString>> items; // value, name
    int sets = 0, deletes = 0, inserts = 0;
    std::vector<int> deleted;
    int GetItemCount() const override { return static_cast<int>(items.size()); }
    CUnicodeString GetCellText(int item, int column) const override
    {
        return column == 0 ? items[item].first : items[item].second;
    }
    void SetCellText(int item, int column, const CUnicodeString& text) override
    {
        sets++;
        (column == 0 ? items[item].first : items[item].second) = text;
    }
    void DeleteItem(int item) override
    {
        deletes++;
        deleted.push_back(item);
        items.erase(items.begin() + item);
    }
    void InsertItem(int item, const CUnicodeString& value, const CUnicodeString& name) override
    {
        inserts++;
        items.insert(items.begin() + item, {value, name});
    }
};

TObj::CArray<CPropertyRow> rowsOf(std::initializer_list<std::pair<const char*, const char*>> list)
{
    TObj::CArray<CPropertyRow> rows;
    for (const auto& [name, value] : list) rows.Add(CPropertyRow(name, value));
    return rows;
}

} // namespace

TEST(PropertiesViewRules, RefillingChangesOnlyCellsThatDifferAndWorksAtTheEnd)
{
    CFakeList list;
    SyncPropertyCells(rowsOf({{"Name", "Total"}, {"Type", "Amount"}, {"Width", "12"}}), list);
    EXPECT_EQ(list.inserts, 3);

    // The same rows again: not one cell is set.
    list.inserts = 0;
    SyncPropertyCells(rowsOf({{"Name", "Total"}, {"Type", "Amount"}, {"Width", "12"}}), list);
    EXPECT_EQ(list.sets + list.inserts + list.deletes, 0);

    // Fewer rows delete from the end only; a changed value sets that one cell.
    SyncPropertyCells(rowsOf({{"Name", "Sum"}}), list);
    EXPECT_EQ(list.sets, 1);
    EXPECT_EQ(list.deleted, (std::vector<int>{2, 1}));
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].first, CUnicodeString("Sum"));

    // A value with line breaks and tabs shows on one line.
    SyncPropertyCells(rowsOf({{"Name", "Sum"}, {"Code", "a\r\nb\tc"}}), list);
    EXPECT_EQ(list.items[1].first, CUnicodeString("a b c"));
    EXPECT_EQ(list.items[1].second, CUnicodeString("Code"));
}

TEST(PropertiesViewRules, TheHintShowsNameBoldHintItalicAndTheRawValue)
{
    struct Case {
        const char *name, *hint, *value, *text;
        int boldEnd, italicStart, italicEnd;
    };
    const Case cases[] = {
        {"Width", "How wide the box is", "12 mm", "Width\nHow wide the box is\n12 mm", 5, 6, 25},
        {"Width", "", "12", "Width\n12", 5, 0, 0},
        {"Width", "Hint", "", "Width\nHint", 5, 6, 10},
        {"Code", "", "a\r\nb", "Code\na\nb", 4, 0, 0},
        // An empty name empties the pane whatever else the row holds.
        {"", "Hint", "Value", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CHintText hint = ComposeHintText(c.name, c.hint, c.value);
        EXPECT_EQ(hint.Text, CUnicodeString(c.text)) << c.text;
        EXPECT_EQ(hint.BoldEnd, c.boldEnd) << c.text;
        EXPECT_EQ(hint.ItalicStart, c.italicStart) << c.text;
        EXPECT_EQ(hint.ItalicEnd, c.italicEnd) << c.text;
    }
}

TEST(PropertiesViewRules, TheCaptionCarriesTheTitleWhenThereIsOne)
{
    TObj::SetResourceText("MSG_SH_PROPERIES_VIEW_CAPTION", u"Properties");
    EXPECT_EQ(GetPropertiesViewCaption(u"Invoice"), CUnicodeString("Properties - Invoice"));
    EXPECT_EQ(GetPropertiesViewCaption({}), CUnicodeString("Properties"));
}

TEST(PropertiesViewRules, TheValueColumnFillsWhatTheNameColumnLeaves)
{
    // Fresh columns: the name gets 120 and the value the rest (less a scroll bar when the rows
    // will not fit).
    CPropertyColumnFit fit = FitPropertyColumns(400, 300, 100, false, 15, 0, 0);
    EXPECT_EQ(fit.NameWidth, 120);
    EXPECT_EQ(fit.ValueWidth, 400 - 120 - 2);
    fit = FitPropertyColumns(400, 300, 500, false, 15, 120, 278);
    EXPECT_EQ(fit.ValueWidth, 400 - 15 - 120 - 2);
    // The scroll bar is already there: no allowance; nothing changes when it already fits.
    fit = FitPropertyColumns(400, 300, 500, true, 15, 120, 278);
    EXPECT_EQ(fit.ValueWidth, -1);
}

TEST(PropertiesViewRules, TheNameColumnWidensToTheNamesButLeavesTheValuesAThird)
{
    const struct {
        int nameWidth, valueWidth, namesWidth, expected;
    } cases[] = {
        {0, 0, 200, 200},     // fresh columns take what the names need
        {0, 0, 90, 120},      // but no less than the usual start
        {0, 0, 350, 266},     // a third of the list stays for the values
        {300, 98, 200, 300},  // never narrowed by itself
        {150, 248, 0, 150},   // the user sized it: it stays
    };
    for (const auto& c : cases) {
        const CPropertyColumnFit fit = FitPropertyColumns(400, 300, 100, false, 15, c.nameWidth, c.valueWidth, c.namesWidth);
        EXPECT_EQ(fit.NameWidth, c.expected) << c.nameWidth << " " << c.namesWidth;
        EXPECT_EQ(fit.ValueWidth, fit.NameWidth + c.valueWidth + 2 == 400 ? -1 : 400 - c.expected - 2) << c.nameWidth;
    }
}

TEST(PropertiesViewRules, TheWheelScrollsLinesOrAPageAndStaysInRange)
{
    struct Case {
        int position, delta;
        unsigned lines;
        int page, max, expected;
    };
    const Case cases[] = {
        {100, 120, 3, 200, 1000, 88},    // one notch up: 3 lines × 4 pixels
        {100, -240, 3, 200, 1000, 124},  // two notches down
        {5, 120, 3, 200, 1000, 0},       // never above the top
        {990, -120, 3, 200, 1000, 1000}, // never below the end
        // "One screen at a time": a page per notch, not an overflow of lines × 4.
        {500, -120, WHEEL_PAGESCROLL, 200, 1000, 700},
        {500, 120, WHEEL_PAGESCROLL, 200, 1000, 300},
        {0, -120, 0x7FFFFFFFu, 200, 1000, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollHintPane(c.position, c.delta, c.lines, c.page, c.max), c.expected) << c.position << " " << c.delta;
}
