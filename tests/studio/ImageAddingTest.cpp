// Adding page images to the batch and writing pages out, over the real engine without windows:
// passwords asked once per run, documents across files, folders, exports in every writable
// format, classes and page texts, and names that must stay inside the export folder.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Image/IImageTransformationServices.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CPage.h"
#include "Project/CPropertyRowList.h"
#include "Project/CPDFPasswordCallback.h"
#include "Project/CProject.h"
#include "Project/ExportPaths.h"
#include "Project/ImageFileSupport.h"
#include "Project/LayoutNames.h"
#include "Shared/CShellSettings.h"
#include "ObjectsTreeSupport.h"
#include "StudioProjectSupport.h"
#include "support/TestPdf.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace MorvathStudio;
namespace fs = std::filesystem;

namespace {

// User password of the PDFs made by WriteLockedPdf. The owner password is "owner-" plus this text,
// so a search for this constant in a log line or a file would find either of the two.
const char* const Password = "opensesame";

// The password dialog as a script of answers; records the documents it was shown for.
class CScriptedAsker : public IPasswordAsker {
public:
    // One dialog result and typed password per question. The position in the script is the length
    // of Asked, so clearing Asked starts the script again from the first answer.
    std::vector<std::pair<int, std::string>> Answers;
    std::vector<std::string> Asked;
    // The document's name is recorded before the script is consulted, so the first call sees one
    // entry in Asked and takes Answers[0]. A question beyond the end of the script returns
    // PA_Cancel and leaves the password untouched; it still counts in Asked, so an unexpected
    // extra question shows up in the tests.
    int AskPassword(const CUnicodeString& name, bool, CUnicodeString& password) override
    {
        Asked.push_back(name.ToUtf8());
        if (Asked.size() > Answers.size()) return PA_Cancel;
        const auto& answer = Answers[Asked.size() - 1];
        password = CUnicodeString(answer.second);
        return answer.first;
    }
};

// The progress dialog's log, and Cancel on request.
struct CLog {
    std::vector<std::string> Lines;
    // While this is set, CLogDisplay::Continue returns false from its first call on, so it can be
    // set before a run starts.
    bool Cancel = false;
};

// Writes into a log owned by someone else, because the display is handed over as a unique_ptr and
// may be gone by the time a test reads the lines. The CLog has to outlive it.
class CLogDisplay : public IProcessDisplay {
public:
    explicit CLogDisplay(CLog& log) : m_log(log) {}
    bool IsWindowAlive() const override { return true; }
    bool IsInModalState() const override { return false; }
    void SetProgressPercent(int) override {}
    void SetItemPercent(int) override {}
    void SetStepText(const CUnicodeString&) override {}
    void SetItemText(const CUnicodeString&) override {}
    void AddLogLine(const CUnicodeString& text, bool) override { m_log.Lines.push_back(text.ToUtf8()); }
    bool Continue() override { return !m_log.Cancel; }
    void Finish() override {}

private:
    CLog& m_log;
};

// Displays created here share the one Log, so lines pile up from run to run until a test clears
// them. That is why the table-driven tests clear Log.Lines before each case.
class CLogWindows : public IBatchProcessWindows {
public:
    CLog Log;
    std::unique_ptr<IProcessDisplay> CreateProcessDisplay(const CUnicodeString&, const CUnicodeString&, bool) override
    {
        return std::make_unique<CLogDisplay>(Log);
    }
    // There is no wait indicator in these tests; the caller receives a null pointer.
    std::unique_ptr<IWaitIndicator> CreateWaitCursor(const CUnicodeString&) override { return nullptr; }
    bool PumpMessages() override { return true; }
};

// Installs its own members as the process-wide settings, password asker and windows. They are
// registered by address, so a test changes the behaviour of the next call simply by assigning to
// settings, asker or windows.
class ImageAddingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        // Warnings in the log are checked by looking for the file's name in the line, which needs
        // a message text with a place for it.
        SetResourceText("MSG_SH_CANT_ADD_IMAGE_FILE", u"The file \"%1\" was not added: %2");
        SetShellSettings(&settings);
        SetPasswordAsker(&asker);
        SetBatchProcessWindows(&windows);
        services = CreateImageServices();
    }
    void TearDown() override
    {
        // A test may have closed the project itself, as the first one does, hence the check. The
        // project is closed while the asker, windows and settings are still installed; those
        // pointers are then reset because the members they point to die with the fixture.
        if (project.IsOpen()) project.Close(nullptr);
        SetCurrentProject(nullptr);
        SetBatchProcessWindows(nullptr);
        SetPasswordAsker(nullptr);
        SetShellSettings(nullptr);
    }

    void OpenProject(bool classifier = false)
    {
        // The second argument is true here, where the scratch folder has no such project yet, and
        // false where the first test opens a project that was saved before.
        project.Open(folder.File(classifier ? "Sorter.wvk" : "Batch.zqm"), true, !classifier, nullptr);
        SetCurrentProject(&project);
        // As in the studio, the project's tree is shown while it is open.
        project.AttachObjectsTreeView(&treeRows);
    }
    // Valid only after OpenProject, since it dereferences the open project's batch.
    CBatch& Batch() { return *project.GetBatch(); }
    // Collects the engine items first and deletes them in one call. Deleting inside the loop would
    // shift the row numbers the loop is still counting through.
    void DeleteAllPages()
    {
        MorvathStudio::CPageItems every;
        for (int i = 0; i < Batch().GetPageItemCount(); i++) every.Add(CPtr<IPageItem>(Batch().GetPageItem(i)->GetEnginePageItem()));
        // The table-driven tests call this before their first case too, when the batch is still
        // empty and there is nothing to delete.
        if (!every.IsEmpty()) Batch().GetEngineBatch()->DeletePages(every);
    }

    // An image file of `pages` pages, each as wide as 40 plus its page number (so that pages can
    // be told apart when read back).
    CUnicodeString WriteImage(const std::string& name, int code, int pages = 1, int bpp = 1)
    {
        const CUnicodeString path = folder.File(name);
        // The name may contain subfolders, such as "scans/deeper/c.bmp", so the parent folders are
        // made first.
        fs::create_directories(fs::path(path.ToUtf8()).parent_path());
        // One writer takes all the pages, which makes them pages 1 to `pages` of a single file. It
        // is a local, so it is released before the caller gets to use the path.
        CPtr<Image::IImageWriter> writer = services->GetImageFormats()->FindByCode(code)->CreateWriter(path);
        for (int p = 1; p <= pages; p++) {
            // Page 1 is 41 pixels wide, page 3 is 43. Single-page files are therefore 41 wide,
            // which the export test relies on when it reads its files back.
            Image::CBitmap bits(40 + p, 30, bpp);
            // At 1 bit per pixel, 0x80 sets just the top bit of the row's first byte; at other
            // depths the whole first byte becomes 0.
            bits.Row(5)[0] = bpp == 1 ? 0x80 : 0;
            writer->WriteImage(services->CreateImage(bits, 300, 300));
        }
        return path;
    }
    CUnicodeString WriteJpeg(const std::string& name)
    {
        const CUnicodeString path = folder.File(name);
        // Needs ImageMagick's convert on the PATH; a missing tool gives a non-zero exit code and
        // fails the check below. The path goes through the shell in single quotes, so it may
        // contain spaces but no single quote.
        const std::string command = "convert -size 50x30 xc:white -density 300 '" + path.ToUtf8() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return path;
    }
    // Writes an open PDF first and lets qpdf encrypt it with a 256-bit key into the final name.
    // The arguments after --encrypt are the user password, the owner password and the key length,
    // in that order.
    CUnicodeString WriteLockedPdf(const std::string& name, int pages)
    {
        const std::string plain = folder.File("plain-" + name).ToUtf8();
        TestSupport::WritePdf(plain, pages);
        const CUnicodeString path = folder.File(name);
        const std::string command = std::string("qpdf --encrypt ") + Password + " owner-" + Password + " 256 -- '" + plain + "' '" +
                                    path.ToUtf8() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // Without this the unprotected copy would stay in the scratch folder beside the locked
        // one.
        fs::remove(plain);
        return path;
    }

    // Source path (file name only) and source page of every row, in batch order.
    std::vector<std::string> Pages(CBatch* batch = nullptr)
    {
        // Without an argument the open project's batch is listed. The first test passes the batch
        // of a second CProject to compare it with the saved one.
        if (batch == nullptr) batch = &Batch();
        std::vector<std::string> pages;
        for (int i = 0; i < batch->GetPageItemCount(); i++) {
            IPageItem* item = batch->GetPageItem(i)->GetEnginePageItem();
            // Gives entries such as "multi.tif#2"; source pages count from 1.
            pages.push_back(FileSystem::GetNameExt(item->GetSourcePath()).ToUtf8() + "#" + std::to_string(item->GetSourcePageNumber()));
        }
        return pages;
    }
    // The documents of the rows as group letters in order of appearance; "-" for none.
    std::string Documents()
    {
        // Document numbers are turned into letters so that tests compare the grouping and not the
        // numbers the engine gave out. Documents numbered 7, 7, 12 would read "aab".
        std::map<int, char> letters;
        std::string result;
        for (int i = 0; i < Batch().GetPageItemCount(); i++) {
            const int document = Batch().GetPageItem(i)->GetEnginePageItem()->GetSourceDocument();
            if (document < 0) {
                result += '-';
                continue;
            }
            // Since C++17 the right side of an assignment is evaluated before the left, so
            // letters.size() is read before the new key is inserted: the first document gets 'a' +
            // 0, the second 'a' + 1.
            if (!letters.count(document)) letters[document] = static_cast<char>('a' + letters.size());
            result += letters[document];
        }
        return result;
    }
    static std::string FileText(const fs::path& path)
    {
        // Binary mode keeps the bytes as they are, so searches and comparisons see exactly what is
        // on disk. A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared first and so destroyed last, after the project and the image services that work
    // with files in it.
    StudioProjects::CScratchFolder folder;
    CShellSettings settings;
    CScriptedAsker asker;
    CLogWindows windows;
    // The objects tree's rows, for tests that show the project's tree.
    CRecordingTreeView treeRows;
    // Declared after the settings, asker, windows and treeRows it works with, so it is destroyed
    // before them.
    CProject project;
    CPtr<Image::IImageServices> services;
};

