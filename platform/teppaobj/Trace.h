#pragma once
// Diagnostic trace: lines go to standard error when PRAXEL_TRACE is set, nowhere otherwise.
#include "teppaobj/CUnicodeString.h"

namespace TObj {
void Trace(const CUnicodeString& line);
bool IsTraceEnabled();
} // namespace TObj
