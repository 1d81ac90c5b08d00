/*
 * Holds the rules by which drafts are created, named, ordered, deleted and stored. Both lists draw
 * on one id counter and one pool of names, and a change to either sets the same modified flag. A
 * draft keeps a plain pointer back to its set and asks it about names and layout objects; clearing
 * that pointer is what makes a draft deleted, even while others still hold it. Loading builds
 * complete new lists first and replaces the old ones only at the end.
 */
#include "CDraftSet.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "MorvathStudio/ITemplateObject.h"
#include "ProjectErrors.h"
#include "teppaobj/CException.h"

namespace MorvathStudio {

using namespace TemplateGeneration;

//////////////////////////////////////////////////////////////////////////////////////////////
// CDraftElement

bool CDraftElement::CheckName(const TObj::CUnicodeString& name) const
{
    // A deleted draft has no set to compare names in, so it accepts none. The draft itself is left
    // out of the comparison below, so its present name passes, also in other letter case.
    if (!m_set || name.Trimmed().IsEmpty())
        return false;
    for (int i = 0; i < name.Length(); i++)
        if (name[i] < 0x20)
            return false;
    return !m_set->IsNameTaken(name, this);
}

void CDraftElement::Rename(const TObj::CUnicodeString& name)
{
    TOBJ_PRESUME(CheckName(name));
    if (!(m_name == name)) {
        m_name = name;
        m_set->SetModified();
    }
}

void CDraftElement::SetInitialName(const TObj::CUnicodeString& name)
{
    if (!m_set || name.Trimmed().IsEmpty())
        return;
    // The number is added to the name asked for: with Date and Date1 taken, a draft asking for
    // Date becomes Date2.
    m_name = m_set->IsNameTaken(name, this) ? m_set->MakeUniqueName(name) : name;
    m_set->SetModified();
}

ITemplateObject* CDraftElement::GeneratedElementInUse() const
{
    if (!m_set)
        return nullptr;
    // A key alone proves nothing, as its element may have been deleted since, so each is looked up
    // afresh. With no finder set, every lookup gives null and the draft counts as not in use.
    for (const TObj::CUnicodeString& key : m_generated)
        if (ITemplateObject* object = m_set->FindObject(key); object && !object->IsDeleted())
            return object;
    return nullptr;
}

bool CDraftElement::IsInUse() const
{
    return GeneratedElementInUse() != nullptr;
}

void CDraftElement::Delete()
{
    if (!m_set)
        return;
    if (ITemplateObject* element = GeneratedElementInUse()) {
        TObj::CUnicodeString name;
        element->GetFullName(name);
        TObj::GenerateCheck(ERR_PRJ_DRAFT_IN_USE, m_name, name);
    }
    // The list may hold the last reference to this draft, so nothing here may touch a member after
    // the call.
    m_set->Remove(this);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// CDraftSet

CDraftSet::CDraftSet() : m_fields(new CDraftList), m_references(new CDraftList)
{
}

CDraftSet::~CDraftSet()
{
    // Callers may still hold drafts when the set goes; without this their back pointers would
    // dangle instead of reading as deleted.
    for (auto* list : {m_fields.Ptr(), m_references.Ptr()})
        for (auto& draft : list->Items())
            draft->Detach();
}

bool CDraftSet::IsNameTaken(const TObj::CUnicodeString& name, const CDraftElement* except) const
{
    for (auto* list : {m_fields.Ptr(), m_references.Ptr()})
        for (const auto& draft : list->Items())
            if (draft.Ptr() != except && draft->GetName().EqualsNoCase(name))
                return true;
    return false;
}

TObj::CUnicodeString CDraftSet::MakeUniqueName(const TObj::CUnicodeString& base) const
{
    // The lowest free number wins, so gaps are filled: with Field1 and Field3 taken, the base
    // Field gives Field2.
    for (int n = 1;; n++) {
        TObj::CUnicodeString name = base + TObj::CUnicodeString(std::to_string(n));
        if (!IsNameTaken(name, nullptr))
            return name;
    }
}

int CDraftSet::newId()
{
    // Ids are never reused: pages not read yet may hold boxes of a deleted draft.
    if (m_nextId > LastId)
        TObj::GenerateCheck(ERR_PRJ_NO_DRAFT_IDS);
    // Handing out LastId leaves the counter at INT_MAX, where the check above refuses the next
    // call, so the increment cannot overflow.
    return m_nextId++;
}

IDraftElement* CDraftSet::CreateFieldDraft()
{
    TObj::CPtr<CDraftElement> draft(new CDraftElement(this, DK_Field, newId()));
    draft->SetNameDirectly(MakeUniqueName(u"Field"));
    m_fields->Items().Add(draft);
    m_modified = true;
    return draft;
}

IDraftElement* CDraftSet::CreateReferenceDraft(int kind)
{
    TOBJ_PRESUME(kind >= DK_StaticTextReference && kind <= DK_BarcodeReference);
    TObj::CPtr<CDraftElement> draft(new CDraftElement(this, kind, newId()));
    draft->SetNameDirectly(MakeUniqueName(u"Reference"));
    m_references->Items().Add(draft);
    m_modified = true;
    return draft;
}

CDraftElement* CDraftSet::FindById(int id) const
{
    for (auto* list : {m_fields.Ptr(), m_references.Ptr()})
        for (const auto& draft : list->Items())
            if (draft->Id() == id)
                return draft;
    return nullptr;
}

TObj::CArray<TObj::CPtr<CDraftElement>> CDraftSet::AllDrafts() const
{
    TObj::CArray<TObj::CPtr<CDraftElement>> all = m_fields->Items();
    all.Add(m_references->Items());
    return all;
}

CDraftList& CDraftSet::listOf(const IDraftElement* draft) const
{
    TOBJ_PRESUME(draft != nullptr && !draft->IsDeleted());
    return draft->GetKind() == DK_Field ? *m_fields : *m_references;
}

void CDraftSet::move(CDraftList& list, IDraftElement* draft, int position)
{
    auto& items = list.Items();
    int from = -1;
    for (int i = 0; i < items.Size(); i++)
        if (items[i].Ptr() == draft)
            from = i;
    TOBJ_PRESUME(from >= 0);
    TObj::CPtr<CDraftElement> moving = items[from];
    items.DeleteAt(from);
    // The position counts in the list without the moved draft: in A B C D, moving A to 2 gives B C
    // A D. The clamp uses the shortened size, so too large a position puts the draft last and a
    // negative one first.
    items.InsertAt(std::clamp(position, 0, items.Size()), moving);
    m_modified = true;
}

void CDraftSet::MoveFieldDraft(IDraftElement* draft, int position)
{
    TOBJ_PRESUME(draft && draft->GetKind() == DK_Field);
    move(*m_fields, draft, position);
}

void CDraftSet::MoveReferenceDraft(IDraftElement* draft, int position)
{
    TOBJ_PRESUME(draft && draft->GetKind() != DK_Field);
    move(*m_references, draft, position);
}

void CDraftSet::Remove(CDraftElement* draft)
{
    auto& items = listOf(draft).Items();
    for (int i = 0; i < items.Size(); i++) {
        if (items[i].Ptr() == draft) {
            // Without this reference, taking the draft out of the list could destroy it before it
            // is detached.
            TObj::CPtr<CDraftElement> keep = items[i];
            items.DeleteAt(i);
            keep->Detach();
            m_modified = true;
            return;
        }
    }
    // Reached when the draft is not in this set's list, such as a draft of another set.
    TOBJ_INTERNAL_ERROR();
}

// Load reads the values in exactly this order, so a change here needs a new version number and a
// branch there. The modified flag stays as it is; SetSaved clears it.
void CDraftSet::Save(TObj::CArchive& archive) const
{
    archive.SerializeVersion(2);
    archive.WriteSmallValue(m_nextId);
    for (auto* list : {m_fields.Ptr(), m_references.Ptr()}) {
        archive.WriteSmallValue(list->Items().Size());
        for (const auto& draft : list->Items()) {
            archive.WriteSmallValue(draft->GetKind());
            archive.WriteString(draft->GetName());
            archive.WriteSmallValue(draft->Id());
            archive.WriteSmallValue(draft->GeneratedElements().Size());
            for (const TObj::CUnicodeString& key : draft->GeneratedElements())
                archive.WriteString(key);
        }
    }
}

void CDraftSet::Load(TObj::CArchive& archive)
{
    const int version = archive.SerializeVersion(2);
    // Drafts of the first format get their ids in order.
    int nextId = version >= 2 ? archive.ReadSmallValue() : 1;
    // Up to one past the last id, a set that takes no more drafts.
    static_assert(LastId + 1 == INT_MAX);
    if (nextId < 1)
        archive.ThrowBadArchive();
    // One collection for both lists, since FindById searches them together and an id must name a
    // single draft.
    std::unordered_set<int> ids;
    TObj::CPtr<CDraftList> lists[2] = {new CDraftList, new CDraftList};
    for (int l = 0; l < 2; l++) {
        const int count = archive.ReadSmallValue();
        archive.CheckCount(count, 2);
        for (int i = 0; i < count; i++) {
            const int kind = archive.ReadSmallValue();
            const bool field = kind == DK_Field;
            // The kind must fit the list it is read from, because listOf later finds a draft's
            // list by its kind alone.
            if (field != (l == 0) || kind < DK_Field || kind > DK_BarcodeReference)
                archive.ThrowBadArchive();
            const TObj::CUnicodeString name = archive.ReadString();
            // First-format numbering runs on across the lists: two fields and one reference get 1,
            // 2 and 3, and the next new draft gets 4.
            const int id = version >= 2 ? archive.ReadSmallValue() : nextId++;
            // An id at or above the saved counter would be handed out a second time later: with a
            // counter of 5, only 1 to 4 are accepted.
            if (id <= 0 || (version >= 2 && id >= nextId) || !ids.insert(id).second)
                archive.ThrowBadArchive();
            TObj::CPtr<CDraftElement> draft(new CDraftElement(this, kind, id));
            draft->SetNameDirectly(name);
            if (version >= 2) {
                const int generated = archive.ReadSmallValue();
                // A key takes one byte at least: an empty one is its length alone.
                archive.CheckCount(generated, 1);
                for (int g = 0; g < generated; g++)
                    draft->GeneratedElements().Add(archive.ReadString());
            }
            lists[l]->Items().Add(draft);
        }
    }
    // Everything has been read by now, so a bad archive raised above leaves the set as it was. The
    // old drafts are detached because callers may still hold them.
    for (auto* list : {m_fields.Ptr(), m_references.Ptr()})
        for (auto& draft : list->Items())
            draft->Detach();
    // The list objects themselves are replaced, so a list obtained from the set before loading
    // does not show the new drafts.
    m_fields = lists[0];
    m_references = lists[1];
    m_nextId = nextId;
    m_modified = false;
}

} // namespace MorvathStudio
