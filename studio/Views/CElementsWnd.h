#pragma once
// The left pane of the hypothesis view: one line per row of the hypotheses graph, with the
// element's icon and the row's name, the selected node's row in bold. It scrolls horizontally
// by itself and vertically with the graph, so its lines stay level with the graph's rows.
// Clicking a line makes that row current and selects its best node.
#include "ostra/CFont.h"
#include "ostra/CImageList.h"
#include "ostra/CScrolling.h"
#include "ostra/CWindow.h"

class CHypothesesWnd;
class CHypothesesRow;

class CElementsWnd : public Ostra::CWindow, public Ostra::CScrolling {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);
    // Links the graph window once.
    void SetHypothesesWnd(CHypothesesWnd* graph);
    // Width from the longest row name, no height of its own (the graph scrolls it vertically).
    void UpdateScrollSizes();

    // Vertical requests go to the graph window, which moves both panes.
    bool OnScroll(Ostra::UINT scrollCode, Ostra::UINT position, bool doScroll = true) override;
    // The wheel: vertical moves go to the graph window too.
    bool OnScrollBy(Ostra::CSize delta, bool update = true) override;
    // Own horizontal position, the graph's vertical one.
    void PrepareDC(Ostra::CDC* dc) const;

    void OnPaint();
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnRButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    // The graph's menu, for the row the right click selected (its best node).
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);

private:
    // Makes the row under the point current and selects its best node; null when none.
    CHypothesesRow* selectRowAt(Ostra::CPoint point);

    CHypothesesWnd* m_graph = nullptr;
    Ostra::CWindow* m_parent = nullptr;
    Ostra::CImageList m_images;
    Ostra::CFont m_boldFont;
    Ostra::CFont m_normalFont;
};
