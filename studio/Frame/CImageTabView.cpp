/*
 * Keeps the page image, the hypotheses, the classification log and the element browser in one
 * frame of nested splits. Each Show method goes through change, which picks an add or a remove
 * function; these take views out and put them back until the fixed arrangement holds again. The
 * ratios live in the shell settings, and SaveRatios reads them off the current splits, so it has
 * to run before a rearrangement breaks those splits. Closing a tab is posted as a message and ends
 * in the same show and remove functions.
 */
#include "Frame/CImageTabView.h"

#include "Frame/CMainFrame.h"
#include "Frame/CMainSplitter.h"
#include "Frame/CTreeTabView.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::rational;

namespace {

// The close of a tab, done after the strip that asked for it has returned.
const UINT WM_CLOSE_TAB_LATER = WM_APP + 1;

} // namespace

BEGIN_MESSAGE_MAP(CImageTabView, CTabbedMdiFrame)
    ON_REGISTERED_MESSAGE("WMF_CLOSETAB", &CImageTabView::OnCloseTab)
    ON_REGISTERED_MESSAGE("WMF_HAS_FOCUS", &CImageTabView::OnHasFocus)
    ON_MESSAGE(WM_CLOSE_TAB_LATER, &CImageTabView::OnCloseTabLater)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CImageTabView::Create(CMainSplitter* owner, const CRect& rect)
{
    TOBJ_PRESUME(owner != nullptr);
    m_owner = owner;
    if (!CreateFrame({}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, rect, owner, 0,
            WS_EX_STATICEDGE))
        return false;
    // The comma expressions hide each view and still yield true, because the result of ShowWindow
    // tells the earlier visibility and not success.
    return m_imageView.Create(this, CRect(), PANE_IMAGE) && m_hypothesisView.Create(this, CRect(), PANE_HYPOTHESES) &&
        m_logView.Create(this, CRect(), PANE_CLASSIFICATION_LOG) && (m_imageView.ShowWindow(SW_HIDE), true) &&
        (m_hypothesisView.ShowWindow(SW_HIDE), true) && (m_logView.ShowWindow(SW_HIDE), true);
}

CWindow* CImageTabView::browser() const { return &m_owner->GetElementBrowserFrame().GetView(); }

bool CImageTabView::IsElementBrowserShown() const { return ContainsChild(browser()); }

CImageTabRatios CImageTabView::ratios() const
{
    const CShellSettings& settings = GetShellSettings();
    return {settings.GetImageFrameSplitRatio(), settings.GetHypothesesFrameSplitRatio(),
        settings.GetImageFrameElementBrowserSplitRatio()};
}

CTabbedMdiFrame* CImageTabView::frameOf(CWindow* window) { return FromNode(GetNode().FindLeafOf(window)); }

void CImageTabView::remove(CWindow* window)
{
    RemoveChild(window);
    GetNode().MergeCollapsedTree();
}

void CImageTabView::splitBelow(const rational& ratio, CWindow* window)
{
    TOBJ_PRESUME(!IsSplit() && GetChildCount() == 1);
    // False stacks the panes one above the other; true, used for the log and the hypotheses, sets
    // them side by side.
    Split(false, ratio, 0);
    GetSecondPane()->AddChild(window);
}

// Saving the ratios.

void CImageTabView::SaveRatios()
{
    CImageTabState state;
    state.ImageShown = IsImageViewShown();
    state.HypothesesShown = IsHypothesisViewShown();
    state.LogShown = IsClassificationLogShown();
    state.BrowserShown = IsElementBrowserShown();
    // What the two ratios mean depends on the views shown. With image, log and browser, Outer
    // parts the image from the rest and Inner parts the log from the browser; with image and
    // browser alone, Outer is the browser's split. That is why the four flags go along with them.
    if (IsSplit()) {
        state.Outer = GetSplitRatio();
        if (GetSecondPane()->IsSplit()) state.Inner = GetSecondPane()->GetSplitRatio();
    }
    if (state.HypothesesShown && state.LogShown) {
        // The browser adds a level to the tree, so the side-by-side split is reached from the
        // log's leaf and not from the top.
        CTabFrameNode* leaf = GetNode().FindLeafOf(&m_logView);
        TOBJ_PRESUME(leaf && !leaf->IsTop() && leaf->GetParent()->IsSplitSideBySide());
        state.SideBySide = leaf->GetParent()->GetSplitRatio();
    }
    // Starting from the stored values, a ratio that SaveImageTabRatios leaves alone is written
    // back unchanged.
    CImageTabRatios stored = ratios();
    SaveImageTabRatios(state, stored);
    CShellSettings& settings = GetShellSettings();
    settings.SetImageFrameSplitRatio(stored.Image);
    settings.SetHypothesesFrameSplitRatio(stored.Hypotheses);
    settings.SetImageFrameElementBrowserSplitRatio(stored.Browser);
}

// The arrangements.

