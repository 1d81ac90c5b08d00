/*
 * Implements blocks, the containers that hold them, table columns, and the source a block has in
 * each layout alternative. The blocks container and group blocks pass creating, moving and copying
 * to three shared helpers, which check the request, open a change scope, place the block and name
 * it last. A block makes a source when it is first asked for and finds it again by the
 * alternative's root object, not by its index. Sources point back to their block without owning
 * it, so the block detaches them when it is destroyed. Cloning copies the sources, and RemapHeld
 * then moves them to the matching alternatives.
 */
#include "CBlock.h"

#include "CElement.h"
#include "CModelError.h"
#include "CTemplate.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// Only default names come from here; GetDefaultName falls back to "Block" for a type without a
// row.
const struct {
    int Type;
    const char16_t* Name;
} BlockNames[] = {
    {BT_Text, u"Text"},           {BT_Barcode, u"Barcode"}, {BT_Checkmark, u"Checkmark"},
    {BT_CheckmarkGroup, u"CheckmarkGroup"}, {BT_Picture, u"Picture"}, {BT_Table, u"Table"},
    {BT_Group, u"Group"},         {BT_Unrecognizable, u"Unrecognizable"},
};

// Groups, checkmark groups and tables are left out, so a column cannot hold further blocks.
bool isColumnType(int type)
{
    return type == BT_Text || type == BT_Barcode || type == BT_Checkmark || type == BT_Picture || type == BT_Unrecognizable;
}

// Block list operations shared by the blocks container and group blocks.
IBlock* createBlockIn(CModelObject* owner, int blockType, bool repeatable, int index)
{
    // Null when the owner is the blocks container, which takes every type. Only a checkmark group
    // is particular: it accepts nothing but checkmarks.
    const auto* group = dynamic_cast<const CBlock*>(owner);
    TOBJ_PRESUME(!group || group->GetBlockType() != BT_CheckmarkGroup || blockType == BT_Checkmark);
    CChangeScope scope(owner);
    TObj::CPtr<CBlock> block = CreateBlock(blockType, repeatable);
    // Inserting comes before naming, so that the unique name is sought with the block already in
    // its place. The owner's list also has to keep the block alive, since the local pointer ends
    // with this function.
    owner->InsertItem(index, block);
    block->SetName(block->GetUniqueName(block->GetDefaultName()));
    return block;
}

void moveBlockTo(CModelObject* owner, IBlock* block, int index)
{
    auto* moved = dynamic_cast<CBlock*>(block);
    // A group must not be moved into itself or into something inside it, as that would cut the
    // branch off in a loop.
    TOBJ_PRESUME(moved != nullptr && !moved->IsDeleted() && !owner->IsWithin(moved));
    // A move stays within one template. copyBlockTo has no such condition.
    TOBJ_PRESUME(moved->OwningTemplate() == owner->OwningTemplate());
    const auto* group = dynamic_cast<const CBlock*>(owner);
    TOBJ_PRESUME(!group || group->GetBlockType() != BT_CheckmarkGroup || moved->GetBlockType() == BT_Checkmark);
    CChangeScope scope(owner);
    owner->MoveItem(index, moved);
    // The block asks for its present name again, because a sibling at the new place may already
    // have it.
    moved->SetName(moved->GetUniqueName(moved->GetName()));
}

IBlock* copyBlockTo(CModelObject* owner, IBlock* block, int index)
{
    auto* original = dynamic_cast<CBlock*>(block);
    TOBJ_PRESUME(original != nullptr && !original->IsDeleted());
    const auto* group = dynamic_cast<const CBlock*>(owner);
    TOBJ_PRESUME(!group || group->GetBlockType() != BT_CheckmarkGroup || original->GetBlockType() == BT_Checkmark);
    CChangeScope scope(owner);
    TObj::CPtr<CBlock> copy = TObj::CheckedCast<CBlock>(original->Clone());
    owner->InsertItem(index, copy);
    // Starts from the original's name and not from the default one, unlike a newly created block.
    copy->SetName(copy->GetUniqueName(copy->GetName()));
    return copy;
}

} // namespace

