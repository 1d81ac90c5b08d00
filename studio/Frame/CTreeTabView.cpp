#include "Frame/CTreeTabView.h"

#include <algorithm>

#include "CommandIds.h"
#include "Frame/CMainFrame.h"
#include "teppaobj/CException.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CTreeTabView, CTabbedMdiFrameExt)
    ON_REGISTERED_MESSAGE("WMF_CLOSETAB", &CTreeTabView::OnCloseTab)
    ON_REGISTERED_MESSAGE("WMF_HAS_FOCUS", &CTreeTabView::OnHasFocus)
END_MESSAGE_MAP()

bool CTreeTabView::CreateTabWindows(TObj::CArray<CWindow*>& windows)
{
    TOBJ_PRESUME(m_batchView.Create(this, PANE_BATCH));
    TOBJ_PRESUME(m_objectsTreeView.Create(this, PANE_OBJECTS_TREE, {}));
    if (m_layoutProject) TOBJ_PRESUME(m_trainingPane.Create(this, PANE_TRAINING));
    TOBJ_PRESUME(m_propertiesPane.Create(this, PANE_PROPERTIES));
    // The training pane becomes a tab only in training mode.
    windows.Add(&m_batchView);
    windows.Add(&m_objectsTreeView);
    windows.Add(&m_propertiesPane);
    return true;
}

void CTreeTabView::SetupFrameStyles()
{
    ModifyFrameStyle(0, TMF_NO_CLOSE, true);
    // The properties pane is a strip of its own that neither gives nor takes tabs.
    if (CTabbedMdiFrame* properties = FindFrameOfWindow(&m_propertiesPane))
        properties->ModifyFrameStyle(0, TMF_SINGLE_TAB | TMF_NO_DRAG, false);
}

void CTreeTabView::SetTrainingMode(bool on)
{
    CWindow* oldWindow = on ? static_cast<CWindow*>(&m_objectsTreeView) : &m_trainingPane;
    CWindow* newWindow = on ? static_cast<CWindow*>(&m_trainingPane) : &m_objectsTreeView;
    CTabbedMdiFrame* frame = FindFrameOfWindow(oldWindow);
    TOBJ_PRESUME(frame != nullptr);
    frame->AddChild(newWindow);
    frame->RemoveChild(oldWindow);
    newWindow->SetFocus();
    m_trainingPane.OnTrainingModeChanged(on);
    if (on) widenTrainingPane();
    else restoreRatios();
}

void CTreeTabView::widenTrainingPane()
{
    m_ratiosBeforeTraining.clear();
    CTabbedMdiFrame* leaf = FindFrameOfWindow(&m_trainingPane);
    if (leaf == nullptr || !m_trainingPane.GetSafeHwnd()) return;
    // The navigation and three rows of each draft list must show together: the splits above the
    // pane give it room from its neighbours, each of which keeps a sixth of its split. A split
    // further up shares what it gives between the pane and its neighbours below, so it gives
    // first: taking all from the nearest neighbour, the batch next to the pane, would leave it a
    // couple of rows. The splits are gone through again until the pane has its height or nothing
    // more can be given.
    struct CSplitAbove {
        CTabFrameNode* Node;
        const CTabFrameNode* Child;
        int Depth;
    };
    std::vector<CSplitAbove> splits;
    {
        const CTabFrameNode* child = &leaf->GetNode();
        int depth = 0;
        for (CTabFrameNode* node = child->GetParent(); node != nullptr; child = node, node = node->GetParent(), depth++)
            splits.push_back({node, child, depth});
    }
    for (int pass = 0; pass < 3; pass++) {
        int need = m_trainingPane.GetWantedHeight() - m_trainingPane.GetClientRect().Height();
        bool changed = false;
        for (auto split = splits.rbegin(); split != splits.rend() && need > 0; ++split) {
            CTabFrameNode* node = split->Node;
            const CTabFrameNode* child = split->Child;
            const int depth = split->Depth;
            CTabbedMdiFrame* frame = CTabbedMdiFrame::FromNode(node);
            if (frame == nullptr || node->IsSplitSideBySide()) continue;
            CTabbedMdiFrame* first = CTabbedMdiFrame::FromNode(node->GetFirstPane());
            CTabbedMdiFrame* second = CTabbedMdiFrame::FromNode(node->GetSecondPane());
            if (first == nullptr || second == nullptr) continue;
            const bool childFirst = node->GetFirstPane() == child;
            const int firstHeight = first->GetWindowRect().Height(), room = firstHeight + second->GetWindowRect().Height();
            const int childHeight = childFirst ? firstHeight : room - firstHeight;
            const int wanted = std::min(childHeight + need, room * 5 / 6);
            if (room <= 0 || wanted <= childHeight) continue;
            const bool saved = std::any_of(m_ratiosBeforeTraining.begin(), m_ratiosBeforeTraining.end(),
                                           [depth](const auto& entry) { return entry.first == depth; });
            if (!saved) m_ratiosBeforeTraining.emplace_back(depth, node->GetSplitRatio());
            frame->Split(false, TObj::rational(childFirst ? wanted : room - wanted, room), node->GetSplitterFlags());
            need -= wanted - childHeight;
            changed = true;
        }
        if (!changed) break;
    }
}

void CTreeTabView::restoreRatios()
{
    // The objects tree is back in the training pane's place: the same splits are above it.
    std::vector<std::pair<int, TObj::rational>> ratios = std::move(m_ratiosBeforeTraining);
    m_ratiosBeforeTraining.clear();
    CTabbedMdiFrame* leaf = FindFrameOfWindow(&m_objectsTreeView);
    if (leaf == nullptr) return;
    int depth = 0;
    for (CTabFrameNode* node = leaf->GetNode().GetParent(); node != nullptr; node = node->GetParent(), depth++)
        for (const auto& [at, ratio] : ratios)
            if (at == depth && !node->IsSplitSideBySide())
                if (CTabbedMdiFrame* frame = CTabbedMdiFrame::FromNode(node)) frame->Split(false, ratio, node->GetSplitterFlags());
}

LRESULT CTreeTabView::OnCloseTab(WPARAM, LPARAM)
{
    // Closing the project destroys this frame and the strip that asked: it runs after the strip's
    // handler has returned, never inside it.
    if (CMainFrame* mainFrame = GetMainFrame()) mainFrame->PostMessage(WM_COMMAND, ID_CLOSE_PROJECT, 0);
    return 1;
}

LRESULT CTreeTabView::OnHasFocus(WPARAM, LPARAM)
{
    CMainFrame* mainFrame = GetMainFrame();
    return mainFrame && mainFrame->IsActiveTabbedPane(this) ? 0 : 1;
}
