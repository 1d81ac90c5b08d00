/*
 * Carries training results into an element along three paths: trained parameter values, corrected
 * relation offsets, and a choice among newly created relations. The two list models build their
 * rows in the constructor, hand them out as raw pointers, and on Apply() ask the user before
 * writing the checked rows. The created relations instead sit in arrays of copies whose Enabled
 * flags are set first, through TakeEnabledFlags() or the arrays themselves, and Apply() then
 * writes the outcome without asking. Relations are looked up by value in the live collection at
 * writing time, so a position noted earlier is only a hint. Each writing path marks the tree
 * modified before it touches the element.
 */
#include "Project/TrainingResults.h"

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/Types.h"
#include "Project/CObjectTreePres.h"
#include "Project/ElementReferences.h"
#include "Project/EngineAccess.h"
#include "Project/RelationFormats.h"
#include "Project/RepeatableElementSupport.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CUnicodeSet.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Win32 message box styles: 0x34 is the exclamation icon (0x30) combined with the Yes and No
// buttons (0x04).
const unsigned MB_YES_NO_EXCLAMATION = 0x34;
const unsigned MB_EXCLAMATION_OK = 0x30;
const int ANSWER_YES = 6;

// Anything but an explicit Yes counts as a refusal.
bool askYes(const CUnicodeString& text) { return TObj::MessageBoxW(text, MB_YES_NO_EXCLAMATION) == ANSWER_YES; }

CUnicodeString fullNameOf(IElement* element)
{
    CUnicodeString name;
    EngineObjectAs<ITemplateObject>(element)->GetFullName(name);
    return name;
}

// Copies the parts out, so the result stays usable whatever later happens to the engine's list. A
// null list gives an empty array. The element has to be a letter chain.
CArray<CAlphabetPart> partsOf(IElement* element)
{
    const CPtr<IAlphabetParts> list = EngineObjectAs<ILetterChainElement>(element)->GetAlphabetParts();
    CArray<CAlphabetPart> parts;
    for (int i = 0; list != nullptr && i < list->GetCount(); i++) parts.Add(*list->GetAt(i));
    return parts;
}

// Index of the first relation of the collection equal to `relation` (offset included, enabled
// flag ignored); `preferred` is tried first. -1 for none.
int findRelation(IRelations* collection, const CRelation& relation, int preferred = -1)
{
    const int count = collection->GetCount();
    // The hint matters when the collection holds two equal relations: a plain search would find
    // the first one for both. The bounds test also covers the default -1 and an index left over
    // from a longer collection.
    if (preferred >= 0 && preferred < count && IsSameRelation(*collection->GetAt(preferred), relation)) return preferred;
    for (int i = 0; i < count; i++)
        if (IsSameRelation(*collection->GetAt(i), relation)) return i;
    return -1;
}

// Leaves the offset out, unlike findRelation, because a corrected relation is expected to differ
// from the element's own in just that.
bool sameTarget(const CRelation& a, const CRelation& b) { return a.Type == b.Type && a.Reference == b.Reference && a.Part == b.Part; }

} // namespace

// ---- Trained parameters ----

CTrainedElementParametersList::CTrainedElementParametersList(IElement* element, IElement* trained, CObjectTreePres* tree)
    : m_element(element), m_trained(trained), m_tree(tree)
{
    TOBJ_PRESUME(element != nullptr && trained != nullptr && tree != nullptr);
    BuildTrainedParameterRows(element, trained, m_rows);
}

std::vector<CChooseParameterValueListItem*> CTrainedElementParametersList::GetItems() const
{
    // The rows stay owned by m_rows, so these pointers are valid only as long as this list lives.
    std::vector<CChooseParameterValueListItem*> items;
    for (const auto& row : m_rows) items.push_back(row.get());
    return items;
}

