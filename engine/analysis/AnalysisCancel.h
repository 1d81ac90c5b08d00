#pragma once
// Cancel inside the long steps of one page's analysis. The analysis installs a stop question on
// its thread for as long as it runs; the steps ask here between their passes and in their loops
// without knowing who asks. The question itself is put at most once per interval, so loops may
// call in freely.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace FormLayout {

class CAnalysisCancel {
public:
    using Clock = std::chrono::steady_clock;
    // `goOn` is asked on this thread only, at most once per `interval`; false stops.
    explicit CAnalysisCancel(std::function<bool()> goOn, std::chrono::milliseconds interval = DefaultInterval());
    ~CAnalysisCancel();
    CAnalysisCancel(const CAnalysisCancel&) = delete;
    CAnalysisCancel& operator=(const CAnalysisCancel&) = delete;

    // The interval of the analyses' own questions: 50 ms. While a CEveryCheckAsks lives it is 0,
    // so that a test can tell where a question comes from however fast the steps before it ran.
    static std::chrono::milliseconds DefaultInterval() { return std::chrono::milliseconds(s_defaultInterval.load()); }
    class CEveryCheckAsks {
    public:
        CEveryCheckAsks() : m_previous(s_defaultInterval.exchange(0)) {}
        ~CEveryCheckAsks() { s_defaultInterval = m_previous; }
        CEveryCheckAsks(const CEveryCheckAsks&) = delete;
        CEveryCheckAsks& operator=(const CEveryCheckAsks&) = delete;

    private:
        int m_previous;
    };

    // Raises the silent user exception once a stop was heard.
    void Check();
    // The question of the analysis running on this thread; null when none runs.
    static CAnalysisCancel* Current();

    // A step split over threads takes the question along: its other threads stop on a stop the
    // analysis's thread heard, without asking themselves (the progress is not theirs to ask).
    class CJoin {
    public:
        explicit CJoin(CAnalysisCancel* cancel);
        ~CJoin();
        CJoin(const CJoin&) = delete;
        CJoin& operator=(const CJoin&) = delete;

    private:
        CAnalysisCancel* m_previous;
    };

private:
    static inline std::atomic<int> s_defaultInterval{50};
    std::function<bool()> m_goOn;
    std::chrono::milliseconds m_interval;
    std::thread::id m_owner;
    Clock::time_point m_lastAsked;
    std::atomic<bool> m_stopped{false};
    CAnalysisCancel* m_previous;
};

// Stops the analysis running on this thread when a stop was asked for; nothing when none runs.
void CheckAnalysisCancel();

} // namespace FormLayout
