// A table element over the pages of a document: invoices of 3 to 40 items on one and two pages
// through the real page analysis, with rows, cells and the table's parts as the studio probes
// them; headers by element, optional or missing on a page that goes on with the table; and what
// a table without rows or without any column found gives; and tables of a repeated section that
// read in the columns of the section before.
#include "CLayoutMatcher.h"
#include "FormLayout/PageAnalysis.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/ObjectNames.h"
#include "TableBoxes.h"
#include "TextSearch.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/MatcherTestPages.h"
#include "engine/matcher/SampleInvoiceLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

class CReport : public IMatchReport {
public:
    std::vector<std::string> Messages;
    void Message(const std::u16string& text) override { Messages.push_back(TObj::CUnicodeString(text).ToUtf8()); }
    bool Continue() override { return true; }
    bool Said(const char* key) const
    {
        return std::any_of(Messages.begin(), Messages.end(), [&](const std::string& m) { return m.find(key) != std::string::npos; });
    }
};

std::string utf8(const TObj::CUnicodeString& text)
{
    return text.ToUtf8();
}

// A layout with one table element of four columns: Description, Quantity, Unit Price, Amount,
// ending at "Total due", rows by the amount column.
struct CTableLayout {
    TObj::CPtr<ITemplate> Layout = TObj::CreateObject<ITemplate>(ON_Template);
    ICompoundElement* Root = dynamic_cast<ICompoundElement*>(Layout->GetAlternative(0));
    IElement* Element = nullptr;
    ITableElement* Table = nullptr;

    ICompoundElement* Section = Root;   // where the table sits

    // `repeatable`: the table sits in a repeatable group of that name instead of the root.
    explicit CTableLayout(std::vector<std::u16string> keywords = {u"Description", u"Quantity", u"Unit Price", u"Amount"},
        const char16_t* repeatable = nullptr)
    {
        if (repeatable)
            Section = dynamic_cast<ICompoundElement*>(Root->CreateSubElement(ET_Repeatable, false, repeatable, -1));
        Element = Section->CreateSubElement(ET_Table, false, u"Items", -1);
        Table = dynamic_cast<ITableElement*>(Element);
        auto* block = dynamic_cast<IBlocks*>(Layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
        for (size_t c = 0; c < keywords.size(); c++)
            dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
        Table->SetTableBlock(block);
        Table->SetSearchHeader(true);
        for (size_t c = 0; c < keywords.size(); c++)
            Column(c)->SetHeaderKeywords({TObj::CUnicodeString(keywords[c])});
        Table->SetSearchFooter(true);
        Table->SetIsFooterElement(false);
        Table->SetFooterKeywords({TObj::CUnicodeString(u"Total due")});
        Table->SetStopWords({TObj::CUnicodeString(u"Continued")});
        Table->SetDetectRowsByColumns(true);
        Table->SetRowDetectionColumns({Column(keywords.size() - 1)});
    }
    ITableElementColumn* Column(size_t c) const { return (*Table->GetColumnParameters())[static_cast<int>(c)]; }

    CMatchResult Match(const std::vector<const CPageContent*>& pages, CReport& report) const
    {
        CLayoutMatcher matcher(Layout, pages, &report);
        return matcher.MatchAlternative(0);
    }
    std::vector<CMatchedBox> Boxes(const CMatchResult& result) const
    {
        std::vector<CMatchedBox> boxes;
        for (const CMatchedBox& b : result.Boxes)
            if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(Element))
                boxes.push_back(b);
        return boxes;
    }
};

std::u16string property(const CMatchedBox& box, const char16_t* name)
{
    for (const CBoxProperty& p : box.Properties)
        if (p.Name.Str() == name)
            return p.Value.Str();
    return {};
}

// The cells as the studio probes them: per column, one under each row separator and one at the
// bottom of the body.
std::vector<std::vector<IBox*>> probeCells(ITableBodyBox* body, const TObj::CRect& bodyBox)
{
    TObj::CArray<CTableBoxColumn> columns;
    TObj::CArray<int> separators;
    body->GetColumns(columns);
    body->GetRowSeparators(separators);
    std::vector<std::vector<IBox*>> cells;
    for (const CTableBoxColumn& c : columns) {
        cells.emplace_back();
        for (int y : separators)
            cells.back().push_back(body->GetCellBox(TObj::CPoint(c.Left + 1, y - 1)));
        cells.back().push_back(body->GetCellBox(TObj::CPoint(c.Left + 1, bodyBox.bottom - 1)));
    }
    return cells;
}

