#pragma once
// An edit control, single or multi-line: length limit, read-only state, selection, replacing
// the selection with one step of undo. ES_NUMBER lets only digits be typed; other filters
// handle WM_CHAR in a subclass and leave Default() out for the characters they refuse.
#include "ostra/CWindow.h"

// Edit styles.
enum : uint32_t {
    ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_PASSWORD = 0x20,
    ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000, ES_NUMBER = 0x2000,
};

namespace Ostra {

class CEdit : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(DWORD style, const CRect& rect, CWindow* parent, UINT id);

    // The most characters the user may type; 0 is no limit.
    void SetLimitText(int maxChars);
    void LimitText(int maxChars) { SetLimitText(maxChars); }
    int GetLimitText() const;
    bool SetReadOnly(bool readOnly = true);
    bool IsReadOnly() const;
    void SetSel(int start, int end, bool noScroll = false);
    void GetSel(int& start, int& end) const;
    // Replaces the selection (inserts at the caret when none), cut to the length limit. With
    // `canUndo`, Undo puts back the text and selection from before.
    void ReplaceSel(const TObj::CUnicodeString& text, bool canUndo = false);
    bool CanUndo() const;
    bool Undo();
    void EmptyUndoBuffer();
    int GetLineCount() const;
    int GetWindowTextLength() const;
    void Clear();
    void Copy();
    void Cut();
    void Paste();

    void OnChar(UINT ch, UINT repeat, UINT flags);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    int m_limit = 0;
    bool m_pasteBound = false;
    bool m_canUndo = false;
    TObj::CUnicodeString m_undoText;
    int m_undoStart = 0, m_undoEnd = 0;
};

// A hint an empty edit shows greyed until the user types: a prompt that is no value.
bool SetCueBanner(CWindow* edit, const TObj::CUnicodeString& hint);
TObj::CUnicodeString GetCueBanner(const CWindow* edit);

} // namespace Ostra
