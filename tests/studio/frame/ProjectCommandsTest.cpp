// The project commands of the main frame over real project files: new projects through the
// dialog, save, close and reopen; pages in the batch list; damaged and newer files.
#include <dlfcn.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "CommandIds.h"
#include "Dialogs/Files/CCreateNewProjectDialog.h"
#include "Frame/CMainSplitter.h"
#include "NewProjectThroughDialog.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "XdotoolSupport.h"
#include "ostra/CCmdUI.h"
#include "ostra/CEdit.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace Ostra;

extern char** environ;

namespace {

// The text of the toolkit's own question box shown now (the file chooser asks in one of its own
// before it replaces a file); empty without one. The toolkit's headers are not part of the
// build: its calls are looked up at run time.
std::string shownToolkitQuestion()
{
    struct GList {
        void* Data;
        GList* Next;
        GList* Previous;
    };
    static const auto toplevels = reinterpret_cast<GList* (*)()>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    static const auto freeList = reinterpret_cast<void (*)(GList*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
    static const auto visible = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    static const auto typeName = reinterpret_cast<const char* (*)(void*)>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
    static const auto property = reinterpret_cast<void (*)(void*, const char*, ...)>(dlsym(RTLD_DEFAULT, "g_object_get"));
    static const auto freeText = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
    if (!toplevels || !freeList || !visible || !typeName || !property || !freeText) return "";
    std::string question;
    GList* windows = toplevels();
    for (GList* at = windows; at; at = at->Next)
        if (visible(at->Data) && std::strcmp(typeName(at->Data), "GtkMessageDialog") == 0) {
            char* text = nullptr;
            property(at->Data, "text", &text, nullptr);
            if (text) question = text;
            freeText(text);
        }
    freeList(windows);
    return question;
}

class ProjectCommandsTest : public ProjectFrameFixture {
protected:
    void CreateThroughDialog(const CUnicodeString& folder, const CUnicodeString& name, int kind, const char* shot = nullptr)
    {
        CreateProjectThroughDialog(frame, folder, name, kind, shot, [](CCreateNewProjectDialog& dialog) {
            // The prompt is a hint in the empty edit, not a name OK would take.
            EXPECT_TRUE(dialog.GetDlgItemText(IDC_NEW_PROJECT_NAME).IsEmpty());
            EXPECT_EQ(GetCueBanner(dialog.GetDlgItem(IDC_NEW_PROJECT_NAME)), CMessage("MSG_SH_ENTER_NAME").UnicodeStr());
        });
    }

    int ShownRows() { return frame->GetBatchView() ? frame->GetBatchView()->GetItemCount() : -1; }

    StudioProjects::CScratchFolder folder;
};

TEST_F(ProjectCommandsTest, NewProjectsOfBothKindsAreCreatedSavedClosedAndReopened)
{
    const struct {
        const char* Name;
        int Kind;
        const char* File;
        const char* Shot;
    } cases[] = {{"Invoice", 0, "Invoice/Invoice.zqm", "new-project"}, {"Sorter", 1, "Sorter/Sorter.wvk", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateThroughDialog(folder.File(""), CUnicodeString(c.Name), c.Kind, c.Shot);
        if (frame->GetProject() == nullptr)
            for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
        ASSERT_NE(frame->GetProject(), nullptr);
        EXPECT_EQ(frame->GetProject()->IsClassifier(), c.Kind == 1);
        EXPECT_EQ(frame->GetProjectKind(), c.Kind == 1 ? PK_Classifier : PK_Layout);
        // A classifier has no logos: its logo database command is not offered.
        CCmdUI logos(ID_LOGO_DATABASE);
        logos.DoUpdate(frame, true);
        EXPECT_EQ(logos.IsEnabled(), c.Kind == 0);
        EXPECT_NE(frame->GetMainSplitter(), nullptr);
        EXPECT_EQ(ShownRows(), 0);
        // The title names the project, not its file.
        EXPECT_EQ(frame->GetWindowText().Find(FileSystem::GetName(CUnicodeString(c.File)) + u" - "), 0) << frame->GetWindowText().ToUtf8();
        // The next dialog starts where this one created the project.
        EXPECT_EQ(settings.CreateProjectPath, FileSystem::MakeFullPath(folder.File("")));

        OstraTest::ChooseMenuCommand(frame, ID_SAVE_PROJECT);
        OstraTest::TakeMessages();
        OstraTest::ChooseMenuCommand(frame, ID_CLOSE_PROJECT);
        EXPECT_TRUE(OstraTest::TakeMessages().empty()) << "a saved project closes without a question";
        EXPECT_EQ(frame->GetProject(), nullptr);
        EXPECT_EQ(frame->GetMainSplitter(), nullptr);

        const CUnicodeString path = folder.File(c.File);
        ASSERT_TRUE(FileSystem::AccessFile(path));
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        EXPECT_EQ(frame->GetProject()->IsClassifier(), c.Kind == 1);
        frame->CloseProject(false);
    }
    // Creating the same project again never replaces it.
    OstraTest::TakeMessages();
    CreateThroughDialog(folder.File(""), u"Invoice", 0);
    EXPECT_EQ(frame->GetProject(), nullptr);
    const std::vector<CUnicodeString> messages = OstraTest::TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().Find(u"already exists"), -1) << messages.back().ToUtf8();
}

TEST_F(ProjectCommandsTest, PagesAndLayoutComeBackAndTheOpenFileIsNotOpenedTwice)
{
    const CUnicodeString path = StudioProjects::MakeProject(folder, "Three.zqm", 3);
    frame->OpenProject(path, false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    ASSERT_EQ(ShownRows(), 3);
    // The rows ask their pages for the texts: page number in list column 0, the source in 5.
    for (int i = 0; i < 3; i++) EXPECT_EQ(frame->GetBatchView()->GetItemText(i, 0), CUnicodeString::FromInt(i + 1));
    EXPECT_NE(frame->GetBatchView()->GetItemAt(2)->GetColumnText(7).Find(u"Page2.PNG"), -1);
    // A change of the layout, saved, is there after a reopen.
    frame->GetProject()->GetEngineProject()->GetTemplate()->SetComment(u"Delivery Notes");
    OstraTest::ChooseMenuCommand(frame, ID_SAVE_PROJECT);

    OstraTest::TakeMessages();
    frame->OpenProject(path, false, true);
    const std::vector<CUnicodeString> messages = OstraTest::TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CMessage("MSG_SH_PROJECT_IS_ALREADY_OPENED").UnicodeStr());
    ASSERT_NE(frame->GetProject(), nullptr);

    frame->CloseProject(true);
    frame->OpenProject(path, false, true);
    ASSERT_EQ(ShownRows(), 3);
    EXPECT_EQ(frame->GetProject()->GetEngineProject()->GetTemplate()->GetComment(), CUnicodeString(u"Delivery Notes"));
}

TEST_F(ProjectCommandsTest, DamagedAndNewerFilesAreReportedAndTheStudioStaysUsable)
{
    const CUnicodeString good = StudioProjects::MakeProject(folder, "Good.zqm", 1);
    const CUnicodeString damaged = folder.File("Damaged.zqm");
    std::ofstream(damaged.ToUtf8()) << "This is not a project, just some text.\n";
    const CUnicodeString newer = StudioProjects::MakeProject(folder, "Newer.zqm", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(newer.ToUtf8().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    for (const CUnicodeString& path : {damaged, newer}) {
        SCOPED_TRACE(path.ToUtf8());
        try {
            frame->OpenProject(path, false, true);
            ADD_FAILURE() << "opened";
        } catch (const CException& e) {
            // A sentence for the user, not a key or an internal error.
            EXPECT_EQ(dynamic_cast<const CInternalException*>(&e), nullptr);
            EXPECT_EQ(e.GetText().Find(u"_"), -1) << e.GetText().ToUtf8();
            EXPECT_GT(e.GetText().Length(), 20);
        }
        EXPECT_EQ(frame->GetProject(), nullptr);
        EXPECT_EQ(frame->GetMainSplitter(), nullptr);
        EXPECT_EQ(GetCurrentProject(), nullptr);
    }
    frame->OpenProject(good, false, true);
    EXPECT_EQ(ShownRows(), 1);
}

TEST_F(ProjectCommandsTest, AFileThatCannotBeOpenedLeavesTheOpenProjectOpen)
{
    const CUnicodeString good = StudioProjects::MakeProject(folder, "Good.zqm", 1);
    const CUnicodeString text = folder.File("Text.zqm");
    std::ofstream(text.ToUtf8()) << "This is not a project, just some text.\n";
    // Whole as a file, damaged inside: only opening it finds out.
    const CUnicodeString typeless = StudioProjects::MakeProject(folder, "Typeless.zqm", 1);
    const CUnicodeString newer = StudioProjects::MakeProject(folder, "Newer.zqm", 1);
    for (const auto& [path, sql] : {std::pair(typeless, "DELETE FROM project_info WHERE key = 'type'"),
             std::pair(newer, "PRAGMA user_version=99")}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.ToUtf8().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    frame->OpenProject(good, false, true);
    ASSERT_NE(frame->GetProject(), nullptr);

    for (const CUnicodeString& path : {text, typeless, newer}) {
        SCOPED_TRACE(path.ToUtf8());
        EXPECT_THROW(frame->OpenProject(path, false, true), CException);
        ASSERT_NE(frame->GetProject(), nullptr);
        EXPECT_EQ(FileSystem::MakeFullPath(frame->GetProject()->GetEngineProject()->GetFilePath()), FileSystem::MakeFullPath(good));
        EXPECT_NE(frame->GetMainSplitter(), nullptr);
        EXPECT_EQ(ShownRows(), 1);
    }
}

// The bytes of a file; empty when it cannot be read.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Another program with the project at `path` open until the object goes: a child process.
class CProgramHolding {
public:
    explicit CProgramHolding(const CUnicodeString& path)
    {
        int said[2];
        if (pipe(said) != 0 || pipe(m_hold) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(said[0]);
            close(m_hold[1]);
            auto project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
            CArray<CPtr<MorvathStudio::IError>> errors;
            char answer = 'x';
            try {
                project->Open(path, errors);
                answer = errors.IsEmpty() ? 'w' : 'r';
            } catch (...) {
            }
            (void)!write(said[1], &answer, 1);
            (void)!read(m_hold[0], &answer, 1); // returns when the test lets go
            _exit(0);
        }
        close(said[1]);
        close(m_hold[0]);
        (void)!read(said[0], &m_opened, 1);
        close(said[0]);
    }
    ~CProgramHolding()
    {
        close(m_hold[1]);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    bool Writing() const { return m_opened == 'w'; }

private:
    pid_t m_pid = -1;
    int m_hold[2] = {-1, -1};
    char m_opened = 0;
};

// Save a Copy onto a name that is taken asks first, in the file dialog, once the user has typed
// the name and pressed Return: Cancel leaves the file there as it was and the dialog open;
// Replace puts the copy there, unless another program has that project open: then the studio
// says so and the project and its images stay as they were.
TEST_F(ProjectCommandsTest, SaveACopyAsksBeforeReplacingAFile)
{
    frame->OpenProject(StudioProjects::MakeProject(folder, "Source.zqm", 1), false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    const CUnicodeString takenPath = StudioProjects::MakeProject(folder, "Taken.zqm", 2);
    const std::string taken = takenPath.ToUtf8();
    const std::string takenImages = folder.File("Taken_Images").ToUtf8();
    // Each image by name, file and time of its last write: the copy's images have the bytes of
    // these.
    auto imagesOfTaken = [&] {
        std::string images;
        for (const auto& entry : std::filesystem::directory_iterator(takenImages)) {
            struct stat status = {};
            ::stat(entry.path().c_str(), &status);
            images += entry.path().filename().string() + ":" + std::to_string(status.st_ino) + ":" +
                std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) + "|";
        }
        return images;
    };
    const std::string before = fileBytes(taken);
    const std::string imagesBefore = imagesOfTaken();
    const struct {
        const char* Name;
        bool Replace;
        bool Held;
    } cases[] = {{"cancel", false, false}, {"replace, held elsewhere", true, true}, {"replace", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool replace = c.Replace;
        std::unique_ptr<CProgramHolding> other;
        if (c.Held) {
            other = std::make_unique<CProgramHolding>(takenPath);
            ASSERT_TRUE(other->Writing());
        }
        struct CState {
            int Step = 0;
            pid_t Keys = 0;
            std::string Asked;
            bool StillOpen = false;
            std::chrono::steady_clock::time_point Since = std::chrono::steady_clock::now();
            std::chrono::steady_clock::time_point Pressed;
        };
        auto state = std::make_shared<CState>();
        OstraTest::RunUntil(
            [state, taken, replace] {
                if (state->Keys > 0 && waitpid(state->Keys, nullptr, WNOHANG) == state->Keys) state->Keys = 0;
                const bool dialogShown = OstraTest::IsFileDialogShown();
                const std::string question = shownToolkitQuestion();
                if (state->Step == 0 && dialogShown && state->Keys == 0) {
                    state->Keys = startXdotool({"key", "ctrl+a", "type", "--delay", "20", taken});
                    state->Step = 1;
                } else if ((state->Step == 1 || (state->Step == 2 && question.empty() && dialogShown)) && state->Keys == 0 &&
                    std::chrono::steady_clock::now() - state->Pressed > std::chrono::milliseconds(1500)) {
                    // The first Return may only take the name the entry's completion offers.
                    state->Keys = startXdotool({"key", "Return"});
                    state->Pressed = std::chrono::steady_clock::now();
                    state->Step = 2;
                } else if (state->Step == 2 && !question.empty() && state->Keys == 0) {
                    state->Asked = question;
                    state->Keys = startXdotool({"key", replace ? "alt+r" : "Escape"});
                    state->Step = 3;
                } else if (state->Step == 3 && question.empty() && state->Keys == 0) {
                    state->StillOpen = dialogShown;
                    if (dialogShown && !replace) OstraTest::CancelFileDialog();
                    if (!dialogShown || !replace) return true;
                }
                // A question that never came leaves no dialog waiting for ever.
                if (std::chrono::steady_clock::now() - state->Since > std::chrono::seconds(30)) {
                    OstraTest::CancelFileDialog();
                    return true;
                }
                return false;
            },
            50, 60000);
        OstraTest::ChooseMenuCommand(frame, ID_SAVE_COPY);
        OstraTest::WaitUntil([&] { return state->Step == 3 || state->Keys == 0; }, 5000);
        EXPECT_NE(state->Asked.find("Taken.zqm"), std::string::npos) << "asked: " << state->Asked;
        EXPECT_EQ(state->StillOpen, !replace);
        const std::vector<CUnicodeString> messages = OstraTest::TakeMessages();
        if (c.Held) {
            EXPECT_EQ(messages.size(), 1u);
            if (!messages.empty()) EXPECT_EQ(messages[0], CError("ERR_PRJ_COPY_TARGET_OPEN").SubstParam(takenPath));
        } else {
            for (const CUnicodeString& message : messages) ADD_FAILURE() << message.ToUtf8();
        }
        const bool replaced = replace && !c.Held;
        EXPECT_EQ(fileBytes(taken) != before, replaced);
        EXPECT_EQ(imagesOfTaken() != imagesBefore, replaced);
    }
}

} // namespace
