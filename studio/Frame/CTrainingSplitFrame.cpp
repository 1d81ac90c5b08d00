#include "Frame/CTrainingSplitFrame.h"

#include "Shared/CShellSettings.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CTrainingSplitFrame, CSplitterWindow)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CTrainingSplitFrame::Create(CWindow* parent, UINT id)
{
    if (!CreateSplitter(parent, SPLIT_ONE_ABOVE_OTHER, WS_CHILD | WS_CLIPCHILDREN, CRect(), id)) return false;
    SetWindowText(TObj::CMessage("MSG_SH_TRAINING_VIEW_CAPTION").UnicodeStr());
    // The generator below keeps its own height; the drafts take the rest.
    SetFlags(SPLIT_ONE_ABOVE_OTHER | SPLIT_FIXED_SECOND);
    SetSplitRatio(TObj::rational(2, 3));
    SetSecondSize(40);
    if (!m_trainingView.Create(this, 0) || !m_generateView.Create(this, 0)) return false;
    SetPanes(&m_trainingView, &m_generateView);
    m_trainingView.SetShowNavigation([this] { ToggleTrainingNavigation(); });
    m_trainingView.SetDraftListsObserver([this](bool selectionOnly) {
        if (!m_navigation || !m_navigation->GetSafeHwnd()) return;
        if (selectionOnly) m_navigation->SyncDraftSelection();
        else m_navigation->RefreshDraftList();
    });
    return true;
}

void CTrainingSplitFrame::openNavigation()
{
    if (m_navigation) return;
    auto dialog = std::make_unique<CTrainingNavigationDialog>();
    // Over the panes, where the user left it; made after them, it lies on top.
    if (!dialog->Create(this, &m_trainingView, [this] { ToggleTrainingNavigation(); })) return;
    m_navigation = std::move(dialog);
    fitNavigation();
}

void CTrainingSplitFrame::closeNavigation()
{
    if (!m_navigation) return;
    std::unique_ptr<CTrainingNavigationDialog> dialog = std::move(m_navigation);
    if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
}

void CTrainingSplitFrame::RecalcLayout()
{
    CSplitterWindow::RecalcLayout();
    fitNavigation();
}

void CTrainingSplitFrame::fitNavigation()
{
    if (!m_navigation || !m_navigation->GetSafeHwnd()) return;
    // Over the draft lists only: the generate button below stays in reach.
    WINDOWPLACEMENT placement{};
    CRect area = GetClientRect();
    if (m_trainingView.IsWindowVisible() && m_trainingView.GetWindowPlacement(&placement)) area = placement.rcNormalPosition;
    m_navigation->FitInto(area);
}

void CTrainingSplitFrame::ToggleTrainingNavigation()
{
    CShellSettings& settings = GetShellSettings();
    if (m_navigation) {
        closeNavigation();
        settings.ShouldShowTrainingNavigation = false;
    } else {
        openNavigation();
        settings.ShouldShowTrainingNavigation = true;
    }
}

void CTrainingSplitFrame::OnTrainingModeChanged(bool on)
{
    if (on && GetShellSettings().ShouldShowTrainingNavigation) openNavigation();
    else if (!on) closeNavigation();
}

void CTrainingSplitFrame::OnIdleUpdate()
{
    m_trainingView.RedrawIfNeeded();
    CSplitterWindow::OnIdleUpdate();
}

void CTrainingSplitFrame::OnDestroy()
{
    closeNavigation();
    CSplitterWindow::OnDestroy();
}
