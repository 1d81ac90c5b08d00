// The table search on generated invoices: tables of 3 to 40 items, ruled and bare, straight and
// skewed, on one and two pages; every row found with each cell holding the words printed in it.
// Also what it gives when the header or the rows are missing.
#include "TableSearch.h"

#include "AnalysisAdapter.h"
#include "FormLayout/PageAnalysis.h"
#include "CLayoutMatcher.h"
#include "TableBoxes.h"
#include "TextSearch.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/MatcherTestPages.h"
#include "engine/matcher/SampleInvoiceLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace MorvathStudio::Matching;

namespace {

const char* const ItemFields[] = {"ItemDescription", "ItemQuantity", "ItemPrice", "ItemAmount"};

CTableSearchOptions invoiceTable()
{
    CTableSearchOptions o;
    o.Columns.resize(4);
    o.Columns[0].Keywords = {u"Description"};
    o.Columns[1].Keywords = {u"Qty", u"Quantity"};
    o.Columns[2].Keywords = {u"Unit Price"};
    o.Columns[3].Keywords = {u"Amount"};
    o.FooterKeywords = {u"Total due"};
    o.StopWords = {u"Continued"};
    return o;
}

// The rows printed on a page: per row (top to bottom) the text of each item field, read from the
// matcher's words made from the truth (which carry the recognition errors put in), or as printed.
std::vector<std::vector<std::u16string>> truthRows(const PageGen::CSamplePage& page, const CPageContent* fromTruth)
{
    struct CPlaced { int Column; double X, Y; std::u16string Text; };
    std::vector<CPlaced> placed;
    int word = 0;
    for (const PageGen::CTruthItem& item : page.Truth) {
        if (item.Kind != PageGen::TItemKind::Word)
            continue;
        const int index = word++;
        for (int c = 0; c < 4; c++)
            if (item.Field == ItemFields[c])
                placed.push_back({c, (item.UprightBox.left + item.UprightBox.right) / 2.0,
                    (item.UprightBox.top + item.UprightBox.bottom) / 2.0,
                    fromTruth ? fromTruth->Words[index].Text : TObj::CUnicodeString::FromUtf8(item.Text).Str()});
    }
    std::vector<double> rowY;
    for (const CPlaced& p : placed)
        if (p.Column == 3)
            rowY.push_back(p.Y);
    std::sort(rowY.begin(), rowY.end());
    std::sort(placed.begin(), placed.end(), [](const CPlaced& a, const CPlaced& b) { return a.X < b.X; });
    std::vector<std::vector<std::u16string>> rows(rowY.size(), std::vector<std::u16string>(4));
    for (const CPlaced& p : placed) {
        size_t nearest = 0;
        for (size_t r = 1; r < rowY.size(); r++)
            if (std::abs(rowY[r] - p.Y) < std::abs(rowY[nearest] - p.Y))
                nearest = r;
        std::u16string& cell = rows[nearest][p.Column];
        cell += (cell.empty() ? u"" : u" ") + p.Text;
    }
    return rows;
}

std::string utf8(const std::u16string& text)
{
    return TObj::CUnicodeString(text).ToUtf8();
}

// Two columns, "Item" and "Price", rows by the price.
CTableSearchOptions itemAndPrice()
{
    CTableSearchOptions o;
    o.Columns.resize(2);
    o.Columns[0].Keywords = {u"Item"};
    o.Columns[1].Keywords = {u"Price"};
    o.MasterColumns = {1};
    return o;
}

// A word of letters 20 pixels wide and 40 high at (left, top).
void addWord(CPageContent& page, const char16_t* text, int left, int top)
{
    page.Words.push_back({text, TObj::CRect(left, top, left + 40 * static_cast<int>(std::u16string(text).size()) / 2, top + 40), 1});
}

} // namespace