CBlockAlternativeSource::CBlockAlternativeSource(CBlock* block, int alternative)
    : m_block(block), m_regionExpression(new CCodeSection(block, SSK_RegionExpression, alternative))
{
}

void CBlockAlternativeSource::SetSourceElementUsed(bool used)
{
    // Setting the value already held reports no change.
    if (m_sourceElementUsed == used) return;
    m_sourceElementUsed = used;
    // The block is null once the source is detached; the setters then still store the value but
    // have nobody to tell.
    if (m_block) m_block->Changed();
}

void CBlockAlternativeSource::SetSourceElement(const CElementReference& element)
{
    if (m_sourceElement == element) return;
    m_sourceElement = element;
    if (m_block) m_block->Changed();
}

IErrors* CBlockAlternativeSource::GetErrors() const
{
    // Makes a new list on each call, which the caller has to hold; CollectErrors does so with a
    // smart pointer.
    auto* errors = new CErrorList;
    // A source element that is not used is not checked, even if its reference is empty or broken.
    if (m_block && m_sourceElementUsed) {
        CUnicodeString reason;
        if (m_sourceElement.IsEmpty())
            errors->Add(new CModelError(TObj::CError("ERR_KVT_NO_SOURCE_ELEMENT").SubstParam(m_block->GetName()), ES_Error));
        else if (!m_block->CanReference(m_sourceElement, &reason))
            errors->Add(new CModelError(reason, ES_Error));
    }
    return errors;
}

void CBlockAlternativeSource::CopyFrom(const CBlockAlternativeSource& other)
{
    m_sourceElementUsed = other.m_sourceElementUsed;
    m_sourceElement = other.m_sourceElement;
    // Only the text is taken over. The code section itself stays tied to this source's own block.
    m_regionExpression->AssignText(other.m_regionExpression->GetText());
}

void CBlockAlternativeSource::Detach()
{
    // Whoever still holds the source after the block is gone must not reach the block through it
    // or through its code section.
    m_block = nullptr;
    m_regionExpression->SetOwner(nullptr);
}

CBlock::CBlock(int blockType) : CModelObject(TOT_Block), m_blockType(blockType)
{
    // Relies on BT_Text being the first block type and BT_Unrecognizable the last.
    TOBJ_PRESUME(blockType >= BT_Text && blockType <= BT_Unrecognizable);
}

CBlock::~CBlock()
{
    for (CSourceEntry& entry : m_sources) entry.Source->Detach();
}

CUnicodeString CBlock::GetDefaultRegionExpression(bool repeatable) const
{
    // The area of the source element, or of every instance of it.
    return repeatable ? CUnicodeString(u"SourceElement.AllInstances.Region") : CUnicodeString(u"SourceElement.Region");
}

bool CBlock::GetBlockOption(int option) const
{
    // Repeatable is the only option a block has; asking for another is a programming error, here
    // and in the setter.
    TOBJ_PRESUME(option == BO_Repeatable);
    return m_repeatable;
}

void CBlock::SetBlockOption(int option, bool value)
{
    TOBJ_PRESUME(option == BO_Repeatable);
    SetValue(m_repeatable, value);
}

void CBlock::SetReadingOrder(int order)
{
    TOBJ_PRESUME(order >= RO_TopToBottom && order <= RO_AsFound);
    SetValue(m_readingOrder, order);
}

