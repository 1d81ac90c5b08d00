#pragma once
// The right pane of the hypothesis view: draws the hypotheses graph (nodes as icons, the
// selected node ringed, edges as thin anti-aliased lines with arrow heads, the best path in
// green and on top), shows the qualities of the hypothesis under the mouse as a tip, and turns
// clicks, arrow keys and commands into the graph's operations. Its vertical scrolling drives the
// elements pane beside it. The graph itself is the window-free CHypothesesGraph.
#include <memory>

#include "Layout/CHypothesesGraph.h"
#include "ostra/CAccelTable.h"
#include "ostra/CImageList.h"
#include "ostra/CScrolling.h"
#include "ostra/CTipWindow.h"
#include "ostra/CWindow.h"

class CElementsWnd;
class CHypothesisView;
class CCommandReceiverRegistration;

class CHypothesesWnd : public Ostra::CWindow, public Ostra::CScrolling, private IHypothesesGraphView {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CHypothesesWnd();
    ~CHypothesesWnd() override;

    bool Create(CHypothesisView* view, const Ostra::CRect& rect, Ostra::UINT id);
    // Links the elements pane once.
    void SetElementsWnd(CElementsWnd* elements);

    CHypothesesGraph& GetGraph() { return m_graph; }
    const CHypothesesGraph& GetGraph() const { return m_graph; }
    void SetMatchingResult(MorvathStudio::IHypothesisSet* result) { m_graph.SetMatchingResult(result); }
    bool HasMatchingResult() const { return m_graph.HasMatchingResult(); }

    // The node or row at a client point (null where there is none).
    CHypothesisNode* NodeAtClientPoint(Ostra::CPoint point) const;
    CHypothesesRow* RowAtClientPoint(Ostra::CPoint point) const;
    // The tip of the node under the mouse, shown once the mouse rests there; empty when the
    // mouse is over no node or a button was pressed on it.
    TObj::CUnicodeString GetToolTipText() const { return m_toolTipText; }
    bool IsToolTipShown() const { return m_toolTip.IsShown(); }
    // Where the tip shows on the screen (empty while hidden).
    Ostra::CRect GetToolTipRect() const { return m_toolTip.GetScreenRect(); }
    // Node images of the graph.
    const Ostra::CImageList& GetNodeImages() const { return m_nodeImages; }

    bool OnScrollBy(Ostra::CSize delta, bool update = true) override;
    bool PreTranslateMessage(Ostra::MSG* msg) override;

    void OnPaint();
    Ostra::BOOL OnEraseBkgnd(Ostra::CDC* dc);
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    Ostra::LRESULT OnMouseLeave(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnTimer(Ostra::UINT_PTR id);
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnRButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnSetFocus(Ostra::CWindow* old);
    void OnKillFocus(Ostra::CWindow* next);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnDestroy();
    // A question or dialog that came up over the studio takes the tip away.
    void OnIdleUpdate() override;
    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM wParam, Ostra::LPARAM lParam);

    void OnNavigateInto();
    void OnUpdateNavigateInto(Ostra::CCmdUI* ui);
    void OnNavigateBack();
    void OnUpdateNavigateBack(Ostra::CCmdUI* ui);
    void OnElementProperties();
    void OnUpdateElementProperties(Ostra::CCmdUI* ui);
    void OnExpandNode();
    void OnUpdateExpandNode(Ostra::CCmdUI* ui);
    void OnCollapseNode();
    void OnUpdateCollapseNode(Ostra::CCmdUI* ui);
    void OnExpandAll();
    void OnUpdateExpandAll(Ostra::CCmdUI* ui);
    void OnCollapseAll();
    void OnUpdateCollapseAll(Ostra::CCmdUI* ui);

private:
    // IHypothesesGraphView
    void SetCaption(const TObj::CUnicodeString& first, const TObj::CUnicodeString& second) override;
    void RepaintSelection(const CHypothesisNode& node) override;
    void ScrollIntoView(const CHypothesisNode& node) override;
    void RepaintElements() override;
    void OnRelayout() override;
    void RepaintGraph() override;

    void updateScrollSizes();
    // The tip goes before anything comes up over the graph (a menu, a sheet) and when the graph
    // loses the focus, so that it never stays over later windows.
    void hideToolTip();
    // A button pressed over the graph takes the tip away until the mouse reaches another node.
    void dismissToolTip();
    // Shows the tip beside the mouse where it covers no node of the graph.
    void showToolTip();
    // Whether a modal dialog or question holds the studio.
    bool isUnderModal() const;
    void drawNode(Ostra::CDC& dc, const CHypothesisNode& node) const;
    // The objects tree's presentation of the selected node's element, or null.
    class CTemplateObjectPres* selectedElementPresentation() const;

    Ostra::CTipWindow m_toolTip;
    TObj::CUnicodeString m_toolTipText;
    const CHypothesisNode* m_toolTipNode = nullptr;
    CHypothesesGraph m_graph;
    Ostra::CImageList m_nodeImages;
    Ostra::CAccelTable m_accelerators;
    CElementsWnd* m_elements = nullptr;
    CHypothesisView* m_view = nullptr;
    std::unique_ptr<CCommandReceiverRegistration> m_commands;
};
