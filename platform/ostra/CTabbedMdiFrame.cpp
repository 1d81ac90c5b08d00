#include "ostra/CTabbedMdiFrame.h"

#include "ostra/CAccelTable.h"
#include "ostra/CDC.h"
#include "ostra/CSplitterWindow.h"
#include "ostra/CTabbedMdiHeader.h"
#include "teppaobj/CException.h"

namespace Ostra {

BEGIN_MESSAGE_MAP(CTabbedMdiFrame, CFrameWindow)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_PARENTNOTIFY()
    ON_MESSAGE(WM_SETTEXT, &CTabbedMdiFrame::OnSetText)
    ON_MESSAGE(WM_GETMINMAXINFO, &CTabbedMdiFrame::OnGetMinMaxInfo)
END_MESSAGE_MAP()

CTabbedMdiFrame::CTabbedMdiFrame(DWORD style)
    : m_ownNode(std::make_unique<CTabFrameNode>(style)), m_node(m_ownNode.get())
{
    TOBJ_PRESUME(!(style & TMF_SUBFRAME));
    m_node->SetSite(this);
}

CTabbedMdiFrame::CTabbedMdiFrame(CTabFrameNode* node) : m_node(node) { m_node->SetSite(this); }

CTabbedMdiFrame::~CTabbedMdiFrame()
{
    // The window tree goes first, while every frame object below is still there.
    DestroyWindow();
    if (m_node->GetSite() == this) m_node->SetSite(nullptr);
}

CTabbedMdiFrame* CTabbedMdiFrame::FromNode(const CTabFrameNode* node)
{
    return node ? dynamic_cast<CTabbedMdiFrame*>(node->GetSite()) : nullptr;
}

CTabbedMdiFrame* CTabbedMdiFrame::top() const { return FromNode(m_node->GetTop()); }

void CTabbedMdiFrame::ModifyFrameStyle(DWORD remove, DWORD add, bool recursive)
{
    m_node->ModifyStyle(remove, add, recursive);
    // The strips show the close button and the single tab by the style.
    TObj::CArray<CTabFrameNode*> nodes;
    nodes.Add(m_node);
    for (int i = 0; i < nodes.Size(); i++) {
        if (CTabbedMdiFrame* frame = FromNode(nodes[i]); frame && frame->m_header && frame->m_header->GetSafeHwnd())
            frame->m_header->SyncWithFrame(true);
        if (recursive && nodes[i]->IsSplit()) {
            nodes.Add(nodes[i]->GetFirstPane());
            nodes.Add(nodes[i]->GetSecondPane());
        }
    }
}

void CTabbedMdiFrame::Split(bool sideBySide, const TObj::rational& ratio, UINT splitterFlags)
{
    m_node->Split(sideBySide, ratio, splitterFlags);
}

CTabbedMdiFrame* CTabbedMdiFrame::GetFirstPane() const { return FromNode(m_node->GetFirstPane()); }
CTabbedMdiFrame* CTabbedMdiFrame::GetSecondPane() const { return FromNode(m_node->GetSecondPane()); }
CTabbedMdiFrame* CTabbedMdiFrame::GetActivePane() const { return FromNode(m_node->GetActivePane()); }

void CTabbedMdiFrame::SetActivePane(CTabbedMdiFrame* pane)
{
    TOBJ_PRESUME(pane != nullptr);
    m_node->SetActivePane(pane->m_node);
}

void CTabbedMdiFrame::InsertChild(CWindow* window, int index)
{
    TOBJ_PRESUME(window != nullptr && CWindow::FromHandlePermanent(window->GetSafeHwnd()) == window);
    m_node->InsertChild(window, index);
}

void CTabbedMdiFrame::AddChild(CWindow* window)
{
    TOBJ_PRESUME(window != nullptr && CWindow::FromHandlePermanent(window->GetSafeHwnd()) == window);
    m_node->AddChild(window);
}

// Messages.

int CTabbedMdiFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CWindow::OnCreate(cs) == -1) return -1;
    m_baseTitle = GetWindowText();
    m_header = std::make_unique<CTabbedMdiHeader>();
    if (!m_header->Create(WS_EX_STATICEDGE, WS_CHILD, GetClientRect(), this, 0)) return -1;
    AddDockedPane(m_header.get(), DockTop, 0);
    m_header->SyncWithFrame();
    m_header->ShowWindow(SW_SHOW);
    RecalcLayout();
    return 0;
}

