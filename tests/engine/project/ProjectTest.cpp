// The project through its interfaces: pages added from image files, page operations with their
// callbacks, page data by kind, and everything coming back after saving and opening again.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CEngineBatch.h"
#include "CEnginePageItem.h"
#include "CEngineProject.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IImagePreprocessingParams.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "ProjectErrors.h"
#include "ProjectTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using ProjectTest::CheckErrorOf;
using ProjectTest::CScratchFolder;
using ProjectTest::FilesIn;

namespace {

// Records what the engine reports; answers Continue with false once `stopAfter` files began.
class CRecordingCallback : public IProgressCallback {
public:
    int StopAfter = -1;
    int Continues = 0;
    std::vector<int> Deleted;  // page ids
    std::vector<int> Changed;  // page ids
    std::vector<bool> DeletedWasGone;

    bool Continue() override { return StopAfter < 0 || Continues++ < StopAfter; }
    bool SetPercent(int) override { return true; }
    bool SetProgress(int, int) override { return true; }
    void OnPageProcessed(IPageItem*) override {}
    void ReportPagesError(const CPageItems&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const CPageItems&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(IPageItem* page) override { Changed.push_back(page->GetPageId()); }
    void OnPageDeleted(IPageItem* page) override
    {
        Deleted.push_back(page->GetPageId());
        DeletedWasGone.push_back(page->IsDeleted());
    }
};

TObj::CPtr<Image::IImageServices> Services()
{
    return TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
}

// A black-and-white page with ink in a corner square and a mark at (x, y), so that turns and
// mirrors can be seen; `blank` leaves it empty.
TObj::CPtr<Image::IImage> MakePage(int width, int height, int resolution, int markX, int markY, bool blank = false)
{
    Image::CBitmap bitmap(width, height, 1);
    auto ink = [&](int x, int y) { bitmap.Row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); };
    if (!blank) {
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 10; x++)
                ink(x, y);
        ink(markX, markY);
        ink(markX + 1, markY);
    }
    return Services()->CreateImage(bitmap, resolution, resolution);
}

bool InkAt(Image::IImage* image, int x, int y)
{
    TObj::CPtr<Image::CBitmap> bitmap = image->GetBitmap();
    if (bitmap->BitsPerPixel() == 1)
        return (bitmap->Row(y)[x / 8] >> (7 - x % 8)) & 1;
    return bitmap->Row(y)[x * (bitmap->BitsPerPixel() / 8)] < 128;
}

void WriteImages(const TObj::CUnicodeString& path, int format, const std::vector<TObj::CPtr<Image::IImage>>& pages)
{
    TObj::CPtr<Image::IImageWriter> writer = Services()->GetImageFormats()->FindByCode(format)->CreateWriter(path);
    for (const auto& page : pages)
        writer->WriteImage(page);
}

// A project with a three-page TIFF and a one-page PNG added, each file its own document.
struct CProjectFixture {
    CScratchFolder Folder;
    TObj::CUnicodeString Path = Folder.File("batch.zqm");
    TObj::CPtr<IProject> Project = TObj::CreateObject<IProject>(ON_Project);
    CRecordingCallback Callback;

    CProjectFixture()
    {
        WriteImages(Folder.File("three.tif"), Image::IFF_Tiff,
            {MakePage(120, 80, 300, 50, 40), MakePage(100, 90, 200, 30, 30), MakePage(64, 64, 300, 20, 20)});
        WriteImages(Folder.File("one.png"), Image::IFF_Png, {MakePage(200, 100, 150, 100, 50)});
        Project->Create(Path, PT_Layout);
        Project->SetProgressCallback(&Callback);
    }
    IBatch* Batch() const { return Project->GetBatch(); }
    CPageItems AddFile(const char* name, const IImagePreprocessingParams* params = nullptr)
    {
        CPageItems added;
        Batch()->AddFiles({Folder.File(name)}, added, nullptr, params);
        Batch()->JoinIntoDocument(added, 0, 0);
        return added;
    }
    CPageItems Pages(std::initializer_list<int> numbers) const
    {
        CPageItems pages;
        for (int n : numbers)
            pages.Add(TObj::CPtr<IPageItem>(Batch()->GetPageItem(n)));
        return pages;
    }
    CEngineBatch* Engine() const { return dynamic_cast<CEngineBatch*>(Batch()); }
    void Reopen()
    {
        Project->Close(0);
        Project = TObj::CreateObject<IProject>(ON_Project);
        TObj::CArray<TObj::CPtr<IError>> errors;
        Project->Open(Path, errors);
        EXPECT_TRUE(errors.IsEmpty());
        Project->SetProgressCallback(&Callback);
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < Batch()->GetPageItems()->GetCount(); i++) {
            IPageItem* item = Batch()->GetPageItems()->GetItem(i);
            EXPECT_EQ(item->GetPageNumber(), i + 1);
            ids.push_back(item->GetPageId());
        }
        return ids;
    }
};

} // namespace

TEST(Project, PagesAddedFromFilesComeBackAfterSaving)
{
    CProjectFixture f;
    const CPageItems tiff = f.AddFile("three.tif");
    const CPageItems png = f.AddFile("one.png");
    ASSERT_EQ(tiff.Size(), 3);
    ASSERT_EQ(png.Size(), 1);
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3, 4}));
    // Size and resolution as recorded, without opening the image.
    EXPECT_EQ(f.Batch()->GetPageImageRect(2), TObj::CRect(0, 0, 100, 90));
    EXPECT_EQ(f.Batch()->GetPageResolution(2), 200);
    EXPECT_EQ(f.Batch()->GetPageImageRect(4), TObj::CRect(0, 0, 200, 100));
    EXPECT_EQ(tiff[2]->GetSourcePageNumber(), 3);
    EXPECT_EQ(png[0]->GetSourcePath(), f.Folder.File("one.png"));
    EXPECT_EQ(tiff[0]->GetSourceDocument(), tiff[2]->GetSourceDocument());
    EXPECT_NE(tiff[0]->GetSourceDocument(), png[0]->GetSourceDocument());
    EXPECT_NE(png[0]->GetSourceDocument(), -1);

    f.Batch()->AssembleDocuments(f.Pages({1, 2, 3}), false, 2);
    f.Batch()->SetFooterMarks(f.Pages({2}), false);
    f.Batch()->SetComment(f.Pages({2, 4}), u"checked by hand");
    f.Batch()->SetUsedForTraining(f.Pages({1, 4}), true);
    f.Batch()->ReportPageError(3, u"cannot read");
    f.Engine()->SetPageData(dynamic_cast<CEnginePageItem*>(tiff[0].Ptr()), PDK_MatchingResult, {1, 2, 3});
    f.Engine()->SetPageData(dynamic_cast<CEnginePageItem*>(tiff[0].Ptr()), PDK_ImageObjects, {7});
    f.Project->SetComment(u"first batch");
    EXPECT_TRUE(f.Project->IsModified());
    f.Project->Save();
    EXPECT_FALSE(f.Project->IsModified());

    f.Reopen();
    EXPECT_EQ(f.Project->GetProjectType(), PT_Layout);
    EXPECT_EQ(f.Project->GetComment(), TObj::CUnicodeString(u"first batch"));
    EXPECT_FALSE(f.Project->IsModified());
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3, 4}));
    IPageItem* first = f.Batch()->GetPageItem(1);
    IPageItem* second = f.Batch()->GetPageItem(2);
    IPageItem* fourth = f.Batch()->GetPageItem(4);
    EXPECT_EQ(first->GetReferenceDocument().FirstPage, 1);
    EXPECT_EQ(first->GetReferenceDocument().LastPage, 2);
    EXPECT_EQ(f.Batch()->GetPageItem(3)->GetReferenceDocument().FirstPage, 3);
    EXPECT_TRUE(first->IsReferenceHeaderPage());
    EXPECT_FALSE(second->IsReferenceFooterPage());
    EXPECT_EQ(second->GetReferenceDocumentIndex(), 2);
    EXPECT_EQ(fourth->GetReferencePageType(), -1);
    EXPECT_EQ(second->GetComment(), TObj::CUnicodeString(u"checked by hand"));
    EXPECT_TRUE(first->IsUsedForTraining());
    EXPECT_FALSE(second->IsUsedForTraining());
    EXPECT_EQ(f.Batch()->GetPageItem(3)->GetErrorText(), TObj::CUnicodeString(u"cannot read"));
    EXPECT_EQ(first->GetSourceDocument(), f.Batch()->GetPageItem(3)->GetSourceDocument());
    EXPECT_TRUE(first->HasPageData(PDK_MatchingResult));
    EXPECT_FALSE(first->HasPageData(PDK_ReferenceLayout));
    EXPECT_EQ(f.Engine()->GetPageData(dynamic_cast<CEnginePageItem*>(first), PDK_MatchingResult), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(f.Batch()->GetPageImageRect(1), TObj::CRect(0, 0, 120, 80));

    // The page image is the one of the source file.
    IPage* page = first->GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPageItem(), first);
    Image::IImage* image = page->GetImageHolder()->GetSourceImage();
    EXPECT_EQ(image->GetInfo()->GetWidth(), 120);
    EXPECT_TRUE(InkAt(image, 50, 40));
    EXPECT_FALSE(InkAt(image, 40, 50));
    EXPECT_NE(page->GetImageHolder()->GetBlackWhiteImage(), nullptr);

    // Reading another item's image does not make its page the one open for display.
    TObj::CPtr<IPage> open(page);
    ASSERT_NE(second->GetImageHolder(), nullptr);
    EXPECT_EQ(second->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 100);
    EXPECT_EQ(first->GetPage(), open.Ptr());
    EXPECT_EQ(first->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 120);
    // Closed, the page object stays the batch's: opened again it is the same, with its edits.
    f.Batch()->CloseOpenPage();
    EXPECT_EQ(first->GetPage(), open.Ptr());
}