void CImageTabView::addImage()
{
    if (IsClassificationLogShown()) {
        SaveRatios();
        // The image belongs on top, so the log and the browser step out and return below it. The
        // flag is read first because removal changes the answer, and the browser returns last
        // because addBrowser chooses its splits by the views already there.
        const bool browserShown = IsElementBrowserShown();
        remove(&m_logView);
        if (browserShown) remove(browser());
        TOBJ_PRESUME(GetChildCount() == 0);
        AddChild(&m_imageView);
        addLog();
        if (browserShown) addBrowser();
        return;
    }
    TOBJ_PRESUME(GetChildCount() == 0);
    AddChild(&m_imageView);
}

void CImageTabView::addHypotheses()
{
    TOBJ_PRESUME(IsImageViewShown());
    if (IsClassificationLogShown()) {
        CTabbedMdiFrame* logFrame = frameOf(&m_logView);
        // Only the log's own frame is split, so the image and the browser keep their places and
        // nothing has to be taken out.
        logFrame->Split(true, ratios().Hypotheses, 0);
        logFrame->GetSecondPane()->AddChild(&m_hypothesisView);
        return;
    }
    const bool browserShown = IsElementBrowserShown();
    if (browserShown) {
        // splitBelow needs the image alone in an unsplit frame, so the browser steps out and comes
        // back under the new middle view.
        SaveRatios();
        remove(browser());
    }
    splitBelow(ratios().Image, &m_hypothesisView);
    if (browserShown) addBrowser();
}

void CImageTabView::addLog()
{
    if (IsImageViewShown() && IsHypothesisViewShown()) {
        // The log goes left of the hypothesis view, at its own share of the width.
        CTabbedMdiFrame* hypothesesFrame = frameOf(&m_hypothesisView);
        // With a stored ratio of 1/3 the hypotheses first get 2/3 on the left and the log 1/3 on
        // the right. The interchange then puts the log on the left with its 1/3, the same result
        // as addHypotheses reaches by splitting the log's frame at 1/3.
        hypothesesFrame->Split(true, rational(1) - ratios().Hypotheses, 0);
        hypothesesFrame->GetSecondPane()->AddChild(&m_logView);
        hypothesesFrame->Interchange();
    } else if (IsImageViewShown()) {
        const bool browserShown = IsElementBrowserShown();
        if (browserShown) {
            SaveRatios();
            remove(browser());
        }
        splitBelow(ratios().Image, &m_logView);
        if (browserShown) addBrowser();
    } else {
        TOBJ_PRESUME(GetChildCount() == 0);
        AddChild(&m_logView);
    }
}

void CImageTabView::addBrowser()
{
    TOBJ_PRESUME(IsImageViewShown() || IsClassificationLogShown());
    // With a single view above it, the image or the log, the browser needs just one split at its
    // own ratio.
    if (!IsImageViewShown() || (!IsClassificationLogShown() && !IsHypothesisViewShown())) {
        splitBelow(ratios().Browser, browser());
        return;
    }
    // Saving comes first because ratios() below reads the settings back to compute the new splits.
    SaveRatios();
    const bool logShown = IsClassificationLogShown(), hypothesesShown = IsHypothesisViewShown();
    RemoveChild(&m_hypothesisView);
    RemoveChild(&m_logView);
    GetNode().MergeCollapsedTree();
    const CBrowserSplit split = ComputeBrowserSplit(ratios());
    // When both middle views are shown, the log goes in first and addHypotheses then splits its
    // frame side by side. Without the log the hypotheses take this place themselves, and the check
    // at the end finds them already shown.
    splitBelow(split.Image, logShown ? static_cast<CWindow*>(&m_logView) : &m_hypothesisView);
    // The views in the middle and the browser share the lower part at `Middle`; the framework's
    // fixed-size flag would need a size in pixels, the ratio keeps both shares.
    CTabbedMdiFrame* lower = GetSecondPane();
    lower->Split(false, split.Middle, 0);
    lower->GetSecondPane()->AddChild(browser());
    if (hypothesesShown && !IsHypothesisViewShown()) addHypotheses();
}

void CImageTabView::removeImage()
{
    SaveRatios();
    // Without the page there is no matching result to show.
    if (IsHypothesisViewShown()) remove(&m_hypothesisView);
    remove(&m_imageView);
    // The log can stand without the image, but the browser's place must then be worked out anew.
    // With neither left, the pane itself is given up.
    if (IsClassificationLogShown()) rearrangeBrowser();
    else m_owner->DropImageTabView();
}

void CImageTabView::removeHypotheses()
{
    TOBJ_PRESUME(IsHypothesisViewShown() && IsImageViewShown());
    SaveRatios();
    remove(&m_hypothesisView);
    // A log that is still shown keeps the middle place, so the browser's split still fits.
    // Otherwise image and browser remain and need a single split.
    if (!IsClassificationLogShown()) rearrangeBrowser();
}

void CImageTabView::removeLog()
{
    SaveRatios();
    remove(&m_logView);
    if (!IsImageViewShown()) m_owner->DropImageTabView();
    else if (!IsHypothesisViewShown()) rearrangeBrowser();
}