bool CTrainedElementParametersList::IsRowRelevant(const CChooseParameterValueListItem* item) const
{
    const auto* row = dynamic_cast<const CTrainedElementParameterPres*>(item);
    TOBJ_PRESUME(row != nullptr);
    if (row->IsChanged()) return true;
    const uint32_t word = row->GetDependencies();
    if (word == 0) return false;
    // For an alphabet part row the dependency word holds part indexes, not a parameter range (see
    // collectAlphabetPartChanges), so it must not reach the decoding below.
    if (m_element->GetElementType() == ET_LetterChain && row->GetParameterIndex() == AlphabetPartsParameter) return false;
    // The word packs an inclusive range of parameter indexes, each stored plus one so that 0 can
    // mean no dependency. For example 0x00050003 gives first = 2 and last = 4, and the row is
    // relevant if a row for parameter 2, 3 or 4 changed.
    const int first = static_cast<int>(word & 0xffff) - 1, last = static_cast<int>(word >> 16) - 1;
    TOBJ_PRESUME(first >= 0 && last >= first && last < GetTrainableParameterCount(m_element->GetElementType()));
    for (const auto& other : m_rows)
        if (other->GetParameterIndex() >= first && other->GetParameterIndex() <= last && other->IsChanged()) return true;
    return false;
}

CChooseParameterValueColumns CTrainedElementParametersList::GetColumns() const
{
    CChooseParameterValueColumns columns;
    const int widths[4] = {26, 160, 180, 180};
    std::copy(std::begin(widths), std::end(widths), columns.Widths);
    columns.Headers[0] = CMessage("MSG_SH_PARAMETER_NAME_COL").UnicodeStr();
    columns.Headers[1] = CMessage("MSG_SH_NEW_VALUE_COL").UnicodeStr();
    columns.Headers[2] = CMessage("MSG_SH_OLD_VALUE_COL").UnicodeStr();
    return columns;
}

void CTrainedElementParametersList::collectAlphabetPartChanges(CArray<CAlphabetPart>& kept, CArray<CAlphabetPart>& added) const
{
    TOBJ_PRESUME(m_element->GetElementType() == ET_LetterChain);
    const CArray<CAlphabetPart> own = partsOf(m_element), learnt = partsOf(m_trained);
    const std::vector<CChooseParameterValueListItem*> checked = GetCheckedItems();
    auto isChecked = [&](const CTrainedElementParameterPres* row) {
        // Compares addresses: the checked items are the same row objects this list owns, not
        // copies.
        return std::find(checked.begin(), checked.end(), row) != checked.end();
    };
    for (int r = 0; r < GetRowCount(); r++) {
        const auto* row = dynamic_cast<const CTrainedElementParameterPres*>(GetRowItem(r));
        if (row == nullptr || row->GetParameterIndex() != AlphabetPartsParameter) continue;
        const uint32_t word = row->GetDependencies();
        TOBJ_PRESUME(word != 0);
        // Here the low half is the part's index in the element plus one and the high half its
        // index in the trained copy plus one; a zero half becomes -1, meaning the part is missing
        // on that side. 0x00000003 is the element's part 2 with no trained counterpart, 0x00020000
        // is trained part 1 that the element lacks.
        const int ownIndex = static_cast<int>(word & 0xffff) - 1, learntIndex = static_cast<int>(word >> 16) - 1;
        TOBJ_PRESUME(ownIndex < own.Size() && learntIndex < learnt.Size());
        // An own part without a trained counterpart stays if its row is unchecked; a trained part
        // new to the element comes in if its row is checked. A row with both halves set goes to
        // neither array. Since the word is not zero, one index being -1 guarantees that the other
        // is not, so neither access uses a negative index.
        if (!isChecked(row) && learntIndex < 0) kept.Add(own[ownIndex]);
        if (isChecked(row) && ownIndex < 0) added.Add(learnt[learntIndex]);
    }
}

bool CTrainedElementParametersList::CheckNewAlphabetParts() const
{
    CArray<CAlphabetPart> kept, added;
    collectAlphabetPartChanges(kept, added);
    // Stops at the first clash, so the user sees one message at a time. Kept letters "abc" and new
    // letters "cde" clash on "c".
    for (const CAlphabetPart& keep : kept)
        for (const CAlphabetPart& add : added)
            if (TObj::CUnicodeSet(keep.Letters).Intersects(TObj::CUnicodeSet(add.Letters))) {
                TObj::MessageBoxW(TObj::CError("ERR_KVT_LETTER_SETS_INTERSECTED").SubstParam(keep.Letters, add.Letters),
                    MB_EXCLAMATION_OK);
                return false;
            }
    return true;
}

