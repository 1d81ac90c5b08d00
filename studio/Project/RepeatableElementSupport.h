#pragma once
// Element references in their dotted text form: the element's full name with "." and an instance
// specifier after the name of every repeatable group on the way to it, for example
// Items.AllInstances.Row.Instance(3).Amount. Typed and pasted texts are foreign input: parsing
// answers false for anything the engine would not accept, never an internal error.
#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {
class IElement;
class IRepeatableElement;
class ITemplate;
class ITemplateObject;
} // namespace MorvathStudio

// The number of repeatable groups among the object and its element ancestors; 0 for an object
// that is not an element.
int CountRepeatableAncestors(const MorvathStudio::ITemplateObject* object);
// The object itself or its nearest ancestor that is a repeatable group; null for none.
MorvathStudio::IRepeatableElement* FindRepeatableAncestor(MorvathStudio::ITemplateObject* object);
// Whether the object is an element of type repeatable group.
bool IsRepeatableGroup(const MorvathStudio::ITemplateObject* object);

// "CurrentInstance", "LastFound", "AllInstances" or "Instance(n)"; anything below -2 is an
// internal error.
TObj::CUnicodeString FormatInstanceSpecifier(int specifier);
// The three names in any case, or "Instance(n)" with n > 0 (spaces around the keyword and the
// bracket allowed, the keyword itself case-sensitive); `value` is written only on success.
bool ParseInstanceSpecifier(const TObj::CUnicodeString& text, int& value);
// The pieces between the dots; empty pieces are kept, so "" gives one empty piece.
void SplitDottedName(const TObj::CUnicodeString& text, TObj::CArray<TObj::CUnicodeString>& pieces);
// The element whose full name is exactly `name` (case-sensitive); null for none.
MorvathStudio::ITemplateObject* FindElementByFullName(const MorvathStudio::ITemplate* layout, const TObj::CUnicodeString& name);

// The dotted text of the reference; "" for an empty reference. A specifier list shorter than
// the element's groups is an internal error; extra leading entries are left out.
TObj::CUnicodeString FormatElementReference(const CElementReference& reference);
// Resolves the dotted text against the layout. Every repeatable group on the path needs its
// specifier; CurrentInstance may only lead and AllInstances only trail. On false the output is
// to be discarded.
bool ParseElementReference(const TObj::CUnicodeString& text, CElementReference& reference, const MorvathStudio::ITemplate* layout);
// The default reference of an element: LastFound for each of its groups.
void SetReferenceToElement(MorvathStudio::ITemplateObject* element, CElementReference& reference);

// The template an object belongs to, as the layout to resolve references against.
MorvathStudio::ITemplate* GetReferenceTemplate(const MorvathStudio::ITemplateObject* owner);
// Parses the text against the owner's template, then asks the owner whether it may refer to the
// result (with the engine's reason when it may not).
struct CReferenceCheck {
    bool Parsed = false;
    bool Allowed = false;
    TObj::CUnicodeString Reason;
};
CReferenceCheck CheckElementReference(const TObj::CUnicodeString& text, const MorvathStudio::ITemplateObject* owner,
    CElementReference& reference);
// Foreign data (clipboard, drops): the reference the text names when it parses against the
// owner's template and the owner may hold it; otherwise an empty reference.
CElementReference ResolvePastedReference(const TObj::CUnicodeString& text, const MorvathStudio::ITemplateObject* owner);
