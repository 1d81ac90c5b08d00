// Adding page images to the batch: files chosen or dropped, and the images of a folder.
#include <algorithm>

#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CImageViewUpdateLock.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CPDFPasswordCallback.h"
#include "Project/CProject.h"
#include "Project/ImageFileSupport.h"
#include "Project/LayoutNames.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Adds page images to the engine batch and makes rows for the new pages. Both commands, for a file
// list and for a folder, end in AddImages, which lets AddFiles do the engine work and then makes
// the rows. AddFiles goes over the files twice: first to count pages and ask for passwords, then
// to add them with asking switched off. In a classifier project a folder's project files may go
// first; the list of added paths passed between the steps keeps later ones from adding the same
// path again.
bool isSinglePageImageFile(const Image::IImageServices& services, const CUnicodeString& path)
{
    const int kind = services.GetImageFileKind(path);
    if (kind < Image::IFK_Unknown || kind > Image::IFK_Document) TOBJ_INTERNAL_ERROR();
    // Relies on the order of the kinds: those up to IFK_SinglePageOther count as single-page,
    // IFK_Unknown included, so a file of unknown kind counts as one page without being opened.
    return kind <= Image::IFK_SinglePageOther;
}

bool contains(const CArray<CUnicodeString>& list, const CUnicodeString& item)
{
    for (int i = 0; i < list.Size(); i++)
        if (list[i] == item) return true;
    return false;
}

// Collects new pages across files into documents of a fixed size.
class CDocumentAssembler {
public:
    // A size below 1 becomes 1: with 0 pages per document each page is joined as a document of its
    // own, and the size test in AddFilePages can still be met.
    CDocumentAssembler(CBatch& batch, bool assemble, int pagesPerDocument)
        : m_batch(batch), m_assemble(assemble), m_size(std::max(1, pagesPerDocument))
    {
    }

    // Takes the pages of one file. Without assembling, the file is a document by itself. With it,
    // pages wait in m_pending across calls: for a size of 3 and two files of 2 pages, the first
    // call joins nothing, the second joins the first file's pages with its own first page, and its
    // second page goes on waiting.
    void AddFilePages(const CPageItems& pages)
    {
        if (!m_assemble) {
            if (!pages.IsEmpty()) m_batch.JoinIntoDocument(pages);
            return;
        }
        for (int i = 0; i < pages.Size(); i++) {
            m_pending.Add(pages[i]);
            if (m_pending.Size() == m_size) {
                m_batch.JoinIntoDocument(m_pending);
                m_pending.DeleteAll();
            }
        }
    }

private:
    CBatch& m_batch;
    bool m_assemble;
    int m_size;
    // Pages still waiting for their document; those left after the last file stay alone.
    CPageItems m_pending;
};

} // namespace

void CBatch::AddImageFiles(const CArray<CUnicodeString>& paths, bool assemble, int pagesPerDocument,
    const IImagePreprocessingParams* params)
{
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    {
        CBatchProcess process(CMessage("MSG_SH_ADDING_IMAGE_PROCESS").UnicodeStr(), TBatchProcessKind::Files);
        AddImages(paths, assemble, pagesPerDocument, params, process);
    }
    if (IBatchHost* host = GetBatchHost()) host->ShowAddedPages();
}

void CBatch::AddImages(const CArray<CUnicodeString>& paths, bool assemble, int pagesPerDocument,
    const IImagePreprocessingParams* params, CBatchProcess& process)
{
    CPageItems added;
    try {
        AddFiles(paths, assemble, pagesPerDocument, added, params, process);
    } catch (const CUserException&) {
        throw;
    } catch (const CException& e) {
        Warning(e);
    }
    // Asked once, before the loop: the new pages get page objects only when the batch already had
    // some open; otherwise only rows are made.
    const bool pagesOpen = HasOpenedPages();
    for (int i = 0; i < added.Size(); i++) {
        CPtr<CPageItem> row(new CPageItem(added[i].Ptr()));
        row->AttachToBatch(*this);
        if (pagesOpen) OpenPageObject(m_batch->GetPage(added[i].Ptr()));
    }
}

