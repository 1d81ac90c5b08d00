#pragma once
// A code section in a resizable window of its own: a source editor with OK, Cancel and a check
// that compiles the text through the engine and puts the caret on the first error. The text
// shown is a copy: the kept text is the text the window was given, replaced by the editor's
// text only when the user confirms it. The window remembers its last rectangle and cascades
// when several are open. CScriptEditorNotModal is the modeless variant of the pages with code
// sections: it reports its text changes and its closing to the page.
#include "Dialogs/Code/CSourceEditor.h"
#include "ostra/CDialog.h"

namespace MorvathStudio {
class ICodeSectionSupport;
}

class CScriptEditor;

// What a page with code sections offers the modeless script editors it opened.
class IScriptEditorSupport {
public:
    virtual ~IScriptEditorSupport() = default;
    // The editor's window is being destroyed; the page takes its kept text.
    virtual void OnScriptEditorClosed(CScriptEditor* editor) = 0;
    // The editor's text changed.
    virtual void OnScriptEditorTextChanged() = 0;
};

class CScriptEditor : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The engine object that compiles and parses the text; null is an internal error.
    explicit CScriptEditor(const MorvathStudio::ICodeSectionSupport* support);
    ~CScriptEditor() override;

    // Creates the window, modeless, owned by `parent`.
    bool Create(Ostra::CWindow* parent);
    // The kept text, and the editor's when the window exists.
    void SetText(const TObj::CUnicodeString& text);
    const TObj::CUnicodeString& GetKeptText() const { return m_keptText; }
    // Whether the editor's text differs from the kept text.
    bool IsModified() const;
    CSourceEditor& GetEditor() { return m_editor; }

    // Number of script editor windows open in the process.
    static int GetOpenCount();

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnCheck();
    void OnDestroy();
    void OnSize(Ostra::UINT type, int cx, int cy);

protected:
    // Called once the window is being destroyed and its rectangle is stored.
    virtual void OnEditorDestroyed() {}
    // Asks whether the edits are to be dropped: IDYES drops them, IDNO keeps them as the kept
    // text, IDCANCEL goes on editing.
    int askSaving();
    // Whether the question about the edits is up.
    bool IsAsking() const { return m_asking; }

private:
    void loadSizeAndPosition();
    const MorvathStudio::ICodeSectionSupport* m_support;
    CSourceEditor m_editor;
    TObj::CUnicodeString m_keptText;
    // Client rectangle and the rectangles of OK, Cancel, check and the editor when opened.
    Ostra::CRect m_initialClient, m_initialOk, m_initialCancel, m_initialCheck, m_initialEditor;
    bool m_counted = false;
    bool m_asking = false;
};

class CScriptEditorNotModal : public CScriptEditor {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A null page is an internal error.
    CScriptEditorNotModal(IScriptEditorSupport* page, const MorvathStudio::ICodeSectionSupport* support);

    // Closes the window on the page's request, asking about unsaved edits; false when the user
    // chose to go on editing.
    bool QueryClose();
    void OnEditorChange();

protected:
    void OnEditorDestroyed() override;

private:
    IScriptEditorSupport* m_page;
};