TEST(TableSearch, InvoiceRowsAndCellsMatchWhatWasPrinted)
{
    struct CCase { int Rows; bool Ruled; double Skew; double Noise; int Variant; size_t Pages; };
    const CCase cases[] = {
        {3, true, 0, 0, 0, 1},
        {3, false, -2.0, 0.3, 1, 1},
        {7, false, 1.2, 0.2, 2, 1},
        {12, true, 2.0, 0.4, 3, 1},
        {25, false, -1.5, 0.2, 4, 2},
        {40, true, 1.8, 0.3, 5, 2},
    };
    for (const CCase& t : cases) {
        PageGen::CScanSettings scan;
        scan.Skew = t.Skew;
        scan.Noise = t.Noise;
        scan.Seed = 11 + t.Variant;
        const std::vector<PageGen::CSamplePage> pages = PageGen::MakeInvoicePages(scan, t.Variant, {t.Rows, t.Ruled});
        ASSERT_EQ(pages.size(), t.Pages) << t.Rows << " rows";
        size_t rowsFound = 0;
        for (size_t p = 0; p < pages.size(); p++) {
            SCOPED_TRACE(std::to_string(t.Rows) + " rows, page " + std::to_string(p + 1) + ", skew " + std::to_string(t.Skew) +
                (t.Ruled ? ", ruled" : ", bare"));
            const CPageContent content = MatcherTest::ContentFromTruth(pages[p], static_cast<int>(p) + 1);
            const CFoundTable table = FindTable(content, invoiceTable(), content.Page);
            const auto expected = truthRows(pages[p], &content);
            ASSERT_EQ(table.Result, CFoundTable::Found);
            EXPECT_GT(table.Quality, 0.7);
            ASSERT_EQ(table.Rows.size(), expected.size());
            EXPECT_EQ(table.RowSeparators.size(), expected.size() - 1);
            for (size_t r = 0; r < expected.size(); r++)
                for (int c = 0; c < 4; c++)
                    EXPECT_EQ(utf8(table.Rows[r].Cells[c].Text), utf8(expected[r][c])) << "row " << r << " column " << c;
            for (size_t r = 1; r < table.RowSeparators.size(); r++)
                EXPECT_LT(table.RowSeparators[r - 1], table.RowSeparators[r]);
            for (int c = 0; c + 1 < 4; c++)
                EXPECT_LE(table.ColumnRight[c], table.ColumnLeft[c + 1]);
            // The table ends at the footer: the total line is no row.
            EXPECT_FALSE(table.Footer.IsRectEmpty());
            rowsFound += table.Rows.size();
        }
        EXPECT_EQ(rowsFound, static_cast<size_t>(t.Rows));
    }
}

TEST(TableSearch, RowsSpanningLinesFollowTheMasterColumn)
{
    // A description on two lines: the second line belongs to its row when the row starts at the
    // master column's text (or is that column's line), to the next one when rows end at it, and is
    // its own row line by line.
    CPageContent page;
    page.Page = TObj::CRect(0, 0, 2480, 3508);
    auto word = [&](const char16_t* text, int left, int top) { addWord(page, text, left, top); };
    word(u"Item", 100, 100), word(u"Price", 1000, 100);
    word(u"Apples", 100, 200), word(u"2.00", 1000, 200);
    word(u"green", 100, 260);
    word(u"Pears", 100, 340), word(u"3.00", 1000, 340);
    page.BuildLines();
    CTableSearchOptions o = itemAndPrice();
    struct CCase { TRowMode Mode; bool Bottom; std::vector<std::u16string> FirstColumn; };
    const CCase cases[] = {
        {TRowMode::ByMasterColumn, false, {u"Apples green", u"Pears"}},
        {TRowMode::ByMasterColumn, true, {u"Apples", u"green Pears"}},
        {TRowMode::EachLine, false, {u"Apples", u"green", u"Pears"}},
        {TRowMode::DetectionOnly, false, {u"Apples green", u"Pears"}},
    };
    for (const CCase& t : cases) {
        o.Rows = t.Mode;
        o.MasterAtBottom = t.Bottom;
        const CFoundTable table = FindTable(page, o, page.Page);
        ASSERT_EQ(table.Rows.size(), t.FirstColumn.size()) << static_cast<int>(t.Mode) << t.Bottom;
        for (size_t r = 0; r < t.FirstColumn.size(); r++)
            EXPECT_EQ(utf8(table.Rows[r].Cells[0].Text), utf8(t.FirstColumn[r])) << static_cast<int>(t.Mode) << t.Bottom;
    }
}