TEST(Project, DeletingAndMovingPagesReportAndKeepNumbers)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.AddFile("one.png");
    f.AddFile("three.tif");
    f.Project->Save();
    const std::filesystem::path images(f.Project->GetImageFolder(f.Path).ToUtf8());
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(images), {}), 7);

    TObj::CPtr<IPageItem> doomed = f.Batch()->GetPageItem(2);
    f.Batch()->DeletePages(f.Pages({6, 2}));
    EXPECT_EQ(f.Callback.Deleted, (std::vector<int>{2, 6}));
    EXPECT_EQ(f.Callback.DeletedWasGone, (std::vector<bool>{true, true}));
    EXPECT_TRUE(doomed->IsDeleted());
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 3, 4, 5, 7}));
    // Deleting a page already gone does nothing.
    CPageItems again;
    again.Add(doomed);
    f.Batch()->DeletePages(again);
    EXPECT_EQ(f.Callback.Deleted.size(), 2u);

    f.Batch()->MovePages(f.Pages({4, 5}), 0);
    EXPECT_EQ(f.Ids(), (std::vector<int>{5, 7, 1, 3, 4}));
    f.Batch()->MovePages(f.Pages({1}), 5);
    EXPECT_EQ(f.Ids(), (std::vector<int>{7, 1, 3, 4, 5}));
    // The images of deleted pages stay until the save that forgets them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(images), {}), 7);
    f.Project->Save();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(images), {}), 5);
    f.Reopen();
    EXPECT_EQ(f.Ids(), (std::vector<int>{7, 1, 3, 4, 5}));
    // New pages never take the id of a deleted one.
    const CPageItems added = f.AddFile("one.png");
    EXPECT_EQ(added[0]->GetPageId(), 8);

    // A batch with a callback of its own reports there instead of to the project's.
    CRecordingCallback own;
    f.Batch()->SetProgressCallback(&own);
    const size_t before = f.Callback.Deleted.size();
    f.Batch()->DeletePages(added);
    EXPECT_EQ(own.Deleted, (std::vector<int>{8}));
    EXPECT_EQ(f.Callback.Deleted.size(), before);
    f.Batch()->SetProgressCallback(nullptr);
}

TEST(Project, ImageOperationsReplaceTheImageAndDropPlacedData)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Engine()->SetPageData(dynamic_cast<CEnginePageItem*>(f.Batch()->GetPageItem(1)), PDK_ReferenceLayout, {5});
    f.Project->Save();
    IPageItem* item = f.Batch()->GetPageItem(1);
    ASSERT_TRUE(InkAt(item->GetPage()->GetImageHolder()->GetSourceImage(), 50, 40));

    // The image is 120 x 80 with a mark at (50, 40): a clockwise turn puts it at (80 - 1 - 40, 50).
    f.Batch()->ProcessImageOperation(f.Pages({1}), 0);
    EXPECT_EQ(f.Batch()->GetPageImageRect(1), TObj::CRect(0, 0, 80, 120));
    EXPECT_FALSE(item->HasPageData(PDK_ReferenceLayout));
    EXPECT_EQ(f.Callback.Changed.back(), item->GetPageId());
    Image::IImage* turned = item->GetPage()->GetImageHolder()->GetSourceImage();
    EXPECT_TRUE(InkAt(turned, 39, 50));
    EXPECT_TRUE(InkAt(turned, 39, 51));
    EXPECT_TRUE(InkAt(turned, 79, 0));

    // A page once turned has lost its placed data, even when the user stops right after it.
    f.Engine()->SetPageData(dynamic_cast<CEnginePageItem*>(f.Batch()->GetPageItem(2)), PDK_MatchingResult, {6});
    f.Callback.StopAfter = 1;
    f.Callback.Continues = 0;
    f.Batch()->ProcessImageOperation(f.Pages({2}), 0);
    f.Callback.StopAfter = -1;
    EXPECT_EQ(f.Batch()->GetPageImageRect(2), TObj::CRect(0, 0, 90, 100));
    EXPECT_FALSE(f.Batch()->GetPageItem(2)->HasPageData(PDK_MatchingResult));

    // Where the mark of page 2 goes under the other turns and mirrors.
    const struct {
        int operation;
        int x, y;  // where the mark of page 2 (100 x 90, mark at 30, 30) goes
    } cases[] = {{2, 68, 59}, {3, 68, 30}, {4, 30, 59}, {1, 30, 68}};
    for (const auto& c : cases) {
        CProjectFixture g;
        g.AddFile("three.tif");
        g.Batch()->ProcessImageOperation(g.Pages({2}), c.operation);
        Image::IImage* result = g.Batch()->GetPageItem(2)->GetPage()->GetImageHolder()->GetSourceImage();
        EXPECT_TRUE(InkAt(result, c.x, c.y)) << "operation " << c.operation;
    }

    // Inverting and converting keep the size; the undone file of the last save stays readable.
    f.Batch()->ProcessImageOperation(f.Pages({3}), 5);
    EXPECT_FALSE(InkAt(f.Batch()->GetPageItem(3)->GetPage()->GetImageHolder()->GetSourceImage(), 5, 5));
    f.Project->Close(0);
    f.Reopen();
    EXPECT_EQ(f.Batch()->GetPageImageRect(1), TObj::CRect(0, 0, 120, 80));
    EXPECT_TRUE(InkAt(f.Batch()->GetPageItem(1)->GetPage()->GetImageHolder()->GetSourceImage(), 50, 40));
    EXPECT_TRUE(f.Batch()->GetPageItem(1)->HasPageData(PDK_ReferenceLayout));
}

TEST(Project, PageDataIsDeletedByMask)
{
    const struct {
        int mask;
        unsigned left;
    } cases[] = {
        {PDK_ImageObjects, 2 | 4 | 8 | 16 | 32},
        {PDK_MatchingResult | PDK_MatchingResultData, 1 | 2 | 8 | 32},
        {PDK_ReferenceLayout | PDK_ReferenceLayoutData, 1 | 4 | 16 | 32},
        {PDK_TrainingData, 1 | 2 | 4 | 8 | 16},
        {0, 63},
        {63, 0},
    };
    for (const auto& c : cases) {
        CProjectFixture f;
        f.AddFile("one.png");
        auto* item = dynamic_cast<CEnginePageItem*>(f.Batch()->GetPageItem(1));
        for (unsigned kind = 1; kind <= 32; kind <<= 1)
            f.Engine()->SetPageData(item, kind, {static_cast<uint8_t>(kind)});
        f.Project->Save();
        f.Batch()->DeletePageData(f.Pages({1}), c.mask);
        f.Project->Save();
        f.Reopen();
        IPageItem* reopened = f.Batch()->GetPageItem(1);
        for (unsigned kind = 1; kind <= 32; kind <<= 1) {
            EXPECT_EQ(reopened->HasPageData(static_cast<int>(kind)), (c.left & kind) != 0) << "mask " << c.mask << " kind " << kind;
            const std::vector<uint8_t> expected = (c.left & kind) ? std::vector<uint8_t>{static_cast<uint8_t>(kind)} : std::vector<uint8_t>{};
            EXPECT_EQ(f.Engine()->GetPageData(dynamic_cast<CEnginePageItem*>(reopened), kind), expected);
        }
    }
}

TEST(Project, SavingTheMatchedLayoutMakesItTheReference)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    auto* matched = dynamic_cast<CEnginePageItem*>(f.Batch()->GetPageItem(1));
    auto* plain = dynamic_cast<CEnginePageItem*>(f.Batch()->GetPageItem(2));
    f.Engine()->SetPageData(matched, PDK_MatchingResult, {4, 4});
    f.Engine()->SetPageData(plain, PDK_ReferenceLayout, {2});
    f.Batch()->SaveMatchedLayoutToReferenceLayout(f.Pages({1, 2}));
    EXPECT_EQ(f.Engine()->GetPageData(matched, PDK_ReferenceLayout), (std::vector<uint8_t>{4, 4}));
    EXPECT_TRUE(matched->HasPageData(PDK_MatchingResult));
    // A page without a matched layout keeps its reference.
    EXPECT_EQ(f.Engine()->GetPageData(plain, PDK_ReferenceLayout), (std::vector<uint8_t>{2}));
}

// Pages of many files go through the workers together: whatever their number, the pages join in
// file and page order with the same ids, sizes and image files, and a file that cannot be read
// stops the adding with the files before it kept and none of its own.
TEST(Project, PagesOfManyFilesJoinInOrderWhateverTheWorkers)
{
    CProjectFixture f;
    TObj::CArray<TObj::CUnicodeString> paths;
    for (int i = 0; i < 9; i++) {
        const std::string name = "single" + std::to_string(i) + ".png";
        WriteImages(f.Folder.File(name), Image::IFF_Png, {MakePage(60 + 8 * i, 50 + i, 300, 20 + i, 20)});
        paths.Add(f.Folder.File(name));
    }
    paths.InsertAt(4, f.Folder.File("three.tif"));
    ProjectTest::WriteBytes(f.Folder.Path("broken.png"), "not an image");
    paths.InsertAt(8, f.Folder.File("broken.png"));

    struct CJoined {
        int Id, SourcePage, Width, Height;
        std::string Source, Bytes;
        bool operator==(const CJoined&) const = default;
    };
    auto addWith = [&](int workers) {
        CProjectFixture g;
        g.Engine()->SetWorkerThreads(workers);
        CPageItems added;
        EXPECT_THROW(g.Batch()->AddFiles(paths, added, nullptr, nullptr), TObj::CException);
        std::vector<CJoined> joined;
        for (int i = 0; i < g.Batch()->GetPageItems()->GetCount(); i++) {
            auto* item = dynamic_cast<CEnginePageItem*>(g.Batch()->GetPageItems()->GetItem(i));
            joined.push_back({item->Id, item->SourcePage, item->Width, item->Height, item->SourcePath.ToUtf8(),
                ProjectTest::ReadBytes(g.Engine()->GetImagePath(item).ToUtf8())});
        }
        // Only the pages' own files are left in the image folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(g.Engine()->GetPath().ToUtf8()), {}),
            static_cast<long>(joined.size()));
        return joined;
    };
    const std::vector<CJoined> alone = addWith(1);
    ASSERT_EQ(alone.size(), 10u);   // four single pages, three of the TIFF, three single pages
    EXPECT_EQ(alone[4].Source, f.Folder.Path("three.tif"));
    EXPECT_EQ(alone[6].SourcePage, 3);
    EXPECT_EQ(alone[9].Source, f.Folder.Path("single6.png"));
    EXPECT_TRUE(addWith(4) == alone);
}

