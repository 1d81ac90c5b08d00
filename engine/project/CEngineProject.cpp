#include "CEngineProject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "CDraftSet.h"
#include "CEngineBatch.h"
#include "CPageLayout.h"
#include "CTemplateAdjuster.h"
#include "CProjectError.h"
#include "ProjectErrors.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

TOBJ_REGISTER_OBJECT(ON_Project, CEngineProject);

namespace {

// The first byte of a stored root tells its form.
const uint8_t RootInArchive = 'A';

// What of the file system keeps this process from saving the project file at `path`: a check
// error's key and parameters, or no key when nothing does. A save rewrites the file and makes
// its journal beside it, so both the file and its folder must take writes.
struct CWriteRefusal {
    const TObj::CError* Key = nullptr;
    TObj::CUnicodeString Params[3];
};

CWriteRefusal fileSystemRefusal(const TObj::CUnicodeString& path)
{
    CWriteRefusal refusal;
    const TObj::CUnicodeString real = CProjectFile::RealPath(path);
    auto refused = [](const TObj::CUnicodeString& name, TObj::CUnicodeString& reason) {
        // As the process's effective user: the one whose writes the file system judges.
        if (::faccessat(AT_FDCWD, name.ToUtf8().c_str(), W_OK, AT_EACCESS) == 0)
            return false;
        reason = TObj::CUnicodeString::FromUtf8(std::strerror(errno));
        return true;
    };
    TObj::CUnicodeString folder = TObj::FileSystem::GetDrivePath(real);
    if (folder.Length() > 1)
        folder = folder.Left(folder.Length() - 1);
    if (refused(real, refusal.Params[1])) {
        refusal.Key = &ERR_PRJ_FILE_NOT_WRITABLE;
        refusal.Params[0] = path;
    } else if (refused(folder, refusal.Params[2])) {
        refusal.Key = &ERR_PRJ_FOLDER_NOT_WRITABLE;
        refusal.Params[0] = path;
        refusal.Params[1] = folder;
    }
    return refusal;
}

} // namespace

CEngineProject::CEngineProject()
{
    m_content.MakePage = [] { return new CEnginePageItem; };
}

CEngineProject::~CEngineProject()
{
    reset();
}

void CEngineProject::reset()
{
    if (m_batch)
        m_batch->Detach();
    m_batch.Release();
    m_root.Release();
    m_loadedTemplate.Release();
    // Callers may hold these past the close: they must not reach the project any more.
    if (m_drafts)
        m_drafts->SetObjectFinder(nullptr);
    m_drafts.Release();
    if (m_adjuster)
        m_adjuster->Detach();
    m_adjuster.Release();
    m_file.Close();
    m_openLock.Release();
    m_openElsewhere = false;
    m_writing = false;
    m_content.Pages.Clear();
    m_content.Objects.clear();
    m_content.Texts.clear();
    m_content.ImageFolder.Empty();
    m_content.Type = PT_Layout;
    m_content.InfoDirty = true;
    m_content.Pages.NextPageId = 1;
    m_content.Pages.NextDocumentId = 1;
}

void CEngineProject::requireOpen() const
{
    if (!m_file.IsOpen())
        TObj::GenerateCheck(ERR_PRJ_NOT_OPEN);
}

const char* CEngineProject::rootObjectName(int projectType)
{
    return projectType == PT_Classifier ? "classification_tree" : "template";
}

void CEngineProject::Create(const TObj::CUnicodeString& path, int projectType)
{
    TOBJ_PRESUME(projectType == PT_Layout || projectType == PT_Classifier);
    reset();
    m_content.Type = projectType;
    if (projectType == PT_Layout)
        m_content.SetObject("drafts", saveDrafts(CDraftSet()));
    try {
        m_file.Create(path, m_content);
        m_openLock.Hold(path);
        takeWriting(path);
        makeParts();
    } catch (...) {
        reset();
        throw;
    }
}

void CEngineProject::makeParts()
{
    m_batch = new CEngineBatch(this);
    m_adjuster = new CTemplateAdjuster(this);
    if (m_content.Type == PT_Layout) {
        m_drafts = new CDraftSet;
        m_drafts->SetObjectFinder([this](const TObj::CUnicodeString& path) { return FindLayoutObject(path); });
        const auto stored = m_content.Objects.find("drafts");
        if (stored != m_content.Objects.end()) {
            TObj::CMemoryFile memory(stored->second.Content.data(), static_cast<int64_t>(stored->second.Content.size()),
                m_file.GetPath());
            TObj::CArchive archive(memory, TObj::CArchive::Load);
            m_drafts->Load(archive);
        }
    }
}