TEST(TableSearch, RowBandsHoldTheirOwnLinesAndNeverCutOne)
{
    // Items each with a second line ("VAT 20%") at the same line pitch as the items, and a line
    // far below: where each row is one line of the detection column, the second line makes no row
    // but stays in the band and the text of its item, the last one's too; no band edge runs
    // through a printed line, whatever the rows follow.
    CPageContent page;
    page.Page = TObj::CRect(0, 0, 2480, 3508);
    auto word = [&](const char16_t* text, int left, int top) { addWord(page, text, left, top); };
    word(u"Item", 100, 100), word(u"Price", 1000, 100);
    const char16_t* items[] = {u"Apples", u"Pears", u"Plums"};
    for (int i = 0; i < 3; i++) {
        word(items[i], 100, 200 + 100 * i), word(u"2.00", 1000, 200 + 100 * i);
        word(u"VAT", 100, 250 + 100 * i), word(u"20%", 200, 250 + 100 * i);
    }
    word(u"Thanks", 100, 800);
    page.BuildLines();
    CTableSearchOptions o = itemAndPrice();
    for (TRowMode mode : {TRowMode::DetectionOnly, TRowMode::ByMasterColumn, TRowMode::EachLine}) {
        SCOPED_TRACE(static_cast<int>(mode));
        o.Rows = mode;
        const CFoundTable table = FindTable(page, o, page.Page);
        ASSERT_EQ(table.RowSeparators.size() + 1, table.Rows.size());
        for (int y : table.RowSeparators)
            for (const CWord& w : page.Words)
                EXPECT_FALSE(w.Box.top < y && y < w.Box.bottom) << "the band edge at " << y << " cuts " << utf8(w.Text);
        if (mode != TRowMode::DetectionOnly)
            continue;
        ASSERT_EQ(table.Rows.size(), 3u);
        // The last item's second line too, and not the line far below it.
        EXPECT_GE(table.Body.bottom, 490);
        EXPECT_LT(table.Body.bottom, 800);
        for (size_t r = 0; r < 3; r++) {
            EXPECT_EQ(utf8(table.Rows[r].Cells[0].Text), utf8(items[r]) + " VAT 20%");
            // The item's own second line lies in its band, the item below it does not.
            const int vatTop = 250 + 100 * static_cast<int>(r);
            if (r > 0)
                EXPECT_LT(table.RowSeparators[r - 1], vatTop - 50);
            if (r + 1 < 3)
                EXPECT_GE(table.RowSeparators[r], vatTop + 40);
        }
    }
}

TEST(TableSearch, MissingHeaderOrRowsGiveAClearResult)
{
    PageGen::CScanSettings scan;
    const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 0, {4, true})[0];
    const CPageContent content = MatcherTest::ContentFromTruth(page);

    CTableSearchOptions unknown = invoiceTable();
    for (auto& column : unknown.Columns)
        column.Keywords = {u"Zyxwvut"};
    EXPECT_EQ(FindTable(content, unknown, content.Page).Result, CFoundTable::NoHeader);
    EXPECT_EQ(FindTable(content, CTableSearchOptions{}, content.Page).Result, CFoundTable::NoHeader);
    CTableSearchOptions blank = invoiceTable();
    blank.Columns[0].Keywords = {u"", u"  "};
    EXPECT_EQ(FindTable(content, blank, content.Page).Result, CFoundTable::Found);

    // The header alone in the area: no rows, and a quality that takes nothing.
    const TObj::CRect header = FindTable(content, invoiceTable(), content.Page).Header;
    TObj::CRect area = content.Page;
    area.bottom = header.bottom + 10;
    const CFoundTable headerOnly = FindTable(content, invoiceTable(), area);
    EXPECT_EQ(headerOnly.Result, CFoundTable::NoRows);
    EXPECT_EQ(headerOnly.Quality, 0);
    EXPECT_TRUE(headerOnly.Rows.empty());

    // A column whose keywords are not printed costs its penalty; the others are read.
    CTableSearchOptions extra = invoiceTable();
    CTableColumnSearch discount;
    discount.Keywords = {u"Discount"};
    discount.MissingKeywordPenalty = 0.4;
    extra.Columns.push_back(discount);
    const CFoundTable partial = FindTable(content, extra, content.Page);
    ASSERT_EQ(partial.Result, CFoundTable::Found);
    EXPECT_EQ(partial.Rows.size(), 4u);
    EXPECT_EQ(partial.ColumnLeft[4], -1);
    EXPECT_TRUE(partial.Rows[0].Cells[4].Text.empty());
    EXPECT_LT(partial.Quality, 0.61);
}

