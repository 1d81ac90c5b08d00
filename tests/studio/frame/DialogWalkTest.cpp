// Every dialog and property page of the studio worked with the real mouse and keyboard, as a new
// user tries each control once: spin arrows both ways, check boxes and radio buttons, the next
// entry of each drop-down list, a digit typed into each edit (and taken back), each push button that changes
// neither the project nor the disk. After each input the studio answers within a second, shows
// no internal error and leaves no window behind; Escape then closes the dialog, and the project open
// meanwhile is not marked changed.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PageMouseSupport.h"
#include "RealInputSupport.h"
#include "StudioDialogKeys.h"
#include "WalkSupport.h"
#include "CommandIds.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Views/CBatchView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CListCtrl.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/Controls.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

namespace {

// Controls that write into the project at every click, by design, so that the other pages see
// the change at once: clicking one marks the project changed even when clicked back.
struct CLiveControl {
    const char* templateKey;
    UINT id;
    const char* why;
};
const CLiveControl LiveControls[] = {
    {"IPP_SH_BLOCK", 1439, "Repeatable: the block's option goes to the layout at each click, for its region's default"},
};

bool isLive(const std::string& key, UINT id)
{
    return std::any_of(std::begin(LiveControls), std::end(LiveControls), [&](const CLiveControl& c) { return key == c.templateKey && id == c.id; });
}

class DialogWalkTest : public PageMouseFixture, public ::testing::WithParamInterface<int> {
protected:
    // The walk's dialogs and pages are shared out over this many tests, which run side by side.
    static constexpr int Parts = 4;

    void SetUp() override
    {
        PageMouseFixture::SetUp();
        CopySample(std::filesystem::path(scratch.Folder().Path()) / "Invoices");
        Open();
        OstraTest::TakeMessages();
    }

    // The keys of `all` that fall to this part of the walk.
    static std::vector<std::string> share(const std::vector<std::string>& all)
    {
        std::vector<std::string> mine;
        for (size_t i = 0; i < all.size(); i++)
            if (static_cast<int>(i % Parts) == GetParam()) mine.push_back(all[i]);
        return mine;
    }

    // One input given to a control of the walked window: the studio answers, shows no error and
    // keeps its windows. False when the input ended the walked window, which stops its walk (what
    // comes next would reach the main window).
    bool input(const std::string& label, const std::vector<std::string>& args)
    {
        const std::vector<CWindow*> windows = OstraTest::GetShownTopLevelWindows();
        const bool modified = frame->GetProject()->IsModified();
        GiveInput(label, args);
        // A window the input opened beside the walked one (a modeless editor) is given its
        // Escape by the press's watch first.
        if (m_childWatch) OstraTest::WaitUntil([&] { return OstraTest::GetShownTopLevelWindows().size() <= windows.size(); }, 5000);
        expectNoInternalError(label);
        EXPECT_EQ(frame->GetProject()->IsModified(), modified) << label << " marked the project changed";
        const std::vector<CWindow*> now = OstraTest::GetShownTopLevelWindows();
        if (std::find(now.begin(), now.end(), m_walked) == now.end()) {
            ADD_FAILURE() << label << " ended the window";
            return false;
        }
        EXPECT_EQ(now.size(), windows.size()) << label << " left a window behind";
        return true;
    }
    bool clickAt(const std::string& label, CPoint at, const std::vector<std::string>& after = {})
    {
        // xdotool would read a negative coordinate as an option: a point off the screen is a fault
        // of the walk's reading, said as such.
        if (at.x < 0 || at.y < 0) {
            ADD_FAILURE() << label << ": the control lies off the screen, at " << at.x << "," << at.y;
            return false;
        }
        std::vector<std::string> args{"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.05", "click", "1"};
        args.insert(args.end(), after.begin(), after.end());
        return input(label, args);
    }

