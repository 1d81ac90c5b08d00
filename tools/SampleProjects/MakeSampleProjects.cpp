// Makes the sample projects the studio offers on its first run: a layout project with a few page
// images of invoices, written through the engine (its image services draw nothing; the pages are
// drawn here as black-and-white pictures of text lines, rules, a table and a barcode).
//
//   MakeSampleProjects <program folder> <samples folder>
#include <algorithm>
#include <cstdio>
#include <string>

#include "CModuleProfile.h"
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

// A4 at 300 dots per inch: the layout's own unit.
const int PageWidth = 2480;
const int PageHeight = 3508;

void fill(Image::CBitmap& page, int left, int top, int right, int bottom)
{
    for (int y = std::max(top, 0); y < std::min(bottom, page.Height()); y++) {
        uint8_t* row = page.Row(y);
        for (int x = std::max(left, 0); x < std::min(right, page.Width()); x++) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
}

// A line of "text": words as dark bars of varying lengths.
void textLine(Image::CBitmap& page, int left, int top, int width, int height, unsigned seed)
{
    int x = left;
    while (x < left + width) {
        seed = seed * 1103515245u + 12345u;
        const int word = height * (2 + static_cast<int>((seed >> 16) % 6));
        fill(page, x, top, std::min(x + word, left + width), top + height);
        x += word + height;
    }
}

void frame(Image::CBitmap& page, int left, int top, int right, int bottom, int thickness)
{
    fill(page, left, top, right, top + thickness);
    fill(page, left, bottom - thickness, right, bottom);
    fill(page, left, top, left + thickness, bottom);
    fill(page, right - thickness, top, right, bottom);
}

// One invoice page; `number` varies its contents.
Image::CBitmap drawInvoice(int number)
{
    Image::CBitmap page(PageWidth, PageHeight, 1);
    const unsigned seed = 7919u * static_cast<unsigned>(number + 1);
    fill(page, 200, 200, 900, 420);                   // the sender's logo block
    for (int i = 0; i < 4; i++) textLine(page, 1500, 220 + i * 70, 780, 36, seed + i); // sender's address
    textLine(page, 200, 700, 1000, 60, seed + 10);    // the title
    fill(page, 200, 800, 2280, 808);                  // a rule under it
    for (int i = 0; i < 3; i++) textLine(page, 200, 900 + i * 70, 900, 36, seed + 20 + i); // recipient
    textLine(page, 1500, 900, 500, 36, seed + 30);    // invoice number and date
    textLine(page, 1500, 970, 400, 36, seed + 31);

    // The table of items: a frame, a header row and 4 + number rows with their rules.
    const int rows = 4 + number;
    const int top = 1300;
    const int rowHeight = 90;
    const int bottom = top + rowHeight * (rows + 1);
    frame(page, 200, top, 2280, bottom, 6);
    for (int r = 1; r <= rows; r++) fill(page, 200, top + r * rowHeight, 2280, top + r * rowHeight + 3);
    for (const int x : {1300, 1650, 1950}) fill(page, x, top, x + 4, bottom);
    textLine(page, 240, top + 25, 500, 40, seed + 40);
    for (int r = 1; r <= rows; r++) {
        textLine(page, 240, top + r * rowHeight + 28, 700 + 40 * (r % 4), 34, seed + 50 + r);
        textLine(page, 2000, top + r * rowHeight + 28, 220, 34, seed + 80 + r);
    }
    textLine(page, 1650, bottom + 60, 630, 50, seed + 90); // the total

    // A barcode at the foot of the page.
    unsigned bars = seed;
    for (int x = 200; x < 1100;) {
        bars = bars * 1103515245u + 12345u;
        const int width = 6 + static_cast<int>((bars >> 16) % 3) * 6;
        fill(page, x, 3100, x + width, 3300);
        x += width + 6 + static_cast<int>((bars >> 20) % 2) * 6;
    }
    return page;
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

        // The pages are drawn into a scratch folder; the project keeps its own copies.
        const CUnicodeString drawn = FileSystem::MergePath(samples, u".pages");
        FileSystem::CreateDirs(drawn);
        CPtr<Image::IImageServices> images = CreateObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
        Image::IImageFormat* tiff = images->GetImageFormats()->FindByCode(Image::IFF_Tiff);
        if (tiff == nullptr) TOBJ_INTERNAL_ERROR();
        CArray<CUnicodeString> pages;
        for (int i = 0; i < 3; i++) {
            const CUnicodeString path = FileSystem::MergePath(drawn, u"invoice-" + CUnicodeString::FromInt(i + 1) + u".tif");
            CPtr<Image::IImageWriter> writer = tiff->CreateWriter(path);
            writer->WriteImage(images->CreateImage(drawInvoice(i), 300, 300));
            writer.Release();
            pages.Add(path);
        }

        const CUnicodeString folder = FileSystem::MergePath(samples, u"Invoices");
        FileSystem::CreateDirs(folder);
        const CUnicodeString projectPath = FileSystem::MergePath(folder, u"Invoices.zqm");
        if (FileSystem::AccessFile(projectPath)) FileSystem::DeleteFile(projectPath);
        CPtr<MorvathStudio::IProject> project = CreateObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        project->Create(projectPath, 0);
        MorvathStudio::CPageItems added;
        project->GetBatch()->AddFiles(pages, added, nullptr, nullptr);
        project->Save();
        project->Close(0);

        for (const CUnicodeString& page : pages) FileSystem::DeleteFile(page);
        FileSystem::RemoveDir(drawn);
        std::printf("MakeSampleProjects: %s with %d pages\n", projectPath.ToUtf8().c_str(), added.Size());
        return 0;
    } catch (const CException& e) {
        std::fprintf(stderr, "MakeSampleProjects: %s\n", e.GetText().ToUtf8().c_str());
        return 1;
    }
}