TEST(TableSearch, ContentChecksReadValuesAndCostTheirPenalty)
{
    PageGen::CScanSettings scan;
    const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 0, {5, true})[0];
    const CPageContent content = MatcherTest::ContentFromTruth(page);
    const double plain = FindTable(content, invoiceTable(), content.Page).Quality;

    struct CCase { int Column; int Type; const char16_t* Expression; double Quality; const char* FirstValue; bool Fits; };
    const CCase cases[] = {
        {1, MorvathStudio::TCCT_Number, u"", 1.0, "12", true},
        {2, MorvathStudio::TCCT_Currency, u"", 1.0, "6.49", true},
        {3, MorvathStudio::TCCT_RegularExpression, u"[0-9,]+.N{2}", 1.0, "77.88", true},
        {3, MorvathStudio::TCCT_Date, u"", 0.6, "77.88", false},
        {0, MorvathStudio::TCCT_Number, u"", 0.6, "Printer paper, whit\u00e9, 500 sheets", false}, // as read, a letter swapped
    };
    for (const CCase& t : cases) {
        CTableSearchOptions o = invoiceTable();
        o.Columns[t.Column].CheckContent = true;
        o.Columns[t.Column].ContentType = t.Type;
        o.Columns[t.Column].Expression = t.Expression;
        o.Columns[t.Column].MissingContentPenalty = 0.4;
        const CFoundTable table = FindTable(content, o, content.Page);
        ASSERT_EQ(table.Rows.size(), 5u);
        EXPECT_NEAR(table.Quality, plain * t.Quality, 1e-9) << t.Column << " " << t.Type;
        EXPECT_EQ(utf8(table.Rows[0].Cells[t.Column].Value), t.FirstValue) << t.Column << " " << t.Type;
        EXPECT_EQ(table.Rows[0].Cells[t.Column].Fits, t.Fits);
    }
}

TEST(TableSearch, HeaderAndFooterKeepToTheirAreas)
{
    PageGen::CScanSettings scan;
    const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 0, {5, true})[0];
    const CPageContent content = MatcherTest::ContentFromTruth(page);
    const CFoundTable plain = FindTable(content, invoiceTable(), content.Page);
    ASSERT_EQ(plain.Rows.size(), 5u);
    const int below = plain.Footer.bottom + 20;
    struct CCase { TObj::CRect HeaderArea, FooterArea; CFoundTable::TResult Result; bool MoreRows; };
    const CCase cases[] = {
        {TObj::CRect(0, 0, 2480, plain.Header.top - 50), {}, CFoundTable::NoHeader, false},
        {TObj::CRect(0, plain.Header.top - 50, 2480, plain.Header.bottom + 50), {}, CFoundTable::Found, false},
        {{}, TObj::CRect(0, below, 2480, 3508), CFoundTable::Found, true},   // the total is not the footer then
        {{}, TObj::CRect(0, plain.Footer.top - 30, 2480, below), CFoundTable::Found, false},
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(&t - cases);
        CTableSearchOptions o = invoiceTable();
        o.StopWords.clear();
        o.HasHeaderArea = !t.HeaderArea.IsRectEmpty();
        o.HeaderArea = t.HeaderArea;
        o.HasFooterArea = !t.FooterArea.IsRectEmpty();
        o.FooterArea = t.FooterArea;
        const CFoundTable table = FindTable(content, o, content.Page);
        EXPECT_EQ(table.Result, t.Result);
        if (t.Result == CFoundTable::Found)
            EXPECT_EQ(table.Rows.size() > 5, t.MoreRows) << table.Rows.size();
    }
}

TEST(TableSearch, ColumnOrderRulesAndFixedSetsChooseTheHeader)
{
    PageGen::CScanSettings scan;
    const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 0, {5, true})[0];
    const CPageContent content = MatcherTest::ContentFromTruth(page);
    struct CCase { std::vector<std::vector<int>> Rules, Sets; CFoundTable::TResult Result; };
    const CCase cases[] = {
        {{{0, 1, 2, 3}}, {}, CFoundTable::Found},
        {{{0, 3}, {1, 2}}, {}, CFoundTable::Found},
        {{{3, 0}}, {}, CFoundTable::NoHeader},
        {{}, {{0, 1, 3}, {0, 1, 2, 3}}, CFoundTable::Found},
        {{}, {{0, 1, 3}, {1, 0, 2, 3}}, CFoundTable::NoHeader},
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(&t - cases);
        CTableSearchOptions o = invoiceTable();
        o.OrderRules = t.Rules;
        o.FixedSets = t.Sets;
        EXPECT_EQ(FindTable(content, o, content.Page).Result, t.Result);
    }
}

