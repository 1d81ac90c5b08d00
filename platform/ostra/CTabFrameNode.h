#pragma once
// The shape of a tabbed frame tree without its windows: each node is a frame that is either a
// leaf holding a tab list with at most one current window, or split in two sub-frames at a
// ratio. All the rules of the tree (where windows go, which one is current, which branch is
// active, how splits form and merge) live here; CTabbedMdiFrame is the window that shows a node
// and does what its site hooks ask. The windows are only carried, never touched.
#include <memory>

#include "ostra/OstraDefs.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/Rational.h"

namespace Ostra {

class CWindow;
class CTabFrameNode;

// Frame style bits.
enum : DWORD {
    TMF_SUBFRAME = 0x80000000, // made by a split; never changes
    TMF_NO_DRAG = 0x1,         // tabs may not be dragged into or out of the frame
    TMF_COLLAPSE = 0x2,        // an empty sub-frame makes its parent merge at idle
    TMF_NO_CLOSE = 0x8,        // Ctrl+F4 and the strip's close button do nothing
    TMF_SINGLE_TAB = 0x10,     // the strip shows its one tab across the whole strip
};

// What the window of a node does when the tree changes. The model calls these in the order the
// windows need them; a node without a site (tests) just keeps its shape.
class ITabFrameSite {
public:
    virtual ~ITabFrameSite() = default;
    // A window joined the leaf's tab list (hidden unless it is made current next).
    virtual void OnWindowInserted(CWindow* window) = 0;
    // A window left the leaf's tab list; it lives on hidden beside the tree.
    virtual void OnWindowRemoved(CWindow* window) = 0;
    // The leaf's current window changed from `previous` to `current` (either may be null).
    virtual void OnCurrentChanged(CWindow* previous, CWindow* current) = 0;
    // The tab list or the current window changed: the strip reads them again.
    virtual void OnTabsChanged() = 0;
    // The node got two sub-frame nodes: make their windows (before any window moves in).
    virtual void OnSplitting() = 0;
    // The windows moved into the sub-frames: show the split instead of the tab list.
    virtual void OnSplitDone() = 0;
    // The splitter's flags or ratio changed.
    virtual void OnSplitChanged() = 0;
    // The node is about to take its sub-frames' windows back: show the tab list again.
    virtual void OnMerging() = 0;
    // The sub-frames are empty and about to go: drop their windows and the splitter.
    virtual void OnMerged() = 0;
    virtual void OnActivePaneChanged() = 0;
    virtual void OnInterchanged() = 0;
    // The splitter's ratio and active pane (0 first, 1 second, -1 none) as the user left them;
    // false when the node has no splitter window.
    virtual bool QuerySplitState(TObj::rational& ratio, int& activePane) = 0;
};

class CTabFrameNode {
public:
    explicit CTabFrameNode(DWORD style = 0, CTabFrameNode* parent = nullptr);
    ~CTabFrameNode();
    CTabFrameNode(const CTabFrameNode&) = delete;
    CTabFrameNode& operator=(const CTabFrameNode&) = delete;

    void SetSite(ITabFrameSite* site) { m_site = site; }
    ITabFrameSite* GetSite() const { return m_site; }

    DWORD GetStyle() const { return m_style; }
    // (style without `remove`) with `add`; on the whole subtree when recursive. The sub-frame
    // bit cannot change.
    void ModifyStyle(DWORD remove, DWORD add, bool recursive);
    bool IsTop() const { return !(m_style & TMF_SUBFRAME); }
    CTabFrameNode* GetParent() const { return m_parent; }
    CTabFrameNode* GetTop();

