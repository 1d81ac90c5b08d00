#pragma once
// The layout language as the model and the matcher reach it ("Ellisar.LayoutCompiler"):
// compiles code sections into errors or programs, and parses them into tokens, member lists
// and the elements they name.
#include "CodeChecker.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ILayoutCompiler.h"

#include <memory>

class CCompilationError : public MorvathStudio::ICompilationError {
public:
    CCompilationError(const TObj::CUnicodeString& text, int severity, int position, const MorvathStudio::ICodeSectionSupport* section)
        : m_text(text), m_severity(severity), m_position(position), m_section(section)
    {
    }
    TObj::CUnicodeString GetText() const override { return m_text; }
    int GetSeverity() const override { return m_severity; }
    int GetPosition() const override { return m_position; }
    MorvathStudio::ICodeSectionSupport* GetCodeSection() const override
    {
        return const_cast<MorvathStudio::ICodeSectionSupport*>(m_section);
    }

private:
    TObj::CUnicodeString m_text;
    int m_severity;
    int m_position;
    const MorvathStudio::ICodeSectionSupport* m_section; // the section's owner keeps it
};

// A section read and checked, with what it takes to answer for it.
struct CCheckedSection {
    std::shared_ptr<CCodeContext> Context;
    std::shared_ptr<CParsedCode> Code;
    CCodeFacts Facts;
};

// Reads and checks `text` as the code of `section`.
CCheckedSection CheckSection(const MorvathStudio::ICodeSectionSupport* section, const TObj::CUnicodeString& text);

class CCodeParseResult : public MorvathStudio::ICodeParseResult {
public:
    explicit CCodeParseResult(CCheckedSection checked) : m_checked(std::move(checked)) {}
    MorvathStudio::ITemplateObjects* GetReferencedObjects() const override;
    void GetTokens(TObj::CArray<TObj::CPtr<MorvathStudio::ICodeToken>>& tokens) const override;
    void GetMembers(int dotOffset, TObj::CArray<TObj::CPtr<MorvathStudio::ICodeMember>>& members) const override;

private:
    CCheckedSection m_checked;
};

class CLayoutCompiler : public MorvathStudio::ILayoutCompiler {
public:
    bool Compile(const MorvathStudio::ICodeSectionSupport* section, const TObj::CUnicodeString& text,
        TObj::CArray<TObj::CPtr<MorvathStudio::ICompilationError>>& errors) override;
    MorvathStudio::ICodeParseResult* Parse(const MorvathStudio::ICodeSectionSupport* section, const TObj::CUnicodeString& text) override;
    MorvathStudio::ILayoutProgram* Prepare(const MorvathStudio::ICodeSectionSupport* section, const TObj::CUnicodeString& text,
        TObj::CArray<TObj::CPtr<MorvathStudio::ICompilationError>>& errors) override;
};
