// The project file: what is saved comes back, a save is all or nothing, and files that are not
// our projects are refused with a clear error.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "CProjectFile.h"
#include "ProjectErrors.h"
#include "ProjectTestSupport.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using ProjectTest::CScratchFolder;

namespace {

// Each value is worked out from the index, so pages differ and a mix-up shows, while the same
// index gives equal content again, which the HoldsPage cases rely on. Index 4 gives "file 1.tif",
// source page 2, width 2484 and no reference object; index 5 gives source page 3 and "Invoice".
// Only index 2 carries an error text, and even indexes have the training flag.
TObj::CPtr<CPageRecord> MakePage(int index)
{
    TObj::CPtr<CPageRecord> page(new CPageRecord);
    page->ImageFile = TObj::CUnicodeString("page" + std::to_string(index) + ".png");
    page->SourcePath = TObj::CUnicodeString("/scans/file " + std::to_string(index / 3) + ".tif");
    page->SourcePage = index % 3 + 1;
    page->Width = 2480 + index;
    page->Height = 3508;
    page->XResolution = 300;
    page->YResolution = 200 + index;
    page->Comment = TObj::CUnicodeString("comment ä " + std::to_string(index));
    page->ErrorText = index == 2 ? TObj::CUnicodeString("unreadable") : TObj::CUnicodeString();
    page->ReferenceObject = index % 2 ? TObj::CUnicodeString("Invoice") : TObj::CUnicodeString();
    page->ResultObjects = {TObj::CUnicodeString("Invoice"), TObj::CUnicodeString("Letter.Short")};
    page->SetFlag(PF_Training, index % 2 == 0);
    return page;
}

// Stores the bytes and sets the kind's bit, so empty content still counts as a kind the page has.
// RemovedKinds and Dirty are left alone: a kind removed earlier keeps its removed bit, and a test
// that needs Dirty sets it itself.
void SetData(CPageRecord* page, unsigned kind, std::vector<uint8_t> content)
{
    page->Data[kind] = {std::move(content), true};
    page->DataKinds |= kind;
}

// Compares the two id counters as well as the pages, since a lost counter would only show when the
// next page or document is made. Of the page data only the DataKinds bits are compared; the bytes
// have to be checked through ReadPageData.
void ExpectSamePages(const CBatchPages& a, const CBatchPages& b)
{
    // The loop indexes both lists by a's count, so a difference must stop here. The assertion
    // leaves only this function; the calling test goes on.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    EXPECT_EQ(a.NextPageId, b.NextPageId);
    EXPECT_EQ(a.NextDocumentId, b.NextDocumentId);
    for (int i = 0; i < a.GetCount(); i++) {
        const CPageRecord& x = *a.GetAt(i);
        const CPageRecord& y = *b.GetAt(i);
        EXPECT_EQ(x.Id, y.Id);
        EXPECT_EQ(x.Number, y.Number);
        EXPECT_EQ(x.ImageFile, y.ImageFile);
        EXPECT_EQ(x.SourcePath, y.SourcePath);
        EXPECT_EQ(x.SourcePage, y.SourcePage);
        EXPECT_EQ(x.Width, y.Width);
        EXPECT_EQ(x.Height, y.Height);
        EXPECT_EQ(x.XResolution, y.XResolution);
        EXPECT_EQ(x.YResolution, y.YResolution);
        EXPECT_EQ(x.SourceDocument, y.SourceDocument);
        EXPECT_EQ(x.ReferenceDocument, y.ReferenceDocument);
        EXPECT_EQ(x.Flags, y.Flags);
        EXPECT_EQ(x.DataKinds, y.DataKinds);
        EXPECT_EQ(x.Comment, y.Comment);
        EXPECT_EQ(x.ErrorText, y.ErrorText);
        EXPECT_EQ(x.ReferenceObject, y.ReferenceObject);
        EXPECT_EQ(x.ResultObjects, y.ResultObjects);
    }
}

// Runs `action` and returns the key of the check error it raises ("" when none).
template <class Action>
std::string CheckErrorOf(Action action)
{
    // Only check errors become a key. Another kind of exception passes through and fails the test,
    // so it can't be mistaken for "no error".
    try {
        action();
    } catch (const TObj::CCheckException& e) {
        return e.Error().Key();
    }
    return "";
}

} // namespace