namespace {

class CReport : public IMatchReport {
public:
    std::vector<std::u16string> Messages;
    void Message(const std::u16string& text) override { Messages.push_back(text); }
    bool Continue() override { return true; }
};

} // namespace

TEST(TableSearch, TheMatcherFindsATableElementWithItsRowsAsValue)
{
    using namespace MorvathStudio;
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* element = root->CreateSubElement(ET_Table, false, u"Items", -1);
    auto* table = dynamic_cast<ITableElement*>(element);
    CReport report;
    PageGen::CScanSettings scan;
    scan.Skew = 1.0;
    scan.Noise = 0.2;
    const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 2, {10, false})[0];
    const CPageContent content = MatcherTest::ContentFromTruth(page);
    auto itemsBox = [&] {
        CLayoutMatcher matcher(layout, {&content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const CMatchedBox& b : result.Boxes)
            if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element))
                return b;
        return CMatchedBox();
    };

    // Without a table block there is nothing to search: said so, and not found.
    EXPECT_FALSE(itemsBox().Object);
    ASSERT_FALSE(report.Messages.empty());
    EXPECT_NE(TObj::CUnicodeString(report.Messages.back()).ToUtf8().find("TABLE_NO_COLUMNS"), std::string::npos)
        << TObj::CUnicodeString(report.Messages.back()).ToUtf8();

    auto* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    for (int c = 0; c < 4; c++)
        dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
    table->SetTableBlock(block);
    table->SetSearchHeader(true);
    const char16_t* keywords[] = {u"Description", u"Quantity", u"Unit Price", u"Amount"};
    for (int c = 0; c < 4; c++)
        (*table->GetColumnParameters())[c]->SetHeaderKeywords({TObj::CUnicodeString(keywords[c])});
    table->SetSearchFooter(true);
    table->SetIsFooterElement(false);
    table->SetFooterKeywords({TObj::CUnicodeString(u"Total due")});
    // Rows by the amount column: every item has one.
    table->SetDetectRowsByColumns(true);
    table->SetRowDetectionColumns({(*table->GetColumnParameters())[3]});

    const CMatchedBox found = itemsBox();
    ASSERT_TRUE(found.Object);
    std::u16string rows, value;
    for (const CBoxProperty& p : found.Properties) {
        if (p.Name == u"Rows") rows = p.Value.Str();
        if (p.Name == u"Value") value = p.Value.Str();
    }
    EXPECT_EQ(TObj::CUnicodeString(rows).ToUtf8(), "10");
    const auto expected = truthRows(page, &content);
    const std::u16string firstLine = value.substr(0, value.find(u'\n'));
    EXPECT_EQ(utf8(firstLine), utf8(expected[0][0] + u"\t" + expected[0][1] + u"\t" + expected[0][2] + u"\t" + expected[0][3]));
    // The box holds the header, every row and the footer line, and nothing below.
    EXPECT_LT(found.Box.top, MatcherTest::TruthBox(page, "ItemDescription").top);
    int below = 0;
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Text == "Paid") {
            EXPECT_LT(found.Box.bottom, item.Box.top);
            below++;
        }
    EXPECT_EQ(below, 1);
}

TEST(TableSearch, TablesOfAnalysedScansKeepTheirRows)
{
    // The whole road: scanned, noisy, skewed pages through binarisation and recognition. Every
    // row is found; a cell may differ from the print by what recognition misread.
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    struct CCase { int Rows; bool Ruled; double Skew; int Resolution; };
    const CCase cases[] = {{8, true, 1.5, 300}, {11, false, -2.0, 200}};
    for (const CCase& t : cases) {
        SCOPED_TRACE(std::to_string(t.Rows) + " rows, skew " + std::to_string(t.Skew));
        PageGen::CScanSettings scan;
        scan.Skew = t.Skew;
        scan.Noise = 0.4;
        scan.Resolution = t.Resolution;
        scan.Seed = 3;
        const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 1, {t.Rows, t.Ruled})[0];
        const CPageContent content =
            ContentOf(analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1);
        const CFoundTable table = FindTable(content, invoiceTable(), content.Page);
        const auto expected = truthRows(page, nullptr);
        ASSERT_EQ(table.Result, CFoundTable::Found);
        ASSERT_EQ(table.Rows.size(), expected.size());
        int close = 0;
        std::string misread;
        for (size_t r = 0; r < expected.size(); r++)
            for (int c = 0; c < 4; c++) {
                const std::u16string read = FoldText(table.Rows[r].Cells[c].Text, false);
                const std::u16string printed = FoldText(expected[r][c], false);
                if (EditDistance(read, printed) <= 0.15 * printed.size() + 0.5)
                    close++;
                else
                    misread += " row " + std::to_string(r) + " column " + std::to_string(c) + ": \"" + utf8(read) + "\" for \"" +
                        utf8(printed) + "\";";
            }
        // A digit misread by recognition is no fault of the table; a cell from a wrong column or row is.
        EXPECT_GE(close, 4 * t.Rows - 1) << misread;
    }
}

