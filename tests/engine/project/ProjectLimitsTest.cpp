// A project whose page ids run out: an add is refused with a clear message and leaves no pages
// or images behind, and what the project holds then saves and opens again.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <vector>

#include "CBatchPages.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "ProjectErrors.h"
#include "ProjectTestSupport.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using ProjectTest::CheckErrorOf;

namespace {

// A file of `pages` small black-and-white pages.
void WritePages(const TObj::CUnicodeString& path, int format, int pages)
{
    auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
    TObj::CPtr<Image::IImageWriter> writer = services->GetImageFormats()->FindByCode(format)->CreateWriter(path);
    for (int i = 0; i < pages; i++) {
        Image::CBitmap bitmap(64, 48, 1);
        bitmap.Row(10 + i)[2] = 0xFF;
        writer->WriteImage(services->CreateImage(bitmap, 150, 150));
    }
}

std::vector<int64_t> Ids(IProject& project)
{
    std::vector<int64_t> ids;
    IPageItems* items = project.GetBatch()->GetPageItems();
    for (int i = 0; i < items->GetCount(); i++)
        ids.push_back(items->GetItem(i)->GetPageId());
    return ids;
}

} // namespace

TEST(ProjectLimits, AddsAfterTheLastPageIdAreRefusedAndTheProjectOpensAgain)
{
    ProjectTest::CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("full.zqm");
    WritePages(folder.File("three.tif"), Image::IFF_Tiff, 3);
    WritePages(folder.File("one.png"), Image::IFF_Png, 1);
    {
        auto project = TObj::CreateObject<IProject>(ON_Project);
        project->Create(path, PT_Layout);
        project->Close(0);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.Path("full.zqm").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE project_info SET value = 2147483645 WHERE key = 'next_page_id'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    auto project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(path, errors);
    IBatch* batch = project->GetBatch();
    CPageItems added;
    // Two ids are left: a page takes one, and a file of three pages runs out half-way and is
    // refused whole, its images gone; the ids its pages took are not handed out again.
    batch->AddFiles({folder.File("one.png")}, added, nullptr, nullptr);
    EXPECT_EQ(CheckErrorOf([&] { batch->AddFiles({folder.File("three.tif")}, added, nullptr, nullptr); }), ERR_PRJ_NO_PAGE_IDS.Key());
    EXPECT_EQ(Ids(*project), (std::vector<int64_t>{CBatchPages::LastPageId - 1}));
    EXPECT_EQ(ProjectTest::FilesIn(folder.Path("full_Images")).size(), 1u);
    // With none left an add is refused before anything is read or written.
    EXPECT_EQ(CheckErrorOf([&] { batch->AddFiles({folder.File("one.png")}, added, nullptr, nullptr); }), ERR_PRJ_NO_PAGE_IDS.Key());
    EXPECT_EQ(ProjectTest::FilesIn(folder.Path("full_Images")).size(), 1u);
    project->Save();
    project->Close(0);

    auto reopened = TObj::CreateObject<IProject>(ON_Project);
    ASSERT_EQ(CheckErrorOf([&] { reopened->Open(path, errors); }), "");
    EXPECT_EQ(Ids(*reopened), (std::vector<int64_t>{CBatchPages::LastPageId - 1}));
    EXPECT_EQ(CheckErrorOf([&] { reopened->GetBatch()->AddFiles({folder.File("one.png")}, added, nullptr, nullptr); }),
        ERR_PRJ_NO_PAGE_IDS.Key());
}