TObj::CRect boundsOf(const IBox* box)
{
    return box->GetRegion()->GetBoundingRect();
}

const char* const ItemFields[] = {"ItemDescription", "ItemQuantity", "ItemPrice", "ItemAmount"};

} // namespace

TEST(TableElement, InvoiceTablesOverOneAndTwoPagesGiveTheirRowsAndCells)
{
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    struct CCase { int Rows; bool Ruled; double Skew; int Resolution; size_t Pages; double Noise = 0.3; };
    // The noisy 200-dpi one had "Continued" misread, which then ended no table.
    const CCase cases[] = {{3, true, 0.8, 300, 1}, {25, false, -1.2, 300, 2}, {40, true, 1.5, 200, 2}, {30, false, 1.9, 200, 2, 0.5}};
    const CTableLayout layout;
    for (const CCase& t : cases) {
        SCOPED_TRACE(std::to_string(t.Rows) + " rows");
        PageGen::CScanSettings scan;
        scan.Skew = t.Skew;
        scan.Noise = t.Noise;
        scan.Resolution = t.Resolution;
        scan.Seed = 5 + t.Rows;
        const std::vector<PageGen::CSamplePage> pages = PageGen::MakeInvoicePages(scan, t.Rows % 3, {t.Rows, t.Ruled});
        ASSERT_EQ(pages.size(), t.Pages);
        std::vector<CPageContent> contents;
        for (size_t p = 0; p < pages.size(); p++)
            contents.push_back(ContentOf(analyzer->Analyze(*pages[p].Image, pages[p].Resolution, pages[p].Resolution,
                                             FormLayout::CPageAnalysisRequest(), nullptr),
                static_cast<int>(p) + 1));
        std::vector<const CPageContent*> pointers;
        for (const CPageContent& c : contents)
            pointers.push_back(&c);
        CReport report;
        const CMatchResult result = layout.Match(pointers, report);

        // One table box on each page, together holding every row.
        const std::vector<CMatchedBox> boxes = layout.Boxes(result);
        ASSERT_EQ(boxes.size(), t.Pages);
        int rows = 0;
        for (size_t p = 0; p < boxes.size(); p++) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const CMatchedBox& box = boxes[p];
            ASSERT_TRUE(box.Table);
            const int pageRows = std::stoi(utf8(property(box, u"Rows")));
            rows += pageRows;
            EXPECT_EQ(box.Table->RowSeparators.size() + 1, static_cast<size_t>(pageRows));
            EXPECT_EQ(box.Table->HeaderParts.size(), 4u);
            // Each page's table ends at a line: "Continued", or the total below the last row.
            EXPECT_FALSE(box.Table->Footer.IsRectEmpty());

            // Every printed item lies in the cell of its column and row, as the studio finds it.
            CTableElementParts parts = MakeTableElementParts(box.Object, box.Table, nullptr);
            ASSERT_TRUE(parts.Body && parts.Header);
            EXPECT_EQ(parts.Header->GetPartBoxes()->GetSize(), 4);
            const auto cells = probeCells(parts.Body, boundsOf(parts.Body));
            ASSERT_EQ(cells.size(), 4u);
            const double scale = pages[p].Resolution / 300.0;
            int placed = 0, inCell = 0;
            for (int c = 0; c < 4; c++) {
                for (const PageGen::CTruthItem& item : pages[p].Truth) {
                    if (item.Kind != PageGen::TItemKind::Word || item.Field != ItemFields[c])
                        continue;
                    const TObj::CRect& word = item.Box;
                    const TObj::CPoint centre(static_cast<int>(word.CenterPoint().x * scale), static_cast<int>(word.CenterPoint().y * scale));
                    placed++;
                    for (IBox* cell : cells[c])
                        inCell += cell && boundsOf(cell).PtInRect(centre);
                }
            }
            EXPECT_GE(inCell, placed - 2) << "of " << placed;
            for (const auto& column : cells)
                for (IBox* cell : column)
                    EXPECT_TRUE(cell && dynamic_cast<ICellBox*>(cell));
        }
        EXPECT_EQ(rows, t.Rows);

        // Hypotheses: the table, its pages, each page's header, footer and body.
        const IHypothesisSet* tables = nullptr;
        for (const IHypothesisSet* s = result.Result->GetInnerSet(); s && s->GetCount(); s = s->GetHypothesis(0)->GetNextSet())
            if (s->GetElement() == layout.Element)
                tables = s;
        ASSERT_TRUE(tables);
        const IHypothesis* best = tables->GetHypothesis(0);
        EXPECT_TRUE(best->IsFromBestPath());
        ASSERT_EQ(best->GetSubHypotheses()->GetCount(), static_cast<int>(t.Pages));
        ASSERT_TRUE(tables->GetInnerSet());
        for (int p = 0; p < static_cast<int>(t.Pages); p++) {
            const IHypothesis* page = best->GetSubHypotheses()->GetHypothesis(p);
            const IHypothesisSet* parts = page->GetSubHypotheses();
            ASSERT_EQ(parts->GetCount(), 3);
            EXPECT_FALSE(parts->GetHypothesis(0)->IsNullHypothesis());
            EXPECT_EQ(parts->GetHypothesis(1)->IsNullHypothesis(), p + 1 < static_cast<int>(t.Pages)) << "footer on page " << p + 1;
            const IBox* header = parts->GetHypothesis(0)->GetPageBoxes()->operator[](0).Box;
            const IBox* body = parts->GetHypothesis(2)->GetPageBoxes()->operator[](0).Box;
            EXPECT_TRUE(dynamic_cast<const ITableHeaderBox*>(header));
            EXPECT_TRUE(dynamic_cast<const ITableBodyBox*>(body));
        }

        // Kept as page data and read back, the parts still answer as table boxes.
        const auto again = LoadHypotheses(SaveHypotheses(result.Result, dynamic_cast<ITemplateObject*>(layout.Layout.Ptr())),
            dynamic_cast<ITemplateObject*>(layout.Layout.Ptr()));
        const IHypothesisSet* read = nullptr;
        for (const IHypothesisSet* s = again->GetInnerSet(); s && s->GetCount(); s = s->GetHypothesis(0)->GetNextSet())
            if (s->GetElement() == layout.Element)
                read = s;
        ASSERT_TRUE(read);
        const IHypothesis* lastPage = read->GetHypothesis(0)->GetSubHypotheses()->GetHypothesis(static_cast<int>(t.Pages) - 1);
        auto* body = dynamic_cast<ITableBodyBox*>(lastPage->GetSubHypotheses()->GetHypothesis(2)->GetPageBoxes()->operator[](0).Box.Ptr());
        ASSERT_TRUE(body);
        TObj::CArray<int> separators;
        body->GetRowSeparators(separators);
        EXPECT_EQ(separators.Size(), static_cast<int>(boxes.back().Table->RowSeparators.size()));
    }
}