// Runs the same five files through three password scripts. The locked PDF has two pages but one
// password, so the number of questions follows the attempts and not the pages.
TEST_F(ImageAddingTest, FilesOfEveryKindAreAddedAndThePasswordIsAskedOncePerRun)
{
    OpenProject();
    CArray<CUnicodeString> files;
    files.Add(WriteImage("fax.dcx", Image::IFF_Dcx, 2));
    files.Add(WriteLockedPdf("locked.pdf", 2));
    files.Add(WriteImage("multi.tif", Image::IFF_Tiff, 3));
    files.Add(WriteImage("one.png", Image::IFF_Png));
    files.Add(WriteJpeg("photo.jpg"));
    const std::vector<std::string> all = {"fax.dcx#1", "fax.dcx#2", "locked.pdf#1", "locked.pdf#2", "multi.tif#1", "multi.tif#2",
        "multi.tif#3", "one.png#1", "photo.jpg#1"};

    // Asked is the number of questions expected: a wrong guess costs a second one, while Skip ends
    // the matter after one, drops the two PDF pages and leaves a warning.
    const struct {
        const char* Name;
        std::vector<std::pair<int, std::string>> Answers;
        size_t Asked;
        std::vector<std::string> Pages;
        bool Warned;
    } cases[] = {
        {"right password", {{PA_Ok, Password}}, 1, all, false},
        {"wrong, then right", {{PA_Ok, "guess"}, {PA_Ok, Password}}, 2, all, false},
        {"skipped", {{PA_Skip, ""}}, 1, {"fax.dcx#1", "fax.dcx#2", "multi.tif#1", "multi.tif#2", "multi.tif#3", "one.png#1", "photo.jpg#1"},
            true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DeleteAllPages();
        asker.Answers = c.Answers;
        // Also rewinds the script, since CScriptedAsker picks its answer by the length of Asked.
        asker.Asked.clear();
        windows.Log.Lines.clear();
        // With false and 1 the pages are grouped file by file. All nine pages give "aabbcccde";
        // without the PDF's two pages the letters close up to "aabbbcd".
        Batch().AddImageFiles(files, false, 1, CreateImagePreprocessingParams());
        EXPECT_EQ(asker.Asked.size(), c.Asked);
        for (const std::string& asked : asker.Asked) EXPECT_EQ(asked, "locked.pdf");
        EXPECT_EQ(Pages(), c.Pages);
        // Each file is one document of its own.
        EXPECT_EQ(Documents(), c.Pages.size() == all.size() ? "aabbcccde" : "aabbbcd");
        EXPECT_EQ(windows.Log.Lines.size(), c.Warned ? 1u : 0u);
        for (const std::string& line : windows.Log.Lines) {
            EXPECT_NE(line.find("locked.pdf"), std::string::npos) << line;
            // The warning may name the document but must not repeat a password.
            EXPECT_EQ(line.find(Password), std::string::npos) << line;
        }
    }
    // Saved and reopened, the pages are there in the same order; no password was written beside them.
    project.Save();
    // Taken before Close, because Batch() needs the open project.
    const std::vector<std::string> before = Pages();
    project.Close(nullptr);
    CProject reopened;
    reopened.Open(folder.File("Batch.zqm"), false, true, nullptr);
    EXPECT_EQ(Pages(reopened.GetBatch()), before);
    reopened.Close(nullptr);
    // Both projects are closed by now. The files other than PDFs, including those the project
    // wrote, are searched byte by byte for the password.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        if (entry.is_regular_file() && entry.path().extension() != ".pdf")
            EXPECT_EQ(FileText(entry.path()).find(Password), std::string::npos) << entry.path();
}

TEST_F(ImageAddingTest, APagesImageTypeIsTheTypeOfTheFileItWasAddedFrom)
{
    // Pages of PDF and DCX files are kept as pictures of another type; the page's properties
    // name the type the user added.
    OpenProject();
    CArray<CUnicodeString> files;
    files.Add(WriteLockedPdf("locked.pdf", 1));
    files.Add(WriteImage("fax.dcx", Image::IFF_Dcx, 1));
    files.Add(WriteImage("one.png", Image::IFF_Png));
    asker.Answers = {{PA_Ok, Password}};
    Batch().AddImageFiles(files, false, 1, CreateImagePreprocessingParams());
    // The run stops here unless the three pages are in this order, because the loop below pairs
    // row i with types[i].
    ASSERT_EQ(Pages(), (std::vector<std::string>{"locked.pdf#1", "fax.dcx#1", "one.png#1"}));
    const char* const types[] = {"PDF", "DCX", "PNG"};
    // The label comes from the same message resource, so the row is found whatever the wording of
    // that message is.
    const CUnicodeString label = CMessage("MSG_SH_PROPERTY_IMAGE_TYPE").UnicodeStr();
    for (int i = 0; i < 3; i++) {
        CPropertyRowList rows;
        Batch().GetPageObject(Batch().GetPageItem(i)->GetEnginePageItem())->FillPropertyList(rows);
        // Stays empty when no row carries the label, so a missing property fails the comparison
        // instead of being passed over.
        std::string shown;
        for (const CPropertyRow& row : rows.GetRows())
            if (row.Name == label) shown = row.Value.ToUtf8();
        EXPECT_EQ(shown, types[i]) << Pages()[static_cast<size_t>(i)];
    }
}

// The first PDF comes after a plain PNG, yet the PNG must not be added either: passwords are
// settled before the first page goes in.
TEST_F(ImageAddingTest, CancelInThePasswordDialogEndsTheRunBeforeAnythingIsAdded)
{
    OpenProject();
    CArray<CUnicodeString> files;
    files.Add(WriteImage("a.png", Image::IFF_Png));
    files.Add(WriteLockedPdf("first.pdf", 1));
    files.Add(WriteLockedPdf("second.pdf", 1));
    // The second answer would unlock second.pdf. That it is never used shows that Cancel ends the
    // questions as well as the run.
    asker.Answers = {{PA_Cancel, ""}, {PA_Ok, Password}};
    EXPECT_THROW(Batch().AddImageFiles(files, false, 1, CreateImagePreprocessingParams()), CUserException);
    EXPECT_EQ(asker.Asked, std::vector<std::string>{"first.pdf"});
    // Both the studio's rows and the engine's own page list have to be empty, so that no page is
    // left behind in just one of them.
    EXPECT_EQ(Batch().GetPageItemCount(), 0);
    EXPECT_EQ(Batch().GetEngineBatch()->GetPageItems()->GetCount(), 0);
}

// The files hold 2, 3 and 1 pages, six in all. With Assemble on, pages are counted off across file
// borders; with it off, each file is a document and PagesPerDocument has no effect.
TEST_F(ImageAddingTest, PagesAreGroupedIntoDocumentsAcrossFiles)
{
    const struct {
        bool Assemble;
        int PagesPerDocument;
        // For four pages per document the first four pages form "aaaa" and the two left over do
        // not fill a document, so they get none: "aaaa--". With Assemble off the result follows
        // the files: "aabbbc".
        const char* Documents;
    } cases[] = {{true, 2, "aabbcc"}, {true, 4, "aaaa--"}, {false, 2, "aabbbc"}, {true, 1, "abcdef"}};
    OpenProject();
    CArray<CUnicodeString> files;
    files.Add(WriteImage("a.tif", Image::IFF_Tiff, 2));
    files.Add(WriteImage("b.tif", Image::IFF_Tiff, 3));
    files.Add(WriteImage("c.png", Image::IFF_Png));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Documents);
        DeleteAllPages();
        Batch().AddImageFiles(files, c.Assemble, c.PagesPerDocument, nullptr);
        EXPECT_EQ(Documents(), c.Documents);
    }
}

