// The studio driven through seeded random sequences of a user's steps by the display server's
// real mouse and keys, over a copy of the sample project: panes closed and brought back,
// training on and off, pages and an element matched, view modes and tools chosen from the
// menus, boxes, splitters and drafts drawn, moved and deleted, sheets opened, changed or clicked
// without a change and ended by OK, Apply, Cancel or Escape, their child dialogs opened and
// closed by key, mouse and the title bar's close button, pages added through the open dialog and
// deleted, the project saved, closed and opened again through File > Open Project. After every
// step the studio's promises are checked:
// - it answers within a second and reports no internal error;
// - the title has its "*" exactly when what a save would write differs from the file (a copy
//   saved beside it, compared table by table, and the unsaved reference layouts of the opened
//   and shown pages), and Close Project asks to save exactly then;
// - the image view's mode is one the project allows, and the one the mode menu marks;
// - after a child window closes, the keyboard is back in the window that had it, and no window
//   is left behind.
// PRAXEL_WALK_SEED and PRAXEL_WALK_STEPS choose the walk (in rounds of fifty steps); a failing
// walk prints its steps, which StudioStateWalk.Replayed runs again as they stand from
// PRAXEL_WALK_REPLAY. The sequences walks found are cases of their own.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "Frame/CImageTabView.h"
#include "Frame/CMainSplitter.h"
#include "PageMouseSupport.h"
#include "ProjectFileRows.h"
#include "Project/CBatch.h"
#include "Project/CPage.h"
#include "Project/CPageItem.h"
#include "RealInputSupport.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "WalkSupport.h"
#include "XdotoolSupport.h"
#include "ostra/CMenu.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/CWinApp.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

std::string str(int value) { return std::to_string(value); }

// One step of a walk: what the user does, and the number that chooses where and how.
struct CStep {
    std::string Kind;
    unsigned Choice = 0;
};

std::string stepsText(const std::vector<CStep>& steps)
{
    std::string text;
    for (const CStep& step : steps) text += (text.empty() ? "" : " ") + step.Kind + ":" + std::to_string(step.Choice);
    return text;
}

std::vector<CStep> parseSteps(const std::string& text)
{
    std::vector<CStep> steps;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const size_t colon = word.find(':');
        steps.push_back({word.substr(0, colon), colon == std::string::npos ? 0u : static_cast<unsigned>(std::stoul(word.substr(colon + 1)))});
    }
    return steps;
}

// The command's mnemonic in a menu text ("Match &Element": 'e'); 0 without.
char mnemonicOf(const CUnicodeString& text)
{
    const std::string plain = text.ToUtf8();
    const size_t at = plain.find('&');
    return at == std::string::npos || at + 1 >= plain.size() ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(plain[at + 1])));
}

const UINT ModeCommands[] = {ID_VIEW_MODE_MATCHED, ID_VIEW_MODE_ETALON, ID_VIEW_MODE_DIFFERENCE, ID_VIEW_MODE_DRAFT};
const UINT ToolCommands[] = {ID_TOOL_SELECT, ID_TOOL_CREATE_BOX, ID_TOOL_DELETE_BOX, ID_TOOL_CREATE_ELEMENT, ID_TOOL_VERTICAL_SPLITTER,
    ID_TOOL_HORIZONTAL_SPLITTER, ID_TOOL_DELETE_SPLITTER, ID_TOOL_ADD_PART, ID_TOOL_REMOVE_PART};

// The kinds of step, with their weights in a random walk.
const std::pair<const char*, int> StepKinds[] = {
    {"close-pane", 3}, {"bring-pane", 6}, {"training", 3}, {"match", 4}, {"match-element", 2}, {"mode", 5}, {"tool", 6},
    {"drag", 10}, {"click", 5}, {"delete-key", 2}, {"tree", 8}, {"sheet", 8}, {"save", 2}, {"close", 2}, {"add-pages", 2},
};

