// Writing pages out of the batch (page images, classes with page texts) and layout names made
// from the pages' source folders.
#include "Image/IImageTransformationServices.h"
#include "Project/CImageViewUpdateLock.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "Project/ExportPaths.h"
#include "Project/ImageFileSupport.h"
#include "Project/LayoutNames.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Used when a page has no ready black-and-white image and its source must be binarized for the
// export.
constexpr int BinarizeThreshold = 127;

// An existing folder is left as it is, so pages of one class can ask for the same folder again and
// again.
void makeFolder(const CUnicodeString& folder)
{
    if (!FileSystem::AccessDir(folder)) FileSystem::CreateDirs(folder);
}

// No project, or one that isn't open, counts as "not a classifier". Callers here treat false as an
// internal error, so commands must check the project type before they start.
bool isClassifier()
{
    CProject* project = GetCurrentProject();
    return project && project->IsOpen() && project->IsClassifier();
}

} // namespace

// Joins the prefix and the number into the base name, so prefix "scan" and number 12 give
// "scan12". The extension comes from the same format setting that WriteExportImage writes with,
// which keeps name and content in step.
CUnicodeString CBatch::GetExportFileName(int64_t number)
{
    const CShellSettings& settings = GetShellSettings();
    // The prefix is typed by the user: with the number it must stay one name inside the folder.
    const CUnicodeString base = MakeSafePathComponent(settings.ExportedImageFilePrefix + CUnicodeString(std::to_string(number)));
    return FindExportFileName(settings.ExportImageFolder, base, GetImageFormatExtension(settings.ExportImageFormat),
        settings.ShouldRewriteExistingFilesOnExport);
}

// The result may be the page's own image and not a new one, so callers must treat it as read-only.
CPtr<Image::IImage> CBatch::ConvertExportImage(const Image::IImageHolder& images)
{
    CPtr<Image::IImageTransformationServices> services =
        CreateEngineObject<Image::IImageTransformationServices>(ON_ImageTransformationServices);
    Image::IImage* source = images.GetSourceImage();
    switch (GetShellSettings().ExportImageColor) {
    case EIC_BlackAndWhite:
        // A black-and-white image that the page already has wins over binarizing again. The source
        // is needed only without one, hence the null check comes after this line.
        if (Image::IImage* blackWhite = images.GetBlackWhiteImage()) return CPtr<Image::IImage>(blackWhite);
        if (source == nullptr) TOBJ_INTERNAL_ERROR();
        return services->Binarize(source, BinarizeThreshold);
    case EIC_Gray:
        if (source == nullptr) TOBJ_INTERNAL_ERROR();
        // A source that is already gray goes out unchanged; any other colour type is converted
        // first.
        return source->GetInfo()->GetColorType() == Image::CT_Gray ? CPtr<Image::IImage>(source) : services->ConvertToGray(source);
    case EIC_Color:
        if (source == nullptr) TOBJ_INTERNAL_ERROR();
        return source->GetInfo()->GetColorType() == Image::CT_Color ? CPtr<Image::IImage>(source) : services->ConvertToColor(source);
    default: TOBJ_INTERNAL_ERROR();
    }
}

// Looks up the format by its code and refuses an unknown or read-only one before a writer for the
// path is created.
void CBatch::WriteExportImage(Image::IImage* image, const CUnicodeString& path)
{
    CPtr<Image::IImageServices> services = CreateImageServices();
    Image::IImageFormat* format = services->GetImageFormats()->FindByCode(GetShellSettings().ExportImageFormat);
    if (format == nullptr || !format->HasCapability(Image::IFC_Write)) TOBJ_INTERNAL_ERROR();
    format->CreateWriter(path)->WriteImage(image);
}

