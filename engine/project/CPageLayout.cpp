/*
 * Holds the boxes of a page's layout in two lists, blocks and elements, and converts them to and
 * from a versioned byte form. Load finds the object of each stored path through a resolver and
 * picks the box class by object type, table data and editability; entries without an object are
 * kept as bytes and written back by Save. Edits through boxes or lists need an editable layout and
 * mark it changed. Compose writes the same form directly from found boxes.
 */
#include "CPageLayout.h"

#include <algorithm>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "RectArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// Separates the names of an object path.
const char16_t PathSeparator = u'\x1f';

TObj::CPtr<Image::IRegion> newRegion()
{
    return TObj::CreateObject<Image::IRegion>(ON_Region);
}

// Writes one entry in the form of version 4. Load reads the same fields in the same order, so a
// change here needs the matching change there and a new version number in both Save and Compose.
void writeBox(TObj::CArchive& archive, const TObj::CUnicodeString& path, const TObj::CArray<TObj::CRect>& rects,
    const TObj::CArray<int>& instances, bool notPresent, const CBoxExtras& extras)
{
    archive.WriteString(path);
    WriteRects(archive, rects);
    archive.WriteSmallValue(instances.Size());
    for (int instance : instances)
        archive << int32_t(instance);
    archive << notPresent;
    archive.WriteSmallValue(extras.Properties.Size());
    for (const CBoxProperty& p : extras.Properties)
        archive << p.Name << p.Value;
    WriteRects(archive, extras.SearchArea);
    archive << bool(extras.Table);
    if (extras.Table) {
        WriteTableLayout(archive, *extras.Table);
        // The splitters follow the table record with a count of their own because Load expects
        // them only from version 4 on, while the record itself is read from version 3.
        archive.WriteSmallValue(static_cast<int>(extras.Table->VerticalSplitters.size()));
        for (int x : extras.Table->VerticalSplitters)
            archive << int32_t(x);
    }
}

void writeBox(TObj::CArchive& archive, const TObj::CUnicodeString& path, const Image::IRegion* region,
    const TObj::CArray<int>& instances, bool notPresent, const CBoxExtras& extras)
{
    TObj::CArray<TObj::CRect> rects;
    region->GetRects(rects);
    writeBox(archive, path, rects, instances, notPresent, extras);
}

} // namespace

//////////////////////////////////////////////////////////////////////////////////////////////
// CLayoutBox

CLayoutBox::CLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
    const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras)
    : m_layout(layout), m_object(object), m_region(std::move(region)), m_instances(instances), m_notPresent(notPresent),
      m_extras(std::move(extras))
{
    // The layout is not checked here; the operations that need it check it when called, since
    // Detach can clear it later.
    TOBJ_PRESUME(m_object && m_region);
}

CSearchAreaLayoutBox::CSearchAreaLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
    const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras)
    : CLayoutBox(layout, object, std::move(region), instances, notPresent, extras), m_searchArea(newRegion())
{
    // Reads extras after the base class was built, which is why the constructor passes it on as a
    // copy instead of moving it.
    m_searchArea->SetRects(extras.SearchArea);
}

// The base class is complete before m_parts is made, so GetSearchArea already returns the region
// filled from the extras.
CTableLayoutBox::CTableLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
    const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras)
    : CSearchAreaLayoutBox(layout, object, std::move(region), instances, notPresent, extras),
      m_parts(MakeTableElementParts(object, extras.Table, GetSearchArea()))
{
}

CTableBlockLayoutBox::CTableBlockLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
    const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras)
    : CLayoutBox(layout, object, std::move(region), instances, notPresent, extras)
{
    // Without a stored table the grid starts with no columns or splitters and the box's bounds as
    // its body. The call to changed then builds the parts; in an editable layout it also sets the
    // changed flag, which Load clears again at its end.
    if (extras.Table)
        m_table = *extras.Table;
    else
        m_table.Body = GetRegion()->GetBoundingRect();
    changed();
}

namespace {

// The index of a column among the block's columns; -1 when it is none of them.
int columnIndex(ITemplateObject* block, TObj::IObject* column)
{
    // Items are cast to IObject so that both sides of the comparison are the same base pointer. A
    // block without items gives -1.
    ITemplateObjects* items = block->GetItems();
    for (int i = 0; items && i < items->GetCount(); i++)
        if (static_cast<TObj::IObject*>(items->GetItem(i)) == column)
            return i;
    return -1;
}

} // namespace

// The common precondition of the table edits: the box is still attached and its layout is
// editable. It comes first in each of them, before m_table is touched.
void CTableBlockLayoutBox::edit()
{
    TOBJ_PRESUME(Layout() && Layout()->IsEditable());
}

