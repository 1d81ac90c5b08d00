#pragma once
// The main frame's work area while a project is open: the left pane with the batch, the objects
// tree and the properties, and the right pane with the page (the image pane), or the element
// browser on its own, or an empty placeholder.
#include "Frame/CElementBrowserFrame.h"
#include "Frame/CImageTabView.h"
#include "Frame/CTreeTabView.h"
#include "Views/CEmptyClientView.h"
#include "ostra/CSplitterWindow.h"

class CMainSplitter : public Ostra::CSplitterWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CMainSplitter(bool layoutProject = true) : m_treeTabView(layoutProject) {}

    // Builds the whole pane tree; the left pane's arrangement comes from `treeTabs`.
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, TObj::CTabFrameInfo* treeTabs);

    void ShowImageView(bool show);
    void ShowClassificationLogView(bool show);
    void ShowElementBrowser(bool show);
    // The image pane while it is the right pane, else null.
    CImageTabView* GetImageTabView();
    bool IsImageViewShown();
    bool IsClassificationLogShown();
    bool IsElementBrowserShown();

    CTreeTabView& GetTreeTabView() { return m_treeTabView; }
    CElementBrowserFrame& GetElementBrowserFrame() { return m_elementBrowserFrame; }
    CImageTabView& GetImageTab() { return m_imageTabView; }
    // The image pane showed its last view: the right pane becomes the browser or the placeholder.
    void DropImageTabView();

private:
    // Makes `pane` the right pane, the old one hidden first.
    void setRightPane(Ostra::CWindow* pane);
    // Shows or hides a view of the image pane, which becomes the right pane for it.
    void showInImageTab(bool show, bool shown, void (CImageTabView::*change)(bool));

    CImageTabView m_imageTabView;
    CTreeTabView m_treeTabView;
    CEmptyClientView m_emptyView;
    CElementBrowserFrame m_elementBrowserFrame;
};
