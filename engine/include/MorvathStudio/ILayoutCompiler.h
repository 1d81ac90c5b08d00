#pragma once
// The layout language between engine modules: the model keeps code texts and asks the compiler
// (created by the name "Ellisar.LayoutCompiler") to compile and parse them, and to write and
// read layouts in text and export form.
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class ICodeParseResult;
class ICodeSectionSupport;
class ICompilationError;
class IError;
class IClassificationTree;
class IExportObject;
class ITemplate;

class ILayoutCompiler : public virtual TObj::IObject {
public:
    // Compiles `text` as the code of `section`; fills `errors` and answers false on errors.
    virtual bool Compile(const ICodeSectionSupport* section, const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<ICompilationError>>& errors) = 0;
    virtual ICodeParseResult* Parse(const ICodeSectionSupport* section, const TObj::CUnicodeString& text) = 0;
    virtual TObj::CUnicodeString WriteText(const ITemplate* layout) = 0;
    virtual void ReadText(ITemplate* layout, const TObj::CUnicodeString& text, bool replace, TObj::CArray<TObj::CPtr<IError>>& errors) = 0;
    virtual void ReadExport(ITemplate* layout, const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors) = 0;
    virtual IExportObject* Export(const ITemplate* layout) = 0;
    virtual IExportObject* ExportClassifier(const IClassificationTree* classifier) = 0;
};

} // namespace MorvathStudio
