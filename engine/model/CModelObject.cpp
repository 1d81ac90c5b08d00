/*
 * Implements the tree of named model objects: parent and child links, naming, checks on references
 * between elements, and change notification. InsertItem and RemoveItem keep the child list and the
 * parent pointer in step and then call Changed(), which climbs to the CModelRoot at the top. The
 * root tells its sinks at once or, inside a CChangeScope, once when the outermost scope closes.
 * References point across the tree and can form cycles, so they are released when parts are
 * dropped and remapped when parts are copied.
 */
#include "CModelObject.h"

#include "CElement.h"
#include "CModelError.h"
#include "CTemplate.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

#include <algorithm>
#include <functional>

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

const int MaxNameLength = 256;

// Words that stand for instance specifiers in reference texts cannot be names.
const char16_t* const ReservedNames[] = {u"CurrentInstance", u"LastFound", u"AllInstances", u"Instance"};

// Every code unit from 0x80 up is accepted, so letters of other scripts pass without a table.
bool isNameStart(char16_t ch)
{
    return ch == u'_' || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch >= 0x80;
}

bool isNameChar(char16_t ch)
{
    return isNameStart(ch) || (ch >= u'0' && ch <= u'9');
}

// Returning false lets a failed test be written as one return statement. `reason` may be null when
// only the answer matters.
bool refuse(CUnicodeString* reason, const char* key, const CUnicodeString& name)
{
    if (reason) *reason = TObj::CError(key).SubstParam(name);
    return false;
}

CUnicodeString fullNameOf(const CModelObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

} // namespace

CModelObject::CModelObject(int type) : m_type(type), m_items(new CObjectList) {}

CModelObject::~CModelObject()
{
    // Children outliving this object (held by callers) no longer have a parent.
    for (int i = 0; i < m_items->Size(); i++)
        if (m_items->At(i)->m_parent == this) m_items->At(i)->m_parent = nullptr;
}

CModelObject* CModelObject::TopObject() const
{
    const CModelObject* object = this;
    while (object->m_parent) object = object->m_parent;
    return const_cast<CModelObject*>(object);
}

// Null when the top is not a CModelRoot, as for a part taken out of its tree; Changed and
// CChangeScope then do nothing.
CModelRoot* CModelObject::ModelRoot() const
{
    return dynamic_cast<CModelRoot*>(TopObject());
}

CTemplate* CModelObject::OwningTemplate() const
{
    for (const CModelObject* object = this; object; object = object->m_parent)
        if (auto* layout = dynamic_cast<const CTemplate*>(object)) return const_cast<CTemplate*>(layout);
    return nullptr;
}

// An object counts as within itself, which lets InsertItem refuse both the object itself and its
// ancestors as a child with one test.
bool CModelObject::IsWithin(const CModelObject* ancestor) const
{
    for (const CModelObject* object = this; object; object = object->m_parent)
        if (object == ancestor) return true;
    return false;
}

ITemplateObject* CModelObject::GetRoot() const
{
    return TopObject();
}

ITemplateObject* CModelObject::GetTemplate() const
{
    return OwningTemplate();
}

// The first test that fails decides the reason. Elements face stricter rules than other objects,
// which may refer to an element below them or in any alternative.
bool CModelObject::CanReference(const CElementReference& reference, CUnicodeString* reason) const
{
    auto* target = dynamic_cast<CElement*>(reference.Element.Ptr());
    if (!target) return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_NOT_ELEMENT", CUnicodeString());
    const CUnicodeString targetName = fullNameOf(target);
    if (target->IsDeleted()) return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_DELETED", targetName);
    // Two objects outside any template would both give null and compare equal, so a missing
    // template is refused first.
    if (!OwningTemplate() || target->OwningTemplate() != OwningTemplate())
        return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_OTHER_LAYOUT", targetName);
    if (target == this) return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_SELF", targetName);
    if (GetType() == TOT_Element) {
        // An element is searched within its group and its group within the layout: neither
        // may depend on the other's result.
        if (IsWithin(target)) return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_ANCESTOR", targetName);
        if (target->IsWithin(this)) return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_DESCENDANT", targetName);
        const CModelObject* myAlternative = static_cast<const CElement*>(this)->Alternative();
        if (myAlternative != target->Alternative())
            return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_OTHER_ALTERNATIVE", targetName);
    }
    if (!target->IsValidReference(reference)) return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_INSTANCE", targetName);
    // The current instance of a group is known only inside that group.
    const TObj::CArray<CElement*> groups = target->RepeatableAncestors();
    // Instances[i] belongs to groups[i] by position. For a target inside two repeatable groups,
    // IS_CurrentInstance at index 1 requires this object to lie within groups[1], whatever index 0
    // holds.
    for (int i = 0; i < groups.Size(); i++)
        if (reference.Instances[i] == IS_CurrentInstance && !IsWithin(groups[i]))
            return refuse(reason, "ERR_KVT_CANNOT_REFERENCE_INSTANCE", targetName);
    return true;
}

