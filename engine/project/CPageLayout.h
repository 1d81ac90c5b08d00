#pragma once
// A page's layout as boxes: the block boxes and element boxes of a reference layout (editable)
// or of a matched layout (read only). It is kept as page data in the form Save writes, where each
// box names its template object by the object's path of names from the root; boxes whose object
// is gone stay in the data but are not shown.
#include <functional>
#include <memory>
#include <vector>

#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/TableBoxLayout.h"
#include "TableBoxes.h"
#include "teppaobj/CArchive.h"

namespace MorvathStudio {

class CPageLayout;

// What the matcher adds to a box of a matched layout: the values it read there and the search
// area it found the object in (image pixels). Boxes copied from a matched layout keep them.
struct CBoxExtras {
    TObj::CArray<CBoxProperty> Properties;
    TObj::CArray<TObj::CRect> SearchArea;
    // A table element's parts on the page (image pixels); a matched layout shows its box as the
    // table's header, body with cells, and footer.
    std::shared_ptr<const CTableBoxLayout> Table;
    bool IsEmpty() const { return Properties.IsEmpty() && SearchArea.IsEmpty() && !Table; }
};

class CLayoutBox : public IBox, public IInstantiatedBox {
public:
    CLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
        const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras = {});

    Image::IRegion* GetRegion() const override { return m_region; }
    // Takes a copy of the region; a read-only layout refuses (internal error).
    void SetRegion(const Image::IRegion* region) override;
    ITemplateObject* GetTemplateObject() const override { return m_object; }
    bool IsNotPresent() const override { return m_notPresent; }
    const TObj::CArray<CBoxProperty>* GetExtraProperties() const override
    {
        return m_extras.Properties.IsEmpty() ? nullptr : &m_extras.Properties;
    }
    const CBoxExtras& Extras() const { return m_extras; }

protected:
    CPageLayout* Layout() const { return m_layout; }
    CBoxExtras& MutableExtras() { return m_extras; }

public:
    void GetInstanceNumbers(TObj::CArray<int>& numbers) const override { numbers = m_instances; }
    const TObj::CArray<int>& InstanceNumbers() const override { return m_instances; }

    void Detach() { m_layout = nullptr; }

private:
    CPageLayout* m_layout;
    TObj::CPtr<ITemplateObject> m_object;
    TObj::CPtr<Image::IRegion> m_region;
    TObj::CArray<int> m_instances;
    bool m_notPresent;
    CBoxExtras m_extras;
};

// A box that keeps the search area its object was found in.
class CSearchAreaLayoutBox : public CLayoutBox, public IBoxWithSearchArea {
public:
    CSearchAreaLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
        const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras);

    Image::IRegion* GetSearchArea() const override { return m_searchArea; }
    // Kept with the box; a read-only layout refuses (internal error).
    void SetSearchArea(const Image::IRegion* area) override;
    int GetDirection() const override { return 1; }
    // Boxes of found objects have no direction of their own to change (internal error).
    void SetDirection(int direction) override;

private:
    TObj::CPtr<Image::IRegion> m_searchArea;
};

// The box of a table element in a matched layout: the table's header with its parts, its body
// with columns, row separators and cells, and its footer as the further part.
class CTableLayoutBox : public CSearchAreaLayoutBox, public ITableElementBox {
public:
    CTableLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
        const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras);

    ITableBodyBox* GetBodyBox() const override { return m_parts.Body; }
    IBox* GetExtraPartBox() const override { return m_parts.Footer; }
    ITableHeaderBox* GetHeaderBox() const override { return m_parts.Header; }

private:
    CTableElementParts m_parts;
};

