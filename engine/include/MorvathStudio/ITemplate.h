#pragma once
// The template: the root of a layout description. Its items are the blocks container followed
// by the layout alternatives (each an AND element); it also holds constants, pre-recognition
// parameters, the logo database and the page-count limits.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class ICodeSectionSupport;
class ICompilationError;
class IError;
class ILogoDatabase;
class IPreRecognitionParams;
class ITemplateObject;

// A named constant of the template; its name is the template object's name.
class INamedConstant : public virtual TObj::IObject {
public:
    virtual const ICodeSectionSupport* GetValue() const = 0;                         // slot 0
    virtual ICodeSectionSupport* GetValue() = 0;                                     // slot 1
};

// A list of constants (a template object whose children are the constants).
class IConstantsList : public virtual TObj::IObject {
public:
    // Adds a constant at `position` (-1: at the end) with a unique default name.
    virtual INamedConstant* AddConstant(int position) = 0;
    // Moves `constant` so that it stands before the constant now at `position` (the count:
    // at the end).
    virtual void MoveConstant(INamedConstant* constant, int position) = 0;
    // Compiles every value; false when any has errors.
    virtual bool Compile(TObj::CArray<TObj::CPtr<ICompilationError>>& errors) const = 0;
};

class ITemplateConstants : public virtual TObj::IObject {
public:
    // A working copy of the constants, detached from the template.
    virtual void CopyConstants(TObj::CPtr<IConstantsList>& copy) const = 0;
    // Replaces the template's constants by those of `list`.
    virtual void SetConstants(const IConstantsList* list) = 0;
};

// A resource file an export needs beside the exported file.
struct CExportResource {
    TObj::CUnicodeString Path;   // relative to the export object's base folder
    bool MustExist = false;      // copy it even when the source is missing
};

// An exported layout or classifier, ready to be saved. The caller copies the resource files
// into the folder "<export name>Res" beside the export, where the saved export expects them.
class IExportObject : public virtual TObj::IObject {
public:
    virtual void GetResourceFiles(TObj::CArray<CExportResource>& files) const = 0;
    virtual TObj::CUnicodeString GetBaseFolder() const = 0;
    virtual void SaveToPath(const TObj::CUnicodeString& path) = 0;
};

class ITemplate : public virtual TObj::IObject {
public:
    // The blocks container (a template object of type TOT_Blocks, an IBlocks).
    virtual ITemplateObject* GetBlocks() const = 0;
    virtual TObj::CUnicodeString GetComment() const = 0;
    virtual void SetComment(const TObj::CUnicodeString& comment) = 0;
    virtual int GetVersion() const = 0;
    virtual void SetVersion(int version) = 0;
    virtual ITemplateConstants* GetConstants() const = 0;
    virtual IPreRecognitionParams* GetPreRecognitionParams() const = 0;
    virtual void SetPreRecognitionParams(const IPreRecognitionParams* params) = 0;
    // The element with this full name, or null.
    virtual ITemplateObject* FindElement(const TObj::CUnicodeString& fullName) const = 0; // slot 8
    virtual int GetMinPages() const = 0;
    virtual void SetMinPages(int pages) = 0;
    virtual int GetMaxPages() const = 0;                                             // 2147483647: unlimited
    virtual void SetMaxPages(int pages) = 0;
    // The root element of alternative `index`, or null outside 0..count-1.
    virtual ITemplateObject* GetAlternative(int index) const = 0;                    // slot 13
    virtual int GetAlternativeCount() const = 0;
    // Tells the template that alternative `index` (-1: the layout as a whole) was edited: the
    // compiled form no longer holds.
    virtual void SelectAlternative(int index) = 0;
    // Compiles alternative `alternative` (-1: all of them); errors stay on the objects.
    virtual void Build(int alternative) = 0;
    virtual bool IsBuilt(int alternative) const = 0;
    // Brings derived data up to date after changes; answers whether anything changed.
    virtual bool PrepareBuild() = 0;
    virtual bool IsModified() const = 0;
    // Marks the layout changed (alternative `alternative`, -1: as a whole).
    virtual void SetModified(int alternative) = 0;
    // The compiled layout for export; null while it is not built.
    virtual IExportObject* GetExportObject() const = 0;
    // Warnings about the export (things that will not work in the capture product); answers
    // whether there are any.
    virtual bool GetExportWarnings(TObj::CUnicodeString& warnings) const = 0;
    // The layout in its text form (every object and setting; docs/layout-description.md).
    virtual TObj::CUnicodeString GetTextForm() const = 0;
    // Reads a layout description in text form; with `replace` it replaces the layout,
    // otherwise its alternatives (and blocks whose names are free) are added. A faulty text
    // changes nothing and its fault, with the line, lands in `errors`.
    virtual void LoadFromText(const TObj::CUnicodeString& text, bool replace, TObj::CArray<TObj::CPtr<IError>>& errors) = 0;
    // Reads an exported layout file ("*.bxr"), replacing the layout.
    virtual void LoadFromExportFile(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors) = 0;
    // Imports the alternatives and blocks of `source` into alternative `alternative` (-1: as
    // new alternatives); `message` tells what could not be taken over.
    virtual bool ImportTemplate(const ITemplate* source, int alternative, TObj::CUnicodeString& message) = 0;
    virtual ILogoDatabase* GetLogoDatabase() const = 0;
    virtual void SetLogoDatabase(const ILogoDatabase* database) = 0;
    // The alternative matching uses (-1: the best of all).
    virtual int GetMatchingAlternative() const = 0;
    virtual void SetMatchingAlternative(int index) = 0;
};

} // namespace MorvathStudio