BOOL CTabbedMdiFrame::OnEraseBkgnd(CDC* dc)
{
    // Shows where a leaf has no current window.
    dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_APPWORKSPACE));
    return TRUE;
}

void CTabbedMdiFrame::OnPaint()
{
    CPaintDC dc(this);
    if (dc.IsValid()) OnEraseBkgnd(&dc);
}

void CTabbedMdiFrame::OnParentNotify(UINT message, LPARAM lParam)
{
    CWindow::OnParentNotify(message, lParam);
    if (LOWORD(message) != WM_DESTROY) return;
    CWindow* window = CWindow::FromHandlePermanent(reinterpret_cast<HWND>(lParam));
    if (window && m_node->ContainsChild(window)) m_node->RemoveChild(window);
}

LRESULT CTabbedMdiFrame::OnSetText(WPARAM, LPARAM lParam)
{
    if (lParam) m_baseTitle = *reinterpret_cast<const TObj::CUnicodeString*>(lParam);
    updateCaption();
    return TRUE;
}

LRESULT CTabbedMdiFrame::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info == nullptr) return 0;
    CSize least = GetMinimumClientSize();
    if (least.cx <= 0 && least.cy <= 0) return 0;
    least.cx += GetWindowRect().Width() - GetClientRect().Width();
    least.cy += GetWindowRect().Height() - GetClientRect().Height();
    info->ptMinTrackSize = CPoint(least.cx, least.cy);
    return 0;
}

void CTabbedMdiFrame::updateCaption()
{
    CWindow* active = GetActiveChild();
    const TObj::CUnicodeString caption =
        CTabFrameNode::ComposeCaption(m_baseTitle, active != nullptr, active ? active->GetWindowText() : TObj::CUnicodeString());
    // Past the frame's own WM_SETTEXT, which would take the caption for the base title.
    if (caption != GetWindowText()) CWindow::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&caption));
}

void CTabbedMdiFrame::OnIdleUpdate()
{
    CFrameWindow::OnIdleUpdate();
    m_node->MergeIfCollapsed();
    updateCaption();
}

bool CTabbedMdiFrame::HandleNavigationKey(MSG* msg)
{
    if (msg->message != WM_KEYDOWN) return false;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    switch (m_node->GetNavigationKey(static_cast<UINT>(msg->wParam), ctrl, shift, alt)) {
    case CTabFrameNode::NavNext:
        ActivateNextChild(true);
        return true;
    case CTabFrameNode::NavPrevious:
        ActivateNextChild(false);
        return true;
    case CTabFrameNode::NavClose:
        if (CWindow* active = GetActiveChild()) {
            active->SendMessage(WM_CLOSE);
            return true;
        }
        return false;
    default: return false;
    }
}

bool CTabbedMdiFrame::PreTranslateMessage(MSG* msg)
{
    return HandleNavigationKey(msg) || CFrameWindow::PreTranslateMessage(msg);
}

// What the tree asks of the window.

void CTabbedMdiFrame::OnWindowInserted(CWindow* window)
{
    window->SetParent(this);
    // Its destruction must reach the frame, which then takes it off the list.
    window->ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
    window->ShowWindow(SW_HIDE);
}

void CTabbedMdiFrame::OnWindowRemoved(CWindow* window)
{
    window->ShowWindow(SW_HIDE);
    if (CTabbedMdiFrame* topFrame = top(); topFrame && topFrame->GetSafeHwnd()) window->SetParent(topFrame);
}

void CTabbedMdiFrame::OnCurrentChanged(CWindow* previous, CWindow* current)
{
    const bool focusInside = IsDescendant(this, GetFocus());
    SetWorkAreaWindow(current);
    RecalcLayout();
    if (current) current->ShowWindow(SW_SHOW);
    if (previous && previous != current) previous->ShowWindow(SW_HIDE);
    if (focusInside && GetSafeHwnd()) (current ? current : this)->SetFocus();
}