namespace {

// Items under "Item" and "Price" on page 1 (a header, three rows, and "Continued" when asked),
// two more on page 2 without a header, then the total.
std::vector<CPageContent> shoppingList(bool continued, const char16_t* priceHeading = u"Price", bool total = true)
{
    std::vector<CPageContent> pages{MatcherTest::EmptyPage(1), MatcherTest::EmptyPage(2)};
    MatcherTest::AddLine(pages[0], 200, 400, u"Item");
    MatcherTest::AddLine(pages[0], 1200, 400, priceHeading);
    const char16_t* first[] = {u"Apples", u"Bananas", u"Cherries"};
    for (int r = 0; r < 3; r++) {
        MatcherTest::AddLine(pages[0], 200, 500 + 80 * r, first[r]);
        MatcherTest::AddLine(pages[0], 1200, 500 + 80 * r, u"2.00");
    }
    if (continued)
        MatcherTest::AddLine(pages[0], 200, 900, u"Continued overleaf");
    MatcherTest::AddLine(pages[1], 200, 300, u"Pears");
    MatcherTest::AddLine(pages[1], 1200, 300, u"3.00");
    MatcherTest::AddLine(pages[1], 200, 380, u"Plums");
    MatcherTest::AddLine(pages[1], 1200, 380, u"4.00");
    if (total)
        MatcherTest::AddLine(pages[1], 900, 500, u"Total due 15.00");
    for (CPageContent& p : pages)
        p.BuildLines();
    return pages;
}

} // namespace

