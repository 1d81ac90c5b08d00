#pragma once
// What the element choice dialog shows and builds, without its window: the tree's root, the
// instance chosen for every repeatable group, the reference of the selected object, item texts
// and which items are greyed. The rules keep every built reference within the order the parser
// accepts: CurrentInstance only for the outermost groups, AllInstances only for the innermost.
#include <map>

#include "MorvathStudio/ElementReference.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {
class IRepeatableElement;
class ITemplateObject;
} // namespace MorvathStudio

class CElementChoiceModel {
public:
    // The item data of the "Instance #" combo entry; never stored in a reference.
    static const int NumberedInstance = -4;

    // `alternative` -1: the alternative holding the owner (the first one for a block owner).
    CElementChoiceModel(MorvathStudio::ITemplateObject* owner, int alternative);

    MorvathStudio::ITemplateObject* GetOwner() const { return m_owner; }
    MorvathStudio::ITemplateObject* GetRoot() const { return m_root; }
    int GetAlternative() const { return m_alternative; }
    bool IsOwnerBlock() const;
    bool IsOwnerTableBlock() const;

    // The group's instance; a group without a choice counts as LastFound.
    int GetChoice(const MorvathStudio::ITemplateObject* group) const;
    bool HasChoice(const MorvathStudio::ITemplateObject* group) const;
    // The reference to the object with the current choices of its groups, outermost first.
    CElementReference BuildReference(MorvathStudio::ITemplateObject* object) const;
    // The name, with "." and the instance after a repeatable group's name.
    TObj::CUnicodeString GetItemText(const MorvathStudio::ITemplateObject* object) const;
    // Greyed: the owner may not refer to the object, or a block owner inside a repeatable block
    // driven by a group may refer only to elements inside that group.
    bool IsGreyed(MorvathStudio::ITemplateObject* object) const;

    // The selected object: its group gets LastFound when it has no choice; the result follows it.
    void Select(MorvathStudio::ITemplateObject* object);
    MorvathStudio::ITemplateObject* GetSelected() const { return m_selected; }
    // The repeatable group the selected object lies in (itself included); null for none.
    MorvathStudio::ITemplateObject* GetSelectedGroup() const;
    // Whether "CurrentInstance" is offered for the selected group: it is the owner or encloses it.
    bool OffersCurrentInstance() const;
    // A new instance for the selected group, with the rules for leaving and entering
    // CurrentInstance and AllInstances; `value` is a specifier (n > 0 a numbered instance).
    void ChangeInstance(int value);
    // Preselects a reference the engine accepts (an internal error otherwise).
    void SetReference(const CElementReference& reference);
    const CElementReference& GetResult() const { return m_result; }

private:
    TObj::CPtr<MorvathStudio::ITemplateObject> m_owner;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_root;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_selected;
    int m_alternative;
    std::map<const MorvathStudio::ITemplateObject*, int> m_choices;
    CElementReference m_result;

    void setChoice(const MorvathStudio::ITemplateObject* group, int value) { m_choices[group] = value; }
    void leaveCurrentInstance(MorvathStudio::ITemplateObject* group);
    void setAllInstancesBelow(MorvathStudio::ITemplateObject* group);
    bool allowedByBlockNesting(MorvathStudio::ITemplateObject* object) const;
};