void CTabbedMdiFrame::OnTabsChanged()
{
    if (m_header && m_header->GetSafeHwnd()) m_header->SyncWithFrame();
}

void CTabbedMdiFrame::OnSplitting()
{
    m_focusInside = IsDescendant(this, GetFocus());
    // Read before the splitter exists: afterwards the node reads the splitter's.
    const TObj::rational ratio = m_node->PeekSplitRatio();
    const CRect area = GetClientRect();
    m_splitter = std::make_unique<CSplitterWindow>();
    TOBJ_PRESUME(m_splitter->CreateSplitter(this, m_node->GetSplitterFlags(), WS_CHILD | WS_CLIPSIBLINGS, area));
    m_first.reset(new CTabbedMdiFrame(m_node->GetFirstPane()));
    m_second.reset(new CTabbedMdiFrame(m_node->GetSecondPane()));
    for (CTabbedMdiFrame* pane : {m_first.get(), m_second.get()})
        TOBJ_PRESUME(pane->CreateFrame({}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, area, m_splitter.get(), 0));
    m_splitter->SetPanes(m_first.get(), m_second.get());
    m_splitter->SetSplitRatio(ratio);
}

void CTabbedMdiFrame::OnSplitDone()
{
    m_header->ShowWindow(SW_HIDE);
    SetWorkAreaWindow(m_splitter.get());
    RecalcLayout();
    m_splitter->ShowWindow(SW_SHOW);
    if (m_focusInside) m_splitter->SetFocus();
}

void CTabbedMdiFrame::OnSplitChanged()
{
    m_splitter->SetFlags(m_node->GetSplitterFlags());
    m_splitter->SetSplitRatio(m_node->PeekSplitRatio());
}

void CTabbedMdiFrame::OnMerging()
{
    m_focusInside = IsDescendant(this, GetFocus());
    m_oldSplitter = std::move(m_splitter);
    m_oldFirst = std::move(m_first);
    m_oldSecond = std::move(m_second);
    m_oldSplitter->ShowWindow(SW_HIDE);
    SetWorkAreaWindow(nullptr);
    m_header->ShowWindow(SW_SHOW);
    RecalcLayout();
}

void CTabbedMdiFrame::OnMerged()
{
    m_oldSplitter->DestroyWindow();
    m_oldFirst.reset();
    m_oldSecond.reset();
    m_oldSplitter.reset();
    if (m_focusInside) SetFocus();
}

void CTabbedMdiFrame::OnActivePaneChanged()
{
    const int active = m_node->PeekActivePane();
    m_splitter->SetActivePane(active == 0 ? m_first.get() : active == 1 ? m_second.get() : nullptr);
}

void CTabbedMdiFrame::OnInterchanged()
{
    m_splitter->Interchange();
    std::swap(m_first, m_second);
}

bool CTabbedMdiFrame::QuerySplitState(TObj::rational& ratio, int& activePane)
{
    if (!m_splitter) return false;
    ratio = m_splitter->GetSplitRatio();
    const CWindow* active = m_splitter->GetActivePane();
    activePane = active == nullptr ? -1 : active == m_first.get() ? 0 : active == m_second.get() ? 1 : -1;
    return true;
}

// The window hierarchy.

CTabbedMdiFrame* FindTabbedFrame(CWindow* window)
{
    while (window) {
        if (auto* frame = dynamic_cast<CTabbedMdiFrame*>(window)) return frame;
        if (!(window->GetStyle() & WS_CHILD)) return nullptr;
        window = window->GetParent();
    }
    return nullptr;
}

CTabbedMdiFrame* GetParentTabbedFrame(CWindow* window)
{
    return window && (window->GetStyle() & WS_CHILD) ? FindTabbedFrame(window->GetParent()) : nullptr;
}

CTabbedMdiFrame* GetTopFrame(CWindow* window)
{
    CTabbedMdiFrame* frame = FindTabbedFrame(window);
    while (frame && frame->IsSubFrame()) frame = GetParentTabbedFrame(frame);
    return frame;
}

} // namespace Ostra
