/*
 * Keeps one instance choice per repeatable group in a map and derives the reference of the
 * selected object from it. The constructor finds the root and seeds the choices from the owner;
 * Select, ChangeInstance and SetReference then change the selection or the choices and rebuild
 * m_result at the end. Item texts and greying read the same map, so they can change for other
 * objects whenever a choice changes.
 */
#include "Project/ElementChoiceModel.h"

#include <functional>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/ObjectsTreeRules.h"
#include "Project/RepeatableElementSupport.h"
#include "teppaobj/CException.h"

using TObj::CArray;
using TObj::CUnicodeString;
using namespace MorvathStudio;

namespace {

// Every object below `object` in its sub-object collections, depth first, in collection order.
void forEachSubObject(ITemplateObject* object, const std::function<void(ITemplateObject*)>& visit)
{
    ITemplateObjects* items = object->GetItems();
    if (items == nullptr) return;
    for (int i = 0; i < items->GetCount(); i++) {
        ITemplateObject* item = items->GetItem(i);
        if (item == nullptr) continue;
        visit(item);
        forEachSubObject(item, visit);
    }
}

// Whether `ancestor` is among the parents of `object` (the object itself does not count).
bool liesInside(const ITemplateObject* object, const ITemplateObject* ancestor)
{
    for (const ITemplateObject* parent = object->GetParent(); parent != nullptr; parent = parent->GetParent())
        if (parent == ancestor) return true;
    return false;
}

ITemplateObject* asObject(IRepeatableElement* group) { return group ? EngineObjectAs<ITemplateObject>(group) : nullptr; }

} // namespace

CElementChoiceModel::CElementChoiceModel(ITemplateObject* owner, int alternative) : m_owner(owner), m_alternative(alternative)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
    const int type = owner->GetType();
    if (type != TOT_Element && type != TOT_Block) TOBJ_INTERNAL_ERROR();
    // Only an element owner can use its own top-level element as the root. A block lies outside
    // the element tree, so it gets the alternative asked for, and -1 becomes alternative 0.
    if (alternative == -1 && type == TOT_Element)
        m_root = GetTopLevelElement(owner);
    else
        m_root = GetReferenceTemplate(owner)->GetAlternative(alternative < 0 ? 0 : alternative);
    if (!m_root || m_root->GetType() != TOT_Element) TOBJ_INTERNAL_ERROR();
    SetReferenceToElement(type == TOT_Element ? owner : m_root.Ptr(), m_result);
    // The owner's own groups can mean the instance the owner is searched in.
    for (ITemplateObject* object = owner; object && object->GetType() == TOT_Element; object = object->GetParent())
        if (IsRepeatableGroup(object)) setChoice(object, IS_CurrentInstance);
    // A block reads every instance unless told otherwise.
    if (type == TOT_Block)
        forEachSubObject(m_root, [this](ITemplateObject* object) {
            // The loop above does nothing for a block owner, because its type already ends the
            // walk, so these are the first choices stored for it.
            if (IsRepeatableGroup(object)) setChoice(object, IS_AllInstances);
        });
    m_selected = type == TOT_Element ? owner : m_root.Ptr();
}

bool CElementChoiceModel::IsOwnerBlock() const { return m_owner->GetType() == TOT_Block; }

bool CElementChoiceModel::IsOwnerTableBlock() const
{
    return IsOwnerBlock() && EngineObjectAs<const IBlock>(m_owner.Ptr())->GetBlockType() == BT_Table;
}

int CElementChoiceModel::GetChoice(const ITemplateObject* group) const
{
    // Looks up with find because operator[] would insert an entry, and HasChoice would then report
    // a choice nobody made.
    auto found = m_choices.find(group);
    return found == m_choices.end() ? IS_LastFound : found->second;
}

bool CElementChoiceModel::HasChoice(const ITemplateObject* group) const { return m_choices.count(group) != 0; }

CElementReference CElementChoiceModel::BuildReference(ITemplateObject* object) const
{
    CElementReference reference(object);
    // The walk goes from the object outwards, so inserting at the front puts the outermost group
    // first. For an element in group B inside group A, with A set to 2 and B without a choice,
    // Instances becomes 2, LastFound.
    for (ITemplateObject* o = object; o && o->GetType() == TOT_Element; o = o->GetParent())
        if (IsRepeatableGroup(o)) reference.Instances.InsertAt(0, GetChoice(o));
    return reference;
}

CUnicodeString CElementChoiceModel::GetItemText(const ITemplateObject* object) const
{
    CUnicodeString text = object->GetName();
    if (IsRepeatableGroup(object)) text += u"." + FormatInstanceSpecifier(GetChoice(object));
    return text;
}

bool CElementChoiceModel::IsGreyed(ITemplateObject* object) const
{
    // The test uses the reference with the current choices, so the same object can be greyed under
    // one instance and free under another.
    if (!m_owner->CanReference(BuildReference(object), nullptr)) return true;
    return IsOwnerBlock() && !allowedByBlockNesting(object);
}