bool CTrainedElementParametersList::Apply()
{
    // The type test must come first, since collecting the part changes presumes a letter chain.
    // The letter check precedes the question, so the user is not asked to confirm something that
    // would then be refused.
    if (m_element->GetElementType() == ET_LetterChain && !CheckNewAlphabetParts()) return false;
    if (!askYes(CMessage("MSG_SH_ASK_SAVE_TRAINED_PARAMETERS").SubstParam(fullNameOf(m_element)))) return false;
    std::vector<const CTrainedElementParameterPres*> rows;
    for (CChooseParameterValueListItem* item : GetCheckedItems()) rows.push_back(dynamic_cast<CTrainedElementParameterPres*>(item));
    // Marked before the first setter: a setter that refuses ends the apply with the rows before
    // it written, and those must be saved.
    m_tree->SetModified();
    ApplyCheckedTrainedParameters(m_element, m_trained, rows);
    return true;
}

// ---- Corrected relation offsets ----

CTrainedElementRelation::CTrainedElementRelation(const CRelation& relation, int index, int newOffset)
    : m_relation(relation), m_index(index), m_newOffset(newOffset)
{
}

CRelation CTrainedElementRelation::MakeShownRelation(bool useNewOffset) const
{
    CRelation shown = m_relation;
    if (useNewOffset) shown.Offset = m_newOffset;
    return shown;
}

CUnicodeString CTrainedElementRelation::GetName() const
{
    return GetRelationTypeName(m_relation.Type) + u": " + FormatRelationTarget(m_relation);
}

CUnicodeString CTrainedElementRelation::GetNewText() const { return GetShellSettings().FormatUserUnits(m_newOffset, true); }

CUnicodeString CTrainedElementRelation::GetOldText() const { return GetShellSettings().FormatUserUnits(m_relation.Offset, true); }

CTrainedElementRelationsList::CTrainedElementRelationsList(IElement* element, const CArray<CRelation>& corrected, CObjectTreePres* tree)
    : m_element(element), m_tree(tree)
{
    TOBJ_PRESUME(element != nullptr && tree != nullptr && !corrected.IsEmpty());
    IRelations* relations = element->GetRelations();
    for (int i = 0; relations != nullptr && i < relations->GetCount(); i++) {
        const CRelation relation = *relations->GetAt(i);
        // Disabled relations get no row but still count in i, because the row stores the position
        // in the collection. With the second of three relations disabled, the rows carry indexes 0
        // and 2.
        if (!relation.Enabled) continue;
        // Without a matching correction the row keeps its own offset as the new one, so it reports
        // itself unchanged and is not relevant.
        int newOffset = relation.Offset;
        for (const CRelation& candidate : corrected)
            if (sameTarget(candidate, relation)) {
                newOffset = candidate.Offset;
                break;
            }
        m_rows.push_back(std::make_unique<CTrainedElementRelation>(relation, i, newOffset));
    }
}

std::vector<CChooseParameterValueListItem*> CTrainedElementRelationsList::GetItems() const
{
    std::vector<CChooseParameterValueListItem*> items;
    for (const auto& row : m_rows) items.push_back(row.get());
    return items;
}

CChooseParameterValueColumns CTrainedElementRelationsList::GetColumns() const
{
    CChooseParameterValueColumns columns;
    const int widths[4] = {26, 370, 50, 50};
    std::copy(std::begin(widths), std::end(widths), columns.Widths);
    columns.Headers[0] = CMessage("MSG_SH_RELATION_COL").UnicodeStr();
    columns.Headers[1] = CMessage("MSG_SH_NEW_OFFSET_COL").UnicodeStr();
    columns.Headers[2] = CMessage("MSG_SH_OLD_OFFSET_COL").UnicodeStr();
    return columns;
}

bool CTrainedElementRelationsList::Apply()
{
    if (!askYes(CMessage("MSG_SH_ASK_SAVE_CORRECTED_RELATIONS").UnicodeStr())) return false;
    ApplyCheckedRows();
    return true;
}

void CTrainedElementRelationsList::ApplyCheckedRows()
{
    IRelations* collection = m_element->GetRelations();
    TOBJ_PRESUME(collection != nullptr);
    m_tree->SetModified();
    for (CChooseParameterValueListItem* item : GetCheckedItems()) {
        const auto* row = dynamic_cast<const CTrainedElementRelation*>(item);
        TOBJ_PRESUME(row != nullptr);
        // The row's relation still carries the old offset, so it must be looked up before the
        // replacement. The row's index serves as the hint, with a search by value if the relation
        // has moved.
        const int index = findRelation(collection, row->GetRelation(), row->GetIndex());
        TOBJ_PRESUME(index >= 0);
        // Copied from the collection rather than from the row, so the Enabled flag is the current
        // one, and copied before the removal that takes the original away.
        CRelation corrected = *collection->GetAt(index);
        corrected.Offset = row->GetNewOffset();
        collection->RemoveAt(index);
        // Going back in at the same index keeps the order and count, so the indexes held by the
        // remaining rows stay good.
        collection->InsertAt(index, corrected);
    }
}

