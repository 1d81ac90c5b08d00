/*
 * Finds, among the entries of a path, the one a reference means for the instances being searched
 * now. ResolveReference turns the specifiers into a wanted number per repeatable group and walks
 * the path with them, while ReferenceMayMean compares the numbers alone and needs no path. Both
 * compare by position, so the outermost-first order of RepeatableGroupsOf has to agree with that
 * of the instance numbers in each entry.
 */
#include "InstanceReferences.h"

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"

namespace MorvathStudio::Matching {

std::vector<const ITemplateObject*> RepeatableGroupsOf(const ITemplateObject* object)
{
    std::vector<const ITemplateObject*> groups;
    // Climbs until a parent is missing or is not an element; a null object gives an empty list.
    // Inserting at the front turns the climb from the inside out into outermost first.
    for (const ITemplateObject* o = object; o && o->GetType() == TOT_Element; o = o->GetParent()) {
        auto* e = dynamic_cast<const IElement*>(o);
        if (e && e->GetElementType() == ET_Repeatable)
            groups.insert(groups.begin(), o);
    }
    return groups;
}

bool ResolveReference(const TPathWalk& walk, const CElementReference& reference, const CInstanceContext& current,
    CPathEntry& result)
{
    result = CPathEntry();
    const ITemplateObject* target = reference.Element;
    if (!target)
        return false;
    const std::vector<const ITemplateObject*> groups = RepeatableGroupsOf(target);
    // What each level asks: 0 or more = that instance number; -1 any.
    std::vector<int> wanted(groups.size(), -1);
    bool all = false;
    for (size_t i = 0; i < groups.size(); i++) {
        // Levels without a specifier read as the current instance: for two nested groups, the
        // single specifier 2 and an inner search at instance 3 give wanted = {2, 3}.
        const int specifier = i < size_t(reference.Instances.Size()) ? reference.Instances[int(i)] : IS_CurrentInstance;
        if (specifier > 0) {
            wanted[i] = specifier;
        } else if (specifier == IS_AllInstances) {
            all = true;
        } else if (specifier == IS_CurrentInstance) {
            // The current instance of that group while it is being searched; from outside
            // the group, every instance (as the layout language reads it).
            bool inside = false;
            for (size_t k = 0; k < current.Groups.size(); k++)
                if (current.Groups[k] == groups[i]) {
                    wanted[i] = current.Numbers[k];
                    inside = true;
                }
            all = all || !inside;
        }
    }
    auto fits = [&](const CPathEntry& e) {
        // Levels at -1 accept any number; an entry with too few instance numbers fails at a level
        // that asks for one.
        for (size_t i = 0; i < wanted.size(); i++)
            if (wanted[i] >= 0 && (i >= e.Instances.size() || e.Instances[i] != wanted[i]))
                return false;
        return true;
    };
    bool any = false;
    walk([&](const CPathEntry& e) {
        if (e.Object != target || !fits(e))
            return true;
        // The walk runs newest first, so the first fitting entry is the answer, even when it is
        // null.
        if (!all) {
            result = e;
            any = true;
            return false;
        }
        // A found entry replaces a null one, so the union starts from a real box, whose page then
        // decides which older entries may join.
        if (!any || (result.Null && !e.Null)) {
            result = e;
            any = true;
        } else if (!e.Null && e.Page == result.Page) {
            result.Box |= e.Box;
        }
        return true;
    });
    return any;
}

bool ReferenceMayMean(const CElementReference& reference, const CInstanceContext& current)
{
    const std::vector<const ITemplateObject*> groups = RepeatableGroupsOf(reference.Element);
    for (size_t i = 0; i < groups.size() && i < size_t(reference.Instances.Size()); i++) {
        const int specifier = reference.Instances[int(i)];
        // Zero and negative specifiers name no fixed instance and so rule nothing out.
        if (specifier <= 0)
            continue;
        for (size_t k = 0; k < current.Groups.size(); k++)
            if (current.Groups[k] == groups[i] && current.Numbers[k] != specifier)
                return false;
    }
    return true;
}

} // namespace MorvathStudio::Matching