// Saves twice through one open file, the second time after pages were moved, deleted and changed,
// so the second save has to alter stored rows and not just add them. A fresh CProjectFile then
// reads the result, and a copy made from that one is compared in turn.
TEST(ProjectFile, SavedContentComesBackWhole)
{
    CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("a.zqm");
    CProjectContent content;
    content.Type = PT_Classifier;
    // A non-ASCII letter, quotes and a line break show that the text is stored as it is, whatever
    // SQL or encoding it passes through.
    content.SetText("comment", u"Läufer \"quoted\"\n second line");
    content.SetObject("template", {1, 2, 3});
    CProjectFile file;
    file.Create(path, content);
    for (int i = 1; i <= 6; i++)
        content.Pages.Append(MakePage(i));
    content.Pages.JoinIntoSourceDocument(content.Pages.SortedInBatch({content.Pages.GetAt(0), content.Pages.GetAt(1)}));
    content.Pages.AssembleDocuments({content.Pages.GetAt(2), content.Pages.GetAt(3), content.Pages.GetAt(4)}, false, 3);
    SetData(content.Pages.GetAt(0), PDK_MatchingResult, {9, 8, 7});
    // Empty content is a case of its own: the kind must come back as present although there are no
    // bytes to read.
    SetData(content.Pages.GetAt(0), PDK_ImageObjects, {});
    // 100000 bytes are more than the largest SQLite page (65536), so this content can't fit in a
    // single database page.
    SetData(content.Pages.GetAt(5), PDK_TrainingData, std::vector<uint8_t>(100000, 0x5a));
    file.Save(content);

    // Changes after the first save: a move, a deletion, page data removed and replaced.
    content.Pages.Move({content.Pages.GetAt(5)}, 0);
    // The move put page 6 in front, making the order 6, 1, 2, 3, 4, 5, so index 3 is the page made
    // with index 3. Below, index 1 is page 1 with its matching result and index 0 is page 6 with
    // the large training data.
    content.Pages.Delete({content.Pages.GetAt(3)});
    // Removing a kind takes three steps that belong together: clear its bit, note it in
    // RemovedKinds and drop the bytes held in memory.
    content.Pages.GetAt(1)->DataKinds &= ~PDK_MatchingResult;
    content.Pages.GetAt(1)->RemovedKinds |= PDK_MatchingResult;
    content.Pages.GetAt(1)->Data.erase(PDK_MatchingResult);
    SetData(content.Pages.GetAt(0), PDK_TrainingData, {4, 4});
    content.SetObject("template", {3, 2, 1, 0});
    file.Save(content);
    file.Close();

    CProjectContent loaded;
    CProjectFile reopened;
    reopened.Open(path, loaded);
    EXPECT_EQ(loaded.Type, PT_Classifier);
    EXPECT_EQ(loaded.GetText("comment"), content.GetText("comment"));
    EXPECT_EQ(loaded.Objects["template"].Content, (std::vector<uint8_t>{3, 2, 1, 0}));
    ExpectSamePages(content.Pages, loaded.Pages);
    // Ids are taken from the reopened file because page data is read by id, not by position. The
    // copy is asked with the same id further down, so SaveCopy must keep ids.
    const int64_t first = loaded.Pages.GetAt(0)->Id;
    const int64_t second = loaded.Pages.GetAt(1)->Id;
    EXPECT_EQ(reopened.ReadPageData(first, PDK_TrainingData), (std::vector<uint8_t>{4, 4}));
    EXPECT_TRUE(reopened.ReadPageData(second, PDK_MatchingResult).empty());
    EXPECT_EQ(reopened.ReadPageData(second, PDK_ImageObjects), std::vector<uint8_t>());
    // ReadPageData gives no bytes both for a removed kind and for one stored empty. Only the
    // DataKinds bit tells them apart.
    EXPECT_TRUE(loaded.Pages.GetAt(1)->DataKinds & PDK_ImageObjects);
    // The deleted page's data went with it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(folder.Path("a.zqm").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM page_data WHERE page_id NOT IN (SELECT id FROM pages)", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);
    sqlite3_close(db);

    // A copy holds the same, including page data never loaded into memory.
    reopened.SaveCopy(folder.File("copy.zqm"), loaded, u"/elsewhere/images");
    CProjectContent copied;
    CProjectFile copy;
    copy.Open(folder.File("copy.zqm"), copied);
    ExpectSamePages(loaded.Pages, copied.Pages);
    EXPECT_EQ(copied.ImageFolder, TObj::CUnicodeString(u"/elsewhere/images"));
    EXPECT_EQ(copy.ReadPageData(first, PDK_TrainingData), (std::vector<uint8_t>{4, 4}));
    // Copying a project onto its own open file is refused with an error of its own.
    EXPECT_EQ(CheckErrorOf([&] { reopened.SaveCopy(path, loaded, {}); }), ERR_PRJ_SAME_FILE.Key());
}

