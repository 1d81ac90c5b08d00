#pragma once
// Every object of a layout description or classifier: template, blocks, elements, classification
// tree, nodes and layout names. Object identity is stable: the studio compares pointers.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class CElementReference;

namespace MorvathStudio {

class ITemplate;
class ITemplateObjects;
class IErrors;

class ITemplateObject : public virtual TObj::IObject {
public:
    // The root of the description: a template or a classification tree.
    virtual ITemplateObject* GetRoot() const = 0;                                            // slot 0
    // The template the object belongs to (the root template, or the template of a class).
    virtual ITemplateObject* GetTemplate() const = 0;                                        // slot 1
    // Whether this object may refer to `reference`; on refusal the reason is written to
    // `reason` when given.
    virtual bool CanReference(const CElementReference& reference, TObj::CUnicodeString* reason) const = 0; // slot 2
    // Objects this object refers to (relations, conditions, excludes, sources), each once.
    virtual ITemplateObjects* GetReferencedObjects() const = 0;                              // slot 3
    virtual int GetType() const = 0;                                                         // slot 4; TTemplateObjectType
    virtual ITemplateObject* GetParent() const = 0;                                          // slot 5
    // The object that owns this one in the description: for the root element of a layout
    // alternative the template, for a header or footer element its compound element.
    virtual ITemplateObject* GetOwner() const = 0;                                           // slot 6
    // Every sub-object in order (header element, sub-elements, footer element; nested blocks;
    // the columns of a table block).
    virtual ITemplateObjects* GetItems() const = 0;                                          // slot 7
    // The sub-objects the objects tree shows.
    virtual ITemplateObjects* GetChildren() const = 0;                                       // slot 8
    virtual TObj::CUnicodeString GetName() const = 0;                                        // slot 9
    virtual void SetName(const TObj::CUnicodeString& name) = 0;                              // slot 10
    // Whether `name` may become this object's name; on refusal `error` holds why.
    virtual bool CheckName(const TObj::CUnicodeString& name, TObj::CUnicodeString& error) const = 0; // slot 11
    // A name not yet used among the siblings, made from `base` by appending a number.
    virtual TObj::CUnicodeString GetUniqueName(const TObj::CUnicodeString& base) const = 0;  // slot 12
    // The dotted path of names from the layout root element down to this object.
    virtual void GetFullName(TObj::CUnicodeString& fullName) const = 0;                      // slot 13
    // Free of errors (its own and, for a compiled description, its code).
    virtual bool IsValid() const = 0;                                                        // slot 14
    virtual IErrors* GetErrors() const = 0;                                                  // slot 15
    // True once the object is no longer part of the description (deleted, or its owner was).
    virtual bool IsReadOnly() const = 0;                                                     // slot 16
    // Switched off: kept in the description but not searched.
    virtual bool IsDisabled() const = 0;                                                     // slot 17
    virtual void SetDisabled(bool disabled) = 0;                                             // slot 18
    virtual bool IsDeleted() const = 0;                                                      // slot 19
    // Removes the object from its parent; it stays alive for its holders, marked deleted.
    virtual void Delete() = 0;                                                               // slot 20
    // Names the object after `text`, made into a valid unique name (empty: a default name).
    virtual void SetNameFromText(const TObj::CUnicodeString& text) = 0;                      // slot 21
};

} // namespace MorvathStudio
