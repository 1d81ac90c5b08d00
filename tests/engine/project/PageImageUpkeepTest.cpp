// Page images of a project's own folder: what no page refers to goes at the next open, an add
// that fails takes its images with it, a full disk is named as such, and one large page image
// reports progress and stops on cancel while it is read.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/Types.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "Image/IImageServices.h"
#include "ProjectTestSupport.h"
#include "support/TestPdf.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using ProjectTest::CheckErrorOf;
using ProjectTest::CScratchFolder;
using ProjectTest::FilesIn;

namespace {

// Counts the questions of one add; answers false from the `stopAt`-th on (never when negative).
class CCountingCallback : public IProgressCallback {
public:
    int StopAt = -1;
    bool StopOnce = false; // answer false at the `StopAt`-th question only
    int Continues = 0;
    int Percents = 0;
    bool Continue() override
    {
        ++Continues;
        return StopAt < 0 || Continues < StopAt || (StopOnce && Continues > StopAt);
    }
    bool SetPercent(int) override { return ++Percents, true; }
    bool SetProgress(int, int) override { return true; }
    void OnPageProcessed(IPageItem*) override {}
    void ReportPagesError(const CPageItems&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const CPageItems&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(IPageItem*) override {}
    void OnPageDeleted(IPageItem*) override {}
};

TObj::CPtr<Image::IImageServices> services()
{
    return TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
}

// Grey noise (incompressible) or a colour page with a few marks (compresses well).
TObj::CPtr<Image::IImage> noisePage(int width, int height, unsigned seed)
{
    Image::CBitmap bitmap(width, height, 8);
    std::mt19937 random(seed);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            bitmap.Row(y)[x] = uint8_t(random());
    return services()->CreateImage(bitmap, 300, 300);
}

TObj::CPtr<Image::IImage> colourPage(int width, int height)
{
    Image::CBitmap bitmap(width, height, 24);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint8_t* p = bitmap.Row(y) + 3 * x;
            p[0] = uint8_t(x % 251), p[1] = uint8_t(y % 241), p[2] = uint8_t((x / 64 + y / 64) % 2 ? 200 : 40);
        }
    return services()->CreateImage(bitmap, 300, 300);
}

void writeImages(const TObj::CUnicodeString& path, int format, const std::vector<TObj::CPtr<Image::IImage>>& pages)
{
    TObj::CPtr<Image::IImageWriter> writer = services()->GetImageFormats()->FindByCode(format)->CreateWriter(path);
    for (const auto& page : pages)
        writer->WriteImage(page);
}

TObj::CPtr<IProject> openProject(const TObj::CUnicodeString& path)
{
    auto project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(path, errors);
    return project;
}

} // namespace

TEST(PageImageUpkeep, ImagesNoPageRefersToGoAtTheNextOpenButNotFromABorrowedFolder)
{
    CScratchFolder folder;
    writeImages(folder.File("one.png"), Image::IFF_Png, {noisePage(40, 30, 1)});
    const std::string images = folder.Path("batch_Images");
    {
        auto project = TObj::CreateObject<IProject>(ON_Project);
        project->Create(folder.File("batch.zqm"), MorvathStudio::PT_Layout);
        CPageItems added;
        project->GetBatch()->AddFiles({folder.File("one.png")}, added, nullptr, nullptr);
        project->Save();
        project->SaveCopy(folder.File("copy.zqm"), false); // borrows batch_Images
        project->Close(0);
    }
    const std::vector<std::string> kept = FilesIn(images);
    ASSERT_EQ(kept.size(), 1u);
    // What a killed add leaves: images of pages the saved project never had.
    for (const char* stray : {"page2.png", "page3-1.png"})
        std::filesystem::copy_file(images + "/" + kept[0], images + "/" + stray);
    ProjectTest::WriteBytes(images + "/notes.txt", "mine");

    // The borrowing copy only reads the folder: it removes nothing there.
    const std::vector<std::string> before = FilesIn(images);
    openProject(folder.File("copy.zqm"))->Close(0);
    EXPECT_EQ(FilesIn(images), before);

    auto project = openProject(folder.File("batch.zqm"));
    std::vector<std::string> expected = kept;
    expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(images), expected);
    EXPECT_NO_THROW(project->GetBatch()->GetPageItem(1)->GetPage()->GetImageHolder());
}

// One page image of many rows is read in bands with a word to the progress after each, so a
// cancel stops it half-way: no page is added and no image is left behind.
TEST(PageImageUpkeep, OneLargeImageReportsProgressAndStopsOnCancel)
{
    CScratchFolder folder;
    writeImages(folder.File("large.png"), Image::IFF_Png, {colourPage(600, 2400)});
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("batch.zqm"), MorvathStudio::PT_Layout);
    CCountingCallback callback;
    project->SetProgressCallback(&callback);

    CPageItems added;
    project->GetBatch()->AddFiles({folder.File("large.png")}, added, nullptr, nullptr);
    ASSERT_EQ(added.Size(), 1);
    EXPECT_GE(callback.Percents, 5); // a word for each band of rows (a megabyte of pixels)
    const int questions = callback.Continues;

    callback.StopAt = 4; // past the question before the file, inside the image
    callback.Continues = 0;
    CPageItems more;
    project->GetBatch()->AddFiles({folder.File("large.png")}, more, nullptr, nullptr);
    EXPECT_EQ(more.Size(), 0);
    // Stopped inside the image: far fewer questions than a whole read (a loaded machine may add a
    // timed question after the stop).
    EXPECT_GE(callback.Continues, 4);
    EXPECT_LT(callback.Continues, questions);
    EXPECT_EQ(project->GetBatch()->GetPageItems()->GetCount(), 1);
    EXPECT_EQ(FilesIn(folder.Path("batch_Images")).size(), 1u);
}