std::vector<uint8_t> CEngineProject::saveDrafts(const CDraftSet& drafts)
{
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        drafts.Save(archive);
        archive.Close();
    }
    return memory.Data();
}

void CEngineProject::Open(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors)
{
    reset();
    TObj::CUnicodeString readOnly;
    try {
        // Before reading: an instance saving meanwhile then keeps the images our pages name.
        m_openLock.Hold(path);
        // A copy killed while it was saved over this project left either the project as it was
        // or the copy's file: its image folder is put with it before anything is read.
        if (m_openLock.IsHeld())
            CProjectFile::FinishKilledCopy(path);
        // Two instances that both save would hand out the same page ids and each replace the
        // other's pages: the first to take the right to write has it, the others are read-only
        // and say so. Taken before reading, so that the writer reads what the last one saved.
        readOnly = takeWriting(path);
        m_file.Open(path, m_content);
        const auto stored = m_content.Objects.find(rootObjectName(m_content.Type));
        if (stored != m_content.Objects.end())
            m_root = loadRoot(m_content.Type, stored->second.Content, errors);
        makeParts();
    } catch (...) {
        reset();
        throw;
    }
    m_batch->AttachLoadedItems();
    if (!readOnly.IsEmpty())
        errors.Add(TObj::CPtr<IError>(new CProjectError(readOnly, ES_Warning)));
    // Images of pages added and never saved (the program was stopped, or the add failed) are
    // found only now; a borrowed folder belongs to another project and is never touched.
    if (m_writing && mayCleanImageFolder())
        if (const auto alone = m_openLock.TryAlone())
            deleteStrayImages();
    // Copies are often saved beside the project: what a killed one left there goes now.
    CProjectFile::ClearKilledCopies(TObj::FileSystem::GetDrivePath(CProjectFile::RealPath(path)));
    if (m_content.Pages.GetCount() > 0 && !TObj::FileSystem::AccessDir(GetPageImageFolder()))
        errors.Add(TObj::CPtr<IError>(new CProjectError(
            TObj::CMessage(ERR_PRJ_NO_IMAGE_FOLDER.Key().c_str()).SubstParam(GetPageImageFolder()), ES_Warning)));
}

void CEngineProject::Close(int /*flags*/)
{
    reset();
}

void CEngineProject::SetProgressCallback(IProgressCallback* callback)
{
    // The batch reports to its own callback when it has one (the studio's batch registers
    // itself), else to the project's.
    m_progress = callback;
}

IBatch* CEngineProject::GetBatch() const
{
    return m_batch;
}

TObj::CPtr<TObj::IObject> CEngineProject::loadRoot(int projectType, const std::vector<uint8_t>& stored,
    TObj::CArray<TObj::CPtr<IError>>& errors) const
{
    TObj::CPtr<TObj::IObject> root = TObj::DoCreateObject(projectType == PT_Classifier ? ON_ClassificationTree : ON_Template);
    if (stored.empty())
        return root;
    if (stored[0] != RootInArchive)
        TObj::GenerateCheck(ERR_PRJ_DAMAGED, m_file.GetPath(), u"layout");
    auto* persistent = dynamic_cast<IPersistentObject*>(root.Ptr());
    if (!persistent)
        TObj::GenerateCheck(ERR_PRJ_CANT_STORE_ROOT, m_file.GetPath());
    TObj::CMemoryFile memory(stored.data() + 1, static_cast<int64_t>(stored.size()) - 1, m_file.GetPath());
    TObj::CArchive archive(memory, TObj::CArchive::Load);
    persistent->Load(archive, errors);
    persistent->SetSaved();
    return root;
}

std::vector<uint8_t> CEngineProject::saveRoot() const
{
    auto* persistent = dynamic_cast<IPersistentObject*>(m_root.Ptr());
    if (!persistent)
        TObj::GenerateCheck(ERR_PRJ_CANT_STORE_ROOT, m_file.GetPath());
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        persistent->Save(archive);
        archive.Close();
    }
    const std::vector<uint8_t>& data = memory.Data();
    std::vector<uint8_t> stored(data.size() + 1, RootInArchive);
    std::copy(data.begin(), data.end(), stored.begin() + 1);
    return stored;
}

