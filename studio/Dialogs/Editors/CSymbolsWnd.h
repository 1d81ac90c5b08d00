#pragma once
// The windows of the alphabet parts editor: the symbols grid (the window of CSymbolsGrid), its
// subclass that reports to the editor, the enlarged current character, and the letters edit
// that puts its text in normal form when it loses the focus.
#include "Layout/CSymbolsGrid.h"
#include "ostra/CEdit.h"
#include "ostra/CFont.h"
#include "ostra/CWindow.h"

class CAlphabetPartsEditorDlg;

class CSymbolsWnd : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CSymbolsWnd(int columns, int visibleRows) : m_grid(columns, visibleRows) {}

    bool Create(const Ostra::CRect& rect, Ostra::UINT id, Ostra::CWindow* parent);
    void SetSymbols(const TObj::CUnicodeString& symbols);
    const TObj::CUnicodeString& GetSymbols() const { return m_grid.GetSymbols(); }
    const TObj::CUnicodeSet& GetSelection() const { return m_grid.GetSelection(); }
    const TObj::CUnicodeSet& GetSelectableSymbols() const { return m_grid.GetSelectableSymbols(); }
    void SetSelectableSymbols(const TObj::CUnicodeSet& set) { m_grid.SetSelectableSymbols(set); }
    // A character outside the selectable set is an internal error.
    void SetSelection(const TObj::CUnicodeSet& selection);
    // Face (empty: the default GUI font) and size in points (0: the default).
    void SetSymbolsFont(const TObj::CUnicodeString& face, int points);
    const CSymbolsGrid& GetGrid() const { return m_grid; }

    // The index of the character now in focus (-1 for an empty cell).
    virtual void OnFocusSymbolChanged(int) {}
    virtual void OnSelectionChanged() {}

    void OnPaint();
    Ostra::BOOL OnEraseBkgnd(Ostra::CDC* dc);
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point) { OnLButtonDown(flags, point); }
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonUp(Ostra::UINT flags, Ostra::CPoint point);
    Ostra::BOOL OnMouseWheel(Ostra::UINT flags, short delta, Ostra::CPoint point);
    void OnSetFocus(Ostra::CWindow* oldWindow);
    void OnKillFocus(Ostra::CWindow* newWindow);
    void OnCaptureChanged(Ostra::CWindow* window);
    void OnVScroll(Ostra::UINT code, Ostra::UINT position, Ostra::CWindow* scrollBar);
    // Over a selectable character: the cursor of what a press would do to it.
    Ostra::BOOL OnSetCursor(Ostra::CWindow* window, Ostra::UINT hitTest, Ostra::UINT message);

private:
    CSymbolsGrid m_grid;
    Ostra::CFont m_font;
    bool m_hasFont = false;
    TObj::CUnicodeString m_face;
    int m_points = 0;

    void setupScrollBar();
    void scrollBy(int delta);

    void afterChange(bool selectionChanged, bool focusChanged);
    void endDrag();
};

// The grid inside the editor: hands its two callbacks to the editor, its parent.
class CSymbolsDlgMainWnd : public CSymbolsWnd {
public:
    CSymbolsDlgMainWnd() : CSymbolsWnd(32, 7) {}
    void OnFocusSymbolChanged(int index) override;
    void OnSelectionChanged() override;
    void PostNcDestroy() override { delete this; }

private:
    CAlphabetPartsEditorDlg* editor() const;
};

// The current character, enlarged, read from the parent editor.
class CCurCharWnd : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(const Ostra::CRect& rect, Ostra::UINT id, Ostra::CWindow* parent);
    void SetCharFont(const TObj::CUnicodeString& face, int points);
    void OnPaint();
    Ostra::BOOL OnEraseBkgnd(Ostra::CDC*) { return 1; }
    void PostNcDestroy() override { delete this; }

private:
    Ostra::CFont m_font;
};

// The letters of a part: Ctrl+Tab is refused with a beep, and leaving the edit puts the text
// in normal form (sorted, no repeats).
class CLettersRichEdit : public Ostra::CEdit {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Setup(Ostra::UINT id, Ostra::CWindow* parent);
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnKillFocus(Ostra::CWindow* newWindow);
};
