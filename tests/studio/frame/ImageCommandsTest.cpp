// Page images brought into the studio and written out again through the main frame: the
// open-image dialog with its preprocessing dialog, documents with a password asked in the real
// password dialog, a folder, and files dropped on the frame.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "Dialogs/Files/CImagePreprocessingDialog.h"
#include "Dialogs/Files/CPDFPasswordDialog.h"
#include "ProjectFrameFixture.h"
#include "Project/CBatch.h"
#include "Project/ImageFileSupport.h"
#include "Views/CBatchView.h"
#include "ostra/DataTransfer.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "support/TestPdf.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace Ostra;
namespace fs = std::filesystem;

namespace {

const char* const Password = "opensesame";

class ImageCommandsTest : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        services = CreateEngineObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
    }

    void OpenNewProject(const char* name = "Scans.zqm")
    {
        frame->OpenProject(folder.File(name), true, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        // The menu items follow the project at the next idle turn.
        OstraTest::ProcessEvents();
    }
    int ShownRows() { return frame->GetBatchView() ? frame->GetBatchView()->GetItemCount() : -1; }
    std::vector<std::string> ShownSources()
    {
        std::vector<std::string> sources;
        for (int i = 0; i < ShownRows(); i++) {
            CPageItem* row = frame->GetProject()->GetBatch()->GetPageItem(i);
            sources.push_back(FileSystem::GetNameExt(row->GetEnginePageItem()->GetSourcePath()).ToUtf8() + "#" +
                              std::to_string(row->GetEnginePageItem()->GetSourcePageNumber()));
        }
        return sources;
    }

    // A page drawn with a few ruled "lines of text" so that it looks like a page when shown.
    CUnicodeString WriteImage(const std::string& name, int code, int pages = 1)
    {
        const CUnicodeString path = folder.File(name);
        fs::create_directories(fs::path(path.ToUtf8()).parent_path());
        CPtr<Image::IImageWriter> writer = services->GetImageFormats()->FindByCode(code)->CreateWriter(path);
        for (int p = 1; p <= pages; p++) {
            Image::CBitmap bits(850, 1100, 1);
            for (int line = 0; line < 10 + p && 132 + line * 70 <= 1100; line++)
                for (int y = 120 + line * 70; y < 132 + line * 70; y++)
                    for (int x = 100; x < 700 - (line % 3) * 90; x++) bits.Row(y)[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            writer->WriteImage(services->CreateImage(bits, 100, 100));
        }
        return path;
    }
    CUnicodeString WriteJpeg(const std::string& name)
    {
        const CUnicodeString path = folder.File(name);
        EXPECT_EQ(std::system(("convert -size 850x1100 xc:white -fill black -draw 'rectangle 100,100 600,140' -density 100 '" +
                                  path.ToUtf8() + "'").c_str()),
            0);
        return path;
    }
    CUnicodeString WriteLockedPdf(const std::string& name)
    {
        const std::string plain = folder.File("plain-" + fs::path(name).filename().string()).ToUtf8();
        TestSupport::WritePdf(plain, 2);
        const CUnicodeString path = folder.File(name);
        EXPECT_EQ(std::system((std::string("qpdf --encrypt ") + Password + " owner-x 256 -- '" + plain + "' '" + path.ToUtf8() + "'").c_str()), 0);
        fs::remove(plain);
        return path;
    }

    StudioProjects::CScratchFolder folder;
    CPtr<Image::IImageServices> services;
};

TEST_F(ImageCommandsTest, TheOpenImageDialogOffersItsPreprocessing)
{
    OpenNewProject();
    bool preprocessingShown = false, fileDialogShown = false;
    std::function<void(int)> inFileDialog = [&](int attempts) {
        // The toolkit's file dialog comes up asynchronously: look for its extra button.
        WhenDialogIsUp<CImagePreprocessingDialog>([&](CImagePreprocessingDialog& dialog) {
            preprocessingShown = true;
            // Assembling switches the page count on.
            EXPECT_FALSE(dialog.GetDlgItem(IDC_PREPROCESS_PAGES)->IsWindowEnabled());
            OstraTest::ClickButton(&dialog, IDC_PREPROCESS_ASSEMBLE);
            EXPECT_TRUE(dialog.GetDlgItem(IDC_PREPROCESS_PAGES)->IsWindowEnabled());
            dialog.SetDlgItemText(IDC_PREPROCESS_PAGES, u"12345");
            EXPECT_EQ(dialog.GetDlgItemText(IDC_PREPROCESS_PAGES), CUnicodeString(u"9999"));
            dialog.SetDlgItemText(IDC_PREPROCESS_PAGES, u"3");
            EXPECT_FALSE(OstraTest::SaveScreenshot("add-images").empty());
            OstraTest::ClickButton(&dialog, IDOK);
        });
        if (OstraTest::ClickFileDialogButton(u"Preprocessing...")) {
            fileDialogShown = true;
            OstraTest::CancelFileDialog();
        } else if (attempts > 0) {
            OstraTest::RunSoon([&, attempts] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                inFileDialog(attempts - 1);
            });
        } else {
            OstraTest::CancelFileDialog();
        }
    };
    OstraTest::TakeMessages();
    OstraTest::RunSoon([&] { inFileDialog(300); });
    OstraTest::ChooseMenuCommand(frame, ID_ADD_IMAGES);
    for (const CUnicodeString& m : OstraTest::TakeMessages()) ADD_FAILURE() << m.ToUtf8();
    EXPECT_TRUE(fileDialogShown);
    EXPECT_TRUE(preprocessingShown);
    // OK kept the choices for the rest of the run; Cancel in the file dialog added nothing.
    EXPECT_TRUE(GetImagePreprocessingChoices().AssembleDocuments);
    EXPECT_EQ(GetImagePreprocessingChoices().PagesPerDocument, 3);
    EXPECT_EQ(ShownRows(), 0);
    GetImagePreprocessingChoices().AssembleDocuments = false;
}

