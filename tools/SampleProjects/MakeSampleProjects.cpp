// Makes the sample projects the studio offers on its first run: a layout project holding scanned-
// looking invoices from the page generator and a layout that finds their fields, written through
// the engine.
//
//   MakeSampleProjects <program folder> <samples folder>
#include <cstdio>
#include <string>

#include "CModuleProfile.h"
#include "GuidePages.h"
#include "SampleInvoices.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

using namespace TObj;

namespace {

// Writes `page` as a TIFF scan to `path`; a scan of an earlier build is replaced, not added to.
void writeScan(Image::IImageFormat* tiff, Image::IImageServices* images, const PageGen::CSamplePage& page, const CUnicodeString& path)
{
    if (FileSystem::AccessFile(path)) FileSystem::DeleteFile(path);
    CPtr<Image::IImageWriter> writer = tiff->CreateWriter(path);
    writer->WriteImage(images->CreateImage(*page.Image, page.Resolution, page.Resolution));
}

void registerModules(const CUnicodeString& programFolder)
{
    CModuleProfile profile;
    profile.Load(FileSystem::MergePath(programFolder, u"PraxelStudio.dlp"));
    for (const CPtr<CModuleInfo>& module : profile.Modules) {
        const CUnicodeString path = FileSystem::MergePath(programFolder, module->FileName);
        if ((module->Flags & MF_Skip) || !FileSystem::AccessFile(path)) continue;
        for (const CUnicodeString& name : module->ObjectNames) RegisterDelayLoadedObjectModule(name, path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeSampleProjects <program folder> <samples folder>\n");
        return 2;
    }
    try {
        const CUnicodeString programFolder = FileSystem::MakeFullPath(CUnicodeString(argv[1]));
        const CUnicodeString samples = FileSystem::MakeFullPath(CUnicodeString(argv[2]));
        registerModules(programFolder);

        // The scans stay beside the project, so that the batch names pages of files that exist;
        // the project keeps its own copies.
        const CUnicodeString drawn = FileSystem::MergePath(samples, u"Invoices/Scans");
        FileSystem::CreateDirs(drawn);
        CPtr<Image::IImageServices> images = CreateObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
        Image::IImageFormat* tiff = images->GetImageFormats()->FindByCode(Image::IFF_Tiff);
        if (tiff == nullptr) TOBJ_INTERNAL_ERROR();
        CArray<CUnicodeString> pages;
        const std::vector<PageGen::CSamplePage> invoices = SampleInvoices::MakePages();
        for (size_t i = 0; i < invoices.size(); i++) {
            const CUnicodeString path = FileSystem::MergePath(drawn, u"invoice-" + CUnicodeString::FromInt(int64_t(i) + 1) + u".tif");
            writeScan(tiff, images, invoices[i], path);
            pages.Add(path);
        }
        // The pages of the guide's chapters the six invoices do not cover: one sender's invoices
        // to train on, tables with and without headings, and values as other countries print
        // them; each chapter names its folder.
        const CUnicodeString training = FileSystem::MergePath(samples, u"Invoices/Training");
        FileSystem::CreateDirs(training);
        const std::vector<PageGen::CSamplePage> trainingPages = PageGen::MakeTrainingGuidePages();
        for (size_t i = 0; i < trainingPages.size(); i++)
            writeScan(tiff, images, trainingPages[i], FileSystem::MergePath(training, CUnicodeString(PageGen::TrainingGuidePageFiles[i])));
        const CUnicodeString tables = FileSystem::MergePath(samples, u"Invoices/Tables");
        FileSystem::CreateDirs(tables);
        const std::vector<PageGen::CSamplePage> tablePages = PageGen::MakeTableGuidePages();
        for (size_t i = 0; i < tablePages.size(); i++)
            writeScan(tiff, images, tablePages[i], FileSystem::MergePath(tables, CUnicodeString(PageGen::TableGuidePageFiles[i])));
        const CUnicodeString values = FileSystem::MergePath(samples, u"Invoices/Values");
        FileSystem::CreateDirs(values);
        writeScan(tiff, images, PageGen::PrintedValuesPage(), FileSystem::MergePath(values, CUnicodeString(PageGen::PrintedValuesPageFile)));

        const CUnicodeString folder = FileSystem::MergePath(samples, u"Invoices");
        FileSystem::CreateDirs(folder);
        const CUnicodeString projectPath = FileSystem::MergePath(folder, u"Invoices.zqm");
        if (FileSystem::AccessFile(projectPath)) FileSystem::DeleteFile(projectPath);
        CPtr<MorvathStudio::IProject> project = CreateObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        project->Create(projectPath, 0);
        MorvathStudio::CPageItems added;
        project->GetBatch()->AddFiles(pages, added, nullptr, nullptr);
        SampleInvoices::BuildLayout(project->GetTemplate(), invoices.front());
        project->Save();
        project->Close(0);

        std::printf("MakeSampleProjects: %s with %d pages\n", projectPath.ToUtf8().c_str(), added.Size());
        return 0;
    } catch (const CException& e) {
        std::fprintf(stderr, "MakeSampleProjects: %s\n", e.GetText().ToUtf8().c_str());
        return 1;
    }
}