// Gives each target once, in order of first use, and skips empty references. The list is new on
// each call, while GetChildren returns the live one.
MorvathStudio::ITemplateObjects* CModelObject::GetReferencedObjects() const
{
    TObj::CArray<CElementReference*> references;
    const_cast<CModelObject*>(this)->CollectReferences(references);
    auto* list = new CObjectList;
    for (CElementReference* reference : references) {
        auto* target = dynamic_cast<CModelObject*>(reference->Element.Ptr());
        if (target && list->Find(target) < 0) list->Add(target);
    }
    return list;
}

MorvathStudio::ITemplateObjects* CModelObject::GetChildren() const
{
    return m_items;
}

// The name is not checked here: an invalid or duplicate one is reported later by CollectErrors.
void CModelObject::SetName(const CUnicodeString& name)
{
    SetValue(m_name, name);
}

// `error` is written only on failure. Siblings clash only if they have the same type, and case is
// ignored: "total" is refused beside a "Total" of that type. An object without a parent has no
// siblings to clash with.
bool CModelObject::CheckName(const CUnicodeString& name, CUnicodeString& error) const
{
    if (name.IsEmpty()) {
        error = TObj::CError("ERR_KVT_EMPTY_NAME").UnicodeStr();
        return false;
    }
    // Reading name[0] relies on the empty name having been turned away above.
    bool valid = name.Length() <= MaxNameLength && isNameStart(name[0]);
    for (int i = 1; valid && i < name.Length(); i++) valid = isNameChar(name[i]);
    if (!valid) {
        error = TObj::CError("ERR_KVT_INVALID_NAME").SubstParam(name);
        return false;
    }
    for (const char16_t* reserved : ReservedNames)
        if (name.EqualsNoCase(reserved)) {
            error = TObj::CError("ERR_KVT_RESERVED_NAME").SubstParam(name);
            return false;
        }
    if (m_parent) {
        const CObjectList& siblings = m_parent->ItemList();
        for (int i = 0; i < siblings.Size(); i++) {
            const CModelObject* sibling = siblings.At(i);
            if (sibling != this && sibling->GetType() == GetType() && sibling->m_name.EqualsNoCase(name)) {
                error = TObj::CError("ERR_KVT_DUPLICATE_NAME").SubstParam(name);
                return false;
            }
        }
    }
    return true;
}

// With siblings "Total" and "Total1" of the same type, the base "Total" gives "Total2".
CUnicodeString CModelObject::GetUniqueName(const CUnicodeString& base) const
{
    CUnicodeString error;
    if (CheckName(base, error)) return base;
    for (int number = 1;; number++) {
        const CUnicodeString candidate = base + CUnicodeString::FromInt(number);
        if (CheckName(candidate, error)) return candidate;
    }
}

// Each run of unusable characters becomes one underscore, and none is put at the start. For
// example " 2nd  item!" is collected as "2nd_item_", trimmed to "2nd_item", and then becomes
// "_2nd_item" because a digit cannot start a name.
void CModelObject::SetNameFromText(const CUnicodeString& text)
{
    CUnicodeString base;
    for (int i = 0; i < text.Length() && base.Length() < MaxNameLength; i++) {
        const char16_t ch = text[i];
        if (isNameChar(ch)) base += ch;
        else if (!base.IsEmpty() && base.Last() != u'_') base += u'_';
    }
    base.TrimRight(u"_");
    if (!base.IsEmpty() && !isNameStart(base[0])) base.Insert(0, u"_");
    // A text with no usable character ends here, with the default name of the object's class.
    if (base.IsEmpty()) base = GetDefaultName();
    SetName(GetUniqueName(base));
}