// The parts answer from a fresh copy of the record, which the page data keeps too.
void CTableBlockLayoutBox::changed()
{
    // Sorting here lets the edits simply append. GetVerticalSplitters relies on the order too: it
    // drops repeated positions by looking only at the last one it added.
    std::sort(m_table.Columns.begin(), m_table.Columns.end(), [](const auto& a, const auto& b) { return a.Left < b.Left; });
    std::sort(m_table.RowSeparators.begin(), m_table.RowSeparators.end());
    std::sort(m_table.VerticalSplitters.begin(), m_table.VerticalSplitters.end());
    // A new record is made for each change instead of altering the shared one, so whoever still
    // holds the earlier record or parts keeps a consistent grid. The extras get the new record
    // because Save writes from them, not from m_table.
    auto record = std::make_shared<const CTableBoxLayout>(m_table);
    m_parts = std::make_shared<CTableBoxParts>(GetTemplateObject(), record);
    MutableExtras().Table = record;
    if (Layout() && Layout()->IsEditable())
        Layout()->SetChanged(true);
}

// Returns only the splitters that divide space no column takes; the stored list stays as it is. A
// position on a column's left edge is reported, one on its right edge is not. With a box from 0 to
// 100, a column from 20 to 50 and splitters at 20, 30, 50, 70 and 100, the result is 20 and 70.
void CTableBlockLayoutBox::GetVerticalSplitters(TObj::CArray<int>& splitters) const
{
    splitters.DeleteAll();
    const TObj::CRect b = GetRegion()->GetBoundingRect();
    for (int x : m_table.VerticalSplitters) {
        bool covered = x <= b.left || x >= b.right;
        for (const CTableBoxColumnExtent& c : m_table.Columns)
            covered = covered || (c.Left < x && x <= c.Right);
        if (!covered && (splitters.IsEmpty() || splitters[splitters.Size() - 1] != x))
            splitters.Add(x);
    }
}

// A position already present is not added twice. The position is not compared with the box: one
// outside it is stored, is left out by GetVerticalSplitters and goes at the next SetRegion.
void CTableBlockLayoutBox::AddVerticalSplitter(int x)
{
    edit();
    if (std::find(m_table.VerticalSplitters.begin(), m_table.VerticalSplitters.end(), x) == m_table.VerticalSplitters.end())
        m_table.VerticalSplitters.push_back(x);
    changed();
}

// A position that is not in the list changes nothing in the grid, but the layout is still marked
// changed.
void CTableBlockLayoutBox::DeleteVerticalSplitter(int x)
{
    edit();
    std::erase(m_table.VerticalSplitters, x);
    changed();
}

// Horizontal splitters are the row separators of the record, so in Move they shift together with
// the rest of the table.
void CTableBlockLayoutBox::AddHorizontalSplitter(int y)
{
    edit();
    if (std::find(m_table.RowSeparators.begin(), m_table.RowSeparators.end(), y) == m_table.RowSeparators.end())
        m_table.RowSeparators.push_back(y);
    changed();
}

void CTableBlockLayoutBox::DeleteHorizontalSplitter(int y)
{
    edit();
    std::erase(m_table.RowSeparators, y);
    changed();
}

// Clips the column to the box, where it must keep some width, and replaces its earlier place if it
// had one. In a box from 0 to 100, a request for -10 to 40 gives 0 to 40 and erases a splitter at
// 25. One at exactly 40 stays stored, though GetVerticalSplitters hides it while the column is
// there.
void CTableBlockLayoutBox::PlaceColumn(TObj::IObject* column, int left, int right)
{
    edit();
    const int index = columnIndex(GetTemplateObject(), column);
    // The extent stores the column's index in the block, so an object that is not one of the
    // block's items cannot be placed.
    TOBJ_PRESUME(index >= 0);
    const TObj::CRect b = GetRegion()->GetBoundingRect();
    left = std::max(left, int(b.left));
    right = std::min(right, int(b.right));
    TOBJ_PRESUME(left < right);
    std::erase_if(m_table.Columns, [&](const CTableBoxColumnExtent& c) { return c.Column == index; });
    // Splitters inside the column are what the column replaced.
    std::erase_if(m_table.VerticalSplitters, [&](int x) { return left < x && x < right; });
    m_table.Columns.push_back({index, left, right});
    changed();
}

// Splitters that PlaceColumn erased do not come back; those left on the column's right edge are
// reported again, unless another column covers them. A column that has no place is accepted and
// leaves the grid as it was.
void CTableBlockLayoutBox::UnplaceColumn(TObj::IObject* column)
{
    edit();
    const int index = columnIndex(GetTemplateObject(), column);
    TOBJ_PRESUME(index >= 0);
    std::erase_if(m_table.Columns, [&](const CTableBoxColumnExtent& c) { return c.Column == index; });
    changed();
}

