#include "CPageLayout.h"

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
    if (extras.Table)
        WriteTableLayout(archive, *extras.Table);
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
    TOBJ_PRESUME(m_object && m_region);
}

CSearchAreaLayoutBox::CSearchAreaLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
    const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras)
    : CLayoutBox(layout, object, std::move(region), instances, notPresent, extras), m_searchArea(newRegion())
{
    m_searchArea->SetRects(extras.SearchArea);
}

CTableLayoutBox::CTableLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
    const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras)
    : CSearchAreaLayoutBox(layout, object, std::move(region), instances, notPresent, extras),
      m_parts(MakeTableElementParts(object, extras.Table, GetSearchArea()))
{
}

CTableBlockLayoutBox::CTableBlockLayoutBox(CPageLayout* layout, ITemplateObject* object, TObj::CPtr<Image::IRegion> region,
    const TObj::CArray<int>& instances, bool notPresent, CBoxExtras extras)
    : CLayoutBox(layout, object, std::move(region), instances, notPresent, extras), m_parts(object, extras.Table)
{
}

void CTableBlockLayoutBox::AddVerticalSplitter(int)
{
    TOBJ_INTERNAL_ERROR();
}

void CTableBlockLayoutBox::DeleteVerticalSplitter(int)
{
    TOBJ_INTERNAL_ERROR();
}

void CTableBlockLayoutBox::AddHorizontalSplitter(int)
{
    TOBJ_INTERNAL_ERROR();
}

void CTableBlockLayoutBox::DeleteHorizontalSplitter(int)
{
    TOBJ_INTERNAL_ERROR();
}

void CTableBlockLayoutBox::PlaceColumn(TObj::IObject*, int, int)
{
    TOBJ_INTERNAL_ERROR();
}

void CTableBlockLayoutBox::UnplaceColumn(TObj::IObject*)
{
    TOBJ_INTERNAL_ERROR();
}

void CTableBlockLayoutBox::Move(const TObj::CSize&)
{
    TOBJ_INTERNAL_ERROR();
}

void CSearchAreaLayoutBox::SetSearchArea(const Image::IRegion* area)
{
    TOBJ_PRESUME(Layout() && Layout()->IsEditable() && area);
    m_searchArea->Assign(area);
    MutableExtras().SearchArea.DeleteAll();
    area->GetRects(MutableExtras().SearchArea);
    Layout()->SetChanged(true);
}

void CSearchAreaLayoutBox::SetDirection(int)
{
    TOBJ_INTERNAL_ERROR();
}

void CLayoutBox::SetRegion(const Image::IRegion* region)
{
    TOBJ_PRESUME(m_layout && m_layout->IsEditable());
    m_region->Assign(region);
    m_layout->SetChanged(true);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// CLayoutBoxes

IBox* CLayoutBoxes::AddBox(ITemplateObject* object, const Image::IRegion* region, const TObj::CArray<int>& instanceNumbers, int flags)
{
    TOBJ_PRESUME(m_layout && m_layout->IsEditable() && object);
    TObj::CPtr<Image::IRegion> copy = newRegion();
    copy->Assign(region);
    TObj::CPtr<CLayoutBox> box(new CLayoutBox(m_layout, object, copy, instanceNumbers, flags == 1));
    m_boxes.Add(box);
    m_layout->SetChanged(true);
    return box;
}

void CLayoutBoxes::RemoveBox(int index)
{
    TOBJ_PRESUME(m_layout && m_layout->IsEditable() && index >= 0 && index < m_boxes.Size());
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

bool CPageLayout::IsEmpty() const
{
    return m_blocks->GetSize() == 0 && m_elements->GetSize() == 0 && m_unresolved.empty();
}

bool CPageLayout::ContainsObject(const ITemplateObject* object) const
{
    return m_blocks->ContainsObject(object) || m_elements->ContainsObject(object);
}

TObj::CUnicodeString CPageLayout::ObjectPath(const ITemplateObject* object)
{
    TObj::CUnicodeString path;
    for (; object && object->GetParent(); object = object->GetParent())
        path = path.IsEmpty() ? object->GetName() : object->GetName() + PathSeparator + path;
    return path;
}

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

std::vector<uint8_t> CPageLayout::Compose(const std::vector<CFoundBox>& blocks, const std::vector<CFoundBox>& elements)
{
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        archive.SerializeVersion(3);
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
        archive.SerializeVersion(3);
        for (int list = 0; list < 2; list++) {
            const CLayoutBoxes& boxes = list == 0 ? *m_blocks : *m_elements;
            int unresolved = 0;
            for (const auto& [where, data] : m_unresolved)
                unresolved += where == list;
            archive.WriteSmallValue(boxes.GetSize() + unresolved);
            for (const auto& box : boxes.Boxes())
                writeBox(archive, ObjectPath(box->GetTemplateObject()), box->GetRegion(), box->InstanceNumbers(), box->IsNotPresent(),
                    box->Extras());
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
    const int version = archive.SerializeVersion(3);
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
            if (table)
                extras.Table = std::make_shared<const CTableBoxLayout>(ReadTableLayout(archive));
            TObj::CPtr<Image::IRegion> region = newRegion();
            region->SetRects(rects);
            if (ITemplateObject* object = resolve ? resolve(path) : nullptr) {
                CLayoutBoxes& boxes = list == 0 ? *m_blocks : *m_elements;
                // A found table element shows its parts, the table block filled from it its grid;
                // copied into a reference layout either is a plain box.
                if (extras.Table && !m_editable && object->GetType() == TOT_Element)
                    boxes.Boxes().Add(TObj::CPtr<CLayoutBox>(new CTableLayoutBox(this, object, region, instances, notPresent, extras)));
                else if (extras.Table && !m_editable && dynamic_cast<ITableBlock*>(object))
                    boxes.Boxes().Add(TObj::CPtr<CLayoutBox>(new CTableBlockLayoutBox(this, object, region, instances, notPresent, extras)));
                else
                    boxes.Boxes().Add(extras.SearchArea.IsEmpty()
                            ? TObj::CPtr<CLayoutBox>(new CLayoutBox(this, object, region, instances, notPresent, extras))
                            : TObj::CPtr<CLayoutBox>(new CSearchAreaLayoutBox(this, object, region, instances, notPresent, extras)));
            } else {
                TObj::CMemoryFile kept;
                {
                    TObj::CArchive keep(kept, TObj::CArchive::Store);
                    writeBox(keep, path, region, instances, notPresent, extras);
                    keep.Close();
                }
                m_unresolved.emplace_back(list, kept.Data());
            }
        }
    }
}

} // namespace MorvathStudio
