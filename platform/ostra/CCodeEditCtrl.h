#pragma once
// An editor control for program code over the toolkit's styled text control: caret, selection,
// overwrite, undo and redo, the clipboard, a completion list and a style per character. Texts and
// offsets exchanged with it are UTF-16 with every line break as "\r\n", so a line break counts
// two characters in every offset, whatever the control keeps inside. The owner styles the text
// when the control asks for it (OnStyleNeeded), as a lexer of its own.
#include <vector>

#include "ostra/CWindow.h"

namespace Ostra {

class CCodeEditCtrl : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CCodeEditCtrl();
    ~CCodeEditCtrl() override;

    bool Create(DWORD style, const CRect& rect, CWindow* parent, UINT id);

    // The whole text, lines joined with "\r\n".
    TObj::CUnicodeString GetText() const;
    int GetTextLength() const;
    // Replaces the whole text (any line breaks become "\r\n"), caret at the start, history
    // emptied: a step made on another text never applies to this one. No limit applies.
    void SetText(const TObj::CUnicodeString& text);

    // Selection by offsets: the anchor stays, the caret moves.
    int GetAnchor() const;
    int GetCaret() const;
    void SetSelection(int anchor, int caret, bool scroll = true);
    TObj::CUnicodeString GetSelectedText() const;
    void ScrollCaretIntoView();
    int GetLineCount() const;
    int LineFromOffset(int offset) const;
    int LineStartOffset(int line) const;
    // The caret's character cell in screen coordinates (its top left) and the line height.
    CPoint GetCaretScreenPoint() const;
    int GetLineHeight() const;

    // Replaces [start, end) by `text` as one step of history, caret behind the new text. With
    // `limited`, the text is cut to the room the limit leaves.
    void ReplaceRange(int start, int end, const TObj::CUnicodeString& text, bool limited);

    // The most characters typing, pasting and limited replacing may bring the text to (0: none).
    void SetTextLimit(int limit);
    int GetTextLimit() const { return m_limit; }

    // History. A run of typed characters is one step; BreakUndoRun makes the next one start anew.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void EmptyUndoBuffer();
    void BreakUndoRun();
    // Edits between Begin and End are one step.
    void BeginUndoStep();
    void EndUndoStep();

    // Editing commands as the keys run them.
    bool CanPaste() const;
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    // Delete: the selection, else the character after the caret (with `word`, to the next word
    // start), joining the next line at a line end.
    void DeleteForward(bool word);
    void NewLine();
    // Tab and Shift+Tab: indent or outdent at the caret, or every selected line.
    void Indent();
    void Outdent();
    bool GetOverwrite() const;
    void SetOverwrite(bool overwrite);

    // Appearance: a fixed-pitch font of the given size in points for every style, the text
    // colour of a style (0 to 31), the background and the selection's colours.
    void SetCodeFont(int points);
    void SetStyleColor(int style, COLORREF text);
    void SetColors(COLORREF background, COLORREF selectionBackground, COLORREF selectionText);
    void SetTabWidth(int columns);
    // The characters that make words (double click, word moves); the others are delimiters.
    void SetWordCharacters(const char* characters);

    // Styles of the whole text, one per UTF-16 character (as many as the text has; missing ones
    // take style 0). The control asks again only after the text changed or RestyleAll.
    void SetStyles(const std::vector<unsigned char>& styles);
    void RestyleAll();
    // The style the character at an offset is drawn in (after painting asked for styles).
    int GetStyleAt(int offset) const;
    // Asks for the styles now, as painting would.
    void StyleNow();

    // Completion list of rows under the caret for a prefix of `prefixLength` characters just
    // typed before it: rows sorted ignoring case, at most `visibleRows` seen at once, typing
    // narrows the choice, Enter or Tab or one of `acceptCharacters` replaces the prefix by the
    // chosen row as one step of history (an accept character is then typed behind it).
    struct CCompletionRow {
        TObj::CUnicodeString text;
        int image = -1;
    };
    void ShowCompletion(int prefixLength, const std::vector<CCompletionRow>& rows, int visibleRows,
        const char* acceptCharacters);
    bool IsCompletionShown() const;
    void CancelCompletion();
    // The chosen row's text (empty when none).
    TObj::CUnicodeString GetCompletionChoice() const;
    // Images for the rows: a 16 x 16 piece `index` of a bitmap of the resource module.
    bool RegisterCompletionImage(int image, UINT bitmapId, int index);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;
    // The control needs styles (SetStyles) before it paints.
    virtual void OnStyleNeeded() {}
    // A typed character was added to the text, the caret behind it.
    virtual void OnCharAdded(char16_t) {}
    // A row of the completion list replaced the prefix.
    virtual void OnCompletionDone() {}

private:
    int byteOf(int offset) const;
    int offsetOf(int bytePosition) const;
    void bindEvents();
    int m_limit = 0;
    // The program's own edits pass the limit.
    bool m_programEdit = false;
    bool m_eventsBound = false;
    // The last edit was a typed character, the caret then at m_runCaret (a byte position).
    bool m_typingRun = false;
    int m_runCaret = 0;
    // A character is being typed: the edits it makes are typing.
    bool m_charPending = false;
};

} // namespace Ostra

// Messages an edit control answers, for owners of code editors.
enum : unsigned {
    WM_SYSCOLORCHANGE = 0x0015,
    WM_GETDLGCODE = 0x0087,
    EM_SETSEL = 0x00B1,
    EM_SCROLLCARET = 0x00B7,
};
enum : unsigned { DLGC_WANTALLKEYS = 0x0004, DLGC_HASSETSEL = 0x0008 };
