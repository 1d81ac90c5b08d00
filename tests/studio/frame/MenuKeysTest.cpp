// Every shortcut a main menu shows, pressed with the real keyboard while each pane of a project
// has it: where the menu's entry is enabled, the key runs that entry's command (or the command
// the pane itself binds the key to).
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "XdotoolSupport.h"
#include "ostra/CAccelTable.h"
#include "ostra/CMenu.h"
#include "ostra/CModalFrame.h"
#include "ostra/CWindow.h"

using namespace TObj;
using namespace Ostra;

namespace {

struct CShownKey {
    UINT command;
    std::string name; // as the menu shows it: "Ctrl+E"
};

// The keys of the menu's entries, at any depth.
void collectShownKeys(CMainFrame& frame, CMenu& menu, std::vector<CShownKey>& keys)
{
    for (int i = 0; i < menu.GetMenuItemCount(); i++) {
        if (CMenu* sub = menu.GetSubMenu(i)) {
            collectShownKeys(frame, *sub, keys);
            continue;
        }
        const int id = menu.GetMenuItemID(i);
        if (id <= 0) continue;
        const CUnicodeString name = frame.FindAccelName(static_cast<UINT>(id));
        if (!name.IsEmpty()) keys.push_back({static_cast<UINT>(id), name.ToUtf8()});
    }
}

// Keys with Ctrl or Alt and the function keys are the menus' own; a plain key (Enter, Delete,
// Escape, Backspace, Insert, the keypad's) keeps the meaning the focused control gives it.
bool isMenuKey(const std::string& name)
{
    if (name.starts_with("Ctrl+") || name.starts_with("Alt+")) return true;
    return name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]));
}

// "Ctrl+Shift+PageDown" as xdotool names it: "ctrl+shift+Next".
std::string xdotoolKey(const std::string& name)
{
    static const std::pair<const char*, const char*> keys[] = {{"Enter", "Return"}, {"PageDown", "Next"}, {"PageUp", "Prior"},
        {"Space", "space"}, {"Backspace", "BackSpace"}, {"Delete", "Delete"}, {"Insert", "Insert"}, {"Escape", "Escape"}};
    std::string result;
    std::string rest = name;
    for (const auto& [modifier, xdotool] : {std::pair{"Ctrl+", "ctrl+"}, std::pair{"Shift+", "shift+"}, std::pair{"Alt+", "alt+"}}) {
        if (rest.starts_with(modifier)) {
            result += xdotool;
            rest = rest.substr(std::string(modifier).size());
        }
    }
    for (const auto& [shown, xdotool] : keys)
        if (rest == shown) return result + xdotool;
    if (rest.size() == 1) return result + static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
    return result + rest;
}

// Ends the file dialog or the innermost modal dialog or sheet a command opened over the studio.
bool closeModal()
{
    if (OstraTest::CancelFileDialog()) return true;
    const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (auto* modal = dynamic_cast<CModalFrame*>(*it); modal && modal->IsModal()) {
            modal->EndDialog(IDCANCEL);
            return true;
        }
    }
    return false;
}

// Closes what else a command left open beside the frame (a sheet, a find window).
void closeModeless(CMainFrame* frame)
{
    for (CWindow* window : OstraTest::GetShownTopLevelWindows())
        if (window != frame && CWindow::IsWindow(window->GetSafeHwnd())) window->SendMessage(WM_CLOSE);
    OstraTest::ProcessEvents();
}