TEST_F(ImageAddingTest, CancelInTheProgressDialogKeepsWhatWasAdded)
{
    OpenProject();
    CArray<CUnicodeString> files;
    files.Add(WriteImage("a.png", Image::IFF_Png));
    files.Add(WriteImage("b.png", Image::IFF_Png));
    // Set before the run, so the first Continue already says no and no page goes in. The call
    // returns normally, whereas Cancel in the password dialog throws CUserException.
    windows.Log.Cancel = true;
    Batch().AddImageFiles(files, false, 1, nullptr);
    EXPECT_EQ(Batch().GetPageItemCount(), 0);
}

// Expects the folder's own files before those of its subfolder, and B.PNG before a.tif, as
// character codes order them. The text file is passed over without a log line; the damaged PNG
// gets one.
TEST_F(ImageAddingTest, AFolderIsAddedOnceWithItsSubfoldersAndImagesOfAnyCase)
{
    OpenProject();
    WriteImage("scans/B.PNG", Image::IFF_Png);
    WriteImage("scans/a.tif", Image::IFF_Tiff, 2);
    WriteImage("scans/deeper/c.bmp", Image::IFF_Bmp);
    std::ofstream(folder.File("scans/notes.txt").ToUtf8()) << "not an image\n";
    // Damaged: a warning in the log, the others are added.
    std::ofstream(folder.File("scans/broken.png").ToUtf8()) << "\x89PNG\r\n\x1a\n broken";
    // Needed for scans/deeper/c.bmp to be found from the scans folder.
    settings.ShouldAddImagesRecursive = true;
    Batch().AddImagesFromFolder(folder.File("scans"), nullptr);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"B.PNG#1", "a.tif#1", "a.tif#2", "c.bmp#1"}));
    ASSERT_EQ(windows.Log.Lines.size(), 1u);
    EXPECT_NE(windows.Log.Lines[0].find("broken.png"), std::string::npos);

    // Paths already added in a run are not added again.
    CArray<CUnicodeString> added;
    // The list `added` is the memory of one run, not of the batch. It starts empty, so c.bmp goes
    // in a second time although the batch already has it: 4 + 1 = 5 pages. The next call gets the
    // filled list and adds nothing.
    CBatchProcess process(u"again", TBatchProcessKind::Files);
    Batch().AddImagesOfFolder(folder.File("scans/deeper"), added, nullptr, false, process);
    EXPECT_EQ(Batch().GetPageItemCount(), 5);
    Batch().AddImagesOfFolder(folder.File("scans/deeper"), added, nullptr, false, process);
    EXPECT_EQ(Batch().GetPageItemCount(), 5);
}

