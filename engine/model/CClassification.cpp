/*
 * Keeps a classifier as a tree of model objects with two fixed items at the top: the list of
 * document type names at 0 and the root class at 1. Each class below the root has its layout as
 * item 0 and its child classes after it, so child indices are shifted by FirstChild. Edits made of
 * several steps run inside a CChangeScope. Build checks the objects and layouts and records the
 * result in m_built, which GetExportObject depends on and SetModified clears. The automatic
 * classifier and its chosen profiles live outside the item tree and report their changes to it
 * through changed().
 */
#include "CClassification.h"

#include "CLayoutExport.h"
#include "CLayoutTextReader.h"
#include "CLayoutTextWriter.h"
#include "CPreRecognitionParams.h"
#include "CTemplate.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

#include <functional>

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

bool allValid(const CModelObject* object)
{
    // Only the object's own check is skipped when it is disabled; its items are still visited, so
    // an invalid enabled item under a disabled class makes the result false.
    if (!object->IsDisabled() && !object->IsValid()) return false;
    for (int i = 0; i < object->ItemList().Size(); i++)
        if (!allValid(object->ItemList().At(i))) return false;
    return true;
}

// Moves `object` to `index` of `owner`'s items, counted before the move.
void moveWithin(CModelObject* owner, CModelObject* object, int index)
{
    CChangeScope scope(owner);
    owner->MoveItem(index, object);
    // The object may come from another parent, where its name was unique, so the name is checked
    // again among its new siblings.
    object->SetName(object->GetUniqueName(object->GetName()));
}

} // namespace

CPraxelName::CPraxelName(int id) : CModelObject(TOT_PraxelName), m_id(id) {}

// Deleted names stay in m_similar and are only left out of the result here; whatever `names` held
// before is dropped.
void CPraxelName::GetSimilarNames(TObj::CArray<TObj::CPtr<IClassificationPraxelName>>& names) const
{
    names.DeleteAll();
    for (const auto& name : m_similar)
        if (!dynamic_cast<const CModelObject*>(name.Ptr())->IsDeleted()) names.Add(name);
}

void CPraxelName::SetSimilarNames(const TObj::CArray<TObj::CPtr<IClassificationPraxelName>>& names)
{
    // A name cannot be similar to itself, and null fails the cast. The casts in GetSimilarNames
    // and RemapHeld rely on every entry being a CPraxelName.
    for (const auto& name : names) TOBJ_PRESUME(name.Ptr() != this && dynamic_cast<CPraxelName*>(name.Ptr()));
    SetValue(m_similar, names);
}

// The copy has the same id and points to the same similar names as the original. CopyName gives it
// a new id, and RemapHeld replaces the held names.
TObj::CPtr<CModelObject> CPraxelName::Clone() const
{
    TObj::CPtr<CPraxelName> copy(new CPraxelName(m_id));
    copy->m_comment = m_comment;
    copy->m_checkByTree = m_checkByTree;
    copy->m_addSimilar = m_addSimilar;
    copy->m_similar = m_similar;
    CloneBaseInto(*copy);
    return copy;
}

// Rebuilds the list from what `map` returns for each name; a name mapped to null drops out.
void CPraxelName::RemapHeld(const TObjectMap& map)
{
    CModelObject::RemapHeld(map);
    TObj::CArray<TObj::CPtr<IClassificationPraxelName>> similar;
    for (const auto& name : m_similar)
        if (auto* mapped = dynamic_cast<CPraxelName*>(map(dynamic_cast<CModelObject*>(name.Ptr())))) similar.Add(mapped);
    m_similar = similar;
}

CPraxelNames::CPraxelNames() : CModelObject(TOT_PraxelNames)
{
    SetName(GetDefaultName());
}

// Takes the larger of m_nextId and one past the highest id in the list. With m_nextId 3 and names
// of ids 1 and 5 the result is 6. m_nextId alone remembers the ids of names that are gone.
int CPraxelNames::NextId() const
{
    int id = m_nextId;
    for (int i = 0; i < ItemList().Size(); i++) id = std::max(id, dynamic_cast<CPraxelName*>(ItemList().At(i))->GetId() + 1);
    return id;
}

int CPraxelNames::takeId()
{
    // If NextId gives 6, 7 is stored and 6 returned, so the id stays used even if its name is
    // deleted later.
    m_nextId = NextId() + 1;
    return m_nextId - 1;
}

IClassificationPraxelName* CPraxelNames::CreateName(int index)
{
    CChangeScope scope(this);
    TObj::CPtr<CPraxelName> name(new CPraxelName(takeId()));
    InsertItem(index, name);
    // Named after insertion, so that the name is made unique among the siblings it now has.
    name->SetName(name->GetUniqueName(name->GetDefaultName()));
    return name;
}