class MenuKeysTest : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        frame->OpenProject(CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string()), false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        OstraTest::ProcessEvents();
        SetHandledCommandObserver([this](UINT command) { ran.insert(command); });
    }
    void TearDown() override
    {
        SetHandledCommandObserver({});
        ProjectFrameFixture::TearDown();
    }

    // Presses every menu key from the pane `viewCommand` brings up (`pane` is where the focus
    // must then be); `ownTables` are the pane's own accelerator resources.
    void PressEveryMenuKeyIn(UINT viewCommand, CWindow* pane, const std::vector<const char*>& ownTables,
        const std::set<std::string>& controlsOwn = {})
    {
        ASSERT_NE(pane, nullptr);
        CAccelTable own;
        for (const char* table : ownTables) own.Add(table);
        std::vector<CShownKey> keys;
        ASSERT_NE(frame->GetMenu(), nullptr);
        collectShownKeys(*frame, *frame->GetMenu(), keys);
        int pressed = 0;
        for (const CShownKey& key : keys) {
            // Leaving the studio, and the guide handed to the desktop's browser, are left out.
            if (key.command == ID_EXIT || key.command == ID_HELP_CONTENTS || key.command == ID_HELP_TUTORIAL || !isMenuKey(key.name) ||
                controlsOwn.contains(key.name))
                continue;
            OstraTest::ChooseMenuCommand(frame, viewCommand);
            OstraTest::ProcessEvents();
            ASSERT_TRUE(isInside(CWindow::GetFocus(), pane)) << "the focus left the pane before " << key.name;
            OstraTest::ProcessEvents();
            if (!frame->GetMenu()->IsItemEnabled(key.command)) continue;
            // The pane's own binding of the same key stands for it there.
            UINT bound = 0;
            for (const CAccelEntry& e : own.GetEntries())
                if (FormatAccelKey(e) == key.name) bound = e.command;
            ran.clear();
            // A dialog the command opens is cancelled once it is up, from its own loop.
            auto pressing = std::make_shared<bool>(true);
            OstraTest::RunUntil([pressing] { return !*pressing || closeModal(); }, 100, 5000);
            EXPECT_TRUE(runXdotool({"key", xdotoolKey(key.name)}));
            const auto done = [&] { return ran.contains(key.command) || (bound && ran.contains(bound)); };
            OstraTest::WaitUntil(done, 3000);
            *pressing = false;
            EXPECT_TRUE(done()) << key.name << " (command " << key.command << ") did nothing in the pane though its menu entry is enabled";
            pressed++;
            closeModeless(frame);
            // Training mode has panes of its own: the next key is pressed in the layout's again.
            if (frame->IsTrainingMode()) OstraTest::ChooseMenuCommand(frame, ID_TRAINING_MODE);
        }
        EXPECT_GT(pressed, 5);
    }

    static bool isInside(CWindow* window, CWindow* pane)
    {
        for (; window != nullptr; window = window->GetParent())
            if (window == pane) return true;
        return false;
    }

    StudioProjects::CScratchFolder folder;
    std::set<UINT> ran;
};

TEST_F(MenuKeysTest, EveryMenuKeyWorksInTheObjectsTree)
{
    PressEveryMenuKeyIn(ID_VIEW_TEMPLATE, frame->GetObjectsTreeView(), {"IDR_ELEMENTS_VIEW_LOCAL_ACCELERATORS"});
}

TEST_F(MenuKeysTest, EveryMenuKeyWorksInTheImageView)
{
    PressEveryMenuKeyIn(ID_VIEW_IMAGE, frame->GetImageView(), {"IDR_IMAGE_LOCAL_ACCELERATORS", "IDR_STANDART_EDIT_ACCELERATORS"});
}

TEST_F(MenuKeysTest, EveryMenuKeyWorksInTheBatchList)
{
    // Ctrl+Space selects or unselects the focused row there, as in any list.
    PressEveryMenuKeyIn(ID_VIEW_BATCH, frame->GetBatchView(), {"IDR_BATCH_LOCAL_ACCELERATORS"}, {"Ctrl+Space"});
}

TEST_F(MenuKeysTest, EveryMenuKeyWorksInTheHypothesesPane)
{
    // The pane comes once a page has a result to show.
    OstraTest::ChooseMenuCommand(frame, ID_MATCH_LAYOUT);
    OstraTest::ProcessEvents();
    PressEveryMenuKeyIn(ID_VIEW_HYPOTHESES, frame->GetHypothesisView(), {"IDR_HYPOTHESES_LOCAL_ACCELERATORS"});
}

TEST_F(MenuKeysTest, EveryMenuKeyWorksInThePropertiesPane)
{
    PressEveryMenuKeyIn(ID_VIEW_PROPERTIES, frame->GetPropertiesView()->GetParent(), {});
}

} // namespace