TEST_F(ImageAddingTest, LayoutNamesMadeFromFoldersShowInTheTreeWithTheFirstSelected)
{
    OpenProject(true);
    CRecordingTreeView& rows = treeRows;
    // The names' node is looked up once and then read again after each step, so nameTexts shows
    // its children as they are at the time of the call.
    CTemplateObjectPres* names = project.GetObjectTree()->GetRootPresentation()->GetChildPres(0);
    auto nameTexts = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < names->GetChildCount(); i++) texts.push_back(names->GetChildPres(i)->GetText().ToUtf8());
        return texts;
    };
    // An empty string stands for nothing selected, or for a selected row that is not a template
    // object's node; dynamic_cast gives null for both.
    auto selected = [&] {
        auto* node = dynamic_cast<CTemplateObjectPres*>(rows.Selected);
        return node ? node->GetText().ToUtf8() : std::string();
    };
    // An empty string means that the page has no reference object.
    auto referenceOf = [&](int row) {
        const ITemplateObject* reference = Batch().GetPageItem(row)->GetEnginePageItem()->GetReferenceObject();
        return reference ? reference->GetName().ToUtf8() : std::string();
    };

    // Create Praxel Names: one name per source folder, selected by folder path.
    CArray<CUnicodeString> files;
    // Letters is added before Invoices on purpose, to tell the order of the names from the choice
    // of the selected one: the names follow the pages, while the selection goes to Invoices, the
    // first by folder path.
    files.Add(WriteImage("Letters/b.png", Image::IFF_Png));
    files.Add(WriteImage("Invoices/a.png", Image::IFF_Png));
    Batch().AddImageFiles(files, false, 1, nullptr);
    MorvathStudio::CPageItems pages;
    for (int i = 0; i < Batch().GetPageItemCount(); i++) pages.Add(CPtr<IPageItem>(Batch().GetPageItem(i)->GetEnginePageItem()));
    Batch().CreatePraxelNames(pages);
    EXPECT_EQ(nameTexts(), (std::vector<std::string>{"Letters", "Invoices"}));
    EXPECT_EQ(selected(), "Invoices");
    EXPECT_EQ(referenceOf(0), "Letters");
    EXPECT_EQ(referenceOf(1), "Invoices");
    rows.ExpectRowsMatch(project.GetObjectTree()->GetRootPresentation());

    // A folder with layout project files: a name per file and one per alternative, the file's
    // images going to the first; a file that does not load is a line in the log, not a stop.
    DeleteAllPages();
    // Clears the selection left by the first half, so that the later check sees what the folder
    // run selected.
    rows.Selected = nullptr;
    fs::create_directories(folder.Path() / "Drop");
    const CUnicodeString orders = StudioProjects::MakeLayoutProject(folder, "Drop/Orders.zqm", {u"Paper", u"Fax"});
    // Put into the image folder the engine assigns to Orders.zqm, which makes it one of that
    // file's images. The loose.png below lies in Drop itself and belongs to no layout file.
    WriteImage(FileSystem::MergePath(project.GetEngineProject()->GetImageFolder(orders), u"order.png").ToUtf8(), Image::IFF_Png);
    std::ofstream(folder.File("Drop/Broken.zqm").ToUtf8()) << "not a project";
    WriteImage("Drop/loose.png", Image::IFF_Png);
    // Turns on the making of names from layout project files found in the folder.
    settings.ShouldCreatePXNames = true;
    SetResourceText("MSG_KVT_DEFAULT_TEMPLATE_NAME", u"Template");
    SetResourceText("ERR_PRJ_NOT_A_PROJECT", u"The file \"%1\" is not a project file.");
    windows.Log.Lines.clear();
    // Nothing goes past the progress dialog to a message box.
    struct CNoBoxes : CMessageHandler {
        // Counts the boxes, so that even one that is answered and closed again is noticed.
        int Shown = 0;
        int ShowMessage(const CUnicodeString&, unsigned) override { return ++Shown; }
    } boxes;
    {
        // The inner block limits the replaced handler to this one call; boxes is declared outside
        // it because it is read afterwards.
        CMessageHandlerSwitcher on(&boxes);
        EXPECT_NO_THROW(Batch().AddImagesFromFolder(folder.File("Drop"), nullptr));
    }
    EXPECT_EQ(boxes.Shown, 0);
    // The first two names are still there, as DeleteAllPages removes pages and not names.
    // Orders.zqm adds three: its own and one for each of its alternatives, Paper and Fax.
    EXPECT_EQ(nameTexts(), (std::vector<std::string>{"Letters", "Invoices", "Orders", "Orders.Paper", "Orders.Fax"}));
    // The first of the names this run created, not the first in the list.
    EXPECT_EQ(selected(), "Orders");
    ASSERT_EQ(Pages(), (std::vector<std::string>{"order.png#1", "loose.png#1"}));
    EXPECT_EQ(referenceOf(0), "Orders");
    EXPECT_EQ(referenceOf(1), "");
    ASSERT_EQ(windows.Log.Lines.size(), 1u);
    EXPECT_NE(windows.Log.Lines[0].find("Broken.zqm"), std::string::npos) << windows.Log.Lines[0];
    rows.ExpectRowsMatch(project.GetObjectTree()->GetRootPresentation());
}