// The climb stops at the first ancestor that is not in full names, so those above it are left out
// too. An object C in B in A, both counted, gives "A.B.C".
void CModelObject::GetFullName(CUnicodeString& fullName) const
{
    fullName = m_name;
    for (const CModelObject* object = m_parent; object && object->IsInFullName(); object = object->m_parent)
        fullName = object->m_name + u"." + fullName;
}

bool CModelObject::IsValid() const
{
    CErrorList errors;
    CollectErrors(errors);
    return !errors.HasErrors();
}

MorvathStudio::IErrors* CModelObject::GetErrors() const
{
    auto* errors = new CErrorList;
    CollectErrors(*errors);
    return errors;
}

// Covers the object's own name and references and does not descend to its children. An empty
// reference is no error at this level.
void CModelObject::CollectErrors(CErrorList& errors) const
{
    CUnicodeString text;
    if (!CheckName(m_name, text)) errors.Add(new CModelError(text, ES_Error));
    TObj::CArray<CElementReference*> references;
    const_cast<CModelObject*>(this)->CollectReferences(references);
    for (CElementReference* reference : references) {
        if (reference->IsEmpty()) continue;
        CUnicodeString reason;
        if (!CanReference(*reference, &reason)) errors.Add(new CModelError(reason, ES_Error));
    }
}

void CModelObject::SetDisabled(bool disabled)
{
    SetValue(m_disabled, disabled);
}

void CModelObject::Delete()
{
    TOBJ_PRESUME(!m_deleted && m_parent != nullptr);
    // The scope finds the root now, while the object is still attached, and so can close the
    // change after the parent link is gone.
    CChangeScope scope(this);
    // The parent's list may hold the last pointer to this object, and the steps after RemoveItem
    // still need it.
    TObj::CPtr<CModelObject> keep(this);
    // Must be read before RemoveItem clears the parent, after which the climb would end at this
    // object.
    CModelRoot* root = ModelRoot();
    m_parent->RemoveItem(this);
    MarkDeleted();
    if (root) root->KeepDeleted(this);
}

void CModelObject::MarkDeleted()
{
    m_deleted = true;
    for (int i = 0; i < m_items->Size(); i++) m_items->At(i)->MarkDeleted();
}

int CModelObject::IndexInParent() const
{
    return m_parent ? m_parent->m_items->Find(this) : -1;
}

// A top object has depth 1, and a childless object has height 1, so the depth of a parent plus the
// height of a new child is the deepest level reached.
int CModelObject::Depth() const
{
    int depth = 1;
    for (const CModelObject* above = m_parent; above; above = above->m_parent) depth++;
    return depth;
}

int CModelObject::Height() const
{
    int highest = 0;
    for (int i = 0; i < m_items->Size(); i++) highest = std::max(highest, m_items->At(i)->Height());
    return highest + 1;
}

void CModelObject::CheckRoomBelow(int height) const
{
    // Reaching MaxDepth exactly is allowed: a parent at depth 3 taking a child of height 2 needs 5
    // levels.
    if (Depth() + height > MaxDepth)
        TObj::GenerateCheck(TObj::CError("ERR_KVT_TOO_DEEP"), CUnicodeString::FromInt(MaxDepth));
}

// Moves the child here from any earlier parent. An index out of range, such as -1, appends.
void CModelObject::InsertItem(int index, CModelObject* child)
{
    TOBJ_PRESUME(child != nullptr && !IsWithin(child));
    // Under the same parent the depth stays as it was. The test comes before the child leaves its
    // old parent, so nothing has changed yet when it refuses.
    if (child->m_parent != this) CheckRoomBelow(child->Height());
    TObj::CPtr<CModelObject> keep(child);
    if (child->m_parent) child->m_parent->RemoveItem(child);
    // Done after the removal, which shortens this list when the child was already in it.
    if (index < 0 || index > m_items->Size()) index = m_items->Size();
    m_items->Insert(index, child);
    child->m_parent = this;
    Changed();
}

