/*
 * Keeps a table element's column settings in step with the columns of the block it fills. The
 * block can change without telling this element, so the getters call syncColumns first, which
 * matches settings to columns and prunes the row detection list, fixed sets and order rules. Those
 * lists name the setting objects in m_columns, so copying must translate them to the copied
 * settings. Choosing another block discards all of them, and RemapHeld carries the settings over
 * to the matching columns of another block.
 */
#include "CTableElement.h"

#include "CBlock.h"
#include "CKeyValueManager.h"
#include "CModelError.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

CTableElementColumn::CTableElementColumn(CTableColumn* column, const CModelObject* owner) : m_column(column), m_owner(owner)
{
    TOBJ_PRESUME(column != nullptr);
}

void CTableElementColumn::SetColumn(CTableColumn* column)
{
    TOBJ_PRESUME(column != nullptr);
    m_column = column;
}

ITableColumn* CTableElementColumn::GetTableColumn() const
{
    return m_column.Ptr();
}

// The type must lie between TCCT_Text and TCCT_Number.
void CTableElementColumn::SetContentType(int type)
{
    TOBJ_PRESUME(type >= TCCT_Text && type <= TCCT_Number);
    set(m_contentType, type);
}

bool CTableElementColumn::IsRegularExpressionValid(const CUnicodeString& expression) const
{
    return IsValidRegularExpression(expression);
}

// Copies every setting, the column included; only the owner is replaced, as the copied one would
// still be the source element.
TObj::CPtr<CTableElementColumn> CTableElementColumn::Copy(const CModelObject* owner) const
{
    TObj::CPtr<CTableElementColumn> copy(new CTableElementColumn(*this));
    copy->m_owner = owner;
    return copy;
}

CTableElement::CTableElement() : CElement(ET_Table)
{
    // The type of each default fixes the type later reads and writes must use, since CParameters
    // checks it. Hence the int cast on MCTA_Top and 0.3 as a double.
    m_params.Declare({
        {P_SearchHeader, true},
        {P_IsHeaderOptional, false},
        {P_NullHeaderHypothesisQuality, 0.3},
        {P_MaxHeaderHypothesis, 10},
        {P_IsHeaderOnEachPage, false},
        {P_HasHeaderSearchArea, false},
        {P_HeaderSearchArea, TObj::CRect()},
        {P_SearchFooter, false},
        {P_IsFooterOptional, true},
        {P_NullFooterHypothesisQuality, 0.3},
        {P_IsFooterElement, false},
        {P_FooterElement, CElementReference()},
        {P_FooterKeywords, CStrings()},
        {P_FooterWholeWordMode, true},
        {P_HasFooterSearchArea, false},
        {P_FooterSearchArea, TObj::CRect()},
        {P_IsFooterOnEachPage, false},
        {P_DetectRowsByColumns, false},
        {P_RowCorrespondsLine, false},
        {P_RowCorrespondsLineByColumns, false},
        {P_MasterColumnTextAlignment, int(MCTA_Top)},
        {P_StopWords, CStrings()},
        {P_IsFixedColumnOrder, false},
        {P_UsePreviousInstances, false},
    });
}

CTableElement::~CTableElement()
{
    // Settings are counted and may outlive this element in a caller's hands, so they are detached
    // from it first.
    for (const auto& column : m_columns) static_cast<CTableElementColumn*>(column.Ptr())->Detach();
}

// A deleted block is reported as none although m_tableBlock still holds it; syncColumns then finds
// no columns and drops the settings.
IBlock* CTableElement::GetTableBlock() const
{
    auto* block = dynamic_cast<CBlock*>(m_tableBlock.Ptr());
    return block && !block->IsDeleted() ? m_tableBlock.Ptr() : nullptr;
}

void CTableElement::SetTableBlock(IBlock* block)
{
    auto* tableBlock = dynamic_cast<CTableBlock*>(block);
    // Null is allowed and clears the choice; otherwise the block must be a table block of the same
    // template.
    TOBJ_PRESUME(block == nullptr || (tableBlock && tableBlock->OwningTemplate() == OwningTemplate()));
    // Choosing the current block again must not wipe its column settings.
    if (m_tableBlock.Ptr() == block) return;
    CChangeScope scope(this);
    m_tableBlock = block;
    // Settings made for the columns of another block no longer apply.
    for (const auto& column : m_columns) static_cast<CTableElementColumn*>(column.Ptr())->Detach();
    m_columns.DeleteAll();
    m_rowDetectionColumns.DeleteAll();
    m_fixedColumnSets.DeleteAll();
    m_columnOrderRules.DeleteAll();
    // Settings for the new block's columns are not made here; the next syncColumns creates them.
    Changed();
}