TEST(TableElement, APageWithoutHeaderGoesOnWithTheTableAsItsSettingsSay)
{
    struct CCase { bool Continued; bool HeaderOnEachPage; bool Total; std::vector<int> Rows; };
    const CCase cases[] = {
        {true, false, true, {3, 2}},   // "Continued": page 2 is read in page 1's columns
        {true, true, true, {3}},       // each page must show the header: page 2 has none
        {false, false, true, {3, 2}},  // stopped mid-page, but the table's total closes page 2
        {false, false, false, {3}},    // stopped mid-page, and nothing says page 2 goes on with it
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(&t - cases);
        CTableLayout layout({u"Item", u"Price"});
        layout.Table->SetIsHeaderOnEachPage(t.HeaderOnEachPage);
        const std::vector<CPageContent> pages = shoppingList(t.Continued, u"Price", t.Total);
        CReport report;
        const std::vector<CMatchedBox> boxes = layout.Boxes(layout.Match({&pages[0], &pages[1]}, report));
        ASSERT_EQ(boxes.size(), t.Rows.size());
        for (size_t p = 0; p < boxes.size(); p++)
            EXPECT_EQ(utf8(property(boxes[p], u"Rows")), std::to_string(t.Rows[p]));
        if (t.Rows.size() == 2) {
            EXPECT_EQ(utf8(property(boxes[1], u"Value")), "Pears\t3.00\nPlums\t4.00");
            EXPECT_TRUE(boxes[1].Table->Header.IsRectEmpty());
        }
    }
}

TEST(TableElement, HeaderPartsByElementAndTablesThatCannotBeRead)
{
    // The price column's heading is whatever a static text element found ("Cost" here).
    {
        CTableLayout layout({u"Item", u"Zzzz"});
        IElement* label = layout.Root->CreateSubElement(ET_StaticText, false, u"CostLabel", 0);
        dynamic_cast<IStaticTextElement*>(label)->SetText(u"Cost");
        layout.Column(1)->SetHeaderByElement(true);
        layout.Column(1)->SetHeaderElement(CElementReference(dynamic_cast<ITemplateObject*>(label)));
        const std::vector<CPageContent> pages = shoppingList(false, u"Cost");
        CReport report;
        const std::vector<CMatchedBox> boxes = layout.Boxes(layout.Match({&pages[0]}, report));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(utf8(property(boxes[0], u"Value")), "Apples\t2.00\nBananas\t2.00\nCherries\t2.00");
        EXPECT_EQ(boxes[0].Table->HeaderParts.size(), 2u);
    }
    // An element found before that excludes the table keeps it off its place.
    {
        CTableLayout layout({u"Item", u"Price"});
        IElement* label = layout.Root->CreateSubElement(ET_StaticText, false, u"Apples", 0);
        dynamic_cast<IStaticTextElement*>(label)->SetText(u"Apples");
        const std::vector<CPageContent> pages = shoppingList(false);
        CReport report;
        EXPECT_EQ(layout.Boxes(layout.Match({&pages[0]}, report)).size(), 1u);
        label->GetExcludedElements()->InsertAt(0, CElementReference(dynamic_cast<ITemplateObject*>(layout.Element)));
        EXPECT_TRUE(layout.Boxes(layout.Match({&pages[0]}, report)).empty());
    }
    // A header alone, without rows: said so, and not found.
    {
        CTableLayout layout({u"Item", u"Price"});
        CPageContent page = MatcherTest::EmptyPage();
        MatcherTest::AddLine(page, 200, 400, u"Item");
        MatcherTest::AddLine(page, 1200, 400, u"Price");
        page.BuildLines();
        CReport report;
        EXPECT_TRUE(layout.Boxes(layout.Match({&page}, report)).empty());
        EXPECT_TRUE(report.Said("MSG_MTC_TABLE_NO_ROWS"));
    }
    // No column's heading found: no table, unless the header is optional and the columns have
    // bounds; then the rows are read in them at the null header's quality.
    // Bounds that hold nothing (left of a column right of its right) place no column either.
    struct CCase { bool Optional; bool Bounds; bool Found; bool Inverted = false; };
    for (const CCase& t : {CCase{false, true, false}, CCase{true, false, false}, CCase{true, true, true}, CCase{true, true, false, true}}) {
        SCOPED_TRACE(std::to_string(t.Optional) + std::to_string(t.Bounds));
        CTableLayout layout({u"Zzzz", u"Yyyy"});
        layout.Table->SetIsHeaderOptional(t.Optional);
        layout.Table->SetNullHeaderHypothesisQuality(0.4);
        layout.Table->SetSearchFooter(false);
        for (int c = 0; c < 2; c++) {
            layout.Column(c)->SetHasAbsoluteConstraints(t.Bounds);
            layout.Column(c)->SetLowerBound(t.Inverted ? 1500 : c == 0 ? 100 : 1100);
            layout.Column(c)->SetUpperBound(t.Inverted ? 100 : c == 0 ? 1000 : 1500);
        }
        const std::vector<CPageContent> pages = shoppingList(false);
        CReport report;
        const CMatchResult result = layout.Match({&pages[0]}, report);
        const std::vector<CMatchedBox> boxes = layout.Boxes(result);
        ASSERT_EQ(boxes.size(), t.Found ? 1u : 0u);
        // A table not found for want of its headings says so, and that placed columns are no help.
        EXPECT_EQ(report.Said("MSG_MTC_TABLE_NO_HEADING"), !t.Found);
        if (t.Found) {
            EXPECT_EQ(utf8(property(boxes[0], u"Rows")), "4");   // the heading line reads as a row too
            EXPECT_NEAR(result.Quality, (0.4 + 1) / 2, 1e-9);
        }
    }
}