bool CElementChoiceModel::allowedByBlockNesting(ITemplateObject* object) const
{
    // The nearest enclosing repeatable block with a source element in use decides alone; blocks
    // further out are not looked at after it. The search for the driving group starts at the
    // object's parent, so the driving group itself is refused. Without such a block nothing is
    // restricted.
    for (ITemplateObject* parent = m_owner->GetParent(); parent && parent->GetType() == TOT_Block; parent = parent->GetParent()) {
        const auto* block = EngineObjectAs<const IBlock>(parent);
        if (!block->GetBlockOption(BO_Repeatable)) continue;
        const IBlockAlternativeSource* source = block->GetAlternativeSource(m_alternative < 0 ? 0 : m_alternative);
        if (source == nullptr || !source->IsSourceElementUsed()) continue;
        ITemplateObject* driver = source->GetSourceElement().Element;
        if (!IsRepeatableGroup(driver)) TOBJ_INTERNAL_ERROR();
        // A block nested in a repeatable block refers only to what lies in the driving group.
        for (ITemplateObject* o = object->GetParent(); o != nullptr; o = o->GetParent())
            if (o == driver) return true;
        return false;
    }
    return true;
}

ITemplateObject* CElementChoiceModel::GetSelectedGroup() const
{
    return m_selected ? asObject(FindRepeatableAncestor(m_selected)) : nullptr;
}

void CElementChoiceModel::Select(ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    m_selected = object;
    // Storing the default makes the group pass the HasChoice check in ChangeInstance.
    if (ITemplateObject* group = GetSelectedGroup(); group && !HasChoice(group)) setChoice(group, IS_LastFound);
    m_result = BuildReference(object);
}

bool CElementChoiceModel::OffersCurrentInstance() const
{
    const ITemplateObject* group = GetSelectedGroup();
    if (group == nullptr) return false;
    for (const ITemplateObject* o = m_owner; o && o->GetType() == TOT_Element; o = o->GetParent())
        if (o == group) return true;
    return false;
}

void CElementChoiceModel::leaveCurrentInstance(ITemplateObject* group)
{
    // CurrentInstance may stand only on the outermost groups, so when a group gives it up, the
    // groups inside it must too. With A around B and both on CurrentInstance, leaving it at A
    // resets both, while leaving it at B keeps A. Only values change here, which keeps the
    // iteration over the map valid.
    for (auto& [other, choice] : m_choices)
        if (choice == IS_CurrentInstance && (other == group || liesInside(other, group))) choice = IS_LastFound;
}

void CElementChoiceModel::setAllInstancesBelow(ITemplateObject* group)
{
    forEachSubObject(group, [this](ITemplateObject* object) {
        if (IsRepeatableGroup(object)) setChoice(object, IS_AllInstances);
    });
}

void CElementChoiceModel::ChangeInstance(int value)
{
    // Without a repeatable group around the selection there is nothing to change, and the call is
    // ignored.
    ITemplateObject* group = GetSelectedGroup();
    if (group == nullptr) return;
    if (!HasChoice(group) || value < IS_AllInstances) TOBJ_INTERNAL_ERROR();
    const int old = GetChoice(group);
    if (old == value) return;
    // This must run before the new value is stored, because it looks for entries that still hold
    // CurrentInstance.
    if (old == IS_CurrentInstance) leaveCurrentInstance(group);
    if (value == IS_CurrentInstance)
        for (ITemplateObject* o = group; o && o->GetType() == TOT_Element; o = o->GetParent())
            if (IsRepeatableGroup(o)) setChoice(o, IS_CurrentInstance);
    // AllInstances may be followed only by AllInstances, so every group further in takes it as
    // well.
    if (value == IS_AllInstances) setAllInstancesBelow(group);
    // A group that leaves AllInstances cannot stay inside one that still has it, so such enclosing
    // groups lose their entry and read as LastFound again. With A around B, both on AllInstances,
    // setting B to 3 gives LastFound, 3. The group's own entry may be erased here too, which is
    // why its new value is stored afterwards.
    if (old == IS_AllInstances)
        for (ITemplateObject* o = group; o && o->GetType() == TOT_Element; o = o->GetParent())
            if (IsRepeatableGroup(o) && GetChoice(o) == IS_AllInstances) m_choices.erase(o);
    setChoice(group, value);
    m_result = BuildReference(m_selected);
}

void CElementChoiceModel::SetReference(const CElementReference& reference)
{
    if (reference.IsEmpty()) TOBJ_INTERNAL_ERROR();
    const auto* element = dynamic_cast<const IElement*>(reference.Element.Ptr());
    if (element == nullptr || !element->IsValidReference(reference)) TOBJ_INTERNAL_ERROR();
    CArray<ITemplateObject*> groups;
    // Gathers the groups outermost first, the order of Instances, so that both can be paired by
    // index; the sizes must therefore agree.
    for (ITemplateObject* o = reference.Element; o && o->GetType() == TOT_Element; o = o->GetParent())
        if (IsRepeatableGroup(o)) groups.InsertAt(0, o);
    if (groups.Size() != reference.Instances.Size()) TOBJ_INTERNAL_ERROR();
    ITemplateObject* outermostAll = nullptr;
    for (int i = 0; i < groups.Size(); i++) {
        const int specifier = reference.Instances[i];
        // Because the loop runs from the outside in, this reset reaches only groups of the
        // reference that have not been given their specifier yet.
        if (GetChoice(groups[i]) == IS_CurrentInstance && specifier != IS_CurrentInstance) leaveCurrentInstance(groups[i]);
        setChoice(groups[i], specifier);
        if (specifier == IS_AllInstances && outermostAll == nullptr) outermostAll = groups[i];
    }
    if (outermostAll) setAllInstancesBelow(outermostAll);
    // Comes last, since Select builds the result from the choices stored above.
    Select(reference.Element);
}
