#pragma once
// The code-section page of an element: its pre-search, post-search and external-variables code
// in source editors, each openable in a script editor of its own and checkable by the engine,
// written back on Apply. A repeatable group has a second such page for the code that applies to
// all its instances. A button shows the code the engine generates from the element's settings
// on an extra read-only page (CElementTextPP).
#include <memory>

#include "Dialogs/Code/CScriptEditor.h"
#include "Dialogs/Code/CSourceEditor.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Elements/IPropertyPageWithCodeSection.h"
#include "ostra/CEdit.h"

namespace MorvathStudio {
class ICodeSectionSupport;
}

// The numbering of code sections by which pages and editors are found.
enum TCodeEditorKind {
    CEK_RegionExpression = 0,
    CEK_PreSearch = 1,
    CEK_PostSearch = 2,
    CEK_PreSearchForAllInstances = 3,
    CEK_PostSearchForAllInstances = 4,
    CEK_ExternalVariables = 5,
    CEK_ExternalVariablesForAllInstances = 6,
};

// A read-only page with the code the engine generates for an element.
class CElementTextPP : public Ostra::CPropertyPage {
public:
    explicit CElementTextPP(const TObj::CUnicodeString& text);
    const TObj::CUnicodeString& GetText() const { return m_text; }
    bool OnInitDialog() override;

private:
    TObj::CUnicodeString m_text;
    Ostra::CEdit m_edit;
};

class CAdvancedPP : public CTemplateObjectPP, public IScriptEditorSupport, public IPropertyPageWithCodeSection {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    static constexpr int SectionCount = 3; // pre-search, post-search, external variables

    CAdvancedPP(CPresentationHolder* holder, bool forAllInstances);
    ~CAdvancedPP() override;
    bool IsForAllInstances() const { return m_forAllInstances; }
    const char* GetHelpTopic() const override;

    // IPropertyPageWithCodeSection
    CSourceEditor* GetCodeEditor(int codeEditorKind) override;
    void SelectCodeSectionEntry(int entryIndex) override;
    // IScriptEditorSupport
    void OnScriptEditorClosed(CScriptEditor* editor) override;
    void OnScriptEditorTextChanged() override;

    // The section's editor on the page and its open script editor (null when none).
    CSourceEditor& GetSectionEditor(int section) { return *m_editors[section]; }
    CScriptEditorNotModal* GetScriptEditor(int section) const { return m_scriptEditors[section].get(); }
    CElementTextPP* GetElementTextPage() const { return m_elementTextPage.get(); }

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;
    void OnCancel() override;
    void CheckCodeSections(CPropertiesDialogWithErrors* sheet) override;

    void OnOpenScriptEditor(Ostra::UINT id);
    void OnCheckSection(Ostra::UINT id);
    void OnElementText();
    void OnExternalVariablesKillFocus();
    void OnSectionChanged(Ostra::UINT id);
    void OnDestroy();

private:
    const MorvathStudio::ICodeSectionSupport* readOnlySection(int section) const;
    MorvathStudio::ICodeSectionSupport* section(int section) const;
    CCodeSectionCheck sectionCheck(int section, CPropertiesDialogWithErrors* sheet, const TObj::CUnicodeString& text) const;
    TObj::CUnicodeString editorText(int section) const;

    TObj::CUnicodeString m_texts[SectionCount];
    std::unique_ptr<CSourceEditor> m_editors[SectionCount];
    std::unique_ptr<CScriptEditorNotModal> m_scriptEditors[SectionCount];
    std::unique_ptr<CElementTextPP> m_elementTextPage;
    bool m_forAllInstances;
    // The section whose errors a check button shows as well (-1 none).
    int m_shownSection = -1;
};
