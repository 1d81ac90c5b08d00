/*
 * Writes UTF-8 lines to standard error; the environment is read once, and an empty value also
 * enables tracing.
 */
#include "teppaobj/Trace.h"

#include <cstdio>
#include <cstdlib>

namespace TObj {

bool IsTraceEnabled()
{
    static const bool enabled = std::getenv("PRAXEL_TRACE") != nullptr;
    return enabled;
}

void Trace(const CUnicodeString& line)
{
    if (IsTraceEnabled()) std::fprintf(stderr, "[trace] %s\n", line.ToUtf8().c_str());
}

} // namespace TObj
