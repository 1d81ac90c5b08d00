// Every shortcut a main menu shows, pressed with the real keyboard while each pane of a project
// has it: where the menu's entry is enabled, the key runs that entry's command (or the command
// the pane itself binds the key to). And a menu's letter with Alt, then an item's letter, with the
// keyboard in each pane and field of the main window.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "CommandIds.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Dialogs/Training/CTrainingNavigationDialog.h"
#include "Frame/CElementBrowserFrame.h"
#include "Frame/CTreeTabView.h"
#include "Views/CClassificationLogView.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "ProjectFrameFixture.h"
#include "RealInputSupport.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "XdotoolSupport.h"
#include "ostra/CAccelTable.h"
#include "ostra/CCmdUI.h"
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
        {"Space", "space"}, {"Backspace", "BackSpace"}, {"Delete", "Delete"}, {"Insert", "Insert"}, {"Escape", "Escape"},
        {"Num+", "KP_Add"}, {"Num-", "KP_Subtract"}, {"Num*", "KP_Multiply"}, {"Num/", "KP_Divide"}};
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

// How many windows of this program the display server shows: a combo's list, a menu, comes as
// one of its own.
int shownServerWindows()
{
    FILE* tool = popen(("xdotool search --onlyvisible --pid " + std::to_string(getpid()) + " 2>/dev/null").c_str(), "r");
    int count = 0;
    char line[64];
    while (tool && fgets(line, sizeof line, tool)) count++;
    if (tool) pclose(tool);
    return count;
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
            // The pane's own binding of the same key stands for it there.
            UINT bound = 0;
            for (const CAccelEntry& e : own.GetEntries())
                if (FormatAccelKey(e) == key.name) bound = e.command;
            const std::optional<bool> done =
                pressIn(viewCommand, pane, key.name, {key.command, bound}, [&] { return frame->GetMenu()->IsItemEnabled(key.command); });
            if (!done) continue;
            EXPECT_TRUE(*done) << key.name << " (command " << key.command << ") did nothing in the pane though its menu entry is enabled";
            pressed++;
        }
        EXPECT_GT(pressed, 5);
    }

    // Presses every key of the tables `owner` loads from the pane `viewCommand` brings up: where
    // the owner enables the key's command, the key runs it. Questions the commands ask are
    // answered No, dialogs they open are cancelled.
    void PressEveryOwnKeyIn(UINT viewCommand, CWindow* owner, const std::vector<const char*>& tables)
    {
        ASSERT_NE(owner, nullptr);
        CRecordedAnswers no(IDNO);
        TObj::CMessageHandlerSwitcher answering(&no);
        int pressed = 0;
        std::set<std::string> named;
        for (const char* table : tables) {
            CAccelTable keys;
            ASSERT_TRUE(keys.Add(table)) << table;
            for (const CAccelEntry& key : keys.GetEntries()) {
                const std::string name = FormatAccelKey(key);
                // A key that an earlier table of the owner names is that table's.
                if (!named.insert(name).second) continue;
                // As the table asks the owner: a command it has no update for is enabled when it
                // handles it at all.
                const std::optional<bool> done = pressIn(viewCommand, owner, name, {key.command}, [&] {
                    CCmdUI ui(key.command);
                    CCmdHandlerInfo info;
                    if (!ui.DoUpdate(owner, false) && !owner->OnCmdMsg(key.command, CN_COMMAND, nullptr, &info)) return false;
                    return ui.IsEnabled();
                }, true);
                if (!done) continue;
                EXPECT_TRUE(*done) << name << " of " << table << " (command " << key.command << ") did nothing though it is enabled; ran "
                                   << testing::PrintToString(ran);
                pressed++;
            }
        }
        EXPECT_GT(pressed, 0);
    }

    // Brings the pane up with `viewCommand` (with `focusPane`, the keyboard then to `pane` itself)
    // and, when `enabled` says so, presses the key `name` on the real keyboard: whether one of
    // `commands` then ran. None when nothing was pressed.
    std::optional<bool> pressIn(UINT viewCommand, CWindow* pane, const std::string& name, const std::set<UINT>& commands,
        const std::function<bool()>& enabled, bool focusPane = false)
    {
        OstraTest::ChooseMenuCommand(frame, viewCommand);
        OstraTest::ProcessEvents();
        if (focusPane) pane->SetFocus();
        EXPECT_TRUE(isInside(CWindow::GetFocus(), pane)) << "the focus left the pane before " << name;
        OstraTest::ProcessEvents();
        if (!enabled()) return std::nullopt;
        ran.clear();
        // A dialog the command opens is cancelled once it is up, from its own loop.
        auto pressing = std::make_shared<bool>(true);
        OstraTest::RunUntil([pressing] { return !*pressing || closeModal(); }, 100, 5000);
        EXPECT_TRUE(runXdotool({"key", xdotoolKey(name)}));
        const auto done = [&] {
            for (UINT command : commands)
                if (command != 0 && ran.contains(command)) return true;
            return false;
        };
        OstraTest::WaitUntil(done, 3000);
        *pressing = false;
        const bool result = done();
        closeModeless(frame);
        // Training mode has panes of its own: the next key is pressed in the layout's again.
        if (frame->IsTrainingMode()) OstraTest::ChooseMenuCommand(frame, ID_TRAINING_MODE);
        return result;
    }

    static bool isInside(CWindow* window, CWindow* pane)
    {
        for (; window != nullptr; window = window->GetParent())
            if (window == pane) return true;
        return false;
    }

    // With the keyboard in `place` (null: wherever the studio put it), a menu's letter and an
    // item's letter choose the item (View > Status Bar by Alt+V, S) and Ctrl+S saves, and the
    // keyboard stays where it was.
    void ExpectMenuKeysWorkIn(const std::string& name, CWindow* place)
    {
        EXPECT_TRUE(place == nullptr || isInside(CWindow::GetFocus(), place)) << name << ": the keyboard is not there";
        const bool bar = frame->GetStatusBarControl().IsWindowVisible();
        ran.clear();
        GiveInput(name + ": Alt+V, S", {"key", "alt+v", "sleep", "0.4", "key", "s", "sleep", "0.2"});
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return ran.contains(ID_VIEW_STATUS_BAR); }, 3000)) << name << ": Alt+V, S chose nothing";
        EXPECT_NE(frame->GetStatusBarControl().IsWindowVisible(), bar) << name << ": the status bar stayed as it was";
        ran.clear();
        GiveInput(name + ": Ctrl+S", {"key", "ctrl+s", "sleep", "0.2"});
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return ran.contains(ID_SAVE_PROJECT); }, 3000)) << name << ": Ctrl+S saved nothing";
        EXPECT_TRUE(place == nullptr || isInside(CWindow::GetFocus(), place)) << name << ": the keyboard left it after the menu's keys";
    }

    // Alt+Down on a combo that has the keyboard still opens its list (Escape closes it again).
    void ExpectAltDownOpens(const std::string& name)
    {
        const int before = shownServerWindows();
        GiveInput(name + ": Alt+Down", {"key", "alt+Down", "sleep", "0.4"});
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return shownServerWindows() > before; }, 3000)) << name << ": Alt+Down opened no list";
        GiveInput(name + ": Escape", {"key", "Escape", "sleep", "0.3"});
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return shownServerWindows() == before; }, 3000)) << name << ": the list stayed open";
    }

    // A click of the real mouse into `control`, `fromLeft` pixels in from its left edge (the
    // middle when negative): the keyboard then goes there.
    CWindow* clickInto(const std::string& name, CWindow* control, int fromLeft = -1)
    {
        EXPECT_NE(control, nullptr) << name;
        if (control == nullptr) return nullptr;
        const CRect r = control->GetWindowRect();
        ClickAt(name, CPoint(fromLeft < 0 ? r.CenterPoint().x : r.left + fromLeft, r.CenterPoint().y));
        OstraTest::WaitUntil([&] { return isInside(CWindow::GetFocus(), control); }, 3000);
        return control;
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
    // The keyboard is in the pane's list: Ctrl+Space selects or unselects its focused row.
    PressEveryMenuKeyIn(ID_VIEW_PROPERTIES, frame->GetPropertiesView()->GetParent(), {}, {"Ctrl+Space"});
}

