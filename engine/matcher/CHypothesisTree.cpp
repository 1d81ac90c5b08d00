/*
 * Keeps the boxes and hypotheses of a match, and stores the whole tree as bytes and reads it back.
 * SaveHypotheses writes a version, the page table and then the sets by mutual recursion of
 * writeSet and writeHypothesis; the reading functions mirror that order field by field, so the two
 * sides must change together. Elements are stored as paths of names, which ObjectAt looks up again
 * in the layout given at load time. LoadHypotheses sets the thread's read version and page map
 * before the recursion starts, and drops a tree that no longer fits the layout.
 */
#include "CHypothesisTree.h"

#include <algorithm>
#include <unordered_map>

#include "Image/IRegion.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "RectArchive.h"
#include "TableBoxes.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio::Matching {

namespace {

// PathOf puts this between names and ObjectAt splits at it, so a name must not contain it, and
// another value would leave the paths of stored trees unresolved.
const char16_t PathSeparator = u'\x1f';
const int MaxStoredDepth = 12000;

// Empty rectangles are skipped; a list with nothing else in it gives a region without rectangles,
// not null.
TObj::CPtr<Image::IRegion> regionOf(const std::vector<TObj::CRect>& rects)
{
    TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
    for (const TObj::CRect& r : rects)
        if (!r.IsRectEmpty())
            region->AddRect(r);
    return region;
}

std::vector<TObj::CRect> rectsOf(const Image::IRegion* region)
{
    TObj::CArray<TObj::CRect> rects;
    if (region)
        region->GetRects(rects);
    return std::vector<TObj::CRect>(rects.begin(), rects.end());
}

std::vector<TObj::CRect> readRects(TObj::CArchive& ar)
{
    const TObj::CArray<TObj::CRect> rects = ReadRects(ar);
    return std::vector<TObj::CRect>(rects.begin(), rects.end());
}

// The fields of a box go out as page, rectangles, properties, search area, table part and, for a
// table part, its layout. readBoxes takes them in the same order.
void writeBoxes(TObj::CArchive& ar, const CPageBoxes& boxes)
{
    ar.WriteSmallValue(boxes.Boxes().Size());
    for (const CPageBox& pb : boxes.Boxes()) {
        auto* box = dynamic_cast<CMatchBox*>(pb.Box.Ptr());
        TOBJ_PRESUME(box);
        ar << int32_t(pb.PageNumber);
        WriteRects(ar, box->Rects());
        const TObj::CArray<CBoxProperty>* properties = box->GetExtraProperties();
        ar.WriteSmallValue(properties ? properties->Size() : 0);
        if (properties)
            for (const CBoxProperty& p : *properties)
                ar << p.Name << p.Value;
        WriteRects(ar, rectsOf(box->GetSearchArea()));
        // A part is stored only together with its layout. A table box without one is written as
        // part 0 and comes back as a plain box.
        const bool table = box->TablePart() != CMatchBox::TP_None && box->TableLayout();
        ar.WriteSmallValue(table ? box->TablePart() : 0);
        if (table)
            WriteTableLayout(ar, *box->TableLayout());
    }
}

// The version of the tree being read (the reading functions of one thread share it).
thread_local int g_readVersion = 3;
// While a tree is read: its stored page numbers to the numbers those pages have now (-1: gone);
// null keeps the stored numbers.
thread_local const std::unordered_map<int, int>* g_pageNumbers = nullptr;

// Each box is read to its end before its page is looked at, because a box that is dropped must
// still be consumed for the next one to start at the right place.
void readBoxes(TObj::CArchive& ar, CPageBoxes& boxes, ITemplateObject* object)
{
    const int count = ar.ReadSmallValue();
    ar.CheckCount(count, 4);
    for (int i = 0; i < count; i++) {
        int32_t page;
        ar >> page;
        const std::vector<TObj::CRect> rects = readRects(ar);
        const int propertyCount = ar.ReadSmallValue();
        ar.CheckCount(propertyCount, 2);
        std::vector<CBoxProperty> properties(propertyCount);
        for (CBoxProperty& p : properties)
            ar >> p.Name >> p.Value;
        const std::vector<TObj::CRect> area = readRects(ar);
        const int part = g_readVersion >= 2 ? ar.ReadSmallValue() : 0;
        // The range is checked here because the number is cast to the enumeration below.
        if (part < CMatchBox::TP_None || part > CMatchBox::TP_Body)
            ar.ThrowBadArchive();
        TObj::CPtr<CMatchBox> box;
        if (part != CMatchBox::TP_None) {
            auto layout = std::make_shared<const CTableBoxLayout>(ReadTableLayout(ar));
            // A table box has a single rectangle, so the stored ones are joined. The first is
            // taken as it is, which keeps the initial empty rectangle out of the union.
            TObj::CRect bounds;
            for (const TObj::CRect& r : rects)
                bounds = bounds.IsRectEmpty() ? r : (bounds | r);
            box = MakeTableMatchBox(object, static_cast<CMatchBox::TTablePart>(part), bounds, layout, std::move(properties));
        } else {
            box = new CMatchBox(object, rects, std::move(properties));
        }
        box->SetSearchAreaRects(area);
        // With a map of 5 to 2 and 6 to -1, a box of page 5 moves to page 2, one of page 6 is left
        // out, and one of page 7, which the map doesn't hold, stays on 7.
        if (g_pageNumbers) {
            const auto now = g_pageNumbers->find(page);
            if (now != g_pageNumbers->end())
                page = now->second;
            if (page < 0)
                continue;
        }
        boxes.Add(page, box);
    }
}

void writeSet(TObj::CArchive& ar, const CHypothesisSet* set, bool parts = false);

// `part`: the hypothesis stands in another's parts, where only what it found is kept (its chain
// is in the tree already).
void writeHypothesis(TObj::CArchive& ar, const CHypothesis* h, bool part)
{
    ar << h->Null << h->ParametersQuality << h->RelationsQuality << h->ChainQuality << h->BestPath << h->PostSearchPrint;
    writeBoxes(ar, h->Boxes);
    ar << bool(h->SearchArea);
    if (h->SearchArea) {
        writeBoxes(ar, h->SearchArea->Boxes);
        ar << h->SearchArea->PreSearchPrint;
    }
    // Only a flag is stored for the inner set. The set itself is written once by writeSet, after
    // all the hypotheses that share it, and readSet hands it back to those whose flag is true.
    ar << bool(h->Inner && !part);
    ar << bool(h->Next && !part);
    if (h->Next && !part)
        writeSet(ar, h->Next);
    // Unlike the inner and next sets, parts are stored at every level, also for a hypothesis that
    // itself stands in another's parts.
    ar << bool(h->Parts);
    if (h->Parts)
        writeSet(ar, h->Parts, true);
}

void writeSet(TObj::CArchive& ar, const CHypothesisSet* set, bool parts)
{
    // A set without an element gets an empty path, for which ObjectAt returns null on reading.
    ar << PathOf(set->Element.Ptr() ? dynamic_cast<ITemplateObject*>(set->Element.Ptr()) : nullptr);
    ar.WriteSmallValue(set->GetCount());
    for (const auto& h : set->Items)
        writeHypothesis(ar, h, parts);
    ar << bool(set->Inner && !parts);
    if (set->Inner && !parts)
        writeSet(ar, set->Inner);
}

TObj::CPtr<CHypothesisSet> readSet(TObj::CArchive& ar, ITemplateObject* root, int depth);

// Inner can't be filled in here, since the inner set follows the last hypothesis of the set in the
// archive. Its flag goes back to readSet through hasInner.
TObj::CPtr<CHypothesis> readHypothesis(TObj::CArchive& ar, ITemplateObject* root, IElement* element, int depth, bool& hasInner)
{
    TObj::CPtr<CHypothesis> h(new CHypothesis);
    h->Element = element;
    ar >> h->Null >> h->ParametersQuality >> h->RelationsQuality >> h->ChainQuality >> h->BestPath >> h->PostSearchPrint;
    // Null when the layout no longer has the element. The boxes are still read, to keep the
    // archive in step, and fitsLayout later turns such a tree down.
    ITemplateObject* object = dynamic_cast<ITemplateObject*>(element);
    readBoxes(ar, h->Boxes, object);
    bool hasArea = false;
    ar >> hasArea;
    if (hasArea) {
        h->SearchArea = new CHypothesisSearchArea;
        readBoxes(ar, h->SearchArea->Boxes, object);
        ar >> h->SearchArea->PreSearchPrint;
    }
    ar >> hasInner;
    bool hasNext = false;
    ar >> hasNext;
    if (hasNext)
        h->Next = readSet(ar, root, depth + 1);
    bool hasParts = false;
    // Trees below version 2 carry no such flag, and reading one would take a byte that belongs to
    // the next field.
    if (g_readVersion >= 2)
        ar >> hasParts;
    if (hasParts)
        h->Parts = readSet(ar, root, depth + 1);
    return h;
}

TObj::CPtr<CHypothesisSet> readSet(TObj::CArchive& ar, ITemplateObject* root, int depth)
{
    // Reading recurses once per level: a damaged store claiming deeper nesting than any match
    // makes (a thousand instances of a ten-part group) must not run the thread out of stack.
    if (depth > MaxStoredDepth)
        ar.ThrowBadArchive();
    TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
    const TObj::CUnicodeString path = ar.ReadString();
    ITemplateObject* object = ObjectAt(root, path);
    set->Element = object ? dynamic_cast<IElement*>(object) : nullptr;
    const int count = ar.ReadSmallValue();
    ar.CheckCount(count, 8);
    std::vector<bool> inner;
    // The flags wait here until the inner set has been read. With flags true, false, true, the
    // first and third hypotheses end up sharing one inner set and the second has none.
    for (int i = 0; i < count; i++) {
        bool hasInner = false;
        set->Items.push_back(readHypothesis(ar, root, set->Element, depth, hasInner));
        inner.push_back(hasInner);
    }
    bool hasInnerSet = false;
    ar >> hasInnerSet;
    if (hasInnerSet)
        set->Inner = readSet(ar, root, depth + 1);
    for (int i = 0; i < count; i++)
        if (inner[i])
            set->Items[i]->Inner = set->Inner;
    return set;
}

// The element that follows `object` among its parent element's items, the switched-off ones
// passed over; null when none follows or the parent is no element.
const ITemplateObject* followingElement(const ITemplateObject* object)
{
    const ITemplateObject* parent = object->GetParent();
    ITemplateObjects* items = parent && parent->GetType() == TOT_Element ? parent->GetItems() : nullptr;
    const int count = items ? items->GetCount() : 0;
    int at = 0;
    while (at < count && items->GetItem(at) != object)
        at++;
    // For items A, B and C with B switched off, the element after A is C. If the object isn't
    // among the items, `at` equals `count` and the result is null.
    for (int i = at + 1; i < count; i++)
        if (!items->GetItem(i)->IsDisabled())
            return items->GetItem(i);
    return nullptr;
}

// A tree read against a layout that changed since it was matched may no longer fit it: an
// element it names is gone, or the set after a hypothesis is no longer of the element that now
// follows (nor another instance of the same one). Those who show the tree walk it along the layout.
bool fitsLayout(const IHypothesisSet* set)
{
    // Covers both a path that led to nothing and a set stored without an element.
    const auto* object = dynamic_cast<const ITemplateObject*>(set->GetElement());
    if (object == nullptr)
        return false;
    IHypothesisSet* inner = set->GetInnerSet();
    if (inner && !fitsLayout(inner))
        return false;
    const ITemplateObject* following = nullptr;
    bool followingKnown = false;
    for (int i = 0; i < set->GetCount(); i++) {
        const IHypothesis* h = set->GetHypothesis(i);
        // GetSubHypotheses returns the inner set when there are no parts; that set was checked
        // above, so it isn't walked again for each hypothesis.
        if (IHypothesisSet* parts = h->GetSubHypotheses(); parts && parts != inner && !fitsLayout(parts))
            return false;
        const IHypothesisSet* next = h->GetNextSet();
        if (next == nullptr)
            continue;
        // The search through the siblings gives the same answer for the whole set, so it is done
        // once, and only if some hypothesis has a next set.
        if (!followingKnown) {
            following = followingElement(object);
            followingKnown = true;
        }
        const auto* nextObject = dynamic_cast<const ITemplateObject*>(next->GetElement());
        // After an instance of A, with B following in the layout, a next set of A or B passes and
        // one of C fails. When nothing follows, the next set may be of any element that still
        // exists.
        if (nextObject != object && following != nullptr && nextObject != following)
            return false;
        if (!fitsLayout(next))
            return false;
    }
    return true;
}

} // namespace