ITemplate* CEngineProject::GetTemplate() const
{
    if (m_content.Type != PT_Layout || !m_file.IsOpen())
        return nullptr;
    if (!m_root)
        m_root = TObj::DoCreateObject(ON_Template);
    return TObj::CheckedCast<ITemplate>(m_root.Ptr());
}

IClassificationTree* CEngineProject::GetClassificationTree() const
{
    if (m_content.Type != PT_Classifier || !m_file.IsOpen())
        return nullptr;
    if (!m_root)
        m_root = TObj::DoCreateObject(ON_ClassificationTree);
    return TObj::CheckedCast<IClassificationTree>(m_root.Ptr());
}

bool CEngineProject::rootIsModified() const
{
    if (auto* layout = dynamic_cast<ITemplate*>(m_root.Ptr()))
        return layout->IsModified();
    if (auto* tree = dynamic_cast<IClassificationTree*>(m_root.Ptr()))
        return tree->IsModified();
    return false;
}

bool CEngineProject::IsModified() const
{
    if (!m_file.IsOpen())
        return false;
    // Reference layouts edited on opened pages are changes too, before they reach the page data.
    if (m_content.InfoDirty || (m_batch && (m_batch->IsModified() || m_batch->HasPendingSave())) || (m_drafts && m_drafts->IsModified()))
        return true;
    for (const auto& [name, slot] : m_content.Objects)
        if (slot.Dirty)
            return true;
    return rootIsModified();
}

void CEngineProject::storeObjects()
{
    // An untouched root keeps its stored form (or, new, needs none: opening makes it again).
    if (m_root && rootIsModified())
        m_content.SetObject(rootObjectName(m_content.Type), saveRoot());
    if (m_drafts && m_drafts->IsModified())
        m_content.SetObject("drafts", saveDrafts(*m_drafts));
}

TObj::CUnicodeString CEngineProject::takeWriting(const TObj::CUnicodeString& path)
{
    const CWriteRefusal refusal = fileSystemRefusal(path);
    if (refusal.Key)
        return refusal.Key->SubstParam(refusal.Params[0], refusal.Params[1], refusal.Params[2]);
    m_writing = m_openLock.TakeWriting();
    m_openElsewhere = !m_writing;
    return m_writing ? TObj::CUnicodeString() : ERR_PRJ_OPEN_ELSEWHERE.SubstParam(path);
}

void CEngineProject::RequireWritable()
{
    if (m_openElsewhere)
        TObj::GenerateCheck(ERR_PRJ_READ_ONLY, m_file.GetPath());
    // A file put in the project's place by another program brings its own image folder: no
    // image of ours is written there, and no save.
    m_file.RequireInPlace();
    // Asked again each time: the file or its folder may have changed since the open.
    const CWriteRefusal refusal = fileSystemRefusal(m_file.GetPath());
    if (refusal.Key)
        TObj::GenerateCheck(*refusal.Key, refusal.Params[0], refusal.Params[1], refusal.Params[2]);
    // Opened when the file system refused, it writes only with the right no other instance
    // took meanwhile (what another saved since is caught by the save's own check).
    if (!m_writing && !takeWriting(m_file.GetPath()).IsEmpty())
        TObj::GenerateCheck(ERR_PRJ_READ_ONLY, m_file.GetPath());
}

void CEngineProject::Save()
{
    requireOpen();
    RequireWritable();
    storeObjects();
    // Image files the saved project no longer refers to; they go only after the commit.
    TObj::CArray<TObj::CUnicodeString> dropped;
    for (const auto& page : m_content.Pages.Deleted) {
        dropped.Add(page->ReplacedImageFiles);
        if (!page->ImageFile.IsEmpty())
            dropped.Add(page->ImageFile);
    }
    for (int i = 0; i < m_content.Pages.GetCount(); i++)
        dropped.Add(m_content.Pages.GetAt(i)->ReplacedImageFiles);

    m_file.Save(m_content);

    if (auto* persistent = dynamic_cast<IPersistentObject*>(m_root.Ptr()))
        persistent->SetSaved();
    if (m_drafts)
        m_drafts->SetSaved();
    for (int i = 0; i < m_content.Pages.GetCount(); i++)
        m_content.Pages.GetAt(i)->ReplacedImageFiles.DeleteAll();
    // Another instance open on the project may still show pages whose images this save dropped,
    // and has unsaved pages of its own: the files stay until a save or open finds it alone.
    if (mayCleanImageFolder())
        if (const auto alone = m_openLock.TryAlone()) {
            deleteDroppedImages(dropped);
            deleteStrayImages();
        }
}

