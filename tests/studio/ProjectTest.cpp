// The project and its batch over the real engine, without windows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Image/IImageServices.h"
#include "MorvathStudio/IClassification.h"
#include "Project/CBatchProcess.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "Shared/DelayLoad.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Answers every question with a fixed answer and counts them.
class CAnswering : public CMessageHandler {
public:
    explicit CAnswering(int answer) : m_answer(answer) {}
    int ShowMessage(const CUnicodeString&, unsigned) override { ++Asked; return m_answer; }
    int Asked = 0;

private:
    int m_answer;
};

class CSheetsHost : public IBatchHost {
public:
    void ClosePagePropertySheets() override { ++Closed; }
    int Closed = 0;
};

class ProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* bin = std::getenv("PRAXEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        DelayLoad::RegisterProfileModules(
            *DelayLoad::ReadProfile(FileSystem::MergePath(CUnicodeString(bin), u"PraxelStudio.dlp")), CUnicodeString(bin), false);
    }
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("praxel-studio-project-" + std::to_string(::getpid()) + "-" +
                                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    CUnicodeString File(const std::string& name) const { return CUnicodeString((m_folder / name).string()); }

    // A project with `pages` pages, saved and closed.
    CUnicodeString MakeProject(const std::string& name, int pages)
    {
        const CUnicodeString path = File(name);
        auto project = CreateEngineObject<IProject>(ON_Project);
        project->Create(path, PT_Layout);
        auto services = CreateEngineObject<Image::IImageServices>(ON_ImageServices);
        CArray<CUnicodeString> files;
        for (int i = 0; i < pages; i++) {
            const CUnicodeString image = File("Page" + std::to_string(i) + ".PNG");
            Image::CBitmap bits(40, 30, 1);
            services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(
                services->CreateImage(bits, 300, 300));
            files.Add(image);
        }
        CPageItems added;
        project->GetBatch()->AddFiles(files, added, nullptr, nullptr);
        project->Save();
        project->Close(0);
        return path;
    }

    std::filesystem::path m_folder;
};

TEST_F(ProjectTest, CreateSaveCloseAndReopenKeepPagesAndCase)
{
    const CUnicodeString path = File("New Folder/Mixed Case.zqm");
    std::filesystem::create_directories(m_folder / "New Folder");
    {
        CProject project;
        project.Open(path, true, false, nullptr);
        EXPECT_TRUE(project.IsClassifier());
        EXPECT_EQ(project.GetBatch()->GetPageItemCount(), 0);
        project.Save();
        project.Close(nullptr);
        EXPECT_FALSE(project.IsOpen());
    }
    // The path keeps its letters as typed.
    EXPECT_TRUE(std::filesystem::exists(m_folder / "New Folder" / "Mixed Case.zqm"));
    // A second create at the same place refuses instead of replacing the saved project.
    CProject again;
    EXPECT_THROW(again.Open(path, true, true, nullptr), CCheckException);
    again.Close(nullptr);

    const CUnicodeString withPages = MakeProject("three.zqm", 3);
    CProject reopened;
    reopened.Open(withPages, false, true, nullptr);
    CBatch* batch = reopened.GetBatch();
    ASSERT_EQ(batch->GetPageItemCount(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(batch->GetPageItem(i)->GetName(), CUnicodeString::FromInt(i + 1));
        EXPECT_NE(batch->GetPageItem(i)->GetColumnText(7).Find(u"Page"), -1) << "source path keeps its case";
    }
    reopened.Close(nullptr);
}

TEST_F(ProjectTest, FailedOpensLeaveNothingOpen)
{
    // Damaged, foreign and missing files give the open error and no batch.
    const CUnicodeString damaged = File("damaged.zqm");
    std::ofstream(damaged.ToUtf8()) << "not a project at all";
    for (const CUnicodeString& path : {damaged, File("missing.zqm")}) {
        CProject project;
        EXPECT_THROW(project.Open(path, false, true, nullptr), CException) << path.ToUtf8();
        EXPECT_EQ(project.GetBatch(), nullptr);
        // Closing a project that never opened still releases everything.
        project.Close(nullptr);
        EXPECT_EQ(project.GetEngineProject(), nullptr);
    }
}

TEST_F(ProjectTest, DeletingPagesClosesPageSheetsAndDropsOnlyTheirRows)
{
    CProject project;
    project.Open(MakeProject("five.zqm", 5), false, true, nullptr);
    CBatch* batch = project.GetBatch();
    CSheetsHost host;
    SetBatchHost(&host);
    CPageItems doomed;
    doomed.Add(batch->GetPageItem(3)->GetEnginePageItem());
    doomed.Add(batch->GetPageItem(1)->GetEnginePageItem());

    {
        CAnswering no(IDNO);
        CMessageHandlerSwitcher switcher(&no);
        EXPECT_FALSE(batch->DeletePages(doomed));
        EXPECT_EQ(no.Asked, 1);
    }
    EXPECT_EQ(batch->GetPageItemCount(), 5);
    EXPECT_EQ(host.Closed, 0);

    CAnswering yes(IDYES);
    CMessageHandlerSwitcher switcher(&yes);
    EXPECT_TRUE(batch->DeletePages(doomed));
    EXPECT_EQ(host.Closed, 1);
    ASSERT_EQ(batch->GetPageItemCount(), 3);
    // Pages that were never shown are not opened just to be dropped.
    EXPECT_EQ(batch->GetOpenedPageCount(), 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(batch->GetPageItem(i)->GetName(), CUnicodeString::FromInt(i + 1));

    // An opened current page that goes is no longer current.
    batch->OpenAllPages();
    CPage* last = batch->GetPageObject(batch->GetPageItem(2)->GetEnginePageItem());
    batch->SetCurrentPage(last);
    CPageItems lastOnly;
    lastOnly.Add(last->GetPageItem()->GetEnginePageItem());
    batch->DeletePages(lastOnly);
    EXPECT_EQ(batch->GetCurrentPage(), nullptr);
    EXPECT_EQ(batch->GetOpenedPageCount(), 2);
    SetBatchHost(nullptr);
    project.Close(nullptr);
}

TEST_F(ProjectTest, BatchCommandsDoNotNest)
{
    CBatchOperationGuard running;
    EXPECT_THROW(CBatchOperationGuard(), CUserException);
}

TEST(ProjectTexts, FormatNamesAndPaths)
{
    EXPECT_EQ(GetSourceFormatName(10), CUnicodeString(u"TIFF"));
    for (int unknown : {0, 3, 99, -1}) EXPECT_TRUE(GetSourceFormatName(unknown).IsEmpty()) << unknown;
    EXPECT_EQ(EscapeAmpersands(u"/a&b/c&&.zqm"), CUnicodeString(u"/a&&b/c&&&&.zqm"));
    EXPECT_EQ(MakeNewProjectPath(u"/work/Jobs", u"Invoice", true), CUnicodeString(u"/work/Jobs/Invoice/Invoice.zqm"));
    EXPECT_EQ(MakeNewProjectPath(u"/work/Jobs", u"Sort", false), CUnicodeString(u"/work/Jobs/Sort/Sort.wvk"));
}

} // namespace
