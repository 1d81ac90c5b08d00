/*
 * Converts element references between objects and dotted text, and checks them against a layout
 * and an owner. A reference is an element plus one specifier for each repeatable group on its
 * path, outermost first; formatting and parsing both depend on that order. Parsing collects names
 * and specifiers piece by piece, finds the element and lets it judge the result, after which the
 * owner is asked whether it may hold the reference.
 */
#include "Project/RepeatableElementSupport.h"

#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using TObj::CArray;
using TObj::CUnicodeString;
using namespace MorvathStudio;

namespace {

// The names of the three named specifiers, by value 0, -1, -2.
const char16_t* const SpecifierNames[] = {u"CurrentInstance", u"LastFound", u"AllInstances"};
const CUnicodeString InstanceKeyword = u"Instance";

bool isElement(const ITemplateObject* object) { return object != nullptr && object->GetType() == TOT_Element; }

CUnicodeString fullNameOf(const ITemplateObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

} // namespace

bool IsRepeatableGroup(const ITemplateObject* object)
{
    if (!isElement(object)) return false;
    return EngineObjectAs<const IElement>(object)->GetElementType() == ET_Repeatable;
}

// Stops at the first object that is not an element. The result is the number of specifiers a
// complete reference to the object must hold.
int CountRepeatableAncestors(const ITemplateObject* object)
{
    int count = 0;
    for (; isElement(object); object = object->GetParent())
        if (IsRepeatableGroup(object)) count++;
    return count;
}

IRepeatableElement* FindRepeatableAncestor(ITemplateObject* object)
{
    for (; object != nullptr; object = object->GetParent())
        if (auto* group = dynamic_cast<IRepeatableElement*>(object)) return group;
    return nullptr;
}

CUnicodeString FormatInstanceSpecifier(int specifier)
{
    if (specifier > 0) return InstanceKeyword + u"(" + CUnicodeString::FromInt(specifier) + u")";
    if (specifier < IS_AllInstances) TOBJ_INTERNAL_ERROR();
    return SpecifierNames[-specifier];
}

// The three names are compared with the text as given, so the caller trims it. "Instance (12)"
// leaves "(12)" after the keyword, then the digits "12"; "Instance(0)" and "Instance()" are
// refused.
bool ParseInstanceSpecifier(const CUnicodeString& text, int& value)
{
    for (int i = 0; i < 3; i++) {
        if (text.EqualsNoCase(SpecifierNames[i])) {
            value = -i;
            return true;
        }
    }
    CUnicodeString rest = text.Trimmed();
    if (!rest.StartsWith(InstanceKeyword)) return false;
    rest = rest.Mid(InstanceKeyword.Length()).Trimmed();
    if (rest.Length() < 2 || !rest.StartsWith(u"(") || !rest.EndsWith(u")")) return false;
    const CUnicodeString digits = rest.Mid(1, rest.Length() - 2);
    // Only digits: no sign, no inner blanks; the conversion itself refuses overflow.
    if (digits.IsEmpty()) return false;
    for (int i = 0; i < digits.Length(); i++)
        if (digits[i] < u'0' || digits[i] > u'9') return false;
    int number = 0;
    if (!digits.ToInt(number) || number <= 0) return false;
    value = number;
    return true;
}

// "a..b" gives "a", an empty piece and "b", and a dot at the end gives a last empty piece.
void SplitDottedName(const CUnicodeString& text, CArray<CUnicodeString>& pieces)
{
    pieces.DeleteAll();
    int start = 0;
    for (;;) {
        const int dot = text.Find(u'.', start);
        if (dot < 0) break;
        pieces.Add(text.Mid(start, dot - start));
        start = dot + 1;
    }
    pieces.Add(text.Mid(start));
}

ITemplateObject* FindElementByFullName(const ITemplate* layout, const CUnicodeString& name)
{
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    ITemplateObject* found = layout->FindElement(name);
    // The full name is compared again, so whatever the search finds counts only when its name
    // matches exactly.
    if (found == nullptr || fullNameOf(found) != name) return nullptr;
    return found;
}

CUnicodeString FormatElementReference(const CElementReference& reference)
{
    if (reference.IsEmpty()) return {};
    CUnicodeString text = fullNameOf(reference.Element);
    // The specifiers are stored outermost first while the walk goes upwards, so they are taken
    // from the end.
    int index = reference.Instances.Size() - 1;
    // Inner groups first: an insertion never moves the place of an outer group's name end.
    for (const ITemplateObject* object = reference.Element; isElement(object); object = object->GetParent()) {
        if (!IsRepeatableGroup(object)) continue;
        if (index < 0) TOBJ_INTERNAL_ERROR();
        // For Items.Row.Amount with AllInstances and 3, Row is handled first: its full name has 9
        // characters, which gives Items.Row.Instance(3).Amount. Items then inserts after character
        // 5 and gives Items.AllInstances.Row.Instance(3).Amount.
        text.Insert(fullNameOf(object).Length(), u"." + FormatInstanceSpecifier(reference.Instances[index]));
        index--;
    }
    return text;
}

bool ParseElementReference(const CUnicodeString& text, CElementReference& reference, const ITemplate* layout)
{
    reference.Instances.DeleteAll();
    CArray<CUnicodeString> pieces;
    SplitDottedName(text, pieces);
    CUnicodeString name;
    bool afterSpecifier = false;
    // Starts as true so that the first specifier may be CurrentInstance; any other specifier
    // clears it for the rest of the text.
    bool lastWasCurrent = true;
    bool lastWasAll = false;
    for (int i = 0; i < pieces.Size(); i++) {
        const CUnicodeString piece = pieces[i].Trimmed();
        int specifier = 0;
        if (ParseInstanceSpecifier(piece, specifier)) {
            // `name` holds only the names so far, without specifiers, so it can be looked up as a
            // full name. Two specifiers in a row, or one after something that is not a repeatable
            // group, are refused.
            if (afterSpecifier || !IsRepeatableGroup(FindElementByFullName(layout, name))) return false;
            // Outermost first: CurrentInstance only leads, AllInstances only trails.
            if (specifier == IS_CurrentInstance && !lastWasCurrent) return false;
            lastWasCurrent = specifier == IS_CurrentInstance;
            // Once AllInstances has appeared, every later specifier must be AllInstances too:
            // LastFound then AllInstances passes, the reverse does not.
            if (lastWasAll && specifier != IS_AllInstances) return false;
            lastWasAll = specifier == IS_AllInstances;
            reference.Instances.Add(specifier);
            afterSpecifier = true;
        } else {
            if (i > 0) name += u".";
            name += piece;
            afterSpecifier = false;
        }
    }
    ITemplateObject* element = FindElementByFullName(layout, name);
    if (element == nullptr) return false;
    reference.Element = element;
    // A text that names fewer groups than the path holds, or that the engine refuses for any
    // other reason, is refused here: it came from the user or the clipboard.
    if (CountRepeatableAncestors(element) != reference.Instances.Size()) return false;
    const auto* target = dynamic_cast<const IElement*>(element);
    return target != nullptr && target->IsValidReference(reference);
}

// Gives exactly as many specifiers as CountRepeatableAncestors reports, so FormatElementReference
// finds one for each group.
void SetReferenceToElement(ITemplateObject* element, CElementReference& reference)
{
    reference.Element = element;
    reference.Instances.DeleteAll();
    for (int i = CountRepeatableAncestors(element); i > 0; i--) reference.Instances.Add(IS_LastFound);
}

ITemplate* GetReferenceTemplate(const ITemplateObject* owner)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
    return EngineObjectAs<ITemplate>(owner->GetTemplate());
}

CReferenceCheck CheckElementReference(const CUnicodeString& text, const ITemplateObject* owner, CElementReference& reference)
{
    CReferenceCheck check;
    check.Parsed = ParseElementReference(text, reference, GetReferenceTemplate(owner));
    // The owner is asked only about a parsed reference; after a failed parse Allowed stays false
    // and Reason stays empty.
    if (check.Parsed) check.Allowed = owner->CanReference(reference, &check.Reason);
    return check;
}

CElementReference ResolvePastedReference(const CUnicodeString& text, const ITemplateObject* owner)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
    ITemplate* layout = dynamic_cast<ITemplate*>(owner->GetTemplate());
    CElementReference reference;
    // The order matters: the layout must exist before parsing, and the owner is asked only about a
    // reference that has been resolved.
    if (layout == nullptr || !ParseElementReference(text, reference, layout) || !owner->CanReference(reference, nullptr))
        return {};
    return reference;
}
