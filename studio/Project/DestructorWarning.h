#pragma once
// Destructors that end something visible (a long operation, an edit of a presentation) show a
// failure as a warning instead of throwing it, possibly while another exception unwinds.
#include "teppaobj/CException.h"

// Shows the exception as a warning; a failure of the warning itself only reaches the trace.
void WarnWithoutThrowing(const TObj::CException& e) noexcept;
