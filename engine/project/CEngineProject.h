#pragma once
// "Project": a layout or classifier project kept in one project file, with its batch of pages.
// The file is read at open and written only by Save, in one transaction; everything in between
// lives in memory (page data is read from the file when first asked).
#include "CProjectContent.h"
#include "CProjectFile.h"
#include "CProjectOpenLock.h"
#include "MorvathStudio/IProject.h"

namespace MorvathStudio {

class CDraftSet;
class CEngineBatch;
class CTemplateAdjuster;
class ITemplateObject;

class CEngineProject : public IProject {
public:
    CEngineProject();
    ~CEngineProject() override;

    int GetProjectType() const override { return m_content.Type; }
    void Create(const TObj::CUnicodeString& path, int projectType) override;
    void Open(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors) override;
    bool IsOpen() const override { return m_file.IsOpen(); }
    void Close(int flags) override;
    void Save() override;
    void SaveCopy(const TObj::CUnicodeString& path, bool withPages) override;
    bool IsModified() const override;
    TObj::CUnicodeString GetFilePath() const override { return m_file.GetPath(); }
    void SetProgressCallback(IProgressCallback* callback) override;
    IBatch* GetBatch() const override;
    ITemplate* GetTemplate() const override;
    IClassificationTree* GetClassificationTree() const override;
    ITemplate* LoadTemplate(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors) override;
    bool IsOldFormat(const TObj::CUnicodeString& path) override;
    TObj::CUnicodeString GetDescription() const override;
    TObj::CUnicodeString GetDetails() const override;
    TObj::CUnicodeString GetComment() const override { return m_content.GetText("comment"); }
    void SetComment(const TObj::CUnicodeString& comment) override { m_content.SetText("comment", comment); }
    TemplateGeneration::ITemplateAdjuster* GetTemplateAdjuster() const override;
    ITemplate* GetCurrentTemplate() const override { return GetTemplate(); }
    TemplateGeneration::IDraftSet* GetDraftSet() const override;
    TObj::CUnicodeString GetImageFolder(const TObj::CUnicodeString& projectPath) const override;
    TObj::CUnicodeString GetProjectFolder() const override;

    // Engine side.
    CProjectContent& Content() { return m_content; }
    const CProjectContent& Content() const { return m_content; }
    CProjectFile& File() { return m_file; }
    // The folder the pages' image files are in.
    TObj::CUnicodeString GetPageImageFolder() const;
    // Whether the image folder is this project's own (a copy saved without images borrows one).
    bool OwnsImageFolder() const { return m_content.ImageFolder.IsEmpty(); }
    // Whether another instance had the right to write the project when this one opened it: this
    // one is then read-only (no save, no page image written) so that neither drops the other's
    // pages.
    bool IsOpenElsewhere() const { return m_openElsewhere; }
    // Raises a check error that says why while the project cannot be saved: open read-only
    // beside another instance (ERR_PRJ_READ_ONLY), or a file or folder this process may not
    // write (ERR_PRJ_FILE_NOT_WRITABLE, ERR_PRJ_FOLDER_NOT_WRITABLE).
    void RequireWritable();
    // Whether a file name has the form the batch gives the page images it writes.
    static bool IsPageImageName(const TObj::CUnicodeString& name);
    // Whether a file name is that of a page image's temporary file, left by a write that was
    // killed.
    static bool IsPartialImageName(const TObj::CUnicodeString& name);
    IProgressCallback* ProgressCallback() const { return m_progress; }
    // How a reference or result object is kept in a page item, and found again.
    static TObj::CUnicodeString ReferenceKey(ITemplateObject* object);
    ITemplateObject* FindReferenceObject(const TObj::CUnicodeString& key) const;
    // The object of a layout box, found by its path below the layout (null when gone).
    ITemplateObject* FindLayoutObject(const TObj::CUnicodeString& path) const;

private:
    CProjectContent m_content;
    CProjectFile m_file;
    // Held while open: page images are removed only while no other instance has the file open.
    CProjectOpenLock m_openLock;
    bool m_openElsewhere = false;
    // Whether this instance holds the right to write the project; without it, it saves and
    // cleans nothing.
    bool m_writing = false;
    TObj::CPtr<CEngineBatch> m_batch;
    mutable TObj::CPtr<TObj::IObject> m_root;
    TObj::CPtr<TObj::IObject> m_loadedTemplate;
    TObj::CPtr<CDraftSet> m_drafts;
    TObj::CPtr<CTemplateAdjuster> m_adjuster;
    IProgressCallback* m_progress = nullptr;

    void requireOpen() const;
    // Takes the right to write the project being opened or created where the file system lets
    // this process save it; otherwise returns the warning that says why it is read-only.
    TObj::CUnicodeString takeWriting(const TObj::CUnicodeString& path);
    // The stored form of the root (template or classification tree); empty when none is stored.
    static const char* rootObjectName(int projectType);
    TObj::CPtr<TObj::IObject> loadRoot(int projectType, const std::vector<uint8_t>& stored,
        TObj::CArray<TObj::CPtr<IError>>& errors) const;
    std::vector<uint8_t> saveRoot() const;
    bool rootIsModified() const;
    // Whether clean-up may delete unused page images: only in a folder of the project's own
    // that is not a link to somewhere else.
    bool mayCleanImageFolder() const;
    // Removes image files no saved project refers to any more.
    void deleteDroppedImages(const TObj::CArray<TObj::CUnicodeString>& files);
    // Removes page images of our naming in the own image folder that no page refers to.
    void deleteStrayImages();
    void reset();
    // Makes the objects every open project has (batch, adjuster, drafts of a layout project).
    void makeParts();
    static std::vector<uint8_t> saveDrafts(const CDraftSet& drafts);
    // Puts the model objects' saved forms into the content.
    void storeObjects();
};

} // namespace MorvathStudio