// The page read, its image is written on a worker band by band: a cancel heard while the worker
// writes stops it there, and neither the page nor its image is kept.
TEST(PageImageUpkeep, ACancelStopsTheWriteOfAPageOnItsWorker)
{
    // Colour noise: the write takes far longer than the calling thread's next question.
    Image::CBitmap bitmap(2000, 3000, 24);
    std::mt19937 random(7);
    for (int y = 0; y < bitmap.Height(); y++)
        for (int x = 0; x < 3 * bitmap.Width(); x++)
            bitmap.Row(y)[x] = uint8_t(random());
    CScratchFolder folder;
    writeImages(folder.File("noise.tif"), Image::IFF_Tiff, {services()->CreateImage(bitmap, 300, 300)});
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("batch.zqm"), MorvathStudio::PT_Layout);
    // Goes on until the read's last question (after its 100 percent), stops from then on.
    class CStopAfterRead : public CCountingCallback {
    public:
        bool ReadDone = false;
        int AfterRead = 0;
        bool Continue() override { return !ReadDone || ++AfterRead <= 1; }
        bool SetPercent(int percent) override { return ReadDone = ReadDone || percent == 100, true; }
    } callback;
    project->SetProgressCallback(&callback);

    CPageItems added;
    project->GetBatch()->AddFiles({folder.File("noise.tif")}, added, nullptr, nullptr);
    EXPECT_TRUE(callback.ReadDone);
    EXPECT_GE(callback.AfterRead, 2);
    EXPECT_EQ(added.Size(), 0);
    EXPECT_EQ(project->GetBatch()->GetPageItems()->GetCount(), 0);
    EXPECT_TRUE(!std::filesystem::exists(folder.Path("batch_Images")) || FilesIn(folder.Path("batch_Images")).empty());
}

// A document's pages are drawn one after another, with a question before and after each drawing:
// a cancel inside the second page keeps the first, as a cancel between them does.
TEST(PageImageUpkeep, ACancelInsideADocumentsPageKeepsThePagesBeforeIt)
{
    CScratchFolder folder;
    TestSupport::WritePdf(folder.Path("two.pdf"), 2);
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("batch.zqm"), MorvathStudio::PT_Layout);
    CCountingCallback callback;
    // Before the file, before and after page 1, before page 2, then at the start of its drawing.
    // Page 1's image may still be on its worker then, and a cancel heard again while it is would
    // rightly stop it too; answered once, the stop is heard inside page 2's drawing alone.
    callback.StopAt = 5;
    callback.StopOnce = true;
    project->SetProgressCallback(&callback);

    CPageItems added;
    project->GetBatch()->AddFiles({folder.File("two.pdf")}, added, nullptr, nullptr);
    EXPECT_GE(callback.Continues, 5);
    ASSERT_EQ(added.Size(), 1);
    EXPECT_EQ(added[0]->GetSourcePageNumber(), 1);
    EXPECT_EQ(project->GetBatch()->GetPageItems()->GetCount(), 1);
    EXPECT_EQ(FilesIn(folder.Path("batch_Images")).size(), 1u);
}

// A small disk of its own (root may mount one; elsewhere the test is skipped).
class CSmallDisk {
public:
    CSmallDisk(const std::string& path, const char* size) : m_path(path)
    {
        std::filesystem::create_directories(path);
        m_mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~CSmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_path;
    bool m_mounted = false;
};

TEST(PageImageUpkeep, AFullDiskIsNamedAndTheFailedAddTakesItsImagesBack)
{
    CScratchFolder folder;
    const std::string disk = folder.Path("disk");
    CSmallDisk small(disk, "1200k");
    if (!small.Mounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    // Three pages of 600 KB that do not compress: the second no longer fits.
    writeImages(folder.File("three.tif"), Image::IFF_Tiff, {noisePage(800, 750, 1), noisePage(800, 750, 2), noisePage(800, 750, 3)});
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(TObj::CUnicodeString(disk + "/batch.zqm"), MorvathStudio::PT_Layout);
    CPageItems added;
    EXPECT_EQ(CheckErrorOf([&] { project->GetBatch()->AddFiles({folder.File("three.tif")}, added, nullptr, nullptr); }),
        "ERR_IMG_DISK_FULL");
    EXPECT_EQ(project->GetBatch()->GetPageItems()->GetCount(), 0);
    EXPECT_TRUE(FilesIn(disk + "/batch_Images").empty());

    // With the room taken by something else, saving says so too.
    writeImages(folder.File("small.png"), Image::IFF_Png, {noisePage(20, 20, 4)});
    project->GetBatch()->AddFiles({folder.File("small.png")}, added, nullptr, nullptr);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    EXPECT_EQ(CheckErrorOf([&] { project->Save(); }), "ERR_PRJ_DISK_FULL");
    project->Close(0);
}