TEST(TableElement, ATableWithNothingToFindItsHeaderByWarnsInItsErrors)
{
    // What a column offers the header search: keywords, a heading element or bounds. Without any
    // of them on a column that takes part, the element's errors carry a warning (its sheet then
    // shows the Errors tab); blank keywords and switched-off columns offer nothing.
    struct CCase { const char* Name; std::u16string Keyword; bool Bounds; bool Disabled; bool Warned; };
    const CCase cases[] = {
        {"no keywords", u"", false, false, true},
        {"blank keyword", u"  ", false, false, true},
        {"a keyword", u"Price", false, false, false},
        {"bounds", u"", true, false, false},
        {"a keyword on a switched-off column", u"Price", false, true, true},
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(t.Name);
        CTableLayout layout({u"", u""});
        layout.Column(1)->SetHeaderKeywords({TObj::CUnicodeString(t.Keyword)});
        layout.Column(1)->SetHasAbsoluteConstraints(t.Bounds);
        layout.Column(1)->SetIsDisabled(t.Disabled);
        TObj::CPtr<IErrors> errors(dynamic_cast<ITemplateObject*>(layout.Element)->GetErrors());
        ASSERT_EQ(errors->GetCount(), t.Warned ? 1 : 0);
        if (t.Warned) {
            EXPECT_EQ(errors->GetItem(0)->GetSeverity(), ES_Warning);
        }
        EXPECT_TRUE(dynamic_cast<ITemplateObject*>(layout.Element)->IsValid()) << "a warning is no error";
    }
}

TEST(TableElement, TwoTablesUnderTheSameHeadingsOnOnePage)
{
    // Fruit under one "Item / Price" line, vegetables under another further down.
    CPageContent page = MatcherTest::EmptyPage();
    const std::vector<std::vector<const char16_t*>> tables = {{u"Apples", u"Bananas", u"Cherries"}, {u"Leeks", u"Onions"}};
    for (size_t t = 0; t < tables.size(); t++) {
        const int top = 400 + 1000 * static_cast<int>(t);
        MatcherTest::AddLine(page, 200, top, u"Item");
        MatcherTest::AddLine(page, 1200, top, u"Price");
        for (size_t r = 0; r < tables[t].size(); r++) {
            MatcherTest::AddLine(page, 200, top + 100 + 80 * static_cast<int>(r), tables[t][r]);
            MatcherTest::AddLine(page, 1200, top + 100 + 80 * static_cast<int>(r), u"1.00");
        }
    }
    page.BuildLines();
    for (int headers : {1, 2}) {
        SCOPED_TRACE(headers);
        CTableLayout layout({u"Item", u"Price"});
        layout.Table->SetSearchFooter(false);
        layout.Table->SetMaxHeaderHypothesis(headers);
        layout.Element->SetMaxHypothesesCount(5);
        CReport report;
        const CMatchResult result = layout.Match({&page}, report);
        const IHypothesisSet* set = result.Result->GetInnerSet();
        ASSERT_TRUE(set && set->GetElement() == layout.Element);
        std::vector<std::string> values;
        for (int i = 0; i < set->GetCount(); i++)
            if (!set->GetHypothesis(i)->IsNullHypothesis())
                for (const CBoxProperty& p : *set->GetHypothesis(i)->GetPageBoxes()->operator[](0).Box->GetExtraProperties())
                    if (p.Name == u"Value")
                        values.push_back(p.Value.ToUtf8());
        // The upper table ends where the lower one's headings stand.
        std::vector<std::string> expected{"Apples\t1.00\nBananas\t1.00\nCherries\t1.00"};
        if (headers == 2)
            expected.push_back("Leeks\t1.00\nOnions\t1.00");
        EXPECT_EQ(values, expected);
    }
}