    // Every control of `dialog` (a dialog, or a page shown in a sheet) made from its template, in
    // the template's order. In a bare template (`bare`) spin buttons get the edit before them as
    // their buddy, as the studio's dialogs give them; the studio's own dialogs have bound theirs.
    void walkControls(CDialog& dialog, bool bare)
    {
        const std::string& key = dialog.GetTemplateKey();
        const CDialogTemplate* t = FindDialogTemplate(key);
        ASSERT_NE(t, nullptr) << key;
        UINT previous = 0;
        for (const CControlTemplate& c : t->controls) {
            const UINT before = previous;
            previous = c.id;
            CWindow* control = c.id != 0 && c.id != 0xffff ? dialog.GetDlgItem(c.id) : nullptr;
            if (control == nullptr || !control->IsWindowVisible() || !control->IsWindowEnabled() || isLive(key, c.id)) continue;
            const std::string label = key + " " + c.kind + " " + std::to_string(c.id) + " \"" + plainText(control->GetWindowText()) + "\"";
            const CRect r = control->GetWindowRect();
            if (c.kind == "check" || c.kind == "radio") {
                // The box or the mark, at the left, is what the hand aims at.
                const CPoint mark(r.left + std::min(8, r.Width() / 2), r.CenterPoint().y);
                if (!clickAt(label + ": clicked", mark) || (c.kind == "check" && !clickAt(label + ": clicked again", mark))) return;
            } else if (c.kind == "pushcheck") {
                if (!clickAt(label + ": clicked", r.CenterPoint()) || !clickAt(label + ": clicked again", r.CenterPoint())) return;
            } else if (c.kind == "button") {
                const std::string text = plainText(control->GetWindowText());
                if (c.id == IDOK || c.id == IDCANCEL || skipped(text) != nullptr) continue;
                if (!pressClosingChildren(label + ": pressed", r.CenterPoint())) return;
            } else if (c.kind == "combo") {
                auto* combo = static_cast<CComboBox*>(control);
                const int count = combo->GetCount();
                if (count == 0) continue;
                const int was = combo->GetCurSel();
                // The list opens under the arrow at the right; the next entry is chosen by key.
                if (!clickAt(label + ": next entry", CPoint(r.right - 10, r.CenterPoint().y), {"sleep", "0.3", "key", "Down", "sleep", "0.1", "key", "Return"}))
                    return;
                if (was >= 0 && was + 1 < count) {
                    EXPECT_EQ(combo->GetCurSel(), was + 1) << label;
                }
            } else if (c.kind == "edit" || c.kind == "richedit") {
                // A digit typed, then taken back: the text stays one the dialog takes.
                const TObj::CUnicodeString was = control->GetWindowText();
                if (!clickAt(label + ": typed into", r.CenterPoint(), {"type", "7"})) return;
                if (control->GetWindowText() != was && !input(label + ": typed back", {"key", "BackSpace"})) return;
            } else if (c.kind == "spin") {
                auto spin = std::make_unique<CSpinButtonCtrl>();
                const bool bound = bare && spin->SubclassDlgItem(c.id, &dialog);
                if (bound) {
                    spin->SetBuddy(dialog.GetDlgItem(before));
                    spin->SetRange(0, 100);
                    spin->SetPos(50);
                }
                if (!clickAt(label + ": up arrow", SpinArrowPoint(control, true))) return;
                const int up = spin->GetPos();
                if (!clickAt(label + ": down arrow", SpinArrowPoint(control, false))) return;
                if (bound) {
                    EXPECT_EQ(up, 51) << label;
                    EXPECT_EQ(spin->GetPos(), 50) << label;
                    m_spins.push_back(std::move(spin));
                }
            }
            // Labels, frames, lists and pictures take no input of their own here.
        }
    }

    // Whether the window manager names the server's window `id` the active one.
    static bool isActiveWindow(unsigned long id)
    {
        if (id == 0) return false;
        FILE* tool = popen("xdotool getactivewindow 2>/dev/null", "r");
        if (tool == nullptr) return false;
        unsigned long active = 0;
        const bool read = fscanf(tool, "%lu", &active) == 1;
        pclose(tool);
        return read && active == id;
    }