class StudioStateWalk : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        OpenSampleCopy(folder.Path() / "Invoices");
        // The frame is the application's main window, as in the studio: its keys work from sheets.
        Ostra::SetMainWindow(frame);
        Settle();
    }
    void TearDown() override
    {
        Ostra::SetMainWindow(nullptr);
        answers.Asked.clear();
        PageMouseFixture::TearDown();
    }

    // Runs the steps, each checked; stops at the first that breaks a promise and prints the
    // steps so far, to be replayed.
    void walk(const std::vector<CStep>& steps, const std::string& origin)
    {
        CMessageHandlerSwitcher answering(&answers);
        std::vector<CStep> done;
        for (const CStep& step : steps) {
            done.push_back(step);
            const std::string label = "step " + std::to_string(done.size()) + " " + step.Kind + ":" + std::to_string(step.Choice);
            fprintf(stderr, "%s\n", label.c_str());
            run(step, label);
            if (!HasFailure()) checkPromises(label);
            fprintf(stderr, "  then: %s\n", stateText().c_str());
            if (HasFailure()) {
                OstraTest::SaveScreenshot("state-walk-failed");
                fprintf(stderr, "\nThe walk (%s) broke a promise; it replays with\nPRAXEL_WALK_REPLAY=\"%s\"\n", origin.c_str(),
                    stepsText(done).c_str());
                return;
            }
        }
    }

    // What the studio shows after a step, for the log of the walk.
    std::string stateText()
    {
        std::string text = "\"" + frame->GetWindowText().ToUtf8() + "\"";
        if (CImageView* shown = frame->GetImageView(); shown && frame->GetMainSplitter()->IsImageViewShown())
            text += ", mode " + str(shown->GetViewMode()) + ", tool " + str(shown->GetCurrentToolId()) + (shown->GetCurrentPage() ? "" : ", no page");
        else text += ", no image view";
        if (frame->IsTrainingMode()) text += ", training";
        text += ", sheets " + str(frame->GetOpenPropertySheetCount());
        return text;
    }

    // ---- The steps ----
    void run(const CStep& step, const std::string& label)
    {
        const unsigned c = step.Choice;
        const std::string& kind = step.Kind;
        if (kind == "close-pane") closePane(c, label);
        else if (kind == "bring-pane") keysToFrame(label, {"alt+" + str(1 + c % 5)});
        else if (kind == "training") training(c, label);
        else if (kind == "match") matchPage(c, label);
        else if (kind == "match-element") {
            clickTreeRow(c, label);
            menuCommand(ID_MATCH_ELEMENT, label);
        } else if (kind == "mode") menuCommand(ModeCommands[c % std::size(ModeCommands)], label);
        else if (kind == "tool") menuCommand(ToolCommands[c % std::size(ToolCommands)], label);
        else if (kind == "drag") dragOnPage(c, label);
        else if (kind == "click") clickOnPage(c, label);
        else if (kind == "delete-key") GiveInput(label, {"key", "Delete", "sleep", "0.2"});
        else if (kind == "tree") {
            // A row clicked, and opened (Right) now and then.
            clickTreeRow(c, label);
            if ((c / 64) % 2 == 0) GiveInput(label + ": Right", {"key", "Right", "sleep", "0.2"});
        }
        else if (kind == "sheet") sheet(c, label);
        else if (kind == "save") keysToFrame(label, {"ctrl+s"});
        else if (kind == "close") closeAndReopen(c, label);
        else if (kind == "add-pages") addPages(c, label);
        else ADD_FAILURE() << "no such step: " << kind;
        Settle();
    }

    // Ctrl+T, in the main window or, now and then, in a sheet that has the keyboard: the
    // application's keys work from its modeless windows as well.
    void training(unsigned c, const std::string& label)
    {
        const bool was = frame->IsTrainingMode();
        bool inSheet = false;
        if (c % 2 == 1)
            for (CWindow* window : OstraTest::GetShownTopLevelWindows())
                inSheet = inSheet || (dynamic_cast<CPropertySheet*>(window) != nullptr && activeWindowIs(window));
        if (inSheet) GiveInput(label + " in a sheet", {"key", "ctrl+t", "sleep", "0.2"});
        else keysToFrame(label, {"ctrl+t"});
        Settle();
        EXPECT_NE(frame->IsTrainingMode(), was) << label << ": Ctrl+T " << (inSheet ? "in a sheet " : "") << "left training mode as it was";
    }

    // Keys pressed with the main window active (a click on its status bar first when another
    // window has the keyboard).
    void keysToFrame(const std::string& label, const std::vector<std::string>& keys)
    {
        activateFrame(label);
        std::vector<std::string> args;
        for (const std::string& key : keys) args.insert(args.end(), {"key", key, "sleep", "0.2"});
        GiveInput(label, args);
    }
    void activateFrame(const std::string& label)
    {
        if (activeWindowIs(frame)) return;
        const CRect r = frame->GetStatusBarControl().GetWindowRect();
        ClickAt(label + ": the main window's status bar", CPoint(r.left + r.Width() / 2, r.CenterPoint().y));
        OstraTest::WaitUntil([&] { return activeWindowIs(frame); }, 5000);
    }
    static bool activeWindowIs(CWindow* window) { return OstraTest::IsActiveOnServer(window); }

    // A command of the main menu chosen with the keyboard: Alt and the menu's mnemonic, then the
    // item's. Nothing when the item is off now, as a user finds it greyed.
    void menuCommand(UINT id, const std::string& label)
    {
        activateFrame(label);
        CMenu* bar = frame->GetMenu();
        ASSERT_NE(bar, nullptr);
        frame->UpdateMenuUI(bar);
        for (int i = 0; i < bar->GetMenuItemCount(); i++) {
            CMenu* popup = bar->GetSubMenu(i);
            if (popup == nullptr || popup->GetItemText(id).IsEmpty()) continue;
            if (!popup->IsItemEnabled(id)) {
                fprintf(stderr, "  (menu item %u is off)\n", id);
                return;
            }
            int at = -1;
            for (int j = 0; j < popup->GetMenuItemCount(); j++)
                if (popup->GetMenuItemID(j) == static_cast<int>(id)) at = j;
            const char top = mnemonicOf(bar->GetMenuLabel(i)), item = at < 0 ? 0 : mnemonicOf(popup->GetMenuLabel(at));
            int sharing = 0;
            for (int j = 0; j < popup->GetMenuItemCount(); j++) sharing += mnemonicOf(popup->GetMenuLabel(j)) == item;
            if (top == 0 || at < 0) {
                fprintf(stderr, "  (menu item %u chosen through the toolkit: its menu has no mnemonic)\n", id);
                OstraTest::ChooseMenuCommand(frame, id);
                return;
            }
            if (item != 0 && sharing == 1) {
                GiveInput(label, {"key", std::string("alt+") + top, "sleep", "0.4", "key", std::string(1, item), "sleep", "0.3"});
                return;
            }
            // A mnemonic shared in its menu only moves between the items that share it, in an
            // order of the toolkit's own: the item is reached with the arrow keys from the menu's
            // first, past its separators and the items that are off.
            std::vector<std::string> args{"key", std::string("alt+") + top, "sleep", "0.4", "key", "Home"};
            for (int j = 0; j < at; j++) {
                const int other = popup->GetMenuItemID(j);
                if (other != 0 && (other < 0 || popup->IsItemEnabled(static_cast<UINT>(other)))) args.insert(args.end(), {"key", "Down"});
            }
            args.insert(args.end(), {"sleep", "0.2", "key", "Return", "sleep", "0.3"});
            GiveInput(label, args);
            return;
        }
    }

    void closePane(unsigned c, const std::string& label)
    {
        CImageTabView* tabs = frame->GetImageTabView();
        if (tabs == nullptr) return;
        std::vector<CWindow*> shown;
        if (frame->GetMainSplitter()->IsImageViewShown()) shown.push_back(frame->GetImageView());
        if (tabs->IsHypothesisViewShown()) shown.push_back(frame->GetHypothesisView());
        if (shown.empty()) return;
        const std::optional<CPoint> close = TabCloseButtonOnScreen(tabs, shown[c % shown.size()]);
        if (!close) return;
        Settle();
        ClickAt(label, *close);
    }

    void matchPage(unsigned c, const std::string& label)
    {
        CBatchView* list = frame->GetBatchView();
        if (list == nullptr || list->GetItemCount() == 0) return;
        if (!list->IsWindowVisible()) keysToFrame(label + ": the batch", {"alt+1"});
        Settle();
        if (!list->IsWindowVisible()) return;
        ClickAt(label + ": a row", BatchRowOnScreen(list, c % list->GetItemCount()));
        GiveInput(label, {"key", "F5", "sleep", "0.3"});
        // Matching runs its pages in the loop with a progress window; it is waited for.
        OstraTest::WaitUntil([&] { return OstraTest::GetShownTopLevelWindows().size() <= 1 + size_t(frame->GetOpenPropertySheetCount()); }, 60000);
    }

    // A row of the objects tree clicked (the tree's tab made active with Alt+2 when hidden).
    void clickTreeRow(unsigned c, const std::string& label)
    {
        CObjectsTreeView* tree = frame->GetObjectsTreeView();
        if (tree == nullptr) return;
        if (!tree->IsWindowVisible()) keysToFrame(label + ": the tree", {"alt+2"});
        Settle();
        if (!tree->IsWindowVisible()) return;
        std::vector<HTREEITEM> rows;
        for (HTREEITEM item = tree->GetFirstVisibleItem(); item != nullptr && rows.size() < 40; item = tree->GetNextVisibleItem(item)) {
            CRect r;
            if (tree->GetItemRect(item, &r, true) && r.top >= 0 && r.bottom <= tree->GetClientRect().bottom) rows.push_back(item);
        }
        if (rows.empty()) return;
        CRect r;
        tree->GetItemRect(rows[c % rows.size()], &r, true);
        fprintf(stderr, "  (row %zu of %zu: \"%s\")\n", c % rows.size() + 1, rows.size(), tree->GetItemText(rows[c % rows.size()]).ToUtf8().c_str());
        CPoint at = r.CenterPoint();
        tree->ClientToScreen(&at);
        ClickAt(label + ": a row of the tree", at);
    }

    // A point of the image view's shown part chosen by `c` (kept off its edges).
    std::optional<CPoint> pagePoint(unsigned c)
    {
        CImageView* view = frame->GetImageView();
        if (view == nullptr || !frame->GetMainSplitter()->IsImageViewShown() || view->GetCurrentPage() == nullptr) return std::nullopt;
        const CRect client = view->GetClientRect();
        if (client.Width() < 80 || client.Height() < 80) return std::nullopt;
        CPoint at(client.left + 30 + static_cast<int>(c % 997) * (client.Width() - 60) / 997,
            client.top + 30 + static_cast<int>((c / 997) % 991) * (client.Height() - 60) / 991);
        view->ClientToScreen(&at);
        return at;
    }
    // The window a press at `at` reaches: a sheet left open may lie over the page there.
    CWindow* windowAt(CPoint at)
    {
        for (CWindow* window : OstraTest::GetShownTopLevelWindows())
            if (window != frame && OstraTest::GetFramedRectOnServer(window).PtInRect(at)) return window;
        return frame;
    }
    void dragOnPage(unsigned c, const std::string& label)
    {
        const std::optional<CPoint> from = pagePoint(c), to = pagePoint(c * 2654435761u + 12345u);
        if (!from || !to) return;
        std::vector<std::string> args = DragPressAndMove(*from, *to);
        args.insert(args.end(), DragRelease.begin(), DragRelease.end());
        withChildClosed(label, c, [&] { GiveInput(label, args); }, windowAt(*from));
    }
    void clickOnPage(unsigned c, const std::string& label)
    {
        const std::optional<CPoint> at = pagePoint(c);
        if (!at) return;
        withChildClosed(label, c, [&] { ClickAt(label, *at); }, windowAt(*at));
    }

    // ---- Sheets and their children ----
    // The sheet of the object the focused pane names (Alt+Enter): a change or a click that
    // changes nothing on its shown page, maybe a child window opened and closed, then OK,
    // Apply, Cancel or Escape (with the mouse or the keyboard).
    void sheet(unsigned c, const std::string& label)
    {
        const size_t before = frame->GetOpenPropertySheetCount();
        clickTreeRow(c, label);
        c /= 41;
        keysToFrame(label + ": Alt+Enter", {"alt+Return"});
        if (!OstraTest::WaitUntil([&] { return size_t(frame->GetOpenPropertySheetCount()) > before; }, 3000)) return;
        CPropertySheet* sheet = nullptr;
        for (CWindow* window : OstraTest::GetShownTopLevelWindows())
            if (auto* shown = dynamic_cast<CPropertySheet*>(window)) sheet = shown;
        if (sheet == nullptr) return;
        ASSERT_TRUE(OstraTest::WaitForWindowSize(sheet));
        OstraTest::WaitUntil([&] { return activeWindowIs(sheet); }, 5000);
        // A page of its own, chosen by the step.
        const int pages = sheet->GetPageCount();
        if (pages > 1) {
            sheet->SetActivePage(static_cast<int>(c % pages));
            Settle();
        }
        c /= 7;
        auto* page = dynamic_cast<CDialog*>(sheet->GetActivePage());
        if (page == nullptr) return;
        // Its controls as the hand finds them, by their kind in the page's template: boxes, radio
        // buttons and push buttons.
        std::vector<CWindow*> marks, buttons;
        if (const CDialogTemplate* t = FindDialogTemplate(page->GetTemplateKey()))
            for (const CControlTemplate& control : t->controls) {
                CWindow* child = control.id != 0 && control.id != 0xffff ? page->GetDlgItem(control.id) : nullptr;
                if (child == nullptr || !child->IsWindowVisible() || !child->IsWindowEnabled()) continue;
                if (control.kind == "check" || control.kind == "radio") marks.push_back(child);
                else if (control.kind == "button" && skipped(plainText(child->GetWindowText())) == nullptr) buttons.push_back(child);
            }
        const unsigned act = c % 6;
        c /= 6;
        std::string shownButtons;
        for (CWindow* button : buttons) shownButtons += " \"" + plainText(button->GetWindowText()) + "\"";
        fprintf(stderr, "  (sheet \"%s\", page %d of %d, %zu marks, buttons%s)\n", sheet->GetWindowText().ToUtf8().c_str(), sheet->GetActiveIndex() + 1,
            pages, marks.size(), shownButtons.c_str());
        if ((act == 1 || act == 2) && !marks.empty()) {
            const CRect r = marks[c % marks.size()]->GetWindowRect();
            ClickAt(label + ": a mark", CPoint(r.left + std::min(8, r.Width() / 2), r.CenterPoint().y));
            // Twice: clicked back (or the chosen radio button clicked again).
            if (act == 2) ClickAt(label + ": the mark again", CPoint(r.left + std::min(8, r.Width() / 2), r.CenterPoint().y));
        } else if (act >= 3 && !buttons.empty()) {
            // A push button, which may open a child window.
            CWindow* button = buttons[c % buttons.size()];
            withChildClosed(label + ": \"" + plainText(button->GetWindowText()) + "\"", c / 8, [&] {
                ClickAt(label + ": " + plainText(button->GetWindowText()), button->GetWindowRect().CenterPoint());
            }, sheet);
        }
        c /= 24;
        if (HasFailure()) return;
        const auto gone = [&] {
            const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
            return std::find(shown.begin(), shown.end(), sheet) == shown.end();
        };
        if (gone()) return;
        const unsigned end = c % 6;
        const UINT ids[] = {IDOK, ID_APPLY_NOW, IDCANCEL};
        if (end < 3) {
            CWindow* button = sheet->GetDlgItem(ids[end]);
            if (button != nullptr && button->IsWindowEnabled() && button->IsWindowVisible())
                withChildClosed(label + ": the sheet's button", c, [&] { ClickAt(label + ": sheet button " + str(ids[end]), button->GetWindowRect().CenterPoint()); }, sheet);
        } else if (end == 3) {
            GiveInput(label + ": Escape", {"key", "Escape", "sleep", "0.3"});
        } else if (end == 4) {
            // Enter on the sheet presses its default button, OK.
            withChildClosed(label + ": Enter", c, [&] { GiveInput(label + ": Enter", {"key", "Return", "sleep", "0.3"}); });
        }
        // end == 5: the sheet stays open for the steps that follow.
    }

    // Runs `act`; a modal window it opens (a child dialog, a question) is closed as `c` says:
    // Escape, its Cancel (or Close) button clicked, Enter, or the close button of the title bar
    // the window manager draws, clicked. Then the keyboard must be back in the
    // window that had it, and no window left behind.
    void withChildClosed(const std::string& label, unsigned c, const std::function<void()>& act, const CWindow* clicked = nullptr)
    {
        const std::vector<CWindow*> before = OstraTest::GetShownTopLevelWindows();
        // A click gives the keyboard to the window clicked before any child of it opens.
        const CWindow* keyboard = clicked ? clicked : keyboardWindow();
        struct CState {
            bool done = false;
            bool opened = false;
            int attempts = 0;
            CWindow* child = nullptr;
            pid_t input = 0;
            std::chrono::steady_clock::time_point since;
        };
        auto state = std::make_shared<CState>();
        // The title bar's button takes a quarter of the ways; the others keep the number they had.
        const unsigned how = (c / 3) % 4 == 1 ? 3 : c % 3;
        const auto send = [state](std::vector<std::string> args) {
            state->input = startXdotool(std::move(args));
            // The next input waits until this one had time to act on a loaded machine.
            state->since = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
        };
        OstraTest::RunUntil(
            [state, before, how, send] {
                if (state->done) return true;
                if (OstraTest::CancelFileDialog()) return false;
                if (state->input != 0 && waitpid(state->input, nullptr, WNOHANG) != state->input) return false;
                state->input = 0;
                // A menu (a button's drop-down) holds the keyboard as it opens: Escape closes it.
                if (CMenu::IsPopupMenuShown()) {
                    if (!state->opened) fprintf(stderr, "  (a menu opened; closed by Escape)\n");
                    state->opened = true;
                    if (std::chrono::steady_clock::now() >= state->since) send({"key", "Escape"});
                    return false;
                }
                const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
                CWindow* child = nullptr;
                for (CWindow* window : shown)
                    if (std::find(before.begin(), before.end(), window) == before.end()) child = window;
                if (child == nullptr) return false;
                state->opened = true;
                if (child != state->child) {
                    fprintf(stderr, "  (\"%s\" opened; closed by %s)\n", child->GetWindowText().ToUtf8().c_str(), how == 0 ? "Escape" : how == 1 ? "its Cancel button" : how == 2 ? "Enter" : "its title bar's close button");
                    state->child = child;
                    state->attempts = 0;
                    state->since = std::chrono::steady_clock::now();
                    return false;
                }
                // The window manager gives the child the keyboard a while after it shows; an
                // input meanwhile reaches the window under it.
                if (!activeWindowIs(child) && std::chrono::steady_clock::now() - state->since < std::chrono::seconds(5)) return false;
                if (std::chrono::steady_clock::now() - state->since < std::chrono::milliseconds(300)) return false;
                // The chosen way first; a child that stays (Enter refused by a check of what it
                // holds) is then cancelled by Escape and its Cancel button in turn.
                if (state->attempts == 1) fprintf(stderr, "  (it stayed; cancelled by Escape and its Cancel button in turn)\n");
                const unsigned way = state->attempts++ == 0 ? how : state->attempts % 2 ? 0 : 1;
                if (way == 0) return send({"key", "Escape"}), false;
                if (way == 2) return send({"key", "Return"}), false;
                if (way == 3) {
                    const std::optional<CPoint> close = OstraTest::GetTitleBarCloseButton(child);
                    if (!close) return send({"key", "Escape"}), false;
                    send({"mousemove", str(close->x), str(close->y), "sleep", "0.1", "click", "1"});
                    return false;
                }
                CWindow* button = child->GetDlgItem(IDCANCEL);
                if (button == nullptr || !button->IsWindowVisible()) return send({"key", "Escape"}), false;
                const CPoint at = button->GetWindowRect().CenterPoint();
                send({"mousemove", str(at.x), str(at.y), "sleep", "0.1", "click", "1"});
                return false;
            },
            100, 60000);
        act();
        // The toolkit may take in a click's press and release after the tool that gave them has
        // ended: a child window the click opens comes a moment later, and is closed here as well.
        Settle();
        OstraTest::WaitUntil([&] { return state->opened; }, 800);
        OstraTest::WaitUntil([&] { return OstraTest::GetShownTopLevelWindows().size() <= before.size() && !CMenu::IsPopupMenuShown(); }, 20000);
        state->done = true;
        if (state->input != 0) OstraTest::WaitUntil([&] { return waitpid(state->input, nullptr, WNOHANG) == state->input; }, 5000);
        if (!state->opened) return;
        Settle();
        // The window that had the keyboard is still there (not ended by the child's closing).
        const std::vector<CWindow*> now = OstraTest::GetShownTopLevelWindows();
        EXPECT_EQ(now.size(), before.size()) << label << ": a window was left behind, or one went with the child";
        if (now.size() == before.size()) {
            const CWindow* back = keyboardWindow();
            EXPECT_EQ(back, keyboard) << label << ": the keyboard did not come back to \"" << (keyboard ? keyboard->GetWindowText().ToUtf8() : "")
                                      << "\"; it is in \"" << KeyboardWindowName() << "\"";
        }
    }

    // The shown top-level window that has the keyboard, told by its title as the window manager
    // names it (a title may change meanwhile: a "*" comes); null when none of ours has it.
    static const CWindow* keyboardWindow()
    {
        const std::string name = KeyboardWindowName();
        for (CWindow* window : OstraTest::GetShownTopLevelWindows())
            if (window->GetWindowText().ToUtf8() == name) return window;
        return nullptr;
    }

    // ---- Pages added ----
    // File > Add Images (or Ctrl+I), the open dialog answered with one of the sample's scans or
    // with all of them.
    void addPages(unsigned c, const std::string& label)
    {
        CBatch* batch = frame->GetProject() ? frame->GetProject()->GetBatch() : nullptr;
        if (batch == nullptr) return;
        const int before = batch->GetPageItemCount();
        const std::filesystem::path scans = folder.Path() / "Invoices" / "Scans";
        // One scan's path: a folder's path races with the entry's completion of its files' names.
        const std::string typed = (scans / ("invoice-" + str(1 + static_cast<int>(c / 3 % 6)) + ".tif")).string();
        const bool taken = answerFileDialog(label, typed, [&] {
            if (c / 18 % 2) keysToFrame(label + ": Ctrl+I", {"ctrl+i"});
            else menuCommand(ID_ADD_IMAGES, label);
        });
        // The pages are read in the loop with a progress window; it is waited for.
        OstraTest::WaitUntil([&] { return OstraTest::GetShownTopLevelWindows().size() <= 1 + size_t(frame->GetOpenPropertySheetCount()); }, 60000);
        Settle();
        // A dialog cancelled (its entry did not take the typed path) adds nothing.
        EXPECT_EQ(batch->GetPageItemCount(), before + (taken ? 1 : 0)) << label << ": the pages chosen were not all added";
    }

    // Runs `act`, which opens an open dialog of the studio, and answers it as a user does: the
    // path typed (its "/" opens the dialog's location entry), then Return.
    // A dialog whose entry does not take the path so (the toolkit completes names as they are
    // typed, in its own time on a loaded machine) is cancelled: false.
    bool answerFileDialog(const std::string& label, const std::string& typed, const std::function<void()>& act)
    {
        struct CState {
            int stage = 0;
            int returns = 0;
            bool shown = false;
            bool cancelled = false;
            pid_t input = 0;
            std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
        };
        auto state = std::make_shared<CState>();
        OstraTest::RunUntil(
            [state, typed, shell = static_cast<CWindow*>(frame)] {
                if (state->stage < 0) return true;
                if (state->input != 0 && waitpid(state->input, nullptr, WNOHANG) != state->input) return false;
                state->input = 0;
                const bool shown = OstraTest::IsFileDialogShown();
                state->shown = state->shown || shown;
                if (!shown || std::chrono::steady_clock::now() < state->next) return false;
                const auto send = [&](std::vector<std::string> args, int pauseMs) {
                    state->input = startXdotool(std::move(args));
                    state->next = std::chrono::steady_clock::now() + std::chrono::milliseconds(pauseMs);
                };
                // The window manager gives the dialog the keyboard a while after it shows.
                if (state->stage == 0) {
                    if (OstraTest::IsActiveOnServer(shell)) return false;
                    state->stage = 1;
                    return send({"sleep", "0.3"}, 0), false;
                }
                if (state->stage == 1) return state->stage = 2, send({"type", "--delay", "20", typed}, 800), false;
                // The first Return may only take the name the entry's completion offers.
                if (state->returns++ < 3) return send({"key", "Return"}, 1500), false;
                fprintf(stderr, "  (the open dialog did not take \"%s\"; cancelled)\n", typed.c_str());
                state->cancelled = true;
                OstraTest::CancelFileDialog();
                return false;
            },
            100, 60000);
        act();
        OstraTest::WaitUntil([&] { return state->shown && !OstraTest::IsFileDialogShown() && state->input == 0; }, 60000);
        if (state->input != 0) OstraTest::WaitUntil([&] { return waitpid(state->input, nullptr, WNOHANG) == state->input; }, 5000);
        EXPECT_TRUE(state->shown) << label << ": no open dialog came";
        state->stage = -1;
        if (OstraTest::CancelFileDialog()) ADD_FAILURE() << label << ": the open dialog stayed";
        return state->shown && !state->cancelled;
    }

    // ---- Saving and closing ----
    void closeAndReopen(unsigned c, const std::string& label)
    {
        const bool differs = projectDiffers();
        answers.Answer = c % 2 ? IDYES : IDNO;
        answers.Asked.clear();
        menuCommand(ID_CLOSE_PROJECT, label);
        Settle();
        std::vector<CUnicodeString> asked = answers.Asked;
        std::string said;
        for (const CUnicodeString& message : asked) said += " \"" + message.ToUtf8() + "\"";
        // Changes of a sheet that its own checks refuse when they are applied keep the project
        // open, the sheet saying why: the user gives them up and closes again.
        const CUnicodeString applyQuestion = CMessage("MSG_SH_APPLY_PENDING_PROPERTIES").UnicodeStr();
        if (frame->GetProject() != nullptr && answers.Answer == IDYES && asked.size() >= 2 && asked[0] == applyQuestion) {
            fprintf(stderr, "  (the sheet refused its changes:%s; closed again, giving them up)\n", said.c_str());
            answers.Answer = IDNO;
            answers.Asked.clear();
            menuCommand(ID_CLOSE_PROJECT, label + ": again");
            Settle();
            asked = answers.Asked;
            said.clear();
            for (const CUnicodeString& message : asked) said += " \"" + message.ToUtf8() + "\"";
        }
        answers.Asked.clear();
        answers.Answer = IDYES;
        ASSERT_EQ(frame->GetProject(), nullptr) << label << ": the project stayed open; asked:" << said;
        for (const CUnicodeString& message : asked) EXPECT_FALSE(isInternalError(message)) << label << " raised: " << message.ToUtf8();
        // The save question; a sheet with changes not applied asks first whether to apply them,
        // and changes applied then may add to what the project holds.
        const CUnicodeString saveQuestion = CMessage("MSG_SH_SAVE_PROJECT").UnicodeStr();
        const auto saves = std::count(asked.begin(), asked.end(), saveQuestion);
        const bool applied = c % 2 && asked.size() > size_t(saves);
        if (!applied) {
            EXPECT_EQ(saves, differs ? 1 : 0) << label << ": Close Project asked to save " << saves << " times for a project "
                                              << (differs ? "that differs from its file" : "as saved") << "; asked:" << said;
        }
        // Opened again as a user does: File > Open Project, its file chosen in the open dialog.
        if (!answerFileDialog(label + ": Open Project", path.ToUtf8(), [&] { menuCommand(ID_OPEN_PROJECT, label); }))
            answerFileDialog(label + ": Open Project again", path.ToUtf8(), [&] { menuCommand(ID_OPEN_PROJECT, label); });
        Settle();
        ASSERT_NE(frame->GetProject(), nullptr) << label << ": the project did not open again";
        view = frame->GetImageView();
    }

    // Whether a save would write something else than the file holds: a copy saved beside it
    // compared table by table, and the reference layouts with changes of the opened pages and
    // of the pages the image pane shows.
    bool projectDiffers()
    {
        CProject* project = frame->GetProject();
        if (project == nullptr) return false;
        CBatch* batch = project->GetBatch();
        for (int i = 0; batch && i < batch->GetPageItemCount(); i++)
            if (CPage* page = batch->FindPageObject(batch->GetPageItem(i)->GetEnginePageItem()))
                if (page->GetEnginePage()->HasReferenceLayoutChanges()) return true;
        // And what the image pane draws on, which a save must reach as well.
        if (CImageView* shown = frame->GetImageView())
            for (const CPtr<MorvathStudio::IPage>& page : shown->GetStrip().GetPages())
                if (page && page->HasReferenceLayoutChanges()) return true;
        return SavedCopyDiffers(project, path.ToUtf8(), folder.Path() / "check");
    }

    // ---- The promises ----
    void checkPromises(const std::string& label)
    {
        EXPECT_TRUE(AnswersWithin(1000)) << label << ": no answer within a second";
        Settle();
        for (const CUnicodeString& message : OstraTest::TakeMessages())
            EXPECT_FALSE(isInternalError(message)) << label << " raised: " << message.ToUtf8();
        for (const CUnicodeString& message : answers.Asked)
            EXPECT_FALSE(isInternalError(message)) << label << " raised: " << message.ToUtf8();
        answers.Asked.clear();
        // No window left behind: the main window and the open sheets.
        EXPECT_EQ(OstraTest::GetShownTopLevelWindows().size(), 1u + frame->GetOpenPropertySheetCount()) << label << ": a window was left behind";
        CProject* project = frame->GetProject();
        ASSERT_NE(project, nullptr) << label;
        const bool differs = projectDiffers();
        const auto titled = [&](bool modified) {
            return CMainFrame::FormatTitle(true, project->GetEngineProject()->GetDescription(), modified, CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr());
        };
        EXPECT_EQ(frame->GetWindowText().ToUtf8(), titled(differs).ToUtf8())
            << label << ": the project " << (differs ? "differs from its file" : "is as saved");
        CImageView* shown = frame->GetImageView();
        if (shown != nullptr && shown->GetCurrentPage() != nullptr) {
            const int mode = shown->GetViewMode();
            EXPECT_TRUE(shown->IsModeAllowed(mode) && (mode != 4 || frame->IsTrainingMode())) << label << ": mode " << mode;
            frame->UpdateMenuUI(frame->GetMenu());
            // The drafts are shown with the mode items off; the element test under the matched layout's.
            for (int i = 0; i < 4; i++) {
                const int itemMode = i == 3 ? 4 : i;
                const bool marked = mode != 4 && (itemMode == mode || (itemMode == 0 && mode == 3));
                EXPECT_EQ(frame->GetMenu()->IsItemChecked(ModeCommands[i]), marked) << label << ": mode " << mode << ", item of mode " << itemMode;
            }
        }
    }

    StudioProjects::CScratchFolder folder;
    CRecordedAnswers answers{IDYES};
};

