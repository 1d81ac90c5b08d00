// The studio's start, from starting the process until its main window is mapped on the screen,
// against a bare toolkit program (a frame with a menu bar and a status bar, ostra_bare_frame)
// started and measured the same way in the same run. Each iteration is a pair: the studio, then
// the bare frame. Reports the mean times, "ratio" (studio / bare frame over all pairs) and the
// pairs' own ratios as "ratio_min", "ratio_median" and "ratio_max". Needs a display: run it on a
// virtual screen of its own, e.g.
//   tests/support/run-on-own-display.sh build/bench/bench_start_up
// (24 pairs). The studio runs on settings of its own in a scratch folder; the first
// start (a first run, which fills the recent files with the samples) is left out of the figures.
// Only the main frame counts as started: a message box that bears the studio's name (an error
// at start) ends the benchmark with its error instead of being measured as a quick start.
#include <benchmark/benchmark.h>

#include "BenchQuick.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A started program, stopped however the measurement ends.
class CStarted {
public:
    explicit CStarted(pid_t pid) : m_pid(pid) {}
    CStarted(const CStarted&) = delete;
    CStarted& operator=(const CStarted&) = delete;
    ~CStarted()
    {
        if (m_ended) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    // True once the program has ended by itself; `status` is its wait status then.
    bool HasEnded(int& status)
    {
        if (!m_ended && waitpid(m_pid, &status, WNOHANG) == m_pid) m_ended = true;
        return m_ended;
    }

private:
    pid_t m_pid;
    bool m_ended = false;
};

// Watches the screen for the first top-level window with the title to be mapped.
class CMapWatcher {
public:
    CMapWatcher()
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr) throw std::runtime_error("no display");
        // A window that goes while it is looked at must not end the benchmark.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, True);
    }
    ~CMapWatcher() { XCloseDisplay(m_display); }

    // Waits for the window of `program`; false after `timeout`. A window with the title
    // that is not a main window (a message box, a dialog), or the process ending first, is an error.
    bool WaitForMapped(const std::string& title, CStarted& program, std::chrono::seconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            int status = 0;
            if (program.HasEnded(status))
                throw std::runtime_error("\"" + title + "\" ended before its main window showed (status " + std::to_string(status) + ")");
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != MapNotify || titleOf(event.xmap.window) != title) continue;
                if (!isMainWindow(event.xmap.window))
                    throw std::runtime_error("a box or dialog titled \"" + title + "\" was shown instead of the main window");
                return true;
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

    // A main window: an ordinary top-level window (a box or dialog has the dialog type or
    // belongs to another window), at least as large as the studio's main frame can be.
    bool isMainWindow(Window window)
    {
        Window owner = 0;
        if (XGetTransientForHint(m_display, window, &owner) && owner != 0) return false;
        const Atom typeProperty = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
        const Atom normal = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(m_display, window, typeProperty, 0, 16, False, XA_ATOM, &type, &format, &count, &after,
                &value) == Success &&
            value != nullptr) {
            const Atom* types = reinterpret_cast<const Atom*>(value);
            const bool isNormal = count == 0 || types[0] == normal;
            XFree(value);
            if (!isNormal) return false;
        }
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes)) return false;
        return attributes.width >= MainWindowLeast.first && attributes.height >= MainWindowLeast.second;
    }
    // The studio's main frame is never smaller.
    static constexpr std::pair<int, int> MainWindowLeast{320, 240};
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

// Seconds from the start of the program until its window with the title is mapped.
double timeStart(CMapWatcher& watcher, const std::string& program, const std::string& title,
    const std::vector<std::string>& environment)
{
    watcher.Drain();
    const auto begin = Clock::now();
    CStarted started(start(program, environment));
    const bool mapped = watcher.WaitForMapped(title, started, std::chrono::seconds(60));
    const auto end = Clock::now();
    if (!mapped) throw std::runtime_error(program + " showed no window \"" + title + "\"");
    return std::chrono::duration<double>(end - begin).count();
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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
        std::vector<double> ratios;
        for (auto _ : state) {
            const double studioTime = timeStart(watcher, studio, "Praxel Studio", environment);
            const double bareTime = timeStart(watcher, bare, "Bare Frame", {});
            ours += studioTime;
            reference += bareTime;
            ratios.push_back(studioTime / bareTime);
            state.SetIterationTime(studioTime);
        }
        state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / double(state.iterations()));
        state.counters["reference_ms"] = benchmark::Counter(reference * 1000 / double(state.iterations()));
        state.counters["ratio"] = benchmark::Counter(ours / reference);
        state.counters["ratio_min"] = benchmark::Counter(*std::min_element(ratios.begin(), ratios.end()));
        state.counters["ratio_median"] = benchmark::Counter(median(ratios));
        state.counters["ratio_max"] = benchmark::Counter(*std::max_element(ratios.begin(), ratios.end()));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
}

} // namespace

BENCHMARK(BM_StartUpToMainWindow)->UseManualTime()->Apply(BenchIterations<24>)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