// The box of a table block: in a matched layout filled from a table element and read only; in a
// reference layout the user places the block's columns and splits it into parts and rows. All
// positions are image pixels; the layout record (with the splitters) goes into the page data.
class CTableBlockLayoutBox : public CLayoutBox, public ITableBlockBox, public ITableBodyBox {
public:
    CTableBlockLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
        const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras);

    void GetColumns(TObj::CArray<CTableBoxColumn>& columns) const override { m_parts->GetColumns(columns); }
    void GetRowSeparators(TObj::CArray<int>& separators) const override { m_parts->GetRowSeparators(separators); }
    IBox* GetCellBox(const TObj::CPoint& point) const override { return m_parts->GetCellBox(point); }
    // Ascending, inside the box and off the placed columns (a splitter on a column's right edge
    // or inside a column says nothing the column does not).
    void GetVerticalSplitters(TObj::CArray<int>& splitters) const override;
    // The edits refuse (internal error) in a read-only layout.
    void AddVerticalSplitter(int x) override;
    void DeleteVerticalSplitter(int x) override;
    void AddHorizontalSplitter(int y) override;
    void DeleteHorizontalSplitter(int y) override;
    // A column of the block placed again moves; its edges are clipped to the box.
    void PlaceColumn(TObj::IObject* column, int left, int right) override;
    void UnplaceColumn(TObj::IObject* column) override;
    void Move(const TObj::CSize& offset) override;
    // The columns, rows and splitters stay within the new bounds.
    void SetRegion(const Image::IRegion* region) override;

private:
    std::shared_ptr<CTableBoxParts> m_parts;
    CTableBoxLayout m_table;

    void edit();
    void changed();
};

class CLayoutBoxes : public IBoxes, public ITemplateObjectBoxes {
public:
    explicit CLayoutBoxes(CPageLayout* layout) : m_layout(layout) {}

    int GetSize() const override { return m_boxes.Size(); }
    IBox* GetAt(int index) const override { return index >= 0 && index < m_boxes.Size() ? m_boxes[index].Ptr() : nullptr; }
    // `flags` 1 adds the box as "not present on the page"; other flags add it plainly.
    IBox* AddBox(ITemplateObject* object, const Image::IRegion* region, const TObj::CArray<int>& instanceNumbers, int flags) override;
    void RemoveBox(int index) override;
    bool ContainsObject(const ITemplateObject* object) const override;

    TObj::CArray<TObj::CPtr<CLayoutBox>>& Boxes() { return m_boxes; }
    const TObj::CArray<TObj::CPtr<CLayoutBox>>& Boxes() const { return m_boxes; }
    void Detach();

private:
    CPageLayout* m_layout;
    TObj::CArray<TObj::CPtr<CLayoutBox>> m_boxes;
};

class CPageLayout : public IPageLayout {
public:
    using TResolve = std::function<ITemplateObject*(const TObj::CUnicodeString& path)>;

    explicit CPageLayout(bool editable);
    ~CPageLayout() override;

    IBoxes* GetBlockBoxes() const override { return m_blocks; }
    IBoxes* GetElementBoxes() const override { return m_elements; }

    bool IsEditable() const { return m_editable; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    bool IsEmpty() const;
    // Whether a box stands for `object` (in either list).
    bool ContainsObject(const ITemplateObject* object) const;

    // Replaces the boxes by those of stored page data; damaged data raises the bad-archive error.
    void Load(const std::vector<uint8_t>& data, const TResolve& resolve);
    std::vector<uint8_t> Save() const;
    // Page data of a layout made of found boxes: (object, region, extras) for the block boxes
    // and the element boxes.
    struct CFoundBox {
        const ITemplateObject* Object = nullptr;
        TObj::CArray<TObj::CRect> Rects;
        CBoxExtras Extras;
    };
    static std::vector<uint8_t> Compose(const std::vector<CFoundBox>& blocks, const std::vector<CFoundBox>& elements);

    // The path of names from the root down to `object`, as boxes keep it.
    static TObj::CUnicodeString ObjectPath(const ITemplateObject* object);
    // The object at `path` below `root`, or null.
    static ITemplateObject* FindObject(ITemplateObject* root, const TObj::CUnicodeString& path);

private:
    bool m_editable;
    bool m_changed = false;
    TObj::CPtr<CLayoutBoxes> m_blocks;
    TObj::CPtr<CLayoutBoxes> m_elements;
    // Boxes of objects that could not be found, kept as stored: list (0 blocks, 1 elements) and data.
    std::vector<std::pair<int, std::vector<uint8_t>>> m_unresolved;
};

} // namespace MorvathStudio