void CTableBlockLayoutBox::Move(const TObj::CSize& offset)
{
    edit();
    TObj::CPtr<Image::IRegion> moved = GetRegion()->Clone();
    moved->Offset(offset.cx, offset.cy);
    // Calls the base version on purpose: the override treats a new region as a resize and would
    // clip columns and separators that have not moved yet.
    CLayoutBox::SetRegion(moved);
    // The splitters are set aside and shifted by hand, so they do not depend on what
    // MapTableLayout does with them. With an offset of 15 across, a splitter at 40 ends at 55.
    const std::vector<int> splitters = m_table.VerticalSplitters;
    m_table = MapTableLayout(m_table, [&](TObj::CRect r) {
        r.OffsetRect(offset.cx, offset.cy);
        return r;
    });
    m_table.VerticalSplitters = splitters;
    for (int& x : m_table.VerticalSplitters)
        x += offset.cx;
    changed();
}

void CTableBlockLayoutBox::SetRegion(const Image::IRegion* region)
{
    edit();
    // Taken before the region is replaced, since the old edges decide which columns follow the
    // box.
    const TObj::CRect old = GetRegion()->GetBoundingRect();
    CLayoutBox::SetRegion(region);
    const TObj::CRect b = GetRegion()->GetBoundingRect();
    m_table.Body = b;
    // If the box goes from 0 to 100 to 0 to 150, a column from 60 to 100 stretches to 150, while
    // one from 20 to 60 stays. If it shrinks to 0 to 50, the first becomes 60 to 50 and is erased
    // below, and the second is cut to 20 to 50.
    for (CTableBoxColumnExtent& c : m_table.Columns) {
        // A column on an edge of the box goes with that edge, so a widened box gains no strip
        // without a column and keeps no splitter where its edge was.
        c.Left = c.Left <= old.left ? int(b.left) : std::max(c.Left, int(b.left));
        c.Right = c.Right >= old.right ? int(b.right) : std::min(c.Right, int(b.right));
    }
    std::erase_if(m_table.Columns, [](const CTableBoxColumnExtent& c) { return c.Left >= c.Right; });
    std::erase_if(m_table.RowSeparators, [&](int y) { return y <= b.top || y >= b.bottom; });
    std::erase_if(m_table.VerticalSplitters, [&](int x) { return x <= b.left || x >= b.right; });
    changed();
}

// The area is kept twice: as a region for callers and as rectangles in the extras, which Save
// writes. Both have to be updated together.
void CSearchAreaLayoutBox::SetSearchArea(const Image::IRegion* area)
{
    TOBJ_PRESUME(Layout() && Layout()->IsEditable() && area);
    m_searchArea->Assign(area);
    MutableExtras().SearchArea.DeleteAll();
    area->GetRects(MutableExtras().SearchArea);
    Layout()->SetChanged(true);
}

// Not supported for this kind of box: a call ends in the internal error.
void CSearchAreaLayoutBox::SetDirection(int)
{
    TOBJ_INTERNAL_ERROR();
}

