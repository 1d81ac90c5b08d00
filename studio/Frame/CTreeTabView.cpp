#include "Frame/CTreeTabView.h"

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