void CPraxelNames::MoveName(IClassificationPraxelName* name, int index)
{
    auto* moved = dynamic_cast<CPraxelName*>(name);
    TOBJ_PRESUME(moved != nullptr && ItemList().Find(moved) >= 0);
    moveWithin(this, moved, index);
}

IClassificationPraxelName* CPraxelNames::CopyName(IClassificationPraxelName* name, int index)
{
    auto* original = dynamic_cast<CPraxelName*>(name);
    TOBJ_PRESUME(original != nullptr && !original->IsDeleted());
    CChangeScope scope(this);
    TObj::CPtr<CPraxelName> copy = TObj::CheckedCast<CPraxelName>(original->Clone());
    // The clone still carries the original's id, and two names with one id could not be told apart
    // by the pages that refer to them.
    copy->SetId(takeId());
    InsertItem(index, copy);
    copy->SetName(copy->GetUniqueName(copy->GetName()));
    return copy;
}

TObj::CPtr<CModelObject> CPraxelNames::Clone() const
{
    TObj::CPtr<CPraxelNames> copy(new CPraxelNames);
    // Without this the copy could give out again the ids of names deleted from the original.
    copy->m_nextId = m_nextId;
    CloneBaseInto(*copy);
    return copy;
}

CClassificationNode::CClassificationNode(bool root) : CModelObject(TOT_ClassificationNode), m_root(root)
{
    if (!root) InsertItem(0, TObj::CPtr<CTemplate>(new CTemplate));
}

ITemplateObject* CClassificationNode::GetTemplate() const
{
    return m_root ? nullptr : dynamic_cast<CTemplate*>(ItemList().At(0));
}

// With `alternative` -1 the whole layout is taken, otherwise only that alternative of it.
void CClassificationNode::ReplaceTemplate(const ITemplate* source, int alternative, bool keepName)
{
    const auto* from = dynamic_cast<const CTemplate*>(source);
    TOBJ_PRESUME(!m_root && from != nullptr && alternative >= -1 && alternative < from->GetAlternativeCount());
    CChangeScope scope(this);
    // Removing the old layout drops the list's reference: it must live until it is marked.
    const TObj::CPtr<CTemplate> old(dynamic_cast<CTemplate*>(ItemList().At(0)));
    const CUnicodeString oldName = old->GetName();
    // Cloning comes before the old layout is removed, so `source` may be this node's own layout.
    // The loop below counts down so that a deletion cannot shift an index still to be visited: of
    // three alternatives with 1 kept, it deletes 2, then 0.
    TObj::CPtr<CTemplate> copy = TObj::CheckedCast<CTemplate>(from->Clone());
    // The other alternatives go before the copy joins the tree, as if the user deleted them.
    for (int i = copy->GetAlternativeCount() - 1; alternative >= 0 && i >= 0; i--)
        if (i != alternative) copy->GetAlternative(i)->Delete();
    // Checked while the old layout is still in place, and after the deletions, so that the height
    // is that of what will be inserted.
    CheckRoomBelow(copy->Height());
    RemoveItem(old);
    old->MarkDeleted();
    InsertItem(0, copy);
    if (keepName) copy->SetName(oldName);
}

void CClassificationNode::SetUniqueness(int uniqueness)
{
    TOBJ_PRESUME(uniqueness >= CNU_NonUnique && uniqueness <= CNU_UniqueInProject);
    SetValue(m_uniqueness, uniqueness);
}

IClassificationPraxelName* CClassificationNode::GetPraxelName() const
{
    // A deleted name reads as none, although m_praxelName still holds it.
    return m_praxelName && !m_praxelName->IsDeleted() ? m_praxelName.Ptr() : nullptr;
}

void CClassificationNode::SetPraxelName(IClassificationPraxelName* name)
{
    TObj::CPtr<CPraxelName> praxelName(dynamic_cast<CPraxelName*>(name));
    TOBJ_PRESUME(name == nullptr || praxelName);
    SetValue(m_praxelName, praxelName);
}

IClassificationNode* CClassificationNode::CreateChildNode(int index)
{
    CChangeScope scope(this);
    TObj::CPtr<CClassificationNode> node(new CClassificationNode);
    // `index` counts child classes only: child 0 is item 0 under the root but item 1 under a
    // class, after the layout. A negative index is passed as -1 unshifted, since 1 + -1 would give
    // 0, the layout's place.
    InsertItem(index < 0 ? -1 : FirstChild() + index, node);
    node->SetName(node->GetUniqueName(node->GetDefaultName()));
    dynamic_cast<CTemplate*>(node->GetTemplate())->GetAlternative(0)->SetName(node->GetName());
    return node;
}

