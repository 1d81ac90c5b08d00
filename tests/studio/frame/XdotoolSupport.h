#pragma once
// The real mouse and keyboard of the test's own screen, through xdotool, while the studio's
// message loop goes on.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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