    // A push button pressed: a window it opens (a child dialog, a menu, a dialog of the toolkit's) is
    // looked at and closed with Escape, as a user does; one that takes no Escape is a failure and
    // is then cancelled directly. While the child is up the press has not returned yet, so the
    // closing runs from a timer, in the child's own loop.
    bool pressClosingChildren(const std::string& label, CPoint at)
    {
        return closingChildren(label, [&] { return clickAt(label, at); });
    }
    bool closingChildren(const std::string& label, const std::function<bool()>& act)
    {
        const size_t before = OstraTest::GetShownTopLevelWindows().size();
        struct CState {
            bool done = false;
            int escapes = 0;
            int waits = 0;
            pid_t escape = 0;
            std::chrono::steady_clock::time_point sent;
        };
        auto state = std::make_shared<CState>();
        // An Escape pressed while the manager still has the walked window active would end it, not
        // the child: on a loaded machine the child is shown a while before it is given the keyboard.
        const unsigned long walked = OstraTest::GetServerWindowId(m_walked);
        OstraTest::RunUntil(
            [state, before, label, walked] {
                if (state->done) return true;
                if (OstraTest::CancelFileDialog()) return false;
                if (state->escape != 0 && waitpid(state->escape, nullptr, WNOHANG) != state->escape) return false;
                state->escape = 0;
                const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
                const bool menu = CMenu::IsPopupMenuShown();
                if (shown.size() <= before && !menu) return false;
                // A menu holds the keyboard as it opens; a window only once the manager activates it.
                if (!menu && isActiveWindow(walked) && ++state->waits < 40) return false;
                // A child closing slowly is still counted shown after its Escape went: a second one
                // sent at once would reach the walked window once the child has gone.
                if (state->escapes > 0 && std::chrono::steady_clock::now() - state->sent < std::chrono::seconds(1)) return false;
                if (++state->escapes > 20) {
                    ADD_FAILURE() << label << ": its " << (menu ? "menu" : "window") << " took no Escape";
                    if (menu) CMenu::EndMenu();
                    else if (auto* child = dynamic_cast<CDialog*>(shown.back())) child->EndDialog(IDCANCEL);
                    return false;
                }
                char* argv[] = {const_cast<char*>("xdotool"), const_cast<char*>("key"), const_cast<char*>("Escape"), nullptr};
                if (posix_spawnp(&state->escape, "xdotool", nullptr, nullptr, argv, environ) != 0) state->escape = 0;
                state->sent = std::chrono::steady_clock::now();
                return false;
            },
            150, 30000);
        // A dialog of the toolkit's own may run a loop where no timer of the test's runs: a press
        // that has not come back after a few seconds is answered with Escape from beside the loop.
        auto back = std::make_shared<std::atomic<bool>>(false);
        std::thread beside([back, walked] {
            const auto start = std::chrono::steady_clock::now();
            for (int sent = 0; !*back && sent < 10;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (std::chrono::steady_clock::now() - start < std::chrono::seconds(3 + sent)) continue;
                // A press slow to come back with no child up (a loaded machine) is left alone: the
                // Escape would end the walked window itself.
                if (isActiveWindow(walked)) continue;
                if (system("xdotool key Escape") == 0) sent++;
            }
        });
        m_childWatch = true;
        const bool stays = act();
        m_childWatch = false;
        *back = true;
        beside.join();
        state->done = true;
        return stays;
    }

    // Runs `window` modally, walks it with `walk` once it is shown, and ends it with Escape (a
    // window that stays is a failure, and is then ended directly).
    template <class TWindow>
    void walkModally(TWindow& window, const std::string& key, const std::function<void()>& walk)
    {
        bool walked = false;
        m_walked = &window;
        OstraTest::RunSoon([&] {
            EXPECT_TRUE(WaitUntilPlaced(&window)) << key << " was not placed on the screen";
            walk();
            walked = true;
            const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
            if (std::find(shown.begin(), shown.end(), &window) == shown.end()) return;
            GiveInput(key + ": Escape", {"key", "Escape"});
            if (!OstraTest::WaitUntil([&] { return !window.IsWindowVisible(); }, 3000)) {
                CWindow* focus = CWindow::GetFocus();
                OstraTest::SaveScreenshot("walk-stayed-" + key);
                ADD_FAILURE() << key << " stayed open after Escape; the focus in " << (focus ? focus->GetDlgCtrlId() : 0u) << " " << (focus ? focus->GetClassName() : "none");
                window.EndDialog(IDCANCEL);
            }
        });
        window.DoModal();
        // The spin buttons bound here live as long as the dialog, as a dialog's own members do.
        m_spins.clear();
        EXPECT_TRUE(walked) << key;
        OstraTest::ProcessEvents();
        EXPECT_EQ(OstraTest::GetShownTopLevelWindows().size(), 1u) << key << " left a window behind";
        EXPECT_FALSE(frame->GetProject()->IsModified()) << key << " marked the project changed";
    }

