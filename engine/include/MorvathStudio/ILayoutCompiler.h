#pragma once
// The layout language between engine modules: the model keeps code texts and asks the compiler
// (created by the name "Ellisar.LayoutCompiler") to compile and parse them.
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class ICodeParseResult;
class ICodeSectionSupport;
class ICompilationError;
class ILayoutProgram;

// What the compiler needs to know of a section besides its owner; the model's sections give it
// (a section without it is compiled as pre-search code of its owner).
class ICodeSectionContext : public virtual TObj::IObject {
public:
    // TSearchSectionKind, or CodeSectionConstantValue for a constant's value.
    virtual int GetSectionKind() const = 0;
    // The layout alternative of a block's region expression; -1 for other sections.
    virtual int GetAlternativeIndex() const = 0;
};

inline constexpr int CodeSectionConstantValue = 7;

class ILayoutCompiler : public virtual TObj::IObject {
public:
    // Compiles `text` as the code of `section`; fills `errors` and answers false on errors.
    virtual bool Compile(const ICodeSectionSupport* section, const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<ICompilationError>>& errors) = 0;
    virtual ICodeParseResult* Parse(const ICodeSectionSupport* section, const TObj::CUnicodeString& text) = 0;
    // Compiles `text` as the code of `section` into a program the matcher runs
    // (MorvathStudio/ILayoutProgram.h); null when the text has errors, which go to `errors`
    // (warnings alone still give a program).
    virtual ILayoutProgram* Prepare(const ICodeSectionSupport* section, const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<ICompilationError>>& errors) = 0;
};

} // namespace MorvathStudio
