#pragma once
// What a tab strip shows, computed without a window: the tab and button rectangles, the texts
// shortened to fit, which tabs are visible, what lies under a point, which items are enabled and
// which tooltips go where; and where a dragged tab would drop. CTabbedMdiHeader draws it and
// feeds it the mouse.
#include <functional>
#include <vector>

#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CTabFrameNode;
class CWindow;

struct CTabStripTab {
    TObj::CUnicodeString title; // the window's text as last read
    TObj::CUnicodeString shown; // the title shortened to fit
    CRect tabRect;
    CRect textRect;
};

// A tooltip region: the full title of a shortened tab, or the text key of a button.
struct CTabStripTip {
    UINT id;
    CRect rect;
    TObj::CUnicodeString text;
    const char* textKey;
};

class CTabStripLayout {
public:
    // Hit codes besides tab indexes.
    enum { HitNone = -1, HitScrollLeft = -2, HitScrollRight = -3, HitClose = -4 };

    // Width of a text in the normal or the bold font.
    using TMeasure = std::function<int(const TObj::CUnicodeString& text, bool bold)>;
    struct CMetrics {
        int charHeight = 0;    // of the normal font
        int aveCharWidth = 0;  // of the normal font
        int captionHeight = 0; // of a window caption, which the strip is as high as
        int borderWidth = 1;
    };

    // The title shortened to k characters around an ellipsis, keeping the part after the last
    // backslash where it can (0 < k < length, else an internal error).
    static TObj::CUnicodeString Abbreviate(const TObj::CUnicodeString& title, int k);
    // The longest abbreviation of the title narrower than `width` (the title itself when it is
    // narrower, or has fewer than two characters); returns the shown text's width.
    static int FitText(const TObj::CUnicodeString& title, int width,
        const std::function<int(const TObj::CUnicodeString&)>& measure, TObj::CUnicodeString& shown);

    void SetMetrics(const CMetrics& metrics, TMeasure measure);
    void SetClientWidth(int width) { m_clientWidth = width; }
    // A single-tab strip shows its one tab across the strip, without buttons.
    void SetSingleTab(bool single) { m_singleTab = single; }
    bool IsSingleTab() const { return m_singleTab; }

    // The client height the strip needs.
    int GetHeight() const { return m_metrics.charHeight + 2 * margin(); }
    // Lays out buttons and tabs from the first visible tab on.
    void Layout();
    void EnsureSelectedVisible();
    void ScrollLeft();
    void ScrollRight();

    int HitTest(CPoint point) const;
    // The close button needs a selected tab and a frame that allows closing.
    bool IsEnabled(int item, bool closeAllowed) const;
    bool IsTabVisible(int index) const { return index >= m_firstVisible && index <= m_lastVisible; }
    // The rectangle of a button or scroll area, or a tab's; empty for none.
    CRect GetItemRect(int item) const;
    std::vector<CTabStripTip> GetTips() const;

    std::vector<CTabStripTab> tabs;
    int active = -1;   // the frame's active child here, -1 when none
    int selected = -1; // the frame's current window, -1 when none
    bool emphasis = false;
    int GetFirstVisible() const { return m_firstVisible; }
    int GetLastVisible() const { return m_lastVisible; }
    bool IsLastClipped() const { return m_lastClipped; }
    const CRect& GetCloseRect() const { return m_close; }

private:
    int margin() const;
    CMetrics m_metrics;
    TMeasure m_measure;
    int m_clientWidth = 0;
    bool m_singleTab = false;
    CRect m_left, m_right, m_close;
    int m_firstVisible = 0;
    int m_lastVisible = -1;
    bool m_lastClipped = false;
};

// Where a dragged tab would go.
struct CTabDropTarget {
    enum TKind { None, Insert, Split };
    TKind kind = None;
    CTabFrameNode* source = nullptr;
    int tab = -1;
    CTabFrameNode* target = nullptr;
    int position = -1;       // insert: the tab index, -1 to append
    bool sideBySide = false; // split
    bool newSecond = false;  // split: the new pane comes second (right or bottom)
};

namespace TabDrop {

// A tab may move from `source` to `target` when both lie in one tree and every frame passed on
// the way (up from the source, down to the target) is a sub-frame that allows dragging, and so
// does the frame where the two ways meet.
bool CanMove(const CTabFrameNode* source, const CTabFrameNode* target);

// What lies under the cursor of a dragged tab. `targetStrip` is the target's strip, `overStrip`
// whether the cursor is over it and `stripPoint` the cursor in its client coordinates;
// `workArea` and `cursor` share any other coordinates.
CTabDropTarget Find(CTabFrameNode* source, int tab, CTabFrameNode* target, const CTabStripLayout& targetStrip,
    bool overStrip, CPoint stripPoint, const CRect& stripClient, const CRect& workArea, CPoint cursor);

// The feedback of a drop in the coordinates of `workArea` and `stripRect` (the target strip's
// client area): the half that a split fills, a bar of `barWidth` where an insert goes, the whole
// work area for an append; empty for none.
CRect FeedbackRect(const CTabDropTarget& drop, const CTabStripLayout& targetStrip, const CRect& stripRect,
    const CRect& workArea, int barWidth);

// Moves the tab's window as the drop says; returns it (null when nothing moved).
CWindow* Apply(const CTabDropTarget& drop);

} // namespace TabDrop

} // namespace Ostra