    CWindow* m_walked = nullptr;
    bool m_childWatch = false;
    std::vector<std::unique_ptr<CSpinButtonCtrl>> m_spins;
};

TEST_P(DialogWalkTest, EveryDialog)
{
    for (const std::string& key : share(StudioDialogKeys())) {
        CDialog dialog(key.c_str(), frame);
        walkModally(dialog, key, [&] { walkControls(dialog, true); });
    }
}

TEST_P(DialogWalkTest, EveryPropertyPage)
{
    for (const std::string& key : share(StudioPropertyPageKeys())) {
        CPropertyPage page(key.c_str());
        CPropertySheet sheet(u"Page", frame);
        sheet.AddPage(&page);
        walkModally(sheet, key, [&] { walkControls(page, true); });
    }
}

INSTANTIATE_TEST_SUITE_P(Part, DialogWalkTest, ::testing::Range(0, 4));

// The walk tells the report of an internal error from the studio's answers to the user.
TEST_F(DialogWalkTest, InternalErrorsAreToldFromAnswers)
{
    EXPECT_TRUE(isInternalError(TObj::CInternalException("Dialogs/Some.cpp", 12).GetText()));
    EXPECT_FALSE(isInternalError(u"The text was not found."));
}

// The studio's own dialogs and sheets, opened by their commands over the sample project, with
// their handlers, the child dialogs their buttons open and the project they belong to.
constexpr UINT ID_DELETE_PAGE_DATA = 40138;

struct COpener {
    const char* name;
    UINT command;
    bool fromBatch;  // sent to the batch list, with its first two pages selected
};
const COpener Openers[] = {
    {"About", ID_ABOUT, false},
    {"Options", ID_OPTIONS, false},
    {"Project properties", ID_PROJECT_PROPERTIES, false},
    {"Layout properties", ID_LAYOUT_PROPERTIES, false},
    {"New project", ID_NEW_PROJECT, false},
    {"Add images from a folder", ID_ADD_IMAGES_FOLDER, false},
    {"Find and replace in code", ID_FIND_REPLACE, false},
    {"Fuzzy interval editor", ID_FUZZY_EDITOR, false},
    {"Go to page", ID_BATCH_GO_TO_PAGE, true},
    {"Delete page data", ID_DELETE_PAGE_DATA, true},
    {"Assemble documents", ID_ASSEMBLE, true},
};

class StudioDialogWalkTest : public DialogWalkTest {
protected:
    // Walks the window that `open` opens (a dialog, or each page of a sheet) and ends it with
    // Escape; a modal one runs its loop inside `open`, so the walk runs from that loop.
    // `open` may open nothing unless `required`.
    void walkWhatOpens(const std::string& name, const std::function<void()>& open, bool required = true)
    {
        const std::vector<CWindow*> before = OstraTest::GetShownTopLevelWindows();
        bool walked = false;
        std::function<void(int)> walkWhenUp = [&](int attempts) {
            const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
            CWindow* opened = shown.size() > before.size() ? shown.back() : nullptr;
            if (opened == nullptr || !WaitUntilPlaced(opened)) {
                if (attempts > 0) {
                    OstraTest::RunSoon([&, attempts] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        walkWhenUp(attempts - 1);
                    });
                } else {
                    if (required) ADD_FAILURE() << name << ": nothing opened";
                    walked = true;
                }
                return;
            }
            m_walked = opened;
            if (auto* sheet = dynamic_cast<CPropertySheet*>(opened)) {
                // Every tab of the sheet is in sight, none behind the row's scroll arrows.
                EXPECT_EQ(OstraTest::FindTabsOutOfSight(sheet), std::vector<std::string>{}) << name;
                for (int i = 0; i < sheet->GetPageCount() && sheet->IsWindowVisible(); i++) {
                    // A page that refuses what it holds says so as the sheet turns the page.
                    closingChildren(name + ": page " + std::to_string(i + 1), [&] {
                        sheet->SetActivePage(i);
                        OstraTest::ProcessEvents();
                        return true;
                    });
                    EXPECT_FALSE(frame->GetProject()->IsModified()) << name << ": turning to page " << i + 1 << " marked the project changed";
                    if (auto* page = dynamic_cast<CDialog*>(sheet->GetPage(i))) walkControls(*page, false);
                }
            } else if (auto* dialog = dynamic_cast<CDialog*>(opened)) {
                walkControls(*dialog, false);
            }
            // A modeless window is destroyed as it closes: it is looked for, not asked.
            const auto gone = [&] {
                const std::vector<CWindow*> left = OstraTest::GetShownTopLevelWindows();
                return std::find(left.begin(), left.end(), opened) == left.end();
            };
            EXPECT_FALSE(frame->GetProject()->IsModified()) << name << ": its walk marked the project changed";
            if (!gone()) {
                GiveInput(name + ": Escape", {"key", "Escape"});
                if (!OstraTest::WaitUntil(gone, 3000)) {
                    ADD_FAILURE() << name << " stayed open after Escape";
                    if (auto* dialog = dynamic_cast<CDialog*>(opened)) dialog->EndDialog(IDCANCEL);
                    else opened->DestroyWindow();
                }
            }
            walked = true;
        };
        OstraTest::RunSoon([&] { walkWhenUp(required ? 500 : 100); });
        open();
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return walked; }, 120000)) << name;
        OstraTest::ProcessEvents();
        EXPECT_EQ(OstraTest::GetShownTopLevelWindows().size(), before.size()) << name << " left a window behind";
        expectNoInternalError(name);
        EXPECT_FALSE(frame->GetProject()->IsModified()) << name << " marked the project changed";
    }
};