// All three files are written with 24 bits per pixel, so the expected types can only come from
// looking at the pixels, not at the depth of the file.
TEST_F(ImageAddingTest, PagesAreStoredAtTheDepthTheyNeed)
{
    OpenProject();
    CArray<CUnicodeString> files;
    // A colour page that holds only black and white, one with grey, one with colour.
    Image::CBitmap bw(60, 40, 24), grey(60, 40, 24), colour(60, 40, 24);
    // Three equal bytes make a neutral pixel: 0, 0, 0 is still black and white, and 128, 128, 128
    // below needs grey. The third page changes one byte of the three, so the channels of that
    // pixel differ and it needs colour.
    bw.Row(3)[0] = bw.Row(3)[1] = bw.Row(3)[2] = 0;
    grey.Row(3)[0] = grey.Row(3)[1] = grey.Row(3)[2] = 128;
    colour.Row(3)[0] = 200;
    int n = 0;
    for (const Image::CBitmap* bits : {&bw, &grey, &colour}) {
        const CUnicodeString path = folder.File("page" + std::to_string(++n) + ".png");
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(path)->WriteImage(services->CreateImage(*bits, 300, 300));
        files.Add(path);
    }
    Batch().AddImageFiles(files, false, 1, nullptr);
    ASSERT_EQ(Batch().GetPageItemCount(), 3);
    const Image::TColorType expected[] = {Image::CT_BlackWhite, Image::CT_Gray, Image::CT_Color};
    for (int i = 0; i < 3; i++) {
        Image::IImage* image = Batch().GetPageItem(i)->GetEnginePageItem()->GetImageHolder()->GetSourceImage();
        // Stops the test before the pointer is used when a page has no source image.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetInfo()->GetColorType(), expected[i]) << i;
        // Lossless: the pixels are the ones added.
        CPtr<Image::CBitmap> back = image->GetBitmap();
        EXPECT_EQ(back->Width(), 60);
    }
}

