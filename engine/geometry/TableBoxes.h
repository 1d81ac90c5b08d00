#pragma once
// The boxes of a table found on a page, as the studio probes them: a header box with its part
// boxes, a body box with its columns, row separators and a cell box at any point inside, and
// the footer as a further part. The matched layout's table box and the table hypotheses both
// hand these out; the layout record goes into archives with every count checked.
#include <functional>
#include <memory>

#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/TableBoxLayout.h"
#include "teppaobj/CArchive.h"

namespace MorvathStudio {

class ITemplateObject;
class ITableColumn;

// A part of a table: a plain region standing for the table element.
class CTablePartBox : public IBox {
public:
    CTablePartBox(ITemplateObject* table, const TObj::CRect& box);
    Image::IRegion* GetRegion() const override { return m_region; }
    void SetRegion(const Image::IRegion*) override;       // found parts are not edited
    ITemplateObject* GetTemplateObject() const override { return m_table; }
    bool IsNotPresent() const override { return false; }
    const TObj::CArray<CBoxProperty>* GetExtraProperties() const override { return nullptr; }

private:
    TObj::CPtr<ITemplateObject> m_table;
    TObj::CPtr<Image::IRegion> m_region;
};

class CTableCellBox : public CTablePartBox, public ICellBox {
public:
    using CTablePartBox::CTablePartBox;
};

class CTableBoxList : public IBoxes {
public:
    int GetSize() const override { return m_boxes.Size(); }
    IBox* GetAt(int index) const override { return index >= 0 && index < m_boxes.Size() ? m_boxes[index].Ptr() : nullptr; }
    TObj::CArray<TObj::CPtr<IBox>> m_boxes;
};

// What header and body boxes answer, computed once from the layout record. `table` is the table
// element (columns named through its column settings) or a table block (through its columns).
class CTableBoxParts {
public:
    CTableBoxParts(ITemplateObject* table, std::shared_ptr<const CTableBoxLayout> layout);

    const CTableBoxLayout& Layout() const { return *m_layout; }
    ITemplateObject* Table() const { return m_table; }
    std::shared_ptr<const CTableBoxLayout> Shared() const { return m_layout; }
    // Column objects are the table block's columns the element's settings name.
    void GetColumns(TObj::CArray<CTableBoxColumn>& columns) const;
    void GetRowSeparators(TObj::CArray<int>& separators) const;
    // The cell of the column and row at `point`; null outside the body's columns and rows.
    IBox* GetCellBox(const TObj::CPoint& point) const;
    // The header parts, each the box of the column below it (of the table when no column is).
    IBoxes* GetPartBoxes() const { return m_parts; }

private:
    // The column object of a column index of the layout; null when it is gone.
    ITableColumn* columnObject(int index) const;

    TObj::CPtr<ITemplateObject> m_table;
    std::shared_ptr<const CTableBoxLayout> m_layout;
    TObj::CPtr<CTableBoxList> m_parts;
    mutable std::vector<TObj::CPtr<CTableCellBox>> m_cells;   // column-major, made when asked for
};

class CTableHeaderBox : public CTablePartBox, public ITableHeaderBox {
public:
    explicit CTableHeaderBox(const std::shared_ptr<const CTableBoxParts>& parts);
    IBoxes* GetPartBoxes() const override { return m_parts->GetPartBoxes(); }

private:
    std::shared_ptr<const CTableBoxParts> m_parts;
};

class CTableBodyBox : public CTablePartBox, public ITableBodyBox, public IBoxWithSearchArea {
public:
    CTableBodyBox(const std::shared_ptr<const CTableBoxParts>& parts, TObj::CPtr<Image::IRegion> searchArea);
    void GetColumns(TObj::CArray<CTableBoxColumn>& columns) const override { m_parts->GetColumns(columns); }
    void GetRowSeparators(TObj::CArray<int>& separators) const override { m_parts->GetRowSeparators(separators); }
    IBox* GetCellBox(const TObj::CPoint& point) const override { return m_parts->GetCellBox(point); }
    Image::IRegion* GetSearchArea() const override { return m_searchArea; }
    void SetSearchArea(const Image::IRegion*) override;
    int GetDirection() const override { return 1; }
    void SetDirection(int) override;

private:
    std::shared_ptr<const CTableBoxParts> m_parts;
    TObj::CPtr<Image::IRegion> m_searchArea;
};

// The three parts of a table element's box on a page (any of them may be null).
struct CTableElementParts {
    TObj::CPtr<CTableBodyBox> Body;
    TObj::CPtr<CTableHeaderBox> Header;
    TObj::CPtr<CTablePartBox> Footer;
};
CTableElementParts MakeTableElementParts(ITemplateObject* table, std::shared_ptr<const CTableBoxLayout> layout,
    TObj::CPtr<Image::IRegion> searchArea);

// The layout with every coordinate taken through `map` (dots to image pixels and back).
CTableBoxLayout MapTableLayout(const CTableBoxLayout& layout, const std::function<TObj::CRect(const TObj::CRect&)>& map);

void WriteTableLayout(TObj::CArchive& archive, const CTableBoxLayout& layout);
// Reads what WriteTableLayout wrote; counts the archive cannot hold are a bad archive.
CTableBoxLayout ReadTableLayout(TObj::CArchive& archive);

} // namespace MorvathStudio