// Gives exactly one count per path, in the same order, which AddFiles checks. Single-page kinds
// count 1 without being opened, so only the other files can lead to a password question.
void CBatch::CountDocumentPages(const CArray<CUnicodeString>& paths, CPDFPasswordCallback& passwords, CArray<int>& counts)
{
    CPtr<Image::IImageServices> services = CreateImageServices();
    counts.DeleteAll();
    for (int i = 0; i < paths.Size(); i++) {
        if (isSinglePageImageFile(*services, paths[i])) {
            counts.Add(1);
            continue;
        }
        int count = 0;
        passwords.SetDocumentName(FileSystem::GetNameExt(paths[i]));
        try {
            count = services->OpenDocument(paths[i], &passwords)->GetPageCount();
        } catch (const CUserException&) {
            // Cancel in the password dialog ends the whole run, before anything is added.
            throw;
        } catch (const CException&) {
            // The adding pass reports what is wrong with the file.
        }
        counts.Add(count);
    }
}

void CBatch::AddFile(const CUnicodeString& path, CPDFPasswordCallback& passwords, const IImagePreprocessingParams* params,
    CPageItems& added)
{
    CArray<CUnicodeString> one;
    one.Add(path);
    m_batch->AddFiles(one, added, &passwords, params);
}

void CBatch::AddFiles(const CArray<CUnicodeString>& paths, bool assemble, int pagesPerDocument, CPageItems& added,
    const IImagePreprocessingParams* params, CBatchProcess& process)
{
    CPDFPasswordCallback passwords;
    CArray<int> counts;
    CountDocumentPages(paths, passwords, counts);
    if (counts.Size() != paths.Size()) TOBJ_INTERNAL_ERROR();
    // The same callback object serves the adding pass, but from here on it may not ask: a file
    // that still cannot be opened ends as a warning, not as a dialog in the middle of the run.
    passwords.SetAskingAllowed(false);

    // Lives for this one call, so documents are assembled across the files of `paths` but not
    // across separate calls, such as those for two folders.
    CDocumentAssembler documents(*this, assemble, pagesPerDocument);
    for (int i = 0; i < paths.Size(); i++) {
        process.SetItemProgress(i, paths.Size(), true, FileSystem::GetNameExt(paths[i]));
        if (!process.Continue()) break;
        CPageItems fromFile;
        try {
            AddFile(paths[i], passwords, params, fromFile);
        } catch (const CUserException&) {
            throw;
        } catch (const CException& e) {
            // One file that fails is a line in the log; the others are still added.
            Warning(CMessage("MSG_SH_CANT_ADD_IMAGE_FILE").SubstParam(paths[i], e.GetText()));
            continue;
        }
        // Noted before grouping, so that the pages are in the caller's list, and get their rows,
        // even if joining them fails.
        for (int p = 0; p < fromFile.Size(); p++) added.Add(fromFile[p]);
        documents.AddFilePages(fromFile);
    }
    process.SetItemProgress(paths.Size(), paths.Size(), false, CUnicodeString());
}

void CBatch::JoinIntoDocument(const CPageItems& pages) { m_batch->JoinIntoDocument(pages, 0, 0); }

