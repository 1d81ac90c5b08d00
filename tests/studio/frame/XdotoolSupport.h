#pragma once
// The real mouse and keyboard of the test's own screen, through xdotool, while the studio's
// message loop goes on.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ostra/CMenu.h"
#include "ostra/testing/GuiTestSupport.h"

extern char** environ;

// Runs xdotool with the arguments; `watch` runs at every turn of the loop. True when xdotool
// ran and succeeded.
inline bool runXdotool(const std::vector<std::string>& args, const std::function<void()>& watch = [] {})
{
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    for (;;) {
        OstraTest::ProcessEvents();
        watch();
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The tool's input is with the server once it has ended; a round trip brings all of it here.
    OstraTest::SyncWithDisplay();
    for (int i = 0; i < 5; i++) OstraTest::ProcessEvents();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs xdotool with `args` without waiting for it: the studio's loop must go on meanwhile (a
// modal window's own). Its process id, 0 when it did not start.
inline pid_t startXdotool(std::vector<std::string> args)
{
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

// The name of the window that has the display server's keyboard now; empty when none is named.
inline std::string FocusedWindowName()
{
    FILE* tool = popen("xdotool getwindowfocus getwindowname 2>/dev/null", "r");
    char line[512] = {};
    const bool got = tool && fgets(line, sizeof line, tool) != nullptr;
    if (tool) pclose(tool);
    std::string name = got ? line : "";
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// Waits (at most 5 s) until the display server has the keyboard in the top-level window of that
// title, as the window manager sets it; the keys a test presses then are pressed after a user's
// pause.
inline void WaitForKeyboardIn(const std::string& title)
{
    OstraTest::WaitUntil([&] { return FocusedWindowName() == title; }, 5000);
}

// Where a popup menu opened while xdotool ran `args` (then Escape closes it); none when no menu
// came. Escape is pressed once the menu is shown, and again while it stays shown: a key pressed
// after a fixed wait came before a menu that a loaded machine opened late, and that menu then
// waited in its own loop for a user who never came. A menu that takes no Escape for seconds (its
// keyboard grab lost to the window manager) is closed directly, for the same reason.
inline std::optional<Ostra::CPoint> PopupMenuFrom(std::vector<std::string> args)
{
    using Clock = std::chrono::steady_clock;
    const int before = Ostra::CMenu::GetPopupMenuCount();
    auto escape = std::make_shared<pid_t>(0);
    auto shownSince = std::make_shared<std::optional<Clock::time_point>>();
    auto reaped = [escape] {
        if (*escape != 0 && waitpid(*escape, nullptr, WNOHANG) == *escape) *escape = 0;
        return *escape == 0;
    };
    OstraTest::RunUntil(
        [before, escape, shownSince, reaped] {
            if (Ostra::CMenu::IsPopupMenuShown()) {
                if (!*shownSince) *shownSince = Clock::now();
                if (Clock::now() - **shownSince > std::chrono::seconds(3)) {
                    fprintf(stderr, "A menu took no Escape for 3 s; it is closed directly.\n");
                    Ostra::CMenu::EndMenu();
                    return false;
                }
            }
            if (!reaped()) return false;
            if (Ostra::CMenu::IsPopupMenuShown()) {
                char* argv[] = {const_cast<char*>("xdotool"), const_cast<char*>("key"), const_cast<char*>("Escape"), nullptr};
                if (posix_spawnp(escape.get(), "xdotool", nullptr, nullptr, argv, environ) != 0) *escape = 0;
                return false;
            }
            return Ostra::CMenu::GetPopupMenuCount() > before;
        },
        100, 30000);
    EXPECT_TRUE(runXdotool(args));
    const bool came = OstraTest::WaitUntil(
        [&] { return Ostra::CMenu::GetPopupMenuCount() > before && !Ostra::CMenu::IsPopupMenuShown() && reaped(); }, 5000);
    // A key tool still running is waited for while the loop turns, never blocked on.
    OstraTest::WaitUntil(reaped, 5000);
    if (!came) return std::nullopt;
    return Ostra::CMenu::GetPopupMenuPoint();
}

// The name of the window that has the display server's keyboard, once it has held for a moment
// (a window manager hands the keyboard out a while after a window goes, and on a loaded machine
// none has it for a while in between: that is not yet where it lands).
inline std::string KeyboardWindowName()
{
    std::string name = FocusedWindowName(), last;
    for (int time = 0; time < 50 && (name != last || name.empty()); time++) {
        last = name;
        for (int turn = 0; turn < 10; turn++) {
            OstraTest::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        name = FocusedWindowName();
    }
    return name;
}
