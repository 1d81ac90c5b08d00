/*
 * Pairs the boxes of the matched and reference layouts and turns each pair into presentation boxes
 * carrying the area that the other side lacks. Build groups boxes by template object, joins the
 * two sides by equal instance numbers and then makes one box for each present side. Table bodies
 * get no box of their own: compareTables breaks them into cells and pairs those instead. The
 * difference is computed once, in the CDifferenceBox constructor, so later region changes do not
 * reach it.
 */
#include "Layout/CDifferenceBoxLayout.h"

#include <unordered_map>

#include "Image/IRegion.h"
#include "Layout/CHypothesesLayout.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"

using MorvathStudio::IBox;
using MorvathStudio::IInstantiatedBox;
using MorvathStudio::ITableBodyBox;
using MorvathStudio::ITemplateObject;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {
// The box must be an instantiated one; anything else breaks the pairing, which rests on these
// numbers.
const CArray<int>& InstancesOf(const IBox* box)
{
    const auto* instances = dynamic_cast<const IInstantiatedBox*>(box);
    TOBJ_PRESUME(instances);
    return instances->InstanceNumbers();
}

CUnicodeString FullNameOf(const ITemplateObject* object)
{
    TOBJ_PRESUME(object);
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

// Numbers 1 and 2 give "1;2"; an empty array gives an empty text.
CUnicodeString JoinInstances(const CArray<int>& numbers)
{
    CUnicodeString text;
    for (int i = 0; i < numbers.Size(); i++) text += (i ? u";" : u"") + CUnicodeString::FromInt(numbers[i]);
    return text;
}

// A null box counts as not present, so callers can pass a missing counterpart directly.
bool IsPresent(const IBox* box) { return box && !box->IsNotPresent(); }
} // namespace

CDifferenceBox::CDifferenceBox(IBox* box, IBox* counterpart, bool etalonSide, CLayoutPresentation* layer, TObj::COLORREF color)
    : CBoxPresentation(box, layer), m_etalonSide(etalonSide)
{
    // Build makes plain boxes only for present ones, but table cells arrive without that test, so
    // the not-found colour is decided here.
    SetColor(box->IsNotPresent() ? GetShellSettings().NotFoundHypothesisColor : color);
    if (counterpart) {
        // Subtracting regions makes sense only for the same object and instance, so a wrongly
        // paired counterpart is an internal error. Instance numbers are compared only when both
        // boxes have them.
        TOBJ_PRESUME(counterpart->GetTemplateObject() == box->GetTemplateObject());
        const auto* a = dynamic_cast<const IInstantiatedBox*>(box);
        const auto* b = dynamic_cast<const IInstantiatedBox*>(counterpart);
        TOBJ_PRESUME(!a || !b || a->InstanceNumbers() == b->InstanceNumbers());
    }
    // A box that is not present has no area to compare, and its difference list stays empty.
    if (box->IsNotPresent()) return;
    // The subtraction works on a clone, so the engine's own region is not altered. Without a
    // present counterpart nothing is subtracted and the whole box counts as difference: rows 0-10
    // against rows 0-6 of equal width leave rows 6-10, against none all ten.
    CPtr<Image::IRegion> rest = box->GetRegion()->Clone();
    if (IsPresent(counterpart)) rest->Subtract(counterpart->GetRegion());
    rest->GetRects(m_difference);
}

TObj::COLORREF CDifferenceBox::GetFillColor() const
{
    const CShellSettings& settings = GetShellSettings();
    return m_etalonSide ? settings.RemoveAreaColor : settings.AddAreaColor;
}

// Shared by plain and cell boxes; besides adding the layout row it sets the title of the list.
void CDifferenceBox::addSideRows(CPropertyRowList& rows) const
{
    rows.AddStringProperty(CMessage("MSG_SH_LAYOUT_TYPE"), CMessage(m_etalonSide ? "MSG_SH_ETALON_LAYOUT" : "MSG_SH_MATCHED_LAYOUT").UnicodeStr(),
        CMessage("MSG_SH_PROPERTY_LAYOUTTYPE_HINT"));
    rows.Title = CMessage(m_etalonSide ? "MSG_SH_PROPERTY_REFERENCEBLOCKDIFBOX_TYPE" : "MSG_SH_PROPERTY_MATCHEDBLOCKDIFBOX_TYPE").UnicodeStr();
}

void CDifferenceBox::FillPropertyList(CPropertyRowList& rows)
{
    addSideRows(rows);
    rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_NAME"), FullNameOf(GetEngineBox()->GetTemplateObject()),
        CMessage("MSG_SH_PROPERTY_BOXBLOCKNAME_HINT"));
    if (const auto* instances = dynamic_cast<const IInstantiatedBox*>(GetEngineBox())) {
        CArray<int> numbers;
        instances->GetInstanceNumbers(numbers);
        // A box without instance numbers gets no instance row.
        if (!numbers.IsEmpty())
            rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_BOX_INSTANCE_ON_PAGE"), JoinInstances(numbers),
                CMessage("MSG_SH_PROPERTY_BOX_INSTANCE_ON_PAGE_HINT"));
    }
    CBoxPresentation::FillPropertyList(rows);
}