TEST(TableSearch, StopWordsAreReadAsFuzzilyAsKeywords)
{
    // "Continued" ends the table also when recognition misread a letter, but not inside a
    // longer word; a short stop word must be exact.
    struct CCase { const char16_t* Line; const char16_t* StopWord; size_t Rows; };
    const CCase cases[] = {
        {u"Continued on the next page", u"Continued", 1},
        {u"Contlnued on the next page", u"Continued", 1},
        {u"Contiued on the next page", u"Continued", 1},
        {u"Continental breakfast", u"Continued", 2},
        {u"Sum 3.00", u"Sub", 2},
        {u"Subtotal 3.00", u"Sub", 1},
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(utf8(t.Line));
        CPageContent page = MatcherTest::EmptyPage();
        MatcherTest::AddLine(page, 100, 100, u"Item");
        MatcherTest::AddLine(page, 1000, 100, u"Price");
        MatcherTest::AddLine(page, 100, 200, u"Apples");
        MatcherTest::AddLine(page, 1000, 200, u"2.00");
        MatcherTest::AddLine(page, 100, 300, t.Line);
        MatcherTest::AddLine(page, 1000, 300, u"1.00");
        page.BuildLines();
        CTableSearchOptions o = itemAndPrice();
        o.StopWords = {t.StopWord};
        EXPECT_EQ(FindTable(page, o, page.Page).Rows.size(), t.Rows);
    }
}

TEST(TableSearch, AHeadingOnTwoLinesIsFoundWhenTheColumnAllowsIt)
{
    // "Unit" above "Price": one heading over two lines.
    CPageContent page = MatcherTest::EmptyPage();
    MatcherTest::AddLine(page, 100, 100, u"Item");
    MatcherTest::AddLine(page, 1000, 100, u"Unit");
    MatcherTest::AddLine(page, 1000, 150, u"Price");
    MatcherTest::AddLine(page, 100, 250, u"Apples");
    MatcherTest::AddLine(page, 1000, 250, u"2.00");
    MatcherTest::AddLine(page, 100, 330, u"Pears");
    MatcherTest::AddLine(page, 1000, 330, u"3.00");
    page.BuildLines();
    for (bool multiline : {false, true}) {
        SCOPED_TRACE(multiline);
        CTableSearchOptions o;
        o.Columns.resize(2);
        o.Columns[0].Keywords = {u"Item"};
        o.Columns[1].Keywords = {u"Unit Price"};
        o.Columns[1].Multiline = multiline;
        o.MasterColumns = {0};
        const CFoundTable table = FindTable(page, o, page.Page);
        ASSERT_EQ(table.Result, CFoundTable::Found);
        EXPECT_EQ(table.HeaderParts[1].IsRectEmpty(), !multiline);
        // Read line by line, the heading's second line is a row and the prices have no column.
        ASSERT_EQ(table.Rows.size(), multiline ? 2u : 3u);
        EXPECT_EQ(utf8(table.Rows.back().Cells[1].Text), multiline ? "3.00" : "");
    }
}