//////////////////////////////////////////////////////////////////////////////////////////////

CMatchBox::CMatchBox(ITemplateObject* object, const std::vector<TObj::CRect>& rects, std::vector<CBoxProperty> properties)
    : m_object(object), m_region(regionOf(rects))
{
    for (CBoxProperty& p : properties)
        m_properties.Add(std::move(p));
}

void CMatchBox::SetRegion(const Image::IRegion*)
{
    // Found boxes are results, not edits.
    TOBJ_INTERNAL_ERROR();
}

void CMatchBox::SetSearchArea(const Image::IRegion*)
{
    TOBJ_INTERNAL_ERROR();
}

void CMatchBox::SetDirection(int)
{
    TOBJ_INTERNAL_ERROR();
}

void CMatchBox::SetSearchAreaRects(const std::vector<TObj::CRect>& rects)
{
    // No rectangles means no region at all, and rectsOf turns null back into an empty list, so the
    // absence of a search area survives storing.
    m_searchArea = rects.empty() ? nullptr : regionOf(rects);
}

std::vector<TObj::CRect> CMatchBox::Rects() const
{
    return rectsOf(m_region);
}

namespace {

class CTableHeaderMatchBox : public CMatchBox, public ITableHeaderBox {
public:
    // The layout is passed to m_parts as a copy of the shared pointer. The move into m_table comes
    // in the body, after the members are built, so both hold the same layout; moving it earlier
    // would leave m_parts with null.
    CTableHeaderMatchBox(ITemplateObject* table, const TObj::CRect& box, std::shared_ptr<const CTableBoxLayout> layout,
        std::vector<CBoxProperty> properties)
        : CMatchBox(table, {box}, std::move(properties)), m_parts(table, layout)
    {
        m_tablePart = TP_Header;
        m_table = std::move(layout);
    }
    IBoxes* GetPartBoxes() const override { return m_parts.GetPartBoxes(); }

private:
    CTableBoxParts m_parts;
};

// Answers questions about columns, row separators and cells from its CTableBoxParts, which works
// on the same shared layout as the box.
class CTableBodyMatchBox : public CMatchBox, public ITableBodyBox {
public:
    CTableBodyMatchBox(ITemplateObject* table, const TObj::CRect& box, std::shared_ptr<const CTableBoxLayout> layout,
        std::vector<CBoxProperty> properties)
        : CMatchBox(table, {box}, std::move(properties)), m_parts(table, layout)
    {
        m_tablePart = TP_Body;
        m_table = std::move(layout);
    }
    void GetColumns(TObj::CArray<CTableBoxColumn>& columns) const override { m_parts.GetColumns(columns); }
    void GetRowSeparators(TObj::CArray<int>& separators) const override { m_parts.GetRowSeparators(separators); }
    IBox* GetCellBox(const TObj::CPoint& point) const override { return m_parts.GetCellBox(point); }

private:
    CTableBoxParts m_parts;
};

// The box of the table as a whole: it carries the layout, so that it can be stored again, but
// offers no access to parts.
class CTableMatchBox : public CMatchBox {
public:
    CTableMatchBox(ITemplateObject* table, const TObj::CRect& box, std::shared_ptr<const CTableBoxLayout> layout,
        std::vector<CBoxProperty> properties)
        : CMatchBox(table, {box}, std::move(properties))
    {
        m_tablePart = TP_Table;
        m_table = std::move(layout);
    }
};

} // namespace