void CClassificationNode::MoveChildNode(IClassificationNode* node, int index)
{
    auto* moved = dynamic_cast<CClassificationNode*>(node);
    // The node may come from another parent in the same tree, but moving a class into itself or
    // its own descendants would cut that branch off from the tree.
    TOBJ_PRESUME(moved != nullptr && !moved->m_root && !IsWithin(moved) && moved->TopObject() == TopObject());
    moveWithin(this, moved, index < 0 ? -1 : FirstChild() + index);
}

IClassificationNode* CClassificationNode::CopyChildNode(IClassificationNode* node, int index)
{
    auto* original = dynamic_cast<CClassificationNode*>(node);
    TOBJ_PRESUME(original != nullptr && !original->m_root && !original->IsDeleted());
    CChangeScope scope(this);
    TObj::CPtr<CModelObject> copy = original->Clone();
    // References between objects inside the copied branch must lead to the copies, not back to the
    // original branch.
    RemapCopiedReferences(original, copy);
    InsertItem(index < 0 ? -1 : FirstChild() + index, copy);
    copy->SetName(copy->GetUniqueName(copy->GetName()));
    return dynamic_cast<CClassificationNode*>(copy.Ptr());
}

TObj::CPtr<CModelObject> CClassificationNode::Clone() const
{
    // Made as a root so that the constructor adds no layout of its own; the layout comes with the
    // items copied by CloneBaseInto. The real m_root is set right after.
    TObj::CPtr<CClassificationNode> copy(new CClassificationNode(true));
    copy->m_root = m_root;
    copy->m_uniqueness = m_uniqueness;
    copy->m_praxelName = m_praxelName;
    CloneBaseInto(*copy);
    return copy;
}

CAutoClassifierProfileSettings::CAutoClassifierProfileSettings(CClassificationTree* owner)
    : m_owner(owner), m_classifier(new CAutoClassifier([this] { changed(); }))
{
}

void CAutoClassifierProfileSettings::changed()
{
    // Sets only the modified flag and does not clear m_built as SetModified does, so choosing a
    // profile does not by itself require a new build. The owner is null once the tree is gone.
    if (m_owner)
        m_owner->SetModifiedFlag(true);
}

void CAutoClassifierProfileSettings::SetFirstProfile(IAutoClassificationProfile* profile)
{
    // Compared by pointer, so a different object with the same id still counts as a change.
    if (m_first.Ptr() == profile)
        return;
    m_first = profile;
    changed();
}

void CAutoClassifierProfileSettings::SetSecondProfile(IAutoClassificationProfile* profile)
{
    if (m_second.Ptr() == profile)
        return;
    m_second = profile;
    changed();
}

void CAutoClassifierProfileSettings::CopyFrom(const CAutoClassifierProfileSettings& other)
{
    m_first = other.m_first;
    m_second = other.m_second;
    // The contents are copied into the existing classifier, which keeps its own change handler;
    // the profiles above are shared instead.
    m_classifier->CopyFrom(*other.m_classifier);
}

void CAutoClassifierProfileSettings::ResolveIn(const IAutoClassificationProfileList& list)
{
    // Goes over the addresses of both members so that the assignment below replaces the members
    // themselves. A choice that is empty stays empty.
    for (TObj::CPtr<IAutoClassificationProfile>* chosen : {&m_first, &m_second}) {
        if (*chosen == nullptr)
            continue;
        const int index = list.FindProfile((*chosen)->GetId());
        *chosen = index < 0 ? nullptr : list.GetProfile(index);
    }
}

void CClassificationTree::SetProfileList(IAutoClassificationProfileList* list)
{
    m_profileList = list;
    // Runs after the list is stored, since GetProfileList must already return the new list, or the
    // shared one when `list` is null.
    m_profile->ResolveIn(*GetProfileList());
}

IAutoClassificationProfileList* CClassificationTree::GetProfileList() const
{
    return m_profileList ? m_profileList.Ptr() : &CAutoClassificationProfileList::Instance();
}

CClassificationTree::CClassificationTree()
    : CModelObject(TOT_ClassificationTree),
      m_preRecognition(new CPreRecognitionParams),
      m_profile(new CAutoClassifierProfileSettings(this))
{
    SetName(GetDefaultName());
    // The order matters: GetPraxelNames reads item 0 and GetRootNode item 1, by position alone.
    InsertItem(0, TObj::CPtr<CPraxelNames>(new CPraxelNames));
    TObj::CPtr<CClassificationNode> root(new CClassificationNode(true));
    InsertItem(1, root);
    root->SetName(u"Classes");
    // Filling in the initial items is not an edit, so a new tree starts unmodified.
    SetModifiedFlag(false);
}