TEST(Project, AddingStopsWhenToldAndPreprocessingCleansPages)
{
    {
        CProjectFixture f;
        // The first file and its second page: each page read asks once more, after its one band.
        f.Callback.StopAfter = 4;
        CPageItems added;
        f.Batch()->AddFiles({f.Folder.File("three.tif"), f.Folder.File("one.png")}, added, nullptr, nullptr);
        EXPECT_EQ(added.Size(), 2);
        EXPECT_EQ(f.Batch()->GetPageItems()->GetCount(), 2);
    }
    {
        CProjectFixture f;
        WriteImages(f.Folder.File("blank.tif"), Image::IFF_Tiff,
            {MakePage(100, 100, 300, 50, 50), MakePage(100, 100, 300, 0, 0, true)});
        auto params = TObj::CreateObject<IImagePreprocessingParams>(ON_ImagePreprocessingParams);
        params->SetSkipBlankPages(true);
        params->SetRemoveNoise(true);
        const CPageItems added = f.AddFile("blank.tif", params);
        ASSERT_EQ(added.Size(), 1);
        EXPECT_EQ(added[0]->GetSourcePageNumber(), 1);
        Image::IImage* image = added[0]->GetPage()->GetImageHolder()->GetSourceImage();
        // The mark (two pixels) stays; a lone pixel would not. The square stays.
        EXPECT_TRUE(InkAt(image, 50, 50));
        EXPECT_TRUE(InkAt(image, 5, 5));
    }
    {
        // A file that is no image is refused with the image services' error; nothing is added.
        CProjectFixture f;
        ProjectTest::WriteBytes(f.Folder.Path("notes.txt"), "plain text");
        CPageItems added;
        EXPECT_THROW(f.Batch()->AddFiles({f.Folder.File("notes.txt")}, added, nullptr, nullptr), TObj::CCheckException);
        EXPECT_EQ(f.Batch()->GetPageItems()->GetCount(), 0);
    }
}

TEST(Project, CopiesWithAndWithoutImagesOpenOnTheirOwn)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Batch()->SetComment(f.Pages({3}), u"unsaved change");
    for (const bool withPages : {true, false}) {
        const TObj::CUnicodeString copyPath = f.Folder.File(withPages ? "with.zqm" : "without.zqm");
        f.Project->SaveCopy(copyPath, withPages);
        EXPECT_EQ(std::filesystem::exists(f.Project->GetImageFolder(copyPath).ToUtf8()), withPages);
        auto copy = TObj::CreateObject<IProject>(ON_Project);
        TObj::CArray<TObj::CPtr<IError>> errors;
        copy->Open(copyPath, errors);
        EXPECT_TRUE(errors.IsEmpty());
        ASSERT_EQ(copy->GetBatch()->GetPageItems()->GetCount(), 3);
        IPageItem* third = copy->GetBatch()->GetPageItem(3);
        EXPECT_EQ(third->GetComment(), TObj::CUnicodeString(u"unsaved change"));
        EXPECT_EQ(third->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 64);
    }
    // The project itself still has its change to save.
    EXPECT_TRUE(f.Project->IsModified());

    // Without the images it borrows, the copy still opens, with a warning that says why.
    std::filesystem::rename(f.Project->GetImageFolder(f.Path).ToUtf8(), f.Folder.Path("moved"));
    auto copy = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    copy->Open(f.Folder.File("without.zqm"), errors);
    ASSERT_EQ(errors.Size(), 1);
    EXPECT_EQ(errors[0]->GetSeverity(), ES_Warning);
    EXPECT_EQ(CheckErrorOf([&] { copy->GetBatch()->GetPageItem(1)->GetPage()->GetImageHolder(); }), ERR_PRJ_MISSING_IMAGE.Key());
}

TEST(Project, FilesThatAreNotProjectsAreRefusedAndLeaveNoProjectOpen)
{
    CScratchFolder folder;
    ProjectTest::WriteBytes(folder.Path("taken.zqm"), "precious");
    auto project = TObj::CreateObject<IProject>(ON_Project);
    EXPECT_EQ(CheckErrorOf([&] { project->Create(folder.File("taken.zqm"), PT_Classifier); }), ERR_PRJ_FILE_EXISTS.Key());
    EXPECT_FALSE(project->IsOpen());
    EXPECT_EQ(ProjectTest::ReadBytes(folder.Path("taken.zqm")), "precious");
    TObj::CArray<TObj::CPtr<IError>> errors;
    EXPECT_EQ(CheckErrorOf([&] { project->Open(folder.File("taken.zqm"), errors); }), ERR_PRJ_NOT_A_PROJECT.Key());
    EXPECT_FALSE(project->IsOpen());
    EXPECT_EQ(project->GetBatch(), nullptr);
    EXPECT_EQ(CheckErrorOf([&] { project->Save(); }), ERR_PRJ_NOT_OPEN.Key());
    EXPECT_EQ(CheckErrorOf([&] { project->IsOldFormat(folder.File("taken.zqm")); }), ERR_PRJ_NOT_A_PROJECT.Key());

    project->Create(folder.File("new.wvk"), PT_Classifier);
    EXPECT_FALSE(project->IsOldFormat(folder.File("new.wvk")));
    EXPECT_EQ(project->GetProjectType(), PT_Classifier);
    EXPECT_EQ(project->GetTemplate(), nullptr);
}

TEST(Project, IdleWorkRecordsUnknownImageSizes)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    // Pages whose size was never recorded, as a copy from elsewhere might hold them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.Folder.Path("batch.zqm").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE pages SET width = 0, height = 0 WHERE number IN (1, 3)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    f.Reopen();
    EXPECT_EQ(f.Batch()->GetPageImageRect(1), TObj::CRect(0, 0, 0, 0));
    int steps = 0;
    while (f.Batch()->HasIdleWork() && steps < 10) {
        f.Batch()->DoIdleWork();
        steps++;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(f.Batch()->GetPageImageRect(1), TObj::CRect(0, 0, 120, 80));
    EXPECT_EQ(f.Batch()->GetPageImageRect(3), TObj::CRect(0, 0, 64, 64));
    EXPECT_EQ(CheckErrorOf([&] { f.Batch()->GetPageImageRect(4); }), ERR_PRJ_BAD_PAGE_NUMBER.Key());
}

namespace {

void Sql(const std::string& path, const std::string& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

} // namespace

// A stranger's project file is data, not a list of paths to obey: names that lead out of the
// image folder, an image folder that is not a plain full path, counters that would make the
// next save unreadable and page ids given twice are all refused as damage at open.
TEST(Project, HostileOrDamagedFieldsOpenAsDamaged)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string victim = f.Folder.Path("victim.txt");
    ProjectTest::WriteBytes(victim, "keep me");
    const std::string damaged = "ERR_PRJ_DAMAGED";

    const struct {
        const char* what;
        std::string sql;
    } cases[] = {
        {"name with ..", "UPDATE pages SET image_file = '../../x' WHERE number = 1"},
        {"name up one", "UPDATE pages SET image_file = '../victim.txt' WHERE number = 2"},
        {"absolute name", "UPDATE pages SET image_file = '" + victim + "' WHERE number = 1"},
        {"name in a folder", "UPDATE pages SET image_file = 'sub/page1.png' WHERE number = 1"},
        {"dot dot", "UPDATE pages SET image_file = '..' WHERE number = 3"},
        {"control character", "UPDATE pages SET image_file = 'page1' || char(10) || '.png' WHERE number = 1"},
        {"relative folder", "UPDATE project_info SET value = '../..' WHERE key = 'image_folder'"},
        {"folder with ..", "UPDATE project_info SET value = '" + f.Folder.Path("a/../..") + "' WHERE key = 'image_folder'"},
        {"next page id 0", "UPDATE project_info SET value = 0 WHERE key = 'next_page_id'"},
        {"negative next page id", "UPDATE project_info SET value = -4 WHERE key = 'next_page_id'"},
        {"next page id as text", "UPDATE project_info SET value = 'seven' WHERE key = 'next_page_id'"},
        {"next page id past the id range", "UPDATE project_info SET value = 4294967297 WHERE key = 'next_page_id'"},
        {"next page id just past the id range", "UPDATE project_info SET value = 2147483648 WHERE key = 'next_page_id'"},
        {"next document id 0", "UPDATE project_info SET value = 0 WHERE key = 'next_document_id'"},
        {"page id twice",
            "CREATE TABLE loose AS SELECT * FROM pages; INSERT INTO loose SELECT * FROM pages WHERE number = 1;"
            " UPDATE loose SET number = 9 WHERE rowid = (SELECT max(rowid) FROM loose);"
            " DROP TABLE pages; ALTER TABLE loose RENAME TO pages"},
    };
    const std::string good = ProjectTest::ReadBytes(f.Folder.Path("batch.zqm"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = f.Folder.Path("case.zqm");
        ProjectTest::WriteBytes(path, good);
        Sql(path, c.sql);
        const std::vector<std::string> before = FilesIn(f.Folder.Path(""));
        auto project = TObj::CreateObject<IProject>(ON_Project);
        TObj::CArray<TObj::CPtr<IError>> errors;
        EXPECT_EQ(CheckErrorOf([&] { project->Open(f.Folder.File("case.zqm"), errors); }), damaged);
        EXPECT_FALSE(project->IsOpen());
        EXPECT_EQ(FilesIn(f.Folder.Path("")), before);
        EXPECT_EQ(ProjectTest::ReadBytes(victim), "keep me");
        std::filesystem::remove(path);
    }
}

// A copy saved without its images reads the images of another folder; it deletes, creates and
// writes nothing there, whoever wrote the folder's name into the file.
TEST(Project, BorrowedImageFolderIsOnlyRead)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string elsewhere = f.Folder.Path("elsewhere");
    std::filesystem::create_directories(elsewhere);
    const std::string images = f.Folder.Path("batch_Images");
    for (const std::string& name : FilesIn(images))
        std::filesystem::copy_file(images + "/" + name, elsewhere + "/" + name);
    ProjectTest::WriteBytes(elsewhere + "/victim.txt", "keep me");
    Sql(f.Folder.Path("batch.zqm"), "UPDATE project_info SET value = '" + elsewhere + "' WHERE key = 'image_folder'");
    const std::vector<std::string> borrowed = FilesIn(elsewhere);