CDifferenceTableCellBox::CDifferenceTableCellBox(
    IBox* cell, IBox* counterpart, bool etalonSide, CLayoutPresentation* layer, TObj::COLORREF color, IBox* tableBody)
    : CDifferenceBox(cell, counterpart, etalonSide, layer, color), m_body(tableBody)
{
    // The cell needs its table body for the parent name in the property list and for the layout's
    // GetTemplateObject.
    TOBJ_PRESUME(tableBody);
}

void CDifferenceTableCellBox::FillPropertyList(CPropertyRowList& rows)
{
    addSideRows(rows);
    rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_PARENT_TABLE_NAME"), FullNameOf(m_body->GetTemplateObject()),
        CMessage("MSG_SH_PROPERTY_PARENT_TABLE_NAME_HINT"));
    if (const auto* instances = dynamic_cast<const IInstantiatedBox*>(GetEngineBox()))
        rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_BOX_INSTANCE_ON_PAGE"), JoinInstances(instances->InstanceNumbers()),
            CMessage("MSG_SH_PROPERTY_BOX_INSTANCE_ON_PAGE_HINT"));
    // Calls the base of CDifferenceBox on purpose: going through CDifferenceBox would add the side
    // and instance rows a second time.
    CBoxPresentation::FillPropertyList(rows);
}

// A single collection gives nothing to compare, so the inherited entry point is an internal error
// here.
void CDifferenceBoxLayout::Build(MorvathStudio::IBoxes*, bool) { TOBJ_INTERNAL_ERROR(); }

ITemplateObject* CDifferenceBoxLayout::GetTemplateObject(const CBoxPresentation* box) const
{
    // The static cast relies on this kind being reported only by CDifferenceTableCellBox.
    ITemplateObject* object = box->GetKind() == BK_DifferenceTableCell
        ? static_cast<const CDifferenceTableCellBox*>(box)->GetTableBody()->GetTemplateObject()
        : box->GetEngineBox()->GetTemplateObject();
    TOBJ_PRESUME(object);
    return object;
}

