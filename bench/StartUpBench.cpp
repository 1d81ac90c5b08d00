// The studio's start, from starting the process until its main window is mapped on the screen,
// against a bare toolkit program (a frame with a menu bar and a status bar, ostra_bare_frame)
// started and measured the same way in the same run. Reports both times and "ratio" (studio /
// bare frame). Needs a display: run it on a virtual screen of its own, e.g.
//   tests/support/run-on-own-display.sh build/bench/bench_start_up
// The studio runs on settings of its own in a scratch folder; the first start (a first run,
// which fills the recent files with the samples) is left out of the figures.
#include <benchmark/benchmark.h>

#include "BenchQuick.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Watches the screen for the first top-level window with the title to be mapped.
class CMapWatcher {
public:
    CMapWatcher()
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr) throw std::runtime_error("no display");
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, True);
    }
    ~CMapWatcher() { XCloseDisplay(m_display); }

    // Waits for the window; false after `timeout`.
    bool WaitForMapped(const std::string& title, std::chrono::seconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify && titleOf(event.xmap.window) == title) return true;
            }
            usleep(500);
        }
        return false;
    }
    // Forgets events of windows that went before.
    void Drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

private:
    Display* m_display = nullptr;

    std::string titleOf(Window window)
    {
        XTextProperty property;
        std::string title;
        if (XGetWMName(m_display, window, &property) && property.value) {
            title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
            XFree(property.value);
        }
        return title;
    }
};

pid_t start(const std::string& program, const std::vector<std::string>& environment)
{
    std::vector<std::string> variables(environment);
    for (char** e = environ; *e; e++) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) throw std::runtime_error("cannot start " + program);
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Seconds from the start of the program until its window with the title is mapped.
double timeStart(CMapWatcher& watcher, const std::string& program, const std::string& title,
    const std::vector<std::string>& environment)
{
    watcher.Drain();
    const auto begin = Clock::now();
    const pid_t pid = start(program, environment);
    const bool mapped = watcher.WaitForMapped(title, std::chrono::seconds(60));
    const auto end = Clock::now();
    stop(pid);
    if (!mapped) throw std::runtime_error(program + " showed no window \"" + title + "\"");
    return std::chrono::duration<double>(end - begin).count();
}

void BM_StartUpToMainWindow(benchmark::State& state)
{
    const std::string studio = std::string(PRAXEL_BIN_DIR) + "/PraxelStudio";
    const std::string bare = PRAXEL_BARE_FRAME;
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / ("praxel-start-up-" + std::to_string(getpid()));
    const std::vector<std::string> environment = {"PRAXEL_SETTINGS_DIR=" + settings.string()};
    try {
        CMapWatcher watcher;
        timeStart(watcher, studio, "Praxel Studio", environment); // the first run
        double ours = 0, reference = 0;
        for (auto _ : state) {
            const double studioTime = timeStart(watcher, studio, "Praxel Studio", environment);
            const double bareTime = timeStart(watcher, bare, "Bare Frame", {});
            ours += studioTime;
            reference += bareTime;
            state.SetIterationTime(studioTime);
        }
        state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / double(state.iterations()));
        state.counters["reference_ms"] = benchmark::Counter(reference * 1000 / double(state.iterations()));
        state.counters["ratio"] = benchmark::Counter(ours / reference);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
}

} // namespace

BENCHMARK(BM_StartUpToMainWindow)->UseManualTime()->Apply(BenchIterations<8>)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

