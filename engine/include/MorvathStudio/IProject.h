#pragma once
// The engine project: a layout project ("*.zqm", root a template) or a classifier project
// ("*.wvk", root a classification tree), with its batch of pages. Created by the name "Project".
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace TemplateGeneration {
class IDraftSet;
class ITemplateAdjuster;
}

namespace MorvathStudio {

class IBatch;
class IClassificationTree;
class IError;
class IProgressCallback;
class ITemplate;

class IProject : public virtual TObj::IObject {
public:
    virtual int GetProjectType() const = 0;                                          // TProjectType
    // Creates a new, empty project file at `path` and opens it.
    virtual void Create(const TObj::CUnicodeString& path, int projectType) = 0;
    // Opens the project at `path`; problems that do not stop the opening land in `errors`.
    virtual void Open(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors) = 0;
    virtual bool IsOpen() const = 0;
    // Closes the project without saving; `flags` 0 closes normally.
    virtual void Close(int flags) = 0;
    // Writes the whole project in one transaction.
    virtual void Save() = 0;
    // Writes a copy to `path`; with `withPages` the page images are copied too.
    virtual void SaveCopy(const TObj::CUnicodeString& path, bool withPages) = 0;
    virtual bool IsModified() const = 0;
    virtual TObj::CUnicodeString GetFilePath() const = 0;
    // The callback long operations of the project report to (null: none).
    virtual void SetProgressCallback(IProgressCallback* callback) = 0;
    virtual IBatch* GetBatch() const = 0;
    // The template of a layout project; null in a classifier project.
    virtual ITemplate* GetTemplate() const = 0;
    // The classification tree of a classifier project; null in a layout project.
    virtual IClassificationTree* GetClassificationTree() const = 0;
    // Reads the template of the layout project at `path` into a new template (the project's
    // own stays); null when the file holds none.
    virtual ITemplate* LoadTemplate(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors) = 0;
    // Whether the project file at `path` is in a format older than the current one.
    virtual bool IsOldFormat(const TObj::CUnicodeString& path) = 0;
    // The project's name and a line of facts about it, as the project page shows them.
    virtual TObj::CUnicodeString GetDescription() const = 0;
    virtual TObj::CUnicodeString GetDetails() const = 0;
    virtual TObj::CUnicodeString GetComment() const = 0;
    virtual void SetComment(const TObj::CUnicodeString& comment) = 0;
    virtual TemplateGeneration::ITemplateAdjuster* GetTemplateAdjuster() const = 0;  // slot 19
    // The template training works on: the project's template, or in a classifier project the
    // layout of the class being trained.
    virtual ITemplate* GetCurrentTemplate() const = 0;                               // slot 20
    // The drafts of template generation; null in a classifier project.
    virtual TemplateGeneration::IDraftSet* GetDraftSet() const = 0;                  // slot 21
    // The folder of page images that belongs to the project file at `projectPath`.
    virtual TObj::CUnicodeString GetImageFolder(const TObj::CUnicodeString& projectPath) const = 0;
    virtual TObj::CUnicodeString GetProjectFolder() const = 0;                       // slot 26
};

} // namespace MorvathStudio
