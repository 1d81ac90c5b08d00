/*
 * Tries a warning, then a trace line, and lets no exception out of either step.
 */
#include "Project/DestructorWarning.h"

#include "teppaobj/Trace.h"

void WarnWithoutThrowing(const TObj::CException& e) noexcept
{
    try {
        TObj::Warning(e);
    } catch (...) {
        try {
            TObj::Trace(u"A warning could not be shown: " + e.GetText());
        } catch (...) {
        }
    }
}
