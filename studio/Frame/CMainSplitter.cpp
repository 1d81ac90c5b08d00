/*
 * Keeps the tree tabs on the left and swaps the right pane between the image pane, the element
 * browser frame and an empty placeholder. All of them are created once in Create; after that
 * setRightPane only hides, shows and exchanges them. The current second pane is the state that the
 * queries and the Show methods decide by. The browser has two homes, inside the image pane or
 * alone on the right, so a change of pane has to carry it across.
 */
#include "Frame/CMainSplitter.h"

#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CMainSplitter, CSplitterWindow)
END_MESSAGE_MAP()

bool CMainSplitter::Create(CWindow* parent, const CRect& rect, TObj::CTabFrameInfo* treeTabs)
{
    if (!CreateSplitter(parent, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect)) return false;
    SetSplitRatio(TObj::rational(1, 3));
    if (!m_imageTabView.Create(this, CRect())) return false;
    m_imageTabView.ShowWindow(SW_SHOW);
    if (!m_treeTabView.Create(this, CRect(), treeTabs)) return false;
    if (!m_emptyView.Create(this)) return false;
    if (!m_elementBrowserFrame.Create(this, CRect())) return false;
    // The splitter starts with the placeholder on the right, so the image pane stays hidden until
    // setRightPane first brings it in.
    m_imageTabView.ShowWindow(SW_HIDE);
    SetPanes(&m_treeTabView, &m_emptyView);
    return true;
}

CImageTabView* CMainSplitter::GetImageTabView() { return GetSecondPane() == &m_imageTabView ? &m_imageTabView : nullptr; }

bool CMainSplitter::IsImageViewShown() { return GetImageTabView() && m_imageTabView.IsImageViewShown(); }

bool CMainSplitter::IsClassificationLogShown() { return GetImageTabView() && m_imageTabView.IsClassificationLogShown(); }

bool CMainSplitter::IsElementBrowserShown()
{
    if (GetImageTabView()) return m_imageTabView.IsElementBrowserShown();
    return GetSecondPane() == &m_elementBrowserFrame;
}

void CMainSplitter::setRightPane(CWindow* pane)
{
    CWindow* previous = GetSecondPane();
    // Setting the same pane again must do nothing, otherwise the browser frame would be detached
    // and attached again without leaving its place.
    if (previous == pane) return;
    if (previous) previous->ShowWindow(SW_HIDE);
    if (previous == &m_elementBrowserFrame) m_elementBrowserFrame.Detach();
    if (pane == &m_elementBrowserFrame) m_elementBrowserFrame.Attach();
    pane->ShowWindow(SW_SHOW);
    SetSecondPane(pane);
}

void CMainSplitter::ShowImageView(bool show)
{
    showInImageTab(show, IsImageViewShown(), &CImageTabView::ShowImageView);
}

void CMainSplitter::ShowClassificationLogView(bool show)
{
    showInImageTab(show, IsClassificationLogShown(), &CImageTabView::ShowClassificationLogView);
}

void CMainSplitter::showInImageTab(bool show, bool shown, void (CImageTabView::*change)(bool))
{
    // Past this line `show` differs from `shown`. With the image pane not on the right `shown` is
    // false, so `show` can only be true in the branch below.
    if (show == shown) return;
    // The browser stays as it was, wherever the change puts it.
    const bool browserShown = IsElementBrowserShown();
    if (!GetImageTabView()) {
        TOBJ_PRESUME(show);
        setRightPane(&m_imageTabView);
    }
    (m_imageTabView.*change)(show);
    // For example, with the browser alone on the right, showing the image view moves the image
    // pane in and detaches the browser frame; this call then asks the image pane to show the
    // browser if it does not already.
    ShowElementBrowser(browserShown);
}

void CMainSplitter::ShowElementBrowser(bool show)
{
    if (show == IsElementBrowserShown()) return;
    if (GetImageTabView()) {
        m_imageTabView.ShowElementBrowser(show);
        return;
    }
    if (show) {
        const TObj::rational ratio = GetShellSettings().GetImageFrameElementBrowserSplitRatio();
        TOBJ_PRESUME(ratio >= TObj::rational(0) && ratio <= TObj::rational(1));
        setRightPane(&m_elementBrowserFrame);
    } else {
        setRightPane(&m_emptyView);
    }
}

void CMainSplitter::DropImageTabView()
{
    CWindow* browserView = &m_elementBrowserFrame.GetView();
    const bool browserShown = m_imageTabView.ContainsChild(browserView);
    // The browser view leaves the image pane before setRightPane attaches the browser frame, so it
    // is no longer a child of the pane being hidden.
    if (browserShown) m_imageTabView.RemoveChild(browserView);
    CWindow* next = browserShown ? static_cast<CWindow*>(&m_elementBrowserFrame) : &m_emptyView;
    setRightPane(next);
    next->SetFocus();
}