    f.Reopen();
    ASSERT_EQ(f.Batch()->GetPageItems()->GetCount(), 3);
    EXPECT_EQ(f.Batch()->GetPageItem(3)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 64);
    CPageItems added;
    EXPECT_EQ(CheckErrorOf([&] { f.Batch()->AddFiles({f.Folder.File("one.png")}, added, nullptr, nullptr); }),
        ERR_PRJ_BORROWED_IMAGES.Key());
    EXPECT_EQ(f.Batch()->GetPageItems()->GetCount(), 3);
    f.Batch()->DeletePages(f.Pages({1}));
    f.Project->Save();
    EXPECT_EQ(FilesIn(elsewhere), borrowed);

    // Nor is a borrowed folder that is gone made again.
    const std::string gone = f.Folder.Path("gone");
    f.Project->Close(0);
    Sql(f.Folder.Path("batch.zqm"), "UPDATE project_info SET value = '" + gone + "' WHERE key = 'image_folder'");
    f.Project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    f.Project->Open(f.Path, errors);
    EXPECT_EQ(errors.Size(), 1); // the folder is missing
    EXPECT_EQ(CheckErrorOf([&] { f.Batch()->AddFiles({f.Folder.File("one.png")}, added, nullptr, nullptr); }),
        ERR_PRJ_BORROWED_IMAGES.Key());
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// Page images written for pages that were never saved (an interrupted save, a batch closed
// unsaved) go at the next save; the user's own files in the folder stay.
TEST(Project, StrayPageImagesGoAtTheNextSave)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    const std::string images = f.Folder.Path("batch_Images");
    const std::vector<std::string> saved = FilesIn(images);
    ASSERT_EQ(saved.size(), 3u);
    f.AddFile("one.png"); // written, never saved
    f.Project->Close(0);
    for (const char* name : {"page77.png", "page8-3.png", "notes.txt", "page-scan.png", "pages.png", "page9.png.bak"})
        ProjectTest::WriteBytes(images + "/" + name, "x");

    f.Reopen();
    f.Batch()->SetComment(f.Pages({1}), u"changed");
    f.Project->Save();
    EXPECT_EQ(FilesIn(images),
        (std::vector<std::string>{"notes.txt", "page-scan.png", "page1.tif", "page2.tif", "page3.tif", "page9.png.bak", "pages.png"}));
}

// An add writes each page to a temporary file it makes itself: a link planted at that name (a
// project folder from someone else may hold anything) is passed over, never written through.
TEST(Project, AnAddNeverWritesThroughALinkInTheImageFolder)
{
    CProjectFixture f;
    const std::string images = f.Folder.Path("batch_Images");
    std::filesystem::create_directories(images);
    const std::string victim = f.Folder.Path("victim.txt");
    ProjectTest::WriteBytes(victim, "keep me");
    for (int n = 1; n <= 4; n++)
        for (const char* extension : {".png", ".tif"})
            std::filesystem::create_symlink(victim, images + "/page0-" + std::to_string(n) + extension + ".part" + std::to_string(getpid()));
    f.AddFile("three.tif");
    f.AddFile("one.png");
    f.Project->Save();
    EXPECT_EQ(ProjectTest::ReadBytes(victim), "keep me");
    ASSERT_EQ(f.Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.Batch()->GetPageItem(4)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 200);
    // The links were leftovers of no page: the save's clean-up took them, not what they named.
    EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif", "page4.tif"}));
}

// An image folder that is a link leads to a folder that may be anyone's: open and save delete
// nothing there, though the pages are read through it.
TEST(Project, ALinkedImageFolderIsNeverCleaned)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string images = f.Folder.Path("batch_Images");
    const std::string elsewhere = f.Folder.Path("elsewhere");
    std::filesystem::rename(images, elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, images);
    for (const char* name : {"page77.png", "page8-3.png", "page0-1.png.part12"})
        ProjectTest::WriteBytes(elsewhere + "/" + name, "x");
    const std::vector<std::string> before = FilesIn(elsewhere);

    f.Reopen();
    EXPECT_EQ(FilesIn(elsewhere), before);
    EXPECT_EQ(f.Batch()->GetPageItem(3)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 64);
    f.Batch()->DeletePages(f.Pages({1}));
    f.Project->Save();
    EXPECT_EQ(FilesIn(elsewhere), before);
}

// The temporary files of an add that was killed belong to no page: they go when the project is
// next opened, as other leftovers do. Names not of that form stay.
TEST(Project, TemporaryImagesOfAKilledAddGoAtOpen)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string images = f.Folder.Path("batch_Images");
    for (const char* name : {"page0-3.png.part4711", "page0-12.tif.part99-2", "page5.png.part1", "notes.part1", "page0-3.png.part",
             "page0-3.png.partial", "page0-3.png.part12x"})
        ProjectTest::WriteBytes(images + "/" + name, "x");

    f.Reopen();
    EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"notes.part1", "page0-3.png.part", "page0-3.png.part12x",
                                   "page0-3.png.partial", "page1.tif", "page2.tif", "page3.tif"}));
}

// A project open in one instance opens read-only in a second, which says so: two instances that
// both saved would give out the same page ids, and the last save would drop the other's pages.
// The second writes no image and saves nothing; a copy is still made.
TEST(Project, ASecondInstanceOpensReadOnlyAndSavesNothing)
{
    const char* source = std::getenv("PRAXEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(TObj::AddResourceModule(TObj::CUnicodeString(std::string(source) + "/resources/texts/project.txt")));
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    TObj::CPtr<IProject> other = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    other->Open(f.Path, errors);
    ASSERT_EQ(errors.Size(), 1);
    EXPECT_EQ(errors[0]->GetSeverity(), ES_Warning);
    EXPECT_NE(errors[0]->GetText().Find(f.Path), -1);
    other->SetComment(u"from the other");
    CPageItems added;
    EXPECT_EQ(CheckErrorOf([&] { other->GetBatch()->AddFiles({f.Folder.File("one.png")}, added, nullptr, nullptr); }),
        ERR_PRJ_READ_ONLY.Key());
    EXPECT_EQ(CheckErrorOf([&] { other->Save(); }), ERR_PRJ_READ_ONLY.Key());
    other->SaveCopy(f.Folder.File("copy.zqm"), true);

    f.AddFile("one.png");
    f.Project->Save();
    other->Close(0);
    f.Reopen();
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.Project->GetComment(), TObj::CUnicodeString());
    EXPECT_EQ(FilesIn(f.Folder.Path("batch_Images")), (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif", "page4.tif"}));
}

// Whatever lets two instances write (a lock the file system does not keep, a program without
// it), a save never replaces a file saved by someone else since it was read.
TEST(Project, ASaveNeverReplacesPagesSavedElsewhere)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    {
        // Another writer, as a second instance without the open lock would be.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.Folder.Path("batch.zqm").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "UPDATE pages SET comment = 'elsewhere' WHERE id = 1", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    f.Batch()->SetComment(f.Pages({2}), u"here");
    EXPECT_EQ(CheckErrorOf([&] { f.Project->Save(); }), ERR_PRJ_CHANGED_ELSEWHERE.Key());
    f.Reopen();
    EXPECT_EQ(f.Batch()->GetPageItem(1)->GetComment(), TObj::CUnicodeString(u"elsewhere"));
    EXPECT_EQ(f.Batch()->GetPageItem(2)->GetComment(), TObj::CUnicodeString());
    // Our own saves follow each other freely.
    f.Batch()->SetComment(f.Pages({2}), u"here");
    f.Project->Save();
    f.Batch()->SetComment(f.Pages({3}), u"again");
    f.Project->Save();
}

// Pages the writing instance added and has not saved are in no file yet: their images must
// survive another instance's open, as must images of pages another instance still shows. Once
// the other has closed, what no page refers to goes.
TEST(Project, AnotherOpenInstanceKeepsItsImages)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string images = f.Folder.Path("batch_Images");
    TObj::CPtr<IProject> other = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    other->Open(f.Path, errors);
    ASSERT_TRUE(errors.IsEmpty());
    CPageItems added;
    other->GetBatch()->AddFiles({f.Folder.File("one.png")}, added, nullptr, nullptr);
    ASSERT_EQ(added.Size(), 1);
    const std::vector<std::string> all = FilesIn(images);
    ASSERT_EQ(all, (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif", "page4.tif"}));

    TObj::CPtr<IProject> third = TObj::CreateObject<IProject>(ON_Project);
    third->Open(f.Path, errors);
    EXPECT_EQ(errors.Size(), 1); // open elsewhere, read-only
    EXPECT_EQ(FilesIn(images), all);
    CPageItems first;
    first.Add(TObj::CPtr<IPageItem>(other->GetBatch()->GetPageItem(1)));
    other->GetBatch()->DeletePages(first);
    other->Save();
    EXPECT_EQ(FilesIn(images), all);
    // The third still shows the page the other deleted.
    EXPECT_EQ(third->GetBatch()->GetPageItem(1)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 120);

    third->Close(0);
    other->Save();
    EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"page2.tif", "page3.tif", "page4.tif"}));
}