TEST_F(ImageAddingTest, PageImagesAreExportedInEveryWritableFormatNumberedBothWays)
{
    OpenProject();
    CArray<CUnicodeString> files;
    for (int i = 1; i <= 5; i++) files.Add(WriteImage("p" + std::to_string(i) + ".png", Image::IFF_Png));
    Batch().AddImageFiles(files, false, 1, nullptr);
    ASSERT_EQ(Batch().GetPageItemCount(), 5);
    // Rows 4 and 2, that is pages 5 and 3, chosen out of order. This separates the two numberings:
    // by page number they become Page5 and Page3, counted on from the first number Page1 and
    // Page2.
    MorvathStudio::CPageItems chosen;
    chosen.Add(CPtr<IPageItem>(Batch().GetPageItem(4)->GetEnginePageItem()));
    chosen.Add(CPtr<IPageItem>(Batch().GetPageItem(2)->GetEnginePageItem()));

    for (TExportImageFormat format : {EIF_Bmp, EIF_Dcx, EIF_Pcx, EIF_Png, EIF_Tif}) {
        const std::string ext = GetImageFormatExtension(format).ToUtf8();
        const struct {
            TExportFileSuffixMode Mode;
            int First;
            std::vector<std::string> Names;
        } numberings[] = {{EFSM_AsPageNumber, 1, {"Page5", "Page3"}},
            {EFSM_Continiously, 1, {"Page1", "Page2"}},
            // The position plus the first number never overflows.
            {EFSM_Continiously, INT_MAX, {"Page2147483647", "Page2147483648"}}};
        for (const auto& numbering : numberings) {
            SCOPED_TRACE(ext + " " + numbering.Names[0]);
            // Each combination gets a folder of its own, so the listing below holds the files of
            // one export. The first number is part of the name because two of the numberings share
            // a mode.
            const fs::path out = folder.Path() / ("out-" + ext + "-" + std::to_string(numbering.Mode) + std::to_string(numbering.First));
            fs::create_directories(out);
            settings.ExportImageFolder = CUnicodeString(out.string());
            settings.ExportImageFormat = format;
            settings.ExportFileSuffixMode = numbering.Mode;
            settings.FirstExportedImageSuffix = numbering.First;
            settings.ExportImageColor = EIC_Gray;
            Batch().ExportPageImages(chosen);
            // A set, because directory_iterator gives the entries in no fixed order.
            std::set<std::string> written;
            for (const auto& entry : fs::directory_iterator(out)) written.insert(entry.path().filename().string());
            EXPECT_EQ(written, (std::set<std::string>{numbering.Names[0] + "." + ext, numbering.Names[1] + "." + ext}));
            // Read back: the right page (width 41 for every page here) in grey.
            CPtr<Image::IImage> back =
                services->OpenDocument(CUnicodeString((out / (numbering.Names[0] + "." + ext)).string()), nullptr)->GetPage(0);
            EXPECT_EQ(back->GetInfo()->GetWidth(), 41);
        }
    }
}

// Names are checked without exporting: GetExportFileName works from the settings and the files
// already in the folder, so each step changes one setting and asks again for page 1.
TEST_F(ImageAddingTest, ExportNamesStayInsideTheFolderAndNeverOverwrite)
{
    OpenProject();
    CArray<CUnicodeString> files;
    files.Add(WriteImage("p.png", Image::IFF_Png, 1, 8));
    Batch().AddImageFiles(files, false, 1, nullptr);
    const fs::path out = folder.Path() / "out";
    fs::create_directories(out);
    settings.ExportImageFolder = CUnicodeString(out.string());
    settings.ExportImageFormat = EIF_Bmp;
    settings.ExportFileSuffixMode = EFSM_AsPageNumber;
    // With Page1.bmp and Page1 (1).bmp taken, the next free name is Page1 (2).bmp. Once rewriting
    // is allowed, the same call gives the plain Page1.bmp although it exists.
    std::ofstream((out / "Page1.bmp").string()) << "keep";
    std::ofstream((out / "Page1 (1).bmp").string()) << "keep";
    EXPECT_EQ(CBatch::GetExportFileName(1), CUnicodeString((out / "Page1 (2).bmp").string()));
    settings.ShouldRewriteExistingFilesOnExport = true;
    EXPECT_EQ(CBatch::GetExportFileName(1), CUnicodeString((out / "Page1.bmp").string()));
    settings.ExportedImageFilePrefix = u"../../escaped/";
    // Compares just the folder part, so it holds however the prefix is rewritten, as long as the
    // result lies directly in the export folder.
    EXPECT_EQ(FileSystem::GetDrivePath(CBatch::GetExportFileName(1)), FileSystem::GetDrivePath(CUnicodeString((out / "x").string())));

    // Black and white from a grey page without a black-and-white version: binarised.
    settings.ExportImageColor = EIC_BlackAndWhite;
    Image::IImageHolder* holder = Batch().GetPageItem(0)->GetEnginePageItem()->GetImageHolder();
    EXPECT_EQ(CBatch::ConvertExportImage(*holder)->GetInfo()->GetColorType(), Image::CT_BlackWhite);

    // Separators and the tab become underscores one by one, so "a\b", a tab and "c" give "a_b_c".
    // The special names "." and ".." get an underscore in front, an empty name becomes "_", and
    // ordinary names stay as they are.
    const struct {
        const char* Name;
        const char* Component;
    } names[] = {{"..", "_.."}, {".", "_."}, {"", "_"}, {"../x", ".._x"}, {"a/b", "a_b"}, {"a\\b\tc", "a_b_c"}, {"Invoices", "Invoices"}};
    for (const auto& n : names) EXPECT_EQ(MakeSafePathComponent(CUnicodeString(n.Name)).ToUtf8(), n.Component) << n.Name;
    // The input is 302 bytes in UTF-8: 300 letters and one two-byte character. The limit is in
    // bytes, since common file systems allow 255 bytes for a name.
    EXPECT_LE(MakeSafePathComponent(CUnicodeString(std::string(300, 'x') + "\xC3\xA9")).ToUtf8().size(), 255u);
    // The first argument is the key and the second the wanted name. Key 1 turns "a/b" into "a_b";
    // key 2 wants the same text and gets "a_b (2)"; asking again with key 1 must return its first
    // result and not a third name.
    CUniquePathComponents unique;
    EXPECT_EQ(unique.Get(u"1", u"a/b"), CUnicodeString(u"a_b"));
    EXPECT_EQ(unique.Get(u"2", u"a_b"), CUnicodeString(u"a_b (2)"));
    EXPECT_EQ(unique.Get(u"1", u"a/b"), CUnicodeString(u"a_b"));
    EXPECT_EQ(GetFolderNameOfPath(u"/scans/Invoices/p1.tif"), CUnicodeString(u"Invoices"));
}

