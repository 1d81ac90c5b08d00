#pragma once
// Debug flags of the process: bits that switch diagnostic behaviour on. They start from the
// environment variable PRAXEL_DEBUG_FLAGS (decimal, or hexadecimal after "0x"), else 0.
namespace TObj {

unsigned GetDebugFlags();
void SetDebugFlags(unsigned flags);
// Clears the bits of `mask`; returns the flags before.
unsigned ClearDebugFlags(unsigned mask);

} // namespace TObj