void CDifferenceBoxLayout::Build(MorvathStudio::IBoxes* matched, MorvathStudio::IBoxes* etalon)
{
    TOBJ_PRESUME(matched && etalon);
    // Filled aside and installed once pairing is complete, so GetGrouping does not expose a
    // half-paired state.
    auto grouping = std::make_unique<CArray<CGroup>>();
    std::unordered_map<const ITemplateObject*, int> groups(31);
    // The group of the box's object, made when first met; null for the blocks container's box.
    const auto groupOf = [&](const IBox* box) -> CGroup* {
        const ITemplateObject* object = box->GetTemplateObject();
        TOBJ_PRESUME(object);
        if (dynamic_cast<const MorvathStudio::IBlocks*>(object)) return nullptr;
        // The map stores an index, not a pointer, because adding a group may move the array. For
        // the same reason a returned pointer must not be kept across another groupOf call.
        auto [at, made] = groups.try_emplace(object, grouping->Size());
        if (made) grouping->Add(CGroup());
        return &(*grouping)[at->second];
    };
    for (int i = 0; i < matched->GetSize(); i++) {
        IBox* box = matched->GetAt(i);
        TOBJ_PRESUME(box);
        // Every matched box has a pair of its own, even two of the same instances.
        if (CGroup* group = groupOf(box)) group->Add({CPtr<IBox>(box), nullptr, InstancesOf(box)});
    }
    for (int i = 0; i < etalon->GetSize(); i++) {
        IBox* box = etalon->GetAt(i);
        TOBJ_PRESUME(box);
        CGroup* group = groupOf(box);
        if (!group) continue;
        const CArray<int>& instances = InstancesOf(box);
        CPair* pair = nullptr;
        // The first pair with equal instances wins. If two matched boxes both have instance 1, a
        // reference box with instance 1 joins the first, and the second stays unpaired and shows
        // its whole area as added.
        for (CPair& p : *group)
            if (p.Instances == instances) {
                pair = &p;
                break;
            }
        if (!pair) {
            group->Add({nullptr, CPtr<IBox>(box), instances});
            continue;
        }
        // The reference side may hold only one box per object and instance numbers; a second one
        // would find its pair already taken.
        TOBJ_PRESUME(!pair->Etalon && pair->Matched && pair->Matched->GetTemplateObject() == box->GetTemplateObject());
        pair->Etalon = box;
    }
    m_grouping = std::move(grouping);

    const TObj::COLORREF color = GetColor();
    for (const CGroup& group : *m_grouping)
        for (const CPair& pair : group) {
            TOBJ_PRESUME(pair.Matched || pair.Etalon);
            // Each side is tested by itself: a pair with both sides present yields two boxes, one
            // showing what was added and one what was missed.
            if (IsPresent(pair.Matched)) {
                if (auto* body = dynamic_cast<ITableBodyBox*>(pair.Matched.Ptr()))
                    compareTables(body, dynamic_cast<ITableBodyBox*>(pair.Etalon.Ptr()), false);
                else AddBox(new CDifferenceBox(pair.Matched, pair.Etalon, false, this, color));
            }
            if (IsPresent(pair.Etalon)) {
                if (auto* body = dynamic_cast<ITableBodyBox*>(pair.Etalon.Ptr()))
                    compareTables(body, dynamic_cast<ITableBodyBox*>(pair.Matched.Ptr()), true);
                else AddBox(new CDifferenceBox(pair.Etalon, pair.Matched, true, this, color));
            }
        }
}

// Cells are matched by column object and by place in the column; B's extra cells are not shown
// from A's side.
void CDifferenceBoxLayout::compareTables(ITableBodyBox* a, ITableBodyBox* b, bool etalonSide)
{
    // Fetches what CollectColumnCells needs besides the body: columns, row separators and the
    // bottom edge of the body's bounding rectangle.
    const auto readTable = [](ITableBodyBox* body, CArray<MorvathStudio::CTableBoxColumn>& columns, CArray<int>& separators) {
        body->GetColumns(columns);
        body->GetRowSeparators(separators);
        return TObj::CheckedCast<IBox>(body)->GetRegion()->GetBoundingRect().bottom;
    };
    CArray<MorvathStudio::CTableBoxColumn> columnsA, columnsB;
    CArray<int> separatorsA, separatorsB;
    const int bottomA = readTable(a, columnsA, separatorsA);
    // With no other table columnsB stays empty, so no column finds a partner and each cell of A is
    // built without a counterpart.
    const int bottomB = b ? readTable(b, columnsB, separatorsB) : 0;
    IBox* bodyA = TObj::CheckedCast<IBox>(a);
    const auto cellsOf = [](ITableBodyBox* body, const MorvathStudio::CTableBoxColumn& column, const CArray<int>& separators, int bottom) {
        CArray<CPtr<IBox>> cells;
        CollectColumnCells(*body, column, separators, bottom, cells);
        for (const CPtr<IBox>& cell : cells) TOBJ_PRESUME(dynamic_cast<MorvathStudio::ICellBox*>(cell.Ptr()));
        return cells;
    };
    for (const MorvathStudio::CTableBoxColumn& column : columnsA) {
        const CArray<CPtr<IBox>> cells = cellsOf(a, column, separatorsA, bottomA);
        CArray<CPtr<IBox>> others;
        // Columns are identified by their column object, so their order may differ between the two
        // tables.
        for (const MorvathStudio::CTableBoxColumn& other : columnsB)
            if (other.Column == column.Column) {
                others = cellsOf(b, other, separatorsB, bottomB);
                break;
            }
        // With three cells here and two in the other column, the third gets a null counterpart and
        // counts wholly as difference. Extra cells of the other table appear when Build calls
        // again with the sides swapped.
        for (int k = 0; k < cells.Size(); k++)
            AddBox(new CDifferenceTableCellBox(cells[k], k < others.Size() ? others[k].Ptr() : nullptr, etalonSide, this, GetColor(), bodyA));
    }
}
