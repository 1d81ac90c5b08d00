/*
 * Keeps one process-wide atomic word of flags, seeded from an environment variable on first use.
 */
#include "teppaobj/DebugFlags.h"

#include <atomic>
#include <cstdlib>

namespace TObj {

namespace {

unsigned initialFlags()
{
    const char* text = std::getenv("PRAXEL_DEBUG_FLAGS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    // Base 0 also takes hexadecimal and octal: "0x10" gives 16.
    const unsigned long value = std::strtoul(text, &end, 0);
    return end && *end == '\0' ? static_cast<unsigned>(value) : 0;
}

std::atomic<unsigned>& flags()
{
    static std::atomic<unsigned> value{initialFlags()};
    return value;
}

} // namespace

unsigned GetDebugFlags() { return flags().load(); }

void SetDebugFlags(unsigned value) { flags().store(value); }

// Returns the flags as they were before clearing.
unsigned ClearDebugFlags(unsigned mask) { return flags().fetch_and(~mask); }

} // namespace TObj