// Runs inside const getters and announces no change. For example, with settings a and b for
// columns A and B, a block that now holds B and C gives b and a new c, while a is detached and
// leaves every list.
void CTableElement::syncColumns() const
{
    // One setting per column of the block, in the block's order; settings of columns that
    // are gone are dropped.
    CTableColumns columns;
    // Without a usable block the new list stays empty, so every setting goes.
    if (auto* block = dynamic_cast<CTableBlock*>(GetTableBlock())) {
        for (int i = 0; i < block->ItemList().Size(); i++) {
            auto* column = dynamic_cast<CTableColumn*>(block->ItemList().At(i));
            TObj::CPtr<ITableElementColumn> setting;
            // Matching is by column object, so renaming or reordering columns keeps their
            // settings.
            for (const auto& existing : m_columns)
                if (static_cast<CTableElementColumn*>(existing.Ptr())->Column() == column) setting = existing;
            if (!setting) setting = new CTableElementColumn(column, this);
            columns.Add(setting);
        }
    }
    // Settings of columns that are gone leave the lists that name them; a rule that no longer
    // orders anything goes too.
    for (const auto& old : m_columns)
        if (columns.Find(old) < 0) static_cast<CTableElementColumn*>(old.Ptr())->Detach();
    auto keepKnown = [&columns](CTableColumns& list) {
        // Runs from the end because a deletion shifts the entries after it.
        for (int i = list.Size() - 1; i >= 0; i--)
            if (columns.Find(list[i]) < 0) list.DeleteAt(i);
    };
    keepKnown(m_rowDetectionColumns);
    for (CTableColumnSet& set : m_fixedColumnSets) keepKnown(set.Columns);
    // A rule over A and B shrinks to A when B goes, and a rule over B alone is removed. Fixed sets
    // stay even when emptied.
    for (int i = m_columnOrderRules.Size() - 1; i >= 0; i--) {
        keepKnown(m_columnOrderRules[i]);
        if (m_columnOrderRules[i].IsEmpty()) m_columnOrderRules.DeleteAt(i);
    }
    // Replaced last, since the steps above still need the old list to find what to reuse and
    // detach.
    m_columns = columns;
}

// The result points at this element's own list, which a later syncColumns may change; the same
// holds for the next three getters.
const CTableColumns* CTableElement::GetRowDetectionColumns() const
{
    syncColumns();
    return &m_rowDetectionColumns;
}

const TObj::CArray<CTableColumnSet>* CTableElement::GetFixedColumnSets() const
{
    syncColumns();
    return &m_fixedColumnSets;
}

const TObj::CArray<CTableColumns>* CTableElement::GetColumnOrderRules() const
{
    syncColumns();
    return &m_columnOrderRules;
}

const CTableColumns* CTableElement::GetColumnParameters() const
{
    syncColumns();
    return &m_columns;
}

// Fills the caller's list with the settings not disabled, replacing what it held.
void CTableElement::GetSelectableColumns(CTableColumns& columns) const
{
    syncColumns();
    columns.DeleteAll();
    for (const auto& column : m_columns)
        if (!column->GetIsDisabled()) columns.Add(column);
}

// Entries should be settings obtained from GetColumnParameters: the next syncColumns drops those
// not in m_columns. The same applies to the sets and rules below.
void CTableElement::SetRowDetectionColumns(const CTableColumns& columns)
{
    CChangeScope scope(this);
    m_rowDetectionColumns = columns;
    Changed();
}

void CTableElement::SetFixedColumnSets(const TObj::CArray<CTableColumnSet>& sets)
{
    CChangeScope scope(this);
    m_fixedColumnSets = sets;
    Changed();
}

void CTableElement::SetColumnOrderRules(const TObj::CArray<CTableColumns>& rules)
{
    CChangeScope scope(this);
    m_columnOrderRules = rules;
    Changed();
}

ITemplateObjects* CTableElement::GetReferencedObjects() const
{
    ITemplateObjects* objects = CElement::GetReferencedObjects();
    if (auto* block = dynamic_cast<CBlock*>(GetTableBlock())) {
        auto* list = static_cast<CObjectList*>(objects);
        // The block may already be listed through a reference, and is added only once.
        if (list->Find(block) < 0) list->Add(block);
    }
    return objects;
}

