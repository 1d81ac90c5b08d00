#pragma once
// The text of one code section and its owner; compiling and parsing go to the layout compiler.
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ILayoutCompiler.h"

class CModelObject;

class CCodeSection : public MorvathStudio::ICodeSectionSupport, public MorvathStudio::ICodeSectionContext {
public:
    CCodeSection(CModelObject* owner, int kind, int alternative = -1);

    TObj::CUnicodeString GetText() const override { return m_text; }
    void SetText(const TObj::CUnicodeString& text) override;
    bool Compile(const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<MorvathStudio::ICompilationError>>& errors) const override;
    MorvathStudio::ICodeParseResult* Parse(const TObj::CUnicodeString& text) const override;
    MorvathStudio::ITemplateObject* GetOwner() const override;
    TObj::CUnicodeString GetCaption() const override;
    int GetSectionKind() const override { return m_kind; }
    int GetAlternativeIndex() const override { return m_alternative; }

    int GetKind() const { return m_kind; }
    // Sets the text without announcing a change (copies, conversions).
    void AssignText(const TObj::CUnicodeString& text) { m_text = text; }
    // The owner goes away or changes (conversion).
    void SetOwner(CModelObject* owner) { m_owner = owner; }

private:
    CModelObject* m_owner; // the owner holds this section
    int m_kind;            // TSearchSectionKind
    int m_alternative;     // for region expressions
    TObj::CUnicodeString m_text;
};
