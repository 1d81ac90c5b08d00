#pragma once
// Between engine modules: an object the project file stores in its own saved form (the root of
// a layout or classifier). The project writes what Save writes and hands it back to Load of a
// fresh object of the same kind.
#include "teppaobj/CArchive.h"
#include "teppaobj/CArray.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IError;

class IPersistentObject : public virtual TObj::IObject {
public:
    virtual void Save(TObj::CArchive& archive) const = 0;
    // Problems that do not stop the loading land in `errors`; damaged data raises the
    // bad-archive error.
    virtual void Load(TObj::CArchive& archive, TObj::CArray<TObj::CPtr<IError>>& errors) = 0;
    // Marks the object saved: IsModified answers false until the next change.
    virtual void SetSaved() = 0;
};

} // namespace MorvathStudio
