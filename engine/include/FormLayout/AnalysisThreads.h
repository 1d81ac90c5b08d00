#pragma once
// Whether an analysis may lend part of its work to a thread of its own. The search for separators
// runs its two directions side by side when it may. A batch request limited to one thread keeps
// its analyses on that thread while such a scope is alive on it; the results are the same either
// way.

namespace FormLayout {

class CAnalysisOnOneThread {
public:
    CAnalysisOnOneThread() : m_previous(s_active) { s_active = true; }
    ~CAnalysisOnOneThread() { s_active = m_previous; }
    CAnalysisOnOneThread(const CAnalysisOnOneThread&) = delete;
    CAnalysisOnOneThread& operator=(const CAnalysisOnOneThread&) = delete;

    // Whether analyses on this thread keep to it.
    static bool Active() { return s_active; }

private:
    bool m_previous;
    static inline thread_local bool s_active = false;
};

} // namespace FormLayout