// ---- Created relations ----

CCreatedRelationsChoice::CCreatedRelationsChoice(IElement* element, const CArray<CRelation>& created) : m_element(element), m_created(created)
{
    TOBJ_PRESUME(element != nullptr && !created.IsEmpty());
    for (CRelation& relation : m_created) {
        relation.Enabled = true;
        // The choice is grouped by reference element, so a relation without a reference would have
        // no group to appear in.
        TOBJ_PRESUME(!relation.Reference.IsEmpty());
        if (m_references.Find(relation.Reference.Element) < 0) m_references.Add(relation.Reference.Element);
    }
    // Runs after the loop above because m_references, complete by now, is the filter. A null
    // collection simply leaves m_existing empty.
    IRelations* relations = element->GetRelations();
    for (int i = 0; relations != nullptr && i < relations->GetCount(); i++) {
        const CRelation& relation = *relations->GetAt(i);
        if (relation.Enabled && m_references.Find(relation.Reference.Element) >= 0) m_existing.Add(relation);
    }
}

namespace {
// Matches by object identity and returns copies: flags changed in the result reach the choice only
// through TakeEnabledFlags().
CArray<CRelation> relationsOf(const CArray<CRelation>& relations, const ITemplateObject* reference)
{
    CArray<CRelation> result;
    for (const CRelation& relation : relations)
        if (relation.Reference.Element.Ptr() == reference) result.Add(relation);
    return result;
}
} // namespace

CArray<CRelation> CCreatedRelationsChoice::GetExistingOf(const ITemplateObject* reference) const { return relationsOf(m_existing, reference); }

CArray<CRelation> CCreatedRelationsChoice::GetCreatedOf(const ITemplateObject* reference) const { return relationsOf(m_created, reference); }

void CCreatedRelationsChoice::TakeEnabledFlags(const CArray<CRelation>& rows, bool created)
{
    CArray<CRelation>& target = created ? m_created : m_existing;
    for (const CRelation& row : rows) {
        bool found = false;
        for (CRelation& relation : target)
            if (IsSameRelation(relation, row)) {
                relation.Enabled = row.Enabled;
                found = true;
                break;
            }
        TOBJ_PRESUME(found);
    }
}

void CCreatedRelationsChoice::Apply(CObjectTreePres* tree)
{
    TOBJ_PRESUME(tree != nullptr);
    IRelations* collection = m_element->GetRelations();
    TOBJ_PRESUME(collection != nullptr);
    tree->SetModified();
    // Removals go before additions. If an existing relation is switched off while an equal created
    // one is on, it is removed here and then appended below, so the created one wins and the
    // relation ends up last.
    for (const CRelation& relation : m_existing) {
        if (relation.Enabled) continue;
        const int index = findRelation(collection, relation);
        TOBJ_PRESUME(index >= 0);
        collection->RemoveAt(index);
    }
    for (const CRelation& relation : m_created) {
        if (!relation.Enabled) continue;
        const int index = findRelation(collection, relation);
        // An equal relation already in the element is switched on instead of being added twice.
        // This also catches one that was disabled there, which m_existing never lists.
        if (index >= 0) collection->GetAt(index)->Enabled = true;
        else collection->InsertAt(collection->GetCount(), relation);
    }
    // Comes last, when the element's relations are in their final state, and is skipped if the
    // element yields no template.
    if (ITemplate* layout = GetTemplateOf(EngineObjectAs<ITemplateObject>(m_element.Ptr()))) layout->SelectAlternative(-1);
}

CArray<CRelation> CollectCorrectableRelations(IElement* element)
{
    CArray<CRelation> relations;
    IRelations* collection = element->GetRelations();
    for (int i = 0; collection != nullptr && i < collection->GetCount(); i++) {
        const CRelation& relation = *collection->GetAt(i);
        // The empty-reference test has to precede the ancestor lookup, which uses the reference's
        // element. The result holds copies, and is empty when the element has no collection.
        if (relation.Enabled && !relation.Reference.IsEmpty() && FindRepeatableAncestor(relation.Reference.Element) == nullptr)
            relations.Add(relation);
    }
    return relations;
}
