/*
 * Runs settings writes so that a check error is reported instead of thrown on, with one
 * process-wide flag choosing between warning and trace.
 */
#include "Shared/SettingsWrites.h"

#include "teppaobj/CException.h"
#include "teppaobj/Trace.h"

namespace SettingsWrites {

namespace {
bool failed = false;
}

bool TryWrite(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const TObj::CCheckException& e) {
        if (failed) {
            TObj::Trace(u"A setting was not saved: " + e.GetText());
        } else {
            // Set before warning, so a write failing meanwhile only traces.
            failed = true;
            TObj::Warning(e);
        }
        return false;
    }
}

bool HasFailed() { return failed; }

void Reset() { failed = false; }

} // namespace SettingsWrites