// The same across processes: a second program holding the project open with an unsaved page.
// This one then opens read-only, is told so, cannot save, and removes none of the other's
// images. The test runs itself as that program (the helper below does nothing in a normal run).
TEST(Project, AnotherProgramHoldingTheProjectOpenKeepsItsImages)
{
    if (const char* holding = std::getenv("PRAXEL_TEST_HOLD_PROJECT")) {
        // The helper: open, add a page, say so, and wait to be told to go (at most a minute).
        const std::string folder = holding;
        TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
        TObj::CArray<TObj::CPtr<IError>> errors;
        project->Open(TObj::CUnicodeString(folder + "/batch.zqm"), errors);
        CPageItems added;
        project->GetBatch()->AddFiles({TObj::CUnicodeString(folder + "/one.png")}, added, nullptr, nullptr);
        ProjectTest::WriteBytes(folder + "/ready.tmp", "ready");
        std::filesystem::rename(folder + "/ready.tmp", folder + "/ready");
        for (int i = 0; i < 600 && !std::filesystem::exists(folder + "/go"); i++)
            usleep(100000);
        project->Save();
        _exit(0);
    }
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string folder = f.Folder.Path("");
    const pid_t helper = fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        setenv("PRAXEL_TEST_HOLD_PROJECT", folder.c_str(), 1);
        // The helper runs this one test, whichever share of the tests this run is.
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
        execl("/proc/self/exe", "helper", "--gtest_filter=Project.AnotherProgramHoldingTheProjectOpenKeepsItsImages", nullptr);
        _exit(127);
    }
    bool ready = false;
    for (int i = 0; i < 1200 && !(ready = std::filesystem::exists(folder + "/ready")); i++)
        usleep(50000);
    const std::string images = f.Folder.Path("batch_Images");
    const std::vector<std::string> withUnsaved = FilesIn(images);
    int warnings = 0;
    std::string refused;
    if (ready) {
        f.Project = TObj::CreateObject<IProject>(ON_Project);
        TObj::CArray<TObj::CPtr<IError>> errors;
        f.Project->Open(f.Path, errors);
        warnings = errors.Size();
        refused = CheckErrorOf([&] { f.AddFile("one.png"); }) + " " + CheckErrorOf([&] { f.Project->Save(); });
        f.Project->Close(0);
    }
    const std::vector<std::string> afterSave = FilesIn(images);
    ProjectTest::WriteBytes(folder + "/go", "go");
    ASSERT_TRUE(ready);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(refused, ERR_PRJ_READ_ONLY.Key() + " " + ERR_PRJ_READ_ONLY.Key());
    EXPECT_EQ(withUnsaved, (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif", "page4.tif"}));
    EXPECT_EQ(afterSave, withUnsaved);
    int status = 0;
    waitpid(helper, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    f.Reopen();
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif", "page4.tif"}));
}

// The old-format check reads a file whose last save was interrupted as opening it would: the
// journal is rolled back, not refused.
TEST(Project, OldFormatCheckReadsThroughAnInterruptedSave)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string path = f.Folder.Path("batch.zqm");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A save that spilled into the file and died before its commit.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; INSERT INTO objects VALUES('junk', zeroblob(2000000));"
            " UPDATE pages SET comment = 'half saved';", nullptr, nullptr, nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(path + "-journal"));

    EXPECT_FALSE(f.Project->IsOldFormat(f.Path));
    f.Reopen();
    EXPECT_EQ(f.Batch()->GetPageItem(1)->GetComment(), TObj::CUnicodeString());
}

namespace {

// Runs `work` in a child process and returns what it wrote to its pipe. `asOtherUser` runs it as
// a user other than the owner of the test's files where the test runs as root (permissions bind
// everyone else); otherwise as the test's own user.
std::string InChild(const std::function<std::string()>& work, bool asOtherUser)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::string said;
        if (asOtherUser && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            said = "could not become another user";
        else
            try {
                said = work();
            } catch (const std::exception& e) {
                said = std::string("exception: ") + e.what();
            } catch (...) {
                said = "exception";
            }
        (void)!write(out[1], said.data(), said.size());
        _exit(0);
    }
    close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

std::string Texts(const TObj::CArray<TObj::CPtr<IError>>& errors)
{
    std::string texts;
    for (int i = 0; i < errors.Size(); i++)
        texts += (i ? "\n" : "") + errors[i]->GetText().ToUtf8();
    return texts;
}

} // namespace

// A copy saved onto the project through another name of it (a linked folder, a link to the file,
// a second hard link) would replace the file this instance saves to, or copy each image onto
// itself: it is refused before anything is written, and the project saves and reopens as before.
TEST(Project, ACopyOntoTheProjectUnderAnotherNameIsRefused)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    std::filesystem::create_directory_symlink(f.Folder.Path(""), f.Folder.Path("linked-folder"));
    std::filesystem::create_symlink(f.Folder.Path("batch.zqm"), f.Folder.Path("link.zqm"));
    std::filesystem::create_hard_link(f.Folder.Path("batch.zqm"), f.Folder.Path("second-name.zqm"));
    const std::vector<std::string> images = FilesIn(f.Folder.Path("batch_Images"));
    for (const char* target : {"linked-folder/batch.zqm", "link.zqm", "second-name.zqm"})
        for (const bool withPages : {true, false}) {
            SCOPED_TRACE(std::string(target) + (withPages ? " with pages" : " without pages"));
            EXPECT_EQ(CheckErrorOf([&] { f.Project->SaveCopy(f.Folder.File(target), withPages); }), ERR_PRJ_SAME_FILE.Key());
            EXPECT_EQ(FilesIn(f.Folder.Path("batch_Images")), images);
        }
    EXPECT_EQ(FilesIn(f.Folder.Path("")), (std::vector<std::string>{"batch.zqm", "batch_Images", "link.zqm", "linked-folder",
                                              "one.png", "second-name.zqm", "three.tif"}));
    f.AddFile("one.png");
    f.Project->Save();
    f.Reopen();
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3, 4}));
    f.AddFile("one.png");
    EXPECT_EQ(f.Batch()->GetPageItem(5)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 200);
}

// A project file reached through a link keeps its page images beside the file itself, whichever
// name opened it; a copy saved onto a link is written where the link leads, and the link stays.
TEST(Project, AProjectFileThatIsALinkKeepsItsImagesBesideTheFile)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    CScratchFolder elsewhere;
    const TObj::CUnicodeString link = elsewhere.File("linked.zqm");
    std::filesystem::create_symlink(f.Folder.Path("batch.zqm"), link.ToUtf8());
    f.Project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    f.Project->Open(link, errors);
    EXPECT_EQ(Texts(errors), "");
    EXPECT_EQ(f.Project->GetImageFolder(link), f.Folder.File("batch_Images"));
    EXPECT_EQ(f.Batch()->GetPageItem(3)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 64);
    f.AddFile("one.png");
    f.Project->Save();
    EXPECT_EQ(FilesIn(f.Folder.Path("batch_Images")), (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif", "page4.tif"}));
    EXPECT_EQ(FilesIn(elsewhere.Path("")), (std::vector<std::string>{"linked.zqm"}));

    ProjectTest::WriteBytes(f.Folder.Path("old.zqm"), "an old file");
    std::filesystem::create_symlink(f.Folder.Path("old.zqm"), elsewhere.Path("copy.zqm"));
    f.Project->SaveCopy(elsewhere.File("copy.zqm"), true);
    EXPECT_TRUE(std::filesystem::is_symlink(elsewhere.Path("copy.zqm")));
    EXPECT_EQ(FilesIn(elsewhere.Path("")), (std::vector<std::string>{"copy.zqm", "linked.zqm"}));
    EXPECT_EQ(FilesIn(f.Folder.Path("old_Images")), FilesIn(f.Folder.Path("batch_Images")));
    f.Project->Close(0);
    f.Path = elsewhere.File("copy.zqm");
    f.Reopen();
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.Batch()->GetPageItem(4)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 200);
}

// Instances that open a project at the same moment (two programs started on it together) must
// leave one of them able to save: never both, and never neither.
TEST(Project, OfInstancesOpeningAtOnceOneWrites)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const int rounds = 50;
    int neither = 0, both = 0, failed = 0;
    for (int round = 0; round < rounds; round++) {
        int gate[2], hold[2], said[2];
        ASSERT_EQ(pipe(gate) | pipe(hold) | pipe(said), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            if (child == 0) {
                close(gate[1]);
                close(hold[1]);
                close(said[0]);
                char byte;
                (void)!read(gate[0], &byte, 1); // returns when the gate closes: both start together
                char answer = 'x';
                try {
                    TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
                    TObj::CArray<TObj::CPtr<IError>> errors;
                    project->Open(f.Path, errors);
                    answer = errors.IsEmpty() ? 'w' : 'r';
                    (void)!write(said[1], &answer, 1);
                    (void)!read(hold[0], &byte, 1); // open until both have answered
                    project->Close(0);
                } catch (...) {
                    (void)!write(said[1], &answer, 1);
                }
                _exit(0);
            }
        }
        close(gate[0]);
        close(hold[0]);
        close(said[1]);
        close(gate[1]);
        std::string answers;
        char answer;
        while (answers.size() < 2 && read(said[0], &answer, 1) == 1)
            answers += answer;
        close(hold[1]);
        close(said[0]);
        for (pid_t child : children)
            waitpid(child, nullptr, 0);
        std::sort(answers.begin(), answers.end());
        neither += answers == "rr";
        both += answers == "ww";
        failed += answers != "rw" && answers != "rr" && answers != "ww";
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(both, 0);
    EXPECT_EQ(neither, 0) << "of " << rounds << " rounds";
}