// Warns when headers are searched for but no enabled column gives a way to find them. One column
// with absolute constraints, a header element or a non-blank keyword is enough to stay silent; if
// all columns are disabled, the warning is given.
void CTableElement::CollectErrors(CErrorList& errors) const
{
    CElement::CollectErrors(errors);
    const MorvathStudio::CTableColumns* columns = GetColumnParameters();
    if (!m_tableBlock || !columns || columns->Size() == 0 || !GetSearchHeader())
        return;
    TObj::CArray<TObj::CUnicodeString> keywords;
    for (int i = 0; i < columns->Size(); i++) {
        const MorvathStudio::ITableElementColumn* c = (*columns)[i];
        if (!c || c->GetIsDisabled())
            continue;
        if (c->GetHasAbsoluteConstraints() || (c->GetHeaderByElement() && !c->GetHeaderElement().IsEmpty()))
            return;
        c->GetHeaderKeywords(keywords);
        // Each keyword is taken by value so that trimming leaves the list alone; one of blanks
        // only does not count.
        for (TObj::CUnicodeString k : keywords)
            if (!k.Trim().IsEmpty())
                return;
    }
    errors.Add(new CModelError(TObj::CError("ERR_KVT_TABLE_NO_HEADINGS").SubstParam(GetName()), ES_Warning));
}

// Hands out pointers into the settings so that callers can rewrite the header references in place.
// The block is held by pointer instead and is handled in RemapHeld.
void CTableElement::CollectReferences(TObj::CArray<CElementReference*>& references)
{
    CElement::CollectReferences(references);
    for (auto& column : m_columns) references.Add(&static_cast<CTableElementColumn*>(column.Ptr())->HeaderElement());
}

void CTableElement::RemapHeld(const TObjectMap& map)
{
    CElement::RemapHeld(map);
    auto* block = dynamic_cast<CModelObject*>(m_tableBlock.Ptr());
    if (!block) return;
    auto* mapped = dynamic_cast<CTableBlock*>(map(block));
    m_tableBlock = mapped;
    // Settings must move to the mapped columns before syncColumns runs; otherwise none would match
    // the new block and all would be lost. A column without a counterpart keeps its old one and is
    // dropped there.
    for (const auto& setting : m_columns) {
        auto* column = static_cast<CTableElementColumn*>(setting.Ptr());
        if (auto* mappedColumn = mapped ? dynamic_cast<CTableColumn*>(map(column->Column())) : nullptr)
            column->SetColumn(mappedColumn);
    }
    // Settings of columns the block does not have go now.
    syncColumns();
}

void CTableElement::CopyKindInto(CElement& copy) const
{
    CElement::CopyKindInto(copy);
    // Brings the lists up to date first, so that they name only settings found in m_columns.
    syncColumns();
    auto& target = static_cast<CTableElement&>(copy);
    // The copy still points to the same block and columns; RemapHeld can redirect them afterwards.
    target.m_tableBlock = m_tableBlock;
    // Column settings are copied; the sets and rules refer to the copies.
    auto copyOf = [&](const TObj::CPtr<ITableElementColumn>& column) -> TObj::CPtr<ITableElementColumn> {
        // Relies on both m_columns lists having the same order: the setting at index 2 here is
        // matched by the copy at index 2 there.
        const int index = m_columns.Find(column);
        return index >= 0 ? target.m_columns[index] : column;
    };
    // Must come before the lists below, because copyOf indexes the copied settings.
    for (const auto& column : m_columns) target.m_columns.Add(static_cast<CTableElementColumn*>(column.Ptr())->Copy(&target));
    for (const auto& column : m_rowDetectionColumns) target.m_rowDetectionColumns.Add(copyOf(column));
    for (const CTableColumnSet& set : m_fixedColumnSets) {
        CTableColumnSet copied{set.Name, {}};
        for (const auto& column : set.Columns) copied.Columns.Add(copyOf(column));
        target.m_fixedColumnSets.Add(copied);
    }
    for (const CTableColumns& rule : m_columnOrderRules) {
        CTableColumns copied;
        for (const auto& column : rule) copied.Add(copyOf(column));
        target.m_columnOrderRules.Add(copied);
    }
}
