#pragma once
// What a chain of hypotheses found so far, entry by entry, and how a reference with instance
// specifiers picks from it. An element inside repeatable groups is found once per instance;
// each entry keeps the instance numbers of its groups, so "the current instance", "the last
// found", "all instances" and "instance n" of a reference can be told apart.
#include <functional>
#include <memory>
#include <vector>

#include "teppaobj/CRect.h"

class CElementReference;

namespace MorvathStudio {

class ITemplateObject;

namespace Matching {

struct CTableFind;

// What one element found, as the chain sees it.
struct CPathEntry {
    const ITemplateObject* Object = nullptr;
    int Page = -1;
    TObj::CRect Box;                 // dots
    bool Null = true;
    // The instance number (1, 2, ...) in each repeatable group from the root down to the
    // element, itself included when it is one; outermost first.
    std::vector<int> Instances;
    // What a table element found, with every page it lies on; null for other elements.
    std::shared_ptr<const CTableFind> Table;
    // What code sections read of it: the value read (empty for groups) and its quality.
    std::u16string Value;
    double Quality = 1;
};

// The repeatable groups from the root down to `object` (itself included when it is one),
// outermost first.
std::vector<const ITemplateObject*> RepeatableGroupsOf(const ITemplateObject* object);

// Where a search stands: the repeatable groups whose instances are being searched (outermost
// first) and the instance number in each.
struct CInstanceContext {
    std::vector<const ITemplateObject*> Groups;
    std::vector<int> Numbers;
};

// Calls `visit` for the entries of a path, newest first, until it returns false.
using TPathWalk = std::function<void(const std::function<bool(const CPathEntry&)>& visit)>;

// The entry a reference points to on a path: the newest entry of its element whose instance
// numbers fit the reference's specifiers (a number: that instance; last found: any; current,
// or no specifier: the instance being searched in that group, and from outside the group
// every instance). With every instance the result is the union of the boxes of every fitting
// entry found on the page of the newest one. Returns false when the path has no fitting
// entry; `result` may then be a null entry.
bool ResolveReference(const TPathWalk& walk, const CElementReference& reference, const CInstanceContext& current,
    CPathEntry& result);

// Whether a reference may point to its element in the instances being searched now: false
// when it names another instance number of a group being searched.
bool ReferenceMayMean(const CElementReference& reference, const CInstanceContext& current);

} // namespace Matching
} // namespace MorvathStudio
