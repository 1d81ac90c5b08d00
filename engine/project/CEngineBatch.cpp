#include "CEngineBatch.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <optional>

#include "CDraftSet.h"
#include "CEnginePage.h"
#include "CPageDraftLayout.h"
#include "CPageLayout.h"
#include "CEngineProject.h"
#include "CPageWorkers.h"
#include "PageImageOperations.h"
#include "ProjectErrors.h"
#include "FormLayout/AnalysisThreads.h"
#include "FormLayout/IPageAnalysisParams.h"
#include "FormLayout/PageAnalysis.h"
#include "Image/IImageServices.h"
#include "Image/IImageTransformationServices.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/ILayoutMatcher.h"
#include "MorvathStudio/ITemplate.h"
#include "Image/IImage.h"
#include "MorvathStudio/IImagePreprocessingParams.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ICollections.h"
#include "VozeVuzeduva/IDocumentAnalyzerCallback.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// Reading a large page asks the request's callback how it goes and may stop it; pages are read
// on the calling thread, which owns the callback.
class CReadProgress : public Image::IImageProgress {
public:
    explicit CReadProgress(IProgressCallback* callback) : m_callback(callback) {}
    bool Continue(int percent) override { return !m_callback || (m_callback->SetPercent(percent), m_callback->Continue()); }

private:
    IProgressCallback* m_callback;
};

// Whether `error` is the silent user exception of a stopped request; other errors are raised.
bool stoppedBy(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TObj::CUserException&) {
        return true;
    }
}

// Whether `error` is the silent user exception of a stopped request.
bool isStop(const std::exception_ptr& error)
{
    try {
        return stoppedBy(error);
    } catch (...) {
        return false;
    }
}

// The progress the work of a page asks (its analysis, and its image's scan and write): on a
// worker it only learns whether the request is stopping, since the callback belongs to the
// calling thread; with one thread the work runs there and the callback is asked as well.
class CWorkerProgress : public FormLayout::IPageAnalysisProgress, public Image::IImageProgress {
public:
    explicit CWorkerProgress(CPageWorkers& workers) : m_workers(workers) {}
    bool Continue(int) override { return m_workers.Continue(); }

private:
    CPageWorkers& m_workers;
};

} // namespace

CEngineBatch::CEngineBatch(CEngineProject* project) : m_project(project)
{
    TOBJ_PRESUME(project != nullptr);
}

CEngineBatch::~CEngineBatch() = default;

IProgressCallback* CEngineBatch::ProgressCallback() const
{
    if (m_progress || !m_project)
        return m_progress;
    return m_project->ProgressCallback();
}

CProjectContent& CEngineBatch::content() const
{
    TOBJ_PRESUME(m_project != nullptr);
    return m_project->Content();
}

int CEngineBatch::GetCount() const
{
    return m_project ? content().Pages.GetCount() : 0;
}

IPageItem* CEngineBatch::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return static_cast<CEnginePageItem*>(content().Pages.GetAt(index));
}

TObj::CUnicodeString CEngineBatch::GetPath() const
{
    return m_project ? m_project->GetPageImageFolder() : TObj::CUnicodeString();
}

void CEngineBatch::AttachLoadedItems()
{
    for (int i = 0; i < GetCount(); i++)
        static_cast<CEnginePageItem*>(content().Pages.GetAt(i))->SetBatch(this);
}

void CEngineBatch::Detach()
{
    if (!m_project)
        return;
    for (int i = 0; i < GetCount(); i++)
        static_cast<CEnginePageItem*>(content().Pages.GetAt(i))->SetBatch(nullptr);
    m_openedPages.clear();
    m_openPage.Release();
    m_imagePage.Release();
    m_project = nullptr;
}

CEnginePageItem* CEngineBatch::itemByNumber(int pageNumber) const
{
    CPageRecord* page = m_project ? content().Pages.FindByNumber(pageNumber) : nullptr;
    if (!page)
        TObj::GenerateCheck(ERR_PRJ_BAD_PAGE_NUMBER, TObj::CUnicodeString(std::to_string(pageNumber)));
    return static_cast<CEnginePageItem*>(page);
}

IPageItem* CEngineBatch::GetPageItem(int pageNumber) const
{
    CPageRecord* page = m_project ? content().Pages.FindByNumber(pageNumber) : nullptr;
    return page ? static_cast<CEnginePageItem*>(page) : nullptr;
}

CBatchPages::TPageList CEngineBatch::records(const CPageItems& pages) const
{
    CBatchPages::TPageList list;
    for (const auto& item : pages) {
        auto* engineItem = dynamic_cast<CEnginePageItem*>(item.Ptr());
        TOBJ_PRESUME(engineItem != nullptr);
        if (engineItem->Batch() == this)
            list.Add(TObj::CPtr<CPageRecord>(engineItem));
    }
    return content().Pages.SortedInBatch(list);
}

CPageItems CEngineBatch::items(const CBatchPages::TPageList& pages) const
{
    CPageItems list;
    for (const auto& page : pages)
        list.Add(TObj::CPtr<IPageItem>(static_cast<CEnginePageItem*>(page.Ptr())));
    return list;
}

bool CEngineBatch::proceed() const
{
    IProgressCallback* callback = ProgressCallback();
    return !callback || callback->Continue();
}

bool CEngineBatch::step(int done, int total) const
{
    if (IProgressCallback* callback = ProgressCallback())
        callback->SetProgress(done, total);
    return proceed();
}

void CEngineBatch::changed(CPageRecord* page) const
{
    if (IProgressCallback* callback = ProgressCallback())
        callback->OnPageChanged(static_cast<CEnginePageItem*>(page));
}

Image::IImageServices* CEngineBatch::ImageServices() const
{
    if (!m_imageServices)
        m_imageServices = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
    return m_imageServices;
}

TObj::CUnicodeString CEngineBatch::GetImagePath(const CPageRecord* page) const
{
    return TObj::FileSystem::MergePath(m_project->GetPageImageFolder(), page->ImageFile);
}

TObj::CPtr<Image::IImage> CEngineBatch::readImageFile(Image::IImageServices& services, const TObj::CUnicodeString& path,
    int pageNumber)
{
    if (path.IsEmpty() || !TObj::FileSystem::AccessFile(path))
        TObj::GenerateCheck(ERR_PRJ_MISSING_IMAGE, TObj::CUnicodeString(std::to_string(pageNumber)), path);
    TObj::CPtr<Image::IImageDocument> document = services.OpenDocument(path, nullptr);
    return document->GetPage(0);
}

TObj::CPtr<Image::IImage> CEngineBatch::ReadPageImage(const CPageRecord* page) const
{
    return readImageFile(*ImageServices(), page->ImageFile.IsEmpty() ? TObj::CUnicodeString() : GetImagePath(page), page->Number);
}

