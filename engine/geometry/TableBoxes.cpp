/*
 * Presents the geometry of a found table as box objects for its body, header, footer, headings and
 * cells. MakeTableElementParts wraps a layout in one CTableBoxParts, which the body and header
 * boxes share and so keep alive; it resolves column indexes to objects and builds cell boxes when
 * they are first asked for. The layout is constant once wrapped, and the cell cache depends on
 * that. MapTableLayout, WriteTableLayout and ReadTableLayout work on the plain layout, before any
 * boxes exist.
 */
#include "TableBoxes.h"

#include <algorithm>
#include <cstdint>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "RectArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

TObj::CPtr<Image::IRegion> regionOf(const TObj::CRect& box)
{
    TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
    // An empty box still gets a region object, just one without rectangles.
    if (!box.IsRectEmpty())
        region->AddRect(box);
    return region;
}

} // namespace

CTablePartBox::CTablePartBox(ITemplateObject* table, const TObj::CRect& box) : m_table(table), m_region(regionOf(box)) {}

void CTablePartBox::SetRegion(const Image::IRegion*)
{
    // The region is set once, in the constructor, from the layout; changing it through the
    // interface counts as a programming error.
    TOBJ_INTERNAL_ERROR();
}

CTableBoxParts::CTableBoxParts(ITemplateObject* table, std::shared_ptr<const CTableBoxLayout> layout)
    : m_table(table), m_layout(std::move(layout)), m_parts(new CTableBoxList)
{
    // A heading stands over its column: the column whose extent holds the heading's middle.
    for (const TObj::CRect& part : m_layout->HeaderParts) {
        // A heading over no known column belongs to the table itself. Extents exclude their right
        // edge: a heading from 40 to 60 has its middle at 50 and goes to a column 50 to 100, not
        // to one 0 to 50.
        ITemplateObject* owner = table;
        const int middle = (part.left + part.right) / 2;
        for (const CTableBoxColumnExtent& c : m_layout->Columns)
            if (c.Left <= middle && middle < c.Right)
                if (auto* column = dynamic_cast<ITemplateObject*>(columnObject(c.Column)))
                    owner = column;
        m_parts->m_boxes.Add(TObj::CPtr<IBox>(new CTablePartBox(owner, part)));
    }
    // One slot for each column and row, with one row more than there are separators. GetCellBox
    // computes its index from the same sizes.
    m_cells.resize(m_layout->Columns.size() * (m_layout->RowSeparators.size() + 1));
}

// Gives null for an index out of range, an empty settings entry or an item that is not a table
// column, so callers must check the result.
ITableColumn* CTableBoxParts::columnObject(int index) const
{
    // The element's column settings follow its block's columns, so an index names both.
    if (auto* element = dynamic_cast<ITableElement*>(m_table.Ptr())) {
        const CTableColumns* settings = element->GetColumnParameters();
        return settings && index >= 0 && index < settings->Size() && (*settings)[index] ? (*settings)[index]->GetTableColumn() : nullptr;
    }
    ITemplateObjects* blockColumns = m_table->GetItems();
    return blockColumns && index >= 0 && index < blockColumns->GetCount() ? dynamic_cast<ITableColumn*>(blockColumns->GetItem(index)) : nullptr;
}

void CTableBoxParts::GetColumns(TObj::CArray<CTableBoxColumn>& columns) const
{
    columns.DeleteAll();
    for (const CTableBoxColumnExtent& c : m_layout->Columns) {
        // A column that is gone (the block changed since) is not shown.
        ITableColumn* column = columnObject(c.Column);
        if (!column)
            continue;
        CTableBoxColumn out;
        out.Column = column;
        out.Left = c.Left;
        out.Right = c.Right;
        columns.Add(out);
    }
}

void CTableBoxParts::GetRowSeparators(TObj::CArray<int>& separators) const
{
    separators.DeleteAll();
    for (int y : m_layout->RowSeparators)
        separators.Add(y);
}

IBox* CTableBoxParts::GetCellBox(const TObj::CPoint& point) const
{
    const CTableBoxLayout& t = *m_layout;
    if (point.y < t.Body.top || point.y >= t.Body.bottom)
        return nullptr;
    // The column count stands for "not found"; the loop ends at the first column that holds the
    // point.
    size_t column = t.Columns.size();
    for (size_t c = 0; c < t.Columns.size() && column == t.Columns.size(); c++)
        if (point.x >= t.Columns[c].Left && point.x < t.Columns[c].Right)
            column = c;
    if (column == t.Columns.size())
        return nullptr;
    // Counts the separators at or above the point, so a point on a separator belongs to the row
    // below it. With separators 20 and 40, y = 19 gives row 0, y = 20 row 1 and y = 40 row 2.
    const size_t row = std::upper_bound(t.RowSeparators.begin(), t.RowSeparators.end(), point.y) - t.RowSeparators.begin();
    // Slots run column by column: with two separators, column 1 and row 2 use slot 1 * 3 + 2 = 5.
    // The cache holds the reference, so asking again for a cell gives the same box.
    TObj::CPtr<CTableCellBox>& cell = m_cells[column * (t.RowSeparators.size() + 1) + row];
    if (!cell) {
        const int top = row == 0 ? t.Body.top : t.RowSeparators[row - 1];
        const int bottom = row == t.RowSeparators.size() ? t.Body.bottom : t.RowSeparators[row];
        cell = new CTableCellBox(m_table, TObj::CRect(t.Columns[column].Left, top, t.Columns[column].Right, bottom));
    }
    return cell;
}