TEST(TableSearch, RowsFollowTheDetectionColumnWithOrWithoutAHeading)
{
    // An invoice whose items carry sub-lines ("Charges", "VAT") that fill the description and the
    // amount but not the quantity, printed without a heading row: the table's header is optional,
    // its columns have bounds and its rows are detected by the quantity. Four items, four rows,
    // whichever way the rows are read.
    using namespace MorvathStudio;
    auto invoice = [](bool heading) {
        CPageContent page;
        page.Page = TObj::CRect(0, 0, 2480, 3508);
        auto word = [&](const char16_t* text, int left, int top) {
            page.Words.push_back({text, TObj::CRect(left, top, left + 22 * static_cast<int>(std::u16string(text).size()), top + 40), 1});
        };
        word(u"Invoice", 100, 300), word(u"4711", 300, 300);
        int top = 600;
        if (heading) {
            word(u"Description", 100, top), word(u"Amount", 1900, top);
            top += 80;
        }
        const char16_t* items[] = {u"Hosting", u"Domains", u"Mailboxes", u"Backup"};
        for (const char16_t* item : items) {
            word(item, 100, top), word(u"1", 1300, top), word(u"40,00", 1900, top);
            word(u"Charges", 140, top + 60), word(u"5,00", 1900, top + 60);
            word(u"VAT", 140, top + 120), word(u"8,55", 1900, top + 120);
            top += 200;
        }
        word(u"Total", 100, top + 40), word(u"214,20", 1900, top + 40);
        page.BuildLines();
        return page;
    };
    struct CCase {
        bool Heading;        // the description and amount headings printed, not the quantity's
        bool Bounds;         // the quantity column has bounds
        bool ByLine;         // "one text line"
        bool ByColumnsLine;  // "one line of the columns"
        size_t Rows;
        bool Reported;       // the rows could not follow the detection column
    } cases[] = {
        {false, true, false, false, 4, false},
        {false, true, true, false, 4, false},
        {false, true, false, true, 4, false},
        // A heading line whose quantity heading is missing: the column's bounds still place it.
        {true, true, false, false, 4, false},
        // Nothing places the quantity: the rows follow the first column, and that is said.
        {true, false, false, false, 12, true},
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(&t - cases);
        TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
        auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
        IElement* element = root->CreateSubElement(ET_Table, false, u"Items", -1);
        auto* table = dynamic_cast<ITableElement*>(element);
        auto* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
        for (int c = 0; c < 3; c++)
            dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
        table->SetTableBlock(block);
        table->SetSearchHeader(true);
        table->SetIsHeaderOptional(true);
        const char16_t* keywords[] = {u"Description", u"Quantity", u"Amount"};
        const int bounds[][2] = {{50, 1200}, {1200, 1700}, {1700, 2400}};
        for (int c = 0; c < 3; c++) {
            ITableElementColumn* column = (*table->GetColumnParameters())[c];
            column->SetHeaderKeywords({TObj::CUnicodeString(keywords[c])});
            column->SetHasAbsoluteConstraints(c != 1 || t.Bounds);
            column->SetLowerBound(bounds[c][0]);
            column->SetUpperBound(bounds[c][1]);
        }
        table->SetStopWords({TObj::CUnicodeString(u"Total")});
        table->SetDetectRowsByColumns(true);
        table->SetRowDetectionColumns({(*table->GetColumnParameters())[1]});
        table->SetRowCorrespondsLine(t.ByLine);
        table->SetRowCorrespondsLineByColumns(t.ByColumnsLine);

        const CPageContent page = invoice(t.Heading);
        CReport report;
        CLayoutMatcher matcher(layout, {&page}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        std::u16string rows;
        for (const CMatchedBox& b : result.Boxes)
            if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element))
                for (const CBoxProperty& p : b.Properties)
                    if (p.Name == u"Rows")
                        rows = p.Value.Str();
        EXPECT_EQ(utf8(rows), std::to_string(t.Rows));
        const bool reported = std::any_of(report.Messages.begin(), report.Messages.end(), [](const std::u16string& m) {
            return TObj::CUnicodeString(m).ToUtf8().find("TABLE_ROWS_FALLBACK") != std::string::npos;
        });
        EXPECT_EQ(reported, t.Reported);
    }
}

TEST(TableSearch, ATableBlockWithoutItsSourceElementSaysSoAtMatchTime)
{
    // The block's page stores the expression a block starts with ("the source element's
    // region") before a source element is chosen; matching then names the missing source
    // element, not faulty code.
    using namespace MorvathStudio;
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    auto* table = dynamic_cast<ITableElement*>(root->CreateSubElement(ET_Table, false, u"Items", -1));
    auto* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    dynamic_cast<ITemplateObject*>(block)->SetName(u"Lines");
    dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
    table->SetTableBlock(block);
    (*table->GetColumnParameters())[0]->SetHeaderKeywords({TObj::CUnicodeString(u"Description")});
    block->GetAlternativeSource(0)->GetRegionExpression()->SetText(block->GetDefaultRegionExpression(false));

    PageGen::CScanSettings scan;
    const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 0, {4, true})[0];
    const CPageContent content = MatcherTest::ContentFromTruth(page);
    CReport report;
    CLayoutMatcher matcher(layout, {&content}, &report);
    matcher.MatchAlternative(0);
    std::string said;
    for (const std::u16string& m : report.Messages)
        said += TObj::CUnicodeString(m).ToUtf8() + "\n";
    EXPECT_NE(said.find("MSG_MTC_BLOCK_NO_SOURCE"), std::string::npos) << said;
    EXPECT_EQ(said.find("MSG_MTC_CODE"), std::string::npos) << said;
}