bool CEngineProject::mayCleanImageFolder() const
{
    if (!OwnsImageFolder())
        return false;
    // An image folder that is a link leads out of the project's folder, to files that may be
    // anyone's: nothing there is ever deleted.
    struct stat status = {};
    const std::string folder = GetPageImageFolder().ToUtf8();
    return ::lstat(folder.c_str(), &status) != 0 || !S_ISLNK(status.st_mode);
}

bool CEngineProject::IsPartialImageName(const TObj::CUnicodeString& name)
{
    // "<page image name>.part<pid>" or ".part<pid>-<n>": the temporary file of a write that
    // never finished.
    const int at = name.FindLast(TObj::CUnicodeString(u".part"));
    if (at <= 0 || !IsPageImageName(name.Left(at)))
        return false;
    const std::u16string tail = name.Mid(at + 5).Str();
    const size_t dash = tail.find(u'-');
    auto digits = [](const std::u16string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    };
    return digits(tail.substr(0, dash)) && (dash == std::u16string::npos || digits(tail.substr(dash + 1)));
}

bool CEngineProject::IsPageImageName(const TObj::CUnicodeString& name)
{
    // "page<id>.<ext>" or "page<id>-<generation>.<ext>", as the batch names the images it writes.
    const std::u16string& text = name.Str();
    size_t at = 4;
    if (text.compare(0, at, u"page") != 0)
        return false;
    auto digits = [&] {
        const size_t from = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            at++;
        return at > from;
    };
    if (!digits())
        return false;
    if (at < text.size() && text[at] == u'-' && (++at, !digits()))
        return false;
    if (at >= text.size() || text[at] != u'.' || ++at == text.size())
        return false;
    for (; at < text.size(); at++)
        if (!((text[at] >= u'a' && text[at] <= u'z') || (text[at] >= u'0' && text[at] <= u'9')))
            return false;
    return true;
}

void CEngineProject::deleteStrayImages()
{
    // Images written for pages that no saved project refers to: a save that was interrupted,
    // or pages added and then closed without saving. Only names of our own making are touched.
    const TObj::CUnicodeString folder = GetPageImageFolder();
    if (!TObj::FileSystem::AccessDir(folder))
        return;
    std::unordered_set<std::u16string> kept;
    for (int i = 0; i < m_content.Pages.GetCount(); i++)
        kept.insert(m_content.Pages.GetAt(i)->ImageFile.Str());
    TObj::CArray<TObj::CUnicodeString> stray;
    try {
        for (const TObj::CUnicodeString& path : TObj::FileSystem::GetFilesInDirEx(folder, u"page*", TObj::FileSystem::LF_Files)) {
            const TObj::CUnicodeString name = TObj::FileSystem::GetNameExt(path);
            if ((IsPageImageName(name) && !kept.count(name.Str())) || IsPartialImageName(name))
                stray.Add(name);
        }
    } catch (const TObj::CException&) {
        return; // an unreadable folder keeps its files; the saved project is complete
    }
    deleteDroppedImages(stray);
}

void CEngineProject::deleteDroppedImages(const TObj::CArray<TObj::CUnicodeString>& files)
{
    const TObj::CUnicodeString folder = GetPageImageFolder();
    for (const auto& name : files) {
        const TObj::CUnicodeString path = TObj::FileSystem::MergePath(folder, name);
        try {
            if (TObj::FileSystem::AccessFile(path))
                TObj::FileSystem::DeleteFile(path);
        } catch (const TObj::CException&) {
            // A file left behind is only wasted space; the saved project is complete.
        }
    }
}

void CEngineProject::SaveCopy(const TObj::CUnicodeString& path, bool withPages)
{
    requireOpen();
    // Onto the project itself, each image would be copied onto itself, and the copy would
    // replace the file this instance goes on saving to.
    m_file.RequireOtherFile(path);
    storeObjects();
    TObj::CUnicodeString imageFolder, imagesFrom;
    if (withPages) {
        const TObj::CUnicodeString from = GetPageImageFolder();
        // A folder reached under another name already holds the images.
        if (!CProjectFile::IsSameFile(from, CProjectFile::GetDefaultImageFolder(path)))
            imagesFrom = from;
    } else {
        // The copy borrows this project's images where they are.
        imageFolder = TObj::FileSystem::MakeFullPath(GetPageImageFolder());
    }
    m_file.SaveCopy(path, m_content, imageFolder, imagesFrom);
}