void CBatch::AddImagesOfFolder(const CUnicodeString& folder, CArray<CUnicodeString>& added,
    const IImagePreprocessingParams* params, bool recursive, CBatchProcess& process)
{
    CArray<CUnicodeString> extensions;
    GetSupportedImageExtensions(extensions);
    if (extensions.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CPtr<Image::IImageServices> services = CreateImageServices();
    const unsigned flags = FileSystem::LF_Files | (recursive ? FileSystem::LF_Recursive : 0u);
    const CArray<CUnicodeString> entries = FileSystem::GetFilesInDirEx(folder, u"*", flags);
    // Images whose extension no format lists come first, then those of the formats' extensions
    // (in any letter case: masks compare exactly, file names here often come in capitals).
    CArray<CUnicodeString> images;
    for (int i = 0; i < entries.Size(); i++)
        if (services->GetImageFileKind(entries[i]) == Image::IFK_SinglePageOther) images.Add(entries[i]);
    for (int i = 0; i < entries.Size(); i++) {
        CUnicodeString ext = FileSystem::GetExt(entries[i]);
        if (ext.IsEmpty()) continue;
        // GetExt gives the dot too: for SCAN.TIF, `.TIF` becomes `TIF` and then `tif`, the form
        // the supported extensions must have to match.
        ext = ext.Mid(1);
        ext.MakeLower();
        if (contains(extensions, ext) && !contains(images, entries[i])) images.Add(entries[i]);
    }
    CArray<CUnicodeString> toAdd;
    for (int i = 0; i < images.Size(); i++)
        if (!contains(added, images[i])) toAdd.Add(images[i]);
    const CImagePreprocessingChoices& choices = GetImagePreprocessingChoices();
    if (!toAdd.IsEmpty()) AddImages(toAdd, choices.AssembleDocuments, choices.PagesPerDocument, params, process);
    // Noted whether or not the engine could take them, so that a file that failed is not tried and
    // reported again by a later call with the same list.
    for (int i = 0; i < toAdd.Size(); i++) added.Add(toAdd[i]);
    added.Add(folder);
}

void CBatch::AddImagesFromFolder(const CUnicodeString& folder, const IImagePreprocessingParams* params)
{
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    {
        CBatchProcess process(CMessage("MSG_SH_ADDING_IMAGE_PROCESS").UnicodeStr(), TBatchProcessKind::Files);
        CArray<CUnicodeString> added;
        const CShellSettings& settings = GetShellSettings();
        CProject* project = GetCurrentProject();
        // Project files go first: their images are noted in `added`, so the folder pass below
        // leaves them out and they keep their layout name instead of coming in a second time.
        if (project && project->IsClassifier() && settings.ShouldCreatePXNames)
            addProjectFilesOfFolder(*project, folder, added, params, settings.ShouldAddImagesRecursive, process);
        AddImagesOfFolder(folder, added, params, settings.ShouldAddImagesRecursive, process);
    }
    if (IBatchHost* host = GetBatchHost()) host->ShowAddedPages();
}

void CBatch::addProjectFilesOfFolder(CProject& project, const CUnicodeString& folder, CArray<CUnicodeString>& added,
    const IImagePreprocessingParams* params, bool recursive, CBatchProcess& process)
{
    const unsigned flags = FileSystem::LF_Files | (recursive ? FileSystem::LF_Recursive : 0u);
    const CArray<CUnicodeString> files = FileSystem::GetFilesInDirEx(folder, u"*.zqm", flags);
    CPtr<ITemplateObject> firstMade;
    for (int i = 0; i < files.Size(); i++) {
        CPtr<ITemplate> layout;
        try {
            layout = project.LoadTemplate(files[i], true);
        } catch (const CUserException&) {
            throw;
        } catch (const CException& e) {
            Warning(e);
            continue;
        }
        const CPtr<ITemplateObject> layoutObject = CheckedCast<ITemplateObject>(CPtr<ITemplate>(layout));
        CUnicodeString className = layoutObject->GetName();
        // A layout still under the default name cannot be told from others like it, so the name
        // comes from its file.
        if (className == CMessage("MSG_KVT_DEFAULT_TEMPLATE_NAME").UnicodeStr()) className = FileSystem::GetName(files[i]);
        CPtr<IClassificationPraxelName> first = CreateSourcePraxelName(project, className, files[i]);
        if (!firstMade) firstMade = CheckedCast<ITemplateObject>(first);
        // A layout with one alternative gets just its own name. With two, A and B, a layout
        // Invoice makes Invoice, Invoice.A and Invoice.B; its images are assigned to Invoice, the
        // first.
        for (int a = 0; a < layout->GetAlternativeCount() && layout->GetAlternativeCount() > 1; a++)
            CreateSourcePraxelName(project, className + u"." + layout->GetAlternative(a)->GetName(), files[i]);
        const CUnicodeString images = project.GetEngineProject()->GetImageFolder(files[i]);
        if (images.IsEmpty() || !FileSystem::AccessDir(images)) continue;
        // Counts on new rows being appended: with 5 rows before and 3 new pages, rows 5, 6 and 7
        // are the ones assigned to the layout name.
        const int before = GetPageItemCount();
        AddImagesOfFolder(images, added, params, recursive, process);
        CPageItems since;
        for (int r = before; r < GetPageItemCount(); r++) since.Add(CPtr<IPageItem>(GetPageItem(r)->GetEnginePageItem()));
        m_batch->AssignToPraxelName(since, first);
    }
    project.GetObjectTree()->SelectObject(firstMade);
}
