#pragma once
// Collections the engine hands out: a count and indexed items. Getters return plain pointers
// that stay valid while the collection's owner lives; callers that keep one take a CPtr.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class ITemplateObject;
class IError;

// Template objects in order (children, items, results).
class ITemplateObjects : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;                         // slot 0
    virtual ITemplateObject* GetItem(int index) const = 0;   // slot 1; null outside 0..count-1
};

// Errors and warnings of an object or of a compilation.
class IErrors : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;                         // slot 0
    virtual IError* GetItem(int index) const = 0;            // slot 1
};

// Texts in order (languages, keywords, currency names, phone prefixes).
class IStringList : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;                                   // slot 0
    virtual TObj::CUnicodeString GetString(int index) const = 0;       // slot 1
};

// Records held by an engine object, handed out in place: the pointer of GetAt addresses the
// engine's own record, so writing through it changes the object.
template <class TRecord>
class IRecordList : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;                                   // slot 0
    virtual TRecord* GetAt(int index) = 0;                              // slot 1
    virtual void InsertAt(int index, const TRecord& record) = 0;       // slot 2; index = count appends
    virtual void RemoveAt(int index) = 0;                               // slot 3
    virtual void RemoveAll() = 0;                                       // slot 4
};

} // namespace MorvathStudio