CBlockAlternativeSource* CBlock::sourceOf(int alternative) const
{
    // The block must be in a template, as the index has a meaning only among that template's
    // alternatives.
    CTemplate* layout = OwningTemplate();
    TOBJ_PRESUME(layout != nullptr && alternative >= 0 && alternative < layout->GetAlternativeCount());
    // The root object is the key: if the alternative at index 2 is moved to 0, asking for 0 finds
    // the source it had before.
    ITemplateObject* root = layout->GetAlternative(alternative);
    for (const CSourceEntry& entry : m_sources)
        if (entry.Alternative.Ptr() == root) return entry.Source;
    // Sources follow their alternative when alternatives move.
    CSourceEntry entry{root, new CBlockAlternativeSource(const_cast<CBlock*>(this), alternative)};
    // The list grows even though the method is const, so merely reading a source can add one. No
    // change is reported for it.
    m_sources.Add(entry);
    return entry.Source;
}

const IBlockAlternativeSource* CBlock::GetAlternativeSource(int alternative) const
{
    return sourceOf(alternative);
}

IBlockAlternativeSource* CBlock::GetAlternativeSource(int alternative)
{
    return sourceOf(alternative);
}

TObj::CPtr<CModelObject> CBlock::Clone() const
{
    // The factory picks the class from the type, so a group or table is cloned as a group or
    // table.
    TObj::CPtr<CBlock> copy = CreateBlock(m_blockType, m_repeatable);
    copy->m_comment = m_comment;
    copy->m_readingOrder = m_readingOrder;
    for (const CSourceEntry& entry : m_sources) {
        // The copy is not in a template yet, so its section gets -1 instead of an alternative
        // index. The entry goes on naming the original's alternative until RemapHeld replaces it.
        CSourceEntry copied{entry.Alternative, new CBlockAlternativeSource(copy, -1)};
        copied.Source->CopyFrom(*entry.Source);
        copy->m_sources.Add(copied);
    }
    CloneBaseInto(*copy);
    return copy;
}

void CBlock::CollectReferences(TObj::CArray<CElementReference*>& references)
{
    // Hands out pointers to the references themselves, not copies, so the caller can change them
    // in place. They last only as long as the sources.
    for (CSourceEntry& entry : m_sources) references.Add(&entry.Source->SourceElement());
}

void CBlock::RemapHeld(const TObjectMap& map)
{
    CModelObject::RemapHeld(map);
    // Without this step sourceOf would not recognise the alternatives of a copied template and
    // would make new, empty sources beside the copied ones.
    for (CSourceEntry& entry : m_sources)
        if (auto* alternative = dynamic_cast<CModelObject*>(entry.Alternative.Ptr())) entry.Alternative = map(alternative);
}

CUnicodeString CBlock::GetDefaultName() const
{
    // Being repeatable changes the default name of a plain group only; a repeatable table is still
    // "Table".
    if (m_blockType == BT_Group && m_repeatable) return u"RepeatableGroup";
    for (const auto& entry : BlockNames)
        if (entry.Type == m_blockType) return entry.Name;
    return u"Block";
}

void CBlock::CollectErrors(CErrorList& errors) const
{
    CModelObject::CollectErrors(errors);
    CTemplate* layout = OwningTemplate();
    if (!layout) return;
    // Goes through the sources made so far and creates none, so an alternative whose source was
    // never asked for reports nothing.
    for (const CSourceEntry& entry : m_sources) {
        auto* alternative = dynamic_cast<CModelObject*>(entry.Alternative.Ptr());
        // Sources of alternatives that are gone or switched off do not count.
        if (!alternative || alternative->IsDeleted() || alternative->IsDisabled() || !entry.Source->IsSourceElementUsed())
            continue;
        TObj::CPtr<IErrors> sourceErrors(entry.Source->GetErrors());
        for (int i = 0; i < sourceErrors->GetCount(); i++) errors.Add(sourceErrors->GetItem(i));
    }
}

TObj::CPtr<CBlock> CreateBlock(int blockType, bool repeatable)
{
    TObj::CPtr<CBlock> block;
    // The one place that ties block types to classes; a new type with a class of its own needs a
    // branch here, or creating and cloning would give a plain CBlock.
    if (blockType == BT_CheckmarkGroup || blockType == BT_Group) block = new CGroupBlock(blockType);
    else if (blockType == BT_Table) block = new CTableBlock;
    else block = new CBlock(blockType);
    block->SetBlockOption(BO_Repeatable, repeatable);
    return block;
}