// Both fresh results and readBoxes can make table boxes here, the part choosing the class. Any
// other part gives a plain box, and the layout is then not kept.
TObj::CPtr<CMatchBox> MakeTableMatchBox(ITemplateObject* table, CMatchBox::TTablePart part, const TObj::CRect& box,
    std::shared_ptr<const CTableBoxLayout> layout, std::vector<CBoxProperty> properties)
{
    switch (part) {
    case CMatchBox::TP_Header:
        return TObj::CPtr<CMatchBox>(new CTableHeaderMatchBox(table, box, std::move(layout), std::move(properties)));
    case CMatchBox::TP_Body:
        return TObj::CPtr<CMatchBox>(new CTableBodyMatchBox(table, box, std::move(layout), std::move(properties)));
    case CMatchBox::TP_Table:
        return TObj::CPtr<CMatchBox>(new CTableMatchBox(table, box, std::move(layout), std::move(properties)));
    default:
        return TObj::CPtr<CMatchBox>(new CMatchBox(table, {box}, std::move(properties)));
    }
}

void CPageBoxes::Add(int page, TObj::CPtr<CMatchBox> box)
{
    CPageBox pb;
    pb.PageNumber = page;
    pb.Box = box.Ptr();
    m_boxes.Add(pb);
}

// Boxes stand in the order they were added, not by page, so all are looked at. For pages 4, 2, 7
// `first` goes 4, 2, 2. A negative value means none seen yet, and -1 is the answer for no boxes.
int CPageBoxes::FirstPage() const
{
    int first = -1;
    for (const CPageBox& b : m_boxes)
        first = first < 0 ? b.PageNumber : std::min(first, b.PageNumber);
    return first;
}