TEST(TableElement, LaterInstancesOfARepeatedSectionReadTheirRowsInTheFirstOnesColumns)
{
    // Three orders, each a heading, its items and a total; only the first shows the column
    // headings (the second, on the weak page, "Item" alone). The prices stand where "Price"
    // stands in the first order.
    auto orderPage = [](bool weak) {
    CPageContent page = MatcherTest::EmptyPage();
    const std::vector<std::vector<const char16_t*>> orders = {{u"Apples", u"Bananas", u"Cherries"}, {u"Leeks", u"Onions"}, {u"Figs"}};
    int y = 300;
    for (size_t o = 0; o < orders.size(); o++) {
        MatcherTest::AddLine(page, 200, y, u"Order " + std::u16string(1, static_cast<char16_t>(u'1' + o)));
        y += 100;
        if (o == 0 || (o == 1 && weak)) {
            MatcherTest::AddLine(page, 200, y, u"Item");
            if (o == 0)
                MatcherTest::AddLine(page, 1200, y, u"Price");
            y += 100;
        }
        for (const char16_t* item : orders[o]) {
            MatcherTest::AddLine(page, 200, y, item);
            MatcherTest::AddLine(page, 1200, y, u"2.50");
            y += 80;
        }
        MatcherTest::AddLine(page, 200, y + 20, u"Total due");
        y += 300;
    }
    page.BuildLines();
    return page;
    };
    const std::vector<std::string> all = {"Apples\t2.50\nBananas\t2.50\nCherries\t2.50", "Leeks\t2.50\nOnions\t2.50", "Figs\t2.50"};
    struct CCase { bool Use; bool Inside; bool Fixed; bool Weak; std::vector<std::string> Values; };
    const CCase cases[] = {
        {false, true, false, false, {all[0]}},  // as before: a later order without headings has no table
        {true, true, false, false, all},
        {true, false, false, false, {all[0]}},  // outside a repeatable group there is no earlier instance
        // The second order's heading line lacks "Price": the first order's price column completes it.
        {true, true, false, true, all},
        {true, true, true, true, all},
        // Without the setting "Item" alone is a fixed set of its own: no prices are read there.
        {false, true, true, true, {all[0], "Leeks 2.50\t\nOnions 2.50\t"}},
    };
    for (const CCase& t : cases) {
        SCOPED_TRACE(&t - cases);
        CTableLayout layout({u"Item", u"Price"}, t.Inside ? u"Orders" : nullptr);
        IElement* heading = layout.Section->CreateSubElement(ET_StaticText, false, u"Heading", 0);
        dynamic_cast<IStaticTextElement*>(heading)->SetText(u"Order");
        CRelation below;
        below.Type = RT_Below;
        below.Reference = CElementReference(dynamic_cast<ITemplateObject*>(heading));
        layout.Element->GetRelations()->InsertAt(0, below);
        layout.Table->SetUsePreviousInstances(t.Use);
        if (t.Fixed) {
            // Either column alone, or both: the first order shows both.
            layout.Table->SetIsFixedColumnOrder(true);
            layout.Table->SetFixedColumnSets({CTableColumnSet{u"Item", {layout.Column(0)}}, CTableColumnSet{u"Price", {layout.Column(1)}},
                CTableColumnSet{u"Both", {layout.Column(0), layout.Column(1)}}});
        }
        CReport report;
        const CPageContent page = orderPage(t.Weak);
        const std::vector<CMatchedBox> boxes = layout.Boxes(layout.Match({&page}, report));
        std::vector<std::string> values;
        for (const CMatchedBox& b : boxes)
            values.push_back(utf8(property(b, u"Value")));
        EXPECT_EQ(values, t.Values);
        // The later tables read in the first one's columns have no header of their own, or the
        // weaker line of the second order.
        for (size_t i = 1; i < boxes.size() && t.Use; i++)
            EXPECT_EQ(boxes[i].Table->Header.IsRectEmpty(), !(t.Weak && i == 1));
    }
}