TEST(TableSearch, TheMatchedTableGivesItsBodyToItsBlockValuesAsReadAndHeadingsOfItsColumns)
{
    using namespace MorvathStudio;
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* element = root->CreateSubElement(ET_Table, false, u"Items", -1);
    auto* table = dynamic_cast<ITableElement*>(element);
    auto* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    for (int c = 0; c < 4; c++)
        dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
    table->SetTableBlock(block);
    const char16_t* keywords[] = {u"Description", u"Quantity", u"Unit Price", u"Amount"};
    for (int c = 0; c < 4; c++)
        (*table->GetColumnParameters())[c]->SetHeaderKeywords({TObj::CUnicodeString(keywords[c])});
    (*table->GetColumnParameters())[3]->SetCheckContent(true);
    (*table->GetColumnParameters())[3]->SetContentType(TCCT_Currency);
    table->SetSearchFooter(true);
    table->SetIsFooterElement(false);
    table->SetFooterKeywords({TObj::CUnicodeString(u"Total due")});
    block->GetAlternativeSource(0)->SetSourceElementUsed(true);
    block->GetAlternativeSource(0)->SetSourceElement(CElementReference(dynamic_cast<ITemplateObject*>(element)));

    PageGen::CScanSettings scan;
    const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, 0, {4, true})[0];
    CPageContent content = MatcherTest::ContentFromTruth(page);
    // The first amount printed with its currency, as many invoices print it.
    const std::u16string printed = truthRows(page, &content)[0][3];
    for (CWord& w : content.Words)
        if (w.Text == printed) {
            w.Text = u"$" + printed;
            break;
        }
    CReport report;
    CLayoutMatcher matcher(layout, {&content}, &report);
    const CMatchResult result = matcher.MatchAlternative(0);
    const CMatchedBox* found = nullptr;
    const CMatchedBox* filled = nullptr;
    for (const CMatchedBox& b : result.Boxes) {
        if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element)) found = &b;
        if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(block)) filled = &b;
    }
    ASSERT_TRUE(found && filled && found->Table && filled->Table);

    // The block's box is the body: below the heading, above the footer line.
    EXPECT_EQ(filled->Box, content.ToDots(found->Table->Body));
    EXPECT_GT(filled->Box.top, content.ToDots(found->Table->Header).bottom - 2);
    EXPECT_LT(filled->Box.bottom, content.ToDots(found->Table->Footer).top + 2);

    // The amount reads as an amount ("$1,234.50" is 1234.50); the text keeps the print.
    std::u16string text, value;
    for (const CBoxProperty& p : found->Properties) {
        if (p.Name == u"Text") text = p.Value.Str();
        if (p.Name == u"Value") value = p.Value.Str();
    }
    const std::u16string firstText = text.substr(0, text.find(u'\n'));
    const std::u16string firstValue = value.substr(0, value.find(u'\n'));
    EXPECT_EQ(utf8(firstText.substr(firstText.rfind(u'\t') + 1)), utf8(u"$" + printed));
    std::u16string amount = printed;
    std::erase(amount, u',');
    EXPECT_EQ(utf8(firstValue.substr(firstValue.rfind(u'\t') + 1)), utf8(amount));
    EXPECT_EQ(firstValue.substr(0, firstValue.rfind(u'\t')), firstText.substr(0, firstText.rfind(u'\t')));

    // Each heading is the box of its column.
    CTableElementParts parts = MakeTableElementParts(dynamic_cast<ITemplateObject*>(element), found->Table, nullptr);
    ASSERT_TRUE(parts.Header);
    IBoxes* headings = parts.Header->GetPartBoxes();
    ASSERT_EQ(headings->GetSize(), 4);
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(headings->GetAt(c)->GetTemplateObject(), dynamic_cast<ITemplateObject*>((*table->GetColumnParameters())[c]->GetTableColumn()))
            << c;
}
