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
    explicit CAnalysisCancel(std::function<bool()> goOn, std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    ~CAnalysisCancel();
    CAnalysisCancel(const CAnalysisCancel&) = delete;
    CAnalysisCancel& operator=(const CAnalysisCancel&) = delete;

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