// The keys of each pane's own tables, pressed with the real keyboard in the pane.
TEST_F(MenuKeysTest, EveryKeyOfThePanesOwnTablesWorksInThem)
{
    // An element selected: the tree's keys work on it.
    CTemplateObjectPres* element = frame->GetProject()->GetObjectTree()->GetRootPresentation();
    while (element->GetChildCount() > 0) element = element->GetChildPres(0);
    frame->GetObjectsTreeView()->SelectItem(element);
    PressEveryOwnKeyIn(ID_VIEW_TEMPLATE, frame->GetObjectsTreeView(), {"IDR_ELEMENTS_VIEW_LOCAL_ACCELERATORS", "IDR_STANDART_EDIT_ACCELERATORS"});
    PressEveryOwnKeyIn(ID_VIEW_IMAGE, frame->GetImageView(), {"IDR_IMAGE_LOCAL_ACCELERATORS", "IDR_STANDART_EDIT_ACCELERATORS"});
    PressEveryOwnKeyIn(ID_VIEW_BATCH, frame->GetBatchView(), {"IDR_BATCH_LOCAL_ACCELERATORS", "IDR_STANDART_EDIT_ACCELERATORS"});
    OstraTest::ChooseMenuCommand(frame, ID_MATCH_LAYOUT);
    OstraTest::ProcessEvents();
    PressEveryOwnKeyIn(ID_VIEW_HYPOTHESES, &frame->GetHypothesisView()->GetHypothesesWnd(), {"IDR_HYPOTHESES_LOCAL_ACCELERATORS"});
}