void CLayoutBox::SetRegion(const Image::IRegion* region)
{
    TOBJ_PRESUME(m_layout && m_layout->IsEditable());
    // Assigned into the existing region object, which stays the same, rather than replacing it.
    m_region->Assign(region);
    m_layout->SetChanged(true);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// CLayoutBoxes

IBox* CLayoutBoxes::AddBox(ITemplateObject* object, const Image::IRegion* region, const TObj::CArray<int>& instanceNumbers, int flags)
{
    // The box gets its own copy of the region, so the caller may go on changing the one passed in.
    // Only a flags value of exactly 1 marks the box as not present. A table block gets a box with
    // an editable grid, which starts from the region's bounds as no extras are given.
    TOBJ_PRESUME(m_layout && m_layout->IsEditable() && object);
    TObj::CPtr<Image::IRegion> copy = newRegion();
    copy->Assign(region);
    TObj::CPtr<CLayoutBox> box(dynamic_cast<ITableBlock*>(object) && object->GetType() == TOT_Block
            ? new CTableBlockLayoutBox(m_layout, object, copy, instanceNumbers, flags == 1, {})
            : new CLayoutBox(m_layout, object, copy, instanceNumbers, flags == 1));
    m_boxes.Add(box);
    m_layout->SetChanged(true);
    return box;
}

void CLayoutBoxes::RemoveBox(int index)
{
    TOBJ_PRESUME(m_layout && m_layout->IsEditable() && index >= 0 && index < m_boxes.Size());
    // The caller may still hold the box; once detached, an edit through it fails its precondition
    // instead of reaching this layout.
    m_boxes[index]->Detach();
    m_boxes.DeleteAt(index);
    m_layout->SetChanged(true);
}

bool CLayoutBoxes::ContainsObject(const ITemplateObject* object) const
{
    for (const auto& box : m_boxes)
        if (box->GetTemplateObject() == object)
            return true;
    return false;
}

// Clears the list's own pointer as well, so a list someone kept after Load or after the layout's
// end refuses AddBox and RemoveBox.
void CLayoutBoxes::Detach()
{
    for (auto& box : m_boxes)
        box->Detach();
    m_layout = nullptr;
}

//////////////////////////////////////////////////////////////////////////////////////////////
// CPageLayout

CPageLayout::CPageLayout(bool editable) : m_editable(editable), m_blocks(new CLayoutBoxes(this)), m_elements(new CLayoutBoxes(this))
{
}

CPageLayout::~CPageLayout()
{
    m_blocks->Detach();
    m_elements->Detach();
}

// Entries whose objects were not found count as content, so a page that has nothing else is not
// taken for empty and its data lost.
bool CPageLayout::IsEmpty() const
{
    return m_blocks->GetSize() == 0 && m_elements->GetSize() == 0 && m_unresolved.empty();
}

bool CPageLayout::ContainsObject(const ITemplateObject* object) const
{
    return m_blocks->ContainsObject(object) || m_elements->ContainsObject(object);
}

// Joins the names from below the root down to the object. The root has no parent and is left out,
// which fits FindObject, as that starts among the root's items. The root itself and null both give
// an empty path.
TObj::CUnicodeString CPageLayout::ObjectPath(const ITemplateObject* object)
{
    TObj::CUnicodeString path;
    for (; object && object->GetParent(); object = object->GetParent())
        path = path.IsEmpty() ? object->GetName() : object->GetName() + PathSeparator + path;
    return path;
}

// Goes down one level per name and returns null as soon as a name is missing; among items with the
// same name the first wins. For a path of A, separator, B, the start moves from 0 to 2 to 4, past
// the length of 3, and B's object is returned. An empty path looks for a child with an empty name
// and does not return the root.
ITemplateObject* CPageLayout::FindObject(ITemplateObject* root, const TObj::CUnicodeString& path)
{
    ITemplateObject* object = root;
    int from = 0;
    while (object && from <= path.Length()) {
        int end = path.Find(PathSeparator, from);
        if (end < 0)
            end = path.Length();
        const TObj::CUnicodeString name = path.Mid(from, end - from);
        ITemplateObjects* items = object->GetItems();
        ITemplateObject* found = nullptr;
        for (int i = 0; items && i < items->GetCount() && !found; i++)
            if (ITemplateObject* item = items->GetItem(i); item && item->GetName() == name)
                found = item;
        object = found;
        from = end + 1;
    }
    return object;
}

// Found boxes have no instance numbers and are present by definition, so those fields get fixed
// values. The result can be given to Load like that of Save.
std::vector<uint8_t> CPageLayout::Compose(const std::vector<CFoundBox>& blocks, const std::vector<CFoundBox>& elements)
{
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        archive.SerializeVersion(4);
        for (const auto* list : {&blocks, &elements}) {
            archive.WriteSmallValue(static_cast<int>(list->size()));
            for (const CFoundBox& box : *list)
                writeBox(archive, ObjectPath(box.Object), box.Rects, {}, false, box.Extras);
        }
        archive.Close();
    }
    return memory.Data();
}

std::vector<uint8_t> CPageLayout::Save() const
{
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        archive.SerializeVersion(4);
        for (int list = 0; list < 2; list++) {
            const CLayoutBoxes& boxes = list == 0 ? *m_blocks : *m_elements;
            // Load reads a single count per list, so it must cover the unresolved entries too:
            // three boxes and one unresolved entry write 4. The unresolved ones come last, so
            // their place among the others is not kept.
            int unresolved = 0;
            for (const auto& [where, data] : m_unresolved)
                unresolved += where == list;
            archive.WriteSmallValue(boxes.GetSize() + unresolved);
            for (const auto& box : boxes.Boxes())
                writeBox(archive, ObjectPath(box->GetTemplateObject()), box->GetRegion(), box->InstanceNumbers(), box->IsNotPresent(),
                    box->Extras());
            // These bytes are whole entries as writeBox made them and go in unchanged, which holds
            // only while this archive has the version writeBox writes.
            for (const auto& [where, data] : m_unresolved)
                if (where == list)
                    archive.Write(data.data(), static_cast<int>(data.size()));
        }
        archive.Close();
    }
    return memory.Data();
}

