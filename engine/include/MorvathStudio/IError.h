#pragma once
// Errors the engine reports about objects, code sections and operations.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class ICodeSectionSupport;

class IError : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetText() const = 0;   // slot 0
    virtual int GetSeverity() const = 0;                // slot 1; TErrorSeverity
};

// An error found while compiling a code text.
class ICompilationError : public virtual IError {
public:
    // Offset of the error in the code text (a line break counts two), -1 when none.
    virtual int GetPosition() const = 0;
    // The code section the error belongs to (compared by identity).
    virtual ICodeSectionSupport* GetCodeSection() const = 0;
};

} // namespace MorvathStudio