// The main menu's keys by the real keyboard with the keyboard in each pane and field of the main
// window in turn, reached as a user reaches it; the field's own keys stay its own.
TEST_F(MenuKeysTest, MenuLettersAndKeysWorkWithTheKeyboardInAnyPaneOrField)
{
    // Controls of the element browser's search and of the training navigation.
    constexpr UINT IDC_BROWSER_NAME = 1723, IDC_PAGES = 1623, IDC_MODE = 1626, IDC_DETAILS = 1702;
    // The hypotheses pane comes once a page has a result to show.
    OstraTest::ChooseMenuCommand(frame, ID_MATCH_LAYOUT);
    OstraTest::ProcessEvents();
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    auto navigation = [&]() -> CTrainingNavigationDialog* { return frame->GetTreeTabView()->GetTrainingPane().GetNavigationDialog(); };
    auto search = [&] { return frame->GetElementBrowserFrame()->GetView().GetSearch().GetDlgItem(IDC_BROWSER_NAME); };
    struct CPlace {
        std::string name;
        // Puts the keyboard there by real input; where it must then be (null: not told).
        std::function<CWindow*()> reach;
        // The place's own keys, still working there.
        std::function<void()> ownKeys;
    };
    const CPlace places[] = {
        {"the batch", [&]() -> CWindow* { GiveInput("Alt+1", {"key", "alt+1", "sleep", "0.3"}); return frame->GetBatchView(); }, {}},
        {"the tree", [&]() -> CWindow* { GiveInput("Alt+2", {"key", "alt+2", "sleep", "0.3"}); return tree; }, {}},
        {"the image pane", [&]() -> CWindow* { GiveInput("Alt+3", {"key", "alt+3", "sleep", "0.3"}); return frame->GetImageView(); }, {}},
        {"the hypotheses pane", [&]() -> CWindow* { GiveInput("Alt+4", {"key", "alt+4", "sleep", "0.3"}); return frame->GetHypothesisView(); }, {}},
        {"the properties pane", [&]() -> CWindow* {
             GiveInput("Alt+5", {"key", "alt+5", "sleep", "0.3"});
             return frame->GetPropertiesView()->GetParent();
         }, {}},
        // Enter opens the focused row's value in its editor, where the value can be selected
        // and copied.
        {"a value opened in the properties pane", [&]() -> CWindow* {
             GiveInput("Alt+5, Down, Enter", {"key", "alt+5", "sleep", "0.3", "key", "Down", "sleep", "0.2", "key", "Return", "sleep", "0.3"});
             EXPECT_NE(frame->GetPropertiesView()->GetEditControl(), nullptr) << "Enter opened no editor";
             return frame->GetPropertiesView()->GetEditControl();
         }, [&] {
             CEdit* editor = frame->GetPropertiesView()->GetEditControl();
             ASSERT_NE(editor, nullptr);
             GiveInput("End, Shift+Home in the value", {"key", "End", "key", "shift+Home", "sleep", "0.2"});
             int start = -1, end = -1;
             editor->GetSel(start, end);
             EXPECT_EQ(start, 0);
             EXPECT_EQ(end, editor->GetWindowText().Length()) << "Shift+Home selected no whole value";
             GiveInput("Escape", {"key", "Escape", "sleep", "0.3"});
         }},
        {"the zoom field on the toolbar", [&] { return clickInto("the zoom field", &frame->GetBars().GetScaleComboBox(), 12); }, {}},
        {"the element browser's search field", [&]() -> CWindow* {
             GiveInput("Ctrl+E", {"key", "ctrl+e", "sleep", "0.3"});
             return clickInto("the search field", search(), 12);
         }, [&] {
             GiveInput("typing in the search field", {"type", "ab"});
             EXPECT_EQ(search()->GetWindowText().ToUtf8(), "ab") << "typing in the search field";
         }},
        // A click on the tree's selected row starts editing its name a moment later; training
        // mode, started at once, hides the tree first. The pause lets that moment pass.
        {"the training pane, Ctrl+T pressed right after a click on the tree's selected row", [&]() -> CWindow* {
             GiveInput("Alt+2", {"key", "alt+2", "sleep", "0.3"});
             HTREEITEM last = nullptr;
             for (HTREEITEM item = tree->GetFirstVisibleItem(); item != nullptr; item = tree->GetNextVisibleItem(item)) last = item;
             CRect r;
             EXPECT_TRUE(last && tree->GetItemRect(last, &r, true));
             CPoint at = r.CenterPoint();
             tree->ClientToScreen(&at);
             ClickAt("a row of the tree", at);
             GiveInput("the same row again, then Ctrl+T", {"sleep", "0.8", "click", "1", "key", "ctrl+t", "sleep", "1.5"});
             EXPECT_TRUE(frame->IsTrainingMode());
             return nullptr;
         }, {}},
        {"the training pane's page field", [&] { return clickInto("the page field", navigation()->GetDlgItem(IDC_PAGES)); }, {}},
        {"the training pane's list of field drafts", [&] {
             return clickInto("the field drafts", &frame->GetTreeTabView()->GetTrainingPane().GetTrainingView().GetFieldsList());
         }, {}},
        {"the training pane's navigation mode", [&] {
             // It shows with the navigation's further options. A click opens the combo's list;
             // Escape closes it and leaves the keyboard there.
             if (!navigation()->GetDlgItem(IDC_MODE)->IsWindowVisible()) clickInto("More Options", navigation()->GetDlgItem(IDC_DETAILS));
             CWindow* modes = navigation()->GetDlgItem(IDC_MODE);
             EXPECT_TRUE(modes->IsWindowVisible());
             clickInto("the navigation mode", modes);
             GiveInput("Escape", {"key", "Escape", "sleep", "0.3"});
             // The toolkit names no window as focused inside a list combo: that the keyboard is
             // there shows by Alt+Down opening it.
             return static_cast<CWindow*>(nullptr);
         }, [&] { ExpectAltDownOpens("the navigation mode"); }},
    };
    for (const CPlace& place : places) {
        SCOPED_TRACE(place.name);
        CWindow* at = place.reach();
        ExpectMenuKeysWorkIn(place.name, at);
        if (place.ownKeys) place.ownKeys();
    }
}

// The classification log, a pane of classifier projects, brought up by its letter in the View
// menu.
TEST_F(MenuKeysTest, MenuLettersAndKeysWorkWithTheKeyboardInTheClassificationLog)
{
    frame->CloseProject(false);
    frame->OpenProject(folder.File("Sorter.wvk"), true, false);
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetProject(), nullptr);
    GiveInput("Alt+V, L", {"key", "alt+v", "sleep", "0.4", "key", "l", "sleep", "0.3"});
    CWindow* log = frame->GetClassificationLogView();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return log->IsWindowVisible(); }, 3000));
    ExpectMenuKeysWorkIn("the classification log", log);
}

} // namespace