TEST_F(ImageCommandsTest, FilesAndAFolderAreAddedWithThePasswordAskedOnceAndComeBackAfterReopening)
{
    OpenNewProject();
    std::vector<CUnicodeString> chosen = {WriteImage("Scans/Multi.tif", Image::IFF_Tiff, 3), WriteImage("Scans/one.png", Image::IFF_Png),
        WriteJpeg("Scans/photo.jpg"), WriteImage("Scans/fax.dcx", Image::IFF_Dcx, 2), WriteLockedPdf("Scans/locked.pdf")};
    const CArray<CUnicodeString> sorted = SortImagePaths(chosen);

    // The real password dialog, driven once it is up.
    struct CDrivenAsker : public IPasswordAsker {
        std::function<void(CPDFPasswordDialog&)> Drive;
        int AskPassword(const CUnicodeString& name, bool owner, CUnicodeString& password) override
        {
            CPDFPasswordDialog dialog(name, owner, GetMainFrame());
            OstraTest::RunSoon([&] { Drive(dialog); });
            dialog.DoModal();
            if (dialog.GetResultCode() == PA_Ok) password = dialog.GetPassword();
            return dialog.GetResultCode();
        }
    } asker;
    IPasswordAsker* usual = GetPasswordAsker();
    SetPasswordAsker(&asker);

    // Cancel in the password dialog: nothing at all is added.
    asker.Drive = [](CPDFPasswordDialog& dialog) { OstraTest::ClickButton(&dialog, IDCANCEL); };
    EXPECT_THROW(frame->AddImageFilesToBatch(sorted), CUserException);
    EXPECT_EQ(ShownRows(), 0);

    // A wrong password is asked again; the right one serves the whole run.
    int asked = 0;
    CUnicodeString message;
    asker.Drive = [&](CPDFPasswordDialog& dialog) {
        ++asked;
        message = dialog.GetDlgItemText(IDC_PASSWORD_MESSAGE);
        EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled()) << "OK needs a password";
        dialog.SetDlgItemText(IDC_PASSWORD_EDIT, CUnicodeString(asked == 1 ? "guess" : Password));
        EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
        if (asked == 2) {
            EXPECT_FALSE(OstraTest::SaveScreenshot("password-dialog").empty());
        }
        OstraTest::ClickButton(&dialog, IDOK);
    };
    frame->AddImageFilesToBatch(sorted);
    SetPasswordAsker(usual);
    OstraTest::ProcessEvents();
    EXPECT_EQ(asked, 2);
    // The file's name, never its folder.
    EXPECT_NE(message.Find(u"\"locked.pdf\""), -1) << message.ToUtf8();
    EXPECT_EQ(message.Find(u"Scans/"), -1) << message.ToUtf8();
    const std::vector<std::string> added = {"fax.dcx#1", "fax.dcx#2", "locked.pdf#1", "locked.pdf#2", "Multi.tif#1", "Multi.tif#2",
        "Multi.tif#3", "one.png#1", "photo.jpg#1"};
    EXPECT_EQ(ShownSources(), added);

    // A folder: its images follow.
    WriteImage("More/letter.png", Image::IFF_Png);
    WriteImage("More/Inner/memo.bmp", Image::IFF_Bmp);
    settings.ShouldAddImagesRecursive = true;
    frame->AddImagesFromFolder(folder.File("More"));
    EXPECT_EQ(ShownRows(), 11);
    EXPECT_EQ(settings.AddImagesFolder, folder.File("More"));
    // A folder that cannot be read is reported and adds nothing.
    OstraTest::TakeMessages();
    frame->AddImagesFromFolder(folder.File("Missing"));
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    EXPECT_EQ(ShownRows(), 11);

    const std::vector<std::string> before = ShownSources();
    OstraTest::ChooseMenuCommand(frame, ID_SAVE_PROJECT);
    frame->CloseProject(false);
    frame->OpenProject(folder.File("Scans.zqm"), false, true);
    EXPECT_EQ(ShownSources(), before);
    EXPECT_FALSE(OstraTest::SaveScreenshot("batch-after-adding").empty());
    fs::copy_file(fs::path(std::getenv("PRAXEL_BIN_DIR")) / "../screenshots/batch-after-adding.png",
        fs::path(std::getenv("PRAXEL_BIN_DIR")) / "../screenshots/batch-after-add.png", fs::copy_options::overwrite_existing);
    // The password went nowhere but into the engine.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        if (entry.is_regular_file() && entry.path().extension() != ".pdf") {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(bytes.find(Password), std::string::npos) << entry.path();
        }
}