ITemplate* CEngineProject::LoadTemplate(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors)
{
    CProjectContent other;
    CProjectFile file;
    file.Open(path, other);
    const auto stored = other.Objects.find(rootObjectName(PT_Layout));
    if (other.Type != PT_Layout || stored == other.Objects.end()) {
        errors.Add(TObj::CPtr<IError>(new CProjectError(
            TObj::CMessage(ERR_PRJ_NO_TEMPLATE.Key().c_str()).SubstParam(path), ES_Error)));
        return nullptr;
    }
    TObj::CPtr<TObj::IObject> loaded = loadRoot(PT_Layout, stored->second.Content, errors);
    ITemplate* layout = TObj::CheckedCast<ITemplate>(loaded.Ptr());
    // The caller takes its own count; ours goes with the next load.
    m_loadedTemplate = loaded;
    return layout;
}

bool CEngineProject::IsOldFormat(const TObj::CUnicodeString& path)
{
    return CProjectFile::ReadFormatVersion(path) < CProjectFile::FormatVersion;
}

TObj::CUnicodeString CEngineProject::GetDescription() const
{
    return m_file.IsOpen() ? TObj::FileSystem::GetName(m_file.GetPath()) : TObj::CUnicodeString();
}

TObj::CUnicodeString CEngineProject::GetDetails() const
{
    const TObj::CError& key = m_content.Type == PT_Classifier ? MSG_PRJ_DETAILS_CLASSIFIER : MSG_PRJ_DETAILS_LAYOUT;
    return key.ForCount(m_content.Pages.GetCount()).SubstParam(TObj::CUnicodeString(std::to_string(m_content.Pages.GetCount())));
}

TemplateGeneration::ITemplateAdjuster* CEngineProject::GetTemplateAdjuster() const
{
    return m_adjuster;
}

TemplateGeneration::IDraftSet* CEngineProject::GetDraftSet() const
{
    return m_drafts;
}

TObj::CUnicodeString CEngineProject::GetImageFolder(const TObj::CUnicodeString& projectPath) const
{
    return CProjectFile::GetDefaultImageFolder(projectPath);
}

TObj::CUnicodeString CEngineProject::GetProjectFolder() const
{
    return m_file.IsOpen() ? TObj::FileSystem::GetDrivePath(m_file.GetPath()) : TObj::CUnicodeString();
}

TObj::CUnicodeString CEngineProject::GetPageImageFolder() const
{
    if (!m_content.ImageFolder.IsEmpty())
        return m_content.ImageFolder;
    return CProjectFile::GetDefaultImageFolder(m_file.GetPath());
}

TObj::CUnicodeString CEngineProject::ReferenceKey(ITemplateObject* object)
{
    // Layout names are kept by their id (names may be renamed), alternatives by name.
    if (auto* name = dynamic_cast<IClassificationPraxelName*>(object))
        return TObj::CUnicodeString(u"#") + TObj::CUnicodeString(std::to_string(name->GetId()));
    return object->GetName();
}

ITemplateObject* CEngineProject::FindLayoutObject(const TObj::CUnicodeString& path) const
{
    ITemplate* layout = GetTemplate();
    return layout ? CPageLayout::FindObject(TObj::CheckedCast<ITemplateObject>(layout), path) : nullptr;
}

ITemplateObject* CEngineProject::FindReferenceObject(const TObj::CUnicodeString& key) const
{
    if (key.IsEmpty() || !m_file.IsOpen())
        return nullptr;
    if (m_content.Type == PT_Classifier) {
        IClassificationTree* tree = GetClassificationTree();
        ITemplateObject* names = tree ? tree->GetPraxelNames() : nullptr;
        ITemplateObjects* items = names ? names->GetItems() : nullptr;
        for (int i = 0; items && i < items->GetCount(); i++)
            if (ITemplateObject* item = items->GetItem(i); item && ReferenceKey(item) == key)
                return item;
        return nullptr;
    }
    ITemplate* layout = GetTemplate();
    for (int i = 0; layout && i < layout->GetAlternativeCount(); i++)
        if (ITemplateObject* alternative = layout->GetAlternative(i); alternative && alternative->GetName() == key)
            return alternative;
    return nullptr;
}

} // namespace MorvathStudio
