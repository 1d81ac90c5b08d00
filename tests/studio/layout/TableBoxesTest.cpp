// Tables on the page: a matched table taken apart into its parts, the grid of a matched table
// block, and the editable table block's shapes built from the engine, its splitter limits, its
// edits and the column menu; operations that outlive the layer of their box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeEngineBoxes.h"
#include "Layout/CAlterableTemplateObjectsLayout.h"
#include "Layout/CPageLayers.h"
#include "Layout/CTemplateObjectsLayout.h"
#include "Layout/TableSplitterOperations.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/Types.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"
#include "ToolsFixture.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;

namespace {

class CFakeColumn : public CFakeObject, public MorvathStudio::ITableColumn {
public:
    explicit CFakeColumn(std::u16string name) : CFakeObject(MorvathStudio::TOT_Block, nullptr), Name(std::move(name)) {}
    std::u16string Name;
    TObj::CUnicodeString GetName() const override { return TObj::CUnicodeString(Name); }
    int GetColumnType() const override { return 3; }
    void SetColumnType(int) override {}
};

// A table block (or a table element) with named columns as its items.
class CFakeTable : public CFakeObject, public MorvathStudio::ITemplateObjects {
public:
    explicit CFakeTable(int columns, int type = MorvathStudio::TOT_Block) : CFakeObject(type, nullptr)
    {
        for (int i = 0; i < columns; i++) Columns.Add(CPtr<CFakeColumn>(new CFakeColumn(u"C" + std::u16string(1, char16_t(u'A' + i % 26)))));
    }
    CArray<CPtr<CFakeColumn>> Columns;
    MorvathStudio::ITemplateObjects* GetItems() const override { return const_cast<CFakeTable*>(this); }
    int GetCount() const override { return Columns.Size(); }
    MorvathStudio::ITemplateObject* GetItem(int index) const override { return Columns[index]; }
    void GetFullName(TObj::CUnicodeString& name) const override { name = u"Layout.Items"; }
};

// The engine's table block as far as the box needs it: placed columns, the splitters between free
// parts and the row separators; a splitter on a column's right edge or inside it is not reported.
class CFakeTableBlockBox : public CFakeBox, public MorvathStudio::ITableBlockBox, public MorvathStudio::ITableBodyBox {
public:
    CFakeTableBlockBox(const CRect& r, CFakeTable* table) : CFakeBox({r}, table) {}
    struct CPlaced {
        CPtr<TObj::IObject> Column;
        int Left, Right;
    };
    std::vector<CPlaced> Placed;
    std::vector<int> Splitters, Rows;