IPage* CEngineBatch::GetPage(IPageItem* item)
{
    CEnginePage* page = PageOf(dynamic_cast<CEnginePageItem*>(item));
    if (page)
        m_openPage = page;
    return page;
}

CEnginePage* CEngineBatch::PageOf(CEnginePageItem* item)
{
    if (!item || item->Batch() != this)
        return nullptr;
    TObj::CPtr<CEnginePage>& page = m_openedPages[item];
    if (!page)
        page = new CEnginePage(item);
    return page;
}

Image::IImageHolder* CEngineBatch::ImageHolderOf(CEnginePageItem* item)
{
    const auto opened = m_openedPages.find(item);
    if (opened != m_openedPages.end())
        return opened->second->GetImageHolder();
    if (!m_imagePage || m_imagePage->GetPageItem() != item)
        m_imagePage = new CEnginePage(item);
    return m_imagePage->GetImageHolder();
}

void CEngineBatch::CloseOpenPage()
{
    if (!m_openPage)
        return;
    // Its unsaved reference edits go into its page data, which the project's save writes. The
    // page object stays with the batch: whoever shows it goes on editing it, and the page
    // opened again is the same object, so no edit lands on a page the batch has let go of.
    m_openPage->Save();
    m_openPage.Release();
}

void CEngineBatch::forgetPage(const CPageRecord* page)
{
    if (m_imagePage && m_imagePage->GetPageItem() == static_cast<const CEnginePageItem*>(page))
        m_imagePage.Release();
    const auto found = m_openedPages.find(page);
    if (found == m_openedPages.end())
        return;
    if (m_openPage == found->second)
        m_openPage.Release();
    m_openedPages.erase(found);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Adding files

void CEngineBatch::AddFiles(const TObj::CArray<TObj::CUnicodeString>& paths, CPageItems& added,
    Image::IImagePasswordCallback* passwords, const IImagePreprocessingParams* params)
{
    // The pages of all the files go through the workers as one stream. Files are opened and
    // their pages read (decoded, or drawn from a PDF) here, one after another: a document is no
    // object to share between threads, and a password is asked here. Straightening, cleaning,
    // the depth, the compression and the file, the most of the work, go on the workers; each
    // page's image is written under a name of its own and takes the page's name once the page
    // joins the batch, in page order.
    if (!content().Pages.HasRoomForPage())
        TObj::GenerateCheck(ERR_PRJ_NO_PAGE_IDS);
    const bool straighten = params && (params->GetDeskew() || params->GetCorrectOrientation());
    const bool clean = params && (params->GetSkipBlankPages() || params->GetRemoveNoise());
    struct CSlot {
        int File = -1;
        int Page = 0;
        TObj::CPtr<Image::IImage> Image;
        TObj::CPtr<Image::IImageServices> Images;
        TObj::CUnicodeString Written;   // name in the folder, while the page has none
        int Extension = 0;              // format code of the file written
        bool Blank = false;             // left out: a blank page
        std::exception_ptr Error;       // the file could not be opened or the page read
    };
    CPageWorkers workers(m_workerThreads);
    // A slot for each page taken and not finished; page i uses slot i modulo their number.
    std::vector<CSlot> slots(static_cast<size_t>(workers.PagesInFlight()));
    auto slotOf = [&slots](int index) -> CSlot& { return slots[static_cast<size_t>(index) % slots.size()]; };
    TObj::CUnicodeString folder;
    int file = -1, nextPage = 0, pageCount = 0, nextName = 1;
    TObj::CPtr<Image::IImageDocument> document;
    CReadProgress reading(ProgressCallback());
    bool failed = false;

    auto prepare = [&](int index) {
        CSlot& slot = slotOf(index);
        slot = CSlot();
        if (failed) {
            workers.EndAt(index);
            return false;
        }
        try {
            // Asked before each further page of a file, as it is read page after page. The pages
            // read before a cancel still join.
            if (document && nextPage > 0 && nextPage < pageCount && !proceed()) {
                workers.EndAt(index);
                return false;
            }
            while (!document || nextPage >= pageCount) {
                document.Release();
                if (++file >= paths.Size() || !step(file, paths.Size())) {
                    workers.EndAt(index);
                    return false;
                }
                if (auto* named = dynamic_cast<IPDFPasswordCallback*>(passwords))
                    named->SetDocumentName(TObj::FileSystem::GetNameExt(paths[file]));
                document = ImageServices()->OpenDocument(paths[file], passwords);
                document->SetReadProgress(&reading);
                pageCount = document->GetPageCount();
                nextPage = 0;
            }
            slot.File = file;
            slot.Page = nextPage++;
            slot.Image = document->GetPage(slot.Page);
            if (folder.IsEmpty())
                folder = imageFolderForWriting();
        } catch (...) {
            // Raised when the page's turn comes to join, after the pages before it.
            slot.File = file;
            slot.Error = std::current_exception();
            failed = true;
            return false;
        }
        slot.Images = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        // Names of pages not yet in the batch: id 0, which no page has, so that a file left by a
        // crash goes with the other stray images at the next save.
        do
            slot.Written = TObj::CUnicodeString(u"page0-") + TObj::CUnicodeString(std::to_string(nextName++));
        while (TObj::FileSystem::AccessFile(TObj::FileSystem::MergePath(folder, slot.Written + u".png")) ||
            TObj::FileSystem::AccessFile(TObj::FileSystem::MergePath(folder, slot.Written + u".tif")));
        return true;
    };
    auto work = [&](int index) {
        CSlot& slot = slotOf(index);
        Image::IImageServices& services = *slot.Images;
        TObj::CPtr<Image::IImage> image = slot.Image;
        slot.Image.Release();
        CWorkerProgress steps(workers);
        if (straighten)
            image = straightened(services, image, params->GetCorrectOrientation(), params->GetCorrectOrientation(),
                params->GetDeskew(), &steps);
        auto check = [&workers] {
            if (!workers.Continue())
                TObj::ThrowUserException();
        };
        if (clean) {
            check();
            TObj::CPtr<Image::CBitmap> bitmap = image->GetBitmap();
            if (params->GetRemoveNoise() && RemoveIsolatedPixels(*bitmap, check) > 0) {
                const Image::IImageInfo* info = image->GetInfo();
                image = services.CreateImage(*bitmap, info->GetXResolution(), info->GetYResolution());
            }
            if (params->GetSkipBlankPages() && IsBlankPage(*bitmap, 2000, check)) {
                slot.Blank = true;
                return;
            }
        }
        // The scan for the depth and the write go band by band: a large page stops within a
        // band of a cancel.
        slot.Written = writePageImage(services, image, folder, slot.Written, &steps, slot.Extension);
        slot.Image = image;
    };
    // A file that fails half-way contributes no pages: those taken from it already go again.
    int joiningFile = -1, firstOfFile = added.Size();
    bool stopped = false;
    auto finish = [&](int index, std::exception_ptr error) {
        CSlot& slot = slotOf(index);
        // A page stopped while it was read or on its worker does not join, nor any page after
        // it; the pages before it stay, as when the cancel comes between pages.
        if (stopped || (error && isStop(error)) || (slot.Error && isStop(slot.Error))) {
            stopped = true;
            workers.Stop();
            return;
        }
        if (slot.File != joiningFile) {
            joiningFile = slot.File;
            firstOfFile = added.Size();
        }
        if (!error)
            error = slot.Error;
        // Ids ran out half-way: the file is refused whole, as any file that fails.
        if (!error && !slot.Blank && !content().Pages.HasRoomForPage())
            error = std::make_exception_ptr(TObj::CCheckException(ERR_PRJ_NO_PAGE_IDS));
        if (error) {
            CBatchPages::TPageList taken;
            for (int i = firstOfFile; i < added.Size(); i++) {
                auto* item = static_cast<CEnginePageItem*>(added[i].Ptr());
                item->SetBatch(nullptr);
                taken.Add(TObj::CPtr<CPageRecord>(item));
                // Their images were written for this add alone: on a full disk they are the
                // room the user needs back.
                try {
                    if (!item->ImageFile.IsEmpty())
                        TObj::FileSystem::DeleteFile(TObj::FileSystem::MergePath(folder, item->ImageFile));
                } catch (const TObj::CException&) {
                }
            }
            content().Pages.Delete(taken);
            added.DeleteAt(firstOfFile, added.Size() - firstOfFile);
            std::rethrow_exception(error);
        }
        if (slot.Blank)
            return;
        TObj::CPtr<CEnginePageItem> item(new CEnginePageItem);
        item->Id = content().Pages.NextPageId;
        item->SourcePath = paths[slot.File];
        item->SourcePage = slot.Page + 1;
        const TObj::CUnicodeString name = freeImageName(folder, item, slot.Extension);
        TObj::FileSystem::Rename(TObj::FileSystem::MergePath(folder, slot.Written), TObj::FileSystem::MergePath(folder, name));
        adoptImage(item, name, *slot.Image);
        content().Pages.Append(item);
        item->SetBatch(this);
        added.Add(TObj::CPtr<IPageItem>(item.Ptr()));
        slot = CSlot();
    };
    // Files written for pages that did not join the batch (a failure on the way) go again.
    auto removeUnclaimed = [&] {
        for (const CSlot& slot : slots)
            if (slot.Image && slot.Extension)
                try {
                    TObj::FileSystem::DeleteFile(TObj::FileSystem::MergePath(folder, slot.Written));
                } catch (const TObj::CException&) {
                    // Left for the next save, which removes stray page images.
                }
    };
    try {
        workers.Run(INT_MAX, prepare, work, finish, [this] { return proceed(); });
    } catch (const TObj::CUserException&) {
        // A cancel while a large page is read keeps the files added before it, as between files.
        removeUnclaimed();
        return;
    } catch (...) {
        removeUnclaimed();
        throw;
    }
    removeUnclaimed();
    if (IProgressCallback* callback = ProgressCallback())
        callback->SetProgress(paths.Size(), paths.Size());
}

int CEngineBatch::pageImageFormat(Image::TColorType least)
{
    // Lossless either way; black-and-white pages take a fraction of the room as G4 TIFF.
    return least == Image::CT_BlackWhite ? Image::IFF_Tiff : Image::IFF_Png;
}

TObj::CUnicodeString CEngineBatch::imageFolderForWriting() const
{
    const TObj::CUnicodeString folder = m_project->GetPageImageFolder();
    // The instance that has the project open for writing gives out the same page ids.
    m_project->RequireWritable();
    // A copy saved without its images only reads the folder of the project it came from.
    if (!m_project->OwnsImageFolder())
        TObj::GenerateCheck(ERR_PRJ_BORROWED_IMAGES, folder);
    if (!TObj::FileSystem::AccessDir(folder))
        TObj::FileSystem::CreateDirs(folder);
    return folder;
}

TObj::CUnicodeString CEngineBatch::freeImageName(const TObj::CUnicodeString& folder, const CPageRecord* page, int format) const
{
    const TObj::CUnicodeString extension = ImageServices()->GetImageFormats()->FindByCode(format)->GetExtensionText();
    // A new name every time: the file the last save refers to stays until the next save.
    const TObj::CUnicodeString base = TObj::CUnicodeString(u"page") + TObj::CUnicodeString(std::to_string(page->Id));
    TObj::CUnicodeString name = base + u"." + extension;
    for (int generation = 1; TObj::FileSystem::AccessFile(TObj::FileSystem::MergePath(folder, name)); generation++)
        name = base + u"-" + TObj::CUnicodeString(std::to_string(generation)) + u"." + extension;
    return name;
}

TObj::CUnicodeString CEngineBatch::writePageImage(const Image::IImageServices& services, Image::IImage* image,
    const TObj::CUnicodeString& folder, const TObj::CUnicodeString& base, Image::IImageProgress* progress, int& format)
{
    // The image is written as it is, reduced on the way: no second copy of a large page.
    format = pageImageFormat(image->GetLeastColorType(progress));
    Image::IImageFormat* writing = services.GetImageFormats()->FindByCode(format);
    TOBJ_PRESUME(writing != nullptr);
    const TObj::CUnicodeString name = base + u"." + writing->GetExtensionText();
    writing->CreateWriter(TObj::FileSystem::MergePath(folder, name))->WriteLeastDepthImage(image, progress);
    return name;
}

void CEngineBatch::adoptImage(CEnginePageItem* page, const TObj::CUnicodeString& name, const Image::IImage& image)
{
    const Image::IImageInfo* info = image.GetInfo();
    if (m_imagePage && m_imagePage->GetPageItem() == page)
        m_imagePage.Release();
    if (!page->ImageFile.IsEmpty())
        page->ReplacedImageFiles.Add(page->ImageFile);
    page->ImageFile = name;
    page->Width = info->GetWidth();
    page->Height = info->GetHeight();
    page->XResolution = info->GetXResolution();
    page->YResolution = info->GetYResolution();
    page->Dirty = true;
}

void CEngineBatch::storeImage(CEnginePageItem* page, Image::IImage* image)
{
    const TObj::CUnicodeString folder = imageFolderForWriting();
    const TObj::CUnicodeString free = freeImageName(folder, page, pageImageFormat(image->GetLeastColorType(nullptr)));
    int format = 0;
    const TObj::CUnicodeString name = writePageImage(*ImageServices(), image, folder,
        TObj::FileSystem::GetName(free), nullptr, format);
    adoptImage(page, name, *image);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Pages, documents and marks

void CEngineBatch::JoinIntoDocument(const CPageItems& pages, int first, int count)
{
    CPageItems part;
    const int end = count > 0 ? std::min(pages.Size(), first + count) : pages.Size();
    for (int i = std::max(first, 0); i < end; i++)
        part.Add(pages[i]);
    content().Pages.JoinIntoSourceDocument(records(part));
}

void CEngineBatch::AssignToPraxelName(const CPageItems& pages, IClassificationPraxelName* name)
{
    SetReferenceObject(pages, TObj::CheckedCast<ITemplateObject>(name));
}

void CEngineBatch::DeletePages(const CPageItems& pages)
{
    const CBatchPages::TPageList doomed = records(pages);
    // The hypotheses read last lie on the pages' old numbers.
    forgetMatchingResult();
    content().Pages.Delete(doomed, [this](CPageRecord* page) {
        auto* item = static_cast<CEnginePageItem*>(page);
        forgetPage(page);
        item->SetBatch(nullptr);
        if (IProgressCallback* callback = ProgressCallback())
            callback->OnPageDeleted(item);
    });
}

void CEngineBatch::MovePages(const CPageItems& pages, int position)
{
    forgetMatchingResult();
    content().Pages.Move(records(pages), position);
}

void CEngineBatch::CLayoutWatch::Watch(IGenericNotifySource* source)
{
    m_changed = false;
    if (source == m_source)
        return;
    if (m_source)
        m_source->Unadvise(this);
    m_source = source;
    if (m_source)
        m_source->Advise(this, 0);
}

void CEngineBatch::forgetMatchingResult() const
{
    m_matchingResult.Release();
    m_matchingResultRead = false;
    m_matchingResultPage = nullptr;
    m_matchingResultData.clear();
}

void CEngineBatch::SetComment(const CPageItems& pages, const TObj::CUnicodeString& comment)
{
    for (const auto& page : records(pages)) {
        if (!(page->Comment == comment)) {
            page->Comment = comment;
            page->Dirty = true;
            changed(page);
        }
    }
}

void CEngineBatch::ReportPageError(int pageNumber, const TObj::CUnicodeString& text)
{
    CEnginePageItem* page = itemByNumber(pageNumber);
    page->ErrorText = text;
    page->Dirty = true;
}

void CEngineBatch::SetReferenceObject(const CPageItems& pages, ITemplateObject* object)
{
    const TObj::CUnicodeString key = object ? CEngineProject::ReferenceKey(object) : TObj::CUnicodeString();
    for (const auto& page : records(pages)) {
        if (!(page->ReferenceObject == key)) {
            page->ReferenceObject = key;
            page->Dirty = true;
            changed(page);
        }
    }
}

void CEngineBatch::AssembleDocuments(const CPageItems& pages, bool notFixedCount, int count)
{
    if (!notFixedCount && count < 1)
        TOBJ_INTERNAL_ERROR();
    content().Pages.AssembleDocuments(records(pages), notFixedCount, count);
}

void CEngineBatch::SetUsedForTraining(const CPageItems& pages, bool used)
{
    for (const auto& page : records(pages))
        page->SetFlag(PF_Training, used);
}

void CEngineBatch::SetHeaderMarks(const CPageItems& pages, bool set)
{
    content().Pages.SetHeaderMarks(records(pages), set);
}

void CEngineBatch::SetFooterMarks(const CPageItems& pages, bool set)
{
    content().Pages.SetFooterMarks(records(pages), set);
}

void CEngineBatch::RemoveDocumentAssembling(const CPageItems& pages)
{
    content().Pages.RemoveDocumentAssembling(records(pages));
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Page data

const std::vector<uint8_t>& CEngineBatch::GetPageData(CEnginePageItem* item, unsigned kind)
{
    static const std::vector<uint8_t> none;
    if (!(item->DataKinds & kind))
        return none;
    auto found = item->Data.find(kind);
    if (found == item->Data.end())
        found = item->Data.emplace(kind, CPageRecord::CDataSlot{m_project->File().ReadPageData(item->Id, kind), false}).first;
    return found->second.Content;
}

void CEngineBatch::SetPageData(CEnginePageItem* item, unsigned kind, std::vector<uint8_t> content)
{
    item->Data[kind] = CPageRecord::CDataSlot{std::move(content), true};
    if (!(item->DataKinds & kind)) {
        item->DataKinds |= kind;
        item->Dirty = true;
    }
    pageDataChanged(item);
}

void CEngineBatch::pageDataChanged(const CPageRecord* page)
{
    static_cast<CEnginePageItem*>(const_cast<CPageRecord*>(page))->ForgetAreaCounts();
    const auto opened = m_openedPages.find(page);
    if (opened == m_openedPages.end())
        return;
    opened->second->ForgetImageObjects();
    if (!opened->second->HasReferenceLayoutChanges())
        opened->second->ForgetLayouts();
}

void CEngineBatch::RemovePageData(CPageRecord* page, unsigned kinds)
{
    const unsigned present = page->DataKinds & kinds;
    if (!present)
        return;
    static_cast<CEnginePageItem*>(page)->ForgetAreaCounts();
    page->DataKinds &= ~present;
    page->RemovedKinds |= present;
    for (unsigned kind = 1; kind <= PageDataKindLast; kind <<= 1)
        if (present & kind)
            page->Data.erase(kind);
    page->Dirty = true;
}

void CEngineBatch::DeletePageData(const CPageItems& pages, int kinds)
{
    const unsigned mask = static_cast<unsigned>(kinds) & PageDataKindsAll;
    const CBatchPages::TPageList list = records(pages);
    for (int i = 0; i < list.Size(); i++) {
        if (!step(i, list.Size()))
            break;
        if (dropPageData(list[i], mask))
            changed(list[i]);
    }
}

bool CEngineBatch::dropPageData(CPageRecord* page, unsigned kinds)
{
    if (!(page->DataKinds & kinds))
        return false;
    RemovePageData(page, kinds);
    if (kinds & PDK_MatchingResult) {
        // Without its matched layout a page is in no matched document.
        page->SetFlag(PF_MatchedAll, false);
        m_project->Content().Pages.InvalidateMatchedDocuments();
    }
    // Deleted data takes unsaved edits of it along, and an opened page no longer shows it.
    const auto opened = m_openedPages.find(page);
    if (opened != m_openedPages.end()) {
        opened->second->ForgetLayouts();
        if (kinds & PDK_ImageObjects)
            opened->second->ForgetImageObjects();
    }
    return true;
}

void CEngineBatch::SaveMatchedLayoutToReferenceLayout(const CPageItems& pages)
{
    // The reference layout is kept in the same form as the matched layout it comes from.
    const std::pair<unsigned, unsigned> copies[] = {{PDK_MatchingResult, PDK_ReferenceLayout},
        {PDK_MatchingResultData, PDK_ReferenceLayoutData}};
    const CBatchPages::TPageList list = records(pages);
    for (int i = 0; i < list.Size(); i++) {
        if (!step(i, list.Size()))
            break;
        auto* item = static_cast<CEnginePageItem*>(list[i].Ptr());
        if (!(item->DataKinds & PDK_MatchingResult))
            continue;
        for (const auto& [from, to] : copies) {
            if (item->DataKinds & from)
                SetPageData(item, to, GetPageData(item, from));
            else
                dropPageData(item, to);
        }
        changed(item);
    }
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Images

void CEngineBatch::ProcessImageOperation(const CPageItems& pages, int operation)
{
    TOBJ_PRESUME(operation >= 0 && operation < IO_Count);
    const CBatchPages::TPageList list = records(pages);
    for (int i = 0; i < list.Size(); i++) {
        if (!step(i, list.Size()))
            break;
        auto* item = static_cast<CEnginePageItem*>(list[i].Ptr());
        TObj::CPtr<Image::IImage> image = ReadPageImage(item);
        const Image::IImageInfo* info = image->GetInfo();
        TObj::CPtr<Image::IImage> result;
        if (operation == IO_ConvertToBlackWhite || operation == IO_ConvertToGray) {
            auto transform = TObj::CreateObject<Image::IImageTransformationServices>(ON_ImageTransformationServices);
            result = operation == IO_ConvertToGray ? transform->ConvertToGray(image) : transform->Binarize(image, 128);
        } else {
            TObj::CPtr<Image::CBitmap> bitmap = TransformBitmap(*image->GetBitmap(), operation);
            const bool swap = SwapsSides(operation);
            result = ImageServices()->CreateImage(*bitmap, swap ? info->GetYResolution() : info->GetXResolution(),
                swap ? info->GetXResolution() : info->GetYResolution());
        }
        storeImage(item, result);
        // Everything placed on the page described the old image.
        dropPageData(item, PageDataKindsAll);
        const auto opened = m_openedPages.find(item);
        if (opened != m_openedPages.end())
            opened->second->ReleasePageData();
        changed(item);
    }
}

TObj::CRect CEngineBatch::GetPageImageRect(int pageNumber) const
{
    const CEnginePageItem* page = itemByNumber(pageNumber);
    return TObj::CRect(0, 0, std::max(page->Width, 0), std::max(page->Height, 0));
}

int CEngineBatch::GetPageResolution(int pageNumber) const
{
    return itemByNumber(pageNumber)->XResolution;
}

void CEngineBatch::UpdatePageImageInfo(int pageNumber)
{
    CEnginePageItem* page = itemByNumber(pageNumber);
    TObj::CPtr<Image::IImage> image = ReadPageImage(page);
    const Image::IImageInfo* info = image->GetInfo();
    if (page->Width != info->GetWidth() || page->Height != info->GetHeight() ||
        page->XResolution != info->GetXResolution() || page->YResolution != info->GetYResolution()) {
        page->Width = info->GetWidth();
        page->Height = info->GetHeight();
        page->XResolution = info->GetXResolution();
        page->YResolution = info->GetYResolution();
        page->Dirty = true;
    }
    const auto opened = m_openedPages.find(page);
    if (opened != m_openedPages.end())
        opened->second->ReleasePageData();
}

// Idle work: recording the image size of pages whose size is not known yet (pages of files
// written before the size was kept), so that later queries never open an image.
bool CEngineBatch::HasIdleWork() const
{
    for (int i = 0; i < GetCount(); i++) {
        const CPageRecord* page = content().Pages.GetAt(i);
        if (page->Width <= 0 && page->ErrorText.IsEmpty())
            return true;
    }
    return false;
}

void CEngineBatch::DoIdleWork()
{
    for (int i = 0; i < GetCount(); i++) {
        CPageRecord* page = content().Pages.GetAt(i);
        if (page->Width > 0 || !page->ErrorText.IsEmpty())
            continue;
        try {
            UpdatePageImageInfo(page->Number);
        } catch (const TObj::CCheckException& e) {
            page->ErrorText = e.GetText();
            page->Dirty = true;
        }
        return;
    }
}

std::pair<int, int> CEngineBatch::CountAreaChanges(CEnginePageItem* item)
{
    CEngineProject* project = m_project;
    const auto resolve = [project](const TObj::CUnicodeString& path) { return project->FindLayoutObject(path); };
    CPageLayout matched(false);
    CPageLayout reference(false);
    matched.Load(GetPageData(item, PDK_MatchingResult), resolve);
    reference.Load(GetPageData(item, PDK_ReferenceLayout), resolve);
    // Boxes pair up by object and instance numbers; boxes marked not present stand for nothing.
    const auto missingIn = [](const CPageLayout& from, const CPageLayout& in) {
        int missing = 0;
        for (const IBoxes* boxes : {from.GetBlockBoxes(), from.GetElementBoxes()}) {
            for (int i = 0; i < boxes->GetSize(); i++) {
                const auto* box = static_cast<const CLayoutBox*>(boxes->GetAt(i));
                if (box->IsNotPresent())
                    continue;
                bool found = false;
                for (const IBoxes* others : {in.GetBlockBoxes(), in.GetElementBoxes()})
                    for (int j = 0; j < others->GetSize() && !found; j++) {
                        const auto* other = static_cast<const CLayoutBox*>(others->GetAt(j));
                        found = !other->IsNotPresent() && other->GetTemplateObject() == box->GetTemplateObject() &&
                            other->InstanceNumbers() == box->InstanceNumbers();
                    }
                missing += !found;
            }
        }
        return missing;
    };
    return {missingIn(matched, reference), missingIn(reference, matched)};
}

bool CEngineBatch::HasPendingSave() const
{
    for (const auto& [page, opened] : m_openedPages)
        if (opened->HasReferenceLayoutChanges())
            return true;
    return false;
}

bool CEngineBatch::IsModified() const
{
    if (!m_project)
        return false;
    const CBatchPages& pages = content().Pages;
    if (pages.OrderChanged || !pages.Deleted.IsEmpty())
        return true;
    for (int i = 0; i < pages.GetCount(); i++)
        if (hasChanges(pages.GetAt(i)))
            return true;
    return false;
}

bool CEngineBatch::hasChanges(const CPageRecord* page)
{
    if (page->Dirty || page->RemovedKinds)
        return true;
    for (const auto& [kind, slot] : page->Data)
        if (slot.Dirty)
            return true;
    return false;
}

void CEngineBatch::forgetChangesTheFileHolds(CPageRecord* page)
{
    if (!hasChanges(page) || !m_project->File().HoldsPage(*page))
        return;
    page->Dirty = false;
    page->RemovedKinds = 0;
    for (auto& [kind, slot] : page->Data)
        slot.Dirty = false;
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Requests served by the analysis, matching, classification and training modules

namespace {

// A request's progress as the analysis of one page on the calling thread asks for it: the
// page's own listener hears it when the page has one, else the request's callback.
class CPageProgress : public FormLayout::IPageAnalysisProgress {
public:
    CPageProgress(IProgressCallback* callback, VozeVuzeduva::IDocumentAnalyzerCallback* page)
        : m_callback(callback), m_page(page)
    {
    }
    bool Continue(int percent) override
    {
        if (m_page)
            return m_page->SetPercent(percent);
        return !m_callback || (m_callback->SetPercent(percent), m_callback->Continue());
    }

private:
    IProgressCallback* m_callback;
    VozeVuzeduva::IDocumentAnalyzerCallback* m_page;
};

} // namespace

FormLayout::CPageAnalysisRequest requestFor(const IPreRecognitionParams* params, const VozeVuzeduva::IRestrictionRect* area,
    bool extract2DBarcodes, const CPageRecord* page)
{
    FormLayout::CPageAnalysisRequest request;
    if (params) {
        if (TObj::CPtr<IStringList> languages(params->GetTextLanguage()); languages)
            for (int i = 0; i < languages->GetCount(); i++)
                request.Languages.push_back(languages->GetString(i));
        request.TextTypes = params->GetTextType();
        request.RecognitionMode = params->GetRecognitionMode();
    }
    if (area && page->XResolution > 0 && page->YResolution > 0) {
        const TObj::CRect pageDots(0, 0, FormLayout::PixelsToDots(page->Width, page->XResolution),
            FormLayout::PixelsToDots(page->Height, page->YResolution));
        request.Area = area->GetRect(pageDots, FormLayout::AnalysisDotsPerInch);
        // The whole page is the empty area; an area that holds nothing recognises nothing.
        if (request.Area == pageDots)
            request.Area = TObj::CRect();
        else if (request.Area.IsRectEmpty())
            request.Recognize = false;
    }
    request.Extract2DBarcodes = extract2DBarcodes;
    return request;
}

FormLayout::CPageAnalysis CEngineBatch::AnalysePage(CEnginePageItem* item, const FormLayout::CPageAnalysisRequest& request,
    bool* analysed)
{
    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    if (analysed)
        *analysed = false;
    if (item->HasPageData(PDK_ImageObjects)) {
        FormLayout::CPageAnalysis stored = analyzer->Load(GetPageData(item, PDK_ImageObjects));
        if (stored.Request == request)
            return stored;
    }
    const auto opened = m_openedPages.find(item);
    VozeVuzeduva::IDocumentAnalyzerCallback* listener = opened == m_openedPages.end() ? nullptr : opened->second->AnalysisCallback();
    if (listener && listener->IsAborted())
        TObj::ThrowUserException();
    TObj::CPtr<Image::IImage> image = ReadPageImage(item);
    const Image::IImageInfo* info = image->GetInfo();
    CPageProgress progress(ProgressCallback(), listener);
    FormLayout::CPageAnalysis analysis =
        analyzer->Analyze(*image->GetBitmap(), info->GetXResolution(), info->GetYResolution(), request, &progress);
    SetPageData(item, PDK_ImageObjects, analyzer->Save(analysis));
    if (analysed)
        *analysed = true;
    return analysis;
}

void CEngineBatch::analysePages(const CBatchPages::TPageList& list, CPageWorkers& workers, const TAnalysisRequestOf& requestOf,
    const TAnalysedPageDone& done)
{
    // What one page's analysis needs and gives; a worker touches only its own page's slot.
    struct CSlot {
        FormLayout::CPageAnalysisRequest Request;
        TObj::CPtr<FormLayout::IPageAnalyzer> Analyzer;
        TObj::CPtr<Image::IImageServices> Images;
        TObj::CUnicodeString Path;
        int Number = 0;
        CAnalysedPage Page;
    };
    std::vector<CSlot> slots(static_cast<size_t>(list.Size()));
    auto prepare = [&](int i) {
        auto* item = static_cast<CEnginePageItem*>(list[i].Ptr());
        CSlot& slot = slots[i];
        slot.Request = requestOf(item);
        slot.Analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
        if (item->HasPageData(PDK_ImageObjects)) {
            FormLayout::CPageAnalysis stored = slot.Analyzer->Load(GetPageData(item, PDK_ImageObjects));
            if (stored.Request == slot.Request) {
                slot.Page.Analysis = std::move(stored);
                return false;
            }
        }
        // Image services of its own: the worker shares no engine object with this thread.
        slot.Images = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        slot.Path = item->ImageFile.IsEmpty() ? TObj::CUnicodeString() : GetImagePath(item);
        slot.Number = item->Number;
        // Pages of alike size and stored bytes take alike time to analyse: the workers take the
        // longest of the last pages first.
        if (!slot.Path.IsEmpty()) {
            std::error_code unknown;
            const std::uintmax_t bytes = std::filesystem::file_size(std::filesystem::path(slot.Path.ToUtf8()), unknown);
            if (!unknown)
                workers.Describe(i, static_cast<double>(item->Width) * item->Height, static_cast<double>(bytes));
        }
        return true;
    };
    auto work = [&](int i) {
        CSlot& slot = slots[i];
        // A request limited to one thread keeps the page's analysis on it too.
        std::optional<FormLayout::CAnalysisOnOneThread> oneThread;
        if (workers.Threads() == 1)
            oneThread.emplace();
        TObj::CPtr<Image::IImage> image = readImageFile(*slot.Images, slot.Path, slot.Number);
        const Image::IImageInfo* info = image->GetInfo();
        CWorkerProgress progress(workers);
        slot.Page.Analysis =
            slot.Analyzer->Analyze(*image->GetBitmap(), info->GetXResolution(), info->GetYResolution(), slot.Request, &progress);
        slot.Page.Analysed = true;
    };
    auto finish = [&](int i, std::exception_ptr error) {
        CSlot& slot = slots[i];
        if (!error && slot.Page.Analysed)
            SetPageData(static_cast<CEnginePageItem*>(list[i].Ptr()), PDK_ImageObjects, slot.Analyzer->Save(slot.Page.Analysis));
        done(i, slot.Page, error);
        slot = CSlot();
    };
    workers.Run(list.Size(), prepare, work, finish, [this] { return proceed(); });
}

void CEngineBatch::ExtractImageObjects(const CPageItems& pages, const TObj::IObject* recognition,
    const VozeVuzeduva::IRestrictionRect* area, bool extract2DBarcodes)
{
    const auto* params = dynamic_cast<const IPreRecognitionParams*>(recognition);
    const CBatchPages::TPageList list = records(pages);
    CPageWorkers workers(m_workerThreads);
    auto requestOf = [&](const CPageRecord* page) { return requestFor(params, area, extract2DBarcodes, page); };
    analysePages(list, workers, requestOf, [&](int i, CAnalysedPage& page, std::exception_ptr error) {
        auto* item = static_cast<CEnginePageItem*>(list[i].Ptr());
        if (workers.Stopping() || !step(i, list.Size())) {
            workers.Stop();
            return;
        }
        if (error) {
            try {
                if (stoppedBy(error))
                    workers.Stop();
            } catch (const TObj::CException& e) {
                // One page that cannot be analysed does not stop the others.
                if (IProgressCallback* callback = ProgressCallback())
                    callback->ReportPagesError(CPageItems{TObj::CPtr<IPageItem>(item)}, e.GetText(), false);
            }
            return;
        }
        if (!page.Analysed)
            return;
        if (IProgressCallback* callback = ProgressCallback())
            for (const TObj::CUnicodeString& warning : page.Analysis.Warnings)
                callback->ReportPagesError(CPageItems{TObj::CPtr<IPageItem>(item)}, warning, true);
        changed(item);
    });
    if (IProgressCallback* callback = ProgressCallback())
        callback->SetProgress(list.Size(), list.Size());
}

void CEngineBatch::Match(const CPageItems& pages, ITemplate* layout, int alternative, const FormLayout::IPageAnalysisParams*)
{
    matchPages(pages, layout, alternative, nullptr);
}

void CEngineBatch::MatchElement(const CPageItems& pages, ITemplate* layout, IElement* element, const FormLayout::IPageAnalysisParams*)
{
    TOBJ_PRESUME(element);
    matchPages(pages, layout, -1, element);
}

void CEngineBatch::matchPages(const CPageItems& pages, ITemplate* layout, int alternative, IElement* element)
{
    TOBJ_PRESUME(layout);
    const CBatchPages::TPageList list = records(pages);
    TObj::CPtr<ILayoutMatcher> matcher = TObj::CreateObject<ILayoutMatcher>(ON_LayoutMatcher);
    if (m_project)
        matcher->SetBaseFolder(m_project->GetProjectFolder());
    // The pages are analysed as the matcher needs, and the analyses kept for the next match.
    const FormLayout::CPageAnalysisRequest request = matcher->AnalysisRequest(layout);
    // The documents: consecutive pages of one source document go together, a page of none
    // goes alone. groupFirst[i] is the first page of page i's document.
    std::vector<int> groupFirst(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size(); i++)
        groupFirst[i] = i > 0 && list[i]->SourceDocument >= 0 && list[i]->SourceDocument == list[i - 1]->SourceDocument &&
                list[i]->Number == list[i - 1]->Number + 1
            ? groupFirst[i - 1]
            : i;
    auto lastOfGroup = [&](int i) { return i + 1 == list.Size() || groupFirst[i + 1] != groupFirst[i]; };

    // Analysis runs on the workers; matching, the layout and the page data stay on this thread,
    // a document as soon as its pages are analysed.
    CPageWorkers workers(m_workerThreads);
    std::vector<CMatchPage> group;
    bool cancelled = false;
    analysePages(list, workers, [&](const CPageRecord*) { return request; },
        [&](int i, CAnalysedPage& analysed, std::exception_ptr error) {
            // A cancel keeps what was matched before it, and the analyses made.
            if (cancelled || (error && stoppedBy(error))) {
                cancelled = true;
                workers.Stop();
                return;
            }
            const int first = groupFirst[i];
            if (i == first && !step(first, list.Size())) {
                cancelled = true;
                workers.Stop();
                return;
            }
            auto* item = static_cast<CEnginePageItem*>(list[i].Ptr());
            CMatchPage page;
            page.Item = item;
            page.PageNumber = item->Number;
            page.Analysis = std::move(analysed.Analysis);
            group.push_back(std::move(page));
            if (!lastOfGroup(i))
                return;
            std::vector<CMatchedPage> results;
            try {
                matcher->Match(group, layout, alternative, element, nullptr, ProgressCallback(), results);
            } catch (const TObj::CUserException&) {
                cancelled = true;
                workers.Stop();
                return;
            }
            group.clear();
            storeMatchResults(list, first, results, element != nullptr);
        });
    if (!cancelled)
        step(list.Size(), list.Size());
}

void CEngineBatch::storeMatchResults(const CBatchPages::TPageList& list, int first, const std::vector<CMatchedPage>& results,
    bool elementTest)
{
    for (const CMatchedPage& result : results) {
        auto* item = static_cast<CEnginePageItem*>(list[first + (result.PageNumber - list[first]->Number)].Ptr());
        TOBJ_PRESUME(item->Number == result.PageNumber);
        std::vector<CPageLayout::CFoundBox> blocks, elements;
        for (const CMatchedLayoutBox& b : result.Boxes) {
            CPageLayout::CFoundBox box;
            box.Object = b.Object;
            box.Rects.Add(b.Box);
            box.Extras.Properties = b.Properties;
            box.Extras.SearchArea = b.SearchArea;
            box.Extras.Table = b.Table;
            (b.Block ? blocks : elements).push_back(std::move(box));
        }
        // An element test finds one element, not documents: the page stays in the document the
        // last match put it in, and the pages after it keep their documents' numbers.
        const unsigned documentFlags = item->Flags & PF_MatchedAll;
        dropPageData(item, PDK_MatchingResult | PDK_MatchingResultData);
        if (elementTest) {
            item->SetFlag(PF_MatchedAll, false);
            if (documentFlags != 0) item->SetFlag(documentFlags, true);
        } else {
            item->SetFlag(PF_MatchedFirst, result.Document >= 0 && result.FirstOfDocument);
            item->SetFlag(PF_MatchedNext, result.Document >= 0 && !result.FirstOfDocument);
            item->SetFlag(PF_MatchedHeader, result.Document >= 0 && result.HeaderFound);
            item->SetFlag(PF_MatchedFooter, result.Document >= 0 && result.FooterFound);
        }
        m_project->Content().Pages.InvalidateMatchedDocuments();
        SetPageData(item, PDK_MatchingResult, CPageLayout::Compose(blocks, elements));
        SetPageData(item, PDK_MatchingResultData, result.Hypotheses);
        item->ResultObjects.DeleteAll();
        if (result.Alternative)
            item->ResultObjects.Add(CEngineProject::ReferenceKey(result.Alternative));
        item->Dirty = true;
        // Results found again as they were saved leave the page as saved, whatever was dropped
        // on the way to them.
        forgetChangesTheFileHolds(item);
        changed(item);
        if (IProgressCallback* callback = ProgressCallback())
            callback->OnPageProcessed(item);
    }
}

IHypothesisSet* CEngineBatch::GetMatchingResult() const
{
    auto* item = m_openPage ? static_cast<CEnginePageItem*>(m_openPage->GetPageItem()) : nullptr;
    if (!item || !(item->DataKinds & PDK_MatchingResultData)) {
        forgetMatchingResult();
        return nullptr;
    }
    const std::vector<uint8_t>& data = const_cast<CEngineBatch*>(this)->GetPageData(item, PDK_MatchingResultData);
    ITemplate* layout = m_project->GetTemplate();
    auto* layoutSource = dynamic_cast<IGenericNotifySource*>(layout);
    // Read once per change: a result that no longer fits the layout reads as none until then.
    if (!m_matchingResultRead || m_matchingResultPage != item || m_matchingResultData != data ||
        !m_matchingResultLayout.Watches(layoutSource)) {
        TObj::CPtr<ILayoutMatcher> matcher = TObj::CreateObject<ILayoutMatcher>(ON_LayoutMatcher);
        // The hypotheses lie on the pages they were found on, by those pages' numbers now.
        const CBatchPages& batchPages = content().Pages;
        m_matchingResult = matcher->LoadHypotheses(data, layout, [&batchPages](int pageId) {
            const CPageRecord* page = batchPages.FindById(pageId);
            return page ? page->Number : -1;
        });
        m_matchingResultPage = item;
        m_matchingResultData = data;
        m_matchingResultLayout.Watch(layoutSource);
        m_matchingResultRead = true;
    }
    return m_matchingResult;
}


void CEngineBatch::CorrectOrientation(const CPageItems& pages, const FormLayout::IPageAnalysisParams* params)
{
    TOBJ_PRESUME(params != nullptr);
    const CBatchPages::TPageList list = records(pages);
    for (int i = 0; i < list.Size(); i++) {
        if (!step(i, list.Size()))
            break;
        auto* item = static_cast<CEnginePageItem*>(list[i].Ptr());
        if (straighten(item, params->GetDetectRotation(), params->GetDetectUpsideDown(), params->GetDeskew()))
            changed(item);
    }
}

bool CEngineBatch::straighten(CEnginePageItem* item, bool rotation, bool upsideDown, bool deskew)
{
    TObj::CPtr<Image::IImage> image = ReadPageImage(item);
    TObj::CPtr<Image::IImage> straight = straightened(*ImageServices(), image, rotation, upsideDown, deskew);
    if (straight == image)
        return false;
    storeImage(item, straight);
    // Everything placed on the page described the old image.
    dropPageData(item, PageDataKindsAll);
    const auto opened = m_openedPages.find(item);
    if (opened != m_openedPages.end())
        opened->second->ReleasePageData();
    return true;
}

TObj::CPtr<Image::IImage> CEngineBatch::straightened(Image::IImageServices& services, Image::IImage* image, bool rotation,
    bool upsideDown, bool deskew, FormLayout::IPageAnalysisProgress* progress)
{
    if (!rotation && !upsideDown && !deskew)
        return TObj::CPtr<Image::IImage>(image);
    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    const Image::IImageInfo* info = image->GetInfo();
    TObj::CPtr<Image::CBitmap> bitmap = image->GetBitmap();
    int turns = 0;
    double skew = 0;
    TObj::CPtr<Image::CBitmap> straight = analyzer->Straighten(*bitmap, info->GetXResolution(), info->GetYResolution(), rotation,
        upsideDown, deskew, &turns, &skew, progress);
    if (straight.Ptr() == bitmap.Ptr())
        return TObj::CPtr<Image::IImage>(image);
    // A quarter turn swaps the sides; the analyser gives square pixels at the larger resolution.
    const int resolution = std::max(info->GetXResolution(), info->GetYResolution());
    return services.CreateImage(*straight, resolution, resolution);
}

// A page is marked with the drafts when it has a box or a not-present mark for each of them, and
// is a source when it has one for any.
void CEngineBatch::GetPagesMarkedWithDrafts(const TObj::CArray<TObj::CPtr<TemplateGeneration::IDraftElement>>& drafts,
    CPageItems& marked, CPageItems& sources) const
{
    marked.DeleteAll();
    sources.DeleteAll();
    auto* set = dynamic_cast<CDraftSet*>(m_project->GetDraftSet());
    if (!set || drafts.IsEmpty())
        return;
    // Every change of a page's draft boxes is in its data at once: the data tells.
    for (int i = 0; i < GetCount(); i++) {
        auto* item = static_cast<CEnginePageItem*>(GetItem(i));
        if (!item->HasPageData(PDK_TrainingData))
            continue;
        CPageDraftLayout layout(set, nullptr);
        layout.Load(const_cast<CEngineBatch*>(this)->GetPageData(item, PDK_TrainingData));
        int boxes = 0;
        for (const auto& draft : drafts)
            boxes += layout.BoxOf(draft) != nullptr;
        if (boxes == drafts.Size())
            marked.Add(item);
        if (boxes > 0)
            sources.Add(item);
    }
}

int CEngineBatch::countMarked(CEnginePageItem* item, const TObj::CArray<const ITemplateObject*>& objects) const
{
    if (!item->HasPageData(PDK_ReferenceLayout)) {
        const auto opened = m_openedPages.find(item);
        if (opened == m_openedPages.end() || !opened->second->HasReferenceLayoutChanges())
            return 0;
    }
    // An opened page answers with its edits; other pages with their saved reference layout.
    const auto opened = m_openedPages.find(item);
    const auto* layout = opened != m_openedPages.end()
        ? static_cast<const CPageLayout*>(opened->second->GetReferenceLayout())
        : nullptr;
    TObj::CPtr<CPageLayout> loaded;
    if (!layout) {
        loaded = new CPageLayout(false);
        CEngineProject* project = m_project;
        loaded->Load(const_cast<CEngineBatch*>(this)->GetPageData(item, PDK_ReferenceLayout),
            [project](const TObj::CUnicodeString& path) { return project->FindLayoutObject(path); });
        layout = loaded;
    }
    int count = 0;
    for (const ITemplateObject* object : objects)
        count += layout->ContainsObject(object);
    return count;
}

void CEngineBatch::GetPagesMarkedWithElement(const ITemplateObject* element, CPageItems& pages) const
{
    pages.DeleteAll();
    const TObj::CArray<const ITemplateObject*> objects{element};
    for (int i = 0; i < GetCount(); i++) {
        auto* item = static_cast<CEnginePageItem*>(content().Pages.GetAt(i));
        if (countMarked(item, objects) > 0)
            pages.Add(TObj::CPtr<IPageItem>(item));
    }
}

void CEngineBatch::GetPagesMarkedWithElements(const TObj::CArray<TObj::CPtr<ITemplateObject>>& elements, CPageItems& all,
    CPageItems& some) const
{
    all.DeleteAll();
    some.DeleteAll();
    TObj::CArray<const ITemplateObject*> objects;
    for (const auto& element : elements)
        objects.Add(element.Ptr());
    for (int i = 0; i < GetCount() && !objects.IsEmpty(); i++) {
        auto* item = static_cast<CEnginePageItem*>(content().Pages.GetAt(i));
        const int marked = countMarked(item, objects);
        if (marked == objects.Size())
            all.Add(TObj::CPtr<IPageItem>(item));
        else if (marked > 0)
            some.Add(TObj::CPtr<IPageItem>(item));
    }
}

} // namespace MorvathStudio
