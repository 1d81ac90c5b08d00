#pragma once
// A frame split into two panes, side by side or one above the other, with a sash the user drags.
// The first pane's share is a ratio; with the fixed-second flag the second pane keeps a size in
// pixels instead. A pane that is missing or hidden leaves the whole area to the other. A pane
// that asks for a least size (WM_GETMINMAXINFO) gets it while the room holds both panes' least.
#include "ostra/CFrameWindow.h"
#include "teppaobj/Rational.h"

namespace Ostra {

// Splitter flags.
enum : UINT {
    SPLIT_ONE_ABOVE_OTHER = 0x01, // clear: side by side
    SPLIT_FIXED_SECOND = 0x20,    // the second pane keeps SetSecondSize when the splitter is resized
};

class CSplitterWindow : public CFrameWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool CreateSplitter(CWindow* parent, UINT flags, DWORD style, const CRect& rect, UINT id = 0);

    void SetFlags(UINT flags);
    UINT GetFlags() const { return m_flags; }
    bool IsSideBySide() const { return !(m_flags & SPLIT_ONE_ABOVE_OTHER); }

    void SetPanes(CWindow* first, CWindow* second);
    void SetFirstPane(CWindow* pane);
    void SetSecondPane(CWindow* pane);
    CWindow* GetFirstPane() const { return m_first; }
    CWindow* GetSecondPane() const { return m_second; }
    // Swaps the panes; each keeps its size in pixels.
    void Interchange();

    // The first pane's share of the room beside the sash, from 0 to 1 (outside: internal error).
    void SetSplitRatio(const TObj::rational& ratio);
    TObj::rational GetSplitRatio() const { return m_ratio; }
    // The second pane's size in pixels, used with SPLIT_FIXED_SECOND.
    void SetSecondSize(int size);
    int GetSecondSize() const { return m_secondSize; }

    // The least lengths along the split that the panes keep, beside what they ask for themselves,
    // while the room holds both: the sash never hides a pane the user needs to see.
    void SetLeastPaneLengths(int first, int second);

    // The pane commands and the focus were last in.
    void SetActivePane(CWindow* pane);
    CWindow* GetActivePane() const { return m_active; }

    static int GetSashSize();
    void RecalcLayout() override;
    void OnIdleUpdate() override;

    void OnPaint();
    // The panes' least sizes along the split with the sash, the larger across it.
    LRESULT OnGetMinMaxInfo(WPARAM, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWindow* window);
    void OnSetFocus(CWindow* old);

private:
    bool isShown(const CWindow* pane) const;
    // The first pane's length along the split for a room of `room` pixels beside the sash.
    int firstLength(int room) const;
    // A shown pane's least length along the split; 0 when it asks for none.
    int leastLength(CWindow* pane) const;
    CRect sashRect() const;
    UINT m_flags = 0;
    CWindow* m_first = nullptr;
    CWindow* m_second = nullptr;
    CWindow* m_active = nullptr;
    TObj::rational m_ratio{1, 2};
    int m_secondSize = 0;
    int m_leastFirst = 0;
    int m_leastSecond = 0;
    bool m_dragging = false;
    int m_dragOffset = 0;
    bool m_firstShown = false;
    bool m_secondShown = false;
};

} // namespace Ostra