    void GetColumns(CArray<MorvathStudio::CTableBoxColumn>& columns) const override
    {
        columns.DeleteAll();
        std::vector<CPlaced> sorted = Placed;
        std::sort(sorted.begin(), sorted.end(), [](const CPlaced& a, const CPlaced& b) { return a.Left < b.Left; });
        for (const CPlaced& p : sorted) columns.Add({p.Column, p.Left, p.Right});
    }
    void GetRowSeparators(CArray<int>& rows) const override
    {
        std::vector<int> sorted = Rows;
        std::sort(sorted.begin(), sorted.end());
        rows.DeleteAll();
        for (int y : sorted) rows.Add(y);
    }
    MorvathStudio::IBox* GetCellBox(const CPoint&) const override { return nullptr; }
    void GetVerticalSplitters(CArray<int>& splitters) const override
    {
        std::vector<int> sorted = Splitters;
        std::sort(sorted.begin(), sorted.end());
        splitters.DeleteAll();
        for (int x : sorted)
            if (std::none_of(Placed.begin(), Placed.end(), [x](const CPlaced& p) { return p.Left < x && x <= p.Right; })) splitters.Add(x);
    }
    void AddVerticalSplitter(int x) override
    {
        if (std::find(Splitters.begin(), Splitters.end(), x) == Splitters.end()) Splitters.push_back(x);
    }
    void DeleteVerticalSplitter(int x) override { std::erase(Splitters, x); }
    void AddHorizontalSplitter(int y) override { Rows.push_back(y); }
    void DeleteHorizontalSplitter(int y) override { std::erase(Rows, y); }
    void PlaceColumn(TObj::IObject* column, int left, int right) override
    {
        UnplaceColumn(column);
        std::erase_if(Splitters, [&](int x) { return left < x && x < right; });
        Placed.push_back({CPtr<TObj::IObject>(column), left, right});
    }
    void UnplaceColumn(TObj::IObject* column) override
    {
        std::erase_if(Placed, [&](const CPlaced& p) { return p.Column.Ptr() == column; });
    }
    void Move(const TObj::CSize&) override {}
    // "column name: left-right" of every placed column, left to right.
    std::string Columns() const
    {
        CArray<MorvathStudio::CTableBoxColumn> columns;
        GetColumns(columns);
        std::string text;
        for (const auto& c : columns)
            text += (text.empty() ? "" : " ") + dynamic_cast<MorvathStudio::ITemplateObject*>(c.Column.Ptr())->GetName().ToUtf8() + ":" +
                std::to_string(c.Left) + "-" + std::to_string(c.Right);
        return text;
    }
};

// The box's vertical list as "free 0-100 | 100 | CA 100-300": parts and splitters.
std::string Shapes(const CAlterableTableBlockBox& box)
{
    std::string text;
    const CVerticalShapesList& list = box.GetVerticalShapes();
    for (int i = 0; i < list.Count(); i++) {
        if (!text.empty()) text += " | ";
        if (auto* s = dynamic_cast<CSplitterShape*>(list.GetAt(i))) {
            text += std::to_string(s->position);
            continue;
        }
        auto* c = static_cast<CColumnShape*>(list.GetAt(i));
        text += (c->Column ? dynamic_cast<MorvathStudio::ITemplateObject*>(c->Column.Ptr())->GetName().ToUtf8() : std::string("free")) + " " +
            std::to_string(c->Rect.left) + "-" + std::to_string(c->Rect.right);
    }
    return text;
}

// A 300-dpi page at a zoom of 1: image pixels, layout dots and view pixels are the same. The table
// block's reference box spans (100, 100, 700, 500).
class TableBlockFixture : public ::testing::Test {
protected:
    CShellSettings settings;
    CPageLayers page{300};
    CPtr<CFakeTable> table{new CFakeTable(4)};
    CPtr<CFakeTableBlockBox> engine{new CFakeTableBlockBox({100, 100, 700, 500}, table)};
    CPtr<CFakeBoxes> boxes{new CFakeBoxes};
    CAlterableTemplateObjectsLayout* layer = nullptr;