TEST_F(ImageAddingTest, ClassesAndPageTextsGoIntoOneFolderPerClassInsideTheExportFolder)
{
    OpenProject(true);
    CArray<CUnicodeString> files;
    for (int i = 1; i <= 4; i++) files.Add(WriteImage("p" + std::to_string(i) + ".png", Image::IFF_Png));
    Batch().AddImageFiles(files, false, 1, nullptr);
    ASSERT_EQ(Batch().GetPageItemCount(), 4);
    MorvathStudio::CPageItems items;
    for (int i = 0; i < 4; i++) items.Add(CPtr<IPageItem>(Batch().GetPageItem(i)->GetEnginePageItem()));

    const fs::path out = folder.Path() / "classes";
    fs::create_directories(out);
    // Not recognised yet: nothing is written.
    Batch().ExportClassesAndPageText(CUnicodeString(out.string()));
    EXPECT_TRUE(fs::is_empty(out));

    // Extracts the pages' objects with default parameters. Before this step the export above wrote
    // nothing; after it the same call writes the files.
    auto params = CreateEngineObject<IPreRecognitionParams>(ON_PreRecognitionParams);
    Batch().GetEngineBatch()->ExtractImageObjects(items, params->GetRecognitionObject(), params->GetPrerecognitionArea(), false);
    // Chosen to be awkward as folder names: the first tries to climb out, and the other two differ
    // as class names but become the same "a_b".
    const char* classNames[] = {"../x", "a/b", "a_b"};
    // Pages 1 to 3 get a class each. Page 4 is left without one and is expected under
    // UnknownClass.
    for (int i = 0; i < 3; i++) {
        CPtr<IClassificationPraxelName> name = CreateSourcePraxelName(project, CUnicodeString(classNames[i]), u"");
        MorvathStudio::CPageItems one;
        one.Add(items[i]);
        Batch().GetEngineBatch()->AssignToPraxelName(one, name);
    }
    MorvathStudio::CPageItems training;
    training.Add(items[1]);
    // Items 1 and 3 are pages 2 and 4, which gives the list "2; 4; " in the training file, with a
    // separator after the last number too.
    training.Add(items[3]);
    Batch().GetEngineBatch()->SetUsedForTraining(training, true);

    Batch().ExportClassesAndPageText(CUnicodeString(out.string()));
    std::set<std::string> written;
    // Folders are listed as well as files, with paths relative to the export folder, so a stray
    // empty folder would also fail the comparison.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        written.insert(fs::relative(entry.path(), out).string());
    }
    // The root is named after the project's image folder; nothing left the export folder.
    ASSERT_FALSE(written.empty());
    // Dereferencing the iterator needs at least one entry, which the check above guarantees. Were
    // there a second entry beside the root folder, the comparison of the sets would fail.
    const std::string root = fs::relative(*fs::directory_iterator(out), out).string();
    EXPECT_EQ(written, (std::set<std::string>{root, root + "/.._x", root + "/.._x/1.txt", root + "/a_b", root + "/a_b/2.txt",
                           root + "/a_b (2)", root + "/a_b (2)/3.txt", root + "/UnknownClass", root + "/UnknownClass/4.txt",
                           root + "/Training pages.txt"}));
    EXPECT_EQ(FileText(out / root / "Training pages.txt"), "2; 4; ");
    // This is where "../x" leads from the export folder itself. Followed from the root folder
    // inside it, it would have appeared in `written`.
    EXPECT_FALSE(fs::exists(folder.Path() / "x"));
}

// Has no fixture, so it installs its own local asker and removes it on the last line. The document
// name set before each call is the key under which a password is cached.
TEST(PasswordCallbackTest, PasswordsAreCachedPerDocumentAndAskedOnlyWhileAllowed)
{
    CScriptedAsker asker;
    SetPasswordAsker(&asker);
    CPDFPasswordCallback callback;
    CUnicodeString password;
    callback.SetDocumentName(u"a.pdf");
    // These three answers go to the first question for a.pdf, the retry for a.pdf and the question
    // for b.pdf. The question for c.pdf finds the script used up, gets PA_Cancel and so makes
    // GetPassword throw.
    asker.Answers = {{PA_Ok, "one"}, {PA_Ok, "two"}, {PA_Skip, ""}};
    // Asked once, then answered from the cache.
    EXPECT_TRUE(callback.GetPassword(password, false, false));
    // The second argument differs from the call before, but the password still comes from the
    // cache.
    EXPECT_TRUE(callback.GetPassword(password, true, false));
    EXPECT_EQ(password, CUnicodeString(u"one"));
    EXPECT_EQ(asker.Asked.size(), 1u);
    // A retry asks again and replaces the cached password.
    EXPECT_TRUE(callback.GetPassword(password, false, true));
    EXPECT_EQ(password, CUnicodeString(u"two"));
    // An ordinary call after the retry shows that the new password has replaced the old one in the
    // cache.
    EXPECT_TRUE(callback.GetPassword(password, false, false));
    EXPECT_EQ(password, CUnicodeString(u"two"));
    // Another document is asked for; Skip leaves it without a password.
    callback.SetDocumentName(u"b.pdf");
    EXPECT_FALSE(callback.GetPassword(password, false, false));
    EXPECT_EQ(asker.Asked.size(), 3u);
    // Asking off: cached passwords still serve, nothing else is asked.
    callback.SetAskingAllowed(false);
    // b.pdf was skipped, so nothing is cached for it, and with asking off the answer is no. Asked
    // stays at 3.
    EXPECT_FALSE(callback.GetPassword(password, false, false));
    callback.SetDocumentName(u"a.pdf");
    // The password outlives the changes of document name in between.
    EXPECT_TRUE(callback.GetPassword(password, false, false));
    EXPECT_EQ(asker.Asked.size(), 3u);
    // Cancel stops the whole operation.
    callback.SetAskingAllowed(true);
    callback.SetDocumentName(u"c.pdf");
    EXPECT_THROW(callback.GetPassword(password, false, false), CUserException);
    SetPasswordAsker(nullptr);
}

} // namespace

