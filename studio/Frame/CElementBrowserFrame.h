#pragma once
// The element browser in the right pane on its own: an empty strip above the browser's tab, used
// while the image pane shows nothing. The browser view lives in this frame's tab, and moves into
// the image pane while that one is shown.
#include "Views/CElementBrowserView.h"
#include "Views/CEmptyClientView.h"
#include "ostra/CSplitterWindow.h"
#include "ostra/CTabbedMdiFrame.h"

// The tab that holds the element browser view while it is not in the image pane.
class CElementBrowserTab : public Ostra::CTabbedMdiFrame {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent);
    CElementBrowserView& GetView() { return m_view; }

    Ostra::LRESULT OnCloseTab(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnHasFocus(Ostra::WPARAM wParam, Ostra::LPARAM lParam);

private:
    CElementBrowserView m_view;
};

class CElementBrowserFrame : public Ostra::CSplitterWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect);

    CElementBrowserView& GetView() { return m_tab.GetView(); }
    CElementBrowserTab& GetTab() { return m_tab; }
    // The frame becomes the right pane: it takes the browser view into its tab and its split
    // from "ImageFrameElementBrowserSplitRatio".
    void Attach();
    // The frame leaves the right pane: the view leaves the tab and the split is stored.
    void Detach();

    void OnDestroy();

private:
    void storeRatio();
    CElementBrowserTab m_tab;
    CEmptyClientView m_emptyView;
};
