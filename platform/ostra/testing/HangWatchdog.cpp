// A gui test that waits for an event that never comes (a menu in its own loop, a dialog nobody
// answers) would hang silently until the test runner kills the program. The watchdog names the
// test, prints where the main thread stands and grabs the screen, then ends the program.
// Kept apart from the test main, which programs with a main of their own leave out.
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

class CHangWatchdog : public testing::EmptyTestEventListener {
public:
    static void Start()
    {
        static CHangWatchdog* watchdog = new CHangWatchdog;
        testing::UnitTest::GetInstance()->listeners().Append(watchdog);
        s_mainThread = pthread_self();
        // The first backtrace loads its unwinder; a signal handler must not be the one to do it.
        void* frame;
        backtrace(&frame, 1);
        signal(SIGUSR2, [](int) {
            void* frames[64];
            const int count = backtrace(frames, 64);
            backtrace_symbols_fd(frames, count, STDERR_FILENO);
            s_traced = true;
        });
        std::thread([] { watchdog->Watch(); }).detach();
    }

private:
    using Clock = std::chrono::steady_clock;

    void OnTestStart(const testing::TestInfo& info) override
    {
        std::lock_guard lock(m_mutex);
        m_test = std::string(info.test_suite_name()) + "." + info.name();
        m_since = Clock::now();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        std::lock_guard lock(m_mutex);
        m_test.clear();
    }

    void Watch()
    {
        const char* limitText = getenv("PRAXEL_GUI_TEST_HANG_SECONDS");
        const int limit = limitText && atoi(limitText) > 0 ? atoi(limitText) : 300;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::string test;
            {
                std::lock_guard lock(m_mutex);
                if (m_test.empty() || Clock::now() - m_since < std::chrono::seconds(limit)) continue;
                test = m_test;
            }
            fprintf(stderr, "\n%s has run for %d s: it is taken for hung. The main thread stands at:\n", test.c_str(), limit);
            pthread_kill(s_mainThread, SIGUSR2);
            for (int i = 0; i < 20 && !s_traced; i++) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const char* bin = getenv("PRAXEL_BIN_DIR");
            const std::string folder = bin && *bin ? std::string(bin) + "/../screenshots" : std::string("screenshots");
            mkdir(folder.c_str(), 0755);
            // A parameterised test's name holds slashes: the picture stays in the folder.
            std::string name = test;
            std::replace(name.begin(), name.end(), '/', '_');
            const std::string path = folder + "/hung-" + name + ".png";
            const char* argv[] = {"import", "-window", "root", path.c_str(), nullptr};
            pid_t pid;
            if (posix_spawnp(&pid, "import", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
                for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; i++)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                fprintf(stderr, "The screen at that moment: %s\n", path.c_str());
            }
            fflush(stdout);
            fflush(stderr);
            _exit(124);
        }
    }

    std::mutex m_mutex;
    std::string m_test;
    Clock::time_point m_since;
    static inline pthread_t s_mainThread;
    static inline std::atomic<bool> s_traced = false;
};

} // namespace

namespace OstraTest {

void StartHangWatchdog() { CHangWatchdog::Start(); }

} // namespace OstraTest