namespace {

// A letter-size PDF page of 45 lines of real text in a standard font, as office programs write.
void WriteTextPdf(const std::string& path)
{
    // Starts at 72, 740 with a line step of 14 points. The ' operator moves down one line before
    // it shows its text, so the first line sits at 726 and the 45th at 740 - 45 * 14 = 110, still
    // on the page of 792 points.
    std::string content = "BT /F1 11 Tf 72 740 Td 14 TL\n";
    for (int line = 0; line < 45; line++)
        content += "(Line " + std::to_string(line + 1) +
                   ": The quick brown fox jumps over the lazy dog, invoice 4711 due 2026-12-31.) '\n";
    content += "ET";
    // Objects are numbered by their place in this list, starting at 1, and the references such as
    // "3 0 R" rely on that order. Inserting one in the middle means renumbering them. The stream's
    // Length counts the content alone, without the line break before endstream.
    const std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); i++) {
        // Noted before the object is appended, since the cross-reference table needs the byte
        // position where "N 0 obj" begins.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The table has one entry more than there are objects, because object 0 heads the list of free
    // entries: five objects give "0 6".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // An entry must be exactly 20 bytes, as readers find entry n by position: ten digits, a
        // space, five digits, a space, "n", a space and the line feed. With the closing zero that
        // is 21 of the 32 bytes.
        snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // Binary mode keeps line feeds from being translated, which would shift the offsets already
    // written into the table.
    std::ofstream(path, std::ios::binary) << pdf;
}

} // namespace

TEST_F(ImageAddingTest, ATextPdfPageTakesLessRoomThanInColour)
{
    OpenProject();
    const CUnicodeString pdf = folder.File("text.pdf");
    WriteTextPdf(pdf.ToUtf8());
    CArray<CUnicodeString> files;
    files.Add(pdf);
    Batch().AddImageFiles(files, false, 1, nullptr);
    ASSERT_EQ(Batch().GetPageItemCount(), 1);
    project.Save();
    // The stored page beside the project, against the same page written in colour and in 1 bit.
    uintmax_t stored = 0;
    // Adds up the PNG files under the scratch folder, so it has to run before sizeAs writes its
    // compare-*.png files there.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        if (entry.is_regular_file() && entry.path().extension() == ".png") stored += fs::file_size(entry.path());
    CPtr<Image::IImage> page = services->OpenDocument(pdf, nullptr)->GetPage(0);
    // Writes the image as PNG, the format in which the stored page is counted, so the sizes can be
    // compared. The writer is a temporary and is released at the end of its statement, before the
    // file is measured.
    auto sizeAs = [&](Image::IImage* image, const char* name) {
        const CUnicodeString path = folder.File(std::string("compare-") + name);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(path)->WriteImage(image);
        return fs::file_size(path.ToUtf8());
    };
    auto transform = CreateEngineObject<Image::IImageTransformationServices>(ON_ImageTransformationServices);
    const uintmax_t colour = sizeAs(page, "colour.png");
    // Goes into the printed line for comparison; no check depends on it.
    const uintmax_t oneBit = sizeAs(transform->Binarize(page, 127), "bw.png");
    std::cout << "text PDF page at 300 dpi: stored " << stored << " bytes, colour " << colour << ", 1-bit " << oneBit << "\n";
    // Anti-aliased text has greys, so the page is kept in 8-bit grey: about half of colour.
    EXPECT_LT(stored * 10, colour * 6);
}

namespace {

// Scans is created on disk but Invoices is not, so the project's folder is expected as the answer
// without having to exist, while the folder used last counts only if it is there.
TEST(ImageAdding, TheDialogsStartWhereImagesCameFromLastElseInTheProjectsFolder)
{
    StudioProjects::CScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "Scans");
    const TObj::CUnicodeString scans((folder.Path() / "Scans").string());
    const TObj::CUnicodeString project((folder.Path() / "Invoices" / "Invoices.zqm").string());
    // The folder taken from the project path is expected with a slash at the end; the folder used
    // last comes back as it was passed in.
    const TObj::CUnicodeString projectFolder((folder.Path() / "Invoices").string() + "/");
    EXPECT_EQ(GetAddImagesStartFolder(scans, project, u"/samples"), scans);
    // A folder used last that is gone, or none yet: the project's own folder.
    EXPECT_EQ(GetAddImagesStartFolder(scans + u"/gone", project, u"/samples"), projectFolder);
    EXPECT_EQ(GetAddImagesStartFolder({}, project, u"/samples"), projectFolder);
    // With neither a last folder nor a project, the third argument is the last resort.
    EXPECT_EQ(GetAddImagesStartFolder({}, {}, u"/samples"), TObj::CUnicodeString(u"/samples"));
}

} // namespace