// A project this user may not save opens read-only and says what is true: its file, or the folder
// the save makes its journal in, cannot be written. The add refuses before writing any image.
TEST(Project, AProjectThisUserMayNotWriteOpensReadOnlyAndSaysWhy)
{
    const bool root = geteuid() == 0;
    for (const bool folderLocked : {false, true}) {
        SCOPED_TRACE(folderLocked ? "folder not writable" : "file not writable");
        CProjectFixture f;
        f.AddFile("three.tif");
        f.Project->Save();
        f.Project->Close(0);
        namespace fs = std::filesystem;
        const std::string folder = f.Folder.Path("");
        const std::string images = f.Folder.Path("batch_Images");
        // As root the files stay root's and the child is another user; otherwise the owner's own
        // write bits are taken away.
        fs::permissions(images, fs::perms::all);
        fs::permissions(f.Path.ToUtf8(), folderLocked ? fs::perms::all : (root ? fs::perms(0644) : fs::perms(0444)));
        fs::permissions(folder, folderLocked ? (root ? fs::perms(0755) : fs::perms(0555)) : fs::perms::all);
        const std::string before = ProjectTest::ReadBytes(f.Path.ToUtf8());
        const std::string said = InChild([&] {
            TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
            TObj::CArray<TObj::CPtr<IError>> errors;
            project->Open(f.Path, errors);
            CPageItems added;
            project->SetComment(u"changed");
            return Texts(errors) + "|" +
                CheckErrorOf([&] { project->GetBatch()->AddFiles({f.Folder.File("one.png")}, added, nullptr, nullptr); }) + "|" +
                CheckErrorOf([&] { project->Save(); });
        }, true);
        fs::permissions(folder, fs::perms::all);
        const std::string reason = std::strerror(EACCES);
        const std::string expected = folderLocked
            ? ERR_PRJ_FOLDER_NOT_WRITABLE.SubstParam(f.Path, TObj::CUnicodeString(folder.substr(0, folder.size() - 1)),
                TObj::CUnicodeString(reason)).ToUtf8() + "|" + ERR_PRJ_FOLDER_NOT_WRITABLE.Key() + "|" + ERR_PRJ_FOLDER_NOT_WRITABLE.Key()
            : ERR_PRJ_FILE_NOT_WRITABLE.SubstParam(f.Path, TObj::CUnicodeString(reason)).ToUtf8() + "|" +
                ERR_PRJ_FILE_NOT_WRITABLE.Key() + "|" + ERR_PRJ_FILE_NOT_WRITABLE.Key();
        EXPECT_EQ(said, expected);
        EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif"}));
        EXPECT_EQ(ProjectTest::ReadBytes(f.Path.ToUtf8()), before);
    }
}

namespace {

// A child process the test talks to: a byte at a time to it, a line at a time from it.
class CChildProgram {
public:
    CChildProgram() = default;
    CChildProgram(const CChildProgram&) = delete;
    CChildProgram& operator=(const CChildProgram&) = delete;
    ~CChildProgram()
    {
        close(m_to[1]);
        close(m_from[0]);
        Wait();
    }
    // Sends the program a byte.
    void Tell() { (void)!write(m_to[1], "x", 1); }
    // The program's next line; empty once it ended.
    std::string Hear()
    {
        std::string line;
        char c;
        while (read(m_from[0], &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void Kill()
    {
        if (m_pid > 0)
            kill(m_pid, SIGKILL);
        Wait();
    }
    void Wait()
    {
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // Whether the program has not ended yet.
    bool Running()
    {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            m_pid = -1;
        return m_pid > 0;
    }

protected:
    // Runs `body` in a new process, which ends when it returns.
    void Start(const std::function<void()>& body)
    {
        if (pipe(m_to) != 0 || pipe(m_from) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(m_to[1]);
            close(m_from[0]);
            body();
            _exit(0);
        }
        close(m_to[0]);
        close(m_from[1]);
    }
    // In the program: waits for a byte; false once the test closed its end.
    bool Heard()
    {
        char byte;
        return read(m_to[0], &byte, 1) == 1;
    }
    void Say(const std::string& text) { (void)!write(m_from[1], (text + "\n").data(), text.size() + 1); }

private:
    pid_t m_pid = -1;
    int m_to[2] = {-1, -1}, m_from[2] = {-1, -1};
};

// Another program with a project open: a child process that opens `path`, tells how, and saves a
// change each time it is asked, answering the save's error key (empty when it saved).
class COtherProgram : public CChildProgram {
public:
    explicit COtherProgram(const TObj::CUnicodeString& path)
    {
        Start([&] {
            TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
            TObj::CArray<TObj::CPtr<IError>> errors;
            const std::string opened = CheckErrorOf([&] { project->Open(path, errors); });
            Say(opened.empty() ? (errors.IsEmpty() ? "writing" : "read-only") : opened);
            while (Heard())
                Say(CheckErrorOf([&] {
                    project->SetComment(u"saved by the other");
                    project->Save();
                }));
        });
        m_opened = Hear();
    }
    const std::string& Opened() const { return m_opened; }
    std::string Save()
    {
        Tell();
        return Hear();
    }

private:
    std::string m_opened;
};

} // namespace

// A copy saved onto a project another program has open would take the file from under it (its
// next save fails) and put the copy's page images over its own of the same names: it is refused
// before anything is written, with or without the pages. Once the other has closed, it goes.
TEST(Project, ACopyIsNeverSavedOverAProjectAnotherProgramHasOpen)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->Close(0);
    const std::string images = f.Folder.Path("batch_Images");
    const std::string firstImage = ProjectTest::ReadBytes(images + "/page1.tif");
    const std::vector<std::string> files = FilesIn(f.Folder.Path(""));
    {
        COtherProgram other(f.Path);
        ASSERT_EQ(other.Opened(), "writing");
        // Another project, whose page 1 has its image under a name of the same page id.
        f.Project = TObj::CreateObject<IProject>(ON_Project);
        f.Project->Create(f.Folder.File("other.zqm"), PT_Layout);
        WriteImages(f.Folder.File("wide.tif"), Image::IFF_Tiff, {MakePage(300, 40, 300, 5, 5)});
        f.AddFile("wide.tif");
        f.Project->Save();
        const std::string saved = ProjectTest::ReadBytes(f.Folder.Path("batch.zqm"));
        for (const bool withPages : {true, false}) {
            SCOPED_TRACE(withPages ? "with pages" : "without pages");
            EXPECT_EQ(CheckErrorOf([&] { f.Project->SaveCopy(f.Path, withPages); }), ERR_PRJ_COPY_TARGET_OPEN.Key());
            EXPECT_EQ(ProjectTest::ReadBytes(images + "/page1.tif"), firstImage);
            EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif"}));
            EXPECT_EQ(ProjectTest::ReadBytes(f.Folder.Path("batch.zqm")), saved);
        }
        EXPECT_EQ(other.Save(), "");
    }
    // A name that is no file is refused for what it is, not as a project open elsewhere.
    std::filesystem::create_directory(f.Folder.Path("folder.zqm"));
    try {
        f.Project->SaveCopy(f.Folder.File("folder.zqm"), false);
        ADD_FAILURE() << "a copy replaced a folder";
    } catch (const TObj::CCheckException& e) {
        EXPECT_NE(e.Error().Key(), ERR_PRJ_COPY_TARGET_OPEN.Key());
    } catch (const TObj::CException&) {
    }
    std::filesystem::remove(f.Folder.Path("folder.zqm"));

    f.Project->SaveCopy(f.Path, true);
    std::vector<std::string> after = files;
    after.insert(after.end(), {"other.zqm", "other_Images", "wide.tif"});
    std::sort(after.begin(), after.end());
    EXPECT_EQ(FilesIn(f.Folder.Path("")), after);
    f.Project->Close(0);
    f.Reopen();
    ASSERT_EQ(f.Ids(), (std::vector<int>{1}));
    EXPECT_EQ(f.Batch()->GetPageItem(1)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 300);
}

// A project file that a program without the open lock replaced while it was open here (or a file
// manager moved away) leaves this instance's pages without their file, and the image folder may
// now be another project's: this instance says what happened and writes nothing there, neither a
// save nor an added or turned page's image. A copy under another name keeps its work.
TEST(Project, AProjectReplacedUnderAnInstanceSaysSoAndWritesNoImage)
{
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "replaced");
        CProjectFixture f;
        f.AddFile("three.tif");
        f.Project->Save();
        {
            TObj::CPtr<IProject> other = TObj::CreateObject<IProject>(ON_Project);
            other->Create(f.Folder.File("other.zqm"), PT_Layout);
            other->SetComment(u"the other");
            other->Save();
        }
        const std::string images = f.Folder.Path("batch_Images");
        if (removed)
            std::filesystem::rename(f.Folder.Path("batch.zqm"), f.Folder.Path("moved.zqm"));
        else
            std::filesystem::rename(f.Folder.Path("other.zqm"), f.Folder.Path("batch.zqm"));
        f.Batch()->SetComment(f.Pages({1}), u"unsaved");
        EXPECT_EQ(CheckErrorOf([&] { f.Project->Save(); }), ERR_PRJ_CHANGED_ELSEWHERE.Key());
        EXPECT_EQ(CheckErrorOf([&] { f.AddFile("one.png"); }), ERR_PRJ_CHANGED_ELSEWHERE.Key());
        EXPECT_EQ(CheckErrorOf([&] { f.Batch()->ProcessImageOperation(f.Pages({2}), 0); }), ERR_PRJ_CHANGED_ELSEWHERE.Key());
        EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"page1.tif", "page2.tif", "page3.tif"}));

        f.Project->SaveCopy(f.Folder.File("rescued.zqm"), true);
        f.Project->Close(0);
        if (!removed) {
            f.Reopen();
            EXPECT_EQ(f.Project->GetComment(), TObj::CUnicodeString(u"the other"));
        }
        f.Path = f.Folder.File("rescued.zqm");
        f.Reopen();
        EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(f.Batch()->GetPageItem(1)->GetComment(), TObj::CUnicodeString(u"unsaved"));
        EXPECT_EQ(f.Batch()->GetPageItem(2)->GetPage()->GetImageHolder()->GetSourceImage()->GetInfo()->GetWidth(), 100);
    }
}