CTableHeaderBox::CTableHeaderBox(const std::shared_ptr<const CTableBoxParts>& parts)
    : CTablePartBox(parts->Table(), parts->Layout().Header), m_parts(parts)
{
}

CTableBodyBox::CTableBodyBox(const std::shared_ptr<const CTableBoxParts>& parts, TObj::CPtr<Image::IRegion> searchArea)
    : CTablePartBox(parts->Table(), parts->Layout().Body), m_parts(parts), m_searchArea(std::move(searchArea))
{
}

void CTableBodyBox::SetSearchArea(const Image::IRegion*)
{
    TOBJ_INTERNAL_ERROR();
}

void CTableBodyBox::SetDirection(int)
{
    TOBJ_INTERNAL_ERROR();
}

CTableElementParts MakeTableElementParts(ITemplateObject* table, std::shared_ptr<const CTableBoxLayout> layout,
    TObj::CPtr<Image::IRegion> searchArea)
{
    CTableElementParts parts;
    if (!layout)
        return parts;
    // The footer box takes no share in this object, as it needs only the table and its own
    // rectangle.
    auto shared = std::make_shared<const CTableBoxParts>(table, layout);
    if (!layout->Body.IsRectEmpty())
        parts.Body = new CTableBodyBox(shared, std::move(searchArea));
    if (!layout->Header.IsRectEmpty())
        parts.Header = new CTableHeaderBox(shared);
    if (!layout->Footer.IsRectEmpty())
        parts.Footer = new CTablePartBox(table, layout->Footer);
    return parts;
}

// The map must keep the order from top to bottom, since the new separators have to stay ascending
// for GetCellBox and ReadTableLayout.
CTableBoxLayout MapTableLayout(const CTableBoxLayout& layout, const std::function<TObj::CRect(const TObj::CRect&)>& map)
{
    // Empty rectangles mean a part that is absent, so they pass through unmapped.
    auto mapped = [&](const TObj::CRect& r) { return r.IsRectEmpty() ? r : map(r); };
    CTableBoxLayout out;
    out.Body = mapped(layout.Body);
    for (const CTableBoxColumnExtent& c : layout.Columns) {
        // A column has only a left and a right, so it borrows the height of the body to make a
        // rectangle that can be mapped.
        const TObj::CRect r = map(TObj::CRect(c.Left, layout.Body.top, c.Right, layout.Body.bottom));
        out.Columns.push_back({c.Column, r.left, r.right});
    }
    // A separator is mapped as a rectangle of zero height. It goes to map directly, because mapped
    // would take it for empty and return it unmoved.
    for (int y : layout.RowSeparators)
        out.RowSeparators.push_back(map(TObj::CRect(layout.Body.left, y, layout.Body.right, y)).top);
    out.Header = mapped(layout.Header);
    for (const TObj::CRect& r : layout.HeaderParts)
        out.HeaderParts.push_back(mapped(r));
    out.Footer = mapped(layout.Footer);
    return out;
}

// The order of fields here is the format: ReadTableLayout must follow it step by step.
void WriteTableLayout(TObj::CArchive& archive, const CTableBoxLayout& layout)
{
    WriteRects(archive, std::vector<TObj::CRect>{layout.Body, layout.Header, layout.Footer});
    archive.WriteSmallValue(static_cast<int>(layout.Columns.size()));
    for (const CTableBoxColumnExtent& c : layout.Columns)
        archive << int32_t(c.Column) << int32_t(c.Left) << int32_t(c.Right);
    archive.WriteSmallValue(static_cast<int>(layout.RowSeparators.size()));
    for (int y : layout.RowSeparators)
        archive << int32_t(y);
    WriteRects(archive, layout.HeaderParts);
}

CTableBoxLayout ReadTableLayout(TObj::CArchive& archive)
{
    CTableBoxLayout layout;
    const TObj::CArray<TObj::CRect> boxes = ReadRects(archive);
    // The body, header and footer are written even when empty, so any count but three means
    // damaged data.
    if (boxes.Size() != 3)
        archive.ThrowBadArchive();
    layout.Body = boxes[0];
    layout.Header = boxes[1];
    layout.Footer = boxes[2];
    const int columns = archive.ReadSmallValue();
    // The sizes checked are those of one entry: 12 bytes for the three integers of a column, 4 for
    // a separator below.
    archive.CheckCount(columns, 12);
    for (int i = 0; i < columns; i++) {
        int32_t column, left, right;
        archive >> column >> left >> right;
        layout.Columns.push_back({column, left, right});
    }
    const int separators = archive.ReadSmallValue();
    archive.CheckCount(separators, 4);
    for (int i = 0; i < separators; i++) {
        int32_t y;
        archive >> y;
        layout.RowSeparators.push_back(y);
    }
    const TObj::CArray<TObj::CRect> parts = ReadRects(archive);
    layout.HeaderParts.assign(parts.begin(), parts.end());
    // Separators out of order would make cells overlap: such data is damaged.
    if (!std::is_sorted(layout.RowSeparators.begin(), layout.RowSeparators.end()))
        archive.ThrowBadArchive();
    return layout;
}

} // namespace MorvathStudio