// `index` counts positions before the move. With A B C D, moving A to 2 lowers the index to 1,
// because taking A out shifts the rest, and gives B A C D. The scope joins the removal and the
// insertion into one notification.
void CModelObject::MoveItem(int index, CModelObject* child)
{
    CChangeScope scope(this);
    if (index < 0 || index > m_items->Size()) index = m_items->Size();
    const int oldIndex = m_items->Find(child);
    if (oldIndex >= 0 && oldIndex < index) index--;
    InsertItem(index, child);
}

void CModelObject::RemoveItem(CModelObject* child)
{
    const int index = m_items->Find(child);
    TOBJ_PRESUME(index >= 0);
    TObj::CPtr<CModelObject> keep(child);
    m_items->RemoveAt(index);
    // Cleared before OnItemRemoved, so overrides see the child already detached.
    child->m_parent = nullptr;
    OnItemRemoved(child);
    Changed();
}

void CModelObject::OnItemRemoved(CModelObject*) {}

void CModelObject::Changed() const
{
    if (CModelRoot* root = ModelRoot()) root->NoteChange();
}

void CModelObject::CollectReferences(TObj::CArray<CElementReference*>&) {}

CUnicodeString CModelObject::GetDefaultName() const
{
    return u"Object";
}

// Fills the copy's list directly, without the depth test and the notification of InsertItem. The
// deleted mark is not copied.
void CModelObject::CloneBaseInto(CModelObject& copy) const
{
    copy.m_name = m_name;
    copy.m_disabled = m_disabled;
    for (int i = 0; i < m_items->Size(); i++) {
        TObj::CPtr<CModelObject> item = m_items->At(i)->Clone();
        copy.m_items->Add(item);
        item->m_parent = &copy;
    }
}

// Replaces the children, name and disabled state with those of `other`, which loses its children
// to this object.
void CModelObject::TakeBaseOf(CModelObject& other)
{
    TOBJ_PRESUME(&other != this);
    // Only the children of `other` move, so its own level is taken off: a height of 3 adds 2
    // levels. Testing first keeps the old children in place if there is no room.
    CheckRoomBelow(other.Height() - 1);
    CChangeScope scope(this);
    while (m_items->Size() > 0) {
        TObj::CPtr<CModelObject> old(m_items->At(0));
        RemoveItem(old);
        // Elements that refer to each other would keep each other alive.
        ReleaseReferences(old);
        old->MarkDeleted();
    }
    while (other.m_items->Size() > 0) InsertItem(-1, other.m_items->At(0));
    SetName(other.m_name);
    SetDisabled(other.m_disabled);
}

CChangeScope::CChangeScope(const CModelObject* object) : m_root(object ? object->ModelRoot() : nullptr)
{
    if (m_root) m_root->BeginChange();
}

CChangeScope::~CChangeScope()
{
    if (m_root) m_root->EndChange();
}

CModelRoot::~CModelRoot()
{
    // Walks a copy, since a sink may unadvise itself while it is told.
    for (const CSinkEntry& entry : TObj::CArray<CSinkEntry>(m_sinks)) entry.Sink->OnSourceClosed(entry.Cookie);
}

void CModelRoot::Save(TObj::CArchive& archive) const
{
    archive.SerializeVersion(1);
    archive.WriteString(WriteTextForm());
}

void CModelRoot::Load(TObj::CArchive& archive, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors)
{
    archive.SerializeVersion(1);
    TObj::CArray<TObj::CPtr<MorvathStudio::IError>> textErrors;
    // The stored text was written by Save: one that does not read is damaged data.
    if (!ReadTextForm(archive.ReadString(), textErrors)) archive.ThrowBadArchive();
    errors.Add(textErrors);
    // Changes noted while reading set the flag, but a freshly loaded model counts as unmodified.
    SetModifiedFlag(false);
}

