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
