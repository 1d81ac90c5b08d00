#pragma once
// Projects for the studio's tests, made through the engine modules of the build's module
// profile, in a scratch folder removed afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Shared/DelayLoad.h"
#include "teppaobj/FileSystem.h"

namespace StudioProjects {

// Makes the engine's objects known by name, once per process.
inline void RegisterEngineModules()
{
    static bool registered = false;
    if (registered) return;
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const TObj::CUnicodeString folder(bin);
    DelayLoad::RegisterProfileModules(*DelayLoad::ReadProfile(TObj::FileSystem::MergePath(folder, u"PraxelStudio.dlp")), folder, false);
    registered = true;
}

class CScratchFolder {
public:
    CScratchFolder()
    {
        static int made = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("praxel-studio-" + std::to_string(::getpid()) + "-" + (info ? std::string(info->name()) : "x") + "-" +
                     std::to_string(++made));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    // A scratch folder at a place of the test's choosing (one a screenshot may show).
    explicit CScratchFolder(std::filesystem::path path) : m_path(std::move(path))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScratchFolder() { std::filesystem::remove_all(m_path); }
    TObj::CUnicodeString File(const std::string& name) const { return TObj::CUnicodeString((m_path / name).string()); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The folder where a reader of the guide keeps projects, "My projects" beside the samples in the
// build folder: a picture that shows it shows a reader's own kind of path, not a temporary one.
// `sample` is a file or folder of the sample's invoices (build/samples/Invoices/...). Each test
// that uses it starts it empty, so they hold one lock of it (ctest's RESOURCE_LOCK my_projects).
inline std::filesystem::path ReadersProjectsFolder(const std::filesystem::path& sample)
{
    return sample.parent_path().parent_path().parent_path() / "My projects";
}

// A saved and closed layout project `name` in `folder` over the scans `files` of the folder
// `scans` (the sample's), added in that order as the user adds them; a scan missing fails the test.
template <class Files>
inline TObj::CUnicodeString MakeProjectOfScans(const CScratchFolder& folder, const std::string& name, const std::filesystem::path& scans,
    const Files& files)
{
    TObj::CArray<TObj::CUnicodeString> paths;
    for (const char* file : files) {
        paths.Add(TObj::CUnicodeString((scans / file).string()));
        EXPECT_TRUE(TObj::FileSystem::AccessFile(paths.Last())) << (scans / file).string();
    }
    const TObj::CUnicodeString path = folder.File(name);
    auto project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
    project->Create(path, MorvathStudio::PT_Layout);
    MorvathStudio::CPageItems added;
    project->GetBatch()->AddFiles(paths, added, nullptr, nullptr);
    project->Save();
    project->Close(0);
    return path;
}

// A saved and closed project of `type` with `pages` small page images ("PageN.PNG").
inline TObj::CUnicodeString MakeProject(const CScratchFolder& folder, const std::string& name, int pages,
    int type = MorvathStudio::PT_Layout)
{
    const TObj::CUnicodeString path = folder.File(name);
    auto project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
    project->Create(path, type);
    auto services = CreateEngineObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
    TObj::CArray<TObj::CUnicodeString> files;
    for (int i = 0; i < pages; i++) {
        const TObj::CUnicodeString image = folder.File("Page" + std::to_string(i) + ".PNG");
        Image::CBitmap bits(40, 30, 1);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(
            services->CreateImage(bits, 300, 300));
        files.Add(image);
    }
    MorvathStudio::CPageItems added;
    project->GetBatch()->AddFiles(files, added, nullptr, nullptr);
    project->Save();
    project->Close(0);
    return path;
}

// A project made by MakeProject opened, and the engine pages of its batch in batch order.
inline TObj::CArray<TObj::CPtr<MorvathStudio::IPage>> OpenPagesProject(MorvathStudio::IProject& project,
    const CScratchFolder& folder, const std::string& name, int pages)
{
    TObj::CArray<TObj::CPtr<MorvathStudio::IError>> errors;
    project.Open(MakeProject(folder, name, pages), errors);
    EXPECT_TRUE(errors.IsEmpty());
    MorvathStudio::IBatch* batch = project.GetBatch();
    TObj::CArray<TObj::CPtr<MorvathStudio::IPage>> result;
    for (int i = 0; i < batch->GetPageItems()->GetCount(); i++)
        result.Add(TObj::CPtr<MorvathStudio::IPage>(batch->GetPage(batch->GetPageItems()->GetItem(i))));
    return result;
}

// A saved and closed layout project whose layout has these alternatives, in order.
inline TObj::CUnicodeString MakeLayoutProject(const CScratchFolder& folder, const std::string& name,
    std::initializer_list<const char16_t*> alternatives)
{
    const TObj::CUnicodeString path = folder.File(name);
    auto project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
    project->Create(path, MorvathStudio::PT_Layout);
    MorvathStudio::ITemplate* layout = project->GetTemplate();
    auto add = [&](const char16_t* alternative) {
        dynamic_cast<MorvathStudio::ICompoundElement*>(layout)->CreateSubElement(MorvathStudio::ET_And, false, alternative, 1000);
    };
    auto next = alternatives.begin();
    if (layout->GetAlternativeCount() == 0) add(*next);
    else layout->GetAlternative(0)->SetName(*next);
    for (++next; next != alternatives.end(); ++next) add(*next);
    EXPECT_EQ(layout->GetAlternativeCount(), static_cast<int>(alternatives.size()));
    project->Save();
    project->Close(0);
    return path;
}

} // namespace StudioProjects