// Names, converts and writes one page at a time. A cancel or an error part way leaves the files
// written so far in the export folder.
void CBatch::ExportPageImages(const CPageItems& pages)
{
    // With no pages the total would be 0, which SetProgress rejects as an internal error.
    TOBJ_PRESUME(!pages.IsEmpty());
    const CShellSettings& settings = GetShellSettings();
    const int n = pages.Size();
    CBatchProcess process(CMessage("MSG_SH_EXPORTING_PAGE_IMAGES").UnicodeStr(), TBatchProcessKind::Pages);
    process.SetProgress(0, n);
    process.SetStepProgress(0, n);
    for (int i = 0; i < n; i++) {
        // Asked before each page, so a cancel takes effect between pages and not in the middle of
        // writing one.
        if (!process.Continue()) break;
        // Position plus the first suffix in 64 bits: any int suffix gives a number, never an overflow.
        const int64_t number = settings.ExportFileSuffixMode == EFSM_Continiously
            ? static_cast<int64_t>(i) + settings.FirstExportedImageSuffix
            : static_cast<int64_t>(pages[i]->GetPageNumber());
        // For pages 3 and 7 with a first suffix of 10, continuous numbering gives 10 and 11, the
        // other mode 3 and 7. The name is looked up just before the write, when the files of
        // earlier pages already exist.
        const CUnicodeString path = GetExportFileName(number);
        Image::IImageHolder* images = pages[i]->GetImageHolder();
        if (images == nullptr) TOBJ_INTERNAL_ERROR();
        WriteExportImage(ConvertExportImage(*images), path);
        process.SetProgress(i + 1, n);
        process.SetStepProgress(i + 1, n);
    }
}

// Writes one entry per text object, in the order the engine lists them. The page must already have
// its image objects; callers check that beforehand.
void CBatch::WritePageText(IPageItem* item, const CUnicodeString& path)
{
    if (item == nullptr || !item->HasPageData(PDK_ImageObjects)) TOBJ_INTERNAL_ERROR();
    CArray<CUnicodeString> lines;
    IPage* page = m_batch->GetPage(item);
    if (page == nullptr) TOBJ_INTERNAL_ERROR();
    if (IBoxes* objects = page->GetImageObjects()) {
        for (int i = 0; i < objects->GetSize(); i++) {
            CPtr<IBox> box(objects->GetAt(i));
            CPtr<IExtractedImageObject> extracted = CheckedCast<IExtractedImageObject>(box);
            // Objects of other kinds carry no text to export. This test must come before the cast
            // to ITextImageObject below.
            if (extracted->GetKind() != EOK_Text) continue;
            lines.Add(CheckedCast<ITextImageObject>(box)->GetText());
        }
    }
    // Reached also when the page has no objects or no text among them, so each exported page gets
    // a file, if need be with no lines.
    CFile::WriteText(path, lines);
}