// A Save a Copy killed while it wrote leaves its temporary file, as large as the project, beside
// the copy's name: the next open of a project in that folder removes it. A copy another program
// is writing at that moment (here stopped in the middle) keeps its file and completes.
TEST(Project, WhatAKilledCopyLeftGoesAtTheNextOpen)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    // Enough to write that a copy takes a while.
    f.Project->SetComment(TObj::CUnicodeString(std::u16string(8 << 20, u'x')));
    f.Project->Save();
    f.Project->Close(0);
    const std::string folder = f.Folder.Path("");
    // A program that saves copies as `name` until told to stop; it ends with 1 if one fails.
    auto copier = [&](const char* name) {
        const pid_t child = fork();
        if (child == 0) {
            TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
            TObj::CArray<TObj::CPtr<IError>> errors;
            try {
                project->Open(f.Path, errors);
                while (!std::filesystem::exists(folder + "/stop"))
                    project->SaveCopy(f.Folder.File(name), false);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        return child;
    };
    // Stops `child` while its temporary file is there, written into.
    auto stopWhileWriting = [&](pid_t child, const std::string& temporary) {
        auto written = [&] {
            std::error_code error;
            const auto size = std::filesystem::file_size(temporary, error);
            return !error && size > 0;
        };
        for (int i = 0; i < 20000; i++) {
            if (written()) {
                kill(child, SIGSTOP);
                waitpid(child, nullptr, WUNTRACED);
                if (written())
                    return true;
                kill(child, SIGCONT);
            }
            usleep(200);
        }
        return false;
    };
    const std::string killedTemporary = folder + "/killed.zqm.saving";
    const pid_t killed = copier("killed.zqm");
    ASSERT_GT(killed, 0);
    const bool stoppedKilled = stopWhileWriting(killed, killedTemporary);
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    ASSERT_TRUE(stoppedKilled);

    const std::string liveTemporary = folder + "/live.zqm.saving";
    const pid_t live = copier("live.zqm");
    ASSERT_GT(live, 0);
    const bool stoppedLive = stopWhileWriting(live, liveTemporary);
    if (stoppedLive) {
        // Read-only here: the stopped program has the project open.
        TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
        TObj::CArray<TObj::CPtr<IError>> errors;
        project->Open(f.Path, errors);
    }
    const bool killedGone = !std::filesystem::exists(killedTemporary) && !std::filesystem::exists(killedTemporary + "-journal");
    const bool liveKept = std::filesystem::exists(liveTemporary);
    ProjectTest::WriteBytes(folder + "/stop", "");
    kill(live, SIGCONT);
    int status = -1;
    waitpid(live, &status, 0);
    ASSERT_TRUE(stoppedLive);
    EXPECT_TRUE(killedGone);
    EXPECT_TRUE(liveKept);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(liveTemporary));
    f.Path = f.Folder.File("live.zqm");
    f.Reopen();
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.Project->GetComment().Length(), 8 << 20);
}

// A project opened while a copy is being saved over it waits for the copy, and then holds the
// file now at the name: a project opened after it is read-only, as beside any writer. Holding
// the file the copy replaced instead, both would write.
TEST(Project, AProjectOpenedWhileACopyReplacesItHoldsTheNewFile)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    f.Project->SaveCopy(f.Folder.File("copy.zqm"), true);
    f.Project->Close(0);
    CProjectOpenLock copying;
    ASSERT_TRUE(copying.HoldAlone(f.Path));
    TObj::CPtr<IProject> waiting = TObj::CreateObject<IProject>(ON_Project);
    std::string opened = "not yet";
    std::thread opening([&] {
        TObj::CArray<TObj::CPtr<IError>> errors;
        opened = CheckErrorOf([&] { waiting->Open(f.Path, errors); }) + (errors.IsEmpty() ? "writing" : "read-only");
    });
    usleep(200000);
    const std::string before = opened;
    std::filesystem::rename(f.Folder.Path("copy.zqm"), f.Folder.Path("batch.zqm"));
    copying.Release();
    opening.join();
    EXPECT_EQ(before, "not yet");
    EXPECT_EQ(opened, "writing");
    TObj::CPtr<IProject> later = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    later->Open(f.Path, errors);
    EXPECT_EQ(errors.Size(), 1); // open elsewhere: read-only
    EXPECT_EQ(CheckErrorOf([&] { later->Save(); }), ERR_PRJ_READ_ONLY.Key());
}

