#pragma once
// Large saved projects for the benchmarks, written straight through the engine's project file.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "CProjectFile.h"
#include "MorvathStudio/Types.h"

namespace BenchProjects {

using namespace MorvathStudio;

struct CProjectPath {
    std::string path = (std::filesystem::temp_directory_path() / ("praxel-bench-project-" + std::to_string(::getpid()))).string();
    ~CProjectPath() { std::filesystem::remove(path); }
};

// A saved project of `pageCount` pages (made once per process) whose pages come from files of 4
// pages and are assembled into documents of 5, with comments, marks and a little page data, as a
// real batch would hold.
inline std::string MakeLargeProject(int pageCount)
{
    static std::map<int, CProjectPath> files;
    if (auto made = files.find(pageCount); made != files.end()) return made->second.path;
    CProjectPath& file = files[pageCount];
    file.path += "-" + std::to_string(pageCount) + ".zqm";
    CProjectContent content;
    CProjectFile project;
    project.Create(TObj::CUnicodeString(file.path), content);
    for (int i = 0; i < pageCount; i++) {
        TObj::CPtr<CPageRecord> page(new CPageRecord);
        page->ImageFile = TObj::CUnicodeString("page" + std::to_string(i + 1) + ".png");
        page->SourcePath = TObj::CUnicodeString("/scans/batch/file" + std::to_string(i / 4) + ".tif");
        page->SourcePage = i % 4 + 1;
        page->Width = 2480;
        page->Height = 3508;
        page->XResolution = page->YResolution = 300;
        page->Comment = i % 10 == 0 ? TObj::CUnicodeString("checked") : TObj::CUnicodeString();
        page->SetFlag(PF_Training, i % 3 == 0);
        page->Data[PDK_MatchingResult] = {std::vector<uint8_t>(256, 1), true};
        page->DataKinds = PDK_MatchingResult;
        content.Pages.Append(page);
    }
    CBatchPages::TPageList run;
    for (int i = 0; i < pageCount; i++) {
        run.Add(TObj::CPtr<CPageRecord>(content.Pages.GetAt(i)));
        if (run.Size() == 4 || i + 1 == pageCount) {
            content.Pages.JoinIntoSourceDocument(run);
            run.DeleteAll();
        }
        if (i % 5 == 4)
            content.Pages.AssembleDocuments({content.Pages.GetAt(i - 4), content.Pages.GetAt(i - 3), content.Pages.GetAt(i - 2),
                content.Pages.GetAt(i - 1), content.Pages.GetAt(i)}, false, 5);
    }
    project.Save(content);
    return file.path;
}

} // namespace BenchProjects