int CPageBoxes::LastPage() const
{
    int last = -1;
    for (const CPageBox& b : m_boxes)
        last = std::max(last, b.PageNumber);
    return last;
}

// Parts win over the inner set when a hypothesis has both.
IHypothesisSet* CHypothesis::GetSubHypotheses() const
{
    return Parts ? Parts.Ptr() : Inner.Ptr();
}

IHypothesisSet* CHypothesis::GetNextSet() const
{
    return Next;
}

// Marks this hypothesis, those of its InnerPath and all of its parts, each with what lies below
// it; the next sets are not followed. The store keeps the flags but not InnerPath, so marking has
// to happen before saving.
void CHypothesis::MarkBestPath()
{
    BestPath = true;
    for (CHypothesis* h : InnerPath)
        h->MarkBestPath();
    if (Parts)
        for (const auto& h : Parts->Items)
            h->MarkBestPath();
}

IHypothesis* CHypothesisSet::GetHypothesis(int index) const
{
    return index >= 0 && index < GetCount() ? Items[index].Ptr() : nullptr;
}

// Walks up from the object, putting each parent's name in front. The topmost object, which has no
// parent, is left out, so its own path is empty, as is that of null.
TObj::CUnicodeString PathOf(const ITemplateObject* object)
{
    TObj::CUnicodeString path;
    for (const ITemplateObject* o = object; o && o->GetParent(); o = o->GetParent())
        path = path.IsEmpty() ? o->GetName() : o->GetName() + TObj::CUnicodeString(std::u16string(1, PathSeparator)) + path;
    return path;
}