unsigned envNumber(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

std::vector<CStep> randomSteps(unsigned seed, unsigned count)
{
    std::mt19937 random(seed);
    int total = 0;
    for (const auto& [kind, weight] : StepKinds) total += weight;
    std::vector<CStep> steps;
    for (unsigned i = 0; i < count; i++) {
        int pick = static_cast<int>(random() % total);
        const char* kind = nullptr;
        for (const auto& [name, weight] : StepKinds)
            if (kind == nullptr && (pick -= weight) < 0) kind = name;
        steps.push_back({kind, static_cast<unsigned>(random() % 1000000)});
    }
    return steps;
}

// A walk runs in rounds of at most this many steps, each over a fresh copy of the project and
// within the test runner's time for one test.
constexpr unsigned StepsPerRound = 50;

unsigned walkSteps() { return std::max(1u, envNumber("PRAXEL_WALK_STEPS", 25)); }

// The walk of PRAXEL_WALK_SEED, PRAXEL_WALK_STEPS long, round by round: round r walks the seed
// plus r.
class StudioStateWalkRound : public StudioStateWalk, public ::testing::WithParamInterface<unsigned> {};

TEST_P(StudioStateWalkRound, Seeded)
{
    const unsigned seed = envNumber("PRAXEL_WALK_SEED", 1) + GetParam();
    const unsigned steps = std::min(StepsPerRound, walkSteps() - GetParam() * StepsPerRound);
    walk(randomSteps(seed, steps), "seed " + std::to_string(seed));
}

INSTANTIATE_TEST_SUITE_P(Walk, StudioStateWalkRound, ::testing::Range(0u, (walkSteps() + StepsPerRound - 1) / StepsPerRound));

// The steps of PRAXEL_WALK_REPLAY, as a failing walk printed them.
TEST_F(StudioStateWalk, Replayed)
{
    const char* replay = std::getenv("PRAXEL_WALK_REPLAY");
    if (replay == nullptr || *replay == 0) GTEST_SKIP() << "PRAXEL_WALK_REPLAY names no steps";
    walk(parseSteps(replay), "replayed");
}

// Sequences walks found, each replayed as it stands.
struct CFoundSequence {
    const char* Name;
    const char* Steps;
};
const CFoundSequence FoundSequences[] = {
    // Page 1 matched and saved, the reference layout shown, the Table block chosen in the tree and
    // a box drawn for it: the title kept no "*", and Close Project asked nothing.
    {"ABoxDrawnInTheReferenceLayoutAfterMatchingAndSaving", "match:0 save:0 mode:1 tree:1 tree:66 tool:1 drag:300285"},
    // The layout's sheet: the chosen recognition mode's radio button clicked again, then OK.
    {"TheChosenRadioButtonClickedAgainThenOK", "sheet:7464"},
    // The layout's absolute search areas switched on with no area and the sheet left open, then
    // Close Project with its changes to be applied: the sheet refuses them and the project stays.
    {"ASheetsRefusedChangesKeepTheProjectOpen", "sheet:735770 close:779957"},
    // An element's relations page: the nearest element's box clicked on and off, then OK.
    {"NearestClickedOnAndOffThenOK", "tree:420734 tree:215348 tree:735929 sheet:262535"},
    // The layout's sheet: a box clicked on and off, then OK, or Apply.
    {"ABoxClickedOnAndOffThenOK", "sheet:576"},
    {"ABoxClickedOnAndOffThenApply", "sheet:47070"},
    // An element's search constraints: the absolute areas' box clicked on and off, then OK.
    {"SearchConstraintsClickedOnAndOffThenOK", "tree:1 tree:3 sheet:704"},
    // The Table block's sheet: Repeatable clicked on and off, then Cancel.
    {"RepeatableClickedOnAndOffThenCancel", "tree:1 sheet:83394"},
    // The table element's sheet: Choose Table Block opened, closed by Escape and by Enter.
    {"ChooseTableBlockClosedByEscape", "tree:1 tree:3 sheet:85288"},
    {"ChooseTableBlockClosedByEnter", "tree:1 tree:3 sheet:111118"},
    // The layout's sheet left open with the keyboard, then Ctrl+T in it: nothing happened.
    {"CtrlTInAnOpenSheet", "sheet:206640 training:1"},
    // Training on, the image pane closed, training off, the image pane back (Alt+3): it came
    // back in the drafts mode, which belongs to training only.
    {"TheImagePaneBackAfterTrainingEndedWhileItWasClosed", "training:0 close-pane:0 training:0 bring-pane:2"},
    // Enter in the list of Text Languages (the layout's sheet > Choose...) pressed nothing.
    {"EnterInAChildDialogsListPressesItsDefaultButton", "sheet:152439"},
    // The Table block's sheet: Apply clicked, then Ctrl+T in the sheet: the Apply button went off
    // with the focus, and the keys reached nothing.
    {"CtrlTInASheetAfterItsApplyButtonWasClicked", "tree:973585 sheet:41370 training:1"},
    // The layout's sheet, Relations: Enter presses Add, and Add Relation is closed by its Cancel
    // button with the mouse: under xfwm4 the keyboard went to the main window.
    {"AddRelationClosedByItsCancelButton", "sheet:413363"},
};

void PrintTo(const CFoundSequence& sequence, std::ostream* out) { *out << sequence.Steps; }

class StudioStateWalkFound : public StudioStateWalk, public ::testing::WithParamInterface<CFoundSequence> {};

TEST_P(StudioStateWalkFound, Replayed) { walk(parseSteps(GetParam().Steps), GetParam().Name); }

INSTANTIATE_TEST_SUITE_P(Found, StudioStateWalkFound, ::testing::ValuesIn(FoundSequences),
    [](const ::testing::TestParamInfo<CFoundSequence>& info) { return std::string(info.param.Name); });

} // namespace