TEST_F(StudioDialogWalkTest, EveryDialogItsCommandOpens)
{
    CBatchView* batch = frame->GetBatchView();
    // The toolkit's colour chooser runs a loop of its own that lets no timer of the test's run:
    // it is answered with Cancel at once.
    OstraTest::AnswerColorDialogs(0, true);
    for (const COpener& opener : Openers) {
        batch->SelectAll(false);
        for (int row : {0, 1}) batch->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        CWindow* target = opener.fromBatch ? static_cast<CWindow*>(batch) : frame;
        walkWhatOpens(opener.name, [&] { target->SendMessage(WM_COMMAND, opener.command, 0); });
    }
    OstraTest::ResetColorDialogs();
}

// The sheet of every object of the sample's layout, opened from the objects tree: the type pages
// of each kind of element it holds, with the editors their buttons open.
TEST_F(StudioDialogWalkTest, EveryObjectSheetOfTheLayout)
{
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    ASSERT_NE(tree, nullptr);
    tree->ActivateTab();
    OstraTest::ProcessEvents();
    std::vector<CTemplateObjectPres*> nodes{tree->GetTreePresentation()->GetRootPresentation()};
    OstraTest::AnswerColorDialogs(0, true);
    for (size_t i = 0; i < nodes.size(); i++) {
        CTemplateObjectPres* node = nodes[i];
        tree->ExpandItem(node);
        for (int child = 0; child < node->GetChildCount(); child++) nodes.push_back(node->GetChildPres(child));
        tree->SetFocus();
        tree->SelectItem(node);
        OstraTest::ProcessEvents();
        if (frame->GetProject()->GetCurrentPresentation() != node) continue;
        // A container of blocks has no sheet of its own.
        walkWhatOpens("the sheet of " + node->GetText().ToUtf8(), [&] { frame->SendMessage(WM_COMMAND, ID_OBJECT_PROPERTIES, 0); }, false);
    }
    OstraTest::ResetColorDialogs();
    EXPECT_GT(nodes.size(), 5u);
}

} // namespace