namespace {

// An invoice's items as printed: per item, the words of each column (its description column
// with every further line of the item), and the words under the table.
struct CPrintedItems {
    std::vector<std::vector<std::vector<const PageGen::CTruthItem*>>> Items;   // item, column, words
    std::vector<const PageGen::CTruthItem*> After;
};

CPrintedItems printedItems(const PageGen::CSamplePage& page)
{
    CPrintedItems printed;
    std::string last;
    for (const PageGen::CTruthItem& item : page.Truth) {
        if (item.Kind != PageGen::TItemKind::Word)
            continue;
        if (item.Field == "AfterTable") {
            printed.After.push_back(&item);
            continue;
        }
        int column = -1;
        for (int c = 0; c < 4; c++)
            if (item.Field == ItemFields[c])
                column = c;
        if (item.Field == "ItemDetail" || item.Field == "ItemCode" || item.Field == "ItemTax")
            column = 0;
        if (column < 0)
            continue;
        if (item.Field == "ItemDescription" && last != "ItemDescription")
            printed.Items.emplace_back(4);
        printed.Items.back()[column].push_back(&item);
        last = item.Field;
    }
    return printed;
}

struct CTableFigures {
    int Rows = 0, RowsRight = 0;     // rows read; rows whose band holds their item's words and no word after the table
    int Cells = 0, CellsRight = 0;   // cells printed; cells read as printed
    bool Found = false;
};

// Matches an invoice and counts what its table read right against what was printed.
CTableFigures readInvoiceTable(const CTableLayout& layout, const PageGen::CSamplePage& page, CReport& report)
{
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    const CPageContent content =
        ContentOf(analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1);
    const CMatchResult result = layout.Match({&content}, report);
    CTableFigures figures;
    const CPrintedItems printed = printedItems(page);
    for (const auto& item : printed.Items)
        for (const auto& words : item)
            figures.Cells += !words.empty();
    const std::vector<CMatchedBox> boxes = layout.Boxes(result);
    if (boxes.size() != 1 || !boxes[0].Table)
        return figures;
    figures.Found = true;
    const CTableBoxLayout& table = *boxes[0].Table;
    const double scale = page.Resolution / 300.0;
    auto at = [&](const PageGen::CTruthItem* w) {
        return TObj::CPoint(static_cast<int>(w->Box.CenterPoint().x * scale), static_cast<int>(w->Box.CenterPoint().y * scale));
    };
    figures.Rows = static_cast<int>(table.RowSeparators.size()) + 1;
    for (int r = 0; r < figures.Rows && r < static_cast<int>(printed.Items.size()); r++) {
        const int top = r == 0 ? table.Body.top : table.RowSeparators[r - 1];
        const int bottom = r + 1 == figures.Rows ? table.Body.bottom : table.RowSeparators[r];
        auto inBand = [&](const PageGen::CTruthItem* w) { return at(w).y >= top && at(w).y < bottom; };
        bool right = true;
        for (const auto& words : printed.Items[r])
            right = right && std::all_of(words.begin(), words.end(), inBand);
        right = right && std::none_of(printed.After.begin(), printed.After.end(), inBand);
        figures.RowsRight += right;
    }
    // The cells' texts: one line per row, the cells parted by tabs.
    std::vector<std::vector<std::string>> cells;
    std::string text = utf8(property(boxes[0], u"Text")) + "\n";
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start) + "\t";
        cells.emplace_back();
        for (size_t s = 0, e; (e = line.find('\t', s)) != std::string::npos; s = e + 1)
            cells.back().push_back(line.substr(s, e - s));
    }
    for (size_t r = 0; r < printed.Items.size() && r < cells.size(); r++)
        for (size_t c = 0; c < 4 && c < cells[r].size(); c++) {
            std::string expected;
            for (const PageGen::CTruthItem* w : printed.Items[r][c])
                expected += (expected.empty() ? "" : " ") + w->Text;
            if (expected.empty())
                continue;
            // Recognition may misread a letter or see a speck; a line left out or taken in is more.
            const std::u16string read = TObj::CUnicodeString::FromUtf8(cells[r][c]).Str();
            const std::u16string printedText = TObj::CUnicodeString::FromUtf8(expected).Str();
            const bool right = EditDistance(read, printedText) <= 2 + static_cast<double>(printedText.size()) / 20;
            figures.CellsRight += right;
            if (!right)
                ADD_FAILURE() << "row " << r + 1 << " column " << c + 1 << ": read \"" << cells[r][c] << "\", printed \"" << expected << '"';
        }
    return figures;
}

} // namespace

