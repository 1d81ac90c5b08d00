/*
 * Ties the elements pane and the graph window into one splitter and keeps alive the matching
 * result they draw from. A new result comes in through SetMatchingResult, which holds it, hands it
 * to the graph and then repaints both panes. The graph uses the result's objects without this
 * class copying them, so in every change and at destruction the graph must let go before m_result
 * does.
 */
#include "Views/CHypothesisView.h"

#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CUnicodeString;

BEGIN_MESSAGE_MAP(CHypothesisView, CSplitterWindow)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CUnicodeString GetHypothesisViewCaption(const CUnicodeString& first, const CUnicodeString& second)
{
    CUnicodeString caption = TObj::CMessage("MSG_SH_HYPOTHESIS_VIEW_CAPTION").UnicodeStr();
    // An empty text leaves out its separator too: with "A" and an empty second text the caption
    // ends in " - A".
    if (!first.IsEmpty()) caption += u" - " + first;
    if (!second.IsEmpty()) caption += u" - " + second;
    return caption;
}

// Members are destroyed in reverse order of declaration, so m_result would be released before
// m_graph. Clearing the graph in the body keeps it from outliving the objects it points to.
CHypothesisView::~CHypothesisView()
{
    // The graph lets go of the engine objects before the result that keeps them goes.
    m_graph.GetGraph().Clear();
    if (m_elements.GetSafeHwnd()) m_elements.DestroyWindow();
    if (m_graph.GetSafeHwnd()) m_graph.DestroyWindow();
}

bool CHypothesisView::Create(CWindow* parent, const CRect& rect, UINT id)
{
    if (!CreateSplitter(parent, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, id)) return false;
    SetSplitRatio(TObj::rational(1, 4));
    SetWindowText(GetHypothesisViewCaption({}, {}));
    if (!m_graph.Create(this, CRect(), 0) || !m_elements.Create(this, CRect(), 1)) return false;
    // Each pane gets a plain pointer to the other, so the links are made only once both windows
    // exist.
    m_graph.SetElementsWnd(&m_elements);
    m_elements.SetHypothesesWnd(&m_graph);
    SetPanes(&m_elements, &m_graph);
    SetActivePane(&m_graph);
    m_graph.SetMatchingResult(nullptr);
    return true;
}

void CHypothesisView::SetMatchingResult(MorvathStudio::IHypothesisSet* result)
{
    // The new result is held before the graph lets go of the old one's objects.
    TObj::CPtr<MorvathStudio::IHypothesisSet> old = m_result;
    m_result = result;
    m_graph.SetMatchingResult(result);
    // Only here may the last reference to the previous result go, since the graph has already
    // switched.
    old = nullptr;
    if (GetSafeHwnd()) {
        m_graph.Invalidate();
        m_elements.Invalidate();
    }
}

void CHypothesisView::SetCaption(const CUnicodeString& first, const CUnicodeString& second)
{
    const CUnicodeString caption = GetHypothesisViewCaption(first, second);
    if (GetSafeHwnd() && GetWindowText() != caption) SetWindowText(caption);
}

void CHypothesisView::OnClose()
{
    // The tab frame that holds the pane closes it.
    static const UINT closeTab = RegisterWindowMessage("WMF_CLOSETAB");
    // The view does not destroy itself; it passes its own pointer to the parent in the message.
    if (CWindow* parent = GetParent()) parent->SendMessage(closeTab, reinterpret_cast<WPARAM>(this), 0);
}