void CModelRoot::AdviseSink(IGenericNotifySink* sink, int cookie)
{
    TOBJ_PRESUME(sink != nullptr);
    m_sinks.Add({sink, cookie});
}

// Removes one entry, the first for this sink, so a sink advised twice stays for its second cookie.
// An unknown sink is an internal error.
void CModelRoot::UnadviseSink(IGenericNotifySink* sink)
{
    for (int i = 0; i < m_sinks.Size(); i++)
        if (m_sinks[i].Sink == sink) {
            m_sinks.DeleteAt(i);
            return;
        }
    TOBJ_INTERNAL_ERROR();
}

void CModelRoot::FireChanged()
{
    ForgetBuild();
    // A sink may unadvise itself, or another, while it is told: the one gone hears no more.
    const TObj::CArray<CSinkEntry> sinks = m_sinks;
    for (const CSinkEntry& entry : sinks) {
        bool advised = false;
        for (const CSinkEntry& current : m_sinks) advised = advised || current.Sink == entry.Sink;
        if (advised) entry.Sink->OnChanged(entry.Cookie);
    }
}

void CModelRoot::EndChange()
{
    if (--m_depth == 0 && m_pending) {
        // Cleared before the sinks are told; otherwise a sink that opens and closes a scope in
        // OnChanged would start another round without any change.
        m_pending = false;
        FireChanged();
    }
}

void CModelRoot::ReleaseAllReferences(CModelObject* top)
{
    ReleaseReferences(top);
    // Deleted parts no longer hang below `top`, so the walk above does not reach them.
    for (const TObj::CPtr<CModelObject>& part : m_deletedParts) ReleaseReferences(part);
    m_deletedParts.DeleteAll();
}

// The modified flag is set at once even inside a scope; only the notification waits.
void CModelRoot::NoteChange()
{
    m_modified = true;
    if (m_depth > 0) {
        m_pending = true;
        return;
    }
    FireChanged();
}

namespace {

void forEachObject(CModelObject* object, const std::function<void(CModelObject*)>& visit)
{
    visit(object);
    for (int i = 0; i < object->ItemList().Size(); i++) forEachObject(object->ItemList().At(i), visit);
}

// The object of `copyTop` at the same place as `object` has below `originalTop`.
CModelObject* counterpart(const CModelObject* originalTop, CModelObject* copyTop, const CModelObject* object)
{
    TObj::CArray<int> path;
    // Climbs from the object and puts each index in front: the second child of the first child
    // gives 0, 1. The object must lie within `originalTop`, or the climb would run past the top;
    // the top itself gives an empty path.
    for (const CModelObject* o = object; o != originalTop; o = o->Parent()) path.InsertAt(0, o->IndexInParent());
    CModelObject* result = copyTop;
    for (int index : path) result = result->ItemList().At(index);
    return result;
}

} // namespace

// Empty references are skipped, and a null from `map` empties a reference. The targets are
// assigned without calling Changed().
void CModelObject::RemapHeld(const TObjectMap& map)
{
    TObj::CArray<CElementReference*> references;
    CollectReferences(references);
    for (CElementReference* reference : references)
        if (auto* target = dynamic_cast<CModelObject*>(reference->Element.Ptr())) reference->Element = map(target);
}

void ReleaseReferences(CModelObject* top)
{
    forEachObject(top, [](CModelObject* object) { object->RemapHeld([](CModelObject*) -> CModelObject* { return nullptr; }); });
}

void RetargetReferences(CModelObject* top, const CModelObject* from, CModelObject* to)
{
    const CModelObject::TObjectMap map = [&](CModelObject* object) { return object == from ? to : object; };
    forEachObject(top, [&](CModelObject* object) { object->RemapHeld(map); });
}

// Targets inside the original move to the same place in the copy, and those outside stay shared.
// The copy must still have the original's shape, because places are found by child index.
void RemapCopiedReferences(const CModelObject* original, CModelObject* copy)
{
    const CModelObject::TObjectMap map = [&](CModelObject* target) {
        return target->IsWithin(original) ? counterpart(original, copy, target) : target;
    };
    forEachObject(copy, [&](CModelObject* object) { object->RemapHeld(map); });
}
