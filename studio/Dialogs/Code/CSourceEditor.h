#pragma once
// The editor of a code section in the layout language: the text in a fixed-pitch font coloured
// by the engine's tokens, undo and redo, the clipboard, find and replace, and a member list
// after a typed '.'. It knows nothing of the language: the engine object behind the section
// parses the text on request. To its parent it behaves like an edit control: window text,
// EM_SETSEL, and EN_SETFOCUS, EN_KILLFOCUS and EN_CHANGE notifications. Offsets count a line
// break as two characters.
#include <memory>

#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "ostra/CCodeEditCtrl.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {
class ICodeParseResult;
class ICodeSectionSupport;
} // namespace MorvathStudio
namespace Ostra {
class CCmdUI;
}

class CMemebersInfoList;
class CSourceEditorFindDialog;

class CSourceEditor : public Ostra::CCodeEditCtrl, public ICodeCaretControl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Own-window mode (the script editor) keeps the find command and lets Esc close the
    // top-level window; with `enterConfirms` a plain Enter confirms the top-level window.
    CSourceEditor(bool ownWindowMode, bool enterConfirms);
    ~CSourceEditor() override;

    // The engine object that parses the text; not owned. Null is an internal error.
    void SetSupport(const MorvathStudio::ICodeSectionSupport* support);
    const MorvathStudio::ICodeSectionSupport* GetSupport() const { return m_support; }
    // A missing support or parent is an internal error.
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);
    // The engine object changed in a way that may change the colours.
    void Reparse();

    // Start -1 collapses the selection at the caret; 0 with end -1 selects everything;
    // otherwise anchor at `start`, caret at `end`.
    void SetSel(int start, int end, bool keepScroll);
    // Find and replace (the find dialog's operations); false when nothing was found.
    bool FindNext(const TObj::CUnicodeString& text, bool matchCase, bool searchDown);
    bool Replace(const TObj::CUnicodeString& text, const TObj::CUnicodeString& replacement, bool matchCase, bool searchDown);
    bool ReplaceAll(const TObj::CUnicodeString& text, const TObj::CUnicodeString& replacement, bool matchCase);
    // Replaces the `count` characters before the caret by `text` as one step of history.
    void ReplaceBeforeCaret(const TObj::CUnicodeString& text, int count);
    // Opens the member list for the '.' just before the caret, when the engine names members.
    void ShowMemberList();
    // The text with a terminating zero into `buffer` of `size` characters (at most size - 1 of
    // the text); returns how many were copied. A size of 0 writes nothing.
    int GetText(char16_t* buffer, int size) const;
    using Ostra::CCodeEditCtrl::GetText;
    // The caret at an offset, scrolled into view (an error shown by a page).
    void SetCaretPosition(int position) override { SetSel(position, position, false); }

    bool IsOwnWindowMode() const { return m_ownWindowMode; }
    CMemebersInfoList& GetMemberList() { return *m_memberList; }
    CSourceEditorFindDialog& GetFindDialog() { return *m_findDialog; }
    // Reads the colours of the shell settings and of the desktop again.
    void LoadColors();

    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnIdleUpdate() override;
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;

    // Message and command handlers.
    Ostra::LRESULT OnSetText(Ostra::WPARAM, Ostra::LPARAM lParam);
    Ostra::LRESULT OnGetText(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnGetTextLength(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnSetSel(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnScrollCaret(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnGetDlgCode(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnSysColorChange(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnShowMemberList(Ostra::WPARAM, Ostra::LPARAM);
    // Posted by a typed '.'.
    static constexpr Ostra::UINT WM_SHOW_MEMBER_LIST = WM_APP + 0x128;
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnEditClear();
    void OnEditCopy();
    void OnEditCut();
    void OnEditFind();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateNeedSelection(Ostra::CCmdUI* ui);
    void OnUpdateEditPaste(Ostra::CCmdUI* ui);
    void OnUpdateEditUndo(Ostra::CCmdUI* ui);
    void OnUpdateEditRedo(Ostra::CCmdUI* ui);
    void OnUpdateAlways(Ostra::CCmdUI* ui);

protected:
    void OnStyleNeeded() override;
    void OnCharAdded(char16_t ch) override;

private:
    // Parses the text when it changed since the last parse.
    void parse();
    // Esc: closes the own window, or cancels the top-level window after a question when the
    // editor has a history.
    void exitRequest();
    Ostra::CWindow* topLevelWindow() const;
    bool hasSelection() const { return GetAnchor() != GetCaret(); }

    const MorvathStudio::ICodeSectionSupport* m_support = nullptr;
    TObj::CPtr<MorvathStudio::ICodeParseResult> m_parse;
    TObj::CUnicodeString m_parsedText;
    bool m_parseValid = false;
    bool m_ownWindowMode;
    bool m_enterConfirms;
    bool m_enabledLook = true;
    std::unique_ptr<CMemebersInfoList> m_memberList;
    std::unique_ptr<CSourceEditorFindDialog> m_findDialog;
};