void CImageTabView::removeBrowser()
{
    TOBJ_PRESUME(IsImageViewShown() || IsClassificationLogShown());
    SaveRatios();
    const bool logShown = IsClassificationLogShown(), imageShown = IsImageViewShown();
    const bool hypothesesShown = IsHypothesisViewShown();
    remove(browser());
    // The middle views stood at splits computed to make room for the browser. They are taken out
    // and added again so that they get the plain stored ratios.
    if (imageShown && (logShown || hypothesesShown)) {
        RemoveChild(&m_hypothesisView);
        RemoveChild(&m_logView);
        GetNode().MergeCollapsedTree();
        TOBJ_PRESUME(GetChildCount() == 1);
        if (logShown) addLog();
        if (hypothesesShown) addHypotheses();
    }
}

void CImageTabView::rearrangeBrowser()
{
    if (!IsElementBrowserShown()) return;
    // There is no SaveRatios here: the callers saved before their view left, and the splits
    // standing now no longer match the views shown.
    remove(browser());
    TOBJ_PRESUME(GetChildCount() == 1);
    addBrowser();
}

void CImageTabView::lockTabs()
{
    // The window may be gone by now if a remove function made the owner drop this pane.
    if (GetSafeHwnd()) ModifyFrameStyle(0, TMF_NO_DRAG, true);
}

// The public changes.

void CImageTabView::change(bool show, bool shown, void (CImageTabView::*add)(), void (CImageTabView::*remove)())
{
    if (show == shown) return;
    TOBJ_PRESUME(m_owner->GetImageTabView() == this);
    (this->*(show ? add : remove))();
    lockTabs();
}

void CImageTabView::ShowImageView(bool show)
{
    // The hypotheses show only with the page they belong to.
    TOBJ_PRESUME(!show || IsImageViewShown() || !IsHypothesisViewShown());
    change(show, IsImageViewShown(), &CImageTabView::addImage, &CImageTabView::removeImage);
}

void CImageTabView::ShowHypothesisView(bool show)
{
    change(show, IsHypothesisViewShown(), &CImageTabView::addHypotheses, &CImageTabView::removeHypotheses);
}

void CImageTabView::ShowClassificationLogView(bool show)
{
    change(show, IsClassificationLogShown(), &CImageTabView::addLog, &CImageTabView::removeLog);
}

void CImageTabView::ShowElementBrowser(bool show)
{
    change(show, IsElementBrowserShown(), &CImageTabView::addBrowser, &CImageTabView::removeBrowser);
}

// Messages.

LRESULT CImageTabView::OnCloseTab(WPARAM wParam, LPARAM)
{
    // The splits are read while the closing tab is still in its place.
    SaveRatios();
    // Closing rearranges the frames, the strip that asked among them.
    PostMessage(WM_CLOSE_TAB_LATER, wParam, 0);
    return 1;
}

LRESULT CImageTabView::OnCloseTabLater(WPARAM wParam, LPARAM)
{
    CWindow* window = reinterpret_cast<CWindow*>(wParam);
    // The message waited in the queue, and the view may have left the frame since, for instance
    // through a second close of the same tab.
    if (!ContainsChild(window)) return 0;
    // A CUserException ends the close quietly at the step it had reached.
    try {
        CMainFrame* mainFrame = GetMainFrame();
        if (window == &m_hypothesisView) {
            // An element test has nothing left to show; the test ends first, as the matched
            // mode would show the page's hypotheses again. Then the batch closes its open page,
            // which hides the hypotheses with it.
            m_imageView.EndElementTest();
            CProject* project = GetCurrentProject();
            if (project && project->GetBatch()) project->GetBatch()->ClosePageResult();
            // Still shown when there was no project or batch to close the result.
            if (IsHypothesisViewShown()) ShowHypothesisView(false);
        } else if (window == &m_logView) {
            m_logView.Clear();
            if (mainFrame) mainFrame->ShowClassificationLogView(false);
            else m_owner->ShowClassificationLogView(false);
        } else if (window == &m_imageView) {
            // The batch closes all its pages, which hides the image view: no page stays open (and
            // current) behind a view that is gone.
            CProject* project = GetCurrentProject();
            if (project && project->GetBatch()) project->GetBatch()->CloseAllPages();
            if (IsImageViewShown()) {
                if (mainFrame) mainFrame->ShowImageView(false);
                else m_owner->ShowImageView(false);
            }
        } else if (window == browser()) {
            ShowElementBrowser(false);
        }
    } catch (const TObj::CUserException&) {
    }
    return 0;
}

LRESULT CImageTabView::OnHasFocus(WPARAM, LPARAM)
{
    CMainFrame* mainFrame = GetMainFrame();
    return mainFrame && mainFrame->IsActiveTabbedPane(this) ? 0 : 1;
}

void CImageTabView::OnDestroy()
{
    // removeImage and removeLog save before they make the owner drop the pane, so a pane that is
    // no longer the current one has nothing to store.
    if (m_owner && m_owner->GetImageTabView() == this) SaveRatios();
    CTabbedMdiFrame::OnDestroy();
}