CClassificationTree::~CClassificationTree()
{
    // The settings are counted and may outlive the tree; their raw owner pointer must be cleared
    // first.
    m_profile->Detach();
    ReleaseAllReferences(this);
}

void CClassificationTree::SetClassificationMode(int mode)
{
    TOBJ_PRESUME(mode >= CM_Auto && mode <= CM_AutoAndTree);
    SetValue(m_mode, mode);
}

IAutoClassifier* CClassificationTree::GetAutoClassifier() const
{
    return m_profile->GetClassifier();
}

IClassificationNode* CClassificationTree::GetRootNode() const
{
    return dynamic_cast<CClassificationNode*>(ItemList().At(1));
}

ITemplateObject* CClassificationTree::GetPraxelNames() const
{
    return ItemList().At(0);
}

void CClassificationTree::SetVersion(int version)
{
    TOBJ_PRESUME(version >= 0);
    SetValue(m_version, version);
}

void CClassificationTree::Build()
{
    // Every class's layout must build, and every object be free of errors.
    bool valid = allValid(this);
    std::function<void(CModelObject*)> buildLayouts = [&](CModelObject* object) {
        if (auto* layout = dynamic_cast<CTemplate*>(object)) {
            layout->Build(-1);
            // A failure does not stop the walk, so the remaining layouts are built too and only
            // the overall result becomes false.
            if (!layout->IsBuilt(-1)) valid = false;
            return;
        }
        for (int i = 0; i < object->ItemList().Size(); i++) buildLayouts(object->ItemList().At(i));
    };
    buildLayouts(this);
    m_built = valid;
}

bool CClassificationTree::PrepareBuild()
{
    return false;
}

void CClassificationTree::SetModified()
{
    SetModifiedFlag(true);
    m_built = false;
}

IPreRecognitionParams* CClassificationTree::GetPreRecognitionParams() const
{
    return m_preRecognition;
}

void CClassificationTree::SetPreRecognitionParams(const IPreRecognitionParams* params)
{
    const auto* source = dynamic_cast<const CPreRecognitionParams*>(params);
    TOBJ_PRESUME(source != nullptr);
    // Setting the same or equal parameters is not an edit and leaves the build in place.
    if (source == m_preRecognition.Ptr() || m_preRecognition->SameAs(*source)) return;
    m_preRecognition->CopyFrom(*source);
    Changed();
}

IExportObject* CClassificationTree::GetExportObject() const
{
    if (!m_built) return nullptr;
    // Each call makes a new object that the tree does not keep, so the caller has to hold it.
    return new CLayoutExport(this);
}

CUnicodeString CClassificationTree::WriteTextForm() const { return CLayoutTextWriter::WriteClassifier(*this); }

bool CClassificationTree::ReadTextForm(const CUnicodeString& text, TObj::CArray<TObj::CPtr<IError>>& errors)
{
    // The text is read into a separate tree first, so this one stays untouched if reading gives
    // nothing.
    TObj::CPtr<CClassificationTree> read = CLayoutTextReader::ReadClassifier(text, errors);
    if (read) TakeContentsOf(*read);
    return read != nullptr;
}

void CClassificationTree::TakeContentsOf(CClassificationTree& other)
{
    CChangeScope scope(this);
    TakeBaseOf(other);
    m_mode = other.m_mode;
    m_comment = other.m_comment;
    m_version = other.m_version;
    // The parameters and profile settings are filled in place rather than swapped, so pointers
    // already handed out by the getters keep referring to this tree's objects.
    m_preRecognition->CopyFrom(*other.m_preRecognition);
    m_profile->CopyFrom(*other.m_profile);
    // Profiles read from text are the engine's own; they become those of the list in use.
    m_profile->ResolveIn(*GetProfileList());
    Changed();
}

TObj::CPtr<CModelObject> CClassificationTree::Clone() const
{
    // The constructor adds a names list and a root class; the loop below removes them, or the
    // copied items would not stand at 0 and 1.
    TObj::CPtr<CClassificationTree> copy(new CClassificationTree);
    while (copy->ItemList().Size() > 0) copy->RemoveItem(copy->ItemList().At(0));
    copy->m_mode = m_mode;
    copy->m_comment = m_comment;
    copy->m_version = m_version;
    copy->m_preRecognition->CopyFrom(*m_preRecognition);
    copy->m_profile->CopyFrom(*m_profile);
    // The list is shared, not copied. It is assigned directly because the chosen profiles need no
    // new lookup in the same list.
    copy->m_profileList = m_profileList;
    CloneBaseInto(*copy);
    // Copying is not an edit. m_built is not carried over either, so the copy must be built before
    // it can be exported.
    copy->SetModifiedFlag(false);
    return copy;
}