// Each damaged file is derived from one good project or written from scratch, then opened with a
// fresh CProjectFile. The test checks both the error key and that a refused file doesn't stay
// open.
TEST(ProjectFile, ForeignDamagedAndNewerFilesAreRefusedClearly)
{
    CScratchFolder folder;
    // A good project to damage.
    {
        CProjectContent content;
        CProjectFile file;
        file.Create(folder.File("good.zqm"), content);
        for (int i = 1; i <= 300; i++)
            content.Pages.Append(MakePage(i));
        file.Save(content);
    }
    const std::string good = ProjectTest::ReadBytes(folder.Path("good.zqm"));
    // The damage below needs a file well beyond its first 4096 bytes; with fewer pages the
    // scrambling could touch little or nothing.
    ASSERT_GT(good.size(), 8192u);
    std::string scrambled = good;
    // Starting at 4096 leaves the SQLite header at the front intact, so the file still looks like
    // a database and the damage is met further in. XOR with a non-zero value changes each byte it
    // touches.
    for (size_t i = 4096; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5b);

    // Another program's SQLite database.
    {
        sqlite3* db = nullptr;
        sqlite3_open(folder.Path("other.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Our application id but a newer format.
    ProjectTest::WriteBytes(folder.Path("newer.zqm"), good);
    {
        sqlite3* db = nullptr;
        sqlite3_open(folder.Path("newer.zqm").c_str(), &db);
        // Only the version number differs from the good file, so nothing else can cause the
        // refusal. The 7 has to stay above CProjectFile::FormatVersion; raise it when the format
        // gets there.
        sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ProjectTest::WriteBytes(folder.Path("text.zqm"), "This is not a database at all, just some text.\n");
    // SQLite itself takes a file of no bytes as a new, empty database, so opening it without an
    // error there doesn't make it a project.
    ProjectTest::WriteBytes(folder.Path("empty.zqm"), "");
    ProjectTest::WriteBytes(folder.Path("truncated.zqm"), good.substr(0, good.size() / 2));
    ProjectTest::WriteBytes(folder.Path("scrambled.zqm"), scrambled);

    const struct {
        const char* name;
        // More than one key is listed where the damage may be noticed at different points, as for
        // the scrambled file; any one of them passes.
        std::vector<std::string> keys;
    } cases[] = {
        {"other.db", {ERR_PRJ_NOT_A_PROJECT.Key()}},
        {"text.zqm", {ERR_PRJ_NOT_A_PROJECT.Key()}},
        {"empty.zqm", {ERR_PRJ_NOT_A_PROJECT.Key()}},
        {"newer.zqm", {ERR_PRJ_NEWER_FORMAT.Key()}},
        {"truncated.zqm", {ERR_PRJ_DAMAGED.Key()}},
        {"scrambled.zqm", {ERR_PRJ_DAMAGED.Key(), ERR_PRJ_NOT_A_PROJECT.Key()}},
        {"missing.zqm", {TObj::ERR_FILE.Key()}},
    };
    for (const auto& c : cases) {
        CProjectContent content;
        CProjectFile file;
        const std::string key = CheckErrorOf([&] { file.Open(folder.File(c.name), content); });
        EXPECT_NE(std::find(c.keys.begin(), c.keys.end(), key), c.keys.end()) << c.name << " gave '" << key << "'";
        EXPECT_FALSE(file.IsOpen()) << c.name;
    }
    EXPECT_EQ(CheckErrorOf([&] { CProjectFile::ReadFormatVersion(folder.File("text.zqm")); }), ERR_PRJ_NOT_A_PROJECT.Key());
    EXPECT_EQ(CProjectFile::ReadFormatVersion(folder.File("good.zqm")), CProjectFile::FormatVersion);
}

// An existing file is refused whatever it holds, here plain text, and its bytes must be the same
// afterwards.
TEST(ProjectFile, CreatingNeverReplacesAFile)
{
    CScratchFolder folder;
    ProjectTest::WriteBytes(folder.Path("taken.zqm"), "precious");
    CProjectContent content;
    CProjectFile file;
    EXPECT_EQ(CheckErrorOf([&] { file.Create(folder.File("taken.zqm"), content); }), ERR_PRJ_FILE_EXISTS.Key());
    EXPECT_EQ(ProjectTest::ReadBytes(folder.Path("taken.zqm")), "precious");
    EXPECT_FALSE(file.IsOpen());
}

// A process killed while it saves leaves the project as the last completed save wrote it:
// every page says either all the old or all the new, never a mixture.
TEST(ProjectFile, SaveKilledHalfWayLeavesTheLastSave)
{
    CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("killed.zqm");
    const int pageCount = 400;
    {
        CProjectContent content;
        CProjectFile file;
        file.Create(path, content);
        for (int i = 1; i <= pageCount; i++) {
            TObj::CPtr<CPageRecord> page = MakePage(i);
            // One text for the whole batch makes a half-done save visible: after it, some pages
            // would differ from page 1.
            page->Comment = u"old";
            content.Pages.Append(page);
        }
        file.Save(content);
    }
    // Rounds 0 to 5 kill the saving process after a few milliseconds (a save of 40 MB takes far
    // longer); the last round lets the save finish.
    const int rounds = 7;
    // Counts the rounds in which the kill really fell inside a save.
    int interrupted = 0;
    for (int round = 0; round < rounds; round++) {
        const bool last = round == rounds - 1;
        int ready[2];
        // The child writes one byte just before it saves, so the delay before the kill runs from
        // the start of the save and not from the fork or the opening of 400 pages.
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            try {
                CProjectContent content;
                CProjectFile file;
                file.Open(path, content);
                for (int i = 0; i < content.Pages.GetCount(); i++) {
                    content.Pages.GetAt(i)->Comment = TObj::CUnicodeString("new " + std::to_string(round));
                    content.Pages.GetAt(i)->Dirty = true;
                    // 400 pages of 100000 bytes make up the 40 MB that keep the save busy long
                    // enough to be hit.
                    SetData(content.Pages.GetAt(i), PDK_MatchingResult, std::vector<uint8_t>(100000, static_cast<uint8_t>(round)));
                }
                (void)!write(ready[1], "s", 1);
                file.Save(content);
            } catch (...) {
                _exit(2);
            }
            // _exit ends the child without the exit handlers and unflushed output it inherited,
            // and keeps it from running on into the parent's part of the test.
            _exit(0);
        }
        // With the parent's write end closed, a child that fails before its byte makes the read
        // return 0 and the assertion fail; left open, the read would wait forever.
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1);
        close(ready[0]);
        if (!last) {
            // Rounds 0 to 5 wait 2, 6, 10, 14, 18 and 22 milliseconds, so the kills fall at
            // different points of the save.
            std::this_thread::sleep_for(std::chrono::milliseconds(2 + 4 * round));
            kill(child, SIGKILL);
        }
        int status = 0;
        // The child must be gone before the project is opened here, as its database locks end with
        // it.
        waitpid(child, &status, 0);
        if (last) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // SQLite's rollback journal left beside the file means that a transaction was cut short.
        // This has to be looked at before the open below, which rolls the transaction back and
        // clears the journal away.
        if (WIFSIGNALED(status) && std::filesystem::exists(folder.Path("killed.zqm-journal")))
            interrupted++;

        CProjectContent loaded;
        CProjectFile file;
        ASSERT_NO_THROW(file.Open(path, loaded)) << "round " << round;
        ASSERT_EQ(loaded.Pages.GetCount(), pageCount);
        const TObj::CUnicodeString comment = loaded.Pages.GetAt(0)->Comment;
        // True once any round's save has gone through, not just this one's, because each round
        // starts from the file the last one left.
        const bool isNew = !(comment == TObj::CUnicodeString(u"old"));
        for (int i = 0; i < pageCount; i++) {
            const CPageRecord* page = loaded.Pages.GetAt(i);
            ASSERT_EQ(page->Comment, comment) << "round " << round << " page " << i + 1;
            // Comment and matching result are set in the same save, so a page with one but not the
            // other would be a mixture too.
            ASSERT_EQ((page->DataKinds & PDK_MatchingResult) != 0, isNew);
        }
        if (isNew) {
            EXPECT_EQ(file.ReadPageData(loaded.Pages.GetAt(pageCount - 1)->Id, PDK_MatchingResult).size(), 100000u);
        }
        // A killed save may have finished before the kill; the completed one must have.
        if (last) {
            EXPECT_TRUE(isNew);
        }
    }
    // Without a single interrupted save the rounds above would have proved nothing about a kill.
    EXPECT_GT(interrupted, 0);
}

// Every counter and id a save can write opens again; what no save writes is refused at open
// rather than handed to a batch whose next save would never open.
TEST(ProjectFile, CountersAndIdsOpenOnlyWithinWhatASaveWrites)
{
    CScratchFolder folder;
    const std::string path = folder.Path("limits.zqm");
    {
        CProjectContent content;
        CProjectFile file;
        file.Create(folder.File("limits.zqm"), content);
        content.Pages.Append(MakePage(1));
        content.Pages.Append(MakePage(2));
        file.Save(content);
    }
    const std::string good = ProjectTest::ReadBytes(path);
    // Puts the good file back first, so cases don't build on each other, then edits it through
    // SQLite and returns the key of the open's error, "" when it opens. The edited file stays on
    // disk, which the last part of the test uses.
    auto openAfter = [&](const std::string& sql) {
        ProjectTest::WriteBytes(path, good);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        CProjectContent content;
        CProjectFile file;
        return CheckErrorOf([&] { file.Open(folder.File("limits.zqm"), content); });
    };
    // A counter may reach 2147483647, the largest int, but an id only 2147483646, since the
    // counter must be able to stand one past the last id. 4294967297 is 2^32 + 1 and would turn
    // into 1 if cut to 32 bits, so the range has to be checked on the full value.
    const struct {
        const char* sql;
        bool opens;
    } cases[] = {
        {"UPDATE project_info SET value = 2147483647 WHERE key = 'next_page_id'", true},
        {"UPDATE project_info SET value = 2147483648 WHERE key = 'next_page_id'", false},
        {"UPDATE project_info SET value = 2147483647 WHERE key = 'next_document_id'", true},
        {"UPDATE project_info SET value = 2147483648 WHERE key = 'next_document_id'", false},
        {"UPDATE pages SET id = 2147483646 WHERE number = 2", true},
        {"UPDATE pages SET id = 2147483647 WHERE number = 2", false},
        {"UPDATE pages SET id = 4294967297 WHERE number = 2", false},
        {"UPDATE pages SET source_document = 2147483646, reference_document = 2147483646", true},
        {"UPDATE pages SET source_document = 2147483647 WHERE number = 2", false},
        {"UPDATE pages SET reference_document = 2147483647 WHERE number = 2", false},
        {"UPDATE pages SET reference_document = 4294967297 WHERE number = 2", false},
        {"UPDATE pages SET source_document = 0 WHERE number = 2", false},
        {"UPDATE pages SET reference_document = -2 WHERE number = 2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openAfter(c.sql), c.opens ? "" : ERR_PRJ_DAMAGED.Key()) << c.sql;

    // At the ends of the counters: the batch takes what is left, the save opens again.
    openAfter("UPDATE project_info SET value = 2147483646 WHERE key IN ('next_page_id', 'next_document_id');"
              "UPDATE pages SET source_document = 2147483645 WHERE number = 1");
    CProjectContent content;
    CProjectFile file;
    file.Open(folder.File("limits.zqm"), content);
    content.Pages.Append(MakePage(3));
    // The page before took id 2147483646 and moved the counter to 2147483647, so no id is left.
    // The refused page must leave the batch at three pages, still fit to be assembled and saved.
    EXPECT_EQ(CheckErrorOf([&] { content.Pages.Append(MakePage(4)); }), ERR_PRJ_NO_PAGE_IDS.Key());
    content.Pages.AssembleDocuments({content.Pages.GetAt(0), content.Pages.GetAt(1), content.Pages.GetAt(2)}, false, 1);
    file.Save(content);
    file.Close();
    CProjectContent reopened;
    ASSERT_EQ(CheckErrorOf([&] { file.Open(folder.File("limits.zqm"), reopened); }), "");
    ExpectSamePages(content.Pages, reopened.Pages);
    EXPECT_EQ(reopened.Pages.GetAt(2)->Id, CBatchPages::LastPageId);
    // The used-up counter is itself a value that opens, as the cases above require.
    EXPECT_EQ(reopened.Pages.NextDocumentId, CBatchPages::LastDocumentId + 1);
}

// Whether the file holds a page as a save would write it, after each kind of change: only what
// a save would leave as it is counts as held.
TEST(ProjectFile, HoldsAPageOnlyAsASaveWouldWriteIt)
{
    CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("held.zqm");
    {
        CProjectContent content;
        CProjectFile file;
        file.Create(path, content);
        content.Pages.Append(MakePage(1));
        SetData(content.Pages.GetAt(0), PDK_MatchingResult, {1, 2, 3});
        SetData(content.Pages.GetAt(0), PDK_ImageObjects, {7});
        file.Save(content);
    }
    // Takes the same three steps as a removal in the first test. Dirty isn't touched, so the cases
    // show that the answer doesn't hang on it.
    const auto removeKind = [](CPageRecord& page, unsigned kind) {
        page.DataKinds &= ~kind;
        page.RemovedKinds |= kind;
        page.Data.erase(kind);
    };
    // What counts is the content, not the marks of change: a changed comment without Dirty isn't
    // held, while a comment changed and put back with Dirty set is.
    const struct {
        const char* Change;
        std::function<void(CPageRecord&)> Make;
        bool Held;
    } cases[] = {
        {"none", [](CPageRecord&) {}, true},
        {"a field", [](CPageRecord& page) { page.Comment = u"other"; }, false},
        {"a field and back", [](CPageRecord& page) { page.Comment = u"other"; page.Comment = MakePage(1)->Comment; page.Dirty = true; }, true},
        {"a flag", [](CPageRecord& page) { page.SetFlag(PF_MatchedFirst, true); }, false},
        {"the result names", [](CPageRecord& page) { page.ResultObjects.DeleteAll(); }, false},
        {"data set to the same", [](CPageRecord& page) { SetData(&page, PDK_MatchingResult, {1, 2, 3}); }, true},
        {"data set to other bytes", [](CPageRecord& page) { SetData(&page, PDK_MatchingResult, {1, 2}); }, false},
        {"data removed", [&](CPageRecord& page) { removeKind(page, PDK_MatchingResult); }, false},
        {"data removed and set to the same",
            [&](CPageRecord& page) {
                // The removed bit stays set when the kind is set again, so HoldsPage can't take
                // that bit alone as a difference.
                removeKind(page, PDK_MatchingResult);
                SetData(&page, PDK_MatchingResult, {1, 2, 3});
                page.Dirty = true;
            },
            true},
        {"a kind the file lacks", [](CPageRecord& page) { SetData(&page, PDK_TrainingData, {5}); }, false},
        {"a kind added and removed",
            [&](CPageRecord& page) {
                // The file never had this kind, so its removed bit asks for nothing to be deleted
                // and the page still counts as held.
                SetData(&page, PDK_TrainingData, {5});
                removeKind(page, PDK_TrainingData);
            },
            true},
    };
    for (const auto& c : cases) {
        CProjectContent content;
        CProjectFile file;
        // Each case opens the project anew and none saves, so changes don't carry over and the
        // file stays as first written.
        file.Open(path, content);
        CPageRecord& page = *content.Pages.GetAt(0);
        c.Make(page);
        EXPECT_EQ(file.HoldsPage(page), c.Held) << c.Change;
    }

    CProjectContent content;
    CProjectFile file;
    file.Open(path, content);
    // A page the file never had.
    content.Pages.Append(MakePage(2));
    EXPECT_FALSE(file.HoldsPage(*content.Pages.GetAt(1)));
    // Another writer's save: the file no longer tells what ours would write.
    EXPECT_TRUE(file.HoldsPage(*content.Pages.GetAt(0)));
    {
        CProjectContent other;
        CProjectFile writer;
        writer.Open(path, other);
        // Marks the page for writing without changing a value. The stored content is therefore the
        // same as before, and only the fact that someone else saved can turn the answer for the
        // same page from true to false.
        other.Pages.GetAt(0)->Dirty = true;
        writer.Save(other);
    }
    EXPECT_FALSE(file.HoldsPage(*content.Pages.GetAt(0)));
}