// Follows the path down from `root`, whose own name isn't part of it. One name that isn't found
// makes the result null, and of several items with the same name the first is taken.
ITemplateObject* ObjectAt(ITemplateObject* root, const TObj::CUnicodeString& path)
{
    if (!root || path.IsEmpty())
        return nullptr;
    ITemplateObject* current = root;
    size_t start = 0;
    const std::u16string& p = path.Str();
    while (current && start <= p.size()) {
        // Without a further separator find gives npos, which min turns into the length. For
        // "Block" and "Field" joined (11 units), the ends are 5 and 11 and the starts 0 and 6; the
        // next start, 12, ends the loop.
        const size_t end = std::min(p.find(PathSeparator, start), p.size());
        const std::u16string name = p.substr(start, end - start);
        ITemplateObject* next = nullptr;
        if (ITemplateObjects* items = current->GetItems())
            for (int i = 0; i < items->GetCount() && !next; i++)
                if (ITemplateObject* item = items->GetItem(i); item && item->GetName().Str() == name)
                    next = item;
        current = next;
        start = end + 1;
    }
    return current;
}

std::vector<uint8_t> SaveHypotheses(const CHypothesisSet* set, const ITemplateObject*, const TStoredPages& pages)
{
    TObj::CMemoryFile memory;
    {
        TObj::CArchive ar(memory, TObj::CArchive::Store);
        // Version 2 adds table parts and the parts of hypotheses, version 3 the page table. A new
        // field needs a higher number here and in LoadHypotheses, and a test of g_readVersion
        // where it is read.
        ar.SerializeVersion(3);
        ar.WriteSmallValue(static_cast<int>(pages.size()));
        for (const auto& [number, id] : pages)
            ar << int32_t(number) << int32_t(id);
        ar << bool(set);
        if (set)
            writeSet(ar, set);
        ar.Close();
    }
    return memory.Data();
}

