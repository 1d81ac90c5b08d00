#pragma once
// Controls of a shown dialog worked through the display server's real input, with a watch on
// the studio's answer to each input: a program that loops inside the toolkit's own handling of
// a click never comes back to the test, so a thread beside the loop names the input and ends
// the program instead of waiting for the test runner's time-out.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "XdotoolSupport.h"
#include "ostra/CWindow.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/ServerWindowSupport.h"

class CInputWatch {
public:
    // Every input given while `label` is armed must be answered within `seconds` of wall time.
    static void Arm(const std::string& label, int seconds = 20)
    {
        CInputWatch& watch = Get();
        std::lock_guard lock(watch.m_mutex);
        watch.m_label = label;
        watch.m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        watch.m_armed = true;
    }
    static void Disarm()
    {
        CInputWatch& watch = Get();
        std::lock_guard lock(watch.m_mutex);
        watch.m_armed = false;
    }

private:
    static CInputWatch& Get()
    {
        static CInputWatch* watch = [] {
            auto* made = new CInputWatch;
            std::thread([made] { made->Watch(); }).detach();
            return made;
        }();
        return *watch;
    }
    void Watch()
    {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::lock_guard lock(m_mutex);
            if (!m_armed || std::chrono::steady_clock::now() < m_deadline) continue;
            fprintf(stderr, "\nThe studio gave no answer to: %s. It is taken for hung.\n", m_label.c_str());
            // The screen as the user would see it, taken by another program: the studio's own
            // loop does not run.
            const char* bin = getenv("PRAXEL_BIN_DIR");
            const std::string shot = std::string(bin ? bin : ".") + "/../screenshots/unanswered-input.png";
            if (system(("import -window root '" + shot + "' 2>/dev/null").c_str()) == 0) fprintf(stderr, "The screen then: %s\n", shot.c_str());
            fflush(stderr);
            _exit(3);
        }
    }
    std::mutex m_mutex;
    std::string m_label;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
};

// True when the studio's loop handles a message posted now within `ms` of wall time: it is free
// to answer the user.
inline bool AnswersWithin(unsigned ms = 1000)
{
    auto answered = std::make_shared<bool>(false);
    OstraTest::RunSoon([answered] { *answered = true; });
    const auto start = std::chrono::steady_clock::now();
    while (!*answered && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {
        OstraTest::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return *answered;
}

// Runs xdotool with `args` as input named `label`: the studio must come back from it and answer
// within a second.
inline void GiveInput(const std::string& label, const std::vector<std::string>& args)
{
    CInputWatch::Arm(label);
    EXPECT_TRUE(runXdotool(args)) << label;
    EXPECT_TRUE(AnswersWithin()) << "no answer within a second after " << label;
    CInputWatch::Disarm();
}

// Waits until the window has its size and the toolkit has it where the server shows it, inside
// the manager's frame: the controls' places a test clicks are read from the toolkit, which on a
// loaded machine still had the window where it was before the manager placed it.
inline bool WaitUntilPlaced(Ostra::CWindow* window)
{
    return OstraTest::WaitForWindowSize(window) && OstraTest::WaitUntil([window] {
        const Ostra::CRect framed = OstraTest::GetFramedRectOnServer(window);
        const Ostra::CRect rect = window->GetWindowRect();
        return !framed.IsRectEmpty() && rect.left >= framed.left && rect.top >= framed.top && rect.right <= framed.right &&
            rect.bottom <= framed.bottom;
    }, 5000);
}

// A click of the real mouse at a point of the screen.
inline void ClickAt(const std::string& label, Ostra::CPoint screen, const char* button = "1")
{
    GiveInput(label, {"mousemove", std::to_string(screen.x), std::to_string(screen.y), "sleep", "0.05", "click", button});
}

// A double click of the real mouse at a point of the screen, `gapMs` between its two clicks. A
// pause longer than the toolkit's double-click time comes first, so it never joins a click
// given just before.
inline void DoubleClickAt(const std::string& label, Ostra::CPoint screen, int gapMs = 120)
{
    GiveInput(label, {"sleep", "0.6", "mousemove", std::to_string(screen.x), std::to_string(screen.y), "sleep", "0.1", "click", "--repeat", "2",
                         "--delay", std::to_string(gapMs), "1", "sleep", "0.1"});
}

// The middle of the arrow of a spin button that counts up (or down), on the screen: the toolkit
// draws them side by side, down on the left, in a wide button, and up above down in a tall one.
inline Ostra::CPoint SpinArrowPoint(Ostra::CWindow* spin, bool up)
{
    const Ostra::CRect r = spin->GetWindowRect();
    if (r.Width() >= r.Height()) return Ostra::CPoint(up ? r.right - 1 - r.Width() / 4 : r.left + r.Width() / 4, r.CenterPoint().y);
    return Ostra::CPoint(r.CenterPoint().x, up ? r.top + r.Height() / 4 : r.bottom - 1 - r.Height() / 4);
}
