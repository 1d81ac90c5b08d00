#pragma once
// The pages of blocks. CBlockPP: name, comment, the repeatable option with the reading order of
// the instances, and per layout alternative where the block's region comes from: a source
// element or a region expression (a code section with its script editor). CGroupBlockPP: name
// and comment of group blocks and checkmark groups.
#include <memory>
#include <vector>

#include "Dialogs/Code/CScriptEditor.h"
#include "Dialogs/Code/CSourceEditor.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Controls/CTextEdit.h"
#include "Dialogs/Elements/IPropertyPageWithCodeSection.h"
#include "MorvathStudio/ElementReference.h"
#include "ostra/CComboBox.h"

namespace MorvathStudio {
class IBlock;
class ICodeSectionSupport;
} // namespace MorvathStudio

// The block in one layout alternative, as the page edits it.
struct CBlockAlternativeEntry {
    TObj::CUnicodeString AlternativeName;
    CElementReference SourceElement;
    TObj::CUnicodeString RegionExpression;
    bool UsesSourceElement = false;
    bool AlternativeEnabled = true;
};

// The title key of a block page by block type; an unknown type is an internal error.
const char* GetBlockTitleKey(int blockType);

class CBlockPP : public CTemplateObjectPP, public IScriptEditorSupport, public IPropertyPageWithCodeSection {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CBlockPP(CPresentationHolder* holder);
    ~CBlockPP() override;

    // IPropertyPageWithCodeSection: kind 0, the region expression.
    CSourceEditor* GetCodeEditor(int codeEditorKind) override;
    void SelectCodeSectionEntry(int entryIndex) override;
    // IScriptEditorSupport
    void OnScriptEditorClosed(CScriptEditor* editor) override;
    void OnScriptEditorTextChanged() override;

    const std::vector<CBlockAlternativeEntry>& GetEntries() const { return m_entries; }
    int GetCurrentEntry() const { return m_current; }
    CSourceEditor& GetRegionEditor() { return m_regionEditor; }
    CScriptEditorNotModal* GetScriptEditor() const { return m_scriptEditor.get(); }

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;
    void CheckCodeSections(CPropertiesDialogWithErrors* sheet) override;

    void OnAlternativeChanged();
    void OnRepeatableClicked();
    void OnDefaultExpression();
    void OnChooseSourceElement();
    void OnOpenScriptEditor();
    void OnCheckRegion();
    void OnSourceModeClicked();
    void OnDestroy();

private:
    MorvathStudio::IBlock* block() const;
    MorvathStudio::ICodeSectionSupport* regionSection(int entry) const;
    // The shown entry and the controls: fill, validate or save.
    void exchangeEntry(Ostra::CDataExchange* dx);
    bool runEntryExchange(int status);
    void showEntry(int index);
    bool scriptEditorOpen() const { return m_scriptEditor && m_scriptEditor->GetSafeHwnd(); }

    CTextEdit m_nameEdit;
    CTextEdit m_commentEdit;
    Ostra::CComboBox m_readingOrderCombo;
    Ostra::CComboBox m_alternativeCombo;
    CSourceEditor m_regionEditor;
    std::unique_ptr<CScriptEditorNotModal> m_scriptEditor;
    TObj::CUnicodeString m_name;
    TObj::CUnicodeString m_comment;
    bool m_repeatable = false;
    int m_readingOrder = 0;
    std::vector<CBlockAlternativeEntry> m_entries;
    int m_current = 0;
    bool m_optionLocked = false;
    // The region expression's errors are also shown by the check button.
    bool m_showRegionErrors = false;
};

class CGroupBlockPP : public CTemplateObjectPP {
public:
    explicit CGroupBlockPP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

private:
    CTextEdit m_nameEdit;
    CTextEdit m_commentEdit;
    TObj::CUnicodeString m_name;
    TObj::CUnicodeString m_comment;
};