namespace {

// The names and contents of the files in a folder.
std::map<std::string, std::string> FolderContent(const std::string& folder)
{
    std::map<std::string, std::string> content;
    for (const std::string& name : FilesIn(folder))
        content[name] = ProjectTest::ReadBytes(folder + "/" + name);
    return content;
}

// SQLite's own check of a database file: "ok" when it is sound.
std::string IntegrityOf(const std::string& path)
{
    std::string result = "cannot be opened";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        result.clear();
        sqlite3_exec(db, "PRAGMA integrity_check", [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        }, &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

// A project as it must be found whole: its comment, its pages' images (name and content) in the
// folder it reads them from, and, where given, the very bytes of its file.
struct CWholeProject {
    std::string Comment;
    std::map<std::string, std::string> Images;
    std::string File;
};

// Which of `whole` the project at `target` is once opened ("none" when no file is there);
// otherwise what is wrong with it. Opening puts right what a killed copy left.
std::string WhichProject(const std::string& target, const std::vector<CWholeProject>& whole)
{
    if (!std::filesystem::exists(target))
        return "none";
    TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    const std::string refused = CheckErrorOf([&] { project->Open(TObj::CUnicodeString(target), errors); });
    if (!refused.empty())
        return "refused: " + refused;
    const std::string comment = project->GetComment().ToUtf8();
    const std::string folder = dynamic_cast<CEngineProject*>(project.Ptr())->GetPageImageFolder().ToUtf8();
    std::set<std::string> named;
    for (int i = 0; i < project->GetBatch()->GetPageItems()->GetCount(); i++)
        named.insert(dynamic_cast<CEnginePageItem*>(project->GetBatch()->GetPageItem(i + 1))->ImageFile.ToUtf8());
    project->Close(0);
    const std::string integrity = IntegrityOf(target);
    if (integrity != "ok")
        return "integrity: " + integrity;
    for (const CWholeProject& one : whole) {
        if (one.Comment != comment)
            continue;
        std::set<std::string> images;
        for (const auto& [name, bytes] : one.Images)
            images.insert(name);
        if (named != images || FolderContent(folder) != one.Images)
            return comment + " with other images";
        if (!one.File.empty() && ProjectTest::ReadBytes(target) != one.File)
            return comment + " with another file";
        return comment;
    }
    return "comment " + comment;
}

// A program that opens `source` and, when told, saves it as a copy at `target`; it answers
// "saved" or the copy's error. `inChild` runs first in the program.
class CCopyingProgram : public CChildProgram {
public:
    CCopyingProgram(const TObj::CUnicodeString& source, const TObj::CUnicodeString& target, bool withPages,
        const std::function<void()>& inChild = {})
    {
        Start([&] {
            if (inChild)
                inChild();
            TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
            TObj::CArray<TObj::CPtr<IError>> errors;
            std::string result = CheckErrorOf([&] { project->Open(source, errors); });
            Say("");
            if (result.empty() && Heard()) {
                try {
                    result = CheckErrorOf([&] { project->SaveCopy(target, withPages); });
                } catch (const TObj::CException&) {
                    result = "file error";
                }
            }
            Say(result.empty() ? "saved" : result);
        });
        Hear();
    }
    void Go() { Tell(); }
    // The copy's answer once it ends; empty when it was killed.
    std::string Result()
    {
        const std::string result = Hear();
        Wait();
        return result;
    }
};

// A project to copy ("batch.zqm": three pages, "new") and one to copy over ("over/target.zqm":
// two pages, "old") whose page images have the same names and other contents; a copy saved
// over it must leave it as it was, or the copy whole.
struct CCopyOverFixture : CProjectFixture {
    std::string Over = Folder.Path("over");
    std::string Target = Over + "/target.zqm";
    std::string TargetImages = Over + "/target_Images";
    std::string Kept = Folder.Path("kept");
    CWholeProject New, Old;

    CCopyOverFixture()
    {
        AddFile("three.tif");
        Project->SetComment(u"new");
        Project->Save();
        New = {"new", FolderContent(Folder.Path("batch_Images")), {}};
        std::filesystem::create_directories(Over);
        WriteImages(Folder.File("wide.tif"), Image::IFF_Tiff, {MakePage(300, 40, 300, 5, 5), MakePage(280, 30, 300, 9, 9)});
        Project = TObj::CreateObject<IProject>(ON_Project);
        Project->Create(TObj::CUnicodeString(Target), PT_Layout);
        AddFile("wide.tif");
        Project->SetComment(u"old");
        Project->Save();
        Project->Close(0);
        Old = {"old", FolderContent(TargetImages), ProjectTest::ReadBytes(Target)};
        std::filesystem::create_directories(Kept);
        std::filesystem::copy(Over, Kept, std::filesystem::copy_options::recursive);
    }
    // The target as it was before any copy, or no target.
    void PutBack(bool existing)
    {
        std::filesystem::remove_all(Over);
        std::filesystem::create_directories(Over);
        if (existing)
            std::filesystem::copy(Kept, Over, std::filesystem::copy_options::recursive);
    }
    // What the folder of the target holds beyond the target, its images and what an open of a
    // project there leaves.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> left;
        for (const std::string& name : FilesIn(Over))
            if (name != "target.zqm" && name != "target_Images")
                left.push_back(name);
        return left;
    }
    // After a copy ended as it did: the target is as it was, or wholly the copy.
    std::string Outcome(bool existing, bool withPages)
    {
        CWholeProject copied = New;
        if (!withPages && existing)
            copied.File.clear();
        const std::string which = WhichProject(Target, {existing ? Old : CWholeProject{"-", {}, {}}, copied});
        // Without a file, no image folder either; an image folder beside a borrowing copy is the
        // old one, untouched.
        if (which == "none" && std::filesystem::exists(TargetImages))
            return "an image folder without its project";
        if (which == "new" && !withPages && existing && FolderContent(TargetImages) != Old.Images)
            return "new, and the old images changed";
        return which;
    }
};

const char* CaseName(bool existing, bool withPages)
{
    static const char* const names[2][2] = {{"onto a new name without pages", "onto a new name with pages"},
        {"over a project without pages", "over a project with pages"}};
    return names[existing][withPages];
}

} // namespace

// A copy killed at any moment leaves the project it was saved over as it was, or wholly the copy:
// its file, and its pages' images in its own folder, never another project's. What the killed
// copy left beside it goes at the next open.
TEST(Project, ACopyKilledAtAnyMomentLeavesTheTargetAsItWasOrWhollyNew)
{
    CCopyOverFixture f;
    f.Project->Close(0);
    const int rounds = 30;
    for (const bool existing : {false, true})
        for (const bool withPages : {false, true}) {
            SCOPED_TRACE(CaseName(existing, withPages));
            // How long one copy takes here: the kills are spread over it, and a little beyond.
            f.PutBack(existing);
            std::chrono::steady_clock::time_point started;
            {
                CCopyingProgram copying(f.Path, TObj::CUnicodeString(f.Target), withPages);
                started = std::chrono::steady_clock::now();
                copying.Go();
                ASSERT_EQ(copying.Result(), "saved");
            }
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
            ASSERT_EQ(f.Outcome(existing, withPages), "new");
            std::map<std::string, int> outcomes;
            // Then killed the moment the target's image folder is set aside, and the moment the
            // copy's file is in place with its image folder not yet: the two places of the swap.
            const std::string newImages = f.Target + ".saving-images";
            const std::function<bool()> swapping[] = {
                [&] { return std::filesystem::exists(f.Target + ".saving-old-images"); },
                [&] { return !std::filesystem::exists(f.Target + ".saving") && std::filesystem::exists(newImages); }};
            const int swapRounds = withPages ? 10 : 0;
            for (int round = 0; round < rounds + 2 * swapRounds; round++) {
                f.PutBack(existing);
                {
                    CCopyingProgram copying(f.Path, TObj::CUnicodeString(f.Target), withPages);
                    copying.Go();
                    if (round < rounds) {
                        usleep(static_cast<useconds_t>(took.count() * round / (rounds - 5)));
                    } else {
                        const std::function<bool()>& seen = swapping[(round - rounds) % 2];
                        while (copying.Running() && !seen()) {
                        }
                        outcomes["caught swapping"] += seen();
                    }
                    copying.Kill();
                }
                const std::string outcome = f.Outcome(existing, withPages);
                outcomes[outcome]++;
                EXPECT_TRUE(outcome == "new" || outcome == (existing ? "old" : "none")) << outcome << " in round " << round;
                // What the killed copy left beside the target went with the open.
                if (outcome == "none") {
                    TObj::CPtr<IProject> other = TObj::CreateObject<IProject>(ON_Project);
                    other->Create(TObj::CUnicodeString(f.Over + "/other.zqm"), PT_Layout);
                    other->Close(0);
                    TObj::CArray<TObj::CPtr<IError>> errors;
                    other->Open(TObj::CUnicodeString(f.Over + "/other.zqm"), errors);
                    other->Close(0);
                    std::filesystem::remove(f.Over + "/other.zqm");
                }
                EXPECT_EQ(f.Leftovers(), std::vector<std::string>{}) << "round " << round;
            }
            std::string figures;
            for (const auto& [outcome, count] : outcomes)
                figures += " " + outcome + " " + std::to_string(count);
            std::cout << CaseName(existing, withPages) << ", killed " << rounds + 2 * swapRounds << " times:" << figures << "\n";
        }
}

// A copy that cannot write all it needs (here each write from a file size on fails, as on a full
// disk) is refused and leaves the target as it was, with nothing beside it; one that can is the
// copy whole.
TEST(Project, ACopyThatCannotWriteLeavesTheTargetAsItWas)
{
    CCopyOverFixture f;
    f.Project->Close(0);
    const auto databaseSize = static_cast<long>(std::filesystem::file_size(f.Path.ToUtf8()));
    std::vector<long> limits = {0, 1, 100, 300, 1000, 2000};
    for (long limit = 4096; limit <= databaseSize + 4096; limit += 4096)
        limits.push_back(limit);
    for (const bool existing : {false, true})
        for (const bool withPages : {false, true}) {
            SCOPED_TRACE(CaseName(existing, withPages));
            int refused = 0;
            for (const long limit : limits) {
                f.PutBack(existing);
                std::string result;
                {
                    CCopyingProgram copying(f.Path, TObj::CUnicodeString(f.Target), withPages, [limit] {
                        signal(SIGXFSZ, SIG_IGN);
                        const rlimit size = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
                        setrlimit(RLIMIT_FSIZE, &size);
                    });
                    copying.Go();
                    result = copying.Result();
                }
                EXPECT_EQ(f.Leftovers(), std::vector<std::string>{}) << "at " << limit << " bytes";
                const std::string outcome = f.Outcome(existing, withPages);
                EXPECT_EQ(outcome, result == "saved" ? "new" : existing ? "old" : "none") << "at " << limit << " bytes: " << result;
                refused += result != "saved";
            }
            std::cout << CaseName(existing, withPages) << ", " << limits.size() << " file size limits: refused "
                      << refused << ", saved " << limits.size() - refused << "\n";
            // The smallest limits leave no room for the copy at all, the largest for all of it.
            EXPECT_GT(refused, 2);
            EXPECT_LT(refused, static_cast<int>(limits.size()));
        }
}

// Two programs saving copies of two projects onto one new name at once: one copy is there whole,
// its pages with their own images; the other is refused and wrote nothing, or followed it whole.
TEST(Project, TwoCopiesOntoOneNewNameLeaveOneWhole)
{
    CCopyOverFixture f;
    // The other project: as many pages, images of the same names, other contents.
    const TObj::CUnicodeString otherPath = f.Folder.File("second.zqm");
    f.Project = TObj::CreateObject<IProject>(ON_Project);
    f.Project->Create(otherPath, PT_Layout);
    WriteImages(f.Folder.File("tall.tif"), Image::IFF_Tiff,
        {MakePage(40, 300, 300, 5, 5), MakePage(30, 280, 300, 9, 9), MakePage(50, 250, 300, 7, 7)});
    f.AddFile("tall.tif");
    f.Project->SetComment(u"second");
    f.Project->Save();
    f.Project->Close(0);
    const CWholeProject second = {"second", FolderContent(f.Folder.Path("second_Images")), {}};
    const int rounds = 20;
    std::map<std::string, int> outcomes;
    for (int round = 0; round < rounds; round++) {
        f.PutBack(false);
        CCopyingProgram first(f.Path, TObj::CUnicodeString(f.Target), true);
        CCopyingProgram other(otherPath, TObj::CUnicodeString(f.Target), true);
        first.Go();
        other.Go();
        const std::string results[2] = {first.Result(), other.Result()};
        const std::string outcome = WhichProject(f.Target, {f.New, second});
        outcomes[outcome]++;
        ASSERT_TRUE(outcome == "new" || outcome == "second") << outcome << " in round " << round;
        // The copy found there saved; the other saved before it or was refused as another's.
        EXPECT_EQ(results[outcome == "new" ? 0 : 1], "saved");
        const std::string& loser = results[outcome == "new" ? 1 : 0];
        EXPECT_TRUE(loser == "saved" || loser == ERR_PRJ_COPY_TARGET_OPEN.Key()) << loser;
        outcomes["refused"] += loser != "saved";
        EXPECT_EQ(f.Leftovers(), std::vector<std::string>{});
    }
    std::cout << "two copies at once, " << rounds << " rounds: first whole " << outcomes["new"] << ", second whole "
              << outcomes["second"] << ", one refused " << outcomes["refused"] << "\n";
}

// A project file another program wrote over in place (a plain file copy) while it was open here is
// another project under the same name: this instance neither writes a page image nor saves, and
// the file stays as that program left it.
TEST(Project, AProjectWrittenOverInPlaceUnderAnInstanceWritesNothing)
{
    CProjectFixture f;
    f.AddFile("three.tif");
    f.Project->Save();
    {
        // As many saves as the open project: the database's own count of changes is alike.
        TObj::CPtr<IProject> other = TObj::CreateObject<IProject>(ON_Project);
        other->Create(f.Folder.File("other.zqm"), PT_Layout);
        CPageItems added;
        other->GetBatch()->AddFiles({f.Folder.File("one.png")}, added, nullptr, nullptr);
        other->Save();
    }
    const std::string command = "cp '" + f.Folder.Path("other.zqm") + "' '" + f.Folder.Path("batch.zqm") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string copied = ProjectTest::ReadBytes(f.Folder.Path("batch.zqm"));
    const std::vector<std::string> images = FilesIn(f.Folder.Path("batch_Images"));
    EXPECT_EQ(CheckErrorOf([&] { f.AddFile("one.png"); }), ERR_PRJ_CHANGED_ELSEWHERE.Key());
    f.Batch()->SetComment(f.Pages({1}), u"unsaved");
    EXPECT_EQ(CheckErrorOf([&] { f.Project->Save(); }), ERR_PRJ_CHANGED_ELSEWHERE.Key());
    EXPECT_EQ(FilesIn(f.Folder.Path("batch_Images")), images);
    EXPECT_TRUE(ProjectTest::ReadBytes(f.Folder.Path("batch.zqm")) == copied) << "the file was written into";
    EXPECT_EQ(IntegrityOf(f.Folder.Path("batch.zqm")), "ok");
    // Its work is kept by a copy under another name.
    f.Project->SaveCopy(f.Folder.File("rescued.zqm"), true);
    f.Project->Close(0);
    f.Path = f.Folder.File("rescued.zqm");
    f.Reopen();
    EXPECT_EQ(f.Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.Batch()->GetPageItem(1)->GetComment(), TObj::CUnicodeString(u"unsaved"));
}

// A folder where the project file should be is said to be a folder, not a missing file: at the
// open, and as the name of a copy.
TEST(Project, AFolderAtTheProjectsNameIsCalledAFolder)
{
    CProjectFixture f;
    const TObj::CUnicodeString folder = f.Folder.File("folder.zqm");
    std::filesystem::create_directory(folder.ToUtf8());
    TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    EXPECT_EQ(CheckErrorOf([&] { project->Open(folder, errors); }), ERR_PRJ_IS_FOLDER.Key());
    EXPECT_EQ(CheckErrorOf([&] { project->IsOldFormat(folder); }), ERR_PRJ_IS_FOLDER.Key());
    EXPECT_EQ(CheckErrorOf([&] { f.Project->SaveCopy(folder, true); }), ERR_PRJ_IS_FOLDER.Key());
    EXPECT_EQ(FilesIn(f.Folder.Path("")), (std::vector<std::string>{"batch.zqm", "folder.zqm", "one.png", "three.tif"}));
}