// Returns null for empty data, for a stored null tree and for a tree that doesn't fit `root`.
TObj::CPtr<CHypothesisSet> LoadHypotheses(const std::vector<uint8_t>& data, ITemplateObject* root, const TPageNumberOfId& numberOf)
{
    if (data.empty())
        return nullptr;
    TObj::CMemoryFile memory(data.data(), static_cast<int64_t>(data.size()), u"hypotheses");
    TObj::CArchive ar(memory, TObj::CArchive::Load);
    g_readVersion = ar.SerializeVersion(3);
    std::unordered_map<int, int> numbers;
    if (g_readVersion >= 3) {
        const int count = ar.ReadSmallValue();
        ar.CheckCount(count, 8);
        for (int i = 0; i < count; i++) {
            int32_t number = 0, id = 0;
            ar >> number >> id;
            // The pairs are read even without `numberOf`, because the tree starts after them. If
            // page 3 was stored with id 17 and numberOf(17) is now 5, the boxes of page 3 come
            // back on page 5.
            if (numberOf)
                numbers[number] = numberOf(id);
        }
    }
    // Trees stored before their pages were (and trees of no pages) keep their numbers.
    struct CNumbersInUse {
        explicit CNumbersInUse(const std::unordered_map<int, int>* map) { g_pageNumbers = map; }
        // Runs also when reading throws, so the thread's pointer never outlives the local map it
        // points to.
        ~CNumbersInUse() { g_pageNumbers = nullptr; }
    } inUse(numbers.empty() ? nullptr : &numbers);
    bool present = false;
    ar >> present;
    TObj::CPtr<CHypothesisSet> set = present ? readSet(ar, root, 0) : nullptr;
    // Without a layout the tree names no elements, and there is nothing to fit.
    return set && (root == nullptr || fitsLayout(set)) ? set : nullptr;
}

} // namespace MorvathStudio::Matching
