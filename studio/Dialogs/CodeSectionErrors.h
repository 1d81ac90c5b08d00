#pragma once
// Texts of compilation errors of code sections, as the editors and pages show them.
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {
class ICompilationError;
class IError;
} // namespace MorvathStudio

// "Warning: " or "Error: " by the error's severity.
TObj::CUnicodeString GetErrorSeverityPrefix(const MorvathStudio::IError* error);
// The error's text, with its position when it has one.
TObj::CUnicodeString FormatCompilationError(const MorvathStudio::ICompilationError* error);