TEST_F(ImageCommandsTest, DroppedFilesOpenAProjectOrAreAddedAsPages)
{
    const CUnicodeString image = WriteImage("Drop/Zeta.png", Image::IFF_Png);
    const CUnicodeString other = WriteImage("Drop/alpha.png", Image::IFF_Png);
    const CUnicodeString project = StudioProjects::MakeProject(folder, "Dropped.zqm", 2);
    fs::create_directories(folder.Path() / "Drop" / "Folder");
    auto drop = [&](std::vector<CUnicodeString> files, CPoint at = CPoint(40, 40)) {
        COleDataSource source;
        source.CacheData(CF_HDROP, MakeDropFiles(files));
        return OstraTest::DropData(frame, source, at, DROPEFFECT_COPY);
    };

    // Without a project: two files are refused, one image does nothing, one project opens.
    EXPECT_FALSE(drop({image, other}));
    EXPECT_TRUE(drop({image}));
    EXPECT_EQ(frame->GetProject(), nullptr);
    EXPECT_TRUE(drop({project}));
    ASSERT_NE(frame->GetProject(), nullptr);
    EXPECT_EQ(ShownRows(), 2);

    // With a project: folders are skipped, the rest is added in name order whatever the case.
    EXPECT_TRUE(drop({image, folder.File("Drop/Folder"), other}));
    EXPECT_EQ(ShownRows(), 4);
    const std::vector<std::string> sources = ShownSources();
    EXPECT_EQ(std::vector<std::string>(sources.begin() + 2, sources.end()), (std::vector<std::string>{"alpha.png#1", "Zeta.png#1"}));
    EXPECT_TRUE(drop({folder.File("Drop/Folder")}));
    EXPECT_EQ(ShownRows(), 4);

    // Outside the client area, and while a long operation runs, nothing is taken.
    EXPECT_FALSE(drop({image}, CPoint(-5, -5)));
    {
        CBatchOperationGuard running;
        EXPECT_FALSE(drop({project}));
        EXPECT_FALSE(drop({image}));
    }
    EXPECT_EQ(ShownRows(), 4);
    EXPECT_NE(frame->GetProject(), nullptr);
}

} // namespace