    void SetUp() override
    {
        SetShellSettings(&settings);
        page.SetImageRect({0, 0, 1000, 1000});
        page.SetRect({0, 0, 1000, 1000});
    }
    void TearDown() override
    {
        page.SetLayer(CPageLayers::LS_Blocks, nullptr);
        SetShellSettings(nullptr);
    }
    CFakeColumn* Column(int i) { return table->Columns[i]; }
    CAlterableTableBlockBox& Build()
    {
        boxes->Boxes.Add(CPtr<CFakeBox>(engine.Ptr()));
        layer = new CAlterableTemplateObjectsLayout(&page, 0x0000ff);
        page.SetLayer(CPageLayers::LS_Blocks, layer);
        layer->Build(boxes);
        layer->SetVisibleAll(true);
        auto* box = dynamic_cast<CAlterableTableBlockBox*>(layer->GetAt(0));
        EXPECT_NE(box, nullptr);
        return *box;
    }
    CSplitterShape* Vertical(CAlterableTableBlockBox& box, int x) { return box.HitTestSplitter({x, 300}, SF_Vertical); }
};

TEST_F(TableBlockFixture, ShapesFollowTheEnginesColumnsAndSplitters)
{
    struct {
        std::vector<std::pair<int, std::pair<int, int>>> placed;  // column index, left, right
        std::vector<int> splitters;
        const char* shapes;
    } cases[] = {
        {{}, {}, "free 100-700"},
        // A column at the right edge ends the list: no splitter follows it.
        {{{0, {400, 700}}}, {}, "free 100-400 | 400 | CA 400-700"},
        // A splitter on a column's left edge stands for both: no second splitter.
        {{{1, {300, 500}}}, {300}, "free 100-300 | 300 | CB 300-500 | 500 | free 500-700"},
        {{{0, {100, 250}}, {1, {250, 400}}}, {550}, "CA 100-250 | 250 | CB 250-400 | 400 | free 400-550 | 550 | free 550-700"},
    };
    for (const auto& c : cases) {
        engine->Placed.clear();
        for (const auto& [index, edges] : c.placed) engine->Placed.push_back({CPtr<TObj::IObject>(Column(index)), edges.first, edges.second});
        engine->Splitters = c.splitters;
        CAlterableTableBlockBox& box = Build();
        EXPECT_EQ(Shapes(box), c.shapes);
        EXPECT_EQ(box.GetKind(), BK_AlterableTableBlock);
        page.SetLayer(CPageLayers::LS_Blocks, nullptr);
        boxes->Boxes.DeleteAll();
    }
}

TEST_F(TableBlockFixture, SplittersStop20PixelsShortAndNeverPassANeighbour)
{
    engine->Rows = {200, 205, 210, 400};
    engine->Placed = {{CPtr<TObj::IObject>(Column(0)), 290, 300}, {CPtr<TObj::IObject>(Column(1)), 300, 305}};
    CAlterableTableBlockBox& box = Build();
    CSplitterShape* crowded = box.HitTestSplitter({400, 205}, SF_Horizontal);
    CSplitterShape* last = box.HitTestSplitter({400, 400}, SF_Horizontal);
    CSplitterShape* between = Vertical(box, 300);
    ASSERT_TRUE(crowded && last && between);
    EXPECT_EQ(crowded->position, 205);
    EXPECT_EQ(between->position, 300);
    EXPECT_EQ(box.HitTestSplitter({301, 206}, SF_Both), crowded);  // horizontal ones first
    struct {
        CSplitterShape* splitter;
        int orientation;
        CPoint to;
        int expected;
    } cases[] = {
        // Room: 20 short of the box's bottom edge, 20 short of the splitter above.
        {last, SO_Horizontal, {0, 900}, 480},
        {last, SO_Horizontal, {0, 0}, 230},
        {last, SO_Horizontal, {0, 333}, 333},
        // Neighbours 10 pixels apart leave no room: the splitter stays where it is wherever
        // the pointer goes, instead of passing a neighbour and turning the order round.
        {crowded, SO_Horizontal, {0, 100}, 205},
        {crowded, SO_Horizontal, {0, 900}, 205},
        {between, SO_Vertical, {50, 0}, 300},
        {between, SO_Vertical, {900, 0}, 300},
    };
    for (const auto& c : cases) {
        CPoint p = c.to;
        box.ClampSplitterPosition(p, c.splitter, c.orientation);
        EXPECT_EQ(c.orientation == SO_Horizontal ? p.y : p.x, c.expected) << c.splitter->position << " to " << c.to.x << "," << c.to.y;
    }
    CPoint p;
    EXPECT_THROW(box.ClampSplitterPosition(p, nullptr, SO_Vertical), TObj::CInternalException);
    EXPECT_THROW(box.ClampSplitterPosition(p, crowded, 3), TObj::CInternalException);
}

TEST_F(TableBlockFixture, EditsGoIntoTheEngineAndTheShapesFollow)
{
    engine->Placed = {{CPtr<TObj::IObject>(Column(0)), 100, 300}, {CPtr<TObj::IObject>(Column(1)), 300, 500}};
    CAlterableTableBlockBox& box = Build();
    // The splitter between two placed columns moves both edges.
    box.MoveSplitter(Vertical(box, 300), SO_Vertical, {360, 300});
    EXPECT_EQ(engine->Columns(), "CA:100-360 CB:360-500");
    EXPECT_EQ(Shapes(box), "CA 100-360 | 360 | CB 360-500 | 500 | free 500-700");
    // Deleting it keeps the left column, widened over the right one, which leaves the block.
    box.DeleteSplitter(Vertical(box, 360), SO_Vertical);
    EXPECT_EQ(engine->Columns(), "CA:100-500");
    // A splitter added inside a column leaves the column the left part.
    box.AddSplitter({200, 300}, SO_Vertical);
    EXPECT_EQ(Shapes(box), "CA 100-200 | 200 | free 200-500 | 500 | free 500-700");
    // A column taken out leaves splitters at its inner edges only.
    box.SelectColumnAt({150, 300});
    ASSERT_TRUE(box.IsColumnSelected());
    box.RemoveSelectedColumn();
    EXPECT_EQ(engine->Columns(), "");
    EXPECT_EQ(Shapes(box), "free 100-200 | 200 | free 200-500 | 500 | free 500-700");
    EXPECT_FALSE(box.IsColumnSelected());
    box.AddSplitter({400, 250}, SO_Horizontal);
    EXPECT_EQ(engine->Rows, std::vector<int>{250});
    EXPECT_THROW(box.AddSplitter({800, 250}, SO_Horizontal), TObj::CInternalException);
}

TEST_F(TableBlockFixture, TheMenuOffersOnlyUnplacedColumnsAndAtMost101)
{
    table = new CFakeTable(120);
    engine = new CFakeTableBlockBox({100, 100, 700, 500}, table);
    engine->Placed = {{CPtr<TObj::IObject>(Column(1)), 100, 300}};
    CAlterableTableBlockBox& box = Build();
    CArray<CFreeColumnItem> items;
    // A placed column selected: nothing to offer.
    box.SelectColumnAt({200, 300});
    box.GetFreeColumns(items);
    EXPECT_TRUE(items.IsEmpty());
    box.SelectColumnAt({500, 300});
    box.GetFreeColumns(items);
    ASSERT_EQ(items.Size(), 101);
    EXPECT_EQ(items[0].CommandId, ID_ASSIGN_COLUMN_FIRST);
    EXPECT_EQ(items[0].Name, u"CA");
    EXPECT_EQ(items[1].Name, u"CC");  // CB is placed
    EXPECT_EQ(items[100].CommandId, ID_ASSIGN_COLUMN_LAST);
    // An id the menu did not offer changes nothing.
    EXPECT_FALSE(box.AssignColumn(ID_ASSIGN_COLUMN_LAST + 1));
    EXPECT_FALSE(box.AssignColumn(ID_ASSIGN_COLUMN_FIRST - 1));
    EXPECT_EQ(engine->Placed.size(), 1u);
    EXPECT_TRUE(box.AssignColumn(ID_ASSIGN_COLUMN_FIRST + 1));
    EXPECT_EQ(engine->Columns(), "CB:100-300 CC:300-700");
    // The menu list is spent.
    EXPECT_FALSE(box.AssignColumn(ID_ASSIGN_COLUMN_FIRST));
}

TEST_F(TableBlockFixture, AnOperationOutlivingItsLayerWritesNothing)
{
    engine->Placed = {{CPtr<TObj::IObject>(Column(0)), 100, 300}};
    CAlterableTableBlockBox& box = Build();
    CFakeToolView view;
    view.Pages.Add(&page);
    page.AttachView(&view);
    CMoveSplitterOperation move(&view, {300, 300}, 0, &box);
    ASSERT_TRUE(move.CanStart());
    move.Track({450, 300}, 0);
    EXPECT_EQ(move.GetCurrentImagePoint().x, 450);
    // The page drops its layers (a refresh): the operation keeps its box and splitter alive, and
    // the box is no longer shown.
    page.DropLayers(LF_All);
    ASSERT_FALSE(view.IsBoxShown(&box));
    EXPECT_EQ(move.GetSplitter()->position, 300);
    move.Finish();
    EXPECT_EQ(engine->Columns(), "CA:100-300");
    page.DetachView();
}

TEST_F(TableBlockFixture, SplitterToolsActOnTheBlockUnderTheMouse)
{
    engine->Placed = {{CPtr<TObj::IObject>(Column(0)), 100, 300}};
    engine->Rows = {300};
    CAlterableTableBlockBox& box = Build();
    CFakeToolView view;
    view.Pages.Add(&page);
    page.AttachView(&view);
    CAddVerticalSplitterTool vertical(&view, TOOL_ADD_VERTICAL_SPLITTER);
    CAddHorizontalSplitterTool horizontal(&view, TOOL_ADD_HORIZONTAL_SPLITTER);
    CDeleteSplitterTool remove(&view, TOOL_DELETE_SPLITTER);
    for (int mode : {0, 2, 3, 4}) {
        view.Mode = mode;
        EXPECT_FALSE(vertical.IsEnabled()) << mode;
    }
    view.Mode = 1;
    EXPECT_TRUE(vertical.IsEnabled());
    const auto click = [](CBaseTool& tool, CPoint p) {
        tool.OnMouseMove(p, 0);
        tool.OnLButtonDown(p, 0);
        tool.OnLButtonUp(p, 0);
    };
    // Hovering picks the block out; empty page lets it go.
    vertical.OnMouseMove({500, 400}, 0);
    EXPECT_TRUE(box.IsActive());
    vertical.OnMouseMove({900, 900}, 0);
    EXPECT_FALSE(box.IsActive());
    // Beside a splitter or on the outline a click adds nothing.
    click(vertical, {302, 400});
    click(vertical, {700, 400});
    EXPECT_TRUE(engine->Splitters.empty());
    click(vertical, {500, 400});
    EXPECT_EQ(engine->Splitters, std::vector<int>{500});
    click(horizontal, {400, 420});
    // Near a horizontal and a vertical splitter at once, the horizontal one goes.
    click(remove, {301, 301});
    EXPECT_EQ(engine->Rows, std::vector<int>{420});
    EXPECT_EQ(engine->Columns(), "CA:100-300");
    page.DetachView();
}

// ---- The matched layout ----

class CFakeTablePart : public CFakeBox {
public:
    using CFakeBox::CFakeBox;
};

class CFakeCell : public CFakeBox, public MorvathStudio::ICellBox {
public:
    using CFakeBox::CFakeBox;
};

class CFakeHeader : public CFakeBox, public MorvathStudio::ITableHeaderBox {
public:
    using CFakeBox::CFakeBox;
    CPtr<CFakeBoxes> Parts{new CFakeBoxes};
    MorvathStudio::IBoxes* GetPartBoxes() const override { return Parts; }
};

// A body of columns and rows whose cells are made when asked for.
class CFakeBody : public CFakeBox, public MorvathStudio::ITableBodyBox {
public:
    CFakeBody(const CRect& r, MorvathStudio::ITemplateObject* table) : CFakeBox({r}, table) {}
    CArray<MorvathStudio::CTableBoxColumn> Columns;
    CArray<int> Rows;
    mutable CArray<CPtr<CFakeCell>> Cells;
    void GetColumns(CArray<MorvathStudio::CTableBoxColumn>& columns) const override { columns = Columns; }
    void GetRowSeparators(CArray<int>& rows) const override { rows = Rows; }
    MorvathStudio::IBox* GetCellBox(const CPoint& p) const override
    {
        const CRect b = GetRegion()->GetBoundingRect();
        for (const auto& c : Columns) {
            if (p.x < c.Left || p.x >= c.Right) continue;
            int top = b.top, bottom = b.bottom;
            for (int y : Rows) {
                if (y > p.y) {
                    bottom = y;
                    break;
                }
                top = y;
            }
            Cells.Add(CPtr<CFakeCell>(new CFakeCell({{c.Left, top, c.Right, bottom}}, GetTemplateObject())));
            return Cells[Cells.Size() - 1];
        }
        return nullptr;
    }
};

class CFakeTableElementBox : public CFakeBox, public MorvathStudio::ITableElementBox {
public:
    using CFakeBox::CFakeBox;
    CPtr<CFakeBody> Body;
    CPtr<CFakeHeader> Header;
    CPtr<CFakeTablePart> Footer;
    MorvathStudio::ITableBodyBox* GetBodyBox() const override { return Body; }
    MorvathStudio::IBox* GetExtraPartBox() const override { return Footer; }
    MorvathStudio::ITableHeaderBox* GetHeaderBox() const override { return Header; }
};

namespace {

// A table element's box `box` of two columns (100 to 300 and 300 to 500) whose body runs from
// 200 to 500 under a header from 150 to 200.
CPtr<CFakeTableElementBox> twoColumnTable(CFakeTable* element, const CRect& box)
{
    CPtr<CFakeTableElementBox> table(new CFakeTableElementBox({box}, element));
    table->Body = new CFakeBody({100, 200, 500, 500}, element);
    table->Body->Columns = {{CPtr<TObj::IObject>(element->Columns[0]), 100, 300}, {CPtr<TObj::IObject>(element->Columns[1]), 300, 500}};
    table->Header = new CFakeHeader({{100, 150, 500, 200}}, element);
    return table;
}

// The page's layer of elements, built with the one table.
CTemplateObjectsLayout* showTable(CPageLayers& page, CFakeTableElementBox* table)
{
    CPtr<CFakeBoxes> boxes(new CFakeBoxes);
    boxes->Boxes.Add(CPtr<CFakeBox>(table));
    auto* layer = new CTemplateObjectsLayout(&page, 0x0000ff);
    page.SetLayer(CPageLayers::LS_Elements, layer);
    layer->Build(boxes);
    return layer;
}

} // namespace

TEST(MatchedTables, ATableShowsItsPartsAndEachStandsForTheTable)
{
    CShellSettings settings;
    SetShellSettings(&settings);
    CPageLayers page(300);
    page.SetImageRect({0, 0, 1000, 1000});
    page.SetRect({0, 0, 1000, 1000});
    CPtr<CFakeTable> element(new CFakeTable(2, MorvathStudio::TOT_Element));
    CPtr<CFakeTableElementBox> table = twoColumnTable(element, {100, 100, 500, 600});
    table->Body->Rows = {350};
    table->Header->Parts->Boxes.Add(CPtr<CFakeBox>(new CFakeBox({{100, 150, 300, 200}}, element)));
    table->Footer = new CFakeTablePart({{100, 500, 500, 550}}, element);
    CTemplateObjectsLayout* layer = showTable(page, table);

    // Body, cells column by column top to bottom, further part, header, header parts.
    std::vector<std::pair<int, CRect>> expected = {{BK_TemplateObjectTable, {100, 200, 500, 500}},
        {BK_TemplateObjectTableCell, {100, 200, 300, 350}}, {BK_TemplateObjectTableCell, {100, 350, 300, 500}},
        {BK_TemplateObjectTableCell, {300, 200, 500, 350}}, {BK_TemplateObjectTableCell, {300, 350, 500, 500}},
        {BK_TemplateObjectTableChild, {100, 500, 500, 550}}, {BK_TemplateObjectTableChild, {100, 150, 500, 200}},
        {BK_TemplateObjectTableChild, {100, 150, 300, 200}}};
    ASSERT_EQ(layer->GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < layer->GetCount(); i++) {
        EXPECT_EQ(layer->GetAt(i)->GetKind(), expected[i].first) << i;
        EXPECT_EQ(layer->GetAt(i)->GetImageRegion().GetBoundingRect(), expected[i].second) << i;
    }
    // Showing the table element shows and activates its cells and parts too.
    layer->ShowTemplateObject(element, true, true);
    for (int i = 0; i < layer->GetCount(); i++) EXPECT_TRUE(layer->GetAt(i)->IsActive()) << i;
    // An active cell is tinted twice as strongly as an inactive one.
    auto* cell = static_cast<CTemplateObjectTableCellBox*>(layer->GetAt(1));
    EXPECT_EQ(cell->GetFillColor(), LightenColor(0x0000ff, 2));
    cell->SetActive(false);
    EXPECT_EQ(cell->GetFillColor(), LightenColor(0x0000ff, 8));
    // A part names its table.
    CPropertyRowList rows;
    layer->GetAt(6)->FillPropertyList(rows);
    ASSERT_FALSE(rows.GetRows().IsEmpty());
    EXPECT_EQ(rows.GetRows()[0].Value, u"Layout.Items");
    // The body's captions stand one text line above the table's header, one per column, where
    // they strike through no heading.
    CTableGrid grid;
    static_cast<CTemplateObjectTableBox*>(layer->GetAt(0))->GetGrid(grid);
    ASSERT_EQ(grid.Captions.Size(), 2);
    EXPECT_EQ(grid.Captions[1].Name, u"CB");
    EXPECT_EQ(grid.Captions[1].Rect, CRect(300, 150 - CBoxPresentation::GetTextLineHeight(), 500, 150));
    EXPECT_TRUE(grid.Lines.IsEmpty());
    // The bounding rectangle reaches over the captions.
    EXPECT_LE(layer->GetAt(0)->GetBoundingRect().top, 150 - CBoxPresentation::GetTextLineHeight());
    page.SetLayer(CPageLayers::LS_Elements, nullptr);
    SetShellSettings(nullptr);
}

namespace {

// A page whose image has print in some bands of rows across its whole width, and specks of a
// couple of dark pixels in every other row.
class CPrintedPage : public CPageLayers {
public:
    std::vector<std::pair<int, int>> Print;   // top and bottom (exclusive) of each band, image pixels
    CPrintedPage() : CPageLayers(300) {}
    std::vector<int> GetInkRows(const CRect& area) const override
    {
        std::vector<int> rows;
        for (int y = area.top; y < area.bottom; y++) {
            const bool printed = std::any_of(Print.begin(), Print.end(), [&](const auto& b) { return y >= b.first && y < b.second; });
            rows.push_back(printed ? area.Width() : 2);
        }
        return rows;
    }
};

} // namespace

// Captions stand just over the header where nothing is printed there, else over what is
// printed closest above it: a ruling line closing the table, a line of text set close over it.
TEST(MatchedTables, ColumnCaptionsStandClearOfWhatIsPrintedOverTheTable)
{
    CShellSettings settings;
    SetShellSettings(&settings);
    const int line = CBoxPresentation::GetTextLineHeight();
    const struct {
        const char* What;
        std::vector<std::pair<int, int>> Print;
        int Highest;       // the highest the captions' bottom may stand
        bool Room = true;  // a clear band is there
    } cases[] = {
        {"nothing printed", {}, 150 - line / 2},
        {"a ruling line over the header", {{140, 144}}, 140 - line / 2},
        {"a line of text close over the rule", {{105, 138}, {140, 144}}, 105 - line / 2},
        {"print all the way up", {{-400, 150}}, 150 - line / 2, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.What);
        CPrintedPage page;
        page.Print = t.Print;
        page.SetImageRect({0, 0, 1000, 1000});
        page.SetRect({0, 0, 1000, 1000});
        CPtr<CFakeTable> element(new CFakeTable(2, MorvathStudio::TOT_Element));
        CTemplateObjectsLayout* layer = showTable(page, twoColumnTable(element, {100, 150, 500, 500}));
        CTableGrid grid;
        auto* body = static_cast<CTemplateObjectTableBox*>(layer->GetAt(0));
        body->GetGrid(grid);
        ASSERT_EQ(grid.Captions.Size(), 2);
        for (const CTableCaption& caption : grid.Captions) {
            EXPECT_LE(caption.Rect.bottom, 150);
            EXPECT_GE(caption.Rect.bottom, t.Highest);
            if (t.Room)
                for (const auto& [top, bottom] : t.Print)
                    EXPECT_TRUE(caption.Rect.bottom <= top || caption.Rect.top >= bottom) << "strikes the print at " << top;
            // Painting the box repaints its captions.
            EXPECT_EQ(body->GetBoundingRect() | caption.Rect, body->GetBoundingRect());
        }
        page.SetLayer(CPageLayers::LS_Elements, nullptr);
    }
    SetShellSettings(nullptr);
}

TEST(MatchedTables, ATableBlockDrawsTwoEdgesPerColumnAndASeparatorInEach)
{
    CShellSettings settings;
    SetShellSettings(&settings);
    CPageLayers page(300);
    page.SetImageRect({0, 0, 1000, 1000});
    page.SetRect({0, 0, 1000, 1000});
    CPtr<CFakeTable> block(new CFakeTable(3));
    CPtr<CFakeTableBlockBox> box(new CFakeTableBlockBox({100, 100, 700, 500}, block));
    for (int i = 0; i < 3; i++) box->Placed.push_back({CPtr<TObj::IObject>(block->Columns[i]), 100 + 200 * i, 300 + 200 * i});
    box->Rows = {200, 300};
    CPtr<CFakeBoxes> boxes(new CFakeBoxes);
    boxes->Boxes.Add(CPtr<CFakeBox>(box.Ptr()));
    auto* layer = new CTemplateObjectsLayout(&page, 0x0000ff);
    page.SetLayer(CPageLayers::LS_Blocks, layer);
    layer->Build(boxes);
    ASSERT_EQ(layer->GetCount(), 1);
    auto* shown = dynamic_cast<CTemplateObjectTableBlockBox*>(layer->GetAt(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsReadOnly());
    CTableGrid grid;
    shown->GetGrid(grid);
    const auto vertical = std::count_if(grid.Lines.begin(), grid.Lines.end(), [](const CTableLine& l) { return l.From.x == l.To.x; });
    EXPECT_EQ(vertical, 6);
    EXPECT_EQ(grid.Lines.Size() - vertical, 6);
    EXPECT_EQ(grid.Captions.Size(), 3);
    page.SetLayer(CPageLayers::LS_Blocks, nullptr);
    SetShellSettings(nullptr);
}

} // namespace
