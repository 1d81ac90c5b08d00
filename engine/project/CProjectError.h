#pragma once
// An error or warning the project reports (opening, loading a template).
#include "MorvathStudio/IError.h"
#include "MorvathStudio/Types.h"

namespace MorvathStudio {

class CProjectError : public IError {
public:
    CProjectError(const TObj::CUnicodeString& text, int severity) : m_text(text), m_severity(severity) {}
    TObj::CUnicodeString GetText() const override { return m_text; }
    int GetSeverity() const override { return m_severity; }

private:
    TObj::CUnicodeString m_text;
    int m_severity;
};

} // namespace MorvathStudio
