/*
 * Keeps one current stop question per thread, so deep steps can check it without being handed it;
 * once a stop is heard, every later check throws.
 */
#include "AnalysisCancel.h"

#include "teppaobj/CException.h"

namespace FormLayout {

namespace {
thread_local CAnalysisCancel* t_current = nullptr;
}

// Timing starts here: with 50 ms, a check after 30 ms returns without asking.
CAnalysisCancel::CAnalysisCancel(std::function<bool()> goOn, std::chrono::milliseconds interval)
    : m_goOn(std::move(goOn)), m_interval(interval), m_owner(std::this_thread::get_id()), m_lastAsked(Clock::now()),
      m_previous(t_current)
{
    t_current = this;
}

CAnalysisCancel::~CAnalysisCancel()
{
    // Nested questions must end in reverse order, on the thread that installed them.
    t_current = m_previous;
}

void CAnalysisCancel::Check()
{
    // Joined threads only read the atomic flag, so m_lastAsked needs no lock.
    if (!m_stopped && std::this_thread::get_id() == m_owner) {
        const Clock::time_point now = Clock::now();
        if (now - m_lastAsked < m_interval)
            return;
        m_lastAsked = now;
        if (!m_goOn())
            m_stopped = true;
    }
    if (m_stopped)
        TObj::ThrowUserException();
}

CAnalysisCancel* CAnalysisCancel::Current()
{
    return t_current;
}

CAnalysisCancel::CJoin::CJoin(CAnalysisCancel* cancel) : m_previous(t_current)
{
    t_current = cancel;
}

CAnalysisCancel::CJoin::~CJoin()
{
    t_current = m_previous;
}

void CheckAnalysisCancel()
{
    if (t_current)
        t_current->Check();
}

} // namespace FormLayout
