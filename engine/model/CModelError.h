/*
 * Pairs a text with its severity, and gathers such entries in a list that holds them by CPtr but
 * hands them out as raw pointers.
 */
#pragma once
// An error or warning the model reports about an object.
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "teppaobj/CArray.h"

class CModelError : public MorvathStudio::IError {
public:
    CModelError(const TObj::CUnicodeString& text, int severity) : m_text(text), m_severity(severity) {}
    TObj::CUnicodeString GetText() const override { return m_text; }
    int GetSeverity() const override { return m_severity; }

private:
    TObj::CUnicodeString m_text;
    int m_severity;
};

class CErrorList : public MorvathStudio::IErrors {
public:
    int GetCount() const override { return m_errors.Size(); }
    MorvathStudio::IError* GetItem(int index) const override
    {
        // An index outside the list gives null rather than failing.
        return index >= 0 && index < m_errors.Size() ? m_errors[index].Ptr() : nullptr;
    }
    // The raw pointer is wrapped at once, so a freshly created error can be passed directly.
    void Add(MorvathStudio::IError* error) { m_errors.Add(TObj::CPtr<MorvathStudio::IError>(error)); }
    bool HasErrors() const;

private:
    TObj::CArray<TObj::CPtr<MorvathStudio::IError>> m_errors;
};