// Works in two passes: the first checks that every page is recognized, the second writes. One
// unrecognized page thus ends the command before any folder or file is made.
void CBatch::ExportClassesAndPageText(const CUnicodeString& folder)
{
    if (!isClassifier()) TOBJ_INTERNAL_ERROR();
    const IPageItems* items = m_batch->GetPageItems();
    for (int i = 0; i < items->GetCount(); i++) {
        if (!items->GetItem(i)->HasPageData(PDK_ImageObjects)) {
            ShowMessage(CMessage("MSG_SH_NOT_ALL_PAGES_RECOGNIZED").UnicodeStr(), MB_ICONINFORMATION);
            return;
        }
    }
    // A batch folder "Invoices" gives the root "InvoicesTexts" inside the chosen folder.
    const CUnicodeString root = FileSystem::MergePath(folder, MakeSafePathComponent(GetFolderNameOfPath(m_batch->GetPath()) + u"Texts"));
    makeFolder(root);
    // Begun after the check above, because the scope installs a message handler that answers by
    // itself and logs the text in place of a message box.
    CBatchProcess process(CMessage("MSG_SH_EXPORTING_CLASSES_AND_PAGE_TEXT").UnicodeStr(), TBatchProcessKind::Pages);
    // Class names are the user's: each becomes one folder inside the root, never shared.
    CUniquePathComponents classFolders;
    const int count = items->GetCount();
    for (int j = 0; j < count; j++) {
        IPageItem* item = items->GetItem(j);
        // Null is a normal value here: it means the page has no class and goes to the shared
        // "UnknownClass" folder.
        const ITemplateObject* reference = item->GetReferenceObject();
        // Keyed by the object, so that a class called "UnknownClass" does not take the pages
        // without a class.
        const CUnicodeString component = reference
            ? classFolders.Get(u"class:" + CUnicodeString::FromInt(reinterpret_cast<intptr_t>(reference)), reference->GetName())
            : classFolders.Get(u"none", u"UnknownClass");
        const CUnicodeString classFolder = FileSystem::MergePath(root, component);
        makeFolder(classFolder);
        // Files are named by page number, so page 5 becomes "5.txt" in its class folder.
        WritePageText(item, FileSystem::Merge(classFolder, CUnicodeString::FromInt(item->GetPageNumber()), u"txt"));
        process.SetProgress(j + 1, count);
        process.SetStepProgress(j + 1, count);
    }
    // The pages checked in the batch are listed as the training pages. Pages 2 and 5 give "2; 5;
    // ", with the separator after the last number too.
    CPageItems training;
    GetCheckedPageItems(training);
    CUnicodeString numbers;
    for (int i = 0; i < training.Size(); i++) numbers += CUnicodeString::FromInt(training[i]->GetPageNumber()) + u"; ";
    CFile::WriteText(FileSystem::Merge(root, u"Training pages", u"txt"), numbers);
}

// Groups the pages by source folder, has a layout name created for the folders, then assigns the
// pages to those names. The guard and the lock also keep FollowShownPage from reacting to page
// changes meanwhile.
void CBatch::CreatePraxelNames(const CPageItems& pages)
{
    CProject* project = GetCurrentProject();
    if (!isClassifier() || pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CBatchOperationGuard guard;
    CImageViewUpdateLock lock;
    if (m_view) m_view->CancelDrag();
    CBatchProcess process(CMessage("MSG_SH_CREATING_PRAXEL_NAMES").UnicodeStr(), TBatchProcessKind::Pages);
    CArray<CUnicodeString> folders;
    std::map<CUnicodeString, CPageItems> pagesByFolder;
    for (int i = 0; i < pages.Size(); i++) {
        const CUnicodeString folder = FileSystem::GetDrivePath(pages[i]->GetSourcePath());
        // A page without a source folder has nothing to be named after and is left out.
        if (folder.IsEmpty()) continue;
        auto& list = pagesByFolder[folder];
        // The list is empty only when its folder is met for the first time. Sources A, B, A thus
        // give folders A, B, with two pages under A.
        if (list.IsEmpty()) folders.Add(folder);
        list.Add(pages[i]);
    }
    CPraxelNamesByFolder names;
    CreatePraxelNamesForFolders(*project, folders, names);
    AssignPagesToPraxelNames(names, pagesByFolder);
    // The user sees where the new names went: the first (by folder) is selected.
    if (!names.empty()) project->GetObjectTree()->SelectObject(CheckedCast<ITemplateObject>(names.begin()->second));
}

// Both maps are keyed by the same folder strings. A name whose folder has no pages means they no
// longer match, which is an internal error.
void CBatch::AssignPagesToPraxelNames(const CPraxelNamesByFolder& names, const std::map<CUnicodeString, CPageItems>& pagesByFolder)
{
    for (const auto& [folder, name] : names) {
        if (!name) TOBJ_INTERNAL_ERROR();
        auto pages = pagesByFolder.find(folder);
        if (pages == pagesByFolder.end() || pages->second.IsEmpty()) TOBJ_INTERNAL_ERROR();
        CPageItems unassigned;
        // Pages that already have a class keep it.
        for (int i = 0; i < pages->second.Size(); i++)
            if (pages->second[i]->GetReferenceObject() == nullptr) unassigned.Add(pages->second[i]);
        m_batch->AssignToPraxelName(unassigned, name);
    }
}