void CPageLayout::Load(const std::vector<uint8_t>& data, const TResolve& resolve)
{
    // Boxes and lists handed out earlier are cut off before new lists take their place. Empty data
    // is valid and leaves an empty, unchanged layout.
    m_blocks->Detach();
    m_elements->Detach();
    m_blocks = new CLayoutBoxes(this);
    m_elements = new CLayoutBoxes(this);
    m_unresolved.clear();
    m_changed = false;
    if (data.empty())
        return;
    TObj::CMemoryFile memory(data.data(), static_cast<int64_t>(data.size()), u"page layout");
    TObj::CArchive archive(memory, TObj::CArchive::Load);
    // Fields that the stored version lacks keep their defaults: version 1 has no properties or
    // search area, version 2 no table and version 3 no vertical splitters.
    const int version = archive.SerializeVersion(4);
    for (int list = 0; list < 2; list++) {
        const int count = archive.ReadSmallValue();
        archive.CheckCount(count, 4);
        for (int i = 0; i < count; i++) {
            const TObj::CUnicodeString path = archive.ReadString();
            const TObj::CArray<TObj::CRect> rects = ReadRects(archive);
            const int instanceCount = archive.ReadSmallValue();
            archive.CheckCount(instanceCount, 4);
            TObj::CArray<int> instances;
            for (int n = 0; n < instanceCount; n++) {
                int32_t instance;
                archive >> instance;
                instances.Add(instance);
            }
            bool notPresent = false;
            archive >> notPresent;
            CBoxExtras extras;
            if (version >= 2) {
                const int propertyCount = archive.ReadSmallValue();
                archive.CheckCount(propertyCount, 2);
                for (int n = 0; n < propertyCount; n++) {
                    CBoxProperty property;
                    archive >> property.Name >> property.Value;
                    extras.Properties.Add(property);
                }
                extras.SearchArea = ReadRects(archive);
            }
            bool table = false;
            if (version >= 3)
                archive >> table;
            if (table) {
                CTableBoxLayout layout = ReadTableLayout(archive);
                if (version >= 4) {
                    const int splitters = archive.ReadSmallValue();
                    archive.CheckCount(splitters, 4);
                    for (int n = 0; n < splitters; n++) {
                        int32_t x;
                        archive >> x;
                        layout.VerticalSplitters.push_back(x);
                    }
                }
                extras.Table = std::make_shared<const CTableBoxLayout>(std::move(layout));
            }
            TObj::CPtr<Image::IRegion> region = newRegion();
            region->SetRects(rects);
            // Without a resolver no object is found, and each entry is kept as unresolved.
            if (ITemplateObject* object = resolve ? resolve(path) : nullptr) {
                CLayoutBoxes& boxes = list == 0 ? *m_blocks : *m_elements;
                // A found table element shows its parts, the table block filled from it its grid;
                // a table element copied into a reference layout is a plain box, a table block
                // keeps its columns and rows for the user to edit.
                if (extras.Table && !m_editable && object->GetType() == TOT_Element)
                    boxes.Boxes().Add(TObj::CPtr<CLayoutBox>(new CTableLayoutBox(this, object, region, instances, notPresent, extras)));
                else if ((extras.Table || m_editable) && dynamic_cast<ITableBlock*>(object) && object->GetType() == TOT_Block)
                    boxes.Boxes().Add(TObj::CPtr<CLayoutBox>(new CTableBlockLayoutBox(this, object, region, instances, notPresent, extras)));
                else
                    boxes.Boxes().Add(extras.SearchArea.IsEmpty()
                            ? TObj::CPtr<CLayoutBox>(new CLayoutBox(this, object, region, instances, notPresent, extras))
                            : TObj::CPtr<CLayoutBox>(new CSearchAreaLayoutBox(this, object, region, instances, notPresent, extras)));
            } else {
                // Written anew instead of copying the source bytes: an entry read from version 2
                // must be in the form of version 4 when Save puts it into its archive.
                TObj::CMemoryFile kept;
                {
                    TObj::CArchive keep(kept, TObj::CArchive::Store);
                    writeBox(keep, path, region, instances, notPresent, extras);
                    keep.Close();
                }
                // The list number goes along because it decides under which of the two counts Save
                // writes the entry.
                m_unresolved.emplace_back(list, kept.Data());
            }
        }
    }
    // A table block's box settles its grid as it is made: a layout just read is unchanged.
    m_changed = false;
}

} // namespace MorvathStudio