// Items of several lines (a second title line, a product code, a tax rate in smaller print),
// then a subtotal, a section heading and a note: each row's band and cells hold the lines of
// its item, the last one's too, and nothing printed after the table, whether each row is one
// line of the detection column or gathers the lines under it.
TEST(TableElement, RowsAndCellsHoldTheirItemsLinesAndNothingAfterTheTable)
{
    struct CCase {
        const char* What;
        bool Ruled, Details, Tax, Notes;
        double Skew;
        int Resolution = 300;
    };
    const CCase cases[] = {
        {"details, ruled", true, true, false, false, 0.6},
        {"tax, ruled", true, false, true, false, -0.8},
        {"details, tax and notes", false, true, true, true, 1.1},
        {"notes", false, false, false, true, 0.3},
        {"details, tax and notes, ruled, 200 dpi", true, true, true, true, -0.5, 200},
    };
    for (size_t k = 0; k < std::size(cases); k++) {
        const CCase& t = cases[k];
        PageGen::CInvoiceOptions options;
        options.Rows = 4;
        options.Ruled = t.Ruled;
        options.ItemDetails = t.Details;
        options.ItemTax = t.Tax;
        options.NotesAfterTable = t.Notes;
        PageGen::CScanSettings scan;
        scan.Skew = t.Skew;
        scan.Noise = 0.3;
        scan.Resolution = t.Resolution;
        scan.Seed = 40 + k;
        const PageGen::CSamplePage page = PageGen::MakeInvoicePages(scan, static_cast<int>(k), options).front();
        for (bool oneLine : {true, false}) {
            SCOPED_TRACE(std::string(t.What) + (oneLine ? ", each row one line" : ", rows gathered"));
            const CTableLayout layout;
            layout.Table->SetRowCorrespondsLineByColumns(oneLine);
            CReport report;
            const CTableFigures f = readInvoiceTable(layout, page, report);
            ASSERT_TRUE(f.Found);
            EXPECT_EQ(f.Rows, 4);
            EXPECT_EQ(f.RowsRight, 4);
            EXPECT_EQ(f.CellsRight, f.Cells);
        }
    }
}

// The heading "Details" is found by a label element, whose word the footnote ("Bank details")
// holds too: the table found under the heading has all its rows, and the log says nothing of
// the footnote's line having none. Where that line is all there is, the log says so.
TEST(TableElement, TheLogSpeaksOfTheHeaderTheTableWasFoundUnder)
{
    PageGen::CInvoiceOptions options;
    options.Rows = 4;
    options.NotesAfterTable = true;
    options.DescriptionHeading = "Details";
    PageGen::CScanSettings scan;
    scan.Noise = 0.3;
    scan.Skew = 0.4;
    const PageGen::CSamplePage invoice = PageGen::MakeInvoicePages(scan, 1, options).front();
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    const CPageContent scanned =
        ContentOf(analyzer->Analyze(*invoice.Image, invoice.Resolution, invoice.Resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1);
    CPageContent footnoteOnly = MatcherTest::EmptyPage();
    MatcherTest::AddLine(footnoteOnly, 150, 3000, u"Please pay within 30 days. Bank details: Harbour Savings");
    footnoteOnly.BuildLines();

    for (const CPageContent* page : std::vector<const CPageContent*>{&scanned, &footnoteOnly}) {
        const bool table = page == &scanned;
        SCOPED_TRACE(table ? "the invoice" : "the footnote alone");
        CTableLayout layout({u"Details", u"Amount"});
        IElement* label = layout.Root->CreateSubElement(ET_StaticText, false, u"DetailsLabel", 0);
        dynamic_cast<IStaticTextElement*>(label)->SetText(u"Details");
        layout.Column(0)->SetHeaderByElement(true);
        layout.Column(0)->SetHeaderElement(CElementReference(dynamic_cast<ITemplateObject*>(label)));
        // The amounts are read where they are printed, under no heading of their own.
        layout.Table->SetIsHeaderOptional(true);
        layout.Column(1)->SetHeaderKeywords({});
        layout.Column(1)->SetHasAbsoluteConstraints(true);
        layout.Column(1)->SetLowerBound(1950);
        layout.Column(1)->SetUpperBound(2330);
        CReport report;
        const std::vector<CMatchedBox> boxes = layout.Boxes(layout.Match({page}, report));
        if (table) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(utf8(property(boxes[0], u"Rows")), "4");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(report.Said("MSG_MTC_TABLE_NO_ROWS"), !table);
    }
}
