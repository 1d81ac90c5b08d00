/*
 * Hosts the element browser in a tab below an empty strip and gives the view up when another pane
 * takes it. Attach and Detach are the two ends of that handover, and the split ratio is carried
 * between them in the shell settings.
 */
#include "Frame/CElementBrowserFrame.h"

#include "Frame/CMainFrame.h"
#include "Frame/CTreeTabView.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CElementBrowserTab, CTabbedMdiFrame)
    ON_REGISTERED_MESSAGE("WMF_CLOSETAB", &CElementBrowserTab::OnCloseTab)
    ON_REGISTERED_MESSAGE("WMF_HAS_FOCUS", &CElementBrowserTab::OnHasFocus)
END_MESSAGE_MAP()

bool CElementBrowserTab::Create(CWindow* parent)
{
    return CreateFrame({}, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, CRect(), parent, 0, WS_EX_STATICEDGE) &&
        m_view.Create(this, PANE_ELEMENT_BROWSER);
}

LRESULT CElementBrowserTab::OnCloseTab(WPARAM, LPARAM)
{
    if (CMainFrame* mainFrame = GetMainFrame()) mainFrame->ShowElementBrowser(false);
    return 1;
}

LRESULT CElementBrowserTab::OnHasFocus(WPARAM, LPARAM)
{
    CMainFrame* mainFrame = GetMainFrame();
    // The answer is inverted: 0 for the active pane, 1 otherwise, also when there is no main
    // frame.
    return mainFrame && mainFrame->IsActiveTabbedPane(this) ? 0 : 1;
}

BEGIN_MESSAGE_MAP(CElementBrowserFrame, CSplitterWindow)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CElementBrowserFrame::Create(CWindow* parent, const CRect& rect)
{
    if (!CreateSplitter(parent, SPLIT_ONE_ABOVE_OTHER, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect)) return false;
    SetSplitRatio(GetShellSettings().GetImageFrameElementBrowserSplitRatio());
    // The browser view exists after this but is not yet a child of the tab; Attach adds it.
    if (!m_emptyView.Create(this) || !m_tab.Create(this)) return false;
    m_tab.ShowWindow(SW_SHOW);
    SetPanes(&m_emptyView, &m_tab);
    return true;
}

void CElementBrowserFrame::Attach()
{
    if (!m_tab.ContainsChild(&GetView())) m_tab.AddChild(&GetView());
    SetSplitRatio(GetShellSettings().GetImageFrameElementBrowserSplitRatio());
}

void CElementBrowserFrame::Detach()
{
    // Without the view this split is not the one in use, and storing it would overwrite the ratio
    // that the image pane keeps in the same setting.
    if (!m_tab.ContainsChild(&GetView())) return;
    storeRatio();
    m_tab.RemoveChild(&GetView());
}

void CElementBrowserFrame::storeRatio() { GetShellSettings().SetImageFrameElementBrowserSplitRatio(GetSplitRatio()); }

void CElementBrowserFrame::OnDestroy()
{
    if (m_tab.ContainsChild(&GetView())) storeRatio();
    CSplitterWindow::OnDestroy();
}
