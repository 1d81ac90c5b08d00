#pragma once
// A frame that shows its child windows one at a time as tabs, with a tab strip docked at its
// top; or, once split, a splitter holding two nested frames of the same kind, to any depth. The
// rules of the tree are CTabFrameNode's; this class is the window that shows one node: it makes
// and drops the splitter and the sub-frames, shows the current window in its work area, keeps
// the caption and handles the navigation keys. The tab windows are never owned.
#include <memory>

#include "ostra/CDocking.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CTabFrameNode.h"

namespace Ostra {

class CSplitterWindow;
class CTabbedMdiHeader;

class CTabbedMdiFrame : public CFrameWindow, public CDocking, public ITabFrameSite {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A top frame; owners create the window with CreateFrame.
    explicit CTabbedMdiFrame(DWORD style = 0);
    ~CTabbedMdiFrame() override;

    DWORD GetFrameStyle() const { return m_node->GetStyle(); }
    void ModifyFrameStyle(DWORD remove, DWORD add, bool recursive);
    bool IsSubFrame() const { return !m_node->IsTop(); }

    // Shape (see CTabFrameNode::Split). The ratio -1 leaves the splitter's ratio as it is.
    void Split(bool sideBySide, const TObj::rational& ratio, UINT splitterFlags);
    bool IsSplit() const { return m_node->IsSplit(); }
    // Split frames only.
    bool IsSplitSideBySide() const { return m_node->IsSplitSideBySide(); }
    TObj::rational GetSplitRatio() const { return m_node->GetSplitRatio(); }
    CTabbedMdiFrame* GetFirstPane() const;
    CTabbedMdiFrame* GetSecondPane() const;
    CTabbedMdiFrame* GetActivePane() const;
    void SetActivePane(CTabbedMdiFrame* pane);
    void Interchange() { m_node->Interchange(); }

    // Windows of a leaf.
    void InsertChild(CWindow* window, int index);
    CWindow* RemoveChildAt(int index) { return m_node->RemoveChildAt(index); }
    CWindow* GetChild(int index) const { return m_node->GetChild(index); }
    int GetTabCount() const { return m_node->GetTabCount(); }
    void SetActiveChildIndex(int index) { m_node->SetActiveChildIndex(index); }
    int GetCurrentIndex() const { return m_node->GetCurrentIndex(); }
    CWindow* GetCurrentWindow() const { return m_node->GetCurrentWindow(); }

    // Windows of the whole tree below.
    void AddChild(CWindow* window);
    bool RemoveChild(CWindow* window) { return m_node->RemoveChild(window); }
    int GetChildCount() const { return m_node->GetChildCount(); }
    bool ContainsChild(const CWindow* window) const { return m_node->ContainsChild(window); }
    void GetAllChildren(TObj::CArray<CWindow*>& windows) const { m_node->GetAllChildren(windows); }
    void ActivateChild(CWindow* window) { m_node->ActivateChild(window); }
    CWindow* GetActiveChild() const { return m_node->GetActiveChild(); }
    void ActivateNextChild(bool forward) { m_node->ActivateNextChild(forward); }

    CTabbedMdiHeader* GetHeader() const { return m_header.get(); }
    CTabFrameNode& GetNode() const { return *m_node; }
    // The frame that shows a node.
    static CTabbedMdiFrame* FromNode(const CTabFrameNode* node);

    // Ctrl+Tab, Ctrl+F6 and Ctrl+F4; true when the key was consumed.
    virtual bool HandleNavigationKey(MSG* msg);
    bool PreTranslateMessage(MSG* msg) override;
    void OnIdleUpdate() override;

    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnParentNotify(UINT message, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    // The strip and the shown window's least size, when that window asks for one.
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);

private:
    // A sub-frame made by a split, showing a node its parent's node owns.
    explicit CTabbedMdiFrame(CTabFrameNode* node);
    void updateCaption();
    CTabbedMdiFrame* top() const;

    void OnWindowInserted(CWindow* window) override;
    void OnWindowRemoved(CWindow* window) override;
    void OnCurrentChanged(CWindow* previous, CWindow* current) override;
    void OnTabsChanged() override;
    void OnSplitting() override;
    void OnSplitDone() override;
    void OnSplitChanged() override;
    void OnMerging() override;
    void OnMerged() override;
    void OnActivePaneChanged() override;
    void OnInterchanged() override;
    bool QuerySplitState(TObj::rational& ratio, int& activePane) override;

    std::unique_ptr<CTabFrameNode> m_ownNode;
    CTabFrameNode* m_node;
    TObj::CUnicodeString m_baseTitle;
    std::unique_ptr<CTabbedMdiHeader> m_header;
    std::unique_ptr<CSplitterWindow> m_splitter;
    std::unique_ptr<CTabbedMdiFrame> m_first;
    std::unique_ptr<CTabbedMdiFrame> m_second;
    // A merge keeps the old splitter and sub-frames until their windows have moved out.
    std::unique_ptr<CSplitterWindow> m_oldSplitter;
    std::unique_ptr<CTabbedMdiFrame> m_oldFirst;
    std::unique_ptr<CTabbedMdiFrame> m_oldSecond;
    bool m_focusInside = false;
};

// The window itself when it is a tabbed frame, else the nearest one above it, climbing only from
// child windows; null when none.
CTabbedMdiFrame* FindTabbedFrame(CWindow* window);
// The tabbed frame above a child window; null for a window without WS_CHILD.
CTabbedMdiFrame* GetParentTabbedFrame(CWindow* window);
// The outermost frame of the tree that holds the window.
CTabbedMdiFrame* GetTopFrame(CWindow* window);

} // namespace Ostra