CBlocks::CBlocks() : CModelObject(TOT_Blocks)
{
    SetName(GetDefaultName());
}

IBlock* CBlocks::CreateBlock(int blockType, bool repeatable, int index)
{
    return createBlockIn(this, blockType, repeatable, index);
}

void CBlocks::MoveBlock(IBlock* block, int index)
{
    moveBlockTo(this, block, index);
}

IBlock* CBlocks::CopyBlock(IBlock* block, int index)
{
    return copyBlockTo(this, block, index);
}

TObj::CPtr<CModelObject> CBlocks::Clone() const
{
    TObj::CPtr<CBlocks> copy(new CBlocks);
    CloneBaseInto(*copy);
    return copy;
}

CGroupBlock::CGroupBlock(int blockType) : CBlock(blockType)
{
    TOBJ_PRESUME(blockType == BT_CheckmarkGroup || blockType == BT_Group);
}

IBlock* CGroupBlock::CreateBlock(int blockType, bool repeatable, int index)
{
    return createBlockIn(this, blockType, repeatable, index);
}

void CGroupBlock::MoveBlock(IBlock* block, int index)
{
    moveBlockTo(this, block, index);
}

IBlock* CGroupBlock::CopyBlock(IBlock* block, int index)
{
    return copyBlockTo(this, block, index);
}

CTableColumn::CTableColumn(int columnType) : CModelObject(TOT_Hidden), m_columnType(columnType)
{
    TOBJ_PRESUME(isColumnType(columnType));
}

void CTableColumn::SetColumnType(int type)
{
    TOBJ_PRESUME(isColumnType(type));
    SetValue(m_columnType, type);
}

TObj::CPtr<CModelObject> CTableColumn::Clone() const
{
    TObj::CPtr<CTableColumn> copy(new CTableColumn(m_columnType));
    CloneBaseInto(*copy);
    return copy;
}

CTableBlock::CTableBlock() : CBlock(BT_Table) {}

bool CTableBlock::CheckColumnName(const CUnicodeString& name, CUnicodeString& error) const
{
    // A column not yet in the table is checked against all of them.
    TObj::CPtr<CTableColumn> probe(new CTableColumn(BT_Text));
    // The probe belongs to no table, so this covers the rules for a name by itself; the loop below
    // looks for duplicates.
    if (!probe->CheckName(name, error)) return false;
    // No column is exempt: with a column "Total" in the table, both "Total" and "TOTAL" are
    // refused, even when asked on behalf of that column.
    for (int i = 0; i < ItemList().Size(); i++)
        if (AreColumnNamesEqual(ItemList().At(i)->GetName(), name)) {
            error = TObj::CError("ERR_KVT_DUPLICATE_NAME").SubstParam(name);
            return false;
        }
    return true;
}

bool CTableBlock::AreColumnNamesEqual(const CUnicodeString& a, const CUnicodeString& b) const
{
    return a.EqualsNoCase(b);
}

ITableColumn* CTableBlock::CreateColumn(int columnType, int index)
{
    CChangeScope scope(this);
    TObj::CPtr<CTableColumn> column(new CTableColumn(columnType));
    // As with blocks, the column is inserted first and then given a name that is unique in the
    // table.
    InsertItem(index, column);
    column->SetName(column->GetUniqueName(column->GetDefaultName()));
    return column;
}

void CTableBlock::MoveColumn(ITableColumn* column, int index)
{
    auto* moved = dynamic_cast<CTableColumn*>(column);
    // The column must already be in this table. Its siblings stay the same, so a move needs no new
    // name.
    TOBJ_PRESUME(moved != nullptr && ItemList().Find(moved) >= 0);
    MoveItem(index, moved);
}