    // Shape.
    bool IsSplit() const { return m_first != nullptr; }
    // On a split node: new flags (bit 0 set exactly when not side by side) and, unless the ratio
    // is -1, a new ratio. On a leaf: splits it, its windows going into the first sub-frame.
    void Split(bool sideBySide, const TObj::rational& ratio, UINT splitterFlags);
    // Split nodes only.
    bool IsSplitSideBySide() const;
    TObj::rational GetSplitRatio() const;
    UINT GetSplitterFlags() const;
    // The ratio and active pane as the node holds them, without asking the site: what a site
    // hands on to its splitter.
    TObj::rational PeekSplitRatio() const { return m_ratio; }
    int PeekActivePane() const { return m_activePane; }
    CTabFrameNode* GetFirstPane() const;
    CTabFrameNode* GetSecondPane() const;
    CTabFrameNode* GetActivePane() const;
    void SetActivePane(CTabFrameNode* pane);
    void Interchange();

    // Windows of a leaf.
    void InsertChild(CWindow* window, int index);
    CWindow* RemoveChildAt(int index);
    CWindow* GetChild(int index) const;
    int GetTabCount() const { return m_tabs.Size(); }
    int FindTab(const CWindow* window) const;
    // The tab list as it stands, also while a split is moving it out (for the strip).
    CWindow* TabAt(int index) const { return m_tabs[index]; }
    // The leaf's current window and its index (-1 when none).
    int GetCurrentIndex() const { return m_current; }
    CWindow* GetCurrentWindow() const;
    void SetActiveChildIndex(int index);

    // Windows of the whole subtree.
    void AddChild(CWindow* window);
    bool RemoveChild(CWindow* window);
    int GetChildCount() const;
    bool ContainsChild(const CWindow* window) const;
    // First sub-frame's windows before the second's, each leaf in tab order.
    void GetAllChildren(TObj::CArray<CWindow*>& windows) const;
    // The leaf below that holds the window, or null.
    CTabFrameNode* FindLeafOf(const CWindow* window);

    // Active branch and active child.
    bool IsOnActiveBranch() const;
    CWindow* GetActiveChild() const;
    void ActivateChild(CWindow* window);
    void ActivateNextChild(bool forward);

    // At idle: a split node whose sub-frame with TMF_COLLAPSE holds no window merges its
    // sub-frames back. True when it merged.
    bool MergeIfCollapsed();
    // Merges the sub-frames back into this node (one level).
    void Merge();
    // MergeIfCollapsed over the whole subtree, deepest first: what idle would do, done now by an
    // owner that rearranges the tree at once.
    void MergeCollapsedTree();

    // The caption of a frame: the base title, then " - " and the active child's text.
    static TObj::CUnicodeString ComposeCaption(const TObj::CUnicodeString& baseTitle, bool hasActiveChild,
        const TObj::CUnicodeString& activeChildText);

    // What a key does in a frame: Ctrl+Tab / Ctrl+F6 (with Shift: backwards) in a top frame,
    // Ctrl+F4 without Shift and Alt where closing is allowed.
    enum TNavigation { NavNone, NavNext, NavPrevious, NavClose };
    TNavigation GetNavigationKey(UINT key, bool ctrl, bool shift, bool alt) const;

private:
    // Moves every window of `source` into `destination`, keeping the source's split shape when
    // the destination is an empty leaf.
    static void moveWindows(CTabFrameNode* source, CTabFrameNode* destination);
    // The descent of ActivateChild, without making the branch active upwards.
    bool activateBelow(CWindow* window);
    void pullSplitState() const;
    void tabsChanged();
    // The leaf operations without the leaf check: a node being split still holds its windows.
    void setCurrent(int index);
    CWindow* removeAt(int index);

    DWORD m_style;
    CTabFrameNode* m_parent;
    ITabFrameSite* m_site = nullptr;
    TObj::CArray<CWindow*> m_tabs;
    int m_current = -1;
    std::unique_ptr<CTabFrameNode> m_first;
    std::unique_ptr<CTabFrameNode> m_second;
    mutable TObj::rational m_ratio{1, 2};
    UINT m_splitterFlags = 0;
    // 0 first, 1 second, -1 neither.
    mutable int m_activePane = -1;
};

} // namespace Ostra
